// The printer bytes of whole pages read back as a printer would print them: the dots the bytes
// put on paper are exactly the dots the band window held, for the built-in Form 1040 pages with
// the values of a joint return, with every cell of the values grid filled, and with no values.
#include "graform/fx_decoder_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "graform/graform_testing.h"
#include "graform/interpreter.h"
#include "graform/page_data.h"
#include "platform/printer.h"

namespace graform {
namespace {

struct Printed {
  std::string bytes;
  PageImage images[2];
  std::string fault;
};

// Both pages through the interpreter into memory, the band images kept; the ending of the
// run (its form feed after page 2) added as the program's finish sends it.
Printed PrintBothPages(const PageData& data, const std::string& values) {
  Printed p;
  Output out(std::make_unique<platform::MemoryPrinterPort>(&p.bytes), true);
  ValuesReader reader(values);
  BandWindow window;
  PageInterpreter interpreter(data, window, out, reader, nullptr, nullptr);
  for (int page = 0; page < 2; ++page) {
    window.SetImage(&p.images[page]);
    if (interpreter.InterpretPage(page) != Outcome::kPageDone) p.fault = interpreter.fault() + " on a page";
    window.SetImage(nullptr);
  }
  out.PutText("\033A\f\0332\r\f");
  out.Close();
  return p;
}

size_t DotCount(const PageImage& image) {
  size_t n = 0;
  for (uint32_t w : image.words) n += static_cast<size_t>(__builtin_popcount(w));
  return n;
}

// The first row (top of the page first) where two images differ; -1 when they are equal.
int FirstDifferentRow(const PageImage& a, const PageImage& b) {
  for (int y = 0; y < kPageRows; ++y) {
    for (int w = 0; w < kRowWords; ++w) {
      if (a.Row(y)[w] != b.Row(y)[w]) return y;
    }
  }
  return -1;
}

std::string ReadSourceFile(const std::string& relative) {
  const char* src = std::getenv("TAXDESK_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Dots at the corners of the printed area and on both sides of a column pair: the reader and
// the band engine agree with where the dots were put, not only with each other.
TEST(FxDecoder, DotsLandOnTheirRowsAndColumns) {
  SyntheticData d;
  // From the top of the page down, as VPOS only moves down.
  const std::pair<int, int> dots[] = {{0, 2300}, {1001, 2299}, {2, 2298}, {1000, 1234}, {1001, 1233}, {1919, 0}};
  d.Begp();
  for (auto [h, v] : dots) d.Hpos(h).Vpos(v).Rule(1, 1);
  d.Endp().Begp().Endp().Endf();
  const Printed p = PrintBothPages(d.Data(), "\f\f");
  ASSERT_EQ(p.fault, "");
  const FxPages read = DecodeFx(p.bytes);
  ASSERT_EQ(read.error, "") << "at byte " << read.error_at;
  ASSERT_EQ(read.pages.size(), 2u);
  for (auto [h, v] : dots) EXPECT_TRUE(read.pages[0].Dot(h, kPageRows - 1 - v)) << h << "," << v;
  EXPECT_EQ(DotCount(read.pages[0]), std::size(dots));
  EXPECT_EQ(DotCount(read.pages[1]), 0u);
  EXPECT_EQ(FirstDifferentRow(read.pages[0], p.images[0]), -1);
}

TEST(FxDecoder, RefusesWhatIsNoPrinterCommand) {
  std::string below_the_page;
  for (int i = 0; i < 10; ++i) below_the_page += "\033J\377";  // 2550 rows down: row -250
  const struct {
    std::string bytes;
    size_t at;
  } cases[] = {
      {std::string("\r\033L\001\000", 5), 1},                 // columns cut off
      {std::string("\r\033X\000", 4), 1},                     // no such command
      {std::string("\rA\f", 3), 1},                           // text
      {below_the_page + std::string("\033L\001\000\200\f", 6), 34},  // a dot below row 0
      {std::string("\r\033L\001\003\000", 6), 1},             // fewer columns than counted
      {std::string("\033Z\001\000\200", 5), 5},               // dots never ejected
  };
  for (const auto& c : cases) {
    const FxPages r = DecodeFx(c.bytes);
    EXPECT_NE(r.error, "") << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(r.error_at, c.at) << r.error;
  }
}

// Every cell of the grid, 0..79 across and 66 lines down, with a character of its own; the
// columns past the page's edge are left out of the drawing.
std::string FullGridPage() {
  std::string page;
  for (int k = 0; k < 66; ++k) {
    if (k > 0) page += '\n';
    for (int c = 0; c < 80; ++c) page += static_cast<char>(33 + (k * 13 + c) % 94);
    page += '\r';
  }
  return page + "\r\f";
}

TEST(FxDecoder, TheBuiltInPagesPrintExactlyTheDotsOfTheirBands) {
  const std::string joint = ReadSourceFile("graform/testdata/f1040_joint_values.txt");
  ASSERT_EQ(std::count(joint.begin(), joint.end(), '\f'), 2) << "the values fixture";
  const struct {
    const char* name;
    std::string values;
  } cases[] = {
      {"no values", "\r\f\r\f"},
      {"joint return", joint},
      {"full grid", FullGridPage() + FullGridPage()},
  };
  size_t blank_form[2] = {0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Printed p = PrintBothPages(BuiltInPageData(), c.values);
    ASSERT_EQ(p.fault, "");
    const FxPages read = DecodeFx(p.bytes);
    ASSERT_EQ(read.error, "") << "at byte " << read.error_at;
    ASSERT_EQ(read.pages.size(), 2u);
    for (int page = 0; page < 2; ++page) {
      // Rows 2301..2375 are never printed and stay blank in both; rows 2300 down to 0 agree.
      EXPECT_EQ(FirstDifferentRow(read.pages[page], p.images[page]), -1) << "page " << page + 1;
      const size_t dots = DotCount(read.pages[page]);
      if (blank_form[page] == 0) {
        blank_form[page] = dots;
        EXPECT_GT(dots, 100000u) << "page " << page + 1;
      } else {
        EXPECT_GT(dots, blank_form[page]) << "the values drew nothing on page " << page + 1;
      }
    }
  }
}

}  // namespace
}  // namespace graform

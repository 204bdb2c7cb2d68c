// The page compiler: what a layout source compiles to, byte by byte where the encoding matters,
// and every layout it must refuse because the printer would fail on it or draw a value over
// the form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graform/data/fonts_data.h"
#include "tools/pagec/page_compile.h"
#include "tools/pagec/page_render.h"

namespace {

using pagec::Diagnostic;
using pagec::LayoutPage;

// The metrics are built on the first call and shared by all the tests, which only read them.
const pagec::FontMetrics& Metrics() {
  static const pagec::FontMetrics m = pagec::BuiltInMetrics();
  return m;
}

// CompilePages accepts exactly two pages, so tests that are about page 1 need a small second page
// that compiles without fault.
const char kPage2[] = "page 2\nhline 100 200 1000\n";

// Compiles page 1 from `body` and a one-rule page 2.
bool Compile(const std::string& body, std::vector<uint8_t>& stream, Diagnostic& error) {
  std::vector<LayoutPage> pages;
  if (!pagec::ReadLayout("p1.lay", "page 1\n" + body, Metrics(), pages, error)) return false;
  if (!pagec::ReadLayout("p2.lay", kPage2, Metrics(), pages, error)) return false;
  return pagec::CompilePages("p2.lay", pages, Metrics(), stream, error);
}

// Page 1's bytes between BEGP and ENDP.
std::vector<uint8_t> PageOne(const std::string& body) {
  std::vector<uint8_t> stream;
  Diagnostic error;
  EXPECT_TRUE(Compile(body, stream, error)) << error.Text();
  // After a failed compile the stream may be empty, and the copy below would start beyond its end.
  if (stream.empty()) return {};
  size_t end = 1;
  while (end < stream.size() && stream[end] != pagec::kEndp) {
    const uint8_t b = stream[end];
    // The walk goes by whole commands, because an operand byte may have the value of ENDP. Moves
    // to a position take 3 bytes, RULE 4 (two for the width, one for the height), FONT 2, and
    // characters and short steps 1.
    end += b == pagec::kHpos || b == pagec::kVpos ? 3 : b == pagec::kRule ? 4 : b == pagec::kFont ? 2 : 1;
  }
  return std::vector<uint8_t>(stream.begin() + 1, stream.begin() + static_cast<long>(end));
}

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// The step d must lie between -2 and 45; outside that range the compiler writes HPOS instead.
uint8_t Hdel(int d) { return static_cast<uint8_t>(pagec::kHdelZero + d); }

// For each text the compiler sets V, then the font if it changes, then H before the character.
// Both moves are absolute here because a new page has no known position to step from.
TEST(PagecEncoding, AGridTextIsPositionedFontedAndDrawn) {
  // c10+4 is H 367 (0x16F); k5 is V 2093 (0x82D).
  EXPECT_EQ(PageOne("font 1\ntext c10+4 k5 \"A\"\n"), Bytes({0x87, 0x2D, 0x08, 0x84, 1, 0x86, 0x6F, 0x01, 'A'}));
}

TEST(PagecEncoding, EachPageSetsItsOwnPositionAndFont) {
  std::vector<LayoutPage> pages;
  Diagnostic error;
  const std::string page = "font 1\ntext 400 1000 \"A\"\n";
  ASSERT_TRUE(pagec::ReadLayout("p1.lay", "page 1\n" + page, Metrics(), pages, error)) << error.Text();
  ASSERT_TRUE(pagec::ReadLayout("p2.lay", "page 2\n" + page, Metrics(), pages, error)) << error.Text();
  std::vector<uint8_t> stream;
  ASSERT_TRUE(pagec::CompilePages("p2.lay", pages, Metrics(), stream, error)) << error.Text();
  // V 1000 is 0x3E8 and H 400 is 0x190, low byte first. The second page must repeat all of these
  // bytes, although the position and font left by the first would make some of them needless.
  const std::vector<uint8_t> one = Bytes({0x80, 0x87, 0xE8, 0x03, 0x84, 1, 0x86, 0x90, 0x01, 'A', 0x81});
  std::vector<uint8_t> both = one;
  both.insert(both.end(), one.begin(), one.end());
  both.push_back(pagec::kEndf);
  EXPECT_EQ(stream, both);
}

TEST(PagecEncoding, WordSpacesAndKerningBecomeHorizontalSteps) {
  const int space = graform::kBuiltInWordSpace[1];
  // A step of zero puts no byte into the stream, so the expected HDEL exists only if the space has
  // a width. The advance of 'H' is not in the step: the character itself moves H by that much.
  ASSERT_GT(space, 0);
  EXPECT_EQ(PageOne("font 1\ntext 400 1000 \"H I\"\n"),
            Bytes({0x87, 0xE8, 0x03, 0x84, 1, 0x86, 0x90, 0x01, 'H', Hdel(space), 'I'}));
  // A pair the font kerns: the step between its letters is the font's kerning.
  int kern = Metrics().Kerning(1, 'A', 'V');
  ASSERT_NE(kern, 0) << "the text font kerns A and V";
  EXPECT_EQ(PageOne("font 1\ntext 400 1000 \"AV\"\n"),
            Bytes({0x87, 0xE8, 0x03, 0x84, 1, 0x86, 0x90, 0x01, 'A', Hdel(kern), 'V'}));
}

// The font is held as text because it is pasted into the layout source; `codes` are the character
// bytes expected in the stream.
struct TextCase {
  const char* font;
  const char* text;
  std::vector<uint8_t> codes;
};

TEST(PagecEncoding, LigaturesDashAndPointerTakeTheirOwnCodes) {
  // "office" shows that the longest ligature wins: one ffi code, not an f followed by fi. The
  // escaped texts are three-byte UTF-8 sequences, each of which must come out as a single code.
  const TextCase cases[] = {
      {"1", "fig", {graform::kCodeFi, 'g'}},
      {"1", "office", {'o', graform::kCodeFfi, 'c', 'e'}},
      {"1", "a\xE2\x80\x94z", {'a', graform::kCodeDash, 'z'}},
      {"1", "\xE2\x96\xB6", {graform::kCodePointer}},
      {"0", "fi", {'f', 'i'}},  // the values font has no ligatures
  };
  for (const TextCase& tc : cases) {
    SCOPED_TRACE(tc.text);
    std::vector<uint8_t> page = PageOne(std::string("font ") + tc.font + "\ntext 400 1000 \"" + tc.text + "\"\n");
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < page.size(); ++i) {
      const uint8_t b = page[i];
      // Only bytes below 0x80 are characters. Operands can be that small too, such as the 0x01 of
      // H 400 or a font number, so the lines below skip them.
      if (b < 0x80) codes.push_back(b);
      if (b == pagec::kHpos || b == pagec::kVpos) i += 2;
      if (b == pagec::kFont) i += 1;
    }
    EXPECT_EQ(codes, tc.codes);
  }
}

// The FONT command appears once, since the font carries over from one text to the next within a
// page.
TEST(PagecEncoding, ThePageIsDrawnFromTheTopDownWhateverTheSourceOrder) {
  // A text two rows below the previous one moves with VDEL +2 (A4h: V falls by 2); one 98 rows
  // further down, beyond VDEL's 45, with VPOS.
  EXPECT_EQ(PageOne("font 1\ntext 400 900 \"C\"\ntext 600 998 \"B\"\ntext 400 1000 \"A\"\n"),
            Bytes({0x87, 0xE8, 0x03, 0x84, 1, 0x86, 0x90, 0x01, 'A', 0xA4, 0x86, 0x58, 0x02, 'B', 0x87,
                   0x84, 0x03, 0x86, 0x90, 0x01, 'C'}));
}

// Sorted by H, the rules start at 100, 150 and 200, each 100 wide. The first two join to a width
// of 250 - 100 = 150, and the third extends that to 300 - 100 = 200. The final operand 2 is the
// rule's height in rows.
TEST(PagecEncoding, TouchingRulesOnOneLineBecomeOneRule) {
  EXPECT_EQ(PageOne("hline 100 200 1000\nhline 200 300 1000\nhline 150 250 1000\n"),
            Bytes({0x87, 0xE8, 0x03, 0x86, 100, 0, pagec::kRule, 200, 0, 2}));
}

TEST(PagecRendering, ABoxSurroundsItsCellsAndATallRuleIsDrawnWhole) {
  std::vector<uint8_t> stream;
  Diagnostic error;
  // The vline covers 600 rows, more than the 360 of the window, and is compiled as three rules of
  // 200 rows at V 100, 300 and 500.
  ASSERT_TRUE(Compile("box 10 12 5\nvline 60 100 700\n", stream, error)) << error.Text();
  graform::PageData data{graform::kBuiltInFonts, graform::kBuiltInRasters, graform::kBuiltInRasterWords,
                         stream.data(), stream.size()};
  std::vector<pagec::PageBitmap> pages;
  pagec::StreamCounts counts;
  std::string why;
  // The 600-row rule draws only because it went into the stream in pieces the band window holds.
  ASSERT_TRUE(pagec::RenderStream(data, pages, counts, why)) << why;
  ASSERT_EQ(pages.size(), 2u);
  const pagec::PageBitmap& p = pages[0];
  // The box has five cells from column 12, so its right bar stands at column 17, the first one
  // past them.
  const int left = pagec::GridH(12), right = pagec::GridH(17), v = pagec::GridV(10);
  EXPECT_TRUE(p.At(left - 1, v) && p.At(left, v));                  // the left bar
  EXPECT_TRUE(p.At(right - 1, v) && p.At(right, v));                // the right bar
  EXPECT_TRUE(p.At(left + 50, v - 11) && p.At(left + 50, v - 10));  // the grid rule under line 10
  EXPECT_TRUE(p.At(left + 50, v + 25) && p.At(left + 50, v + 26));  // and under line 9
  // The loops take in just the space between the bars and the grid rules: 34 rows, from v - 9 to v
  // + 24. Any ink there would lie under a printed value.
  for (int h = left + 1; h < right - 1; ++h) {
    for (int y = v - 9; y <= v + 24; ++y) ASSERT_FALSE(p.At(h, y)) << h << "," << y;
  }
  // Each row is checked so that a gap at the joints, V 300 and 500, would show. The upper end is
  // exclusive: the last inked row is 699.
  for (int y = 100; y < 700; ++y) ASSERT_TRUE(p.At(60, y) && p.At(61, y)) << y;
  EXPECT_FALSE(p.At(60, 99));
  EXPECT_FALSE(p.At(60, 700));
}

TEST(PagecRendering, ABraceIsOneUnbrokenStrokeFromItsLowerToItsUpperRow) {
  for (const char* side : {"left", "right"}) {
    SCOPED_TRACE(side);
    std::vector<uint8_t> stream;
    Diagnostic error;
    ASSERT_TRUE(Compile(std::string("brace ") + side + " 500 1000 1400\n", stream, error)) << error.Text();
    graform::PageData data{graform::kBuiltInFonts, graform::kBuiltInRasters, graform::kBuiltInRasterWords,
                           stream.data(), stream.size()};
    std::vector<pagec::PageBitmap> pages;
    pagec::StreamCounts counts;
    std::string why;
    ASSERT_TRUE(pagec::RenderStream(data, pages, counts, why)) << why;
    // `gaps` counts rows of the brace, 1000 to 1399, without any ink, and `outside` counts inked
    // rows among the 100 below and the 100 above it. A row has ink if any dot from H 500 to 559 is
    // set.
    int gaps = 0, outside = 0;
    for (int v = 900; v < 1500; ++v) {
      bool ink = false;
      for (int h = 500; h < 560; ++h) ink |= pages[0].At(h, v);
      if (v >= 1000 && v < 1400) gaps += !ink;
      else outside += ink;
    }
    EXPECT_EQ(gaps, 0);
    EXPECT_EQ(outside, 0);
  }
}

struct Refusal {
  const char* body;
  int line;  // of the page 1 source, which starts with "page 1"
  const char* message;
};

TEST(PagecRefusals, LayoutsThePrinterCannotDrawOrThatCoverAValueAreRefused) {
  // Some of these are refused by ReadLayout and others by CompilePages. Where two texts overlap,
  // the fault is on the later one and its message names the earlier; where a text meets a rule,
  // the fault is on the text, whichever came first in the source.
  const Refusal cases[] = {
      {"font 1\ntext -5 1000 \"A\"\n", 3, "a glyph off the page"},
      {"font 1\ntext 1915 1000 \"W\"\n", 3, "a glyph off the page"},
      {"font 1\ntext 400 2295 \"A\"\n", 3, "a glyph off the page"},
      {"font 1\ntext 400 2 \"g\"\n", 3, "a glyph off the page"},
      {"font 2\ntext 400 1000 \"1040A\"\n", 3, "font 2 has no character 65 'A'"},
      {"font 1\ntext 400 1000 \"a|b\"\n", 3, "write the long dash"},
      {"font 1\ntext 400 1000 \"caf\xC3\xA9\"\n", 3, "a character the layout does not know"},
      {"font 1\ntext c10 1000 \"Wages and salaries\" to c13\n", 3, "the text runs past its box by"},
      {"font 1\nrow 31 \"7\" \"Wages, salaries, tips, etc. (attach Form(s) W-2)\" to 20\n", 3,
       "the text runs past its box by"},
      {"box 10 12 5\nfont 1\ntext c16 k10 \"x\"\n", 4, "the text runs into the values box at line 10 column 12"},
      {"amount 31 59\nvline c65 r32 r30\n", 3, "a rule crosses the values box at line 31 column 59"},
      {"box 60 10 3\n", 2, "the values box is off the grid"},
      {"box 10 70 6\n", 2, "the values box is off the grid"},
      {"box 10 74 1\n", 2, "the values box at line 10 column 74 is off the grid"},
      {"box 10 12 5\nbox 10 16 2\n", 3, "shares cells with the one at line 10 column 12"},
      {"hline 1900 1930 1000\n", 2, "a rule off the page"},
      {"font 1\ntext 400 1000 \"AB\"\ntext 405 1003 \"C\"\n", 4, "the text overlaps the text of line 3"},
      {"hline 100 600 997\nfont 1\ntext 400 1000 \"Ag\"\n", 4, "the text crosses the rule of line 2"},
      {"hline 300 200 1000\n", 2, "hline runs from left to right"},
      {"font 10\n", 2, "there is no font 10"},
      {"text 400 1000 \"A\" tu c20\n", 2, "text takes"},
      {"text 400 1000 \"A\n", 2, "a string without its closing quote"},
      {"text Left 1000 \"A\"\n", 2, "\"Left\" is neither a number, a grid place nor a name set before"},
      {"set Left 40\ntext Left+ 1000 \"A\"\n", 3, "a malformed number"},
      {"set left 40\n", 2, "set takes a name that starts with a capital letter"},
      {"circle 1 2 3\n", 2, "unknown statement \"circle\""},
      {"hline 100 200 1000\tx\n", 2, "a tab"},
      {"page 3\n", 2, "pages come in order"},
      {"brace left 100 1000 1100\n", 2, "the brace is shorter than its pieces"},
      {"brace up 100 1000 1400\n", 2, "brace takes"},
  };
  for (const Refusal& r : cases) {
    SCOPED_TRACE(r.body);
    std::vector<uint8_t> stream;
    Diagnostic error;
    ASSERT_FALSE(Compile(r.body, stream, error));
    // Compile hands "p2.lay" to CompilePages, so this also shows that a fault inside a page
    // carries the name of that page's source.
    EXPECT_EQ(error.file, "p1.lay");
    EXPECT_EQ(error.line, r.line);
    // The expected text is only a part of the message, since some messages go on with further
    // details such as a line and column.
    EXPECT_NE(error.message.find(r.message), std::string::npos) << error.message;
  }
}

TEST(PagecRefusals, AFormOfOnePageOrADrawingBeforeThePageIsRefused) {
  std::vector<LayoutPage> pages;
  Diagnostic error;
  ASSERT_FALSE(pagec::ReadLayout("x.lay", "hline 1 2 3\n", Metrics(), pages, error));
  EXPECT_EQ(error.Text(), "x.lay:1: error: a drawing statement before the first page statement");
  // The second read starts from an empty list, whatever the refused one left in it.
  pages.clear();
  ASSERT_TRUE(pagec::ReadLayout("x.lay", "page 1\nhline 1 2 3\n", Metrics(), pages, error));
  std::vector<uint8_t> stream;
  // The page count is checked before anything is drawn, so the single page is not examined and
  // nothing is added to the stream.
  ASSERT_FALSE(pagec::CompilePages("x.lay", pages, Metrics(), stream, error));
  EXPECT_NE(error.message.find("the form has 2"), std::string::npos);
}

TEST(PagecRendering, TheReaderRefusesABrokenStream) {
  struct Case {
    std::vector<uint8_t> stream;
    const char* message;
  };
  // The fifth stream moves to V 0x2710, which is 10000, far above the window's first top row of
  // 2300, and a move up does not slide the window. The last one asks for 'A' in font 2, which
  // lacks it, at a place inside the window, so the fault is the missing character.
  const Case cases[] = {
      {{0x80, 0x83, 0x81, 0x82}, "an invalid command byte"},
      {{0x80, 0x9F, 0x81, 0x82}, "an invalid command byte"},
      {{0x80, 0x81}, "without ENDF"},
      {{0x80, 0x81, 0x82, 0x80}, "bytes after ENDF"},
      {{0x80, 0x87, 0x10, 0x27, 0x84, 0x01, 0x86, 0x90, 0x01, 'A', 0x81, 0x82}, "outside the band window"},
      {{0x80, 0x86, 0x90, 0x01, 0x87, 0xE8, 0x03, 0x84, 0x02, 'A', 0x81, 0x82}, "undefined character"},
  };
  for (const Case& c : cases) {
    graform::PageData data{graform::kBuiltInFonts, graform::kBuiltInRasters, graform::kBuiltInRasterWords,
                           c.stream.data(), c.stream.size()};
    std::vector<pagec::PageBitmap> pages;
    pagec::StreamCounts counts;
    std::string why;
    EXPECT_FALSE(pagec::RenderStream(data, pages, counts, why)) << c.message;
    // The reader adds the byte offset to its faults, so the last case gives "undefined character
    // 65 of font 2 at byte 9"; the test looks only for the part that names the fault.
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
  }
}

}  // namespace

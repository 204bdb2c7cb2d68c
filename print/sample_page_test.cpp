// The compiled sample page printed whole, compared byte for byte with golden files in a
// readable form: proof and IRS with the "Epson" control strings, bold data and underlined
// alternate lines; overstrike where no bold code is set; and on the screen. Every compiled
// template is also run through, section by section, proof and IRS.
#include <gtest/gtest.h>

#include <cstring>

#include "console/video.h"
#include "print/output.h"
#include "print/page_templates.h"
#include "print/print_testing.h"
#include "print/work_areas.h"
#include "store/screen_records.h"

namespace print {
namespace {

using testing::EpsonSettings;
using testing::Readable;

class SamplePageTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    Put(Work().heading + kHeadingName, "JOHN Q AND MARY PUBLIC");
    Put(Work().heading + kHeadingSsn, "123-45-6789");
    store::ScreenBuf& s = store::ScreenBuffer();
    s.numeric[5] = 1234;
    s.numeric[15] = -1500;
    Put(s.text + 205, "Casualty loss, 12 Elm St");
    Work().numbers[0] = 98765;
    Work().numbers[1] = -250;
    Work().numbers[4] = 3;
    Put(Work().text, "Figures checked with the preparer");
    Put(Work().text + 100, "ABCDEFGHIJKLMNOPQRST");
    store::Preparer().numbers[0] = 7;
    Put(store::Preparer().text, "R. ROE, ENROLLED AGENT");
  }
  static void Put(char* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }

  // One job of the sample page: its three sections and the page eject.
  std::string PrintPage(Destination d, const PrinterSettings& settings, bool irs) {
    bytes.clear();
    ToMemory(d);
    Out().settings = settings;
    StartJob(irs);
    for (int section = 0; section < tpl::sample::kSections; ++section) PrintSection(tpl::kSample, section);
    EjectPage();
    EXPECT_TRUE(FinishOutput()) << OutputError();
    return Readable(bytes);
  }
};

TEST_F(SamplePageTest, ProofWithEpsonBoldAndUnderlining) {
  testing::ExpectGolden("sample_proof_epson.txt", PrintPage(Destination::kPrinter, EpsonSettings(true, true), false));
}

TEST_F(SamplePageTest, IrsWithEpsonBoldAndUnderlining) {
  testing::ExpectGolden("sample_irs_epson.txt", PrintPage(Destination::kPrinter, EpsonSettings(true, true), true));
}

TEST_F(SamplePageTest, ProofOverstrikeAndInlineUnderlining) {
  PrinterSettings s = EpsonSettings(true, true);
  s.bold_on.clear();
  s.bold_off.clear();
  testing::ExpectGolden("sample_proof_overstrike.txt", PrintPage(Destination::kFile, s, false));
}

TEST_F(SamplePageTest, ProofWithoutControlStrings) {
  testing::ExpectGolden("sample_proof_plain.txt", PrintPage(Destination::kFile, PrinterSettings{}, false));
}

TEST_F(SamplePageTest, OnTheScreen) {
  StartOutput(Destination::kScreen, nullptr);
  console::SetCursor(0, 23);
  StartJob(false);
  for (int section = 0; section < tpl::sample::kSections; ++section) PrintSection(tpl::kSample, section);
  std::string screen;
  for (int r = 0; r < 24; ++r) {
    std::string row = console::RowText(r);
    while (!row.empty() && (row.back() == ' ' || row.back() == '\0')) row.pop_back();
    screen += row + "\n";
  }
  testing::ExpectGolden("sample_screen.txt", screen);
  EXPECT_EQ(Out().line_number, 14);  // 2 + 3 + 9 lines
}

TEST_F(SamplePageTest, EveryCompiledTemplateRunsThroughProofAndIrs) {
  for (const PrintTemplate* t : tpl::kAllTemplates) {
    for (bool irs : {false, true}) {
      Out().irs_form = irs;
      int lines = 0;
      for (int section = 0; section < t->sections; ++section) {
        StartSection(*t, section);
        std::string line;
        int r;
        while ((r = BuildLine(line)) >= 0) {
          ++lines;
          EXPECT_LE(line.size(), 80u) << t->name << " section " << section;
          if (r == 0) break;
        }
        EXPECT_TRUE(r == 0 || section + 1 == t->sections) << t->name << ": section " << section << " ran off the end";
      }
      EXPECT_GT(lines, 0) << t->name;
    }
  }
}

}  // namespace
}  // namespace print

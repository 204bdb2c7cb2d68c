// The screen pager driven through the headless terminal: a screenful before the first
// prompt, the keys L, H, S, space, P, Q and ESC, beeps for other keys, the end-of-page prompt,
// and lines written without their marks or control bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/video.h"
#include "print/lines.h"
#include "print/output.h"
#include "print/pager.h"
#include "print/print_testing.h"

namespace print {
namespace {

using testing::Marked;

std::string Centred(const char* text) {
  std::string s(text);
  std::string row(static_cast<size_t>((80 - static_cast<int>(s.size())) / 2), ' ');
  row += s;
  row.resize(80, ' ');
  return row;
}

class PagerTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    StartOutput(Destination::kScreen, nullptr);
    console::SetCursor(0, 23);  // the driver's start on the screen
    StartJob(false);
    // Every key read is recorded with the prompt on row 23; a read the script did not expect
    // fails the test.
    term.on_read = [this](const platform::HeadlessTerminal& t) { prompts.push_back(t.Line(23)); };
    term.on_empty = [] {
      ADD_FAILURE() << "the pager asked for a key the script does not have";
      return 'Q';
    };
  }
  // Puts lines "n" .. "m" and returns how many were shown.
  int Lines(int from, int to) {
    int shown = 0;
    for (int i = from; i <= to; ++i) {
      int before = ScreenedLines();
      PutLine("line " + std::to_string(i));
      if (ScreenedLines() > before) ++shown;
    }
    return shown;
  }
  // Lines written so far, counted by the last one on row 22 (each line is followed by a new
  // line, so the latest sits just above the cursor's row).
  int ScreenedLines() {
    std::string row = console::RowText(22);
    if (row.rfind("line ", 0) != 0) return last_;
    last_ = std::stoi(row.substr(5));
    return last_;
  }
  std::vector<std::string> prompts;
  int last_ = 0;
};

TEST_F(PagerTest, AScreenfulThenTheLinePromptAndItsKeys) {
  EXPECT_EQ(Lines(1, 23), 23);
  EXPECT_TRUE(prompts.empty());

  term.PushKey('L');  // one more line per L
  EXPECT_EQ(Lines(24, 24), 1);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0], Centred(kPagerLinePrompt));
  EXPECT_EQ(console::RowText(23), std::string(80, ' '));  // the prompt is gone again
  term.PushKey('l');
  EXPECT_EQ(Lines(25, 25), 1);
  EXPECT_EQ(prompts.size(), 2u);

  term.PushKey('H');  // this line and 12 more
  EXPECT_EQ(Lines(26, 38), 13);
  EXPECT_EQ(prompts.size(), 3u);

  term.PushKey('s');  // this line and 22 more
  EXPECT_EQ(Lines(39, 61), 23);
  EXPECT_EQ(prompts.size(), 4u);

  term.PushKey(' ');
  EXPECT_EQ(Lines(62, 84), 23);
  EXPECT_EQ(prompts.size(), 5u);

  term.PushKey('q');
  EXPECT_EQ(Lines(85, 90), 0);
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(prompts.size(), 6u);  // a stopped run asks nothing more
  EXPECT_EQ(Out().line_number, 90);  // refused lines count too
  EXPECT_EQ(term.beeps, 0);
}

TEST_F(PagerTest, OtherKeysBeepAndEscStops) {
  Lines(1, 23);
  term.PushKeys({'X', 130 /* F1 */, '\n', 27});
  EXPECT_EQ(Lines(24, 24), 0);
  EXPECT_EQ(term.beeps, 3);
  EXPECT_TRUE(Stopped());
}

TEST_F(PagerTest, PageKeySkipsTheRestAndTheNextPageFollowsWithoutAsking) {
  Lines(1, 23);
  term.PushKey('P');
  EXPECT_EQ(Lines(24, 40), 0);
  EXPECT_EQ(prompts.size(), 1u);  // the rest of the page is skipped without asking
  EXPECT_EQ(console::Con().row, 23);
  EXPECT_EQ(console::Con().col, 0);
  for (int r = 0; r < 25; ++r) EXPECT_EQ(console::RowText(r), std::string(80, ' ')) << r;
  PagerEndOfPage();  // no end-of-page prompt after P
  EXPECT_EQ(prompts.size(), 1u);
  StartJob(false);
  last_ = 0;
  EXPECT_EQ(Lines(1, 23), 23);  // the next page: a full screenful again
  EXPECT_EQ(prompts.size(), 1u);
  EXPECT_FALSE(Stopped());
}

TEST_F(PagerTest, EndOfPagePromptKeys) {
  struct { std::vector<int> keys; bool stops; int beeps; } cases[] = {
      {{'S'}, false, 0}, {{'p'}, false, 0}, {{' '}, false, 0},
      {{'x', 'L', 'Q'}, true, 2}, {{27}, true, 0},
  };
  for (const auto& c : cases) {
    ClearStop();
    prompts.clear();
    term.beeps = 0;
    Lines(1, 3);
    Out().pager_lines_left = 5;
    term.PushKeys(c.keys);
    PagerEndOfPage();
    EXPECT_EQ(Out().pager_lines_left, kPagerLines);
    ASSERT_EQ(prompts.size(), c.keys.size());
    EXPECT_EQ(prompts[0], Centred(kPagerPagePrompt));
    EXPECT_EQ(Stopped(), c.stops) << c.keys[0];
    EXPECT_EQ(term.beeps, c.beeps) << c.keys[0];
    if (!c.stops) {
      EXPECT_EQ(console::RowText(22), std::string(80, ' ')) << "the screen is cleared for the next page";
      EXPECT_EQ(console::Con().row, 23);
    }
  }
  // Once stopped, the end of a page asks nothing.
  prompts.clear();
  PagerEndOfPage();
  EXPECT_TRUE(prompts.empty());
}

TEST_F(PagerTest, OtherDestinationsHaveNoPager) {
  StartOutput(Destination::kPrinter, platform::NullPrinterPort());
  Out().pager_lines_left = 0;
  for (int i = 0; i < 60; ++i) PutLine("x");
  PagerEndOfPage();
  EXPECT_TRUE(prompts.empty());
}

TEST_F(PagerTest, ScreenLinesLoseTheirMarksAndControlBytes) {
  PutLine("Tax " + Marked("1,234.") + " " + Marked("A\a\b\nB"));
  EXPECT_EQ(console::RowText(22).substr(0, 18), "Tax 1,234. A   B  ");
  EXPECT_EQ(console::Con().row, 23);
  EXPECT_EQ(term.beeps, 0);
}

}  // namespace
}  // namespace print

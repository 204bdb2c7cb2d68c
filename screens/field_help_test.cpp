// The field help of the compiled screens: every entry field has its authored text (what it
// is, and for a field the screen's handler checks, the rule it applies), and the help box of
// every field, drawn on the headless terminal, lies inside the 80 x 25 screen, off the key
// bar, shows all its lines, and puts back every cell it covered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/field_desc.h"
#include "console/field_help.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "platform/terminal.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "screens/screens_expect.h"

namespace screens {
namespace {

int FieldCount(int i) { return kScreens[i].field_table ? kScreens[i].text_block[kTextBlockFieldCount] : 0; }

console::FieldDesc Desc(int i, int n) {
  return console::DecodeFieldDesc(kScreens[i].field_table + console::kFieldDescSize * static_cast<size_t>(n));
}

bool IsEntry(const console::FieldDesc& d) { return (d.entry_class & console::kEntryClassMask) != 0; }

console::FieldHelpText TextOf(int i, int n) {
  const FieldHelp& h = kFieldHelp[i][n];
  return {kFieldNames[i][n].label, h.what, h.line, h.check};
}

std::string Where(int i, int n) {
  return std::string(expect::kSourceScreens[i].file) + " screen " + CodeOf(i) + " field " + std::to_string(n + 1) +
         " (" + kFieldNames[i][n].name + ")";
}

TEST(FieldHelp, EveryEntryFieldHasItsAuthoredText) {
  int entry_fields = 0;
  for (int i = 0; i < kScreenCount; ++i) {
    for (int n = 0; n < FieldCount(i); ++n) {
      const console::FieldDesc d = Desc(i, n);
      if (!IsEntry(d)) continue;
      ++entry_fields;
      const FieldHelp& h = kFieldHelp[i][n];
      EXPECT_STRNE(h.what, "") << Where(i, n) << " has no help line";
      if (d.special != 0) {
        EXPECT_STRNE(h.check, "") << Where(i, n) << ": the screen checks it; say how";
      }
    }
  }
  // Every screen's fields were looked at, not only a few.
  EXPECT_GT(entry_fields, 900);
}

class FieldHelpBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    console::AttachTerminal(&term);
    term.on_empty = [] { return static_cast<int>(console::kKeyEsc); };
  }
  void TearDown() override { console::ResetConsole(); }
  platform::HeadlessTerminal term;
};

// Every field of every screen, entry or computed: the box is drawn below, above or over the
// screen body, never on rows 23 and 24, holds every line of its text, and goes away without
// a trace.
TEST_F(FieldHelpBoxes, EveryBoxFitsTheScreenAndPutsBackWhatItCovered) {
  int boxes = 0;
  for (int i = 0; i < kScreenCount; ++i) {
    for (int n = 0; n < FieldCount(i); ++n) {
      const console::FieldDesc d = Desc(i, n);
      const console::FieldHelpText text = TextOf(i, n);
      const std::vector<std::string> lines = console::FieldHelpLines(d, text, console::kFieldHelpWidth);
      // A screen full of different characters, so that any cell not put back shows.
      for (int r = 0; r < console::kRows; ++r) {
        std::string row;
        for (int c = 0; c < console::kCols; ++c) row += static_cast<char>('!' + (r * 7 + c) % 90);
        console::WriteText(0, r, static_cast<uint8_t>(0x10 + r % 7), row);
      }
      const std::vector<platform::Cell> before(console::Con().cells, console::Con().cells + platform::kScreenCells);
      std::vector<std::string> shown;
      term.on_read = [&](const platform::HeadlessTerminal& t) { shown = t.Lines(); };
      term.keys.clear();
      term.PushKey('q');
      console::ShowFieldHelp(d, text);
      ++boxes;
      ASSERT_EQ(shown.size(), 25u) << Where(i, n);
      // The box: the rows whose text has the frame's corner at the left.
      int top = -1, bottom = -1;
      for (int r = 0; r < 25; ++r) {
        if (shown[r].find("┌") != std::string::npos) top = r;
        if (shown[r].find("└") != std::string::npos) bottom = r;
      }
      ASSERT_GE(top, 3) << Where(i, n);
      ASSERT_LE(bottom, 22) << Where(i, n);
      EXPECT_EQ(bottom - top - 1, static_cast<int>(lines.size())) << Where(i, n) << ": a line is cut off";
      for (size_t j = 0; j < lines.size(); ++j) {
        EXPECT_LE(lines[j].size(), 76u) << Where(i, n);
        EXPECT_NE(shown[top + 1 + static_cast<int>(j)].find(lines[j]), std::string::npos)
            << Where(i, n) << ": \"" << lines[j] << "\" not in the box";
      }
      // It covers its own field only when it fits neither above nor below it.
      const int height = bottom - top + 1;
      EXPECT_TRUE(d.row < top || d.row > bottom || (height > d.row - 3 && height > 22 - d.row))
          << Where(i, n) << ": the box covers its own field";
      const std::vector<platform::Cell> after(console::Con().cells, console::Con().cells + platform::kScreenCells);
      EXPECT_TRUE(after == before) << Where(i, n) << ": the box left cells changed";
    }
  }
  EXPECT_GT(boxes, 1000);
}

}  // namespace
}  // namespace screens

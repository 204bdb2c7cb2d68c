// Whole-program scenario of the field help: Shift-F1 in the middle of typing a W-2 amount
// opens the field's help box below the field; the next key closes it, the screen is as it
// was, and the typing goes on to store the whole amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "tests/scenario.h"

namespace {

using namespace platform;
using scenario::Cat;
using scenario::DataDir;
using scenario::Enters;
using scenario::kExitYes;
using scenario::Result;
using scenario::RunProgram;
using scenario::Snapshot;
using scenario::Text;

std::vector<int> Entry(const std::string& s) { return Cat({Text(s), {kKeyEnter}}); }

int RowWith(const Snapshot& s, const std::string& text) {
  for (int row = 0; row < 25; ++row) {
    if (s.Row(row).find(text) != std::string::npos) return row;
  }
  return -1;
}

TEST(FieldHelp, ShiftF1OnAW2AmountShowsItsHelpAndTheScreenComesBack) {
  DataDir dir;
  // A new single return 5, left with F6 for the W-2 screen; W-2 A for the taxpayer, then
  // Enter past the employer's five fields to the wages.
  const std::vector<int> to_wages =
      Cat({{kKeyF1}, Entry("TPI"), Entry("5"), {'x'}, Entry("smith"), Entry("JOHN SMITH"), Entry("123-45-6789"),
           Enters(5), Entry("JOHN"), Enters(3), Entry("1"), {kKeyF6}, Entry("A"), Entry("T"), Enters(5), Text("1234")});
  const size_t help_key = to_wages.size();
  const std::vector<int> keys = Cat({to_wages, {kKeyShiftF1, 'q'}, Entry(".56"), {kKeyF6}, kExitYes});
  Result r = RunProgram({{}, keys, {}, true}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  ASSERT_GT(r.screens.size(), help_key + 2);

  const Snapshot& before = r.AtKey(help_key);  // "1234" typed, Shift-F1 about to be read
  const Snapshot& open = r.AtKey(help_key + 1);
  const Snapshot& after = r.AtKey(help_key + 2);
  const int field_row = RowWith(before, "Wages, tips, other compensation");
  ASSERT_GT(field_row, 0);
  EXPECT_NE(before.Row(field_row).find("1234"), std::string::npos);

  // The box: titled with the field's label, right below the field's row, with the authored
  // texts and the limits of a cents field 12 wide; the field's row itself still shows.
  EXPECT_NE(open.Utf8Row(field_row + 1).find("┌─ Wages, tips, other compensation ─"), std::string::npos)
      << open.Utf8Row(field_row + 1);
  EXPECT_TRUE(open.Contains("What: wages, tips, other compensation shown on this W-2"));
  EXPECT_TRUE(open.Contains("Form line: Form 1040 line 7, added over all W-2 forms"));
  EXPECT_TRUE(open.Contains("Type: dollars and cents, as 1234.56"));
  EXPECT_TRUE(open.Contains("Limits: 7 digits and 2 decimals at most, from -9,999,999.99 to 9,999,999.99"));
  EXPECT_TRUE(open.Contains("Any key closes this box"));
  EXPECT_EQ(open.Row(field_row), before.Row(field_row));
  EXPECT_EQ(open.Row(23), before.Row(23)) << "the key bar stays";
  int bottom = -1;
  for (int row = field_row + 1; row < 25; ++row) {
    if (open.Utf8Row(row).find("└") != std::string::npos) bottom = row;
  }
  EXPECT_GT(bottom, field_row + 4);
  EXPECT_LE(bottom, 22);

  // Closed by 'q', which types nothing: every cell and colour as before the box.
  EXPECT_EQ(after.lines, before.lines);
  EXPECT_EQ(after.attrs, before.attrs);
  EXPECT_EQ(after.beeps, before.beeps);

  // The entry went on from where it was: 1234 and .56 make one amount.
  bool stored = false;
  for (size_t k = help_key + 3; k < r.screens.size(); ++k) {
    const int row = RowWith(r.AtKey(k), "Wages, tips, other compensation");
    if (row > 0 && r.AtKey(k).Row(row).find("1,234.56") != std::string::npos) stored = true;
  }
  EXPECT_TRUE(stored);
}

}  // namespace

// Whole-program scenario of the explanation of a line: on Form 1040's tax computation screen of
// a return with itemized deductions above the limitation's threshold, Alt-E lists the screen's
// calculated amounts; ENTER on line 34 shows its rule and where it came from, and ENTER walks
// on to Schedule A's line 26 and the limitation worksheet's reduction; ESC goes back level by
// level and closes the box, leaving the screen and the stored return as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/keys.h"
#include "tests/itemized_return.h"
#include "tests/scenario.h"
#include "tests/stored_instances.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using namespace platform;
using scenario::Cat;
using scenario::DataDir;
using scenario::kExitYes;
using scenario::Result;
using scenario::RunProgram;
using scenario::Snapshot;
using scenario::Text;

TEST(Explain, AltEOnTheTaxComputationWalksFromLine34DownToTheLimitation) {
  DataDir dir;
  const std::string file = scenario::ItemizedReturnFile();
  dir.WriteFile("return.json", std::vector<uint8_t>(file.begin(), file.end()));
  std::string out, err;
  ASSERT_EQ(txutil::Run({"import", dir.path(), dir.path() + "/return.json"}, out, err), 0) << err;
  ASSERT_EQ(txutil::Run({"calc", dir.path()}, out, err), 0) << err;
  dir.RemoveFile("return.json");
  const scenario::Instances before = scenario::ReadAll(dir.path());

  // The menu, screen T, ENTER on the return the window offers; then Alt-E.
  const std::vector<int> to_screen = Cat({{kKeyF1}, Text("T"), {kKeyEnter, kKeyEnter}});
  const size_t alt_e = to_screen.size();
  // Line 34 is the seventh calculated amount of the screen.
  const std::vector<int> walk = {kKeyAltE, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter,
                                 kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc, kKeyEsc};
  const std::vector<int> keys = Cat({to_screen, walk, kExitYes});
  Result r = RunProgram({{}, keys, {}, true}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  ASSERT_GT(r.screens.size(), alt_e + walk.size());

  const Snapshot& screen = r.AtKey(alt_e);
  ASSERT_TRUE(screen.Contains("Line 34: itemized or standard deduction")) << screen.Utf8Row(10);
  const Snapshot& list = r.AtKey(alt_e + 1);
  EXPECT_TRUE(list.Contains("Explain: the calculated amounts of this screen"));
  EXPECT_TRUE(list.Contains("34 Itemized deductions (Schedule A) ......................."));
  const Snapshot& line34 = r.AtKey(alt_e + 8);
  EXPECT_TRUE(line34.Contains("1040 Tax Computation (T): Line 34: itemized or standard deduction"));
  EXPECT_TRUE(line34.Contains("= 27,250"));
  EXPECT_TRUE(line34.Contains("Rule: the larger: itemized 27,250 over standard 5,700: 27,250"));
  EXPECT_TRUE(line34.Contains("> T 34 Itemized deductions (Schedule A)"));
  const Snapshot& schedule_a = r.AtKey(alt_e + 10);
  EXPECT_TRUE(schedule_a.Contains("Sch A - Other expenses (AO): Line 26, itemized deductions"));
  EXPECT_TRUE(schedule_a.Contains("deductions 28,750 - reduction 1,500 = 27,250"));
  const Snapshot& worksheet = r.AtKey(alt_e + 11);
  EXPECT_TRUE(worksheet.Contains("Rule: deductions 28,750 - reduction 1,500 = 27,250"));
  EXPECT_TRUE(worksheet.Contains("the smaller of 80 % 16,000 and 3 % 1,500: 1,500"));
  // Back level by level: the worksheet's line, Schedule A, line 34, the list, then closed.
  EXPECT_TRUE(r.AtKey(alt_e + 12).Contains("Sch A - Other expenses (AO): Line 26"));
  EXPECT_TRUE(r.AtKey(alt_e + 15).Contains("Explain: the calculated amounts of this screen"));
  const Snapshot& closed = r.AtKey(alt_e + 16);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(closed.Utf8Row(row), screen.Utf8Row(row)) << "row " << row;

  const scenario::Instances after = scenario::ReadAll(dir.path());
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [key, bytes] : before) {
    auto it = after.find(key);
    ASSERT_NE(it, after.end()) << key;
    EXPECT_TRUE(it->second == bytes) << key << " changed";
  }
}

}  // namespace

// Whole-program scenarios of what-if copies: in the taxpayer window F2 copies the highlighted
// return as a new return under the number the user gives, and selects the copy (a number in
// use, one out of range, or ESC at the question copies nothing); F4 compares it with another
// return in a scrolling window that shows the rows of txutil diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/check.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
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
using scenario::Text;

// The instances of one return, keyed by screen id and instance number.
std::map<std::string, std::string> ReturnOf(const scenario::Instances& all, int ref) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%05d", ref);
  std::map<std::string, std::string> out;
  for (const auto& [key, areas] : all) {
    if (key.compare(0, 5, prefix) == 0) out[key.substr(5)] = areas;
  }
  return out;
}

TEST(WhatifCopy, F2InTheTaxpayerWindowCopiesTheReturnAndSelectsTheCopy) {
  DataDir dir;
  std::string out, err;
  ASSERT_EQ(txutil::Run({"import", dir.path(), FULL_RETURN_FIXTURE}, out, err), 0) << err;
  ASSERT_EQ(txutil::Run({"calc", dir.path()}, out, err), 0) << err;
  const scenario::Instances before = scenario::ReadAll(dir.path());

  struct Case {
    const char* what;
    std::vector<int> keys;    // in the taxpayer window, up to the answer's ENTER or ESC
    const char* message;      // the message box that refuses, or "" for none
    bool copied;
  };
  const Case cases[] = {
      {"a number in use", Cat({{kKeyF2}, Text("91"), {kKeyEnter}}), "REF# 91 IS ALREADY IN USE, RETURN NOT COPIED", false},
      {"a number out of range", Cat({{kKeyF2}, Text("0"), {kKeyEnter}}), "MUST BE 1 THRU 99999", false},
      {"ESC at the question", {kKeyF2, kKeyEsc}, "", false},
      {"a new number", Cat({{kKeyF2}, Text("92"), {kKeyEnter}}), "", true},
  };
  const std::vector<int> open = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without a copy: ESC leaves the window, and ESC again the screen's notice that no return
    // is selected; a refusal's message box goes first.
    std::vector<int> after = c.copied ? std::vector<int>{} : std::vector<int>{kKeyEsc, kKeyEsc};
    if (*c.message) after.insert(after.begin(), kKeyEsc);
    Result r = RunProgram({{}, Cat({open, c.keys, after, kExitYes})}, dir);
    ASSERT_EQ(r.exit_status, 0) << r.error_output;
    // The window names the key; F2 asks for the new number.
    const scenario::Snapshot& window = r.AtKey(open.size());
    EXPECT_TRUE(window.Contains("ENTER  F2=COPY AS NEW  F4=COMPARE")) << window.Row(16);
    const scenario::Snapshot& asked = r.AtKey(open.size() + 1);
    EXPECT_TRUE(asked.Contains("COPY RETURN 00091 AS A NEW RETURN")) << asked.Row(11);
    EXPECT_TRUE(asked.Contains("NEW REF# (or ESC):")) << asked.Row(12);
    const scenario::Snapshot& answered = r.AtKey(open.size() + c.keys.size());
    if (*c.message) {
      EXPECT_TRUE(answered.Contains(c.message)) << c.message;
    }
    if (c.copied) {
      EXPECT_EQ(answered.Row(2).substr(0, 26), "00092  SAM AND ALEX RIVERA");
    } else {
      EXPECT_TRUE(r.AtKey(open.size() + c.keys.size() + (*c.message ? 1 : 0)).Contains("Taxpayer name(s)"))
          << "back in the window";
    }
    const scenario::Instances now = scenario::ReadAll(dir.path());
    EXPECT_EQ(ReturnOf(now, 91), ReturnOf(before, 91));
    if (c.copied) {
      EXPECT_EQ(ReturnOf(now, 92), ReturnOf(before, 91));
    } else {
      EXPECT_EQ(now, before);
    }
  }
  EXPECT_TRUE(store::CheckDataDir(dir.path()).ok());
}

// Returns 91 (joint) and 92, its copy filed separately, both calculated.
void TwoCalculatedReturns(const DataDir& dir) {
  std::string out, err;
  ASSERT_EQ(txutil::Run({"import", dir.path(), FULL_RETURN_FIXTURE}, out, err), 0) << err;
  ASSERT_EQ(txutil::Run({"copy", dir.path(), "91", "92"}, out, err), 0) << err;
  scenario::Open(dir.path());
  store::Nav().reference = 92;
  ASSERT_EQ(store::GetTp(), 1);
  store::TaxpayerBuf().text[store::tp::kFilingStatus] = '3';
  ASSERT_TRUE(store::PutTp());
  scenario::Close();
  ASSERT_EQ(txutil::Run({"calc", dir.path()}, out, err), 0) << err;
}

// The rows of the comparison window (inside its frame, between its rules), blanks trimmed.
std::vector<std::string> WindowRows(const scenario::Snapshot& s) {
  std::vector<std::string> rows;
  for (int row = 6; row <= 18; ++row) {
    std::string r = s.Row(row).substr(1, 78);
    rows.push_back(r.substr(0, r.find_last_not_of(' ') + 1));
  }
  return rows;
}

TEST(WhatifCompare, F4InTheTaxpayerWindowShowsTheRowsOfTxutilDiffAndScrolls) {
  DataDir dir;
  TwoCalculatedReturns(dir);
  std::string diff, err;
  ASSERT_EQ(txutil::Run({"diff", dir.path(), "91", "92"}, diff, err), 0) << err;
  // txutil diff's rows after its two lines that name the returns and a blank one.
  std::vector<std::string> rows;
  for (size_t at = 0; at < diff.size();) {
    const size_t end = diff.find('\n', at);
    rows.push_back(diff.substr(at, end - at));
    at = end + 1;
  }
  rows.erase(rows.begin(), rows.begin() + 3);
  ASSERT_GT(rows.size(), 26u) << "more than two windows of rows";
  auto window_of = [&](size_t first) {
    std::vector<std::string> w;
    for (size_t i = first; i < first + 13; ++i) w.push_back(i < rows.size() ? rows[i] : "");
    return w;
  };

  const std::vector<int> open = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}});
  const std::vector<int> compare = Cat({{kKeyF4}, Text("92"), {kKeyEnter}});
  const std::vector<int> moves = {kKeyDown, kKeyPgDn, kKeyEnd, kKeyPgUp, kKeyHome, kKeyUp};
  Result r = RunProgram({{}, Cat({open, compare, moves, {kKeyEsc, kKeyEsc, kKeyEsc}, kExitYes})}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  const size_t shown = open.size() + compare.size();
  EXPECT_TRUE(r.AtKey(open.size() + 1).Contains("COMPARE RETURN 00091 WITH ANOTHER"));
  const scenario::Snapshot& first = r.AtKey(shown);
  std::string heading = first.Row(4).substr(1, 78);
  EXPECT_EQ(heading.substr(0, heading.find_last_not_of(' ') + 1), "  00091 SAM AND ALEX RIVERA  WITH  00092 SAM AND ALEX RIVERA");
  EXPECT_TRUE(first.Contains("PGUP  PGDN  HOME  END  ESC"));
  // Where each key leaves the top of the window; past an end the window stays and beeps.
  const size_t last_first = rows.size() - 13;
  const struct {
    size_t top;
    int beeps;
  } after[] = {{1, 0}, {14, 0}, {last_first, 0}, {last_first - 13, 0}, {0, 0}, {0, 1}};
  EXPECT_EQ(WindowRows(first), window_of(0));
  for (size_t i = 0; i < std::size(after); ++i) {
    SCOPED_TRACE("after move " + std::to_string(i));
    const scenario::Snapshot& s = r.AtKey(shown + i + 1);
    EXPECT_EQ(WindowRows(s), window_of(after[i].top));
    EXPECT_EQ(s.beeps - r.AtKey(shown + i).beeps, after[i].beeps);
  }
  // ESC closes the window: the taxpayer list is back as it was.
  const scenario::Snapshot& back = r.AtKey(shown + moves.size() + 1);
  for (int row = 5; row <= 17; ++row) EXPECT_EQ(back.Row(row), r.AtKey(open.size()).Row(row)) << row;
}

TEST(WhatifCompare, F4RefusesAReturnNotOnFileOrNotCalculated) {
  DataDir dir;
  TwoCalculatedReturns(dir);
  scenario::Open(dir.path());
  store::Nav().reference = 92;
  ASSERT_EQ(store::GetTp(), 1);
  store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';  // changed since its calculation
  ASSERT_TRUE(store::PutTp());
  scenario::Close();
  struct Case {
    const char* answer;
    const char* message;
  } cases[] = {
      {"93", "TAX RETURN 00093 NOT ON FILE"},
      {"92", "RETURN 00092: CALCULATION MUST BE DONE BEFORE COMPARING"},
      {"0", "MUST BE 1 THRU 99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::vector<int> keys = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter, kKeyF4}, Text(c.answer), {kKeyEnter}});
    Result r = RunProgram({{}, Cat({keys, {kKeyEsc, kKeyEsc, kKeyEsc}, kExitYes})}, dir);
    ASSERT_EQ(r.exit_status, 0) << r.error_output;
    EXPECT_TRUE(r.AtKey(keys.size()).Contains(c.message)) << r.AtKey(keys.size()).Row(11);
    EXPECT_TRUE(r.AtKey(keys.size() + 1).Contains("Taxpayer name(s)")) << "back in the list";
  }
}

}  // namespace

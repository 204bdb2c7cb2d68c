// Whole-program scenarios of a what-if copy: in the taxpayer window F2 copies the highlighted
// return as a new return under the number the user gives, and selects the copy; a number in
// use, one out of range, or ESC at the question copies nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/check.h"
#include "store/fresh.h"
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
    EXPECT_TRUE(window.Contains("F2=COPY AS NEW RETURN")) << window.Row(16);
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

}  // namespace

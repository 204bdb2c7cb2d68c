// Tests of the txutil command line: init then check of a directory, refusal of a second
// init, a damaged directory found by check, and the usage text for bad arguments.
#include <gtest/gtest.h>

#include "lio/format.h"
#include "platform/file.h"
#include "tools/txutil/txutil_commands.h"

namespace txutil {
namespace {

class Txutil : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::MakeTempDirectory("txutil_test.", dir_).ok()); }
  void TearDown() override { platform::RemoveDirectoryTree(dir_); }
  int Cmd(std::vector<std::string> args) {
    out_.clear();
    err_.clear();
    return txutil::Run(args, out_, err_);
  }
  std::string dir_, out_, err_;
};

TEST_F(Txutil, InitThenCheckIsSoundAndASecondInitIsRefused) {
  std::string data = dir_ + "/d";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  EXPECT_EQ(Cmd({"check", data}), 0) << out_;
  EXPECT_NE(out_.find("sound (0 returns, 0 stored screens)"), std::string::npos) << out_;
  EXPECT_EQ(Cmd({"init", data}), 1);
  EXPECT_NE(err_.find("already holds"), std::string::npos) << err_;
  EXPECT_EQ(Cmd({"check", data}), 0) << "the refused init changed nothing\n" << out_;
}

TEST_F(Txutil, CheckReportsEachFaultWithItsFileAndFailsWithoutWriting) {
  std::string data = dir_ + "/d";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  std::vector<uint8_t> b;
  ASSERT_TRUE(platform::ReadSmallFile(data + "/T91SC.KEY", 1 << 16, b).ok());
  b[lio::fmt::kOffModified] = 1;
  b[lio::fmt::kHeaderSize] = 30;  // the root node claims 30 items
  ASSERT_TRUE(platform::WriteSmallFile(data + "/T91SC.KEY", b, false).ok());
  EXPECT_EQ(Cmd({"check", data}), 1);
  EXPECT_NE(out_.find("T91SC.KEY: header carries the modified flag"), std::string::npos) << out_;
  EXPECT_NE(out_.find("T91SC.KEY record 1: node holds 30 items"), std::string::npos) << out_;
  EXPECT_NE(out_.find("faults found"), std::string::npos) << out_;
  std::vector<uint8_t> after;
  ASSERT_TRUE(platform::ReadSmallFile(data + "/T91SC.KEY", 1 << 16, after).ok());
  EXPECT_EQ(after, b);
  EXPECT_EQ(Cmd({"check", dir_ + "/none"}), 1);
  EXPECT_NE(out_.find("T91PT.SCH: cannot open"), std::string::npos) << out_;
}

TEST_F(Txutil, BadArgumentsGiveTheUsage) {
  const std::vector<std::vector<std::string>> cases = {{}, {"frobnicate", "x"}, {"init"}, {"check", "a", "b"}};
  for (const auto& args : cases) {
    EXPECT_EQ(Cmd(args), 2);
    EXPECT_NE(err_.find("usage:"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil check DIR"), std::string::npos) << err_;
  }
}

}  // namespace
}  // namespace txutil

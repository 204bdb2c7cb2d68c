// Tests of the txutil command line: init then check of a directory, refusal of a second
// init, a damaged directory found by check, export and import through files, and the usage
// text for bad arguments.
#include <gtest/gtest.h>

#include <fstream>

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

TEST_F(Txutil, ExportThenImportIntoAFreshDirectoryAndReplace) {
  std::string a = dir_ + "/a", b = dir_ + "/b", file = dir_ + "/returns.json";
  ASSERT_EQ(Cmd({"init", a}), 0) << err_;
  ASSERT_EQ(Cmd({"init", b}), 0) << err_;
  {
    std::ofstream f(file);
    f << R"({"format": "taxdesk returns", "version": 1, "returns": [
      {"reference": 42, "search_key": "SMITH", "taxpayer": {"numeric": {"1": 3}, "text": "SMITH   2"},
       "instances": [{"screen": "W010", "selector": "A", "numeric": {"5": 3000000}, "text": "ACME"},
                     {"screen": "CALC", "numeric": {"0": 1}}]}]})";
  }
  ASSERT_EQ(Cmd({"import", a, file}), 0) << err_;
  EXPECT_EQ(out_, "imported 1 return (2 instances besides the taxpayer records; 0 replaced)\n");
  ASSERT_EQ(Cmd({"export", a}), 0) << err_;
  std::string exported = out_;
  EXPECT_NE(exported.find(R"({"screen": "W010", "selector": "A", "instance": 0, "numeric": {"5": 3000000}, "text": "ACME"})"),
            std::string::npos)
      << exported;
  { std::ofstream(file) << exported; }
  ASSERT_EQ(Cmd({"import", b, file}), 0) << err_;
  ASSERT_EQ(Cmd({"export", b, "42"}), 0) << err_;
  EXPECT_EQ(out_, exported);
  EXPECT_EQ(Cmd({"check", b}), 0) << out_;
  EXPECT_NE(out_.find("sound (1 return, 3 stored screens)"), std::string::npos) << out_;

  EXPECT_EQ(Cmd({"import", b, file}), 1);
  EXPECT_EQ(err_, "txutil import: return 42: already on file (give --replace to replace it)\n"
                  "txutil import: nothing was imported\n");
  EXPECT_EQ(Cmd({"import", b, file, "--replace"}), 0) << err_;
  EXPECT_NE(out_.find("1 replaced"), std::string::npos) << out_;
  EXPECT_EQ(Cmd({"check", b}), 0) << out_;
  EXPECT_EQ(Cmd({"export", b, "43"}), 1);
  EXPECT_EQ(err_, "txutil export: return 43 is not on file\n");
  EXPECT_EQ(Cmd({"import", b, dir_ + "/none.json"}), 1);
  EXPECT_NE(err_.find("cannot read"), std::string::npos) << err_;
}

TEST_F(Txutil, BadArgumentsGiveTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate", "x"}, {"init"}, {"check", "a", "b"}, {"export"}, {"import", "a"},
      {"import", "a", "b", "c"}, {"import", "a", "--replace"}, {"export", "a", "0"}, {"export", "a", "100000"},
      {"export", "a", "4x"}};
  for (const auto& args : cases) {
    EXPECT_EQ(Cmd(args), 2);
    EXPECT_NE(err_.find("usage:"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil check DIR"), std::string::npos) << err_;
  }
}

}  // namespace
}  // namespace txutil

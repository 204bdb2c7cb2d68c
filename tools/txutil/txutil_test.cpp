// Tests of the txutil command line: init then check of a directory, refusal of a second
// init, a damaged directory found by check, export and import through files, and the usage
// text for bad arguments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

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

TEST_F(Txutil, ImportRefusesAFileBeyondTheLimitWithoutReadingItAll) {
  std::string data = dir_ + "/d", big = dir_ + "/big.json";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  // A regular file one byte over the limit (sparse: it takes no room) is refused from its size.
  {
    std::ofstream f(big);
    f.seekp(static_cast<std::streamoff>(store::kImportFileLimit));
    f.put(' ');
  }
  const std::string limit = "more than the import limit of 268,435,456 bytes (256 MiB); nothing was imported\n";
  EXPECT_EQ(Cmd({"import", data, big}), 1);
  EXPECT_EQ(err_, "txutil import: \"" + big + "\" holds 268,435,457 bytes, " + limit);
  // A device without end is read only up to the limit, as a file name and as standard input.
  EXPECT_EQ(Cmd({"import", data, "/dev/zero"}), 1);
  EXPECT_EQ(err_, "txutil import: \"/dev/zero\" delivers " + limit);
  int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  int saved = ::dup(0);
  ASSERT_EQ(::dup2(zero, 0), 0);
  int status = Cmd({"import", data, "-"});
  ::dup2(saved, 0);
  ::close(saved);
  ::close(zero);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err_, "txutil import: standard input delivers " + limit);
  EXPECT_EQ(Cmd({"check", data}), 0) << out_;
  EXPECT_NE(out_.find("sound (0 returns"), std::string::npos) << out_;
  EXPECT_NE(Usage().find("at most 256 MiB"), std::string::npos) << Usage();
}

TEST_F(Txutil, AnImportFileOfExactlyTheLimitIsReadWholeAndOneByteMoreIsNot) {
  const size_t kLimit = 100000;  // more than a pipe holds, so the writer must wait for the reader
  ::signal(SIGPIPE, SIG_IGN);    // the reader stops early and closes the pipe on the writer
  const struct {
    size_t size;
    const char* shown;
  } kCases[] = {{0, "0"}, {kLimit - 1, "99,999"}, {kLimit, "100,000"}, {kLimit + 1, "100,001"}, {3 * kLimit, "300,000"}};
  for (const auto& [size, shown] : kCases) {
    const std::string text(size, 'x');
    // A regular file.
    std::string file = dir_ + "/f.json";
    { std::ofstream(file, std::ios::binary) << text; }
    std::string got, error;
    bool ok = ReadImportFile(file, got, &error, kLimit);
    EXPECT_EQ(ok, size <= kLimit) << size;
    if (ok) {
      EXPECT_EQ(got, text) << size;
    } else {
      EXPECT_EQ(error, "\"" + file + "\" holds " + shown + " bytes, more than the import limit of 100,000 bytes");
    }
    // The same through a pipe, which has no size to refuse it by.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
        if (n <= 0) break;  // the reader closed its end
        done += static_cast<size_t>(n);
      }
      ::close(fds[1]);
    });
    got.clear();
    ok = ReadImportFile("/dev/fd/" + std::to_string(fds[0]), got, &error, kLimit);
    ::close(fds[0]);
    writer.join();
    EXPECT_EQ(ok, size <= kLimit) << size;
    if (ok) {
      EXPECT_EQ(got, text) << size;
    } else {
      EXPECT_NE(error.find("delivers more than the import limit of 100,000 bytes"), std::string::npos) << error;
      EXPECT_TRUE(got.empty());
    }
  }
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

// Tests of the txutil command line: init then check of a directory, refusal of a second
// init, a damaged directory found by check, export and import through files, the limit on
// the size of an import file, the compaction and the records left, a file error that ends a
// command (its numbered message and explanation on stderr), and the usage text for bad
// arguments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <iterator>
#include <thread>

#include "console/boxes.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "store/tool_session.h"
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

TEST_F(Txutil, CompactKeepsEveryReturnAndCheckCountsTheRecordsLeft) {
  std::string data = dir_ + "/d", file = dir_ + "/returns.json";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  ASSERT_EQ(Cmd({"compact", data}), 0) << err_;
  EXPECT_EQ(out_, "compacted T91SC.DAT: 0 instances, 0 records moved, 0 keys pointed anew, 0 free records after them\n"
                  "T91SC.DAT: 0 records in use, 32,767 records left under the ceiling of 32,767\n");
  // Return 2 is imported first, so its records come before those of return 1; the replaced
  // return 1 leaves its old chain free.
  auto returns = [](const std::string& text1) {
    return std::string(R"({"format": "taxdesk returns", "version": 1, "returns": [)") +
           R"({"reference": 2, "search_key": "BAKER", "taxpayer": {"numeric": {"1": 1}, "text": "BAKER   1"}, "instances": []},)" +
           R"({"reference": 1, "search_key": "ADAMS", "taxpayer": {"numeric": {"1": 3}, "text": "ADAMS   2"},)" +
           R"( "instances": [{"screen": "W010", "selector": "A", "numeric": {"5": 3000000}, "text": ")" + text1 + R"("}]}]})";
  };
  { std::ofstream(file) << returns(std::string(600, 'x')); }
  ASSERT_EQ(Cmd({"import", data, file}), 0) << err_;
  { std::ofstream(file) << returns("ACME"); }
  ASSERT_EQ(Cmd({"import", data, file, "--replace"}), 0) << err_;
  ASSERT_EQ(Cmd({"check", data}), 0) << out_;
  EXPECT_NE(out_.find("sound (2 returns, 3 stored screens)\n"
                      "T91SC.DAT: 3 records in use, 32,764 records left under the ceiling of 32,767\n"),
            std::string::npos)
      << out_;
  ASSERT_EQ(Cmd({"export", data}), 0) << err_;
  const std::string exported = out_;
  ASSERT_EQ(Cmd({"compact", data}), 0) << err_;
  EXPECT_EQ(out_, "compacted T91SC.DAT: 3 instances in records 1 thru 3, 3 records moved, 3 keys pointed anew, "
                  "5 free records after them\n"
                  "T91SC.DAT: 3 records in use, 32,764 records left under the ceiling of 32,767\n");
  EXPECT_EQ(Cmd({"check", data}), 0) << out_;
  ASSERT_EQ(Cmd({"export", data}), 0) << err_;
  EXPECT_EQ(out_, exported);
  ASSERT_EQ(Cmd({"compact", data}), 0) << err_;
  EXPECT_NE(out_.find("0 records moved, 0 keys pointed anew"), std::string::npos) << out_;
  EXPECT_EQ(Cmd({"compact", dir_ + "/none"}), 1);
  EXPECT_EQ(err_.rfind("txutil compact: ", 0), 0u) << err_;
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

// The command in a death test's child: stderr into the file log, and no file may grow beyond
// limit bytes. A command that returns ends with status 7.
void RunOnAFullDisk(const std::vector<std::string>& args, off_t limit, const std::string& log) {
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 2);
  ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead of killing
  struct rlimit r = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  ::setrlimit(RLIMIT_FSIZE, &r);
  std::string out, err;
  int status = txutil::Run(args, out, err);
  std::fprintf(stderr, "the command returned %d: %s", status, err.c_str());
  std::exit(7);
}

// Commands that end through the fatal path of a file error.
class TxutilFatal : public Txutil {
 protected:
  // Runs args in a child process whose files may not grow beyond limit bytes (a full disk),
  // expecting it to end with exit status 1; returns what it wrote to stderr.
  std::string DiesOnAFullDisk(const std::vector<std::string>& args, off_t limit) {
    const std::string log = dir_ + "/stderr.txt";
    EXPECT_EXIT(RunOnAFullDisk(args, limit, log), ::testing::ExitedWithCode(1), "");
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string ManyReturns(int n) {
    std::string json = R"({"format": "taxdesk returns", "version": 1, "returns": [)";
    for (int r = 1; r <= n; ++r) {
      char key[16];
      std::snprintf(key, sizeof key, "S%05d", r);
      json += std::string(r > 1 ? "," : "") + R"({"reference": )" + std::to_string(r) + R"(, "search_key": ")" + key +
              R"(", "taxpayer": {"numeric": {"1": 3}, "text": ")" + key + R"(   2"}, "instances": [)" +
              R"({"screen": "W010", "selector": "A", "numeric": {"10": 3000000}, "text": ")" + std::string(700, 'x') +
              R"("}]})";
    }
    return json + "]}";
  }
};

// The explanation of FileFatal's help box, as the tool writes it under the message.
const char kExplained[] =
    "  In order to prevent incorrect results, data is thoroughly verified with\n"
    "  checksums and other consistency tests.  File I/O has failed one of these\n"
    "  checks.  This can be caused by power loss and other hardware failures.\n"
    "  Even though some tax returns may still be accessible, it is recommended\n"
    "  that any new returns be entered on a fresh installation of the program.\n";

TEST_F(TxutilFatal, AFileErrorEndsTheCommandWithTheNumberedMessageAndItsExplanation) {
  const std::string data = dir_ + "/d", file = dir_ + "/many.json";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  { std::ofstream(file) << ManyReturns(40); }
  // The import: the screen data file cannot grow past 20 records.
  std::string err = DiesOnAFullDisk({"import", data, file}, 128 + 20 * 256);
  EXPECT_EQ(err.rfind("File I/O error 10", 0), 0u) << err;
  EXPECT_EQ(err.substr(err.find('\n') + 1), kExplained) << err;

  // The calculation, which answers the questions of other boxes with ESC, reports a fatal
  // end the same way: here no file can be written beyond its first kilobyte.
  const std::string fresh = dir_ + "/e";
  ASSERT_EQ(Cmd({"init", fresh}), 0) << err_;
  { std::ofstream(file) << ManyReturns(1); }
  ASSERT_EQ(Cmd({"import", fresh, file}), 0) << err_;
  err = DiesOnAFullDisk({"calc", fresh}, 1024);
  EXPECT_EQ(err.rfind("File I/O error 10", 0), 0u) << err;
  EXPECT_EQ(err.substr(err.find('\n') + 1), kExplained) << err;
}

TEST_F(TxutilFatal, AnyOtherBoxThatWaitsForAKeyEndsTheCommandWithItsText) {
  const std::string data = dir_ + "/d", log = dir_ + "/stderr.txt";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  EXPECT_EXIT(
      {
        ::dup2(::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        lio::lioInit();
        store::ToolSession session;
        std::string error;
        if (!session.Open(data, true, &error)) std::exit(7);
        console::MessageBox("DATA FILE FULL, INSTANCE NOT SAVED");
        std::exit(8);
      },
      ::testing::ExitedWithCode(1), "");
  std::ifstream in(log);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "DATA FILE FULL, INSTANCE NOT SAVED\nthe command ended at a message that waits for a key\n");
}

TEST_F(Txutil, BadArgumentsGiveTheUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate", "x"}, {"init"}, {"check", "a", "b"}, {"export"}, {"import", "a"},
      {"import", "a", "b", "c"}, {"import", "a", "--replace"}, {"export", "a", "0"}, {"export", "a", "100000"},
      {"export", "a", "4x"}, {"compact"}, {"compact", "a", "b"}};
  for (const auto& args : cases) {
    EXPECT_EQ(Cmd(args), 2);
    EXPECT_NE(err_.find("usage:"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil check DIR"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil compact DIR"), std::string::npos) << err_;
  }
}

}  // namespace
}  // namespace txutil

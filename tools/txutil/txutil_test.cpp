// Tests of the txutil command line: init then check of a directory, refusal of a second
// init, a damaged directory found by check, export and import through files, the limit on
// the size of an import file, the compaction and the records left, a file error that ends a
// command (its numbered message and explanation on stderr), the usage text for bad
// arguments and the help, the default data directory, a directory that is missing or holds
// no data files, the counts in the output, and the show and status of returns.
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
#include <regex>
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
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("txutil_test.", dir_).ok());
    // A command left without DIR works here, never on the user's own data directory.
    setenv("TXDATA", (dir_ + "/default").c_str(), 1);
  }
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
  // A directory that is not there, or holds no data files, is told as such.
  EXPECT_EQ(Cmd({"check", dir_ + "/none"}), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_, "txutil check: the data directory " + dir_ + "/none does not exist; make it with \"txutil init " +
                      dir_ + "/none\"\n");
  ASSERT_EQ(::mkdir((dir_ + "/empty").c_str(), 0700), 0);
  EXPECT_EQ(Cmd({"check", dir_ + "/empty"}), 1);
  EXPECT_EQ(err_, "txutil check: the directory " + dir_ + "/empty holds no data files; make them with \"txutil init " +
                      dir_ + "/empty\"\n");
  // One data file is enough for the check to look at each and report what is missing.
  std::remove((data + "/T91PR.DAT").c_str());
  EXPECT_EQ(Cmd({"check", data}), 1);
  EXPECT_NE(out_.find("T91PR.DAT: cannot open"), std::string::npos) << out_;
}

TEST_F(Txutil, EveryCommandButInitTellsADirectoryThatIsMissingOrEmpty) {
  ASSERT_EQ(::mkdir((dir_ + "/empty").c_str(), 0700), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check"}, {"export"}, {"calc"}, {"calc", "--json"}, {"repair"}, {"compact"},
        {"status"}, {"show", "1"}, {"import", "FILE"}}) {
    for (const std::string& d : {dir_ + "/none", dir_ + "/empty"}) {
      std::vector<std::string> with_dir = args;
      with_dir.insert(with_dir.begin() + 1, d);
      EXPECT_EQ(Cmd(with_dir), 1) << args[0] << " " << d;
      EXPECT_EQ(err_.rfind("txutil " + args[0] + ": the ", 0), 0u) << err_;
      EXPECT_NE(err_.find("with \"txutil init " + d + "\"\n"), std::string::npos) << err_;
    }
  }
}

TEST_F(Txutil, HelpAndUsageGoToStandardOutputWithStatusZero) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    EXPECT_EQ(Cmd(args), 0) << args[0];
    EXPECT_EQ(out_, Usage());
    EXPECT_EQ(err_, "");
  }
  EXPECT_EQ(Usage().rfind("usage: txutil COMMAND", 0), 0u) << Usage();
  // Every line of the usage fits a terminal of 80 columns.
  for (size_t start = 0, end; (end = Usage().find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << Usage().substr(start, end - start);
  }
  for (const char* name : {"init", "check", "export", "import", "calc", "repair", "compact", "show", "status"}) {
    EXPECT_EQ(Cmd({"help", name}), 0) << name;
    EXPECT_EQ(out_.rfind(std::string("usage: txutil ") + name + " DIR", 0), 0u) << out_;
    EXPECT_NE(out_.find("DIR may be left out"), std::string::npos) << out_;
    EXPECT_GT(std::count(out_.begin(), out_.end(), '\n'), 5) << name << ": no more than the usage line\n" << out_;
    const std::string help = out_;
    EXPECT_EQ(Cmd({name, "--help"}), 0) << name;
    EXPECT_EQ(out_, help);
  }
  EXPECT_EQ(Cmd({"help", "frobnicate"}), 2);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(err_.rfind("txutil help: unknown command \"frobnicate\"\n", 0), 0u) << err_;
}

TEST_F(Txutil, ACommandWithoutDirWorksOnTheDataDirectoryOfTaxdesk) {
  // TXDATA unset: the default data directory under XDG_DATA_HOME, else under HOME.
  const std::string xdg = dir_ + "/xdg", home = dir_ + "/home";
  const char* saved_home = std::getenv("HOME");
  const std::string home_before = saved_home ? saved_home : "";
  unsetenv("TXDATA");
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  ASSERT_EQ(Cmd({"init"}), 0) << err_;
  EXPECT_EQ(out_, "created a fresh data directory in " + xdg + "/taxdesk\n");
  EXPECT_EQ(Cmd({"check"}), 0) << err_;
  EXPECT_EQ(out_.rfind(xdg + "/taxdesk: sound (0 returns, 0 stored screens)\n", 0), 0u) << out_;
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
  EXPECT_EQ(Cmd({"status"}), 1);
  EXPECT_NE(err_.find(home + "/.local/share/taxdesk does not exist"), std::string::npos) << err_;
  // TXDATA set: its first directory. A first argument of digits is a reference number.
  const std::string file = dir_ + "/r.json";
  {
    std::ofstream f(file);
    f << R"({"format": "taxdesk returns", "version": 1, "returns": [
      {"reference": 12, "search_key": "ROE", "taxpayer": {"numeric": {}, "text": "ROE     1                     ANN ROE"},
       "instances": [{"screen": "1040A", "text": "Y"}]}]})";
  }
  ASSERT_EQ(Cmd({"init", dir_ + "/a"}), 0) << err_;
  setenv("TXDATA", (dir_ + "/a;" + dir_ + "/b").c_str(), 1);
  ASSERT_EQ(Cmd({"import", file}), 0) << err_;
  EXPECT_EQ(Cmd({"calc", "12"}), 0) << err_;
  EXPECT_NE(out_.find("return 00012  ANN ROE"), std::string::npos) << out_;
  EXPECT_EQ(Cmd({"export", "12"}), 0) << err_;
  EXPECT_NE(out_.find("\"reference\": 12"), std::string::npos) << out_;
  EXPECT_EQ(Cmd({"show", "12", "--form", "TPI"}), 0) << err_;
  EXPECT_EQ(Cmd({"show", "--form", "TPI", "12"}), 0) << err_;
  EXPECT_EQ(Cmd({"status"}), 0) << err_;
  EXPECT_NE(out_.find("00012  ANN ROE"), std::string::npos) << out_;
  // With neither TXDATA, XDG_DATA_HOME nor HOME there is no directory to take.
  unsetenv("TXDATA");
  unsetenv("HOME");
  EXPECT_EQ(Cmd({"check"}), 2);
  EXPECT_EQ(err_, "txutil check: give DIR: TXDATA, XDG_DATA_HOME and HOME are all unset\n");
  if (saved_home) setenv("HOME", home_before.c_str(), 1);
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

// The figure txutil calc prints on the line of that label, e.g. "24,000".
std::string CalcFigure(const std::string& out, const std::string& label) {
  const size_t at = out.find("  " + label + " ");
  if (at == std::string::npos) return "(no line " + label + ")";
  std::string line = out.substr(at + 2 + label.size(), out.find('\n', at) - at - 2 - label.size());
  return line.substr(line.find_first_not_of(' '));
}

TEST_F(Txutil, ANamedExportEditedByHandCalculatesToTheNewFigures) {
  const std::string data = dir_ + "/d", file = dir_ + "/named.json";
  ASSERT_EQ(Cmd({"init", data}), 0) << err_;
  {
    std::ofstream(file) << R"({"format": "taxdesk returns", "version": 1, "layout": "named", "returns": [
      {"reference": 4,
       "TPI": {"search_key": "ROE", "names": "ANN ROE", "taxpayer_ssn": "123-45-6789",
               "taxpayer_label_name": "ANN", "filing_status": "1"},
       "E": {"line6a_yourself": "Y"},
       "W2": {"A": {"owner": "T", "employer_name": "ACME", "wages": "20000.00", "federal_withheld": "2500.00"}}}]})";
  }
  ASSERT_EQ(Cmd({"import", data, file}), 0) << err_;
  ASSERT_EQ(Cmd({"calc", data}), 0) << err_;
  EXPECT_EQ(CalcFigure(out_, "adjusted gross income"), "20,000") << out_;
  ASSERT_EQ(Cmd({"export", data, "--named"}), 0) << err_;
  std::string named = out_;
  // An option may come before DIR as well.
  ASSERT_EQ(Cmd({"export", "--named", data}), 0) << err_;
  EXPECT_EQ(out_, named);
  // The W-2's wage as a preparer changes it in a text editor; the totals the calculation
  // wrote into the file stay as they were.
  const std::string wage = R"("wages": "20000.00")";
  ASSERT_NE(named.find(wage), std::string::npos) << named;
  EXPECT_EQ(named.find(wage, named.find(wage) + 1), std::string::npos) << "only the W-2 shows cents";
  named.replace(named.find(wage), wage.size(), R"("wages": "24000.00")");
  { std::ofstream(file) << named; }
  ASSERT_EQ(Cmd({"import", data, file, "--replace"}), 0) << err_;
  EXPECT_NE(out_.find("1 replaced"), std::string::npos) << out_;
  ASSERT_EQ(Cmd({"calc", data}), 0) << err_;
  // Hand-checked: single, wages 24,000: taxable 24,000 - 3,400 - 2,150 = 18,450; the tax
  // table's row 18,450..18,500 gives 15 % of 18,475 = 2,771; withheld 2,500: owed 271.
  EXPECT_EQ(CalcFigure(out_, "adjusted gross income"), "24,000") << out_;
  EXPECT_EQ(CalcFigure(out_, "taxable income"), "18,450") << out_;
  EXPECT_EQ(CalcFigure(out_, "total tax"), "2,771") << out_;
  EXPECT_EQ(CalcFigure(out_, "amount owed"), "271") << out_;
  // The raw layout of the same directory says the same.
  ASSERT_EQ(Cmd({"export", data, "--raw"}), 0) << err_;
  EXPECT_NE(out_.find(R"("12": 2400000)"), std::string::npos) << out_;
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
  // (A command of DIR alone, or of DIR and FILE, given nothing else takes the default DIR.)
  const std::vector<std::vector<std::string>> cases = {
      {}, {"frobnicate", "x"}, {"init", "a", "b"}, {"check", "a", "b"}, {"import"},
      {"import", "a", "b", "c"}, {"export", "a", "0"}, {"export", "a", "100000"},
      {"export", "a", "4x"}, {"compact", "a", "b"}, {"status", "a", "b"}, {"show"}, {"show", "a"}};
  for (const auto& args : cases) {
    EXPECT_EQ(Cmd(args), 2);
    EXPECT_NE(err_.find("usage:"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil check DIR"), std::string::npos) << err_;
    EXPECT_NE(err_.find("txutil compact DIR"), std::string::npos) << err_;
  }
}

// Three returns: 4 single with a refund, 7 joint owing (its second W-2 of 50 cents), and 9
// without any form, which draws the remark of line 6a.
const char kThreeReturns[] = R"({"format": "taxdesk returns", "version": 1, "returns": [
 {"reference": 4, "search_key": "ROE", "taxpayer": {"numeric": {}, "text": "ROE     1                     ANN ROE"},
  "instances": [{"screen": "1040A", "text": "Y"},
                {"screen": "W010", "selector": "A", "numeric": {"12": 2000000, "11": 250000},
                 "text": "AT                           123-45-6789ACME TOOLS"}]},
 {"reference": 7, "search_key": "DOE", "taxpayer": {"numeric": {}, "text": "DOE     2                     BOB AND EVE DOE"},
  "instances": [{"screen": "1040A", "text": "YY"},
                {"screen": "W010", "selector": "A", "numeric": {"12": 3000000, "11": 100000},
                 "text": "AT                           987-65-4321BETA CORP"},
                {"screen": "W010", "selector": "B", "numeric": {"12": 50}, "text": "BS                           111-22-3333GAMMA INC"}]},
 {"reference": 9, "search_key": "POE", "taxpayer": {"numeric": {}, "text": "POE     4                     CAL POE"},
  "instances": []}]})";

class TxutilReturns : public Txutil {
 protected:
  void SetUp() override {
    Txutil::SetUp();
    data_ = dir_ + "/d";
    const std::string file = dir_ + "/returns.json";
    { std::ofstream(file) << kThreeReturns; }
    ASSERT_EQ(Cmd({"init", data_}), 0) << err_;
    ASSERT_EQ(Cmd({"import", data_, file}), 0) << err_;
  }
  std::string data_;
};

TEST_F(TxutilReturns, StatusListsEachReturnAndTotalsTheCalculatedOnes) {
  // Hand-checked: ANN ROE, single, wages 20,000: taxable 20,000 - 3,400 - 2,150 = 14,450, tax
  // 2,171 from the table, withheld 2,500: refund 329. BOB AND EVE DOE, joint, 30,000.50:
  // 30,001 - 5,700 - 4,300 = 20,001, tax 3,004, withheld 1,000: owed 2,004, more than 500
  // and less than 90 % of the tax withheld, without a Form 2210: the remark of a penalty.
  // ANN ROE's earned income and AGI under 21,250 on a return that is not separate, with the
  // earned income credit's questions unanswered, draw remark 1.
  ASSERT_EQ(Cmd({"status", data_}), 0) << err_;
  const std::string header = "Ref    Name                      Filing      Calc  Remarks  Refund or owed\n";
  EXPECT_EQ(out_, header +
                      "00004  ANN ROE                   single      C           -  -\n"
                      "00007  BOB AND EVE DOE           joint       C           -  -\n"
                      "00009  CAL POE                   head of hh  C           -  -\n"
                      "\n"
                      "3 returns: 0 calculated, 3 marked C to calculate (3 never calculated)\n"
                      "calculated returns: 0 remarks on 0 returns\n"
                      "refunds 0 on 0 returns, owed 0 on 0 returns\n");
  ASSERT_EQ(Cmd({"calc", data_}), 0) << err_;
  ASSERT_EQ(Cmd({"status", data_}), 0) << err_;
  EXPECT_EQ(out_, header +
                      "00004  ANN ROE                   single      done        1  refund         329\n"
                      "00007  BOB AND EVE DOE           joint       done        1  owed         2,004\n"
                      "00009  CAL POE                   head of hh  done        1  none\n"
                      "\n"
                      "3 returns: 3 calculated, 0 marked C to calculate\n"
                      "calculated returns: 3 remarks on 3 returns\n"
                      "refunds 329 on 1 return, owed 2,004 on 1 return\n");
  // A return changed since its calculation is marked C and its stale figures leave the totals.
  const std::string file = dir_ + "/returns.json";
  std::string changed = kThreeReturns;
  changed.replace(changed.find("250000"), 6, "350000");
  { std::ofstream(file) << changed; }
  ASSERT_EQ(Cmd({"import", data_, file, "--replace"}), 0) << err_;
  ASSERT_EQ(Cmd({"calc", data_, "7", "9"}), 0) << err_;
  ASSERT_EQ(Cmd({"status", data_}), 0) << err_;
  EXPECT_NE(out_.find("00004  ANN ROE                   single      C           -  -\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("3 returns: 2 calculated, 1 marked C to calculate (1 never calculated)\n"
                      "calculated returns: 2 remarks on 2 returns\n"
                      "refunds 0 on 0 returns, owed 2,004 on 1 return\n"),
            std::string::npos)
      << out_;
}

TEST_F(TxutilReturns, ShowPrintsEachFormAsItsScreenShowsIt) {
  ASSERT_EQ(Cmd({"calc", data_}), 0) << err_;
  ASSERT_EQ(Cmd({"export", data_}), 0) << err_;
  const std::string before = out_;
  ASSERT_EQ(Cmd({"show", data_, "7"}), 0) << err_;
  const std::string all = out_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(all.rfind("return 00007  BOB AND EVE DOE\nfiling status 2 married filing jointly; calculated\n", 0), 0u)
      << all;
  // The screens on file in the order of the menu, each W-2 on its own, under their titles.
  std::vector<size_t> at;
  for (const char* title : {"\nTPI   Taxpayer Information\n", "\nW2    W-2 Forms  (A)\n", "\nW2    W-2 Forms  (B)\n",
                            "\nE     1040 Exemptions\n", "\nI     1040 Income\n", "\nP     1040 Payments & Refund/Amount Due\n"}) {
    at.push_back(all.find(title));
    EXPECT_NE(at.back(), std::string::npos) << title << all;
  }
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << all;
  // Every line with its label and the value as the field shows it: cents, whole dollars, text.
  for (const char* line : {"  Name(s)   BOB AND EVE DOE                                Your SSN",
                           "  Filing status (1 - 5) ......   2",
                           "  Employer name       BETA CORP", "  Wages, tips, other compensation     30,000.00",
                           "  Wages, tips, other compensation           .50",
                           "  7  Wages, salaries, tips: from the W-2 forms         30,001",
                           " 37  Taxable income (line 35 less line 36) ....................        20,001",
                           " 64  Amount you owe ...........................................         2,004"}) {
    EXPECT_NE(all.find(std::string("\n") + line + "\n"), std::string::npos) << line << "\n" << all;
  }
  EXPECT_EQ(all.find("1991 s1.2"), std::string::npos) << "the version label is no line of a form";
  // --form: one screen, one instance, or a form kept once shown as a visit shows it.
  ASSERT_EQ(Cmd({"show", data_, "7", "--form", "w2-b"}), 0) << err_;
  EXPECT_NE(out_.find("GAMMA INC"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("BETA CORP"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("1040 Income"), std::string::npos) << out_;
  ASSERT_EQ(Cmd({"show", data_, "9", "--form", "E", "--form", "W2T"}), 0) << err_;
  EXPECT_NE(out_.find("\nW2T   W-2 Form Totals  (not on file)\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("\nRemarks of the last calculation\n-------------------------------\n27  Form 1040: Neither"),
            std::string::npos)
      << out_;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"show", data_, "7", "--form", "W2-C"}, 1, "txutil show: return 7 has no W2-C (W-2 Forms) on file\n"},
      {{"show", data_, "9", "--form", "W2"}, 1, "txutil show: return 9 has no W2 (W-2 Forms) on file\n"},
      {{"show", data_, "8"}, 1, "txutil show: return 8 is not on file\n"},
      {{"show", data_, "7", "--form", "CALC"}, 2, "not \"CALC\""},
      {{"show", data_, "7", "--form"}, 2, "--form takes the menu code"},
      {{"show", data_, "7", "8"}, 2, "\"8\" is not a reference number"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cmd(c.args), c.status) << c.args.back();
    EXPECT_NE(err_.find(c.err), std::string::npos) << err_;
  }
  // Nothing was written: the export is the same byte for byte, and the directory sound.
  ASSERT_EQ(Cmd({"export", data_}), 0) << err_;
  EXPECT_EQ(out_, before);
  EXPECT_EQ(Cmd({"check", data_}), 0) << out_;
}

TEST_F(TxutilReturns, CountsAreSingularForOneAndPluralOtherwise) {
  // One return of one W-2 through every command that counts, then the same with three.
  const std::regex singular_plural(R"(\b1 (returns|records|instances|remarks|faults|stored screens|keys|free records)\b)");
  const std::regex plural_singular(R"(\b([02-9]|\d\d+) (return|record|instance|remark|fault|stored screen|key)\b[^s])");
  const std::string one = dir_ + "/one", file = dir_ + "/one.json";
  {
    std::ofstream(file) << R"({"format": "taxdesk returns", "version": 1, "returns": [
      {"reference": 4, "search_key": "ROE", "taxpayer": {"numeric": {}, "text": "ROE     1"}, "instances": []}]})";
  }
  ASSERT_EQ(Cmd({"init", one}), 0) << err_;
  ASSERT_EQ(Cmd({"import", one, file}), 0) << err_;
  for (const std::string& d : {one, data_}) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"calc", d}, {"calc", d}, {"check", d},
                                                 {"status", d}, {"compact", d}, {"show", d, "4"}}) {
      Cmd(args);
      const std::string text = out_ + err_;
      EXPECT_FALSE(std::regex_search(text, singular_plural)) << args[0] << ":\n" << text;
      EXPECT_FALSE(std::regex_search(text, plural_singular)) << args[0] << ":\n" << text;
    }
  }
  ASSERT_EQ(Cmd({"calc", one}), 0) << err_;
  EXPECT_NE(out_.find("calculated 1 return, 0 records written\n"), std::string::npos) << out_;
}

}  // namespace
}  // namespace txutil

// What the program does before and at the opening of its data: --help and --version, the
// plain sentence of a start without data files (from the program itself and from OpenFiles),
// and the default data directory found with TXDATA and TXPATH unset.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "shell/command_line.h"
#include "shell/dispatch.h"
#include "store/data_files.h"
#include "store/file_fatal.h"
#include "store/fresh.h"

namespace shell {
namespace {

TEST(CommandLine, HelpAndVersionAreAskedForAmongTheOptions) {
  struct Case {
    std::vector<std::string> args;
    Request request;
    int32_t reference;
  } cases[] = {
      {{"--help"}, Request::kHelp, 0},
      {{"--version"}, Request::kVersion, 0},
      {{"--version", "--help"}, Request::kHelp, 0},  // help outweighs the version
      {{"--help", "--version"}, Request::kHelp, 0},
      {{"-N5", "--help"}, Request::kHelp, 5},
      {{"x", "--help"}, Request::kRun, 0},             // after the first non-option: ignored
      {{"--HELP"}, Request::kRun, 0},                  // an option letter "-", ignored as before
      {{"/-help"}, Request::kRun, 0},
      {{"--helpme"}, Request::kRun, 0},
      {{"-H"}, Request::kRun, 0},
  };
  for (const Case& c : cases) {
    const CommandLine cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.request, c.request) << c.args[0] << " " << c.args.size();
    EXPECT_EQ(cl.reference, c.reference) << c.args[0];
  }
}

// A temporary directory standing for the user's home, and the environment of a new user:
// HOME there, none of TXDATA, TXPATH and XDG_DATA_HOME.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("startup_test.", home_).ok());
    data_ = home_ + "/.local/share/taxdesk";
  }
  void TearDown() override { platform::RemoveDirectoryTree(home_); }

  struct Result {
    int status = -1;
    std::string out, err;
  };
  // Runs the taxdesk program with args and the environment given (nothing else inherited),
  // without a terminal: standard input, output and error are files.
  Result RunTaxdesk(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const char* bin = std::getenv("TAXDESK_BINARY_DIR");
    const std::string program = std::string(bin ? bin : ".") + "/shell/taxdesk";
    const std::string out = home_ + "/.out", err = home_ + "/.err";
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      ::dup2(::open("/dev/null", O_RDONLY), 0);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
      envp.push_back(nullptr);
      ::execve(program.c_str(), argv.data(), envp.data());
      std::_Exit(127);
    }
    Result r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string home_, data_;
};

TEST_F(Startup, WithoutDataFilesTheProgramSaysSoInOneSentenceAndNamesTheInit) {
  const Result r = RunTaxdesk({}, {"HOME=" + home_, "TERM=xterm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "") << "the terminal was taken over";
  EXPECT_EQ(r.err, "taxdesk: There are no data files in " + data_ + "; make a data directory with \"txutil init " +
                       data_ + "\" or set TXDATA to one.\n");
  // Named by TXDATA, the directory is the one the files would be opened in.
  const Result listed = RunTaxdesk({"-N1", "-STPI"}, {"HOME=" + home_, "TXDATA=" + home_ + "/a;" + home_ + "/b c"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.err, "taxdesk: There are no data files along TXDATA (" + home_ + "/a;" + home_ +
                            "/b c); make a data directory with \"txutil init '" + home_ + "/b c'\".\n");
}

TEST_F(Startup, HelpAndVersionArePrintedWithStatusZero) {
  const Result help = RunTaxdesk({"--help"}, {"HOME=" + home_});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: taxdesk [-Scode] [-Nnumber] [-B]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("Data files:   " + data_ + " (TXDATA unset)\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Options file: " + data_ + " (TXPATH unset)\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("txutil init DIR"), std::string::npos) << help.out;
  for (size_t start = 0, end; (end = help.out.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << help.out.substr(start, end - start);
  }
  const Result version = RunTaxdesk({"-b", "--version"}, {"HOME=" + home_});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "taxdesk 1991 s1.2 (tax year 1991)\n");
}

TEST_F(Startup, TheDefaultDataDirectoryIsOpenedWithTheVariablesUnset) {
  lio::lioInit();
  std::string error;
  ASSERT_TRUE(store::CreateFreshDataDir(data_, &error)) << error;
  // The program passes its check of the data files and goes on to the terminal, which a run
  // on files has not.
  const Result r = RunTaxdesk({}, {"HOME=" + home_, "TERM=dumb"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "taxdesk: standard input and output must be a terminal\n");
  // The start-up itself, on a headless terminal, opens the files of the default directory
  // and reads its options file there.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    ::dup2(::open("/dev/null", O_WRONLY), 2);
    unsetenv("TXDATA");
    unsetenv("TXPATH");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", home_.c_str(), 1);
    static platform::HeadlessTerminal term;
    shell::Startup({"taxdesk"}, &term);
    std::_Exit(store::Files().dir == data_ && store::Files().ScDF >= 0 ? 0 : 3);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(Startup, OpenFilesTellsAMissingSetOfDataFilesWithoutAFileError) {
  // The options file found along TXPATH, the data files nowhere along TXDATA.
  lio::lioInit();
  std::string error;
  ASSERT_TRUE(store::CreateFreshDataDir(home_ + "/options", &error)) << error;
  ASSERT_EQ(::mkdir((home_ + "/none").c_str(), 0700), 0);
  const std::string err = home_ + "/.err";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
    setenv("TXDATA", (home_ + "/none").c_str(), 1);
    setenv("TXPATH", (home_ + "/options").c_str(), 1);
    static platform::HeadlessTerminal term;
    shell::Startup({"taxdesk"}, &term);
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(Read(err), "taxdesk: There are no data files in " + home_ + "/none; make a data directory with \"txutil init " +
                           home_ + "/none\".\n");
  // One file of the four is enough: the others are then missing files, told by the numbered
  // message as before.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(platform::ReadSmallFile(home_ + "/options/" + store::kPreparerFileName, 1 << 20, bytes).ok());
  ASSERT_TRUE(platform::WriteSmallFile(home_ + "/none/" + store::kPreparerFileName, bytes, true).ok());
  setenv("TXDATA", (home_ + "/none").c_str(), 1);
  EXPECT_EQ(store::NoDataFilesMessage(), "");
  unsetenv("TXDATA");
}

}  // namespace
}  // namespace shell

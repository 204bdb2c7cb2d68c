// The hand-off's argument list, the search for the graphic printer program (the executable's
// directory, then PATH, never the current directory), and a real start of a stand-in
// program that records what it was given.
#include "print/hand_off.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/terminal.h"
#include "console/video.h"

namespace print {
namespace {

TEST(HandOffArguments, FollowTheRunsChoices) {
  struct Case {
    HandOffRequest request;
    std::vector<std::string> args;
  };
  const std::string long_path = "/" + std::string(90, 'p') + "/taxdesk";
  const Case cases[] = {
      {{"LPT2", false, "/usr/bin/taxdesk", 42, false, false},
       {"graform", "-oLPT2", "-r/usr/bin/taxdesk", "-n42", "-f00", "-sPRDOT"}},
      {{"/home/u/FORM.PRN", true, "/usr/bin/taxdesk", 99999, true, false},
       {"graform", "-a/home/u/FORM.PRN", "-r/usr/bin/taxdesk", "-n99999", "-f10", "-sPRDOT"}},
      {{"LPT1", false, long_path, 7, false, true}, {"graform", "-oLPT1", "-r" + long_path, "-n7", "-f01", "-sPRDOT"}},
      {{"LPT1", false, "/usr/bin/taxdesk", 7, false, false, "/home/u/taxdesk/GRAFORM.TXT"},
       {"graform", "-oLPT1", "-r/usr/bin/taxdesk", "-n7", "-f00", "-sPRDOT", "-i/home/u/taxdesk/GRAFORM.TXT"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HandOffArguments(c.request), c.args) << c.request.destination;
  }
}

class GraphicPrinterSearch : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::MakeTempDirectory("hand_off_test.", root_).ok()); }
  void TearDown() override { platform::RemoveDirectoryTree(root_); }
  // A directory under the root, with a graform in it of the given mode (0: none).
  std::string Dir(const std::string& name, int mode, const std::string& script = "#!/bin/sh\n") {
    const std::string d = root_ + "/" + name;
    EXPECT_EQ(std::system(("mkdir -p " + d).c_str()), 0);
    if (mode) {
      std::ofstream(d + "/graform") << script;
      EXPECT_EQ(::chmod((d + "/graform").c_str(), static_cast<mode_t>(mode)), 0);
    }
    return d;
  }
  std::string root_;
};

TEST_F(GraphicPrinterSearch, TheExecutablesDirectoryComesFirstThenPath) {
  const std::string exe = Dir("exe", 0755), none = Dir("none", 0), a = Dir("a", 0755), b = Dir("b", 0755);
  const std::string plain = Dir("plain", 0644);  // not executable
  struct Case {
    std::string exe_dir;
    std::string path;
    std::string found;
  };
  const Case cases[] = {
      {exe, a + ":" + b, exe + "/graform"},
      {none, a + ":" + b, a + "/graform"},
      {none, none + ":" + plain + ":" + b + "/", b + "/graform"},
      {none, none, ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindGraphicPrinter(c.exe_dir, c.path.c_str()), c.found) << c.exe_dir << " | " << c.path;
  }
  EXPECT_EQ(FindGraphicPrinter(none, nullptr), "");
}

TEST_F(GraphicPrinterSearch, TheCurrentDirectoryIsNeverSearched) {
  const std::string here = Dir("here", 0755);
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(here.c_str()), 0);
  // An empty entry, ".", and a relative name all stand for the current directory.
  const std::string found = FindGraphicPrinter("", ":.:./:here");
  const std::string found_relative_exe = FindGraphicPrinter(".", "");
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(found, "");
  EXPECT_EQ(found_relative_exe, "");
}

// The program's own services, with a stand-in graform on PATH, in a child process: the
// stand-in writes its arguments, one a line, to a file.
TEST_F(GraphicPrinterSearch, TheProgramStartsInThisOnesPlaceWithTheArguments) {
  const std::string out = root_ + "/args.txt";
  const std::string bin = Dir("bin", 0755, "#!/bin/sh\nfor a in \"$0\" \"$@\"; do echo \"$a\"; done > '" + out + "'\n");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::HeadlessTerminal term;
    console::AttachTerminal(&term);
    setenv("PATH", bin.c_str(), 1);
    HandOff({"LPT1", false, "/opt/taxdesk", 42, true, true});
    std::_Exit(3);  // returned: not started
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), bin + "/graform\n-oLPT1\n-r/opt/taxdesk\n-n42\n-f11\n-sPRDOT\n");
}

// No graphic printer beside the program or on PATH: the hand-off returns, and the values file
// it would have read is gone.
TEST_F(GraphicPrinterSearch, AHandOffThatCannotStartRemovesTheValuesFile) {
  const std::string values = root_ + "/GRAFORM.TXT";
  const std::string empty = Dir("empty", 0);
  std::ofstream(values) << "JOHN Q TESTER\r\r\f\r\f";
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    platform::HeadlessTerminal term;
    term.PushKey(27);  // the error box
    console::AttachTerminal(&term);
    setenv("PATH", empty.c_str(), 1);
    HandOff({"LPT1", false, "/opt/taxdesk", 42, false, false, values});
    std::_Exit(platform::FileExists(values) ? 4 : 3);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_FALSE(platform::FileExists(values));
}

}  // namespace
}  // namespace print

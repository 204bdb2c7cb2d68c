// The graform program: its arguments, files, exit statuses, page handling, Control-Break, the
// PNG pages and the start of the return program (in-process with a recording exec, and the
// built program in child processes with a stand-in "taxdesk" on PATH).
#include "graform/program.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graform/graform_testing.h"
#include "graform/options.h"
#include "graform/png_page.h"
#include "platform/file.h"
#include "platform/signals.h"
#include "platform/sys.h"

namespace graform {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file; tests that care
// check FileExists as well.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file's contents. Mode 0700 lets FindReturnProgram accept the file as a program.
void WriteFile(const std::string& path, const std::string& bytes, bool executable = false) {
  std::ofstream(path, std::ios::binary) << bytes;
  if (executable) ::chmod(path.c_str(), 0700);
}

// A private directory that the test stands in; removed at the end.
class ProgramTest : public ::testing::Test {
 protected:
  // TXDATA is set to a directory that does not exist. Being set, it keeps the user's own data
  // directories out of the search, and the default values file becomes GRAFORM.TXT in the test's
  // directory.
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("graform_test.", dir_).ok());
    char buf[4096];
    ASSERT_NE(::getcwd(buf, sizeof buf), nullptr);
    old_cwd_ = buf;
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    ::setenv("TXDATA", (dir_ + "/nowhere").c_str(), 1);
    // "A" is 2 x 2 dots, two set bits at the top of each row word, and its top row lies one above
    // V. "B" is a single dot. The PNG test counts on these shapes.
    data_.Glyph(0, 'A', 2, 2, 0, 1, 24, {0xC0000000u, 0xC0000000u});
    data_.Glyph(0, 'B', 1, 1, 0, 0, 24, {0x80000000u});
    // Page 1 has a rule 5 wide and 3 high, page 2 a rule of one dot, so the pages can be told
    // apart by their dots.
    data_.Begp().Hpos(10).Vpos(2000).Rule(5, 3).Endp().Begp().Hpos(0).Vpos(100).Rule(1, 1).Endp().Endf();
    g_exec_calls.clear();
  }
  // The test leaves the directory before it is removed.
  void TearDown() override {
    ASSERT_EQ(::chdir(old_cwd_.c_str()), 0);
    platform::RemoveDirectoryTree(dir_);
  }
  // Runs Main in this process with args after the program name and returns its exit status. The
  // messages of the run are left in messages_ and the starts in g_exec_calls.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "graform");
    // Each run removes the values file it has read, so each run is given a fresh one.
    if (!values_.empty()) WriteFile("GRAFORM.TXT", values_);
    messages_.clear();
    ProgramServices services;
    services.exec = RecordExec;
    services.messages = &messages_;
    services.poll = poll_;
    return Main(args, data_.Data(), services);
  }

  // Stands for a start that fails: it records the call and returns, which Main reports with status
  // 1. The path is put before the arguments, so a record begins with the program twice, as path
  // and as argument 0.
  static int RecordExec(const std::string& path, const std::vector<std::string>& args) {
    g_exec_calls.push_back(args);
    g_exec_calls.back().insert(g_exec_calls.back().begin(), path);
    return ENOEXEC;
  }
  // Static because ProgramServices takes a plain function pointer, which cannot carry the fixture
  // object.
  static std::vector<std::vector<std::string>> g_exec_calls;

  std::string dir_, old_cwd_, messages_;
  std::string values_ = "A\r\r\fB\r\r\f";  // written as GRAFORM.TXT before each run; none when empty
  SyntheticData data_;
  void (*poll_)() = nullptr;
};
std::vector<std::vector<std::string>> ProgramTest::g_exec_calls;

TEST(ParseArguments, OptionsInOrder) {
  std::string notes;
  // The list mixes "/" and "-", both letter cases, a plain word that is passed over without a
  // note, and two options that are noted as invalid.
  const Settings s = ParseArguments(
      {"graform", "word", "/aLPT2", "-x", "-iV.TXT", "-d", "-D", "-f01", "-rsome/where/taxdesk", "-N42", "-sprdot", "/"},
      &notes);
  EXPECT_EQ(s.output, "LPT2");
  EXPECT_TRUE(s.append);
  EXPECT_EQ(s.values, "V.TXT");
  // Each -d or -D adds one.
  EXPECT_EQ(s.debug, 2);
  EXPECT_FALSE(s.eject_before);
  EXPECT_TRUE(s.pause);
  EXPECT_EQ(s.return_program, "some/where/taxdesk");
  // The reference and the screen are kept with their option letters in the spelling given, ready
  // to be handed on to the return program.
  EXPECT_EQ(s.return_reference, "-N42");
  EXPECT_EQ(s.return_screen, "-sprdot");
  EXPECT_EQ(notes, "Invalid option ignored: \"-x\"\nInvalid option ignored: \"/\"\n");
  // -o after -a overwrites; -f with one digit sets only the first flag; long names stay whole.
  const std::string long_name(300, 'n');
  const Settings t = ParseArguments({"graform", "-aX", "-o" + long_name, "-f1", "-r/" + long_name}, &notes);
  EXPECT_EQ(t.output, long_name);
  EXPECT_FALSE(t.append);
  EXPECT_TRUE(t.eject_before);
  EXPECT_FALSE(t.pause);
  EXPECT_EQ(t.return_program, "/" + long_name);
}

TEST_F(ProgramTest, NoArgumentsIsAFatalError) {
  ProgramServices services;
  services.messages = &messages_;
  // Main is called directly because Run would write a values file and set the other services, none
  // of which this path reaches.
  EXPECT_EQ(Main({"graform"}, data_.Data(), services), 1);
  EXPECT_EQ(messages_, "Fatal error:  Invalid arguments\n");
}

// Each case must end with status 11 and a message that names the file and the mode, and must not
// start the return program.
TEST_F(ProgramTest, FilesThatCannotBeOpened) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-oOUT", "-iMISSING.TXT"}, "Can't fopen (\"MISSING.TXT\", \"rb\")\n"},
      {{"-ono/such/dir/OUT"}, "Can't fopen (\"no/such/dir/OUT\", \"wb\")\n"},
      {{"-ano/such/dir/OUT"}, "Can't fopen (\"no/such/dir/OUT\", \"ab\")\n"},
      {{"-o."}, "Can't fopen (\".\", \"wb\")\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("-rtaxdesk");
    EXPECT_EQ(Run(args), 11) << c.message;
    // rfind with position 0 tests for a prefix; the reason from the system follows on the next
    // line and is not compared.
    EXPECT_EQ(messages_.rfind(c.message, 0), 0u) << messages_;
    EXPECT_TRUE(g_exec_calls.empty()) << c.message;
  }
  // The values file named by default, with no data directory about: GRAFORM.TXT here.
  values_.clear();
  ::unlink("GRAFORM.TXT");
  // With values_ empty Run writes no file, and the one left by the failed runs above has been
  // deleted, so the default path leads nowhere.
  EXPECT_EQ(Run({"-oOUT"}), 11);
  EXPECT_EQ(messages_.rfind("Can't fopen (\"GRAFORM.TXT\", \"rb\")\n", 0), 0u) << messages_;
}

TEST_F(ProgramTest, TheValuesFileOfTheDataDirectory) {
  ASSERT_TRUE(platform::MakeDirectories(dir_ + "/b").ok());
  // An empty marker file is enough, since the search checks that it exists and does not read it.
  WriteFile(dir_ + "/b/T91SC.DAT", "");
  WriteFile(dir_ + "/b/GRAFORM.TXT", "");
  ::setenv("TXDATA", (dir_ + "/a;" + dir_ + "/b").c_str(), 1);
  // "/a" was not created, so the search passes on to the second entry.
  EXPECT_EQ(DefaultValuesPath(), dir_ + "/b/GRAFORM.TXT");
  ::setenv("TXDATA", (dir_ + "/a").c_str(), 1);
  // TXDATA still names a directory, so the search does not turn to XDG_DATA_HOME or HOME but ends
  // with the bare file name.
  EXPECT_EQ(DefaultValuesPath(), "GRAFORM.TXT");
}

// TXLPT1 and TXLPT2 point the two ports at plain files, so the test can see which port a name
// leads to. "prn" must lead to the first.
TEST_F(ProgramTest, PrinterPortNamesIgnoreLetterCase) {
  WriteFile("port1", "");
  WriteFile("port2", "");
  ::setenv("TXLPT1", (dir_ + "/port1").c_str(), 1);
  ::setenv("TXLPT2", (dir_ + "/port2").c_str(), 1);
  const std::pair<const char*, const char*> cases[] = {
      {"/oLPT2", "port2"}, {"-Olpt2", "port2"}, {"-oprn", "port1"}, {"-oLpt1", "port1"}};
  for (const auto& [arg, port] : cases) {
    // Both files are emptied before each run, so that the sizes below come from this run and not
    // from the case before.
    WriteFile("port1", "");
    WriteFile("port2", "");
    EXPECT_EQ(Run({arg}), 0) << arg << messages_;
    EXPECT_GT(ReadFile(port).size(), 100u) << arg;
    // The port that was not named must stay empty.
    EXPECT_EQ(ReadFile(std::string(port) == "port1" ? "port2" : "port1"), "") << arg;
    EXPECT_FALSE(platform::FileExists("GRAFORM.PRN")) << arg;
  }
}

TEST_F(ProgramTest, EjectBeforeOrAfter) {
  struct Case {
    const char* arg;
    bool begins_with_eject, ends_with_eject;
  };
  // The first digit of -f decides where the eject goes: 1 puts it before the pages, 0 after them.
  // The second digit must make no difference here.
  const Case cases[] = {{"-f10", true, false}, {"-f00", false, true}, {"-f01", false, true}, {"-f11", true, false}};
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"-oOUT", c.arg}), 0) << messages_;
    const std::string out = ReadFile("OUT");
    EXPECT_EQ(out.rfind("\r\f", 0) == 0, c.begins_with_eject) << c.arg;
    const std::string tail = "\033A\f\0332";
    const std::string end = c.ends_with_eject ? tail + "\r\f" : tail;
    // Guards the substr calls below, whose start would wrap around if the output were shorter than
    // the expected end.
    ASSERT_GT(out.size(), end.size() + 2);
    EXPECT_EQ(out.substr(out.size() - end.size()), end) << c.arg;
    // The two bytes before the expected end must not be an eject, or the paper would be ejected
    // twice.
    EXPECT_NE(out.substr(out.size() - end.size() - 2, 2), "\r\f") << c.arg;
  }
}

TEST_F(ProgramTest, OutputAppendsOrOverwrites) {
  WriteFile("OUT", "before");
  ASSERT_EQ(Run({"-aOUT"}), 0) << messages_;
  const std::string appended = ReadFile("OUT");
  // The new output follows the old bytes directly. In the literal, "\0333" is the byte 033 and
  // then the character 3.
  EXPECT_EQ(appended.rfind("before\r\0333", 0), 0u);
  ASSERT_EQ(Run({"-oOUT"}), 0) << messages_;
  // An appended and an overwriting run produce the same bytes, and the second one leaves nothing
  // of the 13 or more bytes it found in the file.
  EXPECT_EQ("before" + ReadFile("OUT"), appended);
  // Never through a symbolic link.
  ASSERT_EQ(::symlink((dir_ + "/target").c_str(), "LINK"), 0);
  // The link's target does not exist, so a program that followed the link would create it; the
  // next check would show that.
  EXPECT_EQ(Run({"-oLINK"}), 11);
  EXPECT_FALSE(platform::FileExists("target"));
}

TEST_F(ProgramTest, TwoDebugOptionsAreOne) {
  ASSERT_EQ(Run({"-oOUT", "-d"}), 0) << messages_;
  const std::string once = ReadFile("debug.log");
  EXPECT_NE(once.find("    0  BEGP\n"), std::string::npos) << once;
  // 66 is the character code of "B", drawn from the values text of page 2; the same position is
  // used by the PNG test.
  EXPECT_NE(once.find(" char  66  B  h=123 v=2273"), std::string::npos) << once;
  ASSERT_EQ(Run({"-oOUT", "-d", "/D"}), 0) << messages_;
  // The log is opened for overwriting, so equality shows both that a second option adds nothing
  // and that the second run replaced the first log.
  EXPECT_EQ(ReadFile("debug.log"), once);
  ::unlink("debug.log");
  ASSERT_EQ(Run({"-oOUT"}), 0);
  EXPECT_FALSE(platform::FileExists("debug.log"));
}

TEST_F(ProgramTest, RestartWithTheKeptArguments) {
  WriteFile("taxdesk", "#!/bin/sh\n", true);
  const std::string program = dir_ + "/taxdesk";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> restart;  // path, then the arguments after argument 0
  };
  // The second case gives the screen first, yet the reference comes before it in the start.
  // Options that were not given leave no empty argument behind.
  const Case cases[] = {
      {{"-r" + program, "-n42", "-sPRDOT"}, {program, program, "-n42", "-sPRDOT"}},
      {{"-sprdot", "-r" + program, "-N42"}, {program, program, "-N42", "-sprdot"}},
      {{"-r" + program, "-n7"}, {program, program, "-n7"}},
      {{"-r" + program}, {program, program}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("-oOUT");
    g_exec_calls.clear();
    EXPECT_EQ(Run(args), 1);  // the recording exec returns, as a start that failed
    ASSERT_EQ(g_exec_calls.size(), 1u) << messages_;
    EXPECT_EQ(g_exec_calls[0], c.restart);
    EXPECT_EQ(messages_, "Failure in attempting to return to program\n");
  }
  // Without a return program: status 0 and no start.
  g_exec_calls.clear();
  // The reference and the screen alone do not ask for a restart.
  EXPECT_EQ(Run({"-oOUT", "-n42", "-sPRDOT"}), 0);
  EXPECT_TRUE(g_exec_calls.empty());
}

TEST_F(ProgramTest, FindReturnProgram) {
  ASSERT_TRUE(platform::MakeDirectories(dir_ + "/bin").ok());
  WriteFile("bin/taxdesk", "#!/bin/sh\n", true);
  WriteFile("taxdesk", "#!/bin/sh\n", true);
  WriteFile("bin/plain", "not executable");
  // The list has a relative entry, which is skipped, a directory that does not exist, and one with
  // a closing slash, which must not give a double slash in the result.
  const std::string path = "relative:" + dir_ + "/none:" + dir_ + "/bin/";
  const std::pair<std::string, std::string> cases[] = {
      {dir_ + "/taxdesk", dir_ + "/taxdesk"},          // the given path first
      {"./taxdesk", "./taxdesk"},                      // a path with a directory, as given
      {"taxdesk", dir_ + "/bin/taxdesk"},              // a bare name: PATH, not the current directory
      {"/gone/taxdesk", dir_ + "/bin/taxdesk"},        // not there: its name along PATH
      {"plain", ""},                                   // not executable
      {"missing", ""},
      {"", ""},
  };
  for (const auto& [given, found] : cases) EXPECT_EQ(FindReturnProgram(given, path.c_str()), found) << given;
  // PATH can be unset, in which case GetEnv gives null; this counts as an empty list.
  EXPECT_EQ(FindReturnProgram("taxdesk", nullptr), "");
}

TEST_F(ProgramTest, ControlBreakStopsAndRestarts) {
  WriteFile("taxdesk", "#!/bin/sh\n", true);
  // Ctrl-C arrives after the first commands of page 1.
  static int polls;
  // The counter is static so that the lambda needs no capture and converts to a plain function
  // pointer. It is therefore set to 0 before use.
  polls = 0;
  poll_ = [] {
    if (++polls == 3) platform::RaiseInterrupt();
  };
  // Status 1 comes from the recording exec, which returns; the stop itself does not keep the
  // return program from being started.
  EXPECT_EQ(Run({"-oOUT", "-r" + dir_ + "/taxdesk", "-n5", "-sPRDOT"}), 1);
  const std::string out = ReadFile("OUT");
  // The order matters: first the ending sequence, then the operator's note, then the closing
  // eject.
  EXPECT_NE(out.find("\033A\f\0332\r\n\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n\r\f"), std::string::npos);
  EXPECT_EQ(out.find("\033L"), std::string::npos) << "no band was printed";
  EXPECT_NE(messages_.find("\u2551 PRINTING STOPPED WITH CONTROL-BREAK \u2551\n"), std::string::npos) << messages_;
  ASSERT_EQ(g_exec_calls.size(), 1u);
  // Main must leave no handler behind, as the tests go on in the same process.
  EXPECT_FALSE(platform::BreakHandlerSet());
}

// The values file is gone once the pages have been drawn from it, whatever ended them; a run
// that could not open its output has not read it and leaves it.
TEST_F(ProgramTest, TheValuesFileIsRemovedOnceRead) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    bool fault;   // an invalid command in page 2
    bool stop;    // Ctrl-C during page 1
    bool remains;
  };
  // The output is opened after the values file but before the pages are read, so the failed open
  // is the one case where the file remains.
  const Case cases[] = {
      {"printed", {"-oOUT"}, 0, false, false, false},
      {"png", {"--png", "form.png"}, 0, false, false, false},
      {"fatal error", {"-oOUT"}, 1, true, false, false},
      {"stopped", {"-oOUT"}, 0, false, true, false},
      {"output not opened", {"-ono/such/dir/OUT"}, 11, false, false, true},
  };
  // A copy of the good stream, put back for each case, because the fault case inserts a byte into
  // data_.stream.
  const std::vector<uint8_t> stream = data_.stream;
  static int polls;
  for (const Case& c : cases) {
    data_.stream = stream;
    // The stream ends with ENDP and ENDF, one byte each, so end() - 2 places the invalid command
    // inside page 2, after page 1 has been printed.
    if (c.fault) data_.stream.insert(data_.stream.end() - 2, 0x83);
    polls = 0;
    poll_ = nullptr;
    if (c.stop) {
      poll_ = [] {
        if (++polls == 3) platform::RaiseInterrupt();
      };
    }
    EXPECT_EQ(Run(c.args), c.status) << c.name << ": " << messages_;
    EXPECT_EQ(platform::FileExists("GRAFORM.TXT"), c.remains) << c.name;
  }
  // A values file named with -i, as the dot-matrix run names it, likewise.
  WriteFile("values.txt", values_);
  // The named file is removed just as the default one is. Run writes its usual GRAFORM.TXT too,
  // which this run does not read.
  EXPECT_EQ(Run({"-oOUT", "-i" + dir_ + "/values.txt"}), 0) << messages_;
  EXPECT_FALSE(platform::FileExists("values.txt"));
}

TEST_F(ProgramTest, FatalErrorEndsWithoutRestart) {
  WriteFile("taxdesk", "#!/bin/sh\n", true);
  // Placed right after BEGP, so that the first page fails at its first command.
  data_.stream.insert(data_.stream.begin() + 1, 0x83);
  EXPECT_EQ(Run({"-oOUT", "-r" + dir_ + "/taxdesk"}), 1);
  // The whole text is compared: a failed restart would have added a second message.
  EXPECT_EQ(messages_, "Fatal error:  Invalid EPS data\n");
  EXPECT_TRUE(g_exec_calls.empty());
  EXPECT_FALSE(platform::BreakHandlerSet());
}

TEST_F(ProgramTest, PrinterThatFails) {
  ::setenv("TXLPT1", "/dev/full", 1);
  WriteFile("taxdesk", "#!/bin/sh\n", true);
  // Writes to /dev/full fail with "no space left". As a port is not a file, Main gives the general
  // output error here and not its disk-full message.
  EXPECT_EQ(Run({"-oLPT1", "-r" + dir_ + "/taxdesk"}), 1);
  EXPECT_EQ(messages_.rfind("Fatal error:  Output error -- ", 0), 0u) << messages_;
  // The return program exists and can be run, so the empty record shows that the failed output
  // held it back.
  EXPECT_TRUE(g_exec_calls.empty());
}

// The dots of a PNG file: true where black.
std::vector<std::vector<bool>> DecodePng(const std::string& path, int* width, int* height) {
  // The simplified libpng interface needs a zeroed structure with its version field set.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::vector<bool>> dots;
  // On failure width and height are left alone. The caller starts them at 0, so its size checks
  // fail instead of reading an empty dots.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return dots;
  // libpng expands the one-bit dots to a byte each in this format.
  image.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return dots;
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  dots.assign(image.height, std::vector<bool>(image.width));
  for (size_t y = 0; y < image.height; ++y) {
    // Black is 0 and white 255, so the test against 128 separates them.
    for (size_t x = 0; x < image.width; ++x) dots[y][x] = grey[y * image.width + x] < 128;
  }
  return dots;
}

TEST_F(ProgramTest, PngPagesHoldThePrintedDots) {
  // A PNG run returns 0 before the return program is looked for, so -r has no effect.
  ASSERT_EQ(Run({"--png", "form.png", "-rtaxdesk"}), 0) << messages_;
  EXPECT_FALSE(platform::FileExists("GRAFORM.PRN"));
  EXPECT_TRUE(g_exec_calls.empty());
  struct Expect {
    const char* file;
    std::vector<std::pair<int, int>> dots;  // (H, V) printed
  };
  // Page 1: the rule 5 x 3 at (10, 2000) and "A" at line 0, column 0. Page 2: the dot at
  // (0, 100) and "B" at line 0, column 0.
  const Expect pages[] = {
      {"form-1.png", {{10, 2000}, {14, 2002}, {11, 2001}, {123, 2274}, {124, 2273}, {123, 2273}, {124, 2274}}},
      {"form-2.png", {{0, 100}, {123, 2273}}},
  };
  for (const Expect& p : pages) {
    int w = 0, h = 0;
    const auto dots = DecodePng(p.file, &w, &h);
    ASSERT_EQ(w, 1920) << p.file;
    ASSERT_EQ(h, 2376) << p.file;
    size_t black = 0;
    for (const auto& row : dots) black += static_cast<size_t>(std::count(row.begin(), row.end(), true));
    // V counts upward from the bottom of the page and the file's rows go downward from the top: V
    // 2000 is row 2375 - 2000 = 375.
    for (auto [x, v] : p.dots) EXPECT_TRUE(dots[2375 - v][x]) << p.file << " " << x << "," << v;
    // The total catches dots that should not be there: 5 x 3 for the rule and 4 for "A" on page 1,
    // one for the rule and one for "B" on page 2.
    EXPECT_EQ(black, std::string(p.file) == "form-1.png" ? 15u + 4u : 2u) << p.file;
  }
  EXPECT_NE(messages_.find("page 2 written to form-2.png"), std::string::npos);
}

TEST(PngPagePath, PageNumberBeforeTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"form.png", "form-1.png"}, {"dir.d/form", "dir.d/form-1.png"}, {"form", "form-1.png"},
      {"a/b.c.png", "a/b.c-1.png"}, {".png", ".png-1.png"},
  };
  // The cases cover a dot in a directory name, a second dot in the file name, and a name that
  // begins with its dot.
  for (const auto& [file, page1] : cases) EXPECT_EQ(PngPagePath(file, 1), page1) << file;
  EXPECT_EQ(PngPagePath("form.png", 2), "form-2.png");
}

// --- the built program in child processes ---

struct Child {
  // Stays -1 when the child did not exit by itself, for example when a signal ended it.
  int status = -1;
  std::string err;
};

// Runs the program in a child that stands in dir, with path_env as its PATH, and returns its exit
// status and what it wrote to the standard error output. Other variables, such as the fixture's
// TXDATA, are inherited.
Child RunBuilt(const std::string& dir, const std::vector<std::string>& args, const std::string& path_env) {
  // The program is built beside this test.
  const std::string program = platform::ExecutableDirectory() + "/graform";
  const std::string err_file = dir + "/child.err";
  pid_t pid = fork();
  if (pid == 0) {
    // _exit leaves out the exit handlers and stream buffers copied from the test process. 99 and
    // 98 are statuses that no case expects, so a failed setup shows up as a mismatch.
    if (::chdir(dir.c_str()) != 0) _exit(99);
    ::setenv("PATH", path_env.c_str(), 1);
    FILE* e = std::freopen(err_file.c_str(), "w", stderr);
    (void)e;
    std::vector<char*> argv;
    std::string name = "graform";
    // argv holds pointers into name and args, which must stay alive and unchanged until execv has
    // copied them.
    argv.push_back(name.data());
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    _exit(98);
  }
  Child c;
  int st = 0;
  ::waitpid(pid, &st, 0);
  c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  c.err = ReadFile(err_file);
  return c;
}

TEST_F(ProgramTest, BuiltProgramExitsAndRestarts) {
  ASSERT_TRUE(platform::MakeDirectories(dir_ + "/bin").ok());
  // The stand-in return program writes how it was started, one argument a line.
  WriteFile("bin/taxdesk", "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + dir_ +
                               "/restarted\"\nexit 7\n",
            true);
  // A program of that name in the current directory is never started.
  WriteFile("taxdesk", "#!/bin/sh\ntouch wrong\n", true);
  const std::string path = dir_ + "/bin:/usr/bin:/bin";
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err_start;
    const char* restarted;  // null: not restarted
  };
  // Two directory names of 90 characters make a path of more than 180, to show that a long return
  // path is not cut.
  const std::string long_dir = dir_ + "/" + std::string(90, 'd') + "/" + std::string(90, 'e');
  ASSERT_TRUE(platform::MakeDirectories(long_dir).ok());
  WriteFile(long_dir + "/taxdesk", ReadFile(dir_ + "/bin/taxdesk"), true);
  // The script writes $0 first, so the first line tells which file was started and the rest are
  // its arguments.
  const std::string long_restart = long_dir + "/taxdesk\n-n42\n-sPRDOT\n";
  const std::string bin_restart = dir_ + "/bin/taxdesk\n-n42\n-sPRDOT\n";
  // The fourth case has an option that is noted and a plain word that is not, and still restarts.
  // The last one names a program that PATH does not hold.
  const Case cases[] = {
      {{}, 1, "Fatal error:  Invalid arguments\n", nullptr},
      {{"-oOUT", "-iMISSING", "-rtaxdesk", "-n42", "-sPRDOT"}, 11, "Can't fopen (\"MISSING\", \"rb\")", nullptr},
      {{"-oOUT"}, 0, "", nullptr},
      {{"-oOUT", "-x", "plain", "-rtaxdesk", "-n42", "-sPRDOT"}, 7, "Invalid option ignored: \"-x\"\n",
       bin_restart.c_str()},
      {{"-oOUT", "-r" + long_dir + "/taxdesk", "-n42", "-sPRDOT"}, 7, "", long_restart.c_str()},
      {{"-oOUT", "-rnotthere", "-n42"}, 1, "Failure in attempting to return to program\n", nullptr},
  };
  for (const Case& c : cases) {
    ::unlink("restarted");
    // The fixture's Run is not used here, so the file that each printing child removes is written
    // again by hand.
    WriteFile("GRAFORM.TXT", values_);
    const Child r = RunBuilt(dir_, c.args, path);
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty err_start matches any text; in those cases r.err shows up when the status differs.
    EXPECT_EQ(r.err.rfind(c.err_start, 0), 0u) << r.err;
    if (c.restarted) {
      EXPECT_EQ(ReadFile("restarted"), c.restarted);
    } else {
      EXPECT_FALSE(platform::FileExists("restarted"));
    }
  }
  // Checked after all cases, as a single start of the program in the current directory would have
  // left this file.
  EXPECT_FALSE(platform::FileExists("wrong"));
}

}  // namespace
}  // namespace graform

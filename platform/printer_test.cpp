// Tests of the printer ports: names and targets of PRN and LPT1..LPT3, devices and files that
// must exist, pipes to commands that succeed, fail, are missing or stop reading (without
// SIGPIPE ending the test), print files, and the null and memory ports.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/file.h"
#include "platform/file_fault.h"
#include "platform/printer.h"

namespace platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeTempDirectory("printer_test.", dir_).ok()); }
  void TearDown() override { RemoveDirectoryTree(dir_); }
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string dir_;
};

std::string AllBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(PrinterNames, PortNumbersOfTheDosNames) {
  struct { const char* name; int port; } cases[] = {
      {"PRN", 0}, {"prn", 0}, {"LPT1", 0}, {"lpt1", 0}, {"Lpt2", 1}, {"LPT3", 2},
      {"LPT4", -1}, {"LPT", -1}, {"COM1", -1}, {"", -1}, {"PRN.TXT", -1}, {"LPT1 ", -1}};
  for (const auto& c : cases) EXPECT_EQ(PrinterPortNumber(c.name), c.port) << '"' << c.name << '"';
  EXPECT_EQ(PrinterPortName(0), "LPT1");
  EXPECT_EQ(PrinterPortName(2), "LPT3");
}

TEST(PrinterNames, TargetComesFromTxlptOrDefaultsToLp) {
  {
    ScopedEnv e("TXLPT2", nullptr);
    EXPECT_EQ(PrinterTarget(1), "|lp -o raw");
  }
  {
    ScopedEnv e("TXLPT2", "");
    EXPECT_EQ(PrinterTarget(1), "|lp -o raw");
  }
  {
    ScopedEnv e("TXLPT2", "/dev/usb/lp1");
    ScopedEnv other("TXLPT1", "|cat");
    EXPECT_EQ(PrinterTarget(1), "/dev/usb/lp1");
    EXPECT_EQ(PrinterTarget(0), "|cat");
  }
}

TEST_F(PrinterTest, ExistingFileTargetIsWrittenAtItsEnd) {
  Put(Path("spool"), "old;");
  std::unique_ptr<PrinterPort> port;
  ASSERT_TRUE(OpenPrinterTarget("LPT1", Path("spool"), port).ok());
  std::string bytes = AllBytes();
  ASSERT_TRUE(port->Write(bytes.data(), bytes.size()).ok());
  ASSERT_TRUE(port->Close().ok());
  EXPECT_EQ(Read(Path("spool")), "old;" + bytes);
  EXPECT_EQ(port->Name(), "LPT1 (" + Path("spool") + ")");
}

TEST_F(PrinterTest, TargetsThatCannotBeOpenedAreRefusedAndNothingIsCreated) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_TRUE(MakeDirectories(Path("dir")).ok());
  struct { std::string target; StatusCode code; const char* says; } cases[] = {
      {Path("missing"), StatusCode::kNotFound, "No such file"},
      {Path("nodir/lp0"), StatusCode::kNotFound, "No such file"},
      {Path("dir"), StatusCode::kIo, "Is a directory"},
      {Path("fifo"), StatusCode::kIo, "nothing is reading"},  // refused at once, no hang
      {"|", StatusCode::kInvalid, "no printer command"},
      {"|   ", StatusCode::kInvalid, "no printer command"},
      {"", StatusCode::kInvalid, "no printer target"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PrinterPort> port;
    Status s = OpenPrinterTarget("LPT2", c.target, port);
    EXPECT_FALSE(s.ok()) << c.target;
    EXPECT_EQ(port, nullptr) << c.target;
    EXPECT_EQ(s.code(), c.code) << c.target << ": " << s.ToString();
    EXPECT_NE(s.message().find("LPT2"), std::string::npos) << s.ToString();
    EXPECT_NE(s.message().find(c.says), std::string::npos) << s.ToString();
  }
  EXPECT_FALSE(FileExists(Path("missing")));
  EXPECT_FALSE(FileExists(Path("nodir")));
}

TEST_F(PrinterTest, PipeHandsEveryByteToTheCommand) {
  std::string target = "|cat > " + Path("out");
  std::unique_ptr<PrinterPort> port;
  ASSERT_TRUE(OpenPrinterTarget("LPT1", target, port).ok());
  std::string bytes = AllBytes();
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(port->Write(bytes.data(), bytes.size()).ok());
  ASSERT_TRUE(port->Close().ok());
  std::string got = Read(Path("out"));
  ASSERT_EQ(got.size(), 300u * 256u);
  EXPECT_EQ(got.substr(256 * 299), bytes);
  EXPECT_TRUE(port->Close().ok());  // a second close repeats the result
}

TEST_F(PrinterTest, PipeCommandThatFailsIsAnErrorAtClose) {
  struct { std::string command; const char* says; } cases[] = {
      {"exit 3", "failed with status 3"},
      {"echo 'lp: printer jammed' >&2; exit 1", "failed with status 1: lp: printer jammed"},
      {"cat >/dev/null; no_such_printer_program_xyz", "was not found"},
      {"cat >/dev/null; kill -9 $$", "ended by signal 9"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PrinterPort> port;
    ASSERT_TRUE(OpenPrinterTarget("LPT3", "|" + c.command, port).ok()) << c.command;
    (void)port->Write("page\r\f", 6);
    Status s = port->Close();
    EXPECT_FALSE(s.ok()) << c.command;
    EXPECT_NE(s.message().find(c.says), std::string::npos) << c.command << ": " << s.ToString();
    EXPECT_NE(s.message().find("LPT3 (|"), std::string::npos) << s.ToString();
  }
}

TEST_F(PrinterTest, MissingCommandWordIsRefusedAtOpen) {
  // With lp not installed (PATH holds no programs), the default target is refused before a
  // single byte is printed.
  ASSERT_TRUE(MakeDirectories(Path("bin")).ok());
  ScopedEnv path("PATH", Path("bin").c_str());
  ScopedEnv lpt("TXLPT1", nullptr);
  std::unique_ptr<PrinterPort> port;
  Status s = OpenPrinterPort(0, port);
  EXPECT_EQ(s.code(), StatusCode::kNotFound) << s.ToString();
  EXPECT_NE(s.message().find("LPT1 (|lp -o raw): the printer command \"lp\" is not installed"),
            std::string::npos)
      << s.ToString();
  EXPECT_EQ(port, nullptr);

  // A program found along PATH is accepted.
  Put(Path("bin/myprinter"), "#!/bin/sh\n/bin/cat > \"$1\"\n");
  ASSERT_EQ(::chmod(Path("bin/myprinter").c_str(), 0700), 0);
  ScopedEnv lpt1("TXLPT1", ("|myprinter " + Path("copy")).c_str());
  ASSERT_TRUE(OpenPrinterPort(0, port).ok());
  ASSERT_TRUE(port->Write("abc", 3).ok());
  ASSERT_TRUE(port->Close().ok());
  EXPECT_EQ(Read(Path("copy")), "abc");

  EXPECT_FALSE(OpenPrinterPort(3, port).ok());
  EXPECT_FALSE(OpenPrinterPort(-1, port).ok());
}

TEST_F(PrinterTest, ReaderThatStopsGivesAnErrorNotSigpipe) {
  // The default action of SIGPIPE would end this test program; the port must not raise it.
  struct sigaction dfl {}, old {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &dfl, &old);
  std::unique_ptr<PrinterPort> port;
  ASSERT_TRUE(OpenPrinterTarget("LPT1", "|head -c 10 >/dev/null", port).ok());
  std::string block(64 * 1024, 'x');
  Status s;
  for (int i = 0; i < 1000 && s.ok(); ++i) s = port->Write(block.data(), block.size());
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.message().find("the printer stopped taking data"), std::string::npos) << s.ToString();
  EXPECT_FALSE(port->Write("y", 1).ok());  // an error is final
  Status c = port->Close();                // head itself ended well: the write error stays
  EXPECT_FALSE(c.ok());
  EXPECT_NE(c.message().find("stopped taking data"), std::string::npos) << c.ToString();
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);  // no SIGPIPE left waiting either
  sigaction(SIGPIPE, &old, nullptr);
}

TEST_F(PrinterTest, CommandRunsInItsOwnProcessGroup) {
  // Ctrl-C at the terminal goes to the foreground process group; the printer command is
  // outside it, so a Control-Break stops the printout without killing the spooler.
  std::unique_ptr<PrinterPort> port;
  std::string target = "|cat >/dev/null; echo $$ $(cut -d' ' -f5 /proc/$$/stat) > " + Path("ids");
  ASSERT_TRUE(OpenPrinterTarget("LPT1", target, port).ok());
  ASSERT_TRUE(port->Close().ok());
  std::istringstream ids(Read(Path("ids")));
  long shell_pid = 0, shell_group = 0;
  ids >> shell_pid >> shell_group;
  ASSERT_GT(shell_pid, 0);
  EXPECT_EQ(shell_group, shell_pid);
  EXPECT_NE(shell_group, static_cast<long>(::getpgrp()));
}

TEST_F(PrinterTest, PrintFilesAreOverwrittenOrAppendedAndCreatedOwnerOnly) {
  std::unique_ptr<PrinterPort> port;
  ASSERT_TRUE(OpenPrintFile(Path("new.prn"), false, port).ok());
  ASSERT_TRUE(port->Write("one", 3).ok());
  ASSERT_TRUE(port->Close().ok());
  struct stat st;
  ASSERT_EQ(::stat(Path("new.prn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(port->Name(), Path("new.prn"));

  ASSERT_TRUE(OpenPrintFile(Path("new.prn"), true, port).ok());
  ASSERT_TRUE(port->Write("two", 3).ok());
  ASSERT_TRUE(port->Close().ok());
  EXPECT_EQ(Read(Path("new.prn")), "onetwo");

  ASSERT_TRUE(OpenPrintFile(Path("new.prn"), false, port).ok());
  ASSERT_TRUE(port->Write("3", 1).ok());
  ASSERT_TRUE(port->Close().ok());
  EXPECT_EQ(Read(Path("new.prn")), "3");

  ASSERT_TRUE(OpenPrintFile(Path("fresh.prn"), true, port).ok());  // append creates too
  ASSERT_TRUE(port->Close().ok());
  EXPECT_TRUE(FileExists(Path("fresh.prn")));
}

TEST_F(PrinterTest, PrintFileNamesThatAreRefused) {
  Put(Path("theirs"), "keep");
  ASSERT_EQ(::symlink(Path("theirs").c_str(), Path("link.prn").c_str()), 0);
  ASSERT_EQ(::mkfifo(Path("fifo.prn").c_str(), 0600), 0);
  ASSERT_TRUE(MakeDirectories(Path("dir.prn")).ok());
  struct { std::string path; const char* says; } cases[] = {
      {"", "no print file name"},
      {Path("link.prn"), "a symbolic link, not followed"},
      {Path("dir.prn"), "a directory"},
      {Path("fifo.prn"), "not a regular file"},
      {"/dev/null", "not a regular file"},
      {Path("") + std::string(300, 'n'), "the name is too long"},
      {std::string(5000, 'm'), "the print file name is too long"},
      {Path("nodir/x.prn"), "No such file"},
  };
  for (bool append : {false, true}) {
    for (const auto& c : cases) {
      std::unique_ptr<PrinterPort> port;
      Status s = OpenPrintFile(c.path, append, port);
      EXPECT_FALSE(s.ok()) << c.path;
      EXPECT_EQ(port, nullptr);
      EXPECT_NE(s.message().find(c.says), std::string::npos) << s.ToString();
    }
  }
  // The check before any question refuses the same names, touching nothing; a missing file
  // is no refusal (the run creates it, and its directory's absence shows when it opens).
  for (const auto& c : cases) {
    bool exists = true;
    Status s = CheckPrintFileName(c.path, &exists);
    EXPECT_FALSE(exists) << c.path;
    if (c.path == Path("nodir/x.prn")) {
      EXPECT_TRUE(s.ok()) << s.ToString();
    } else {
      EXPECT_FALSE(s.ok()) << c.path;
      EXPECT_NE(s.message().find(c.says), std::string::npos) << s.ToString();
    }
  }
  bool exists = false;
  EXPECT_TRUE(CheckPrintFileName(Path("theirs"), &exists).ok());
  EXPECT_TRUE(exists);
  EXPECT_EQ(Read(Path("theirs")), "keep");  // the link's target untouched
}

TEST_F(PrinterTest, FilePortWritesFromItsOffsetAndReportsFaults) {
  MemFileSystem mem;
  std::unique_ptr<File> f;
  mem.SetFile("print.txt", {'A', 'B'});
  ASSERT_TRUE(mem.Open("print.txt", OpenMode::kReadWrite, f).ok());
  auto port = FilePort(std::move(f), 2, "print.txt");
  ASSERT_TRUE(port->Write("cd", 2).ok());
  ASSERT_TRUE(port->Write("ef", 2).ok());
  ASSERT_TRUE(port->Close().ok());
  std::vector<uint8_t> got;
  ASSERT_TRUE(mem.GetFile("print.txt", got));
  EXPECT_EQ(std::string(got.begin(), got.end()), "ABcdef");

  for (FaultKind kind : {FaultKind::kFail, FaultKind::kShort}) {
    FaultFileSystem faults(&mem);
    ASSERT_TRUE(faults.Open("print.txt", OpenMode::kReadWrite, f).ok());
    faults.Arm({FaultOp::kWrite, 2, kind, false});
    port = FilePort(std::move(f), 0, "print.txt");
    EXPECT_TRUE(port->Write("12", 2).ok());
    Status s = port->Write("3456", 4);
    EXPECT_FALSE(s.ok()) << static_cast<int>(kind);
    EXPECT_FALSE(port->Write("7", 1).ok());  // final, though the fault fired once
    EXPECT_FALSE(port->Close().ok());
  }
}

TEST(PrinterDoubles, NullPortSwallowsAndMemoryPortRecordsAndFails) {
  auto null_port = NullPrinterPort();
  EXPECT_TRUE(null_port->Write("x", 1).ok());
  EXPECT_TRUE(null_port->Close().ok());

  std::string sink;
  MemoryPrinterPort mem(&sink);
  mem.fail_after = 5;
  EXPECT_TRUE(mem.Write("abc", 3).ok());
  Status s = mem.Write("defg", 4);
  EXPECT_EQ(s.code(), StatusCode::kNoSpace);
  EXPECT_EQ(sink, "abcde");  // what fitted
  EXPECT_FALSE(mem.Write("h", 1).ok());
  EXPECT_FALSE(mem.Close().ok());
  EXPECT_EQ(mem.writes, 2);
}

}  // namespace
}  // namespace platform

// Fault injection over a sequence of saves and erases: the n-th write or sync fails once, or
// the machine "crashes" there keeping, dropping or tearing the unsynced writes. Afterwards the
// data directory must either pass the check with every completed save present, or hold a
// file left modified that the next open refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "console/boxes.h"
#include "platform/file_fault.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;
using testing::Describe;
using testing::FillLetters;

const char* const kFiles[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName};
const char* const kIds[] = {"W010A ", "W010B ", "SCHA  "};

// One step of the sequence: store `letters` letters under id (0: clear it), or erase it.
struct Op {
  const char* id;
  int letters;
  bool erase;
};
const Op kOps[] = {
    {"W010A ", 10, false}, {"W010B ", 500, false}, {"W010A ", 300, false}, {"W010B ", 0, true},
    {"W010A ", 0, false},  {"SCHA  ", 250, false}, {"W010B ", 20, false},  {"SCHA  ", 30, false},
};
constexpr int kOpCount = sizeof kOps / sizeof kOps[0];

// What every id holds after the first k steps: letters, or 0 when not on file.
std::map<std::string, int> ModelAfter(int k) {
  std::map<std::string, int> m;
  for (const char* id : kIds) m[id] = 0;
  for (int i = 0; i < k; ++i) m[kOps[i].id] = kOps[i].erase ? 0 : kOps[i].letters;
  return m;
}

// The child's file system and where its files go when it ends.
struct Child {
  platform::MemFileSystem mem;
  std::unique_ptr<platform::FaultFileSystem> faults;
  std::string dir;
  platform::CrashMode mode = platform::CrashMode::kKeepAll;
  uint32_t seed = 0;
};
Child* g_child = nullptr;

// Puts the child's files on disk as a power loss at the fault would have left them.
void DumpChild(int) {
  Child& c = *g_child;
  if (c.faults->crashed()) c.mem.Crash(c.mode, c.seed);
  for (const char* name : kFiles) {
    std::string path = c.dir + "/" + name;
    Bytes b;
    if (!c.mem.GetFile(path, b)) continue;
    platform::RemoveFile(path);
    platform::WriteSmallFile(path, b, true);
  }
}

// A death-test matcher that keeps the child's standard error for the test to read.
class Keep : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit Keep(std::string* out) : out_(out) {}
  bool MatchAndExplain(const std::string& s, ::testing::MatchResultListener*) const override {
    *out_ = s;
    return true;
  }
  void DescribeTo(std::ostream* os) const override { *os << "anything (kept)"; }

 private:
  std::string* out_;
};

class Faults : public testing::RecordsDir {
 public:
  void SetUp() override {
    testing::RecordsDir::SetUp();
    Close();
    for (const char* name : kFiles) base_[name] = Read(name);
  }

  // In the child: the files in memory behind the fault injector, the sequence, the dump.
  [[noreturn]] void RunChild(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed) {
    static Child child;
    g_child = &child;
    child.dir = dir_;
    child.mode = mode;
    child.seed = seed;
    for (const char* name : kFiles) child.mem.SetFile(Path(name), base_[name]);
    child.faults = std::make_unique<platform::FaultFileSystem>(&child.mem);
    lio::lioInit(child.faults.get());
    Open();
    console::SetShutdownHook(DumpChild);
    child.faults->Arm(plan);
    for (int i = 0; i < kOpCount; ++i) {
      const Op& op = kOps[i];
      ScreenBuf& b = ScreenBuffer();
      GetRec(b, op.id, 0);
      if (op.erase) {
        EraRec(b);
      } else {
        std::memset(b.text, ' ', 768);
        FillLetters(b, op.letters);
        PutRec(b, true);
      }
      std::fprintf(stderr, "done %d\n", i + 1);
    }
    std::fprintf(stderr, "%s\n", child.faults->fired() ? "fired" : "unfired");
    DumpChild(0);
    std::_Exit(0);
  }

  // Runs the sequence under the plan; false once the plan no longer fires.
  bool Try(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed) {
    for (const char* name : kFiles) {
      platform::RemoveFile(Path(name));
      EXPECT_TRUE(platform::WriteSmallFile(Path(name), base_[name], true).ok());
    }
    std::string err;
    int status = 0;
    EXPECT_EXIT(RunChild(plan, mode, seed), ([&status](int s) { status = s; return true; }),
                ::testing::Matcher<const std::string&>(new Keep(&err)));
    bool exited0 = ::testing::ExitedWithCode(0)(status), exited1 = ::testing::ExitedWithCode(1)(status);
    EXPECT_TRUE(exited0 || exited1) << err;
    int done = 0;
    for (size_t at = err.find("done "); at != std::string::npos; at = err.find("done ", at + 1)) {
      done = std::atoi(err.c_str() + at + 5);
    }
    if (exited0) {
      EXPECT_EQ(done, kOpCount);
    }
    if (exited1) {
      EXPECT_NE(err.find("File I/O error 10"), std::string::npos) << err;
    }

    // Reopen: a refused file, or a sound directory holding every completed save.
    lio::lioInit();
    bool refused = false;
    for (const char* name : kFiles) {
      int slot = lio::lioOpen(Path(name));
      if (slot == lio::kErrModified) {
        refused = true;
      } else {
        EXPECT_GE(slot, 0) << name << " " << lio::lioErrorText(slot);
      }
    }
    lio::lioInit();
    if (!refused) {
      ++sound_;
      DataCheckReport r = CheckDataDir(dir_);
      EXPECT_TRUE(r.ok()) << Describe(r) << err;
      Open();
      ResetScreenRecords();
      std::map<std::string, int> got;
      for (const char* id : kIds) {
        ScreenBuf& b = ScreenBuffer();
        got[id] = GetRec(b, id, 0) ? static_cast<int>(std::string(b.text, 768).find_last_not_of(' ') + 1) : 0;
      }
      Close();
      bool matches = got == ModelAfter(done) || (done < kOpCount && got == ModelAfter(done + 1));
      EXPECT_TRUE(matches) << "after " << done << " steps\n" << err;
    } else {
      ++refused_;
    }
    return err.find("unfired") == std::string::npos;
  }

  std::map<std::string, Bytes> base_;
  int sound_ = 0, refused_ = 0;
};

TEST_F(Faults, AFailureOrCrashAtAnyWriteOrSyncLeavesTheOldOrNewStateOrARefusedFile) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  struct Plan {
    FaultOp op;
    FaultKind kind;
    CrashMode mode;
  } plans[] = {
      {FaultOp::kWrite, FaultKind::kFail, CrashMode::kKeepAll},  {FaultOp::kWrite, FaultKind::kShort, CrashMode::kKeepAll},
      {FaultOp::kSync, FaultKind::kFail, CrashMode::kKeepAll},   {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kKeepAll},
      {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kDropAll}, {FaultOp::kSync, FaultKind::kCrash, CrashMode::kKeepAll},
      {FaultOp::kSync, FaultKind::kCrash, CrashMode::kDropAll},  {FaultOp::kSync, FaultKind::kCrash, CrashMode::kTear},
  };
  int runs = 0;
  for (const Plan& p : plans) {
    uint64_t n = 1;
    for (; n < 400; ++n) {
      SCOPED_TRACE("op " + std::to_string(static_cast<int>(p.op)) + " kind " + std::to_string(static_cast<int>(p.kind)) +
                   " mode " + std::to_string(static_cast<int>(p.mode)) + " n " + std::to_string(n));
      ++runs;
      if (!Try({p.op, n, p.kind}, p.mode, static_cast<uint32_t>(n))) break;
      if (HasFailure()) return;
    }
    EXPECT_LT(n, 400u) << "the sequence ends";
    EXPECT_GT(n, 10u) << "faults fired at many points";
  }
  // Both outcomes occur: faults before a flush leave refused files, others a sound directory.
  EXPECT_GT(sound_, 0);
  EXPECT_GT(refused_, 0);
  std::printf("%d runs: %d sound, %d refused\n", runs, sound_, refused_);
}

}  // namespace
}  // namespace store

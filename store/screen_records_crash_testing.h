// Shared fixture of the crash tests of the screen records: a child process saves and erases
// a fixed sequence of instances under a fault plan (a write or sync that fails, or a "crash"
// that keeps, drops or tears the unsynced writes) and leaves its files as the fault left them.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "platform/file_fault.h"
#include "store/screen_records_testing.h"

namespace store::testing {

inline const char* const kCrashFiles[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName};
inline const char* const kCrashIds[] = {"W010 A", "W010 B", "A010  "};

// One step of the sequence: store `letters` letters under id (0: clear it), or erase it.
struct CrashOp {
  const char* id;
  int letters;
  bool erase;
};
inline const CrashOp kCrashOps[] = {
    {"W010 A", 10, false}, {"W010 B", 500, false}, {"W010 A", 300, false}, {"W010 B", 0, true},
    {"W010 A", 0, false},  {"A010  ", 250, false}, {"W010 B", 20, false},  {"A010  ", 30, false},
};
inline constexpr int kCrashOpCount = sizeof kCrashOps / sizeof kCrashOps[0];

// What every id holds after the first k steps: letters, or 0 when not on file.
inline std::map<std::string, int> CrashModelAfter(int k) {
  std::map<std::string, int> m;
  for (const char* id : kCrashIds) m[id] = 0;
  for (int i = 0; i < k; ++i) m[kCrashOps[i].id] = kCrashOps[i].erase ? 0 : kCrashOps[i].letters;
  return m;
}

// The child's file system and where its files go when it ends.
struct CrashChild {
  platform::MemFileSystem mem;
  std::unique_ptr<platform::FaultFileSystem> faults;
  std::string dir;
  platform::CrashMode mode = platform::CrashMode::kKeepAll;
  uint32_t seed = 0;
};
inline CrashChild* g_crash_child = nullptr;

// Puts the child's files on disk as a power loss at the fault would have left them.
inline void DumpCrashChild(int) {
  CrashChild& c = *g_crash_child;
  if (c.faults->crashed()) c.mem.Crash(c.mode, c.seed);
  for (const char* name : {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName, kLogFileName}) {
    std::string path = c.dir + "/" + name;
    Bytes b;
    if (!c.mem.GetFile(path, b)) continue;
    platform::RemoveFile(path);
    platform::WriteSmallFile(path, b, true);
  }
}

// A death-test matcher that keeps the child's standard error for the test to read.
class KeepOutput : public ::testing::MatcherInterface<const std::string&> {
 public:
  explicit KeepOutput(std::string* out) : out_(out) {}
  bool MatchAndExplain(const std::string& s, ::testing::MatchResultListener*) const override {
    *out_ = s;
    return true;
  }
  void DescribeTo(std::ostream* os) const override { *os << "anything (kept)"; }

 private:
  std::string* out_;
};

// A fault plan without its position: what fails (a write or a sync), how, and what a crash
// keeps of the unsynced writes.
struct CrashPlan {
  platform::FaultOp op;
  platform::FaultKind kind;
  platform::CrashMode mode;
};

// Runs try_one(plan at point n, mode, seed) for n = 1, 2, ... of each plan until it answers
// false (the plan no longer fires) or the test has failed. Returns how many points each plan
// took; a plan still firing at 400 points is a failure.
template <class Try>
std::vector<uint64_t> ForEachFaultPoint(const std::vector<CrashPlan>& plans, Try try_one) {
  std::vector<uint64_t> points;
  for (const CrashPlan& p : plans) {
    uint64_t n = 1;
    for (; n < 400; ++n) {
      SCOPED_TRACE("op " + std::to_string(static_cast<int>(p.op)) + " kind " + std::to_string(static_cast<int>(p.kind)) +
                   " mode " + std::to_string(static_cast<int>(p.mode)) + " n " + std::to_string(n));
      if (!try_one(platform::FaultPlan{p.op, n, p.kind}, p.mode, static_cast<uint32_t>(n))) break;
      if (::testing::Test::HasFailure()) return points;
    }
    EXPECT_LT(n, 400u) << "the sequence ends";
    points.push_back(n);
  }
  return points;
}

class CrashSequence : public RecordsDir {
 public:
  void SetUp() override {
    RecordsDir::SetUp();
    // Return 42 has its taxpayer record and search key, so its screens belong to a return.
    ScreenBuf& t = TaxpayerBuf();
    GetRec(t, sr::kTaxpayerScreenId, 0);
    std::memcpy(t.text, "CRASH ", 6);
    ASSERT_TRUE(PutRec(t, true));
    ASSERT_EQ(lio::lioInsert(Files().TpSF, "CRASH 00042", 42), 42);
    ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
    Close();
    for (const char* name : kCrashFiles) base_[name] = Read(name);
  }

  // In the child: the files in memory behind the fault injector, the sequence, the dump.
  // The steps from group_from on run inside one save group; their "done" lines are printed
  // only once the group has committed.
  [[noreturn]] void RunChild(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed,
                             int group_from) {
    static CrashChild child;
    g_crash_child = &child;
    child.dir = dir_;
    child.mode = mode;
    child.seed = seed;
    for (const char* name : kCrashFiles) child.mem.SetFile(Path(name), base_[name]);
    child.faults = std::make_unique<platform::FaultFileSystem>(&child.mem);
    lio::lioInit(child.faults.get());
    Open();
    if (logged_ && AttachDataLog(dir_) != 0) {
      std::fprintf(stderr, "the log cannot be attached\n");
      std::_Exit(3);
    }
    console::SetShutdownHook(DumpCrashChild);
    child.faults->Arm(plan);
    std::unique_ptr<SaveGroup> group;
    for (int i = 0; i < kCrashOpCount; ++i) {
      if (i == group_from) group = std::make_unique<SaveGroup>();
      const CrashOp& op = kCrashOps[i];
      ScreenBuf& b = ScreenBuffer();
      GetRec(b, op.id, 0);
      if (op.erase) {
        EraRec(b);
      } else {
        std::memset(b.text, ' ', 768);
        FillLetters(b, op.letters);
        PutRec(b, true);
      }
      if (!group) std::fprintf(stderr, "done %d\n", i + 1);
      // Under the log, a pause after every other step checkpoints it, as the program's idle does.
      if (logged_ && !group && i % 2 == 1) lio::lioSyncIdle();
    }
    if (group) {
      group.reset();
      std::fprintf(stderr, "done %d\n", kCrashOpCount);
    }
    std::fprintf(stderr, "%s\n", child.faults->fired() ? "fired" : "unfired");
    DumpCrashChild(0);
    std::_Exit(0);
  }

  // Puts the starting files back, runs the sequence in a child under the plan, and answers
  // how many steps completed; *status and *err get the child's exit status and output.
  int RunSequence(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed, int* status,
                  std::string* err, int group_from = kCrashOpCount) {
    for (const char* name : kCrashFiles) {
      platform::RemoveFile(Path(name));
      EXPECT_TRUE(platform::WriteSmallFile(Path(name), base_[name], true).ok());
    }
    platform::RemoveFile(Path(kLogFileName));
    int st = 0;
    EXPECT_EXIT(RunChild(plan, mode, seed, group_from), ([&st](int s) { st = s; return true; }),
                ::testing::Matcher<const std::string&>(new KeepOutput(err)));
    if (status) *status = st;
    int done = 0;
    for (size_t at = err->find("done "); at != std::string::npos; at = err->find("done ", at + 1)) {
      done = std::atoi(err->c_str() + at + 5);
    }
    return done;
  }

  // Whether any of the four files is refused as left modified; with expect_open every other
  // file must open.
  bool AnyRefused(bool expect_open) {
    lio::lioInit();
    bool refused = false;
    for (const char* name : kCrashFiles) {
      int slot = lio::lioOpen(Path(name));
      if (slot == lio::kErrModified) {
        refused = true;
      } else if (expect_open) {
        EXPECT_GE(slot, 0) << name << " " << lio::lioErrorText(slot);
      }
    }
    lio::lioInit();
    return refused;
  }

  std::map<std::string, Bytes> base_;
  bool logged_ = false;  // the child runs its files under the write-ahead log
};

}  // namespace store::testing

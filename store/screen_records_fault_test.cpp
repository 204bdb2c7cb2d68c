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
#include "store/screen_records_crash_testing.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;
using testing::Describe;
using testing::FillLetters;

class Faults : public testing::CrashSequence {
 public:
  // Runs the sequence under the plan; false once the plan no longer fires.
  bool Try(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed) {
    std::string err;
    int status = 0;
    int done = RunSequence(plan, mode, seed, &status, &err);
    bool exited0 = ::testing::ExitedWithCode(0)(status), exited1 = ::testing::ExitedWithCode(1)(status);
    EXPECT_TRUE(exited0 || exited1) << err;
    if (exited0) {
      EXPECT_EQ(done, testing::kCrashOpCount);
    }
    if (exited1) {
      EXPECT_NE(err.find("File I/O error 10"), std::string::npos) << err;
    }

    // Reopen: a refused file, or a sound directory holding every completed save.
    bool refused = AnyRefused(true);
    if (!refused) {
      ++sound_;
      DataCheckReport r = CheckDataDir(dir_);
      EXPECT_TRUE(r.ok()) << Describe(r) << err;
      Open();
      ResetScreenRecords();
      std::map<std::string, int> got;
      for (const char* id : testing::kCrashIds) {
        ScreenBuf& b = ScreenBuffer();
        got[id] = GetRec(b, id, 0) ? static_cast<int>(std::string(b.text, 768).find_last_not_of(' ') + 1) : 0;
      }
      Close();
      bool matches = got == testing::CrashModelAfter(done) || (done < testing::kCrashOpCount && got == testing::CrashModelAfter(done + 1));
      EXPECT_TRUE(matches) << "after " << done << " steps\n" << err;
    } else {
      ++refused_;
    }
    return err.find("unfired") == std::string::npos;
  }

  int sound_ = 0, refused_ = 0;
};

TEST_F(Faults, AFailureOrCrashAtAnyWriteOrSyncLeavesTheOldOrNewStateOrARefusedFile) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  int runs = 0;
  std::vector<uint64_t> points = testing::ForEachFaultPoint(
      {
          {FaultOp::kWrite, FaultKind::kFail, CrashMode::kKeepAll},  {FaultOp::kWrite, FaultKind::kShort, CrashMode::kKeepAll},
          {FaultOp::kSync, FaultKind::kFail, CrashMode::kKeepAll},   {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kKeepAll},
          {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kDropAll}, {FaultOp::kSync, FaultKind::kCrash, CrashMode::kKeepAll},
          {FaultOp::kSync, FaultKind::kCrash, CrashMode::kDropAll},  {FaultOp::kSync, FaultKind::kCrash, CrashMode::kTear},
      },
      [&](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) {
        ++runs;
        return Try(plan, mode, seed);
      });
  for (uint64_t n : points) EXPECT_GT(n, 10u) << "faults fired at many points";
  // Both outcomes occur: faults before a flush leave refused files, others a sound directory.
  EXPECT_GT(sound_, 0);
  EXPECT_GT(refused_, 0);
  std::printf("%d runs: %d sound, %d refused\n", runs, sound_, refused_);
}

}  // namespace
}  // namespace store

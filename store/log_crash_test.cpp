// The crash sequence under the write-ahead log: a child saves and erases instances under a
// fault plan and leaves its files and its log as the fault (or a power loss at it) left them.
// Bringing the log in must leave a directory whose four files open without a repair, pass the
// check, and hold every completed save and at most the one in progress; a save group is there
// whole or not at all.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "store/check.h"
#include "store/data_files.h"
#include "store/screen_records_crash_testing.h"

namespace store {
namespace {

using testing::Describe;

int Letters(const char* id) {
  ScreenBuf& b = ScreenBuffer();
  if (!GetRec(b, id, 0)) return 0;
  return static_cast<int>(std::string(b.text, 768).find_last_not_of(' ') + 1);
}

class LoggedCrash : public testing::CrashSequence {
 public:
  void SetUp() override {
    testing::CrashSequence::SetUp();
    logged_ = true;
  }

  bool Try(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed,
           int group_from = testing::kCrashOpCount) {
    std::string err;
    int status = 0;
    int done = RunSequence(plan, mode, seed, &status, &err, group_from);
    EXPECT_NE(status, 3 << 8) << err;
    lio::lioInit();
    std::string note;
    bool damaged = false;
    EXPECT_EQ(RecoverDataDir(dir_, &note, &damaged), 0) << note << "\n" << err;
    EXPECT_FALSE(damaged) << note;
    if (!note.empty()) ++recovered_;
    EXPECT_FALSE(AnyRefused(true)) << "a file is refused after the log was brought in\n" << err;
    DataCheckReport c = CheckDataDir(dir_);
    std::erase_if(c.faults, [](const DataFault& f) { return f.of_returns; });
    EXPECT_TRUE(c.ok()) << Describe(c) << err;
    Open();
    ResetScreenRecords();
    std::map<std::string, int> got;
    for (const char* id : testing::kCrashIds) got[id] = Letters(id);
    Close();
    bool matches = got == testing::CrashModelAfter(done);
    // The save in progress (outside a group), or the whole group, may have committed.
    if (done < group_from && done < testing::kCrashOpCount) {
      matches = matches || got == testing::CrashModelAfter(done + 1);
    } else if (done < testing::kCrashOpCount) {
      matches = matches || got == testing::CrashModelAfter(testing::kCrashOpCount);
    }
    EXPECT_TRUE(matches) << "after " << done << " steps: W010A " << got["W010 A"] << " W010B " << got["W010 B"]
                         << " A010 " << got["A010  "] << "\n"
                         << err;
    ++runs_;
    return err.find("unfired") == std::string::npos;
  }

  int runs_ = 0;
  int recovered_ = 0;
};

TEST_F(LoggedCrash, EveryFaultOrCrashOpensWithoutRepairHoldingEveryCompletedSave) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  testing::ForEachFaultPoint(
      {
          {FaultOp::kWrite, FaultKind::kFail, CrashMode::kKeepAll},  {FaultOp::kSync, FaultKind::kFail, CrashMode::kKeepAll},
          {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kKeepAll}, {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kDropAll},
          {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kTear},    {FaultOp::kSync, FaultKind::kCrash, CrashMode::kKeepAll},
          {FaultOp::kSync, FaultKind::kCrash, CrashMode::kDropAll},  {FaultOp::kSync, FaultKind::kCrash, CrashMode::kTear},
      },
      [this](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) { return Try(plan, mode, seed); });
  EXPECT_GT(runs_, 100);
  EXPECT_GT(recovered_, 20) << "the log was rarely left with groups to bring in";
  std::printf("%d crash runs, %d with groups brought in from the log\n", runs_, recovered_);
}

TEST_F(LoggedCrash, ASaveGroupIsThereWholeOrNotAtAll) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  std::vector<testing::CrashPlan> plans;
  for (CrashMode mode : {CrashMode::kKeepAll, CrashMode::kDropAll, CrashMode::kTear}) {
    for (FaultOp op : {FaultOp::kWrite, FaultOp::kSync}) plans.push_back({op, FaultKind::kCrash, mode});
  }
  testing::ForEachFaultPoint(plans, [&](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) {
    return Try(plan, mode, seed, 3);
  });
  EXPECT_GT(runs_, 10);
}

}  // namespace
}  // namespace store

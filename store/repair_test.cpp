// Tests of the data-directory repair: a crash at every write or sync of a sequence of saves
// followed by the repair of the refused files, and plain damage (a key file deleted, a wrong
// search key, a flipped byte, a modified flag) repaired back to a directory that checks.
#include "store/repair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "console/boxes.h"
#include "platform/file_fault.h"
#include "store/screen_records_crash_testing.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace store {
namespace {

using testing::Bytes;
using testing::Describe;
using testing::FillLetters;
using testing::SetText;


std::string Lines(const RepairReport& r) {
  std::string s;
  for (const auto& l : r.lines) s += "  " + l + "\n";
  return s;
}

// The letters stored under an instance of return 42 (0: not on file).
int Letters(const char* id, int instance = 0) {
  ScreenBuf& b = ScreenBuffer();
  if (!GetRec(b, id, instance)) return 0;
  return static_cast<int>(std::string(b.text, 768).find_last_not_of(' ') + 1);
}

class Repairs : public testing::RecordsDir {
 public:
  // Stores letters under an instance of the current return.
  void Store(const char* id, int instance, int letters) {
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, id, instance);
    std::memset(b.text, ' ', 768);
    FillLetters(b, letters);
    ASSERT_TRUE(PutRec(b, true));
  }
  // A return with a taxpayer record holding the search key, and its search-file key.
  void Taxpayer(int32_t reference, const std::string& search) {
    Nav().reference = reference;
    ScreenBuf& t = TaxpayerBuf();
    GetRec(t, sr::kTaxpayerScreenId, 0);
    std::memset(t.text, ' ', 512);
    SetText(t, 0, search);
    ASSERT_TRUE(PutRec(t, true));
    std::string key = search + std::string(6 - search.size(), ' ');
    char ref[8];
    std::snprintf(ref, sizeof ref, "%05d", static_cast<int>(reference));
    ASSERT_EQ(lio::lioInsert(Files().TpSF, key + ref, reference), reference);
    ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
  }
  RepairReport RunRepair() {
    Close();
    lio::lioInit();
    RepairReport r = RepairDataDir(dir_);
    return r;
  }
};

// Three returns: 41 SMITH, 42 JONES with three instances (two W-2s), 43 BROWN.
void Populate(Repairs& t) {
  t.Taxpayer(41, "SMITH");
  t.Store("W010 A", 0, 30);
  t.Taxpayer(43, "BROWN");
  t.Store("A010  ", 0, 600);
  t.Taxpayer(42, "JONES");
  t.Store("W010 A", 0, 10);
  t.Store("W010 C", 0, 500);
  t.Store("A010  ", 0, 250);
}

TEST_F(Repairs, DamagedFilesAreRebuiltFromTheRecords) {
  struct Case {
    const char* name;
    void (*damage)(Repairs&);
    // Expected afterwards: the letters of return 42's instances and return 41's W010A.
    int w0, w1, scha, smith_w0;
    int dropped;
    const char* line;  // a line the report must hold
    char status = ' ';  // return 42's calculation status afterwards ("C": calculate again)
  } cases[] = {
      {"the screen key file deleted",
       [](Repairs& t) { ASSERT_TRUE(platform::RemoveFile(t.Path(kScreenKeyName)).ok()); }, 10, 500, 250, 30, 0,
       "T91SC.KEY is missing or unreadable", 'C'},
      {"a wrong search key",
       [](Repairs& t) {
         t.Open();
         ASSERT_EQ(lio::lioDelete(Files().TpSF, "JONES 00042"), 42);
         ASSERT_EQ(lio::lioInsert(Files().TpSF, "JONEX 00042", 42), 42);
         t.Close();
       },
       10, 500, 250, 30, 0, "T91PT.SCH: 3 returns and the two end keys"},
      {"a flipped byte in the second record of an instance",
       [](Repairs& t) {
         t.Open();
         ScreenBuf& b = ScreenBuffer();
         Nav().reference = 42;
         ASSERT_EQ(GetRec(b, "W010 C", 0), 1);
         int32_t second = b.Nextp[1];
         t.Damage(second, [](uint8_t* rec) { rec[100] ^= 0x01; }, false);
         t.Close();
       },
       10, 0, 250, 30, 1, "instance \"00042W010 C0000\" dropped: record", 'C'},
      {"the data file's modified flag",
       [](Repairs& t) {
         Bytes b = t.Read(kScreenDataName);
         b[lio::fmt::kOffModified] = 1;
         t.Write(kScreenDataName, b);
       },
       10, 500, 250, 30, 0, "8 instances kept"},
      {"the preparer file's modified flag",
       [](Repairs& t) {
         Bytes b = t.Read(kPreparerFileName);
         b[lio::fmt::kOffModified] = 1;
         t.Write(kPreparerFileName, b);
       },
       10, 500, 250, 30, 0, "modified flag is cleared"},
      {"a save group cut short after a rewrite moved its key: old and new chain both whole",
       [](Repairs& t) {
         t.Open();
         Nav().reference = 42;
         std::map<const char*, Bytes> left;
         {
           SaveGroup g;
           t.Store("W010 A", 0, 70);
           t.Store("W010 D", 0, 5);  // a new instance: its key is inserted, the tree changes
           for (const char* name : testing::kCrashFiles) left[name] = t.Read(name);
         }
         t.Close();
         for (const auto& [name, bytes] : left) t.Write(name, bytes);
       },
       70, 500, 250, 30, 1, "an older or unfinished copy", 'C'},
      {"a damaged instance digit in a storage key",
       [](Repairs& t) {
         Bytes k = t.Read(kScreenKeyName);
         std::string all(k.begin(), k.end());
         size_t at = all.find("00042W010 A0000");
         ASSERT_NE(at, std::string::npos);
         k[at + 13] = '2';
         t.Write(kScreenKeyName, k);
       },
       10, 500, 250, 30, 0, "kept as \"00042W010 A0000\"", 'C'},
      {"screens of a return without a trace of its taxpayer record",
       [](Repairs& t) {
         t.Open();
         Nav().reference = 44;
         t.Store("W010 A", 0, 15);
         t.Close();
       },
       10, 500, 250, 30, 1, "return 00044: 1 stored screen without a taxpayer record removed"},
      {"a taxpayer record whose key is gone while its chain is whole",
       [](Repairs& t) {
         t.Open();
         ASSERT_GT(lio::lioDelete(Files().ScKF, "000420010  0000"), 0);
         ASSERT_EQ(lio::lioFlush(Files().ScKF), 0);
         t.Close();
       },
       10, 500, 250, 30, 0, "return 00042: its 3 stored screens keep the whole taxpayer record at record", 'C'},
      {"a taxpayer record that fails its CRC",
       [](Repairs& t) {
         t.Open();
         Nav().reference = 42;
         ASSERT_EQ(GetRec(TaxpayerBuf(), sr::kTaxpayerScreenId, 0), 1);
         int32_t first = TaxpayerBuf().Nextp[0];
         t.Damage(first, [](uint8_t* rec) { rec[40] ^= 0x01; }, false);
         t.Close();
       },
       10, 500, 250, 30, 1, "return 00042: its taxpayer record cannot be read; its 3 stored screens are kept", 'C'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Populate(*this);
    Close();
    c.damage(*this);
    if (HasFailure()) return;
    EXPECT_FALSE(CheckDataDir(dir_).ok()) << "the damage shows";
    RepairReport r = RunRepair();
    EXPECT_TRUE(r.ok) << Lines(r);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(r.dropped, c.dropped) << Lines(r);
    EXPECT_NE(Lines(r).find(c.line), std::string::npos) << Lines(r);
    DataCheckReport check = CheckDataDir(dir_);
    EXPECT_TRUE(check.ok()) << Describe(check);
    EXPECT_EQ(check.returns, 3);
    EXPECT_TRUE(platform::FileExists(Path(kScreenDataName) + r.backup_suffix));
    Open();
    ResetScreenRecords();
    Nav().reference = 42;
    EXPECT_EQ(Letters("W010 A", 0), c.w0);
    EXPECT_EQ(Letters("W010 C", 0), c.w1);
    EXPECT_EQ(Letters("A010  ", 0), c.scha);
    Nav().reference = 41;
    EXPECT_EQ(Letters("W010 A", 0), c.smith_w0);
    Nav().reference = 43;
    EXPECT_EQ(Letters("A010  ", 0), 600);
    EXPECT_EQ(lio::lioSearch(Files().TpSF, "JONES 00042"), 42);
    Nav().reference = 42;
    ASSERT_EQ(GetRec(TaxpayerBuf(), sr::kTaxpayerScreenId, 0), 1);
    EXPECT_EQ(TaxpayerBuf().text[tp::kCalcStatus], c.status);
    EXPECT_EQ(std::string(TaxpayerBuf().text, 6), "JONES ");
    // The repaired directory takes further saves.
    Nav().reference = 42;
    Store("W010 B", 0, 40);
    Close();
    EXPECT_TRUE(CheckDataDir(dir_).ok());
  }
}

// A return the repair changed may hold data newer than its calculation, so it waits for CALC
// again (and prints nothing stale); a return the repair did not change keeps its status.
TEST_F(Repairs, OnlyTheReturnsTheRepairChangedAreMarkedForCalculation) {
  Populate(*this);
  // Return 43 already waits for its calculation.
  Nav().reference = 43;
  ASSERT_EQ(GetRec(TaxpayerBuf(), sr::kTaxpayerScreenId, 0), 1);
  TaxpayerBuf().text[tp::kCalcStatus] = 'C';
  ASSERT_TRUE(PutRec(TaxpayerBuf(), true));
  // Return 41's W-2 fails its CRC: the repair drops it, and 43's Schedule A likewise.
  for (auto [reference, id] : {std::pair<int32_t, const char*>{41, "W010 A"}, {43, "A010  "}}) {
    Nav().reference = reference;
    ASSERT_EQ(GetRec(ScreenBuffer(), id, 0), 1);
    Damage(ScreenBuffer().Nextp[0], [](uint8_t* rec) { rec[60] ^= 0x20; }, false);
  }
  Close();
  RepairReport r = RunRepair();
  ASSERT_TRUE(r.ok) << Lines(r);
  EXPECT_EQ(r.dropped, 2) << Lines(r);
  const std::string lines = Lines(r);
  EXPECT_NE(lines.find("return 00041: marked to be calculated again"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("return 00042: marked"), std::string::npos) << lines;
  EXPECT_EQ(lines.find("return 00043: marked"), std::string::npos) << lines;
  Open();
  ResetScreenRecords();
  const std::pair<int32_t, char> expected[] = {{41, 'C'}, {42, ' '}, {43, 'C'}};
  for (const auto& [reference, status] : expected) {
    SCOPED_TRACE(reference);
    Nav().reference = reference;
    ASSERT_EQ(GetRec(TaxpayerBuf(), sr::kTaxpayerScreenId, 0), 1);
    EXPECT_EQ(TaxpayerBuf().text[tp::kCalcStatus], status);
  }
  Nav().reference = 41;
  EXPECT_EQ(Letters("W010 A", 0), 0);
  Nav().reference = 42;
  EXPECT_EQ(Letters("W010 C", 0), 500);
}

TEST_F(Repairs, ASoundDirectoryIsLeftAlone) {
  Populate(*this);
  Close();
  Bytes before = Read(kScreenKeyName);
  RepairReport r = RunRepair();
  EXPECT_TRUE(r.ok) << Lines(r);
  EXPECT_FALSE(r.changed);
  EXPECT_NE(Lines(r).find("nothing to repair"), std::string::npos) << Lines(r);
  EXPECT_EQ(Read(kScreenKeyName), before);
  EXPECT_FALSE(platform::FileExists(Path(kScreenKeyName) + ".bad-1"));
}

TEST_F(Repairs, RecordsBeyondRepairAreReportedAndNothingIsChanged) {
  Populate(*this);
  Close();
  // A preparer file cut to its header, the data file's flag set.
  Bytes p = Read(kPreparerFileName);
  p.resize(lio::fmt::kHeaderSize);
  platform::RemoveFile(Path(kPreparerFileName));
  ASSERT_TRUE(platform::WriteSmallFile(Path(kPreparerFileName), p, true).ok());
  Bytes d = Read(kScreenDataName);
  d[lio::fmt::kOffModified] = 1;
  Write(kScreenDataName, d);
  RepairReport r = RunRepair();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.changed);
  EXPECT_NE(Lines(r).find("T91PR.DAT is damaged beyond its modified flag"), std::string::npos) << Lines(r);
  EXPECT_EQ(Read(kScreenDataName), d);
}

// The crash sequence: the child saves under a fault plan and leaves its files as a power loss
// would; the parent repairs a refused directory and compares it with the saves that completed.
class CrashRepairs : public testing::CrashSequence {
 public:
  // Runs the sequence under the plan, repairs a refused result; false once the plan no longer fires.
  bool Try(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed,
           int group_from = testing::kCrashOpCount) {
    std::string err;
    int done = RunSequence(plan, mode, seed, nullptr, &err, group_from);
    bool refused = AnyRefused(false);
    if (refused) {
      for (const char* name : testing::kCrashFiles) platform::RemoveFile(Path(name) + ".bad-1");
      ++repaired_;
      RepairReport r = RepairDataDir(dir_);
      EXPECT_TRUE(r.ok) << Lines(r) << err;
      DataCheckReport c = CheckDataDir(dir_);
      EXPECT_TRUE(c.ok()) << Describe(c) << Lines(r);
      Open();
      ResetScreenRecords();
      std::map<std::string, int> got;
      for (const char* id : testing::kCrashIds) got[id] = Letters(id);
      Close();
      // Every completed save is there; the instance of the save in progress holds its old or
      // new contents: a rewrite goes to a new chain and the old one is released only once the
      // new one is on disk, so a crash never leaves an instance without a whole chain.
      bool matches = got == testing::CrashModelAfter(done);
      if (done < group_from) {
        if (done < testing::kCrashOpCount) matches = matches || got == testing::CrashModelAfter(done + 1);
      } else if (done < testing::kCrashOpCount) {
        // A crash inside a save group: each instance holds one of the states the group's
        // steps gave it.
        matches = true;
        for (const char* id : testing::kCrashIds) {
          bool one = false;
          for (int k = done; k <= testing::kCrashOpCount; ++k) one |= got[id] == testing::CrashModelAfter(k)[id];
          matches &= one;
        }
      }
      EXPECT_TRUE(matches) << "after " << done << " steps: W010A " << got["W010 A"] << " W010B " << got["W010 B"]
                           << " A010 " << got["A010  "] << "\n"
                           << Lines(r) << err;
    }
    return err.find("unfired") == std::string::npos;
  }

  int repaired_ = 0;
};

TEST_F(CrashRepairs, EveryRefusedDirectoryIsRepairedWithEveryCompletedSave) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  testing::ForEachFaultPoint(
      {
          {FaultOp::kWrite, FaultKind::kFail, CrashMode::kKeepAll},  {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kKeepAll},
          {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kDropAll}, {FaultOp::kSync, FaultKind::kCrash, CrashMode::kKeepAll},
          {FaultOp::kSync, FaultKind::kCrash, CrashMode::kDropAll},  {FaultOp::kSync, FaultKind::kCrash, CrashMode::kTear},
          {FaultOp::kWrite, FaultKind::kCrash, CrashMode::kTear},
      },
      [this](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) { return Try(plan, mode, seed); });
  EXPECT_GT(repaired_, 20) << "many crash points left refused files";
  std::printf("%d refused directories repaired\n", repaired_);
}

TEST_F(CrashRepairs, ACrashInsideASaveGroupIsRepairedToStatesOfItsSteps) {
  using platform::CrashMode;
  using platform::FaultKind;
  using platform::FaultOp;
  const int group_from = 3;  // steps 4..8 in one group: an erase, a clearing, new and rewritten instances
  std::vector<testing::CrashPlan> plans;
  for (CrashMode mode : {CrashMode::kKeepAll, CrashMode::kDropAll, CrashMode::kTear}) {
    for (FaultOp op : {FaultOp::kWrite, FaultOp::kSync}) plans.push_back({op, FaultKind::kCrash, mode});
  }
  testing::ForEachFaultPoint(plans, [&](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) {
    return Try(plan, mode, seed, group_from);
  });
  EXPECT_GT(repaired_, 10);
  std::printf("%d refused directories repaired\n", repaired_);
}

}  // namespace
}  // namespace store

// The write-ahead log: a commit costs one sync and leaves the files untouched until a
// checkpoint; files kept under the log end byte-identical to files written without it; a
// crash or failure at every write and sync of a run of commits and checkpoints leaves files
// that open after recovery, pass the integrity check and hold every acknowledged commit (and
// at most the one in flight); a torn tail is dropped, a damaged committed group is reported
// and not applied, and a log that does not belong to the files writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using platform::CrashMode;
using platform::FaultKind;
using platform::FaultOp;
using testing::Describe;
using testing::KeysOf;

constexpr char kLog[] = "w.log";
using Model = std::map<std::string, uint8_t>;  // key -> the byte its record is filled with

// Saves over a record file and a key file, each ended by a commit: new keys with a record,
// rewrites in place, a record swapped for a new one (copy on write), deletions with the free.
class Workload {
 public:
  Workload(int d, int k) : d_(d), k_(k) {}

  // One save; false when a call failed.
  bool Save(int i) {
    char key[8];
    std::snprintf(key, sizeof key, "S%03d", (i * 7) % 23);
    const uint8_t fill = static_cast<uint8_t>(i + 1);
    uint8_t rec[256];
    std::memset(rec, fill, sizeof rec);
    int32_t r = lioSearch(k_, key);
    if (r < 0) return false;
    if (r == 0) {
      r = lioAvl(d_);
      if (r < 0 || lioWrite(d_, r, rec) != 0 || lioInsert(k_, key, r) != r) return false;
      model_[key] = fill;
    } else if (i % 5 == 0) {
      if (lioDelete(k_, key) != r || lioFree(d_, r) != 0) return false;
      model_.erase(key);
    } else if (i % 3 == 0) {
      int32_t n = lioAvl(d_);
      if (n < 0 || lioWrite(d_, n, rec) != 0 || lioReplace(k_, key, n) != r || lioFree(d_, r) != 0) return false;
      model_[key] = fill;
    } else {
      if (lioWrite(d_, r, rec) != 0) return false;
      model_[key] = fill;
    }
    return lioFlush(d_) == 0 && lioFlush(k_) == 0;
  }
  const Model& model() const { return model_; }

 private:
  int d_, k_;
  Model model_;
};

// What the two files hold, read through a fresh open; empty optional-like flag on failure.
bool ReadBack(platform::FileSystem* fs, Model& out, std::string& why) {
  out.clear();
  int d = lioOpen("s.dat"), k = lioOpen("s.key");
  if (d < 0 || k < 0) {
    why = "open gave " + std::to_string(d) + " / " + std::to_string(k);
    return false;
  }
  CheckReport rd = CheckFile("s.dat", {}, fs), rk = CheckFile("s.key", {}, fs);
  if (!rd.ok() || !rk.ok()) {
    why = "check:\n" + Describe(rd) + Describe(rk);
    return false;
  }
  uint8_t rec[256];
  for (const auto& [key, value] : KeysOf(rk)) {
    if (lioRead(d, value, rec) != 0) {
      why = "read of " + key;
      return false;
    }
    out[key] = rec[0];
  }
  lioClose(d);
  lioClose(k);
  return true;
}

void Create(platform::FileSystem* fs) {
  lioInit(fs);
  ASSERT_EQ(lioCreate("s.dat", 256, kKindRecord), 0);
  ASSERT_EQ(lioCreate("s.key", 15, kKindKey), 0);
}

void OpenLogged(int* d, int* k) {
  *d = lioOpen("s.dat");
  *k = lioOpen("s.key");
  ASSERT_GE(*d, 0);
  ASSERT_GE(*k, 0);
  int slots[] = {*d, *k};
  ASSERT_EQ(lioLogAttach(kLog, slots, 2), 0);
}

TEST(Log, CommitCostsOneSyncAndTheFilesWaitForTheCheckpoint) {
  platform::MemFileSystem mem;
  platform::FaultFileSystem fs(&mem);
  Create(&fs);
  int d, k;
  OpenLogged(&d, &k);
  std::vector<uint8_t> dat0, key0;
  mem.GetFile("s.dat", dat0);
  mem.GetFile("s.key", key0);
  Workload w(d, k);
  fs.Arm({FaultOp::kSync, 1u << 30, FaultKind::kFail, false});
  for (int i = 0; i < 40; ++i) {
    uint64_t before = fs.count(FaultOp::kSync);
    ASSERT_TRUE(w.Save(i)) << i;
    ASSERT_EQ(fs.count(FaultOp::kSync) - before, 1u) << "save " << i;
  }
  std::vector<uint8_t> dat, key;
  mem.GetFile("s.dat", dat);
  mem.GetFile("s.key", key);
  EXPECT_EQ(dat, dat0) << "a commit wrote into the data file";
  EXPECT_EQ(key, key0) << "a commit wrote into the key file";
  EXPECT_GT(lioLogSize(), 0);
  ASSERT_EQ(lioCheckpoint(), 0);
  EXPECT_EQ(lioLogSize(), 0);
  std::vector<uint8_t> log;
  ASSERT_TRUE(mem.GetFile(kLog, log));
  EXPECT_TRUE(log.empty());
  // The files are whole and clean now, with the log empty: a reader without the log agrees.
  lioInit(&mem);
  Model back;
  std::string why;
  ASSERT_TRUE(ReadBack(&mem, back, why)) << why;
  EXPECT_EQ(back, w.model());
}

TEST(Log, FilesEndByteIdenticalToFilesWrittenWithoutIt) {
  std::vector<uint8_t> plain[2], logged[2];
  for (bool use_log : {false, true}) {
    platform::MemFileSystem mem;
    Create(&mem);
    int d = lioOpen("s.dat"), k = lioOpen("s.key");
    if (use_log) {
      int slots[] = {d, k};
      ASSERT_EQ(lioLogAttach(kLog, slots, 2), 0);
    }
    Workload w(d, k);
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(w.Save(i)) << i;
      if (use_log && i % 37 == 0) {
        ASSERT_EQ(lioCheckpoint(), 0);
      }
    }
    ASSERT_EQ(lioClose(d), 0);
    ASSERT_EQ(lioClose(k), 0);
    std::vector<uint8_t>* out = use_log ? logged : plain;
    mem.GetFile("s.dat", out[0]);
    mem.GetFile("s.key", out[1]);
    lioInit(nullptr);
  }
  EXPECT_EQ(logged[0], plain[0]) << "data file";
  EXPECT_EQ(logged[1], plain[1]) << "key file";
}

struct Variant {
  FaultOp op;
  FaultKind kind;
  bool persistent;
  CrashMode crash;
  const char* name;
};

const Variant kVariants[] = {
    {FaultOp::kWrite, FaultKind::kFail, false, CrashMode::kKeepAll, "write fails once"},
    {FaultOp::kWrite, FaultKind::kShort, false, CrashMode::kKeepAll, "write stops short"},
    {FaultOp::kSync, FaultKind::kFail, false, CrashMode::kKeepAll, "sync fails once"},
    {FaultOp::kSync, FaultKind::kFail, true, CrashMode::kKeepAll, "syncs fail from then on"},
    {FaultOp::kRead, FaultKind::kFail, false, CrashMode::kKeepAll, "read fails"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kKeepAll, "crash at a write, all kept"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kDropAll, "crash at a write, unsynced dropped"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kTear, "crash at a write, torn"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kKeepAll, "crash at a sync, all kept"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kDropAll, "crash at a sync, unsynced dropped"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kTear, "crash at a sync, torn"},
};

TEST(Log, EveryAcknowledgedCommitSurvivesAFaultOrCrashAtAnyWriteOrSync) {
  constexpr int kSaves = 24;
  // The model after each number of commits, from a run without faults.
  std::vector<Model> after(1);
  {
    platform::MemFileSystem mem;
    Create(&mem);
    int d, k;
    OpenLogged(&d, &k);
    Workload w(d, k);
    for (int i = 0; i < kSaves; ++i) {
      ASSERT_TRUE(w.Save(i));
      after.push_back(w.model());
    }
    lioInit(nullptr);
  }
  int runs = 0;
  for (const Variant& v : kVariants) {
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(v.name) + ", n = " + std::to_string(n));
      platform::MemFileSystem mem;
      platform::FaultFileSystem fs(&mem);
      Create(&fs);
      int d, k;
      OpenLogged(&d, &k);
      Workload w(d, k);
      fs.Arm({v.op, n, v.kind, v.persistent});
      int acknowledged = 0;
      bool ok = true;
      for (int i = 0; i < kSaves && ok; ++i) {
        ok = w.Save(i);
        // A checkpoint every fifth save; its failure ends the run like a failed save, with
        // the save before it acknowledged.
        if (ok) acknowledged = i + 1;
        if (ok && i % 5 == 4) ok = lioCheckpoint() == 0;
      }
      const bool fired = fs.fired();
      if (fired && v.kind == FaultKind::kCrash) {
        mem.Crash(v.crash, static_cast<uint32_t>(n));
      } else {
        lioClose(d);  // the fatal path closes the files; a failed file is left as it is
        lioClose(k);
      }
      fs.Disarm();
      lioInit(&mem);
      ++runs;
      // A program without the log sees each file refused or whole, never half checkpointed.
      for (const char* name : {"s.dat", "s.key"}) {
        int slot = lioOpen(name);
        ASSERT_TRUE(slot == kErrModified || slot >= 0) << name << " opened with " << slot;
        if (slot >= 0) {
          CheckReport r = CheckFile(name, {}, &mem);
          ASSERT_TRUE(r.ok()) << name << ", read without the log:\n" << Describe(r);
        }
      }
      lioInit(&mem);
      LioRecovery rec;
      ASSERT_EQ(lioRecover(kLog, "", &rec), 0) << rec.message;
      ASSERT_FALSE(rec.damaged) << rec.message;
      Model back;
      std::string why;
      ASSERT_TRUE(ReadBack(&mem, back, why)) << why;
      const bool in_flight = acknowledged < kSaves && back == after[static_cast<size_t>(acknowledged) + 1];
      ASSERT_TRUE(back == after[static_cast<size_t>(acknowledged)] || in_flight)
          << "acknowledged " << acknowledged << " commits, the files hold " << back.size() << " keys";
      lioInit(nullptr);
      if (!fired) break;
    }
  }
  EXPECT_GT(runs, 300);
  std::printf("%d runs with a fault or crash\n", runs);
}

// Three commits left in the log by a process that died before any checkpoint.
class LeftLog : public ::testing::Test {
 protected:
  void SetUp() override {
    Create(&mem_);
    int d, k;
    OpenLogged(&d, &k);
    Workload w(d, k);
    after_.push_back(w.model());
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(w.Save(i * 4 + 1));
      after_.push_back(w.model());
    }
    lioInit(&mem_);  // dropped without a checkpoint
    ASSERT_TRUE(mem_.GetFile(kLog, log_));
    ASSERT_FALSE(log_.empty());
  }
  void TearDown() override { lioInit(nullptr); }

  // Offsets of the commit frames' ends, found by reading the log as the recovery does.
  std::vector<size_t> GroupEnds() {
    std::vector<size_t> ends;
    for (size_t at = 0; at + 24 <= log_.size(); ++at) {
      if (log_[at] == 3 && at + 32 <= log_.size() && GetLE32(log_.data() + at + 8) == 8 &&
          GetLE32(log_.data() + at + 24) == static_cast<int32_t>(ends.size() + 1)) {
        ends.push_back(at + 32);
      }
    }
    return ends;
  }

  platform::MemFileSystem mem_;
  std::vector<Model> after_;
  std::vector<uint8_t> log_;
};

TEST_F(LeftLog, EveryCommittedGroupIsAppliedAtRecovery) {
  {
    // Nothing of the commits reached the data file: it still holds no record.
    int d = lioOpen("s.dat");
    ASSERT_GE(d, 0);
    LioInfo info;
    ASSERT_EQ(lioStat(d, info), 0);
    EXPECT_EQ(info.in_use, 0);
    lioInit(&mem_);
  }
  LioRecovery rec;
  ASSERT_EQ(lioRecover(kLog, "", &rec), 0);
  EXPECT_EQ(rec.groups, 3);
  EXPECT_EQ(rec.files, 2);
  EXPECT_FALSE(rec.tail_dropped);
  Model back;
  std::string why;
  ASSERT_TRUE(ReadBack(&mem_, back, why)) << why;
  EXPECT_EQ(back, after_[3]);
  std::vector<uint8_t> log;
  mem_.GetFile(kLog, log);
  EXPECT_TRUE(log.empty());
}

TEST_F(LeftLog, ATornLastGroupIsDropped) {
  std::vector<size_t> ends = GroupEnds();
  ASSERT_EQ(ends.size(), 3u);
  for (size_t cut : {ends[2] - 1, ends[1] + 30, ends[1] + 1}) {
    SCOPED_TRACE("log cut to " + std::to_string(cut) + " bytes");
    platform::MemFileSystem copy;
    std::vector<uint8_t> b;
    for (const char* name : {"s.dat", "s.key"}) {
      mem_.GetFile(name, b);
      copy.SetFile(name, b);
    }
    copy.SetFile(kLog, std::vector<uint8_t>(log_.begin(), log_.begin() + static_cast<long>(cut)));
    lioInit(&copy);
    LioRecovery rec;
    ASSERT_EQ(lioRecover(kLog, "", &rec), 0) << rec.message;
    EXPECT_TRUE(rec.tail_dropped);
    EXPECT_FALSE(rec.damaged);
    EXPECT_EQ(rec.groups, 2);
    Model back;
    std::string why;
    ASSERT_TRUE(ReadBack(&copy, back, why)) << why;
    EXPECT_EQ(back, after_[2]);
  }
}

TEST_F(LeftLog, ADamagedCommittedGroupIsReportedAndNotApplied) {
  std::vector<size_t> ends = GroupEnds();
  ASSERT_EQ(ends.size(), 3u);
  for (size_t flip : {ends[0] + 24 + 10, ends[0] + 5, ends[1] - 3}) {
    SCOPED_TRACE("byte " + std::to_string(flip) + " flipped");
    platform::MemFileSystem copy;
    std::vector<uint8_t> b;
    for (const char* name : {"s.dat", "s.key"}) {
      mem_.GetFile(name, b);
      copy.SetFile(name, b);
    }
    std::vector<uint8_t> damaged = log_;
    damaged[flip] ^= 0x40;
    copy.SetFile(kLog, damaged);
    lioInit(&copy);
    LioRecovery rec;
    ASSERT_EQ(lioRecover(kLog, "", &rec), 0) << rec.message;
    EXPECT_TRUE(rec.damaged) << rec.message;
    EXPECT_EQ(rec.groups, 1);
    EXPECT_NE(rec.message.find("damaged"), std::string::npos) << rec.message;
    std::vector<uint8_t> kept;
    ASSERT_TRUE(copy.GetFile(rec.damaged_path, kept));
    EXPECT_EQ(kept, damaged);
    Model back;
    std::string why;
    ASSERT_TRUE(ReadBack(&copy, back, why)) << why;
    EXPECT_EQ(back, after_[1]);
  }
}

TEST_F(LeftLog, ALogThatDoesNotBelongToTheFilesWritesNothing) {
  // Another program changed the data file after the log was left behind.
  std::vector<uint8_t> dat;
  mem_.GetFile("s.dat", dat);
  dat[fmt::kOffInUse] ^= 1;
  mem_.SetFile("s.dat", dat);
  std::vector<uint8_t> key;
  mem_.GetFile("s.key", key);
  LioRecovery rec;
  EXPECT_EQ(lioRecover(kLog, "", &rec), kErrCorrupt);
  EXPECT_NE(rec.message.find("does not belong to s.dat"), std::string::npos) << rec.message;
  std::vector<uint8_t> dat2, key2, log2;
  mem_.GetFile("s.dat", dat2);
  mem_.GetFile("s.key", key2);
  mem_.GetFile(kLog, log2);
  EXPECT_EQ(dat2, dat);
  EXPECT_EQ(key2, key);
  EXPECT_EQ(log2, log_);
  // A dry run judges the same without writing.
  EXPECT_EQ(lioRecover(kLog, "", &rec, false), kErrCorrupt);
}

TEST(Log, AttachRefusesALogStillHoldingGroups) {
  platform::MemFileSystem mem;
  Create(&mem);
  int d, k;
  OpenLogged(&d, &k);
  Workload w(d, k);
  ASSERT_TRUE(w.Save(1));
  lioInit(&mem);
  d = lioOpen("s.dat");
  k = lioOpen("s.key");
  int slots[] = {d, k};
  EXPECT_EQ(lioLogAttach(kLog, slots, 2), kErrModified);
  lioInit(nullptr);
}

}  // namespace
}  // namespace lio

// Fault injection by countdown: over a sequence of flushed inserts and deletes (key file) and of
// hand-outs, writes and frees (record file), fail, cut short or crash at the n-th read, write
// or sync for every n. After each run the reopened file is either refused as left modified, or
// passes the integrity check and holds every operation that returned (and at most the one
// that was cut off). It never opens silently wrong. A crash after a flush and before its clean
// header is synced leaves the file complete or refused; the same after lioSyncHeader or
// lioClose leaves it complete. A save to two files costs 4 syncs and survives a crash at every
// write and sync.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <cstdio>
#include <random>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using platform::CrashMode;
using platform::FaultKind;
using platform::FaultOp;
using platform::FaultPlan;
using testing::Describe;
using testing::KeysOf;

struct Variant {
  FaultOp op;
  FaultKind kind;
  bool persistent;
  CrashMode crash;  // for kCrash
  const char* name;
};

const Variant kVariants[] = {
    {FaultOp::kWrite, FaultKind::kFail, false, CrashMode::kKeepAll, "write fails once"},
    {FaultOp::kWrite, FaultKind::kFail, true, CrashMode::kKeepAll, "writes fail from then on"},
    {FaultOp::kWrite, FaultKind::kShort, false, CrashMode::kKeepAll, "write stops short"},
    {FaultOp::kSync, FaultKind::kFail, false, CrashMode::kKeepAll, "sync fails once"},
    {FaultOp::kSync, FaultKind::kFail, true, CrashMode::kKeepAll, "syncs fail from then on"},
    {FaultOp::kRead, FaultKind::kFail, false, CrashMode::kKeepAll, "read fails"},
    {FaultOp::kRead, FaultKind::kShort, true, CrashMode::kKeepAll, "reads stop short"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kKeepAll, "crash at a write, all kept"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kDropAll, "crash at a write, unsynced dropped"},
    {FaultOp::kWrite, FaultKind::kCrash, false, CrashMode::kTear, "crash at a write, torn"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kKeepAll, "crash at a sync, all kept"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kDropAll, "crash at a sync, unsynced dropped"},
    {FaultOp::kSync, FaultKind::kCrash, false, CrashMode::kTear, "crash at a sync, torn"},
};

// Ends the "process" after a fault: a failure ends through the fatal path, which closes the
// files; a crash closes nothing and loses what the crash mode says.
void EndProcess(platform::MemFileSystem& mem, const Variant& v, uint32_t seed, int slot) {
  if (v.kind == FaultKind::kCrash) {
    mem.Crash(v.crash, seed);
  } else {
    lioClose(slot);
  }
}

// ----- key file -------------------------------------------------------------------------------

struct KeyOp {
  bool insert;
  std::string key;
  int32_t value;
};

std::vector<KeyOp> KeySequence() {
  std::mt19937 rng(7);
  std::vector<int> order(64);
  for (int i = 0; i < 64; ++i) order[static_cast<size_t>(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);
  std::vector<KeyOp> ops;
  char k[8];
  for (int i : order) {
    std::snprintf(k, sizeof k, "K%04d", i);
    ops.push_back({true, k, i + 1});
  }
  std::shuffle(order.begin(), order.end(), rng);
  for (int j = 0; j < 44; ++j) {
    std::snprintf(k, sizeof k, "K%04d", order[static_cast<size_t>(j)]);
    ops.push_back({false, k, order[static_cast<size_t>(j)] + 1});
  }
  return ops;
}

TEST(FaultCountdown, KeyFileSurvivesEveryFailingOrCrashingIo) {
  const std::vector<KeyOp> ops = KeySequence();
  // states[i]: the keys after the first i operations.
  std::vector<std::map<std::string, int32_t>> states(1);
  for (const KeyOp& op : ops) {
    states.push_back(states.back());
    if (op.insert) states.back()[op.key] = op.value;
    else states.back().erase(op.key);
  }
  int runs = 0, refused = 0;
  for (const Variant& v : kVariants) {
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(v.name) + ", n = " + std::to_string(n));
      platform::MemFileSystem mem;
      platform::FaultFileSystem fs(&mem);
      lioInit(&fs);
      ASSERT_EQ(lioCreate("t.key", 6, kKindKey), 0);
      int s = lioOpen("t.key");
      ASSERT_GE(s, 0);
      fs.Arm({v.op, n, v.kind, v.persistent});
      size_t done = 0;
      for (; done < ops.size(); ++done) {
        const KeyOp& op = ops[done];
        int32_t r = op.insert ? lioInsert(s, op.key, op.value) : lioDelete(s, op.key);
        if (r <= 0 || lioFlush(s) != 0) break;
        ASSERT_EQ(r, op.value);
      }
      bool fired = fs.fired();
      if (fired) EndProcess(mem, v, static_cast<uint32_t>(n), s);
      fs.Disarm();
      lioInit(&mem);
      ++runs;
      int again = lioOpen("t.key");
      if (again == kErrModified) {
        ++refused;
        ASSERT_TRUE(fired);
        ASSERT_LT(done, ops.size()) << "a refusal only after an operation was cut off";
      } else {
        ASSERT_GE(again, 0) << "reopen gave " << again;
        CheckReport r = CheckFile("t.key", {}, &mem);
        ASSERT_TRUE(r.ok()) << Describe(r);
        auto keys = KeysOf(r);
        bool before = keys == states[done];
        bool after = done < ops.size() && keys == states[done + 1];
        ASSERT_TRUE(before || after) << "stopped in operation " << done << ", file holds " << keys.size()
                                     << " keys";
        // A file that opens is fully usable.
        ASSERT_GE(lioInsert(again, "ZZZZZZ", 1), 1);
        ASSERT_EQ(lioClose(again), 0);
      }
      if (!fired) break;
    }
  }
  // The countdown reached past the whole sequence for every variant, and both outcomes occurred.
  EXPECT_GT(runs, 1000);
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, runs);
}

// ----- record file ----------------------------------------------------------------------------

TEST(FaultCountdown, RecordFileSurvivesEveryFailingOrCrashingIo) {
  // Operations: hand out a record and write it (value = the op number), or free the oldest.
  struct RecState {
    std::map<int32_t, uint8_t> records;  // record number -> fill byte
  };
  const int kOps = 60;
  // The record numbers depend only on the order of hand-outs and frees; compute them once by
  // running the sequence without faults.
  std::vector<RecState> states(1);
  std::vector<int32_t> freed;  // op -> record freed (0: a write op)
  {
    platform::MemFileSystem mem;
    lioInit(&mem);
    ASSERT_EQ(lioCreate("t.dat", 200, kKindRecord), 0);
    int s = lioOpen("t.dat");
    uint8_t rec[200];
    for (int i = 0; i < kOps; ++i) {
      RecState next = states.back();
      if (i % 3 == 2) {
        int32_t victim = next.records.begin()->first;
        ASSERT_EQ(lioFree(s, victim), 0);
        next.records.erase(victim);
        freed.push_back(victim);
      } else {
        int32_t r = lioAvl(s);
        ASSERT_GT(r, 0);
        std::memset(rec, i + 1, sizeof rec);
        ASSERT_EQ(lioWrite(s, r, rec), 0);
        next.records[r] = static_cast<uint8_t>(i + 1);
        freed.push_back(0);
      }
      ASSERT_EQ(lioFlush(s), 0);
      states.push_back(next);
    }
    lioClose(s);
  }
  auto matches = [](int slot, const RecState& st) {
    LioInfo info;
    if (lioStat(slot, info) != 0 || info.in_use != static_cast<int32_t>(st.records.size())) return false;
    uint8_t rec[200];
    for (auto [n, fill] : st.records) {
      if (lioRead(slot, n, rec) != 0) return false;
      for (uint8_t b : rec) {
        if (b != fill) return false;
      }
    }
    return true;
  };
  int runs = 0;
  for (const Variant& v : kVariants) {
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(v.name) + ", n = " + std::to_string(n));
      platform::MemFileSystem mem;
      platform::FaultFileSystem fs(&mem);
      lioInit(&fs);
      ASSERT_EQ(lioCreate("t.dat", 200, kKindRecord), 0);
      int s = lioOpen("t.dat");
      ASSERT_GE(s, 0);
      fs.Arm({v.op, n, v.kind, v.persistent});
      uint8_t rec[200];
      int done = 0;
      for (; done < kOps; ++done) {
        int rc;
        if (freed[static_cast<size_t>(done)] != 0) {
          rc = lioFree(s, freed[static_cast<size_t>(done)]);
        } else {
          int32_t r = lioAvl(s);
          std::memset(rec, done + 1, sizeof rec);
          rc = r < 0 ? r : lioWrite(s, r, rec);
        }
        if (rc != 0 || lioFlush(s) != 0) break;
      }
      bool fired = fs.fired();
      if (fired) EndProcess(mem, v, static_cast<uint32_t>(n), s);
      fs.Disarm();
      lioInit(&mem);
      ++runs;
      int again = lioOpen("t.dat");
      if (again != kErrModified) {
        ASSERT_GE(again, 0) << "reopen gave " << again;
        CheckReport r = CheckFile("t.dat", {}, &mem);
        ASSERT_TRUE(r.ok()) << Describe(r);
        bool ok = matches(again, states[static_cast<size_t>(done)]) ||
                  (done < kOps && matches(again, states[static_cast<size_t>(done) + 1]));
        ASSERT_TRUE(ok) << "stopped in operation " << done;
        lioClose(again);
      } else {
        ASSERT_TRUE(fired);
      }
      if (!fired) break;
    }
  }
  EXPECT_GT(runs, 500);
}

// ----- the deferred sync of the clean header ---------------------------------------------------

struct CrashCase {
  CrashMode mode;
  uint32_t seed;
  int settle;  // 0: crash right after the flush; 1: after lioSyncHeader; 2: after lioClose
  const char* name;
};

const CrashCase kCrashCases[] = {
    {CrashMode::kKeepAll, 0, 0, "process crash after the flush"},
    {CrashMode::kDropAll, 0, 0, "power loss after the flush"},
    {CrashMode::kTear, 1, 0, "torn power loss after the flush (seed 1)"},
    {CrashMode::kTear, 2, 0, "torn power loss after the flush (seed 2)"},
    {CrashMode::kDropAll, 0, 1, "power loss after lioSyncHeader"},
    {CrashMode::kTear, 3, 1, "torn power loss after lioSyncHeader"},
    {CrashMode::kDropAll, 0, 2, "power loss after lioClose"},
};

// Whether a crash case may leave the file refused: only a power loss before the header sync.
bool MayRefuse(const CrashCase& c) { return c.settle == 0 && c.mode != CrashMode::kKeepAll; }

TEST(DeferredHeader, KeyFileIsCompleteOrRefusedAfterACrashBeforeTheHeaderSync) {
  const std::vector<KeyOp> ops = KeySequence();
  std::vector<std::map<std::string, int32_t>> states(1);
  for (const KeyOp& op : ops) {
    states.push_back(states.back());
    if (op.insert) states.back()[op.key] = op.value;
    else states.back().erase(op.key);
  }
  for (const CrashCase& c : kCrashCases) {
    int refused = 0;
    for (size_t k = 1; k <= ops.size(); ++k) {
      SCOPED_TRACE(std::string(c.name) + ", after operation " + std::to_string(k));
      platform::MemFileSystem mem;
      lioInit(&mem);
      ASSERT_EQ(lioCreate("t.key", 6, kKindKey), 0);
      int s = lioOpen("t.key");
      ASSERT_GE(s, 0);
      for (size_t i = 0; i < k; ++i) {
        int32_t r = ops[i].insert ? lioInsert(s, ops[i].key, ops[i].value) : lioDelete(s, ops[i].key);
        ASSERT_EQ(r, ops[i].value);
        ASSERT_EQ(lioFlush(s), 0);
      }
      if (c.settle == 1) {
        ASSERT_EQ(lioSyncHeader(s), 0);
      }
      if (c.settle == 2) {
        ASSERT_EQ(lioClose(s), 0);
      }
      mem.Crash(c.mode, c.seed + static_cast<uint32_t>(k));
      lioInit(&mem);
      int again = lioOpen("t.key");
      if (again == kErrModified) {
        ASSERT_TRUE(MayRefuse(c)) << "refused although the header was synced or kept";
        ++refused;
        continue;
      }
      ASSERT_GE(again, 0) << "reopen gave " << again;
      CheckReport r = CheckFile("t.key", {}, &mem);
      ASSERT_TRUE(r.ok()) << Describe(r);
      ASSERT_EQ(KeysOf(r), states[k]) << "a clean file holds every flushed operation";
      lioClose(again);
    }
    if (c.mode == CrashMode::kDropAll && c.settle == 0) {
      EXPECT_EQ(refused, static_cast<int>(ops.size())) << "a power loss before the header sync always refuses";
    }
  }
}

TEST(DeferredHeader, RecordFileIsCompleteOrRefusedAfterACrashBeforeTheHeaderSync) {
  const int kOps = 40;
  for (const CrashCase& c : kCrashCases) {
    int refused = 0;
    for (int k = 1; k <= kOps; ++k) {
      SCOPED_TRACE(std::string(c.name) + ", after operation " + std::to_string(k));
      platform::MemFileSystem mem;
      lioInit(&mem);
      ASSERT_EQ(lioCreate("t.dat", 100, kKindRecord), 0);
      int s = lioOpen("t.dat");
      ASSERT_GE(s, 0);
      std::map<int32_t, uint8_t> records;
      uint8_t rec[100];
      for (int i = 0; i < k; ++i) {
        if (i % 4 == 3) {
          int32_t victim = records.begin()->first;
          ASSERT_EQ(lioFree(s, victim), 0);
          records.erase(victim);
        } else {
          int32_t r = lioAvl(s);
          ASSERT_GT(r, 0);
          std::memset(rec, i + 1, sizeof rec);
          ASSERT_EQ(lioWrite(s, r, rec), 0);
          records[r] = static_cast<uint8_t>(i + 1);
        }
        ASSERT_EQ(lioFlush(s), 0);
      }
      if (c.settle == 1) {
        ASSERT_EQ(lioSyncHeader(s), 0);
      }
      if (c.settle == 2) {
        ASSERT_EQ(lioClose(s), 0);
      }
      mem.Crash(c.mode, c.seed + static_cast<uint32_t>(k));
      lioInit(&mem);
      int again = lioOpen("t.dat");
      if (again == kErrModified) {
        ASSERT_TRUE(MayRefuse(c));
        ++refused;
        continue;
      }
      ASSERT_GE(again, 0) << "reopen gave " << again;
      CheckReport r = CheckFile("t.dat", {}, &mem);
      ASSERT_TRUE(r.ok()) << Describe(r);
      LioInfo info;
      ASSERT_EQ(lioStat(again, info), 0);
      ASSERT_EQ(info.in_use, static_cast<int32_t>(records.size()));
      for (auto [n, fill] : records) {
        ASSERT_EQ(lioRead(again, n, rec), 0);
        for (uint8_t b : rec) ASSERT_EQ(b, fill) << "record " << n;
      }
      lioClose(again);
    }
    if (c.mode == CrashMode::kDropAll && c.settle == 0) {
        EXPECT_EQ(refused, kOps);
      }
  }
}

// A screen save: a new record in the data file and its key in the key file, both flushed.
TEST(TwoFileSave, CostsFourSyncsAndIsCompleteOrRefusedAfterACrashAtAnyPoint) {
  const int kSaves = 30;
  auto key_of = [](int i) {
    char k[8];
    std::snprintf(k, sizeof k, "S%04d", (i * 17) % 97);
    return std::string(k);
  };
  // Without faults: the syncs of each save.
  {
    platform::MemFileSystem mem;
    platform::FaultFileSystem counting(&mem);
    lioInit(&counting);
    ASSERT_EQ(lioCreate("s.dat", 256, kKindRecord), 0);
    ASSERT_EQ(lioCreate("s.key", 15, kKindKey), 0);
    int d = lioOpen("s.dat"), k = lioOpen("s.key");
    counting.Arm({FaultOp::kSync, 1u << 30, FaultKind::kFail, false});
    uint8_t rec[256];
    for (int i = 0; i < kSaves; ++i) {
      uint64_t before = counting.count(FaultOp::kSync);
      int32_t r = lioAvl(d);
      std::memset(rec, i + 1, sizeof rec);
      ASSERT_EQ(lioWrite(d, r, rec), 0);
      ASSERT_EQ(lioInsert(k, key_of(i), r), r);
      ASSERT_EQ(lioFlush(d), 0);
      ASSERT_EQ(lioFlush(k), 0);
      ASSERT_EQ(counting.count(FaultOp::kSync) - before, 4u) << "save " << i;
    }
    uint64_t before = counting.count(FaultOp::kSync);
    ASSERT_EQ(lioClose(k), 0);
    ASSERT_EQ(lioClose(d), 0);
    EXPECT_EQ(counting.count(FaultOp::kSync) - before, 2u) << "closing syncs each clean header";
  }
  // A crash at every write and sync: each file opens complete (every save that returned, and
  // at most the one cut off) or is refused; a key found names a record that holds its save.
  int runs = 0;
  for (const Variant& v : kVariants) {
    if (v.kind != FaultKind::kCrash) continue;
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(v.name) + ", n = " + std::to_string(n));
      platform::MemFileSystem mem;
      platform::FaultFileSystem fs(&mem);
      lioInit(&fs);
      ASSERT_EQ(lioCreate("s.dat", 256, kKindRecord), 0);
      ASSERT_EQ(lioCreate("s.key", 15, kKindKey), 0);
      int d = lioOpen("s.dat"), k = lioOpen("s.key");
      fs.Arm({v.op, n, v.kind, v.persistent});
      uint8_t rec[256];
      int done = 0;
      for (; done < kSaves; ++done) {
        int32_t r = lioAvl(d);
        std::memset(rec, done + 1, sizeof rec);
        if (r < 0 || lioWrite(d, r, rec) != 0 || lioInsert(k, key_of(done), r) != r || lioFlush(d) != 0 ||
            lioFlush(k) != 0) {
          break;
        }
      }
      bool fired = fs.fired();
      if (fired) mem.Crash(v.crash, static_cast<uint32_t>(n));
      fs.Disarm();
      lioInit(&mem);
      ++runs;
      int d2 = lioOpen("s.dat"), k2 = lioOpen("s.key");
      if (!fired) {
        ASSERT_GE(d2, 0);
        ASSERT_GE(k2, 0);
      }
      if (d2 != kErrModified) {
        ASSERT_GE(d2, 0) << "data file reopen gave " << d2;
        ASSERT_TRUE(CheckFile("s.dat", {}, &mem).ok()) << Describe(CheckFile("s.dat", {}, &mem));
        LioInfo info;
        ASSERT_EQ(lioStat(d2, info), 0);
        ASSERT_TRUE(info.in_use == done || (done < kSaves && info.in_use == done + 1)) << info.in_use;
        for (int32_t r = 1; r <= info.in_use; ++r) {
          ASSERT_EQ(lioRead(d2, r, rec), 0);
          ASSERT_EQ(rec[0], r) << "record " << r;
          ASSERT_EQ(rec[255], r) << "record " << r;
        }
      }
      if (k2 != kErrModified) {
        ASSERT_GE(k2, 0) << "key file reopen gave " << k2;
        CheckReport r = CheckFile("s.key", {}, &mem);
        ASSERT_TRUE(r.ok()) << Describe(r);
        auto keys = KeysOf(r);
        ASSERT_TRUE(static_cast<int>(keys.size()) == done ||
                    (done < kSaves && static_cast<int>(keys.size()) == done + 1))
            << keys.size();
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) ASSERT_EQ(keys[key_of(i)], i + 1) << key_of(i);
      }
      lioInit(&mem);
      if (!fired) break;
    }
  }
  EXPECT_GT(runs, 100);
}

}  // namespace
}  // namespace lio

// Fault injection by countdown: over a sequence of flushed inserts and deletes (key file) and of
// hand-outs, writes and frees (record file), fail, cut short or crash at the n-th read, write
// or sync for every n. After each run the reopened file is either refused as left modified, or
// passes the integrity check and holds every operation that returned (and at most the one
// that was cut off). It never opens silently wrong.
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

}  // namespace
}  // namespace lio

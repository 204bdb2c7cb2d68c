// Tests of the read caches: the record cache of each open file and the key cursor of lioNext and
// lioPrev. Long walks interleaved with insertions, deletions, searches and flushes must match a
// std::map at every step; after a failed or short write no read may return bytes that differ
// from the disk; a file changed through its slot is never read stale; and scans and searches
// cost no system call once the nodes are cached.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;
using testing::KeysOf;

class Cache : public testing::MemLio {};

// The model's answers for the positioning operations, as the library defines them.
struct Model {
  std::map<std::string, int32_t> keys;
  std::string current;

  int32_t Take(std::map<std::string, int32_t>::iterator it) {
    if (keys.empty()) {
      current.clear();
      return 0;
    }
    current = it->first;
    return it->second;
  }
  int32_t Seek(const std::string& k) {
    auto it = keys.lower_bound(k);
    return Take(it == keys.end() && !keys.empty() ? std::prev(keys.end()) : it);
  }
  int32_t Next() {
    auto it = keys.upper_bound(current);
    return Take(it == keys.end() && !keys.empty() ? std::prev(keys.end()) : it);
  }
  int32_t Prev() {
    auto it = keys.lower_bound(current);
    return Take(it == keys.begin() ? keys.begin() : std::prev(it));
  }
};

std::string KeyOf(int i, int key_length) {
  char b[32];
  std::snprintf(b, sizeof b, "%0*d", key_length, i);
  return std::string(b).substr(0, static_cast<size_t>(key_length));
}

TEST_F(Cache, WalksInterleavedWithChangesMatchAMap) {
  struct Case {
    int key_length;
    int universe;  // keys are drawn from 0..universe-1
    int preload;
    int32_t min_nodes;  // at the end: two levels, then three
  };
  // Small universes make the changes hit the walk's neighbourhood.
  const Case cases[] = {{3, 900, 400, 10}, {6, 5000, 3000, 100}, {15, 20000, 9000, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE("key length " + std::to_string(c.key_length));
    std::string name = "w" + std::to_string(c.key_length) + ".key";
    ASSERT_EQ(lioCreate(name, c.key_length, kKindKey), 0);
    int s = lioOpen(name);
    ASSERT_GE(s, 0);
    std::mt19937 rng(77u + static_cast<unsigned>(c.key_length));
    Model m;
    for (int i = 0; i < c.preload; ++i) {
      std::string k = KeyOf(static_cast<int>(rng() % static_cast<unsigned>(c.universe)), c.key_length);
      int32_t v = 1 + static_cast<int32_t>(rng() % fmt::kMaxNumber24);
      auto [it, added] = m.keys.emplace(k, v);
      ASSERT_EQ(lioInsert(s, k, v), it->second);
    }
    ASSERT_EQ(lioFlush(s), 0);
    char buf[kKeyBufferSize];
    ASSERT_EQ(lioSeek(s, "", buf), m.Seek(""));
    int steps = 0;
    for (int round = 0; round < 3000; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      unsigned op = rng() % 100;
      std::string k = KeyOf(static_cast<int>(rng() % static_cast<unsigned>(c.universe)), c.key_length);
      if (op < 40) {
        // A walk of up to 60 steps, mostly one way, sometimes turning.
        int n = 1 + static_cast<int>(rng() % 60);
        bool forward = rng() % 2 == 0;
        for (int i = 0; i < n; ++i, ++steps) {
          if (rng() % 10 == 0) forward = !forward;
          int32_t want = forward ? m.Next() : m.Prev();
          ASSERT_EQ(forward ? lioNext(s, buf) : lioPrev(s, buf), want) << (forward ? "next" : "prev");
          ASSERT_EQ(std::string(buf), m.current);
        }
      } else if (op < 55) {
        // Insert near the current key: just after or before it, or elsewhere.
        if (op < 50 && !m.current.empty()) {
          int at = std::atoi(m.current.c_str()) + (op % 2 ? 1 : -1);
          if (at >= 0) k = KeyOf(at, c.key_length);
        }
        int32_t v = 1 + static_cast<int32_t>(rng() % fmt::kMaxNumber24);
        auto [it, added] = m.keys.emplace(k, v);
        ASSERT_EQ(lioInsert(s, k, v), it->second) << "insert " << k;
        m.current = k;
      } else if (op < 75) {
        // Delete the current key, its neighbour, or another key; the position stays.
        if (op < 62 && !m.current.empty()) k = m.current;
        else if (op < 68 && !m.keys.empty()) {
          auto it = m.keys.upper_bound(m.current);
          if (it != m.keys.end()) k = it->first;
        }
        auto it = m.keys.find(k);
        int32_t want = it == m.keys.end() ? 0 : it->second;
        if (it != m.keys.end()) m.keys.erase(it);
        ASSERT_EQ(lioDelete(s, k), want) << "delete " << k;
      } else if (op < 82) {
        auto it = m.keys.find(k);
        ASSERT_EQ(lioSearch(s, k), it == m.keys.end() ? 0 : it->second) << "search " << k;
        m.current = k;
      } else if (op < 88) {
        ASSERT_EQ(lioSeek(s, k, buf), m.Seek(k)) << "seek " << k;
        ASSERT_EQ(std::string(buf), m.current);
      } else if (op < 93) {
        lioSetKey(s, k);
        m.current = k;
      } else if (op < 98) {
        ASSERT_EQ(lioFlush(s), 0);
      } else {
        ASSERT_EQ(lioClose(s), 0);
        s = lioOpen(name);
        ASSERT_GE(s, 0);
        m.current.clear();
      }
    }
    EXPECT_GT(steps, 30000);
    ASSERT_EQ(lioClose(s), 0);
    CheckReport r = Check(name);
    ASSERT_TRUE(r.ok()) << Describe(r);
    EXPECT_EQ(KeysOf(r), m.keys);
    EXPECT_GT(r.in_use, c.min_nodes) << "walks cross inner nodes";
  }
}

// After any failed or short write, every record read through the slot equals what the disk
// holds: the cache keeps no record whose write did not complete.
TEST(CacheFaults, FailedWriteLeavesNoCachedRecordThatDiffersFromTheDisk) {
  struct Variant {
    platform::FaultKind kind;
    bool persistent;
    const char* name;
  };
  const Variant variants[] = {
      {platform::FaultKind::kFail, false, "write fails once"},
      {platform::FaultKind::kFail, true, "writes fail from then on"},
      {platform::FaultKind::kShort, false, "write stops short"},
      {platform::FaultKind::kShort, true, "writes stop short from then on"},
  };
  int fired_runs = 0;
  for (const Variant& v : variants) {
    for (uint64_t n = 1;; ++n) {
      SCOPED_TRACE(std::string(v.name) + ", n = " + std::to_string(n));
      platform::MemFileSystem mem;
      platform::FaultFileSystem fs(&mem);
      lioInit(&fs);
      ASSERT_EQ(lioCreate("t.key", 4, kKindKey), 0);
      int s = lioOpen("t.key");
      ASSERT_GE(s, 0);
      // Fill the tree so every node is cached, then change it under the fault.
      for (int i = 0; i < 150; ++i) ASSERT_GT(lioInsert(s, KeyOf(i * 2, 4), i + 1), 0);
      ASSERT_EQ(lioFlush(s), 0);
      char buf[kKeyBufferSize];
      ASSERT_GT(lioSeek(s, "", buf), 0);
      for (int i = 1; i < 150; ++i) ASSERT_EQ(lioNext(s, buf), i + 1);
      fs.Arm({platform::FaultOp::kWrite, n, v.kind, v.persistent});
      bool failed = false;
      for (int i = 0; i < 150 && !failed; ++i) {
        int32_t r = i % 3 == 2 ? lioDelete(s, KeyOf((i - 2) * 2, 4)) : lioInsert(s, KeyOf(i * 2 + 1, 4), i + 1);
        failed = r < 0 || lioFlush(s) != 0;
      }
      bool fired = fs.fired();
      fs.Disarm();
      ASSERT_EQ(failed, fired);
      if (fired) {
        ++fired_runs;
        std::vector<uint8_t> disk;
        ASSERT_TRUE(mem.GetFile("t.key", disk));
        LioInfo info;
        ASSERT_EQ(lioStat(s, info), 0);
        EXPECT_TRUE(info.failed);
        const size_t len = static_cast<size_t>(info.record_length);
        for (int32_t r = 1; r <= info.highest; ++r) {
          uint8_t rec[fmt::kMaxRecordLength];
          ASSERT_EQ(lioRead(s, r, rec), 0) << "record " << r;
          size_t off = static_cast<size_t>(fmt::RecordOffset(r, info.record_length));
          ASSERT_LE(off + len, disk.size());
          ASSERT_EQ(std::memcmp(rec, disk.data() + off, len), 0) << "record " << r << " differs from the disk";
        }
      }
      lioInit(&mem);
      if (!fired) break;
    }
  }
  EXPECT_GT(fired_runs, 100);
}

TEST_F(Cache, RecordReadAfterAFailedOverwriteIsTheDisksRecord) {
  struct Case {
    platform::FaultKind kind;
    uint8_t first_half, second_half;  // what record 1 holds after the failed write of 'B'
  };
  const Case cases[] = {{platform::FaultKind::kFail, 'A', 'A'}, {platform::FaultKind::kShort, 'B', 'A'}};
  for (const Case& c : cases) {
    platform::MemFileSystem mem;
    platform::FaultFileSystem fs(&mem);
    lioInit(&fs);
    ASSERT_EQ(lioCreate("r.dat", 200, kKindRecord), 0);
    int s = lioOpen("r.dat");
    ASSERT_EQ(lioAvl(s), 1);
    uint8_t rec[200];
    std::memset(rec, 'A', sizeof rec);
    ASSERT_EQ(lioWrite(s, 1, rec), 0);
    ASSERT_EQ(lioFlush(s), 0);
    uint8_t got[200];
    ASSERT_EQ(lioRead(s, 1, got), 0);
    ASSERT_EQ(got[0], 'A') << "record 1 is cached";
    std::memset(rec, 'B', sizeof rec);
    fs.Arm({platform::FaultOp::kWrite, 2, c.kind, false});  // 1: the mark, 2: the record
    EXPECT_EQ(lioWrite(s, 1, rec), kErrShort);
    fs.Disarm();
    ASSERT_EQ(lioRead(s, 1, got), 0);
    EXPECT_EQ(got[0], c.first_half);
    EXPECT_EQ(got[199], c.second_half);
    std::vector<uint8_t> disk;
    ASSERT_TRUE(mem.GetFile("r.dat", disk));
    EXPECT_EQ(std::memcmp(got, disk.data() + fmt::kHeaderSize, sizeof got), 0);
    lioInit(&mem);
  }
}

// Scans and searches of a cached tree make no read calls; every change is seen at once.
TEST_F(Cache, CachedReadsMakeNoCallsAndChangesAreSeenAtOnce) {
  platform::FaultFileSystem counting(&mem_);
  lioInit(&counting);
  ASSERT_EQ(lioCreate("c.key", 6, kKindKey), 0);
  ASSERT_EQ(lioCreate("c.dat", 64, kKindRecord), 0);
  int k = lioOpen("c.key");
  int d = lioOpen("c.dat");
  uint8_t rec[64];
  for (int i = 0; i < 2000; ++i) {
    int32_t r = lioAvl(d);
    ASSERT_EQ(r, i + 1);
    std::memset(rec, i & 0xFF, sizeof rec);
    ASSERT_EQ(lioWrite(d, r, rec), 0);
    ASSERT_EQ(lioInsert(k, KeyOf((i * 7919) % 2000, 6), r), r);
  }
  ASSERT_EQ(lioFlush(k), 0);
  ASSERT_EQ(lioFlush(d), 0);
  counting.Arm({platform::FaultOp::kRead, 1u << 30, platform::FaultKind::kFail, false});
  char buf[kKeyBufferSize];
  int seen = 0;
  std::string last;
  for (int32_t r = lioSeek(k, "", buf); r > 0 && last != buf; r = lioNext(k, buf)) {
    ASSERT_EQ(std::string(buf), KeyOf(seen, 6));
    ASSERT_EQ(lioRead(d, r, rec), 0);
    ASSERT_EQ(rec[0], static_cast<uint8_t>((r - 1) & 0xFF));
    last = buf;
    ++seen;
  }
  EXPECT_EQ(seen, 2000);
  for (int i = 0; i < 2000; i += 7) ASSERT_GT(lioSearch(k, KeyOf(i, 6)), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kRead), 0u) << "the nodes and records written are cached";

  // Changes through the slot are read back at once, also mid-walk.
  ASSERT_EQ(lioSeek(k, KeyOf(1000, 6), buf), lioSearch(k, KeyOf(1000, 6)));
  ASSERT_GT(lioDelete(k, KeyOf(1001, 6)), 0);
  ASSERT_GT(lioNext(k, buf), 0);
  EXPECT_EQ(std::string(buf), KeyOf(1002, 6));
  ASSERT_EQ(lioInsert(k, KeyOf(1001, 6), 5), 5);
  lioSetKey(k, KeyOf(1000, 6));
  EXPECT_EQ(lioNext(k, buf), 5);
  std::memset(rec, 0xEE, sizeof rec);
  ASSERT_EQ(lioWrite(d, 5, rec), 0);
  ASSERT_EQ(lioRead(d, 5, rec + 0), 0);
  EXPECT_EQ(rec[63], 0xEE);
  ASSERT_EQ(lioFree(d, 5), 0);
  ASSERT_EQ(lioRead(d, 5, rec), 0);
  EXPECT_EQ(rec[4], 0) << "a freed record reads as zeros after its link";
  ASSERT_EQ(lioClose(k), 0);
  ASSERT_EQ(lioClose(d), 0);
  EXPECT_TRUE(Check("c.key").ok()) << Describe(Check("c.key"));
}

}  // namespace
}  // namespace lio

// Tests of lioRepack: the records in their new order and the free list after them in
// ascending order, the counters and the next hand-outs, the refusal outside the write-ahead
// log and of bad arguments, and the rewrite whole or not at all across a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;

constexpr int kLength = 32;  // record length of the test file
constexpr char kFile[] = "d/r.dat";
constexpr char kLog[] = "d/t.log";

using Buf = std::vector<uint8_t>;

// A record whose bytes all carry tag.
Buf Image(uint8_t tag) { return Buf(kLength, tag); }

class Repack : public testing::MemLio {
 protected:
  // A record file whose records 1..highest were handed out and written with their own number
  // as the tag, then those in `freed` given back; attached to the log when logged.
  int Build(int32_t highest, const std::vector<int32_t>& freed, bool logged = true) {
    EXPECT_EQ(lioCreate(kFile, kLength, kKindRecord), 0);
    int slot = lioOpen(kFile);
    EXPECT_GE(slot, 0);
    for (int32_t n = 1; n <= highest; ++n) {
      EXPECT_EQ(lioAvl(slot), n);
      EXPECT_EQ(lioWrite(slot, n, Image(static_cast<uint8_t>(n)).data()), 0);
    }
    for (int32_t n : freed) EXPECT_EQ(lioFree(slot, n), 0);
    EXPECT_EQ(lioFlush(slot), 0);
    if (logged) {
      EXPECT_EQ(lioLogAttach(kLog, &slot, 1), 0);
    }
    return slot;
  }
  LioInfo Info(int slot) {
    LioInfo i;
    EXPECT_EQ(lioStat(slot, i), 0);
    return i;
  }
  Buf Record(int slot, int32_t n) {
    Buf b(kLength);
    EXPECT_EQ(lioRead(slot, n, b.data()), 0) << n;
    return b;
  }
  // The bytes of record n in the file as it is on disk.
  Buf OnDisk(int32_t n) {
    Buf all = Bytes(kFile);
    size_t at = static_cast<size_t>(fmt::RecordOffset(n, kLength));
    return all.size() >= at + kLength ? Buf(all.begin() + static_cast<long>(at), all.begin() + static_cast<long>(at + kLength))
                                      : Buf{};
  }
  // What a free record holds that links to next.
  static Buf FreeRecord(int32_t next) {
    Buf b(kLength, 0);
    PutLE32(b.data(), next);
    return b;
  }
};

TEST_F(Repack, ImagesFirstThenTheFreeRecordsAscendingAndTheNextHandOutsFollowThem) {
  // count 0 (all free), a count in the middle, every record in use (no free list).
  for (int32_t count : {0, 3, 7}) {
    SCOPED_TRACE("count " + std::to_string(count));
    lioInit(&mem_);
    mem_.Remove(kFile);
    mem_.Remove(kLog);
    int slot = Build(7, {2, 6, 4});  // free list 4, 6, 2 (last freed first)
    const size_t length = Bytes(kFile).size();
    Buf images;
    for (int32_t i = 0; i < count; ++i) {
      Buf im = Image(static_cast<uint8_t>(0xA0 + i));
      images.insert(images.end(), im.begin(), im.end());
    }
    ASSERT_EQ(lioRepack(slot, count, images.data()), 0);
    LioInfo info = Info(slot);
    EXPECT_EQ(info.in_use, count);
    EXPECT_EQ(info.free_count, 7 - count);
    EXPECT_EQ(info.highest, 7);
    for (int32_t n = 1; n <= 7; ++n) {
      Buf want = n <= count ? Image(static_cast<uint8_t>(0xA0 + n - 1)) : FreeRecord(n < 7 ? n + 1 : 0);
      EXPECT_EQ(Record(slot, n), want) << "record " << n;
    }
    ASSERT_EQ(lioCommit(), 0);
    ASSERT_EQ(lioClose(slot), 0);  // the checkpoint writes the file
    EXPECT_EQ(Bytes(kFile).size(), length) << "the file keeps its length";
    CheckReport c = Check(kFile);
    EXPECT_TRUE(c.ok()) << Describe(c);
    EXPECT_EQ(c.in_use, count);
    EXPECT_EQ(c.free_count, 7 - count);
    const Buf header = Bytes(kFile);
    EXPECT_EQ(GetLE32(&header[fmt::kOffFreeHead]), count < 7 ? count + 1 : 0);
    EXPECT_EQ(GetLE32(&header[fmt::kOffInUse]), count);
    EXPECT_EQ(header[fmt::kOffModified], 0);
    for (int32_t n = 1; n <= 7; ++n) {
      Buf want = n <= count ? Image(static_cast<uint8_t>(0xA0 + n - 1)) : FreeRecord(n < 7 ? n + 1 : 0);
      EXPECT_EQ(OnDisk(n), want) << "record " << n << " on disk";
    }
    // Reopened, the file hands out the free records in ascending order, then new ones.
    slot = lioOpen(kFile);
    ASSERT_GE(slot, 0);
    for (int32_t n = count + 1; n <= 8; ++n) EXPECT_EQ(lioAvl(slot), n);
    ASSERT_EQ(lioClose(slot), 0);
  }
}

TEST_F(Repack, RefusedOutsideTheLogAndForBadArgumentsWithNothingChanged) {
  int slot = Build(5, {3}, false);
  const Buf before = Bytes(kFile);
  const Buf images(5 * kLength, 0x55);
  EXPECT_EQ(lioRepack(slot, 2, images.data()), kErrArg) << "a record file outside the log";
  EXPECT_FALSE(Info(slot).modified);
  ASSERT_EQ(lioLogAttach(kLog, &slot, 1), 0);
  const struct {
    int32_t count;
    const void* images;
  } kBad[] = {{-1, images.data()}, {6, images.data()}, {2, nullptr}};
  for (const auto& c : kBad) EXPECT_EQ(lioRepack(slot, c.count, c.images), kErrArg) << c.count;
  EXPECT_EQ(lioRepack(kSlots, 1, images.data()), kErrArg) << "no such slot";
  EXPECT_EQ(lioRepack(slot + 1, 1, images.data()), kErrArg) << "a slot not open";
  EXPECT_EQ(Info(slot).in_use, 4);
  EXPECT_EQ(Record(slot, 1), Image(1));
  EXPECT_EQ(lioCommit(), 0);
  EXPECT_EQ(lioLogSize(), 0) << "the refusals left nothing to commit";
  ASSERT_EQ(lioClose(slot), 0);
  EXPECT_EQ(Bytes(kFile), before);

  // A key file (its records are the nodes of a tree) is refused under the log too.
  ASSERT_EQ(lioCreate("d/k.key", 8, kKindKey), 0);
  int key = lioOpen("d/k.key");
  ASSERT_GE(key, 0);
  ASSERT_GT(lioInsert(key, "A", 1), 0);
  ASSERT_EQ(lioFlush(key), 0);
  ASSERT_EQ(lioLogAttach(kLog, &key, 1), 0);
  EXPECT_EQ(lioRepack(key, 0, nullptr), kErrArg);
  ASSERT_EQ(lioClose(key), 0);
}

TEST_F(Repack, AFileInPlaceAlreadyLeavesTheLogEmpty) {
  int slot = Build(4, {});
  Buf images;
  for (int32_t n = 1; n <= 4; ++n) {
    Buf im = Image(static_cast<uint8_t>(n));
    images.insert(images.end(), im.begin(), im.end());
  }
  ASSERT_EQ(lioRepack(slot, 4, images.data()), 0);
  ASSERT_EQ(lioCommit(), 0);
  EXPECT_EQ(lioLogSize(), 0) << "no record changed, so no group was written";
  ASSERT_EQ(lioClose(slot), 0);
}

// A crash before the commit leaves the file as it was; after it (the log synced, the file not
// yet written), the recovery brings the whole rewrite in.
TEST_F(Repack, ACrashBeforeTheCommitKeepsTheOldFileAndAfterItTheRecoveryBringsTheNewOne) {
  for (bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "crash after the commit" : "crash before the commit");
    lioInit(&mem_);
    mem_.Remove(kFile);
    mem_.Remove(kLog);
    int slot = Build(6, {1, 5});
    const Buf before = Bytes(kFile);
    const Buf images = [] {
      Buf b;
      for (uint8_t tag : {4, 2, 6, 3}) {
        Buf im = Image(tag);
        b.insert(b.end(), im.begin(), im.end());
      }
      return b;
    }();
    ASSERT_EQ(lioRepack(slot, 4, images.data()), 0);
    if (committed) {
      ASSERT_EQ(lioCommit(), 0);
    }
    mem_.Crash(platform::CrashMode::kDropAll, 0);
    lioInit(&mem_);  // the process ends: the slots and what only they held are gone
    LioRecovery rec;
    ASSERT_EQ(lioRecover(kLog, "d", &rec), 0) << rec.message;
    CheckReport c = Check(kFile);
    ASSERT_TRUE(c.ok()) << Describe(c);
    if (!committed) {
      EXPECT_EQ(Bytes(kFile), before);
      continue;
    }
    EXPECT_EQ(rec.groups, 1);
    EXPECT_EQ(c.in_use, 4);
    for (int32_t n = 1; n <= 6; ++n) {
      Buf want = n <= 4 ? Image(images[static_cast<size_t>(n - 1) * kLength]) : FreeRecord(n < 6 ? n + 1 : 0);
      EXPECT_EQ(OnDisk(n), want) << "record " << n;
    }
  }
}

}  // namespace
}  // namespace lio

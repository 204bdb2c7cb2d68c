// Tests of record files: creation and growth, hand-out and free list, the modified flag and
// the order of its writes and syncs, the failed state, the slot table, and the record ceiling.
#include <gtest/gtest.h>

#include <cstring>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;

class RecordFile : public testing::MemLio {
 protected:
  int Fresh(const char* name = "r.dat", int size = 256) {
    EXPECT_EQ(lioCreate(name, size, kKindRecord), 0);
    int slot = lioOpen(name);
    EXPECT_GE(slot, 0);
    return slot;
  }
  LioInfo Info(int slot) {
    LioInfo i;
    EXPECT_EQ(lioStat(slot, i), 0);
    return i;
  }
};

TEST_F(RecordFile, CreateWritesHeaderAndPreExtends) {
  struct Case {
    int size, kind;
    size_t length;  // file length after creation
    int record_length;
  };
  const Case cases[] = {
      {256, kKindRecord, 1152, 256},  // records at 128, 384, 640, 896
      {192, kKindRecord, 1088, 192},
      {11, kKindKey, 128 + 3 * 385, 385},
      {15, kKindKey, 128 + 2 * 465, 465},
      {566, kKindRecord, 128 + 2 * 566, 566},
  };
  for (const Case& c : cases) {
    std::string name = "f" + std::to_string(c.size) + "_" + std::to_string(c.kind);
    ASSERT_EQ(lioCreate(name, c.size, c.kind), 0) << name;
    auto b = Bytes(name);
    ASSERT_EQ(b.size(), c.length) << name;
    EXPECT_EQ(std::memcmp(b.data(), name.data(), name.size()), 0);
    EXPECT_EQ(b[fmt::kOffMinKeys], 10);
    EXPECT_EQ(b[fmt::kOffKind], c.kind);
    EXPECT_EQ(b[fmt::kOffKeyLength], c.size & 0xFF);
    EXPECT_EQ(GetLE16(&b[fmt::kOffRecordLength]), c.record_length);
    for (size_t i = fmt::kOffFreeHead; i < b.size(); ++i) {
      if (i == fmt::kOffRecordLength || i == fmt::kOffRecordLength + 1) continue;
      ASSERT_EQ(b[i], 0) << name << " byte " << i;
    }
    std::vector<uint8_t> durable;
    ASSERT_TRUE(mem_.GetDurable(name, durable));
    EXPECT_EQ(durable, b) << "creation is synced";
    EXPECT_TRUE(Check(name).ok()) << Describe(Check(name));
  }
  const int bad[][2] = {{3, kKindRecord}, {567, kKindRecord}, {0, kKindKey}, {21, kKindKey}};
  for (auto& b : bad) EXPECT_EQ(lioCreate("bad", b[0], b[1]), kErrArg) << b[0];
  EXPECT_FALSE(mem_.Exists("bad"));
}

TEST_F(RecordFile, CreateRefusesAnExistingNameAndLeavesItAlone) {
  mem_.SetFile("x", {1, 2, 3});
  EXPECT_EQ(lioCreate("x", 256, kKindRecord), kErrExists);
  EXPECT_EQ(Bytes("x"), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(RecordFile, HandOutIsLastFreedFirstAndGrowsByBlocks) {
  int s = Fresh();
  EXPECT_EQ(lioAvl(s), 1);
  EXPECT_EQ(Info(s).in_use, 1);
  EXPECT_EQ(lioAvl(s), 2);
  EXPECT_EQ(Info(s).in_use, 2);
  EXPECT_EQ(lioFree(s, 1), 0);
  EXPECT_EQ(Info(s).in_use, 1);
  EXPECT_EQ(lioAvl(s), 1);
  EXPECT_EQ(Info(s).in_use, 2);
  EXPECT_EQ(lioAvl(s), 3);
  EXPECT_EQ(Bytes("r.dat").size(), 1152u) << "records 1 to 3 fit the fresh file";
  EXPECT_EQ(lioAvl(s), 4);
  EXPECT_EQ(Bytes("r.dat").size(), 2176u) << "record 4 ends in the next block";
  // Freeing a then b hands out b, then a.
  EXPECT_EQ(lioFree(s, 2), 0);
  EXPECT_EQ(lioFree(s, 4), 0);
  EXPECT_EQ(lioAvl(s), 4);
  EXPECT_EQ(lioAvl(s), 2);
  EXPECT_EQ(lioAvl(s), 5);
  // Freeing the free-list head again, or a record never handed out, is refused.
  EXPECT_EQ(lioFree(s, 5), 0);
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(lioFree(s, 5), kErrRange) << "already the free-list head";
  EXPECT_EQ(lioFree(s, 9), kErrRange) << "never handed out";
  EXPECT_EQ(lioFree(s, 0), kErrRange);
  EXPECT_EQ(lioClose(s), 0) << "refusals on a clean file change nothing";
  EXPECT_TRUE(Check("r.dat").ok()) << Describe(Check("r.dat"));

  s = Fresh("q.dat");
  uint8_t rec[256];
  EXPECT_EQ(lioRead(s, 5, rec), kErrShort) << "beyond the end of the file";
  EXPECT_EQ(lioRead(s, 0, rec), kErrRange);
  EXPECT_EQ(lioRead(s, -3, rec), kErrRange);
  EXPECT_EQ(lioRead(s, 4, rec), 0);
  EXPECT_EQ(lioClose(s), 0);
  EXPECT_TRUE(Check("q.dat").ok());
}

TEST_F(RecordFile, ModifiedFlagIsDurableBeforeRecordsAndClearedAfterThem) {
  int s = Fresh();
  ASSERT_EQ(lioAvl(s), 1);
  ASSERT_EQ(lioFlush(s), 0);
  platform::FaultFileSystem counting(&mem_);
  lioInit(&counting);
  s = lioOpen("r.dat");
  ASSERT_GE(s, 0);
  EXPECT_EQ(lioFlush(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 0u) << "a clean flush does no i/o";

  uint8_t rec[256];
  std::memset(rec, 'A', sizeof rec);
  ASSERT_EQ(lioWrite(s, 1, rec), 0);
  ASSERT_EQ(lioAvl(s), 2);
  ASSERT_EQ(lioWrite(s, 2, rec), 0);
  std::vector<uint8_t> durable;
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 1) << "flag synced before the first record write";
  EXPECT_EQ(GetLE32(&durable[fmt::kOffInUse]), 1) << "old counters until the flush";
  EXPECT_EQ(durable[fmt::kHeaderSize], 0) << "the record itself is not yet synced";
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 1u);

  // The records made durable with the flag kept: a later write of the same change may rely on them.
  ASSERT_EQ(lioSyncRecords(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 2u);
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 1);
  EXPECT_EQ(durable[fmt::kHeaderSize + 256], 'A');
  EXPECT_TRUE(Info(s).modified);

  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 3u) << "mark, records; the clean header waits";
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 1) << "until its sync, a power loss leaves the file refused";
  EXPECT_EQ(durable[fmt::kHeaderSize], 'A') << "the records are durable before the header is written";
  EXPECT_EQ(durable[fmt::kHeaderSize + 256], 'A');
  std::vector<uint8_t> now = Bytes("r.dat");
  EXPECT_EQ(now[fmt::kOffModified], 0) << "the running program sees the clean header";
  EXPECT_EQ(GetLE32(&now[fmt::kOffInUse]), 2);
  EXPECT_TRUE(Info(s).header_unsynced);
  EXPECT_FALSE(Info(s).modified);

  ASSERT_EQ(lioSyncHeader(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 4u);
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 0);
  EXPECT_EQ(GetLE32(&durable[fmt::kOffInUse]), 2);
  EXPECT_FALSE(Info(s).header_unsynced);
  ASSERT_EQ(lioSyncHeader(s), 0);
  ASSERT_EQ(lioSyncIdle(), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 4u) << "nothing left to sync";

  // The next change's mark replaces the waiting clean header and its sync covers it.
  ASSERT_EQ(lioAvl(s), 3);
  ASSERT_EQ(lioWrite(s, 3, rec), 0);
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 6u) << "two syncs per change";
  ASSERT_EQ(lioWrite(s, 3, rec), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 7u);
  EXPECT_FALSE(Info(s).header_unsynced);
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 1);
  EXPECT_EQ(GetLE32(&durable[fmt::kOffInUse]), 3) << "the mark carries the counters of the last flush";
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 8u);
  ASSERT_EQ(lioSyncIdle(), 0) << "what a program does when it waits";
  EXPECT_EQ(counting.count(platform::FaultOp::kSync), 9u);
  ASSERT_TRUE(mem_.GetDurable("r.dat", durable));
  EXPECT_EQ(durable[fmt::kOffModified], 0);

  // A crash between a write and its flush leaves a file that is refused, slot free.
  ASSERT_EQ(lioWrite(s, 1, rec), 0);
  mem_.Crash(platform::CrashMode::kKeepAll, 0);
  lioInit(&mem_);
  EXPECT_EQ(lioOpen("r.dat"), kErrModified);
  ASSERT_EQ(lioCreate("ok", 16, kKindRecord), 0);
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(lioOpen("ok"), i) << "the refused open left its slot free";
  EXPECT_EQ(Check("r.dat").faults.size(), 1u) << Describe(Check("r.dat"));
  CheckOptions accept;
  accept.accept_modified = true;
  EXPECT_TRUE(Check("r.dat", accept).ok()) << Describe(Check("r.dat", accept));
}

TEST_F(RecordFile, FailedWriteOrSyncNeverMarksTheFileClean) {
  struct Case {
    platform::FaultPlan plan;
    const char* what;
    int reopen;  // the flag never reached the file, so it opens unchanged; else refused
  };
  const Case cases[] = {
      {{platform::FaultOp::kWrite, 1, platform::FaultKind::kFail, false}, "marking write fails", 0},
      {{platform::FaultOp::kSync, 1, platform::FaultKind::kFail, false}, "marking sync fails", kErrModified},
      {{platform::FaultOp::kWrite, 2, platform::FaultKind::kShort, false}, "record write stops short", kErrModified},
      {{platform::FaultOp::kSync, 2, platform::FaultKind::kFail, false}, "record sync fails", kErrModified},
      {{platform::FaultOp::kWrite, 3, platform::FaultKind::kFail, false}, "clean header write fails", kErrModified},
  };
  for (const Case& c : cases) {
    platform::MemFileSystem mem;
    platform::FaultFileSystem fs(&mem);
    lioInit(&fs);
    ASSERT_EQ(lioCreate("r", 256, kKindRecord), 0);
    int s = lioOpen("r");
    ASSERT_GE(s, 0);
    fs.Arm(c.plan);
    uint8_t rec[256] = {1};
    int w = lioWrite(s, 1, rec);
    int f = lioFlush(s);
    EXPECT_TRUE(w != 0 || f != 0) << c.what;
    EXPECT_EQ(lioWrite(s, 1, rec), kErrFailed) << c.what;
    EXPECT_EQ(lioClose(s), kErrFailed) << c.what;
    fs.Disarm();
    std::vector<uint8_t> b;
    ASSERT_TRUE(mem.GetFile("r", b));
    int again = lioOpen("r");
    EXPECT_EQ(again, c.reopen) << c.what;
    if (again >= 0) {
      ASSERT_EQ(lioRead(again, 1, rec), 0);
      EXPECT_EQ(rec[0], 0) << "the failed write did not happen";
    }
  }
}

TEST_F(RecordFile, SlotTableHoldsTenFiles) {
  ASSERT_EQ(lioCreate("a", 16, kKindRecord), 0);
  int slots[kSlots];
  for (int i = 0; i < kSlots; ++i) {
    slots[i] = lioOpen("a");
    ASSERT_EQ(slots[i], i);
  }
  EXPECT_EQ(lioOpen("a"), kErrNoSlot);
  EXPECT_EQ(lioClose(slots[3]), 0);
  EXPECT_EQ(lioOpen("nope"), kErrOpen);
  EXPECT_EQ(lioOpen("a"), 3) << "a failed open leaves its slot free";
  EXPECT_EQ(lioClose(42), kErrArg);
  EXPECT_EQ(lioFlush(-1), kErrArg);
  uint8_t rec[16];
  EXPECT_EQ(lioRead(11, 1, rec), kErrArg);
}

TEST_F(RecordFile, ReadOnlySlotRefusesChanges) {
  ASSERT_EQ(lioCreate("a", 16, kKindRecord), 0);
  int s = lioOpen("a", true);
  ASSERT_GE(s, 0);
  uint8_t rec[16] = {};
  EXPECT_EQ(lioRead(s, 1, rec), 0);
  EXPECT_EQ(lioWrite(s, 1, rec), kErrArg);
  EXPECT_EQ(lioAvl(s), kErrArg);
  EXPECT_EQ(lioFree(s, 1), kErrArg);
  EXPECT_EQ(lioClose(s), 0);
}

// The screen data file addresses records 1..32767: bring a file to the ceiling and require a
// clean refusal that changes nothing.
TEST_F(RecordFile, CeilingRefusesTheRecordAboveItAndDamagesNothing) {
  int s = Fresh("sc.dat", 256);
  ASSERT_EQ(lioLimit(s, 32767), 0);
  for (int32_t i = 1; i <= 32765; ++i) ASSERT_EQ(lioAvl(s), i);
  uint8_t rec[256];
  std::memset(rec, 0x5A, sizeof rec);
  ASSERT_EQ(lioWrite(s, 32765, rec), 0);
  ASSERT_EQ(lioFlush(s), 0);
  ASSERT_EQ(lioClose(s), 0);

  s = lioOpen("sc.dat");
  ASSERT_GE(s, 0);
  ASSERT_EQ(lioLimit(s, 32767), 0);
  EXPECT_EQ(lioSpare(s), 2);
  EXPECT_EQ(lioAvl(s), 32766);
  EXPECT_EQ(lioAvl(s), 32767);
  EXPECT_EQ(lioSpare(s), 0);
  EXPECT_EQ(lioFlush(s), 0);
  auto before = Bytes("sc.dat");
  EXPECT_EQ(lioAvl(s), kErrRange);
  EXPECT_EQ(lioAvl(s), kErrRange);
  EXPECT_EQ(lioWrite(s, 32768, rec), kErrRange);
  EXPECT_EQ(lioRead(s, 32768, rec), kErrRange);
  EXPECT_EQ(Bytes("sc.dat"), before) << "a refusal writes nothing";
  EXPECT_EQ(lioFlush(s), 0) << "a refusal on a clean file leaves it usable";
  // A freed record is handed out again under the ceiling.
  ASSERT_EQ(lioFree(s, 100), 0);
  EXPECT_EQ(lioSpare(s), 1);
  EXPECT_EQ(lioAvl(s), 100);
  EXPECT_EQ(lioClose(s), 0);
  CheckOptions opt;
  opt.max_record = 32767;
  CheckReport r = Check("sc.dat", opt);
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.in_use, 32767);
  s = lioOpen("sc.dat");
  ASSERT_GE(s, 0);
  ASSERT_EQ(lioRead(s, 32765, rec), 0);
  EXPECT_EQ(rec[0], 0x5A);
  EXPECT_EQ(lioLimit(s, 32000), kErrRange) << "the file already uses records above it";
  EXPECT_EQ(lioClose(s), 0);
}

TEST_F(RecordFile, RefusalWhileModifiedFailsTheFile) {
  int s = Fresh("sc.dat", 64);
  ASSERT_EQ(lioLimit(s, 2), 0);
  ASSERT_EQ(lioAvl(s), 1);
  ASSERT_EQ(lioAvl(s), 2);
  uint8_t rec[64] = {7};
  ASSERT_EQ(lioWrite(s, 1, rec), 0);
  EXPECT_EQ(lioAvl(s), kErrRange);
  EXPECT_EQ(lioFlush(s), kErrFailed) << "the caller's change cannot be completed";
  EXPECT_EQ(lioClose(s), kErrFailed);
  EXPECT_EQ(lioOpen("sc.dat"), kErrModified);
}

}  // namespace
}  // namespace lio

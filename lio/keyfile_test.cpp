// Tests of key files: the node format, splits, borrowing and merging, present and absent keys,
// ordered positioning at both ends, key cutting, and a search that leaves the file untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;
using testing::KeysOf;

class KeyFile : public testing::MemLio {
 protected:
  int Fresh(int key_length = 4, const char* name = "k.key") {
    EXPECT_EQ(lioCreate(name, key_length, kKindKey), 0);
    int slot = lioOpen(name);
    EXPECT_GE(slot, 0);
    return slot;
  }
  static std::string K(int i) {
    char b[16];
    std::snprintf(b, sizeof b, "%04d", i);
    return b;
  }
  LioInfo Info(int slot) {
    LioInfo i;
    EXPECT_EQ(lioStat(slot, i), 0);
    return i;
  }
  // Node record n of the file at path, decoded: item count and leftmost child.
  std::pair<int, int32_t> NodeHead(const std::string& path, int32_t n) {
    auto b = Bytes(path);
    size_t off = static_cast<size_t>(fmt::RecordOffset(n, GetLE16(&b[fmt::kOffRecordLength])));
    return {b[off], GetBE24(&b[off + 1])};
  }
};

TEST_F(KeyFile, FirstInsertCreatesTheRootInRecordOne) {
  int s = Fresh();
  EXPECT_EQ(lioInsert(s, "abcd", 7), 7);
  LioInfo i = Info(s);
  EXPECT_EQ(i.root, 1);
  EXPECT_EQ(i.keys, 1);
  EXPECT_EQ(i.in_use, 1);
  ASSERT_EQ(lioFlush(s), 0);
  auto b = Bytes("k.key");
  size_t off = fmt::kHeaderSize;
  EXPECT_EQ(b[off], 1);
  EXPECT_EQ(GetBE24(&b[off + 1]), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[off + 4]), 4), "abcd");
  EXPECT_EQ(GetBE24(&b[off + 4 + 4 + 3]), 7);
  EXPECT_EQ(GetLE32(&b[fmt::kOffRoot]), 1);
  EXPECT_EQ(GetLE32(&b[fmt::kOffKeys]), 1);
}

TEST_F(KeyFile, TwentyOneKeysSplitTheRootAroundTheEleventh) {
  int s = Fresh();
  for (int i = 1; i <= 21; ++i) ASSERT_EQ(lioInsert(s, K(i), i), i);
  ASSERT_EQ(lioFlush(s), 0);
  LioInfo info = Info(s);
  EXPECT_EQ(info.in_use, 3);
  EXPECT_EQ(info.keys, 21);
  auto [count, leftmost] = NodeHead("k.key", info.root);
  EXPECT_EQ(count, 1);
  EXPECT_NE(leftmost, 0);
  char buf[kKeyBufferSize];
  EXPECT_EQ(lioSeek(s, "", buf), 1);
  CheckReport r = Check("k.key");
  ASSERT_TRUE(r.ok()) << Describe(r);
  // The root's one item is the eleventh smallest key, over two leaves of ten.
  auto b = Bytes("k.key");
  size_t root_off = static_cast<size_t>(fmt::RecordOffset(info.root, 165 + 80));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[root_off + 4]), 4), K(11));
  EXPECT_EQ(NodeHead("k.key", leftmost).first, 10);
  EXPECT_EQ(NodeHead("k.key", GetBE24(&b[root_off + 4 + 4])).first, 10);
}

TEST_F(KeyFile, PresentKeyKeepsItsValueAndTheFileUnchanged) {
  int s = Fresh();
  for (int i = 1; i <= 30; ++i) ASSERT_EQ(lioInsert(s, K(i), i), i);
  ASSERT_EQ(lioFlush(s), 0);
  auto before = Bytes("k.key");
  EXPECT_EQ(lioInsert(s, K(17), 999), 17);
  EXPECT_EQ(Info(s).keys, 30);
  EXPECT_EQ(lioSearch(s, K(17)), 17);
  EXPECT_FALSE(Info(s).modified);
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(Bytes("k.key"), before);
}

TEST_F(KeyFile, ReplaceChangesOnlyTheValueOfAPresentKeyAtEveryLevel) {
  int s = Fresh();
  // Three levels: keys in the root, in inner nodes and in leaves.
  for (int i = 1; i <= 600; ++i) ASSERT_EQ(lioInsert(s, K(i), i), i);
  ASSERT_EQ(lioFlush(s), 0);
  const int32_t in_use = Info(s).in_use;
  for (int i = 1; i <= 600; ++i) ASSERT_EQ(lioReplace(s, K(i), 10000 + i), i) << i;
  EXPECT_EQ(lioReplace(s, K(601), 5), 0) << "absent";
  EXPECT_EQ(lioReplace(s, K(3), 0), kErrArg);
  EXPECT_EQ(lioReplace(s, K(3), fmt::kMaxNumber24 + 1), kErrArg);
  EXPECT_EQ(lioReplace(s, "", 5), 0);
  EXPECT_EQ(Info(s).keys, 600);
  EXPECT_EQ(Info(s).in_use, in_use);
  ASSERT_EQ(lioClose(s), 0);
  CheckReport r = Check("k.key");
  ASSERT_TRUE(r.ok()) << Describe(r);
  std::map<std::string, int32_t> keys = KeysOf(r);
  ASSERT_EQ(keys.size(), 600u);
  for (int i = 1; i <= 600; ++i) EXPECT_EQ(keys[K(i)], 10000 + i) << i;
}

TEST_F(KeyFile, SearchAndAbsentDeleteNeverChangeTheFile) {
  int s = Fresh();
  auto empty = Bytes("k.key");
  EXPECT_EQ(lioSearch(s, "zzzz"), 0);
  EXPECT_EQ(lioDelete(s, "zzzz"), 0);
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(Bytes("k.key"), empty) << "empty file";
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(lioInsert(s, K(i * 2), i), i);
  ASSERT_EQ(lioFlush(s), 0);
  auto full = Bytes("k.key");
  EXPECT_EQ(lioSearch(s, K(7)), 0);
  EXPECT_EQ(lioSearch(s, K(8)), 4);
  EXPECT_EQ(lioDelete(s, K(7)), 0);
  EXPECT_EQ(lioDelete(s, ""), 0);
  EXPECT_EQ(lioSearch(s, ""), 0);
  ASSERT_EQ(lioFlush(s), 0);
  EXPECT_EQ(Bytes("k.key"), full);
}

TEST_F(KeyFile, DeletingTheOnlyKeyFreesTheRoot) {
  int s = Fresh();
  ASSERT_EQ(lioInsert(s, "only", 5), 5);
  EXPECT_EQ(lioDelete(s, "only"), 5);
  LioInfo i = Info(s);
  EXPECT_EQ(i.root, 0);
  EXPECT_EQ(i.keys, 0);
  EXPECT_EQ(i.in_use, 0);
  EXPECT_EQ(i.free_count, 1);
  ASSERT_EQ(lioClose(s), 0);
  EXPECT_TRUE(Check("k.key").ok()) << Describe(Check("k.key"));
  s = lioOpen("k.key");
  EXPECT_EQ(lioInsert(s, "next", 9), 9);
  EXPECT_EQ(Info(s).root, 1) << "the freed record is reused";
}

// Two leaves under one root: deleting from the left leaf of 10 keys borrows from a right
// neighbour with more than 10 (k = (14 - 9) / 2 = 2) or merges with one of exactly 10.
TEST_F(KeyFile, UnderflowBorrowsOrMerges) {
  struct Case {
    int right_size;
    int expect_left, expect_right;  // leaf sizes after the delete; right 0 = merged
    int expect_root_items;
  };
  const Case cases[] = {{14, 11, 12, 1}, {10, 20, 0, 0}, {11, 10, 10, 1}};
  for (const Case& c : cases) {
    lioInit(&mem_);
    mem_.Remove("k.key");
    int s = Fresh();
    // 21 keys split into 10 | 11th | 10; then add keys at the right end.
    for (int i = 1; i <= 21; ++i) ASSERT_EQ(lioInsert(s, K(i), i), i);
    for (int i = 22; i < 22 + c.right_size - 10; ++i) ASSERT_EQ(lioInsert(s, K(i), i), i);
    LioInfo before = Info(s);
    auto [rc, left] = NodeHead("k.key", before.root);
    ASSERT_EQ(rc, 1);
    EXPECT_EQ(lioDelete(s, K(3)), 3);
    ASSERT_EQ(lioFlush(s), 0);
    LioInfo after = Info(s);
    CheckReport r = Check("k.key");
    ASSERT_TRUE(r.ok()) << "right " << c.right_size << "\n" << Describe(r);
    if (c.expect_right == 0) {
      EXPECT_EQ(after.root, left) << "merged leaf becomes the root";
      EXPECT_EQ(NodeHead("k.key", after.root).first, 20);
      EXPECT_EQ(after.in_use, 1);
      EXPECT_EQ(after.free_count, 2);
    } else {
      EXPECT_EQ(NodeHead("k.key", after.root).first, c.expect_root_items);
      EXPECT_EQ(NodeHead("k.key", left).first, c.expect_left);
    }
    std::map<std::string, int32_t> want;
    for (int i = 1; i < 22 + c.right_size - 10; ++i) {
      if (i != 3) want[K(i)] = i;
    }
    EXPECT_EQ(KeysOf(r), want);
    lioClose(s);
  }
}

TEST_F(KeyFile, PositioningStopsAtBothEnds) {
  int s = Fresh();
  char buf[kKeyBufferSize];
  EXPECT_EQ(lioSeek(s, "0000", buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(lioNext(s, buf), 0);
  for (int i = 10; i <= 500; i += 10) ASSERT_EQ(lioInsert(s, K(i), i), i);
  EXPECT_EQ(lioSeek(s, K(15), buf), 20);
  EXPECT_STREQ(buf, "0020");
  EXPECT_EQ(lioSeek(s, K(20), buf), 20);
  EXPECT_EQ(lioNext(s, buf), 30);
  EXPECT_EQ(lioPrev(s, buf), 20);
  EXPECT_EQ(lioPrev(s, buf), 10);
  EXPECT_EQ(lioPrev(s, buf), 10) << "the smallest key again";
  EXPECT_STREQ(buf, "0010");
  EXPECT_EQ(lioSeek(s, "9999", buf), 500) << "every key smaller: the largest";
  EXPECT_EQ(lioNext(s, buf), 500) << "the largest key again";
  EXPECT_STREQ(buf, "0500");
  lioSetKey(s, K(255));
  EXPECT_EQ(lioNext(s, buf), 260);
  lioSetKey(s, K(255));
  EXPECT_EQ(lioPrev(s, buf), 250);
  EXPECT_EQ(lioSearch(s, K(330)), 330);
  EXPECT_EQ(lioNext(s, buf), 340) << "search makes its key current";
  EXPECT_EQ(lioSearch(s, K(333)), 0);
  EXPECT_EQ(lioPrev(s, buf), 330) << "also when absent";
  // A full walk in both directions visits every key once.
  int n = 0;
  for (int32_t v = lioSeek(s, "", buf), last = -1; v != last; last = v, v = lioNext(s, buf)) ++n;
  EXPECT_EQ(n, 50);
}

TEST_F(KeyFile, KeysAreCutAtTheKeyLength) {
  int s = Fresh(4);
  EXPECT_EQ(lioInsert(s, "abcdXYZ", 1), 1);
  EXPECT_EQ(lioSearch(s, "abcd"), 1);
  EXPECT_EQ(lioSearch(s, "abcdQQQ"), 1);
  EXPECT_EQ(lioInsert(s, "abcdefg", 2), 1) << "same first four bytes: present";
  EXPECT_EQ(lioInsert(s, std::string_view("ab\0cd", 5), 3), 3) << "cut at the NUL";
  EXPECT_EQ(lioSearch(s, "ab"), 3);
  char buf[kKeyBufferSize];
  EXPECT_EQ(lioSeek(s, "", buf), 3);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(lioInsert(s, "", 4), kErrArg) << "an empty key cannot be stored";
  EXPECT_EQ(lioInsert(s, "zz", 0), kErrArg);
  EXPECT_EQ(lioInsert(s, "zz", 0x1000000), kErrArg);
}

TEST_F(KeyFile, ThreeByteNumbersRoundTripBigEndian) {
  int s = Fresh(2);
  const int32_t values[] = {1, 0xFF, 0x100, 0x10203, 0xFFFF, 0x800000, 0xFFFFFF};
  char key[3] = "a";
  for (int32_t v : values) {
    ASSERT_EQ(lioInsert(s, key, v), v);
    ++key[0];
  }
  ASSERT_EQ(lioClose(s), 0);
  auto b = Bytes("k.key");
  size_t item0 = fmt::kHeaderSize + 4;
  EXPECT_EQ(b[item0 + 2 + 3], 0x00);
  EXPECT_EQ(b[item0 + 2 + 5], 0x01);
  size_t item3 = fmt::kHeaderSize + static_cast<size_t>(fmt::NodeItemOffset(2, 3));
  EXPECT_EQ(b[item3 + 2 + 3], 0x01);
  EXPECT_EQ(b[item3 + 2 + 4], 0x02);
  EXPECT_EQ(b[item3 + 2 + 5], 0x03);
  s = lioOpen("k.key");
  key[0] = 'a';
  for (int32_t v : values) {
    EXPECT_EQ(lioSearch(s, key), v);
    ++key[0];
  }
}

TEST_F(KeyFile, RecordFileOperationsRefuseKeyOperations) {
  ASSERT_EQ(lioCreate("r", 64, kKindRecord), 0);
  int s = lioOpen("r");
  char buf[kKeyBufferSize];
  EXPECT_EQ(lioInsert(s, "a", 1), kErrArg);
  EXPECT_EQ(lioSearch(s, "a"), kErrArg);
  EXPECT_EQ(lioSeek(s, "a", buf), kErrArg);
  EXPECT_EQ(lioInsert(9, "a", 1), kErrArg);
}

}  // namespace
}  // namespace lio

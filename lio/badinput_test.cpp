// Damaged files: truncation, wrong record sizes, impossible header counts, free-list loops,
// nodes out of order or pointing back up the tree. lioOpen or the operation returns its error,
// the integrity check names the fault and its record, and nothing crashes or loops.
#include <gtest/gtest.h>

#include <cstring>
#include <cstdio>
#include <functional>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;
using Image = std::vector<uint8_t>;

class BadInput : public testing::MemLio {
 public:
  // A record file of 256-byte records with n records handed out and written.
  Image RecordFile(int n) {
    mem_.Remove("f");
    EXPECT_EQ(lioCreate("f", 256, kKindRecord), 0);
    int s = lioOpen("f");
    uint8_t rec[256];
    for (int i = 1; i <= n; ++i) {
      std::memset(rec, i, sizeof rec);
      EXPECT_EQ(lioAvl(s), i);
      EXPECT_EQ(lioWrite(s, i, rec), 0);
    }
    EXPECT_EQ(lioClose(s), 0);
    return this->Bytes("f");
  }
  // 300 records handed out, records 2..300 freed in ascending order: the list runs from 300
  // down to 2.
  Image LongFreeList() {
    RecordFile(300);
    int s = lioOpen("f");
    for (int i = 2; i <= 300; ++i) EXPECT_EQ(lioFree(s, i), 0);
    EXPECT_EQ(lioClose(s), 0);
    return this->Bytes("f");
  }
  // A key file of key length 4 holding keys 0001..n.
  Image KeyFile(int n) {
    mem_.Remove("f");
    EXPECT_EQ(lioCreate("f", 4, kKindKey), 0);
    int s = lioOpen("f");
    char k[8];
    for (int i = 1; i <= n; ++i) {
      std::snprintf(k, sizeof k, "%04d", i);
      EXPECT_EQ(lioInsert(s, k, i), i);
    }
    EXPECT_EQ(lioClose(s), 0);
    return this->Bytes("f");
  }
  static size_t Rec(int32_t n, int record_length) {
    return static_cast<size_t>(fmt::RecordOffset(n, record_length));
  }
  static int32_t Root(const Image& b) { return GetLE32(&b[fmt::kOffRoot]); }
};

struct BadCase {
  const char* name;
  std::function<Image(BadInput&)> build;
  int open_result;          // what lioOpen returns (>= 0: it opens)
  const char* fault;        // a fragment of the check's report
  int op_result;            // when it opens: what a full walk of the keys ends with
};

constexpr int kKeyRec = 4 * 20 + 165;

TEST_F(BadInput, DamagedFilesAreRefusedAndNamed) {
  const BadCase cases[] = {
      {"empty file", [](BadInput&) { return Image(); }, kErrShort, "shorter than its 128-byte header", 0},
      {"truncated header", [](BadInput& t) { auto b = t.RecordFile(0); b.resize(100); return b; }, kErrShort,
       "shorter than its 128-byte header", 0},
      {"records cut off", [](BadInput& t) { auto b = t.RecordFile(9); b.resize(Rec(6, 256)); return b; },
       kErrCorrupt, "the file holds 5", 0},
      {"key file truncated", [](BadInput& t) { auto b = t.KeyFile(200); b.resize(b.size() / 2); return b; },
       kErrCorrupt, "records, the file holds", 0},
      {"wrong record length for the key length",
       [](BadInput& t) { auto b = t.KeyFile(3); PutLE16(&b[fmt::kOffRecordLength], 300); return b; }, kErrCorrupt,
       "does not fit key length 4", 0},
      {"record length 0", [](BadInput& t) { auto b = t.RecordFile(1); PutLE16(&b[fmt::kOffRecordLength], 0); return b; },
       kErrCorrupt, "outside 4..566", 0},
      {"record length 600",
       [](BadInput& t) { auto b = t.RecordFile(1); PutLE16(&b[fmt::kOffRecordLength], 600); return b; }, kErrCorrupt,
       "outside 4..566", 0},
      {"key length 25", [](BadInput& t) { auto b = t.KeyFile(1); b[fmt::kOffKeyLength] = 25; return b; }, kErrCorrupt,
       "outside 1..20", 0},
      {"more records in use than the file holds",
       [](BadInput& t) { auto b = t.RecordFile(2); PutLE32(&b[fmt::kOffInUse], 1000); return b; }, kErrCorrupt,
       "1000 records in use", 0},
      {"negative free-list head",
       [](BadInput& t) { auto b = t.RecordFile(2); PutLE32(&b[fmt::kOffFreeHead], -5); return b; }, kErrCorrupt,
       "negative count", 0},
      {"keys without a root", [](BadInput& t) { auto b = t.KeyFile(5); PutLE32(&b[fmt::kOffRoot], 0); return b; },
       kErrCorrupt, "does not agree with 5 keys", 0},
      {"free list with a loop",
       [](BadInput& t) {
         auto b = t.RecordFile(3);
         // Records 2 and 3 free, each linking to the other.
         std::memset(&b[Rec(2, 256)], 0, 512);
         PutLE32(&b[Rec(2, 256)], 3);
         PutLE32(&b[Rec(3, 256)], 2);
         PutLE32(&b[fmt::kOffFreeHead], 2);
         PutLE32(&b[fmt::kOffInUse], 1);
         return b;
       },
       kErrCorrupt, "loop", 0},
      {"free list leaving the file",
       [](BadInput& t) {
         auto b = t.RecordFile(3);
         std::memset(&b[Rec(3, 256)], 0, 256);
         PutLE32(&b[Rec(3, 256)], 5000);
         PutLE32(&b[fmt::kOffFreeHead], 3);
         PutLE32(&b[fmt::kOffInUse], 2);
         return b;
       },
       kErrCorrupt, "outside the file", 0},
      {"free record with data after its link",
       [](BadInput& t) {
         auto b = t.RecordFile(3);
         PutLE32(&b[Rec(3, 256)], 0);
         PutLE32(&b[fmt::kOffFreeHead], 3);
         PutLE32(&b[fmt::kOffInUse], 2);
         return b;
       },
       kErrCorrupt, "not zero after its link", 0},
      // A free list longer than the records followed one by one at open is read from one
      // pass over the file: its faults must be found deep in the list as well.
      {"long free list with a loop",
       [](BadInput& t) {
         auto b = t.LongFreeList();
         PutLE32(&b[Rec(150, 256)], 160);  // 150 -> 160 again, far down the list
         return b;
       },
       kErrCorrupt, "loop", 0},
      {"long free list leaving the file",
       [](BadInput& t) {
         auto b = t.LongFreeList();
         PutLE32(&b[Rec(120, 256)], 5000);
         return b;
       },
       kErrCorrupt, "outside the file", 0},
      {"long free list with data after a link",
       [](BadInput& t) {
         auto b = t.LongFreeList();
         b[Rec(101, 256) + 200] = 7;
         return b;
       },
       kErrCorrupt, "not zero after its link", 0},
      {"node keys out of order",
       [](BadInput& t) {
         auto b = t.KeyFile(30);
         // Swap the first two keys of the root's leftmost leaf.
         size_t root = Rec(Root(b), kKeyRec);
         int32_t leaf = GetBE24(&b[root + 1]);
         size_t k0 = Rec(leaf, kKeyRec) + 4, k1 = k0 + 10;
         for (int i = 0; i < 4; ++i) std::swap(b[k0 + i], b[k1 + i]);
         return b;
       },
       0, "keys out of order at item 1", kErrCorrupt},
      {"leaf key outside its parent's range",
       [](BadInput& t) {
         auto b = t.KeyFile(30);
         size_t root = Rec(Root(b), kKeyRec);
         int32_t leaf = GetBE24(&b[root + 1]);
         std::memcpy(&b[Rec(leaf, kKeyRec) + 4 + 9 * 10], "0999", 4);  // last key of the left leaf
         return b;
       },
       0, "not below its parent's key", 0},
      {"node with 25 items",
       [](BadInput& t) {
         auto b = t.KeyFile(30);
         b[Rec(Root(b), kKeyRec)] = 25;
         return b;
       },
       0, "more than 20", kErrCorrupt},
      {"child pointing back to the root",
       [](BadInput& t) {
         auto b = t.KeyFile(30);
         int32_t root = Root(b);
         size_t r = Rec(root, kKeyRec);
         int32_t leaf = GetBE24(&b[r + 1]);
         // The left leaf becomes an inner node whose every child is the root.
         size_t l = Rec(leaf, kKeyRec);
         PutBE24(&b[l + 1], root);
         for (int i = 0; i < b[l]; ++i) PutBE24(&b[l + 4 + static_cast<size_t>(i) * 10 + 4], root);
         return b;
       },
       0, "reached a second time", kErrCorrupt},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    lioInit(&mem_);
    Image bytes = c.build(*this);
    mem_.Remove("f");
    mem_.SetFile("bad", bytes);
    lioInit(&mem_);
    CheckReport r = Check("bad");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(Describe(r).find(c.fault), std::string::npos) << Describe(r);
    int s = lioOpen("bad");
    EXPECT_EQ(s < 0 ? s : 0, c.open_result);
    if (s < 0) continue;
    // Walk every key forwards and look up each: the damage surfaces as an error, not a hang.
    char buf[kKeyBufferSize];
    int32_t v = lioSeek(s, "", buf);
    int result = v < 0 ? v : 0;
    for (int i = 0; i < 100 && result == 0; ++i) {
      int32_t found = lioSearch(s, buf);
      if (found < 0) result = found;
      v = lioNext(s, buf);
      if (v < 0) result = v;
    }
    if (c.op_result != 0) {
      EXPECT_EQ(result, c.op_result);
    }
    char k[8];
    for (int i = 1; i <= 30; ++i) {
      std::snprintf(k, sizeof k, "%04d", i);
      int32_t d = lioDelete(s, k);
      if (d < 0) {
        EXPECT_EQ(d, kErrCorrupt);
        break;
      }
    }
    lioClose(s);
  }
}

}  // namespace
}  // namespace lio

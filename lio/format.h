// The disk format of the indexed files, shared by the library, its integrity check and the
// tools: the 128-byte header, the fixed-length records behind it, the free list threaded through
// free records, and the B-tree node record of a key file.
//
// File: a 128-byte header, then records of one fixed length. Record n (n >= 1) starts at byte
// 128 + (n - 1) * record length. There is no record 0; the number 0 means "none" everywhere.
//
// Header (integers little-endian):
//   offset size  content
//        0   20  name given at creation, NUL-padded (informational, never read back)
//       20    1  10, the least number of keys in a non-root node (informational)
//       21    1  kind: 6 = record file, any other value = key file (created as 1)
//       22    1  key file: key length 1..20 (signed 8-bit); record file: low 8 bits of the
//                record length (not used)
//       23    4  free-list head: first free record, 0 = none (signed 32-bit)
//       27    2  record length in bytes (record file 4..566; key file 20 * key length + 165)
//       29    4  key file: root node record, 0 = empty tree; record file: 0
//       33    4  key file: number of keys in the tree; record file: 0
//       37    4  records in use (handed out and not freed)
//       41    1  modified flag: 1 = written since the header was last brought up to date
//       42   86  zero (reserved)
//
// Free record: bytes 0..3 hold the next free record (signed 32-bit little-endian, 0 ends the
// list); the rest is zero. The list is last-in, first-out.
//
// Node record of a key file with key length L (20 * L + 165 bytes; 3-byte numbers big-endian):
//   offset              size  content
//        0                 1  number of items m, 0..20
//        1                 3  leftmost child record, 0 in a leaf
//   4 + i*(L+6)            L  key of item i (i < m), NUL-padded
//   4 + i*(L+6) + L        3  child of item i: the subtree of keys between key i and key i+1
//   4 + i*(L+6) + L + 3    3  value of item i, 1..16,777,215
//   4 + m*(L+6)       to end  zero
//
// Invariants of a sound file (the integrity check tests each; the library relies on them):
//   I1  The file holds at least the header; its kind, key length and record length agree.
//   I2  Records in use + records on the free list = the highest record ever handed out (H),
//       and the file holds every record 1..H in full.
//   I3  The free list visits each of its records once, all within 1..H, and ends with 0;
//       every free record is zero after its link.
//   I4  Key file: root = 0 exactly when the number of keys is 0.
//   I5  Key file: every node's keys are NUL-free texts of 1..L bytes, in strictly ascending
//       order (bytes compared unsigned, a prefix first); every key of a subtree lies between
//       the keys that enclose it in the parent.
//   I6  Key file: the root holds 1..20 items, every other node 10..20; a node with m items is
//       a leaf (all children 0) or has m + 1 children; all leaves lie at the same depth.
//   I7  Key file: every record 1..H is either a node reached exactly once from the root or on
//       the free list; the nodes hold exactly the header's number of keys.
//   I8  A clean file (modified flag 0) satisfies I1..I7. A file with the flag set is refused.
#pragma once

#include <cstdint>

namespace lio::fmt {

constexpr int kHeaderSize = 128;

constexpr int kOffName = 0;
constexpr int kNameSize = 20;
constexpr int kOffMinKeys = 20;
constexpr int kOffKind = 21;
constexpr int kOffKeyLength = 22;
constexpr int kOffFreeHead = 23;
constexpr int kOffRecordLength = 27;
constexpr int kOffRoot = 29;
constexpr int kOffKeys = 33;
constexpr int kOffInUse = 37;
constexpr int kOffModified = 41;

constexpr uint8_t kMinKeysValue = 10;
constexpr uint8_t kKindRecordFile = 6;
constexpr uint8_t kKindKeyFileCreated = 1;

constexpr int kMaxRecordLength = 566;  // every record buffer holds this many bytes
constexpr int kMinRecordLength = 4;    // room for a free-list link
constexpr int kMinKeyLength = 1;
constexpr int kMaxKeyLength = 20;
constexpr int kGrowthBlock = 1024;     // files grow to the end of the block of the newest record

// B-tree of order 10.
constexpr int kOrder = 10;
constexpr int kMaxItems = 2 * kOrder;
constexpr int kMaxDepth = 10;  // levels of the search path; a deeper tree is damaged
constexpr int32_t kMaxNumber24 = 0xFFFFFF;  // largest node record number and key value

constexpr int NodeRecordLength(int key_length) { return kMaxItems * key_length + 165; }
constexpr int NodeItemOffset(int key_length, int i) { return 4 + i * (key_length + 6); }

constexpr int64_t RecordOffset(int32_t n, int record_length) {
  return kHeaderSize + static_cast<int64_t>(n - 1) * record_length;
}

}  // namespace lio::fmt

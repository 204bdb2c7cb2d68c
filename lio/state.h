// The library's state, one struct for the whole run and reset by lioInit: the table of open
// files, the page stack of the key-file operations and their working state. Internal to lio/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"

namespace lio {

// The records of one open file as they are on disk, kept after each successful read and write
// so that repeated reads cost no system call. Direct-mapped by record number (entry n & mask),
// so a file whose records fit holds each in its own entry; the table doubles on a collision
// until it reaches kCacheBytes. Only bytes known to be on disk are kept: a write drops its
// record before it starts and puts it back only when the whole record was written.
class RecordCache {
 public:
  static constexpr size_t kCacheBytes = 16u << 20;  // bound per open file
  static constexpr size_t kFirstEntries = 64;

  // The cached bytes of record n, or null.
  const uint8_t* Find(int32_t n) const {
    if (numbers_.empty()) return nullptr;
    size_t e = static_cast<size_t>(n) & mask_;
    return numbers_[e] == n ? bytes_.data() + e * record_length_ : nullptr;
  }
  void Put(int32_t n, const void* rec, int record_length);
  void Drop(int32_t n) {
    if (numbers_.empty()) return;
    size_t e = static_cast<size_t>(n) & mask_;
    if (numbers_[e] == n) numbers_[e] = 0;
  }
  void DropRange(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last && n > 0; ++n) Drop(n);
  }
  size_t entries() const { return numbers_.size(); }

 private:
  void Resize(size_t entries);
  size_t record_length_ = 0;
  size_t mask_ = 0;
  std::vector<int32_t> numbers_;  // record number held by each entry, 0 = empty
  std::vector<uint8_t> bytes_;    // entries * record length
};

// One node of the cursor's path, decoded.
struct PathNode {
  int32_t rec = 0;
  int count = 0;
  int32_t leftmost = 0;
  int pos = 0;  // above the last level: the child taken (-1 the leftmost); at the last: the item
  char keys[fmt::kMaxItems][kKeyBufferSize] = {};
  int32_t values[fmt::kMaxItems] = {};
  int32_t children[fmt::kMaxItems] = {};
  int32_t Child(int c) const { return c < 0 ? leftmost : children[c]; }
};

// The path from the root to the node that holds the current key, as the last positioning left
// it, so that lioNext and lioPrev step to the neighbouring key without descending from the
// root. Valid only while the file's write generation is unchanged and the current key is
// still the one the path ends at.
struct KeyCursor {
  uint64_t generation = 0;  // 0: no cursor (file generations start at 1)
  int depth = 0;            // levels in use
  PathNode levels[fmt::kMaxDepth];
};

// Record images of a logged file that are newer than the file on disk, by record number.
// Each logged file keeps two: the pending images (written since the last commit) and the
// committed ones (in the log, not yet written to the file by a checkpoint). Reads look at the
// pending, then the committed images, before the cache and the disk.
class Overlay {
 public:
  bool empty() const { return at_.empty(); }
  size_t size() const { return at_.size(); }
  const uint8_t* Find(int32_t n) const {
    if (at_.empty()) return nullptr;
    auto it = at_.find(n);
    return it == at_.end() ? nullptr : bytes_.data() + it->second;
  }
  void Put(int32_t n, const void* rec, size_t record_length);
  // Every record with an image, ascending.
  std::vector<int32_t> Numbers() const;
  void Clear();

 private:
  std::unordered_map<int32_t, size_t> at_;  // record number -> offset in bytes_
  std::vector<uint8_t> bytes_;
  size_t record_length_ = 0;
};

struct LioFile {
  int16_t key_length = 0;
  int16_t kind = 0;
  int16_t record_length = 0;
  std::unique_ptr<platform::File> handle;  // null: the slot is free
  uint8_t modified = 0;                    // the header on disk carries the modified flag
  int32_t in_use = 0;
  int32_t keys = 0;
  int32_t free_head = 0;
  int32_t root = 0;
  uint8_t depth = 0;
  int32_t path[fmt::kMaxDepth] = {};
  char current[kKeyBufferSize] = {};

  int32_t free_count = 0;     // records on the free list, counted at open
  int32_t file_records = 0;   // whole records the file holds
  int32_t max_record = 0;     // ceiling of record numbers
  bool failed = false;
  bool read_only = false;
  uint8_t header[fmt::kHeaderSize] = {};  // the header as it is on disk
  bool header_unsynced = false;  // the clean header was written by a flush, its sync deferred
  uint64_t generation = 1;       // advanced by every write to the file
  RecordCache cache;
  KeyCursor cursor;
  std::string file_path;        // as given to lioOpen

  // Under the write-ahead log (see wal.cpp). The header on disk then stays as the last
  // checkpoint left it (flag 0); the counters of the slot run ahead of it.
  bool logged = false;
  int log_index = -1;           // the file's entry in the log's file table
  Overlay pending;              // images written since the last commit
  Overlay committed_images;     // images of committed groups not yet checkpointed
  int32_t disk_records = 0;     // whole records the file holds on disk (file_records: logically)
  uint8_t committed[fmt::kHeaderSize] = {};  // the header as of the last committed group
  int32_t committed_records = 0;             // file_records as of the last committed group
  uint8_t scratch[fmt::kMaxRecordLength] = {};  // a record being read
  std::vector<uint8_t> block;                   // the block a cache miss reads

  int32_t highest() const { return in_use + free_count; }
};

// One item of an in-memory node; its key text lives in the node's block.
struct NodeItem {
  int32_t value = 0;
  int32_t child = 0;
};

struct Node {
  int count = 0;
  int32_t leftmost = 0;
  NodeItem items[fmt::kMaxItems];
  char* keys = nullptr;  // kMaxItems * (L + 1) bytes from nodAlloc; item i at i * (L + 1)
};

// An item held outside any node: the item rising out of a split, a separator on the move.
struct LoneItem {
  char key[kKeyBufferSize] = {};
  int32_t value = 0;
  int32_t child = 0;
};

constexpr int kPageStackEntries = 32;  // a deletion in a tree of depth 10 needs 28
constexpr int kPageBlockSize = fmt::kMaxItems * (fmt::kMaxKeyLength + 1);

struct PageEntry {
  bool in_use = false;
  alignas(8) char block[kPageBlockSize];
};

struct Working {
  int slot = 0;
  int key_length = 0;
  char sought[kKeyBufferSize] = {};
  int32_t value = 0;
  int32_t result = 0;
  bool h = false;
  bool search_mode = false;
  LoneItem rising;
  Node root;
};

struct LioState {
  LioFile files[kSlots];
  PageEntry pages[kPageStackEntries];
  Working work;
  platform::FileSystem* fs = nullptr;
};

LioState& State();

// Record-file services the key-file code shares (defined in recfile.cpp).
LioFile* OpenSlot(int slot);  // null when slot is out of range or free
// After an error of a changing operation: a file carrying the modified flag is failed.
void NoteFailure(LioFile& f);
// While a key file carries the modified flag, keeps its on-disk header (flag still 1) in step
// with the root, the counts and the free list after each insertion or deletion, without a
// sync: a process that dies between two operations leaves a tree that reads whole from the
// header, so the repair can trust every key. 0, or kErrHeader (the file is failed).
int NoteCounters(LioFile& f);
// Record n of the file, from the cache or read (and then cached). 0, kErrShort. The pointer
// stays valid until the next read or write of the file.
int ReadRecord(LioFile& f, int32_t n, const uint8_t** out);
// Puts the slot's counters into a copy of the on-disk header, with the given flag.
void BuildHeader(const LioFile& f, uint8_t* h, uint8_t modified);
// The file system files come from.
platform::FileSystem* Fs();
// Writes bytes at an offset of the file (every write of the files goes through here; it ends
// the validity of the key cursor). False when not all were written.
bool WriteAll(LioFile& f, int64_t offset, const void* buf, size_t n);
// The log's part of lioFlush, lioClose, lioSyncIdle and lioInit (wal.cpp).
int CommitLog();
int CheckpointLog();
void DetachFromLog(LioFile& f);
bool LogHasCommitted();
void ResetLog();

}  // namespace lio

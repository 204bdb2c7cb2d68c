// The library's state, one struct for the whole run and reset by lioInit: the table of open
// files, the page stack of the key-file operations and their working state. Internal to lio/.
#pragma once

#include <cstdint>
#include <memory>

#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"

namespace lio {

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

}  // namespace lio

// The integrity check of one indexed file: reads it without writing and tests every invariant
// of lio/format.h (header, counts, free list, B-tree order, balance and key count), reporting
// each fault with the record it concerns. The assert of every storage test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace lio {

struct CheckFault {
  int32_t record = 0;  // 0: the header or the file as a whole
  std::string text;
};

struct CheckKey {
  std::string key;
  int32_t value = 0;
};

struct CheckOptions {
  int expect_kind = -1;      // 6: must be a record file; 1: must be a key file; -1: either
  int expect_size = -1;      // record length of a record file, key length of a key file
  int32_t max_record = 0;    // highest record number allowed (0: the format's limit)
  bool accept_modified = false;  // report the modified flag as a fault unless set
};

// What a record is, as far as the check could tell.
enum class RecordUse : uint8_t { kUnknown = 0, kFree = 1, kNode = 2 };

struct CheckReport {
  std::vector<CheckFault> faults;
  bool readable = false;     // the header could be read and made sense
  bool key_file = false;
  bool modified = false;
  int key_length = 0;
  int record_length = 0;
  int32_t in_use = 0;
  int32_t free_count = 0;
  int32_t highest = 0;
  int32_t keys = 0;          // the header's count
  std::vector<CheckKey> all_keys;   // key file: the keys found, in tree order
  std::vector<RecordUse> use;       // index = record number (0 unused), 1..highest
  bool ok() const { return faults.empty(); }
};

// Checks the file at path, opened read-only through fs (null: the real file system).
CheckReport CheckFile(const std::string& path, const CheckOptions& options, platform::FileSystem* fs = nullptr);

}  // namespace lio

// Copying a whole return under a new reference number, for a what-if version of it: the
// taxpayer record with its search key, every stored screen instance and the remark list of
// the last calculation, byte for byte, written in one save group on the open data files.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// Whether anything is stored under the reference number: a storage key of the screen key
// file, or a taxpayer search key that names it.
bool ReturnInUse(int32_t reference);

enum class CopyOutcome {
  kCopied,
  kOutOfRange,   // a reference number outside 1..99999
  kNotOnFile,    // the return to copy has no taxpayer record
  kInUse,        // the new reference number is taken
  kNoRoom,       // the screen data file cannot hold the copy; nothing was written
};

// Copies return `from` to `to` on the open data files. The copy's instances, its taxpayer
// record and its search key go into one save group, so after a crash the directory holds
// either no trace of the copy or all of it. The navigation state and the program's screen
// buffers are left as they were. *message says why a copy was refused.
CopyOutcome CopyReturn(int32_t from, int32_t to, std::string* message);

}  // namespace store

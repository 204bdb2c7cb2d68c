// The compaction of the screen data file, and what is left of its room. A compaction puts
// every stored instance's chain into consecutive records in the order of the screen keys, so
// that records 1..N are in use and every free record lies after them: a scan of the returns in
// key order then reads the data file from front to back. It rewrites nearly every record, so
// it runs only under the write-ahead log, as one commit: after a crash the file is either as it
// was or compacted whole.
#pragma once

#include <cstdint>
#include <string>

namespace store {

struct CompactReport {
  int32_t instances = 0;      // stored instances (storage keys other than the end key)
  int32_t records = 0;        // records in use: 1..records after the compaction
  int32_t records_moved = 0;  // records in use that changed their number
  int32_t keys_moved = 0;     // instances whose first record changed (their keys were pointed anew)
  int32_t free_records = 0;   // free records after them, up to the highest ever handed out
};

// Compacts the screen data file of the open data files (Files()) in one commit of the log.
// Refused (false with a message, nothing written) when the files are not under the log, the
// data file is open read-only, or a chain cannot be read whole; a failed write or commit ends
// through FileFatal (1070..1072), the log keeping the files as they were. Saves not yet
// committed are committed first; the program's buffers that hold a stored instance learn its
// new records. Not inside a SaveGroup.
bool CompactScreenData(CompactReport* report, std::string* error);

// Records in use in the screen data file and records it can still hand out under its ceiling
// of kScreenDataMaxRecord.
struct RecordRoom {
  int32_t in_use = 0;
  int32_t left = 0;
};
// The room of the open screen data file (Files().ScDF); false when it is not open.
bool OpenScreenDataRoom(RecordRoom* room);
// The room of the screen data file in dir, opened read-only for the moment; false with a
// message when it cannot be opened.
bool ScreenDataRoom(const std::string& dir, RecordRoom* room, std::string* error);
// "T91SC.DAT: 1,234 records in use, 31,533 records left under the ceiling of 32,767".
std::string RoomLine(const RecordRoom& room);

// The warning of a data file near its ceiling: "ONLY 2,917 RECORDS LEFT IN THE SCREEN DATA
// FILE" while fewer than a tenth of its 32,767 records are left, "" otherwise.
std::string RecordsLeftWarning(int32_t left);
// The warning for the open screen data file, for the program's start.
std::string RecordsLeftWarning();

}  // namespace store

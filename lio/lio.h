// The indexed file library: fixed-length record files with a free list, and B-tree key files
// kept in the records of such a file. Files are addressed by slot number 0..9; every operation
// returns a status or a value, negative numbers being the error codes below.
//
// A file's states (the modified flag of the header is the truth on disk):
//   clean     after lioOpen and after each lioFlush: the header holds the current counters and
//             flag 0, and everything written before is durable.
//   modified  from the first write after open or flush (lioWrite, lioFree, a node write of
//             lioInsert or lioDelete, the growth of lioAvl) until lioFlush. The header on disk
//             carries flag 1, made durable before the first record write.
//   failed    after any failed write or sync, or a failed operation while modified: the change
//             in progress is incomplete, so the file is never marked clean again in this run.
//             lioFlush and writes return kErrFailed; lioClose closes it leaving the flag set,
//             and the next lioOpen refuses it (kErrModified) until a repair.
//
// The order of one change, and why a crash never leaves a file silently wrong:
//   1. mark: the first write writes the header with flag 1 and syncs (sync 1). No record is
//      written before the flag is durable, so whatever a crash leaves of the records below,
//      the header says "modified" and the file is refused.
//   2. the records are written, without syncs.
//   3. lioFlush syncs the records (sync 2), then writes the header with the new counters and
//      flag 0, and does not sync it. The header can only reach the disk after the records, so
//      a disk header with flag 0 always lies over complete records. If the clean header is
//      lost, the disk keeps the flag-1 header of step 1: the file is refused, never wrong.
//   4. the clean header becomes durable at the next mark (whose write replaces it and whose
//      sync covers it), or by lioSyncHeader, lioSyncIdle or lioClose.
// A change thus costs 2 syncs per file. After lioFlush returns, the running program and a
// process crash see a clean, complete file (the written header is in the operating system's
// cache); only a power loss before step 4 can leave a file marked modified, which the next
// lioOpen refuses. A flush that only moves counters (a hand-out with no write) syncs its
// header at once, since no flag-1 header stands behind it. The header (128 bytes at offset 0,
// in one disk sector) is assumed to be written whole or not at all.
//
// Reads go through a cache of records per open file (at most 16 MiB each), which holds only
// bytes known to be on disk: a write drops its record first and stores it again only when the
// whole record was written. A file must therefore be written through one slot only, and not
// be changed by anything else while it is open. A key file also keeps the decoded path to the
// current key, so lioNext and lioPrev step to the neighbour without a descent from the root;
// the path serves only while no write to the file came in between.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace lio {

constexpr int kSlots = 10;
constexpr int kKindRecord = 6;  // lioCreate kind of a record file
constexpr int kKindKey = 1;     // lioCreate kind of a key file (any value but 6)
constexpr int kKeyBufferSize = 21;  // buffers of lioSeek, lioNext and lioPrev

enum Error : int {
  kErrSeek = -1,      // a record number gives no position in the file
  kErrShort = -2,     // fewer bytes were read or written than one record (or the header)
  kErrHeader = -3,    // writing the header failed (flush, creation, marking), or its sync
  kErrOpen = -4,      // opening the file failed
  kErrModified = -6,  // the header carries the modified flag: an unfinished change
  kErrExists = -7,    // lioCreate: a file of that name exists
  kErrCreate = -8,    // creating the file failed
  kErrNoSlot = -10,   // all 10 slots are in use
  kErrRange = -11,    // a record number outside 1..the file's ceiling; lioAvl at the ceiling
  kErrCorrupt = -12,  // the file's header, free list or a node breaks the format
  kErrFailed = -13,   // an earlier write or sync of this file failed (state "failed")
  kErrArg = -14,      // bad argument: slot not open, read-only slot, bad size, key or value
  kErrPages = -15,    // the page stack of one key-file operation is exhausted
};

// A short text for an error code ("record number out of range"), for messages.
const char* lioErrorText(int code);

// Empties every slot (open files are dropped without flushing), the page stack and the working
// state. fs is where files come from; null means the real file system.
void lioInit(platform::FileSystem* fs = nullptr);

// Creates a file: kind 6 a record file of records of `size` bytes (4..566), any other kind a
// key file of key length `size` (1..20). The new file is owner-only, durable, and holds no
// records in use. 0, kErrExists, kErrCreate, kErrHeader or kErrArg.
int lioCreate(const std::string& name, int size, int kind);

// Opens a file for reading and writing (or only reading), checks its header and walks its free
// list. Slot 0..9, or kErrNoSlot, kErrOpen, kErrShort, kErrModified, kErrCorrupt.
int lioOpen(const std::string& name, bool read_only = false);

// Flushes and closes, making the clean header durable; the slot becomes free in every case.
// 0 or the flush's (or the header sync's) error.
int lioClose(int slot);
// Makes the file clean (see above): the records durable, the clean header written (its sync
// deferred). 0, kErrHeader, kErrFailed or kErrArg.
int lioFlush(int slot);
// Makes the records written since the file became modified durable while it stays modified
// (the flag stays on disk): for a change whose next step must not reach the disk before them.
// Nothing written gives 0 without i/o. 0, kErrHeader (the file is failed then), kErrFailed or
// kErrArg.
int lioSyncRecords(int slot);
// Makes the clean header written by the last lioFlush durable (step 4 above); nothing to do
// gives 0 without i/o. 0, kErrHeader (the file is failed then), kErrFailed or kErrArg.
int lioSyncHeader(int slot);
// lioSyncHeader for every open file with a clean header awaiting its sync, for a program with
// nothing else to do. 0 or the first error.
int lioSyncIdle();

// Reads record n into buf (at least one record length). 0, kErrRange, kErrShort.
int lioRead(int slot, int32_t n, void* buf);
// Writes record n from buf, first marking the file modified. 0, kErrRange, kErrShort,
// kErrHeader, kErrFailed, kErrArg.
int lioWrite(int slot, int32_t n, const void* buf);
// Reserves a record: the last freed one, or a new one after the highest. Record number >= 1,
// or kErrRange at the ceiling (nothing changes), kErrCorrupt, kErrShort, kErrFailed.
int32_t lioAvl(int slot);
// Gives record n back to the free list (it is overwritten with zeros and the link).
// 0, kErrRange (n never handed out, or already the free-list head), or a write error.
int lioFree(int slot, int32_t n);

// Caps the record numbers of an open file: lioAvl refuses to hand out a record above
// max_record, and lioRead/lioWrite refuse numbers above it. kErrRange when the file already
// uses records above it. Key files are always capped at 16,777,215.
int lioLimit(int slot, int32_t max_record);
// How many more records lioAvl can hand out under the ceiling (free ones included).
int32_t lioSpare(int slot);

struct LioInfo {
  int kind = 0;           // 6 = record file
  int key_length = 0;     // key files
  int record_length = 0;
  int32_t in_use = 0;
  int32_t free_count = 0;
  int32_t highest = 0;    // in_use + free_count
  int32_t keys = 0;
  int32_t root = 0;
  int32_t max_record = 0;
  bool modified = false;  // the header on disk carries the flag
  bool failed = false;
  bool read_only = false;
  bool header_unsynced = false;  // the clean header is written, its sync still to come
  bool logged = false;           // attached to the write-ahead log
};
int lioStat(int slot, LioInfo& out);

// Rewrites a record file whole, for a compaction: records 1..count take the count images
// (record length bytes each, in order), records count+1..highest() become the free list in
// ascending order (the next lioAvl hands out count+1), so in use becomes count. The file keeps
// its length. Only for a file under a write-ahead log (lioLogged), whose commit makes the
// rewrite whole or nothing. 0, kErrArg (not logged, count outside 0..highest()) or a write error.
int lioRepack(int slot, int32_t count, const void* images);

// The write-ahead log. One log file serves the files of one directory: while a file is
// attached, its writes stay in memory until the commit, which appends the new images of every
// changed record and header of every attached file, with a checksummed commit frame, to the
// log and makes them durable with one sync; the files themselves are written in place only by
// a checkpoint. lioFlush of an attached file is that commit (of every attached file at once).
// See docs/lio.md for the log's format and the order of its writes.

struct LioRecovery {
  int groups = 0;        // committed groups found in the log and applied
  int files = 0;         // files written by the replay
  bool tail_dropped = false;  // an unfinished (torn) last group was dropped
  bool damaged = false;  // a committed group failed its checksum: it and the later ones were
                         // not applied, and the log was kept aside under damaged_path
  std::string damaged_path;
  std::string message;   // what was found, in one line, for a warning ("" when nothing)
};
// Brings the files a log names up to its last committed group before they are opened: each
// group is applied whole, in order, the files synced and the log emptied. A missing or empty
// log is no work. The files must not be open. dir is where the named files lie.
// 0, or kErrOpen / kErrShort / kErrHeader / kErrCorrupt (a log that does not belong to the
// files as they are: nothing is written).
// With apply false nothing is written: the log is only read and judged (for a check).
int lioRecover(const std::string& log_path, const std::string& dir, LioRecovery* out = nullptr, bool apply = true);
// Starts logging the open files in slots (which must be clean and lie in one directory) into
// the log at log_path, created when missing. 0, kErrArg, kErrOpen, kErrCreate, kErrHeader.
int lioLogAttach(const std::string& log_path, const int* slots, int count);
// Whether slot is an open file attached to the log.
bool lioLogged(int slot);
// Commits every attached file's pending changes as one group (a no-op without any).
// 0, kErrHeader (the log could not be written or synced: every attached file is failed).
int lioCommit();
// Writes every committed image into its file, syncs the files, and empties the log. Called by
// lioSyncIdle, lioClose of an attached file, and when the log grows large.
int lioCheckpoint();
// Bytes of committed groups in the log since its last checkpoint.
int64_t lioLogSize();

// Key files. A key is cut at its first NUL and after the file's key length. Values are
// 1..16,777,215. Keys compare byte by byte as unsigned values, a prefix first.

// The value stored under key, 0 when absent, negative on error. Makes key the current key.
int32_t lioSearch(int slot, std::string_view key);
// Stores key with value unless present: returns the value now stored (the old one, unchanged,
// when the key was there). Makes key the current key. Negative on error (never 0).
int32_t lioInsert(int slot, std::string_view key, int32_t value);
// Changes the value stored under a present key (one node rewritten); returns the value it had,
// 0 when the key is absent (nothing changes), negative on error.
int32_t lioReplace(int slot, std::string_view key, int32_t value);
// Removes key; returns the value it had, 0 when absent, negative on error.
int32_t lioDelete(int slot, std::string_view key);
// The smallest key not less than key (or, when every key is smaller, the largest) is copied to
// buf (kKeyBufferSize bytes) and made current; returns its value. 0 and "" for an empty file.
int32_t lioSeek(int slot, std::string_view key, char* buf);
// The key after the current key (the largest key again at the end), copied and made current.
int32_t lioNext(int slot, char* buf);
// The key before the current key (the smallest key again at the start), copied and made current.
int32_t lioPrev(int slot, char* buf);
// Makes key the current key for a following lioNext or lioPrev.
void lioSetKey(int slot, std::string_view key);

// The page stack: zeroed blocks for the key texts of the nodes of one operation, all released
// together by nodRelease at the end of it. nodAlloc returns null when the block is larger than
// a node's key texts or the stack is full.
void* nodAlloc(size_t size);
void nodRelease();

}  // namespace lio

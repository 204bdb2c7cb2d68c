// Record files: creating, opening (with the header and free-list checks), flushing and closing,
// reading and writing records by number through the record cache, and handing records out and
// back through the free list. The order of writes and syncs keeps the header's modified flag
// truthful (see lio.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "lio/state.h"

namespace lio {

LioState& State() {
  static LioState state;
  return state;
}

platform::FileSystem* Fs() {
  LioState& st = State();
  return st.fs ? st.fs : platform::RealFileSystem();
}

void BuildHeader(const LioFile& f, uint8_t* h, uint8_t modified) {
  std::memcpy(h, f.header, fmt::kHeaderSize);
  PutLE32(h + fmt::kOffFreeHead, f.free_head);
  PutLE32(h + fmt::kOffRoot, f.root);
  PutLE32(h + fmt::kOffKeys, f.keys);
  PutLE32(h + fmt::kOffInUse, f.in_use);
  h[fmt::kOffModified] = modified;
}

bool WriteAll(LioFile& f, int64_t offset, const void* buf, size_t n) {
  ++f.generation;
  size_t done = 0;
  platform::Status s = f.handle->WriteAt(static_cast<uint64_t>(offset), buf, n, &done);
  return s.ok() && done == n;
}

namespace {

// A cache miss reads the aligned block of records around the one wanted, so that records
// read in file order (a scan of a compacted file, the walk of the free list) cost one read
// per block instead of one per record.
constexpr size_t kReadBlock = 32 * 1024;

void FreeSlot(LioFile& f) { f = LioFile{}; }

// Writes the header with the flag set and makes it durable before any record changes. The
// sync also settles the clean header of the previous flush, which this write replaces.
int MarkModified(LioFile& f) {
  if (f.modified) return 0;
  f.modified = 1;  // from here on the disk may carry the flag
  uint8_t h[fmt::kHeaderSize];
  std::memcpy(h, f.header, sizeof h);
  h[fmt::kOffModified] = 1;
  if (!WriteAll(f, 0, h, sizeof h) || !f.handle->Sync().ok()) {
    f.failed = true;
    return kErrHeader;
  }
  f.header_unsynced = false;
  std::memcpy(f.header, h, sizeof h);
  return 0;
}

// Makes a clean header written by a flush durable.
int SyncCleanHeader(LioFile& f) {
  if (!f.header_unsynced) return 0;
  if (!f.handle->Sync().ok()) {
    f.failed = true;  // whether the clean header reached the disk is unknown
    return kErrHeader;
  }
  f.header_unsynced = false;
  return 0;
}

int CheckWritable(const LioFile* f) {
  if (!f || f->read_only) return kErrArg;
  if (f->failed) return kErrFailed;
  return 0;
}

int CheckNumber(const LioFile& f, int32_t n) {
  if (n < 1 || n > f.max_record) return kErrRange;
  return 0;
}

// Validates a freshly read header and loads it into the slot (I1, and the counts of I2, I4).
int LoadHeader(LioFile& f, const uint8_t* h, uint64_t file_size) {
  int kind = h[fmt::kOffKind];
  int key_length = static_cast<int8_t>(h[fmt::kOffKeyLength]);
  int record_length = GetLE16(h + fmt::kOffRecordLength);
  f.kind = static_cast<int16_t>(kind);
  f.key_length = static_cast<int16_t>(key_length);
  f.record_length = static_cast<int16_t>(record_length);
  f.free_head = GetLE32(h + fmt::kOffFreeHead);
  f.root = GetLE32(h + fmt::kOffRoot);
  f.keys = GetLE32(h + fmt::kOffKeys);
  f.in_use = GetLE32(h + fmt::kOffInUse);
  std::memcpy(f.header, h, fmt::kHeaderSize);

  if (kind == fmt::kKindRecordFile) {
    if (record_length < fmt::kMinRecordLength || record_length > fmt::kMaxRecordLength) return kErrCorrupt;
    if (f.root != 0 || f.keys != 0) return kErrCorrupt;
    f.max_record = INT32_MAX;
  } else {
    if (key_length < fmt::kMinKeyLength || key_length > fmt::kMaxKeyLength) return kErrCorrupt;
    if (record_length != fmt::NodeRecordLength(key_length)) return kErrCorrupt;
    f.max_record = fmt::kMaxNumber24;
  }
  if (f.free_head < 0 || f.in_use < 0 || f.root < 0 || f.keys < 0) return kErrCorrupt;
  uint64_t records = (file_size - fmt::kHeaderSize) / static_cast<uint64_t>(record_length);
  f.file_records = static_cast<int32_t>(std::min<uint64_t>(records, INT32_MAX));
  if (f.in_use > f.file_records) return kErrCorrupt;
  if (kind != fmt::kKindRecordFile) {
    if ((f.root == 0) != (f.keys == 0)) return kErrCorrupt;
    if (f.root > f.file_records) return kErrCorrupt;
    if (static_cast<int64_t>(f.keys) > static_cast<int64_t>(f.in_use) * fmt::kMaxItems) return kErrCorrupt;
  }
  return 0;
}

const uint8_t kZeros[fmt::kMaxRecordLength] = {};
constexpr int64_t kNotFree = -1;  // a record with a byte after its link that is not zero

// The link of every record of the file (kNotFree for one that cannot be free), read in one
// sequential pass of large blocks, without filling the cache.
int ReadAllLinks(LioFile& f, std::vector<int64_t>& links) {
  const size_t len = static_cast<size_t>(f.record_length);
  links.assign(static_cast<size_t>(f.file_records) + 1, kNotFree);
  const int32_t per_block = static_cast<int32_t>(std::max<size_t>(1, (1u << 20) / len));
  std::vector<uint8_t> block(static_cast<size_t>(per_block) * len);
  for (int32_t first = 1; first <= f.file_records; first += per_block) {
    const int32_t count = std::min(per_block, f.file_records - first + 1);
    size_t want = static_cast<size_t>(count) * len, done = 0;
    platform::Status s =
        f.handle->ReadAt(static_cast<uint64_t>(fmt::RecordOffset(first, f.record_length)), block.data(), want, &done);
    if (!s.ok() || done != want) return kErrShort;
    for (int32_t i = 0; i < count; ++i) {
      const uint8_t* rec = block.data() + static_cast<size_t>(i) * len;
      if (std::memcmp(rec + 4, kZeros, len - 4) == 0) links[static_cast<size_t>(first + i)] = GetLE32(rec);
    }
  }
  return 0;
}

// Walks the free list once: every link within the file, no record twice, every free record
// zero after its link (I3); then the records it names must all lie within 1..H (I2). A short
// list is followed record by record; a long one from the links of one sequential pass.
int WalkFreeList(LioFile& f) {
  constexpr int32_t kFollowed = 64;
  std::vector<int64_t> links;  // empty: each free record is read by itself
  std::vector<bool> seen;
  int32_t count = 0;
  int32_t largest = 0;
  for (bool restart = true; restart;) {
    restart = false;
    seen.assign(static_cast<size_t>(f.file_records) + 1, false);
    count = 0;
    largest = 0;
    int32_t n = f.free_head;
    while (n != 0) {
      if (n < 0 || n > f.file_records || seen[static_cast<size_t>(n)]) return kErrCorrupt;
      int64_t next;
      if (links.empty()) {
        if (count == kFollowed) {
          if (int rc = ReadAllLinks(f, links)) return rc;
          restart = true;
          break;
        }
        // One record by itself, kept out of the cache: free records are not read again soon.
        const size_t len = static_cast<size_t>(f.record_length);
        size_t done = 0;
        platform::Status s =
            f.handle->ReadAt(static_cast<uint64_t>(fmt::RecordOffset(n, f.record_length)), f.scratch, len, &done);
        if (!s.ok() || done != len) return kErrShort;
        if (std::memcmp(f.scratch + 4, kZeros, len - 4) != 0) return kErrCorrupt;
        next = GetLE32(f.scratch);
      } else {
        next = links[static_cast<size_t>(n)];
        if (next == kNotFree) return kErrCorrupt;
      }
      seen[static_cast<size_t>(n)] = true;
      ++count;
      largest = std::max(largest, n);
      n = static_cast<int32_t>(next);
    }
  }
  f.free_count = count;
  if (static_cast<int64_t>(f.in_use) + count > f.file_records) return kErrCorrupt;
  if (largest > f.highest()) return kErrCorrupt;
  if (f.highest() > f.max_record) return kErrCorrupt;
  if (f.root > f.highest() || (f.root != 0 && seen[static_cast<size_t>(f.root)])) return kErrCorrupt;
  return 0;
}

}  // namespace

void RecordCache::Resize(size_t entries) {
  std::vector<int32_t> numbers(entries, 0);
  std::vector<uint8_t> bytes(entries * record_length_);
  const size_t mask = entries - 1;
  for (size_t i = 0; i < numbers_.size(); ++i) {
    if (numbers_[i] == 0) continue;
    size_t e = static_cast<size_t>(numbers_[i]) & mask;
    numbers[e] = numbers_[i];
    std::memcpy(bytes.data() + e * record_length_, bytes_.data() + i * record_length_, record_length_);
  }
  numbers_.swap(numbers);
  bytes_.swap(bytes);
  mask_ = mask;
}

void RecordCache::Put(int32_t n, const void* rec, int record_length) {
  if (n < 1) return;
  if (numbers_.empty()) {
    record_length_ = static_cast<size_t>(record_length);
    Resize(kFirstEntries);
  }
  size_t e = static_cast<size_t>(n) & mask_;
  if (numbers_[e] != 0 && numbers_[e] != n && 2 * numbers_.size() * (record_length_ + 4) <= kCacheBytes) {
    Resize(2 * numbers_.size());
    e = static_cast<size_t>(n) & mask_;
  }
  numbers_[e] = n;
  std::memcpy(bytes_.data() + e * record_length_, rec, record_length_);
}

int ReadRecord(LioFile& f, int32_t n, const uint8_t** out) {
  const size_t len = static_cast<size_t>(f.record_length);
  if (f.logged) {
    const uint8_t* image = f.pending.Find(n);
    if (!image) image = f.committed_images.Find(n);
    if (image) {
      *out = image;
      return 0;
    }
    if (n > f.file_records) return kErrShort;  // beyond the end, as on disk
    if (n > f.disk_records) {  // handed out by a growth that only the log holds yet: zeros
      std::memset(f.scratch, 0, len);
      *out = f.scratch;
      return 0;
    }
  }
  if (const uint8_t* hit = f.cache.Find(n)) {
    *out = hit;
    return 0;
  }
  // The block of records around n, within the records the file holds.
  const int32_t per_block = static_cast<int32_t>(std::max<size_t>(1, kReadBlock / len));
  const int32_t first = (n - 1) / per_block * per_block + 1;
  const int32_t held = f.logged ? f.disk_records : f.file_records;
  const int32_t last = std::max(n, std::min(first + per_block - 1, held));
  std::vector<uint8_t>& block = f.block;
  block.resize(static_cast<size_t>(last - first + 1) * len);
  size_t done = 0;
  platform::Status s =
      f.handle->ReadAt(static_cast<uint64_t>(fmt::RecordOffset(first, f.record_length)), block.data(), block.size(), &done);
  const size_t wanted_end = static_cast<size_t>(n - first + 1) * len;
  if (!s.ok() || done < wanted_end) return kErrShort;
  for (int32_t r = first; static_cast<size_t>(r - first + 1) * len <= done; ++r) {
    if (!f.cache.Find(r)) f.cache.Put(r, block.data() + static_cast<size_t>(r - first) * len, f.record_length);
  }
  std::memcpy(f.scratch, block.data() + static_cast<size_t>(n - first) * len, len);
  *out = f.scratch;
  return 0;
}

LioFile* OpenSlot(int slot) {
  if (slot < 0 || slot >= kSlots) return nullptr;
  LioFile& f = State().files[slot];
  return f.handle ? &f : nullptr;
}

void NoteFailure(LioFile& f) {
  if (f.modified) f.failed = true;
}

int NoteCounters(LioFile& f) {
  if (!f.modified || f.kind == fmt::kKindRecordFile) return 0;
  uint8_t h[fmt::kHeaderSize];
  BuildHeader(f, h, 1);
  if (std::memcmp(h, f.header, sizeof h) == 0) return 0;
  std::memcpy(f.header, h, sizeof h);  // a failed write leaves the disk uncertain; the file fails
  if (!WriteAll(f, 0, h, sizeof h)) {
    f.failed = true;
    return kErrHeader;
  }
  return 0;
}

const char* lioErrorText(int code) {
  switch (code) {
    case kErrSeek: return "record number gives no file position";
    case kErrShort: return "short read or write";
    case kErrHeader: return "writing or syncing the header failed";
    case kErrOpen: return "the file cannot be opened";
    case kErrModified: return "the file was left marked modified by an unfinished change";
    case kErrExists: return "the file already exists";
    case kErrCreate: return "the file cannot be created";
    case kErrNoSlot: return "all file slots are in use";
    case kErrRange: return "record number out of range (or the file's record ceiling is reached)";
    case kErrCorrupt: return "the file's structure is damaged";
    case kErrFailed: return "an earlier write or sync of the file failed";
    case kErrArg: return "bad argument (slot, size, key or value)";
    case kErrPages: return "page stack exhausted";
    default: return code >= 0 ? "no error" : "unknown error";
  }
}

void lioInit(platform::FileSystem* fs) {
  LioState& st = State();
  for (auto& f : st.files) FreeSlot(f);
  for (auto& p : st.pages) p.in_use = false;
  st.work = Working{};
  st.fs = fs;
  ResetLog();
}

int lioCreate(const std::string& name, int size, int kind) {
  int record_length;
  if (kind == fmt::kKindRecordFile) {
    if (size < fmt::kMinRecordLength || size > fmt::kMaxRecordLength) return kErrArg;
    record_length = size;
  } else {
    if (size < fmt::kMinKeyLength || size > fmt::kMaxKeyLength || kind < 0 || kind > 255) return kErrArg;
    record_length = fmt::NodeRecordLength(size);
  }
  platform::FileSystem* fs = Fs();
  if (fs->Exists(name)) return kErrExists;
  std::unique_ptr<platform::File> file;
  platform::Status s = fs->Create(name, file);
  if (!s.ok()) return s.code() == platform::StatusCode::kExists ? kErrExists : kErrCreate;

  uint8_t h[fmt::kHeaderSize] = {};
  size_t name_len = std::min<size_t>(name.size(), fmt::kNameSize);
  std::memcpy(h + fmt::kOffName, name.data(), name_len);
  h[fmt::kOffMinKeys] = fmt::kMinKeysValue;
  h[fmt::kOffKind] = static_cast<uint8_t>(kind);
  h[fmt::kOffKeyLength] = static_cast<uint8_t>(size & 0xFF);
  PutLE16(h + fmt::kOffRecordLength, static_cast<uint16_t>(record_length));
  size_t done = 0;
  s = file->WriteAt(0, h, sizeof h, &done);
  if (!s.ok() || done != sizeof h) return kErrHeader;
  // Pre-extend with zero records up to the first growth block.
  int64_t end = fmt::kHeaderSize;
  while (end < fmt::kGrowthBlock) end += record_length;
  std::vector<uint8_t> zeros(static_cast<size_t>(end - fmt::kHeaderSize), 0);
  s = file->WriteAt(fmt::kHeaderSize, zeros.data(), zeros.size(), &done);
  if (!s.ok() || done != zeros.size()) return kErrHeader;
  if (!file->Sync().ok()) return kErrHeader;
  if (!file->Close().ok()) return kErrHeader;
  return 0;
}

int lioOpen(const std::string& name, bool read_only) {
  LioState& st = State();
  int slot = -1;
  for (int i = 0; i < kSlots; ++i) {
    if (!st.files[i].handle) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return kErrNoSlot;
  LioFile& f = st.files[slot];
  platform::Status s = Fs()->Open(name, read_only ? platform::OpenMode::kReadOnly : platform::OpenMode::kReadWrite,
                                  f.handle);
  if (!s.ok()) {
    FreeSlot(f);
    return kErrOpen;
  }
  f.read_only = read_only;
  uint8_t h[fmt::kHeaderSize];
  size_t done = 0;
  uint64_t size = 0;
  s = f.handle->ReadAt(0, h, sizeof h, &done);
  int rc = 0;
  if (!s.ok() || done != sizeof h) rc = kErrShort;
  else if (h[fmt::kOffModified] != 0) rc = kErrModified;
  else if (!f.handle->Size(&size).ok()) rc = kErrShort;
  else rc = LoadHeader(f, h, size);
  if (rc == 0) rc = WalkFreeList(f);
  if (rc != 0) {
    f.handle->Close();
    FreeSlot(f);
    return rc;
  }
  f.file_path = name;
  f.disk_records = f.file_records;
  return slot;
}

int lioFlush(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  if (f->read_only) return 0;
  if (f->failed) return kErrFailed;
  if (f->logged) return CommitLog();  // the commit of every logged file
  uint8_t h[fmt::kHeaderSize];
  BuildHeader(*f, h, 0);
  if (!f->modified && std::memcmp(h, f->header, sizeof h) == 0) return 0;  // nothing to do
  // Records first, then the clean header: a crash in between leaves the flag set.
  if (f->modified && !f->handle->Sync().ok()) {
    f->failed = true;
    return kErrHeader;
  }
  // The clean header of a change is written but its sync is deferred (see lio.h): losing it
  // only leaves the flag set. A flush that only moves counters (a hand-out without a write)
  // has no flag to fall back on, so its header is synced at once.
  const bool defer = f->modified != 0;
  if (!WriteAll(*f, 0, h, sizeof h) || (!defer && !f->handle->Sync().ok())) {
    f->failed = true;
    f->modified = 1;  // the header on disk is uncertain now
    return kErrHeader;
  }
  std::memcpy(f->header, h, sizeof h);
  f->modified = 0;
  f->header_unsynced = defer;
  return 0;
}

int lioSyncRecords(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  if (f->read_only || !f->modified || f->logged) return 0;  // a log's commit orders by itself
  if (f->failed) return kErrFailed;
  if (!f->handle->Sync().ok()) {
    f->failed = true;
    return kErrHeader;
  }
  return 0;
}

int lioSyncHeader(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  if (f->failed) return kErrFailed;
  return SyncCleanHeader(*f);
}

int lioSyncIdle() {
  int first = LogHasCommitted() ? CheckpointLog() : 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    LioFile* f = OpenSlot(slot);
    if (!f || f->failed || !f->header_unsynced) continue;
    int rc = SyncCleanHeader(*f);
    if (rc != 0 && first == 0) first = rc;
  }
  return first;
}

int lioClose(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  int rc = f->failed ? kErrFailed : lioFlush(slot);
  if (f->logged) {
    // The log is emptied into every file it serves before one of them goes.
    if (rc == 0) rc = CheckpointLog();
    DetachFromLog(*f);
  }
  if (rc == 0) rc = SyncCleanHeader(*f);
  f->handle->Close();
  FreeSlot(*f);
  return rc;
}

int lioRead(int slot, int32_t n, void* buf) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  if (int rc = CheckNumber(*f, n)) return rc;
  const uint8_t* rec = nullptr;
  if (int rc = ReadRecord(*f, n, &rec)) return rc;
  std::memcpy(buf, rec, static_cast<size_t>(f->record_length));
  return 0;
}

int lioWrite(int slot, int32_t n, const void* buf) {
  LioFile* f = OpenSlot(slot);
  if (int rc = CheckWritable(f)) return rc;
  if (int rc = CheckNumber(*f, n)) return rc;
  if (f->logged) {
    ++f->generation;
    f->pending.Put(n, buf, static_cast<size_t>(f->record_length));
    f->file_records = std::max(f->file_records, n);
    return 0;
  }
  if (int rc = MarkModified(*f)) return rc;
  // Until the write is known complete the disk may hold old, new or mixed bytes: nothing cached.
  f->cache.Drop(n);
  if (!WriteAll(*f, fmt::RecordOffset(n, f->record_length), buf, static_cast<size_t>(f->record_length))) {
    f->failed = true;
    return kErrShort;
  }
  f->cache.Put(n, buf, f->record_length);
  f->file_records = std::max(f->file_records, n);
  return 0;
}

int32_t lioAvl(int slot) {
  LioFile* f = OpenSlot(slot);
  if (int rc = CheckWritable(f)) return rc;
  if (f->free_head != 0) {
    // Reuse the last freed record; its link must agree with the free count (I2, I3).
    int32_t r = f->free_head;
    uint8_t rec[fmt::kMaxRecordLength];
    int rc = lioRead(slot, r, rec);
    if (rc == 0) {
      int32_t next = GetLE32(rec);
      bool last = f->free_count == 1;
      if (f->free_count < 1 || next < 0 || next > f->highest() || next == r || (next == 0) != last) rc = kErrCorrupt;
      else {
        f->free_head = next;
        f->free_count -= 1;
        f->in_use += 1;
        return r;
      }
    }
    NoteFailure(*f);
    return rc;
  }
  if (f->highest() >= f->max_record) {
    NoteFailure(*f);  // a change in progress cannot be completed
    return kErrRange;
  }
  int32_t r = f->highest() + 1;
  int64_t len = f->record_length;
  int64_t start = fmt::RecordOffset(r, f->record_length);
  int64_t end = start + len;
  // Grow to the end of the block in which the new record ends, when it crosses into a new
  // block or lies beyond the end of the file; the length becomes durable with the next flush.
  if (end / fmt::kGrowthBlock > start / fmt::kGrowthBlock || r > f->file_records) {
    int64_t grow_from = std::max<int64_t>(fmt::RecordOffset(f->file_records + 1, f->record_length), start);
    // Every record that starts in the block where the new record ends is added.
    int64_t grow_to = end;
    while (grow_to / fmt::kGrowthBlock == end / fmt::kGrowthBlock &&
           (grow_to - fmt::kHeaderSize) / len < f->max_record) {
      grow_to += len;
    }
    if (grow_to > grow_from && f->logged) {
      // Under the log the zero records exist only in the slot until a checkpoint writes them.
      f->file_records = static_cast<int32_t>((grow_to - fmt::kHeaderSize) / len);
    } else if (grow_to > grow_from) {
      if (int rc = MarkModified(*f)) return rc;
      std::vector<uint8_t> zeros(static_cast<size_t>(grow_to - grow_from), 0);
      f->cache.DropRange(static_cast<int32_t>((grow_from - fmt::kHeaderSize) / len) + 1,
                         static_cast<int32_t>((grow_to - fmt::kHeaderSize + len - 1) / len));
      if (!WriteAll(*f, grow_from, zeros.data(), zeros.size())) {
        f->failed = true;
        return kErrShort;
      }
      f->file_records = static_cast<int32_t>((grow_to - fmt::kHeaderSize) / len);
    }
  }
  f->in_use += 1;
  return r;
}

int lioFree(int slot, int32_t n) {
  LioFile* f = OpenSlot(slot);
  if (int rc = CheckWritable(f)) return rc;
  if (n < 1 || n > f->highest() || n == f->free_head || f->in_use < 1) {
    NoteFailure(*f);
    return kErrRange;
  }
  uint8_t rec[fmt::kMaxRecordLength] = {};
  PutLE32(rec, f->free_head);
  if (int rc = lioWrite(slot, n, rec)) return rc;
  f->in_use -= 1;
  f->free_count += 1;
  f->free_head = n;
  return 0;
}

int lioLimit(int slot, int32_t max_record) {
  LioFile* f = OpenSlot(slot);
  if (!f || max_record < 1) return kErrArg;
  if (f->kind != fmt::kKindRecordFile) max_record = std::min(max_record, fmt::kMaxNumber24);
  if (f->highest() > max_record) return kErrRange;
  f->max_record = max_record;
  return 0;
}

int32_t lioSpare(int slot) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  return f->free_count + (f->max_record - f->highest());
}

int lioStat(int slot, LioInfo& out) {
  LioFile* f = OpenSlot(slot);
  if (!f) return kErrArg;
  out.kind = f->kind;
  out.key_length = f->kind == fmt::kKindRecordFile ? 0 : f->key_length;
  out.record_length = f->record_length;
  out.in_use = f->in_use;
  out.free_count = f->free_count;
  out.highest = f->highest();
  out.keys = f->keys;
  out.root = f->root;
  out.max_record = f->max_record;
  out.modified = f->modified != 0;
  out.failed = f->failed;
  out.read_only = f->read_only;
  out.header_unsynced = f->header_unsynced;
  out.logged = f->logged;
  return 0;
}

}  // namespace lio

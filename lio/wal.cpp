// The write-ahead log of the files of one directory: commits (one sync each), checkpoints,
// and the recovery that brings the files up to the last committed group before they open.
//
// Log file (integers little-endian; CRC-32 as zlib computes it):
//   header   0    8  magic "TXWAL91\0"
//            8    4  version, 1
//            12   4  salt: a number of this log's life, repeated in each of its frames
//            16   4  k, the number of files the log serves (1..10)
//            20   160 x k, one entry per file:
//                      0   24  file name (no directory), NUL-padded
//                      24  128 the file's header on disk when the log began (its base)
//                      152 8   the file's size on disk then
//            20+160k 4 CRC of the header's bytes before it
//   frames, each a 24-byte frame header and its payload:
//            0    1  type: 1 record image, 2 file header, 3 commit
//            1    1  file: its entry in the header's table (0 for a commit)
//            2    2  zero
//            4    4  record image: the record number; file header: the records the file
//                    holds (its length); commit: the frames of the group before it
//            8    4  payload length: the file's record length, 128, or 8
//            12   4  salt
//            16   4  CRC of the payload
//            20   4  CRC of bytes 0..19
//            24   -  payload: the record, the file's header (flag 0), or for a commit the
//                    group's sequence number (4 bytes, from 1) and 4 zero bytes
// A group is the record images and file headers of every file it changed, in that order per
// file, closed by its commit frame. The log begins with its header at the first commit after
// a checkpoint, which writes them together.
//
// The order of the writes, and why every committed group survives a crash whole:
//   1. a commit appends the group (and the log header, on a fresh log) in one write and syncs
//      the log (the one sync of a commit). Until that sync returns, nothing of the group is in
//      any file; a crash before it leaves a torn or missing group that the recovery drops.
//   2. the files are written only by a checkpoint: for each file with committed images, its
//      header on disk is written with the modified flag and synced (so that a program without
//      the log refuses the file from here on), the zero records of its growth and the images
//      are written, synced, and the header of the last committed group (flag 0) is written
//      and synced. Then the log is truncated to nothing and synced.
//   3. the recovery, before the files are opened, accepts a file whose header is its base
//      (untouched since the log began), its base with the flag (a checkpoint cut short), or
//      the last committed header (a checkpoint whose truncation was lost); any other header
//      means the log does not belong to the files, and nothing is written. It applies every
//      whole group, in order, the way a checkpoint does, then truncates the log.
// A frame that fails its checks ends the log. When a later commit frame of the same salt
// follows (the group was acknowledged, since the next group is written only after the sync
// of the one before), the group is damaged rather than unfinished: it and the groups after it
// are not applied, and the log is kept aside for inspection.
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "lio/state.h"

namespace lio {
namespace {

constexpr char kMagic[8] = {'T', 'X', 'W', 'A', 'L', '9', '1', '\0'};
constexpr uint32_t kVersion = 1;
constexpr int kHeaderFixed = 20;
constexpr int kNameField = 24;
constexpr int kEntrySize = kNameField + fmt::kHeaderSize + 8;
constexpr int kFrameHeader = 24;
constexpr int kCommitPayload = 8;
constexpr uint8_t kFrameRecord = 1;
constexpr uint8_t kFrameFile = 2;
constexpr uint8_t kFrameCommit = 3;
// A commit that leaves more than this in the log is followed by a checkpoint.
constexpr int64_t kCheckpointBytes = 8 << 20;
// A log longer than this is not read whole into memory.
constexpr uint64_t kMaxLogBytes = 1u << 30;

uint32_t Crc(const uint8_t* p, size_t n) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
}

int LogHeaderSize(int files) { return kHeaderFixed + kEntrySize * files + 4; }

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir == ".") return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

struct Log {
  std::unique_ptr<platform::File> file;
  std::string path;
  std::vector<int> slots;  // the slot of each entry of the file table, -1 once closed
  uint32_t salt = 0;
  uint32_t sequence = 0;  // groups committed since the log began
  int64_t size = 0;       // bytes in the log: its header and the committed groups
  bool failed = false;
  std::vector<uint8_t> buffer;
};

Log& L() {
  static Log log;
  return log;
}

uint32_t NewSalt(uint32_t old) {
  static std::mt19937 gen(std::random_device{}());
  uint32_t s;
  do s = static_cast<uint32_t>(gen()); while (s == old || s == 0);
  return s;
}

void AppendFrame(std::vector<uint8_t>& out, uint8_t type, int file, uint32_t number, const uint8_t* payload,
                 size_t length, uint32_t salt) {
  uint8_t h[kFrameHeader] = {};
  h[0] = type;
  h[1] = static_cast<uint8_t>(file);
  PutLE32(h + 4, static_cast<int32_t>(number));
  PutLE32(h + 8, static_cast<int32_t>(length));
  PutLE32(h + 12, static_cast<int32_t>(salt));
  PutLE32(h + 16, static_cast<int32_t>(Crc(payload, length)));
  PutLE32(h + 20, static_cast<int32_t>(Crc(h, 20)));
  out.insert(out.end(), h, h + kFrameHeader);
  out.insert(out.end(), payload, payload + length);
}

void AppendLogHeader(Log& log, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  out.resize(start + static_cast<size_t>(LogHeaderSize(static_cast<int>(log.slots.size()))), 0);
  uint8_t* h = out.data() + start;
  std::memcpy(h, kMagic, sizeof kMagic);
  PutLE32(h + 8, static_cast<int32_t>(kVersion));
  PutLE32(h + 12, static_cast<int32_t>(log.salt));
  PutLE32(h + 16, static_cast<int32_t>(log.slots.size()));
  for (size_t i = 0; i < log.slots.size(); ++i) {
    uint8_t* e = h + kHeaderFixed + kEntrySize * i;
    if (log.slots[i] < 0) continue;  // a file closed before the log began again: no entry
    const LioFile& f = State().files[log.slots[i]];
    std::string name = BaseName(f.file_path);
    std::memcpy(e, name.data(), std::min<size_t>(name.size(), kNameField - 1));
    std::memcpy(e + kNameField, f.header, fmt::kHeaderSize);
    PutLE64(e + kNameField + fmt::kHeaderSize,
            static_cast<uint64_t>(fmt::RecordOffset(f.disk_records + 1, f.record_length)));
  }
  const size_t body = static_cast<size_t>(kHeaderFixed + kEntrySize * log.slots.size());
  PutLE32(h + body, static_cast<int32_t>(Crc(h, body)));
}

LioFile* Attached(Log& log, size_t i) {
  if (log.slots[i] < 0) return nullptr;
  return &State().files[log.slots[i]];
}

void FailAll(Log& log) {
  log.failed = true;
  for (size_t i = 0; i < log.slots.size(); ++i) {
    if (LioFile* f = Attached(log, i)) f->failed = true;
  }
}

// ----- reading a log ------------------------------------------------------------------------

struct FileEntry {
  std::string name;
  uint8_t base[fmt::kHeaderSize] = {};
  int record_length = 0;
};

struct Image {
  int file = 0;
  uint32_t number = 0;
  size_t offset = 0;  // of the payload in the log's bytes
};

struct Group {
  std::vector<Image> records;
  std::vector<Image> headers;  // number: the records the file holds
};

struct ParsedLog {
  bool empty = true;
  bool header_ok = false;
  uint32_t salt = 0;
  std::vector<FileEntry> files;
  std::vector<Group> groups;  // whole, in order
  bool tail_dropped = false;
  bool damaged = false;
  std::string problem;
};

bool FrameHeaderAt(const std::vector<uint8_t>& b, size_t at, uint32_t salt, uint8_t* type, int* file,
                   uint32_t* number, uint32_t* length, uint32_t* payload_crc) {
  if (at + kFrameHeader > b.size()) return false;
  const uint8_t* h = b.data() + at;
  if (static_cast<uint32_t>(GetLE32(h + 20)) != Crc(h, 20)) return false;
  if (static_cast<uint32_t>(GetLE32(h + 12)) != salt) return false;
  *type = h[0];
  *file = h[1];
  *number = static_cast<uint32_t>(GetLE32(h + 4));
  *length = static_cast<uint32_t>(GetLE32(h + 8));
  *payload_crc = static_cast<uint32_t>(GetLE32(h + 16));
  return true;
}

// Whether a whole commit frame of the salt, of group `sequence` or a later one, begins
// anywhere at or after `from`. Group g + 1 is written only after the sync of group g returned,
// so such a frame behind a bad group g proves g was acknowledged: it is damaged, not unfinished
// (a group torn by the crash that cut its own write short may show its own commit frame).
bool CommitFollows(const std::vector<uint8_t>& b, size_t from, uint32_t salt, uint32_t sequence) {
  for (size_t at = from; at + kFrameHeader + kCommitPayload <= b.size(); ++at) {
    uint8_t type;
    int file;
    uint32_t number, length, crc;
    if (!FrameHeaderAt(b, at, salt, &type, &file, &number, &length, &crc)) continue;
    if (type != kFrameCommit || length != kCommitPayload) continue;
    const uint8_t* payload = b.data() + at + kFrameHeader;
    if (Crc(payload, kCommitPayload) == crc && static_cast<uint32_t>(GetLE32(payload)) >= sequence) return true;
  }
  return false;
}

void ParseLog(const std::vector<uint8_t>& b, ParsedLog& out) {
  out.empty = b.empty();
  if (b.empty()) return;
  if (b.size() < static_cast<size_t>(kHeaderFixed) || std::memcmp(b.data(), kMagic, sizeof kMagic) != 0) {
    out.tail_dropped = true;  // a header never completed: no group of it was acknowledged
    out.problem = "the log's header is incomplete";
    return;
  }
  const uint32_t salt = static_cast<uint32_t>(GetLE32(b.data() + 12));
  const int32_t count = GetLE32(b.data() + 16);
  const bool sized = count >= 1 && count <= kSlots &&
                     b.size() >= static_cast<size_t>(LogHeaderSize(count));
  if (!sized || GetLE32(b.data() + 8) != static_cast<int32_t>(kVersion) ||
      static_cast<uint32_t>(GetLE32(b.data() + kHeaderFixed + kEntrySize * count)) !=
          Crc(b.data(), static_cast<size_t>(kHeaderFixed + kEntrySize * count))) {
    if (CommitFollows(b, kHeaderFixed, salt, 2)) {
      out.damaged = true;
      out.problem = "the log's header is damaged";
    } else {
      out.tail_dropped = true;
      out.problem = "the log's header is incomplete";
    }
    return;
  }
  out.header_ok = true;
  out.salt = salt;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = b.data() + kHeaderFixed + kEntrySize * i;
    FileEntry fe;
    fe.name.assign(reinterpret_cast<const char*>(e), strnlen(reinterpret_cast<const char*>(e), kNameField));
    std::memcpy(fe.base, e + kNameField, fmt::kHeaderSize);
    fe.record_length = GetLE16(fe.base + fmt::kOffRecordLength);
    out.files.push_back(fe);
  }
  size_t at = static_cast<size_t>(LogHeaderSize(count));
  Group group;
  uint32_t frames = 0;
  while (at < b.size()) {
    uint8_t type;
    int file;
    uint32_t number, length, crc;
    bool ok = FrameHeaderAt(b, at, salt, &type, &file, &number, &length, &crc);
    size_t payload = at + kFrameHeader;
    if (ok) {
      ok = payload + length <= b.size() && Crc(b.data() + payload, length) == crc;
      if (ok && type == kFrameCommit) {
        ok = length == kCommitPayload && number == frames &&
             static_cast<uint32_t>(GetLE32(b.data() + payload)) == out.groups.size() + 1;
      } else if (ok && (type == kFrameRecord || type == kFrameFile)) {
        ok = file < count && !out.files[static_cast<size_t>(file)].name.empty();
        if (ok && type == kFrameRecord) {
          ok = number >= 1 && length == static_cast<uint32_t>(out.files[static_cast<size_t>(file)].record_length);
        }
        if (ok && type == kFrameFile) ok = length == static_cast<uint32_t>(fmt::kHeaderSize);
      } else {
        ok = false;
      }
    }
    if (!ok) {
      if (CommitFollows(b, at + 1, salt, static_cast<uint32_t>(out.groups.size()) + 2)) {
        out.damaged = true;
        out.problem = "group " + std::to_string(out.groups.size() + 1) + " of the log is damaged";
      } else {
        out.tail_dropped = true;
        out.problem = "the log's last group is unfinished";
      }
      return;
    }
    if (type == kFrameCommit) {
      out.groups.push_back(std::move(group));
      group = Group{};
      frames = 0;
    } else {
      Image im{file, number, payload};
      (type == kFrameRecord ? group.records : group.headers).push_back(im);
      ++frames;
    }
    at = payload + length;
  }
  if (frames > 0) {
    out.tail_dropped = true;
    out.problem = "the log's last group is unfinished";
  }
}

int ReadWhole(platform::File& file, std::vector<uint8_t>& out) {
  uint64_t size = 0;
  if (!file.Size(&size).ok()) return kErrShort;
  if (size > kMaxLogBytes) return kErrCorrupt;
  out.resize(static_cast<size_t>(size));
  size_t done = 0;
  if (size > 0 && (!file.ReadAt(0, out.data(), out.size(), &done).ok() || done != out.size())) return kErrShort;
  return 0;
}

bool WriteBytes(platform::File& file, uint64_t offset, const void* p, size_t n) {
  size_t done = 0;
  return file.WriteAt(offset, p, n, &done).ok() && done == n;
}

// Writes images (record number -> bytes) and zero growth into an open file the way a
// checkpoint does: the flagged header (synced), zeros from its length up to `records`, the
// images in runs of consecutive records, a sync, the final header, a sync.
int WriteInPlace(platform::File& file, const uint8_t* disk_header, int record_length, int32_t disk_records,
                 int32_t records, const std::map<int32_t, const uint8_t*>& images, const uint8_t* final_header) {
  uint8_t flagged[fmt::kHeaderSize];
  std::memcpy(flagged, disk_header, sizeof flagged);
  flagged[fmt::kOffModified] = 1;
  if (!WriteBytes(file, 0, flagged, sizeof flagged) || !file.Sync().ok()) return kErrHeader;
  const size_t len = static_cast<size_t>(record_length);
  if (records > disk_records) {
    std::vector<uint8_t> zeros(static_cast<size_t>(records - disk_records) * len, 0);
    if (!WriteBytes(file, static_cast<uint64_t>(fmt::RecordOffset(disk_records + 1, record_length)), zeros.data(),
                    zeros.size())) {
      return kErrShort;
    }
  }
  std::vector<uint8_t> run;
  for (auto it = images.begin(); it != images.end();) {
    const int32_t first = it->first;
    run.clear();
    int32_t next = first;
    while (it != images.end() && it->first == next && run.size() < (1u << 20)) {
      run.insert(run.end(), it->second, it->second + len);
      ++next;
      ++it;
    }
    if (!WriteBytes(file, static_cast<uint64_t>(fmt::RecordOffset(first, record_length)), run.data(), run.size())) {
      return kErrShort;
    }
  }
  if (!file.Sync().ok()) return kErrHeader;
  if (!WriteBytes(file, 0, final_header, fmt::kHeaderSize) || !file.Sync().ok()) return kErrHeader;
  return 0;
}

bool SameHeader(const uint8_t* a, const uint8_t* b, bool ignore_flag) {
  for (int i = 0; i < fmt::kHeaderSize; ++i) {
    if (ignore_flag && i == fmt::kOffModified) continue;
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

void Overlay::Put(int32_t n, const void* rec, size_t record_length) {
  record_length_ = record_length;
  auto it = at_.find(n);
  if (it == at_.end()) {
    it = at_.emplace(n, bytes_.size()).first;
    bytes_.resize(bytes_.size() + record_length);
  }
  std::memcpy(bytes_.data() + it->second, rec, record_length);
}

std::vector<int32_t> Overlay::Numbers() const {
  std::vector<int32_t> out;
  out.reserve(at_.size());
  for (const auto& e : at_) out.push_back(e.first);
  std::sort(out.begin(), out.end());
  return out;
}

void Overlay::Clear() {
  at_.clear();
  bytes_.clear();
}

void ResetLog() { L() = Log{}; }

bool LogHasCommitted() { return L().file && !L().failed && L().size > 0; }

int CommitLog() {
  Log& log = L();
  if (!log.file) return 0;
  if (log.failed) return kErrFailed;
  std::vector<uint8_t>& buf = log.buffer;
  buf.clear();
  const bool fresh = log.size == 0;
  if (fresh) AppendLogHeader(log, buf);
  uint32_t frames = 0;
  uint8_t h[fmt::kHeaderSize];
  for (size_t i = 0; i < log.slots.size(); ++i) {
    LioFile* f = Attached(log, i);
    if (!f) continue;
    if (f->failed) return kErrFailed;
    BuildHeader(*f, h, 0);
    const bool moved = std::memcmp(h, f->committed, sizeof h) != 0 || f->file_records != f->committed_records;
    if (f->pending.empty() && !moved) continue;
    for (int32_t n : f->pending.Numbers()) {
      AppendFrame(buf, kFrameRecord, static_cast<int>(i), static_cast<uint32_t>(n), f->pending.Find(n),
                  static_cast<size_t>(f->record_length), log.salt);
      ++frames;
    }
    AppendFrame(buf, kFrameFile, static_cast<int>(i), static_cast<uint32_t>(f->file_records), h, sizeof h, log.salt);
    ++frames;
  }
  if (frames == 0) return 0;
  uint8_t commit[kCommitPayload] = {};
  PutLE32(commit, static_cast<int32_t>(log.sequence + 1));
  AppendFrame(buf, kFrameCommit, 0, frames, commit, sizeof commit, log.salt);
  if (!WriteBytes(*log.file, static_cast<uint64_t>(log.size), buf.data(), buf.size()) || !log.file->Sync().ok()) {
    FailAll(log);
    return kErrHeader;
  }
  log.size += static_cast<int64_t>(buf.size());
  log.sequence += 1;
  for (size_t i = 0; i < log.slots.size(); ++i) {
    LioFile* f = Attached(log, i);
    if (!f) continue;
    for (int32_t n : f->pending.Numbers()) {
      f->committed_images.Put(n, f->pending.Find(n), static_cast<size_t>(f->record_length));
    }
    f->pending.Clear();
    BuildHeader(*f, f->committed, 0);
    f->committed_records = f->file_records;
  }
  if (log.size > kCheckpointBytes) return CheckpointLog();
  return 0;
}

int CheckpointLog() {
  Log& log = L();
  if (!log.file || log.size == 0) return 0;
  if (log.failed) return kErrFailed;
  for (size_t i = 0; i < log.slots.size(); ++i) {
    LioFile* f = Attached(log, i);
    if (!f) continue;
    if (f->committed_images.empty() && std::memcmp(f->committed, f->header, fmt::kHeaderSize) == 0 &&
        f->committed_records == f->disk_records) {
      continue;
    }
    std::map<int32_t, const uint8_t*> images;
    for (int32_t n : f->committed_images.Numbers()) images.emplace(n, f->committed_images.Find(n));
    for (const auto& im : images) f->cache.Drop(im.first);
    ++f->generation;
    int rc = WriteInPlace(*f->handle, f->header, f->record_length, f->disk_records, f->committed_records, images,
                          f->committed);
    if (rc != 0) {
      FailAll(log);
      return rc;
    }
    for (const auto& im : images) f->cache.Put(im.first, im.second, f->record_length);
    std::memcpy(f->header, f->committed, fmt::kHeaderSize);
    f->disk_records = f->committed_records;
    f->committed_images.Clear();
  }
  if (!log.file->Truncate(0).ok() || !log.file->Sync().ok()) {
    FailAll(log);
    return kErrHeader;
  }
  log.size = 0;
  log.sequence = 0;
  log.salt = NewSalt(log.salt);
  return 0;
}

void DetachFromLog(LioFile& f) {
  Log& log = L();
  if (f.log_index >= 0 && static_cast<size_t>(f.log_index) < log.slots.size()) log.slots[f.log_index] = -1;
  f.logged = false;
  f.log_index = -1;
  f.pending.Clear();
  f.committed_images.Clear();
  bool any = false;
  for (int s : log.slots) any = any || s >= 0;
  if (!any) {
    if (log.file) log.file->Close();
    ResetLog();
  }
}

int lioLogAttach(const std::string& log_path, const int* slots, int count) {
  Log& log = L();
  if (log.file || count < 1 || count > kSlots) return kErrArg;
  for (int i = 0; i < count; ++i) {
    LioFile* f = OpenSlot(slots[i]);
    if (!f || f->read_only || f->failed || f->modified || f->logged) return kErrArg;
    for (int j = 0; j < i; ++j) {
      if (slots[j] == slots[i]) return kErrArg;
    }
  }
  // Each file's header on disk becomes the base the log is judged against: it must be durable.
  for (int i = 0; i < count; ++i) {
    if (int rc = lioSyncHeader(slots[i])) return rc;
  }
  platform::FileSystem* fs = Fs();
  std::unique_ptr<platform::File> file;
  if (fs->Exists(log_path)) {
    if (!fs->Open(log_path, platform::OpenMode::kReadWrite, file).ok()) return kErrOpen;
    uint64_t size = 0;
    if (!file->Size(&size).ok()) return kErrOpen;
    if (size != 0) return kErrModified;  // groups not yet brought into the files: recover first
  } else {
    if (!fs->Create(log_path, file).ok()) return kErrCreate;
    // The log's name must be durable before a commit counts on it.
    size_t slash = log_path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : log_path.substr(0, slash));
    if (!file->Sync().ok() || !fs->SyncDir(dir).ok()) return kErrHeader;
  }
  log.file = std::move(file);
  log.path = log_path;
  log.slots.assign(slots, slots + count);
  log.salt = NewSalt(0);
  for (int i = 0; i < count; ++i) {
    LioFile& f = State().files[slots[i]];
    f.logged = true;
    f.log_index = i;
    f.disk_records = f.file_records;
    std::memcpy(f.committed, f.header, fmt::kHeaderSize);
    f.committed_records = f.file_records;
  }
  return 0;
}

bool lioLogged(int slot) {
  LioFile* f = OpenSlot(slot);
  return f && f->logged;
}

int lioCommit() { return CommitLog(); }

int lioCheckpoint() { return CheckpointLog(); }

int64_t lioLogSize() { return L().file ? L().size : 0; }

int lioRecover(const std::string& log_path, const std::string& dir, LioRecovery* out, bool apply) {
  LioRecovery local;
  LioRecovery& r = out ? *out : local;
  r = LioRecovery{};
  platform::FileSystem* fs = Fs();
  if (!fs->Exists(log_path)) return 0;
  std::unique_ptr<platform::File> file;
  if (!fs->Open(log_path, apply ? platform::OpenMode::kReadWrite : platform::OpenMode::kReadOnly, file).ok()) {
    r.message = "the log " + log_path + " cannot be opened";
    return kErrOpen;
  }
  std::vector<uint8_t> bytes;
  if (int rc = ReadWhole(*file, bytes)) {
    r.message = "the log " + log_path + " cannot be read";
    return rc;
  }
  ParsedLog p;
  ParseLog(bytes, p);
  if (p.empty) return 0;
  r.tail_dropped = p.tail_dropped;
  r.damaged = p.damaged;
  r.groups = static_cast<int>(p.groups.size());

  // The files as they are: each must stand where the log can take it from.
  struct Target {
    std::unique_ptr<platform::File> file;
    uint8_t header[fmt::kHeaderSize] = {};
    int32_t disk_records = 0;
    std::map<int32_t, const uint8_t*> images;
    const uint8_t* final_header = nullptr;
    int32_t records = 0;
  };
  std::vector<Target> targets(p.files.size());
  for (const Group& g : p.groups) {
    for (const Image& im : g.records) targets[im.file].images[static_cast<int32_t>(im.number)] = bytes.data() + im.offset;
    for (const Image& im : g.headers) {
      targets[im.file].final_header = bytes.data() + im.offset;
      targets[im.file].records = static_cast<int32_t>(im.number);
    }
  }
  for (size_t i = 0; i < p.files.size(); ++i) {
    const FileEntry& fe = p.files[i];
    if (fe.name.empty()) continue;
    Target& t = targets[i];
    const std::string path = Join(dir, fe.name);
    const bool writes = apply && t.final_header;
    if (!fs->Open(path, writes ? platform::OpenMode::kReadWrite : platform::OpenMode::kReadOnly, t.file).ok()) {
      r.message = "the log names " + fe.name + ", which cannot be opened";
      return kErrOpen;
    }
    size_t done = 0;
    uint64_t size = 0;
    if (!t.file->ReadAt(0, t.header, sizeof t.header, &done).ok() || done != sizeof t.header ||
        !t.file->Size(&size).ok()) {
      r.message = "the header of " + fe.name + " cannot be read";
      return kErrShort;
    }
    if (fe.record_length > 0 && size >= static_cast<uint64_t>(fmt::kHeaderSize)) {
      t.disk_records = static_cast<int32_t>((size - fmt::kHeaderSize) / static_cast<uint64_t>(fe.record_length));
    }
    const bool at_base = SameHeader(t.header, fe.base, true) && fe.base[fmt::kOffModified] == 0;
    const bool at_final = t.final_header && std::memcmp(t.header, t.final_header, fmt::kHeaderSize) == 0;
    if (!at_base && !at_final) {
      r.message = "the log " + log_path + " does not belong to " + fe.name + " as it is";
      return kErrCorrupt;
    }
  }
  if (!apply) {
    r.message = p.problem;
    return 0;
  }
  for (size_t i = 0; i < p.files.size(); ++i) {
    Target& t = targets[i];
    if (!t.final_header) continue;
    int rc = WriteInPlace(*t.file, t.header, p.files[i].record_length, t.disk_records, t.records, t.images,
                          t.final_header);
    if (rc == 0 && !t.file->Close().ok()) rc = kErrHeader;
    if (rc != 0) {
      r.message = "writing the log's groups into " + p.files[i].name + " failed";
      return rc;
    }
    ++r.files;
  }
  if (p.damaged) {
    r.damaged_path = log_path + ".damaged";
    std::unique_ptr<platform::File> copy;
    if (fs->Exists(r.damaged_path) || !fs->Create(r.damaged_path, copy).ok() ||
        !WriteBytes(*copy, 0, bytes.data(), bytes.size()) || !copy->Sync().ok()) {
      r.message = "the log is damaged and cannot be kept aside as " + r.damaged_path;
      return kErrCreate;
    }
  }
  if (!file->Truncate(0).ok() || !file->Sync().ok()) {
    r.message = "the log " + log_path + " cannot be emptied";
    return kErrHeader;
  }
  if (p.damaged) {
    r.message = p.problem + ": " + std::to_string(r.groups) + (r.groups == 1 ? " group was" : " groups were") +
                " applied, the rest is kept in " + r.damaged_path;
  } else {
    r.message = std::to_string(r.groups) + (r.groups == 1 ? " committed group" : " committed groups") +
                " brought into the files" + (p.tail_dropped ? "; an unfinished last group was dropped" : "");
  }
  return 0;
}

}  // namespace lio

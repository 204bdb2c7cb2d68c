// The four screen buffers and the reading, writing and erasing of screen instances in the
// screen data file (chains of records) and the screen key file (storage key -> first record).
//
// Write order of PutRec and EraRec (docs/records.md), and why a crash cannot leave an instance
// readable half old and half new. The indexed files carry a modified flag on disk from the
// first write after a flush until the next flush, and a file that carries it is refused at the
// next open. A save never overwrites the chain of the instance it replaces:
//   1. Everything is worked out before anything is written: the stream is encoded whole and
//      the records it needs counted. When the data file cannot supply a whole new chain under
//      its record-number ceiling, an instance on file that fits into its own records and the
//      free ones is rewritten in place (the one case where a save cut short can damage the old
//      contents); otherwise the save is refused with a message while nothing has changed.
//   2. The new chain is written into records handed out by the data file (which becomes
//      modified); the old chain stays as it is, its records only noted for release.
//   3. The key is inserted (a new instance), pointed at the new chain (lioReplace), or deleted
//      (an emptied or erased instance; EraRec deletes it before anything else): the key file
//      becomes modified.
//   4. The commit, CommitSaves: when a chain was written and records wait for release, the
//      data file's records are synced, so every new chain is durable before an old record is
//      freed; then the noted records are released; then the data file is flushed, then the
//      key file.
// Outside a SaveGroup every PutRec and EraRec ends with its own commit; inside one, the commit
// waits for the end of the outermost group, so that its saves become durable together, and a
// record released by them is free for reuse only after it. Both files are changed before
// either is flushed, so the two are never clean with only one of them changed. Flushing the
// data file first means that after a crash between the two flushes the checksummed records
// are complete and only the key file is refused, which txutil repair mends by rebuilding the
// keys from the records.
#include "store/screen_records.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "console/boxes.h"
#include "console/fields.h"
#include "lio/lio.h"
#include "store/data_files.h"
#include "store/file_fatal.h"
#include "store/nav.h"
#include "store/screen_records_format.h"

namespace store {
namespace {

constexpr int kTpSlots = sr::kTaxpayerSlots;
constexpr int kTpText = sr::kTaxpayerTextSize;
constexpr int kScSlots = sr::kScreenSlots;
constexpr int kScText = sr::kScreenTextSize;

struct RecordState {
  int32_t tp_numeric[kTpSlots];
  char tp_text[kTpText];
  int32_t numeric[3][kScSlots];
  char text[3][kScText];
  int32_t numeric_saved[3][kScSlots];
  char text_saved[3][kScText];
  ScreenBuf bufs[4];
  ScreenBuf* current = nullptr;
  std::vector<uint8_t> stream;  // the working stream of the one GetRec or PutRec running
  int group_depth = 0;            // open SaveGroups
  std::vector<uint16_t> release;  // records to free at the commit
  bool wrote_chain = false;       // a chain was written since the last commit
  bool saved = false;             // a PutRec since the last commit (else only erases)
  bool dirty = false;             // a PutRec or EraRec since the last commit
};

RecordState g;
bool g_ready = false;

void Init() {
  g = RecordState{};
  ScreenBuf& tp = g.bufs[0];
  tp.numeric = g.tp_numeric;
  tp.text = g.tp_text;
  tp.numeric_slots = kTpSlots;
  tp.text_size = kTpText;
  for (int i = 0; i < 3; ++i) {
    ScreenBuf& b = g.bufs[i + 1];
    b.numeric = g.numeric[i];
    b.text = g.text[i];
    b.numeric_saved = g.numeric_saved[i];
    b.text_saved = g.text_saved[i];
    b.numeric_slots = kScSlots;
    b.text_size = kScText;
    std::memset(b.text_saved, ' ', kScText - 1);
    b.text_saved[kScText - 1] = '\0';
  }
  for (ScreenBuf& b : g.bufs) ClrRec(b);
  g.current = &g.bufs[1];
  detail::g_current_buf = g.current;
  g.stream.reserve(8192);
  g_ready = true;
}

RecordState& State() {
  if (!g_ready) Init();
  return g;
}

int LioReader(int32_t n, uint8_t* rec) { return lio::lioRead(Files().ScDF, n, rec); }

[[noreturn]] void ChainFatal(const sr::ChainFault& f) {
  switch (f.number) {
    case sr::kFaultReadFirst: FileFatal(1011, "G: lioRead() err %d", f.value);
    case sr::kFaultCrcFirst: FileFatal(1012, "G: CRC err, rec %d", f.value);
    case sr::kFaultSeqFirst: FileFatal(1013, "G: sub-rec seq err");
    case sr::kFaultKeyFirst: FileFatal(1014, "Key error in GetRec()");
    case sr::kFaultSlot: FileFatal(1015, "G: Num SS too large");
    case sr::kFaultText: FileFatal(1016, "Str SS too large");
    case sr::kFaultFinalNext: FileFatal(1017, "G: Final SrNext!=0");
    case sr::kFaultNoNext: FileFatal(1020, "U: Insuff sub-rec");
    case sr::kFaultRead: FileFatal(1021, "U: lioRead() err %d", f.value);
    case sr::kFaultCrc: FileFatal(1022, "U: CRC err, rec %d", f.value);
    case sr::kFaultSeq: FileFatal(1023, "U: Sub-rec seq err");
    default: FileFatal(1024, "U: Unequal key");
  }
}

// After a save or an erase, the other program buffers that hold the same instance learn its
// new chain, so that their own later save never writes or frees records no longer theirs.
void ShareChain(const ScreenBuf& buf) {
  for (ScreenBuf& other : State().bufs) {
    if (&other == &buf || !other.read || std::strcmp(other.key, buf.key) != 0) continue;
    std::memcpy(other.Nextp, buf.Nextp, sizeof other.Nextp);
  }
}

int ChainLength(const ScreenBuf& buf) {
  int n = 0;
  while (n < kNextpEntries && buf.Nextp[n] != 0) ++n;
  return n;
}

}  // namespace

ScreenBuf& TaxpayerBuf() { return State().bufs[0]; }
ScreenBuf& ScreenBuffer() { return State().bufs[1]; }
ScreenBuf& SecondBuf() { return State().bufs[2]; }
ScreenBuf& ThirdBuf() { return State().bufs[3]; }
void ResetScreenRecords() { Init(); }

void UseRec(ScreenBuf& buf) {
  State().current = &buf;
  detail::g_current_buf = &buf;
  console::FieldAreas& a = console::Fields().areas;
  a.numeric = buf.numeric;
  a.numeric_slots = buf.numeric_slots;
  a.text = buf.text;
  a.text_size = buf.text_size > 0 ? buf.text_size - 1 : 0;
}

namespace detail {
ScreenBuf* g_current_buf = nullptr;
ScreenBuf& FirstCurrentBuf() { return *State().current; }
}  // namespace detail

void ClrRec(ScreenBuf& buf) {
  buf.exists = false;
  buf.changed = false;
  if (buf.numeric_slots > 0) std::memset(buf.numeric, 0, sizeof(int32_t) * static_cast<size_t>(buf.numeric_slots));
  if (buf.text_size > 0) {
    std::memset(buf.text, ' ', static_cast<size_t>(buf.text_size - 1));
    buf.text[buf.text_size - 1] = '\0';
  }
  std::memset(buf.Nextp, 0, sizeof buf.Nextp);
}

void FormatStorageKey(char out[16], int32_t reference, const char* screen_id, int instance) {
  char full[48];
  std::snprintf(full, sizeof full, "%05ld%-6.6s%04d", static_cast<long>(reference), screen_id, instance);
  std::memcpy(out, full, 15);  // 15 characters for every reference 0..99999 and instance 0..9999
  out[15] = '\0';
}

int GetRec(ScreenBuf& buf, const char* screen_id, int instance) {
  State();
  ClrRec(buf);
  buf.read = true;
  FormatStorageKey(buf.key, Nav().reference, screen_id, instance);
  int32_t first = lio::lioSearch(Files().ScKF, buf.key);
  if (first < 0) FileFatal(1010, "G: lioSearch() err %d", first);
  if (first == 0) return 0;
  sr::ChainFault f = sr::ReadChain(LioReader, buf.key, first, buf.numeric, buf.numeric_slots, buf.text,
                                   buf.text_size - 1, buf.Nextp);
  if (f.number != 0) ChainFatal(f);
  buf.exists = true;
  return 1;
}

uint16_t AvlRec(uint16_t* entry) {
  if (*entry != 0) return *entry;
  int32_t r = lio::lioAvl(Files().ScDF);
  if (r < 0) FileFatal(1050, "lioAvl err %d in AvlRec()", static_cast<int>(r));
  *entry = static_cast<uint16_t>(r);
  return *entry;
}

bool PutRec(ScreenBuf& buf, bool force) {
  RecordState& s = State();
  if (!buf.read) FileFatal(1030, "P: GetRec() not called before PutRec()");
  if (!force && !buf.changed) return true;
  if (buf.numeric_slots > kMaxNumericSlots) FileFatal(1031, "P: Num rec too large");
  const DataFiles& files = Files();

  // Everything is worked out before the first write.
  bool has_data = false;
  sr::EncodeStream(buf.numeric, buf.numeric_slots, buf.text, buf.text_size - 1, s.stream, &has_data);
  int need = has_data ? sr::RecordsFor(s.stream.size()) : 0;
  if (need > sr::kMaxChainRecords) FileFatal(1031, "P: Num rec too large");
  int have = ChainLength(buf);
  bool stored_before = buf.Nextp[0] != 0;
  // Under the log, whose commit makes the whole group durable or none of it, a stored instance
  // is rewritten in its own records. Without it, the instance goes to a new chain while its
  // old one stays intact; only a data file too near its ceiling for a whole new chain
  // rewrites the instance in place then.
  bool fresh = !(stored_before && lio::lioLogged(files.ScDF));
  if (need > 0) {
    int32_t spare = lio::lioSpare(files.ScDF);
    if (spare < 0) FileFatal(1050, "lioAvl err %d in AvlRec()", static_cast<int>(spare));
    if (spare < (fresh ? need : need - have)) {
      if (!stored_before || spare < need - have) {
        console::MessageBox("DATA FILE FULL, INSTANCE NOT SAVED");
        return false;
      }
      fresh = false;
    }
  }
  buf.exists = true;

  uint16_t old[kNextpEntries];
  std::memcpy(old, buf.Nextp, sizeof old);
  if (fresh) std::memset(buf.Nextp, 0, sizeof buf.Nextp);
  for (int i = 0; i < need; ++i) AvlRec(&buf.Nextp[i]);
  uint8_t rec[sr::kRecordLength];
  for (int i = 0; i < need; ++i) {
    bool last = i + 1 == need;
    sr::BuildRecord(buf.key, i, last ? 0 : buf.Nextp[i + 1], s.stream, rec);
    int rc = lio::lioWrite(files.ScDF, buf.Nextp[i], rec);
    if (rc < 0) {
      if (last) FileFatal(1033, "P: lioWrite() err %d", rc);
      FileFatal(1041, "A: lioWrite() err %d", rc);
    }
  }
  if (need > 0) s.wrote_chain = true;
  s.saved = true;
  s.dirty = true;
  // The key: inserted for a new instance, pointed at the new chain, or removed for an emptied
  // instance.
  if (need > 0 && !stored_before) {
    int32_t r = lio::lioInsert(files.ScKF, buf.key, buf.Nextp[0]);
    if (r != buf.Nextp[0]) {
      if (need > 1) FileFatal(1040, "A: lioInsert() err %d", static_cast<int>(r));
      FileFatal(1032, "P: lioInsert() error %d", static_cast<int>(r));
    }
  } else if (need > 0 && buf.Nextp[0] != old[0]) {
    int32_t r = lio::lioReplace(files.ScKF, buf.key, buf.Nextp[0]);
    if (r != old[0]) FileFatal(1032, "P: lioInsert() error %d", static_cast<int>(r));
  } else if (need == 0 && stored_before) {
    int32_t r = lio::lioDelete(files.ScKF, buf.key);
    if (r != old[0]) FileFatal(1034, "P: lioDelete() error %d", static_cast<int>(r));
  }
  // The records no longer the instance's: the whole old chain, or what an in-place rewrite
  // shrank by. They are released at the commit, once the new chain is durable.
  for (int i = fresh ? 0 : need; i < kNextpEntries; ++i) {
    if (old[i] != 0) s.release.push_back(old[i]);
  }
  ShareChain(buf);
  if (s.group_depth == 0) CommitSaves();
  return true;
}

void EraRec(ScreenBuf& buf) {
  RecordState& s = State();
  if (!buf.read) FileFatal(1051, "GetRec() not called before EraRec()");
  const DataFiles& files = Files();
  if (buf.Nextp[0] != 0) {
    int32_t r = lio::lioDelete(files.ScKF, buf.key);
    if (r < 0) FileFatal(1052, "lioDelete() error %d in EraRec()", static_cast<int>(r));
    if (r != buf.Nextp[0]) FileFatal(1053, "Sr.SrNext!=Nextp[0] in EraRec()");
    for (uint16_t& n : buf.Nextp) {
      if (n != 0) s.release.push_back(n);
      n = 0;
    }
    s.dirty = true;
  }
  ClrRec(buf);
  ShareChain(buf);
  if (s.group_depth == 0) CommitSaves();
}

void CommitSaves() {
  RecordState& s = State();
  if (!s.dirty) return;
  s.dirty = false;
  const DataFiles& files = Files();
  const bool erase = !s.saved;  // a commit of erases only reports as EraRec
  if (!s.release.empty()) {
    // A chain written in place of a released one must be on disk before its predecessor's
    // records are overwritten by the release.
    if (s.wrote_chain) {
      int rc = lio::lioSyncRecords(files.ScDF);
      if (rc != 0) FileFatal(1037, "P: lioFlush(ScDF) err %d", rc);
    }
    for (uint16_t n : s.release) {
      int rc = lio::lioFree(files.ScDF, n);
      if (rc < 0) {
        if (erase) FileFatal(1055, "lioFree() error %d in EraRec()", rc);
        FileFatal(1035, "P: lioFree() err %d", rc);
      }
    }
    s.release.clear();
  }
  s.wrote_chain = false;
  s.saved = false;
  int rc = lio::lioFlush(files.ScDF);
  if (rc != 0) {
    if (erase) FileFatal(1056, "lioFlush(ScDF) error %d in EraRec()", rc);
    FileFatal(1037, "P: lioFlush(ScDF) err %d", rc);
  }
  rc = lio::lioFlush(files.ScKF);
  if (rc != 0) {
    if (erase) FileFatal(1054, "lioFlush(ScKF) error %d in EraRec()", rc);
    FileFatal(1036, "P: lioFlush(ScKF) err %d", rc);
  }
  // The search keys written inside the group come last (nothing to do when none was).
  if (files.TpSF >= 0) {
    rc = lio::lioFlush(files.TpSF);
    if (rc != 0) console::FatalErrorf("lioFlush(TpSF) error %d in CommitSaves()", rc);
  }
}

bool InSaveGroup() { return State().group_depth > 0; }

void NoteGroupChange() { State().dirty = true; }

SaveGroup::SaveGroup() { ++State().group_depth; }

SaveGroup::~SaveGroup() {
  RecordState& s = State();
  if (--s.group_depth == 0) CommitSaves();
}

}  // namespace store

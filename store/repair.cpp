// The data-directory repair (see repair.h and docs/repair.md): a scan of every screen data
// record for valid instance chains, the choice of one chain per storage key, and the rewrite of
// the data file's header and free list and of both key files, each file backed up first.
#include "store/repair.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "lio/check.h"
#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/sys.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/screen_records_format.h"
#include "store/stored_screens.h"
#include "store/taxpayer.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kMaxFileBytes = 64u << 20;

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool IsTaxpayer(const std::string& key) { return key.compare(5, 6, sr::kTaxpayerScreenId) == 0; }

bool Digits(const std::string& s, size_t from, size_t n) {
  if (s.size() < from + n) return false;
  for (size_t i = from; i < from + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// A key prefix that can begin a storage key: five digits and six printable screen-id characters.
bool PlausiblePrefix(const uint8_t* rec) {
  for (int i = 0; i < sr::kKeyPrefixLength; ++i) {
    uint8_t c = rec[i];
    if (i < 5 ? !std::isdigit(c) : (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

// One chain found in the data file.
struct Chain {
  int32_t head = 0;
  std::string prefix;             // 11 characters
  std::vector<int32_t> records;   // in chain order
  std::vector<int32_t> numeric;   // the decoded numeric slots
  std::string text;               // the decoded string area (for the taxpayer's search key)
  std::string fault;              // empty when the chain is valid
};

class DataImage {
 public:
  explicit DataImage(Bytes& b) : b_(b) {
    records_ = b.size() < static_cast<size_t>(lio::fmt::kHeaderSize)
                   ? 0
                   : static_cast<int32_t>((b.size() - lio::fmt::kHeaderSize) / sr::kRecordLength);
    records_ = std::min<int32_t>(records_, kScreenDataMaxRecord);
  }
  int32_t records() const { return records_; }
  uint8_t* Rec(int32_t n) { return b_.data() + lio::fmt::RecordOffset(n, sr::kRecordLength); }
  int Read(int32_t n, uint8_t* rec) {
    if (n < 1 || n > records_) return lio::kErrRange;
    std::memcpy(rec, Rec(n), sr::kRecordLength);
    return 0;
  }

  // Walks the chain from head as the reader does; the fault is described when it fails.
  Chain Walk(int32_t head, const std::string& prefix) {
    Chain c;
    c.head = head;
    c.prefix = prefix;
    std::string key = prefix + "0000";
    bool taxpayer = IsTaxpayer(key);
    int slots = taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
    int chars = (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
    std::vector<int32_t> numeric(static_cast<size_t>(slots), 0);
    std::string text(static_cast<size_t>(chars), ' ');
    uint16_t nextp[kNextpEntries] = {};
    bool filler_ok = false;
    auto read = [this](int32_t n, uint8_t* rec) { return Read(n, rec); };
    sr::ChainFault f = sr::ReadChain(read, key.c_str(), head, numeric.data(), slots, text.data(), chars, nextp,
                                     &filler_ok);
    for (uint16_t n : nextp) {
      if (n == 0) break;
      c.records.push_back(n);
    }
    if (f.number != 0) {
      char msg[80];
      std::snprintf(msg, sizeof msg, sr::FaultText(f.number), f.value);
      c.fault = "record " + std::to_string(f.record) + ": " + msg;
    } else if (!filler_ok) {
      c.fault = "the bytes after the data stream are not the filler";
    } else {
      std::set<int32_t> seen(c.records.begin(), c.records.end());
      if (seen.size() != c.records.size()) c.fault = "the chain visits a record twice";
    }
    c.text = text;
    c.numeric = std::move(numeric);
    return c;
  }

 private:
  Bytes& b_;
  int32_t records_ = 0;
};

// Replaces the contents of a file in place so that every moment of it is safe: the new header
// with the modified flag first (synced), then the rest and the length (synced), then the clean
// header (synced). A cut anywhere leaves a file the program refuses and this repair redoes.
bool Replace(const std::string& path, const Bytes& bytes, const std::vector<int32_t>* only_records,
             int record_length, std::string* error) {
  platform::FileSystem* fs = platform::RealFileSystem();
  std::unique_ptr<platform::File> f;
  platform::Status s = fs->Exists(path) ? fs->Open(path, platform::OpenMode::kReadWrite, f) : fs->Create(path, f);
  if (!s.ok()) {
    *error = s.ToString();
    return false;
  }
  auto write = [&](uint64_t at, const uint8_t* p, size_t n) {
    size_t done = 0;
    platform::Status w = f->WriteAt(at, p, n, &done);
    if (w.ok() && done != n) w = platform::Status::Error(platform::StatusCode::kIo, "short write of " + path);
    if (!w.ok()) s = w;
    return w.ok();
  };
  auto sync = [&]() {
    platform::Status w = f->Sync();
    if (!w.ok()) s = w;
    return w.ok();
  };
  uint8_t h[lio::fmt::kHeaderSize];
  std::memcpy(h, bytes.data(), sizeof h);
  h[lio::fmt::kOffModified] = 1;
  bool ok = write(0, h, sizeof h) && sync();
  if (ok && only_records) {
    for (int32_t n : *only_records) {
      uint64_t at = static_cast<uint64_t>(lio::fmt::RecordOffset(n, record_length));
      if (!(ok = write(at, bytes.data() + at, static_cast<size_t>(record_length)))) break;
    }
  } else if (ok) {
    ok = write(lio::fmt::kHeaderSize, bytes.data() + lio::fmt::kHeaderSize, bytes.size() - lio::fmt::kHeaderSize);
  }
  if (ok) {
    platform::Status t = f->Truncate(bytes.size());
    if (!t.ok()) s = t, ok = false;
  }
  ok = ok && sync() && write(0, bytes.data(), lio::fmt::kHeaderSize) && sync();
  platform::Status c = f->Close();
  if (ok && !c.ok()) s = c, ok = false;
  if (!ok) *error = s.ToString();
  return ok;
}

// Builds a key file of the keys through lio in a temporary file and returns its bytes.
bool BuildKeyFile(const std::string& temp, int key_length, const std::map<std::string, int32_t>& keys, Bytes& out,
                  std::string* error) {
  if (platform::FileExists(temp)) platform::RemoveFile(temp);
  int rc = lio::lioCreate(temp, key_length, lio::kKindKey);
  if (rc < 0) {
    *error = "cannot create " + temp + ": " + lio::lioErrorText(rc);
    return false;
  }
  int slot = lio::lioOpen(temp);
  if (slot < 0) {
    *error = "cannot open " + temp + ": " + lio::lioErrorText(slot);
    return false;
  }
  for (const auto& [key, value] : keys) {
    int32_t r = lio::lioInsert(slot, key, value);
    if (r != value) {
      lio::lioClose(slot);
      *error = "inserting \"" + key + "\" into " + temp + " failed: " + lio::lioErrorText(r);
      return false;
    }
  }
  rc = lio::lioClose(slot);
  if (rc < 0) {
    *error = "closing " + temp + " failed: " + lio::lioErrorText(rc);
    return false;
  }
  platform::Status s = platform::ReadSmallFile(temp, kMaxFileBytes, out);
  if (!s.ok()) {
    *error = s.ToString();
    return false;
  }
  return true;
}

class Repair {
 public:
  Repair(const std::string& dir, RepairReport& r) : dir_(dir), r_(r) {}

  void Run() {
    DataCheckReport before = CheckDataDir(dir_);
    if (before.ok()) {
      Say(dir_ + ": sound already (" + Count(static_cast<size_t>(before.returns), "return") + ", " +
          Count(static_cast<size_t>(before.instances), "stored screen") + "); nothing to repair");
      r_.ok = true;
      return;
    }
    Say("the check found " + Count(before.faults.size(), "fault") + ", the first: " +
        FormatFault(before.faults[0]));
    if (!ReadData() || !PlanPreparers()) return;
    ReadOldKeys();
    ReadOldSearchKeys();
    FindChains();
    ChooseChains();
    if (!PlanReturns()) return;
    PlanDataFile();
    if (!PlanKeyFiles()) return;
    if (!Commit()) return;
    DataCheckReport after = CheckDataDir(dir_);
    for (const auto& f : after.faults) Say("still faulty: " + FormatFault(f));
    r_.ok = after.ok();
    if (r_.ok) {
      Say(dir_ + ": sound (" + Count(static_cast<size_t>(after.returns), "return") + ", " +
          Count(static_cast<size_t>(after.instances), "stored screen") + ")");
    }
  }

 private:
  void Say(std::string line) { r_.lines.push_back(std::move(line)); }
  // "1 fault", "3 faults".
  static std::string Count(size_t n, const std::string& noun) {
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
  }
  std::string Path(const char* name) const { return Join(dir_, name); }
  static std::string Ref(const std::string& key_or_prefix) { return key_or_prefix.substr(0, 5); }
  static std::string At(int32_t record) { return "record " + std::to_string(record); }
  void Drop(const std::string& what, const std::string& why) {
    Say(what + " dropped: " + why);
    r_.dropped += 1;
    touched_.insert(Ref(what.substr(what.find('"') + 1)));
  }

  bool ReadData() {
    platform::Status s = platform::ReadSmallFile(Path(kScreenDataName), kMaxFileBytes, data_);
    if (!s.ok() || data_.size() < static_cast<size_t>(lio::fmt::kHeaderSize)) {
      Say(std::string(kScreenDataName) + " cannot be read or holds no header (" + s.ToString() +
          "); the records are beyond repair");
      return false;
    }
    // A record cut short at the end of the file (a growth write torn by a crash) is no record.
    size_t whole = (data_.size() - lio::fmt::kHeaderSize) / sr::kRecordLength;
    size_t size = lio::fmt::kHeaderSize + whole * sr::kRecordLength;
    if (size != data_.size()) {
      Say(std::string(kScreenDataName) + ": " + std::to_string(data_.size() - size) +
          " bytes after the last whole record are dropped");
      data_.resize(size);
    }
    return true;
  }

  // The indexed-file check of one file of the directory, its modified flag accepted.
  lio::CheckReport CheckAcceptingFlag(const char* name, int kind, int size) const {
    lio::CheckOptions opt;
    opt.expect_kind = kind;
    opt.expect_size = size;
    opt.accept_modified = true;
    return lio::CheckFile(Path(name), opt);
  }

  // The preparer file: one whose only fault is its modified flag gets the flag cleared.
  bool PlanPreparers() {
    lio::CheckReport c = CheckAcceptingFlag(kPreparerFileName, lio::kKindRecord, kPreparerRecordLength);
    if (!c.ok() || c.highest < kPreparerRecords) {
      std::string why = c.ok() ? "holds fewer than 20 records" : c.faults[0].text;
      Say(std::string(kPreparerFileName) + " is damaged beyond its modified flag (" + why +
          "); it is beyond this repair");
      return false;
    }
    if (c.modified) {
      if (!platform::ReadSmallFile(Path(kPreparerFileName), kMaxFileBytes, prep_).ok() ||
          prep_.size() < static_cast<size_t>(lio::fmt::kHeaderSize)) {
        Say(std::string(kPreparerFileName) + " cannot be read");
        return false;
      }
      prep_[lio::fmt::kOffModified] = 0;
      Say(std::string(kPreparerFileName) + ": the 20 preparer records are sound; the modified flag is cleared");
    }
    return true;
  }

  // The old screen keys, as far as they are readable. They are whole when the indexed-file
  // check finds no fault but the modified flag: a key file keeps its header in step with its
  // tree while it is being changed, so a process that died between two changes leaves every
  // key readable and the tree the one it had written.
  void ReadOldKeys() {
    lio::CheckReport c = CheckAcceptingFlag(kScreenKeyName, lio::kKindKey, kScreenKeyLength);
    if (!c.readable || !c.key_file) {
      Say(std::string(kScreenKeyName) + " is missing or unreadable; the instances are taken from the records alone");
      return;
    }
    keys_whole_ = c.ok();
    if (!keys_whole_) {
      Say(std::string(kScreenKeyName) + " is damaged (" + c.faults[0].text + "); " + std::to_string(c.all_keys.size()) +
          " of its keys are readable and used");
    }
    for (const auto& k : c.all_keys) {
      if (k.key == kScreenEndKey) continue;
      if (k.key.size() != static_cast<size_t>(kScreenKeyLength) || !Digits(k.key, 0, 5) || !Digits(k.key, 11, 4)) {
        Say("old key \"" + k.key + "\" is not a storage key; ignored");
        keys_whole_ = false;
        continue;
      }
      old_keys_.push_back({k.key, k.value});
      if (k.key.compare(5, 6, sr::kTaxpayerScreenId) == 0) taxpayer_traces_.insert(Ref(k.key));
    }
  }

  // The old search keys by reference number, to give a rebuilt taxpayer record its key back.
  void ReadOldSearchKeys() {
    lio::CheckReport c = CheckAcceptingFlag(kSearchFileName, lio::kKindKey, kSearchKeyLength);
    if (!c.readable || !c.key_file) return;
    for (const auto& k : c.all_keys) {
      if (k.key.size() == static_cast<size_t>(kSearchKeyLength) && Digits(k.key, 6, 5) && UsableSearchKey(k.key.substr(0, 6))) {
        old_search_.emplace(k.key.substr(6, 5), k.key.substr(0, 6));
      }
    }
  }

  static bool UsableSearchKey(const std::string& s) {
    return s.size() == 6 && s[0] != ' ' && s[0] != '~' &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
  }

  void FindChains() {
    DataImage img(data_);
    for (int32_t n = 1; n <= img.records(); ++n) {
      const uint8_t* rec = img.Rec(n);
      if (rec[sr::kOffSequence] != sr::kFirstSequence || !PlausiblePrefix(rec)) continue;
      std::string prefix(reinterpret_cast<const char*>(rec), sr::kKeyPrefixLength);
      // A first record of a taxpayer record, even one that fails its CRC, shows that the
      // return existed: its screens are kept under a rebuilt record rather than removed.
      if (prefix.compare(5, 6, sr::kTaxpayerScreenId) == 0) taxpayer_traces_.insert(Ref(prefix));
      if (Crc16(rec, sr::kOffCrc) != lio::GetLE16(rec + sr::kOffCrc)) continue;
      chains_[n] = img.Walk(n, prefix);
    }
  }

  bool Take(const Chain& c, const std::string& key) {
    for (int32_t n : c.records) {
      if (owner_.count(n)) {
        Drop("chain at " + At(c.head) + " for \"" + key + "\"",
             At(n) + " belongs to the kept chain of \"" + owner_[n] + "\"");
        return false;
      }
    }
    for (int32_t n : c.records) owner_[n] = key;
    kept_[key] = c.head;
    return true;
  }

  void Untake(const std::string& key) {
    auto it = kept_.find(key);
    if (it == kept_.end()) return;
    for (int32_t n : chains_[it->second].records) owner_.erase(n);
    kept_.erase(it);
  }

  // Why the chain at head cannot be the instance of key, or "".
  std::string Unfit(const std::string& key, int32_t head) {
    auto it = chains_.find(head);
    if (head < 1 || head > DataImage(data_).records()) return At(head) + " is not in the data file";
    if (it == chains_.end()) return At(head) + " is not the valid first record of an instance";
    if (it->second.prefix != key.substr(0, sr::kKeyPrefixLength)) {
      return At(head) + " belongs to \"" + it->second.prefix + "\"";
    }
    return it->second.fault;
  }

  // One chain per stored screen, always instance 0000 (the only instance number the program
  // writes). A save writes its new chain before it points the key at it, and releases the old
  // chain only after the commit, so:
  // - the chain the key names is kept; another whole chain of the same screen is the older
  //   copy of a save or the unfinished one of a save whose key had not moved yet;
  // - with every key readable and sound, a chain no key names belongs to a save or an erase
  //   that was cut short before its commit, and is dropped;
  // - without (a key file missing or damaged), such a chain is kept; of several for one
  //   screen, which is newer cannot be told: the first in the file is kept, the report says so.
  void ChooseChains() {
    bool keys_sound = keys_whole_;
    std::map<std::string, int32_t> named;                     // prefix -> chain its 0000 key names
    std::map<std::string, std::vector<std::string>> renamed;  // prefix -> keys of other numbers
    std::set<int32_t> named_heads;
    for (const auto& [key, head] : old_keys_) {
      std::string prefix = key.substr(0, sr::kKeyPrefixLength);
      std::string why = Unfit(key, head);
      if (!why.empty()) {
        auto it = chains_.find(head);
        if (it != chains_.end() && it->second.prefix == prefix) reported_heads_.insert(head);
        Drop("instance \"" + key + "\"", why);
        keys_sound = false;
        continue;
      }
      named_heads.insert(head);
      if (key.compare(11, 4, "0000") != 0) {
        renamed[prefix].push_back(key);
        keys_sound = false;
      } else {
        named[prefix] = head;
      }
    }
    std::map<std::string, std::vector<int32_t>> loose;  // prefix -> chains no key names, in file order
    for (const auto& [head, c] : chains_) {
      if (named_heads.count(head) || reported_heads_.count(head)) continue;
      if (!c.fault.empty()) {
        Drop("chain at " + At(head) + " for \"" + c.prefix + "\"", c.fault);
        continue;
      }
      loose[c.prefix].push_back(head);
    }
    std::set<std::string> prefixes;
    for (const auto& [p, h] : named) prefixes.insert(p);
    for (const auto& [p, k] : renamed) prefixes.insert(p);
    for (const auto& [p, l] : loose) prefixes.insert(p);
    // The chains keys name first, so that a loose chain never takes a record from one of them.
    for (int pass = 0; pass < 2; ++pass) {
      for (const std::string& p : prefixes) {
        bool has_name = named.count(p) != 0;
        if ((pass == 0) != has_name) continue;
        std::string key = p + "0000";
        std::string id_fault = ScreenIdFault(p.substr(5, 6), std::stoi(Ref(p)));
        std::vector<int32_t> others = loose.count(p) ? loose[p] : std::vector<int32_t>{};
        int32_t chosen = 0;
        if (!id_fault.empty()) {
          Say("\"" + p + "\" is no stored screen (" + id_fault + "); its chains are dropped");
          for (const std::string& k : renamed[p]) others.push_back(OldHead(k));
          if (has_name) others.push_back(named[p]);
          for (int32_t h : others) Drop("chain at " + At(h) + " for \"" + p + "\"", "no screen reads it");
          continue;
        }
        if (has_name) {
          chosen = named[p];
        } else if (renamed.count(p)) {
          const std::string& k = renamed[p].front();
          chosen = OldHead(k);
          Say("instance \"" + k + "\": the program writes only instance 0000; kept as \"" + key + "\"");
          touched_.insert(Ref(p));
          for (size_t i = 1; i < renamed[p].size(); ++i) others.push_back(OldHead(renamed[p][i]));
        } else if (!keys_sound) {
          chosen = others.front();
          others.erase(others.begin());
          Say("chain at " + At(chosen) + " kept as \"" + key + "\" (no readable key names it)");
          touched_.insert(Ref(p));
          if (!others.empty()) {
            Say("\"" + key + "\" has " + std::to_string(others.size() + 1) +
                " whole copies and no key to tell the newer; the first in the file is kept");
          }
        }
        if (chosen != 0 && !Take(chains_[chosen], key)) chosen = 0;
        for (int32_t h : others) {
          if (h == chosen) continue;
          if (p.compare(5, 6, sr::kTaxpayerScreenId) == 0 && !spare_taxpayer_.count(Ref(p))) {
            spare_taxpayer_[Ref(p)] = h;  // the return may still need a taxpayer record
          }
          Drop("chain at " + At(h) + " for \"" + key + "\"",
               chosen != 0 ? "an older or unfinished copy (the kept one is at " + At(chosen) + ")"
                           : "no key names it (a save or an erase cut short before it was complete)");
        }
      }
    }
    r_.kept = static_cast<int32_t>(kept_.size());
  }

  // The chain an old key names.
  int32_t OldHead(const std::string& key) {
    for (const auto& [k, h] : old_keys_) {
      if (k == key) return h;
    }
    return 0;
  }

  // Each return needs its taxpayer record. Screens whose return has none are removed when no
  // trace of the record is left (the erase of the return was cut short), and kept under a
  // rebuilt record when the record was there but cannot be read. A return the repair changed
  // is marked to be calculated again; a taxpayer record without a usable search key gets
  // its old one back, or "REPAIR".
  bool PlanReturns() {
    std::map<std::string, std::vector<std::string>> screens;  // reference -> kept keys of other screens
    std::set<std::string> with_record;
    for (const auto& [key, head] : kept_) {
      if (key.compare(5, 10, "0010  0000") == 0) with_record.insert(Ref(key));
      else if (Ref(key) != "00000") screens[Ref(key)].push_back(key);  // return 0: the order blank
    }
    for (const auto& [ref, keys] : screens) {
      if (with_record.count(ref)) continue;
      std::string count = std::to_string(keys.size()) + (keys.size() == 1 ? " stored screen" : " stored screens");
      // A whole copy of the taxpayer record that no key named (an erase or a save of it cut
      // short) is better than a rebuilt one.
      auto spare = spare_taxpayer_.find(ref);
      if (spare != spare_taxpayer_.end() && Take(chains_[spare->second], ref + "0010  0000")) {
        with_record.insert(ref);
        touched_.insert(ref);
        r_.dropped -= 1;
        Say("return " + ref + ": its " + count + " keep the whole taxpayer record at " + At(spare->second) +
            ", which no key named");
        continue;
      }
      if (!taxpayer_traces_.count(ref)) {
        for (const std::string& k : keys) Untake(k);
        r_.dropped += static_cast<int32_t>(keys.size());
        Say("return " + ref + ": " + count + " without a taxpayer record removed (left by an erase of the return "
            "that was cut short)");
        continue;
      }
      std::string text(static_cast<size_t>(sr::kTaxpayerTextSize - 1), ' ');
      std::string search = old_search_.count(ref) ? old_search_[ref] : "REPAIR";
      text.replace(tp::kSearchKey, 6, search);
      std::string name = "RETURN " + ref + " - TAXPAYER RECORD REBUILT";
      text.replace(tp::kName, name.size(), name);
      std::vector<int32_t> numeric(static_cast<size_t>(sr::kTaxpayerSlots), 0);
      if (!WriteChain(ref + "0010  0000", numeric, text)) return false;
      with_record.insert(ref);
      touched_.insert(ref);
      Say("return " + ref + ": its taxpayer record cannot be read; its " + count +
          " are kept under a new taxpayer record with search key \"" + search +
          "\", to be calculated again. Enter its Taxpayer Information again.");
    }
    for (const std::string& ref : with_record) {
      std::string key = ref + "0010  0000";
      Chain c = chains_[kept_[key]];
      bool rewrite = false;
      if (touched_.count(ref) && c.text[tp::kCalcStatus] != 'C') {
        c.text[tp::kCalcStatus] = 'C';
        rewrite = true;
        Say("return " + ref + ": marked to be calculated again");
      }
      if (!UsableSearchKey(c.text.substr(tp::kSearchKey, 6))) {
        std::string search = old_search_.count(ref) ? old_search_[ref] : "REPAIR";
        Say("return " + ref + ": the taxpayer record holds no usable search key; it is given \"" + search + "\"");
        c.text.replace(tp::kSearchKey, 6, search);
        rewrite = true;
      }
      if (rewrite && !WriteChain(key, c.numeric, c.text)) return false;
    }
    r_.kept = static_cast<int32_t>(kept_.size());
    Say(Count(static_cast<size_t>(r_.kept), "instance") + " kept");
    return true;
  }

  // Writes a new chain for key into records no kept chain holds (free ones first, then new
  // ones at the end of the file) and makes it the key's chain; the old chain becomes free.
  bool WriteChain(const std::string& key, const std::vector<int32_t>& numeric, const std::string& text) {
    std::vector<uint8_t> stream;
    bool has_data = false;
    sr::EncodeStream(numeric.data(), static_cast<int>(numeric.size()), text.data(), static_cast<int>(text.size()),
                     stream, &has_data);
    int need = std::max(1, sr::RecordsFor(stream.size()));
    std::vector<int32_t> recs;
    for (int32_t n = 1; static_cast<int>(recs.size()) < need; ++n) {
      if (n > kScreenDataMaxRecord) {
        Say("no room in " + std::string(kScreenDataName) + " for the rewritten \"" + key + "\"; nothing was changed");
        return false;
      }
      if (owner_.count(n) || fresh_.count(n)) continue;
      if (n > DataImage(data_).records()) data_.resize(data_.size() + sr::kRecordLength, 0);
      recs.push_back(n);
    }
    Untake(key);
    Chain c;
    c.head = recs[0];
    c.prefix = key.substr(0, sr::kKeyPrefixLength);
    c.records = recs;
    c.numeric = numeric;
    c.text = text;
    DataImage img(data_);
    for (int i = 0; i < need; ++i) {
      sr::BuildRecord(key.c_str(), i, static_cast<uint16_t>(i + 1 < need ? recs[static_cast<size_t>(i) + 1] : 0),
                      stream, img.Rec(recs[static_cast<size_t>(i)]));
      fresh_.insert(recs[static_cast<size_t>(i)]);
      new_chain_writes_.push_back(recs[static_cast<size_t>(i)]);
    }
    chains_[c.head] = c;
    for (int32_t n : recs) owner_[n] = key;
    kept_[key] = c.head;
    return true;
  }

  // The header and free list of the data file; the records of kept chains stay as they are.
  void PlanDataFile() {
    DataImage img(data_);
    // Every record up to the last one that is in a kept chain or not zero is accounted for
    // (in use or free); zero records after it lie beyond the records handed out.
    int32_t top = 0;
    for (const auto& [n, key] : owner_) top = std::max(top, n);
    for (int32_t n = img.records(); n > top; --n) {
      const uint8_t* rec = img.Rec(n);
      if (!std::all_of(rec, rec + sr::kRecordLength, [](uint8_t b) { return b == 0; })) {
        top = n;
        break;
      }
    }
    std::vector<int32_t> free_list;
    for (int32_t n = 1; n <= top; ++n) {
      if (!owner_.count(n)) free_list.push_back(n);
    }
    // New chains are written before any record is rewritten as free: a repair cut short in
    // between still finds every instance whole in one place or the other.
    data_writes_ = new_chain_writes_;
    for (size_t i = 0; i < free_list.size(); ++i) {
      uint8_t* rec = img.Rec(free_list[i]);
      uint8_t want[sr::kRecordLength] = {};
      lio::PutLE32(want, i + 1 < free_list.size() ? free_list[i + 1] : 0);
      if (std::memcmp(rec, want, sizeof want) != 0) {
        std::memcpy(rec, want, sizeof want);
        data_writes_.push_back(free_list[i]);
      }
    }
    uint8_t* w = data_.data();
    std::memset(w + lio::fmt::kOffMinKeys, 0, lio::fmt::kHeaderSize - lio::fmt::kOffMinKeys);
    w[lio::fmt::kOffMinKeys] = lio::fmt::kMinKeysValue;
    w[lio::fmt::kOffKind] = lio::fmt::kKindRecordFile;
    w[lio::fmt::kOffKeyLength] = static_cast<uint8_t>(sr::kRecordLength & 0xFF);
    lio::PutLE32(w + lio::fmt::kOffFreeHead, free_list.empty() ? 0 : free_list[0]);
    lio::PutLE16(w + lio::fmt::kOffRecordLength, sr::kRecordLength);
    lio::PutLE32(w + lio::fmt::kOffInUse, static_cast<int32_t>(owner_.size()));
    r_.freed = static_cast<int32_t>(free_list.size());
    Say(std::string(kScreenDataName) + ": " + Count(owner_.size(), "record") + " in kept chains, " +
        std::to_string(free_list.size()) + " free (" + std::to_string(data_writes_.size() - new_chain_writes_.size()) +
        " rewritten as free)");
  }

  bool PlanKeyFiles() {
    std::map<std::string, int32_t> screen_keys(kept_.begin(), kept_.end());
    screen_keys[kScreenEndKey] = kEndKeyValue;
    std::map<std::string, int32_t> search_keys;
    search_keys[kSearchFirstEndKey] = kEndKeyValue;
    search_keys[kSearchLastEndKey] = kEndKeyValue;
    for (const auto& [key, head] : kept_) {
      if (key.compare(5, 6, sr::kTaxpayerScreenId) != 0 || key.compare(11, 4, "0000") != 0) continue;
      std::string search = chains_[head].text.substr(tp::kSearchKey, 6);
      search_keys[search + Ref(key)] = std::stoi(Ref(key));
      r_.returns += 1;
    }
    std::string error;
    if (!BuildKeyFile(Path(kScreenKeyName) + ".new", kScreenKeyLength, screen_keys, new_keys_, &error) ||
        !BuildKeyFile(Path(kSearchFileName) + ".new", kSearchKeyLength, search_keys, new_search_, &error)) {
      Say("building the new key files failed: " + error + "; nothing was changed");
      return false;
    }
    Say(std::string(kScreenKeyName) + ": " + Count(kept_.size(), "storage key") + " and the end key");
    Say(std::string(kSearchFileName) + ": " + Count(static_cast<size_t>(r_.returns), "return") +
        " and the two end keys");
    return true;
  }

  // Backups of every file about to change (synced), then the data file, the key files and the
  // preparer file in place.
  bool Commit() {
    const char* names[] = {kScreenDataName, kScreenKeyName, kSearchFileName, kPreparerFileName};
    int n = 1;
    for (;; ++n) {
      bool taken = false;
      for (const char* name : names) taken = taken || platform::FileExists(Path(name) + ".bad-" + std::to_string(n));
      if (!taken) break;
    }
    r_.backup_suffix = ".bad-" + std::to_string(n);
    for (const char* name : names) {
      if (std::strcmp(name, kPreparerFileName) == 0 && prep_.empty()) continue;
      Bytes old;
      if (!platform::FileExists(Path(name))) continue;
      platform::Status s = platform::ReadSmallFile(Path(name), kMaxFileBytes, old);
      if (s.ok()) s = platform::WriteSmallFile(Path(name) + r_.backup_suffix, old, true);
      if (!s.ok()) {
        Say("backing up " + std::string(name) + " failed: " + s.ToString() + "; nothing was changed");
        return false;
      }
    }
    platform::Status s = platform::RealFileSystem()->SyncDir(dir_.empty() ? "." : dir_);
    if (!s.ok()) {
      Say("syncing the directory failed: " + s.ToString() + "; nothing was changed");
      return false;
    }
    Say("the old files are kept as *" + r_.backup_suffix);
    r_.changed = true;
    std::string error;
    bool ok = Replace(Path(kScreenDataName), data_, &data_writes_, sr::kRecordLength, &error) &&
              Replace(Path(kScreenKeyName), new_keys_, nullptr, 0, &error) &&
              Replace(Path(kSearchFileName), new_search_, nullptr, 0, &error) &&
              (prep_.empty() || Replace(Path(kPreparerFileName), prep_, nullptr, 0, &error));
    if (!ok) {
      Say("writing failed: " + error + "; the files are left refused, the backups hold the old contents");
      return false;
    }
    platform::RemoveFile(Path(kScreenKeyName) + ".new");
    platform::RemoveFile(Path(kSearchFileName) + ".new");
    platform::RealFileSystem()->SyncDir(dir_.empty() ? "." : dir_);
    return true;
  }


  std::string dir_;
  RepairReport& r_;
  Bytes data_, prep_, new_keys_, new_search_;
  bool keys_whole_ = false;                  // every old screen key was readable and the tree sound
  std::vector<std::pair<std::string, int32_t>> old_keys_;
  std::map<std::string, std::string> old_search_;  // reference -> its old search key
  std::set<std::string> taxpayer_traces_;    // references whose taxpayer record left a trace
  std::set<std::string> touched_;            // references of returns the repair changed
  std::map<std::string, int32_t> spare_taxpayer_;  // reference -> a whole taxpayer chain dropped
  std::map<int32_t, Chain> chains_;          // by first record
  std::map<int32_t, std::string> owner_;     // record -> the storage key of its kept chain
  std::map<std::string, int32_t> kept_;      // storage key -> first record
  std::set<int32_t> reported_heads_;         // chains reported dropped through an old key
  std::set<int32_t> fresh_;                  // records of chains the repair writes
  std::vector<int32_t> new_chain_writes_;    // those records, in the order written
  std::vector<int32_t> data_writes_;         // records to write: new chains, then those made free
};

}  // namespace

RepairReport RepairDataDir(const std::string& dir) {
  RepairReport report;
  std::string error;
  int lock = platform::LockDirectory(dir, &error);
  if (lock < 0) {
    report.lines.push_back(error);
    return report;
  }
  // Saves a crash left committed in the log are brought into the files first. A log that does
  // not belong to the files as they are is kept aside and the files repaired without it.
  std::string note;
  bool damaged = false;
  int recovered = RecoverDataDir(dir, &note, &damaged);
  if (!note.empty()) report.lines.push_back(std::string(kLogFileName) + ": " + note);
  if (recovered < 0) {
    const std::string log = Join(dir, kLogFileName);
    std::vector<uint8_t> bytes;
    platform::Status st = platform::ReadSmallFile(log, size_t{1} << 30, bytes);
    std::string aside = log + ".bad";
    for (int n = 2; st.ok() && platform::FileExists(aside); ++n) aside = log + ".bad-" + std::to_string(n);
    if (st.ok()) st = platform::WriteSmallFile(aside, bytes, true);
    if (st.ok()) st = platform::RemoveFile(log);
    if (!st.ok()) {
      report.lines.push_back("the log cannot be set aside: " + st.ToString());
      platform::UnlockDirectory(lock);
      return report;
    }
    report.lines.push_back(std::string(kLogFileName) + " kept as " + aside.substr(aside.rfind('/') + 1) +
                           "; the files are repaired without it");
  }
  Repair(dir, report).Run();
  platform::UnlockDirectory(lock);
  return report;
}

}  // namespace store

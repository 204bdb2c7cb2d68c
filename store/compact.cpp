// The compaction of the screen data file and its room; see compact.h.
//
// The compaction reads every instance's chain through the screen keys in key order, checking
// it as GetRec does, and lays the chains out one after another from record 1: each record
// keeps its bytes but its link (SrNext) and its CRC, which are set for its new place. The data
// file is then rewritten whole (lioRepack, the free records after the chains), every key whose
// instance now starts elsewhere is pointed at its new first record (lioReplace), and one commit
// of the log makes both files' changes durable together. Until that commit nothing of it is on
// disk, so a crash at any moment leaves the files as they were or compacted, never between.
#include "store/compact.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "lio/coding.h"
#include "lio/lio.h"
#include "store/data_files.h"
#include "store/file_fatal.h"
#include "store/fresh.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"

namespace store {
namespace {

// 1234567 as "1,234,567".
std::string Grouped(int64_t n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return n < 0 ? "-" + s : s;
}

std::string Records(int64_t n) { return Grouped(n) + (n == 1 ? " record" : " records"); }

std::string Join(const std::string& dir, const char* name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// One stored instance: its key, its records as they are and where its chain begins anew.
struct Stored {
  std::string key;
  int32_t first = 0;                // the first record now
  std::vector<int32_t> records;     // in chain order
  int32_t new_first = 0;
};

// The storage keys of the screen key file in key order, with their first records.
bool ReadKeys(int slot, std::vector<Stored>& out, std::string* error) {
  char found[lio::kKeyBufferSize] = {};
  int32_t value = lio::lioSeek(slot, "", found);
  std::string last;
  while (value > 0) {
    std::string key(found);
    if (key == last || key == kScreenEndKey) break;  // the end key, or the end of the file repeating
    last = key;
    Stored s;
    s.key = key;
    s.first = value;
    out.push_back(std::move(s));
    value = lio::lioNext(slot, found);
  }
  if (value < 0) {
    *error = std::string("reading ") + kScreenKeyName + " failed: " + lio::lioErrorText(value);
    return false;
  }
  return true;
}

// Walks every instance's chain as GetRec does, so that only whole instances are moved.
bool ReadChains(int slot, int32_t highest, std::vector<Stored>& stored, std::string* error) {
  std::vector<int32_t> numeric;
  std::string text;
  std::vector<bool> taken(static_cast<size_t>(highest) + 1, false);
  auto read = [slot](int32_t n, uint8_t* rec) { return lio::lioRead(slot, n, rec); };
  for (Stored& s : stored) {
    const bool taxpayer = s.key.compare(5, 6, sr::kTaxpayerScreenId) == 0;
    const int slots = taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
    const int chars = (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
    numeric.assign(static_cast<size_t>(slots), 0);
    text.assign(static_cast<size_t>(chars), ' ');
    uint16_t nextp[kNextpEntries] = {};
    sr::ChainFault f = sr::ReadChain(read, s.key.c_str(), s.first, numeric.data(), slots, text.data(), chars, nextp);
    if (f.number != 0) {
      char what[96];
      std::snprintf(what, sizeof what, sr::FaultText(f.number), f.value);
      *error = "instance \"" + s.key + "\" cannot be read (record " + std::to_string(f.record) + ": " + what +
               "); run txutil check";
      return false;
    }
    for (int i = 0; i < kNextpEntries && nextp[i] != 0; ++i) {
      const int32_t n = nextp[i];
      if (n > highest || taken[static_cast<size_t>(n)]) {
        *error = "record " + std::to_string(n) + " of instance \"" + s.key +
                 "\" lies outside the records handed out or in a second chain; run txutil check";
        return false;
      }
      taken[static_cast<size_t>(n)] = true;
      s.records.push_back(n);
    }
  }
  return true;
}

// The buffers of the program that hold a stored instance take its new records.
void MoveBuffers(const std::vector<Stored>& stored) {
  std::map<std::string, const Stored*> by_key;
  for (const Stored& s : stored) by_key[s.key] = &s;
  for (ScreenBuf* b : {&TaxpayerBuf(), &ScreenBuffer(), &SecondBuf(), &ThirdBuf()}) {
    if (!b->read || b->Nextp[0] == 0) continue;
    auto it = by_key.find(b->key);
    if (it == by_key.end()) continue;
    std::memset(b->Nextp, 0, sizeof b->Nextp);
    for (size_t i = 0; i < it->second->records.size(); ++i) {
      b->Nextp[i] = static_cast<uint16_t>(it->second->new_first + static_cast<int32_t>(i));
    }
  }
}

}  // namespace

bool CompactScreenData(CompactReport* report, std::string* error) {
  const DataFiles& files = Files();
  *report = CompactReport{};
  if (files.ScDF < 0 || files.ScKF < 0) {
    *error = "the data files are not open";
    return false;
  }
  if (!lio::lioLogged(files.ScDF) || !lio::lioLogged(files.ScKF)) {
    *error = std::string("the data files are not under the write-ahead log ") + kLogFileName +
             ", so a compaction cut short could not be undone; nothing was changed";
    return false;
  }
  CommitSaves();  // no record of a replaced chain may still wait for its release
  lio::LioInfo data;
  if (int rc = lio::lioStat(files.ScDF, data)) {
    *error = std::string("cannot read the state of ") + kScreenDataName + ": " + lio::lioErrorText(rc);
    return false;
  }
  if (data.read_only) {
    *error = std::string(kScreenDataName) + " is open for reading only";
    return false;
  }

  std::vector<Stored> stored;
  if (!ReadKeys(files.ScKF, stored, error) || !ReadChains(files.ScDF, data.highest, stored, error)) return false;
  int32_t chained = 0;
  for (const Stored& s : stored) chained += static_cast<int32_t>(s.records.size());
  if (chained != data.in_use) {
    *error = std::string(kScreenDataName) + " has " + Records(data.in_use) + " in use but " + Grouped(chained) +
             " in instance chains; run txutil check";
    return false;
  }

  // The chains one after another in key order, each record relinked to its successor's new
  // number and sealed with a fresh CRC.
  std::vector<uint8_t> images(static_cast<size_t>(chained) * sr::kRecordLength);
  int32_t next_number = 1;
  for (Stored& s : stored) {
    s.new_first = next_number;
    for (size_t i = 0; i < s.records.size(); ++i, ++next_number) {
      uint8_t* rec = images.data() + static_cast<size_t>(next_number - 1) * sr::kRecordLength;
      if (int rc = lio::lioRead(files.ScDF, s.records[i], rec)) {
        *error = "record " + std::to_string(s.records[i]) + " cannot be read: " + lio::lioErrorText(rc);
        return false;
      }
      const bool last = i + 1 == s.records.size();
      lio::PutLE16(rec + sr::kOffNext, static_cast<uint16_t>(last ? 0 : next_number + 1));
      lio::PutLE16(rec + sr::kOffCrc, Crc16(rec, sr::kOffCrc));
      if (s.records[i] != next_number) report->records_moved += 1;
    }
  }

  // From here on every change waits in the log's pending images for the one commit below; a
  // failure ends the program, and the images that were never committed go with it.
  int rc = lio::lioRepack(files.ScDF, chained, images.data());
  if (rc != 0) FileFatal(1070, "C: lioRepack() err %d", rc);
  for (const Stored& s : stored) {
    if (s.new_first == s.first) continue;
    int32_t old = lio::lioReplace(files.ScKF, s.key, s.new_first);
    if (old != s.first) FileFatal(1071, "C: lioReplace() err %d", static_cast<int>(old));
    report->keys_moved += 1;
  }
  rc = lio::lioCommit();
  if (rc != 0) FileFatal(1072, "C: lioCommit() err %d", rc);
  MoveBuffers(stored);

  report->instances = static_cast<int32_t>(stored.size());
  report->records = chained;
  report->free_records = data.highest - chained;
  return true;
}

bool OpenScreenDataRoom(RecordRoom* room) {
  const int slot = Files().ScDF;
  lio::LioInfo info;
  if (slot < 0 || lio::lioStat(slot, info) != 0) return false;
  const int32_t spare = lio::lioSpare(slot);
  if (spare < 0) return false;
  room->in_use = info.in_use;
  room->left = spare;
  return true;
}

bool ScreenDataRoom(const std::string& dir, RecordRoom* room, std::string* error) {
  const std::string path = Join(dir, kScreenDataName);
  const int slot = lio::lioOpen(path, true);
  if (slot < 0) {
    *error = "cannot open " + path + ": " + lio::lioErrorText(slot);
    return false;
  }
  lio::LioInfo info;
  int rc = lio::lioLimit(slot, kScreenDataMaxRecord);
  if (rc == 0) rc = lio::lioStat(slot, info);
  const int32_t spare = rc == 0 ? lio::lioSpare(slot) : rc;
  lio::lioClose(slot);
  if (rc != 0 || spare < 0) {
    *error = "cannot read the state of " + path + ": " + lio::lioErrorText(rc != 0 ? rc : spare);
    return false;
  }
  room->in_use = info.in_use;
  room->left = spare;
  return true;
}

std::string RoomLine(const RecordRoom& room) {
  return std::string(kScreenDataName) + ": " + Records(room.in_use) + " in use, " + Records(room.left) +
         " left under the ceiling of " + Grouped(kScreenDataMaxRecord);
}

std::string RecordsLeftWarning(int32_t left) {
  // Fewer than a tenth: left / ceiling < 1/10, in whole numbers.
  if (static_cast<int64_t>(left) * 10 >= kScreenDataMaxRecord) return "";
  if (left <= 0) return "NO RECORDS LEFT IN THE SCREEN DATA FILE";
  return "ONLY " + Grouped(left) + (left == 1 ? " RECORD" : " RECORDS") + " LEFT IN THE SCREEN DATA FILE";
}

std::string RecordsLeftWarning() {
  RecordRoom room;
  return OpenScreenDataRoom(&room) ? RecordsLeftWarning(room.left) : "";
}

}  // namespace store

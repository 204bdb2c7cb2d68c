// The data-directory check (see check.h): each file through the indexed-file check with its
// expected kind and size, then what the program's own layouts promise: end keys, the screen
// instances' record chains (key prefix, sequence, CRC, links) and the 20 preparer records.
#include "store/check.h"

#include <memory>

#include "lio/check.h"
#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "store/check_records.h"
#include "store/data_files.h"
#include "store/fresh.h"

namespace store {

namespace {

constexpr int kMaxChainRecords = 28;  // the longest stream an instance can have

uint16_t Crc16Arc(const uint8_t* p, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
  }
  return crc;
}

std::string Join(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

struct Context {
  DataCheckReport& report;
  void Add(const char* file, int32_t record, std::string text) {
    report.faults.push_back({file, record, std::move(text)});
  }
};

lio::CheckReport CheckOne(Context& c, const std::string& dir, const char* name, int kind, int size,
                          int32_t max_record) {
  lio::CheckOptions opt;
  opt.expect_kind = kind;
  opt.expect_size = size;
  opt.max_record = max_record;
  lio::CheckReport r = lio::CheckFile(Join(dir, name), opt);
  for (const auto& f : r.faults) c.Add(name, f.record, f.text);
  return r;
}

// Follows every instance's chain of data records from the screen key file.
void CheckChains(Context& c, const std::string& dir, const lio::CheckReport& keys, lio::CheckReport& data) {
  std::unique_ptr<platform::File> f;
  platform::Status s = platform::RealFileSystem()->Open(Join(dir, kScreenDataName), platform::OpenMode::kReadOnly, f);
  if (!s.ok()) return;  // already reported
  std::vector<uint8_t> owner(data.use.size(), 0);  // 1: belongs to an instance
  uint8_t rec[kScreenDataRecordLength];
  int32_t chained = 0;
  for (const auto& k : keys.all_keys) {
    if (k.key == kScreenEndKey) continue;
    c.report.instances += 1;
    if (k.key.size() != static_cast<size_t>(kScreenKeyLength)) {
      c.Add(kScreenKeyName, 0, "storage key \"" + k.key + "\" is not 15 characters");
    }
    int32_t n = k.value;
    for (int seq = 0; n != 0; ++seq) {
      std::string where = " (instance \"" + k.key + "\")";
      if (seq >= kMaxChainRecords) {
        c.Add(kScreenDataName, n, "chain longer than 28 records" + where);
        break;
      }
      if (n < 1 || n > data.highest || n >= static_cast<int32_t>(owner.size())) {
        c.Add(kScreenDataName, n, "record number outside the records handed out" + where);
        break;
      }
      if (data.use[static_cast<size_t>(n)] == lio::RecordUse::kFree) {
        c.Add(kScreenDataName, n, "record of an instance is on the free list" + where);
        break;
      }
      if (owner[static_cast<size_t>(n)]) {
        c.Add(kScreenDataName, n, "record belongs to a second chain or repeats" + where);
        break;
      }
      owner[static_cast<size_t>(n)] = 1;
      chained += 1;
      size_t done = 0;
      s = f->ReadAt(static_cast<uint64_t>(lio::fmt::RecordOffset(n, kScreenDataRecordLength)), rec, sizeof rec, &done);
      if (!s.ok() || done != sizeof rec) {
        c.Add(kScreenDataName, n, "record cannot be read" + where);
        break;
      }
      if (Crc16Arc(rec, 254) != lio::GetLE16(rec + 254)) c.Add(kScreenDataName, n, "CRC does not match" + where);
      if (rec[11] != static_cast<uint8_t>('0' + seq)) c.Add(kScreenDataName, n, "wrong sequence character" + where);
      if (k.key.compare(0, 11, reinterpret_cast<const char*>(rec), 11) != 0) {
        c.Add(kScreenDataName, n, "key prefix differs from the storage key" + where);
      }
      n = lio::GetLE16(rec + 12);
    }
  }
  if (chained != data.in_use) {
    for (size_t i = 1; i < owner.size() && static_cast<int32_t>(i) <= data.highest; ++i) {
      if (!owner[i] && data.use[i] != lio::RecordUse::kFree) {
        c.Add(kScreenDataName, static_cast<int32_t>(i), "record in use belongs to no instance");
      }
    }
    c.Add(kScreenDataName, 0,
          std::to_string(data.in_use) + " records in use, " + std::to_string(chained) + " in instance chains");
  }
  f->Close();
}

}  // namespace

DataCheckReport CheckDataDir(const std::string& dir) {
  DataCheckReport report;
  Context c{report};
  lio::CheckReport search = CheckOne(c, dir, kSearchFileName, lio::kKindKey, kSearchKeyLength, 0);
  lio::CheckReport data = CheckOne(c, dir, kScreenDataName, lio::kKindRecord, kScreenDataRecordLength,
                                   kScreenDataMaxRecord);
  lio::CheckReport keys = CheckOne(c, dir, kScreenKeyName, lio::kKindKey, kScreenKeyLength, 0);
  lio::CheckReport prep = CheckOne(c, dir, kPreparerFileName, lio::kKindRecord, kPreparerRecordLength, 0);

  if (search.readable && search.key_file) {
    const auto& all = search.all_keys;
    if (all.empty() || all.front().key.empty() || all.front().key[0] != ' ') {
      c.Add(kSearchFileName, 0, "the end key starting with a blank is missing");
    }
    if (all.empty() || all.back().key.empty() || all.back().key[0] != '~') {
      c.Add(kSearchFileName, 0, "the end key starting with \"~\" is missing");
    }
    for (const auto& k : all) {
      if (!k.key.empty() && k.key[0] != ' ' && k.key[0] != '~') report.returns += 1;
    }
  }
  if (keys.readable && keys.key_file) {
    if (keys.all_keys.empty() || keys.all_keys.back().key != kScreenEndKey) {
      c.Add(kScreenKeyName, 0, "the end key after every storage key is missing");
    }
    if (data.readable && !data.key_file) CheckChains(c, dir, keys, data);
    CheckRecordStreams(dir, keys, search, data, report);
  }
  if (prep.readable && !prep.key_file && prep.highest < kPreparerRecords) {
    c.Add(kPreparerFileName, 0, "holds " + std::to_string(prep.highest) + " preparer records, not 20");
  }
  return report;
}

std::string FormatFault(const DataFault& f) {
  std::string s = f.file;
  if (f.record != 0) s += " record " + std::to_string(f.record);
  return s + ": " + f.text;
}

}  // namespace store

// The check of the instances' data streams and of the taxpayer search keys (see
// check_records.h). The chains' records, links and ownership are checked in check.cpp; the
// faults of the walk that stop a stream (CRC, sequence, key prefix) are left to it.
#include "store/check_records.h"

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/screen_records_format.h"
#include "store/stored_screens.h"

namespace store {
namespace {

bool Digits(const std::string& s, size_t from, size_t n) {
  if (s.size() < from + n) return false;
  for (size_t i = from; i < from + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

struct Decoded {
  bool ok = false;
  std::string text;  // the string area, when ok
};

class Reader {
 public:
  Reader(const std::string& dir, const lio::CheckReport& data, DataCheckReport& report)
      : data_(data), report_(report) {
    std::string path = dir.empty() || dir.back() == '/' ? dir + kScreenDataName : dir + "/" + kScreenDataName;
    if (!platform::RealFileSystem()->Open(path, platform::OpenMode::kReadOnly, file_).ok()) file_.reset();
  }
  ~Reader() {
    if (file_) file_->Close();
  }
  bool open() const { return file_ != nullptr; }

  // Decodes the instance of key whose chain starts at first, reporting what check.cpp does not.
  Decoded Decode(const std::string& key, int32_t first) {
    bool taxpayer = key.compare(5, 6, sr::kTaxpayerScreenId) == 0;
    int slots = taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
    int chars = (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
    std::vector<int32_t> numeric(static_cast<size_t>(slots), 0);
    std::string text(static_cast<size_t>(chars), ' ');
    bool filler_ok = false;
    auto read = [this](int32_t n, uint8_t* rec) { return Read(n, rec); };
    sr::ChainFault f = sr::ReadChain(read, key.c_str(), first, numeric.data(), slots, text.data(), chars,
                                     nullptr, &filler_ok);
    std::string where = " (instance \"" + key + "\")";
    Decoded d;
    switch (f.number) {
      case 0:
        if (!filler_ok) Add(0, "bytes after the data stream are not the filler 0xEE" + where);
        d.ok = true;
        d.text = text;
        break;
      case sr::kFaultSlot: Add(f.record, "stored slot index beyond the screen's numeric slots" + where); break;
      case sr::kFaultText: Add(f.record, "stored text longer than the screen's string area" + where); break;
      case sr::kFaultFinalNext: Add(f.record, "the data stream ends but the record links to another" + where); break;
      case sr::kFaultNoNext: Add(f.record, "the data stream goes on past the last record of the chain" + where); break;
      default: break;  // named by the chain walk of check.cpp
    }
    return d;
  }

 private:
  int Read(int32_t n, uint8_t* rec) {
    last_ = n;
    if (n < 1 || n > data_.highest) return lio::kErrRange;
    size_t done = 0;
    platform::Status s = file_->ReadAt(static_cast<uint64_t>(lio::fmt::RecordOffset(n, sr::kRecordLength)), rec,
                                       sr::kRecordLength, &done);
    return s.ok() && done == static_cast<size_t>(sr::kRecordLength) ? 0 : lio::kErrShort;
  }
  void Add(int32_t record, std::string text) {
    report_.faults.push_back({kScreenDataName, record ? record : last_, std::move(text)});
  }

  const lio::CheckReport& data_;
  DataCheckReport& report_;
  std::unique_ptr<platform::File> file_;
  int32_t last_ = 0;
};

}  // namespace

void CheckRecordStreams(const std::string& dir, const lio::CheckReport& screen_keys,
                        const lio::CheckReport& search_keys, const lio::CheckReport& data,
                        DataCheckReport& report) {
  if (!screen_keys.readable || !screen_keys.key_file || !data.readable || data.key_file) return;
  Reader reader(dir, data, report);
  if (!reader.open()) return;
  std::map<std::string, Decoded> taxpayers;  // by reference number
  std::map<std::string, int> screens_of;     // other stored screens, by reference number
  for (const auto& k : screen_keys.all_keys) {
    if (k.key == kScreenEndKey || k.key.size() != static_cast<size_t>(kScreenKeyLength)) continue;
    if (!Digits(k.key, 0, 5) || !Digits(k.key, 11, 4)) {
      report.faults.push_back({kScreenKeyName, 0, "storage key \"" + k.key + "\" is not reference, screen id, instance"});
      continue;
    }
    // What the program writes: a return 1..99999, the id of a data-entry screen with the
    // selector letter its group allows, instance 0000. Another key is read by nothing (and an
    // instance number other than 0000 is a damaged key): its screen is lost to the return.
    std::string where = "storage key \"" + k.key + "\": ";
    std::string id_fault = ScreenIdFault(k.key.substr(5, 6), std::stoi(k.key.substr(0, 5)));
    if (!id_fault.empty()) report.faults.push_back({kScreenKeyName, 0, where + id_fault, true});
    if (k.key.compare(11, 4, "0000") != 0) {
      report.faults.push_back({kScreenKeyName, 0, where + "instance number " + k.key.substr(11, 4) +
                                                      "; every stored screen is instance 0000",
                                true});
    }
    Decoded d = reader.Decode(k.key, k.value);
    if (k.key.compare(5, 10, "0010  0000") == 0) {
      taxpayers[k.key.substr(0, 5)] = d;
    } else if (k.key.compare(0, 5, "00000") != 0) {  // return 0: the order blank's own
      screens_of[k.key.substr(0, 5)] += 1;
    }
  }
  // Screens of a return whose taxpayer record is gone (an erase cut short, or the record
  // lost): the program cannot reach them, and a new return of that number would take them in.
  for (const auto& [ref, count] : screens_of) {
    if (taxpayers.count(ref)) continue;
    report.faults.push_back({kScreenKeyName, 0,
                             "return " + ref + " has " + std::to_string(count) +
                                 (count == 1 ? " stored screen" : " stored screens") + " but no taxpayer record",
                             true});
  }
  if (!search_keys.readable || !search_keys.key_file) return;
  std::map<std::string, int> listed;  // reference number -> search keys naming it
  for (const auto& k : search_keys.all_keys) {
    if (k.key.empty() || k.key[0] == ' ' || k.key[0] == '~') continue;  // end keys
    std::string where = "search key \"" + k.key + "\": ";
    if (k.key.size() != static_cast<size_t>(kSearchKeyLength) || !Digits(k.key, 6, 5)) {
      report.faults.push_back({kSearchFileName, 0, where + "not 6 characters and a 5-digit reference number"});
      continue;
    }
    std::string ref = k.key.substr(6, 5);
    int32_t number = 0;
    for (char c : ref) number = number * 10 + (c - '0');
    if (k.value != number) {
      report.faults.push_back({kSearchFileName, 0, where + "value " + std::to_string(k.value) + " is not its reference number"});
    }
    listed[ref] += 1;
    auto t = taxpayers.find(ref);
    if (t == taxpayers.end()) {
      report.faults.push_back({kSearchFileName, 0, where + "return " + ref + " has no taxpayer record"});
      continue;
    }
    if (!t->second.ok) continue;  // the taxpayer record's fault is reported already
    if (t->second.text.compare(0, 6, k.key, 0, 6) != 0) {
      report.faults.push_back({kSearchFileName, 0,
                               where + "the taxpayer record of return " + ref + " holds the search key \"" +
                                   t->second.text.substr(0, 6) + "\""});
    }
  }
  // Every return is listed: one without a search key cannot be chosen from the taxpayer list.
  for (const auto& [ref, d] : taxpayers) {
    if (listed.count(ref)) continue;
    report.faults.push_back(
        {kSearchFileName, 0, "return " + ref + " has no search key, so the taxpayer list does not show it", true});
  }
}

}  // namespace store

// Copying a return; see copy_return.h. The source is read whole into memory first (a return
// is a few dozen instances at most), the room for its records checked, and only then is
// anything written: the instances, the taxpayer record, and last the search key, all inside
// one save group, whose commit the log makes whole or nothing.
#include "store/copy_return.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lio/lio.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/taxpayer.h"

namespace store {
namespace {

constexpr int32_t kFirstReference = 1;
constexpr int32_t kLastReference = 99999;

// A buffer of its own, large enough for any stream, so that the copy touches none of the
// program's four buffers. Zero slots and trailing blanks are not stored, so an instance read
// into it and written from it keeps its stream byte for byte.
struct OwnBuf {
  std::vector<int32_t> numeric = std::vector<int32_t>(kMaxNumericSlots);
  std::vector<char> text = std::vector<char>(sr::kScreenTextSize);
  ScreenBuf buf;
  OwnBuf() {
    buf.numeric = numeric.data();
    buf.numeric_slots = kMaxNumericSlots;
    buf.text = text.data();
    buf.text_size = sr::kScreenTextSize;
  }
};

struct Stored {
  std::string screen_id;  // 6 characters
  int instance = 0;
  std::vector<int32_t> numeric;
  std::string text;
};

std::string Prefix(int32_t reference) {
  char p[8];
  std::snprintf(p, sizeof p, "%05d", static_cast<int>(reference));
  return p;
}

// The storage keys of the return, in key order.
std::vector<std::string> KeysOf(int32_t reference) {
  const std::string prefix = Prefix(reference);
  std::vector<std::string> keys;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(Files().ScKF, prefix, found);
  while (r > 0 && std::strncmp(found, prefix.c_str(), 5) == 0) {
    if (!keys.empty() && keys.back() == found) break;  // the end of the file repeats its key
    if (std::strlen(found) == static_cast<size_t>(kScreenKeyLength)) keys.emplace_back(found);
    r = lio::lioNext(Files().ScKF, found);
  }
  return keys;
}

Stored Capture(const ScreenBuf& b, const std::string& id, int instance) {
  Stored s;
  s.screen_id = id;
  s.instance = instance;
  s.numeric.assign(b.numeric, b.numeric + b.numeric_slots);
  s.text.assign(b.text, static_cast<size_t>(b.text_size - 1));
  return s;
}

int RecordsOf(const Stored& s) {
  std::vector<uint8_t> stream;
  bool has_data = false;
  sr::EncodeStream(s.numeric.data(), static_cast<int>(s.numeric.size()), s.text.data(), static_cast<int>(s.text.size()),
                   stream, &has_data);
  return has_data ? sr::RecordsFor(stream.size()) : 0;
}

// Writes one captured instance under the current reference number; false when the data
// file had no room.
bool Write(OwnBuf& own, const Stored& s) {
  ScreenBuf& b = own.buf;
  GetRec(b, s.screen_id.c_str(), s.instance);  // builds the new key; nothing is on file there
  std::memcpy(b.numeric, s.numeric.data(), sizeof(int32_t) * s.numeric.size());
  std::memcpy(b.text, s.text.data(), s.text.size());
  return PutRec(b, true);
}

}  // namespace

bool ReturnInUse(int32_t reference) {
  if (!KeysOf(reference).empty()) return true;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(Files().TpSF, kSearchFirstEndKey, found);
  std::string last;
  while (r > 0 && last != found) {
    last = found;
    if (found[0] == '~') break;
    if (found[0] != ' ' && std::strlen(found) == static_cast<size_t>(kSearchKeyLength) &&
        std::atoi(found + 6) == reference) {
      return true;
    }
    r = lio::lioNext(Files().TpSF, found);
  }
  return false;
}

CopyOutcome CopyReturn(int32_t from, int32_t to, std::string* message) {
  auto refuse = [message](CopyOutcome o, const std::string& why) {
    if (message) *message = why;
    return o;
  };
  for (int32_t ref : {from, to}) {
    if (ref < kFirstReference || ref > kLastReference) {
      return refuse(CopyOutcome::kOutOfRange, "reference number " + std::to_string(ref) + " is not 1 thru 99999");
    }
  }
  const int32_t saved_reference = Nav().reference;
  struct Restore {
    int32_t reference;
    ~Restore() { Nav().reference = reference; }
  } restore{saved_reference};

  // The source, whole: the taxpayer record first, then every other instance in key order.
  Nav().reference = from;
  OwnBuf own;
  if (GetRec(own.buf, sr::kTaxpayerScreenId, 0) != 1) {
    return refuse(CopyOutcome::kNotOnFile, "return " + std::to_string(from) + " is not on file");
  }
  const Stored taxpayer = Capture(own.buf, sr::kTaxpayerScreenId, 0);
  const std::string search_key = taxpayer.text.substr(static_cast<size_t>(tp::kSearchKey), 6);
  std::vector<Stored> instances;
  for (const std::string& key : KeysOf(from)) {
    const std::string id = key.substr(5, 6);
    const int instance = std::atoi(key.c_str() + 11);
    if (id == sr::kTaxpayerScreenId && instance == 0) continue;
    if (GetRec(own.buf, id.c_str(), instance) == 1) instances.push_back(Capture(own.buf, id, instance));
  }
  if (ReturnInUse(to)) {
    return refuse(CopyOutcome::kInUse, "reference number " + std::to_string(to) + " is already in use");
  }
  int needed = RecordsOf(taxpayer);
  for (const Stored& s : instances) needed += RecordsOf(s);
  const int32_t room = lio::lioSpare(Files().ScDF);
  if (needed > room) {
    return refuse(CopyOutcome::kNoRoom, "the screen data file has room for " + std::to_string(room) +
                                            " more records; the copy needs " + std::to_string(needed));
  }

  // The copy: its screens, its taxpayer record, its search key, committed together.
  Nav().reference = to;
  {
    SaveGroup group;
    bool written = true;
    for (const Stored& s : instances) {
      written = Write(own, s);
      if (!written) break;
    }
    if (written) written = Write(own, taxpayer);
    if (!written) {
      // The room was counted before the first write, so this is not expected; should a save
      // still find the data file full, what was written goes again in the same commit and
      // the group leaves no part of the copy.
      EraScreens();
      if (GetRec(own.buf, sr::kTaxpayerScreenId, 0)) EraRec(own.buf);
      return refuse(CopyOutcome::kNoRoom, "the screen data file is full; nothing was copied");
    }
    if (search_key.find_first_not_of(' ') != std::string::npos) PutSrch(search_key.c_str());
  }
  return CopyOutcome::kCopied;
}

}  // namespace store

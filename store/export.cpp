// Export and import of returns; see export.h. Both lock the data directory, run the
// data-directory check (so that no damaged chain can end the tool through FileFatal), open
// the four files and go through GetRec, PutRec, EraTp and the search-key routines. The file's
// two layouts are written and read by store/export_slots.cpp and store/export_named.cpp.
#include "store/export.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "lio/coding.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/export_json.h"
#include "store/export_layouts.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/stored_screens.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace store {
namespace {

using json::Value;
using Kind = json::Value::Kind;
using exchange::kMaxErrors;
using exchange::Trimmed;


// The search keys of every return: reference number -> its 6-character search keys.
std::map<int32_t, std::vector<std::string>> SearchKeys() {
  std::map<int32_t, std::vector<std::string>> out;
  int slot = Files().TpSF;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(slot, kSearchFirstEndKey, found);
  std::string last;
  while (r > 0) {
    std::string key(found);
    if (key == last) break;  // the end of the file repeats its key
    last = key;
    if (!key.empty() && key[0] != ' ' && key[0] != '~' && key.size() == static_cast<size_t>(kSearchKeyLength)) {
      out[static_cast<int32_t>(std::atoi(key.c_str() + 6))].push_back(key.substr(0, 6));
    }
    if (!key.empty() && key[0] == '~') break;
    r = lio::lioNext(slot, found);
  }
  return out;
}

// The storage keys of the screen key file that start with prefix ("" for all), in order.
std::vector<std::string> StorageKeys(const std::string& prefix) {
  std::vector<std::string> out;
  int slot = Files().ScKF;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(slot, prefix, found);
  std::string last;
  while (r > 0) {
    std::string key(found);
    if (key == last || key == kScreenEndKey || key.compare(0, prefix.size(), prefix) != 0) break;
    last = key;
    if (key.size() == static_cast<size_t>(kScreenKeyLength)) out.push_back(key);
    r = lio::lioNext(slot, found);
  }
  return out;
}

std::string RefPrefix(int32_t reference) {
  char p[8];
  std::snprintf(p, sizeof p, "%05d", static_cast<int>(reference));
  return p;
}

// ---- export ----

// An instance as GetRec reads it, in the exchange form: the slots not 0, the text trimmed.
ImportInstance FromBuffer(const ScreenBuf& b, const std::string& id6, int instance) {
  ImportInstance inst;
  inst.screen_id = id6;
  inst.instance = instance;
  for (int i = 0; i < b.numeric_slots; ++i) {
    if (b.numeric[i] != 0) inst.numeric.push_back({i, b.numeric[i]});
  }
  inst.text = Trimmed(std::string(b.text, static_cast<size_t>(b.text_size - 1)));
  return inst;
}

// A return with its taxpayer record, its search key (the one that matches the record, else
// the first) and its instances, from the storage keys given.
ImportReturn ReadReturn(int32_t reference, const std::vector<std::string>& keys,
                        const std::vector<std::string>& search_keys) {
  ImportReturn r;
  r.reference = reference;
  Nav().reference = reference;
  ScreenBuf& tp = TaxpayerBuf();
  const bool has_tp = GetRec(tp, sr::kTaxpayerScreenId, 0) == 1;
  if (has_tp) r.taxpayer = FromBuffer(tp, sr::kTaxpayerScreenId, 0);
  for (const std::string& k : search_keys) {
    if (has_tp && std::memcmp(k.data(), tp.text, 6) == 0) r.search_key = k;
  }
  if (r.search_key.empty() && !search_keys.empty()) r.search_key = search_keys[0];
  for (const std::string& key : keys) {
    std::string id = key.substr(5, 6);
    int instance = std::atoi(key.c_str() + 11);
    if (id == sr::kTaxpayerScreenId && instance == 0) continue;
    ScreenBuf& b = ScreenBuffer();
    if (GetRec(b, id.c_str(), instance) != 1) continue;
    r.instances.push_back(FromBuffer(b, id, instance));
  }
  return r;
}

// Fills buf with an instance's areas.
void Fill(ScreenBuf& buf, const ImportInstance& inst) {
  std::memset(buf.numeric, 0, sizeof(int32_t) * static_cast<size_t>(buf.numeric_slots));
  for (const auto& [slot, value] : inst.numeric) buf.numeric[slot] = value;
  std::memset(buf.text, ' ', static_cast<size_t>(buf.text_size - 1));
  std::memcpy(buf.text, inst.text.data(), inst.text.size());
  buf.text[buf.text_size - 1] = '\0';
  buf.changed = true;
}

// Data records the instance's stream takes.
int RecordsNeeded(const ImportInstance& inst, bool taxpayer) {
  int slots = taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
  int chars = (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
  std::vector<int32_t> numeric(static_cast<size_t>(slots), 0);
  for (const auto& [slot, value] : inst.numeric) numeric[static_cast<size_t>(slot)] = value;
  std::string text(static_cast<size_t>(chars), ' ');
  text.replace(0, inst.text.size(), inst.text);
  std::vector<uint8_t> stream;
  bool has_data = false;
  sr::EncodeStream(numeric.data(), slots, text.data(), chars, stream, &has_data);
  return has_data ? sr::RecordsFor(stream.size()) : 0;
}

// Records of the chain that starts at first (the directory has passed the check).
int ChainRecords(int32_t first) {
  int n = 0;
  uint8_t rec[sr::kRecordLength];
  while (first != 0 && n <= sr::kMaxChainRecords && lio::lioRead(Files().ScDF, first, rec) == 0) {
    ++n;
    first = lio::GetLE16(rec + sr::kOffNext);
  }
  return n;
}

}  // namespace

bool ExportReturns(const std::string& dir, const std::vector<int32_t>& refs, ExportLayout layout, std::string& json,
                   std::string* error) {
  ToolSession session;
  if (!session.Open(dir, true, error)) return false;
  std::map<int32_t, std::vector<std::string>> search = SearchKeys();
  // The storage keys of each return to export, in reference order or in the order asked.
  std::vector<std::pair<int32_t, std::vector<std::string>>> work;
  if (refs.empty()) {
    std::map<int32_t, std::vector<std::string>> by_ref;
    for (std::string& k : StorageKeys("")) by_ref[static_cast<int32_t>(std::atoi(k.substr(0, 5).c_str()))].push_back(k);
    for (const auto& s : search) by_ref[s.first];  // a search key leads to its return
    for (auto& e : by_ref) work.emplace_back(e.first, std::move(e.second));
  } else {
    for (int32_t ref : refs) {
      std::vector<std::string> keys = StorageKeys(RefPrefix(ref));
      if (keys.empty() && !search.count(ref)) {
        *error = "return " + std::to_string(ref) + " is not on file";
        return false;
      }
      work.emplace_back(ref, std::move(keys));
    }
  }
  std::vector<ImportReturn> returns;
  returns.reserve(work.size());
  for (const auto& [ref, keys] : work) {
    auto it = search.find(ref);
    returns.push_back(ReadReturn(ref, keys, it == search.end() ? std::vector<std::string>() : it->second));
  }
  json = WriteReturns(returns, layout);
  return session.Close(error);
}

std::string WriteReturns(const std::vector<ImportReturn>& returns, ExportLayout layout) {
  const bool named = layout == ExportLayout::kNamed;
  std::string json = "{\"format\": \"" + std::string(kExportFormat) + "\", \"version\": " + std::to_string(kExportVersion) +
                     (named ? std::string(", \"layout\": \"") + kNamedLayout + "\"" : "") + ", \"returns\": [";
  for (size_t i = 0; i < returns.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    if (named) {
      exchange::AppendNamedReturn(json, returns[i]);
    } else {
      exchange::AppendSlotsReturn(json, returns[i]);
    }
  }
  json += returns.empty() ? "]}\n" : "\n]}\n";
  return json;
}

bool ParseReturns(std::string_view text, const ScreenIds& screens, std::vector<ImportReturn>& out,
                  std::vector<std::string>& errors) {
  out.clear();
  exchange::Faults faults(errors);
  exchange::Reading in{screens, faults, {}};
  bool saw_format = false, saw_version = false, saw_returns = false, named = false;
  std::set<std::string> names;
  auto member = [&](const std::string& name, Value& v) {
    if (!names.insert(name).second) faults.Add("the file", "member \"" + name + "\" given twice");
    if (name == "format") {
      saw_format = true;
      if (v.kind != Kind::kString || v.text != kExportFormat) {
        faults.Add("the file", std::string("format: must be \"") + kExportFormat + "\"");
      }
    } else if (name == "version") {
      saw_version = true;
      if (v.kind != Kind::kNumber || !v.integral || v.overflow || v.number != kExportVersion) {
        faults.Add("the file", "version: must be " + std::to_string(kExportVersion));
      }
    } else if (name == "layout") {
      // The returns are read as they come, so their layout must be known before them.
      if (saw_returns) faults.Add("the file", "layout: must come before \"returns\"");
      if (v.kind == Kind::kString && v.text == kNamedLayout) {
        named = true;
      } else if (v.kind != Kind::kString || v.text != kSlotsLayout) {
        faults.Add("the file", std::string("layout: must be \"") + kNamedLayout + "\" or \"" + kSlotsLayout + "\"");
      }
    } else if (name == "returns") {
      saw_returns = true;
      if (v.kind != Kind::kArray) faults.Add("the file", std::string("returns: must be an array, not ") + json::KindName(v.kind));
    } else {
      faults.Add("the file", "unknown member \"" + name + "\"");
    }
  };
  auto element = [&](size_t index, Value& v) {
    if (named) {
      exchange::ReadNamedReturn(in, v, index, out);
    } else {
      exchange::ReadSlotsReturn(in, v, index, out);
    }
  };
  std::string malformed;
  if (!json::ReadObject(text, "returns", member, element, &malformed)) {
    errors.push_back("malformed JSON: " + malformed);
    return false;
  }
  if (!saw_format) faults.Add("the file", "format: missing");
  if (!saw_version) faults.Add("the file", "version: missing");
  if (!saw_returns) faults.Add("the file", "returns: missing");
  if (faults.count() > kMaxErrors) errors.push_back("... and " + std::to_string(faults.count() - kMaxErrors) + " more");
  return faults.count() == 0;
}

bool ImportReturns(const std::string& dir, const std::vector<ImportReturn>& returns, bool replace,
                   std::vector<std::string>& errors, std::string* summary) {
  std::string error;
  ToolSession session;
  if (!session.Open(dir, false, &error)) {
    errors.push_back(error);
    return false;
  }
  std::map<int32_t, std::vector<std::string>> search = SearchKeys();

  // Everything is checked before the first write: returns on file, and room for the records.
  int64_t needed = 0, freed = 0;
  int replaced = 0;
  std::vector<bool> exists(returns.size(), false);
  for (size_t i = 0; i < returns.size(); ++i) {
    const ImportReturn& r = returns[i];
    std::vector<std::string> keys = StorageKeys(RefPrefix(r.reference));
    exists[i] = !keys.empty() || search.count(r.reference) > 0;
    if (exists[i] && !replace) {
      errors.push_back("return " + std::to_string(r.reference) + ": already on file (give --replace to replace it)");
      if (errors.size() >= static_cast<size_t>(kMaxErrors)) break;
      continue;
    }
    if (exists[i]) {
      ++replaced;
      for (const std::string& k : keys) freed += ChainRecords(lio::lioSearch(Files().ScKF, k));
    }
    needed += RecordsNeeded(r.taxpayer, true);
    for (const ImportInstance& inst : r.instances) needed += RecordsNeeded(inst, false);
  }
  if (errors.empty()) {
    int64_t room = static_cast<int64_t>(lio::lioSpare(Files().ScDF)) + freed;
    if (needed > room) {
      errors.push_back("the screen data file has room for " + std::to_string(room) + " more records; the import needs " +
                       std::to_string(needed));
    }
  }
  if (!errors.empty()) {
    session.Close(nullptr);
    return false;
  }

  // Each return: the old one erased, then its instances, its taxpayer record and last its
  // search key, so that the taxpayer list shows a return only once it is whole.
  // Many returns commit together (the log makes each commit whole or nothing), each return's
  // pieces in the order above inside it.
  constexpr size_t kReturnsPerCommit = 64;
  std::unique_ptr<SaveGroup> batch;
  int instances = 0;
  for (size_t i = 0; i < returns.size(); ++i) {
    const ImportReturn& r = returns[i];
    Nav().reference = r.reference;
    bool full = false;
    if (!batch) batch = std::make_unique<SaveGroup>();
    {
      // The return's instances and its taxpayer record, then its search key.
      SaveGroup group;
      if (exists[i]) {
        // The old return's screens and taxpayer record go in the same commit as the new ones;
        // its search keys stay until the new key is in, so it is listed all the while.
        EraScreens();
        if (GetRec(TaxpayerBuf(), sr::kTaxpayerScreenId, 0)) EraRec(TaxpayerBuf());
      }
      for (const ImportInstance& inst : r.instances) {
        ScreenBuf& b = ScreenBuffer();
        GetRec(b, inst.screen_id.c_str(), inst.instance);
        Fill(b, inst);
        if (!PutRec(b, true)) {
          full = true;
          break;
        }
        ++instances;
      }
      if (!full) {
        ScreenBuf& tp = TaxpayerBuf();
        GetRec(tp, sr::kTaxpayerScreenId, 0);
        Fill(tp, r.taxpayer);
        full = !PutRec(tp, true);
      }
    }
    if (full) {
      batch.reset();
      errors.push_back("return " + std::to_string(r.reference) + ": the screen data file is full");
      session.Close(nullptr);
      return false;
    }
    PutSrch(r.search_key.c_str());
    auto old_keys = search.find(r.reference);
    if (exists[i] && old_keys != search.end()) {
      std::string added = r.search_key.substr(0, 6);
      added.resize(6, ' ');
      for (const std::string& k : old_keys->second) {
        if (k != added) EraSrch(k.c_str());
      }
    }
    if ((i + 1) % kReturnsPerCommit == 0) batch.reset();
  }
  batch.reset();
  if (!session.Close(&error)) {
    errors.push_back(error);
    return false;
  }
  if (summary) {
    *summary = "imported " + std::to_string(returns.size()) + (returns.size() == 1 ? " return" : " returns") + " (" +
               std::to_string(instances) + " instances besides the taxpayer records; " + std::to_string(replaced) +
               " replaced)";
  }
  return true;
}

}  // namespace store

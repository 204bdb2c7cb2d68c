// Export and import of returns; see export.h. Both lock the data directory, run the
// data-directory check (so that no damaged chain can end the tool through FileFatal), open
// the four files and go through GetRec, PutRec, EraTp and the search-key routines.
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

constexpr int kMaxErrors = 50;
constexpr int kMaxInstanceNumber = 9999;
constexpr int kMaxReference = 99999;

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}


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

void AppendInstanceBody(std::string& out, const ScreenBuf& b) {
  out += "\"numeric\": {";
  bool first = true;
  for (int i = 0; i < b.numeric_slots; ++i) {
    if (b.numeric[i] == 0) continue;
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += std::to_string(i);
    out += "\": ";
    out += std::to_string(b.numeric[i]);
  }
  out += "}, \"text\": ";
  json::AppendString(out, Trimmed(std::string(b.text, static_cast<size_t>(b.text_size - 1))));
  out += "}";
}

void AppendReturn(std::string& out, int32_t reference, const std::vector<std::string>& keys,
                  const std::vector<std::string>& search_keys) {
  Nav().reference = reference;
  ScreenBuf& tp = TaxpayerBuf();
  bool has_tp = GetRec(tp, sr::kTaxpayerScreenId, 0) == 1;
  std::string search_key;
  for (const std::string& k : search_keys) {
    if (has_tp && std::memcmp(k.data(), tp.text, 6) == 0) search_key = k;
  }
  if (search_key.empty() && !search_keys.empty()) search_key = search_keys[0];
  out += "  {\"reference\": " + std::to_string(reference) + ", \"search_key\": ";
  if (search_key.empty()) {
    out += "null";
  } else {
    json::AppendString(out, Trimmed(search_key));
  }
  out += ",\n   \"taxpayer\": ";
  if (has_tp) {
    out += "{";
    AppendInstanceBody(out, tp);
  } else {
    out += "null";
  }
  out += ",\n   \"instances\": [";
  bool first = true;
  for (const std::string& key : keys) {
    std::string id = key.substr(5, 6);
    int instance = std::atoi(key.c_str() + 11);
    if (id == sr::kTaxpayerScreenId && instance == 0) continue;
    ScreenBuf& b = ScreenBuffer();
    if (GetRec(b, id.c_str(), instance) != 1) continue;
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"screen\": ";
    json::AppendString(out, Trimmed(id.substr(0, 5)));
    out += ", \"selector\": ";
    json::AppendString(out, id.substr(5, 1));
    out += ", \"instance\": " + std::to_string(instance) + ", ";
    AppendInstanceBody(out, b);
  }
  out += first ? "]}" : "\n   ]}";
}

// ---- parsing and checking ----

class Checker {
 public:
  Checker(const ScreenIds& screens, std::vector<std::string>& errors) : screens_(screens), errors_(errors) {}

  void Add(const std::string& where, const std::string& what) {
    ++count_;
    if (count_ <= kMaxErrors) errors_.push_back(where + ": " + what);
  }
  int count() const { return count_; }

  // Member names of an object must be known and appear once.
  void Members(const Value& v, const std::string& where, std::initializer_list<const char*> known) {
    for (size_t i = 0; i < v.keys.size(); ++i) {
      bool ok = false;
      for (const char* k : known) ok = ok || v.keys[i] == k;
      if (!ok) Add(where, "unknown member \"" + v.keys[i] + "\"");
      for (size_t j = 0; j < i; ++j) {
        if (v.keys[j] == v.keys[i]) Add(where, "member \"" + v.keys[i] + "\" given twice");
      }
    }
  }

  bool Integer(const Value& v, const std::string& where, int64_t lo, int64_t hi, int64_t* out,
               const char* range_text) {
    if (v.kind != Kind::kNumber) {
      Add(where, std::string("must be a number, not ") + json::KindName(v.kind));
      return false;
    }
    if (!v.integral) {
      Add(where, "must be a whole number");
      return false;
    }
    if (v.overflow || v.number < lo || v.number > hi) {
      Add(where, std::string("must be ") + range_text);
      return false;
    }
    *out = v.number;
    return true;
  }

  void Return(const Value& v, size_t index, std::vector<ImportReturn>& out) {
    std::string where = "returns[" + std::to_string(index) + "] (line " + std::to_string(v.line) + ")";
    if (v.kind != Kind::kObject) {
      Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
      return;
    }
    ImportReturn r;
    const Value* ref = v.Find("reference");
    int64_t n = 0;
    if (!ref) {
      Add(where, "reference: missing");
    } else if (Integer(*ref, where + ", reference", 1, kMaxReference, &n, "1 thru 99999")) {
      r.reference = static_cast<int32_t>(n);
      where = "return " + std::to_string(n);
      if (!seen_.insert(r.reference).second) Add(where, "reference: the return is given twice");
    }
    Members(v, where, {"reference", "search_key", "taxpayer", "instances"});

    const Value* tp = v.Find("taxpayer");
    if (!tp || tp->kind == Kind::kNull) {
      Add(where + ", taxpayer record", "missing (every return needs its taxpayer record)");
    } else {
      r.taxpayer.screen_id = sr::kTaxpayerScreenId;
      if (tp->kind == Kind::kObject) Members(*tp, where + ", taxpayer record", {"numeric", "text"});
      Body(*tp, where + ", taxpayer record", sr::kTaxpayerSlots, sr::kTaxpayerTextSize - 1, r.taxpayer);
    }

    const Value* sk = v.Find("search_key");
    std::string sk_where = where + ", search_key";
    if (!sk || sk->kind == Kind::kNull) {
      Add(sk_where, "missing (every return needs its search key)");
    } else if (sk->kind != Kind::kString) {
      Add(sk_where, std::string("must be a string, not ") + json::KindName(sk->kind));
    } else if (sk->text.empty() || sk->text.size() > 6) {
      Add(sk_where, "must be 1 to 6 characters");
    } else if (sk->text[0] == ' ' || sk->text[0] == '~') {
      Add(sk_where, "may not be blank or start with a blank or \"~\"");
    } else {
      bool printable = true;
      for (char c : sk->text) printable = printable && c >= 32 && c <= 126;
      r.search_key = sk->text;
      r.search_key.resize(6, ' ');
      if (!printable) {
        Add(sk_where, "must be printable characters (32..126)");
      } else if (tp && tp->kind == Kind::kObject) {
        std::string head = r.taxpayer.text.substr(0, 6);
        head.resize(6, ' ');
        if (head != r.search_key) {
          Add(sk_where, "\"" + Trimmed(r.search_key) + "\" does not match the taxpayer record's text at 0..5 (\"" +
                            Trimmed(head) + "\")");
        }
      }
    }

    const Value* list = v.Find("instances");
    if (list && list->kind != Kind::kArray) {
      Add(where + ", instances", std::string("must be an array, not ") + json::KindName(list->kind));
    } else if (list) {
      std::set<std::pair<std::string, int>> ids;
      for (size_t i = 0; i < list->items.size(); ++i) {
        ImportInstance inst;
        if (Instance(list->items[i], where, i, r.reference, inst) && !ids.insert({inst.screen_id, inst.instance}).second) {
          Add(where + ", " + Name(inst), "the instance is given twice");
        }
        r.instances.push_back(std::move(inst));
      }
    }
    out.push_back(std::move(r));
  }

 private:
  static std::string Name(const ImportInstance& inst) {
    return "instance " + Trimmed(inst.screen_id.substr(0, 5)) + " selector \"" + inst.screen_id.substr(5, 1) +
           "\" #" + std::to_string(inst.instance);
  }

  bool Instance(const Value& v, const std::string& ret, size_t index, int32_t reference, ImportInstance& inst) {
    std::string where = ret + ", instances[" + std::to_string(index) + "] (line " + std::to_string(v.line) + ")";
    if (v.kind != Kind::kObject) {
      Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
      return false;
    }
    Members(v, where, {"screen", "selector", "instance", "numeric", "text"});
    bool ok = true;
    std::string id;
    const Value* s = v.Find("screen");
    if (!s) {
      Add(where + ", screen", "missing");
      ok = false;
    } else if (s->kind != Kind::kString || s->text.empty() || s->text.size() > 5) {
      Add(where + ", screen", "must be a screen id of 1 to 5 characters");
      ok = false;
    } else {
      id = s->text;
      id.resize(5, ' ');
      if (!screens_.count(id)) {
        Add(where + ", screen", "\"" + s->text + "\" is not a screen id of the program");
        ok = false;
      }
    }
    char letter = ' ';
    const Value* sel = v.Find("selector");
    if (sel) {
      if (sel->kind != Kind::kString || sel->text.size() > 1 ||
          (sel->text.size() == 1 && sel->text[0] != ' ' && (sel->text[0] < 'A' || sel->text[0] > 'Z'))) {
        Add(where + ", selector", "must be a blank or a letter A..Z");
        ok = false;
      } else if (sel->text.size() == 1) {
        letter = sel->text[0];
      }
    }
    int64_t n = 0;
    const Value* num = v.Find("instance");
    if (num) {
      if (Integer(*num, where + ", instance", 0, kMaxInstanceNumber, &n, "0 thru 9999")) {
        inst.instance = static_cast<int>(n);
      } else {
        ok = false;
      }
    }
    inst.screen_id = id + letter;
    if (ok) {
      where = ret + ", " + Name(inst);
      if (inst.screen_id == sr::kTaxpayerScreenId && inst.instance == 0) {
        Add(where, "the taxpayer record belongs in \"taxpayer\", not among the instances");
        ok = false;
      } else if (std::string fault = ScreenIdFault(inst.screen_id, reference); !fault.empty()) {
        // Stored under any other id or number the screen would be read by nothing.
        Add(where, fault);
        ok = false;
      } else if (inst.instance != 0) {
        Add(where, "the instance number must be 0: every stored screen is instance 0");
        ok = false;
      }
    }
    return Body(v, where, sr::kScreenSlots, sr::kScreenTextSize - 1, inst) && ok;
  }

  // The numeric slots and the text of an instance or of the taxpayer record.
  bool Body(const Value& v, const std::string& where, int slots, int chars, ImportInstance& inst) {
    if (v.kind != Kind::kObject) {
      Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
      return false;
    }
    int before = count_;
    bool has_data = false;
    const Value* num = v.Find("numeric");
    if (num && num->kind != Kind::kObject) {
      Add(where + ", numeric", std::string("must be an object of slot index and value, not ") + json::KindName(num->kind));
    } else if (num) {
      std::vector<bool> seen(static_cast<size_t>(slots), false);
      for (size_t i = 0; i < num->keys.size(); ++i) {
        const std::string& k = num->keys[i];
        auto at = [&] { return where + ", numeric slot \"" + k + "\""; };
        bool digits = !k.empty() && k.size() <= 4 && (k.size() == 1 || k[0] != '0');
        for (char c : k) digits = digits && c >= '0' && c <= '9';
        if (!digits) {
          Add(at(), "the slot index must be a whole number written without sign or leading zeros");
          continue;
        }
        int slot = std::atoi(k.c_str());
        if (slot >= slots) {
          Add(at(), "beyond the " + std::to_string(slots) + " slots (0.." + std::to_string(slots - 1) + ")");
          continue;
        }
        if (seen[static_cast<size_t>(slot)]) {
          Add(at(), "given twice");
          continue;
        }
        seen[static_cast<size_t>(slot)] = true;
        const Value& item = num->items[i];
        int64_t value = item.number;
        bool plain = item.kind == Kind::kNumber && item.integral && !item.overflow && value >= INT32_MIN && value <= INT32_MAX;
        if (!plain && !Integer(item, at(), INT32_MIN, INT32_MAX, &value, "within the signed 32-bit range")) continue;
        if (value != 0) {
          inst.numeric.push_back({slot, static_cast<int32_t>(value)});
          has_data = true;
        }
      }
    }
    const Value* text = v.Find("text");
    if (text && text->kind != Kind::kString) {
      Add(where + ", text", std::string("must be a string, not ") + json::KindName(text->kind));
    } else if (text) {
      if (text->text.size() > static_cast<size_t>(chars)) {
        Add(where + ", text",
            std::to_string(text->text.size()) + " characters, longer than the " + std::to_string(chars) +
                "-character string area");
      }
      for (size_t i = 0; i < text->text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text->text[i]);
        if (c == 0x00 || c == sr::kBlankRun || c == sr::kEndByte) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "%02X", c);
          Add(where + ", text", std::string("the byte 0x") + hex + " at offset " + std::to_string(i) +
                                    " cannot be stored");
          break;
        }
        if (c != ' ') has_data = true;
      }
      inst.text = Trimmed(text->text);
    }
    if (count_ == before && !has_data) Add(where, "holds no data (every slot 0 and the text blank): it cannot be stored");
    return count_ == before;
  }

  const ScreenIds& screens_;
  std::vector<std::string>& errors_;
  std::set<int32_t> seen_;
  int count_ = 0;
};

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

bool ExportReturns(const std::string& dir, const std::vector<int32_t>& refs, std::string& json, std::string* error) {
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
  json = "{\"format\": \"" + std::string(kExportFormat) + "\", \"version\": " + std::to_string(kExportVersion) +
         ", \"returns\": [";
  for (size_t i = 0; i < work.size(); ++i) {
    json += i == 0 ? "\n" : ",\n";
    auto it = search.find(work[i].first);
    AppendReturn(json, work[i].first, work[i].second, it == search.end() ? std::vector<std::string>() : it->second);
  }
  json += work.empty() ? "]}\n" : "\n]}\n";
  return session.Close(error);
}

bool ParseReturns(std::string_view text, const ScreenIds& screens, std::vector<ImportReturn>& out,
                  std::vector<std::string>& errors) {
  out.clear();
  Checker check(screens, errors);
  json::Reader r(text);
  auto malformed = [&] {
    errors.push_back("malformed JSON: " + r.error());
    return false;
  };
  bool saw_format = false, saw_version = false, saw_returns = false;
  if (!r.Expect('{')) return malformed();
  std::set<std::string> names;
  if (!r.Consume('}')) {
    for (;;) {
      std::string name;
      if (!r.ParseString(name) || !r.Expect(':')) return malformed();
      if (!names.insert(name).second) check.Add("the file", "member \"" + name + "\" given twice");
      if (name == "returns") {
        saw_returns = true;
        if (!r.Expect('[')) return malformed();
        if (!r.Consume(']')) {
          for (size_t i = 0;; ++i) {
            Value v;  // one return at a time, so a large file never becomes one large tree
            if (!r.Parse(v)) return malformed();
            check.Return(v, i, out);
            if (r.Consume(']')) break;
            if (!r.Expect(',')) return malformed();
          }
        }
      } else {
        Value v;
        if (!r.Parse(v)) return malformed();
        if (name == "format") {
          saw_format = true;
          if (v.kind != Kind::kString || v.text != kExportFormat) {
            check.Add("the file", std::string("format: must be \"") + kExportFormat + "\"");
          }
        } else if (name == "version") {
          saw_version = true;
          if (v.kind != Kind::kNumber || !v.integral || v.overflow || v.number != kExportVersion) {
            check.Add("the file", "version: must be " + std::to_string(kExportVersion));
          }
        } else {
          check.Add("the file", "unknown member \"" + name + "\"");
        }
      }
      if (r.Consume('}')) break;
      if (!r.Expect(',')) return malformed();
    }
  }
  if (!r.AtEnd()) {
    r.Expect('\x01');  // records the place of the extra text
    errors.push_back("malformed JSON: text after the end of the value (" + r.error() + ")");
    return false;
  }
  if (!saw_format) check.Add("the file", "format: missing");
  if (!saw_version) check.Add("the file", "version: missing");
  if (!saw_returns) check.Add("the file", "returns: missing");
  if (check.count() > kMaxErrors) errors.push_back("... and " + std::to_string(check.count() - kMaxErrors) + " more");
  return check.count() == 0;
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

// The slot layout of a return, the export's exact copy of the stored data: the taxpayer
// record and each instance as its numeric slots (index to value) and its text from offset 0
// (docs/export.md). Also the checks both layouts share; see export_layouts.h.
#include <cstdio>
#include <cstring>

#include "store/export_layouts.h"
#include "store/screen_records_format.h"
#include "store/stored_screens.h"

namespace store::exchange {

using json::Value;
using Kind = json::Value::Kind;

namespace {

// The highest number the reading accepts as a number at all. Within the range InstanceFault still
// refuses whatever is not 0, so 5 and 10000 get different messages. The range text in ReadInstance
// repeats this limit and must change with it.
constexpr int kMaxInstanceNumber = 9999;

// Writes the closing brace but not the opening one, because an instance has other members before
// these. Slots 10 = 1 and 11 = 0 with the text "C  " give "numeric": {"10": 1}, "text": "C"} as
// the output.
void AppendBody(std::string& out, const ImportInstance& inst) {
  out += "\"numeric\": {";
  bool first = true;
  for (const auto& [slot, value] : inst.numeric) {
    // A slot left out reads back as 0, so zeros are not written. The comma depends on first, not
    // on the position, since the leading slots may be skipped.
    if (value == 0) continue;
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += std::to_string(slot);
    out += "\": ";
    out += std::to_string(value);
  }
  out += "}, \"text\": ";
  json::AppendString(out, Trimmed(inst.text));
  out += "}";
}

// The numeric slots and the text of an instance or of the taxpayer record.
bool ReadBody(Reading& in, const Value& v, const std::string& where, int slots, int chars, ImportInstance& inst) {
  Faults& faults = in.faults;
  if (v.kind != Kind::kObject) {
    faults.Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
    return false;
  }
  // Success is judged by whether the count grew during this call. Faults found earlier in the file
  // do not make this body fail, and reading goes on after a fault so that one run reports as many
  // as it can.
  int before = faults.count();
  bool has_data = false;
  const Value* num = v.Find("numeric");
  if (num && num->kind != Kind::kObject) {
    faults.Add(where + ", numeric",
               std::string("must be an object of slot index and value, not ") + json::KindName(num->kind));
  } else if (num) {
    // Marks slots by index, since a JSON object may repeat a key.
    std::vector<bool> seen(static_cast<size_t>(slots), false);
    for (size_t i = 0; i < num->keys.size(); ++i) {
      const std::string& k = num->keys[i];
      auto at = [&] { return where + ", numeric slot \"" + k + "\""; };
      // "0" and "309" pass, "007" and "-1" do not, so each slot has one spelling. At most four
      // characters also means the atoi below cannot overflow.
      bool digits = !k.empty() && k.size() <= 4 && (k.size() == 1 || k[0] != '0');
      for (char c : k) digits = digits && c >= '0' && c <= '9';
      if (!digits) {
        faults.Add(at(), "the slot index must be a whole number written without sign or leading zeros");
        continue;
      }
      int slot = std::atoi(k.c_str());
      if (slot >= slots) {
        faults.Add(at(), "beyond the " + std::to_string(slots) + " slots (0.." + std::to_string(slots - 1) + ")");
        continue;
      }
      if (seen[static_cast<size_t>(slot)]) {
        faults.Add(at(), "given twice");
        continue;
      }
      // Marked before the value is read, so a second mention is reported even when the first value
      // was bad.
      seen[static_cast<size_t>(slot)] = true;
      int64_t value = 0;
      if (!ReadInteger(in, num->items[i], at(), INT32_MIN, INT32_MAX, &value, "within the signed 32-bit range")) {
        continue;
      }
      // A written 0 is accepted but not kept, just as the export leaves it out, and it does not
      // count as data.
      if (value != 0) {
        inst.numeric.push_back({slot, static_cast<int32_t>(value)});
        has_data = true;
      }
    }
  }
  const Value* text = v.Find("text");
  if (text && text->kind != Kind::kString) {
    faults.Add(where + ", text", std::string("must be a string, not ") + json::KindName(text->kind));
  } else if (text) {
    if (text->text.size() > static_cast<size_t>(chars)) {
      faults.Add(where + ", text",
                 std::to_string(text->text.size()) + " characters, longer than the " + std::to_string(chars) +
                     "-character string area");
    }
    // The result is not needed, because a fault added here raises the count that the return value
    // is taken from.
    CheckStorableText(in, where + ", text", text->text);
    has_data = has_data || text->text.find_first_not_of(' ') != std::string::npos;
    inst.text = Trimmed(text->text);
  }
  // Reported only when nothing else was wrong. A body whose single value was refused would
  // otherwise also be called empty.
  if (faults.count() == before && !has_data) {
    faults.Add(where, "holds no data (every slot 0 and the text blank): it cannot be stored");
  }
  return faults.count() == before;
}

bool ReadInstance(Reading& in, const Value& v, const std::string& ret, size_t index, int32_t reference,
                  ImportInstance& inst) {
  Faults& faults = in.faults;
  std::string where = ret + ", instances[" + std::to_string(index) + "] (line " + std::to_string(v.line) + ")";
  if (v.kind != Kind::kObject) {
    faults.Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
    return false;
  }
  CheckMembers(in, v, where, {"screen", "selector", "instance", "numeric", "text"});
  // Covers only the screen, the selector and the number. An unknown member is recorded as a fault
  // but does not clear it, so a true result does not mean the instance had no fault.
  bool ok = true;
  std::string id;
  const Value* s = v.Find("screen");
  if (!s) {
    faults.Add(where + ", screen", "missing");
    ok = false;
  } else if (s->kind != Kind::kString || s->text.empty() || s->text.size() > 5) {
    faults.Add(where + ", screen", "must be a screen id of 1 to 5 characters");
    ok = false;
  } else {
    id = s->text;
    // The known ids are five characters long, so "W010" must become "W010 " before it is looked
    // up.
    id.resize(5, ' ');
    if (!in.screens.count(id)) {
      faults.Add(where + ", screen", "\"" + s->text + "\" is not a screen id of the program");
      ok = false;
    }
  }
  // A missing selector, an empty one and a blank one all mean the blank letter.
  char letter = ' ';
  const Value* sel = v.Find("selector");
  if (sel) {
    if (sel->kind != Kind::kString || sel->text.size() > 1 ||
        (sel->text.size() == 1 && sel->text[0] != ' ' && (sel->text[0] < 'A' || sel->text[0] > 'Z'))) {
      faults.Add(where + ", selector", "must be a blank or a letter A..Z");
      ok = false;
    } else if (sel->text.size() == 1) {
      letter = sel->text[0];
    }
  }
  int64_t n = 0;
  const Value* num = v.Find("instance");
  if (num) {
    if (ReadInteger(in, *num, where + ", instance", 0, kMaxInstanceNumber, &n, "0 thru 9999")) {
      inst.instance = static_cast<int>(n);
    } else {
      ok = false;
    }
  }
  // Five characters and the letter make the stored id: "W010 " and A give "W010 A". After a bad
  // screen member id may still be empty, and the result is then too short to be used.
  inst.screen_id = id + letter;
  // InstanceName takes the sixth character and would throw on such a short id, so this block runs
  // only if the parts were good. From here on faults name the instance instead of its index and
  // line.
  if (ok) {
    where = ret + ", " + InstanceName(inst);
    // The taxpayer record has its own member in the return, and accepting it here too would give
    // one record two sources.
    if (inst.screen_id == sr::kTaxpayerScreenId && inst.instance == 0) {
      faults.Add(where, "the taxpayer record belongs in \"taxpayer\", not among the instances");
      ok = false;
    } else if (std::string fault = InstanceFault(in, inst.screen_id, inst.instance, reference); !fault.empty()) {
      faults.Add(where, fault);
      ok = false;
    }
  }
  // ReadBody stands first so that it runs even if ok is already false. With the operands the other
  // way round, the faults of the body would stay hidden until the id was corrected.
  return ReadBody(in, v, where, sr::kScreenSlots, sr::kScreenTextSize - 1, inst) && ok;
}

}  // namespace

// Only trailing blanks go, so the offsets of what is left do not move. A text of nothing but
// blanks becomes empty, which AppendSlotsReturn uses to tell a missing search key.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string InstanceName(const ImportInstance& inst) {
  return "instance " + Trimmed(inst.screen_id.substr(0, 5)) + " selector \"" + inst.screen_id.substr(5, 1) + "\" #" +
         std::to_string(inst.instance);
}

// Compares each key with those before it, so a key given three times is reported three times.
// Names must match exactly, upper and lower case included.
void CheckMembers(Reading& in, const Value& v, const std::string& where, std::initializer_list<const char*> known) {
  for (size_t i = 0; i < v.keys.size(); ++i) {
    bool ok = false;
    for (const char* k : known) ok = ok || v.keys[i] == k;
    if (!ok) in.faults.Add(where, "unknown member \"" + v.keys[i] + "\"");
    for (size_t j = 0; j < i; ++j) {
      if (v.keys[j] == v.keys[i]) in.faults.Add(where, "member \"" + v.keys[i] + "\" given twice");
    }
  }
}

// *out is written only on success. range_text is not derived from lo and hi, so the caller must
// keep the two in step.
bool ReadInteger(Reading& in, const Value& v, const std::string& where, int64_t lo, int64_t hi, int64_t* out,
                 const char* range_text) {
  if (v.kind != Kind::kNumber) {
    in.faults.Add(where, std::string("must be a number, not ") + json::KindName(v.kind));
    return false;
  }
  if (!v.integral) {
    in.faults.Add(where, "must be a whole number");
    return false;
  }
  if (v.overflow || v.number < lo || v.number > hi) {
    in.faults.Add(where, std::string("must be ") + range_text);
    return false;
  }
  *out = v.number;
  return true;
}

// Once the number is read, where changes from the index and line to "return 43", and later faults
// of the caller use that. A repeated reference is recorded as a fault but still returns true,
// because the number itself could be read.
bool ReadReference(Reading& in, const Value& v, std::string& where, int32_t* reference) {
  const Value* ref = v.Find("reference");
  int64_t n = 0;
  if (!ref) {
    in.faults.Add(where, "reference: missing");
    return false;
  }
  if (!ReadInteger(in, *ref, where + ", reference", 1, kMaxReference, &n, "1 thru 99999")) return false;
  *reference = static_cast<int32_t>(n);
  where = "return " + std::to_string(n);
  if (!in.seen.insert(*reference).second) in.faults.Add(where, "reference: the return is given twice");
  return true;
}

// *key is left as it was if the length or the first character is wrong. After that it holds the
// key padded to six characters, even if a later check adds a fault.
void CheckSearchKey(Reading& in, const std::string& where, const std::string& given, const std::string& taxpayer_text,
                    std::string* key) {
  if (given.empty() || given.size() > 6) {
    in.faults.Add(where, "must be 1 to 6 characters");
    return;
  }
  if (given[0] == ' ' || given[0] == '~') {
    in.faults.Add(where, "may not be blank or start with a blank or \"~\"");
    return;
  }
  bool printable = true;
  // Bytes above 127 fail on either kind of char: where char is signed they are negative and fall
  // below 32.
  for (char c : given) printable = printable && c >= 32 && c <= 126;
  *key = given;
  key->resize(6, ' ');
  if (!printable) {
    in.faults.Add(where, "must be printable characters (32..126)");
    return;
  }
  // The record's text may have been trimmed to fewer than six characters, so it is padded like the
  // key: "BROWN" is compared as "BROWN " on both sides.
  std::string head = taxpayer_text.substr(0, 6);
  head.resize(6, ' ');
  if (head != *key) {
    in.faults.Add(where, "\"" + Trimmed(*key) + "\" does not match the taxpayer record's text at 0..5 (\"" +
                             Trimmed(head) + "\")");
  }
}

bool CheckStorableText(Reading& in, const std::string& where, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Without the conversion a byte such as 0x81 could be negative, and would then match no
    // constant above 0x7F.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0x00 || c == sr::kBlankRun || c == sr::kEndByte) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", c);
      in.faults.Add(where, std::string("the byte 0x") + hex + " at offset " + std::to_string(i) + " cannot be stored");
      // Stops at the first such byte, so a text gives at most one fault of this kind.
      return false;
    }
  }
  return true;
}

// Returns the first reason found, or an empty string if there is none. id6 is the five-character
// screen id followed by the selector letter.
std::string InstanceFault(Reading& in, const std::string& id6, int instance, int32_t reference) {
  // Stored under any other id or number the screen would be read by nothing.
  if (!in.screens.count(id6.substr(0, 5))) return "\"" + Trimmed(id6.substr(0, 5)) + "\" is not a screen id of the program";
  if (std::string fault = ScreenIdFault(id6, reference); !fault.empty()) return fault;
  if (instance != 0) return "the instance number must be 0: every stored screen is instance 0";
  return "";
}

void AppendSlotsReturn(std::string& out, const ImportReturn& r) {
  out += "  {\"reference\": " + std::to_string(r.reference) + ", \"search_key\": ";
  // A return without a search key or a taxpayer record can still be exported, with null in its
  // place, but ReadSlotsReturn refuses that null.
  if (Trimmed(r.search_key).empty()) {
    out += "null";
  } else {
    json::AppendString(out, Trimmed(r.search_key));
  }
  out += ",\n   \"taxpayer\": ";
  if (r.taxpayer.screen_id.empty()) {
    out += "null";
  } else {
    out += "{";
    AppendBody(out, r.taxpayer);
  }
  out += ",\n   \"instances\": [";
  bool first = true;
  for (const ImportInstance& inst : r.instances) {
    out += first ? "\n" : ",\n";
    first = false;
    out += "    {\"screen\": ";
    json::AppendString(out, Trimmed(inst.screen_id.substr(0, 5)));
    out += ", \"selector\": ";
    json::AppendString(out, inst.screen_id.substr(5, 1));
    out += ", \"instance\": " + std::to_string(inst.instance) + ", ";
    AppendBody(out, inst);
  }
  // first is still true when there were no instances, and the list then closes on the same line as
  // [].
  out += first ? "]}" : "\n   ]}";
}

void ReadSlotsReturn(Reading& in, const Value& v, size_t index, std::vector<ImportReturn>& out) {
  Faults& faults = in.faults;
  std::string where = "returns[" + std::to_string(index) + "] (line " + std::to_string(v.line) + ")";
  if (v.kind != Kind::kObject) {
    faults.Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
    return;
  }
  ImportReturn r;
  // The result is not used: without a readable reference the rest is still checked, and where goes
  // on naming the index and line.
  ReadReference(in, v, where, &r.reference);
  CheckMembers(in, v, where, {"reference", "search_key", "taxpayer", "instances"});

  // Read before the search key, whatever their order in the file, because the key is checked
  // against the record's text.
  const Value* tp = v.Find("taxpayer");
  if (!tp || tp->kind == Kind::kNull) {
    faults.Add(where + ", taxpayer record", "missing (every return needs its taxpayer record)");
  } else {
    r.taxpayer.screen_id = sr::kTaxpayerScreenId;
    // Something other than an object is left to ReadBody, which reports it once.
    if (tp->kind == Kind::kObject) CheckMembers(in, *tp, where + ", taxpayer record", {"numeric", "text"});
    ReadBody(in, *tp, where + ", taxpayer record", sr::kTaxpayerSlots, sr::kTaxpayerTextSize - 1, r.taxpayer);
  }

  const Value* sk = v.Find("search_key");
  std::string sk_where = where + ", search_key";
  if (!sk || sk->kind == Kind::kNull) {
    faults.Add(sk_where, "missing (every return needs its search key)");
  } else if (sk->kind != Kind::kString) {
    faults.Add(sk_where, std::string("must be a string, not ") + json::KindName(sk->kind));
  } else {
    // Against the record's text only when the record itself could be read.
    CheckSearchKey(in, sk_where, sk->text, tp && tp->kind == Kind::kObject ? r.taxpayer.text : sk->text, &r.search_key);
  }

  const Value* list = v.Find("instances");
  if (list && list->kind != Kind::kArray) {
    faults.Add(where + ", instances", std::string("must be an array, not ") + json::KindName(list->kind));
  } else if (list) {
    std::set<std::pair<std::string, int>> ids;
    for (size_t i = 0; i < list->items.size(); ++i) {
      ImportInstance inst;
      // Only instances that could be read enter the set, since the id of a bad one may be
      // incomplete. A second insert of the same id and number fails and so shows the duplicate.
      if (ReadInstance(in, list->items[i], where, i, r.reference, inst) &&
          !ids.insert({inst.screen_id, inst.instance}).second) {
        faults.Add(where + ", " + InstanceName(inst), "the instance is given twice");
      }
      r.instances.push_back(std::move(inst));
    }
  }
  // The return is added even if it had faults, so the caller must look at the faults before it
  // uses the list.
  out.push_back(std::move(r));
}

}  // namespace store::exchange

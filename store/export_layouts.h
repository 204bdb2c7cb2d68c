// The two layouts of a return in the export file, as the export's own files share them: the
// slot layout (store/export_slots.cpp), each instance as its numeric slots and its text, and
// the named layout (store/export_named.cpp), each field under its screen's menu code and its
// name. Both write one return from its instances and read one back with every fault named.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "store/export.h"
#include "store/export_json.h"

namespace store::exchange {

inline constexpr int kMaxErrors = 50;
inline constexpr int kMaxReference = 99999;

// The faults found in a file: each is "where: what"; the first kMaxErrors are kept, all
// are counted.
class Faults {
 public:
  explicit Faults(std::vector<std::string>& errors) : errors_(errors) {}
  void Add(const std::string& where, const std::string& what) {
    ++count_;
    if (count_ <= kMaxErrors) errors_.push_back(where + ": " + what);
  }
  int count() const { return count_; }

 private:
  std::vector<std::string>& errors_;
  int count_ = 0;
};

// What reading one return needs beside its value: the screen ids a file may name, the
// faults, and the references seen so far (a return may be given once).
struct Reading {
  const ScreenIds& screens;
  Faults& faults;
  std::set<int32_t> seen;
};

// ---- checks both layouts make ----

// Member names of an object must be known and appear once.
void CheckMembers(Reading& in, const json::Value& v, const std::string& where,
                  std::initializer_list<const char*> known);
// A whole number within lo..hi.
bool ReadInteger(Reading& in, const json::Value& v, const std::string& where, int64_t lo, int64_t hi,
                 int64_t* out, const char* range_text);
// The return's reference number, which also names the return in the faults after it: where
// becomes "return N". False (with the fault) when it is missing or bad.
bool ReadReference(Reading& in, const json::Value& v, std::string& where, int32_t* reference);
// The search key (1 to 6 printable characters, not starting with a blank or "~"), checked
// against the taxpayer record's text at 0..5; *key is padded to 6.
void CheckSearchKey(Reading& in, const std::string& where, const std::string& given, const std::string& taxpayer_text,
                    std::string* key);
// Bytes that the string area cannot hold (NUL, and the stored format's markers 0x1F and 0xFF):
// the fault names the first of them.
bool CheckStorableText(Reading& in, const std::string& where, const std::string& text);
// The id and number of an instance that the program reads: the screen id known, the letter
// one its screen takes, the number 0. "" when it is, otherwise the fault.
std::string InstanceFault(Reading& in, const std::string& id6, int instance, int32_t reference);
// "instance W010 selector "A" #0"
std::string InstanceName(const ImportInstance& inst);

std::string Trimmed(std::string s);

// ---- the slot layout ----
void AppendSlotsReturn(std::string& out, const ImportReturn& r);
void ReadSlotsReturn(Reading& in, const json::Value& v, size_t index, std::vector<ImportReturn>& out);

// ---- the named layout ----
void AppendNamedReturn(std::string& out, const ImportReturn& r);
void ReadNamedReturn(Reading& in, const json::Value& v, size_t index, std::vector<ImportReturn>& out);

}  // namespace store::exchange

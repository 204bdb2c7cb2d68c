// The stored screen ids, read once from the compiled screens: each stored screen's id, kind
// and selector group ("A" and the blank group: kept once, no letter; "T": taxpayer or
// spouse, the letters T and S; every other group: A..Z).
#include "store/stored_screens.h"

#include <cstring>
#include <map>

#include "screens/screens.h"

namespace store {
namespace {

struct StoredId {
  char kind;   // "S" data entry, "C" the calculation, "O" the order blank
  char group;  // selector group letter
};

const std::map<std::string, StoredId>& Ids() {
  static const std::map<std::string, StoredId> ids = [] {
    std::map<std::string, StoredId> m;
    for (const screens::CompiledScreen& s : screens::kScreens) {
      if (s.menu_line == nullptr || s.text_block_size < screens::kPackedTextOffset) continue;
      char kind = s.menu_line[0];
      if (kind != 'S' && kind != 'C' && kind != 'O') continue;
      std::string id(reinterpret_cast<const char*>(s.text_block) + screens::kTextBlockScreenId, 5);
      m.emplace(id, StoredId{kind, s.menu_line[1]});
    }
    return m;
  }();
  return ids;
}

}  // namespace

std::string ScreenIdFault(const std::string& id6, int32_t reference) {
  if (id6.size() != 6) return "a screen id is 6 characters";
  auto it = Ids().find(id6.substr(0, 5));
  if (it == Ids().end()) return "\"" + id6.substr(0, 5) + "\" is the id of no data-entry screen";
  if ((it->second.kind == 'O') != (reference == 0)) {
    return reference == 0 ? "return number 0 holds only the order blank" : "the order blank is kept under return number 0";
  }
  char letter = id6[5];
  char group = it->second.group;
  if (group == 'A' || group == ' ') {
    return letter == ' ' ? "" : "the screen is kept once per return and takes no selector letter";
  }
  if (group == 'T') return letter == 'T' || letter == 'S' ? "" : "the screen's selector letter must be T or S";
  return letter >= 'A' && letter <= 'Z' ? "" : "the screen's selector letter must be A to Z";
}

}  // namespace store

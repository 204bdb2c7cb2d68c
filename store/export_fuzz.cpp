// Fuzz target: arbitrary bytes read as an import file. Reading never crashes, hangs or trips
// the sanitizers; whatever it accepts, written again in the slot layout reads back to the same
// returns, and written in the named layout is a JSON text that, when it reads back, gives the
// same returns too (the named layout may refuse what only the slot layout can carry, such as
// a taxpayer record without a name).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "screens/screens.h"
#include "store/export.h"
#include "store/export_json.h"

namespace {

const store::ScreenIds& Ids() {
  static const store::ScreenIds ids = [] {
    store::ScreenIds s;
    for (const screens::CompiledScreen& c : screens::kScreens) {
      std::string id(reinterpret_cast<const char*>(c.text_block) + screens::kTextBlockScreenId, 5);
      if (id.find_first_not_of(' ') != std::string::npos) s.insert(id);
    }
    s.insert("CALC ");
    return s;
  }();
  return ids;
}

// A return as the stored bytes it stands for: every instance's slots and text, by screen id.
std::vector<std::string> Stored(const std::vector<store::ImportReturn>& returns) {
  std::vector<std::string> out;
  for (const store::ImportReturn& r : returns) {
    std::vector<std::string> parts = {std::to_string(r.reference) + " " + r.search_key};
    std::vector<const store::ImportInstance*> all = {&r.taxpayer};
    for (const auto& i : r.instances) all.push_back(&i);
    for (const store::ImportInstance* i : all) {
      std::vector<std::pair<int, int32_t>> slots;
      for (const auto& s : i->numeric) {
        if (s.second != 0) slots.push_back(s);
      }
      std::sort(slots.begin(), slots.end());
      std::string text = i->text;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      std::string p = i->screen_id + "#" + std::to_string(i->instance) + ":" + text;
      for (const auto& [slot, value] : slots) p += "," + std::to_string(slot) + "=" + std::to_string(value);
      parts.push_back(p);
    }
    std::sort(parts.begin() + 1, parts.end());
    for (auto& p : parts) out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  store::json::Value v;
  std::string error;
  store::json::Parse(text, v, &error);

  std::vector<store::ImportReturn> returns;
  std::vector<std::string> errors;
  if (!store::ParseReturns(text, Ids(), returns, errors)) return 0;
  const std::vector<std::string> stored = Stored(returns);

  std::vector<store::ImportReturn> again;
  errors.clear();
  if (!store::ParseReturns(store::WriteReturns(returns, store::ExportLayout::kSlots), Ids(), again, errors) ||
      Stored(again) != stored) {
    std::abort();  // the slot layout lost or changed something
  }
  const std::string named = store::WriteReturns(returns, store::ExportLayout::kNamed);
  if (!store::json::Parse(named, v, &error)) std::abort();
  again.clear();
  errors.clear();
  if (store::ParseReturns(named, Ids(), again, errors) && Stored(again) != stored) std::abort();
  return 0;
}

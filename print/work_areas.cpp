// The print work areas of work_areas.h.
#include "print/work_areas.h"

#include <cstring>
#include <string>

#include "console/picture.h"

namespace print {
namespace {

WorkAreas g_work = [] {
  WorkAreas w;
  std::memset(w.heading, ' ', sizeof w.heading);
  std::memset(w.text, ' ', sizeof w.text);
  std::memset(w.numbers, 0, sizeof w.numbers);
  return w;
}();

}  // namespace

WorkAreas& Work() { return g_work; }

void ResetWorkAreas() {
  std::memset(g_work.heading, ' ', sizeof g_work.heading);
  std::memset(g_work.text, ' ', sizeof g_work.text);
  std::memset(g_work.numbers, 0, sizeof g_work.numbers);
}

void PutAmountRight(int end, std::string_view prefix, std::string_view picture, int32_t value) {
  const std::string full = std::string(prefix) + console::FormatPicture(picture, value);
  std::string kept;
  for (size_t i = 0; i < full.size(); ++i) {
    const bool next_blank = i + 1 >= full.size() || full[i + 1] == ' ';
    if (i == 0 || full[i] != ' ' || !next_blank) kept += full[i];
  }
  if (end > kWorkTextSize) end = kWorkTextSize;
  int at = end - static_cast<int>(kept.size());
  for (size_t i = 0; i < kept.size(); ++i, ++at) {
    if (at >= 0) g_work.text[at] = kept[i];
  }
}

}  // namespace print

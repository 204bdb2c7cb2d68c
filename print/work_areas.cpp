// The print work areas of work_areas.h.
#include "print/work_areas.h"

#include <cstring>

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

}  // namespace print

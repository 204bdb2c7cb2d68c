// Arbitrary bytes read as an options file: decoding never overruns, and whatever record is
// accepted, applying its display options leaves a colour table without invisible entries
// beyond those the program starts with.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/video.h"
#include "shell/dispatch.h"
#include "store/nav.h"
#include "store/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  store::OptionsRecord rec{};
  bool ok = store::DecodeOptionsFile(bytes, &rec);
  // Also take the bytes as an already unscrambled record, so that every attribute value
  // reaches the display options, not only those that survive unscrambling.
  if (!ok) {
    rec.fill(0);
    for (size_t i = 0; i < size && i < rec.size(); ++i) rec[i] = data[i];
  }
  store::Options() = rec;
  console::ResetConsole();
  store::Nav().monochrome = size > 0 && (data[0] & 1);
  shell::ApplyDisplayOptions();
  for (int i = 0; i < 13; ++i) {
    uint8_t a = console::Con().colours[i];
    int fg = a & 0x0F;
    if (fg == 8) fg = 0;
    if (fg == ((a >> 4) & 7)) std::abort();
  }
  return 0;
}

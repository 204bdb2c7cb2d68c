// Arbitrary bytes read as an options file: decoding never overruns; the record as reading
// leaves it has a port digit 1..3, a laser code of letters, digits and blanks and control
// strings that convert; and applying its display options leaves a colour table without
// invisible entries beyond those the program starts with.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/services.h"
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
  store::SanitiseOptions(rec);
  namespace opt = store::opt;
  if (rec[opt::kPrinterPort] < '1' || rec[opt::kPrinterPort] > '3') std::abort();
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = rec[static_cast<size_t>(opt::kLaserCode + i)];
    if (c != ' ' && !std::isalnum(c)) std::abort();
  }
  for (int at : {opt::kUnderlineOn, opt::kUnderlineOff, opt::kBoldOn, opt::kBoldOff}) {
    std::string bytes_out;
    const std::string_view text(reinterpret_cast<const char*>(&rec[static_cast<size_t>(at)]), opt::kControlLength);
    if (!console::ParseControlString(&bytes_out, text)) std::abort();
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

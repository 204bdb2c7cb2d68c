// Arbitrary bytes read as a values file and drawn over two empty pages: a line never holds
// more than 319 characters or any byte outside 32..126, the reader reports the end of a page
// on every read once the bytes are used up, and both pages either print to their last band or
// stop on a character off the page's right edge (the only fault a values file can cause with
// a font 0 that defines every code 33..126).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "graform/bands.h"
#include "graform/graform_testing.h"
#include "graform/interpreter.h"
#include "graform/output.h"
#include "graform/values_reader.h"
#include "platform/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    graform::ValuesReader reader(bytes);
    std::string line;
    size_t reads = 0, ends = 0;
    while (ends < 3) {
      if (++reads > size + 4) std::abort();  // every read takes a byte or ends a page
      if (!reader.ReadLine(&line)) {
        ++ends;
        continue;
      }
      ends = 0;
      if (line.size() > graform::kValuesLineMax) std::abort();
      for (char c : line) {
        if (c < 32 || c > 126) std::abort();
      }
    }
  }
  graform::SyntheticData d;
  for (int code = 33; code <= 126; ++code) d.Glyph(0, code, 20, 16, 0, 19, 24, std::vector<uint32_t>(20, 0xFFFF0000u));
  d.Begp().Endp().Begp().Endp().Endf();
  std::string printed;
  graform::Output out(std::make_unique<platform::MemoryPrinterPort>(&printed), true);
  graform::ValuesReader reader(bytes);
  graform::BandWindow window;
  graform::PageInterpreter interpreter(d.Data(), window, out, reader, nullptr, nullptr);
  for (int page = 0; page < 2; ++page) {
    const graform::Outcome o = interpreter.InterpretPage(page);
    if (o == graform::Outcome::kFault) {
      if (interpreter.fault() != "Character off right edge") std::abort();
      return 0;
    }
    if (o != graform::Outcome::kPageDone || window.top_limit() != -3) std::abort();
  }
  return 0;
}

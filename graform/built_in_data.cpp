// A stand-in for the built-in page data: a stream of two pages that draws one rule on page 1,
// and a font 0 whose every character 33..126 is an open box 16 dots wide and 20 rows high at
// the fixed advance of 24 dots. The authored form and fonts replace this file.
#include "graform/page_data.h"

namespace graform {
namespace {

constexpr int kBoxRows = 20;

struct StandIn {
  Font fonts[kFontCount];
  uint32_t rasters[kBoxRows];

  StandIn() {
    for (Font& f : fonts) {
      for (GlyphRecord& g : f.glyphs) g = GlyphRecord{0, 0, 0, 0, 0, 0, -1};
    }
    for (int code = 33; code <= 126; ++code) {
      fonts[0].glyphs[code] = GlyphRecord{kBoxRows, 16, 0, kBoxRows - 1, 24, kBoxRows, 0};
    }
    for (int r = 0; r < kBoxRows; ++r) rasters[r] = (r == 0 || r == kBoxRows - 1) ? 0xFFFF0000u : 0x80010000u;
  }
};

// BEGP, HPOS 100, VPOS 2200, RULE 1720 x 2, ENDP; BEGP, ENDP; ENDF.
constexpr uint8_t kStream[] = {0x80, 0x86, 100, 0, 0x87, 0x98, 0x08, 0x85, 0xB8, 0x06, 2, 0x81, 0x80, 0x81, 0x82};

}  // namespace

const PageData& BuiltInPageData() {
  static const StandIn data;
  static const PageData page_data{data.fonts, data.rasters, kBoxRows, kStream, sizeof kStream};
  return page_data;
}

}  // namespace graform

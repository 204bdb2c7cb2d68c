// The built-in page data of the graphic form printer: the ten bitmap fonts (glyph records and
// their raster words) and the page stream that draws both pages of Form 1040 with them. The
// page interpreter reads only this structure, so tests can hand it data of their own.
#pragma once

#include <cstddef>
#include <cstdint>

namespace graform {

inline constexpr int kFontCount = 10;
inline constexpr int kGlyphsPerFont = 128;

// One character of a font, as the page stream draws it (dots at 240 x 216 per inch).
struct GlyphRecord {
  uint8_t hp;   // height in rows
  uint8_t wp;   // width in columns
  int8_t xo;    // the glyph's left column is H - xo
  int8_t yo;    // the glyph's top row is V + yo
  uint8_t hd;   // advance in dots
  uint16_t nw;  // raster words of the glyph (for the debug log)
  int16_t ri;   // index of its first raster word; below 0: the character is not defined
};

struct Font {
  GlyphRecord glyphs[kGlyphsPerFont];
};

struct PageData {
  const Font* fonts;           // kFontCount fonts
  const uint32_t* rasters;     // rows top first, (wp + 31) / 32 words a row, leftmost dot in bit 31
  size_t raster_words;
  const uint8_t* stream;       // page 1 (BEGP .. ENDP), page 2 (BEGP .. ENDP), ENDF
  size_t stream_size;
};

// The data built into the program: the fonts made from the DejaVu faces by tools/fontgen and
// the stream compiled from the Form 1040 layout sources by tools/pagec.
const PageData& BuiltInPageData();

}  // namespace graform

// The printer's ten bitmap fonts as tools/fontgen made them (graform/data/fonts_data.cpp), with what
// only the page compiler needs beside the glyph records: each font's word space and kerning.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graform/page_data.h"

namespace graform {

// The character codes of the text fonts that stand for characters outside ASCII.
inline constexpr uint8_t kCodeFi = 12;        // the fi ligature
inline constexpr uint8_t kCodeFfi = 14;       // the ffi ligature
inline constexpr uint8_t kCodeDash = 124;     // the long dash
inline constexpr uint8_t kCodePointer = 127;  // the small pointing triangle

// A pair of characters of one font drawn closer together (or further apart) by `dots`.
struct KernPair {
  uint8_t font;
  uint8_t left;
  uint8_t right;
  int8_t dots;
};

extern const Font kBuiltInFonts[kFontCount];
extern const uint32_t kBuiltInRasters[];
extern const size_t kBuiltInRasterWords;
extern const uint8_t kBuiltInWordSpace[kFontCount];
extern const KernPair kBuiltInKerning[];
extern const size_t kBuiltInKerningCount;

}  // namespace graform

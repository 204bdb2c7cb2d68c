// Page data made in a test: fonts whose glyphs a test defines one by one, their raster words,
// and a page stream put together command by command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graform/page_data.h"

namespace graform {

struct SyntheticData {
  Font fonts[kFontCount];
  std::vector<uint32_t> rasters;
  std::vector<uint8_t> stream;
  PageData data;

  SyntheticData() {
    for (Font& f : fonts) {
      for (GlyphRecord& g : f.glyphs) g = GlyphRecord{0, 0, 0, 0, 0, 0, -1};
    }
  }
  // Defines a glyph; rows holds (wp + 31) / 32 words a row, top row first.
  void Glyph(int font, int code, int hp, int wp, int xo, int yo, int hd, const std::vector<uint32_t>& rows) {
    fonts[font].glyphs[code] = GlyphRecord{static_cast<uint8_t>(hp), static_cast<uint8_t>(wp), static_cast<int8_t>(xo),
                                           static_cast<int8_t>(yo), static_cast<uint8_t>(hd),
                                           static_cast<uint16_t>(rows.size()), static_cast<int16_t>(rasters.size())};
    rasters.insert(rasters.end(), rows.begin(), rows.end());
  }
  SyntheticData& Byte(int b) {
    stream.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  SyntheticData& Word(int w) { return Byte(w & 0xFF).Byte((w >> 8) & 0xFF); }
  SyntheticData& Begp() { return Byte(0x80); }
  SyntheticData& Endp() { return Byte(0x81); }
  SyntheticData& Endf() { return Byte(0x82); }
  SyntheticData& SetFont(int n) { return Byte(0x84).Byte(n); }
  SyntheticData& Rule(int w, int h) { return Byte(0x85).Word(w).Byte(h); }
  SyntheticData& Hpos(int h) { return Byte(0x86).Word(h); }
  SyntheticData& Vpos(int v) { return Byte(0x87).Word(v); }
  SyntheticData& Text(const std::string& s) {
    for (char c : s) Byte(static_cast<uint8_t>(c));
    return *this;
  }
  const PageData& Data() {
    data = PageData{fonts, rasters.data(), rasters.size(), stream.data(), stream.size()};
    return data;
  }
};

// The bytes of text as a string of its own (for printer codes with zero bytes).
inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

}  // namespace graform

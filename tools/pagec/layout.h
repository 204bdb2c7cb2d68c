// The page layout: what a layout source (graform/layout/*.lay, format in docs/graform_data.md)
// says about a page once its statements are read and placed with the fonts' metrics: positioned
// glyphs, rules and the values boxes on the grid. The reader and the stream compiler share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graform/page_data.h"

namespace pagec {

// The values grid: column c starts at dot H = 123 + 24c, line k's baseline is V = 2273 - 36k.
inline constexpr int kGridLeft = 123;
inline constexpr int kGridTop = 2273;
inline constexpr int kColumnDots = 24;
inline constexpr int kLineRows = 36;
inline constexpr int kGridLines = 60;    // lines 0..59 of a values page
inline constexpr int kGridColumns = 75;  // columns 0..74
// The grid's rules lie between its lines: the rule under line k starts at row V(k) - 11 and is
// two rows high, clear of the values' descenders and of the next line's tallest glyphs.
inline constexpr int kGridRuleDrop = 11;
inline constexpr int kRuleThickness = 2;

// The page: H 0..1919, V 0..2375; the printer never reaches rows above 2300, and a glyph must
// end below the first window's top limit (2301).
inline constexpr int kPageWidth = 1920;
inline constexpr int kTopRow = 2299;

constexpr int GridH(int column) { return kGridLeft + kColumnDots * column; }
constexpr int GridV(int line) { return kGridTop - kLineRows * line; }
constexpr int GridRuleV(int line) { return GridV(line) - kGridRuleDrop; }

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const { return file + ":" + std::to_string(line) + ": error: " + message; }
};

struct PlacedGlyph {
  int h;
  uint8_t code;
};

// One run of glyphs of one font on one baseline (a text statement, a leader).
struct TextRun {
  int source_line;
  int font;
  int v;
  std::vector<PlacedGlyph> glyphs;
};

// A filled rectangle: columns h .. h + width - 1, rows v .. v + height - 1 (it grows upward).
struct Rule {
  int source_line;
  int h, v, width, height;
};

// A values box: `width` grid columns from `column` on grid line `line`.
struct ValueBox {
  int source_line;
  int line, column, width;
};

struct LayoutPage {
  int number = 0;  // 1 or 2
  std::string file;  // the source it was read from
  std::vector<TextRun> texts;
  std::vector<Rule> rules;
  std::vector<ValueBox> boxes;
};

// The metrics the reader places text with: the glyph records, word spaces and kerning.
struct FontMetrics {
  const graform::Font* fonts;  // graform::kFontCount fonts
  const uint8_t* word_space;   // one per font
  int Kerning(int font, uint8_t left, uint8_t right) const;
  struct Pair {
    uint8_t font, left, right;
    int8_t dots;
  };
  std::vector<Pair> kerning;  // sorted by font, left, right
};

// The metrics of the built-in fonts.
FontMetrics BuiltInMetrics();

// Reads one layout source; false with the first fault in `error`.
bool ReadLayout(const std::string& file, const std::string& text, const FontMetrics& metrics,
                std::vector<LayoutPage>& pages, Diagnostic& error);

// The dots a values glyph can cover in a box, from the extents of font 0's glyphs.
struct Extent {
  int left, right, bottom, top;  // inclusive
};
Extent ValueRegion(const graform::Font& value_font, const ValueBox& box);

}  // namespace pagec

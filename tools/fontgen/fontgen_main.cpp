// fontgen: renders the printer's ten bitmap fonts from the DejaVu faces with FreeType at the
// page's 240 x 216 dots per inch (each dot is taller than it is wide) and writes them, with their
// word spaces and kerning pairs, as graform/data/fonts_data.cpp.
//   fontgen --fonts DIR --out FILE
// A font that misses a character it must define, or grows taller than its limit, is an error.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns each entry of the font plan into 128 glyph records, and prints the records, dots, word
// spaces and kerning pairs as C++ source. main reads the options and calls MakeFont once per font,
// in number order, because a font's position in Output is its number. MakeFont sizes a face and
// has RenderGlyph append each character's dots to one raster store that the ten fonts share.
// Render runs only after every font has succeeded, so a font error ends the program before the
// output file is opened.
constexpr int kFontCount = 10;
// Character codes index the glyph table directly and unchecked, so a code added to CodesOf must
// stay below 128.
constexpr int kGlyphs = 128;
constexpr int kDpiX = 240;
constexpr int kDpiY = 216;

// Character codes that stand for characters outside ASCII in the text fonts.
constexpr int kCodeFi = 12;       // the fi ligature
constexpr int kCodeFfi = 14;      // the ffi ligature
// This is the ASCII code of the vertical bar, so the text fonts cannot print a bar.
constexpr int kCodeDash = 124;    // the long dash
constexpr int kCodePointer = 127; // the small pointing triangle

struct CodeMap {
  int code;
  uint32_t unicode;
};

enum class Set { kMono, kText, kBigDigits, kBraces, kMarks };

// The use text goes only into a comment of the generated source; the other fields steer the
// rendering.
struct FontPlan {
  const char* file;
  double points;
  Set set;
  int max_height;  // the tallest glyph allowed, in rows
  const char* use;
};

// The ten fonts, by number.
const FontPlan kPlans[kFontCount] = {
    {"DejaVuSansMono.ttf", 10.0, Set::kMono, 31, "values text, fixed advance 24"},
    {"DejaVuSansCondensed.ttf", 7.0, Set::kText, 24, "most form text"},
    {"DejaVuSansCondensed-Bold.ttf", 21.0, Set::kBigDigits, 50, "the form number and year"},
    {"DejaVuSans-Bold.ttf", 8.0, Set::kText, 28, "headings"},
    {"DejaVuSansCondensed-Bold.ttf", 7.0, Set::kText, 23, "line numbers and side notes"},
    {"DejaVuSans.ttf", 18.0, Set::kBraces, 85, "brace pieces"},
    {"DejaVuSansCondensed-Oblique.ttf", 7.0, Set::kText, 24, "notes"},
    {"DejaVuSansCondensed.ttf", 6.0, Set::kText, 24, "instructions in boxes"},
    {"DejaVuSansCondensed.ttf", 5.0, Set::kText, 19, "small print"},
    {"DejaVuSans.ttf", 18.0, Set::kMarks, 56, "large marks"},
};

std::vector<CodeMap> CodesOf(Set set) {
  std::vector<CodeMap> codes;
  switch (set) {
    case Set::kMono:
      for (int c = 33; c <= 126; ++c) codes.push_back({c, static_cast<uint32_t>(c)});
      break;
    case Set::kText:
      for (int c = 33; c <= 126; ++c) {
        codes.push_back({c, c == kCodeDash ? 0x2014u : static_cast<uint32_t>(c)});
      }
      codes.push_back({kCodeFi, 0xFB01});
      codes.push_back({kCodeFfi, 0xFB03});
      codes.push_back({kCodePointer, 0x25B6});
      break;
    case Set::kBigDigits:
      for (int c = '0'; c <= '9'; ++c) codes.push_back({c, static_cast<uint32_t>(c)});
      break;
    case Set::kBraces:
      // Lower-case letters build the left brace (top, point, bottom), capitals the right one; 's'
      // is the straight piece that lengthens either.
      codes = {{'t', 0x23A7}, {'p', 0x23A8}, {'b', 0x23A9}, {'s', 0x23AA},
               {'T', 0x23AB}, {'P', 0x23AC}, {'B', 0x23AD}};
      break;
    case Set::kMarks:
      codes = {{56, 0x25B6}, {57, 0x25C0}, {58, 0x25B2}, {59, 0x25BC},
               {60, 0x25A0}, {61, 0x25A1}, {62, 0x25CF}};
      break;
  }
  return codes;
}

// A code the font does not define keeps these defaults. ri = -1 tells it from a glyph whose raster
// starts at word 0.
struct Glyph {
  int hp = 0, wp = 0, xo = 0, yo = 0, hd = 0, nw = 0, ri = -1;
};

struct Kern {
  int font, left, right, dots;
};

struct Output {
  std::vector<std::vector<Glyph>> fonts;
  std::vector<uint32_t> rasters;
  std::vector<Kern> kerning;
  int word_space[kFontCount] = {};
};

int Round26(long v) { return static_cast<int>((v + (v >= 0 ? 32 : -32)) / 64); }

// Renders one glyph as 1-bit rows and appends its raster words; false with a message on error.
bool RenderGlyph(FT_Face face, uint32_t unicode, const FontPlan& plan, Glyph& g,
                 std::vector<uint32_t>& rasters, std::string& error) {
  FT_UInt index = FT_Get_Char_Index(face, unicode);
  if (index == 0) {
    error = "no glyph for U+" + std::to_string(unicode);
    return false;
  }
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
    error = "FreeType cannot render U+" + std::to_string(unicode);
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // An empty bitmap passes here whatever its mode and is reported below as having no dots.
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.rows > 0) {
    error = "not a 1-bit bitmap";
    return false;
  }
  // The glyph's box is cut to its dots: FreeType's bitmaps may carry blank rows and columns.
  auto ink = [&](int x, int y) {
    // Rows are pitch bytes apart, which can exceed the bytes the width needs. Within a byte the
    // leftmost dot is the highest bit.
    const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
    return (row[x / 8] & (0x80 >> (x % 8))) != 0;
  };
  // The box starts inside out, so the first dot found sets all four edges. If there is none, x1
  // stays -1, which is the test after the loops.
  int x0 = static_cast<int>(bm.width), x1 = -1, y0 = static_cast<int>(bm.rows), y1 = -1;
  for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
    for (int x = 0; x < static_cast<int>(bm.width); ++x) {
      if (!ink(x, y)) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) {
    error = "glyph U+" + std::to_string(unicode) + " has no dots";
    return false;
  }
  g.hp = y1 - y0 + 1;
  g.wp = x1 - x0 + 1;
  int natural = Round26(slot->advance.x);
  int left = slot->bitmap_left + x0;
  if (plan.set == Set::kMono) {
    // A natural advance of 20 moves the glyph 2 dots to the right.
    left += (24 - natural) / 2;  // centre the glyph in its 24-dot cell
    g.hd = 24;
  } else {
    g.hd = natural;
  }
  // The sign is turned round: a glyph whose first dot lies 2 dots right of the pen gets xo = -2.
  g.xo = -left;
  // bitmap_top counts rows from the baseline up to the bitmap's top. With 20 and one blank row cut
  // off, yo is 18, the top row's height when the row just above the baseline is 0.
  g.yo = slot->bitmap_top - 1 - y0;  // the row just above the baseline is V
  if (g.hp > plan.max_height) {
    error = "glyph U+" + std::to_string(unicode) + " is " + std::to_string(g.hp) + " rows high";
    return false;
  }
  // Widths must fit an unsigned byte and offsets a signed one. The height needs no test here,
  // since no plan allows more than 85 rows.
  if (g.wp > 255 || g.hd > 255 || g.xo < -128 || g.xo > 127 || g.yo < -128 || g.yo > 127) {
    error = "glyph U+" + std::to_string(unicode) + " out of the record's range";
    return false;
  }
  // Each row starts on a new word: 32 dots take one word, 33 take two.
  const int words = (g.wp + 31) / 32;
  g.ri = static_cast<int>(rasters.size());
  for (int y = y0; y <= y1; ++y) {
    for (int w = 0; w < words; ++w) {
      uint32_t word = 0;
      for (int b = 0; b < 32; ++b) {
        int x = w * 32 + b;
        // The leftmost dot goes into the highest bit. Testing x against wp first keeps ink inside
        // the box and leaves the padding bits zero.
        if (x < g.wp && ink(x0 + x, y)) word |= 0x80000000u >> b;
      }
      rasters.push_back(word);
    }
  }
  g.nw = words * g.hp;
  // Only the starting index has to fit; the glyph's own words may run past the limit.
  if (g.ri > 32767) {
    error = "raster store beyond a 16-bit index";
    return false;
  }
  return true;
}

bool MakeFont(FT_Library lib, const std::string& dir, int number, Output& out, std::string& error) {
  const FontPlan& plan = kPlans[number];
  FT_Face face;
  std::string path = dir + "/" + plan.file;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    error = "cannot open " + path;
    return false;
  }
  // A width of 0 means the same point size both ways, so the two resolutions alone make the dots
  // unequal: 10 points become 33.3 dots across but 30 rows down.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(plan.points * 64), kDpiX, kDpiY);
  std::vector<Glyph> glyphs(kGlyphs);
  bool ok = true;
  for (const CodeMap& m : CodesOf(plan.set)) {
    if (!RenderGlyph(face, m.unicode, plan, glyphs[m.code], out.rasters, error)) {
      error = "font " + std::to_string(number) + ": " + error;
      ok = false;
      break;
    }
  }
  if (ok) {
    // The space has no dots and RenderGlyph would refuse it, so only its advance is read. If it
    // cannot be loaded, the word space stays 0.
    if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0) {
      out.word_space[number] = Round26(face->glyph->advance.x);
    }
    if (plan.set == Set::kText && FT_HAS_KERNING(face)) {
      std::vector<CodeMap> codes = CodesOf(plan.set);
      for (const CodeMap& a : codes) {
        for (const CodeMap& b : codes) {
          FT_Vector k;
          if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.unicode),
                             FT_Get_Char_Index(face, b.unicode), FT_KERNING_DEFAULT, &k) != 0) {
            continue;
          }
          int dots = Round26(k.x);
          // Pairs that round to no shift, or fall outside -2 to 45 dots, are left out without a
          // message.
          if (dots != 0 && dots >= -2 && dots <= 45) out.kerning.push_back({number, a.code, b.code, dots});
        }
      }
    }
  }
  FT_Done_Face(face);
  out.fonts.push_back(glyphs);
  return ok;
}

std::string Render(const Output& out) {
  std::string s;
  // snprintf cuts what does not fit. A very long use text in kPlans would lose its newline, and
  // the brace line after it would become part of the comment.
  char buf[160];
  s += "// Generated by tools/fontgen from the DejaVu fonts at 240 x 216 dots per inch; remake it\n"
       "// with scripts/make_fonts.sh, never edit it by hand.\n"
       "#include \"graform/data/fonts_data.h\"\n\n"
       "namespace graform {\n\n"
       "const Font kBuiltInFonts[kFontCount] = {\n";
  for (int f = 0; f < kFontCount; ++f) {
    std::snprintf(buf, sizeof buf, "    // font %d: %s %.1f pt, %s\n", f, kPlans[f].file,
                  kPlans[f].points, kPlans[f].use);
    s += buf;
    s += "    {{\n";
    // Undefined codes are written too, so that a record's position remains its character code.
    for (int c = 0; c < kGlyphs; ++c) {
      const Glyph& g = out.fonts[f][c];
      std::snprintf(buf, sizeof buf, "        {%d, %d, %d, %d, %d, %d, %d},  // %d\n", g.hp, g.wp,
                    g.xo, g.yo, g.hd, g.nw, g.ri, c);
      s += buf;
    }
    s += "    }},\n";
  }
  s += "};\n\nconst uint32_t kBuiltInRasters[] = {\n";
  for (size_t i = 0; i < out.rasters.size(); ++i) {
    // Six words to a line: the first gets the indent, and the sixth or the very last ends the
    // line.
    std::snprintf(buf, sizeof buf, "%s0x%08Xu,%s", i % 6 == 0 ? "    " : " ", out.rasters[i],
                  i % 6 == 5 || i + 1 == out.rasters.size() ? "\n" : "");
    s += buf;
  }
  s += "};\nconst size_t kBuiltInRasterWords = sizeof kBuiltInRasters / sizeof kBuiltInRasters[0];\n\n";
  s += "const uint8_t kBuiltInWordSpace[kFontCount] = {";
  for (int f = 0; f < kFontCount; ++f) s += (f ? ", " : "") + std::to_string(out.word_space[f]);
  s += "};\n\nconst KernPair kBuiltInKerning[] = {\n";
  for (const Kern& k : out.kerning) {
    std::snprintf(buf, sizeof buf, "    {%d, %d, %d, %d},\n", k.font, k.left, k.right, k.dots);
    s += buf;
  }
  s += "};\nconst size_t kBuiltInKerningCount = sizeof kBuiltInKerning / sizeof kBuiltInKerning[0];\n\n"
       "}  // namespace graform\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = "/usr/share/fonts/truetype/dejavu";
  std::string out_path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last, without its value, fails this test and ends in the usage message.
    // Wrong usage exits with 2, a failed run with 1.
    if (arg == "--fonts" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out_path = argv[++i];
    } else {
      std::fprintf(stderr, "usage: fontgen [--fonts DIR] --out FILE\n");
      return 2;
    }
  }
  if (out_path.empty()) {
    std::fprintf(stderr, "usage: fontgen [--fonts DIR] --out FILE\n");
    return 2;
  }
  FT_Library lib;
  if (FT_Init_FreeType(&lib) != 0) {
    std::fprintf(stderr, "fontgen: FreeType does not start\n");
    return 1;
  }
  Output out;
  std::string error;
  for (int f = 0; f < kFontCount; ++f) {
    if (!MakeFont(lib, dir, f, out, error)) {
      std::fprintf(stderr, "fontgen: %s\n", error.c_str());
      return 1;
    }
  }
  FT_Done_FreeType(lib);
  std::FILE* file = std::fopen(out_path.c_str(), "wb");
  std::string text = Render(out);
  // fclose belongs to the test because buffered bytes may reach the disk only then, and a full
  // disk can first show there.
  if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", out_path.c_str());
    return 1;
  }
  std::printf("fontgen: %zu raster words, %zu kerning pairs\n", out.rasters.size(), out.kerning.size());
  return 0;
}

// The stream reader behind pagec --png and the page data tests: a plain decoder of the page
// stream into whole-page bitmaps, written apart from the compiler so that it checks it.
#include <cstdio>
#include <zlib.h>

#include "tools/pagec/page_render.h"

namespace pagec {

namespace {

// The printer's band window (360 rows sliding down the page): a move down to v prints bands
// until v is at least 108 rows above the window's bottom; all drawing must fall inside it.
struct Window {
  int bottom = 1941;
  // The window slides in steps of 24 rows and never back up, so a move up leaves it where it was.
  // For v = 1000 it takes 44 steps, from 1941 to 885, and then holds rows 885 to 1244.
  void MoveDown(int v) {
    while (v < bottom + 108) bottom -= 24;
  }
  bool Holds(int low, int high) const { return low >= bottom && high < bottom + 360; }
};

bool DrawGlyph(const graform::PageData& data, int font, int code, int h, int v, PageBitmap& page,
               std::string& error) {
  const graform::GlyphRecord& g = data.fonts[font].glyphs[code];
  if (g.ri < 0) {
    error = "undefined character " + std::to_string(code) + " of font " + std::to_string(font);
    return false;
  }
  // Raster rows are padded to whole 32-bit words, the top row first and the leftmost dot in the
  // highest bit. A glyph 33 dots wide takes two words a row, and its dot x = 33 is bit 0x40000000
  // of the second.
  const int words = (g.wp + 31) / 32;
  if (static_cast<size_t>(g.ri) + static_cast<size_t>(words) * g.hp > data.raster_words) {
    error = "a glyph's raster beyond the store";
    return false;
  }
  const int left = h - g.xo;
  const int top = v + g.yo;
  if (left < 0 || left + g.wp > kBitmapWidth || top - g.hp + 1 < 0 || top >= kBitmapHeight) {
    error = "a glyph off the page";
    return false;
  }
  for (int row = 0; row < g.hp; ++row) {
    for (int x = 0; x < g.wp; ++x) {
      uint32_t word = data.rasters[g.ri + row * words + x / 32];
      if (word & (0x80000000u >> (x % 32))) page.Set(left + x, top - row);
    }
  }
  return true;
}

}  // namespace

bool RenderStream(const graform::PageData& data, std::vector<PageBitmap>& pages, StreamCounts& counts,
                  std::string& error) {
  const uint8_t* s = data.stream;
  const size_t n = data.stream_size;
  size_t i = 0;
  int h = 0, v = 0, font = 0;
  PageBitmap* page = nullptr;
  Window window;
  // Reads a signed 16-bit operand, low byte first: 0x2D 0x08 gives 0x82D, which is 2093. With
  // fewer than two bytes left it returns false and leaves both i and the target alone.
  auto word = [&](int& out) {
    if (i + 2 > n) return false;
    out = static_cast<int16_t>(s[i] | (s[i + 1] << 8));
    i += 2;
    return true;
  };
  auto fail = [&](const std::string& what, size_t at) {
    error = what + " at byte " + std::to_string(at);
    return false;
  };
  while (i < n) {
    const size_t at = i;
    const uint8_t b = s[i++];
    // This check keeps `page` non-null for the drawing branches below. BEGP and ENDF pass it
    // because they are valid only between pages and test that themselves.
    if (b != 0x80 && b != 0x82 && !page) return fail("a command outside a page", at);
    if (b < 0x80) {
      ++counts.chars;
      // An undefined glyph skips the window check, so DrawGlyph gets to report it as undefined
      // rather than as misplaced.
      const graform::GlyphRecord& g = data.fonts[font].glyphs[b];
      // The interpreter refuses a glyph whose top row reaches the window's top limit.
      if (g.ri >= 0 && !window.Holds(v + g.yo - g.hp + 1, v + g.yo + 1)) {
        return fail("a glyph outside the band window", at);
      }
      std::string why;
      if (!DrawGlyph(data, font, b, h, v, *page, why)) return fail(why, at);
      h += data.fonts[font].glyphs[b].hd;
    } else if (b == 0x80) {
      if (page) return fail("BEGP inside a page", at);
      ++counts.begp;
      pages.emplace_back();
      // Adding a page can move the vector's elements, so the pointer is taken afresh at each BEGP;
      // no older one is in use, since ENDP cleared it. The window starts again at the top, but h,
      // v and font carry over from the page before.
      page = &pages.back();
      window = Window{};
    } else if (b == 0x81) {
      ++counts.endp;
      page = nullptr;
    } else if (b == 0x82) {
      ++counts.endf;
      if (page) return fail("ENDF inside a page", at);
      if (i != n) return fail("bytes after ENDF", at);
      return true;
    } else if (b == 0x84) {
      if (i >= n || s[i] >= graform::kFontCount) return fail("FONT with no such font", at);
      font = s[i++];
      ++counts.font;
    } else if (b == 0x85) {
      int width = 0;
      if (!word(width) || i >= n) return fail("a cut RULE", at);
      const int height = s[i++];
      ++counts.rule;
      // A rule without width or height draws nothing and skips the limits, yet H still advances by
      // its width below.
      if (width > 0 && height > 0) {
        if (h < 0 || h + width > kBitmapWidth || v < 0 || v + height > kBitmapHeight) {
          return fail("a rule off the page", at);
        }
        if (!window.Holds(v, v + height - 1)) return fail("a rule outside the band window", at);
        for (int y = v; y < v + height; ++y) {
          for (int x = h; x < h + width; ++x) page->Set(x, y);
        }
      }
      h += width;
    } else if (b == 0x86) {
      if (!word(h)) return fail("a cut HPOS", at);
      ++counts.hpos;
    } else if (b == 0x87) {
      if (!word(v)) return fail("a cut VPOS", at);
      window.MoveDown(v);
      ++counts.vpos;
    } else if (b >= 0xA0 && b <= 0xCF) {
      // The subtraction is done in int, so 0xA4 moves down 2 rows and 0xA0 gives -2 and moves up
      // 2. MoveDown then slides the window only if V has come too near its bottom.
      v -= b - 0xA2;  // d rows down the page
      window.MoveDown(v);
      ++counts.vdel;
    } else if (b >= 0xD0) {
      h += b - 0xD2;
      ++counts.hdel;
    } else {
      // What is left here is 0x83 and 0x88 to 0x9F.
      return fail("an invalid command byte", at);
    }
  }
  error = "the stream ends without ENDF";
  return false;
}

void DrawValues(const graform::PageData& data, const std::vector<std::string>& lines, PageBitmap& page) {
  for (size_t k = 0; k < lines.size(); ++k) {
    for (size_t c = 0; c < lines[k].size(); ++c) {
      const unsigned char code = static_cast<unsigned char>(lines[k][c]);
      std::string ignored;
      // Spaces and control codes draw nothing but still take up their column, because H comes from
      // the index c. A glyph that DrawGlyph refuses is left out without a report.
      if (code >= 33 && code <= 126) {
        DrawGlyph(data, 0, code, 123 + 24 * static_cast<int>(c), 2273 - 36 * static_cast<int>(k), page, ignored);
      }
    }
  }
}

namespace {

void Be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void Chunk(std::string& out, const char* type, const std::string& body) {
  // In a PNG chunk the length counts the body alone, while the CRC covers the four type letters
  // and the body.
  Be32(out, static_cast<uint32_t>(body.size()));
  std::string typed = std::string(type, 4) + body;
  out += typed;
  Be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                        static_cast<uInt>(typed.size()))));
}

}  // namespace

bool WritePng(const PageBitmap& page, int shrink, const std::string& path) {
  if (shrink < 1) shrink = 1;
  // The division drops dots that do not fill a whole square: with shrink 7 the image is 274 by
  // 339, leaving out 2 columns at the right and 3 rows at the bottom.
  const int w = kBitmapWidth / shrink;
  const int hgt = kBitmapHeight / shrink;
  std::string raw;
  for (int y = 0; y < hgt; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < w; ++x) {
      int ink = 0;
      for (int dy = 0; dy < shrink; ++dy) {
        for (int dx = 0; dx < shrink; ++dx) {
          // PNG rows run from the top down and bitmap rows from the bottom up, so image row 0
          // reads from V = 2375.
          ink += page.At(x * shrink + dx, kBitmapHeight - 1 - (y * shrink + dy));
        }
      }
      // The grey is the share of blank dots in the square: with shrink 2, one inked dot of four
      // gives 255 - 63 = 192.
      raw += static_cast<char>(255 - ink * 255 / (shrink * shrink));
    }
  }
  // compressBound gives the largest size the packed data can need; compress2 then overwrites
  // packed_size with the real one, to which the buffer is cut.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    return false;
  }
  packed.resize(packed_size);
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Be32(header, static_cast<uint32_t>(w));
  Be32(header, static_cast<uint32_t>(hgt));
  // The length is given because the bytes include zeros, at which a plain C string would end.
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // The file is closed even after a short write, and a failed close counts as a failure too, since
  // buffered data may be written only then.
  return std::fclose(f) == 0 && ok;
}

}  // namespace pagec

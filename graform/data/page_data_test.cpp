// The built-in page data: the committed fonts are well formed, the layouts' values boxes are
// the fields of the values grid that docs/form1040_print.md lists, and the compiled stream
// draws both pages of Form 1040 with a closed box behind every one of them, nothing off the
// page and nothing the printer's band window could not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "graform/data/fonts_data.h"
#include "graform/page_data.h"
#include "tools/pagec/layout.h"
#include "tools/pagec/page_render.h"

namespace {

using graform::BuiltInPageData;
using graform::GlyphRecord;
using graform::PageData;

bool Defined(const GlyphRecord& g) { return g.ri >= 0; }

TEST(BuiltInFonts, EveryDefinedGlyphLiesInTheRasterStoreAndHasInk) {
  const PageData& data = BuiltInPageData();
  for (int f = 0; f < graform::kFontCount; ++f) {
    for (int c = 0; c < graform::kGlyphsPerFont; ++c) {
      const GlyphRecord& g = data.fonts[f].glyphs[c];
      if (!Defined(g)) continue;
      SCOPED_TRACE("font " + std::to_string(f) + " code " + std::to_string(c));
      const size_t words = static_cast<size_t>((g.wp + 31) / 32) * g.hp;
      EXPECT_EQ(g.nw, words);
      ASSERT_LE(static_cast<size_t>(g.ri) + words, data.raster_words);
      ASSERT_GT(g.hp, 0);
      ASSERT_GT(g.wp, 0);
      // The top and bottom rows and the first and last columns each hold a dot: the record's
      // box is the glyph's own.
      const int per_row = (g.wp + 31) / 32;
      auto dot = [&](int row, int x) {
        return (data.rasters[g.ri + row * per_row + x / 32] >> (31 - x % 32)) & 1u;
      };
      bool top = false, bottom = false, left = false, right = false;
      for (int x = 0; x < g.wp; ++x) {
        top |= dot(0, x) != 0;
        bottom |= dot(g.hp - 1, x) != 0;
      }
      for (int y = 0; y < g.hp; ++y) {
        left |= dot(y, 0) != 0;
        right |= dot(y, g.wp - 1) != 0;
      }
      EXPECT_TRUE(top && bottom && left && right);
      // Dots past the glyph's width in its last word stay clear.
      if (g.wp % 32 != 0) {
        for (int y = 0; y < g.hp; ++y) {
          EXPECT_EQ(data.rasters[g.ri + y * per_row + per_row - 1] & ((1u << (32 - g.wp % 32)) - 1), 0u);
        }
      }
    }
  }
}

TEST(BuiltInFonts, TheValuesFontFillsItsCellsAtTenCharactersAnInch) {
  const graform::Font& font = BuiltInPageData().fonts[0];
  for (int c = 0; c < graform::kGlyphsPerFont; ++c) {
    const GlyphRecord& g = font.glyphs[c];
    SCOPED_TRACE("code " + std::to_string(c));
    if (c < 33 || c > 126) {
      EXPECT_FALSE(Defined(g));
      continue;
    }
    ASSERT_TRUE(Defined(g));
    EXPECT_EQ(g.hd, 24);
    EXPECT_LE(g.hp, 31);
    // Inside its own 24-dot column, so neighbouring values never touch.
    EXPECT_GE(-g.xo, 0);
    EXPECT_LE(g.wp - g.xo, 24);
  }
}

struct FontCase {
  int font;
  int max_height;
  std::string must_define;  // codes, as characters
};

TEST(BuiltInFonts, EachFontDefinesWhatTheFormUsesWithinItsHeight) {
  const std::string text_codes = std::string("\x0c\x0e|\x7f", 4) + "AZaz09.,()$-";
  const FontCase cases[] = {
      {1, 24, text_codes}, {2, 50, "0149"},    {3, 28, text_codes}, {4, 23, text_codes},
      {5, 85, "Tbpst"},    {6, 24, text_codes}, {7, 24, text_codes}, {8, 19, text_codes},
      {9, 56, "89:;<=>"},
  };
  const PageData& data = BuiltInPageData();
  for (const FontCase& fc : cases) {
    SCOPED_TRACE("font " + std::to_string(fc.font));
    for (char code : fc.must_define) {
      EXPECT_TRUE(Defined(data.fonts[fc.font].glyphs[static_cast<uint8_t>(code)])) << "code " << int(code);
    }
    for (const GlyphRecord& g : data.fonts[fc.font].glyphs) {
      if (Defined(g)) {
        EXPECT_LE(g.hp, fc.max_height);
      }
    }
  }
}

TEST(BuiltInFonts, KerningPairsStayWithinOneHorizontalStep) {
  for (size_t i = 0; i < graform::kBuiltInKerningCount; ++i) {
    const graform::KernPair& k = graform::kBuiltInKerning[i];
    ASSERT_LT(k.font, graform::kFontCount);
    EXPECT_TRUE(Defined(graform::kBuiltInFonts[k.font].glyphs[k.left]));
    EXPECT_TRUE(Defined(graform::kBuiltInFonts[k.font].glyphs[k.right]));
    EXPECT_GE(k.dots, -2);
    EXPECT_LE(k.dots, 45);
    EXPECT_NE(k.dots, 0);
  }
}

// ---- The pages ----

struct Field {
  int page, line, column, width;
  std::string what;
};

// The value fields of both pages, read from the tables of docs/form1040_print.md. Fields that
// the IRS printout leaves blank (proof texts, leaders) never reach the values file.
std::vector<Field> GridFields() {
  const char* root = std::getenv("TAXDESK_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/docs/form1040_print.md");
  std::vector<Field> fields;
  std::string line;
  int page = 0;
  const std::regex row(R"(^\| *(\d+) \| *(\d+) \| *(\d+) \| `[a-zA-Z] \d+` \| (.*)\|$)");
  while (std::getline(in, line)) {
    if (line.rfind("## Page ", 0) == 0) page = std::atoi(line.c_str() + 8);
    std::smatch m;
    if (page == 0 || !std::regex_match(line, m, row)) continue;
    if (m[4].str().find("blank on the IRS form") != std::string::npos) continue;
    fields.push_back({page, std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), m[4].str()});
  }
  return fields;
}

class BuiltInPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pages_ = new std::vector<pagec::PageBitmap>;
    counts_ = new pagec::StreamCounts;
    error_ = new std::string;
    ok_ = pagec::RenderStream(BuiltInPageData(), *pages_, *counts_, *error_);
  }
  static void TearDownTestSuite() {
    delete pages_;
    delete counts_;
    delete error_;
  }
  static std::vector<pagec::PageBitmap>* pages_;
  static pagec::StreamCounts* counts_;
  static std::string* error_;
  static bool ok_;
};

std::vector<pagec::PageBitmap>* BuiltInPages::pages_;
pagec::StreamCounts* BuiltInPages::counts_;
std::string* BuiltInPages::error_;
bool BuiltInPages::ok_;

TEST_F(BuiltInPages, TheStreamDrawsTwoPagesAndEndsWithEndf) {
  ASSERT_TRUE(ok_) << *error_;
  ASSERT_EQ(pages_->size(), 2u);
  EXPECT_EQ(counts_->begp, 2);
  EXPECT_EQ(counts_->endp, 2);
  EXPECT_EQ(counts_->endf, 1);
  const PageData& data = BuiltInPageData();
  EXPECT_EQ(data.stream[0], 0x80);
  EXPECT_EQ(data.stream[data.stream_size - 1], 0x82);
  EXPECT_EQ(data.stream[data.stream_size - 2], 0x81);
}

TEST_F(BuiltInPages, NothingIsDrawnWhereThePrinterNeverPrints) {
  ASSERT_TRUE(ok_) << *error_;
  for (size_t p = 0; p < pages_->size(); ++p) {
    int ink = 0, above = 0;
    for (int v = 0; v < pagec::kBitmapHeight; ++v) {
      for (int h = 0; h < pagec::kBitmapWidth; ++h) {
        if (!(*pages_)[p].At(h, v)) continue;
        ++ink;
        if (v > 2299) ++above;
      }
    }
    EXPECT_EQ(above, 0) << "page " << p + 1;
    EXPECT_GT(ink, 100000) << "page " << p + 1 << " is nearly empty";
  }
}

// The dots a value's glyphs can cover in the cells of a field, from font 0's glyphs.
struct Region {
  int left, right, bottom, top;
};

Region FieldRegion(const Field& f) {
  const graform::Font& font = BuiltInPageData().fonts[0];
  int left = 99, right = -99, bottom = 99, top = -99;
  for (const GlyphRecord& g : font.glyphs) {
    if (!Defined(g)) continue;
    left = std::min(left, -g.xo);
    right = std::max(right, g.wp - g.xo - 1);
    top = std::max(top, static_cast<int>(g.yo));
    bottom = std::min(bottom, g.yo - g.hp + 1);
  }
  const int h = 123 + 24 * f.column;
  const int v = 2273 - 36 * f.line;
  return {h + left, h + 24 * (f.width - 1) + right, v + bottom, v + top};
}

TEST_F(BuiltInPages, EveryValueOfTheGridLiesInsideAClosedDrawnBox) {
  ASSERT_TRUE(ok_) << *error_;
  const std::vector<Field> fields = GridFields();
  // Both tables were read: each page has its amounts, names and check boxes.
  ASSERT_GT(std::count_if(fields.begin(), fields.end(), [](const Field& f) { return f.page == 1; }), 80);
  ASSERT_GT(std::count_if(fields.begin(), fields.end(), [](const Field& f) { return f.page == 2; }), 60);
  constexpr int kReach = 4;  // the box's rules lie within this many dots of the glyphs
  for (const Field& f : fields) {
    SCOPED_TRACE("page " + std::to_string(f.page) + " line " + std::to_string(f.line) + " column " +
                 std::to_string(f.column) + ": " + f.what);
    const pagec::PageBitmap& page = (*pages_)[f.page - 1];
    const Region r = FieldRegion(f);
    int form_ink = 0;
    for (int v = r.bottom; v <= r.top; ++v) {
      for (int h = r.left; h <= r.right; ++h) form_ink += page.At(h, v);
    }
    EXPECT_EQ(form_ink, 0) << "the form draws over the value's cells";
    auto ink_between = [&](int h1, int h2, int v1, int v2) {
      for (int v = v1; v <= v2; ++v) {
        for (int h = h1; h <= h2; ++h) {
          if (page.At(h, v)) return true;
        }
      }
      return false;
    };
    int open_columns = 0, open_rows = 0;
    for (int h = r.left; h <= r.right; ++h) {
      open_columns += !ink_between(h, h, r.bottom - kReach, r.bottom - 1);
      open_columns += !ink_between(h, h, r.top + 1, r.top + kReach);
    }
    for (int v = r.bottom; v <= r.top; ++v) {
      open_rows += !ink_between(r.left - kReach, r.left - 1, v, v);
      open_rows += !ink_between(r.right + 1, std::min(r.right + kReach, 1919), v, v);
    }
    EXPECT_EQ(open_columns, 0) << "the box is open above or below";
    EXPECT_EQ(open_rows, 0) << "the box is open at a side";
  }
}

// The layouts' values boxes are the grid's fields, one for one: same line, column and width.
TEST(LayoutSources, TheValuesBoxesAreExactlyTheFieldsOfTheGrid) {
  const char* root = std::getenv("TAXDESK_SOURCE_DIR");
  const std::string dir = std::string(root ? root : ".") + "/graform/layout/";
  const pagec::FontMetrics metrics = pagec::BuiltInMetrics();
  std::vector<pagec::LayoutPage> pages;
  for (const char* name : {"form1040_page1.lay", "form1040_page2.lay"}) {
    std::ifstream in(dir + name);
    std::stringstream text;
    text << in.rdbuf();
    pagec::Diagnostic error;
    ASSERT_TRUE(pagec::ReadLayout(name, text.str(), metrics, pages, error)) << error.Text();
  }
  ASSERT_EQ(pages.size(), 2u);
  std::vector<std::string> drawn, listed;
  auto key = [](int page, int line, int column, int width) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "page %d line %2d column %2d width %2d", page, line, column, width);
    return std::string(buf);
  };
  for (const pagec::LayoutPage& p : pages) {
    for (const pagec::ValueBox& b : p.boxes) drawn.push_back(key(p.number, b.line, b.column, b.width));
  }
  for (const Field& f : GridFields()) listed.push_back(key(f.page, f.line, f.column, f.width));
  std::sort(drawn.begin(), drawn.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(drawn, listed);
}

// The title block: the form's number and year are drawn in the big digits, high on page 1.
TEST_F(BuiltInPages, PageOneCarriesTheFormNumberAndYearInTheBigDigits) {
  ASSERT_TRUE(ok_) << *error_;
  const PageData& data = BuiltInPageData();
  std::string big;
  int font = 0;
  for (size_t i = 0; i < data.stream_size; ++i) {
    const uint8_t b = data.stream[i];
    if (b == 0x81) break;  // the end of page 1
    if (b == 0x84) {
      font = data.stream[++i];
    } else if (b == 0x85) {
      i += 3;
    } else if (b == 0x86 || b == 0x87) {
      i += 2;
    } else if (b < 0x80 && font == 2) {
      big += static_cast<char>(b);
    }
  }
  EXPECT_EQ(big, "10401991");
}

}  // namespace

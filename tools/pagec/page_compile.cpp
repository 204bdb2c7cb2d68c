// The stream compiler. A page is drawn by an interpreter that only moves down the page while
// it prints bands, so the compiler sorts each page's drawing from the top down and refuses
// whatever the interpreter could not draw: a glyph or rule off the page, one that reaches
// above the rows the band window still holds, and any drawing over a values box's cells.
#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>

#include "tools/pagec/page_compile.h"

namespace pagec {

namespace {

struct Box {
  int left, right, bottom, top;  // inclusive
  bool Meets(const Box& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
};

Box GlyphBox(const graform::GlyphRecord& g, int h, int v) {
  const int left = h - g.xo;
  const int top = v + g.yo;
  return {left, left + g.wp - 1, top - g.hp + 1, top};
}

Box RuleBox(const Rule& r) { return {r.h, r.h + r.width - 1, r.v, r.v + r.height - 1}; }

bool OnPage(const Box& b) { return b.left >= 0 && b.right < kPageWidth && b.bottom >= 0 && b.top <= kTopRow; }

std::string Cell(const ValueBox& b) {
  return "line " + std::to_string(b.line) + " column " + std::to_string(b.column);
}

// Identical rules become one, and rules on one line that touch or overlap become one.
std::vector<Rule> MergeRules(std::vector<Rule> rules) {
  auto merge = [](std::vector<Rule>& list, bool horizontal) {
    std::sort(list.begin(), list.end(), [&](const Rule& a, const Rule& b) {
      if (horizontal) return std::tie(a.v, a.height, a.h) < std::tie(b.v, b.height, b.h);
      return std::tie(a.h, a.width, a.v) < std::tie(b.h, b.width, b.v);
    });
    std::vector<Rule> out;
    for (const Rule& r : list) {
      if (!out.empty()) {
        Rule& last = out.back();
        if (horizontal && last.v == r.v && last.height == r.height && r.h <= last.h + last.width) {
          last.width = std::max(last.h + last.width, r.h + r.width) - last.h;
          continue;
        }
        if (!horizontal && last.h == r.h && last.width == r.width && r.v <= last.v + last.height) {
          last.height = std::max(last.v + last.height, r.v + r.height) - last.v;
          continue;
        }
      }
      out.push_back(r);
    }
    list = out;
  };
  std::vector<Rule> flat, tall;
  for (const Rule& r : rules) (r.height <= r.width ? flat : tall).push_back(r);
  merge(flat, true);
  merge(tall, false);
  std::vector<Rule> out;
  for (std::vector<Rule>* list : {&flat, &tall}) {
    for (const Rule& r : *list) {
      // A tall rule goes into the stream in pieces the band window can hold.
      for (int v = r.v; v < r.v + r.height; v += 200) {
        out.push_back({r.source_line, r.h, v, r.width, std::min(200, r.v + r.height - v)});
      }
    }
  }
  return out;
}

// Two texts that overlap are unreadable; the glyphs of one text may touch where the font kerns,
// and the pieces of a brace overlap by design.
bool TextsApart(const LayoutPage& page, const FontMetrics& metrics, Diagnostic& error) {
  constexpr int kCell = 32;
  const int columns = kPageWidth / kCell + 1;
  struct Placed {
    Box box;
    size_t run;
  };
  std::vector<std::vector<Placed>> cells(static_cast<size_t>(columns) * (kTopRow / kCell + 2));
  for (size_t i = 0; i < page.texts.size(); ++i) {
    const TextRun& t = page.texts[i];
    for (const PlacedGlyph& g : t.glyphs) {
      const Box b = GlyphBox(metrics.fonts[t.font].glyphs[g.code], g.h, t.v);
      for (int cy = b.bottom / kCell; cy <= b.top / kCell; ++cy) {
        for (int cx = b.left / kCell; cx <= b.right / kCell; ++cx) {
          std::vector<Placed>& cell = cells[static_cast<size_t>(cy) * columns + cx];
          for (const Placed& other : cell) {
            const TextRun& o = page.texts[other.run];
            if (other.run == i || (o.font == 5 && t.font == 5) || !other.box.Meets(b)) continue;
            error = {page.file, t.source_line,
                     "the text overlaps the text of line " + std::to_string(o.source_line)};
            return false;
          }
          cell.push_back({b, i});
        }
      }
    }
  }
  return true;
}

class Emitter {
 public:
  Emitter(const std::string& file, const FontMetrics& metrics, std::vector<uint8_t>& stream)
      : file_(file), metrics_(metrics), out_(stream) {}

  bool Page(const LayoutPage& page, Diagnostic& error);

 private:
  bool Fail(int line, const std::string& message, Diagnostic& error) {
    error = {file_, line, message};
    return false;
  }
  void Word(int v) {
    out_.push_back(static_cast<uint8_t>(v & 0xFF));
    out_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  void MoveH(int h) {
    const int d = h - h_;
    if (h_known_ && d == 0) return;
    if (h_known_ && d >= kDelMin && d <= kDelMax) {
      out_.push_back(static_cast<uint8_t>(kHdelZero + d));
    } else {
      out_.push_back(kHpos);
      Word(h);
    }
    h_ = h;
    h_known_ = true;
  }
  void MoveV(int v) {
    // A VDEL step of d moves down the page by d rows (V falls by d); a small negative step
    // moves up.
    const int d = v_ - v;
    if (v_known_ && d == 0) return;
    if (v_known_ && d >= kDelMin && d <= kDelMax) {
      out_.push_back(static_cast<uint8_t>(kVdelZero + d));
    } else {
      out_.push_back(kVpos);
      Word(v);
    }
    v_ = v;
    v_known_ = true;
    lowest_ = std::min(lowest_, v);
  }
  bool InWindow(const Box& b) const {
    return b.top <= std::min(kTopRow, lowest_ + kWindowAbove) && b.bottom >= lowest_ - kWindowBelow;
  }

  std::string file_;
  const FontMetrics& metrics_;
  std::vector<uint8_t>& out_;
  int h_ = 0, v_ = 0, font_ = -1;
  bool h_known_ = false, v_known_ = false;
  int lowest_ = 1 << 20;
};

bool Emitter::Page(const LayoutPage& page, Diagnostic& error) {
  file_ = page.file;
  const graform::Font& value_font = metrics_.fonts[0];
  std::vector<Box> regions;
  for (const ValueBox& b : page.boxes) {
    Extent e = ValueRegion(value_font, b);
    Box region{e.left, e.right, e.bottom, e.top};
    if (!OnPage(region)) return Fail(b.source_line, "the values box at " + Cell(b) + " is off the grid", error);
    for (size_t i = 0; i < regions.size(); ++i) {
      if (regions[i].Meets(region)) {
        return Fail(b.source_line, "the values box at " + Cell(b) + " shares cells with the one at " +
                    Cell(page.boxes[i]), error);
      }
    }
    regions.push_back(region);
  }
  auto clear_of_boxes = [&](const Box& b, int line, const char* what) {
    for (size_t i = 0; i < regions.size(); ++i) {
      if (regions[i].Meets(b)) {
        return Fail(line, std::string(what) + " the values box at " + Cell(page.boxes[i]), error);
      }
    }
    return true;
  };
  for (const TextRun& t : page.texts) {
    for (const PlacedGlyph& g : t.glyphs) {
      Box b = GlyphBox(metrics_.fonts[t.font].glyphs[g.code], g.h, t.v);
      if (!OnPage(b)) return Fail(t.source_line, "a glyph off the page", error);
      if (!clear_of_boxes(b, t.source_line, "the text runs into")) return false;
    }
  }
  std::vector<Rule> rules = MergeRules(page.rules);
  for (const Rule& r : rules) {
    if (r.width < 1 || r.height < 1) return Fail(r.source_line, "an empty rule", error);
    if (!OnPage(RuleBox(r))) return Fail(r.source_line, "a rule off the page", error);
    if (!clear_of_boxes(RuleBox(r), r.source_line, "a rule crosses")) return false;
  }
  if (!TextsApart(page, metrics_, error)) return false;
  // A rule through a text makes it unreadable.
  for (const TextRun& t : page.texts) {
    for (const PlacedGlyph& g : t.glyphs) {
      const Box b = GlyphBox(metrics_.fonts[t.font].glyphs[g.code], g.h, t.v);
      for (const Rule& r : rules) {
        if (b.Meets(RuleBox(r))) {
          return Fail(t.source_line, "the text crosses the rule of line " + std::to_string(r.source_line), error);
        }
      }
    }
  }

  // The drawing from the top of the page down; on one baseline in the source's order.
  struct Item {
    int v;
    int order;
    const TextRun* text;
    const Rule* rule;
  };
  std::vector<Item> items;
  int order = 0;
  for (const TextRun& t : page.texts) items.push_back({t.v, order++, &t, nullptr});
  for (const Rule& r : rules) items.push_back({r.v, order++, nullptr, &r});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.v > b.v; });

  // Each page sets its own position and font, so it does not depend on where the one before
  // it left them.
  out_.push_back(kBegp);
  h_known_ = false;
  v_known_ = false;
  font_ = -1;
  lowest_ = 1 << 20;
  for (const Item& item : items) {
    MoveV(item.v);
    if (item.text) {
      const TextRun& t = *item.text;
      if (font_ != t.font) {
        out_.push_back(kFont);
        out_.push_back(static_cast<uint8_t>(t.font));
        font_ = t.font;
      }
      for (const PlacedGlyph& g : t.glyphs) {
        const graform::GlyphRecord& rec = metrics_.fonts[t.font].glyphs[g.code];
        if (!InWindow(GlyphBox(rec, g.h, t.v))) {
          return Fail(t.source_line, "a glyph above the rows the band window still holds", error);
        }
        MoveH(g.h);
        out_.push_back(g.code);
        h_ += rec.hd;
      }
    } else {
      const Rule& r = *item.rule;
      if (r.height > kMaxRuleHeight || !InWindow(RuleBox(r))) {
        return Fail(r.source_line, "a rule above the rows the band window still holds", error);
      }
      MoveH(r.h);
      out_.push_back(kRule);
      Word(r.width);
      out_.push_back(static_cast<uint8_t>(r.height));
      h_ += r.width;
    }
  }
  out_.push_back(kEndp);
  return true;
}

}  // namespace

bool CompilePages(const std::string& file, const std::vector<LayoutPage>& pages,
                  const FontMetrics& metrics, std::vector<uint8_t>& stream, Diagnostic& error) {
  if (pages.size() != 2) {
    error = {file, 1, "the layout holds " + std::to_string(pages.size()) + " pages; the form has 2"};
    return false;
  }
  Emitter emitter(file, metrics, stream);
  for (const LayoutPage& page : pages) {
    if (!emitter.Page(page, error)) return false;
  }
  stream.push_back(kEndf);
  return true;
}

std::string StreamSource(const std::vector<uint8_t>& stream, const std::vector<std::string>& sources) {
  std::string s = "// Generated by tools/pagec from";
  for (const std::string& src : sources) s += " " + src;
  s += "; edit the source.\n#include \"graform/data/page_stream.h\"\n\nnamespace graform {\n\n"
       "const uint8_t kPageStream[] = {\n";
  char buf[16];
  for (size_t i = 0; i < stream.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%s0x%02X,", i % 16 == 0 ? "    " : " ", stream[i]);
    s += buf;
    if (i % 16 == 15 || i + 1 == stream.size()) s += "\n";
  }
  s += "};\nconst size_t kPageStreamSize = sizeof kPageStream;\n\n}  // namespace graform\n";
  return s;
}

}  // namespace pagec

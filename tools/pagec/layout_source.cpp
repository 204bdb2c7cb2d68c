// The layout reader: turns the statements of a layout source into positioned glyphs, rules and
// values boxes. Text is placed here, with the font's advances, word spaces, kerning and the
// fi and ffi ligatures, so the stream compiler only encodes the moves between glyphs.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "graform/data/fonts_data.h"
#include "tools/pagec/layout.h"

namespace pagec {

int FontMetrics::Kerning(int font, uint8_t left, uint8_t right) const {
  Pair key{static_cast<uint8_t>(font), left, right, 0};
  auto less = [](const Pair& a, const Pair& b) {
    if (a.font != b.font) return a.font < b.font;
    if (a.left != b.left) return a.left < b.left;
    return a.right < b.right;
  };
  auto it = std::lower_bound(kerning.begin(), kerning.end(), key, less);
  if (it != kerning.end() && !less(key, *it)) return it->dots;
  return 0;
}

FontMetrics BuiltInMetrics() {
  FontMetrics m;
  m.fonts = graform::kBuiltInFonts;
  m.word_space = graform::kBuiltInWordSpace;
  for (size_t i = 0; i < graform::kBuiltInKerningCount; ++i) {
    const graform::KernPair& k = graform::kBuiltInKerning[i];
    m.kerning.push_back({k.font, k.left, k.right, k.dots});
  }
  std::sort(m.kerning.begin(), m.kerning.end(), [](const FontMetrics::Pair& a, const FontMetrics::Pair& b) {
    if (a.font != b.font) return a.font < b.font;
    if (a.left != b.left) return a.left < b.left;
    return a.right < b.right;
  });
  return m;
}

Extent ValueRegion(const graform::Font& value_font, const ValueBox& box) {
  int left = 1 << 20, right = -(1 << 20), bottom = 1 << 20, top = -(1 << 20);
  for (const graform::GlyphRecord& g : value_font.glyphs) {
    if (g.ri < 0 || g.hp == 0 || g.wp == 0) continue;
    left = std::min(left, -g.xo);
    right = std::max(right, g.wp - g.xo - 1);
    top = std::max(top, static_cast<int>(g.yo));
    bottom = std::min(bottom, g.yo - g.hp + 1);
  }
  return {GridH(box.column) + left, GridH(box.column + box.width - 1) + right,
          GridV(box.line) + bottom, GridV(box.line) + top};
}

namespace {

// The statements, split into words: a quoted string is one word (kept with its quotes).
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      std::string w = "\"";
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          w += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) {
        error = "a string without its closing quote";
        return false;
      }
      words.push_back(w);
      continue;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return true;
}

class Reader {
 public:
  Reader(const std::string& file, const FontMetrics& metrics, std::vector<LayoutPage>& pages)
      : file_(file), metrics_(metrics), pages_(pages) {}

  bool Line(int number, const std::string& text, Diagnostic& error);
  bool Finish(Diagnostic& error);

 private:
  bool Fail(const std::string& message) {
    message_ = message;
    return false;
  }
  bool Overrun(int dots) {
    return Fail("the text runs past its box by " + std::to_string(dots) + " dots");
  }
  bool Value(const std::string& word, int& out);
  bool Values(const std::vector<std::string>& w, size_t from, size_t count, int* out);
  bool Codes(const std::string& quoted, std::vector<uint8_t>& codes);
  bool Place(int x, int y, const std::string& quoted, TextRun& run, int& width);
  bool Statement(const std::vector<std::string>& w);
  void AddRule(int h, int v, int width, int height);
  void AddBoxRules(int line, int column, int width);
  bool Leader(int x1, int x2, int y);
  bool RowStatement(const std::vector<std::string>& w);
  bool Brace(bool left, int h, int v1, int v2);
  void Piece(uint8_t code, int h, int top);
  LayoutPage* page() { return pages_.empty() || !open_ ? nullptr : &pages_.back(); }

  std::string file_;
  const FontMetrics& metrics_;
  std::vector<LayoutPage>& pages_;
  std::map<std::string, int> names_;
  int font_ = 1;
  int line_ = 0;
  bool open_ = false;
  std::string message_;
};

bool Reader::Value(const std::string& word, int& out) {
  // term (('+' | '-') term)*, with an optional leading '-'; a term is a number, cN (column N's
  // left dot), kN (line N's baseline), rN (the bottom row of the grid rule under line N) or a
  // name set before.
  size_t i = 0;
  int sign = 1;
  if (!word.empty() && word[0] == '-') {
    sign = -1;
    i = 1;
  }
  int total = 0;
  for (;;) {
    size_t j = i;
    while (j < word.size() && word[j] != '+' && word[j] != '-') ++j;
    if (j == i) return Fail("a malformed number \"" + word + "\"");
    const std::string term = word.substr(i, j - i);
    auto digits = [&](size_t from, int& n) {
      if (from >= term.size()) return false;
      n = 0;
      for (size_t p = from; p < term.size(); ++p) {
        if (!std::isdigit(static_cast<unsigned char>(term[p]))) return false;
        n = n * 10 + (term[p] - '0');
        if (n > 100000) return false;
      }
      return true;
    };
    int n = 0;
    int v = 0;
    if (digits(0, n)) {
      v = n;
    } else if ((term[0] == 'c' || term[0] == 'k' || term[0] == 'r') && digits(1, n)) {
      v = term[0] == 'c' ? GridH(n) : term[0] == 'k' ? GridV(n) : GridRuleV(n);
    } else if (names_.count(term)) {
      v = names_[term];
    } else {
      return Fail("\"" + term + "\" is neither a number, a grid place nor a name set before");
    }
    total += sign * v;
    if (j == word.size()) break;
    sign = word[j] == '+' ? 1 : -1;
    i = j + 1;
  }
  out = total;
  return true;
}

bool Reader::Values(const std::vector<std::string>& w, size_t from, size_t count, int* out) {
  if (w.size() < from + count) return Fail("\"" + w[0] + "\" needs " + std::to_string(count) + " numbers");
  for (size_t i = 0; i < count; ++i) {
    if (!Value(w[from + i], out[i])) return false;
  }
  return true;
}

// The character codes of a quoted text in the current font: the long dash and the pointer
// are written as themselves (UTF-8), the ligatures are made where the font has them.
bool Reader::Codes(const std::string& quoted, std::vector<uint8_t>& codes) {
  if (quoted.empty() || quoted[0] != '"') return Fail("a quoted text is missing");
  const std::string s = quoted.substr(1);
  const graform::Font& f = metrics_.fonts[font_];
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (s.compare(i, 3, "\xE2\x80\x94") == 0) {
      codes.push_back(graform::kCodeDash);
      i += 2;
    } else if (s.compare(i, 3, "\xE2\x96\xB6") == 0) {
      codes.push_back(graform::kCodePointer);
      i += 2;
    } else if (c == '|' || c < 32 || c > 126) {
      return Fail("the text holds a character the layout does not know; write the long dash as \xE2\x80\x94");
    } else if (f.glyphs[graform::kCodeFfi].ri >= 0 && s.compare(i, 3, "ffi") == 0) {
      codes.push_back(graform::kCodeFfi);
      i += 2;
    } else if (f.glyphs[graform::kCodeFi].ri >= 0 && s.compare(i, 2, "fi") == 0) {
      codes.push_back(graform::kCodeFi);
      i += 1;
    } else {
      codes.push_back(c);
    }
  }
  for (uint8_t code : codes) {
    if (code != ' ' && f.glyphs[code].ri < 0) {
      return Fail("font " + std::to_string(font_) + " has no character " + std::to_string(code) +
                  (code > 32 && code < 127 ? std::string(" '") + static_cast<char>(code) + "'" : ""));
    }
  }
  return true;
}

// Places a text from x; `width` is the distance from x to the end of the last advance.
bool Reader::Place(int x, int y, const std::string& quoted, TextRun& run, int& width) {
  std::vector<uint8_t> codes;
  if (!Codes(quoted, codes)) return false;
  run = TextRun{line_, font_, y, {}};
  int h = x;
  int previous = -1;
  for (uint8_t code : codes) {
    if (code == ' ') {
      h += metrics_.word_space[font_];
      previous = -1;
      continue;
    }
    if (previous >= 0) h += metrics_.Kerning(font_, static_cast<uint8_t>(previous), code);
    run.glyphs.push_back({h, code});
    h += metrics_.fonts[font_].glyphs[code].hd;
    previous = code;
  }
  width = h - x;
  if (run.glyphs.empty()) return Fail("an empty text");
  return true;
}

void Reader::AddRule(int h, int v, int width, int height) {
  page()->rules.push_back({line_, h, v, width, height});
}

// The outline of a box of grid cells: the grid rules under its line and under the line above,
// and a bar of two dots at each side, the right one closed at the page's last dot.
void Reader::AddBoxRules(int line, int column, int width) {
  const int left = GridH(column) - 1;
  const int right = std::min(GridH(column + width) - 1, kPageWidth - kRuleThickness);
  const int bottom = GridRuleV(line);
  const int top = GridRuleV(line - 1);
  AddRule(left, bottom, right + kRuleThickness - left, kRuleThickness);
  AddRule(left, top, right + kRuleThickness - left, kRuleThickness);
  AddRule(left, bottom, kRuleThickness, top + kRuleThickness - bottom);
  AddRule(right, bottom, kRuleThickness, top + kRuleThickness - bottom);
}

// A dot leader: dots of the current font at every 16th dot of the page, so the leaders of
// different lines stand in columns.
bool Reader::Leader(int x1, int x2, int y) {
  const graform::GlyphRecord& dot = metrics_.fonts[font_].glyphs['.'];
  if (dot.ri < 0) return Fail("font " + std::to_string(font_) + " has no dot for a leader");
  TextRun run{line_, font_, y, {}};
  for (int h = (x1 + 15) / 16 * 16; h + dot.wp - dot.xo <= x2; h += 16) {
    run.glyphs.push_back({h, '.'});
  }
  if (!run.glyphs.empty()) page()->texts.push_back(run);
  return true;
}

// row K "NUMBER" "DESCRIPTION" [to COLUMN]: one numbered line of the form on grid line K: the
// line number in font 4 from column 8, the description in the current font from just past
// column 10, and with "to" a dot leader up to the given column, which the description must
// not reach.
constexpr int kRowNumberH = GridH(8) + 2;
constexpr int kRowTextH = GridH(10) + 4;

bool Reader::RowStatement(const std::vector<std::string>& w) {
  if (w.size() != 4 && w.size() != 6) return Fail("row takes: row LINE \"NUMBER\" \"TEXT\" [to COLUMN]");
  int k = 0;
  if (!Value(w[1], k)) return false;
  int saved = font_;
  TextRun number;
  int width = 0;
  if (w[2] != "\"") {
    font_ = 4;
    if (!Place(kRowNumberH, GridV(k), w[2], number, width)) return false;
    page()->texts.push_back(number);
    font_ = saved;
  }
  if (w[3] == "\"") return w.size() == 4 || Fail("a row without its text takes no leader");
  TextRun text;
  if (!Place(kRowTextH, GridV(k), w[3], text, width)) return false;
  page()->texts.push_back(text);
  if (w.size() == 6) {
    int column = 0;
    if (w[4] != "to" || !Value(w[5], column)) return Fail("row takes: row LINE \"NUMBER\" \"TEXT\" [to COLUMN]");
    int end = GridH(column) - 8;
    if (kRowTextH + width > end) return Overrun(kRowTextH + width - end);
    return Leader(kRowTextH + width + 6, end, GridV(k));
  }
  return true;
}

// Font 5's brace pieces: the hook at each end, the point in the middle, and the straight piece
// repeated between them. All are drawn from the same H, which lines their stems up.
constexpr int kBraceFont = 5;

void Reader::Piece(uint8_t code, int h, int top) {
  const graform::GlyphRecord& g = metrics_.fonts[kBraceFont].glyphs[code];
  page()->texts.push_back(TextRun{line_, kBraceFont, top - g.yo, {{h, code}}});
}

// A brace over rows v1 .. v2 - 1, opening to the right (left) or to the left (right).
bool Reader::Brace(bool left, int h, int v1, int v2) {
  const uint8_t top_code = left ? 't' : 'T', middle_code = left ? 'p' : 'P', bottom_code = left ? 'b' : 'B';
  const graform::Font& f = metrics_.fonts[kBraceFont];
  const graform::GlyphRecord& top = f.glyphs[top_code];
  const graform::GlyphRecord& middle = f.glyphs[middle_code];
  const graform::GlyphRecord& bottom = f.glyphs[bottom_code];
  const graform::GlyphRecord& straight = f.glyphs['s'];
  if (top.ri < 0 || middle.ri < 0 || bottom.ri < 0 || straight.ri < 0) {
    return Fail("font 5 lacks the brace pieces");
  }
  if (v2 - v1 < top.hp + middle.hp + bottom.hp) {
    return Fail("the brace is shorter than its pieces (" + std::to_string(top.hp + middle.hp + bottom.hp) + " rows)");
  }
  const int top_row = v2 - 1;
  const int middle_top = (v1 + v2 - 1) / 2 + middle.hp / 2;
  Piece(top_code, h, top_row);
  Piece(middle_code, h, middle_top);
  Piece(bottom_code, h, v1 + bottom.hp - 1);
  // The straight pieces fill the gaps, the last one of a gap set against its lower end.
  auto fill = [&](int gap_top, int gap_bottom) {
    for (int t = gap_top; t >= gap_bottom; t -= straight.hp) {
      Piece('s', h, std::max(t, gap_bottom + straight.hp - 1));
    }
  };
  fill(top_row - top.hp, middle_top + 1);
  fill(middle_top - middle.hp, v1 + bottom.hp);
  return true;
}

bool Reader::Statement(const std::vector<std::string>& w) {
  const std::string& op = w[0];
  if (op == "page") {
    int n = 0;
    if (w.size() != 2 || !Value(w[1], n)) return Fail("page takes its number");
    if (n != static_cast<int>(pages_.size()) + 1 || n > 2) {
      return Fail("pages come in order, page 1 then page 2");
    }
    pages_.push_back(LayoutPage{n, file_, {}, {}, {}});
    open_ = true;
    return true;
  }
  if (op == "set") {
    int v = 0;
    if (w.size() != 3 || w[1].empty() || !std::isupper(static_cast<unsigned char>(w[1][0]))) {
      return Fail("set takes a name that starts with a capital letter, and a value");
    }
    if (!Value(w[2], v)) return false;
    names_[w[1]] = v;
    return true;
  }
  if (!page()) return Fail("a drawing statement before the first page statement");
  int a[5] = {};
  if (op == "font") {
    if (w.size() != 2 || !Value(w[1], a[0])) return Fail("font takes its number");
    if (a[0] < 0 || a[0] >= graform::kFontCount) return Fail("there is no font " + std::to_string(a[0]));
    font_ = a[0];
    return true;
  }
  if (op == "text" || op == "rtext" || op == "ctext") {
    if (w.size() != 4 && w.size() != 6) return Fail(op + " takes: " + op + " H V \"TEXT\" [to H]");
    if (!Values(w, 1, 2, a)) return false;
    TextRun run;
    int width = 0;
    if (!Place(0, a[1], w[3], run, width)) return false;
    int x = op == "text" ? a[0] : op == "rtext" ? a[0] - width : a[0] - width / 2;
    for (PlacedGlyph& g : run.glyphs) g.h += x;
    if (w.size() == 6) {
      int limit = 0;
      if (w[4] != "to" || !Value(w[5], limit)) return Fail(op + " takes: " + op + " H V \"TEXT\" [to H]");
      if (x + width > limit) return Overrun(x + width - limit);
    }
    page()->texts.push_back(run);
    return true;
  }
  if (op == "hline" || op == "vline") {
    if (w.size() != 4 && w.size() != 5) return Fail(op + " takes three numbers and a thickness");
    a[3] = kRuleThickness;
    if (!Values(w, 1, w.size() - 1, a)) return false;
    if (op == "hline") {
      if (a[1] <= a[0]) return Fail("hline runs from left to right");
      AddRule(a[0], a[2], a[1] - a[0], a[3]);
    } else {
      if (a[2] <= a[1]) return Fail("vline runs from bottom to top");
      AddRule(a[0], a[1], a[3], a[2] - a[1]);
    }
    return true;
  }
  if (op == "rect" || op == "fill" || op == "shade") {
    if (w.size() != 5 && !(op == "rect" && w.size() == 6)) return Fail(op + " takes H1 V1 H2 V2");
    a[4] = kRuleThickness;
    if (!Values(w, 1, w.size() - 1, a)) return false;
    if (a[2] <= a[0] || a[3] <= a[1]) return Fail(op + " takes its lower left corner first");
    if (op == "rect") {
      const int t = a[4];
      AddRule(a[0], a[1], a[2] - a[0], t);
      AddRule(a[0], a[3] - t, a[2] - a[0], t);
      AddRule(a[0], a[1], t, a[3] - a[1]);
      AddRule(a[2] - t, a[1], t, a[3] - a[1]);
    } else if (op == "fill") {
      for (int v = a[1]; v < a[3]; v += 200) AddRule(a[0], v, a[2] - a[0], std::min(200, a[3] - v));
    } else {
      for (int v = a[1] + 1; v < a[3]; v += 3) AddRule(a[0], v, a[2] - a[0], 1);
    }
    return true;
  }
  if (op == "leader") {
    if (w.size() != 4 || !Values(w, 1, 3, a)) return Fail("leader takes H1 H2 V");
    return Leader(a[0], a[1], a[2]);
  }
  if (op == "box" || op == "amount" || op == "check") {
    const size_t want = op == "box" ? 4 : 3;
    if (w.size() != want || !Values(w, 1, want - 1, a)) {
      return Fail(op == "box" ? "box takes LINE COLUMN WIDTH" : op + " takes LINE COLUMN");
    }
    int width = op == "box" ? a[2] : op == "check" ? 1 : 14;
    ValueBox box{line_, a[0], a[1], width};
    if (box.line < 0 || box.line >= kGridLines || box.column < 0 || box.width < 1 ||
        box.column + box.width > kGridColumns) {
      return Fail("the values box is off the grid");
    }
    page()->boxes.push_back(box);
    AddBoxRules(box.line, box.column, box.width);
    if (op == "amount") AddBoxRules(box.line, box.column + 14, 2);  // the cents, left blank
    return true;
  }
  if (op == "tag") {
    // tag LINE COLUMN "TEXT": a line number in a box of three columns beside an amount.
    if (w.size() != 4 || !Values(w, 1, 2, a)) return Fail("tag takes LINE COLUMN \"TEXT\"");
    AddBoxRules(a[0], a[1], 3);
    int saved = font_;
    font_ = 4;
    TextRun run;
    int width = 0;
    bool ok = Place(0, GridV(a[0]), w[3], run, width);
    font_ = saved;
    if (!ok) return false;
    int x = GridH(a[1]) + (3 * kColumnDots - width) / 2;
    for (PlacedGlyph& g : run.glyphs) g.h += x;
    page()->texts.push_back(run);
    return true;
  }
  if (op == "brace") {
    if (w.size() != 5 || (w[1] != "left" && w[1] != "right") || !Values(w, 2, 3, a)) {
      return Fail("brace takes: brace left|right H V1 V2");
    }
    if (a[2] <= a[1]) return Fail("brace takes its lower row first");
    return Brace(w[1] == "left", a[0], a[1], a[2]);
  }
  if (op == "row") return RowStatement(w);
  return Fail("unknown statement \"" + op + "\"");
}

bool Reader::Line(int number, const std::string& text, Diagnostic& error) {
  line_ = number;
  std::vector<std::string> words;
  std::string split_error;
  bool ok = SplitWords(text, words, split_error);
  if (ok && !words.empty()) ok = Statement(words);
  if (!ok) {
    error = {file_, number, split_error.empty() ? message_ : split_error};
    return false;
  }
  return true;
}

bool Reader::Finish(Diagnostic& error) {
  if (pages_.empty()) {
    error = {file_, line_, "no page statement"};
    return false;
  }
  return true;
}

}  // namespace

bool ReadLayout(const std::string& file, const std::string& text, const FontMetrics& metrics,
                std::vector<LayoutPage>& pages, Diagnostic& error) {
  Reader reader(file, metrics, pages);
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\t') != std::string::npos) {
      error = {file, number, "a tab; the layout takes blanks only"};
      return false;
    }
    if (!reader.Line(number, line, error)) return false;
  }
  return reader.Finish(error);
}

}  // namespace pagec

// The template source parser and encoder of template_source.h: reads the directives, the
// drawn lines and their field lists, checks each against the line width, the areas and the
// declared sections, and encodes the lines into the codes of print/template_format.h.
#include "tools/templc/template_source.h"

#include <cctype>
#include <map>
#include <sstream>

#include "print/template_format.h"

namespace templc {

using namespace print::tf;

std::string Diagnostic::Text() const {
  return file + ":" + std::to_string(line) + ": error: " + message;
}

namespace {

// One entry of a field list, bound to its cells. The column counts from 0 in the drawn text, while
// the offset is a character position in a text area or a slot number in a numeric one.
struct Field {
  int line = 0;
  char letter = 0;
  bool numeric = false;
  int offset = 0;
  int column = 0;
  int width = 0;
  std::string picture;  // numeric: the picture it prints through ("" until resolved)
  bool zero = false;
};

// An unbroken stretch of "_" in a drawn line. Several listed fields may share one run, taking its
// cells from left to right.
struct CellRun {
  int start = 0;
  int length = 0;
};

struct Layout {
  int line = 0;
  std::string text;  // the columns as drawn, trailing blanks removed
  std::vector<CellRun> runs;
  std::vector<Field> fields;
  size_t run = 0;  // the run the next listed field goes into
  int used = 0;    // cells of that run already taken
};

struct Section {
  int number = 0;
  std::string name;
  int line = 0;
  std::vector<Layout> lines;
};

// Page and section names end up as C++ names in the generated header, the page name as a
// namespace, so the first character must be a letter.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s) {
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') {
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& s, int& out) {
  // Six digits at most keep the sum below within an int. Signs are refused as non-digits, and
  // after a failure the output may hold the digits read so far.
  if (s.empty() || s.size() > 6) return false;
  out = 0;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

// Gives "sched_a" for "forms/sched_a.tpl": the directory goes first, so that a dot in a directory
// name is not taken for the start of the extension.
std::string StemOf(const std::string& file) {
  size_t slash = file.find_last_of('/');
  std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
  size_t dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

// The words of a directive or field line; a word in double quotes keeps its blanks and
// keeps its quotes, so that a quoted picture is told from a picture name.
bool SplitWords(const std::string& text, std::vector<std::string>& words, std::string& fault) {
  words.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    // This is tested only where a word starts, so a "#" inside a word or inside a quoted picture
    // is kept as text.
    if (text[i] == '#') break;  // the rest is a comment
    size_t start = i;
    if (text[i] == '"') {
      size_t close = text.find('"', i + 1);
      if (close == std::string::npos) {
        fault = "a quoted text has no closing quote";
        return false;
      }
      i = close + 1;
    } else {
      while (i < text.size() && text[i] != ' ') ++i;
    }
    words.push_back(text.substr(start, i - start));
  }
  return true;
}

// Reads one source in a single pass and encodes it only after the whole of it has passed the
// checks. The first fault ends the run, and the name, output and error objects are held by
// reference, so they must outlive the compiler.
class Compiler {
 public:
  Compiler(const std::string& file, CompiledTemplate& out, Diagnostic& error)
      : file_(file), out_(out), error_(error) {}

  bool Run(const std::string& text);

 private:
  // Returns false in every case, so that a caller can record the fault and leave in one statement.
  bool Fail(int line, const std::string& message) {
    error_.file = file_;
    error_.line = line;
    error_.message = message;
    return false;
  }
  bool Directive(int line, const std::vector<std::string>& words);
  bool LayoutLine(int line, const std::string& raw);
  bool FieldLine(int line, const std::vector<std::string>& words);
  bool FinishLayout();
  bool PictureText(int line, const std::string& word, std::string& picture);
  bool Encode();
  std::string EncodeLayout(const Layout& l, std::string& picture);

  const std::string& file_;
  CompiledTemplate& out_;
  Diagnostic& error_;
  int header_line_ = 0;
  std::map<std::string, std::string> pictures_;
  std::vector<Section> sections_;
  // Points into the last section's vector of lines. Adding a line or a section can move those
  // elements, so FinishLayout must clear this pointer before either vector grows.
  Layout* open_ = nullptr;  // the layout line whose fields are being listed
};

// The first character decides what a line is: "|" a drawn line, a blank a field, and anything else
// a directive. Blank and comment lines are skipped without closing the open drawn line, so they
// may stand between its fields.
bool Compiler::Run(const std::string& text) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    for (char c : raw) {
      if (c == '\t') return Fail(line, "a tab; use blanks");
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
        return Fail(line, "a character outside 32..126");
      }
    }
    // Drawn lines are taken before the words are split, because their text may hold a "#" or a
    // lone quote that SplitWords would treat as a comment or a fault.
    if (!raw.empty() && raw[0] == '|') {
      if (!FinishLayout() || !LayoutLine(line, raw)) return false;
      continue;
    }
    std::vector<std::string> words;
    std::string fault;
    if (!SplitWords(raw, words, fault)) return Fail(line, fault);
    if (words.empty()) continue;  // blank or comment
    if (raw[0] == ' ') {
      if (!FieldLine(line, words)) return false;
      continue;
    }
    if (!FinishLayout() || !Directive(line, words)) return false;
  }
  // No later line follows to close the last drawn line, so its unlisted cells are caught here.
  if (!FinishLayout()) return false;
  if (header_line_ == 0) return Fail(1, "no \"template NAME sections N\" line");
  // Directive already refuses a section past the declared count, so a difference here means that
  // sections are lacking.
  if (static_cast<int>(sections_.size()) != out_.declared_sections) {
    return Fail(header_line_, "the page declares " + std::to_string(out_.declared_sections) +
                                  " sections; the source has " + std::to_string(sections_.size()));
  }
  // Only the last section may be empty: it starts at the end byte and prints nothing, for a
  // routine that asks for it to close a page. An empty section before another would run on
  // into the next one's lines.
  for (size_t i = 0; i + 1 < sections_.size(); ++i) {
    const Section& s = sections_[i];
    if (s.lines.empty()) return Fail(s.line, "section " + std::to_string(s.number) + " has no lines");
  }
  return Encode();
}

bool Compiler::Directive(int line, const std::vector<std::string>& words) {
  const std::string& what = words[0];
  if (what == "template") {
    if (header_line_ != 0) return Fail(line, "a second \"template\" line");
    int n = 0;
    // The order of these tests matters: the word count is checked before words 2 and 3 are read.
    if (words.size() != 4 || words[2] != "sections" || !ParseNumber(words[3], n)) {
      return Fail(line, "expected \"template NAME sections N\"");
    }
    if (!IsIdentifier(words[1])) return Fail(line, "a page name is lower-case letters, digits and \"_\"");
    if (words[1] != StemOf(file_)) return Fail(line, "the page \"" + words[1] + "\" must be in " + words[1] + ".tpl");
    if (n < 1 || n > 255) return Fail(line, "a page has 1 to 255 sections");
    header_line_ = line;
    out_.name = words[1];
    out_.declared_sections = n;
    return true;
  }
  if (header_line_ == 0) return Fail(line, "the source starts with \"template NAME sections N\"");
  if (what == "picture") {
    if (words.size() != 3 || !IsIdentifier(words[1]) || words[2].front() != '"') {
      return Fail(line, "expected picture NAME \"PICTURE\"");
    }
    // Fields look up a picture name as they are read, so a picture must be defined above its first
    // use, and a second definition is refused instead of changing the meaning halfway down.
    if (pictures_.count(words[1])) return Fail(line, "the picture \"" + words[1] + "\" is already defined");
    std::string pic;
    if (!PictureText(line, words[2], pic)) return false;
    pictures_[words[1]] = pic;
    return true;
  }
  if (what == "section") {
    int n = 0;
    if (words.size() < 2 || words.size() > 3 || !ParseNumber(words[1], n)) {
      return Fail(line, "expected \"section N [NAME]\"");
    }
    // Numbers must run 0, 1, 2 without gaps, which makes a section's number its index in
    // sections_. The emitter relies on this when it looks up where the next section starts.
    if (n != static_cast<int>(sections_.size())) {
      return Fail(line, "section " + std::to_string(n) + " out of order; expected section " +
                            std::to_string(sections_.size()));
    }
    if (n >= out_.declared_sections) {
      return Fail(line, "section " + std::to_string(n) + " is past the " +
                            std::to_string(out_.declared_sections) + " sections the page declares");
    }
    Section s;
    s.number = n;
    s.line = line;
    if (words.size() == 3) {
      if (!IsIdentifier(words[2])) return Fail(line, "a section name is lower-case letters, digits and \"_\"");
      // Each name becomes a constant in the page's namespace, so a repeat would define it twice.
      // Unnamed sections hold "", which IsIdentifier refuses, so they never match.
      for (const Section& other : sections_) {
        if (other.name == words[2]) return Fail(line, "the section name \"" + words[2] + "\" is used twice");
      }
      s.name = words[2];
    }
    sections_.push_back(s);
    return true;
  }
  return Fail(line, "unknown line \"" + what + "\"; expected template, picture, section, a drawn line or a field");
}

// Stores the drawn text and finds its field cells; the fields themselves arrive on the lines below
// and are bound by FieldLine. The caller must have closed the previous drawn line first.
bool Compiler::LayoutLine(int line, const std::string& raw) {
  if (header_line_ == 0) return Fail(line, "the source starts with \"template NAME sections N\"");
  if (sections_.empty()) return Fail(line, "a drawn line before the first \"section\"");
  std::string text = raw.substr(1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // A "|" just past column 79 marks the right edge.
  if (static_cast<int>(text.size()) == kTemplateLineChars + 1 && text.back() == '|') text.pop_back();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (static_cast<int>(text.size()) > kTemplateLineChars) {
    return Fail(line, "the line is " + std::to_string(text.size()) + " characters long; at most " +
                          std::to_string(kTemplateLineChars) + " print");
  }
  Layout l;
  l.line = line;
  l.text = text;
  // Collects the runs with columns counted from 0: "A ___ __" gives a run of 3 at column 2 and one
  // of 2 at column 6. Every "_" is a field cell, so it cannot be printed as fixed text.
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '_') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && text[i] == '_') ++i;
    l.runs.push_back({static_cast<int>(start), static_cast<int>(i - start)});
  }
  sections_.back().lines.push_back(l);
  open_ = &sections_.back().lines.back();
  return true;
}

bool Compiler::PictureText(int line, const std::string& word, std::string& picture) {
  // Strips the quotes. The word must start with one; SplitWords then guarantees the closing one,
  // so the size is at least 2.
  picture = word.substr(1, word.size() - 2);
  if (picture.empty()) return Fail(line, "an empty picture");
  if (static_cast<int>(picture.size()) > kTemplateLineChars) return Fail(line, "a picture wider than a line");
  return true;
}

// Binds one listed field to the next free cells of the open line. With a run of 10 at column 5, a
// text field of width=4 takes columns 5 to 8, and the next field starts at column 9 with 6 cells
// left.
bool Compiler::FieldLine(int line, const std::vector<std::string>& words) {
  if (!open_) return Fail(line, "a field listed without a drawn line above it");
  Layout& l = *open_;
  if (l.run >= l.runs.size()) {
    return Fail(line, "more fields listed than drawn on line " + std::to_string(l.line));
  }
  Field f;
  f.line = line;
  if (words[0].size() != 1) return Fail(line, "a field starts with its area letter, not \"" + words[0] + "\"");
  f.letter = words[0][0];
  const TemplateArea* area = FindArea(f.letter);
  if (!area) return Fail(line, std::string("\"") + f.letter + "\" names no area");
  f.numeric = area->numeric;
  if (words.size() < 2 || !ParseNumber(words[1], f.offset)) {
    return Fail(line, std::string("expected the field's ") + (f.numeric ? "slot" : "offset") + " after \"" +
                          f.letter + "\"");
  }
  const CellRun& run = l.runs[l.run];
  const int left = run.length - l.used;
  f.column = run.start + l.used;
  int width = -1;
  for (size_t i = 2; i < words.size(); ++i) {
    const std::string& w = words[i];
    // The word zero is tested before the picture names, so in a numeric field it is always the
    // flag, even if a picture bears that name.
    if (f.numeric && w == "zero") {
      f.zero = true;
    } else if (f.numeric && w.front() == '"') {
      if (!PictureText(line, w, f.picture)) return false;
    } else if (f.numeric && pictures_.count(w)) {
      f.picture = pictures_[w];
    } else if (!f.numeric && w.rfind("width=", 0) == 0) {
      if (!ParseNumber(w.substr(6), width) || width < 1) return Fail(line, "expected width=N, N at least 1");
    } else if (f.numeric && IsIdentifier(w)) {
      return Fail(line, "no picture named \"" + w + "\"");
    } else {
      return Fail(line, "unknown word \"" + w + "\" in a " + (f.numeric ? "numeric" : "text") + " field");
    }
  }
  if (f.numeric) {
    if (f.picture.empty()) {
      // The picture of the section's previous numeric field is still in force.
      for (auto li = sections_.back().lines.rbegin(); li != sections_.back().lines.rend() && f.picture.empty(); ++li) {
        // The search starts on the current line, which already holds the fields listed before this
        // one. Earlier numeric fields were given their picture when they were accepted, so the
        // nearest one settles it. It stays within the section, as Encode also starts each section
        // with no picture.
        for (auto fi = li->fields.rbegin(); fi != li->fields.rend(); ++fi) {
          if (fi->numeric) {
            f.picture = fi->picture;
            break;
          }
        }
      }
      if (f.picture.empty()) return Fail(line, "no picture in force: the section's first numeric field names one");
    }
    width = static_cast<int>(f.picture.size());
  } else if (width < 0) {
    // A text field without a width takes all the cells left in its run.
    width = left;
  }
  if (width > left) {
    return Fail(line, "the field is " + std::to_string(width) + " wide; the cells drawn at column " +
                          std::to_string(f.column) + " leave " + std::to_string(left));
  }
  f.width = width;
  // A numeric area is measured in slots, so only the slot number counts; a text field must fit
  // with its whole width. In an area of 40 characters, offset 30 with width 10 ends at 39 and
  // passes, while offset 31 fails.
  if (f.numeric ? f.offset >= area->size : f.offset + f.width > area->size) {
    std::string place = f.numeric ? "slot " + std::to_string(f.offset)
                                  : "offsets " + std::to_string(f.offset) + ".." + std::to_string(f.offset + f.width - 1);
    return Fail(line, place + " are outside the " + area->what + " (" + std::to_string(area->size) +
                          (f.numeric ? " slots)" : " characters)"));
  }
  l.used += width;
  // Once a run is full, the next field goes into the following run; a partly used run stays
  // current.
  if (l.used == run.length) {
    ++l.run;
    l.used = 0;
  }
  l.fields.push_back(f);
  return true;
}

// Closes the open drawn line and checks that all its cells were given fields. With nothing open it
// succeeds, so callers need not test first. A run of 8 at column 10 holding one field of width 5
// is reported as 3 cells at column 15.
bool Compiler::FinishLayout() {
  if (!open_) return true;
  Layout& l = *open_;
  open_ = nullptr;
  if (l.run < l.runs.size()) {
    const CellRun& r = l.runs[l.run];
    return Fail(l.line, std::to_string(r.length - l.used) + " field cells at column " +
                            std::to_string(r.start + l.used) + " have no field listed");
  }
  return true;
}

void AppendOperand(std::string& out, int n) { out += static_cast<char>(n + kOperandBias); }

// A field's offset or slot: directly when one byte holds it, else a block step before it.
void AppendPlace(std::string& prefix, std::string& operand, int place) {
  if (place <= kMaxOperand) {
    AppendOperand(operand, place);
    return;
  }
  // The place is split into a quotient, which goes into the prefix, and a remainder, which becomes
  // the operand. They are kept apart because the caller puts the area letter between them.
  prefix += kBlock;
  AppendOperand(prefix, place / kBlockSize);
  AppendOperand(operand, place % kBlockSize);
}

// Walks the fields from left to right, encoding the fixed text before each one and then the field.
// The picture is both input and output: it carries the one in force from line to line, so it is
// written again only when it changes.
std::string Compiler::EncodeLayout(const Layout& l, std::string& picture) {
  std::string codes;
  int col = 0;
  for (const Field& f : l.fields) {
    // For two fields that touch, this piece is empty and adds no codes.
    codes += EncodeFormText(l.text.substr(static_cast<size_t>(col), static_cast<size_t>(f.column - col)));
    std::string prefix, place;
    AppendPlace(prefix, place, f.offset);
    if (f.numeric) {
      if (f.picture != picture) {
        codes += kPicture;
        AppendOperand(codes, static_cast<int>(f.picture.size()));
        codes += f.picture;
        picture = f.picture;
      }
      if (f.zero) codes += kPrintZero;
      codes += prefix;
      codes += f.letter;
      codes += place;
    } else {
      codes += prefix;
      codes += f.letter;
      // Only a text field carries its width; a numeric one takes it from the length of the picture
      // in force.
      AppendOperand(codes, f.width);
      codes += place;
    }
    col = f.column + f.width;
  }
  std::string rest = col < static_cast<int>(l.text.size()) ? l.text.substr(static_cast<size_t>(col)) : "";
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  codes += EncodeFormText(rest);
  return codes;
}

bool Compiler::Encode() {
  std::string& bytes = out_.bytes;
  bytes.clear();
  for (size_t s = 0; s < sections_.size(); ++s) {
    const Section& sec = sections_[s];
    // The offset is taken before the section's lines are added, so an empty last section gets the
    // offset of the end byte.
    out_.sections.push_back({sec.number, sec.name, sec.line, static_cast<uint32_t>(bytes.size())});
    std::string picture;  // a section never counts on the picture another one left
    for (size_t i = 0; i < sec.lines.size(); ++i) {
      std::string codes = EncodeLayout(sec.lines[i], picture);
      // The section end goes inside the last line's codes, ahead of its end-of-line byte. The last
      // section has none, as the end of the template follows it.
      if (i + 1 == sec.lines.size() && s + 1 < sections_.size()) codes += kSectionEnd;
      out_.lines.push_back({sec.lines[i].line, codes});
      bytes += codes;
      bytes += static_cast<char>(kEndOfLine);
    }
  }
  out_.end = static_cast<uint32_t>(bytes.size());
  bytes += static_cast<char>(kEndOfTemplate);
  // Section 0 is left out because it starts at 0. The low byte goes first: offset 300 is written
  // as 44, then 1. No listed offset can be 0, since every earlier section has a line of at least
  // one byte, so the zero word after them is distinct.
  for (size_t s = 1; s < out_.sections.size(); ++s) {
    uint32_t off = out_.sections[s].offset;
    bytes += static_cast<char>(off & 0xFF);
    bytes += static_cast<char>(off >> 8);
  }
  bytes += '\0';
  bytes += '\0';
  // Section offsets never exceed the end, so this one test covers them all. It comes after the
  // offsets were cut to two bytes, so the output is usable only if Encode returns true.
  if (out_.end > static_cast<uint32_t>(kMaxTemplateBytes)) {
    return Fail(header_line_, "the template is " + std::to_string(out_.end) + " bytes; its offsets must fit 16 bits");
  }
  return true;
}

}  // namespace

// Finds the shortest encoding, working from the right. A text piece costs 2 bytes plus its length,
// a fill 2 bytes for any length up to kMaxOperand. For "AB", five equal fill characters and "C",
// one text costs 10 and splitting costs 4 + 2 + 3 = 9; with four the two tie at 9 and the single
// text is kept.
std::string EncodeFormText(const std::string& text) {
  const int n = static_cast<int>(text.size());
  // best[i]: the fewest bytes for text[i..]; choice[i]: how text[i..] starts.
  std::vector<int> best(static_cast<size_t>(n) + 1, 0);
  // The choice is held in two parts: take is the number of characters consumed, fill tells a
  // repeated character from plain text.
  std::vector<int> take(static_cast<size_t>(n) + 1, 0);
  std::vector<bool> fill(static_cast<size_t>(n) + 1, false);
  auto is_fill = [](char c) { return c == kBlanks || c == kDots || c == kStars; };
  for (int i = n - 1; i >= 0; --i) {
    int b = -1;
    for (int j = i + 1; j <= n && j - i <= kMaxOperand; ++j) {
      int cost = 2 + (j - i) + best[static_cast<size_t>(j)];
      if (b < 0 || cost <= b) {  // on a tie, the longer text
        b = cost;
        take[static_cast<size_t>(i)] = j - i;
        fill[static_cast<size_t>(i)] = false;
      }
    }
    if (is_fill(text[static_cast<size_t>(i)])) {
      for (int j = i + 1; j <= n && j - i <= kMaxOperand && text[static_cast<size_t>(j - 1)] == text[static_cast<size_t>(i)]; ++j) {
        int cost = 2 + best[static_cast<size_t>(j)];
        // The strict comparison leaves a tie with the text piece found above.
        if (cost < b) {
          b = cost;
          take[static_cast<size_t>(i)] = j - i;
          fill[static_cast<size_t>(i)] = true;
        }
      }
    }
    best[static_cast<size_t>(i)] = b;
  }
  std::string codes;
  // Replays the choices from the left. Each take is at least 1, so the loop moves on at every
  // step.
  for (int i = 0; i < n;) {
    int k = take[static_cast<size_t>(i)];
    if (fill[static_cast<size_t>(i)]) {
      codes += text[static_cast<size_t>(i)];
      AppendOperand(codes, k);
    } else {
      codes += kText;
      AppendOperand(codes, k);
      codes += text.substr(static_cast<size_t>(i), static_cast<size_t>(k));
    }
    i += k;
  }
  return codes;
}

bool CompileTemplate(const std::string& file, const std::string& text, CompiledTemplate& out,
                     Diagnostic& error) {
  // Clears whatever an earlier call left, as Encode appends to the section and line lists. After a
  // failure the output may be partly filled and the error holds the reason.
  out = CompiledTemplate{};
  out.file = file;
  Compiler c(file, out, error);
  return c.Run(text);
}

}  // namespace templc

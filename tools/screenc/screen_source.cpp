// Parser and checker of the screen source format: header lines, drawn layouts whose "_"
// runs are the fields, and field lists giving each run its name, type and area.
#include "tools/screenc/screen_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace screenc {

std::string Diagnostic::Text() const {
  return file + ":" + std::to_string(line) + ": error: " + message;
}

// "screens/w2.scr" gives "w2". The directory goes first, so a dot in a directory name is not taken
// for the start of the extension. Only the last extension is cut: "a.b.scr" gives "a.b".
std::string SourceStem(std::string_view file) {
  size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  size_t dot = file.find_last_of('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

namespace {

// Every such cell in a layout counts as part of a field, so the drawn text itself cannot contain
// an underscore.
constexpr char kFieldCell = '_';

// text is a view into the source handed to Parse and is valid only as long as that is. Numbers
// start at 1.
struct Line {
  int number;
  std::string_view text;
};

// A line end closes its line and opens no new one: "a\n" is one line, while "a\n\nb" is three, the
// middle one empty. A carriage return before the line end is dropped, so files with either kind of
// line end parse alike.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Used between screens and in field lists. Inside a layout it is not asked, because there every
// line is a row.
bool IsSkippable(std::string_view s) {
  s = Trim(s);
  return s.empty() || s.front() == '#';
}

// quoted tells the text "line" from the keyword line, and lets an empty text be a token, as a
// blank kind or group needs.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits on blanks; "..." is one token (no escapes: the texts never hold a quote).
bool Tokenize(std::string_view s, std::vector<Token>& out, std::string& why) {
  out.clear();
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    // A # starts a comment only where a token could start: in a#b it is part of the word, and
    // inside quotes it is text.
    if (s[i] == '#') break;
    if (s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string_view::npos) {
        why = "unterminated quoted text";
        return false;
      }
      out.push_back({std::string(s.substr(i + 1, close - i - 1)), true});
      // No blank is needed after the closing quote, so "A""B" gives two tokens.
      i = close + 1;
      continue;
    }
    // A bare word runs to the next blank and keeps any quote inside it, so code"W2" is one word
    // and not a key with its value.
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    out.push_back({std::string(s.substr(i, j - i)), false});
    i = j;
  }
  return true;
}

// The whole text must be the number: an empty text, "12x", "+5" and a value too big for int all
// give nullopt. "-5" is accepted, so callers check the range themselves.
std::optional<int> ToInt(std::string_view s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Blanks pass, tabs do not, and an empty text passes; callers that need some text test for that
// separately.
bool Printable(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) <= 126;
  });
}

// Field type names of the source; "tN" gives type N directly.
std::optional<int> ParseType(std::string_view s) {
  // std::less<> lets find take the string_view directly, without building a string for the lookup.
  static const std::map<std::string, int, std::less<>> names = {
      {"text", 0},  {"amount", 1},    {"date", 2},   {"datetext", 3}, {"check", 7},
      {"yesno", 8}, {"tors", 9},      {"number", 10}, {"cents", 12},
  };
  if (auto it = names.find(s); it != names.end()) return it->second;
  // dec1..dec9 give 11..19, so dec2 is 12, the same type as "cents". dec0 is refused.
  if (s.size() == 4 && s.substr(0, 3) == "dec" && s[3] >= '1' && s[3] <= '9') {
    return 10 + (s[3] - '0');
  }
  // Reached only when the table has no such name, so "text" and "tors" are not read as numbers.
  // "t12" gives 12; anything above 31 is refused.
  if (s.size() >= 2 && s[0] == 't') {
    auto v = ToInt(s.substr(1));
    if (v && *v >= 0 && *v <= 31) return v;
  }
  return std::nullopt;
}

// Decides here whether an area is a numeric index or string bytes. The emitter asks
// console::IsNumericType instead; the two must agree, or a field checked as one kind would get the
// constants of the other.
bool IsNumeric(int type) { return type == 1 || (type >= 10 && type <= 19); }

// The first character must be a letter; digits and underscores may follow. The "-" of a field
// without a name is taken out by the caller before this test.
bool ValidName(std::string_view s) {
  if (s.empty() || !std::islower(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::islower(static_cast<unsigned char>(c)) ||
           std::isdigit(static_cast<unsigned char>(c)) || c == '_';
  });
}

// The place of a field, either a run of underscores from the layout or an at= option. Rows and
// columns count from 0.
struct FieldRun {
  int row, column, width;
};

// A field-name pattern of a help line: "*" stands for any run of characters.
bool NameMatches(std::string_view pattern, std::string_view name) {
  // The pattern must cover the whole name. "row*_price" matches "row12_price" and also
  // "row_price", since the star may stand for nothing.
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // i runs up to and including name.size(), so a star can take the whole rest of the name;
    // without that last step a pattern ending in * would match nothing.
    for (size_t i = 0; i <= name.size(); ++i) {
      if (NameMatches(pattern.substr(1), name.substr(i))) return true;
    }
    return false;
  }
  return !name.empty() && pattern[0] == name[0] && NameMatches(pattern.substr(1), name.substr(1));
}

// One `help` line: the field it names (empty pattern: the field listed just before it) and
// its texts.
struct HelpLine {
  int line = 0;
  std::string pattern;
  std::string what, form_line, check;
};

// The longest authored help text; the help box wraps it to its width.
constexpr size_t kMaxHelpText = 300;

// Reads one source from top to bottom, with at_ as the cursor over lines_. For each screen
// ParseScreen runs ParseHeader, ParseLayout and ParseFields in that order, and each leaves at_
// behind what it has read; CheckFile then compares the screens with each other. A method that
// returns false has already written error_, and its callers return at once, so the first error is
// the one reported. Finished screens go straight into the caller's vector and stay there if a
// later one fails.
class FileParser {
 public:
  FileParser(std::string_view file, std::vector<ScreenSpec>& screens, Diagnostic& error)
      : file_(file), screens_(screens), error_(error) {}

  bool Parse(std::string_view text) {
    lines_ = SplitLines(text);
    // The vector may already hold screens of other sources; first marks where this file's begin,
    // both for the empty-file test and for CheckFile.
    size_t first = screens_.size();
    while (at_ < lines_.size()) {
      if (IsSkippable(lines_[at_].text)) {
        ++at_;
        continue;
      }
      if (!ParseScreen()) return false;
    }
    if (screens_.size() == first) return Fail(lines_.empty() ? 1 : lines_.back().number,
                                              "the file defines no screen");
    // Comes after the last screen is added, because CheckFile keeps pointers to fields inside
    // screens_ and a growing vector could move them.
    return CheckFile(first);
  }

 private:
  // The result is false in all cases, so a caller can report and leave in one statement.
  bool Fail(int line, std::string message) {
    error_ = {file_, line, std::move(message)};
    return false;
  }

  // After the index come pairs of key and value in any order, each key at most once. All keys but
  // buffer must be given.
  bool ParseHeader(const Line& line, ScreenSpec& s) {
    std::vector<Token> t;
    std::string why;
    if (!Tokenize(line.text, t, why)) return Fail(line.number, why);
    if (t.empty() || t[0].quoted || t[0].text != "screen") {
      return Fail(line.number, "expected \"screen INDEX code \\\"CODE\\\" ...\"");
    }
    if (t.size() < 2 || t[1].quoted || !ToInt(t[1].text)) {
      return Fail(line.number, "screen needs its table index (0..115) after \"screen\"");
    }
    s.index = *ToInt(t[1].text);
    if (s.index < 0 || s.index >= kScreenCount) {
      return Fail(line.number, "table index " + t[1].text + " is outside 0..115");
    }
    std::set<std::string> seen;
    // t[0] is "screen" and t[1] the index, so the pairs start at 2.
    for (size_t i = 2; i < t.size(); i += 2) {
      const std::string& key = t[i].text;
      if (t[i].quoted) return Fail(line.number, "expected a key, found \"" + key + "\"");
      if (i + 1 >= t.size()) return Fail(line.number, "key " + key + " has no value");
      // seen serves twice: here it finds a repeated key, and after the loop a missing one.
      if (!seen.insert(key).second) return Fail(line.number, "key " + key + " given twice");
      const Token& v = t[i + 1];
      // buffer is handled before the test for quotes because its value is a keyword and may stand
      // bare.
      if (key == "buffer") {
        if (v.text == kScreenBuffer.name) {
          s.buffer = kScreenBuffer;
        } else if (v.text == kPreparerBuffer.name) {
          s.buffer = kPreparerBuffer;
        } else {
          return Fail(line.number, "buffer must be screen or preparer");
        }
        continue;
      }
      if (!v.quoted) return Fail(line.number, "the value of " + key + " must be quoted");
      if (!Printable(v.text)) return Fail(line.number, key + " holds a character outside 32..126");
      if (key == "code") {
        // PackScreen gives the code five places in the menu line; a longer one would be cut there.
        if (v.text.empty() || v.text.size() > 5 || v.text.find(' ') != std::string::npos) {
          return Fail(line.number, "code must be 1 to 5 characters without blanks");
        }
        s.code = v.text;
      } else if (key == "kind") {
        static const std::string kinds = "HOSCP";
        // Blank is written as "" and not as " ", which is not in the list and is refused. It is
        // stored as ' ' so that the menu line keeps its positions.
        if (v.text.size() > 1 || (v.text.size() == 1 && kinds.find(v.text[0]) == std::string::npos)) {
          return Fail(line.number, "kind must be \"H\", \"O\", \"S\", \"C\", \"P\" or \"\" (blank)");
        }
        s.kind = v.text.empty() ? ' ' : v.text[0];
      } else if (key == "group") {
        static const std::string groups = "AWCEFT4S";
        if (v.text.size() > 1 || (v.text.size() == 1 && groups.find(v.text[0]) == std::string::npos)) {
          return Fail(line.number, "group must be one of A W C E F T 4 S or \"\" (blank)");
        }
        s.group = v.text.empty() ? ' ' : v.text[0];
      } else if (key == "id") {
        // With at most five characters, the sixth place of the padded id stays blank. An empty id
        // is allowed and marks a screen that stores no form.
        if (v.text.size() > 5) return Fail(line.number, "screen id is at most 5 characters");
        s.id = v.text;
      } else if (key == "title") {
        if (v.text.empty() || v.text.size() > static_cast<size_t>(kMaxTitle)) {
          return Fail(line.number, "title must be 1 to 35 characters");
        }
        s.title = v.text;
      } else {
        return Fail(line.number, "unknown key " + key);
      }
    }
    // The key must be present even where its value may be "", so a forgotten id or kind is not
    // taken for a blank one.
    for (const char* key : {"code", "kind", "group", "id", "title"}) {
      if (!seen.count(key)) return Fail(line.number, std::string("screen has no ") + key);
    }
    return true;
  }

  // Moves i itself. Passing at_ consumes the skipped lines; passing a copy only looks ahead.
  bool NextMeaningful(size_t& i) {
    while (i < lines_.size() && IsSkippable(lines_[i].text)) ++i;
    return i < lines_.size();
  }

  // Fills s.rows with the drawn text, field cells blanked, and runs with the places of the fields,
  // by row and then from left to right. ParseFields hands the runs out in that order.
  bool ParseLayout(ScreenSpec& s, std::vector<FieldRun>& runs) {
    if (!NextMeaningful(at_) || Trim(lines_[at_].text) != "layout") {
      return Fail(at_ < lines_.size() ? lines_[at_].number : lines_.back().number,
                  "expected \"layout\" after the screen line");
    }
    int layout_line = lines_[at_].number;
    ++at_;
    int row = 0;
    // Nothing is skipped in here: each line up to "end" is one row, so an empty row must still be
    // written as "|", and a blank line or a # line is an error.
    for (;; ++at_, ++row) {
      if (at_ >= lines_.size()) return Fail(layout_line, "layout has no \"end\"");
      const Line& line = lines_[at_];
      std::string_view text = line.text;
      // A row that shows the word end is written "|end", so it cannot be taken for the close of
      // the block.
      if (Trim(text) == "end") break;
      if (text.empty() || text[0] != '|') {
        return Fail(line.number, "a layout line starts with \"|\" (or the block ends with \"end\")");
      }
      if (row >= kLayoutRows) return Fail(line.number, "layout has more than 23 rows (0..22)");
      text.remove_prefix(1);
      // With the opening bar gone, 80 columns and a closing bar make 81 characters. Only a bar in
      // that place is a frame; elsewhere it is text of the screen.
      if (text.size() == 81 && text.back() == '|') text.remove_suffix(1);
      while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
      // Trailing blanks were cut first, so blanks beyond the last column do no harm.
      if (text.size() > 80) return Fail(line.number, "layout row is wider than 80 columns");
      for (size_t c = 0; c < text.size(); ++c) {
        unsigned char ch = static_cast<unsigned char>(text[c]);
        if (ch < 32 || ch > 126) {
          return Fail(line.number, "column " + std::to_string(c) +
                                       " holds a character outside 32..126 (a tab?)");
        }
      }
      std::string cells(text);
      if (row < kFirstFieldRow && cells.find(kFieldCell) != std::string::npos) {
        return Fail(line.number, "rows 0..2 hold no fields");
      }
      if ((row == 1 || row == 2) && !cells.empty()) {
        return Fail(line.number, "rows 1 and 2 are drawn by the painter; leave them blank");
      }
      // The -1 keeps at least one blank column between the title text and the version label.
      if (row == 0 && cells.size() > static_cast<size_t>(kVersionLabelColumn - 1)) {
        return Fail(line.number, "row 0 text reaches the version label at columns 71..79");
      }
      for (size_t c = 0; c < cells.size();) {
        if (cells[c] != kFieldCell) {
          ++c;
          continue;
        }
        // Each unbroken run of underscores is one field: in "Name ____" the run starts at column 5
        // and is 4 wide. The cells become blanks on the way, so the checks and the search for
        // labels see only text. Two fields that touch would be read as one and need a gap, or an
        // at= option.
        size_t end = c;
        while (end < cells.size() && cells[end] == kFieldCell) cells[end++] = ' ';
        runs.push_back({row, static_cast<int>(c), static_cast<int>(end - c)});
        c = end;
      }
      while (!cells.empty() && cells.back() == ' ') cells.pop_back();
      s.rows[row] = cells;
    }
    // At "end", row is the number of rows read, so a full layout ends with exactly kLayoutRows.
    if (row != kLayoutRows) {
      return Fail(lines_[at_].number, "layout has " + std::to_string(row) +
                                          " rows; a screen draws rows 0..22 (23 lines)");
    }
    // The rows follow "layout" without a gap, so row 0 is on the line after it.
    if (s.rows[0].empty()) return Fail(layout_line + 1, "row 0 carries the screen's title text");
    ++at_;
    return true;
  }

  // Fills all of f but its place. placed is set only by an at= option; without it the caller takes
  // the next run of the layout.
  bool ParseFieldLine(const Line& line, FieldSpec& f, std::optional<FieldRun>& placed) {
    std::vector<Token> t;
    std::string why;
    if (!Tokenize(line.text, t, why)) return Fail(line.number, why);
    if (t.size() < 3) return Fail(line.number, "a field line is: NAME TYPE AREA [options]");
    for (const Token& tok : t) {
      if (tok.quoted) return Fail(line.number, "field lines hold no quoted text");
    }
    f.line = line.number;
    // "-" leaves the name empty: the field gets no area constant, and NameFields makes its export
    // name from its label.
    if (t[0].text != "-") {
      if (!ValidName(t[0].text)) {
        return Fail(line.number, "field name \"" + t[0].text +
                                     "\" must be lower case letters, digits and _ (or -)");
      }
      f.name = t[0].text;
    }
    auto type = ParseType(t[1].text);
    if (!type) return Fail(line.number, "unknown field type \"" + t[1].text + "\"");
    f.type = *type;
    // AREA is N, or for string fields N..M (checked against the width).
    std::string_view area = t[2].text;
    std::optional<int> area_last;
    // "5..14" gives area 5 and area_last 14. The width is not known yet, so ParseFields compares
    // the two later.
    if (size_t dots = area.find(".."); dots != std::string_view::npos) {
      area_last = ToInt(area.substr(dots + 2));
      area = area.substr(0, dots);
      if (!area_last) return Fail(line.number, "bad area range \"" + t[2].text + "\"");
    }
    auto first = ToInt(area);
    if (!first) return Fail(line.number, "bad area index \"" + t[2].text + "\"");
    f.area = *first;
    // A field without an option is an entry field. Options are read from left to right and a later
    // one wins, so "display entry" ends as 1.
    f.entry_class = 1;
    for (size_t i = 3; i < t.size(); ++i) {
      const std::string& o = t[i].text;
      if (o == "entry") {
        f.entry_class = 1;
      } else if (o == "display") {
        f.entry_class = 0;
      } else if (o == "entry2") {
        // class= accepts 0..3. Any other value fails this condition and ends up as an unknown
        // option.
        f.entry_class = 2;
      } else if (o.rfind("class=", 0) == 0 && ToInt(o.substr(6)) && *ToInt(o.substr(6)) >= 0 &&
                 *ToInt(o.substr(6)) <= 3) {
        f.entry_class = *ToInt(o.substr(6));
      } else if (o == "upper") {
        f.upper_case = true;
      } else if (o == "required") {
        f.entry_required = true;
      } else if (o.rfind("special=", 0) == 0) {
        auto v = ToInt(o.substr(8));
        if (!v || *v < 1 || *v > 15) return Fail(line.number, "special must be 1..15");
        f.special = *v;
      } else if (o.rfind("at=", 0) == 0) {
        // at=ROW,COL,WIDTH: a field not drawn in the layout (it shares its place).
        std::string_view v = std::string_view(o).substr(3);
        // With a single comma c1 equals c2 and is refused here. With more than two, a comma is
        // left in the middle part and ToInt refuses that.
        size_t c1 = v.find(','), c2 = v.rfind(',');
        if (c1 == std::string_view::npos || c1 == c2) return Fail(line.number, "at=ROW,COL,WIDTH");
        auto r = ToInt(v.substr(0, c1)), c = ToInt(v.substr(c1 + 1, c2 - c1 - 1)),
             w = ToInt(v.substr(c2 + 1));
        if (!r || !c || !w) return Fail(line.number, "at=ROW,COL,WIDTH");
        // The numbers are taken as they are; CheckField tests them against the screen.
        placed = FieldRun{*r, *c, *w};
      } else {
        return Fail(line.number, "unknown field option \"" + o + "\"");
      }
    }
    if (area_last) {
      if (IsNumeric(f.type)) return Fail(line.number, "a numeric field's area is one index");
      pending_range_ = *area_last;
    } else {
      // The member outlives this field, so without the reset the range of an earlier field would
      // be compared with the width of this one.
      pending_range_.reset();
    }
    return true;
  }

  // help [PATTERN] "WHAT" [line "FORM LINE"] [check "RULE"]
  bool ParseHelpLine(const Line& line, HelpLine& h) {
    std::vector<Token> t;
    std::string why;
    if (!Tokenize(line.text, t, why)) return Fail(line.number, why);
    h.line = line.number;
    // t[0] is the word help, which the caller has already seen. A bare word after it is a pattern;
    // a quoted one is already the help text.
    size_t i = 1;
    if (i < t.size() && !t[i].quoted) {
      const std::string& p = t[i].text;
      bool ok = !p.empty() && std::all_of(p.begin(), p.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
               c == '_' || c == '*';
      });
      if (!ok) return Fail(line.number, "help names its fields by a name or a pattern with * (\"row*_price\")");
      h.pattern = p;
      ++i;
    }
    // The text may not be empty, so every accepted help line says at least what the field is.
    if (i >= t.size() || !t[i].quoted || t[i].text.empty()) {
      return Fail(line.number, "a help line is: help [PATTERN] \"WHAT\" [line \"FORM LINE\"] [check \"RULE\"]");
    }
    h.what = t[i++].text;
    std::set<std::string> seen;
    for (; i < t.size(); i += 2) {
      const std::string& key = t[i].text;
      if (t[i].quoted || (key != "line" && key != "check")) {
        return Fail(line.number, "help takes only line \"...\" and check \"...\" after its text");
      }
      if (i + 1 >= t.size() || !t[i + 1].quoted || t[i + 1].text.empty()) {
        return Fail(line.number, key + " needs a quoted text");
      }
      // seen holds the keys of this line only, so line and check may each come once, in either
      // order.
      if (!seen.insert(key).second) return Fail(line.number, key + " given twice");
      (key == "line" ? h.form_line : h.check) = t[i + 1].text;
    }
    // Checked together at the end, so the same limits hold for all three texts; one that was not
    // given is empty and passes.
    for (const std::string* text : {&h.what, &h.form_line, &h.check}) {
      if (!Printable(*text)) return Fail(line.number, "help text holds a character outside 32..126");
      if (text->size() > kMaxHelpText) {
        return Fail(line.number, "help text is longer than " + std::to_string(kMaxHelpText) + " characters");
      }
    }
    return true;
  }

  bool GiveHelp(FieldSpec& f, const HelpLine& h) {
    // Line numbers start at 1, so 0 means that the field has no help yet. A second help line for a
    // field is an error even if its text is the same.
    if (f.help_source_line != 0) {
      return Fail(h.line, "field " + (f.name.empty() ? std::string("at line ") + std::to_string(f.line) : f.name) +
                              " already has its help from line " + std::to_string(f.help_source_line));
    }
    f.help_what = h.what;
    f.help_line = h.form_line;
    f.help_check = h.check;
    f.help_source_line = h.line;
    return true;
  }

  // The help lines with a pattern, once the list is complete: each gives its text to every
  // named field it matches, and must match at least one.
  bool ResolveHelp(ScreenSpec& s, const std::vector<HelpLine>& patterns) {
    for (const HelpLine& h : patterns) {
      bool any = false;
      for (FieldSpec& f : s.fields) {
        // A field without a name can get help only from a line right after it. Two patterns that
        // match the same field end in the error of GiveHelp, so their order does not decide
        // anything. As the list is complete by now, a pattern may stand before the fields it
        // names.
        if (f.name.empty() || !NameMatches(h.pattern, f.name)) continue;
        if (!GiveHelp(f, h)) return false;
        any = true;
      }
      if (!any) return Fail(h.line, "help pattern " + h.pattern + " matches no field of this screen");
    }
    return true;
  }

  bool ParseFields(ScreenSpec& s, const std::vector<FieldRun>& runs) {
    // Looks ahead with a copy, so for a screen of text only, without a fields list, at_ stays
    // where the layout ended.
    size_t i = at_;
    if (!NextMeaningful(i) || Trim(lines_[i].text) != "fields") {
      if (!runs.empty()) {
        return Fail(s.line, "the layout draws " + std::to_string(runs.size()) +
                                " fields but the screen has no \"fields\" list");
      }
      return true;
    }
    at_ = i + 1;
    int fields_line = lines_[i].number;
    // The next drawn run to hand out. Fields with at= take none, so they can stand anywhere in the
    // list without shifting the others.
    size_t next_run = 0;
    std::vector<HelpLine> patterns;
    for (;; ++at_) {
      if (at_ >= lines_.size()) return Fail(fields_line, "fields list has no \"end\"");
      const Line& line = lines_[at_];
      if (IsSkippable(line.text)) continue;
      if (Trim(line.text) == "end") break;
      // This test comes before the field lines, so label cannot be used as a field name, and in
      // the same way neither can help.
      if (std::string_view t = Trim(line.text); t == "label" || t.rfind("label ", 0) == 0) {
        // label "TEXT": the label of the field just listed, in place of what its row shows.
        std::vector<Token> tokens;
        std::string why;
        if (!Tokenize(line.text, tokens, why)) return Fail(line.number, why);
        // An empty text is refused because an empty label_line means that the field has no label
        // line.
        if (tokens.size() != 2 || !tokens[1].quoted || tokens[1].text.empty() || !Printable(tokens[1].text)) {
          return Fail(line.number, "a label line is: label \"TEXT\" (printable characters), after its field");
        }
        if (s.fields.empty()) return Fail(line.number, "a label line follows the field it names");
        if (!s.fields.back().label_line.empty()) return Fail(line.number, "the field has its label line already");
        s.fields.back().label_line = tokens[1].text;
        continue;
      }
      if (std::string_view t = Trim(line.text); t == "help" || t.rfind("help ", 0) == 0) {
        HelpLine h;
        if (!ParseHelpLine(line, h)) return false;
        if (!h.pattern.empty()) {
          patterns.push_back(h);
        } else if (s.fields.empty()) {
          return Fail(line.number, "a help line without a pattern follows the field it explains");
        } else if (!GiveHelp(s.fields.back(), h)) {
          return false;
        }
        continue;
      }
      FieldSpec f;
      std::optional<FieldRun> placed;
      if (!ParseFieldLine(line, f, placed)) return false;
      FieldRun where;
      if (placed) {
        where = *placed;
      } else {
        // Fields are matched to the drawing by order alone: the first line without at= takes the
        // first run, and so on.
        if (next_run >= runs.size()) {
          return Fail(line.number, "more fields listed than the layout draws (" +
                                       std::to_string(runs.size()) + ")");
        }
        where = runs[next_run++];
      }
      f.row = where.row;
      f.column = where.column;
      f.width = where.width;
      // The range counts both ends: 5..14 holds 14 - 5 + 1 = 10 bytes, so the field must be 10
      // wide.
      if (pending_range_ && *pending_range_ - f.area + 1 != f.width) {
        return Fail(line.number, "area range holds " + std::to_string(*pending_range_ - f.area + 1) +
                                     " bytes but the field is " + std::to_string(f.width) + " wide");
      }
      // Runs before the field is added, so it is compared with the fields listed before it and not
      // with itself.
      if (!CheckField(s, f)) return false;
      s.fields.push_back(f);
    }
    // The opposite case of the test above: some drawn runs were left without a line in the list.
    if (next_run != runs.size()) {
      return Fail(lines_[at_].number, "the layout draws " + std::to_string(runs.size()) +
                                          " fields but the list gives " +
                                          std::to_string(next_run));
    }
    // The field count is stored in one byte of the text block.
    if (s.fields.size() > 255) return Fail(fields_line, "more than 255 fields");
    ++at_;
    // Both steps need the complete list. A label depends on the other fields of the row and on
    // which rows hold fields, and those may be listed later.
    return ResolveHelp(s, patterns) && NameFields(s);
  }

  // Each field's label, and its export name: the source name, or one made from the label
  // (CheckFile sees that they are unique on their screen).
  bool NameFields(ScreenSpec& s) {
    for (size_t i = 0; i < s.fields.size(); ++i) {
      FieldSpec& f = s.fields[i];
      f.label = f.label_line.empty() ? FieldLabel(s, i) : f.label_line;
      f.export_name = f.name.empty() ? FieldNameFromLabel(f.label) : f.name;
      // A label without letters or digits, such as "$", gives an empty name, and the export would
      // have no key for the field.
      if (f.export_name.empty()) {
        return Fail(f.line, "the field has no label to make its name from; give it a name");
      }
    }
    return true;
  }

  // The export keys a screen's fields by their export names: one name, one field.
  bool CheckExportNames(const ScreenSpec& s) {
    // A name may come back on another screen of the file but not on the same one. Two unnamed
    // fields both labelled "Total" would both become "total" and are refused here.
    std::map<std::string, int> line_of;
    for (const FieldSpec& f : s.fields) {
      auto [it, fresh] = line_of.emplace(f.export_name, f.line);
      if (!fresh) {
        return Fail(f.line, "field name " + f.export_name + (f.name.empty() ? " (made from the label)" : "") +
                                " is also the name of the field at line " + std::to_string(it->second) +
                                " of this screen; give the field a name of its own");
      }
    }
    return true;
  }

  // The place is tested first, because the later checks use f.row as an index into s.rows.
  bool CheckField(const ScreenSpec& s, const FieldSpec& f) {
    const int line = f.line;
    if (f.row < kFirstFieldRow || f.row >= kLayoutRows) return Fail(line, "field row must be 3..22");
    if (f.width < 1 || f.column < 0 || f.column + f.width > 80) {
      return Fail(line, "field lies outside columns 0..79");
    }
    if (IsNumeric(f.type)) {
      // A numeric field shows a sign in the cell after its digits.
      if (f.column + f.width >= 80) return Fail(line, "a numeric field needs a sign column inside the screen");
      const std::string& r = s.rows[f.row];
      size_t sign = static_cast<size_t>(f.column + f.width);
      // Rows are stored without trailing blanks, so a cell beyond the end of the row is blank.
      if (sign < r.size() && r[sign] != ' ') {
        return Fail(line, "the cell after a numeric field holds its sign and must be blank");
      }
      // Numeric indexes count from 0 and must be below numeric_slots. String bytes count from 1,
      // so a field at byte 1 with width 10 ends at byte 10, and string_bytes itself is still
      // allowed.
      if (f.area < 0 || f.area >= s.buffer.numeric_slots) {
        return Fail(line, "numeric index " + std::to_string(f.area) + " is outside 0.." +
                              std::to_string(s.buffer.numeric_slots - 1) + " of the " +
                              s.buffer.name + " buffer");
      }
    } else if (f.area < 1 || f.area + f.width - 1 > s.buffer.string_bytes) {
      return Fail(line, "string bytes " + std::to_string(f.area) + ".." +
                            std::to_string(f.area + f.width - 1) + " are outside 1.." +
                            std::to_string(s.buffer.string_bytes) + " of the " + s.buffer.name +
                            " buffer");
    }
    for (const FieldSpec& g : s.fields) {
      // The sign cell belongs to a numeric field: one at column 10 with width 5 covers 10..15, and
      // the next field may start at 16. The ends are exclusive, so fields may touch.
      int gend = g.column + g.width + (IsNumeric(g.type) ? 1 : 0);
      int fend = f.column + f.width + (IsNumeric(f.type) ? 1 : 0);
      if (g.row == f.row && f.column < gend && g.column < fend) {
        return Fail(line, "field overlaps the field listed at line " + std::to_string(g.line));
      }
    }
    // The cells of drawn fields are blank by now and pass; this stops an at= field from being laid
    // over text.
    const std::string& r = s.rows[f.row];
    for (int c = f.column; c < f.column + f.width && c < static_cast<int>(r.size()); ++c) {
      if (r[c] != ' ') return Fail(line, "field covers layout text");
    }
    return true;
  }

  // at_ must stand on a line that is neither blank nor a comment. The screen is added to the list
  // only when it is complete.
  bool ParseScreen() {
    ScreenSpec s;
    s.file = file_;
    s.line = lines_[at_].number;
    if (!ParseHeader(lines_[at_], s)) return false;
    ++at_;
    std::vector<FieldRun> runs;
    if (!ParseLayout(s, runs)) return false;
    if (!ParseFields(s, runs)) return false;
    // Looks ahead with a copy, so that a stray line after a screen is reported here as such and
    // not as a bad header.
    size_t i = at_;
    if (NextMeaningful(i) && Trim(lines_[i].text).rfind("screen", 0) != 0) {
      return Fail(lines_[i].number, "expected the next \"screen\" line");
    }
    screens_.push_back(std::move(s));
    return true;
  }

  // One stored form per file: one screen id, and one meaning for each area name, and no
  // two names for one area.
  bool CheckFile(size_t first) {
    // by_name holds the first field of each name, all holds every area once. The pointers stay
    // valid because screens_ does not grow in here.
    std::map<std::string, const FieldSpec*> by_name;
    std::vector<const FieldSpec*> all;
    for (size_t i = first; i < screens_.size(); ++i) {
      const ScreenSpec& s = screens_[i];
      if (s.id != screens_[first].id) {
        return Fail(s.line, "screen id \"" + s.id + "\" differs from \"" + screens_[first].id +
                                "\" of this file's first screen; one file holds one stored form");
      }
      if (s.buffer.name != screens_[first].buffer.name) {
        return Fail(s.line, "all screens of a file use one buffer");
      }
      for (const FieldSpec& f : s.fields) {
        if (!f.name.empty()) {
          auto [it, inserted] = by_name.emplace(f.name, &f);
          const FieldSpec& g = *it->second;
          // A name may be used on several screens, but it must then mean the same storage: the
          // same area, the same kind and, for strings, the same width. The area header relies on
          // this when it writes one constant per name.
          if (!inserted && (g.area != f.area || IsNumeric(g.type) != IsNumeric(f.type) ||
                            (!IsNumeric(f.type) && g.width != f.width))) {
            return Fail(f.line, "field " + f.name + " has another area than at line " +
                                    std::to_string(g.line));
          }
          // A repeated name has just been compared with its first use, whose area is already in
          // all, so the overlap test is not needed again.
          if (!inserted) continue;
        }
        for (const FieldSpec* g : all) {
          // Numeric indexes and string bytes are counted separately, so numeric index 5 and string
          // byte 5 do not collide.
          if (IsNumeric(g->type) != IsNumeric(f.type)) continue;
          bool overlap = IsNumeric(f.type)
                             ? g->area == f.area
                             : f.area < g->area + g->width && g->area < f.area + f.width;
          // A field without a name cannot share its area with anything, not even with another
          // unnamed field on a different screen of the file.
          if (overlap && (f.name.empty() || f.name != g->name)) {
            return Fail(f.line, "area of field " + (f.name.empty() ? "-" : f.name) +
                                    " overlaps field " + (g->name.empty() ? "-" : g->name) +
                                    " at line " + std::to_string(g->line));
          }
        }
        all.push_back(&f);
      }
    }
    for (size_t i = first; i < screens_.size(); ++i) {
      if (!CheckExportNames(screens_[i])) return false;
    }
    return true;
  }

  std::string file_;
  std::vector<ScreenSpec>& screens_;
  Diagnostic& error_;
  std::vector<Line> lines_;
  // Index in lines_ of the next line to read, from 0; the number inside the Line is the one for
  // messages.
  size_t at_ = 0;
  // The last byte of an area range, handed from ParseFieldLine to ParseFields, which reads it
  // right after the call.
  std::optional<int> pending_range_;
};

// The layout text of row between columns from and to, without blanks at its ends and
// leader dots at its end, and with runs of blanks made one.
std::string CleanText(const std::string& row, int from, int to) {
  // Column to is not included, and both ends may lie outside the row. "  Wages  paid ....."
  // becomes "Wages paid": leading blanks are skipped, the double blank becomes one, and dots and
  // blanks are taken off the end, so a closing full stop goes too.
  std::string out;
  for (int c = std::max(from, 0); c < to && c < static_cast<int>(row.size()); ++c) {
    if (row[c] == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += row[c];
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}

// The column where the field's cells and its sign cell end.
int FieldEnd(const FieldSpec& f) { return f.column + f.width + (IsNumeric(f.type) ? 1 : 0); }

// The heading above a field: on the nearest row above it that holds no field and has text
// over the field's columns, the words over those columns, and the words that follow them
// after a single blank as long as they start within three columns of the field's end (a
// heading of several words over a narrow column). A row of one long text is a sentence of
// the screen, not a row of headings: a field below it has no heading.
std::string ColumnHeading(const ScreenSpec& s, const FieldSpec& f) {
  constexpr size_t kLongestHeadingRow = 30;
  // Searches upwards and stops at the first row that may hold fields, because the rows above it
  // carry the title or are left to the painter.
  for (int r = f.row - 1; r >= kFirstFieldRow; --r) {
    bool has_field = std::any_of(s.fields.begin(), s.fields.end(), [r](const FieldSpec& g) { return g.row == r; });
    // A row with fields is part of the same table, so the search goes on above it to reach the
    // heading of the whole column.
    if (has_field) continue;
    const std::string& row = s.rows[r];
    size_t start = row.find_first_not_of(' ');
    // No two blanks in a row after the first character, and more than 30 characters, make the row
    // a sentence. The search ends there and does not go on to rows further up.
    if (start != std::string::npos && row.find("  ", start) == std::string::npos &&
        row.size() - start > kLongestHeadingRow) {
      return "";
    }
    // Answers false for columns outside the row, so the loops below can run past either end.
    auto text = [&](int c) { return c >= 0 && c < static_cast<int>(row.size()) && row[c] != ' '; };
    int first = -1, last = -1;
    for (int c = f.column; c < FieldEnd(f); ++c) {
      if (!text(c)) continue;
      if (first < 0) first = c;
      last = c;
    }
    // Text elsewhere in the row does not count; with none over the field's cells, sign cell
    // included, the search moves one row up.
    if (first < 0) continue;
    while (text(first - 1)) --first;
    while (text(last + 1) || (text(last + 2) && last + 2 <= FieldEnd(f) + 3)) ++last;
    // first and last now cover whole words. For a text field on columns 10..13 under "Date paid"
    // at 10..18, last starts at 13; the blank at 14 is crossed because "paid" starts at 15, within
    // 14 + 3, and last then runs on to 18.
    return CleanText(row, first, last + 1);
  }
  return "";
}

}  // namespace

// Tries the text between the previous field of the row and this one. If there is none, it joins
// the text at the left of the row with the heading above: a second amount in the row "Wages" under
// the heading "Spouse" is labelled "Wages (Spouse)". The result may be empty. It reads all fields
// of the screen, so the list must be complete.
std::string FieldLabel(const ScreenSpec& s, size_t index) {
  const FieldSpec& f = s.fields[index];
  const std::string& row = s.rows[f.row];
  int from = 0;
  const FieldSpec* leftmost = &f;
  for (const FieldSpec& g : s.fields) {
    // Only fields further left count; the test on the column also leaves out f itself.
    if (g.row != f.row || g.column >= f.column) continue;
    // Ends at the closest field on the left, sign cell included, whatever the order in which the
    // fields are listed.
    from = std::max(from, FieldEnd(g));
    if (g.column < leftmost->column) leftmost = &g;
  }
  std::string own = CleanText(row, from, f.column);
  if (!own.empty()) return own;
  // For the leftmost field, the text at the left of the row is its own text, which was just found
  // to be empty.
  std::string row_label = leftmost == &f ? "" : CleanText(row, 0, leftmost->column);
  std::string heading = ColumnHeading(s, f);
  if (row_label.empty()) return heading;
  return heading.empty() ? row_label : row_label + " (" + heading + ")";
}

// Makes a name that keeps to the rules of ValidName: "Spouse's wages" gives "spouses_wages", and
// "1a. Total" gives "line1a_total". Gives an empty name when the label has no letter or digit.
std::string FieldNameFromLabel(std::string_view label) {
  constexpr size_t kMaxName = 32;
  // The last element is the word being built. Starting with one empty word means that back() has
  // something to return from the first character on.
  std::vector<std::string> words(1);
  for (char c : label) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (c == '\'' && !words.back().empty()) {
      // "Spouse's" is one word
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  // Left over when the label is empty or ends in a separator. Once it is gone no word is empty, so
  // w[0] below exists.
  if (words.back().empty()) words.pop_back();
  std::string name;
  for (const std::string& w : words) {
    std::string next = name.empty() ? (std::isdigit(static_cast<unsigned char>(w[0])) ? "line" + w : w) : name + "_" + w;
    // Words are added whole or not at all. Only a first word longer than 32 characters is cut,
    // since the name would otherwise be empty.
    if (next.size() > kMaxName && !name.empty()) break;
    name = next.substr(0, kMaxName);
  }
  return name;
}

// Adds the screens of one source to those already in the vector. The parser's views into text end
// with this call; what stays in the screens is copied.
bool ParseScreenSource(std::string_view file, std::string_view text,
                       std::vector<ScreenSpec>& screens, Diagnostic& error) {
  FileParser parser(file, screens, error);
  return parser.Parse(text);
}

// Call it once, after all sources are parsed: it sorts screens into table order, which EmitAll
// needs, and then checks the set as a whole.
bool CheckScreenSet(std::vector<ScreenSpec>& screens, Diagnostic& error) {
  std::stable_sort(screens.begin(), screens.end(),
                   [](const ScreenSpec& a, const ScreenSpec& b) { return a.index < b.index; });
  std::map<std::string, const ScreenSpec*> codes;
  std::map<std::string, std::string> id_file;
  for (size_t i = 0; i < screens.size(); ++i) {
    const ScreenSpec& s = screens[i];
    // Sorting has put equal indexes side by side. The sort is stable, so the error is reported at
    // the screen read later and points to the one read earlier.
    if (i > 0 && screens[i - 1].index == s.index) {
      error = {s.file, s.line, "table index " + std::to_string(s.index) + " is also used at " +
                                   screens[i - 1].file + ":" + std::to_string(screens[i - 1].line)};
      return false;
    }
    auto [it, inserted] = codes.emplace(s.code, &s);
    if (!inserted) {
      error = {s.file, s.line, "code \"" + s.code + "\" is also used at " + it->second->file +
                                   ":" + std::to_string(it->second->line)};
      return false;
    }
    // Screens that store no form have an empty id in common, and they may come from different
    // files.
    if (!s.id.empty()) {
      auto [jt, fresh] = id_file.emplace(s.id, s.file);
      if (!fresh && jt->second != s.file) {
        error = {s.file, s.line, "screen id \"" + s.id + "\" is also stored in " + jt->second +
                                     "; one stored form lives in one file"};
        return false;
      }
    }
  }
  // Duplicates are already ruled out, so in a full set position and index are equal. With indexes
  // 0, 1 and 3, position 2 holds 3 and the error names 2, the first gap.
  for (int want = 0; want < kScreenCount; ++want) {
    if (want >= static_cast<int>(screens.size()) || screens[want].index != want) {
      error = {screens.empty() ? "screens" : screens.back().file, 0,
               "no screen has table index " + std::to_string(want)};
      return false;
    }
  }
  return true;
}

}  // namespace screenc

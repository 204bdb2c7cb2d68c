// The field help box; see field_help.h. The sentences on what to type and on the limits are
// made from the same pictures and limits the field editor uses (NumberPicture, ParseNumber's
// nine digits, the type checks of CheckEntry).
#include "console/field_help.h"

#include <algorithm>

#include "console/fields.h"
#include "console/keyboard.h"
#include "console/picture.h"
#include "console/video.h"
#include "console/window.h"

namespace console {
namespace {

// ParseNumber refuses more than nine typed digits, decimals included.
constexpr int kMostTypedDigits = 9;

FieldHelpSource g_source = nullptr;

int Decimals(int type) { return type >= 11 && type <= 19 ? type - 10 : 0; }

int32_t PowerOfTen(int n) {
  int32_t v = 1;
  for (int i = 0; i < n; ++i) v *= 10;
  return v;
}

// value (times 10^decimals) written as typed: digits, a point and the decimals.
std::string Plain(int32_t value, int decimals) {
  std::string digits = std::to_string(value);
  if (decimals == 0) return digits;
  if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, static_cast<size_t>(decimals + 1 - digits.size()), '0');
  digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  return digits;
}

std::string Trimmed(std::string s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Words of text, wrapped to width; the first line starts with lead, the others with as many
// blanks. A word longer than a line is cut where the line ends.
void Wrap(std::vector<std::string>& out, std::string_view lead, std::string_view text, int width) {
  const std::string indent(lead.size(), ' ');
  std::string line(lead);
  bool has_word = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t j = std::min(text.find(' ', i), text.size());
    std::string_view word = text.substr(i, j - i);
    i = j;
    while (static_cast<int>(indent.size() + word.size()) > width) {
      if (has_word) {
        out.push_back(line);
        line = indent;
        has_word = false;
      }
      const size_t room = static_cast<size_t>(std::max(1, width - static_cast<int>(line.size())));
      out.push_back(line + std::string(word.substr(0, room)));
      line = indent;
      word.remove_prefix(room);
    }
    if (word.empty()) continue;
    if (has_word && static_cast<int>(line.size() + 1 + word.size()) > width) {
      out.push_back(line);
      line = indent;
      has_word = false;
    }
    if (has_word) line += ' ';
    line += word;
    has_word = true;
  }
  if (has_word) out.push_back(line);
}

}  // namespace

NumberLimits NumberLimitsOf(int type, int width) {
  NumberLimits l;
  l.decimals = Decimals(type);
  // The digit places of the field's picture before and after its point; a picture cut so
  // narrow that it lost its point keeps decimal places only.
  const std::string pic = NumberPicture(type, width);
  const size_t point = pic.find('.');
  int before = 0, after = 0;
  for (size_t i = 0; i < pic.size(); ++i) {
    if (pic[i] != '#' && pic[i] != '0') continue;
    const bool decimal = point != std::string::npos ? i > point : l.decimals > 0;
    (decimal ? after : before) += 1;
  }
  l.whole_digits = std::max(0, std::min(before, kMostTypedDigits - l.decimals));
  l.largest = PowerOfTen(l.whole_digits + std::min(after, l.decimals)) - 1;
  return l;
}

std::string EntryHowTo(const FieldDesc& d) {
  if (IsNumericType(d.type)) {
    const int dec = Decimals(d.type);
    const std::string example = Plain(PowerOfTen(dec) * 1234 + 56 % PowerOfTen(dec), dec);
    std::string s = dec == 0 ? "a whole amount, as 1234 or 1,234"
                    : dec == 2 ? "dollars and cents, as " + example
                               : "a number with " + Plural(dec, "decimal", "decimals") + ", as " + example;
    return s + "; a minus sign before or after for a negative amount";
  }
  switch (d.type) {
    case kTypeDate:
      return std::string("a date as month/day/year, as 12/31/91 or 123191") +
             (d.entry_required ? "" : "; blank clears it");
    case kTypeDateOrText:
      return "a date as month/day/year, as 12/31/91 or 123191, or a word such as VARIOUS";
    case kTypeMonths:
      return "a number of months";
    case kTypeSsn:
      return "the nine digits of the social security number, grouped as you like";
    case kTypeCheck:
      return "X (or 1) to mark the box, or a blank to clear it";
    case kTypeYesNo:
      return "Y (or 1) for yes, N (or 2) for no, or a blank";
    case kTypeTaxpayerOrSpouse:
      return "T for the taxpayer or S for the spouse, or a blank";
    default:
      return TakesUpperCase(d) ? "text; letters are kept as capitals" : "text";
  }
}

std::string EntryLimits(const FieldDesc& d) {
  std::string s;
  if (IsNumericType(d.type)) {
    const NumberLimits l = NumberLimitsOf(d.type, d.width);
    const std::string largest = Trimmed(FormatPicture(NumberPicture(d.type, d.width), l.largest));
    s = Plural(l.whole_digits, "digit", "digits") + (l.decimals ? " and " + Plural(l.decimals, "decimal", "decimals") : "") +
        " at most, from -" + largest + " to " + largest +
        (l.decimals ? "; more decimals are refused, not rounded" : "; no decimals");
  } else {
    switch (d.type) {
      case kTypeDate:
        s = "a real date: month 1 to 12, the day within its month (February 29 only in a year "
            "divisible by 4), year 00 to 99";
        break;
      case kTypeDateOrText:
        s = "a 5- or 6-digit number or a text with \"/\" must be a real date; other text (at most " +
            Plural(d.width, "character", "characters") + ") is kept as typed";
        break;
      case kTypeMonths:
        s = "0 to 12";
        break;
      case kTypeSsn:
        s = "exactly nine digits; kept as 123-45-6789";
        break;
      case kTypeCheck:
      case kTypeYesNo:
      case kTypeTaxpayerOrSpouse:
        s = "one character; any other character is refused";
        break;
      default:
        s = "at most " + Plural(d.width, "character", "characters");
        break;
    }
  }
  if (d.entry_required) s += "; it may not be left blank";
  return s;
}

std::vector<std::string> FieldHelpLines(const FieldDesc& d, const FieldHelpText& t, int width) {
  std::vector<std::string> out;
  const bool entry = (d.entry_class & kEntryClassMask) != 0;
  if (!entry) {
    std::string what = t.what.empty() ? std::string("shown here, not typed") : std::string(t.what);
    Wrap(out, "Computed: ", what, width);
    if (!t.line.empty()) Wrap(out, "Form line: ", t.line, width);
    return out;
  }
  if (!t.what.empty()) Wrap(out, "What: ", t.what, width);
  if (!t.line.empty()) Wrap(out, "Form line: ", t.line, width);
  Wrap(out, "Type: ", EntryHowTo(d), width);
  Wrap(out, "Limits: ", EntryLimits(d), width);
  if (d.special != 0) {
    Wrap(out, "Checked: ", t.check.empty() ? std::string_view("by the screen when entered") : t.check, width);
  }
  return out;
}

HelpBoxPlace PlaceFieldHelp(const FieldDesc& d, const std::vector<std::string>& lines) {
  constexpr int kTop = 3, kBottom = 22;
  int longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, static_cast<int>(l.size()));
  // The frame carries the field's label on top and the closing hint at the bottom.
  longest = std::max(longest, 26);
  const int w = std::min(longest + 4, kCols);
  const int h = std::min(static_cast<int>(lines.size()) + 2, kBottom - kTop + 1);
  HelpBoxPlace p;
  p.left = (kCols - w) / 2;
  p.right = p.left + w - 1;
  if (d.row + 1 + h - 1 <= kBottom) {
    p.top = d.row + 1;
  } else if (d.row - h >= kTop) {
    p.top = d.row - h;
  } else {
    p.top = kTop + (kBottom - kTop + 1 - h) / 2;
  }
  p.bottom = p.top + h - 1;
  return p;
}

void ShowFieldHelp(const FieldDesc& d, const FieldHelpText& t) {
  const std::vector<std::string> lines = FieldHelpLines(d, t, kFieldHelpWidth);
  const HelpBoxPlace p = PlaceFieldHelp(d, lines);
  std::string title = " " + std::string(t.label.empty() ? std::string_view("Help") : t.label) + " ";
  if (static_cast<int>(title.size()) > p.right - p.left - 3) title.resize(static_cast<size_t>(p.right - p.left - 3));
  ConsoleState& c = Con();
  const int col = c.col, row = c.row, hw_col = c.hw_col, hw_row = c.hw_row;
  const uint8_t colour = c.text_colour;
  const uint16_t shape = c.cursor_shape;
  Window box;
  OpenWindow(box, p.left, p.top, p.right, p.bottom);
  const uint8_t attr = Colour(kColourKeyBar);
  FillWindow(box, true, attr & 0x0F, attr >> 4, ' ');
  DrawBoxChars(p.left, p.top, p.right, p.bottom, kBoxStyles[0], attr);
  WindowText(box, 2, 0, attr, title);
  const int inner = p.bottom - p.top - 1;
  for (int j = 0; j < inner && j < static_cast<int>(lines.size()); ++j) {
    WindowText(box, 2, j + 1, attr, lines[static_cast<size_t>(j)]);
  }
  const std::string_view hint = " Any key closes this box ";
  WindowText(box, p.right - p.left - 1 - static_cast<int>(hint.size()), p.bottom - p.top, attr, hint);
  HideCursor();
  const std::string outer = c.waiting_text;
  c.waiting_text = "Help";
  GetKey();
  c.waiting_text = outer;
  RestoreWindow(box);
  SetCursorShape(shape);
  c.col = col;
  c.row = row;
  c.hw_col = hw_col;
  c.hw_row = hw_row;
  c.text_colour = colour;
}

void SetFieldHelpSource(FieldHelpSource source) { g_source = source; }

bool ShowCurrentFieldHelp() {
  const FieldState& f = Fields();
  const int n = f.cur.number;
  if (!g_source || !f.table || n < 1 || n > f.field_count) return false;
  FieldHelpText text;
  if (!g_source(f.table, n, &text)) return false;
  const FieldDesc d = DecodeFieldDesc(f.table + kFieldDescSize * static_cast<size_t>(n - 1));
  ShowFieldHelp(d, text);
  return true;
}

}  // namespace console

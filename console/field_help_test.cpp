// The field help: the limits it states hold for the field editor's own parsing and pictures,
// its text follows the descriptor, and the box (Shift-F1 inside a field edit) leaves the
// screen, the cursor and the edit under way as they were.
#include "console/field_help.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/fields.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/video.h"

namespace console {
namespace {

// value (times 10^d) as a user would type it, without commas, and without a zero before the
// point (ParseNumber counts every digit typed).
std::string Typed(int64_t value, int d) {
  std::string s = std::to_string(value);
  if (d == 0) return s;
  if (static_cast<int>(s.size()) < d) s.insert(0, static_cast<size_t>(d) - s.size(), '0');
  s.insert(s.size() - static_cast<size_t>(d), ".");
  return s;
}

// Whether the editor takes text in a numeric field of this type and width: ParseNumber
// without an error and the picture without overflow, as EditField checks them.
bool EditorTakes(int type, int width, const std::string& text, int32_t* value = nullptr) {
  FieldState& f = Fields();
  f.error_message.clear();
  const int d = type >= 11 ? type - 10 : 0;
  const int32_t v = ParseNumber(text, d);
  if (!f.error_message.empty()) return false;
  bool overflow = false;
  FormatPicture(NumberPicture(type, width), v, &overflow);
  if (value) *value = v;
  return !overflow;
}

TEST(FieldHelpLimits, TheLargestStatedIsTakenAndOneMoreIsRefused) {
  ResetFields();
  for (int type : {1, 10, 11, 12, 13, 15, 19}) {
    for (int width = 1; width <= 16; ++width) {
      const NumberLimits l = NumberLimitsOf(type, width);
      const std::string what = "type " + std::to_string(type) + " width " + std::to_string(width);
      int32_t got = 0;
      EXPECT_TRUE(EditorTakes(type, width, Typed(l.largest, l.decimals), &got)) << what;
      EXPECT_EQ(got, l.largest) << what;
      EXPECT_TRUE(EditorTakes(type, width, "-" + Typed(l.largest, l.decimals))) << what;
      // One more unit needs a digit more than the field takes.
      EXPECT_FALSE(EditorTakes(type, width, Typed(int64_t{l.largest} + 1, l.decimals))) << what;
      // One decimal more than the field has is refused, not rounded.
      EXPECT_FALSE(EditorTakes(type, width, "1." + std::string(static_cast<size_t>(l.decimals) + 1, '1'))) << what;
      // The largest, typed with its sign, fits the characters the edit line has.
      if (l.whole_digits > 0) {
        EXPECT_LE(static_cast<int>(Typed(l.largest, l.decimals).size()) + 1, width + 1) << what;
      }
    }
  }
}

TEST(FieldHelpText, SaysWhatEachTypeTakesAndItsLimits) {
  struct Case {
    FieldDesc d;
    const char* how;     // a part of "Type:"
    const char* limits;  // a part of "Limits:"
  };
  auto desc = [](int type, int width, bool upper = false, bool required = false) {
    FieldDesc d;
    d.type = type;
    d.width = width;
    d.upper_case = upper;
    d.entry_required = required;
    d.entry_class = 1;
    d.row = 5;
    return d;
  };
  const Case cases[] = {
      {desc(kTypeAmount, 11), "whole amount", "9 digits at most, from -999,999,999 to 999,999,999; no decimals"},
      {desc(kTypeAmount, 9), "whole amount", "7 digits at most, from -9,999,999 to 9,999,999;"},
      {desc(kTypeCents, 12), "dollars and cents, as 1234.56", "7 digits and 2 decimals at most"},
      {desc(kTypeCents, 14), "minus sign", "to 9,999,999.99; more decimals are refused, not rounded"},
      {desc(kTypeNumber, 2), "minus sign", "2 digits at most, from -99 to 99"}, {desc(13, 9), "3 decimals, as 1234.056", "4 digits and 3 decimals at most, from -9,999.999 to 9,999.999"},
      {desc(kTypeText, 35), "text", "at most 35 characters"},
      {desc(kTypeText, 6, true), "capitals", "at most 6 characters"},
      {desc(kTypeDate, 8), "blank clears it", "February 29 only"},
      {desc(kTypeDate, 8, false, true), "12/31/91", "may not be left blank"},
      {desc(kTypeDateOrText, 8), "VARIOUS", "at most 8 characters"},
      {desc(kTypeCheck, 1), "X (or 1)", "any other character is refused"},
      {desc(kTypeYesNo, 1), "N (or 2)", "one character"},
      {desc(kTypeTaxpayerOrSpouse, 1), "S for the spouse", "one character"},
      {desc(kTypeMonths, 2), "months", "0 to 12"},
      {desc(kTypeSsn, 11), "nine digits", "123-45-6789"},
  };
  for (const Case& c : cases) {
    const std::string how = EntryHowTo(c.d), limits = EntryLimits(c.d);
    EXPECT_NE(how.find(c.how), std::string::npos) << "type " << c.d.type << ": " << how;
    EXPECT_NE(limits.find(c.limits), std::string::npos) << "type " << c.d.type << ": " << limits;
    if (!c.d.entry_required) {
      EXPECT_EQ(limits.find("blank"), std::string::npos) << limits;
    }
  }
}

TEST(FieldHelpText, EntryAndDisplayFieldsAndSpecialChecks) {
  FieldDesc entry;
  entry.type = kTypeText;
  entry.width = 1;
  entry.entry_class = 1;
  entry.special = 1;
  const FieldHelpText t{"Filing status", "the filing status of the return", "Form 1040 lines 1 to 5", "1 to 5"};
  const std::vector<std::string> lines = FieldHelpLines(entry, t, kFieldHelpWidth);
  const std::vector<std::string> want = {"What: the filing status of the return", "Form line: Form 1040 lines 1 to 5"};
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 2), want);
  EXPECT_EQ(lines[2].rfind("Type: ", 0), 0u);
  EXPECT_EQ(lines[3].rfind("Limits: ", 0), 0u);
  EXPECT_EQ(lines.back(), "Checked: 1 to 5");

  FieldDesc shown = entry;
  shown.entry_class = 2;  // masked away: shown only
  shown.type = kTypeAmount;
  shown.special = 0;
  const std::vector<std::string> computed = FieldHelpLines(shown, {"Total", "", "Form 1040 line 22", ""}, kFieldHelpWidth);
  EXPECT_EQ(computed, (std::vector<std::string>{"Computed: shown here, not typed", "Form line: Form 1040 line 22"}));
}

TEST(FieldHelpText, LongTextsWrapUnderTheirLead) {
  FieldDesc d;
  d.type = kTypeText;
  d.width = 10;
  d.entry_class = 1;
  const std::string what =
      "a text long enough to need three lines at this narrow width of thirty columns, "
      "with one word_that_is_longer_than_a_whole_line_of_the_box";
  const std::vector<std::string> lines = FieldHelpLines(d, {"", what, "", ""}, 30);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0].rfind("What: ", 0), 0u);
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 30u) << l;
    if (l.rfind("Type: ", 0) == 0) break;
    EXPECT_TRUE(l.rfind("What: ", 0) == 0 || l.rfind("      ", 0) == 0) << l;
    joined += l.substr(6);
  }
  // Nothing of the text is lost: its characters come back in order, blanks aside.
  std::string bare;
  for (char c : what) {
    if (c != ' ') bare += c;
  }
  std::string got;
  for (char c : joined) {
    if (c != ' ') got += c;
  }
  EXPECT_EQ(got, bare);
}

TEST(FieldHelpPlace, BelowTheFieldAboveItOrOverTheBodyNeverOnTheKeyBar) {
  struct Case {
    int row, lines, top;
  };
  const Case cases[] = {
      {3, 5, 4},    // room below
      {15, 5, 16},  // 16..22: just fits below
      {16, 5, 9},   // no room below: above, ending on row 15
      {12, 18, 3},  // no room either side: over the body, rows 3..22
      {22, 7, 13},
  };
  for (const Case& c : cases) {
    FieldDesc d;
    d.row = c.row;
    const std::vector<std::string> lines(static_cast<size_t>(c.lines), std::string(40, 'x'));
    const HelpBoxPlace p = PlaceFieldHelp(d, lines);
    EXPECT_EQ(p.top, c.top) << "row " << c.row;
    EXPECT_GE(p.top, 3);
    EXPECT_LE(p.bottom, 22);
    EXPECT_EQ(p.right - p.left + 1, 44);
    if (c.lines + 2 <= 19) {
      EXPECT_TRUE(c.row < p.top || c.row > p.bottom) << "the box covers the field's row " << c.row;
    }
  }
}

class FieldHelpBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsole();
    AttachTerminal(&term);
    ResetFields();
    numeric.fill(0);
    text.assign(40, ' ');
    term.on_empty = [] {
      ADD_FAILURE() << "the key script ran out";
      return static_cast<int>(kKeyEsc);
    };
    SetFieldHelpSource(Source);
  }
  void TearDown() override {
    SetFieldHelpSource(nullptr);
    ResetFields();
    ResetConsole();
  }
  static bool Source(const uint8_t*, int field, FieldHelpText* out) {
    *out = {"Wages", "wages, salaries and tips", "Form 1040 line 7", ""};
    return field == 1;
  }
  void Use(int type, int width, int area, int row) {
    FieldDesc d;
    d.type = type;
    d.width = width;
    d.area = area;
    d.row = row;
    d.column = 20;
    d.entry_class = 1;
    table.assign(kFieldDescSize, 0);
    ASSERT_TRUE(EncodeFieldDesc(d, table.data()));
    FieldState& f = Fields();
    f.table = table.data();
    f.field_count = f.last_field = 1;
    f.areas = FieldAreas{numeric.data(), static_cast<int>(numeric.size()), text.data(), static_cast<int>(text.size())};
    for (int r = 3; r < 23; ++r) WriteText(0, r, 0x07, std::string(80, static_cast<char>('a' + r % 26)));
    DecodeField(1);
    DisplayField(1);
  }

  platform::HeadlessTerminal term;
  std::vector<uint8_t> table;
  std::array<int32_t, 8> numeric;
  std::string text;
};

// Shift-F1 in the middle of an entry: the box shows the field's texts and closes on any key,
// the cells come back, and the entry goes on from where it was.
TEST_F(FieldHelpBox, OpensMidEntryAndTheEntryGoesOn) {
  {
    Use(kTypeCents, 12, 2, 10);
    std::vector<Cell> before(Con().cells, Con().cells + kCols * kRows);
    std::vector<std::string> box;
    int cursor_col = -1, cursor_row = -1;
    int reads = 0;
    term.on_read = [&](const platform::HeadlessTerminal& t) {
      if (++reads == 4) box = t.Lines();  // the box is up while its key is awaited
      if (reads == 5) {
        cursor_col = t.cursor_col;
        cursor_row = t.cursor_row;
      }
    };
    term.PushKeys({'1', '2', kKeyShiftF1, 'x', '.', '5', kKeyEnter});
    DecodeField(1);
    EditField(kFieldTerminators);
    EXPECT_EQ(numeric[2], 1250);  // "12" then ".5": the key that closed the box typed nothing
    ASSERT_FALSE(box.empty());
    std::string all;
    for (const std::string& l : box) all += l + "\n";
    EXPECT_NE(all.find("What: wages, salaries and tips"), std::string::npos) << all;
    EXPECT_NE(all.find("Form line: Form 1040 line 7"), std::string::npos) << all;
    EXPECT_NE(all.find("Limits: 7 digits and 2 decimals at most"), std::string::npos) << all;
    EXPECT_NE(box[11].find("┌─ Wages ─"), std::string::npos) << "the box, titled with the label, starts below the field's row 10";
    EXPECT_EQ(box[10].substr(0, 20), std::string(20, 'k')) << "the field's row stays visible";
    // After the box: the cursor where the entry had left it (after "12").
    EXPECT_EQ(cursor_col, 22);
    EXPECT_EQ(cursor_row, 10);
    // Everything but the field itself is as it was.
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        if (r == 10 && c >= 20 && c < 33) continue;
        EXPECT_EQ(Con().cells[r * kCols + c], before[static_cast<size_t>(r * kCols + c)]) << c << "," << r;
      }
    }
  }
}

TEST_F(FieldHelpBox, AFieldWithoutHelpBeepsAndTheEntryIsUntouched) {
  Use(kTypeText, 10, 1, 5);
  SetFieldHelpSource(nullptr);
  const int beeps = term.beeps;
  term.PushKeys({'a', kKeyShiftF1, 'b', kKeyEnter});
  DecodeField(1);
  EditField(kFieldTerminators);
  EXPECT_EQ(text.substr(0, 10), "ab        ");
  EXPECT_EQ(term.beeps, beeps + 1);
}

// Outside a field edit (a prompt's answer) the key is no help key: it beeps as before.
TEST_F(FieldHelpBox, OnlyAFieldEditTakesTheKey) {
  Use(kTypeText, 10, 1, 5);
  std::string answer = "   ";
  const int beeps = term.beeps;
  static const int kEnterOnly[] = {kKeyEnter, 0};
  term.PushKeys({'y', kKeyShiftF1, kKeyEnter});
  InputLine(5, 20, answer, 3, kEnterOnly, "u");
  EXPECT_EQ(answer, "Y  ");
  EXPECT_EQ(term.beeps, beeps + 1);
}

}  // namespace
}  // namespace console

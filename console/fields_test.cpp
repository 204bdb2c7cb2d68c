// The field editor on the headless terminal: making fields current, formatting and showing
// them by type and width, and editing each type with typed keys, its stored result and the
// message shown; fields outside the current areas read and write nothing.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/video.h"

namespace console {
namespace {

struct FieldPlan {
  int type, width, area;
  int column = 10, row = 5, entry_class = 1, special = 0;
  bool upper = false, required = false;
};

std::vector<uint8_t> Table(const std::vector<FieldPlan>& plans) {
  std::vector<uint8_t> t(plans.size() * kFieldDescSize);
  for (size_t i = 0; i < plans.size(); ++i) {
    const FieldPlan& s = plans[i];
    FieldDesc d;
    d.column = s.column;
    d.row = s.row;
    d.special = s.special;
    d.width = s.width;
    d.area = s.area;
    d.entry_class = s.entry_class;
    d.upper_case = s.upper;
    d.type = s.type;
    d.entry_required = s.required;
    EXPECT_TRUE(EncodeFieldDesc(d, &t[i * kFieldDescSize]));
  }
  return t;
}

// Trims blanks and the frame characters from a row of the message box.
std::string BoxText(const std::string& line) {
  const std::string bar = "║";
  size_t a = line.find(bar), b = line.rfind(bar);
  if (a == std::string::npos || a == b) return "";
  std::string s = line.substr(a + bar.size(), b - a - bar.size());
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class FieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsole();
    AttachTerminal(&term);
    ResetFields();
    numeric.fill(0);
    text.assign(40, ' ');
    term.on_read = [this](const platform::HeadlessTerminal& t) {
      const bool box = t.Line(12).find(" Press ESC key") != std::string::npos;
      if (box && !in_box) messages.push_back(BoxText(t.Line(11)));
      in_box = box;
    };
    // A script that runs out fails the test instead of ending the process.
    term.on_empty = [this] {
      ADD_FAILURE() << "the key script ran out";
      if (++ran_out > 100) std::abort();
      return static_cast<int>(kKeyEsc);
    };
  }
  void TearDown() override {
    ResetFields();
    ResetConsole();
  }
  void Use(const std::vector<FieldPlan>& plans) {
    table = Table(plans);
    FieldState& f = Fields();
    f.table = table.data();
    f.field_count = f.last_field = static_cast<int>(plans.size());
    f.areas = FieldAreas{numeric.data(), static_cast<int>(numeric.size()), text.data(),
                         static_cast<int>(text.size())};
  }
  // Makes field n current, types the keys and edits it; returns the ending key.
  int Edit(int n, const std::vector<int>& keys) {
    term.keys.clear();
    term.PushKeys(keys);
    messages.clear();
    DecodeField(n);
    return EditField(kFieldTerminators);
  }
  std::string Shown(int col, int row, int n) { return RowText(row).substr(static_cast<size_t>(col), static_cast<size_t>(n)); }

  platform::HeadlessTerminal term;
  std::vector<uint8_t> table;
  std::array<int32_t, 8> numeric;
  std::string text;
  std::vector<std::string> messages;
  bool in_box = false;
  int ran_out = 0;
};

std::vector<int> Typed(const std::string& s, std::vector<int> after = {kKeyEnter}) {
  std::vector<int> keys(s.begin(), s.end());
  keys.insert(keys.end(), after.begin(), after.end());
  return keys;
}

// Keys that follow a refused entry: ESC closes the message box, ESC ends the new edit.
const std::vector<int> kRefused = {kKeyEnter, kKeyEsc, kKeyEsc};

TEST(FieldTerminators, InTheOrderOfTheScreenLoop) {
  const std::vector<int> expected = {130, 131, 132, 133, 134, 172, 135, 177, 136, 171, 137,
                                     176, 10,  138, 192, 139, 9,   180, 182, 185, 187, 27};
  std::vector<int> got;
  for (const int* k = kFieldTerminators; *k; ++k) got.push_back(*k);
  EXPECT_EQ(got, expected);
}

TEST_F(FieldsTest, DecodeFieldMasksTheClassInTheTable) {
  Use({{kTypeText, 15, 21, 4, 7, 3}, {kTypeYesNo, 1, 30, 70, 8, 2, 5, false, true}});
  EXPECT_FALSE(DecodeField(1));
  const CurrentField& c = Fields().cur;
  EXPECT_EQ(c.number, 1);
  EXPECT_EQ(c.column, 4);
  EXPECT_EQ(c.row, 7);
  EXPECT_EQ(c.width, 15);
  EXPECT_EQ(c.area, 21);
  EXPECT_EQ(c.entry_class, 1);
  EXPECT_EQ(table[4] & 3, 1);  // class 3 keeps bit 0 only
  EXPECT_FALSE(c.upper);
  EXPECT_TRUE(DecodeField(2));  // returns the entry-required flag
  EXPECT_EQ(c.entry_class, 0);
  EXPECT_EQ(table[6 + 4] & 3, 0);  // class 2 is masked away for good
  EXPECT_EQ(c.special, 5);
  EXPECT_TRUE(c.upper);  // forced for type 8
  EXPECT_FALSE(DecodeField(3));  // no such field: nothing is read
  EXPECT_EQ(c.width, 0);
}

TEST_F(FieldsTest, DecodeFieldOfTheDescriptorBytes) {
  table = {0x46, 0x04, 0x09, 0x02, 0x08, 0x00};
  Fields().table = table.data();
  Fields().field_count = 1;
  DecodeField(1);
  const CurrentField& c = Fields().cur;
  EXPECT_EQ(c.column, 70);
  EXPECT_EQ(c.row, 8);
  EXPECT_EQ(c.width, 9);
  EXPECT_EQ(c.area, 4);
  EXPECT_EQ(c.type, kTypeAmount);
  EXPECT_EQ(c.entry_class, 0);
  EXPECT_TRUE(IsNumericField());
}

TEST_F(FieldsTest, FormatFieldByTypeAndWidth) {
  struct Case {
    int type, width;
    int32_t value;
    bool force;
    const char* shown;
    bool overflow;
  } cases[] = {
      {1, 9, 1234567, false, "1,234,567 ", false},
      {1, 9, -5, false, "        5-", false},
      {1, 9, 0, false, "          ", false},
      {1, 9, 0, true, "        0 ", false},
      {10, 9, 42, false, "       42 ", false},
      {1, 9, 12345678, false, "2,345,678 ", true},
      {1, 5, 1234, false, "1,234 ", false},
      {1, 4, 1234, false, "1234 ", false},      // a leading "," becomes "#"
      {1, 11, INT32_MIN, false, "147,483,648-", true},
      {1, 13, INT32_MIN, false, "2,147,483,648-", false},
      {1, 13, INT32_MAX, false, "2,147,483,647 ", false},
      {1, 15, -7, false, "              7-", false},
      {12, 9, 1250, false, "    12.50 ", false},
      {12, 9, -300, false, "     3.00-", false},
      {12, 5, 50, false, "  .50 ", false},
      {12, 7, 123456, false, "1234.56 ", false},  // the "," at the start became "#"
      {12, 11, INT32_MIN, false, "1474,836.48-", true},
      {12, 13, INT32_MIN, false, "21,474,836.48-", false},
      {19, 12, 1, false, "  .000000001 ", false},
      {11, 6, 12345, false, "1234.5 ", false},
  };
  for (const auto& c : cases) {
    Use({{c.type, c.width, 3}});
    numeric[3] = c.value;
    DecodeField(1);
    EXPECT_EQ(FormatField(c.force), c.overflow) << c.type << "/" << c.width << " " << c.value;
    EXPECT_EQ(Fields().display_buffer, c.shown) << c.type << "/" << c.width << " " << c.value;
    EXPECT_EQ(Fields().overflow, c.overflow);
  }
}

TEST_F(FieldsTest, FormatTextFieldsShowsOnlyPrintableBytes) {
  Use({{kTypeText, 6, 2}, {kTypeDate, 8, 10}, {kTypeCheck, 1, 20}});
  text.replace(1, 6, std::string("ab\x01" "c\xff" "d", 6));
  text.replace(9, 8, "12/31/91");
  text[19] = 'X';
  DecodeField(1);
  EXPECT_FALSE(FormatField(false));
  EXPECT_EQ(Fields().display_buffer, "ab c d");
  DecodeField(2);
  FormatField(false);
  EXPECT_EQ(Fields().display_buffer, "12/31/91");
  DecodeField(3);
  FormatField(false);
  EXPECT_EQ(Fields().display_buffer, "X");
}

TEST_F(FieldsTest, FieldsOutsideTheAreasShowNothing) {
  // numeric element 8 of 8; string bytes 38..42 of 40; string byte 0.
  Use({{kTypeAmount, 9, 8}, {kTypeText, 5, 38}, {kTypeText, 3, 0}, {kTypeText, 3, 38}});
  text.assign(40, 'q');
  for (int n = 1; n <= 3; ++n) {
    DecodeField(n);
    EXPECT_FALSE(FieldInAreas()) << n;
    FormatField(true);
    EXPECT_EQ(Fields().display_buffer, std::string(static_cast<size_t>(FieldDisplayLength()), ' ')) << n;
  }
  DecodeField(4);  // bytes 38..40: the last ones inside
  EXPECT_TRUE(FieldInAreas());
  Fields().areas = FieldAreas{};  // no areas at all
  for (int n = 1; n <= 4; ++n) {
    DecodeField(n);
    EXPECT_FALSE(FieldInAreas()) << n;
  }
}

TEST_F(FieldsTest, DisplayFieldModesColoursAndHiddenSpecials) {
  static int shows = 1;
  Use({{kTypeAmount, 9, 1, 10, 5, 1}, {kTypeAmount, 9, 2, 30, 5, 0}, {kTypeText, 4, 1, 50, 5, 1, 3}});
  Fields().handler = [](int code) { return code == 7 ? shows : 1; };
  numeric[1] = 0;
  numeric[2] = 7;
  text.replace(0, 4, "abcd");
  WriteText(0, 5, 0x07, std::string(80, 'x'));
  DecodeField(1);
  DisplayField(2);  // all blank: not shown
  EXPECT_EQ(Shown(10, 5, 10), "xxxxxxxxxx");
  DisplayField(0);
  EXPECT_EQ(Shown(10, 5, 10), "          ");
  DisplayField(1);
  EXPECT_EQ(Shown(10, 5, 10), "        0 ");
  EXPECT_EQ(CellAt(18, 5).attr, Colour(kColourEntryField));
  DecodeField(2);
  DisplayField(0);
  EXPECT_EQ(Shown(30, 5, 10), "        7 ");
  EXPECT_EQ(CellAt(38, 5).attr, Colour(kColourDisplayField));
  DecodeField(3);
  shows = 0;  // the handler hides the special field
  DisplayField(1);
  EXPECT_EQ(Shown(50, 5, 4), "xxxx");
  shows = 1;
  DisplayField(1);
  EXPECT_EQ(Shown(50, 5, 4), "abcd");
}

TEST_F(FieldsTest, EditNumbersStoresTheValueOrShowsTheMessage) {
  struct Case {
    int type, width;
    int32_t before;
    std::string typed;
    std::vector<int> after;
    int32_t stored;
    const char* message;  // "" = none
    const char* shown;    // the field afterwards, width + 1 characters
  } cases[] = {
      {1, 9, 0, "1234567", {kKeyEnter}, 1234567, "", "1,234,567 "},
      {1, 9, 55, "12345678", kRefused, 55, "NUMBER TOO LONG", "       55 "},
      {1, 9, 55, "12.5", kRefused, 55, "INVALID INTEGER", "       55 "},
      {1, 9, 55, "999999999", kRefused, 55, "NUMBER TOO LONG", "       55 "},
      {1, 9, 55, "-45", {kKeyTab}, -45, "", "       45-"},
      {1, 9, 55, " ", {kKeyEnter}, 0, "", "        0 "},
      {12, 9, 0, "12.5", {kKeyEnter}, 1250, "", "    12.50 "},
      {12, 9, 7, "12.345", kRefused, 7, "INVALID INTEGER", "      .07 "},
      {12, 9, 0, "-3", {kKeyEnter}, -300, "", "     3.00-"},
      {12, 9, 0, "3-", {kKeyEnter}, -300, "", "     3.00-"},
      {12, 9, 7, "-3-", kRefused, 7, "INVALID INTEGER", "      .07 "},
      // 999999999 typed in a cents field would be 99999999900: refused, not wrapped.
      {12, 9, 7, "999999999", kRefused, 7, "NUMBER TOO LONG", "      .07 "},
      {12, 13, 7, "21474837", kRefused, 7, "NUMBER TOO LONG", "          .07 "},
      {12, 13, 0, "-21474836", {kKeyEnter}, -2147483600, "", "21,474,836.00-"},
      {12, 11, 7, "-21474836", kRefused, 7, "NUMBER TOO LONG", "        .07 "},  // does not fit,
      {12, 9, 7, "abc", kRefused, 7, "INVALID INTEGER", "      .07 "},
      // Pasted overlong input stops at the field's end: ten of the thirteen digits arrive.
      {1, 9, 55, "1234567890123", kRefused, 55, "INVALID INTEGER", "       55 "},
  };
  for (const auto& c : cases) {
    Use({{c.type, c.width, 2}});
    numeric[2] = c.before;
    const int key = Edit(1, Typed(c.typed, c.after));
    const std::string label = std::to_string(c.type) + "/" + std::to_string(c.width) + " \"" + c.typed + "\"";
    EXPECT_EQ(numeric[2], c.stored) << label;
    if (*c.message) {
      EXPECT_EQ(messages, std::vector<std::string>{c.message}) << label;
      EXPECT_EQ(key, kKeyEsc) << label;
    } else {
      EXPECT_TRUE(messages.empty()) << label;
      EXPECT_EQ(key, c.after.front()) << label;
      EXPECT_GT(Fields().entered_length, 0) << label;
    }
    DecodeField(1);
    DisplayField(1);
    EXPECT_EQ(Shown(10, 5, c.width + 1), std::string(c.shown).substr(0, static_cast<size_t>(c.width + 1))) << label;
    EXPECT_TRUE(term.keys.empty()) << label;
  }
}

TEST_F(FieldsTest, EditStoresTypedEntriesOfEveryTextType) {
  struct Case {
    int type, width;
    bool required;
    std::string before;
    std::vector<int> keys;
    std::string stored;
    const char* message;
  } cases[] = {
      {kTypeDate, 8, false, "        ", Typed("123191"), "12/31/91", ""},
      {kTypeDate, 8, false, "        ", Typed("2/29/92"), "02/29/92", ""},
      {kTypeDate, 8, false, "01/01/91", Typed("2/29/91", kRefused), "01/01/91", "INVALID DATE"},
      {kTypeDate, 8, false, "01/01/91", Typed("13/01/91", kRefused), "01/01/91", "INVALID DATE"},
      {kTypeDate, 8, false, "01/01/91", {kKeyCtrlBackspace, kKeyEnter}, "        ", ""},
      {kTypeDate, 8, true, "01/01/91", {kKeyCtrlBackspace, kKeyEnter, kKeyEsc, kKeyEsc}, "01/01/91", "INVALID DATE"},
      {kTypeDate, 8, false, "        ", Typed("VARIOUS", kRefused), "        ", "INVALID DATE"},
      {kTypeDateOrText, 8, false, "        ", Typed("VARIOUS"), "VARIOUS ", ""},
      {kTypeDateOrText, 8, false, "        ", Typed("12345"), "01/23/45", ""},
      {kTypeDateOrText, 8, false, "        ", Typed("123"), "123     ", ""},
      {kTypeDateOrText, 8, false, "        ", Typed("12/32/91", kRefused), "        ", "INVALID DATE"},
      // Only real dates: no February 30, none cut to "02/30/". A field narrower than
      // "MM/DD/YY" keeps the date as "MMDDYY"; one too narrow for that keeps none.
      {kTypeDate, 8, false, "        ", Typed("02/30/92", kRefused), "        ", "INVALID DATE"},
      {kTypeDate, 6, false, "      ", Typed("023092", kRefused), "      ", "INVALID DATE"},
      {kTypeDate, 6, false, "010191", Typed("2/30/9", kRefused), "010191", "INVALID DATE"},
      {kTypeDate, 6, false, "      ", Typed("2/3/92"), "020392", ""},
      {kTypeDate, 6, false, "      ", Typed("022992"), "022992", ""},
      {kTypeDate, 6, false, "      ", Typed("41591"), "041591", ""},
      {kTypeDate, 6, false, "041591", {kKeyCtrlBackspace, kKeyEnter}, "      ", ""},
      {kTypeDateOrText, 6, false, "      ", Typed("123191"), "123191", ""},
      {kTypeDateOrText, 6, false, "      ", Typed("LATER"), "LATER ", ""},
      {kTypeDate, 5, false, "     ", Typed("1/2/3", kRefused), "     ", "INVALID DATE"},
      // Months: a number 0..12, kept right-aligned; anything else is refused.
      {kTypeMonths, 2, false, "  ", Typed("6"), " 6", ""},
      {kTypeMonths, 2, false, "  ", Typed("06"), " 6", ""},
      {kTypeMonths, 2, false, "  ", Typed("12"), "12", ""},
      {kTypeMonths, 2, false, "  ", Typed("0"), " 0", ""},
      {kTypeMonths, 2, false, " 6", Typed("13", kRefused), " 6", "MUST BE A NUMBER OF MONTHS, 0 THRU 12"},
      {kTypeMonths, 2, false, " 6", Typed("-1", kRefused), " 6", "MUST BE A NUMBER OF MONTHS, 0 THRU 12"},
      {kTypeMonths, 2, false, " 6", Typed("1.", kRefused), " 6", "MUST BE A NUMBER OF MONTHS, 0 THRU 12"},
      {kTypeMonths, 2, false, " 6", Typed("AL", kRefused), " 6", "MUST BE A NUMBER OF MONTHS, 0 THRU 12"},
      {kTypeMonths, 2, false, " 6", {kKeyCtrlBackspace, kKeyEnter}, "  ", ""},
      {kTypeMonths, 2, true, " 6", {kKeyCtrlBackspace, kKeyEnter, kKeyEsc, kKeyEsc}, " 6", "ENTRY REQUIRED"},
      // Social security numbers: nine digits however grouped, kept as 123-45-6789.
      {kTypeSsn, 11, false, std::string(11, ' '), Typed("123456789"), "123-45-6789", ""},
      {kTypeSsn, 11, false, std::string(11, ' '), Typed("123-45-6789"), "123-45-6789", ""},
      {kTypeSsn, 11, false, std::string(11, ' '), Typed("123 45 6789"), "123-45-6789", ""},
      {kTypeSsn, 11, false, std::string(11, ' '), Typed("12-3456-789"), "123-45-6789", ""},
      {kTypeSsn, 11, false, "987-65-4321", Typed("12345678", kRefused), "987-65-4321", "MUST BE 9 DIGITS, AS 123-45-6789"},
      {kTypeSsn, 11, false, "987-65-4321", Typed("1234567890", kRefused), "987-65-4321",
       "MUST BE 9 DIGITS, AS 123-45-6789"},
      {kTypeSsn, 11, false, "987-65-4321", Typed("123-45-678X", kRefused), "987-65-4321",
       "MUST BE 9 DIGITS, AS 123-45-6789"},
      {kTypeSsn, 11, false, "987-65-4321", Typed("123.45.6789", kRefused), "987-65-4321",
       "MUST BE 9 DIGITS, AS 123-45-6789"},
      {kTypeSsn, 11, false, "987-65-4321", {kKeyCtrlBackspace, kKeyEnter}, std::string(11, ' '), ""},
      {kTypeSsn, 11, true, "987-65-4321", {kKeyCtrlBackspace, kKeyEnter, kKeyEsc, kKeyEsc}, "987-65-4321",
       "ENTRY REQUIRED"},
      {kTypeSsn, 12, false, std::string(12, ' '), Typed("123456789"), "123-45-6789 ", ""},
      {kTypeSsn, 9, false, std::string(9, ' '), Typed("123456789"), "123456789", ""},
      {kTypeSsn, 8, false, std::string(8, ' '), Typed("12345678", kRefused), std::string(8, ' '),
       "MUST BE 9 DIGITS, AS 123-45-6789"},
      {kTypeCheck, 1, false, " ", Typed("x"), "X", ""},
      {kTypeCheck, 1, false, " ", Typed("1"), "X", ""},
      {kTypeCheck, 1, false, "X", Typed(" "), " ", ""},
      {kTypeCheck, 1, false, " ", Typed("Y", kRefused), " ", "MUST BE \"X, \"1\", or BLANK"},
      {kTypeYesNo, 1, false, " ", Typed("1"), "Y", ""},
      {kTypeYesNo, 1, false, " ", Typed("y"), "Y", ""},
      {kTypeYesNo, 1, false, " ", Typed("2"), "N", ""},
      {kTypeYesNo, 1, false, "Y", Typed("n"), "N", ""},
      {kTypeYesNo, 1, false, "Y", Typed(" "), " ", ""},
      {kTypeYesNo, 1, false, "Y", Typed("3", kRefused), "Y", "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK"},
      {kTypeTaxpayerOrSpouse, 1, false, " ", Typed("t"), "T", ""},
      {kTypeTaxpayerOrSpouse, 1, false, "T", Typed("s"), "S", ""},
      {kTypeTaxpayerOrSpouse, 1, false, "T", Typed(" "), " ", ""},
      {kTypeTaxpayerOrSpouse, 1, false, "T", Typed("J", kRefused), "T", "MUST BE \"T\" or \"S\""},
      {kTypeText, 5, false, "abc  ", Typed("z"), "z    ", ""},
      {kTypeText, 5, false, "abc  ", {kKeyRight, 'z', kKeyEnter}, "azc  ", ""},
      {kTypeText, 5, false, "abc  ", {kKeyEnd, 'd', kKeyEnter}, "abcd ", ""},
      {kTypeText, 5, false, "abc  ", {kKeyHome, 'z', kKeyEnter}, "zbc  ", ""},
      {kTypeText, 5, false, "abc  ", {kKeyDel, kKeyEnter}, "bc   ", ""},
      {kTypeText, 5, false, "abc  ", {'z', 'z', kKeyEsc}, "abc  ", ""},
      {kTypeText, 5, false, "abc  ", {kKeyEnter}, "abc  ", ""},
      {kTypeText, 5, false, "abc  ", Typed("overlong paste"), "overl", ""},
      // Control characters are refused by the line editor; stored bytes stay printable.
      {kTypeText, 5, false, "abc  ", {1, 0x1B5B, 'q', 31, 'r', kKeyEnter}, "qr   ", ""},
      {kTypeText, 5, false, std::string("a\tb\x7f ", 5), {kKeyEnd, 'c', kKeyEnter}, "a b c", ""},
      {kTypeText, 5, true, "abc  ", {kKeyCtrlBackspace, kKeyEnter, kKeyEsc, kKeyEsc}, "abc  ", "ENTRY REQUIRED"},
      {kTypeText, 5, true, "abc  ", Typed("d"), "d    ", ""},
      // What is left would be stored as blanks (a DEL shown from the stored text becomes one).
      {kTypeText, 5, true, std::string("a\x7f   ", 5), {kKeyHome, kKeyDel, kKeyEnter, kKeyEsc, kKeyEsc},
       std::string("a\x7f   ", 5), "ENTRY REQUIRED"},
  };
  for (const auto& c : cases) {
    Use({{c.type, c.width, 3, 10, 5, 1, 0, false, c.required}});
    text.assign(40, '#');
    text.replace(2, c.before.size(), c.before);
    Edit(1, c.keys);
    const std::string label = "type " + std::to_string(c.type) + " from \"" + c.before + "\"";
    EXPECT_EQ(text.substr(2, static_cast<size_t>(c.width)), c.stored) << label;
    EXPECT_EQ(text.substr(0, 2), "##") << label;
    EXPECT_EQ(text.substr(2 + static_cast<size_t>(c.width)), std::string(38 - static_cast<size_t>(c.width), '#')) << label;
    if (*c.message) EXPECT_EQ(messages, std::vector<std::string>{c.message}) << label;
    else EXPECT_TRUE(messages.empty()) << label;
    EXPECT_TRUE(term.keys.empty()) << label;
  }
}

TEST_F(FieldsTest, FirstKeyReplacesOrKeepsAnAmount) {
  Use({{kTypeAmount, 9, 0}});
  struct Case {
    std::vector<int> keys;
    int32_t stored;
  } cases[] = {
      {{'5', kKeyEnter}, 5},
      {{kKeyEnd, '5', kKeyEnter}, 12345},
      {{kKeyHome, kKeyDel, kKeyEnter}, 234},
      {{kKeyRight, kKeyRight, '9', kKeyEnter}, 1934},
      {{'9', kKeyEsc}, 1234},
  };
  for (const auto& c : cases) {
    numeric[0] = 1234;
    Edit(1, c.keys);
    EXPECT_EQ(numeric[0], c.stored) << c.keys.size();
  }
}

TEST_F(FieldsTest, EscLeavesTheValueAndTheFieldShowsItAgain) {
  Use({{kTypeAmount, 9, 0}});
  numeric[0] = 1234;
  EXPECT_EQ(Edit(1, {'9', '9', kKeyEsc}), kKeyEsc);
  EXPECT_EQ(numeric[0], 1234);
  EXPECT_EQ(Fields().entered_length, 0);
  EXPECT_EQ(Shown(10, 5, 10), "    1,234 ");
  EXPECT_EQ(CellAt(14, 5).attr, Colour(kColourEntryField));
  // A movement key ends the edit too and comes back to the caller.
  EXPECT_EQ(Edit(1, {kKeyUp}), kKeyUp);
  EXPECT_EQ(Fields().entered_length, 0);
}

TEST_F(FieldsTest, UpperCaseFlagTurnsTypedLetters) {
  Use({{kTypeText, 4, 1, 10, 5, 1, 0, true}});
  Edit(1, Typed("ab1c"));
  EXPECT_EQ(text.substr(0, 4), "AB1C");
}

TEST_F(FieldsTest, EntriesInFieldsOutsideTheAreasAreStoredNowhere) {
  Use({{kTypeAmount, 9, 8}, {kTypeText, 5, 38}, {kTypeYesNo, 1, 0}});
  const std::string before = text;
  Edit(1, Typed("42"));
  EXPECT_TRUE(messages.empty());
  Edit(2, Typed("hello"));
  Edit(3, Typed("Y"));
  for (int32_t v : numeric) EXPECT_EQ(v, 0);
  EXPECT_EQ(text, before);
  EXPECT_EQ(Shown(10, 5, 10), "          ");  // nothing shown as kept
  // The checks still apply.
  Edit(1, Typed("12.5", kRefused));
  EXPECT_EQ(messages, std::vector<std::string>{"INVALID INTEGER"});
}

TEST_F(FieldsTest, SpecialFieldsAskTheHandler) {
  static std::vector<int> codes;
  codes.clear();
  Use({{kTypeText, 5, 1, 10, 5, 1, 2}, {kTypeText, 5, 10, 10, 6}});
  Fields().handler = [](int code) {
    codes.push_back(code);
    if (code == 4 && Fields().display_buffer.rfind("BAD", 0) == 0) Fields().error_message = "NOT THAT";
    return 1;
  };
  Edit(1, Typed("BAD", kRefused));
  EXPECT_EQ(messages, std::vector<std::string>{"NOT THAT"});
  EXPECT_EQ(text.substr(0, 5), "     ");
  EXPECT_EQ(codes, (std::vector<int>{4}));
  codes.clear();
  Edit(1, Typed("GOOD"));
  EXPECT_EQ(text.substr(0, 5), "GOOD ");
  EXPECT_EQ(codes, (std::vector<int>{4, 7}));
  codes.clear();
  Edit(2, Typed("x"));  // an ordinary field: the handler is not asked
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(text.substr(9, 5), "x    ");
}

TEST_F(FieldsTest, RefusedEntryIsEditedAgainFromTheStoredValue) {
  Use({{kTypeAmount, 9, 0}});
  numeric[0] = 77;
  // "12.5" is refused; the second edit starts from 77 again, End then 1 makes 771.
  Edit(1, {'1', '2', '.', '5', kKeyEnter, kKeyEsc, kKeyEnd, '1', kKeyEnter});
  EXPECT_EQ(messages, std::vector<std::string>{"INVALID INTEGER"});
  EXPECT_EQ(numeric[0], 771);
}

}  // namespace
}  // namespace console

// Tests of the screen compiler: a valid source parses into the screens, fields and packed
// bytes it describes, and each kind of bad source line is refused naming its line.
#include "tools/screenc/screen_source.h"

#include <gtest/gtest.h>

#include "console/field_desc.h"
#include "console/packed_text.h"
#include "tools/screenc/screen_emit.h"

namespace screenc {
namespace {

// Builds a source from a header line, layout rows (row number -> text) and field lines.
std::string Source(const std::string& header, const std::vector<std::pair<int, std::string>>& rows,
                   const std::vector<std::string>& fields, bool with_fields = true) {
  std::string s = "# a test source\n" + header + "\nlayout\n";
  // Writes the 23 rows 0..22 whether or not the caller gave them text, since a layout of the wrong
  // length is itself refused. A row not named in `rows` becomes a bare "|", which leaves the row
  // blank.
  for (int r = 0; r < kLayoutRows; ++r) {
    std::string text;
    for (const auto& [row, t] : rows) {
      // The scan does not stop at a match, so the last text given for a row number wins. A row
      // number outside 0..22 matches nothing and drops out silently.
      if (row == r) text = t;
    }
    // The bar is not part of the row: column 0 is the character after it. In "|  Name ____" the
    // underscores therefore start at column 7, not 8.
    s += "|" + text + "\n";
  }
  s += "end\n";
  // An empty `fields` still writes a "fields" and "end" pair, which the parser accepts for a
  // screen without fields. Passing false leaves the whole section out, as the case of field runs
  // without a list needs.
  if (with_fields) {
    s += "fields\n";
    for (const std::string& f : fields) s += "  " + f + "\n";
    s += "end\n";
  }
  return s;
}

// A valid header for table index 29, which later tests rely on when they look for kNames29 or
// kScreenI = 29. It is a char array, so adding a key to it needs a std::string on the other side
// of the plus.
const char kHeader[] =
    "screen 29 code \"I\" kind \"S\" group \"A\" id \"1040A\" title \"1040 Income\"";

// Follows one screen from source text through ParseScreenSource to PackScreen, then reads the
// packed bytes back with the console's own decoders, so that the compiler's writer and the
// console's reader are checked against each other.
TEST(ScreenSource, ParsesAValidScreen) {
  // Entries pair with the underscore runs in reading order, row by row and left to right. Text
  // areas are counted in bytes: 1..12 for the name, 13 for the one-cell yes/no and 14..21 for the
  // eight-cell date. Amounts 7 and 8 index the separate numeric area, so they do not collide with
  // bytes 7 and 8 of the name.
  std::string src = Source(kHeader,
                           {{0, "I     1040 Income"},
                            {3, "  Name ____________   Wages ........ _________"},
                            {5, "  Married? _   Date ________  Cents _____"}},
                           {"name text 1..12 upper", "wages amount 7 display",
                            "married yesno 13 required", "- date 14", "tip cents 8 special=3"});
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", src, screens, err)) << err.Text();
  ASSERT_EQ(screens.size(), 1u);
  const ScreenSpec& s = screens[0];
  EXPECT_EQ(s.index, 29);
  EXPECT_EQ(s.code, "I");
  EXPECT_EQ(s.kind, 'S');
  EXPECT_EQ(s.group, 'A');
  EXPECT_EQ(s.id, "1040A");
  EXPECT_EQ(s.line, 2);
  // Field cells turn into blanks and the row loses its trailing blanks. "Wages" keeps column 22
  // because the 12 cells of the name field are blanked, not removed, while the nine cells of the
  // wages field at the end of the row vanish.
  EXPECT_EQ(s.rows[3], "  Name                Wages ........");
  EXPECT_EQ(s.rows[5], "  Married?     Date           Cents");
  ASSERT_EQ(s.fields.size(), 5u);
  struct Want {
    std::string name;
    int row, column, width, type, area, entry_class, special;
    bool upper, required;
  };
  // Expected values in field-number order. An area given as a range is stored by its first byte,
  // so 1..12 becomes 1. "display" turns the default entry class 1 into 0, and "special=3" is
  // stored as 3.
  const Want want[] = {
      {"name", 3, 7, 12, 0, 1, 1, 0, true, false},
      {"wages", 3, 37, 9, 1, 7, 0, 0, false, false},
      {"married", 5, 11, 1, 8, 13, 1, 0, false, true},
      {"", 5, 20, 8, 2, 14, 1, 0, false, false},
      {"tip", 5, 36, 5, 12, 8, 1, 3, false, false},
  };
  for (size_t i = 0; i < 5; ++i) {
    const FieldSpec& f = s.fields[i];
    const Want& w = want[i];
    EXPECT_EQ(f.name, w.name) << i;
    EXPECT_EQ(f.row, w.row) << i;
    EXPECT_EQ(f.column, w.column) << i;
    EXPECT_EQ(f.width, w.width) << i;
    EXPECT_EQ(f.type, w.type) << i;
    EXPECT_EQ(f.area, w.area) << i;
    EXPECT_EQ(f.entry_class, w.entry_class) << i;
    EXPECT_EQ(f.special, w.special) << i;
    EXPECT_EQ(f.upper_case, w.upper) << i;
    EXPECT_EQ(f.entry_required, w.required) << i;
  }

  PackedScreen p;
  ASSERT_TRUE(PackScreen(s, p, err)) << err.Text();
  // The menu line is the kind, the group, the code padded to five characters and then the title:
  // "S", "A", "I" with four blanks, "1040 Income".
  EXPECT_EQ(p.menu_line, "SAI    1040 Income");
  // Must stop the test on failure: the checks below read bytes 0..7, and the run decoder starts at
  // byte 8 and needs at least one byte there.
  ASSERT_GE(p.text_block.size(), 9u);
  EXPECT_EQ(p.text_block[0], 5);
  // The id is packed blank-padded to six bytes, at 1..6, so the five characters of "1040A" are
  // followed by one blank.
  EXPECT_EQ(std::string(p.text_block.begin() + 1, p.text_block.begin() + 7), "1040A ");
  EXPECT_EQ(p.text_block[7], 0);
  // Five fields at six bytes each make 30. The descriptors stand in field order without gaps, so
  // the one of field i starts at byte 6 * i.
  ASSERT_EQ(p.fields.size(), 30u);
  // Offset 6 is the second descriptor, the wages field. The column 37, row 3, width 9 and area 7
  // decoded from it are the values checked on the parsed field above.
  console::FieldDesc d = console::DecodeFieldDesc(p.fields.data() + 6);
  EXPECT_EQ(d, (console::FieldDesc{37, 3, 0, 9, 7, 0, false, 1, false}));
  std::vector<console::TextRun> runs;
  // The layout runs begin after the first eight bytes. Ending with kEnd means that the decoder
  // found the end of the runs within the bytes that remain.
  EXPECT_EQ(console::DecodePackedRuns(p.text_block.data() + 8, p.text_block.size() - 8, runs).status,
            console::PackedStatus::kEnd);
}

// Checks the constants generated for a source's named fields: the area number for both kinds of
// field, and a width for the text field but not for the amount.
TEST(ScreenSource, AreaHeaderNamesEveryNamedField) {
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  std::string src = Source(kHeader, {{0, "I"}, {4, " ___ ____"}},
                           {"first_name text 1", "line_8a amount 3"});
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", src, screens, err)) << err.Text();
  std::vector<GeneratedFile> files;
  // EmitAll expects the whole table; the area header alone is checked through it with a
  // table made of copies of this screen.
  std::vector<ScreenSpec> all;
  // Builds the 116 entries EmitAll wants. Codes are made distinct, and apart from index 29 the
  // copies lose their fields and move to other.scr, so the names in area_1040a.h can come from one
  // screen alone. The copies keep one id over two files, which CheckScreenSet refuses, so this set
  // goes straight to EmitAll.
  for (int i = 0; i < kScreenCount; ++i) {
    ScreenSpec s = screens[0];
    s.index = i;
    s.code = "C" + std::to_string(i);
    if (i != 29) s.fields.clear();
    if (i != 29) s.file = "screens/other.scr";
    all.push_back(s);
  }
  ASSERT_TRUE(EmitAll(all, {"screens/1040a.scr", "screens/other.scr"}, files, err)) << err.Text();
  const GeneratedFile* header = nullptr;
  for (const GeneratedFile& f : files) {
    if (f.name == "area_1040a.h") header = &f;
  }
  // The file is looked up by name, so a null pointer here means that no such header was generated.
  // The assertion ends the test before the pointer is used.
  ASSERT_NE(header, nullptr);
  EXPECT_NE(header->text.find("edit the source"), std::string::npos);
  EXPECT_NE(header->text.find("namespace screens::area_1040a"), std::string::npos);
  // The constant's name drops the underscores and capitalizes the words: first_name gives
  // kFirstName and line_8a gives kLine8a. The width 3 below comes from the three underscores drawn
  // for the field.
  EXPECT_NE(header->text.find("inline constexpr int kFirstName = 1;"), std::string::npos);
  EXPECT_NE(header->text.find("inline constexpr int kFirstNameWidth = 3;"), std::string::npos);
  EXPECT_NE(header->text.find("inline constexpr int kLine8a = 3;"), std::string::npos);
  EXPECT_EQ(header->text.find("kLine8aWidth"), std::string::npos);
}

// A table of sources with one intended fault in each. A case passes when the parse fails, the
// diagnostic carries the file name and the expected line, and the message contains the given part.
TEST(ScreenSource, RefusesBadLinesNamingThem) {
  struct Case {
    const char* name;
    std::string source;
    // Counted from 1 over the whole source text, including the comment line that Source puts
    // first.
    int line;
    const char* message;  // a part of the message
  };
  // A title row that passes the checks. Row 0 may not be blank, so a case about some other line
  // needs this text to get as far as its own fault.
  const std::string ok0 = "I     1040 Income";
  // Line numbers: 1 comment, 2 header, 3 "layout", 4.. rows 0..22, 27 = row 23 would be.
  auto row_line = [](int row) { return 4 + row; };
  const int fields_first = 4 + kLayoutRows + 2;  // first field line
  const std::vector<Case> cases = {
      {"unknown key", Source(kHeader + std::string(" colour \"x\""), {{0, ok0}}, {}), 2,
       "unknown key"},
      {"index out of range",
       Source("screen 116 code \"I\" kind \"S\" group \"A\" id \"1\" title \"t\"", {{0, ok0}}, {}),
       2, "outside 0..115"},
      {"code too long",
       Source("screen 1 code \"ABCDEF\" kind \"S\" group \"A\" id \"1\" title \"t\"", {{0, ok0}}, {}),
       2, "1 to 5"},
      {"bad kind",
       Source("screen 1 code \"A\" kind \"Q\" group \"A\" id \"1\" title \"t\"", {{0, ok0}}, {}), 2,
       "kind"},
      {"title too long",
       Source("screen 1 code \"A\" kind \"S\" group \"A\" id \"1\" title \"" + std::string(36, 't') +
                  "\"",
              {{0, ok0}}, {}),
       2, "1 to 35"},
      {"missing title",
       Source("screen 1 code \"A\" kind \"S\" group \"A\" id \"1\"", {{0, ok0}}, {}), 2, "no title"},
      {"unquoted value",
       Source("screen 1 code A kind \"S\" group \"A\" id \"1\" title \"t\"", {{0, ok0}}, {}), 2,
       "quoted"},
      {"tab in the layout", Source(kHeader, {{0, ok0}, {6, "a\tb"}}, {}), row_line(6), "tab"},
      {"row wider than 80", Source(kHeader, {{0, ok0}, {7, std::string(82, 'w')}}, {}),
       row_line(7), "wider than 80"},
      {"text on row 1", Source(kHeader, {{0, ok0}, {1, "rule"}}, {}), row_line(1), "painter"},
      {"row 0 reaches the version label", Source(kHeader, {{0, std::string(71, 'v')}}, {}),
       row_line(0), "version label"},
      {"blank title row", Source(kHeader, {{3, "x"}}, {}), row_line(0), "title"},
      {"field on row 0", Source(kHeader, {{0, "I ___"}}, {}), row_line(0), "no fields"},
      {"more runs than fields", Source(kHeader, {{0, ok0}, {3, " ___  ___"}}, {"a text 1"}),
       fields_first + 1, "list gives 1"},
      {"more fields than runs", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 1", "b text 9"}),
       fields_first + 1, "more fields listed"},
      {"runs but no field list", Source(kHeader, {{0, ok0}, {3, " ___"}}, {}, false), 2,
       "no \"fields\" list"},
      {"unknown type", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a money 1"}), fields_first,
       "unknown field type"},
      {"bad name", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"Wages amount 1"}), fields_first,
       "field name"},
      {"numeric index past the buffer", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a amount 130"}),
       fields_first, "outside 0..129"},
      {"string bytes past the buffer", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 768"}),
       fields_first, "outside 1..769"},
      {"string byte 0", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 0"}), fields_first,
       "outside 1..769"},
      {"preparer buffer limits",
       Source(kHeader + std::string(" buffer preparer"), {{0, ok0}, {3, " ___"}}, {"a amount 4"}),
       fields_first, "outside 0..3 of the preparer buffer"},
      {"range not matching the width", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 1..4"}),
       fields_first, "4 bytes but the field is 3"},
      {"numeric field without a sign column",
       Source(kHeader, {{0, ok0}, {3, " ___x"}}, {"a amount 1"}), fields_first, "sign"},
      {"numeric field at the right edge",
       Source(kHeader, {{0, ok0}, {3, std::string(77, ' ') + "___"}}, {"a amount 1"}),
       fields_first, "sign column"},
      {"unknown option", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 1 bold"}), fields_first,
       "unknown field option"},
      {"special out of range", Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 1 special=16"}),
       fields_first, "1..15"},
      {"one name, two areas", Source(kHeader, {{0, ok0}, {3, " ___ ___"}}, {"a text 1", "a text 9"}),
       fields_first + 1, "another area"},
      {"two names, one area", Source(kHeader, {{0, ok0}, {3, " ___ ___"}}, {"a text 1", "b text 3"}),
       fields_first + 1, "overlaps field a"},
      {"placed field over text",
       Source(kHeader, {{0, ok0}, {3, " Label"}}, {"a text 1 at=3,1,4"}), fields_first,
       "covers layout text"},
      {"placed fields overlapping",
       Source(kHeader, {{0, ok0}, {3, " ___"}}, {"a text 1", "b text 9 at=3,2,2"}),
       fields_first + 1, "overlaps the field"},
      {"layout too short",
       "screen 1 code \"A\" kind \"S\" group \"A\" id \"1\" title \"t\"\nlayout\n|t\nend\n", 4,
       "layout has 1 rows"},
      {"layout without end",
       "screen 1 code \"A\" kind \"S\" group \"A\" id \"1\" title \"t\"\nlayout\n|t\n", 2,
       "no \"end\""},
      {"no layout", "screen 1 code \"A\" kind \"S\" group \"A\" id \"1\" title \"t\"\nfields\n", 2,
       "expected \"layout\""},
      {"empty file", "# nothing\n", 1, "no screen"},
      {"two screen ids in a file",
       Source(kHeader, {{0, ok0}}, {}) +
           Source("screen 30 code \"A\" kind \"S\" group \"A\" id \"1040B\" title \"x\"",
                  {{0, "A"}}, {}),
       (3 + kLayoutRows + 3) + 2, "one file holds one stored form"},
  };
  // The vector and the diagnostic are new for each case, so no result carries over from the one
  // before. The checks do not stop the loop, and the case name in the output tells which source
  // failed.
  for (const Case& c : cases) {
    std::vector<ScreenSpec> screens;
    Diagnostic err;
    EXPECT_FALSE(ParseScreenSource("screens/t.scr", c.source, screens, err)) << c.name;
    EXPECT_EQ(err.file, "screens/t.scr") << c.name;
    EXPECT_EQ(err.line, c.line) << c.name << ": " << err.Text();
    EXPECT_NE(err.message.find(c.message), std::string::npos) << c.name << ": " << err.Text();
  }
}

// Help lines: a plain one explains the field listed just before it; one with a pattern every
// named field it matches, wherever it stands in the list. Fields without a help line have none.
TEST(ScreenSource, HelpLinesGiveTheirFieldsTheirTexts) {
  // Draws eight fields: three on row 3, three on row 4 and two on row 6. Help lines stand among
  // the list entries but take no underscore run, so the eight entries still pair with these runs
  // in order.
  const std::vector<std::pair<int, std::string>> rows = {
      {0, "I"}, {3, " Kind ____  Price ______  Cost ______"}, {4, " Kind ____  Price ______  Cost ______"},
      {6, " Status _  Note ___"}};
  // One pattern comes before the fields it matches and the other after them, so patterns have to
  // be matched against the complete list. The plain help lines depend on their place: moving one
  // would attach it to a different field.
  const std::vector<std::string> fields = {
      "help row*_price \"Sales price\" line \"Schedule D line 1a (d)\"",
      "row1_kind text 1..4", "help \"Kind of property\"", "row1_price amount 1", "row1_cost amount 2",
      "row2_kind text 5..8", "help \"Kind of property\"", "row2_price amount 3", "row2_cost amount 4",
      "help row*_cost \"Cost or other basis\" line \"Schedule D line 1a (e)\"",
      "status text 9 special=1",
      "  help \"Filing status\" line \"Form 1040 lines 1-5\" check \"1 to 5\"",
      "- text 10..12"};
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", Source(kHeader, rows, fields), screens, err)) << err.Text();
  // Expected texts in field order. Both price fields share one pattern's text, and likewise both
  // cost fields. The last entry is "-", which has no name for a pattern to match and no plain help
  // after it, so its texts stay empty.
  const struct {
    const char *what, *line, *check;
  } want[] = {
      {"Kind of property", "", ""},
      {"Sales price", "Schedule D line 1a (d)", ""},
      {"Cost or other basis", "Schedule D line 1a (e)", ""},
      {"Kind of property", "", ""},
      {"Sales price", "Schedule D line 1a (d)", ""},
      {"Cost or other basis", "Schedule D line 1a (e)", ""},
      {"Filing status", "Form 1040 lines 1-5", "1 to 5"},
      {"", "", ""},
  };
  // Stops the test on a different count, since the loop below indexes the fields by the size of
  // the expected table.
  ASSERT_EQ(screens[0].fields.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const FieldSpec& f = screens[0].fields[i];
    EXPECT_EQ(f.help_what, want[i].what) << "field " << i + 1;
    EXPECT_EQ(f.help_line, want[i].line) << "field " << i + 1;
    EXPECT_EQ(f.help_check, want[i].check) << "field " << i + 1;
  }
}

// Covers help lines that have no field to explain, explain a field a second time, or are badly
// written. The fault is expected on the help line itself, not on the field.
TEST(ScreenSource, RefusesBadHelpLinesNamingThem) {
  const std::vector<std::pair<int, std::string>> rows = {{0, "I"}, {3, " ___ ___"}};
  const int fields_first = 4 + kLayoutRows + 2;
  // A field takes one help text whichever way it is given: in "a field explained twice" a plain
  // line comes first and the pattern "a" then hits the same field, so the later line, at offset 3,
  // is the one at fault. The long text has 301 characters, one past the limit of 300.
  const struct {
    const char* name;
    std::vector<std::string> fields;
    int line;  // offset from the first line of the list
    const char* message;
  } cases[] = {
      {"before any field", {"help \"x\"", "a text 1", "b text 5"}, 0, "follows the field"},
      {"pattern that matches nothing", {"a text 1", "b text 5", "help c* \"x\""}, 2, "matches no field"},
      {"a field explained twice", {"a text 1", "help \"x\"", "b text 5", "help a \"y\""}, 3, "already has its help"},
      {"two plain lines", {"a text 1", "help \"x\"", "help \"y\"", "b text 5"}, 2, "already has its help"},
      {"no text", {"a text 1", "help", "b text 5"}, 1, "a help line is"},
      {"unquoted text", {"a text 1", "help a x", "b text 5"}, 1, "a help line is"},
      {"empty text", {"a text 1", "help \"\"", "b text 5"}, 1, "a help line is"},
      {"unknown key", {"a text 1", "help \"x\" form \"y\"", "b text 5"}, 1, "only line"},
      {"key without text", {"a text 1", "help \"x\" line", "b text 5"}, 1, "needs a quoted text"},
      {"key twice", {"a text 1", "help \"x\" line \"1\" line \"2\"", "b text 5"}, 1, "given twice"},
      {"bad pattern", {"a text 1", "help A-b \"x\"", "b text 5"}, 1, "pattern"},
      {"text too long", {"a text 1", "help \"" + std::string(301, 'x') + "\"", "b text 5"}, 1, "longer than 300"},
  };
  for (const auto& c : cases) {
    std::vector<ScreenSpec> screens;
    Diagnostic err;
    EXPECT_FALSE(ParseScreenSource("screens/t.scr", Source(kHeader, rows, c.fields), screens, err)) << c.name;
    EXPECT_EQ(err.line, fields_first + c.line) << c.name << ": " << err.Text();
    EXPECT_NE(err.message.find(c.message), std::string::npos) << c.name << ": " << err.Text();
  }
}

// Checks where a label comes from (the text to the left, the row and column heading, or a label
// line) and that the names made from labels stay unique within a screen.
TEST(ScreenSource, EveryFieldHasALabelAndAnExportName) {
  // The columns matter. "Spouse" on row 5 starts at column 31, just above the second fields of
  // rows 6 and 7, which cover 31..37. The second field of row 10 covers 15..17 and lies under the
  // sentence on row 9, which must not be taken for a heading. Shifting any of these texts can
  // change the labels.
  const std::vector<std::pair<int, std::string>> rows = {
      {0, "I"},
      {3, "  8a Taxable interest ......  _____    Owner (T/S) _"},
      {5, "                    Taxpayer   Spouse"},
      {6, "  W-2 wages ....... _______    _______"},
      {7, "  Tips ............ _______    _______"},
      {9, "  A sentence of the screen that runs on for a while"},
      {10, "  Fee ___      ___"}};
  // The eight entries pair with the runs of rows 3, 6, 7 and 10, two to a row. The list is not
  // const because later checks replace its last entry, the one for the second field of row 10.
  std::vector<std::string> fields = {"- amount 1",       "owner tors 9",    "tp_wages amount 2", "- amount 3",
                                     "tp_tips amount 4", "sp_tips amount 5", "fee amount 6",      "fee_2 amount 7"};
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", Source(kHeader, rows, fields), screens, err)) << err.Text();
  // The first field of a table row gets the row's text alone, "W-2 wages", although "Taxpayer"
  // stands above it. The heading is added for the second field, which has no text of its own to
  // its left.
  const struct {
    const char* name;         // the source's name, "" for "-"
    const char* export_name;  // the source's, or one made from the label
    const char* label;
  } want[] = {
      {"", "line8a_taxable_interest", "8a Taxable interest"},  // leader dots dropped
      {"owner", "owner", "Owner (T/S)"},
      {"tp_wages", "tp_wages", "W-2 wages"},
      {"", "w_2_wages_spouse", "W-2 wages (Spouse)"},  // a table column: its row and its heading
      {"tp_tips", "tp_tips", "Tips"},
      {"sp_tips", "sp_tips", "Tips (Spouse)"},  // the heading is found over the rows of fields
      {"fee", "fee", "Fee"},
      {"fee_2", "fee_2", "Fee"},  // under a sentence of the screen there is no heading
  };
  ASSERT_EQ(screens[0].fields.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const FieldSpec& f = screens[0].fields[i];
    EXPECT_EQ(f.name, want[i].name) << i;
    EXPECT_EQ(f.export_name, want[i].export_name) << i;
    EXPECT_EQ(f.label, want[i].label) << i;
  }

  // A name made from a label may not repeat another name of the screen.
  fields.back() = "- amount 7";
  // ParseScreenSource appends to the vector, so it is emptied before each further parse to keep
  // screens[0] the screen just parsed.
  screens.clear();
  EXPECT_FALSE(ParseScreenSource("screens/t.scr", Source(kHeader, rows, fields), screens, err));
  // The last of the eight entries is at 29 + 7 = 36. Without its own name it takes the label "Fee"
  // and so the name "fee", which the entry before it already has. The later entry is reported, and
  // the message names the line of the earlier one.
  EXPECT_EQ(err.line, 4 + kLayoutRows + 2 + 7) << err.Text();
  EXPECT_NE(err.message.find("field name fee (made from the label) is also the name of the field at line"),
            std::string::npos)
      << err.Text();
  // Nor one given in the source, even for the same area: the export keys a screen's fields
  // by their names (pages of one form may share a field; a page may not show it twice).
  fields.back() = "fee amount 6";
  screens.clear();
  EXPECT_FALSE(ParseScreenSource("screens/t.scr", Source(kHeader, rows, fields), screens, err));
  EXPECT_NE(err.message.find("field name fee is also the name"), std::string::npos) << err.Text();
  // A field without a name needs a label to make one from.
  screens.clear();
  // The run covers columns 1..3 with just a blank to its left, and the "I" of row 0 stands in
  // column 0, so there is no text to take a label from.
  EXPECT_FALSE(ParseScreenSource("screens/t.scr", Source(kHeader, {{0, "I"}, {3, " ___"}}, {"- amount 7"}), screens, err));
  EXPECT_NE(err.message.find("no label to make its name from"), std::string::npos) << err.Text();
  // A label line names the field before it in place of its row's text (and so its made name);
  // it needs its text and a field before it, and comes once.
  screens.clear();
  // Both fields are unnamed and share the row text "Benefits". Without the label line the second
  // would get the same made name as the first and be refused, as the two "Fee" fields were.
  ASSERT_TRUE(ParseScreenSource("screens/t.scr",
                                Source(kHeader, {{0, "I"}, {3, "  Benefits ___   ___"}},
                                       {"- amount 1", "- amount 2", "label \"7 Line 7 total\""}),
                                screens, err))
      << err.Text();
  EXPECT_EQ(screens[0].fields[0].label, "Benefits");
  EXPECT_EQ(screens[0].fields[1].label, "7 Line 7 total");
  // The made name follows the label line too. The label starts with a digit, so "7" becomes
  // "line7", and the word "Line" after it is kept.
  EXPECT_EQ(screens[0].fields[1].export_name, "line7_line_7_total");
  // The three lists have a label line before any field, one without its text, and two for the same
  // field. The check asks just that the message speaks of a label.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"label \"first\"", "- amount 1", "- amount 2"},
           {"- amount 1", "label", "- amount 2"},
           {"- amount 1", "label \"a\"", "label \"b\"", "- amount 2"}}) {
    screens.clear();
    EXPECT_FALSE(ParseScreenSource("screens/t.scr", Source(kHeader, {{0, "I"}, {3, "  Benefits ___   ___"}}, bad),
                                   screens, err))
        << bad[0];
    EXPECT_NE(err.message.find("label"), std::string::npos) << err.Text();
  }
}

// Tests the naming rule directly, without parsing a screen.
TEST(ScreenSource, NamesMadeFromLabelsAreLowerSnakeCase) {
  // The limit of 32 falls on word boundaries where it can: "line8a_taxable_interest_income" has 30
  // characters, so "schedule" is left out whole. A first word longer than the limit is cut
  // instead, from 34 letters to 32. An apostrophe disappears inside its word, giving "spouses",
  // while other punctuation separates words, as in "name_s". A label without letters or digits
  // gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"Wages, tips, other compensation", "wages_tips_other_compensation"},
      {"8a Taxable interest income (Schedule B)", "line8a_taxable_interest_income"},  // at most 32
      {"Spouse's IRA deduction", "spouses_ira_deduction"},
      {"W-2 wages (Spouse)", "w_2_wages_spouse"},
      {"Name(s)", "name_s"},
      {"Supercalifragilisticexpialidocious and more", "supercalifragilisticexpialidocio"},
      {"... (Y/N)", "y_n"},
      {"-- / --", ""},
  };
  for (const auto& [label, name] : cases) EXPECT_EQ(FieldNameFromLabel(label), name) << label;
}

// Checks the tables of field names and labels in screens_data.cpp, with labels that need escaping
// inside a C++ string literal.
TEST(ScreenSource, TheFieldNameTableListsEveryFieldInOrder) {
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  // The first label ends in a question mark and the second holds double quotes. The second field
  // has no name, so its table entry must show the one made from its label, date_x.
  std::string src = Source(kHeader, {{0, "I"}, {4, " Wages? ___  Date \"x\" ____"}}, {"wages amount 3", "- text 1"});
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", src, screens, err)) << err.Text();
  std::vector<ScreenSpec> all;
  // Screen 29 alone keeps its fields, so its neighbours 28 and 30 show what the table holds for a
  // screen without any.
  for (int i = 0; i < kScreenCount; ++i) {
    ScreenSpec s = screens[0];
    s.index = i;
    s.code = i == 29 ? "I" : "C" + std::to_string(i);
    if (i != 29) s.fields.clear();
    all.push_back(s);
  }
  std::vector<GeneratedFile> files;
  ASSERT_TRUE(EmitAll(all, {"screens/1040a.scr"}, files, err)) << err.Text();
  const GeneratedFile* data = nullptr;
  for (const GeneratedFile& f : files) {
    if (f.name == "screens_data.cpp") data = &f;
  }
  ASSERT_NE(data, nullptr);
  // The test's literal is escaped once more than the generated text: the output writes the
  // question mark as \? and each quote as \", so the compiled label reads as it does on the
  // screen.
  EXPECT_NE(data->text.find("const FieldName kNames29[] = {\n"
                            "    {\"wages\", \"Wages\\?\"},\n"
                            "    {\"date_x\", \"Date \\\"x\\\"\"},\n"
                            "};\n"),
            std::string::npos)
      << data->text.substr(data->text.find("kNames29"), 200);
  // The pointer table goes by table index, with the screen's code as a comment. A screen without
  // fields gets nullptr, so code that reads this table has to allow for null.
  EXPECT_NE(data->text.find("    nullptr,  // C28\n    kNames29,  // I\n    nullptr,  // C30\n"), std::string::npos);
}

// Checks the screen_ids.h output: one constant per screen, made from its code, and a list of codes
// with their padded ids.
TEST(ScreenSource, IdentityHeaderNamesEveryEntryFromItsCode) {
  std::vector<ScreenSpec> screens;
  Diagnostic err;
  ASSERT_TRUE(ParseScreenSource("screens/1040a.scr", Source(kHeader, {{0, "I"}}, {}), screens, err)) << err.Text();
  std::vector<ScreenSpec> all;
  for (int i = 0; i < kScreenCount; ++i) {
    ScreenSpec s = screens[0];
    s.index = i;
    s.code = i == 29 ? "I" : "C" + std::to_string(i);
    // An id may be empty. Index 7 shows that it is then written as six blanks, the same width as
    // "1040A " with its one blank.
    if (i == 7) s.id = "";
    all.push_back(s);
  }
  std::vector<GeneratedFile> files;
  ASSERT_TRUE(EmitAll(all, {"screens/1040a.scr"}, files, err)) << err.Text();
  const GeneratedFile* header = nullptr;
  for (const GeneratedFile& f : files) {
    if (f.name == "screen_ids.h") header = &f;
  }
  ASSERT_NE(header, nullptr);
  EXPECT_NE(header->text.find("inline constexpr int kScreenI = 29;"), std::string::npos);
  EXPECT_NE(header->text.find("inline constexpr int kScreenC115 = 115;"), std::string::npos);
  EXPECT_NE(header->text.find("{\"I\", \"1040A \"},  // kScreenI\n"), std::string::npos);
  EXPECT_NE(header->text.find("{\"C7\", \"      \"},  // kScreenC7\n"), std::string::npos);
  // Entries are listed in table order.
  EXPECT_LT(header->text.find("kScreenC28 ="), header->text.find("kScreenI ="));
  // The " =" in the searched text picks the constant's definition, since the list also mentions
  // kScreenI, in a comment after the entry.
  EXPECT_LT(header->text.find("kScreenI ="), header->text.find("kScreenC30 ="));

  // The code becomes part of a C++ name, kScreen followed by the code, and a hyphen cannot stand
  // in one. This is refused when the files are emitted.
  all[5].code = "W-2";
  EXPECT_FALSE(EmitAll(all, {"screens/1040a.scr"}, files, err));
  EXPECT_NE(err.message.find("letters and digits"), std::string::npos) << err.Text();
}

// Starts from one complete set and breaks one rule at a time in a copy, so each refusal can be
// traced to a single change.
TEST(ScreenSource, SetChecksIndexesCodesAndIds) {
  // Fills just what the set checks need. Layout and fields stay empty, and these screens do not
  // pass through the parser.
  auto make = [](int index, std::string code, std::string file, std::string id) {
    ScreenSpec s;
    s.index = index;
    s.code = std::move(code);
    s.file = std::move(file);
    s.id = std::move(id);
    s.line = 2;
    return s;
  };
  std::vector<ScreenSpec> full;
  // The indexes run backwards, from 115 for the first element to 0 for the last, so the order
  // checked below shows that the set was sorted.
  for (int i = 0; i < kScreenCount; ++i) full.push_back(make(kScreenCount - 1 - i, "S" + std::to_string(i), "a.scr", ""));
  Diagnostic err;
  {
    // A copy, because CheckScreenSet sorts its argument in place and the later blocks need `full`
    // as it was built.
    auto s = full;
    EXPECT_TRUE(CheckScreenSet(s, err)) << err.Text();
    EXPECT_EQ(s[0].index, 0);
    EXPECT_EQ(s[115].index, 115);
  }
  {
    auto s = full;
    // The last element holds index 0 because of the reversed order, so index 0 is the one reported
    // as absent.
    s.pop_back();
    EXPECT_FALSE(CheckScreenSet(s, err));
    EXPECT_NE(err.message.find("no screen has table index 0"), std::string::npos) << err.Text();
  }
  {
    auto s = full;
    // Element 3 had index 112 and takes 111 from element 4. Now 111 occurs twice and 112 not at
    // all; the message expected is the one about the repeated index.
    s[3].index = s[4].index;
    EXPECT_FALSE(CheckScreenSet(s, err));
    EXPECT_NE(err.message.find("is also used"), std::string::npos) << err.Text();
  }
  {
    auto s = full;
    s[3].code = s[4].code;
    EXPECT_FALSE(CheckScreenSet(s, err));
    EXPECT_NE(err.message.find("is also used"), std::string::npos) << err.Text();
  }
  {
    auto s = full;
    // Two screens may share an id when they are in the same file. Moving element 4 to b.scr is
    // what breaks the rule here.
    s[3].id = "W010";
    s[4].id = "W010";
    s[4].file = "b.scr";
    EXPECT_FALSE(CheckScreenSet(s, err));
    EXPECT_NE(err.message.find("one stored form lives in one file"), std::string::npos) << err.Text();
  }
}

}  // namespace
}  // namespace screenc

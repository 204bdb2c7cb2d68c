// Tests of the named layout of the export: a joint return with data in every kind of place
// imports to the same data files from its named and its slot export, the named text is as
// documented, every fault of a hand-edited file names the screen and the field, amounts
// read and write as decimal text, and docs/export.md lists the fields the screens have.
#include "store/export_named.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lio/format.h"
#include "screens/screens.h"
#include "store/check.h"
#include "store/export.h"
#include "store/export_testing.h"

namespace store {
namespace {

// Every screen id of the program, as txutil gives the import.
ScreenIds AllIds() {
  ScreenIds ids;
  for (const screens::CompiledScreen& s : screens::kScreens) {
    std::string id(reinterpret_cast<const char*>(s.text_block) + screens::kTextBlockScreenId, 5);
    // A block whose five id bytes are all blank names no screen, so it is skipped; otherwise the
    // blank id would count as a known screen.
    if (id.find_first_not_of(' ') != std::string::npos) ids.insert(id);
  }
  // Added by hand, padded to five characters like the ids of the table. PutJointReturn stores a
  // CALC record, and the import refuses an id that is not in this set.
  ids.insert("CALC ");
  return ids;
}

// A string area of size bytes, blank but for the texts at their offsets.
std::string Area(size_t size, const std::vector<std::pair<size_t, std::string>>& parts) {
  std::string s(size, ' ');
  // Each text replaces as many blanks as it is long, so the area keeps its size. A text that ran
  // past the end would make the area longer, and an offset beyond the size would throw.
  for (const auto& [at, text] : parts) s.replace(at, text.size(), text);
  return s;
}

// The tests fill src_ between Open and Close, and export, import or compare files only after
// Close.
class NamedExport : public ExportDir {
 protected:
  void SetUp() override {
    // The base runs first, so its SetUp cannot overwrite the ids_ set below, a member this class
    // inherits.
    ExportDir::SetUp();
    ids_ = AllIds();
  }

  // A joint return as the screens and a calculation leave it: the taxpayer record's fields,
  // shared amounts and status area; two W-2s with cents, a slot and a text no field shows;
  // the front page of Form 1040 with a field two of its pages show; the W-2 totals with a
  // field of both their pages; the calculation's record.
  void PutJointReturn(int32_t ref, const std::string& key6) {
    // key6 must be exactly six characters, blanks included, because "YN2" follows at offset 6.
    // That puts the "2" at offset 8, the filing status, which makes the return joint. The text at
    // 190 is two eleven-character numbers back to back, at 190 and 201. Slot 309 is the last of
    // the record's 310 slots, so the -7 tests the upper edge.
    Put(ref, "0010  ", 0, {{10, 2}, {11, 3}, {200, 4500000}, {309, -7}},
        Area(512, {{0, key6},
                   {6, "YN2"},
                   {30, "JOHN AND MARY SMITH"},
                   {75, "1 MAIN ST"},
                   {155, "SPRINGFIELD IL 62701"},
                   {190, "123-45-6789987-65-4321"},
                   {280, "ENGINEER"},
                   {330, "JOHN"},
                   {370, "MARY"},
                   {412, " 22 1      N"},
                   {481, "PRIZE"}}));
    // Fields with cents hold them as whole numbers: 2000050 in slot 12 is wages of 20000.50. "AT"
    // fills two one-character fields, the letter at 0 and the owner at 1. The quotes, the
    // backslash and the byte 0x81 must survive the JSON escapes in both directions.
    Put(ref, "W010 A", 0, {{12, 2000050}, {11, 300000}, {5, 2000050}, {100, 77}},
        Area(768, {{0, "AT"}, {2, "12-3456789"}, {29, "123-45-6789"}, {40, "ACME \"Q\" \\ CO"}, {300, "KEPT\x81"}}));
    // The -1 is an amount of -0.01, whose sign would be lost if only the whole part carried it.
    // The two blanks before the employer name must come back too, since only trailing blanks may
    // be dropped.
    Put(ref, "W010 B", 0, {{12, 1500025}, {11, -1}}, Area(768, {{0, "BS"}, {40, "  CORNER STORE"}}));
    Put(ref, "1040A ", 0, {{1, 35000}, {4, 150}, {20, 35150}}, Area(768, {{0, "YY"}}));
    // Slot 44 is the field tp_ss_withheld, which the pages W2T and W2X both show. The text is
    // empty, so the record has data in its slots alone.
    Put(ref, "W012  ", 0, {{44, 1240}, {74, 930}, {20, 35000}}, "");
    Put(ref, "CALC  ", 0, {{1, 12}, {2, 31}}, "");
  }
  std::string ExportNamed(const std::string& dir) { return Export(dir, {}, ExportLayout::kNamed); }
};

TEST_F(NamedExport, NamedAndSlotExportsImportToByteIdenticalDataFiles) {
  Open(src_);
  PutJointReturn(7, "SMITH ");
  PutJointReturn(12, "JONES ");
  Put(12, "W010 C", 0, {{100, 5}}, "");  // a W-2 whose only data no field shows
  Close();
  // The content before the exports, kept to compare with what the named import stores.
  const std::vector<std::string> before = Dump(src_);
  const std::string slots = Export(src_);
  const std::string named = ExportNamed(src_);
  // If both exports were the same text, the comparisons below would pass without the named layout
  // being tested at all.
  ASSERT_NE(named, slots);
  EXPECT_NE(named.find("\"layout\": \"named\""), std::string::npos);
  EXPECT_NE(named.find("\"wages\": \"20000.50\""), std::string::npos) << named;

  // Both imports go into new directories, so they start from the same state and src_ stays as it
  // was.
  const std::string from_slots = NewDir("from_slots"), from_named = NewDir("from_named");
  ASSERT_TRUE(Import(from_slots, slots, false));
  ASSERT_TRUE(Import(from_named, named, false));
  // Byte for byte, but for the name each file was created under (informational, never read).
  auto past_names = [&](const std::string& dir) {
    std::vector<Bytes> files = Files4(dir);
    // The two directories differ in path, so the name bytes of the headers are zeroed before the
    // comparison. Each file must reach at least to the end of that field, or the fill would write
    // past its buffer.
    for (Bytes& b : files) std::fill_n(b.begin() + lio::fmt::kOffName, lio::fmt::kNameSize, 0);
    return files;
  };
  EXPECT_EQ(past_names(from_named), past_names(from_slots)) << "the data files differ";
  // Two imports could agree and both be wrong, so the result is also held against the source's own
  // dump.
  EXPECT_EQ(Dump(from_named), before);
  DataCheckReport check = CheckDataDir(from_named);
  // The condition keeps faults[0] from being read when the report has no fault.
  EXPECT_TRUE(check.ok()) << (check.ok() ? "" : FormatFault(check.faults[0]));
  // A second export must repeat the first, character for character. The slot export taken from the
  // directory that the named file filled shows that neither layout loses what the other keeps.
  EXPECT_EQ(ExportNamed(from_named), named);
  EXPECT_EQ(Export(from_named), slots);
}

TEST_F(NamedExport, NamedLayoutIsAsDocumented) {
  Open(src_);
  // Offset 8 holds the filing status, yet it is expected last in TPI, after the name at offset
  // 330: the members do not follow the order of storage. Slot 10 and offset 412 belong to no
  // field, so they must appear under "unnamed" by number.
  Put(42, "0010  ", 0, {{10, 1}},
      Area(512, {{0, "SMITH"}, {8, "1"}, {30, "JOHN SMITH"}, {190, "123-45-6789"}, {330, "JOHN"}, {412, "C"}}));
  // 2000050 is written as "20000.50" and 250000 as "2500.00", both with two decimals even where
  // the cents are zero. Wages in slot 12 come before the withholding in slot 11.
  Put(42, "W010 A", 0, {{12, 2000050}, {11, 250000}}, Area(768, {{0, "AT"}, {40, "ACME"}}));
  Close();
  // The whole text is compared, so indentation, line breaks, commas and the order of members are
  // fixed by this test along with the values.
  EXPECT_EQ(ExportNamed(src_),
            "{\"format\": \"taxdesk returns\", \"version\": 1, \"layout\": \"named\", \"returns\": [\n"
            "  {\n"
            "    \"reference\": 42,\n"
            "    \"TPI\": {\n"
            "      \"search_key\": \"SMITH\",\n"
            "      \"names\": \"JOHN SMITH\",\n"
            "      \"taxpayer_ssn\": \"123-45-6789\",\n"
            "      \"taxpayer_label_name\": \"JOHN\",\n"
            "      \"filing_status\": \"1\"\n"
            "    },\n"
            "    \"W2\": {\n"
            "      \"A\": {\n"
            "        \"letter\": \"A\",\n"
            "        \"owner\": \"T\",\n"
            "        \"employer_name\": \"ACME\",\n"
            "        \"wages\": \"20000.50\",\n"
            "        \"federal_withheld\": \"2500.00\"\n"
            "      }\n"
            "    },\n"
            "    \"unnamed\": {\n"
            "      \"0010\": {\"numeric\": {\"10\": 1}, \"text\": {\"412\": \"C\"}}\n"
            "    }\n"
            "  }\n"
            "]}\n");
}

// A named file of one return (43) whose TPI members and other members the cases change.
const char kTpi[] =
    R"("search_key": "BROWN", "names": "ANN BROWN", "taxpayer_ssn": "111-22-3333", "taxpayer_label_name": "ANN")";
std::string Named(const std::string& tpi, const std::string& more = "", const std::string& head = "") {
  return R"({"format": "taxdesk returns", "version": 1, "layout": "named", "returns": [{"reference": 43, )" + head +
         R"("TPI": {)" + tpi + "}" + (more.empty() ? "" : ", " + more) + "}]}";
}
// The Taxpayer Information here is complete, so a refusal comes from what the case adds. The
// import at the end of the test below shows that this part is accepted.
std::string Good(const std::string& more) { return Named(std::string(kTpi) + R"(, "filing_status": "1")", more); }

TEST_F(NamedExport, BadNamedInputIsRefusedNamingTheScreenAndTheField) {
  const std::string status1 = std::string(kTpi) + R"(, "filing_status": "1")";
  // Many cases sit one step beyond a limit. "21474836.48" is 2147483648 cents, one more than a
  // signed 32-bit slot holds, though the same amount with a minus sign would fit. A
  // three-character text at 766 would need 769 characters of 768. "abc" at 300 covers 300 to 302,
  // so a text at 302 overlaps it. In the malformed file the second string starts in column 23 of
  // the third line, both counted from 1.
  struct Case {
    // message is a piece to be found somewhere in the errors, so a case may leave out the place
    // and does not say that its fault is the only one.
    std::string json, message;
  } cases[] = {
      // The Taxpayer Information screen's required fields.
      {Named(R"("search_key": "BROWN", "filing_status": "1", "taxpayer_ssn": "1", "taxpayer_label_name": "A")"),
       "return 43, TPI, names: missing (the Taxpayer Information screen requires it)"},
      {Named(kTpi), "return 43, TPI, filing_status: missing"},
      {Named(std::string(kTpi) + R"(, "filing_status": "7")"), "return 43, TPI, filing_status: must be 1 thru 5"},
      {Named(std::string(kTpi) + R"(, "filing_status": "2", "spouse_label_name": "BOB")"),
       "return 43, TPI, spouse_ssn: missing (a joint return requires it)"},
      {Named(R"("names": "A", "taxpayer_ssn": "1", "taxpayer_label_name": "A", "filing_status": "1")"),
       "return 43, TPI, search_key: missing"},
      {Named(R"("search_key": " B", "names": "A", "taxpayer_ssn": "1", "taxpayer_label_name": "A", "filing_status": "1")"),
       "return 43, TPI, search_key: may not be blank"},
      {R"({"format": "taxdesk returns", "version": 1, "layout": "named", "returns": [{"reference": 43, "W2": {"A": {"wages": "1"}}}]})",
       "return 43, TPI: missing (every return needs its Taxpayer Information)"},
      // Screens, letters and fields.
      {Good(R"("W3": {})"), "return 43: \"W3\" is not the menu code of a screen with fields"},
      {Good(R"("taxpayer": {})"), "it belongs to the slot layout"},
      {Good(R"("W2": {"A": {"wagez": "1"}})"), "return 43, W2 A, wagez: no field of that name on screen W2"},
      {Good(R"("W2": {"wages": "1"})"), "return 43, W2 \"wages\": the selector letter must be one letter A..Z"},
      {Good(R"("W2": {"a": {"wages": "1"}})"), "return 43, W2 \"a\": the selector letter must be one letter"},
      {Good(R"("4137": {"A": {"tips_received": "1"}})"), "4137 \"A\": the screen's selector letter must be T or S"},
      {Good(R"("OI": {"A": {"amount_1": "1"}})"), "return 43, OI, A: the screen is kept once per return and takes no selector letter"},
      {Good(R"("W2": {"A": 5})"), "return 43, W2 A: must be an object of fields, not a number"},
      {Good(R"("W2": {"A": {"wages": "1"}, "A": {"wages": "2"}})"), "return 43, W2 A: given twice"},
      {Good(R"("W2": {"A": {"wages": "1", "wages": "2"}})"), "return 43, W2 A, wages: given twice"},
      {Good(R"("W2": {"A": {"wages": "1"}}, "W2": {"B": {"wages": "1"}})"), "return 43: member \"W2\" given twice"},
      {Good(R"("W2": {"A": {}})"), "return 43, W2 A: holds no data"},
      {Good(R"("W2": {"A": {"wages": "", "owner": " "}})"), "return 43, W2 A: holds no data"},
      // Amounts.
      {Good(R"("W2": {"A": {"wages": "12.345"}})"), "return 43, W2 A, wages: more than 2 decimals"},
      {Good(R"("W2": {"A": {"wages": "1,000"}})"), "wages: must be decimal text such as \"1234.50\""},
      {Good(R"("W2": {"A": {"wages": ".5"}})"), "wages: must be decimal text"},
      {Good(R"("W2": {"A": {"wages": "5."}})"), "wages: must be decimal text"},
      {Good(R"("W2": {"A": {"wages": "--5"}})"), "wages: must be decimal text"},
      {Good(R"("W2": {"A": {"wages": 1e3}})"), "wages: must be decimal text"},
      {Good(R"("W2": {"A": {"wages": true}})"), "wages: must be decimal text, not a boolean"},
      {Good(R"("W2": {"A": {"wages": "21474836.48"}})"), "wages: beyond the range of the field (-21474836.48 thru 21474836.47)"},
      {Good(R"("W2": {"A": {"wages": 21474837}})"), "wages: beyond the range of the field"},
      {Good(R"("W2": {"A": {"wages": 99999999999999999999}})"), "wages: beyond the range of the field"},
      {Good(R"("I": {"state_refunds": "10.50"}})"), "return 43, I, state_refunds: must be a whole number"},
      // Texts.
      {Good(R"("W2": {"A": {"owner": "X"}})"), "return 43, W2 A, owner: must be \"T\", \"S\", or blank"},
      {Good(R"("E": {"line6a_yourself": "y"}})"), "return 43, E, line6a_yourself: must be \"Y\", \"N\", or blank"},
      {Good(R"("W2": {"A": {"employer_name": 5}})"), "employer_name: must be a string, not a number"},
      {Good(R"("W2": {"A": {"employer_name": ")" + std::string(36, 'x') + R"("}})"),
       "return 43, W2 A, employer_name: 36 characters, longer than the field's 35"},
      {Good(R"("W2": {"A": {"employer_name": "a\u001Fb"}})"), "employer_name: the byte 0x1F at offset 1 cannot be stored"},
      // A field that two pages show, given twice with two values.
      {Good(R"("W2T": {"tp_ss_withheld": "5"}, "W2X": {"tp_ss_withheld": "6"})"),
       "return 43, W2X, tp_ss_withheld: differs from W2T, tp_ss_withheld, which is the same field"},
      // What no field shows.
      {Good(R"("unnamed": {"W010 A": {"numeric": {"12": 5}}})"),
       "return 43, unnamed \"W010 A\", numeric \"12\": is the field wages of screen W2: give it there"},
      {Good(R"("unnamed": {"W010 A": {"text": {"40": "X"}}})"),
       "unnamed \"W010 A\", text \"40\": covers the field employer_name of screen W2: give it there"},
      {Good(R"("unnamed": {"W010 A": {"text": {"300": "abc", "302": "x"}}})"), "text \"302\": overlaps another text"},
      {Good(R"("unnamed": {"W010 A": {"text": {"766": "abc"}}})"), "text \"766\": runs past the 768-character string area"},
      {Good(R"("unnamed": {"W010 A": {"text": {"0300": "abc"}}})"), "text \"0300\": must be a whole number written"},
      {Good(R"("unnamed": {"W010": {"numeric": {"100": 5}}})"), "unnamed \"W010\": the screen's selector letter must be A to Z"},
      {Good(R"("unnamed": {"1040A A": {"numeric": {"100": 5}}})"), "takes no selector letter"},
      {Good(R"("unnamed": {"ZZZZ": {"numeric": {"100": 5}}})"), "unnamed \"ZZZZ\": \"ZZZZ\" is not a screen id of the program"},
      {Good(R"("unnamed": {"0010": {"numeric": {"310": 1}}})"), "numeric \"310\": beyond the 310 slots (0..309)"},
      {Good(R"("unnamed": {"0010": {"numeric": {"12": 2147483648}}})"), "must be within the signed 32-bit range"},
      {Good(R"("unnamed": {"CALC": {"numeric": {"1": 1}, "other": 1}})"), "unnamed \"CALC\": unknown member \"other\""},
      // The file.
      {R"({"format": "taxdesk returns", "version": 1, "returns": [], "layout": "named"})",
       "the file: layout: must come before \"returns\""},
      {R"({"format": "taxdesk returns", "version": 1, "layout": "fancy", "returns": []})",
       "the file: layout: must be \"named\" or \"slots\""},
      {R"({"format": "taxdesk returns", "version": 1, "layout": "named", "returns": [{"reference": 0}]})",
       "returns[0] (line 1), reference: must be 1 thru 99999"},
      {R"({"format": "taxdesk returns", "version": 1, "layout": "named", "returns": [)" "\n" R"({"reference": 43,)" "\n"
       R"( "TPI": {"names": "A" "x"}}]})",
       "malformed JSON: line 3, column 23: ',' expected"},
  };
  Open(src_);
  // Return 42 gives the directory something to lose; the cases use 43, so a partial import would
  // show as a change.
  PutReturn(42, "SMITH ", 100);
  Close();
  // The bytes before the first case. They are not taken again, because no refused import may
  // change them.
  const std::vector<Bytes> files = Files4(src_);
  for (const Case& c : cases) {
    std::string errors;
    EXPECT_FALSE(Import(src_, c.json, false, &errors)) << c.json;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.json << "\n-> " << errors;
    // An import is all or nothing: after a refusal the data files must be byte for byte what they
    // were, checked after each case so that the failing one is named.
    EXPECT_EQ(Files4(src_), files) << c.json;
  }
  // Without its faults the return goes in; an amount may be a JSON number, and a field that
  // two pages show may be given on both with one value.
  ASSERT_TRUE(Import(src_, Good(R"("W2": {"A": {"owner": "T", "wages": 20000.5, "federal_withheld": 25}},)"
                                R"( "W2T": {"tp_ss_withheld": "5"}, "W2X": {"tp_ss_withheld": "5"},)"
                                R"( "unnamed": {"W010 A": {"numeric": {"100": 5}, "text": {"300": "kept"}}})"),
                     false));
  Open(src_);
  // GetRec is given no reference, so the return to read is chosen here, before the first call.
  Nav().reference = 43;
  ScreenBuf& b = ScreenBuffer();
  // An assertion, not an expectation, since the checks below mean nothing if the record was not
  // read into the buffer.
  ASSERT_EQ(GetRec(b, "W010 A", 0), 1);
  // The JSON number 20000.5 has one decimal and the field two: 20000.5 times 100 is 2000050.
  EXPECT_EQ(b.numeric[12], 2000050);
  // 25 without decimals is still dollars, so it becomes 2500 cents.
  EXPECT_EQ(b.numeric[11], 2500);
  EXPECT_EQ(b.numeric[100], 5);
  // The length is given because the text area goes on with blanks after the word instead of ending
  // there.
  EXPECT_EQ(std::string(b.text + 300, 4), "kept");
  EXPECT_EQ(b.text[1], 'T');
  // This read goes into the same buffer, so the checks of the W-2 have to come before it.
  ASSERT_EQ(GetRec(b, "W012  ", 0), 1);
  // This field holds whole dollars, so "5" is stored as 5 and not as 500. Given on both pages, it
  // is stored once and not added up to 10.
  EXPECT_EQ(b.numeric[44], 5);
  Close();
  EXPECT_TRUE(CheckDataDir(src_).ok());
}

TEST(NamedLayout, AmountsAreDecimalTextThatReadsBack) {
  // The edge rows matter most. INT32_MIN has no positive counterpart in 32 bits, so the sign
  // cannot be removed by negating the value as it stands. -5 with two decimals must keep its sign
  // before a zero whole part, and 7 with nine decimals needs eight zeros put before the digit.
  const struct {
    int32_t value;
    int decimals;
    const char* text;
  } cases[] = {{0, 0, "0"},          {1234, 0, "1234"},     {-5, 0, "-5"},           {2000050, 2, "20000.50"},
               {5, 2, "0.05"},       {-5, 2, "-0.05"},      {-100, 2, "-1.00"},      {INT32_MAX, 2, "21474836.47"},
               {INT32_MIN, 2, "-21474836.48"}, {INT32_MIN, 0, "-2147483648"}, {7, 9, "0.000000007"}};
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalText(c.value, c.decimals), c.text) << c.value;
    // It starts at 1, a value no row expects, so a parse that reports success without writing a
    // result fails for the row of 0 too.
    int32_t back = 1;
    std::string why;
    EXPECT_TRUE(ParseDecimal(c.text, c.decimals, &back, &why)) << c.text << ": " << why;
    EXPECT_EQ(back, c.value) << c.text;
  }
  // Fewer decimals are filled with zeros; more are refused unless they are zeros.
  const struct {
    const char* text;
    int decimals;
    int32_t value;  // 0 with a reason: refused
    // A piece of the expected reason. A row that gives one must be refused, and a row that gives
    // none must be accepted.
    const char* why;
  } reads[] = {{"20000.5", 2, 2000050, ""}, {"20000", 2, 2000000, ""}, {"12.00", 0, 12, ""},
               {"-0", 2, 0, ""},            {"12.5", 0, 0, "must be a whole number"},
               {"1.234", 2, 0, "more than 2 decimals"},
               {"", 2, 0, "decimal text"},   {"+5", 2, 0, "decimal text"}, {" 5", 2, 0, "decimal text"},
               {"1e3", 2, 0, "decimal text"}, {"99999999999999999999", 0, 0, "beyond the range"}};
  for (const auto& r : reads) {
    int32_t v = 0;
    std::string why;
    EXPECT_EQ(ParseDecimal(r.text, r.decimals, &v, &why), *r.why == 0) << r.text;
    // v starts at 0 and the refused rows expect 0, so a refusal may not leave a partly read number
    // behind.
    EXPECT_EQ(v, r.value) << r.text;
    EXPECT_NE(why.find(r.why), std::string::npos) << r.text << ": " << why;
  }
}

TEST(NamedLayout, EveryFieldHasOneOwnerAndTheTaxpayerChecksFindTheirFields) {
  // Forms are looked up by the five-character id, without the selector letter that a record's id
  // has as its sixth character.
  const NamedForm* tpi = NamedFormOfId("0010 ");
  // The pointer is tested first, so a missing form ends the test instead of being followed, and
  // pages.front() below needs at least one page.
  ASSERT_TRUE(tpi && tpi->taxpayer && !tpi->pages.empty());
  // The import finds these fields by name. If a screen's field were renamed, its check would look
  // for a name that is no longer there, so the names are held fixed here.
  for (const char* name : {"search_key", "filing_status", "names", "taxpayer_ssn", "taxpayer_label_name", "spouse_ssn",
                           "spouse_label_name"}) {
    bool found = false;
    for (const NamedField& f : tpi->pages.front().fields) found = found || f.name == name;
    EXPECT_TRUE(found) << name << " is a required field the import checks by that name";
  }
  // It starts at -1, so the 1 expected below must have been written by the call. Pages count from
  // 0, which makes W2X the second page of its form.
  int page = -1;
  EXPECT_EQ(NamedFormOfCode("W2X", &page), NamedFormOfId("W012 "));
  EXPECT_EQ(page, 1);
  EXPECT_EQ(NamedFormOfCode("PREP", &page), nullptr) << "set-up screens are no part of a return";
  // Every field lies inside its form's areas, and the first field to show a place owns it.
  for (const NamedForm& form : NamedForms()) {
    for (const NamedPage& p : form.pages) {
      for (const NamedField& f : p.fields) {
        if (f.numeric) {
          // This stops the test before the next line, where a slot beyond the form would index
          // past the end of slot_owner.
          ASSERT_LT(f.slot, form.slots) << p.code << " " << f.name;
          // -1 marks a slot that no field owns. A field shown here must have left an owner, be it
          // itself or an earlier field of the same place.
          EXPECT_NE(form.slot_owner[f.slot], -1) << p.code << " " << f.name;
        } else {
          // The sum is the position after the field's last byte, so it may equal the size of the
          // area. Passing here also keeps the loop below inside byte_owner.
          ASSERT_LE(f.offset + f.width, form.chars) << p.code << " " << f.name;
          for (int b = f.offset; b < f.offset + f.width; ++b) EXPECT_NE(form.byte_owner[b], -1) << p.code << " " << f.name;
        }
      }
    }
  }
}

TEST(NamedLayout, TheDocumentListsEveryFieldAsTheScreensHaveIt) {
  const char* source = std::getenv("TAXDESK_SOURCE_DIR");
  // This must stop the test, because building a string from a null pointer below is undefined.
  ASSERT_NE(source, nullptr) << "ctest sets TAXDESK_SOURCE_DIR";
  std::ifstream in(std::string(source) + "/docs/export.md");
  // The extra parentheses around the first argument keep the line from being read as the
  // declaration of a function. A file that cannot be opened gives an empty text.
  const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string listed = doc;
  // PutFieldList writes the present list into the copy, so the copy equals the file only if the
  // file's list is up to date.
  ASSERT_TRUE(PutFieldList(listed)) << "docs/export.md has lost the marks of its field list";
  // The comparison is made inside EXPECT_TRUE, so a difference prints the advice below and not two
  // whole documents.
  EXPECT_TRUE(listed == doc) << "docs/export.md lists other fields than the screens have; to write the list anew, run "
                                "build/store/export_fields_doc docs/export.md";
  // The list in the file comes from the same function it was just compared with, so a mistake in
  // that function would go unseen. These two rows are written out by hand to catch it.
  EXPECT_NE(doc.find("| W2 | `wages` | amount, dollars and cents | slot 12 | Wages, tips, other compensation |"),
            std::string::npos);
  EXPECT_NE(doc.find("| W2X | `tp_ss_withheld` | amount, dollars; shown only | slot 44, as on W2T |"), std::string::npos);
}

}  // namespace
}  // namespace store

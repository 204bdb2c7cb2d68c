// txutil calc: the same stored results as the "CALC" screen on an identical copy of a data
// directory, the printed bottom lines and remarks, the calculation status before and after,
// a message that would wait for a key reported as an error, bad arguments, and every line of
// Form 1040 in the JSON of --json.
#include "tools/txutil/txutil_calc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/field_desc.h"
#include "console/picture.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tests/scenario.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using namespace platform;
using scenario::DataDir;
using scenario::Result;
using scenario::RunProgram;
using scenario::Cat;
using scenario::Enters;
using scenario::kExitYes;
using scenario::Text;


// Return 7, married filing jointly, with a W-2 of each spouse, entered on the screens.
std::vector<int> AddJointReturnWithTwoW2s() {
  // Keys as the user would type them: F1, then the taxpayer screen with reference 7, then two
  // W-2s, lettered A for T and B for S. Amounts are typed in dollars and cents, so 41250.75 is
  // stored as 4125075, which the first test checks. The number of Enters skips fields left as they
  // are, so a field added to either screen shifts what follows.
  return Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("7"), {kKeyEnter, 'x'},
              Text("smith"), {kKeyEnter}, Text("JOHN AND MARY SMITH"), {kKeyEnter},
              Text("123-45-6789"), {kKeyEnter}, Enters(1), Text("987-65-4321"), {kKeyEnter}, Enters(3),
              Text("JOHN"), {kKeyEnter}, Enters(1), Text("MARY"), {kKeyEnter}, Enters(1),
              Text("2"), {kKeyEnter}, {kKeyF6},
              Text("A"), {kKeyEnter}, Text("T"), {kKeyEnter}, Enters(2), Text("ACME TOOLS"), {kKeyEnter},
              Enters(2), Text("41250.75"), {kKeyEnter}, Text("5300.10"), {kKeyEnter}, {kKeyF2},
              Text("B"), {kKeyEnter}, Text("S"), {kKeyEnter}, Enters(2), Text("BETA CORP"), {kKeyEnter},
              Enters(2), Text("18000"), {kKeyEnter}, Text("1900"), {kKeyEnter},
              kExitYes});
}

// Every stored instance of a data directory: storage key -> numeric area and string area.
using Instances = std::map<std::string, std::string>;

// Walks the key file of dir from its first key to the end key, then loads every record found
// through the store and keeps its raw bytes. Two directories give equal maps only if they hold the
// same keys with the same contents, which is how the screen path and the batch path are compared.
Instances ReadAll(const std::string& dir) {
  Instances out;
  // The directory is chosen through the environment, so it must be set before OpenFiles. The reset
  // drops the screen records of the directory read before, as several are opened in turn by one
  // process.
  setenv("TXDATA", dir.c_str(), 1);
  lio::lioInit();
  store::ResetScreenRecords();
  store::OpenFiles();
  std::vector<std::string> keys;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(store::Files().ScKF, "", found);
  std::string last;
  // Three ends: no further key, the same key returned twice, which would otherwise loop forever,
  // and the end key, which is no record.
  while (r > 0 && std::string(found) != last && std::string(found) != store::kScreenEndKey) {
    last = found;
    keys.push_back(found);
    r = lio::lioNext(store::Files().ScKF, found);
  }
  // The keys are gathered before any record is read, so the walk does not depend on where GetRec
  // leaves the position in the key file.
  for (const std::string& k : keys) {
    // A key is five digits of reference, six characters of screen id and the instance number.
    // "00007W010 A0000" gives reference 7, id "W010 A" and instance 0. The reference must be
    // selected before GetRec, which is not given it.
    store::Nav().reference = std::atoi(k.substr(0, 5).c_str());
    std::string id = k.substr(5, 6);
    // The taxpayer record has its own buffer; the other screens share the general one.
    store::ScreenBuf& b = id == "0010  " ? store::TaxpayerBuf() : store::ScreenBuffer();
    EXPECT_EQ(store::GetRec(b, id.c_str(), std::atoi(k.c_str() + 11)), 1) << k;
    // The numeric slots come first, four bytes each, and the text area follows, so a test finds
    // slot n at byte n * 4.
    out[k] = std::string(reinterpret_cast<const char*>(b.numeric), sizeof(int32_t) * static_cast<size_t>(b.numeric_slots)) +
             std::string(b.text, static_cast<size_t>(b.text_size));
  }
  store::CloseFiles();
  store::Nav().reference = 0;
  store::ResetScreenRecords();
  return out;
}

// The taxpayer record's text of return ref.
std::string TaxpayerText(const std::string& dir, int32_t ref) {
  setenv("TXDATA", dir.c_str(), 1);
  lio::lioInit();
  store::ResetScreenRecords();
  store::OpenFiles();
  store::Nav().reference = ref;
  store::GetRec(store::TaxpayerBuf(), "0010  ", 0);
  // Copied out while the files are open, since the buffer is shared by later reads. 512 characters
  // cover the positions from 412 on that the tests look at.
  std::string t(store::TaxpayerBuf().text, 512);
  store::CloseFiles();
  store::Nav().reference = 0;
  return t;
}

// Copies the four data files byte for byte, each up to 64 MiB. A failed ASSERT leaves only this
// function, not the test that called it; the caller's comparison of both directories then shows
// the gap.
void CopyDataFiles(const DataDir& from, const DataDir& to) {
  for (const char* name : {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName, store::kPreparerFileName}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::ReadSmallFile(from.path() + "/" + name, 64u << 20, bytes).ok()) << name;
    to.WriteFile(name, bytes);
  }
}

TEST(TxutilCalc, GivesTheSameStoredResultsAsTheCalcScreen) {
  DataDir screen_dir, batch_dir;
  Result add = RunProgram({{}, AddJointReturnWithTwoW2s()}, screen_dir);
  ASSERT_EQ(add.exit_status, 0) << add.error_output;
  // Position 412 holds 'C' while entries wait for calculation and a blank once calculated; the
  // steps below follow it through both states.
  EXPECT_EQ(TaxpayerText(screen_dir.path(), 7)[412], 'C');
  {
    Instances entered = ReadAll(screen_dir.path());
    // Checked before the lookup, because operator[] on a missing key would insert an empty string
    // and the copy below would read past its end.
    ASSERT_TRUE(entered.count("00007W010 A0000") && entered.count("00007W010 B0000"));
    int32_t wages = 0;
    // Slot 12 starts at byte 48. memcpy is used because the bytes of a string need not be aligned
    // for an int32_t.
    std::memcpy(&wages, entered["00007W010 A0000"].data() + 12 * 4, 4);
    EXPECT_EQ(wages, 4125075);
  }
  CopyDataFiles(screen_dir, batch_dir);
  // Both sides must start equal, or a later difference could come from the copy instead of the
  // calculation.
  ASSERT_EQ(ReadAll(screen_dir.path()), ReadAll(batch_dir.path()));

  // The screen: straight to CALC with return 7, then EXIT.
  Result calc = RunProgram({{"-N7", "-SCALC"}, kExitYes}, screen_dir);
  ASSERT_EQ(calc.exit_status, 0) << calc.error_output;
  const scenario::Snapshot& page = calc.AtKey(0);
  // With SHOW_CALC set in the environment the page is printed to stderr for a person to look at;
  // the result of the test is not affected.
  if (std::getenv("SHOW_CALC")) for (const auto& l : page.lines) std::fprintf(stderr, "%s\n", l.c_str());
  EXPECT_TRUE(page.Contains("Form 1040:  Adjusted gross income")) << page.Row(19);
  EXPECT_TRUE(page.Row(23).find("F4") != std::string::npos) << page.Row(23);

  // The batch path on the copy.
  std::string out, err;
  // No reference is given, so every return on file is calculated; here that is return 7 alone.
  EXPECT_EQ(txutil::Run({"calc", batch_dir.path()}, out, err), 0) << err;
  EXPECT_NE(out.find("return 00007  JOHN AND MARY SMITH"), std::string::npos) << out;
  EXPECT_NE(out.find("calculated 1 return"), std::string::npos) << out;

  Instances by_screen = ReadAll(screen_dir.path());
  Instances by_batch = ReadAll(batch_dir.path());
  EXPECT_EQ(by_screen.size(), by_batch.size());
  // Compared in both directions, so a record made by one path alone is reported by its key.
  // EXPECT_TRUE on the equality keeps the binary contents out of the failure message.
  for (const auto& [key, bytes] : by_screen) {
    auto it = by_batch.find(key);
    ASSERT_NE(it, by_batch.end()) << key << " only after the screen";
    EXPECT_TRUE(it->second == bytes) << key << " differs";
  }
  for (const auto& [key, bytes] : by_batch) EXPECT_TRUE(by_screen.count(key)) << key << " only after txutil";
  // The first of these four characters is the status at 412, blank again after the batch run.
  EXPECT_EQ(std::string(TaxpayerText(batch_dir.path(), 7), 412, 4), " 221");
  EXPECT_TRUE(store::CheckDataDir(batch_dir.path()).ok());

  // A change on a screen marks the return for calculation again.
  Result change = RunProgram({{"-N7", "-SW2"}, Cat({Text("A"), {kKeyEnter}, Enters(6), Text("41300"), {kKeyEnter},
                                                    kExitYes})},
                             screen_dir);
  // The six Enters after the letter pass the same fields as the first entry did: the owner, two
  // skipped, the name and two skipped, 1 + 2 + 1 + 2. The new amount 41300 therefore replaces
  // 41250.75.
  ASSERT_EQ(change.exit_status, 0) << change.error_output;
  EXPECT_EQ(TaxpayerText(screen_dir.path(), 7)[412], 'C');
  // And txutil calc clears it again, writing only what changed: a second run writes nothing.
  out.clear();
  EXPECT_EQ(txutil::Run({"calc", screen_dir.path(), "7"}, out, err), 0) << err;
  EXPECT_EQ(TaxpayerText(screen_dir.path(), 7)[412], ' ');
  out.clear();
  // The run before has stored the results for 41300, so calculating again gives the same records
  // and none is written.
  EXPECT_EQ(txutil::Run({"calc", screen_dir.path()}, out, err), 0) << err;
  EXPECT_NE(out.find("calculated 1 return, 0 records written"), std::string::npos) << out;
}

// Returns made in this process, in a fresh directory.
class Batch : public ::testing::Test {
 protected:
  // The data directory is a new name below the temporary root, which leaves "nothing" beside it
  // free to serve as a missing directory.
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("txutil_calc.", root_).ok());
    dir_ = root_ + "/data";
    lio::lioInit();
    std::string error;
    ASSERT_TRUE(store::CreateFreshDataDir(dir_, &error)) << error;
  }
  // Also runs when a failed ASSERT ended a test between Open and Close, so the file layer and the
  // selected return are reset here before the tree is removed.
  void TearDown() override {
    lio::lioInit();
    store::Nav().reference = 0;
    platform::RemoveDirectoryTree(root_);
  }
  // Pair with Close before calling txutil::Run, which locks and opens the directory itself.
  void Open() {
    setenv("TXDATA", dir_.c_str(), 1);
    lio::lioInit();
    store::ResetScreenRecords();
    store::OpenFiles();
  }
  void Close() {
    store::CloseFiles();
    store::Nav().reference = 0;
  }
  // A taxpayer record for return ref with a name, a filing status and a search key.
  void AddReturn(int32_t ref, const char* name, char status) {
    // The reference stays selected after the function returns, and AddInstance stores under it.
    // Instances of a return must be added before the next AddReturn or Close.
    store::Nav().reference = ref;
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "KEY   ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    // Copies the characters without a terminating NUL, so the rest of the field keeps what GetTp
    // put there.
    std::memcpy(store::TaxpayerBuf().text + store::tp::kName, name, std::strlen(name));
    store::PutTp();
    store::PutSrch("KEY   ");
  }
  // Stores one W-2 style instance of the return last selected. id must have six characters, since
  // the sixth is the letter that also goes into the first text position; 'T' is the owner as typed
  // on the screen. An amount for slot 12 is in cents.
  void AddInstance(const char* id, int instance, int slot, int32_t value) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, instance);
    b.text[0] = id[5];
    b.text[1] = 'T';
    b.numeric[slot] = value;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  std::string root_, dir_;
};

// Must use the picture of the printed bottom lines, as the tests search for the label and the
// padded amount as one piece of text.
std::string Amount(int32_t v) { return console::FormatPicture("-#,###,###,##0", v); }

TEST_F(Batch, PrintsEachReturnsBottomLinesAsStoredAndItsRemarks) {
  Open();
  AddReturn(3, "ANN ROE", '1');
  AddInstance("W010 A", 0, 12, INT32_MAX);  // an amount at the edge of the range
  // No W-2 is added, so this return is calculated with no wages entered.
  AddReturn(12, "BOB DOE", '3');
  Close();
  std::string out, err;
  ASSERT_EQ(txutil::Run({"calc", dir_}, out, err), 0) << err;
  EXPECT_LT(out.find("return 00003  ANN ROE"), out.find("return 00012  BOB DOE")) << out;
  EXPECT_NE(out.find("calculated 2 returns"), std::string::npos) << out;
  // The printed lines are the stored Summary values, and the printed remarks the stored list.
  Open();
  for (int32_t ref : {3, 12}) {
    store::Nav().reference = ref;
    ASSERT_EQ(store::GetTp(), 1);
    EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kCalcStatus], ' ');
    // Starts at this return's own heading, so lines printed for a return before it cannot satisfy
    // the searches.
    std::string block = out.substr(out.find("return " + std::string(ref == 3 ? "00003" : "00012")));
    // calc::Sum takes no reference: it depends on the return selected and read at the top of the
    // loop.
    EXPECT_NE(block.find("  adjusted gross income   " + Amount(calc::Sum(calc::sum::kAgi))), std::string::npos)
        << block;
    EXPECT_NE(block.find("  total tax               " + Amount(calc::Sum(calc::sum::kTotalTax))), std::string::npos)
        << block;
    EXPECT_NE(block.find("  total payments          " + Amount(calc::Sum(calc::sum::kTotalPayments))),
              std::string::npos)
        << block;
    store::GetRec(store::ScreenBuffer(), calc::kCalcScreenId, 0);
    // Slot 0 of the calculation screen's record is the number of the first remark, an index into
    // kRemarkTexts; 0 means the list is empty.
    const int32_t first = store::ScreenBuffer().numeric[0];
    if (first == 0) {
      EXPECT_NE(block.find("  no remarks"), std::string::npos) << block;
    } else {
      EXPECT_NE(block.find(std::string(": ") + calc::kRemarkTexts[first]), std::string::npos) << block;
    }
  }
  Close();
  EXPECT_TRUE(store::CheckDataDir(dir_).ok());
}

TEST_F(Batch, ADirectoryHoldingAScreenNoScreenReadsIsNotCalculated) {
  // 26 W-2 letters and a second instance number of the last: a key the program never writes
  // (it once made the selector list overflow in the middle of a calculation).
  Open();
  AddReturn(5, "CAL POE", '1');
  for (char c = 'A'; c <= 'Z'; ++c) {
    char id[7] = "W010  ";
    // Only the sixth character changes, giving "W010 A" to "W010 Z"; the array's seventh byte
    // remains the terminator.
    id[5] = c;
    AddInstance(id, 0, 12, 100);
  }
  AddInstance("W010 Z", 1, 12, 100);
  Close();
  std::string out, err;
  EXPECT_EQ(txutil::Run({"calc", dir_, "5"}, out, err), 1);
  EXPECT_NE(err.find("fails the check"), std::string::npos) << err;
  EXPECT_NE(err.find("instance number 0001"), std::string::npos) << err;
  // The check comes before any calculation, so not even the return's heading may be printed.
  EXPECT_EQ(out.find("return 00005"), std::string::npos) << out;
}

TEST_F(Batch, RefusesBadArgumentsAndReturnsNotOnFile) {
  Open();
  AddReturn(3, "ANN ROE", '1');
  Close();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  // DIR and DIR-missing stand for paths known only at run time and are replaced in the loop below.
  // Malformed arguments give status 2; well-formed ones that cannot be carried out give 1.
  const Case cases[] = {
      {{"calc", "DIR", "--jsn"}, 2, "\"--jsn\" is not a reference number 1 thru 99999"},
      {{"calc", "DIR", "0"}, 2, "\"0\" is not a reference number 1 thru 99999"},
      {{"calc", "DIR", "100000"}, 2, "is not a reference number"},
      {{"calc", "DIR", "3x"}, 2, "is not a reference number"},
      {{"calc", "DIR", "3", "4"}, 1, "return 4 is not on file; nothing was calculated"},
      {{"calc", "DIR-missing"}, 1, "txutil calc: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
      if (a == "DIR") a = dir_;
      if (a == "DIR-missing") a = root_ + "/nothing";
    }
    std::string out, err;
    EXPECT_EQ(txutil::Run(args, out, err), c.status) << args.size();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // Nothing was calculated by the refused run.
  Open();
  store::Nav().reference = 3;
  store::GetTp();
  // Return 3 was valid and named first in the "3 4" case, so a blank here shows that references
  // are checked before the first return is calculated.
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kCalculatedOnce], ' ');
  Close();
}

TEST_F(Batch, JsonGivesEveryLineOfForm1040AsStored) {
  Open();
  // The quotes in the name exercise the escaping: each must appear as \" in the output.
  AddReturn(3, "ANN \"Q\" ROE", '1');
  AddInstance("W010 A", 0, 12, 2000000);
  AddReturn(12, "BOB DOE", '2');
  Close();
  std::string out, err;
  ASSERT_EQ(txutil::Run({"calc", dir_, "--json", "12", "3"}, out, err), 0) << err;
  // rfind with position 0 tests for a prefix. Return 12 comes first because the output follows the
  // order of the arguments, not of the file.
  EXPECT_EQ(out.rfind("{\"format\": \"taxdesk calculation\", \"version\": 1, \"returns\": [\n  {\"reference\": 12, ", 0), 0u)
      << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("\\}\n \\], \"calculated\": 2, \"records_written\": [0-9]+\\}\n$"))) << out;
  // Return 3 is the last one printed, so the text from here to the end holds no other return.
  const std::string ret3 = out.substr(out.find("{\"reference\": 3,"));
  EXPECT_EQ(ret3.rfind("{\"reference\": 3, \"name\": \"ANN \\\"Q\\\" ROE\", \"filing_status\": 1,", 0), 0u) << ret3;

  // Every field of the Form 1040 screens has its line, once: the 30 fields of the dependents
  // of line 6c are one list.
  std::set<std::pair<int, int>> fields;  // (page, numeric ? slot : -text area)
  const int front[] = {screens::kScreenE, screens::kScreenI, screens::kScreenA};
  const int back[] = {screens::kScreenT, screens::kScreenC, screens::kScreenO, screens::kScreenP};
  for (int page = 0; page < 2; ++page) {
    for (int index : page == 0 ? std::vector<int>(front, front + 3) : std::vector<int>(back, back + 4)) {
      const screens::CompiledScreen& s = screens::kScreens[index];
      for (int n = 0; n < s.text_block[screens::kTextBlockFieldCount]; ++n) {
        const console::FieldDesc d = console::DecodeFieldDesc(s.field_table + n * console::kFieldDescSize);
        // Text areas are entered as negative numbers, so numeric slot 5 and text area 5 of one
        // page count as two fields. A field shown on two screens of the same page falls together
        // in the set.
        fields.insert({page, console::IsNumericType(d.type) ? d.area : -d.area});
      }
    }
  }
  // 13 is the length of the searched text, so form begins just after the opening brace.
  const size_t form_at = ret3.find("\"form1040\": {") + 13;
  const std::string form = ret3.substr(form_at, ret3.find("\"remarks\"") - form_at);
  const std::regex key("\"([a-z0-9_]+)\": ");
  std::set<std::string> keys;
  int count = 0;
  for (auto it = std::sregex_iterator(form.begin(), form.end(), key); it != std::sregex_iterator(); ++it) {
    keys.insert((*it)[1]);
    ++count;
  }
  // The 30 dependent fields give way to one key: with 100 fields, 100 - 30 + 1 = 71 keys. This
  // return has no dependents, so the list is empty and adds no keys of its own.
  EXPECT_EQ(count, static_cast<int>(fields.size()) - 30 + 1) << form;
  EXPECT_EQ(keys.size(), static_cast<size_t>(count)) << "a name given twice\n" << form;

  // The values are those of the stored pages, and the bottom lines those of Summary.
  Open();
  store::Nav().reference = 3;
  ASSERT_EQ(store::GetTp(), 1);
  // Two separate buffers, so both pages remain loaded together while the table below is filled.
  store::ScreenBuf& p1 = store::SecondBuf();
  store::ScreenBuf& p2 = store::ThirdBuf();
  ASSERT_EQ(store::GetRec(p1, "1040A ", 0), 1);
  ASSERT_EQ(store::GetRec(p2, "1040B ", 0), 1);
  const struct {
    const char* name;
    int32_t value;
  } lines[] = {
      {"line7_wages", p1.numeric[screens::area_1040a::kWages]},
      {"line23_total_income", p1.numeric[screens::area_1040a::kTotalIncome]},
      {"line31_agi", calc::Sum(calc::sum::kAgi)},
      {"line36_exemption_amount", p2.numeric[screens::area_1040b::kExemptionAmount]},
      {"line37_taxable_income", calc::Sum(calc::sum::kTaxableIncome)},
      {"line53_total_tax", calc::Sum(calc::sum::kTotalTax)},
      {"line60_total_payments", calc::Sum(calc::sum::kTotalPayments)},
  };
  for (const auto& l : lines) {
    // The comma after the value makes the match exact: 2000 would not be accepted where 20000 is
    // printed.
    EXPECT_NE(form.find(std::string("\"") + l.name + "\": " + std::to_string(l.value) + ","), std::string::npos)
        << l.name << " " << l.value << "\n" << form;
  }
  // The wages of 2000000 cents come out as 20000 whole dollars. The fixed number also ensures the
  // comparisons above were not made on zeros alone.
  EXPECT_EQ(calc::Sum(calc::sum::kAgi), 20000);
  EXPECT_NE(form.find("\"line6c_dependents\": [], "), std::string::npos) << form;
  Close();
}

// The screen table indexes the calculation names are the screens of those forms.
TEST(TxutilCalc, TheCalculationsFormIndexesNameTheirScreens) {
  struct Case {
    int index;
    const char* id;
  };
  const Case cases[] = {
      {calc::form::kW2, "W010 "}, {calc::form::kW2Totals, "W012 "}, {calc::form::kEic, "W030 "},
      {calc::form::kPension, "W040 "}, {calc::form::kSocialSecurity, "W050 "}, {calc::form::kIra, "W060 "},
      {calc::form::k1040Page1, "1040A"}, {calc::form::k1040Page2, "1040B"}, {calc::form::kScheduleA, "A010 "},
      {calc::form::kScheduleBDividends, "B020 "}, {calc::form::kScheduleBForeign, "B030 "},
      {calc::form::kScheduleC, "C010 "}, {calc::form::kScheduleDShort, "D010 "}, {calc::form::kScheduleDLong, "D020 "},
      {calc::form::kScheduleDSummary, "D030 "}, {calc::form::kScheduleF, "F010 "}, {calc::form::kScheduleR, "R010 "},
      {calc::form::kScheduleSE, "S010 "}, {calc::form::k2119, "2119A"}, {calc::form::k2210, "2210A"},
      {calc::form::k2441, "2441A"}, {calc::form::k4137, "4137A"}, {calc::form::k6251, "6251A"},
      {calc::form::k8606, "8606A"}, {calc::form::k8615, "8615A"}, {calc::form::kInvoice, "W080 "},
      {calc::form::kCalc, "CALC "},
  };
  // The tables are tied together only by position, so a screen inserted into kScreens without
  // moving the form constants fails here.
  for (const Case& c : cases) {
    const uint8_t* block = screens::kScreens[c.index].text_block;
    // The id lies in a byte block without a terminator, so the length is given. Five characters
    // leave out the sixth, the letter of a particular copy.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block) + screens::kTextBlockScreenId, 5), c.id) << c.index;
  }
}

}  // namespace

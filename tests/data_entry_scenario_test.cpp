// Whole-program scenarios of data entry: adding a return on the Taxpayer Information screen,
// finding it again by search key, by number and from the command line, W-2 instances chosen
// by letter, erasing a whole return, and a new return left untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "platform/keys.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/taxpayer.h"
#include "tests/scenario.h"

namespace {

using namespace platform;
using scenario::DataDir;
using scenario::Result;
using scenario::RunProgram;
using scenario::Snapshot;
using scenario::Cat;
using scenario::Enters;
using scenario::kExitYes;
using scenario::Text;


// From the sign-on screen: the Taxpayer Information screen with new return 7, filled in and
// left with F6 (to the W-2 screen, whose selector prompt comes next).
std::vector<int> AddReturnSeven() {
  return Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("7"), {kKeyEnter, 'x'},
              Text("smith"), {kKeyEnter},          // search key (upper case)
              Text("JOHN SMITH"), {kKeyEnter},     // names
              Text("123-45-6789"), {kKeyEnter},    // SSN
              Enters(5),                           // address, spouse SSN, city, two Y/N
              Text("JOHN"), {kKeyEnter},           // label name
              Enters(3),
              Text("1"), {kKeyEnter},              // filing status
              {kKeyF6}});
}

// Opens the data directory in this process to look at what the program stored.
class Stored {
 public:
  explicit Stored(const DataDir& dir) {
    setenv("TXDATA", dir.path().c_str(), 1);
    lio::lioInit();
    store::OpenFiles();
  }
  ~Stored() { store::CloseFiles(); }
  lio::LioInfo Info(int slot) {
    lio::LioInfo info;
    lio::lioStat(slot, info);
    return info;
  }
};

TEST(DataEntry, AddAReturnAndFindItAgain) {
  DataDir dir;
  Result add = RunProgram({{}, Cat({AddReturnSeven(), {kKeyF1, kKeyEnd, kKeyEnter, 'y'}})}, dir);
  ASSERT_EQ(add.exit_status, 0) << add.error_output;
  // The new return's question came up after typing 7.
  bool asked = false;
  for (const Snapshot& s : add.screens) asked |= s.Contains("You have selected a reference number which is not on file.");
  EXPECT_TRUE(asked);

  // Next run: the list shows the return; ENTER takes it.
  Result pick = RunProgram({{}, Cat({{kKeyF1}, Text("TPI"), {kKeyEnter, kKeyEnter}, kExitYes})}, dir);
  ASSERT_EQ(pick.exit_status, 0) << pick.error_output;
  const Snapshot& list = pick.AtKey(5);
  EXPECT_TRUE(list.Contains("->SMITH       7  JOHN SMITH")) << list.Row(9);
  EXPECT_TRUE(pick.AtKey(6).Contains("00007  JOHN SMITH"));

  // By number, from another data screen, and from the command line.
  Result by_number = RunProgram({{}, Cat({{kKeyF1}, Text("W2"), {kKeyEnter}, Text("7"), {kKeyEnter}, kExitYes})}, dir);
  ASSERT_EQ(by_number.exit_status, 0) << by_number.error_output;
  EXPECT_TRUE(by_number.AtKey(6).Contains("00007  JOHN SMITH"));
  Result direct = RunProgram({{"-N7", "-STPI"}, kExitYes}, dir);
  ASSERT_EQ(direct.exit_status, 0) << direct.error_output;
  EXPECT_EQ(direct.AtKey(0).Row(2).substr(0, 17), "00007  JOHN SMITH");
  EXPECT_TRUE(direct.AtKey(0).Contains("SMITH "));

  EXPECT_TRUE(store::CheckDataDir(dir.path()).ok());
}

// The Taxpayer Information screen keeps a social security number only as nine digits, shown
// as 123-45-6789 however it was typed; eight digits are refused and the field asked again.
TEST(DataEntry, TheTaxpayerSsnIsNineDigitsShownWithHyphens) {
  DataDir dir;
  std::vector<int> keys = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("7"), {kKeyEnter, 'x'},
                               Text("smith"), {kKeyEnter}, Text("JOHN SMITH"), {kKeyEnter},
                               Text("12345678"), {kKeyEnter, kKeyEsc},  // refused: the box, then ESC
                               Text("123 45 6789"), {kKeyEnter},        // taken, with hyphens
                               Enters(5), Text("JOHN"), {kKeyEnter}, Enters(3), Text("1"), {kKeyEnter},
                               {kKeyF1, kKeyEnd, kKeyEnter, 'y'}});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  bool refused = false;
  for (const Snapshot& s : r.screens) refused |= s.Contains("MUST BE 9 DIGITS, AS 123-45-6789");
  EXPECT_TRUE(refused);
  Stored st(dir);
  store::Nav().reference = 7;
  ASSERT_EQ(store::GetRec(store::TaxpayerBuf(), store::sr::kTaxpayerScreenId, 0), 1);
  EXPECT_EQ(std::string(store::TaxpayerBuf().text + store::tp::kTaxpayerSsn, 11), "123-45-6789");
}

TEST(DataEntry, NumbersOutsideTheRangeAndReturnsNotOnFile) {
  DataDir dir;
  std::vector<int> keys = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("0"), {kKeyEnter, kKeyEsc},
                               Text("100000"), {kKeyEnter, kKeyEsc}, {kKeyEsc, kKeyEsc},
                               {kKeyF1}, Text("W2"), {kKeyEnter}, Text("5"), {kKeyEnter, kKeyEsc, kKeyEsc, kKeyEsc},
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  int range = 0, not_on_file = 0, empty = 0;
  for (const Snapshot& s : r.screens) {
    range += s.Contains("MUST BE 1 THRU 99999");
    not_on_file += s.Contains("TAX RETURN NOT ON FILE, ADD A NEW ONE ONLY FROM TAXPAYER INFORMATION SCREEN");
    empty += s.Contains("*** No Tax Returns on File ***");
  }
  EXPECT_GE(range, 2);
  EXPECT_GE(not_on_file, 1);
  EXPECT_GE(empty, 1);
}

TEST(DataEntry, NewReturnLeftUntouchedLeavesNoTrace) {
  DataDir dir;
  Result r = RunProgram({{}, Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("8"), {kKeyEnter, 'x', kKeyF5}, kExitYes})}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  Stored s(dir);
  EXPECT_EQ(s.Info(store::Files().ScDF).in_use, 0);
  EXPECT_EQ(s.Info(store::Files().TpSF).keys, 2);  // the two end keys
}

TEST(DataEntry, W2InstancesByLetter) {
  DataDir dir;
  std::vector<int> keys = Cat({AddReturnSeven(),
                               Text("A"), {kKeyEnter}, Text("T"), {kKeyEnter, kKeyEnter, kKeyEnter},
                               Text("ACME TOOLS"), {kKeyEnter, kKeyEnter, kKeyEnter}, Text("50000"), {kKeyEnter},
                               {kKeyF2},
                               Text("b"), {kKeyEnter}, Text("s"), {kKeyEnter, kKeyEnter, kKeyEnter},
                               Text("BETA CORP"), {kKeyEnter, kKeyEnter, kKeyEnter}, Text("123.45"), {kKeyEnter},
                               kExitYes});
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  // The instance list at the selector prompt names both.
  Result list = RunProgram({{"-N7", "-SW2"}, Cat({{kKeyF2, kKeyEsc, kKeyF1, kKeyEnd, kKeyEnter, 'y'}})}, dir);
  ASSERT_EQ(list.exit_status, 0) << list.error_output;
  EXPECT_TRUE(list.AtKey(1).Contains("->A  ACME TOOLS"));
  EXPECT_TRUE(list.AtKey(1).Contains("  B  BETA CORP"));
  {
    Stored s(dir);
    store::Nav().reference = 7;
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "W010 A", 0), 1);
    EXPECT_EQ(store::ScreenBuffer().numeric[12], 5000000);
    EXPECT_EQ(std::string(store::ScreenBuffer().text + 40, 10), "ACME TOOLS");
    EXPECT_EQ(store::ScreenBuffer().text[1], 'T');
    ASSERT_EQ(store::GetRec(store::ScreenBuffer(), "W010 B", 0), 1);
    EXPECT_EQ(store::ScreenBuffer().numeric[12], 12345);
    EXPECT_EQ(store::ScreenBuffer().text[1], 'S');
    EXPECT_EQ(store::GetRec(store::ScreenBuffer(), "W010 C", 0), 0);
  }
  EXPECT_TRUE(store::CheckDataDir(dir.path()).ok());
}

TEST(DataEntry, TheTaxpayerListDropsSearchKeysThatDoNotLeadToTheirRecord) {
  // Each case leaves keys as a change of search key or an erase cut short could; the list
  // must show return 7 once under its own key and delete the others.
  struct Case {
    const char* what;
    std::vector<std::string> remove, insert;  // search-file keys
  } cases[] = {
      {"a key whose taxpayer record is missing, and one whose record carries another key", {},
       {"BROWN 00009", "JONES 00007"}},
      {"the only key of the return, its record carrying another", {"SMITH 00007"}, {"OLD   00007"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir dir;
    ASSERT_EQ(RunProgram({{}, Cat({AddReturnSeven(), kExitYes})}, dir).exit_status, 0);
    {
      Stored s(dir);
      for (const std::string& k : c.remove) ASSERT_GT(lio::lioDelete(store::Files().TpSF, k), 0);
      for (const std::string& k : c.insert) ASSERT_GT(lio::lioInsert(store::Files().TpSF, k, std::atoi(k.c_str() + 6)), 0);
      ASSERT_EQ(lio::lioFlush(store::Files().TpSF), 0);
    }
    Result r = RunProgram({{}, Cat({{kKeyF1}, Text("TPI"), {kKeyEnter, kKeyEnter}, kExitYes})}, dir);
    EXPECT_EQ(r.exit_status, 0) << r.error_output;
    if (r.exit_status != 0) continue;
    const Snapshot& list = r.AtKey(5);
    EXPECT_TRUE(list.Contains("->SMITH       7  JOHN SMITH")) << list.Row(8);
    for (const char* gone : {"BROWN", "JONES", "OLD  "}) EXPECT_FALSE(list.Contains(gone)) << gone;
    EXPECT_TRUE(r.AtKey(6).Contains("00007  JOHN SMITH"));
    {
      Stored s(dir);
      EXPECT_EQ(lio::lioSearch(store::Files().TpSF, "SMITH 00007"), 7);
      EXPECT_EQ(s.Info(store::Files().TpSF).keys, 3);  // the two end keys and SMITH
    }
    store::DataCheckReport report = store::CheckDataDir(dir.path());
    EXPECT_TRUE(report.ok());
  }
}

TEST(DataEntry, ErasingAScreenOfACalculatedReturnMarksItOnFileForCalculation) {
  DataDir dir;
  std::vector<int> add = Cat({AddReturnSeven(), Text("A"), {kKeyEnter}, Text("T"), {kKeyEnter},
                              Text("ACME"), {kKeyEnter}, kExitYes});
  ASSERT_EQ(RunProgram({{}, add}, dir).exit_status, 0);
  {
    // As the calculation leaves it: calculated, not to be calculated again.
    Stored s(dir);
    store::Nav().reference = 7;
    store::ScreenBuf& t = store::TaxpayerBuf();
    ASSERT_EQ(store::GetRec(t, "0010  ", 0), 1);
    t.text[store::tp::kCalcStatus] = ' ';
    t.text[store::tp::kCalculatedOnce] = '1';
    ASSERT_TRUE(store::PutRec(t, true));
  }
  // W-2 A erased; the script then ends as a SIGTERM would, with no screen left after it.
  Result r = RunProgram({{"-N7", "-SW2"}, Cat({Text("A"), {kKeyEnter, kKeyF3}, Text("yes"), {kKeyEnter}})}, dir);
  ASSERT_TRUE(r.AtKey(3).Contains("ERASE THIS W-2?  IF SURE TYPE \"YES\":")) << r.error_output;
  Stored s(dir);
  store::Nav().reference = 7;
  EXPECT_EQ(store::GetRec(store::ScreenBuffer(), "W010 A", 0), 0);
  ASSERT_EQ(store::GetRec(store::TaxpayerBuf(), "0010  ", 0), 1);
  EXPECT_EQ(store::TaxpayerBuf().text[store::tp::kCalcStatus], 'C');
}

// Returns with these search keys, numbered from 1 in this order, each named after its key.
void StoreReturns(const DataDir& dir, const std::vector<std::string>& keys) {
  Stored s(dir);
  for (size_t i = 0; i < keys.size(); ++i) {
    store::Nav().reference = static_cast<int32_t>(i + 1);
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    char key[7], name[46];
    std::snprintf(key, sizeof key, "%-6.6s", keys[i].c_str());
    std::snprintf(name, sizeof name, "%-45.45s", ("PAT " + keys[i]).c_str());
    std::memcpy(t + store::tp::kSearchKey, key, 6);
    std::memcpy(t + store::tp::kName, name, 45);
    std::memcpy(t + store::tp::kTaxpayerSsn, "123-45-6789", 11);  // the fields the screen requires
    std::memcpy(t + screens::area_0010::kTaxpayerLabelName - 1, "PAT", 3);
    t[store::tp::kFilingStatus] = '1';
    ASSERT_TRUE(store::PutTp());
    store::PutSrch(key);
  }
}

// The highlighted row of the taxpayer list, from its marker to the end of the name.
std::string ListHighlight(const Snapshot& s) {
  for (int row = 9; row <= 13; ++row) {
    const std::string r = s.Row(row);
    if (r.compare(13, 2, "->") != 0) continue;
    std::string text = r.substr(15, 75 - 15);  // up to the frame
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  return "";
}

TEST(DataEntry, TheTaxpayerListFindsAReturnByTheFirstLettersOfItsSearchKey) {
  DataDir dir;
  const std::vector<std::string> keys = {"ADAMS", "BAKER", "BROWN", "CLARK", "DAVIS", "EVANS", "GREEN",
                                         "HALL",  "JONES", "MILLER", "SMITH", "SMYTHE", "TAYLOR", "WHITE"};
  StoreReturns(dir, keys);
  struct Case {
    const char* what;
    std::vector<int> keys;   // typed in the open list, from the Taxpayer Information screen
    std::string lit;         // the highlighted row before the last key
    std::string chosen;      // the return line after it
    int beeps;
  } cases[] = {
      {"letter by letter", Cat({Text("smy"), {kKeyEnter}}), "SMYTHE     12  PAT SMYTHE", "00012  PAT SMYTHE", 0},
      {"a prefix of two keys takes the first", Cat({Text("sm"), {kKeyEnter}}), "SMITH      11  PAT SMITH",
       "00011  PAT SMITH", 0},
      {"then up past the rows before it", Cat({Text("m"), {kKeyUp, kKeyUp, kKeyUp, kKeyEnter}}),
       "GREEN       7  PAT GREEN", "00007  PAT GREEN", 0},
      {"a page up from the last key", Cat({Text("w"), {kKeyPgUp, kKeyEnter}}), "JONES       9  PAT JONES",
       "00009  PAT JONES", 0},
      {"a letter no key continues with is refused", Cat({Text("jx"), {kKeyEnter}}), "JONES       9  PAT JONES",
       "00009  PAT JONES", 1},
      {"backspace goes back to the shorter text", Cat({Text("bro"), {kKeyBackspace, kKeyBackspace, kKeyEnter}}),
       "BAKER       2  PAT BAKER", "00002  PAT BAKER", 0},
      {"digits are a reference number still", Cat({Text("4"), {kKeyEnter}}), "ADAMS       1  PAT ADAMS",
       "00004  PAT CLARK", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<int> open = Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}});
    Result r = RunProgram({{}, Cat({open, c.keys, kExitYes})}, dir);
    ASSERT_EQ(r.exit_status, 0) << r.error_output;
    const Snapshot& before = r.AtKey(open.size() + c.keys.size() - 1);
    EXPECT_EQ(ListHighlight(before), c.lit) << before.Row(11);
    const Snapshot& after = r.AtKey(open.size() + c.keys.size());
    EXPECT_EQ(after.Row(2).substr(0, c.chosen.size()), c.chosen);
    EXPECT_EQ(after.beeps - r.AtKey(open.size()).beeps, c.beeps);
  }
  // On another data screen too; the list's prompt says how it finds a return.
  Result w2 = RunProgram({{}, Cat({{kKeyF1}, Text("W2"), {kKeyEnter}, Text("t"), {kKeyEnter}, kExitYes})}, dir);
  ASSERT_EQ(w2.exit_status, 0) << w2.error_output;
  EXPECT_TRUE(w2.AtKey(4).Contains("or type a search key, or an existing Ref#:")) << w2.AtKey(4).Row(16);
  EXPECT_EQ(ListHighlight(w2.AtKey(5)), "TAYLOR     13  PAT TAYLOR");
  EXPECT_EQ(w2.AtKey(6).Row(2).substr(0, 18), "00013  PAT TAYLOR ");
}

TEST(DataEntry, AScreenOfCalculatedFiguresSaysWhenTheReturnNeedsCalc) {
  DataDir dir;
  ASSERT_EQ(RunProgram({{}, Cat({AddReturnSeven(), Text("A"), {kKeyEnter}, Text("T"), {kKeyEnter, kKeyEnter, kKeyEnter},
                                 Text("ACME"), {kKeyEnter, kKeyEnter, kKeyEnter}, Text("30000"), {kKeyEnter},
                                 Text("4000"), {kKeyEnter}, kExitYes})},
                       dir)
                .exit_status,
            0);
  auto go = [](const std::string& code) { return Cat({{kKeyF1}, Text(code), {kKeyEnter}}); };
  // Page P of a return never calculated; CALC; page P again; W-2 A erased; page P again.
  std::vector<int> keys;
  std::vector<size_t> at;  // the key read at which each screen of interest waits
  auto then = [&](const std::vector<int>& part) {
    keys = Cat({keys, part});
    at.push_back(keys.size());
  };
  at.push_back(0);
  then(go("CALC"));
  then(go("P"));
  then(Cat({go("W2"), Text("A"), {kKeyEnter}}));
  then(Cat({{kKeyF3}, Text("yes"), {kKeyEnter}}));
  then(go("P"));
  keys = Cat({keys, kExitYes});
  Result r = RunProgram({{"-N7", "-SP"}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  struct Expect {
    const char* what;
    std::string title;   // columns 0..5 of row 0
    std::string marks;   // columns 66..69 of row 0
    bool calc_needed;    // the key bar says so, in the place of F7..F10
  } expect[] = {
      {"P before the first CALC", "P     ", "C   ", true},
      {"the CALC screen", "CALC  ", "    ", false},
      {"P after CALC", "P     ", "  R ", false},
      {"the W-2, which shows no calculated figure", "W2    ", "  R ", false},
      {"W-2 A erased", "W2    ", "    ", false},
      {"P after the erase", "P     ", "C RM", true},
  };
  ASSERT_EQ(at.size(), std::size(expect));
  for (size_t i = 0; i < at.size(); ++i) {
    SCOPED_TRACE(expect[i].what);
    const Snapshot& s = r.AtKey(at[i]);
    EXPECT_EQ(s.Row(0).substr(0, 6), expect[i].title) << s.Row(0);
    EXPECT_EQ(s.Row(0).substr(66, 4), expect[i].marks) << s.Row(0);
    EXPECT_EQ(s.Row(0).substr(71), "1991 s1.2");
    const std::string bar = s.Row(23);
    EXPECT_EQ(bar.find("CALC NEEDED") != std::string::npos, expect[i].calc_needed) << bar;
    if (expect[i].calc_needed) {
      EXPECT_EQ(bar, std::string(6, ' ') + "CALC NEEDED    F1=MENU    F3=ERASE    F4=PRINT    F5=PGUP    F6=PGDN" +
                         std::string(6, ' '));
    }
  }
  // With its figures calculated, page P shows the cursor keys again and the tax of the wages.
  EXPECT_NE(r.AtKey(at[2]).Row(23).find("F7=\x18"), std::string::npos);
}

TEST(DataEntry, TheErasePromptOfAScreenThatSharesItsInstanceNamesTheWholeForm) {
  DataDir dir;
  ASSERT_EQ(RunProgram({{}, Cat({AddReturnSeven(), kExitYes})}, dir).exit_status, 0);
  struct Case {
    const char* screen;
    std::vector<int> before;  // keys before F3
    std::string prompt;
  } cases[] = {
      {"-SW2T", {}, "ERASE W-2 TOTALS, SCREENS W2T AND W2X"},
      {"-SW2X", {}, "ERASE W-2 TOTALS, SCREENS W2T AND W2X"},
      {"-S4137", {'T', kKeyEnter}, "ERASE WHOLE FORM 4137, SCREENS 4137 AND 4137B"},
      {"-S4137B", {'T', kKeyEnter}, "ERASE WHOLE FORM 4137, SCREENS 4137 AND 4137B"},
      {"-SOI", {}, "ERASE THIS SCREEN"},  // a form of one screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // F3, then an empty answer: nothing is erased.
    Result r = RunProgram({{"-N7", c.screen}, Cat({c.before, {kKeyF3, kKeyEnter, kKeyEsc}, kExitYes})}, dir);
    ASSERT_EQ(r.exit_status, 0) << r.error_output;
    const Snapshot& asked = r.AtKey(c.before.size() + 1);
    EXPECT_TRUE(asked.Contains(c.prompt + "?  IF SURE TYPE \"YES\":")) << asked.Row(20);
  }
}

TEST(DataEntry, ErasingTheWholeReturnLeavesNothingBehind) {
  DataDir dir;
  std::vector<int> add = Cat({AddReturnSeven(), Text("A"), {kKeyEnter}, Text("T"), {kKeyEnter},
                              Text("ACME"), {kKeyEnter}, kExitYes});
  ASSERT_EQ(RunProgram({{}, add}, dir).exit_status, 0);
  // "NO" does not erase; "yes" does.
  std::vector<int> erase = Cat({{kKeyF3}, Text("NO"), {kKeyEnter, kKeyEsc},
                                {kKeyF3}, Text("yes"), {kKeyEnter},
                                {kKeyEsc, kKeyEsc}, kExitYes});
  Result r = RunProgram({{"-N7", "-STPI"}, erase}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  bool refused = false, asked = false;
  for (const Snapshot& s : r.screens) {
    refused |= s.Contains("3-LETTER \"YES\" NOT TYPED, NOT ERASED");
    asked |= s.Contains("ERASE ENTIRE TAX RETURN?  IF SURE TYPE \"YES\":");
  }
  EXPECT_TRUE(refused);
  EXPECT_TRUE(asked);
  store::DataCheckReport report = store::CheckDataDir(dir.path());
  EXPECT_TRUE(report.ok());
  Stored s(dir);
  EXPECT_EQ(s.Info(store::Files().ScDF).in_use, 0);
  EXPECT_EQ(s.Info(store::Files().ScKF).keys, 1);  // the end key
  EXPECT_EQ(s.Info(store::Files().TpSF).keys, 2);
}

}  // namespace

namespace {

std::string ReadFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string s;
  if (!f) return s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

TEST(DataEntry, DamagedDataEndsThroughFileFatalAndWritesNothing) {
  // Each case damages a stored return in its own way; opening the return must end the
  // program with the numbered message and leave every file as it was.
  struct Case {
    const char* what;
    void (*damage)(const std::string& dir);
    std::string message;
  } cases[] = {
      {"a flipped byte in a data record",
       [](const std::string& dir) {
         std::string p = dir + "/T91SC.DAT";
         FILE* f = std::fopen(p.c_str(), "r+b");
         std::fseek(f, 128 + 20, SEEK_SET);  // inside the first record's stream
         int c = std::fgetc(f);
         std::fseek(f, 128 + 20, SEEK_SET);
         std::fputc(c ^ 0x01, f);
         std::fclose(f);
       },
       "File I/O error 1012: G: CRC err, rec 1"},
  };
  for (const auto& c : cases) {
    DataDir dir;
    ASSERT_EQ(RunProgram({{}, Cat({AddReturnSeven(), kExitYes})}, dir).exit_status, 0);
    c.damage(dir.path());
    const char* files[] = {"T91SC.DAT", "T91SC.KEY", "T91PT.SCH", "T91PR.DAT"};
    std::vector<std::string> before;
    for (const char* f : files) before.push_back(ReadFile(dir.path() + "/" + f));
    Result r = RunProgram({{"-N7", "-STPI"}, {kKeyEsc}}, dir);
    EXPECT_EQ(r.exit_status, 1) << c.what;
    EXPECT_NE(r.error_output.find(c.message), std::string::npos) << c.what << ": " << r.error_output;
    bool explained = false;
    for (const Snapshot& s : r.screens) explained |= s.Contains("checksums and other consistency tests");
    EXPECT_TRUE(explained) << c.what;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(ReadFile(dir.path() + "/" + files[i]), before[i]) << c.what << ": " << files[i] << " changed";
    }
    EXPECT_FALSE(store::CheckDataDir(dir.path()).ok()) << c.what;
  }
}

}  // namespace

namespace {

TEST(DataEntry, AKeyThatPointsNowhereEndsThroughFileFatal) {
  DataDir dir;
  ASSERT_EQ(RunProgram({{}, Cat({AddReturnSeven(), kExitYes})}, dir).exit_status, 0);
  {
    Stored s(dir);
    ASSERT_GT(lio::lioInsert(store::Files().ScKF, "00007W010 A0000", 999), 0);
    ASSERT_EQ(lio::lioFlush(store::Files().ScKF), 0);
  }
  Result r = RunProgram({{"-N7", "-SW2"}, Cat({Text("A"), {kKeyEnter, kKeyEsc}})}, dir);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.error_output.find("File I/O error 1011: G: lioRead() err"), std::string::npos) << r.error_output;
  store::DataCheckReport report = store::CheckDataDir(dir.path());
  EXPECT_FALSE(report.ok());
}

}  // namespace

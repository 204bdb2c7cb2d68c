// Whole-program scenarios of start-up, paging, the screen menu, EXIT, the display options
// and a bad options file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "platform/file.h"
#include "platform/file_fault.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "calc/handler_table.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "shell/dispatch.h"
#include "shell/screen_table.h"
#include "platform/sys.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/options.h"
#include "tests/scenario.h"

namespace {

using namespace platform;
using scenario::DataDir;
using scenario::Result;
using scenario::Run;
using scenario::RunProgram;
using scenario::Snapshot;
using scenario::kExitYes;
using scenario::Text;

std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}



// The menu line of entry i as the menu shows it, from column 6.
std::string MenuLine(int i, bool current) {
  const char* m = shell::Screen(i).menu_line;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s%-5.5s  %-35.35s", current ? "->" : "  ", m + 2, m + 7);
  return buf;
}

// The code of the highlighted entry of an open menu, or "" when none.
std::string Highlighted(const Snapshot& s) {
  for (int r = 9; r <= 17; ++r) {
    std::string row = s.Row(r);
    size_t p = row.find("->");
    if (p != std::string::npos) {
      std::string code = row.substr(p + 2, 5);
      while (!code.empty() && code.back() == ' ') code.pop_back();
      return code;
    }
  }
  return "";
}

std::string CodeOf(int i) {
  std::string c(shell::Screen(i).menu_line + 2, 5);
  while (!c.empty() && c.back() == ' ') c.pop_back();
  return c;
}

TEST(Start, SignOnScreenWithVersionRuleAndKeyBarThenExit) {
  DataDir dir;
  Result r = RunProgram({{}, kExitYes}, dir);
  EXPECT_EQ(r.exit_status, 0) << r.error_output;
  const Snapshot& s = r.AtKey(0);
  EXPECT_EQ(s.Row(0).substr(71), "1991 s1.2");
  EXPECT_EQ(s.Row(1), std::string(80, '\xC4'));
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "─";
  EXPECT_EQ(s.Utf8Row(1), rule);  // shown as Unicode box drawing
  EXPECT_EQ(s.Row(23), std::string(25, ' ') + "F1=MENU    F5=PGUP    F6=PGDN" + std::string(26, ' '));
  // The exit question.
  const Snapshot& q = r.AtKey(3);
  EXPECT_TRUE(q.Contains("Exit to Operating System (Y/N)?")) << q.Row(14);
}

TEST(Start, ExitAnsweredNoStaysOnTheExitPage) {
  DataDir dir;
  Result r = RunProgram({{}, Cat({kKeyF1, kKeyEnd, kKeyEnter, 'n'}, kExitYes)}, dir);
  EXPECT_EQ(r.exit_status, 0);
  // After N the exit page waits for keys.
  EXPECT_FALSE(r.AtKey(4).Contains("(Y/N)?"));
  EXPECT_EQ(r.AtKey(4).Row(23).find("F1=MENU"), 25u);
}

TEST(Paging, F6AndF5WalkEveryEntryInTableOrder) {
  DataDir dir;
  // Page forward through every entry (F6 and PgDn alternate), look at the menu at the end,
  // then page back to the start and look again. The first screen that needs a return offers
  // the taxpayer list and then warns that none is selected (going back too, since the menu
  // cleared the warning): ESC closes the list, ESC the warning.
  std::vector<int> keys;
  std::vector<size_t> page_reads;  // the read at which each entry is shown
  for (int i = 0; i < 116; ++i) {
    if (i == 12) keys.insert(keys.end(), {kKeyEsc, kKeyEsc});
    page_reads.push_back(keys.size());
    if (i < 115) keys.push_back(i % 2 ? kKeyPgDn : kKeyF6);
  }
  keys.push_back('n');  // the EXIT page asks at once
  keys.push_back(kKeyF6);  // at the end nothing happens
  keys.push_back(kKeyF1);
  size_t menu_at_end = keys.size();
  keys.push_back(kKeyEsc);
  for (int i = 115; i > 0; --i) {
    if (i == 114) keys.insert(keys.end(), {kKeyEsc, kKeyEsc});
    keys.push_back(i % 2 ? kKeyPgUp : kKeyF5);
  }
  keys.push_back(kKeyF5);
  keys.push_back(kKeyF1);
  size_t menu_at_start = keys.size();
  keys.push_back(kKeyEsc);
  keys = Cat(keys, kExitYes);
  Result r = RunProgram({{}, keys}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  for (int i = 0; i < 116; ++i) {
    const Snapshot& s = r.AtKey(page_reads[static_cast<size_t>(i)]);
    EXPECT_EQ(s.Row(0).substr(71), "1991 s1.2") << "entry " << i;
    if (i < 115) EXPECT_NE(s.Row(23).find("F1=MENU"), std::string::npos) << "entry " << i;
    else EXPECT_TRUE(s.Contains("Exit to Operating System (Y/N)?"));
  }
  EXPECT_EQ(Highlighted(r.AtKey(menu_at_end)), "EXIT");
  EXPECT_EQ(Highlighted(r.AtKey(menu_at_start)), "SIGN");
}

TEST(Menu, TypedCodesAndKeys) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // after F1 opened the menu at the sign-on entry
    std::string highlighted;  // seen in the menu opened again afterwards
  } cases[] = {
      // Data screens: with no return selected, ESC closes the taxpayer list and then the
      // message (where the screen is not available yet, the two ESCs only beep).
      {"typed W2T", Cat(Text("W2T"), {kKeyEnter, kKeyEsc, kKeyEsc}), "W2T"},
      {"typed w2x is upper-cased", Cat(Text("w2x"), {kKeyEnter, kKeyEsc, kKeyEsc}), "W2X"},
      {"typed e is padded", Cat(Text("e"), {kKeyEnter, kKeyEsc, kKeyEsc}), "E"},
      {"Enter alone takes the highlighted entry", {kKeyDown, kKeyDown, kKeyEnter}, "DIST"},
      {"ESC after paging restores", {kKeyPgDn, kKeyPgDn, kKeyEsc}, "SIGN"},
      {"PgDn moves 8", {kKeyPgDn, kKeyEnter}, "PRSU2"},
      {"End then PgDn stays", {kKeyEnd, kKeyPgDn, kKeyEnter, 'n'}, "EXIT"},
      {"Home", {kKeyEnd, kKeyHome, kKeyEnter}, "SIGN"},
      {"Up at the top stays", {kKeyUp, kKeyF7, kKeyEnter}, "SIGN"},
      {"PgUp from 3 goes to 0", {kKeyDown, kKeyDown, kKeyDown, kKeyPgUp, kKeyEnter}, "SIGN"},
      {"invalid code closes as ESC", Cat(Text("ZZZ"), {kKeyEnter, kKeyEsc}), "SIGN"},
      {"typed text dropped by a key", Cat(Text("W2"), {kKeyDown, kKeyEnter}), "DISCL"},
  };
  for (const auto& c : cases) {
    DataDir dir;
    std::vector<int> keys = Cat(Cat({kKeyF1}, c.keys), {kKeyF1});
    Result r = RunProgram({{}, Cat(Cat(keys, {kKeyEsc}), kExitYes)}, dir);
    ASSERT_EQ(r.exit_status, 0) << c.what << r.error_output;
    EXPECT_EQ(Highlighted(r.AtKey(keys.size())), c.highlighted) << c.what;
  }
}

TEST(Menu, InvalidCodeMessageAndListGeometry) {
  DataDir dir;
  Result r = RunProgram({{}, Cat(Cat({kKeyF1}, Text("ZZZ")), Cat({kKeyEnter, kKeyEsc, kKeyF1, kKeyEnd, kKeyEsc}, kExitYes))}, dir);
  ASSERT_EQ(r.exit_status, 0);
  EXPECT_TRUE(r.AtKey(5).Contains("INVALID SCREEN CODE"));
  const Snapshot& menu = r.AtKey(1);
  EXPECT_NE(menu.Row(7).find("  Code   Description"), std::string::npos);
  EXPECT_NE(menu.Row(20).find("  or enter screen code:"), std::string::npos);
  // The first list line holds the sign-on entry, highlighted.
  std::string line9 = menu.Row(9);
  EXPECT_NE(line9.find(MenuLine(0, true)), std::string::npos) << line9;
  EXPECT_EQ(menu.Attr(6, 9), 0x4F);   // highlight colour of the default colour set
  EXPECT_EQ(menu.Attr(6, 10), 0x30);  // menu colour
  // End shows entries 107..115 with EXIT on the last line.
  const Snapshot& end = r.AtKey(8);
  for (int i = 107; i <= 115; ++i) {
    EXPECT_NE(end.Row(9 + i - 107).find(MenuLine(i, i == 115)), std::string::npos) << i;
  }
}

TEST(Menu, SingleStepsScrollOnlyInTheMiddle) {
  DataDir dir;
  // From 0 go down to 4 (no scroll), to 5 (scrolls: top 1), back up to 4 (scrolls to top 0),
  // then to 3 (no scroll).
  std::vector<int> keys = {kKeyF1, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyUp, kKeyUp, kKeyEsc};
  Result r = RunProgram({{}, Cat(keys, kExitYes)}, dir);
  ASSERT_EQ(r.exit_status, 0);
  auto top_code = [&](size_t k) {
    std::string c = r.AtKey(k).Row(9).substr(8, 5);
    while (!c.empty() && c.back() == ' ') c.pop_back();
    return c;
  };
  EXPECT_EQ(top_code(5), CodeOf(0));  // current 4, top 0
  EXPECT_EQ(top_code(6), CodeOf(1));  // current 5, top 1
  EXPECT_EQ(r.AtKey(6).Row(13).substr(6, 2), "->");  // the fifth line
  EXPECT_EQ(top_code(7), CodeOf(0));  // current 4, top 0
  EXPECT_EQ(top_code(8), CodeOf(0));  // current 3, no scroll
  EXPECT_EQ(Highlighted(r.AtKey(8)), CodeOf(3));
}

TEST(Display, MonochromeOptionUsesTheMonochromeSet) {
  DataDir dir;
  Result colour = RunProgram({{}, kExitYes}, dir);
  Result mono = RunProgram({{"-b"}, kExitYes}, dir);
  Result plain_terminal = RunProgram({{}, kExitYes, {}, false}, dir);
  EXPECT_EQ(colour.AtKey(0).Attr(30, 23), 0x30);
  EXPECT_EQ(mono.AtKey(0).Attr(30, 23), 0x70);
  EXPECT_EQ(plain_terminal.AtKey(0).Attr(30, 23), 0x70);
}

TEST(Display, AColourSetAttributeWithEqualForegroundAndBackgroundIsRejected) {
  DataDir dir;
  store::OptionsRecord o = store::DefaultOptions();
  o[store::opt::kColourSet + 8] = 0x08;  // dark grey on black: 8 counts as 0
  o[store::opt::kColourSet + 0] = 0x12;  // accepted
  std::vector<uint8_t> bytes(o.begin(), o.begin() + store::kOptionsSize);
  store::ScrambleOptions(bytes.data(), bytes.size(), true);
  dir.WriteFile(store::kOptionsFileName, bytes);
  Result r = RunProgram({{}, kExitYes}, dir);
  EXPECT_EQ(r.AtKey(0).Attr(30, 23), 0x70);  // the attribute in force stays
  EXPECT_EQ(r.AtKey(0).Attr(71, 0), 0x12);
}

TEST(Options, BadOptionsFilesEndThroughFileFatal) {
  store::OptionsRecord good = store::DefaultOptions();
  std::vector<uint8_t> plain(good.begin(), good.begin() + store::kOptionsSize);
  std::vector<uint8_t> foreign = plain;  // not scrambled with this installation's key
  std::vector<uint8_t> scrambled = plain;
  store::ScrambleOptions(scrambled.data(), scrambled.size(), true);
  std::vector<uint8_t> longer = scrambled;
  longer.push_back(0);
  std::vector<uint8_t> shorter(scrambled.begin(), scrambled.end() - 1);
  struct Case {
    const char* what;
    bool present;
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {"missing", false, {}, "File I/O error 1100: CAN'T OPEN FILE FOR READING: \""},
      {"270 bytes", true, shorter, ", 270"},
      {"272 bytes", true, longer, ", 272"},
      {"foreign", true, foreign, "File I/O error 1101: INVALID FILE FORMAT \""},
      {"empty", true, {}, ", 0"},
  };
  for (const auto& c : cases) {
    DataDir dir;
    if (c.present) dir.WriteFile(store::kOptionsFileName, c.bytes);
    else dir.RemoveFile(store::kOptionsFileName);
    Result r = RunProgram({{}, {kKeyEnter, kKeyEsc}}, dir);
    EXPECT_EQ(r.exit_status, 1) << c.what;
    ASSERT_FALSE(r.screens.empty()) << c.what;
    EXPECT_TRUE(r.AtKey(0).Contains(c.message.substr(0, 40)) || r.error_output.find(c.message) != std::string::npos)
        << c.what << ": " << r.error_output;
    EXPECT_NE(r.error_output.find(c.message), std::string::npos) << c.what << ": " << r.error_output;
    EXPECT_TRUE(r.AtKey(0).Contains("checksums and other consistency tests")) << c.what;
  }
}

TEST(Screens, DataScreenWithoutAReturnWarnsOnceUntilTheMenu) {
  DataDir dir;
  // P1040 needs a return: the taxpayer list comes (empty), ESC there gives the warning; F6 to
  // PRDOT shows only the page; F1 + ESC clears the warning, and F6 to PRALL offers the list
  // and warns again.
  std::vector<int> keys = Cat(Cat({kKeyF1}, Text("P1040")),
                              {kKeyEnter, kKeyEsc, kKeyEsc, kKeyF6, kKeyF1, kKeyEsc, kKeyF6, kKeyEsc, kKeyEsc});
  Result r = RunProgram({{}, Cat(keys, kExitYes)}, dir);
  ASSERT_EQ(r.exit_status, 0);
  const char* kWarning = "YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN, SELECT MENU TO RETRY";
  EXPECT_TRUE(r.AtKey(7).Contains("*** No Tax Returns on File ***"));
  EXPECT_TRUE(r.AtKey(8).Contains(kWarning));
  EXPECT_FALSE(r.AtKey(10).Contains(kWarning));
  EXPECT_FALSE(r.AtKey(10).Contains("No Tax Returns"));
  EXPECT_TRUE(r.AtKey(13).Contains("*** No Tax Returns on File ***"));
  EXPECT_TRUE(r.AtKey(14).Contains(kWarning));
}

// A data-entry screen whose form has no handler in this version says so on its key bar: the
// first such entry of the table is opened. Once every form is built there is none.
TEST(CommandLine, DirectStartWithoutAReturnOnFileGoesToSignOn) {
  DataDir dir;
  for (std::vector<std::string> args : {std::vector<std::string>{"-N40000", "-SPRDOT"},
                                        {"-sprdot", "-n5"}, {"x", "-N5", "-SPRDOT"}}) {
    Result r = RunProgram({args, {kKeyF1}}, dir);
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(Highlighted(r.AtKey(1)), "SIGN") << args[0];
  }
}

}  // namespace

namespace {

TEST(DataFiles, AMissingOrUnfinishedDataFileEndsThroughFileFatal) {
  struct Case {
    const char* what;
    const char* file;
    bool remove;
    std::string message;
  } cases[] = {
      {"missing key file", "T91SC.KEY", true, "File I/O error 1000: Error -4 opening file \""},
      {"missing preparer file", "T91PR.DAT", true, "T91PR.DAT\" (probably not found)"},
      {"left modified", "T91SC.DAT", false, "File I/O error 1000: Error -6 opening file \""},
  };
  for (const auto& c : cases) {
    DataDir dir;
    std::string path = dir.path() + "/" + c.file;
    if (c.remove) {
      dir.RemoveFile(c.file);
    } else {
      // The modified flag of an unfinished change: header byte 41 (see docs/lio.md).
      FILE* f = std::fopen(path.c_str(), "r+b");
      ASSERT_TRUE(f);
      std::fseek(f, 41, SEEK_SET);
      std::fputc(1, f);
      std::fclose(f);
    }
    Result r = RunProgram({{}, {kKeyEsc}}, dir);
    EXPECT_EQ(r.exit_status, 1) << c.what;
    EXPECT_NE(r.error_output.find(c.message), std::string::npos) << c.what << ": " << r.error_output;
  }
}

TEST(DataFiles, ASecondProgramOnTheSameDataIsRefused) {
  DataDir dir;
  std::string error;
  int lock = platform::LockDirectory(dir.path(), &error);
  ASSERT_GE(lock, 0) << error;
  Result r = RunProgram({{}, {kKeyEsc}}, dir);
  platform::UnlockDirectory(lock);
  EXPECT_EQ(r.exit_status, 1);
  EXPECT_NE(r.error_output.find("is in use by another TAXDESK"), std::string::npos) << r.error_output;
  // Once the other program is gone, the data opens.
  Result ok = RunProgram({{}, kExitYes}, dir);
  EXPECT_EQ(ok.exit_status, 0) << ok.error_output;
}

}  // namespace

namespace {

// From the sign-on screen: new return 7 on the Taxpayer Information screen, then W-2 B
// (the spouse's, from BETA CORP) on the W-2 screen that F6 leads to.
std::vector<int> AddReturnSevenWithW2B() {
  return scenario::Cat({{kKeyF1}, Text("TPI"), {kKeyEnter}, Text("7"), {kKeyEnter, 'x'},
                        Text("smith"), {kKeyEnter}, Text("JOHN SMITH"), {kKeyEnter},
                        Text("123-45-6789"), {kKeyEnter}, scenario::Enters(5), Text("JOHN"), {kKeyEnter},
                        scenario::Enters(3), Text("1"), {kKeyEnter}, {kKeyF6},
                        Text("B"), {kKeyEnter}, Text("S"), {kKeyEnter, kKeyEnter, kKeyEnter},
                        Text("BETA CORP"), {kKeyEnter, kKeyEnter, kKeyEnter}, Text("123.45"), {kKeyEnter},
                        kExitYes});
}

// Whether the screen key file of dir holds key.
bool KeyStored(const DataDir& dir, const std::string& key) {
  lio::lioInit();
  int slot = lio::lioOpen(dir.path() + "/T91SC.KEY", true);
  EXPECT_GE(slot, 0);
  int32_t value = lio::lioSearch(slot, key);
  lio::lioClose(slot);
  return value > 0;
}

const char kInstancePrompt[] = "A tax return may have more than one instance of this form.";

TEST(CommandLine, StartScreenLetterOnlyForMultiInstanceScreensThatTakeIt) {
  DataDir dir;
  ASSERT_EQ(RunProgram({{}, AddReturnSevenWithW2B()}, dir).exit_status, 0);
  struct Case {
    std::vector<std::string> args;
    bool prompt;      // the selector prompt comes instead of an instance
    bool on_file;     // "R" on the title line: the instance shown is on file
    const char* text; // shown on the start screen
  } cases[] = {
      {{"-N7", "-SW2-B"}, false, true, "BETA CORP"},     // W-2 B at once
      {{"-N7", "-SW2-b"}, false, true, "BETA CORP"},
      {{"-N7", "-SW2-C"}, false, false, "W-2"},          // a new W-2 C
      {{"-N7", "-SW2"}, true, false, kInstancePrompt},
      {{"-N7", "-S4137-A"}, true, false, kInstancePrompt},  // taxpayer or spouse only
      {{"-N7", "-S4137-T"}, false, false, "4137"},
      {{"-N7", "-STPI-A"}, false, true, "JOHN SMITH"},    // one taxpayer record per return
      {{"-N7", "-STPI"}, false, true, "JOHN SMITH"},
  };
  for (const Case& c : cases) {
    Result r = RunProgram({c.args, kExitYes}, dir);
    std::string what = c.args[1];
    ASSERT_EQ(r.exit_status, 0) << what << r.error_output;
    const Snapshot& s = r.AtKey(0);
    EXPECT_EQ(s.Contains(kInstancePrompt), c.prompt) << what;
    EXPECT_TRUE(s.Contains(c.text)) << what;
    EXPECT_EQ(s.Row(0)[68] == 'R', c.on_file) << what << ": " << s.Row(0);
  }
}

TEST(CommandLine, StartLetterOnASingleInstanceScreenStoresUnderItsOwnScreenId) {
  DataDir dir;
  ASSERT_EQ(RunProgram({{}, AddReturnSevenWithW2B()}, dir).exit_status, 0);
  // Line 6a of screen E typed and the screen left: the front page of return 7 is saved.
  Result r = RunProgram({{"-N7", "-SE-A"}, scenario::Cat({Text("Y"), {kKeyEnter, kKeyF6}, kExitYes})}, dir);
  ASSERT_EQ(r.exit_status, 0) << r.error_output;
  EXPECT_TRUE(r.AtKey(0).Contains("1040 Exemptions"));
  EXPECT_TRUE(KeyStored(dir, "000071040A 0000"));
  EXPECT_FALSE(KeyStored(dir, "000071040AA0000"));
}

}  // namespace

namespace {

// Sets the modified flag of an unfinished change in a data file: header byte 41 (docs/lio.md).
void MarkModified(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "r+b");
  ASSERT_TRUE(f) << path;
  std::fseek(f, 41, SEEK_SET);
  std::fputc(1, f);
  std::fclose(f);
}

TEST(DataFiles, AFileOfAnotherLayoutThanTheProgramKeepsIsRefused) {
  struct Case {
    const char* what;
    const char* file;
    int size;           // lioCreate size of the replacement, or 0 to keep the file
    int kind;
    int stray;          // bytes appended to the file
    std::string message;
  } cases[] = {
      {"screen records too long", "T91SC.DAT", 300, lio::kKindRecord, 0, "Record length 300 where 256 belongs: \""},
      {"screen records longest", "T91SC.DAT", 566, lio::kKindRecord, 0, "Record length 566 where 256 belongs: \""},
      {"screen records too short", "T91SC.DAT", 255, lio::kKindRecord, 0, "Record length 255 where 256 belongs: \""},
      {"preparer records", "T91PR.DAT", 256, lio::kKindRecord, 0, "Record length 256 where 192 belongs: \""},
      {"search key length", "T91PT.SCH", 12, lio::kKindKey, 0, "Key length 12 where 11 belongs: \""},
      {"screen key length", "T91SC.KEY", 20, lio::kKindKey, 0, "Key length 20 where 15 belongs: \""},
      // A record file with the record length of a node of 15-character keys.
      {"record file for keys", "T91SC.KEY", 20 * 15 + 165, lio::kKindRecord, 0,
       "A record file where a key file belongs: \""},
      {"key file for records", "T91PR.DAT", 1, lio::kKindKey, 0, "A key file where a record file belongs: \""},
      {"preparer file cut", "T91PR.DAT", 0, 0, 5, "File ends inside a record (5 stray bytes): \""},
      {"screen key file cut", "T91SC.KEY", 0, 0, 100, "File ends inside a record (100 stray bytes): \""},
  };
  for (const Case& c : cases) {
    DataDir dir;
    const std::string path = dir.path() + "/" + c.file;
    if (c.size > 0) {
      dir.RemoveFile(c.file);
      ASSERT_EQ(lio::lioCreate(path, c.size, c.kind), 0) << c.what;
    }
    if (c.stray > 0) {
      FILE* f = std::fopen(path.c_str(), "ab");
      ASSERT_TRUE(f);
      for (int i = 0; i < c.stray; ++i) std::fputc(0, f);
      std::fclose(f);
    }
    Result r = RunProgram({{}, Cat({kKeyEsc}, kExitYes)}, dir);
    EXPECT_EQ(r.exit_status, 1) << c.what;
    EXPECT_NE(r.error_output.find("File I/O error 1000: " + c.message + path + "\""), std::string::npos)
        << c.what << ": " << r.error_output;
  }
}

TEST(DataFiles, AFileLeftInTheMiddleOfAChangeExplainsTheRepair) {
  DataDir dir;
  MarkModified(dir.path() + "/T91SC.KEY");
  Result r = RunProgram({{}, Cat({kKeyEsc}, kExitYes)}, dir);
  EXPECT_EQ(r.exit_status, 1);
  ASSERT_FALSE(r.screens.empty());
  const Snapshot& s = r.AtKey(0);
  EXPECT_TRUE(s.Contains("left in the middle of a change")) << s.Row(16);
  EXPECT_TRUE(s.Contains("computer stopped while saving"));
  EXPECT_TRUE(s.Contains("    txutil repair " + dir.path() + " ")) << s.Row(18);
  EXPECT_FALSE(s.Contains("fresh installation"));
  // The message keeps its number and text; the end names the command once more.
  EXPECT_TRUE(s.Contains("File I/O error 1000: Error -6 opening file \""));
  EXPECT_NE(r.error_output.find("File I/O error 1000: Error -6 opening file \"" + dir.path() + "/T91SC.KEY\""),
            std::string::npos)
      << r.error_output;
  EXPECT_NE(r.error_output.find("txutil repair " + dir.path() + "\n"), std::string::npos) << r.error_output;
  // The box stays in rows 15..21 and inside the screen's columns, as the check explanation.
  for (int row = 0; row < 25; ++row) {
    bool box_row = s.Row(row).find("txutil repair") != std::string::npos ||
                   s.Row(row).find("middle of a change") != std::string::npos;
    if (box_row) {
      EXPECT_GE(row, 16);
      EXPECT_LE(row, 20);
    }
  }
  EXPECT_EQ(s.Row(15).substr(0, 2), "  ");
  EXPECT_EQ(s.Row(15).substr(78), "  ");
}

TEST(DataFiles, ARepairCommandTooLongForTheBoxIsShownWholeAtTheEnd) {
  DataDir base;
  // A data directory whose name, with its quotes, is longer than a line of the box.
  const std::string dir = base.path() + "/" + std::string(40, 'd') + " and " + std::string(30, 'e');
  lio::lioInit();
  std::string error;
  ASSERT_TRUE(store::CreateFreshDataDir(dir, &error)) << error;
  MarkModified(dir + "/T91PT.SCH");
  Result r = RunProgram({{}, Cat({kKeyEsc}, kExitYes), {{"TXDATA", dir}}}, base);
  EXPECT_EQ(r.exit_status, 1);
  ASSERT_FALSE(r.screens.empty());
  const Snapshot& s = r.AtKey(0);
  // The command's end, after "...", fills the box's line.
  const std::string tail = "    ..." + ("txutil repair '" + dir + "'").substr(("txutil repair '" + dir + "'").size() - 65);
  EXPECT_EQ(tail.size(), 72u);
  EXPECT_TRUE(s.Contains(tail)) << s.Row(18);
  EXPECT_TRUE(s.Contains("The whole command is written out when the program has ended;"));
  EXPECT_EQ(s.Row(15).substr(0, 2), "  ");
  EXPECT_EQ(s.Row(15).substr(78), "  ");
  EXPECT_NE(r.error_output.find("txutil repair '" + dir + "'\n"), std::string::npos) << r.error_output;
}

TEST(DataFiles, EveryDirectoryAFileWasFoundInIsLocked) {
  // The screen data and preparer files in a, the key files in b: TXDATA finds each in its own.
  DataDir a, b;
  a.RemoveFile("T91PT.SCH");
  a.RemoveFile("T91SC.KEY");
  b.RemoveFile("T91SC.DAT");
  b.RemoveFile("T91PR.DAT");
  const std::map<std::string, std::string> env = {{"TXDATA", a.path() + ";" + b.path()}};
  for (const DataDir* held : {&a, &b}) {
    std::string error;
    int lock = platform::LockDirectory(held->path(), &error);
    ASSERT_GE(lock, 0) << error;
    Result r = RunProgram({{}, kExitYes, env}, a);
    platform::UnlockDirectory(lock);
    EXPECT_EQ(r.exit_status, 1) << held->path();
    EXPECT_NE(r.error_output.find("the data directory \"" + held->path() + "\" is in use by another TAXDESK"),
              std::string::npos)
        << r.error_output;
  }
  Result ok = RunProgram({{}, kExitYes, env}, a);
  EXPECT_EQ(ok.exit_status, 0) << ok.error_output;

  // Held while the files are open, all released when they are closed.
  setenv("TXDATA", env.at("TXDATA").c_str(), 1);
  lio::lioInit();
  store::OpenFiles();
  EXPECT_EQ(store::Files().dirs, (std::vector<std::string>{b.path(), a.path()}));
  for (const DataDir* d : {&a, &b}) {
    std::string error;
    EXPECT_LT(platform::LockDirectory(d->path(), &error), 0) << d->path();
  }
  EXPECT_TRUE(store::CloseFiles());
  for (const DataDir* d : {&a, &b}) {
    std::string error;
    int lock = platform::LockDirectory(d->path(), &error);
    EXPECT_GE(lock, 0) << error;
    platform::UnlockDirectory(lock);
  }
}

TEST(DataFiles, ADirectoryUnderTwoNamesIsLockedOnce) {
  DataDir a, b;
  std::string error;
  int set = platform::LockDirectories({a.path(), a.path() + "/.", b.path()}, &error);
  ASSERT_GE(set, 0) << error;
  EXPECT_LT(platform::LockDirectory(b.path(), &error), 0);
  // One refused directory takes none: a stays free after b was refused.
  int again = platform::LockDirectories({a.path() + "/", b.path()}, &error);
  EXPECT_LT(again, 0);
  platform::UnlockDirectories(set);
  int lock = platform::LockDirectory(b.path(), &error);
  EXPECT_GE(lock, 0) << error;
  int other = platform::LockDirectories({a.path(), b.path()}, &error);
  EXPECT_LT(other, 0);
  platform::UnlockDirectory(lock);
  other = platform::LockDirectories({a.path(), b.path()}, &error);
  EXPECT_GE(other, 0) << error;
  platform::UnlockDirectories(other);
}

TEST(Exit, AFailedFinalFlushEndsWithStatusOne) {
  DataDir dir;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    setenv("TXDATA", dir.path().c_str(), 1);
    setenv("TXPATH", dir.path().c_str(), 1);
    static platform::HeadlessTerminal term;
    term.PushKeys({kKeyEsc});  // puts the close failure's message away
    shell::Startup({"taxdesk"}, &term);
    // The files again, through a file system whose syncs fail from the closing on.
    store::CloseFiles();
    static platform::FaultFileSystem faults(platform::RealFileSystem());
    lio::lioInit(&faults);
    store::OpenFiles();
    uint8_t record[192] = {1};
    if (lio::lioWrite(store::Files().PrF, 1, record) != 0) _exit(90);
    faults.Arm({platform::FaultOp::kSync, 1, platform::FaultKind::kFail, true});
    shell::Shutdown(1);  // the EXIT page's answer Y
    _exit(91);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(DataFiles, ADataDirectoryOthersCanChangeIsNamedAtStart) {
  struct Case {
    mode_t mode;
    bool warned;
  } cases[] = {{0700, false}, {0750, false}, {0755, false}, {0770, true}, {0702, true}, {0777, true}};
  for (const Case& c : cases) {
    DataDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), c.mode), 0);
    std::vector<int> keys = c.warned ? Cat({kKeyEnter, kKeyEsc}, kExitYes) : kExitYes;
    Result r = RunProgram({{}, keys}, dir);
    EXPECT_EQ(r.exit_status, 0) << std::oct << c.mode << r.error_output;
    const std::string sentence = "Other users can change the data directory " + dir.path() + "; chmod 700 " +
                                 dir.path() + " keeps them out.";
    std::string shown;
    for (int row = 9; row < 16; ++row) shown += r.AtKey(0).Row(row);
    std::string words;  // the box's text with the line breaks and the frame taken out
    for (size_t i = 0; i < shown.size(); ++i) {
      unsigned char ch = static_cast<unsigned char>(shown[i]);
      if (ch >= 0x20 && ch < 0x7F) words += shown[i];
      else words += ' ';
    }
    std::string squeezed;
    for (char ch : words) {
      if (ch == ' ' && (!squeezed.empty() && squeezed.back() == ' ')) continue;
      squeezed += ch;
    }
    EXPECT_EQ(squeezed.find(sentence) != std::string::npos, c.warned) << std::oct << c.mode << "\n" << squeezed;
    if (c.warned) {
      // ENTER leaves it, ESC puts it away and the sign-on screen follows.
      EXPECT_TRUE(r.AtKey(1).Contains("chmod 700"));
      EXPECT_FALSE(r.AtKey(2).Contains("chmod 700"));
      EXPECT_EQ(r.AtKey(2).Row(0).substr(71), "1991 s1.2");
    }
  }
}

}  // namespace

// The console layer on the headless terminal: cells, windows, boxes, scrolling, the line
// editor, the pop-up boxes, SearchPath and control strings.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/services.h"
#include "console/video.h"
#include "console/window.h"
#include "platform/file.h"

namespace console {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetConsole();
    AttachTerminal(&term);
  }
  void TearDown() override { ResetConsole(); }
  std::string Row(int r) { return RowText(r); }
  platform::HeadlessTerminal term;
};

TEST_F(ConsoleTest, NewLineOnRow23ScrollsRows0To23AndLeavesRow24) {
  WriteText(0, 0, 0x07, "top");
  WriteText(0, 23, 0x07, "bottom");
  WriteText(0, 24, 0x07, "last");
  SetCursor(5, 23);
  PutChar(10);
  EXPECT_EQ(Con().col, 0);
  EXPECT_EQ(Con().row, 23);
  EXPECT_EQ(Row(22).substr(0, 6), "bottom");
  EXPECT_EQ(Row(23).substr(0, 6), "      ");
  EXPECT_EQ(Row(24).substr(0, 4), "last");
  EXPECT_EQ(CellAt(0, 23).attr, Colour(kColourScreen));
}

TEST_F(ConsoleTest, BiosMethodMovesTheHardwareCursorDirectDoesNot) {
  Con().method = VideoMethod::kBios;
  SetCursor(10, 5);
  PutString("abc");
  EXPECT_EQ(Con().hw_col, 13);
  Con().method = VideoMethod::kDirect;
  SetCursor(10, 6);
  PutString("abc");
  EXPECT_EQ(Con().col, 13);
  EXPECT_EQ(Con().hw_col, 10);
  PutChar(8);
  EXPECT_EQ(Con().col, 12);
  EXPECT_EQ(Row(6).substr(10, 3), "abc");  // a backspace erases nothing
}

TEST_F(ConsoleTest, WritesOutsideTheScreenAreDropped) {
  SetCursor(78, 3);
  PutString("xyz");
  EXPECT_EQ(Row(3).substr(78, 2), "xy");
  EXPECT_EQ(Row(4).substr(0, 1), " ");
  WriteText(-3, 30, 0x07, "nothing");  // must not touch memory outside the cells
}

TEST_F(ConsoleTest, BoxStylesFromLetters) {
  struct { char h, v; uint8_t corner, vertical; } cases[] = {
      {'d', 'd', 0xC9, 0xBA}, {'s', 's', 0xDA, 0xB3}, {'s', 'd', 0xD6, 0xBA},
      {'D', 'S', 0xD5, 0xB3}, {'x', 'S', 0xD5, 0xB3}, {'*', '|', '*', '|'}};
  for (const auto& c : cases) {
    BoxChars b = BoxStyleFor(c.h, c.v);
    EXPECT_EQ(b.c[0], c.corner) << c.h << c.v;
    EXPECT_EQ(b.c[3], c.vertical) << c.h << c.v;
  }
  EXPECT_EQ(BoxStyleFor('*', '|').c[1], '*');
}

TEST_F(ConsoleTest, WindowRestoresWhatItCovered) {
  for (int r = 0; r < kRows; ++r) WriteText(0, r, static_cast<uint8_t>(r), std::string(80, static_cast<char>('A' + r)));
  std::vector<Cell> before(std::begin(Con().cells), std::end(Con().cells));
  Window w;
  OpenWindow(w, 10, 5, 30, 12);
  FramedWindow(w, 0x70);
  WindowText(w, 99, 2, 0x70, "centred");
  EXPECT_EQ(CellAt(10, 5).ch, 0xC9);
  EXPECT_EQ(Row(7).substr(16, 7), "centred");  // x = (30 - 10 - 7) / 2 = 6
  RestoreWindow(w);
  std::vector<Cell> after(std::begin(Con().cells), std::end(Con().cells));
  EXPECT_EQ(before, after);
}

TEST_F(ConsoleTest, ScrollRectangleBothWays) {
  for (int r = 9; r <= 17; ++r) WriteText(6, r, 0x70, std::string(44, static_cast<char>('0' + r - 9)));
  ScrollRect(6, 9, 49, 17, 1);
  EXPECT_EQ(Row(9).substr(6, 3), "111");
  EXPECT_EQ(Row(17).substr(6, 3), "   ");
  EXPECT_EQ(CellAt(6, 17).attr, 0x70);
  EXPECT_EQ(Row(9).substr(5, 1), " ");  // columns outside the rectangle stay
  ScrollRect(6, 9, 49, 17, -2);
  EXPECT_EQ(Row(9).substr(6, 3), "   ");
  EXPECT_EQ(Row(11).substr(6, 3), "111");
  EXPECT_EQ(Row(17).substr(6, 3), "777");
}

TEST_F(ConsoleTest, GetKeyBeepsAtUnknownKeysAndReadsAgain) {
  term.PushKeys({platform::kKeyUnknown, 'a'});
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(term.beeps, 1);
}

TEST_F(ConsoleTest, LineEditorReplacesOnTypingAndEditsOnMovement) {
  static const int kTerms[] = {kKeyF1, 0};
  struct Case {
    std::string start;
    std::vector<int> keys;
    std::string result;
    int last;
  } cases[] = {
      {"hello", {'x', kKeyEnter}, "x    ", kKeyEnter},           // first character replaces
      {"hello", {kKeyEnd, '!', kKeyEnter}, "", kKeyEnter},         // at n: refused, no change
      {"hell ", {kKeyEnd, 'o', kKeyEnter}, "hello", kKeyEnter},
      {"hello", {kKeyHome, kKeyDel, kKeyEnter}, "ello ", kKeyEnter},
      {"hello", {kKeyRight, kKeyIns, 'X', kKeyF1}, "hXell", kKeyF1},
      {"hello", {kKeyEnter}, "", kKeyEnter},                       // nothing changed: empty
      {"hello", {'a', kKeyEsc, kKeyEnter}, "", kKeyEnter},         // ESC restores
      {"a b c", {kKeyCtrlBackspace, kKeyEnter}, "     ", kKeyEnter},
      {"ab cd", {kKeyCtrlRight, kKeyDel, kKeyEnter}, "ab d ", kKeyEnter},
      {"ab", {kKeyEnd, kKeyBackspace, kKeyEnter}, "a    ", kKeyEnter},
  };
  for (const auto& c : cases) {
    term.keys.clear();
    term.PushKeys(c.keys);
    SetCursor(0, 5);
    std::string text = c.start;
    EditLine(text, 5, kTerms, "");
    EXPECT_EQ(text, c.result) << "from \"" << c.start << "\"";
    EXPECT_EQ(Con().last_key, c.last) << "from \"" << c.start << "\"";
  }
}

TEST_F(ConsoleTest, InputLineUpperCaseTrimAndRedisplay) {
  static const int kTerms[] = {0};
  term.PushKeys({'w', '2', kKeyEnter});
  std::string text;
  InputLine(30, 20, text, 5, kTerms, "ut");
  EXPECT_EQ(text, "W2");
  EXPECT_EQ(Row(20).substr(30, 5), "W2   ");
}

TEST_F(ConsoleTest, MessageBoxGeometryAndOnlyEscEndsIt) {
  term.PushKeys({'a', kKeyEnter, kKeyEsc});
  std::vector<std::string> shown;
  term.on_read = [&](const platform::HeadlessTerminal& t) { shown = t.Lines(); };
  MessageBox("short");
  EXPECT_TRUE(term.keys.empty());
  EXPECT_EQ(term.beeps, 1);
  EXPECT_EQ(term.drops, 1);  // keys typed before the box appeared are dropped
  // 5 characters still give a box 17 wide: columns 32..48.
  EXPECT_EQ(shown[9].substr(0, 32), std::string(32, ' '));
  EXPECT_NE(shown[9].find("╔"), std::string::npos);
  EXPECT_NE(shown[10].find(" ERROR"), std::string::npos);
  EXPECT_NE(shown[11].find("short"), std::string::npos);
  EXPECT_NE(shown[12].find(" Press ESC key"), std::string::npos);
  EXPECT_EQ(Row(9), std::string(80, ' '));  // put back
  // 60 characters: columns 8..71.
  uint8_t left = 0, right = 0, outside = 0;
  term.on_read = [&](const platform::HeadlessTerminal& t) {
    left = t.Char(8, 9);
    right = t.Char(71, 9);
    outside = t.Char(72, 9);
  };
  term.PushKeys({kKeyEsc});
  MessageBox(std::string(60, 'x'));
  EXPECT_EQ(left, 0xC9);
  EXPECT_EQ(right, 0xBB);
  EXPECT_NE(outside, 0xCD);
}

TEST_F(ConsoleTest, EveryKeyReadOfABoxKnowsTheTextItWaitsOn) {
  // The prompt waits, its answer is wrong, and the message about it waits inside it.
  std::vector<std::string> waiting;
  term.on_read = [&](const platform::HeadlessTerminal&) { waiting.push_back(Con().waiting_text); };
  term.PushKeys({'N', 'O', kKeyEnter, kKeyEsc});
  EXPECT_EQ(ConfirmYes("ERASE THIS SCREEN"), 0);
  ASSERT_EQ(waiting.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(waiting[i], "ERASE THIS SCREEN?  IF SURE TYPE \"YES\":") << i;
  EXPECT_EQ(waiting[3], "3-LETTER \"YES\" NOT TYPED, NOT ERASED");
  EXPECT_EQ(Con().waiting_text, "");  // nothing waits once the boxes are gone
  // A message box inside a prompt gives the prompt's text back when it closes.
  waiting.clear();
  term.PushKeys({kKeyEsc, kKeyEnter});
  PromptBox(13, nullptr, "OUTER", 1, [](int, int) {
    MessageBox("INNER");
    return GetKey();
  }, nullptr);
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0], "INNER");
  EXPECT_EQ(waiting[1], "OUTER");
}

TEST_F(ConsoleTest, AskYesNoAndConfirmYes) {
  term.PushKeys({kKeyEnter, 'y'});
  EXPECT_EQ(AskYesNo(13, "Exit to Operating System"), 1);
  EXPECT_EQ(term.beeps, 1);  // Enter beeps
  term.PushKeys({kKeyEsc});
  EXPECT_EQ(AskYesNo(13, "Exit to Operating System"), 0);
  term.PushKeys({'n'});
  EXPECT_EQ(AskYesNo(13, "Exit to Operating System"), 0);

  term.PushKeys({'y', 'e', 's', kKeyEnter});
  EXPECT_EQ(ConfirmYes("ERASE THIS SCREEN"), 1);
  std::vector<std::string> shown;
  term.on_read = [&](const platform::HeadlessTerminal& t) {
    for (const auto& l : t.Lines()) {
      if (l.find("NOT ERASED") != std::string::npos) shown.push_back(l);
    }
  };
  term.PushKeys({'N', 'O', kKeyEnter, kKeyEsc});
  EXPECT_EQ(ConfirmYes("ERASE THIS SCREEN"), 0);
  term.PushKeys({kKeyEnter, kKeyEsc});
  EXPECT_EQ(ConfirmYes("ERASE THIS SCREEN"), 0);
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(shown[0].find("3-LETTER \"YES\" NOT TYPED, NOT ERASED"), std::string::npos);
}

TEST_F(ConsoleTest, HelpBoxStaysUpUntilClosed) {
  HelpBox({"first line", "second"}, 15);
  EXPECT_NE(Row(16).find("first line"), std::string::npos);
  EXPECT_EQ(static_cast<uint8_t>(Row(15)[38 - 5]), 0xDA);
  CloseHelp();
  EXPECT_EQ(Row(16), std::string(80, ' '));
}

TEST(ConsoleDeathTest, HelpTooLargeEndsTheProgram) {
  std::vector<std::string> lines(20, std::string(24, 'x'));  // 28 x 22 = 616 cells
  EXPECT_EXIT(HelpBox(lines, 1), ::testing::ExitedWithCode(1), "Help too large");
}

TEST(Services, SearchPathAlongTheList) {
  std::string dir;
  ASSERT_TRUE(platform::MakeTempDirectory("searchpath", dir).ok());
  std::string a = dir + "/a", b = dir + "/b";
  ASSERT_EQ(0, system(("mkdir -p " + a + " " + b + " && touch " + b + "/F.DAT").c_str()));
  setenv("TXTEST", (a + ";" + b).c_str(), 1);
  EXPECT_EQ(SearchPath("TXTEST", "F.DAT"), b + "/F.DAT");
  EXPECT_EQ(SearchPath("TXTEST", "NONE.DAT"), b + "/NONE.DAT");
  setenv("TXTEST", (";" + a + "/;" + b + ";").c_str(), 1);
  EXPECT_EQ(SearchPath("TXTEST", "F.DAT"), b + "/F.DAT");
  EXPECT_EQ(SearchPath("TXTEST", "NONE.DAT"), b + "/NONE.DAT");
  EXPECT_EQ(SearchPath("TXTEST", "/abs/F.DAT"), "/abs/F.DAT");
  setenv("TXTEST", "", 1);
  EXPECT_EQ(SearchPath("TXTEST", "F.DAT"), "F.DAT");
  unsetenv("TXTEST");
  EXPECT_EQ(SearchPath("TXTEST", "F.DAT"), "F.DAT");
  platform::RemoveDirectoryTree(dir);
}

TEST(Services, ControlStrings) {
  struct { const char* text; bool ok; std::string bytes; } cases[] = {
      {"^[E", true, "\x1b" "E"}, {"^[ &dD", true, "\x1b&dD"}, {"^", false, ""}, {"^1", false, ""},
      {"^!^#^?", true, "^ \x7f"}, {"^[(s3B", true, "\x1b(s3B"}, {"^[\"", true, "\x1b\""},
      {"^a", true, "\x01"}, {"", true, ""}};
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(ParseControlString(&out, c.text), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.bytes) << c.text;
    }
  }
}

TEST(Services, DateTextsUseTheYearModulo100) {
  MakeDateTexts({2026, 12, 20, 9, 5});
  EXPECT_EQ(Con().date_text, "12/20/26");
  EXPECT_EQ(Con().time_text, "09:05");
  MakeDateTexts({1991, 1, 2, 23, 59});
  EXPECT_EQ(Con().date_text, "01/02/91");
}

TEST(Picture, FormatsThroughPictures) {
  struct { const char* pic; int32_t v; const char* out; bool overflow; } cases[] = {
      {"#,###,##0-", 1234567, "1,234,567 ", false},
      {"#,###,##0-", -5, "        5-", false},
      {"#,###,##0-", 0, "        0 ", false},
      {"00000-", 42, "00042 ", false},
      {"00/00/00", 123191, "12/31/91", false},
      {"##0-", 12345, "345 ", true},
      {"###,###,##0-", INT32_MIN, "147,483,648-", true},  // ten digits, nine places
      {"$###0-", 12, "  $12 ", false},
      {"####)", -12, " (12)", false},
  };
  for (const auto& c : cases) {
    bool ov = false;
    std::string got = FormatPicture(c.pic, c.v, &ov);
    EXPECT_EQ(got, c.out) << c.pic << " " << c.v;
    EXPECT_EQ(ov, c.overflow) << c.pic << " " << c.v;
  }
}

}  // namespace
}  // namespace console

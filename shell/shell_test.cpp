// The command line, the start text and the key bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/pages.h"
#include "print/print_lists.h"
#include "shell/command_line.h"
#include "shell/keywait.h"
#include "shell/screen_table.h"

namespace shell {
namespace {

TEST(CommandLine, OptionsInEitherCaseAndWithSlash) {
  struct Case {
    std::vector<std::string> args;
    std::string start;
    int32_t ref;
    bool mono;
  } cases[] = {
      {{"-s1040A", "-n12"}, "1040A", 12, false},
      {{"-S1040A", "-N12"}, "1040A", 12, false},
      {{"/N12"}, "", 12, false},
      {{"-N40000", "-SPRDOT"}, "PRDOT", 40000, false},
      {{"x", "-N5", "-SPRDOT"}, "", 0, false},             // the first non-option ends it
      {{"-N5", "x", "-SPRDOT"}, "", 5, false},
      {{"-SABCDEFGHIJKLMNOP"}, "ABCDEFGHIJK", 0, false},   // 11 characters count
      {{"-B"}, "", 0, true},
      {{"-b", "-Q", "-zzz", "-"}, "", 0, true},            // other letters are ignored
      {{"-N99999999999"}, "", INT32_MAX, false},           // saturated, never wrapped
      {{"-Nabc"}, "", 0, false},
      {{"-N007"}, "", 7, false},
  };
  for (const auto& c : cases) {
    CommandLine cl = ParseCommandLine(c.args);
    std::string what = c.args[0];
    EXPECT_EQ(cl.start_text, c.start) << what;
    EXPECT_EQ(cl.reference, c.ref) << what;
    EXPECT_EQ(cl.monochrome, c.mono) << what;
  }
}

TEST(CommandLine, AReferenceNumberIsDigitsOnly) {
  // Anything but digits after -N names no return, however it begins; a later -N with digits
  // still counts.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"-N7x"}, {"-N+7"}, {"-N 7"}, {"-N", "7"}, {"-N-3"}, {"-N7.0"}, {"-N\t7"},
        {"-N7 "}, {"-N0x7"}, {"-N"}}) {
    EXPECT_EQ(ParseCommandLine(args).reference, 0) << args[0];
  }
  EXPECT_EQ(ParseCommandLine({"-N7x", "-N8"}).reference, 8);
  EXPECT_EQ(ParseCommandLine({"-N8", "-N7x"}).reference, 0);
}

TEST(CommandLine, StartTextSelectorSuffix) {
  struct Case {
    std::string text;
    std::string code;
    char selector;
  } cases[] = {
      {"W2-B", "W2   ", 'B'}, {"W2-b", "W2   ", 'B'}, {"PRDOT", "PRDOT", ' '},
      {"1040ABCDEF", "1040A", ' '}, {"W2-", "W2   ", ' '}, {"W2-1", "W2   ", ' '}, {"-A", "     ", 'A'},
  };
  for (const auto& c : cases) {
    StartScreen s = SplitStartText(c.text);
    EXPECT_EQ(std::string(s.code), c.code) << c.text;
    EXPECT_EQ(s.selector, c.selector) << c.text;
  }
}

// Every page of the screen table is built: each entry has its handler (none says "Available
// in a later version"), each data-entry screen prints its form's pages with F4 (the Schedule A
// worksheet alone has no page of its own), and every page of the page table has its routine.
TEST(ScreenTable, EveryEntryHasItsHandlerAndEveryPageItsRoutine) {
  for (int i = 0; i < kScreenCount; ++i) {
    const std::string code = screens::CodeOf(i);
    EXPECT_NE(Screen(i).handler, nullptr) << code;
    if (KindOf(i) == 'S' && i != screens::kScreenAW) {
      EXPECT_NE(print::PrintListForScreen(i), nullptr) << code;
    }
  }
  EXPECT_EQ(print::PrintListForScreen(screens::kScreenAW), nullptr);
  for (const print::PrintPage& page : print::Pages()) {
    EXPECT_NE(page.routine, nullptr) << page.name;
    EXPECT_NE(page.tmpl, nullptr) << page.name;
  }
}

TEST(KeyBar, LabelsSpacingAndCentring) {
  EXPECT_EQ(KeyBarText(0), std::string(25, ' ') + "F1=MENU    F5=PGUP    F6=PGDN" + std::string(26, ' '));
  std::string all = KeyBarText(0x1F);
  EXPECT_EQ(all.find("F1=MENU F2=SEARCH F3=ERASE F4=PRINT F5=PGUP F6=PGDN F7=\x18 F8=\x19 F9=\x11 F10=\x10"), 4u);
  std::string later = KeyBarText(0x20);
  EXPECT_NE(later.find("Available in a later version    F1=MENU    F5=PGUP    F6=PGDN"), std::string::npos);
  EXPECT_EQ(KeyBarText(0x0C).find("F1=MENU    F3=ERASE    F4=PRINT"), 13u);
}

TEST(KeyBar, CalcNeededTakesThePlaceOfTheCursorKeys) {
  // Beside every other label, the widest bar too, the notice fits without F7..F10.
  struct Case {
    int mask;
    std::string bar;
  } cases[] = {
      {kBarCalc | 0x1F, "CALC NEEDED   F1=MENU   F2=SEARCH   F3=ERASE   F4=PRINT   F5=PGUP   F6=PGDN"},
      {kBarCalc | 0x1C, "CALC NEEDED    F1=MENU    F3=ERASE    F4=PRINT    F5=PGUP    F6=PGDN"},
      {kBarCalc, "CALC NEEDED    F1=MENU    F5=PGUP    F6=PGDN"},
  };
  for (const Case& c : cases) {
    const std::string line = KeyBarText(c.mask);
    ASSERT_EQ(line.size(), 80u);
    const size_t start = (80 - c.bar.size()) / 2;
    EXPECT_EQ(line, std::string(start, ' ') + c.bar + std::string(80 - start - c.bar.size(), ' ')) << c.mask;
  }
}

}  // namespace
}  // namespace shell

// The template interpreter: the Schedule A lines as stored, proof and IRS; the print-zero
// flag, block offsets, the picture across lines, sections and pages; the data mark; section
// ends; the stop notice; every variable's area; and templates that are wrong, which never
// write past the line and end the program with the fault's message.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "print/output.h"
#include "print/print_testing.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "store/screen_records.h"

namespace print {
namespace {

using testing::Marked;
using testing::Readable;
using testing::ShowMarks;
using testing::TemplateOf;

// Template bytes from its lines: each ended by NUL, then the end byte, the section table
// (offsets as 16-bit little-endian words) and its zero word.
std::string Tpl(std::initializer_list<std::string> lines, std::initializer_list<int> table = {}) {
  std::string b;
  for (const std::string& l : lines) b += l + std::string(1, '\0');
  b += '\x7f';
  for (int off : table) {
    b += static_cast<char>(off & 0xFF);
    b += static_cast<char>(off >> 8);
  }
  return b + std::string(2, '\0');
}

// The Schedule A lines exactly as stored: heading, line 1, line 4, line 9b.
const std::string kScheduleA = Tpl({
    "nW5$% SSN n+*",
    "$? 1  Medical and dental expenses.1$#(1)#,##,###,##0.-F%",
    "$S 4  Subtract line 3 from line 1, not less than zero.'$#(4)@F'",
    "$$    +#fC-.($$(9b)F/",
});

class TemplateTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    SetText(Work().heading + kHeadingName, "JOHN Q AND MARY PUBLIC");
    SetText(Work().heading + kHeadingSsn, "123-45-6789");
    store::ScreenBuf& s = store::ScreenBuffer();
    s.numeric[5] = 1234;
    s.numeric[7] = 0;
    s.numeric[15] = -1500;
    SetText(s.text + 205, "Other: casualty loss");
  }
  static void SetText(char* at, const char* text) { std::memcpy(at, text, std::strlen(text)); }
  // The lines of a section as the line step builds them, data in braces.
  std::vector<std::string> Section(const PrintTemplate& t, int n) {
    std::vector<std::string> lines;
    StartSection(t, n);
    std::string line;
    int r;
    while ((r = BuildLine(line)) >= 0) {
      lines.push_back(ShowMarks(line));
      if (r == 0) break;
    }
    return lines;
  }
};

TEST_F(TemplateTest, ScheduleALinesOnAProofPage) {
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  ASSERT_EQ(t.size, kScheduleA.size());
  std::vector<std::string> lines = Section(t, 0);
  std::string name = "JOHN Q AND MARY PUBLIC" + std::string(55 - 22, ' ');
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{" + name + "} SSN {123-45-6789}");
  EXPECT_EQ(lines[1], " 1  Medical and dental expenses" + std::string(17, '.') + "(1){     1,234.}");
  EXPECT_EQ(lines[2], " 4  Subtract line 3 from line 1, not less than zero.......(4){         0.}");
  EXPECT_EQ(lines[3], "    {Other: casualty loss               }........(9b){    (1,500.)}");
  EXPECT_EQ(CurrentPicture(), "##,###,##0.>");  // its "-" works as ">"
}

TEST_F(TemplateTest, ScheduleALinesOnAnIrsPageKeepTheirColumns) {
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  Out().irs_form = true;
  std::vector<std::string> lines = Section(t, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{JOHN Q AND MARY PUBLIC" + std::string(33, ' ') + "}     {123-45-6789}");
  EXPECT_EQ(lines[1], std::string(51, ' ') + "{     1,234.}");
  EXPECT_EQ(lines[2], std::string(61, ' ') + "{         0.}");
  EXPECT_EQ(lines[3], "    {Other: casualty loss               }" + std::string(12, ' ') + "{    (1,500.)}");
}

TEST_F(TemplateTest, ZeroLeavesItsWidthBlankAndAnEmptyIrsLineStaysALine) {
  store::ScreenBuffer().numeric[5] = 0;
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  std::vector<std::string> proof = Section(t, 0);
  EXPECT_EQ(proof[1], " 1  Medical and dental expenses" + std::string(17, '.') + "(1)");
  Out().irs_form = true;
  std::vector<std::string> irs = Section(t, 0);
  ASSERT_EQ(irs.size(), 4u);
  EXPECT_EQ(irs[1], "");  // printed as an empty line: the spacing of the form holds
}

TEST_F(TemplateTest, PrintZeroAndBlockOffsetApplyToTheNextFieldOnly) {
  Work().numbers[1] = 0;
  Work().numbers[65] = 7;
  const std::string codes = Tpl({
      "#!0@W!W!",  // picture "0"; "@" then two zero fields: only the first prints
      "@",         // "@" with no field after it on the line ...
      "W!",        // ... does not carry to the next line
      "+!W!W!",    // block offset 1: slot 65, then slot 1 again
      "+!",        // a block offset at the end of a line ...
      "W!",        // ... does not carry either
  });
  PrintTemplate t = TemplateOf(codes, 1);
  std::vector<std::string> lines = Section(t, 0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "{0}");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "{7}");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "");
}

TEST_F(TemplateTest, TextFieldsMarkByTogglingAndTheirBlanksTrailAway) {
  store::ScreenBuf& s = store::ScreenBuffer();
  s.text[0] = static_cast<char>('.' | 0x80);  // the proof fill character
  s.text[1] = 'A';
  // f 4 characters from 0 (".A  "), the text "X", f 3 blank characters from 10.
  const std::string codes = Tpl({"f$ $!Xf#*", "f#*"});
  PrintTemplate t = TemplateOf(codes, 1);
  std::vector<std::string> lines = Section(t, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], ".{A  }X");  // the marked fill prints as an unmarked dot
  EXPECT_EQ(lines[1], "");         // marked blanks trail away like any blanks
  Out().irs_form = true;
  lines = Section(t, 0);
  EXPECT_EQ(lines[0], ".{A}");  // on an IRS page a text field still prints; "X" does not
}

TEST_F(TemplateTest, SectionEndsAfterTheWholeLineAndPicturesCarryAcrossSections) {
  Work().numbers[1] = 1234567;
  const std::string codes = Tpl(
      {
          "$!A|$!B",         // section 0: "|" in the middle of its only line
          "#)#,###,##0W!|",  // section 1 (offset 8): sets a picture
          "$!x|",            // section 2 (offset 23): sets none
          "W!",              // section 3 (offset 28): uses the picture of section 1
      },
      {8, 23, 28});
  PrintTemplate t = TemplateOf(codes, 4);
  ASSERT_EQ(t.end, 31u);
  ToMemory();
  StartJob(false);
  Out().left_margin = 0;
  StartSection(t, 0);
  EXPECT_EQ(FormatLine(), 0);  // the line is built and printed whole, then the section ends
  EXPECT_EQ(Readable(Sent()), "AB<CR>");
  EXPECT_EQ(Section(t, 1), std::vector<std::string>{"{1,234,567}"});
  EXPECT_EQ(Section(t, 2), std::vector<std::string>{"x"});
  EXPECT_EQ(Section(t, 3), std::vector<std::string>{"{1,234,567}"});
  // The picture holds across templates (pages) too.
  const std::string other = Tpl({"W!"});
  PrintTemplate t2 = TemplateOf(other, 1);
  EXPECT_EQ(Section(t2, 0), std::vector<std::string>{"{1,234,567}"});
}

TEST_F(TemplateTest, LastSectionEndsAtTheEndByte) {
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  ToMemory();
  StartJob(false);
  StartSection(t, 0);
  int lines = 0;
  while (FormatLine()) ++lines;
  EXPECT_EQ(lines, 4);
  EXPECT_EQ(Out().line_number, 4);
  EXPECT_EQ(FormatLine(), 0);  // at the end it prints nothing more
  EXPECT_EQ(Out().line_number, 4);
}

TEST_F(TemplateTest, StoppedRunSendsTheNoticeToPrinterAndFileOnly) {
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  for (Destination d : {Destination::kPrinter, Destination::kFile, Destination::kScreen}) {
    bytes.clear();
    ToMemory(d);
    StartJob(false);
    StartSection(t, 0);
    EXPECT_EQ(FormatLine(), 1);
    SetStop();
    EXPECT_EQ(FormatLine(), 0);
    std::string sent = Sent();
    if (d == Destination::kScreen) {
      EXPECT_EQ(sent, "");
    } else {
      EXPECT_EQ(sent.substr(sent.size() - std::strlen(kStoppedNotice)), kStoppedNotice);
      EXPECT_EQ(Readable(sent.substr(sent.size() - std::strlen(kStoppedNotice))),
                "<CR><LF>\n*** PRINTING STOPPED BY OPERATOR ***<CR><LF>\n");
    }
    EXPECT_EQ(Out().line_number, 1);
  }
}

TEST_F(TemplateTest, EveryVariableReadsItsArea) {
  store::ScreenBuf& tp = store::TaxpayerBuf();
  struct { char letter; char* text; int32_t* number; } areas[] = {
      {'a', tp.text, nullptr},
      {'b', tp.text + 412, nullptr},
      {'d', store::Preparer().text, nullptr},
      {'f', store::ScreenBuffer().text, nullptr},
      {'g', store::SecondBuf().text, nullptr},
      {'h', store::ThirdBuf().text, nullptr},
      {'n', Work().heading, nullptr},
      {'w', Work().text, nullptr},
      {'A', nullptr, tp.numeric},
      {'B', nullptr, tp.numeric + 10},
      {'D', nullptr, store::Preparer().numbers},
      {'F', nullptr, store::ScreenBuffer().numeric},
      {'G', nullptr, store::SecondBuf().numeric},
      {'H', nullptr, store::ThirdBuf().numeric},
      {'W', nullptr, Work().numbers},
  };
  int k = 0;
  for (const auto& a : areas) {
    ++k;
    if (a.text) a.text[3] = static_cast<char>('A' + k);
    if (a.number) a.number[3] = k;
  }
  k = 0;
  for (const auto& a : areas) {
    ++k;
    // A text field of 1 character from offset 3, or slot 3 through the picture "#0".
    std::string codes = a.text ? Tpl({std::string{a.letter, '!', '#'}}) : Tpl({std::string{'#', '"', '#', '0', a.letter, '#'}});
    PrintTemplate t = TemplateOf(codes, 1);
    std::string want = a.text ? "{" + std::string(1, static_cast<char>('A' + k)) + "}"
                              : "{" + (k < 10 ? " " + std::to_string(k) : std::to_string(k)) + "}";
    EXPECT_EQ(Section(t, 0), std::vector<std::string>{want}) << a.letter;
  }
}

TEST_F(TemplateTest, WrongTemplatesNeverWritePastTheLineOrReadPastAnArea) {
  std::memset(Work().text + 94, 'x', 56);
  std::memset(Work().text + 150, 'y', 50);
  Work().numbers[94] = 5;
  const std::string tilde(94, '~');
  const std::string codes = Tpl({
      "$~" + tilde + "$~" + tilde,         // 188 characters of text
      "n~~",                               // 94 characters from offset 94 of the 80 of the heading
      "+~W~",                              // slot 6110 of 128
      "#~" + std::string(94, '0') + "@W~",  // a picture 94 wide
      "w~~w~~w~~",                         // three fields of 94, from 94 of the work text
      "+\"w~6",                            // 94 characters from 150: 50 are inside the area
  });
  PrintTemplate t = TemplateOf(codes, 1);
  std::vector<std::string> lines = Section(t, 0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], std::string(80, '~'));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");  // a slot past the area reads as 0
  EXPECT_EQ(lines[3], "{" + std::string(80, '0') + "}");
  EXPECT_EQ(lines[4], "{" + std::string(56, 'x') + std::string(24, 'y') + "}");
  EXPECT_EQ(lines[5], "{" + std::string(50, 'y') + "}");
}

using TemplateDeathTest = TemplateTest;

TEST_F(TemplateDeathTest, FaultsEndTheProgramWithTheirMessage) {
  struct { std::string bytes; const char* message; } cases[] = {
      {Tpl({"$!A!"}), "Invalid Print Code: 33"},
      {Tpl({"c!!"}), "Undefined String Variable: c"},
      {Tpl({"#!0C!"}), "Undefined Numeric Variable: C"},
      {"$%ab", "Invalid Print Code: 36"},          // text past the template's end
      {Tpl({"F"}), "Invalid Print Code: 70"},      // a field without its slot
      {Tpl({"$!a\x7f"}), "Invalid Print Code: 127"},  // the end byte inside a line
  };
  for (const auto& c : cases) {
    PrintTemplate t = TemplateOf(c.bytes, 1);
    std::string line;
    EXPECT_DEATH(
        {
          StartSection(t, 0);
          BuildLine(line);
        },
        c.message)
        << Readable(c.bytes);
  }
  PrintTemplate t = TemplateOf(kScheduleA, 1);
  EXPECT_DEATH(StartSection(t, 1), "Invalid Print Section: 1");
  EXPECT_DEATH(StartSection(t, -1), "Invalid Print Section: -1");
}

}  // namespace
}  // namespace print

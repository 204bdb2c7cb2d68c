// The printer line writer byte for byte (bold runs, overstrike, underlined alternate lines,
// margins, line feeds between lines), the page eject, and the buffered writer's checked
// output: a failing port stops the run with a message naming it.
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "platform/file_fault.h"
#include "platform/signals.h"
#include "print/lines.h"
#include "print/output.h"
#include "print/print_testing.h"

namespace print {
namespace {

using testing::EpsonSettings;
using testing::Marked;
using testing::Readable;

// Tests here send output through ToMemory's port and then check either bytes, which holds what the
// port has taken so far, or Sent(), which also brings in what is still buffered. The difference
// matters because output reaches the port only when the buffer fills, at a page eject or at the
// finish.
class LinesTest : public testing::PrintFixture {};

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

TEST_F(LinesTest, FirstLineOfAJobHasNoLineFeedEveryLaterOneDoes) {
  ToMemory();
  StartJob(false);
  PutLine("first");
  PutLine("");
  PutLine("third");
  EjectPage();
  StartJob(false);  // the next job starts again without a line feed
  PutLine("next");
  // The third line ends in two carriage returns: its own, then the one that opens EjectPage's
  // "\r\f". Five blanks of margin stand before every line, the empty one included.
  EXPECT_EQ(Readable(Sent()),
            "     first<CR><LF>\n"
            "     <CR><LF>\n"
            "     third<CR><CR><FF>"
            "     next<CR>");
  // Three lines went out in the first job, so a count of 1 shows that StartJob sets the line
  // number back to zero.
  EXPECT_EQ(Out().line_number, 1);
}

// No StartJob comes between the two pages, so the missing line feed before "page two" shows that
// the eject itself makes the next line a first line. The second eject sends nothing because no
// line has gone out since the first one.
TEST_F(LinesTest, APageBegunByAnEjectStartsAtItsTopAndNeverGivesABlankSheet) {
  ToMemory();
  StartJob(false);
  PutLine("page one");
  EjectPage();
  EjectPage();  // the page start's own eject, right after the routine's
  PutLine("page two");
  PutLine("more");
  EXPECT_EQ(Readable(Sent()),
            "     page one<CR><CR><FF>"
            "     page two<CR><LF>\n"
            "     more<CR>");
}

// One line through the writer. line_number is the zero-based number before the line is put, so 1
// means the second line of the page and is the kind that gets underlined.
struct LineCase {
  const char* what;
  PrinterSettings settings;
  bool irs;
  int line_number;
  int margin;
  std::string line;
  std::string sent;  // Readable
};

TEST_F(LinesTest, LineWriterCases) {
  const PrinterSettings none;
  const PrinterSettings bold = EpsonSettings(true, false);
  const PrinterSettings underline = EpsonSettings(false, true);
  const PrinterSettings both = EpsonSettings(true, true);
  PrinterSettings overstrike = EpsonSettings(true, false);
  // With bold_data still on, an empty bold-on code is what makes the writer choose the second
  // strike.
  overstrike.bold_on.clear();
  PrinterSettings overstrike_underline = overstrike;
  // Only the flag needs setting: EpsonSettings fills in the underline codes even when asked for no
  // underlining, and the overstruck underline case below depends on that.
  overstrike_underline.underline_alternate = true;
  PrinterSettings no_underline_code = underline;
  no_underline_code.underline_on.clear();

  // Data sits at indexes 4 to 6 and 12 to 13. The second strike therefore sends the margin, 4
  // blanks, "123", 5 blanks in place of " and ", then "45", and stops at index 13.
  const std::string tax = "Tax " + Marked("123") + " and " + Marked("45");
  const LineCase cases[] = {
      {"plain text and data", none, false, 0, 5, tax, "     Tax 123 and 45<CR>"},
      {"bold: two runs, each between ESC E and ESC F", bold, false, 0, 5, tax,
       "     Tax <ESC>E123<ESC>F and <ESC>E45<ESC>F<CR>"},
      {"bold: a run at the start and marked blanks inside it", bold, false, 0, 5,
       Marked("12 3") + "x", "     <ESC>E12 3<ESC>Fx<CR>"},
      {"bold: a line without data has no codes", bold, false, 0, 5, "Total", "     Total<CR>"},
      {"overstrike: the data again up to its last non-blank", overstrike, false, 0, 5,
       "Tax " + Marked("123 ") + "x",
       "     Tax 123 x<CR>         123<CR>"},
      {"overstrike: text after the data is not struck twice", overstrike, false, 0, 5, tax,
       "     Tax 123 and 45<CR>         123     45<CR>"},
      {"overstrike: no data, one pass", overstrike, false, 0, 5, "Total", "     Total<CR>"},
      {"overstrike: marked blanks only, one pass", overstrike, false, 0, 5, "a" + Marked("   "),
       "     a   <CR>"},
      {"underline: odd line, inline for 73 columns", underline, false, 1, 5, "Line 2",
       "     <ESC>-1Line 2" + Blanks(73 - 6) + "<ESC>-0<CR>"},
      {"underline: even line numbers are not underlined", underline, false, 2, 5, "Line 3",
       "     Line 3<CR>"},
      {"underline: never on an IRS form", underline, true, 1, 5, "Line 2", "     Line 2<CR>"},
      {"underline: not without an underline-on code", no_underline_code, false, 1, 5, "Line 2",
       "     Line 2<CR>"},
      {"underline: a line of 73 or more gets no blanks", underline, false, 3, 0, std::string(75, 'x'),
       "<ESC>-1" + std::string(75, 'x') + "<ESC>-0<CR>"},
      {"underline and bold: underlined in a pass of its own", both, false, 1, 5, tax,
       "     Tax <ESC>E123<ESC>F and <ESC>E45<ESC>F<CR>     <ESC>-1" + Blanks(73) + "<ESC>-0<CR>"},
      {"underline and overstrike: inline, then the second strike", overstrike_underline, false, 1, 2,
       "A " + Marked("9"),
       "  <ESC>-1A 9" + Blanks(70) + "<ESC>-0<CR>    9<CR>"},
      {"margin 0 for the hand-off, 2 under a laser overlay", none, false, 0, 2, "x", "  x<CR>"},
      {"control bytes of data print as blanks", bold, false, 0, 0, Marked("a\x1b" "b\n\x7f"),
       "<ESC>Ea b  <ESC>F<CR>"},
      {"a line is cut at 80 characters", none, false, 0, 0, std::string(85, 'y'),
       std::string(80, 'y') + "<CR>"},
  };
  for (const LineCase& c : cases) {
    bytes.clear();
    ToMemory();
    Out().settings = c.settings;
    Out().left_margin = c.margin;
    StartJob(c.irs);
    // This has to follow StartJob, which would otherwise put the number back to zero and leave the
    // odd-line cases without underlining.
    Out().line_number = c.line_number;
    PutLine(c.line);
    EXPECT_EQ(Readable(Sent()), c.sent) << c.what;
    EXPECT_EQ(Out().line_number, c.line_number + 1) << c.what;
  }
}

TEST_F(LinesTest, EpsonProofPageUnderlinesTheSecondFourthAndSixthLines) {
  ToMemory(Destination::kPrinter);
  Out().settings = EpsonSettings(false, true);
  for (bool irs : {false, true}) {
    bytes.clear();
    StartJob(irs);
    // Lines are numbered from zero, so the odd numbers 1, 3 and 5 belong to L2, L4 and L6.
    for (int i = 1; i <= 6; ++i) PutLine("L" + std::to_string(i));
    std::string sent = Sent();
    int underlined = 0;
    for (size_t at = sent.find("\x1b-1"); at != std::string::npos; at = sent.find("\x1b-1", at + 1)) {
      ++underlined;
      // The underline-on code is three bytes long and goes out after the margin, so the line's
      // text starts right behind it.
      EXPECT_EQ(sent.substr(at + 3, 2), "L" + std::to_string(2 * underlined));
    }
    EXPECT_EQ(underlined, irs ? 0 : 3);
  }
}

TEST_F(LinesTest, ScreenAndNoDestinationSendNothingToAnyPort) {
  // A run on the screen sends nothing to a printer port, control strings set or not.
  ToMemory(Destination::kScreen);
  Out().settings = EpsonSettings(true, true);
  // The cursor starts on row 23 so that the line feed after the text scrolls the screen, which is
  // why the text is looked for on row 22.
  console::SetCursor(0, 23);
  OutCounted("\x1b" "F");
  OutChar('x');
  EjectPage();
  StartJob(false);
  PutLine("shown on the screen");
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(console::RowText(22).substr(0, 19), "shown on the screen");
  // From here there is no destination at all, and characters, ejects and lines are all dropped.
  ResetOutput();
  OutChar('x');
  EjectPage();
  PutLine("nowhere");
  EXPECT_EQ(bytes, "");
}

TEST_F(LinesTest, BytesGoOutInBuffersAndAtEveryPageEject) {
  platform::MemoryPrinterPort* port = ToMemory();
  // This sends one byte less than the buffer holds, so nothing is written until the 'b' below
  // fills it.
  for (size_t i = 0; i + 1 < kOutputBufferSize; ++i) OutChar('a');
  EXPECT_EQ(port->writes, 0);
  OutChar('b');
  EXPECT_EQ(port->writes, 1);
  EXPECT_EQ(bytes.size(), kOutputBufferSize);
  OutChar('c');
  EjectPage();
  // The eject writes out a buffer that is only partly full: 'c' and its own two bytes.
  EXPECT_EQ(port->writes, 2);
  EXPECT_EQ(bytes.substr(kOutputBufferSize), "c\r\f");
  EXPECT_TRUE(FinishOutput());
  EXPECT_EQ(OutputError(), "");
}

TEST_F(LinesTest, FirstWriteErrorStopsTheRunAndNamesTheDestination) {
  platform::MemoryPrinterPort* port = ToMemory();
  // Six bytes are the five blanks of the margin and the 'a', so the failure falls in the middle of
  // the line and those six are all that bytes holds at the end.
  port->fail_after = 6;
  StartJob(false);
  PutLine("abc");
  EXPECT_FALSE(Stopped());  // still in the buffer
  EjectPage();
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(OutputError(), "PRINT OUTPUT FAILED: PRINT.TXT: write: no space left");
  int writes = port->writes;
  PutLine("more");
  EjectPage();
  EXPECT_EQ(port->writes, writes);  // nothing more is tried
  EXPECT_FALSE(FinishOutput());
  // Finishing reports the failure again but keeps the message of the first error.
  EXPECT_EQ(OutputError(), "PRINT OUTPUT FAILED: PRINT.TXT: write: no space left");
  EXPECT_EQ(bytes, "     a");
}

TEST_F(LinesTest, FailedCloseIsAnError) {
  platform::MemoryPrinterPort* port = ToMemory();
  // The write itself succeeds and 'x' arrives; only the close fails, and that alone must make the
  // run count as failed.
  port->fail_close = true;
  OutChar('x');
  EXPECT_FALSE(FinishOutput());
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(OutputError(), "PRINT OUTPUT FAILED: PRINT.TXT: close failed");
  EXPECT_EQ(bytes, "x");
  // The destination is let go even when finishing fails, so later output goes nowhere.
  EXPECT_EQ(Out().destination, Destination::kNone);
}

TEST_F(LinesTest, FullDiskWhilePrintingToAFile) {
  platform::MemFileSystem mem;
  platform::FaultFileSystem disk(&mem);
  std::unique_ptr<platform::File> f;
  ASSERT_TRUE(disk.Create("/home/u/return.prn", f).ok());
  // The second write is the one that fails. Three buffers' worth of output is sent, so the first
  // is stored, the second fails and the third is not stored either.
  disk.Arm({platform::FaultOp::kWrite, 2, platform::FaultKind::kFail, true});
  StartOutput(Destination::kFile, platform::FilePort(std::move(f), 0, "/home/u/return.prn"));
  for (size_t i = 0; i < 3 * kOutputBufferSize; ++i) OutChar('z');
  EXPECT_TRUE(Stopped());
  EXPECT_FALSE(FinishOutput());
  EXPECT_NE(OutputError().find("/home/u/return.prn"), std::string::npos) << OutputError();
  std::vector<uint8_t> kept;
  // Read from the file system beneath the faulty one, to see what was really stored.
  ASSERT_TRUE(mem.GetFile("/home/u/return.prn", kept));
  EXPECT_EQ(kept.size(), kOutputBufferSize);  // the first buffer, then nothing
}

TEST_F(LinesTest, ControlBreakSetsTheStopFlagFromTheSignal) {
  platform::InstallSignalHandlers();
  ToMemory();
  // The hook links the interrupt to the print run: raising it must both set the stop flag and be
  // remembered by the console as a break.
  console::HookBreak(StopFromBreak);
  EXPECT_FALSE(Stopped());
  platform::RaiseInterrupt();
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(console::BreakSeen());
  // The break flag and the hook belong to the console and not to the run, so they are undone here
  // before they can reach another test.
  console::ClearBreakSeen();
  console::UnhookBreak();
  StartOutput(Destination::kFile, platform::NullPrinterPort());  // a new run starts unstopped
  EXPECT_FALSE(Stopped());
}

}  // namespace
}  // namespace print

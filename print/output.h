// The output layer of printing: where a run's bytes go (printer port, print file or the
// screen), the printer settings in force, the line state of the current job and the pager's
// counters, the run's stop flag, and the byte operations OutChar, OutCounted and EjectPage
// over a buffered writer whose every write is checked.
//
// Invariants:
//   1. Bytes reach the port in the order they were sent; nothing is sent for the screen or
//      when no destination is set.
//   2. The first failed write or close sets the stop flag and keeps a message naming the
//      destination in OutputError(); every later byte of the run is dropped.
//   3. The stop flag may be set from a signal handler (StopFromBreak); everything else runs
//      in the main flow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace print {

enum class Destination { kNone, kPrinter, kScreen, kFile };

// The printer settings of a run: the four control strings as bytes (at most 15 each, already
// converted from caret notation) and the two switches. All empty and off for the hand-off.
struct PrinterSettings {
  std::string underline_on, underline_off, bold_on, bold_off;
  bool bold_data = false;
  bool underline_alternate = false;
};

inline constexpr int kDefaultLeftMargin = 5;
inline constexpr int kPagerLines = 23;        // lines shown before the pager asks
inline constexpr int kUnderlineColumns = 73;  // columns underlined on alternate lines
inline constexpr size_t kOutputBufferSize = 4096;

struct OutputState {
  Destination destination = Destination::kNone;
  std::unique_ptr<platform::PrinterPort> port;  // printer or file; null for the screen
  PrinterSettings settings;
  int left_margin = kDefaultLeftMargin;  // blanks before every printed line
  bool irs_form = false;                 // the current page prints as its IRS version
  bool first_line = true;                // no line feed before the first line of a job or page
  bool at_page_top = false;              // the last bytes sent were a page eject
  int line_number = 0;                   // per job: lines handed to PutLine so far
  int pager_lines_left = kPagerLines;
  bool skip_rest_of_page = false;
  std::string error;  // the first output failure (invariant 2); "" when none
  uint8_t buffer[kOutputBufferSize] = {};
  size_t buffered = 0;
  bool failed = false;
};

OutputState& Out();
// Back to the state before any run: no destination (an open port is dropped unchecked),
// default settings, stop flag clear.
void ResetOutput();

// Starts a run's output: the destination and its port (null for the screen), error and
// stop flag cleared, the pager at the start of a run.
void StartOutput(Destination destination, std::unique_ptr<platform::PrinterPort> port);
// Sends what is buffered and closes the port. False when any write or the close failed; the
// message is then in OutputError(). The destination is none afterwards.
bool FinishOutput();
const std::string& OutputError();

// Starts a job: first line, line number 0, and whether the page prints as its IRS version.
void StartJob(bool irs_form);

void OutChar(uint8_t byte);
void OutCounted(std::string_view bytes);
// Carriage return and form feed, then the buffer goes out; nothing for the screen. The next
// line starts at the top of the new page, without a line feed. A second eject with nothing
// sent since the first is not sent: a page that ejects before it starts, after a routine
// ejected to begin it, gives no blank sheet.
void EjectPage();
// Sends what is buffered to the port now.
void FlushOutput();

// The run's stop flag.
bool Stopped();
void SetStop();
void ClearStop();
// For the Control-Break hook: only sets the stop flag, safe inside a signal handler.
void StopFromBreak();

}  // namespace print

// PutLine and the printer line writer. Lines are separated by the line feed sent in front of
// every line but a job's first; each printed line ends with a carriage return, so a page ends
// with its last line's carriage return followed by EjectPage's "\r\f".
#include "print/lines.h"

#include "console/video.h"
#include "print/output.h"
#include "print/pager.h"

namespace print {
namespace {

bool IsData(unsigned char c) { return (c & 0x80) != 0; }

void SendMargin() {
  for (int i = 0; i < Out().left_margin; ++i) OutChar(' ');
}

void SendBlanks(int n) {
  for (int i = 0; i < n; ++i) OutChar(' ');
}

// The printer line writer, step by step.
void PrinterLine(std::string_view line) {
  OutputState& o = Out();
  const PrinterSettings& s = o.settings;
  const int n = static_cast<int>(line.size());
  auto at = [&](int i) { return static_cast<unsigned char>(line[static_cast<size_t>(i)]); };

  // 1. The line feed that separates this line from the one before.
  if (!o.first_line) OutChar('\n');
  o.first_line = false;

  // 2. Data in bold where the printer has a bold code, else struck twice.
  const bool use_bold = s.bold_data && !s.bold_on.empty();
  const bool overstrike = s.bold_data && s.bold_on.empty();

  // 3. Every other line underlined on a proof page: inline, or in a pass of its own when bold
  //    codes already surround the data.
  const bool underline = !o.irs_form && s.underline_alternate && !s.underline_on.empty() &&
                         (o.line_number % 2) == 1;
  const bool inline_underline = underline && !use_bold;
  const bool separate_underline = underline && use_bold;

  // 4. The margin, and underlining switched on.
  SendMargin();
  if (inline_underline) OutCounted(s.underline_on);

  // 5. The characters, with bold around every run of data.
  int last_data = -1;
  if (use_bold) {
    bool in_run = false;
    for (int i = 0; i < n; ++i) {
      if (IsData(at(i)) && !in_run) {
        OutCounted(s.bold_on);
        in_run = true;
      } else if (!IsData(at(i)) && in_run) {
        OutCounted(s.bold_off);
        in_run = false;
      }
      OutChar(PlainChar(at(i)));
    }
    if (in_run) OutCounted(s.bold_off);
  } else {
    for (int i = 0; i < n; ++i) {
      OutChar(PlainChar(at(i)));
      if (IsData(at(i)) && PlainChar(at(i)) != ' ') last_data = i;
    }
  }

  // 6. Inline underlining covers 73 columns of the line, however short it is.
  if (inline_underline) {
    SendBlanks(kUnderlineColumns - n);
    OutCounted(s.underline_off);
  }

  // 7. Overstrike: back to the line's start and the data once more, blanks elsewhere.
  if (overstrike && last_data >= 0) {
    OutChar('\r');
    SendMargin();
    for (int i = 0; i <= last_data; ++i) OutChar(IsData(at(i)) ? PlainChar(at(i)) : ' ');
  }

  // 8. Underlining in a pass of its own.
  if (separate_underline) {
    OutChar('\r');
    SendMargin();
    OutCounted(s.underline_on);
    SendBlanks(kUnderlineColumns);
    OutCounted(s.underline_off);
  }

  // 9. The line's carriage return.
  OutChar('\r');
}

void ScreenLine(std::string_view line) {
  if (!PagerBeforeLine()) return;
  std::string text;
  text.reserve(line.size());
  for (char c : line) text += static_cast<char>(PlainChar(static_cast<unsigned char>(c)));
  console::UseScreenColour();
  console::PutString(text);
  console::PutChar(10);
}

}  // namespace

void PutLine(std::string_view line) {
  if (line.size() > static_cast<size_t>(kMaxLineChars)) line = line.substr(0, kMaxLineChars);
  switch (Out().destination) {
    case Destination::kScreen:
      ScreenLine(line);
      break;
    case Destination::kPrinter:
    case Destination::kFile:
      PrinterLine(line);
      break;
    case Destination::kNone:
      break;
  }
  ++Out().line_number;
}

}  // namespace print

// Print templates: a page's printed layout as lines of codes (print/template_format.h) in
// sections, and the line step that builds the template's next line from its form text and
// the data of its fields and hands it to PutLine.
#pragma once

#include <cstdint>
#include <string>

#include "print/template_format.h"

namespace print {

// A compiled template, as the template compiler emits it.
struct PrintTemplate {
  const char* name;      // the page's name in its source
  const char* bytes;     // the lines, the end byte 127, the section table (bytes 0..255)
  uint32_t size;         // bytes in all
  uint32_t end;          // offset of the end byte
  int sections;
};

// Text of the notice sent to a printer or file when a line is asked for after the run was
// stopped.
inline constexpr char kStoppedNotice[] = "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n";

// Makes section n of t the next to print. A section the template does not have is a fault of
// the program: it ends through FatalError ("Invalid Print Section: n").
void StartSection(const PrintTemplate& t, int n);

// The line step: builds the next line, hands it to PutLine and returns 1 while the section
// goes on; 0 when the line just printed ended the section, at the end of the template, or
// (after sending kStoppedNotice unless the destination is the screen) once the run is
// stopped. A bad code or an undefined variable ends the program through FatalError.
int FormatLine();

// Builds the next line into line without printing it, as FormatLine does: at most
// kTemplateLineChars characters, data marked with bit 7, trailing blanks removed. Returns 1
// while the section goes on, 0 after its last line; -1 at the end of the template.
int BuildLine(std::string& line);

// The picture in force: it holds from one picture code to the next, across lines, sections
// and pages.
const std::string& CurrentPicture();

// No template, no picture: the state of a new program.
void ResetTemplateState();

}  // namespace print

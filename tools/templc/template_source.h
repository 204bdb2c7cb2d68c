// The print-template source format read by the template compiler: one page per file, its
// lines drawn as they print with the field cells marked "_", each line's fields listed below
// it, and section marks (see docs/templates.md). Compiling checks everything that would make
// a wrong template and names the line at fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace templc {

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const;  // "file:line: error: message"
};

struct CompiledSection {
  int number = 0;
  std::string name;  // "" when the source gives none
  int source_line = 0;
  uint32_t offset = 0;  // of its first line in the bytes
};

// One compiled line, for the comments of the generated source.
struct CompiledLine {
  int source_line = 0;
  std::string codes;  // the line's code bytes without its NUL
};

struct CompiledTemplate {
  std::string name;  // the page's name: lower-case letters, digits and "_"
  std::string file;
  int declared_sections = 0;
  std::vector<CompiledSection> sections;
  std::vector<CompiledLine> lines;
  std::string bytes;  // the lines, the end byte 127, the section table and its zero word
  uint32_t end = 0;   // offset of the end byte
};

// Compiles the source text of one page (file names it in messages and must be NAME.tpl, the
// page's name). False with the first fault in error.
bool CompileTemplate(const std::string& file, const std::string& text, CompiledTemplate& out,
                     Diagnostic& error);

// The codes of one run of form text, as short as the codes allow: blanks, dots and
// asterisks in runs of their own where that saves bytes, the rest as text.
std::string EncodeFormText(const std::string& text);

}  // namespace templc

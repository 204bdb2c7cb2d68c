// The C++ emitter of template_emit.h. The bytes of each template are written as string
// literals, one per template line with its source line in a comment, so the generated file
// reads like the codes it holds.
#include "tools/templc/template_emit.h"

#include <cctype>
#include <cstdio>

namespace templc {
namespace {

// The bytes as a C++ string literal: printable characters as themselves, the rest as
// three-digit octal escapes (never followed by a digit of the same escape).
std::string Literal(const std::string& bytes) {
  std::string r = "\"";
  char buf[8];
  for (char ch : bytes) {
    // The cast comes first because a plain char may be signed: a byte such as 200 would then reach
    // %03o as a negative int and print as far more than three octal digits.
    unsigned char c = static_cast<unsigned char>(ch);
    // The question mark is escaped too, so that two of them in a template cannot form a trigraph
    // with the character that follows.
    if (c == '"' || c == '\\' || c == '?') {
      r += '\\';
      r += static_cast<char>(c);
    } else if (c >= 32 && c <= 126) {
      r += static_cast<char>(c);
    } else {
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      r += buf;
    }
  }
  return r + "\"";
}

std::string Sources(const std::vector<CompiledTemplate>& templates) {
  std::string r;
  for (const CompiledTemplate& t : templates) r += (r.empty() ? "" : ", ") + t.file;
  return r;
}

std::string Banner(const std::vector<CompiledTemplate>& templates) {
  return "// Generated from " + Sources(templates) + " by tools/templc; edit the source, not this file.\n";
}

}  // namespace

std::string ConstantName(const std::string& name) {
  std::string r = "k";
  bool up = true;
  for (char c : name) {
    if (c == '_') {
      up = true;
      continue;
    }
    r += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return r;
}

std::vector<GeneratedFile> EmitTemplates(const std::vector<CompiledTemplate>& templates) {
  std::string h = Banner(templates);
  h += "// The compiled print templates: each page's PrintTemplate, its number of sections and its\n"
       "// named sections.\n"
       "#pragma once\n\n#include \"print/template.h\"\n\nnamespace print::tpl {\n\n";
  for (const CompiledTemplate& t : templates) {
    h += "// " + t.file + "\n";
    // The extern is needed because a const object at namespace scope has internal linkage by
    // default. The generated source includes this header, so its definitions take the external
    // linkage declared here.
    h += "extern const PrintTemplate " + ConstantName(t.name) + ";\n";
    h += "namespace " + t.name + " {\n";
    h += "inline constexpr int kSections = " + std::to_string(t.sections.size()) + ";\n";
    for (const CompiledSection& s : t.sections) {
      if (!s.name.empty()) h += "inline constexpr int " + ConstantName(s.name) + " = " + std::to_string(s.number) + ";\n";
    }
    h += "}  // namespace " + t.name + "\n\n";
  }
  h += "// Every compiled template, in the order of their sources.\n";
  h += "inline constexpr int kTemplateCount = " + std::to_string(templates.size()) + ";\n";
  h += "extern const PrintTemplate* const kAllTemplates[kTemplateCount];\n\n";
  h += "}  // namespace print::tpl\n";

  std::string c = Banner(templates);
  c += "#include \"print/page_templates.h\"\n\nnamespace print::tpl {\nnamespace {\n\n";
  for (const CompiledTemplate& t : templates) {
    c += "// " + t.file + ": " + std::to_string(t.bytes.size()) + " bytes\n";
    c += "const char " + ConstantName(t.name) + "Bytes[] =\n";
    // The lines of a template form one flat list, so this index is set once per template and runs
    // on from section to section.
    size_t line = 0;
    for (const CompiledSection& s : t.sections) {
      c += "    // section " + std::to_string(s.number) + (s.name.empty() ? "" : " " + s.name) + "\n";
      // A section stops where the next one starts, the last at t.end. Indexing by number + 1 works
      // because the parser accepts a section only when its number equals its position. An empty
      // last section starts at t.end, so it gets its heading comment and no lines.
      uint32_t next = s.number + 1 < static_cast<int>(t.sections.size())
                          ? t.sections[static_cast<size_t>(s.number) + 1].offset
                          : t.end;
      uint32_t at = s.offset;
      while (at < next && line < t.lines.size()) {
        const CompiledLine& l = t.lines[line++];
        c += "    " + Literal(l.codes) + " \"\\000\"  // " + t.file + ":" + std::to_string(l.source_line) + "\n";
        // The codes of a line leave out its end-of-line byte, which is written above as a literal
        // of its own, so 12 bytes of codes move the position by 13. That zero must stay equal to
        // the kEndOfLine that Encode appends.
        at += static_cast<uint32_t>(l.codes.size()) + 1;
      }
    }
    c += "    // the end byte, then the offsets of sections 1.. and a zero word\n";
    c += "    " + Literal(t.bytes.substr(t.end)) + ";\n\n";
  }
  c += "}  // namespace\n\n";
  for (const CompiledTemplate& t : templates) {
    std::string k = ConstantName(t.name);
    // sizeof also counts the zero that ends every string literal; it is no part of t.bytes, hence
    // the - 1.
    c += "const PrintTemplate " + k + " = {\"" + t.name + "\", " + k + "Bytes, sizeof " + k + "Bytes - 1, " +
         std::to_string(t.end) + ", " + std::to_string(t.sections.size()) + "};\n";
  }
  c += "\nconst PrintTemplate* const kAllTemplates[kTemplateCount] = {";
  for (size_t i = 0; i < templates.size(); ++i) c += (i ? ", &" : "&") + ConstantName(templates[i].name);
  c += "};\n\n}  // namespace print::tpl\n";
  return {{"page_templates.h", h}, {"page_templates.cpp", c}};
}

}  // namespace templc

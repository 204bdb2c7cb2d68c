// Writes compiled templates out as C++: a header that declares each page's PrintTemplate with
// its section numbers by name, and a source that holds their bytes, each line commented with
// the source line it came from.
#pragma once

#include <string>
#include <vector>

#include "tools/templc/template_source.h"

namespace templc {

struct GeneratedFile {
  std::string name;  // "page_templates.h", "page_templates.cpp"
  std::string text;
};

// "sched_a" -> "kSchedA".
std::string ConstantName(const std::string& name);

// The two generated files for the templates (in the order given).
std::vector<GeneratedFile> EmitTemplates(const std::vector<CompiledTemplate>& templates);

}  // namespace templc

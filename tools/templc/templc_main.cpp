// templc: the build-time print-template compiler. Reads the template sources, checks them,
// and writes the generated template header and source into a directory.
// Usage: templc --out DIR SOURCE.tpl...   (a fault prints "file:line: error: ..." and fails)
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tools/build_tool_io.h"
#include "tools/templc/template_emit.h"
#include "tools/templc/template_source.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: templc --out DIR SOURCE.tpl...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::vector<std::string> sources;
  if (!build_tool::ParseArguments(argc, argv, out_dir, sources)) return Usage();

  std::vector<templc::CompiledTemplate> templates;
  std::set<std::string> names;
  for (const std::string& path : sources) {
    std::string text;
    if (!build_tool::ReadWhole(path, text)) {
      std::fprintf(stderr, "%s:1: error: cannot read the file\n", path.c_str());
      return 1;
    }
    templc::CompiledTemplate t;
    templc::Diagnostic error;
    if (!templc::CompileTemplate(path, text, t, error)) {
      std::fprintf(stderr, "%s\n", error.Text().c_str());
      return 1;
    }
    if (!names.insert(t.name).second) {
      std::fprintf(stderr, "%s:1: error: a second page named \"%s\"\n", path.c_str(), t.name.c_str());
      return 1;
    }
    templates.push_back(std::move(t));
  }
  for (const templc::GeneratedFile& f : templc::EmitTemplates(templates)) {
    std::string path = out_dir + "/" + f.name;
    if (!build_tool::WriteWhole(path, f.text)) {
      std::fprintf(stderr, "templc: error: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

// screenc: the build-time screen compiler. Reads the screen sources, checks them, and
// writes the generated screen data, screen identities, test layouts and area headers into a
// directory.
// Usage: screenc --out DIR SOURCE.scr...   (a fault prints "file:line: error: ..." and fails)
#include <cstdio>
#include <string>
#include <vector>

#include "tools/build_tool_io.h"
#include "tools/screenc/screen_emit.h"
#include "tools/screenc/screen_source.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: screenc --out DIR SOURCE.scr...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::vector<std::string> sources;
  if (!build_tool::ParseArguments(argc, argv, out_dir, sources)) return Usage();

  std::vector<screenc::ScreenSpec> screens;
  screenc::Diagnostic error;
  for (const std::string& path : sources) {
    std::string text;
    if (!build_tool::ReadWhole(path, text)) {
      std::fprintf(stderr, "%s:1: error: cannot read the file\n", path.c_str());
      return 1;
    }
    if (!screenc::ParseScreenSource(path, text, screens, error)) {
      std::fprintf(stderr, "%s\n", error.Text().c_str());
      return 1;
    }
  }
  std::vector<screenc::GeneratedFile> files;
  if (!screenc::CheckScreenSet(screens, error) ||
      !screenc::EmitAll(screens, sources, files, error)) {
    std::fprintf(stderr, "%s\n", error.Text().c_str());
    return 1;
  }
  for (const screenc::GeneratedFile& f : files) {
    std::string path = out_dir + "/" + f.name;
    if (!build_tool::WriteWhole(path, f.text)) {
      std::fprintf(stderr, "screenc: error: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

// What the build-time compilers (screenc, templc) share: their command line "--out DIR
// SOURCE..." and the reading and writing of whole files.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace build_tool {

inline bool ReadWhole(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}

inline bool WriteWhole(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  out.close();
  return !out.fail();
}

// "--out DIR" and at least one source; false when either is missing.
inline bool ParseArguments(int argc, char** argv, std::string& out_dir, std::vector<std::string>& sources) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--out") {
      if (++i >= argc) return false;
      out_dir = argv[i];
    } else {
      sources.push_back(arg);
    }
  }
  return !out_dir.empty() && !sources.empty();
}

}  // namespace build_tool

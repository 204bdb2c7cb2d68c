// Arbitrary bytes as a command line (arguments separated by NUL bytes): the start text never
// passes 11 characters, the start screen code is always 5 characters, and --help or
// --version is asked for exactly when it stands among the options.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  shell::CommandLine cl = shell::ParseCommandLine(args);
  if (cl.start_text.size() > 11) std::abort();
  shell::StartScreen s = shell::SplitStartText(cl.start_text);
  if (std::strlen(s.code) != 5) std::abort();
  if (s.selector != ' ' && (s.selector < 'A' || s.selector > 'Z')) std::abort();
  bool help = false, version = false;
  for (const std::string& a : args) {
    if (a.empty() || (a[0] != '-' && a[0] != '/')) break;
    help |= a == "--help";
    version |= a == "--version";
  }
  const shell::Request want = help ? shell::Request::kHelp : version ? shell::Request::kVersion : shell::Request::kRun;
  if (cl.request != want) std::abort();
  return 0;
}

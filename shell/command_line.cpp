// Command-line examination; see command_line.h.
#include "shell/command_line.h"

#include <cstring>

namespace shell {

namespace {
// The value of -N: digits only, nothing before, between or after them (no blank, sign or
// other letter), saturated instead of overflowing. Anything else is 0, which names no return.
int32_t DecimalValue(const std::string& s) {
  if (s.empty()) return 0;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > INT32_MAX) v = INT32_MAX;
  }
  return static_cast<int32_t>(v);
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  for (const std::string& a : args) {
    if (a.empty() || (a[0] != '-' && a[0] != '/')) break;
    if (a.size() < 2) continue;
    char letter = a[1];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    std::string rest = a.substr(2);
    switch (letter) {
      case 'S':
        cl.start_text = rest.substr(0, 11);
        break;
      case 'N':
        cl.reference = DecimalValue(rest);
        break;
      case 'B':
        cl.monochrome = true;
        break;
      default:
        break;
    }
  }
  return cl;
}

StartScreen SplitStartText(const std::string& start_text) {
  StartScreen s;
  std::string text = start_text;
  s.selector = ' ';
  size_t dash = text.find('-');
  if (dash != std::string::npos) {
    if (dash + 1 < text.size()) {
      // Only an instance letter A..Z (in either case) is taken; anything else is none.
      char c = text[dash + 1];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c >= 'A' && c <= 'Z') s.selector = c;
    }
    text.resize(dash);
  }
  std::memset(s.code, ' ', 5);
  s.code[5] = 0;
  for (size_t i = 0; i < 5 && i < text.size(); ++i) s.code[i] = text[i];
  return s;
}

}  // namespace shell

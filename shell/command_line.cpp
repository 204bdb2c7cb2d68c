// Command-line examination; see command_line.h.
#include "shell/command_line.h"

#include <cstring>

#include "console/paint.h"
#include "console/services.h"
#include "platform/sys.h"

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
    if (a == "--help") {
      cl.request = Request::kHelp;
      continue;
    }
    if (a == "--version") {
      if (cl.request == Request::kRun) cl.request = Request::kVersion;
      continue;
    }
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

namespace {
// The directory a variable's files are found in when it is unset, or what it holds.
std::string Where(const char* variable) {
  const char* value = platform::GetEnv(variable);
  if (value && *value && std::strcmp(value, ";") != 0) return std::string(value) + " (" + variable + ")";
  const std::string dir = console::DefaultSearchDirectory(variable);
  return (dir.empty() ? std::string("the current directory") : dir) + " (" + variable + " unset)";
}
}  // namespace

std::string UsageText() {
  return "usage: taxdesk [-Scode] [-Nnumber] [-B]\n"
         "       taxdesk --help | --version\n"
         "\n"
         "Prepares 1991 United States individual income tax returns on full-screen\n"
         "data-entry screens.\n"
         "\n"
         "  -Scode     start on the screen with that menu code (-SW2, -SW2-B), with -N\n"
         "  -Nnumber   open the return with that reference number at start, with -S\n"
         "  -B         black and white: the monochrome colour set\n"
         "  --help     print this text and exit\n"
         "  --version  print the version and exit\n"
         "\n"
         "Options may be written in lower case and with \"/\" for \"-\"; the first argument\n"
         "that is not an option ends them.\n"
         "\n"
         "Data files:   " + Where("TXDATA") + "\n"
         "Options file: " + Where("TXPATH") + "\n"
         "Make a data directory with \"txutil init DIR\"; see taxdesk(1) and txutil(1).\n";
}

std::string VersionText() { return std::string("taxdesk ") + console::kVersionLabel + " (tax year 1991)\n"; }

}  // namespace shell

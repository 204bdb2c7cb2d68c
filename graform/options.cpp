// The command line of graform; see options.h.
#include "graform/options.h"

namespace graform {

// Walks the arguments once, filling the settings and appending complaints to messages without
// clearing it. When an option is repeated, the later one replaces the earlier, except that each D
// raises the debug level.
Settings ParseArguments(const std::vector<std::string>& args, std::string* messages) {
  Settings s;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--png") {
      if (i + 1 < args.size()) {
        // The next argument is taken even if it looks like an option.
        s.png = args[++i];
      } else {
        *messages += "Invalid option ignored: \"" + a + "\" (it needs a file name)\n";
      }
      continue;
    }
    if (a.empty() || (a[0] != '-' && a[0] != '/')) continue;
    // Clearing bit 20h turns 'o' into 'O'. A lone "-" gives '\0' and is reported as invalid.
    const char letter = a.size() > 1 ? static_cast<char>(a[1] & ~0x20) : '\0';
    const std::string text = a.size() > 2 ? a.substr(2) : std::string();
    switch (letter) {
      case 'A':
      case 'O':
        // The name is kept whole: a shortened path would name some other file.
        s.output = text;
        s.append = letter == 'A';
        break;
      case 'I':
        s.values = text;
        break;
      case 'D':
        ++s.debug;
        break;
      case 'F':
        // "-f01" sets pause but not eject_before; missing characters count as off.
        s.eject_before = a.size() > 2 && a[2] == '1';
        s.pause = a.size() > 3 && a[3] == '1';
        break;
      case 'R':
        s.return_program = text;
        break;
      case 'N':
        s.return_reference = a;
        break;
      case 'S':
        s.return_screen = a;
        break;
      default:
        *messages += "Invalid option ignored: \"" + a + "\"\n";
        break;
    }
  }
  return s;
}

}  // namespace graform

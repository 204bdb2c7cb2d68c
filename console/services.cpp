// Date texts, SearchPath and ParseControlString; see services.h.
#include "console/services.h"

#include <cstdio>
#include <cstring>

#include "console/video.h"

namespace console {

void MakeDateTexts(const platform::LocalTime& now) {
  char buf[32];
  // Two-digit years are formed from the four-digit year modulo 100.
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", now.month % 100, now.day % 100, now.year % 100);
  Con().date_text = buf;
  std::snprintf(buf, sizeof buf, "%02d:%02d", now.hour % 100, now.minute % 100);
  Con().time_text = buf;
}

namespace {
// The variable's value, "" when it is unset.
std::string EnvText(const char* variable) {
  const char* value = platform::GetEnv(variable);
  return value ? value : "";
}
}  // namespace

std::string DefaultDataDirectory() {
  // As the start command forms it: an empty variable counts as unset.
  const std::string xdg = EnvText("XDG_DATA_HOME");
  if (!xdg.empty()) return xdg + (xdg.back() == '/' ? "" : "/") + "taxdesk";
  const std::string home = EnvText("HOME");
  if (!home.empty()) return home + (home.back() == '/' ? "" : "/") + ".local/share/taxdesk";
  return "";
}

std::string DefaultSearchDirectory(const char* variable) {
  if (std::strcmp(variable, "TXDATA") == 0) return DefaultDataDirectory();
  if (std::strcmp(variable, "TXPATH") != 0) return "";
  std::string data = EnvText("TXDATA");
  if (!data.empty() && data[0] == ';') data.erase(0, 1);
  data = data.substr(0, data.find(';'));
  return data.empty() ? DefaultDataDirectory() : data;
}

std::string SearchPath(const char* variable, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  std::string list = EnvText(variable);
  if (!list.empty() && list[0] == ';') list.erase(0, 1);
  if (list.empty()) list = DefaultSearchDirectory(variable);
  if (list.empty()) return name;
  if (list.back() != ';') list += ';';
  std::string candidate = name;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find(';', start);
    std::string dir = list.substr(start, end - start);
    start = end + 1;
    candidate = dir;
    if (!dir.empty() && dir.back() != '/') candidate += '/';
    candidate += name;
    if (platform::IsFile(candidate)) break;
  }
  return candidate;
}

bool ParseControlString(std::string* out, std::string_view text) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ') continue;
    if (c != '^') {
      *out += c;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    char n = text[++i];
    if (n >= 'a' && n <= 'z') n = static_cast<char>(n - 32);
    if (n >= '@' && n <= '_') *out += static_cast<char>(n - '@');
    else if (n == '?') *out += '\x7f';
    else if (n == '!') *out += '^';
    else if (n == '#') *out += ' ';
    else return false;
  }
  return true;
}

}  // namespace console

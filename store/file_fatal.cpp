// FileFatal; see file_fatal.h.
#include "store/file_fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/services.h"
#include "platform/sys.h"
#include "store/data_files.h"
#include "store/screen_records.h"

namespace store {
namespace {

// The widest explanation line: the help box is 4 columns wider and stays inside the screen.
constexpr size_t kLineWidth = 72;

const std::vector<std::string>& CheckExplanation() {
  static const std::vector<std::string> kExplanation = {
      "In order to prevent incorrect results, data is thoroughly verified with",
      "checksums and other consistency tests.  File I/O has failed one of these",
      "checks.  This can be caused by power loss and other hardware failures.",
      "Even though some tax returns may still be accessible, it is recommended",
      "that any new returns be entered on a fresh installation of the program.",
  };
  return kExplanation;
}

[[noreturn]] void Fatal(const std::vector<std::string>& explanation, const std::string& after, int number,
                        const char* format, va_list ap) {
  // A stored instance found damaged (1010..1024 are the faults of reading a chain) ends the
  // program while no write is in progress: the completed saves of an open save group are
  // committed first, so that they stay as they would have outside a group. Any other fatal
  // end may come from the write in progress and leaves the files as they are.
  static bool ending = false;
  if (!ending && number >= 1010 && number <= 1024) {
    ending = true;
    CommitSaves();
  }
  ending = true;
  char detail[512];
  std::vsnprintf(detail, sizeof detail, format, ap);
  char text[600];
  std::snprintf(text, sizeof text, "File I/O error %d: %s", number, detail);
  console::SetExitMessage(after.empty() ? std::string(text) : std::string(text) + "\n" + after);
  console::HelpBox(explanation, 15);
  console::MessageBox(text);
  console::CloseHelp();
  console::EndProgramFatally();
}

}  // namespace

void FileFatal(int number, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  Fatal(CheckExplanation(), "", number, format, ap);
}

void FileFatalExplained(const std::vector<std::string>& explanation, const std::string& after, int number,
                        const char* format, ...) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < explanation.size() && i < 5; ++i) lines.push_back(explanation[i].substr(0, kLineWidth));
  va_list ap;
  va_start(ap, format);
  Fatal(lines, after, number, format, ap);
}

std::string RepairCommand(const std::string& dir) { return "txutil repair " + platform::ShellWord(dir); }

std::string NoDataFilesMessage() {
  // Each file is found along TXDATA by itself (as OpenFiles finds it); a file not found
  // anywhere would be opened in the last directory of the list, where init should make it.
  const char* names[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName};
  std::string last;
  for (const char* name : names) {
    const std::string path = console::SearchPath("TXDATA", name);
    if (platform::IsFile(path)) return "";
    last = path;
  }
  const size_t slash = last.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : last.substr(0, slash);
  // The directories of TXDATA, when it names more than one, are named as the variable.
  const char* value = platform::GetEnv("TXDATA");
  const std::string list = value ? value : "";
  int entries = 0;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    if (end > start) ++entries;
    start = end + 1;
  }
  const std::string where = entries > 1 ? "along TXDATA (" + list + ")" : "in " + dir;
  return "There are no data files " + where + "; make a data directory with \"txutil init " +
         platform::ShellWord(dir) + "\"" + (entries > 0 ? "" : " or set TXDATA to one") + ".";
}

std::vector<std::string> UnfinishedChangeExplanation(const std::string& dir) {
  std::vector<std::string> lines = {
      "The data files were left in the middle of a change: the program or the",
      "computer stopped while saving.  To bring them back, run the command",
  };
  const std::string command = "    " + RepairCommand(dir);
  if (command.size() <= kLineWidth) {
    lines.push_back(command);
    lines.push_back("and then start the program again.");
  } else {
    // Too long for the box: its end is shown here, the whole command once the program ended.
    lines.push_back("    ..." + command.substr(command.size() - (kLineWidth - 7)));
    lines.push_back("The whole command is written out when the program has ended; then");
    lines.push_back("start the program again.");
  }
  return lines;
}

}  // namespace store

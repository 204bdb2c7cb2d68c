// FileFatal; see file_fatal.h.
#include "store/file_fatal.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "store/screen_records.h"

namespace store {

void FileFatal(int number, const char* format, ...) {
  static const std::vector<std::string> kExplanation = {
      "In order to prevent incorrect results, data is thoroughly verified with",
      "checksums and other consistency tests.  File I/O has failed one of these",
      "checks.  This can be caused by power loss and other hardware failures.",
      "Even though some tax returns may still be accessible, it is recommended",
      "that any new returns be entered on a fresh installation of the program.",
  };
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
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(detail, sizeof detail, format, ap);
  va_end(ap);
  char text[600];
  std::snprintf(text, sizeof text, "File I/O error %d: %s", number, detail);
  console::SetExitMessage(text);
  console::HelpBox(kExplanation, 15);
  console::MessageBox(text);
  console::CloseHelp();
  console::EndProgramFatally();
}

}  // namespace store

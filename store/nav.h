// The navigation state shared by the shell, the storage, the calculation and printing: the
// current screen, the selected return, the selector letter and group, and the display flags.
#pragma once

#include <cstdint>
#include <string>

namespace store {

struct Navigation {
  int current = 0;            // index into the screen table
  int32_t reference = 0;      // selected return, 0 = none
  char selector = ' ';        // instance letter of the current multi-instance group
  char group = ' ';           // group letter of the last data screen entered with a return
  bool warned = false;        // the no-return message has been shown
  std::string program_path;   // argument 0: the program the form printer restarts
  bool monochrome = false;
  // The question before an erase on the screen being visited; a handler may replace it.
  std::string erase_prompt = "ERASE THIS SCREEN";
  // The screen id of the visit: 5 characters and the selector letter, then a NUL.
  char screen_id[7] = "      ";
};

Navigation& Nav();
void ResetNavigation();

}  // namespace store

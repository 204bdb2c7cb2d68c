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
};

Navigation& Nav();
void ResetNavigation();

}  // namespace store

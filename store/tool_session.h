// A data directory held by an administration command: locked against the program and other
// commands, checked, and its four data files open; closed again (every change durable) when
// the session ends.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// While a session is open, a box that waits for a key on the tool's terminal, which has none
// (the fatal message box of FileFatal, or any other), ends the command: the box's text goes
// to standard error (for a fatal end, the numbered message with the explanation of its help
// box) and the process ends with exit status 1, the files left as they are.
class ToolSession {
 public:
  ~ToolSession() { Close(nullptr); }
  // Locks, checks and opens the directory; false with a message when any step fails (a
  // directory that fails the check is refused, so no file error can end the command).
  bool Open(const std::string& dir, bool read_only, std::string* error);
  // Closes the files; false with a message when a close fails.
  bool Close(std::string* error);

 private:
  int lock_ = -1;
  bool open_ = false;
  int32_t saved_reference_ = 0;
  bool hooked_ = false;
  void (*saved_terminate_)() = nullptr;
};


}  // namespace store

// TAXDESK: the interactive program. Opens the real terminal and runs the shell.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "shell/dispatch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = platform::OpenNcursesTerminal(&error);
  if (!terminal) {
    std::fprintf(stderr, "taxdesk: %s\n", error.c_str());
    return 1;
  }
  shell::Run(args, terminal.get());
}

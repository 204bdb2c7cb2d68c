// TAXDESK: the interactive program. Answers --help and --version, refuses a start without
// data files in one sentence, and otherwise opens the real terminal and runs the shell.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "shell/command_line.h"
#include "shell/dispatch.h"
#include "store/file_fatal.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  const shell::CommandLine cl = shell::ParseCommandLine(std::vector<std::string>(args.begin() + (argc > 0), args.end()));
  if (cl.request != shell::Request::kRun) {
    std::fputs((cl.request == shell::Request::kHelp ? shell::UsageText() : shell::VersionText()).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  // Told before the terminal is taken over, so the sentence stays on the user's screen.
  if (const std::string none = store::NoDataFilesMessage(); !none.empty()) {
    std::fprintf(stderr, "taxdesk: %s\n", none.c_str());
    return 1;
  }
  std::string error;
  std::unique_ptr<platform::Terminal> terminal = platform::OpenNcursesTerminal(&error);
  if (!terminal) {
    std::fprintf(stderr, "taxdesk: %s\n", error.c_str());
    return 1;
  }
  shell::Run(args, terminal.get());
}

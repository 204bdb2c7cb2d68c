// txutil, the administration tool of the data directory: its command line goes to the
// command table of txutil_commands.cpp, and the output to stdout and stderr.
#include <cstdio>

#include "tools/txutil/txutil_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  int status = txutil::Run(args, out, err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}

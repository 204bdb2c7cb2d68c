// The commands of txutil, each an entry of one table: a name, its arguments and a function
// that writes to out and err and returns the exit status.
#pragma once

#include <string>
#include <vector>

#include "store/export.h"

namespace txutil {

// Runs the command named by args[0] with the rest as its arguments. Exit status: 0 success
// (for check: a sound directory), 1 the command failed or found faults, 2 bad arguments.
int Run(const std::vector<std::string>& args, std::string& out, std::string& err);

std::string Usage();

// The text of an import file (path "-": standard input) of at most limit bytes. A regular
// file larger than that is refused from its size; any other file is read until it passes the
// limit. False with a message that states the limit.
bool ReadImportFile(const std::string& path, std::string& text, std::string* error,
                    size_t limit = store::kImportFileLimit);

// The screen ids of the program's screen table (5 characters each), and "CALC".
store::ScreenIds ScreenIds();

}  // namespace txutil

// Start-up, the dispatch of the current screen by its kind letter, and the end of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace shell {

// Runs the current screen once.
void Dispatch();

// Closes the data files, puts the cursor on row 23 and restores the terminal; with n > 0
// the program ends with status 0 (1 when a data file failed to close), with n < 0 with
// status -n, with n = 0 it returns.
void Shutdown(int n);

// Chooses the video method and merges the chosen colour set into the colour table.
void ApplyDisplayOptions();

// The whole start-up: display, options, command line, date texts, data files, start screen.
// terminal must stay alive for the run.
void Startup(const std::vector<std::string>& argv, platform::Terminal* terminal);

// Startup followed by Dispatch for ever.
[[noreturn]] void Run(const std::vector<std::string>& argv, platform::Terminal* terminal);

}  // namespace shell

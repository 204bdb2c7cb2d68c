// The graform program as a function: arguments, files, the output channel, Control-Break,
// both pages, the ending sequence and the start of the return program in its place.
//
// Exit statuses: 0 after printing without a return program; 1 for a fatal error (also no
// arguments, a failed output, a return program that cannot be started); 11 when a file cannot
// be opened. With a return program that starts, Main does not return.
#pragma once

#include <string>
#include <vector>

#include "graform/page_data.h"

namespace graform {

inline constexpr char kScreenDataFileName[] = "T91SC.DAT";

// What Main asks of the system, replaceable in tests.
struct ProgramServices {
  // Replaces the running program (returns only on failure, with the error number).
  int (*exec)(const std::string& path, const std::vector<std::string>& args) = nullptr;
  // Where messages go; null for the standard error output.
  std::string* messages = nullptr;
  // Called before each stream command besides the stop check (tests raise Ctrl-C from it).
  void (*poll)() = nullptr;
};

// The run; args[0] is the program name.
int Main(const std::vector<std::string>& args, const PageData& data, const ProgramServices& services);

// The values file when none is named: GRAFORM.TXT in the data directory, the first directory
// of TXDATA (";"-separated) that holds the screen data file, or, with TXDATA unset or empty,
// $XDG_DATA_HOME/taxdesk, else $HOME/.local/share/taxdesk when it holds it; otherwise
// GRAFORM.TXT in the current directory.
std::string DefaultValuesPath();

// The program to start again: the given path when it names a directory and is an executable
// file there, else its last name along the absolute directories of path_list (":"-separated);
// a bare name is never taken from the current directory. "" when none is found.
std::string FindReturnProgram(const std::string& given, const char* path_list);

}  // namespace graform

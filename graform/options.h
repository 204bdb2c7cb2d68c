// The settings of a graform run, taken from its command line: output name and mode, values
// file, debug level, page handling, and what is kept for the restart of the return program.
#pragma once

#include <string>
#include <vector>

namespace graform {

inline constexpr char kDefaultOutputName[] = "GRAFORM.PRN";
inline constexpr char kValuesFileName[] = "GRAFORM.TXT";
inline constexpr char kDebugLogName[] = "debug.log";

struct Settings {
  std::string output = kDefaultOutputName;  // -o / -a: a print file, or PRN, LPT1..LPT3
  bool append = false;                      // -a
  std::string values;                       // -i; empty: the values file is looked up
  int debug = 0;                            // each -d adds 1; 1 or more writes the debug log
  bool eject_before = false;                // -f: third character "1"
  bool pause = false;                       // -f: fourth character "1" (read, not used)
  std::string return_program;               // -r: the program to start again, whole
  std::string return_reference;             // -n: the whole argument, kept for the restart
  std::string return_screen;                // -s: the whole argument, kept for the restart
  std::string png;                          // --png FILE: the pages as images, no printer output
};

// Reads the arguments after argument 0, in order. An argument beginning with "-" or "/" is an
// option selected by its second character, letter case ignored; an unknown one is reported in
// messages ("Invalid option ignored: "...") and skipped; any other argument is skipped
// silently. "--png" takes the next argument as its file name.
Settings ParseArguments(const std::vector<std::string>& args, std::string* messages);

}  // namespace graform

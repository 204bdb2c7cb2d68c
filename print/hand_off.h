// The hand-off to the graphic form printer: the values file of Form 1040 in the data
// directory, and the start of the printer program in this program's place with the
// destination, the program to come back to, the return, the page handling and the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace print {

inline constexpr char kValuesFileName[] = "GRAFORM.TXT";
inline constexpr char kGraphicPrinterProgram[] = "graform";

// What the graphic printer is told.
struct HandOffRequest {
  std::string destination;   // "LPT1".."LPT3" or the print file's path after the search
  bool append = false;       // the user chose A
  std::string program_path;  // this program, for the way back
  int32_t reference = 0;     // the return to come back to
  bool eject_before = false; // page handling: a form feed before every page
  bool pause = false;        // page handling: pause to mount each form
  std::string values_path;   // the values file, passed as "-i" after the six arguments; none when empty
};

// The values file: GRAFORM.TXT in the directory of the screen data file (never the current
// directory, where the user may stand anywhere).
std::string ValuesFilePath();

// The argument list, argument 0 first: the program name, -o or -a with the destination,
// -r with the program path (whole, however long), -n with the reference, -f with the
// eject-before and pause digits, -sPRDOT.
std::vector<std::string> HandOffArguments(const HandOffRequest& request);

// The printer program: in the running executable's directory first, then along the
// ":"-separated directories of path_list; a relative or empty entry (which would mean the
// current directory) is passed over. "" when neither has an executable file of that name.
std::string FindGraphicPrinter(const std::string& executable_dir, const char* path_list);

// The system services the hand-off uses, replaceable for tests. exec replaces the process
// and returns only on failure; leave_terminal puts the terminal back as the shell had it;
// return_terminal takes it again after a failed start.
struct HandOffServices {
  int (*exec)(const std::string& path, const std::vector<std::string>& args);
  void (*leave_terminal)();
  void (*return_terminal)();
};
// Null restores the program's own services.
void SetHandOffServices(const HandOffServices* services);

// Closes the data files and the terminal and starts the printer program in this program's
// place. Returns only when it could not be started: the data files are open again, the
// terminal back, the values file (values_path) removed, and "CAN'T EXECUTE PROGRAM
// "GRAFORM"" has been shown.
void HandOff(const HandOffRequest& request);

}  // namespace print

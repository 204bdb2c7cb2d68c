// The fatal end of the program after a failed storage operation or consistency check: the
// explanation of the file checks in a help box, "File I/O error %d: " and the message in a
// message box, then the program ends with exit status 1.
#pragma once

#include <string>
#include <vector>

namespace store {

[[noreturn]] void FileFatal(int number, const char* format, ...) __attribute__((format(printf, 2, 3)));

// FileFatal with another explanation in the help box than the one of the file checks (at
// most 5 lines of at most 72 characters), and after, when not empty, as a further line of
// the message written when the program has ended.
[[noreturn]] void FileFatalExplained(const std::vector<std::string>& explanation, const std::string& after,
                                     int number, const char* format, ...) __attribute__((format(printf, 4, 5)));

// The explanation for a data file found in the middle of a change (its modified flag set):
// how that comes about and the command that repairs the data directory dir.
std::vector<std::string> UnfinishedChangeExplanation(const std::string& dir);

// The repair command for dir as a user types it, the directory quoted for the shell where it
// needs to be.
std::string RepairCommand(const std::string& dir);

// The plain sentence for a start without data files: none of the four is found along TXDATA
// (or, with TXDATA unset, in the default data directory), so there is nothing damaged to
// explain; it names the directories searched and the command that makes a data directory.
// "" when any of the files is found.
std::string NoDataFilesMessage();

}  // namespace store

// Small services of the operating system that the program needs: environment variables,
// the local date and time, the running program's own directory, a test for an existing file,
// and the lock that keeps a second program off the same data directory.
#pragma once

#include <string>

namespace platform {

// The value of an environment variable, or null when it is not set.
const char* GetEnv(const char* name);

struct LocalTime {
  int year = 0;   // four digits
  int month = 0;  // 1..12
  int day = 0;
  int hour = 0;
  int minute = 0;
};
LocalTime Now();

// Whether a regular file (or a device) exists at the path.
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);

// The directory that holds the running executable, without a trailing "/" ("" if unknown).
std::string ExecutableDirectory();

// Takes an exclusive lock on a directory for as long as the process runs (or until
// UnlockDirectory). Returns a handle >= 0, or -1 with a message when another process holds it
// or the directory cannot be opened.
int LockDirectory(const std::string& dir, std::string* error);
void UnlockDirectory(int handle);

}  // namespace platform

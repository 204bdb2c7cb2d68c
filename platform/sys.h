// Small services of the operating system that the program needs: environment variables,
// the local date and time, the running program's own directory, tests for existing files and
// their size and permissions, and the lock that keeps a second program off a data directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Whether a regular file (no device, FIFO or directory) is at the path, following links.
bool IsRegularFile(const std::string& path);

// The size in bytes of the file at path (symbolic links followed); false when it cannot be
// examined.
bool FileSize(const std::string& path, uint64_t* size);

// Whether users other than the owner may change the directory's entries: its permissions
// grant write to the group or to everyone. False when it cannot be examined.
bool WritableByOthers(const std::string& dir);

// text as one word for the POSIX shell: as it is when it holds only characters the shell
// takes literally, else in single quotes.
std::string ShellWord(const std::string& text);

// The directory that holds the running executable, without a trailing "/" ("" if unknown).
std::string ExecutableDirectory();

// A regular file this process may execute.
bool IsExecutableFile(const std::string& path);
// Replaces the running program with the one at path (no search), handing it args (args[0]
// first). Returns only when it could not be started, with the system's error number.
int ReplaceProcess(const std::string& path, const std::vector<std::string>& args);

// graform --png from txutil: runs the program at path (no search) with args (args[0] first)
// as a child process and waits for it; its standard output and error are collected into
// *output. Returns its exit status, 128 + the signal that ended it, or -1 with the reason in
// *output when it could not be started.
int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* output);

// Takes an exclusive lock on a directory for as long as the process runs (or until
// UnlockDirectory). Returns a handle >= 0, or -1 with a message when another process holds it
// or the directory cannot be opened.
int LockDirectory(const std::string& dir, std::string* error);
void UnlockDirectory(int handle);

// LockDirectory for each of several directories, all or none: a directory named twice (under
// any name) is locked once, and when one is refused the ones already taken are released.
// Returns a handle >= 0 of the whole set, or -1 with the refused directory's message.
int LockDirectories(const std::vector<std::string>& dirs, std::string* error);
// Releases every lock of the set; -1 does nothing.
void UnlockDirectories(int handle);

}  // namespace platform

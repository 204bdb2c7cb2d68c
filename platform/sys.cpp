// Operating-system services of sys.h on POSIX.
#include "platform/sys.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace platform {

const char* GetEnv(const char* name) { return std::getenv(name); }

LocalTime Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm {};
  localtime_r(&t, &tm);
  LocalTime lt;
  lt.year = tm.tm_year + 1900;
  lt.month = tm.tm_mon + 1;
  lt.day = tm.tm_mday;
  lt.hour = tm.tm_hour;
  lt.minute = tm.tm_min;
  return lt;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSize(const std::string& path, uint64_t* size) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  *size = static_cast<uint64_t>(st.st_size);
  return true;
}

bool WritableByOthers(const std::string& dir) {
  struct stat st;
  if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string ShellWord(const std::string& text) {
  bool plain = !text.empty();
  for (char c : text) {
    bool literal = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   std::strchr("/._-+,:@%", c) != nullptr;
    if (!literal || c == 0) plain = false;
  }
  if (plain) return text;
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

std::string ExecutableDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "" : p.substr(0, slash);
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

int ReplaceProcess(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(path.c_str(), argv.data());
  return errno;
}

// graform --png from txutil: a child process and its collected messages.
int RunProgram(const std::string& path, const std::vector<std::string>& args, std::string* output) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *output += std::string("cannot start ") + path + ": " + std::strerror(errno) + "\n";
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (err != 0) {
    ::close(fds[0]);
    *output += "cannot start " + path + ": " + std::strerror(err) + "\n";
    return -1;
  }
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      output->append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

int LockDirectory(const std::string& dir, std::string* error) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open the data directory \"" + dir + "\": " + std::strerror(errno);
    return -1;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    close(fd);
    if (e == EWOULDBLOCK) {
      *error = "the data directory \"" + dir + "\" is in use by another TAXDESK";
    } else {
      *error = "cannot lock the data directory \"" + dir + "\": " + std::strerror(e);
    }
    return -1;
  }
  return fd;
}

void UnlockDirectory(int handle) {
  if (handle >= 0) close(handle);
}

namespace {

// The lock sets handed out by LockDirectories, by handle.
struct LockSet {
  bool used = false;
  std::vector<int> fds;
};
std::vector<LockSet>& LockSets() {
  static std::vector<LockSet> sets;
  return sets;
}

}  // namespace

int LockDirectories(const std::vector<std::string>& dirs, std::string* error) {
  std::vector<int> held;
  auto release = [&held]() {
    for (int fd : held) close(fd);
    held.clear();
  };
  for (const std::string& dir : dirs) {
    // flock treats two descriptors of one directory as two holders, so a directory reached
    // under a second name would refuse this very program: it is recognised by its identity.
    struct stat st;
    bool seen = false;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) == 0) {
      for (int fd : held) {
        struct stat other;
        if (fstat(fd, &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino) seen = true;
      }
    }
    if (seen) continue;
    int fd = LockDirectory(dir, error);
    if (fd < 0) {
      release();
      return -1;
    }
    held.push_back(fd);
  }
  std::vector<LockSet>& sets = LockSets();
  size_t i = 0;
  while (i < sets.size() && sets[i].used) ++i;
  if (i == sets.size()) sets.emplace_back();
  sets[i].used = true;
  sets[i].fds = std::move(held);
  return static_cast<int>(i);
}

void UnlockDirectories(int handle) {
  std::vector<LockSet>& sets = LockSets();
  if (handle < 0 || static_cast<size_t>(handle) >= sets.size()) return;
  LockSet& set = sets[static_cast<size_t>(handle)];
  for (int fd : set.fds) close(fd);
  set.fds.clear();
  set.used = false;
}

}  // namespace platform

// The printer ports of printer.h on POSIX: a device or existing file opened for writing, a
// pipe to a command run through /bin/sh, a print file, and the null and memory ports.
#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns a printer target into a port that sends bytes to a descriptor, a shell command, a caller's
// file, a string or nowhere. OpenPrinterPort looks up the target of a port number and passes it to
// OpenPrinterTarget, whose first character chooses between OpenPipe and OpenDevice; OpenPrintFile
// goes its own way but also ends in a DevicePort. The descriptor ports send their data through
// WriteAll, which loops over partial writes with SIGPIPE held off. The device, pipe and file ports
// keep their first write error in first_, which blocks later writes and comes back from Close. A
// pipe's outcome is known only at Close, because the command must first see the end of its input
// and exit.
extern char** environ;

namespace platform {
namespace {

// Blocks SIGPIPE while it lives and takes away a SIGPIPE that the write raised, so a pipe
// whose reader has gone shows only as EPIPE (invariant 3), whatever the disposition.
class SigpipeGuard {
 public:
  SigpipeGuard() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    sigset_t pending;
    // Notes whether a SIGPIPE was already waiting before the write. Standard signals do not queue,
    // so a second one could not be told from the first, and the destructor then leaves it pending
    // for whoever it was meant for.
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeGuard() {
    if (!was_pending_) {
      sigset_t pending;
      sigpending(&pending);
      if (sigismember(&pending, SIGPIPE) == 1) {
        // A zero timeout makes this a poll: it takes the pending signal and returns at once if
        // there is none. It has to happen before the old mask is restored, or the signal would be
        // delivered at that moment.
        struct timespec zero {};
        while (sigtimedwait(&pipe_, nullptr, &zero) < 0 && errno == EINTR) {
        }
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t pipe_, old_;
  bool was_pending_ = false;
};

// Returns Ok only when all n bytes are written; n of 0 makes no system call. With n = 1000 and a
// first write that takes 600, the next call starts at p + 600 and asks for 400. Bytes sent before
// an error are not reported, so a caller cannot resume from the failure.
Status WriteAll(int fd, const void* data, size_t n, const std::string& name) {
  SigpipeGuard guard;
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::write(fd, p + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE) return Status::Error(StatusCode::kIo, name + ": the printer stopped taking data");
      return Status::FromErrno(errno, name + ": write");
    }
    // Without this check a descriptor that keeps accepting 0 bytes would hold the loop forever.
    if (r == 0) return Status::Error(StatusCode::kIo, name + ": write made no progress");
    done += static_cast<size_t>(r);
  }
  return Status::Ok();
}

// An existing device or file.
class DevicePort final : public PrinterPort {
 public:
  DevicePort(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  ~DevicePort() override { Close(); }
  Status Write(const void* data, size_t n) override {
    // An earlier failure is returned before the closed check, so a write after a failed port is
    // closed still gives the original reason.
    if (!first_.ok()) return first_;
    if (fd_ < 0) return Status::Error(StatusCode::kInvalid, name_ + ": the port is closed");
    first_ = WriteAll(fd_, data, n, name_);
    return first_;
  }
  Status Close() override {
    if (fd_ >= 0) {
      int fd = fd_;
      // Cleared before the close, so the destructor's second Close cannot close a descriptor
      // number that has since been given to another open.
      fd_ = -1;
      // An interrupted close is not repeated, since on Linux the descriptor is already released. A
      // close error is kept only when no write failed before it.
      if (::close(fd) != 0 && errno != EINTR && first_.ok()) first_ = Status::FromErrno(errno, name_ + ": close");
    }
    return first_;
  }
  const std::string& Name() const override { return name_; }

 private:
  int fd_;
  std::string name_;
  Status first_;
};

// A command whose standard input is the port.
class PipePort final : public PrinterPort {
 public:
  // Takes over the running child, the write end of its input pipe and the file that collects its
  // output; Close releases all three.
  PipePort(pid_t pid, int fd, int messages, std::string name)
      : pid_(pid), fd_(fd), messages_(messages), name_(std::move(name)) {}
  // Destroying an open port waits for the command to finish, so it can block as long as an
  // explicit Close.
  ~PipePort() override { Close(); }
  Status Write(const void* data, size_t n) override {
    if (!first_.ok()) return first_;
    if (fd_ < 0) return Status::Error(StatusCode::kInvalid, name_ + ": the port is closed");
    first_ = WriteAll(fd_, data, n, name_);
    return first_;
  }
  Status Close() override {
    // The child can be reaped once only: a second waitpid would fail or concern an unrelated
    // process, so later calls get the stored result.
    if (closed_) return result_;
    closed_ = true;
    Status s;
    // The write end must go before the wait. A command that reads to the end of its input exits
    // only after that, and waiting first would leave both processes waiting for each other.
    if (::close(fd_) != 0 && errno != EINTR) s = Status::FromErrno(errno, name_ + ": close");
    fd_ = -1;
    int wstatus = 0;
    pid_t r;
    do {
      r = ::waitpid(pid_, &wstatus, 0);
    } while (r < 0 && errno == EINTR);
    // Read after the child has ended, so what it wrote is complete, and before the message file is
    // closed.
    std::string said = FirstMessageLine();
    ::close(messages_);
    if (r < 0) {
      s = Status::FromErrno(errno, name_ + ": waiting for the printer command");
    } else if (WIFSIGNALED(wstatus)) {
      s = Status::Error(StatusCode::kIo, name_ + ": the printer command was ended by signal " +
                                             std::to_string(WTERMSIG(wstatus)) + said);
    } else if (WIFEXITED(wstatus) && WEXITSTATUS(wstatus) != 0) {
      int code = WEXITSTATUS(wstatus);
      // 127 is the shell's status for a command it cannot find. It turns up here for commands
      // whose first word CommandFound left to the shell.
      std::string what = code == 127 ? "the printer command was not found"
                                     : "the printer command failed with status " + std::to_string(code);
      s = Status::Error(StatusCode::kIo, name_ + ": " + what + said);
    }
    // A failed command explains a failed write better than the write does.
    result_ = !s.ok() ? s : first_;
    return result_;
  }
  const std::string& Name() const override { return name_; }

 private:
  // ": " and the first line the command wrote to its output, or "" when it wrote nothing.
  std::string FirstMessageLine() const {
    char buf[240];
    // pread at offset 0 reads from the start, although the command's writes have moved the file
    // offset shared with this descriptor. Output beyond the buffer is ignored.
    ssize_t got = ::pread(messages_, buf, sizeof buf, 0);
    if (got <= 0) return "";
    std::string line(buf, static_cast<size_t>(got));
    line = line.substr(0, line.find('\n'));
    for (char& c : line) {
      // Control characters become blanks so that the text stays on one line of a message; a
      // carriage return at the end becomes a blank and is trimmed below. The cast keeps bytes of
      // 128 and above, which a signed char would make negative, from being replaced.
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line.empty() ? "" : ": " + line;
  }

  pid_t pid_;
  int fd_;
  int messages_;
  std::string name_;
  Status first_;
  bool closed_ = false;
  Status result_;
};

// A status of the file that names the port in its message.
Status Named(const Status& s, const std::string& name) {
  // A message that already contains the name is passed on as it is, so the name does not appear
  // twice. The status code is kept in both cases.
  if (s.ok() || s.message().find(name) != std::string::npos) return s;
  return Status::Error(s.code(), name + ": " + s.message());
}

// Writes at an explicit offset that it advances itself. A null file behaves like a closed one:
// Write fails and Close returns first_.
class FilePortImpl final : public PrinterPort {
 public:
  FilePortImpl(std::unique_ptr<File> file, uint64_t offset, std::string name)
      : file_(std::move(file)), offset_(offset), name_(std::move(name)) {}
  Status Write(const void* data, size_t n) override {
    if (!first_.ok()) return first_;
    if (!file_) return Status::Error(StatusCode::kInvalid, name_ + ": the file is closed");
    size_t done = 0;
    first_ = Named(file_->WriteAt(offset_, data, n, &done), name_);
    // Advances by what was really written, also when the write failed partway.
    offset_ += done;
    // A write that reports success but took fewer bytes becomes an error, as a port must send all
    // n bytes or fail.
    if (first_.ok() && done != n) first_ = Status::Error(StatusCode::kIo, name_ + ": short write");
    return first_;
  }
  Status Close() override {
    if (file_) {
      Status c = Named(file_->Close(), name_);
      file_.reset();
      if (first_.ok() && !c.ok()) first_ = c;
    }
    return first_;
  }
  const std::string& Name() const override { return name_; }

 private:
  std::unique_ptr<File> file_;
  uint64_t offset_;
  std::string name_;
  Status first_;
};

// Keeps no state, so a Write after Close succeeds too.
class NullPort final : public PrinterPort {
 public:
  Status Write(const void*, size_t) override { return Status::Ok(); }
  Status Close() override { return Status::Ok(); }
  const std::string& Name() const override { return name_; }

 private:
  std::string name_ = "no printer";
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Words of the shell that name no program on PATH.
bool IsShellBuiltin(const std::string& word) {
  // These words are accepted without a search, as the shell runs them itself. For "exec foo" the
  // word foo is therefore not looked up, and its absence shows in the command's exit status at
  // Close.
  static const char* const kBuiltins[] = {"exec", "command", "eval", ".", ":", "cd", "set", "export",
                                          "exit", "read", "trap", "umask", "wait", "unset", "true",
                                          "false", "echo", "printf", "test", "["};
  for (const char* b : kBuiltins) {
    if (word == b) return true;
  }
  return false;
}

// Whether the command's first word is a program that can be run. Only a plain word is looked
// up: anything with shell syntax in it is left for the shell to judge (and Close reports it).
bool CommandFound(const std::string& command, std::string* word_out) {
  size_t start = 0;
  while (start < command.size() && IsSpace(command[start])) ++start;
  size_t end = start;
  while (end < command.size() && !IsSpace(command[end])) ++end;
  std::string word = command.substr(start, end - start);
  *word_out = word;
  if (word.empty() || IsShellBuiltin(word)) return true;
  // For "A=1 lp" the first word is "A=1", an assignment and not a program, so the "=" hands the
  // decision to the shell.
  if (word.find_first_of("=$'\"`\\;&|<>(){}*?[]~!#") != std::string::npos) return true;
  // A word with a slash is used as a path directly and PATH plays no part, as in the shell.
  if (word.find('/') != std::string::npos) return ::access(word.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/bin:/bin";
  size_t pos = 0;
  for (;;) {
    size_t colon = dirs.find(':', pos);
    std::string dir = dirs.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
    // An empty PATH entry means the current directory: with ":/bin" and the word "lp", the
    // candidates are "./lp" and then "/bin/lp".
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + word;
    struct stat st;
    // The regular file test is needed because a directory can also pass the X_OK check.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
      return true;
    }
    if (colon == std::string::npos) return false;
    pos = colon + 1;
  }
}

Status OpenPipe(const std::string& label, const std::string& command, std::unique_ptr<PrinterPort>& out) {
  std::string name = label + " (|" + command + ")";
  std::string word;
  bool blank = command.find_first_not_of(" \t\n") == std::string::npos;
  if (blank) return Status::Error(StatusCode::kInvalid, name + ": no printer command after \"|\"");
  if (!CommandFound(command, &word)) {
    return Status::Error(StatusCode::kNotFound, name + ": the printer command \"" + word +
                                                    "\" is not installed or not on PATH");
  }
  int fds[2];
  // Close-on-exec keeps the write end out of the child. If the command held a copy, it would not
  // see the end of its input, and Close would wait forever.
  if (::pipe2(fds, O_CLOEXEC) != 0) return Status::FromErrno(errno, name + ": pipe");
  // A memory file and not a second pipe: nothing reads the output until Close, and a command that
  // filled a pipe would stall.
  int messages = ::memfd_create("taxdesk-printer-messages", MFD_CLOEXEC);
  if (messages < 0) {
    Status s = Status::FromErrno(errno, name + ": message file");
    ::close(fds[0]);
    ::close(fds[1]);
    return s;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates on 0, 1 and 2 stay open across the exec, while the originals close. Output and
  // error messages share one file offset, so they follow each other and do not overwrite.
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_adddup2(&actions, messages, 1);
  posix_spawn_file_actions_adddup2(&actions, messages, 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // The command starts with the default signal actions (this program ignores SIGPIPE and
  // catches others) and no blocked signals, in a process group of its own.
  sigset_t defaults, none;
  sigfillset(&defaults);
  // The actions of SIGKILL and SIGSTOP cannot be changed, so they are taken out of the set.
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setpgroup(&attr, 0);
  // The three attributes above take effect only with their flags set here.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  // argv needs writable char pointers, hence the local strings. The whole command is the single
  // argument after -c, so the shell handles its quoting, pipes and redirections.
  std::string sh = "sh", dash_c = "-c", cmd = command;
  char* argv[] = {sh.data(), dash_c.data(), cmd.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  // posix_spawn returns the error number itself, so rc is used here and not errno.
  if (rc != 0) {
    ::close(fds[1]);
    ::close(messages);
    return Status::FromErrno(rc, name + ": starting /bin/sh");
  }
  out = std::make_unique<PipePort>(pid, fds[1], messages, name);
  return Status::Ok();
}

Status OpenDevice(const std::string& label, const std::string& path, std::unique_ptr<PrinterPort>& out) {
  std::string name = label + " (" + path + ")";
  // Never O_CREAT (invariant 4). O_NONBLOCK keeps the open of a FIFO without a reader from
  // hanging; the writes that follow block as usual.
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == ENXIO) return Status::Error(StatusCode::kIo, name + ": nothing is reading from it");
    return Status::FromErrno(errno, name + ": open");
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Status::Error(StatusCode::kInvalid, name + ": not a device or file");
  }
  int flags = ::fcntl(fd, F_GETFL);
  // With O_NONBLOCK left on, a busy device would answer EAGAIN, which WriteAll treats as a
  // failure.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  out = std::make_unique<DevicePort>(fd, name);
  return Status::Ok();
}

}  // namespace

// Folds ASCII letters only, independent of the locale: "lpt2" gives 1, while "LPT4" gives -1,
// which OpenPrinterPort refuses.
int PrinterPortNumber(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (upper == "PRN" || upper == "LPT1") return 0;
  if (upper == "LPT2") return 1;
  if (upper == "LPT3") return 2;
  return -1;
}

std::string PrinterPortName(int port) { return "LPT" + std::to_string(port + 1); }

std::string PrinterTarget(int port) {
  // Port 1 gives "LPT2" and so the variable "TXLPT2".
  std::string var = "TX" + PrinterPortName(port);
  const char* value = std::getenv(var.c_str());
  return value && *value ? std::string(value) : std::string(kDefaultPrinterTarget);
}

Status OpenPrinterPort(int port, std::unique_ptr<PrinterPort>& out) {
  out.reset();
  if (port < 0 || port >= kPrinterPorts) {
    return Status::Error(StatusCode::kInvalid, "printer port " + std::to_string(port) + " does not exist");
  }
  return OpenPrinterTarget(PrinterPortName(port), PrinterTarget(port), out);
}

Status OpenPrinterTarget(const std::string& label, const std::string& target,
                         std::unique_ptr<PrinterPort>& out) {
  // Drops a port still held in out, which closes it and, for a pipe, waits for its command. On
  // failure out stays empty.
  out.reset();
  if (target.empty()) return Status::Error(StatusCode::kInvalid, label + ": no printer target");
  // "|lp -o raw" becomes the command "lp -o raw". The bar must be the very first character; with a
  // blank before it the target is taken as a path.
  if (target[0] == '|') return OpenPipe(label, target.substr(1), out);
  return OpenDevice(label, target, out);
}

Status OpenPrintFile(const std::string& path, bool append, std::unique_ptr<PrinterPort>& out) {
  out.reset();
  if (path.empty()) return Status::Error(StatusCode::kInvalid, "no print file name");
  if (path.size() >= 4096) return Status::Error(StatusCode::kInvalid, "the print file name is too long");
  // O_NONBLOCK: a FIFO of that name must not hang the open; O_NOFOLLOW: never write through a
  // link. The file is truncated only once it is known to be a regular file.
  int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0);
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // errno is copied at once, because building the messages may change it.
    int err = errno;
    if (err == ELOOP) return Status::Error(StatusCode::kPermission, path + ": a symbolic link, not followed");
    if (err == EISDIR) return Status::Error(StatusCode::kInvalid, path + ": a directory");
    if (err == ENAMETOOLONG) return Status::Error(StatusCode::kInvalid, path + ": the name is too long");
    if (err == ENXIO) return Status::Error(StatusCode::kInvalid, path + ": not a regular file");
    return Status::FromErrno(err, path + ": open");
  }
  struct stat st;
  // Checked on the open descriptor, so the answer concerns the very file that is truncated and
  // written, even if the name is changed meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Status::Error(StatusCode::kInvalid, path + ": not a regular file");
  }
  if (!append && ::ftruncate(fd, 0) != 0) {
    Status s = Status::FromErrno(errno, path + ": truncate");
    ::close(fd);
    return s;
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  out = std::make_unique<DevicePort>(fd, path);
  return Status::Ok();
}

// The answer holds for the moment of the call; OpenPrintFile repeats the checks on what it opens.
Status CheckPrintFileName(const std::string& path, bool* exists) {
  *exists = false;
  if (path.empty()) return Status::Error(StatusCode::kInvalid, "no print file name");
  if (path.size() >= 4096) return Status::Error(StatusCode::kInvalid, "the print file name is too long");
  struct stat st;
  // lstat describes a link itself and not its target, which lets the S_ISLNK test below see it.
  if (::lstat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT) return Status::Ok();  // created when the run starts
    if (err == ENAMETOOLONG) return Status::Error(StatusCode::kInvalid, path + ": the name is too long");
    return Status::FromErrno(err, path);
  }
  if (S_ISLNK(st.st_mode)) return Status::Error(StatusCode::kPermission, path + ": a symbolic link, not followed");
  if (S_ISDIR(st.st_mode)) return Status::Error(StatusCode::kInvalid, path + ": a directory");
  if (!S_ISREG(st.st_mode)) return Status::Error(StatusCode::kInvalid, path + ": not a regular file");
  *exists = true;
  return Status::Ok();
}

std::unique_ptr<PrinterPort> FilePort(std::unique_ptr<File> file, uint64_t offset, std::string name) {
  return std::make_unique<FilePortImpl>(std::move(file), offset, std::move(name));
}

std::unique_ptr<PrinterPort> NullPrinterPort() { return std::make_unique<NullPort>(); }

// The sink is not owned and must outlive the writes.
MemoryPrinterPort::MemoryPrinterPort(std::string* sink, std::string name)
    : sink_(sink), name_(std::move(name)) {}

Status MemoryPrinterPort::Write(const void* data, size_t n) {
  if (failed_) return Status::Error(StatusCode::kNoSpace, name_ + ": write: no space left");
  if (closed_) return Status::Error(StatusCode::kInvalid, name_ + ": the port is closed");
  // Counted after the two refusals, so calls on a failed or closed port do not count, but the call
  // that hits the limit does.
  ++writes;
  // The limit applies to the sink's whole size, including text it held beforehand. With fail_after
  // 10 and 8 bytes in the sink, a write of 5 has room for 2: those are appended and the call
  // fails.
  size_t room = sink_->size() >= fail_after ? 0 : fail_after - sink_->size();
  size_t take = n < room ? n : room;
  sink_->append(static_cast<const char*>(data), take);
  if (take < n) {
    failed_ = true;
    return Status::Error(StatusCode::kNoSpace, name_ + ": write: no space left");
  }
  return Status::Ok();
}

Status MemoryPrinterPort::Close() {
  closed_ = true;
  if (fail_close) return Status::Error(StatusCode::kIo, name_ + ": close failed");
  if (failed_) return Status::Error(StatusCode::kNoSpace, name_ + ": write: no space left");
  return Status::Ok();
}

}  // namespace platform

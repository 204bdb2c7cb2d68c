// The POSIX side of platform::File and platform::FileSystem: open, create, pread, pwrite,
// fstat, fdatasync, ftruncate and close, with errno turned into a Status in one place.
#include "platform/file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<uint64_t> g_sync_count{0};

StatusCode CodeForErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return StatusCode::kNotFound;
    case EEXIST:
      return StatusCode::kExists;
    case EACCES:
    case EPERM:
    case ELOOP:  // O_NOFOLLOW met a symbolic link
    case EROFS:
      return StatusCode::kPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return StatusCode::kNoSpace;
    case EINVAL:
    case ENAMETOOLONG:
      return StatusCode::kInvalid;
    default:
      return StatusCode::kIo;
  }
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* done) override {
    *done = 0;
    if (fd_ < 0) return Closed();
    auto* p = static_cast<uint8_t*>(buf);
    while (*done < n) {
      ssize_t r = ::pread(fd_, p + *done, n - *done, static_cast<off_t>(offset + *done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return Status::FromErrno(errno, "read " + path_);
      }
      if (r == 0) break;  // end of file
      *done += static_cast<size_t>(r);
    }
    return Status::Ok();
  }

  Status WriteAt(uint64_t offset, const void* buf, size_t n, size_t* done) override {
    *done = 0;
    if (fd_ < 0) return Closed();
    const auto* p = static_cast<const uint8_t*>(buf);
    while (*done < n) {
      ssize_t r = ::pwrite(fd_, p + *done, n - *done, static_cast<off_t>(offset + *done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return Status::FromErrno(errno, "write " + path_);
      }
      if (r == 0) return Status::Error(StatusCode::kIo, "write " + path_ + ": no progress");
      *done += static_cast<size_t>(r);
    }
    return Status::Ok();
  }

  Status Size(uint64_t* size) override {
    *size = 0;
    if (fd_ < 0) return Closed();
    struct stat st;
    if (::fstat(fd_, &st) != 0) return Status::FromErrno(errno, "stat " + path_);
    *size = static_cast<uint64_t>(st.st_size);
    return Status::Ok();
  }

  Status Sync() override {
    if (fd_ < 0) return Closed();
    g_sync_count.fetch_add(1, std::memory_order_relaxed);
    if (::fdatasync(fd_) != 0) return Status::FromErrno(errno, "sync " + path_);
    return Status::Ok();
  }

  Status Truncate(uint64_t size) override {
    if (fd_ < 0) return Closed();
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      return Status::FromErrno(errno, "truncate " + path_);
    }
    return Status::Ok();
  }

  Status Close() override {
    if (fd_ < 0) return Closed();
    int fd = fd_;
    fd_ = -1;
    // The descriptor is gone whatever close reports; EINTR is not retried (Linux).
    if (::close(fd) != 0 && errno != EINTR) return Status::FromErrno(errno, "close " + path_);
    return Status::Ok();
  }

 private:
  Status Closed() const { return Status::Error(StatusCode::kInvalid, path_ + ": file is closed"); }

  int fd_;
  std::string path_;
};

int OpenFd(const std::string& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

class PosixFileSystem final : public FileSystem {
 public:
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override {
    out.reset();
    if (path.empty()) return Status::Error(StatusCode::kInvalid, "open: empty path");
    int fd = OpenFd(path, mode == OpenMode::kReadOnly ? O_RDONLY : O_RDWR, 0);
    if (fd < 0) return Status::FromErrno(errno, "open " + path);
    out = std::make_unique<PosixFile>(fd, path);
    return Status::Ok();
  }

  Status Create(const std::string& path, std::unique_ptr<File>& out) override {
    out.reset();
    if (path.empty()) return Status::Error(StatusCode::kInvalid, "create: empty path");
    int fd = OpenFd(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) return Status::FromErrno(errno, "create " + path);
    out = std::make_unique<PosixFile>(fd, path);
    return Status::Ok();
  }

  bool Exists(const std::string& path) override { return FileExists(path); }

  Status SyncDir(const std::string& dir) override {
    int fd = OpenFd(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY, 0);
    if (fd < 0) return Status::FromErrno(errno, "open directory " + dir);
    g_sync_count.fetch_add(1, std::memory_order_relaxed);
    Status s;
    if (::fsync(fd) != 0 && errno != EINVAL) s = Status::FromErrno(errno, "sync directory " + dir);
    ::close(fd);
    return s;
  }
};

}  // namespace

Status Status::Error(StatusCode code, std::string message) {
  Status s;
  s.code_ = code == StatusCode::kOk ? StatusCode::kIo : code;
  s.message_ = std::move(message);
  return s;
}

Status Status::FromErrno(int err, std::string_view context) {
  std::string msg(context);
  msg += ": ";
  msg += std::strerror(err);
  return Error(CodeForErrno(err), std::move(msg));
}

const char* StatusCodeName(StatusCode code) {
  switch (code) {
    case StatusCode::kOk: return "ok";
    case StatusCode::kNotFound: return "not found";
    case StatusCode::kExists: return "exists";
    case StatusCode::kPermission: return "permission";
    case StatusCode::kNoSpace: return "no space";
    case StatusCode::kIo: return "i/o error";
    case StatusCode::kInvalid: return "invalid";
    case StatusCode::kTooLarge: return "too large";
  }
  return "unknown";
}

std::string Status::ToString() const {
  if (ok()) return "ok";
  return std::string(StatusCodeName(code_)) + ": " + message_;
}

FileSystem* RealFileSystem() {
  static PosixFileSystem fs;
  return &fs;
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

Status ReadSmallFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out) {
  out.clear();
  std::unique_ptr<File> f;
  Status s = RealFileSystem()->Open(path, OpenMode::kReadOnly, f);
  if (!s.ok()) return s;
  // One byte more than allowed tells a file that is too long from one that fits exactly.
  out.resize(max_bytes + 1);
  size_t got = 0;
  s = f->ReadAt(0, out.data(), out.size(), &got);
  f->Close();
  if (!s.ok()) {
    out.clear();
    return s;
  }
  if (got > max_bytes) {
    out.resize(max_bytes);
    return Status::Error(StatusCode::kTooLarge,
                         path + ": longer than " + std::to_string(max_bytes) + " bytes");
  }
  out.resize(got);
  return Status::Ok();
}

Status WriteSmallFile(const std::string& path, std::span<const uint8_t> bytes, bool create_mode_0600) {
  if (path.empty()) return Status::Error(StatusCode::kInvalid, "write: empty path");
  int flags = O_WRONLY | O_NOFOLLOW | (create_mode_0600 ? O_CREAT : 0);
  int fd = OpenFd(path, flags, 0600);
  if (fd < 0) return Status::FromErrno(errno, "open " + path);
  PosixFile f(fd, path);
  size_t done = 0;
  Status s = f.WriteAt(0, bytes.data(), bytes.size(), &done);
  if (s.ok()) s = f.Sync();
  Status c = f.Close();
  return s.ok() ? c : s;
}

Status RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return Status::FromErrno(errno, "remove " + path);
  return Status::Ok();
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Status MakeDirectories(const std::string& path) {
  if (path.empty()) return Status::Error(StatusCode::kInvalid, "make directory: empty path");
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    return Status::FromErrno(errno, "make directory " + part);
  }
  if (!DirectoryExists(path)) return Status::Error(StatusCode::kExists, path + ": exists and is not a directory");
  return Status::Ok();
}

Status MakeTempDirectory(const std::string& prefix, std::string& out) {
  out.clear();
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) return Status::FromErrno(errno, "make directory " + tmpl);
  out = buf.data();
  return Status::Ok();
}

Status RemoveDirectoryTree(const std::string& dir) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (ec) return Status::FromErrno(ec.value(), "remove " + dir);
  return Status::Ok();
}

uint64_t SyncCount() { return g_sync_count.load(std::memory_order_relaxed); }

}  // namespace platform

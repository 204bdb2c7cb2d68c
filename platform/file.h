// Files on disk: the one place that calls POSIX for file input and output. A narrow File
// (positioned reads and writes, size, data sync, truncate, close), a small Status that converts
// errno in one place, and a FileSystem seam that tests wrap or replace (see file_fault.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class StatusCode {
  kOk = 0,
  kNotFound,    // no such file or directory
  kExists,      // the name is already taken
  kPermission,  // access refused, or a symbolic link where none is followed
  kNoSpace,     // the disk or the quota is full
  kIo,          // any other failure of the operating system (or an injected fault)
  kInvalid,     // a bad argument: empty path, offset out of range
  kTooLarge,    // a file longer than the caller allows
};

// The outcome of a file operation: a code and a message naming the file and the step.
class Status {
 public:
  Status() = default;  // success
  static Status Ok() { return Status(); }
  static Status Error(StatusCode code, std::string message);
  // The single conversion of an errno value: "context: strerror text".
  static Status FromErrno(int err, std::string_view context);

  bool ok() const { return code_ == StatusCode::kOk; }
  StatusCode code() const { return code_; }
  const std::string& message() const { return message_; }
  std::string ToString() const;  // "ok" or "<code name>: <message>"

 private:
  StatusCode code_ = StatusCode::kOk;
  std::string message_;
};

const char* StatusCodeName(StatusCode code);

enum class OpenMode { kReadOnly, kReadWrite };

// An open file. Transfers are whole calls: a read returns fewer bytes than asked only at the
// end of the file; a write returns fewer bytes than given only together with an error status
// (or, from a fault injector, a deliberate short write with an ok status).
class File {
 public:
  virtual ~File() = default;
  virtual Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* done) = 0;
  virtual Status WriteAt(uint64_t offset, const void* buf, size_t n, size_t* done) = 0;
  virtual Status Size(uint64_t* size) = 0;
  // Makes every completed write durable (fdatasync: the data and the file length).
  virtual Status Sync() = 0;
  virtual Status Truncate(uint64_t size) = 0;
  // Closes the file; later calls fail. The destructor closes a file that is still open.
  virtual Status Close() = 0;
};

// Where files come from. The real one calls POSIX; tests pass an in-memory one or a
// fault-injecting wrapper.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file.
  virtual Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) = 0;
  // Creates a new file for reading and writing, owner-only (0600); fails with kExists when the
  // name is taken, also by a symbolic link, which is never followed.
  virtual Status Create(const std::string& path, std::unique_ptr<File>& out) = 0;
  // Whether anything (file, directory, link, even a dangling one) has that name.
  virtual bool Exists(const std::string& path) = 0;
  // Makes the directory's entries durable (the names of newly created files).
  virtual Status SyncDir(const std::string& dir) = 0;
};

// The file system of the operating system. Lives for the whole run.
FileSystem* RealFileSystem();

// Forwards every call to a target; a test double overrides the calls it cares about.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem* target) : target_(target) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>& out) override {
    return target_->Open(path, mode, out);
  }
  Status Create(const std::string& path, std::unique_ptr<File>& out) override {
    return target_->Create(path, out);
  }
  bool Exists(const std::string& path) override { return target_->Exists(path); }
  Status SyncDir(const std::string& dir) override { return target_->SyncDir(dir); }
  FileSystem* target() const { return target_; }

 private:
  FileSystem* target_;
};

// Whether anything has that name on the real file system (a dangling link counts).
bool FileExists(const std::string& path);

// Reads a whole small file into out. A file longer than max_bytes gives kTooLarge, with its
// first max_bytes bytes in out.
Status ReadSmallFile(const std::string& path, size_t max_bytes, std::vector<uint8_t>& out);

// Writes bytes at the start of a file in place, without truncating it and without following a
// symbolic link, then syncs it. A missing file is created owner-only (0600) when
// create_mode_0600 is true, and is an error (kNotFound) otherwise.
Status WriteSmallFile(const std::string& path, std::span<const uint8_t> bytes, bool create_mode_0600);

// Removes a file (not a directory). A missing file is kNotFound.
Status RemoveFile(const std::string& path);

// Creates a directory and any missing parents, each new one owner-only (0700). An existing
// directory is fine; an existing file of that name is kExists.
Status MakeDirectories(const std::string& path);

// Whether path names a directory (following links).
bool DirectoryExists(const std::string& path);

// Creates a new private directory (0700) under $TMPDIR or /tmp, for tests and tools; out is its
// path. RemoveDirectoryTree removes it again with everything in it.
Status MakeTempDirectory(const std::string& prefix, std::string& out);
Status RemoveDirectoryTree(const std::string& dir);

// The number of data syncs made through the real file system since the program started
// (benchmarks report it per operation).
uint64_t SyncCount();

}  // namespace platform

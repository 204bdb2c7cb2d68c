// Printer ports: where printed bytes go. PRN and LPT1..LPT3 stand for the targets named by
// TXLPT1..TXLPT3 (a device or file path, or "|command" for a pipe; unset: a pipe to
// "lp -o raw"); a print file opened by the caller; and, for tests, ports that swallow or
// record the bytes.
//
// A port is write-only. Invariants every port keeps:
//   1. Write sends all n bytes or returns an error; after an error every later Write fails.
//   2. Close ends the output and reports what Write could not: a pipe's command that is
//      missing, ended by a signal or exited with a status other than 0 is an error of Close.
//   3. Nothing a port does raises SIGPIPE in this process: a pipe whose reader has gone
//      gives an error from Write.
//   4. Opening never creates a file: a device or file path must exist already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace platform {

inline constexpr int kPrinterPorts = 3;  // LPT1..LPT3
inline constexpr char kDefaultPrinterTarget[] = "|lp -o raw";

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual Status Write(const void* data, size_t n) = 0;
  // Later calls return the first result again.
  virtual Status Close() = 0;
  // What the port writes to, for messages: "LPT1 (|lp -o raw)", a file's path.
  virtual const std::string& Name() const = 0;
};

// 0 for "PRN" and "LPT1", 1 for "LPT2", 2 for "LPT3", letter case ignored; -1 otherwise.
int PrinterPortNumber(std::string_view name);
// "LPT1".."LPT3" for the ports 0..2.
std::string PrinterPortName(int port);
// The target of port 0..2: TXLPTn when it is set and not empty, else kDefaultPrinterTarget.
std::string PrinterTarget(int port);

// Opens port 0..2 at its target.
Status OpenPrinterPort(int port, std::unique_ptr<PrinterPort>& out);
// Opens a target: "|command" runs the command through /bin/sh in a process group of its own
// (so Ctrl-C at the terminal does not reach it), its standard input the port, its output and
// messages kept for the error of Close; a simple command word not found along PATH is refused
// here already. Any other target is the path of an existing device or file, written at its
// end. label names the port in messages ("LPT1").
Status OpenPrinterTarget(const std::string& label, const std::string& target,
                         std::unique_ptr<PrinterPort>& out);

// Opens a print file the user named: overwritten, or appended to; created owner-only (0600)
// when missing. Refuses an empty or too long name, a directory, a symbolic link (never
// followed), and anything that is not a regular file (a device, a FIFO) without touching
// it. The port is named by the path.
Status OpenPrintFile(const std::string& path, bool append, std::unique_ptr<PrinterPort>& out);
// What OpenPrintFile would refuse, found without opening or creating anything: an empty or
// too long name, a symbolic link, a directory, anything else that is not a regular file.
// *exists tells whether a regular file of that name is there.
Status CheckPrintFileName(const std::string& path, bool* exists);

// A port over a file the caller opened (a print file, overwritten or appended): the bytes go
// to the file from offset on; a short write is an error; Close closes the file.
std::unique_ptr<PrinterPort> FilePort(std::unique_ptr<File> file, uint64_t offset, std::string name);

// The "no printer" port: accepts and drops everything.
std::unique_ptr<PrinterPort> NullPrinterPort();

// A port that appends what it is sent to a string the caller keeps; for tests. It can be made
// to fail: writes past fail_after bytes in all fail with kNoSpace (the bytes that fit are
// kept), and Close fails when fail_close is set.
class MemoryPrinterPort final : public PrinterPort {
 public:
  explicit MemoryPrinterPort(std::string* sink, std::string name = "memory");
  Status Write(const void* data, size_t n) override;
  Status Close() override;
  const std::string& Name() const override { return name_; }

  size_t fail_after = SIZE_MAX;
  bool fail_close = false;
  int writes = 0;  // calls of Write that reached the port

 private:
  std::string* sink_;
  std::string name_;
  bool failed_ = false;
  bool closed_ = false;
};

}  // namespace platform

// The output channel of graform: the bytes of the printer codes (or of the debug log) go
// through a buffer to a printer port or a file. The first failed write is kept; later bytes
// are dropped, and the owner asks for the failure at its flush points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace graform {

class Output {
 public:
  // is_file: the port writes a file, whose flush at the end of each band is checked for a
  // full disk.
  Output(std::unique_ptr<platform::PrinterPort> port, bool is_file);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void PutByte(uint8_t b) {
    buffer_.push_back(static_cast<char>(b));
    if (buffer_.size() >= kFlushSize) Flush();
  }
  void PutBytes(const void* data, size_t n);
  void PutText(std::string_view text) { PutBytes(text.data(), text.size()); }

  // Sends the buffer to the port. False once any write has failed.
  bool Flush();
  // Flushes and closes the port; false when a write or the close failed.
  bool Close();
  const platform::Status& status() const { return status_; }
  bool is_file() const { return is_file_; }
  const std::string& name() const;
  uint64_t bytes() const { return sent_ + buffer_.size(); }

 private:
  static constexpr size_t kFlushSize = 1 << 16;
  std::unique_ptr<platform::PrinterPort> port_;
  bool is_file_;
  bool closed_ = false;
  std::string buffer_;
  uint64_t sent_ = 0;
  platform::Status status_;
};

}  // namespace graform

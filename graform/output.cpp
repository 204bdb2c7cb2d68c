// The buffered output channel; see output.h.
#include "graform/output.h"

namespace graform {

// Collects bytes in memory and hands them to the port in blocks; a null port is replaced by the
// null printer port. The first error stays in status_ and stops further writes.
Output::Output(std::unique_ptr<platform::PrinterPort> port, bool is_file)
    : port_(port ? std::move(port) : platform::NullPrinterPort()), is_file_(is_file) {
  buffer_.reserve(kFlushSize + 4096);
}

Output::~Output() {
  if (!closed_) Close();
}

void Output::PutBytes(const void* data, size_t n) {
  buffer_.append(static_cast<const char*>(data), n);
  if (buffer_.size() >= kFlushSize) Flush();
}

bool Output::Flush() {
  if (!buffer_.empty()) {
    if (status_.ok()) {
      status_ = port_->Write(buffer_.data(), buffer_.size());
      if (status_.ok()) sent_ += buffer_.size();
    }
    // Unsent bytes are dropped after an error too, so the buffer can't grow without end.
    buffer_.clear();
  }
  return status_.ok();
}

bool Output::Close() {
  if (closed_) return status_.ok();
  Flush();
  closed_ = true;
  platform::Status closed = port_->Close();
  // An earlier write error outranks the result of closing.
  if (status_.ok()) status_ = closed;
  return status_.ok();
}

const std::string& Output::name() const { return port_->Name(); }

}  // namespace graform

// Arbitrary bytes read as a laser forms file (the first byte chooses the overlay 0..2): reading
// always ends, and an overlay it accepts has exactly the length the file states, within the
// bound on overlays and what the bytes after the length could code.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "print/laser.h"

namespace {

// The input as an open read-only file.
class BytesFile final : public platform::File {
 public:
  BytesFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  platform::Status ReadAt(uint64_t offset, void* buf, size_t n, size_t* done) override {
    *done = 0;
    if (offset >= size_) return platform::Status::Ok();
    *done = static_cast<size_t>(std::min<uint64_t>(n, size_ - offset));
    std::memcpy(buf, data_ + offset, *done);
    return platform::Status::Ok();
  }
  platform::Status WriteAt(uint64_t, const void*, size_t, size_t* done) override {
    *done = 0;
    return platform::Status::Error(platform::StatusCode::kInvalid, "read-only");
  }
  platform::Status Size(uint64_t* size) override {
    *size = size_;
    return platform::Status::Ok();
  }
  platform::Status Sync() override { return platform::Status::Ok(); }
  platform::Status Truncate(uint64_t) override { return platform::Status::Error(platform::StatusCode::kInvalid, "read-only"); }
  platform::Status Close() override { return platform::Status::Ok(); }

 private:
  const uint8_t* data_;
  size_t size_;
};

uint32_t Number(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int index = data[0] % 3;
  const uint8_t* file = data + 1;
  const size_t file_size = size - 1;
  BytesFile f(file, file_size);
  const print::Overlay o = print::ReadOverlayFrom(f, index);
  if (o.status == print::Overlay::Status::kCannotOpen) std::abort();  // the file is open
  if (o.status == print::Overlay::Status::kDamaged) {
    if (o.reason.empty() || !o.bytes.empty()) std::abort();
    return 0;
  }
  const uint32_t offset = Number(file + 4 * index);
  const uint32_t length = Number(file + offset);
  if (o.bytes.size() != length || length > print::kMaxOverlayLength) std::abort();
  if (length > (file_size - offset - 4) * print::kMaxBytesPerCodedByte) std::abort();
  return 0;
}

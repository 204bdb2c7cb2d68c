// Laser overlays of laser.h: the forms file read and checked, its overlay decompressed, and
// the bytes sent ahead of the page's text.
#include "print/laser.h"

#include <algorithm>
#include <memory>

#include "console/boxes.h"
#include "console/services.h"
#include "platform/file.h"
#include "platform/sys.h"
#include "print/lzhuf.h"
#include "print/output.h"

namespace print {
namespace {

constexpr size_t kReadChunk = 4096;
constexpr int kCodeLength = 3;
constexpr size_t kReasonWidth = 70;  // a help box line

// The compressed bytes of one overlay, read from the file in chunks up to its end.
class FileBytes final : public lzhuf::ByteSource {
 public:
  FileBytes(platform::File& file, uint64_t from, uint64_t end) : file_(file), next_(from), end_(end) {}
  int Next() override {
    if (at_ == filled_) {
      if (next_ >= end_ || !error_.ok()) return -1;
      const size_t want = static_cast<size_t>(std::min<uint64_t>(kReadChunk, end_ - next_));
      size_t got = 0;
      error_ = file_.ReadAt(next_, chunk_, want, &got);
      if (!error_.ok() || got == 0) {
        if (error_.ok()) end_ = next_;  // the file grew shorter while it was read
        return -1;
      }
      next_ += got;
      filled_ = got;
      at_ = 0;
    }
    return chunk_[at_++];
  }
  const platform::Status& error() const { return error_; }

 private:
  platform::File& file_;
  uint64_t next_;
  uint64_t end_;
  uint8_t chunk_[kReadChunk];
  size_t filled_ = 0;
  size_t at_ = 0;
  platform::Status error_;
};

// The little-endian 4-byte number at offset; false (with the reason) when the file has no
// four bytes there.
bool ReadNumber(platform::File& file, uint64_t offset, uint64_t size, uint32_t* value, const char* what,
                Overlay& out) {
  uint8_t b[4];
  size_t got = 0;
  if (offset + 4 > size) {
    out.reason = std::string(what) + " lies beyond the end of the file";
    return false;
  }
  const platform::Status st = file.ReadAt(offset, b, 4, &got);
  if (!st.ok() || got != 4) {
    out.reason = st.ok() ? std::string(what) + " lies beyond the end of the file" : st.message();
    return false;
  }
  *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  return true;
}

Overlay Damaged(Overlay&& o) {
  o.status = Overlay::Status::kDamaged;
  o.bytes.clear();
  return std::move(o);
}

}  // namespace

std::string LaserFormSetCode(const store::OptionsRecord& options) {
  std::string code;
  for (int i = 0; i < kCodeLength; ++i) {
    const uint8_t c = options[static_cast<size_t>(store::opt::kLaserCode + i)];
    if (c == 0) break;
    code += static_cast<char>(c);
  }
  // A code that begins with a blank is none; blanks after it are padding.
  if (code.empty() || code[0] == ' ') return "";
  code.erase(code.find_last_not_of(' ') + 1);
  return code;
}

bool LaserMode(const store::OptionsRecord& options, bool irs, bool hand_off) {
  return irs && !hand_off && !LaserFormSetCode(options).empty();
}

std::string LaserFilePath(const char* name, const std::string& code) {
  return console::SearchPath(kLaserFileVariable, std::string(name + 1) + "." + code);
}

Overlay ReadOverlay(const std::string& path, int index, platform::FileSystem* fs) {
  Overlay out;
  // Only a regular file: a FIFO would hang the open, a device would feed the decoder for ever.
  if (!platform::IsRegularFile(path)) {
    out.reason = platform::IsFile(path) ? path + ": not a regular file" : path + ": no such file";
    return out;
  }
  std::unique_ptr<platform::File> file;
  const platform::Status st = (fs ? fs : platform::RealFileSystem())->Open(path, platform::OpenMode::kReadOnly, file);
  if (!st.ok()) {
    out.reason = st.message();
    return out;
  }
  out = ReadOverlayFrom(*file, index);
  file->Close();
  return out;
}

Overlay ReadOverlayFrom(platform::File& file, int index) {
  Overlay out;
  if (index < 0 || index > 9) {
    out.reason = "no overlay " + std::to_string(index);
    return Damaged(std::move(out));
  }
  uint64_t size = 0;
  const platform::Status st = file.Size(&size);
  if (!st.ok()) {
    out.reason = st.message();
    return Damaged(std::move(out));
  }
  const std::string which = "overlay " + std::to_string(index);
  uint32_t offset = 0;
  uint32_t length = 0;
  if (!ReadNumber(file, 4 * static_cast<uint64_t>(index), size, &offset, ("the offset of " + which).c_str(), out) ||
      !ReadNumber(file, offset, size, &length, ("the length of " + which).c_str(), out)) {
    return Damaged(std::move(out));
  }
  // A stated length is refused before anything is decoded when the bytes after it could not
  // hold it, or when it is beyond any overlay.
  const uint64_t coded = size - offset - 4;
  if (length > kMaxOverlayLength || length > coded * kMaxBytesPerCodedByte) {
    out.reason = which + " states " + std::to_string(length) + " bytes, more than its " + std::to_string(coded) +
                 " coded bytes can hold";
    return Damaged(std::move(out));
  }
  FileBytes in(file, static_cast<uint64_t>(offset) + 4, size);
  out.bytes.reserve(length);
  if (lzhuf::Decode(in, length, out.bytes) != lzhuf::DecodeResult::kDone) {
    out.reason = in.error().ok() ? which + " ends before its " + std::to_string(length) + " bytes" : in.error().message();
    return Damaged(std::move(out));
  }
  out.status = Overlay::Status::kRead;
  return out;
}

int SendLaserPage(const char* name) {
  const int index = name[0] - '0';
  const std::string path = LaserFilePath(name, LaserFormSetCode(store::Options()));
  const Overlay o = ReadOverlay(path, index);
  if (o.status == Overlay::Status::kRead) {
    for (uint8_t b : o.bytes) OutChar(b);
    return 1;
  }
  // What is wrong stands in a box above the message, as for a print file that is refused.
  console::HelpBox({o.reason.substr(0, kReasonWidth)}, 3);
  console::MessageBox(o.status == Overlay::Status::kCannotOpen ? "CAN'T OPEN LASER FILE \"" + path + "\""
                                                                : "LASER FILE \"" + path + "\" IS DAMAGED");
  console::CloseHelp();
  return 0;
}

}  // namespace print

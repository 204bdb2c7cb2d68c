// The values file reader; see values_reader.h.
#include "graform/values_reader.h"

namespace graform {

ValuesReader::ValuesReader(std::unique_ptr<platform::File> file) : file_(std::move(file)) {}

ValuesReader::ValuesReader(std::string bytes) : buffer_(std::move(bytes)), at_end_(true) {}

int ValuesReader::NextByte() {
  if (putback_ >= 0) {
    int b = putback_;
    putback_ = -1;
    return b;
  }
  if (at_ == buffer_.size()) {
    if (at_end_ || !file_) return -1;
    buffer_.resize(4096);
    size_t done = 0;
    platform::Status st = file_->ReadAt(offset_, buffer_.data(), buffer_.size(), &done);
    buffer_.resize(st.ok() ? done : 0);
    at_ = 0;
    offset_ += buffer_.size();
    if (!st.ok()) status_ = st;
    if (!st.ok() || done == 0) {
      at_end_ = true;
      return -1;
    }
  }
  return static_cast<uint8_t>(buffer_[at_++]);
}

bool ValuesReader::ReadLine(std::string* line) {
  line->clear();
  if (form_feed_) {
    form_feed_ = false;
    return false;
  }
  for (;;) {
    const int b = NextByte();
    if (b < 0) {
      // The end of the input: the pending line, then the end of the page.
      if (line->empty()) return false;
      form_feed_ = true;
      return true;
    }
    if (b >= 32 && b <= 126) {
      if (line->size() == kValuesLineMax) {
        PutBack(b);  // the first character of the next line
        return true;
      }
      line->push_back(static_cast<char>(b));
    } else if (b == 10) {
      return true;
    } else if (b == 12) {
      if (line->empty()) return false;
      form_feed_ = true;
      return true;
    }
  }
}

}  // namespace graform

// The reader of the values file: the return's Form 1040 text, page after page, one grid line
// at a time. Carriage returns and other control bytes are ignored, a line feed ends a line,
// a form feed ends the page (at once when no character of a line is pending, else after that
// line). The end of the file ends the page as a form feed would, on every later read too, so
// a file cut short never keeps the reader waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/file.h"

namespace graform {

inline constexpr size_t kValuesLineMax = 319;

class ValuesReader {
 public:
  // Over the bytes of a file opened for reading.
  explicit ValuesReader(std::unique_ptr<platform::File> file);
  // Over bytes in memory (tests, benchmarks).
  explicit ValuesReader(std::string bytes);

  // Reads the next line into line. False: the page has ended (line is then empty).
  bool ReadLine(std::string* line);

  // The read failure that ended the input early; ok while none happened.
  const platform::Status& status() const { return status_; }

 private:
  int NextByte();  // -1 at the end of the input or after a read failure
  void PutBack(int b) { putback_ = b; }

  std::unique_ptr<platform::File> file_;
  std::string buffer_;
  size_t at_ = 0;
  uint64_t offset_ = 0;  // of the file, after the buffer
  bool at_end_ = false;
  int putback_ = -1;
  bool form_feed_ = false;  // remembered from the line it ended, kept from page to page
  platform::Status status_;
};

}  // namespace graform

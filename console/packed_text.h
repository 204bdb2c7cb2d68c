// Packed screen text: the bit stream of 7-bit characters and 9-bit positioning codes in
// which every screen's fixed text is stored, its bounds-safe decoder (runs of text at
// screen positions) and its encoder (a drawn layout to the most compact stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The stream, read most significant bit first from consecutive bytes:
//   7 bits = 127        end of the text
//   7 bits = 32..126    that character, appended to the current run
//   7 bits = c, 0..31   2 more bits b follow; the code is (c + 32) * 4 + b, 128..255:
//     128..207  column code - 128 on the current row; directly after a row code this
//               column also becomes the left margin
//     208..231  row code - 208 (0..23), column := left margin
//     232..255  code - 231 periods appended to the current run
// A run is written at the cursor when the next positioning code or the end code comes.
// Decoding starts at column 0, row 0, margin 0, with the row-code flag off.
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr int kPackedEnd = 127;
inline constexpr int kPackedColumnBase = 128;  // column codes 128..207
inline constexpr int kPackedRowBase = 208;     // row codes 208..231
inline constexpr int kPackedPeriodBase = 231;  // period codes 232..255 give 1..24 periods
inline constexpr int kPackedMaxPeriods = 24;
inline constexpr int kPackedRows = 24;         // rows a row code can reach: 0..23

// How a decode ended. Every status other than kEnd means a malformed stream; decoding
// stopped at the fault, and the runs before it have been delivered.
enum class PackedStatus {
  kEnd,        // the end code was read
  kTruncated,  // the buffer ended before the end code
  kOffScreen,  // a run would pass column 79 (a run is at most one screen line)
};

struct PackedResult {
  PackedStatus status = PackedStatus::kEnd;
  size_t bits_read = 0;  // bits consumed, up to and including the code that ended it
};

// Receives one run: text (1..80 characters, each 32..126) at (column, row); the run
// always lies inside the 80 x 25 screen: column + text.size() <= 80, row <= 23.
using PackedRunSink = void (*)(void* context, int column, int row, std::string_view text);

// Decodes data[0 .. size) and hands every non-empty run to sink. Reads never pass the
// buffer: a code whose bits reach past its end stops the decode with kTruncated.
PackedResult DecodePackedText(const uint8_t* data, size_t size, PackedRunSink sink,
                              void* context);

struct TextRun {
  int column = 0;
  int row = 0;
  std::string text;
  bool operator==(const TextRun&) const = default;
};

// The same decode, collecting the runs.
PackedResult DecodePackedRuns(const uint8_t* data, size_t size, std::vector<TextRun>& runs);

// Writes codes MSB first; the last byte is filled up with zero bits.
class PackedBitWriter {
 public:
  void PutBits(unsigned value, int count);  // count 1..16, low bits of value
  void PutChar(char c) { PutBits(static_cast<unsigned char>(c) & 0x7F, 7); }
  // A code 128..255 is stored as 7 bits code / 4 - 32 (0..31) and 2 bits code % 4, which
  // is the 9-bit value code - 128.
  void PutCode(int code) { PutBits(static_cast<unsigned>(code - kPackedColumnBase), 9); }
  void PutEnd() { PutBits(kPackedEnd, 7); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  size_t bit_count() const { return bits_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bits_ = 0;
};

// Why a layout cannot be packed, and where.
struct PackedEncodeError {
  int row = -1;
  int column = -1;
  std::string message;
};

// Packs a drawn layout: rows[r] is screen row r (blank = background), at most 24 rows
// (row codes reach rows 0..23), each at most 80 characters of 32..126. Blanks are not
// stored where a column code is cheaper; 2 or more periods become period codes; the left
// margin is chosen so that rows starting at it need only a row code. Decoding the result
// writes exactly the non-blank cells of the layout (and possibly single blanks between
// them). Returns false with error filled when the layout cannot be packed.
bool EncodePackedText(std::span<const std::string> rows, std::vector<uint8_t>& out,
                      PackedEncodeError& error);

}  // namespace console

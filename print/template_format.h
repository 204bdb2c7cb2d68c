// The compiled form of a print template and the areas its fields name: shared by the
// template compiler (tools/templc), which writes it, and the interpreter (print/template.cpp),
// which reads it. This header depends on nothing else, so the compiler builds without the
// program's libraries.
//
// Byte layout of a template:
//   lines   each a sequence of codes ended by a NUL byte; a NUL alone is an empty line
//   end     the byte 127 where the next line would begin
//   table   for each section after the first, the offset of its first line from byte 0,
//           16-bit little-endian; then a zero word. Section 0 starts at offset 0.
//
// Codes (an operand byte holds its number plus 32):
//   '$' n c1..cn   form text          '#' n c1..cn  the current picture (first '-' works as '>')
//   ' ' n          n blanks           '+' k         the next field's offset or slot + 64 * k
//   '*' n          n asterisks        '@'           the next numeric field prints also when 0
//   '.' n          n dots             '|'           this line ends its section
//   a..z len off   text field: len characters of the area from off
//   A..Z idx       numeric field: slot idx of the area, through the current picture
// Form text, blanks, asterisks and dots print only on a proof page; on an IRS page the
// column moves by as much, so every field keeps its column.
//
// Invariants (the compiler guarantees them; the interpreter relies on none of them and
// never writes past its line or reads past a template or an area):
//   1. Every byte before the end byte is NUL or printable (32..126).
//   2. A line places at most kTemplateLineChars columns.
//   3. A field lies inside its area: off + len <= size for text, idx < size for numbers.
//   4. Each section but the last ends with a line that holds '|'; the last ends at the end
//      byte. No section is empty.
//   5. The table has one entry for each section after the first, ascending, each the
//      offset of a line's first byte.
//   6. The whole template is shorter than 65536 bytes, so that its offsets fit the table.
#pragma once

#include <cstdint>

namespace print::tf {

inline constexpr uint8_t kEndOfLine = 0;
inline constexpr uint8_t kEndOfTemplate = 127;
inline constexpr uint8_t kOperandBias = 32;
inline constexpr int kMaxOperand = 126 - kOperandBias;  // the largest number a printable byte holds
inline constexpr int kBlockSize = 64;                   // what one step of '+' adds
inline constexpr int kTemplateLineChars = 80;
inline constexpr int kMaxTemplateBytes = 65535;

inline constexpr char kText = '$';
inline constexpr char kBlanks = ' ';
inline constexpr char kStars = '*';
inline constexpr char kDots = '.';
inline constexpr char kPicture = '#';
inline constexpr char kBlock = '+';
inline constexpr char kPrintZero = '@';
inline constexpr char kSectionEnd = '|';

// Offsets and sizes inside the program's buffers that the areas start at and span.
inline constexpr int kSharedTextOffset = 412;  // "b": the calculation's shared text
inline constexpr int kSummarySlot = 10;        // "B": Summary

// One area a template letter names: text characters or numeric slots.
struct TemplateArea {
  char letter;
  bool numeric;
  int size;          // characters, or slots
  const char* what;  // for messages
};

inline constexpr TemplateArea kTemplateAreas[] = {
    {'a', false, 512, "taxpayer record text"},
    {'A', true, 310, "taxpayer record numbers"},
    {'b', false, 512 - kSharedTextOffset, "calculation's shared text"},
    {'B', true, 310 - kSummarySlot, "Summary amounts"},
    {'d', false, 175, "preparer text"},
    {'D', true, 4, "preparer numbers"},
    {'f', false, 768, "screen buffer text"},
    {'F', true, 130, "screen buffer numbers"},
    {'g', false, 768, "second buffer text"},
    {'G', true, 130, "second buffer numbers"},
    {'h', false, 768, "third buffer text"},
    {'H', true, 130, "third buffer numbers"},
    {'n', false, 80, "heading"},
    {'w', false, 200, "work text"},
    {'W', true, 128, "work numbers"},
};

// The area of a letter, or null for a letter that names none.
constexpr const TemplateArea* FindArea(char letter) {
  for (const TemplateArea& a : kTemplateAreas) {
    if (a.letter == letter) return &a;
  }
  return nullptr;
}

constexpr bool IsTextFieldCode(uint8_t c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsNumericFieldCode(uint8_t c) { return c >= 'A' && c <= 'Z'; }

}  // namespace print::tf

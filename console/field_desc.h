// FieldDesc: the 6-byte descriptor of one data-entry field (position, width, area index,
// entry class, type, flags), its byte-by-byte encoding and decoding, and the one-way
// masking of the entry class that making a field current applies to the table itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// Layout, word A = bytes 0..1 and word B = bytes 2..3, each little-endian:
//   A bits 0..6    column (0..127; screens use 0..79)
//   A bits 7..11   row (0..31; screens use 3..22)
//   A bits 12..15  special-field number (0 = ordinary, 1..15 = the handler takes part)
//   byte 2 bits 0..6  width (1..127)
//   B bits 7..15   area index (0..511): numeric element index, or string byte from 1
//   byte 4 bits 0..1  entry class: bit 0 entry field; bit 1 entry field only while the
//                     entry-class mask includes bit 1
//   byte 4 bit 2   upper case
//   byte 4 bits 3..7  type (0..31)
//   byte 5 bit 0   entry required; bits 1..7 are 0
inline constexpr size_t kFieldDescSize = 6;
inline constexpr uint8_t kEntryClassMask = 1;  // this program never enables class bit 1

// Field types the screens use; any other type is shown and entered as text.
inline constexpr int kTypeText = 0;
inline constexpr int kTypeAmount = 1;      // whole number, picture "###,###,##0-"
// A real date, kept as "MM/DD/YY", or as "MMDDYY" in a field narrower than 8; an all-blank
// entry clears it.
inline constexpr int kTypeDate = 2;
inline constexpr int kTypeDateOrText = 3;  // a date as type 2, or a text stored as typed
inline constexpr int kTypeMonths = 4;      // a count of months 0..12, kept right-aligned
inline constexpr int kTypeSsn = 5;         // nine digits, kept as "123-45-6789"
inline constexpr int kTypeCheck = 7;       // "X" or blank
inline constexpr int kTypeYesNo = 8;       // "Y", "N" or blank
inline constexpr int kTypeTaxpayerOrSpouse = 9;  // "T", "S" or blank
inline constexpr int kTypeNumber = 10;     // whole number; 10 + d holds the value * 10^d
inline constexpr int kTypeCents = 12;

struct FieldDesc {
  int column = 0;       // 0..127
  int row = 0;          // 0..31
  int special = 0;      // 0..15
  int width = 0;        // 0..127
  int area = 0;         // 0..511
  int entry_class = 0;  // 0..3
  bool upper_case = false;
  int type = 0;         // 0..31
  bool entry_required = false;
  bool operator==(const FieldDesc&) const = default;
};

// True for the numeric types 1 and 10..19, whose area index is an element of the numeric
// area; every other type's area index is a byte position (from 1) in the string area.
bool IsNumericType(int type);

// True when every member fits its bits.
bool FieldDescFits(const FieldDesc& d);

// Writes the 6 bytes; returns false and writes nothing when a member does not fit.
bool EncodeFieldDesc(const FieldDesc& d, uint8_t* out);

// Reads the 6 bytes as stored (bits 1..7 of byte 5 are ignored).
FieldDesc DecodeFieldDesc(const uint8_t* in);

// Whether typed letters are turned to upper case: the flag, forced on for types 7, 8, 9.
bool TakesUpperCase(const FieldDesc& d);

// The masking step of making a field current, applied to the stored descriptor:
// byte 4 := byte 4 AND (mask OR FCh). Returns the entry class after masking. With the
// mask of 1 a class-2 field is displayed but never entered for the rest of the run.
int MaskEntryClass(uint8_t* desc, uint8_t mask = kEntryClassMask);

}  // namespace console

// The compiled screens: for each of the 116 entries of the screen table, in table order,
// its packed text block, its field descriptors and its menu line, built from screens/*.scr.
#pragma once

#include <cstddef>
#include <cstdint>

namespace screens {

constexpr int kScreenCount = 116;

// Text block: byte 0 = number of fields; bytes 1..6 = the screen id (5 characters
// blank-padded, then a blank); byte 7 = NUL; from byte 8 the packed screen text.
inline constexpr size_t kTextBlockFieldCount = 0;
inline constexpr size_t kTextBlockScreenId = 1;
inline constexpr size_t kScreenIdSize = 6;
inline constexpr size_t kPackedTextOffset = 8;

// Menu line: byte 0 = kind letter, byte 1 = selector group letter, bytes 2..6 = screen
// code blank-padded, from byte 7 the title (NUL-terminated, at most 35 characters).
inline constexpr size_t kMenuCode = 2;
inline constexpr size_t kMenuCodeSize = 5;
inline constexpr size_t kMenuTitle = 7;

struct CompiledScreen {
  const uint8_t* text_block;
  size_t text_block_size;
  uint8_t* field_table;  // 6 bytes per field, mutable because decoding masks the entry
                         // class; nullptr for a screen without fields
  const char* menu_line;
};

extern const CompiledScreen kScreens[kScreenCount];

}  // namespace screens

// The screen compiler's output: each parsed screen packed into its text block, field
// table and menu line, and the generated C++ sources (the screen data, the header of screen
// identities, the layouts that the decoder test compares against, and one header of named
// area indexes per source).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/screenc/screen_source.h"

namespace screenc {

struct PackedScreen {
  std::vector<uint8_t> text_block;  // field count, screen id (6), NUL, packed text
  std::vector<uint8_t> fields;      // 6 bytes per field
  std::string menu_line;            // kind, group, code padded to 5, title
};

bool PackScreen(const ScreenSpec& s, PackedScreen& out, Diagnostic& error);

struct GeneratedFile {
  std::string name;  // file name inside the output directory
  std::string text;
};

// Everything the screens library and its test are built from. screens must hold all 116
// entries in table order (CheckScreenSet). sources are the source files, as named in the
// banners.
bool EmitAll(const std::vector<ScreenSpec>& screens, const std::vector<std::string>& sources,
             std::vector<GeneratedFile>& out, Diagnostic& error);

// "first_name" -> "kFirstName".
std::string ConstantName(const std::string& field_name);

// The named index of a screen-table entry, from its menu code: "W2" -> "kScreenW2".
std::string ScreenConstantName(const std::string& code);

}  // namespace screenc

// The painter of a screen's fixed text: clears the screen, writes the version label and the
// rule, decodes the packed text in the screen colour and, with a return selected, the
// return line on row 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace console {

inline constexpr char kVersionLabel[] = "1991 s1.2";

void PaintScreen(const uint8_t* packed, size_t size);

// Supplies the text of the return line ("" when no return is selected); set by the shell.
void SetReturnLineSource(std::string (*source)());

}  // namespace console

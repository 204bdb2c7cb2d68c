// Number pictures: a 32-bit value formatted through a picture of "#", "0", ",", "$", "-",
// ")" and ">" characters, worked from the right, with an overflow flag when digits are left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace console {

// Returns the formatted text (as long as the picture); *overflow (if given) is set when the
// digits did not fit.
std::string FormatPicture(std::string_view picture, int32_t value, bool* overflow = nullptr);

}  // namespace console

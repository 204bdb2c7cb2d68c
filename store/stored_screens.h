// Which screen ids a stored instance can carry: the data-entry screens of the screen table,
// with a selector letter exactly where the screen's group keeps several instances per return,
// the complete calculation's remarks, and the order blank (kept under reference number 0).
// The check and the repair use it to tell a storage key the program writes from a damaged one.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// Empty when id6 (5 characters of the form, then the selector letter) is the screen id of a
// stored screen with a letter its group allows, under a reference number it is kept under
// (the order blank under 0, the screens of a return under 1..99999); otherwise what is wrong.
std::string ScreenIdFault(const std::string& id6, int32_t reference);

}  // namespace store

// The page stream of both Form 1040 pages, compiled by tools/pagec from graform/layout/*.lay
// into the build tree (graform/page_stream.cpp there).
#pragma once

#include <cstddef>
#include <cstdint>

namespace graform {

extern const uint8_t kPageStream[];
extern const size_t kPageStreamSize;

}  // namespace graform

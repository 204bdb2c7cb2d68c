// The stream compiler: checks the placed pages against what the printer's page interpreter
// can draw and encodes them as the page stream (BEGP, moves, fonts, characters, rules, ENDP,
// and ENDF after the last page), and writes that stream as C++ data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/pagec/layout.h"

namespace pagec {

// The stream's command bytes.
inline constexpr uint8_t kBegp = 0x80;
inline constexpr uint8_t kEndp = 0x81;
inline constexpr uint8_t kEndf = 0x82;
inline constexpr uint8_t kFont = 0x84;
inline constexpr uint8_t kRule = 0x85;
inline constexpr uint8_t kHpos = 0x86;
inline constexpr uint8_t kVpos = 0x87;
inline constexpr uint8_t kVdelZero = 0xA2;  // VDEL d is the byte 0xA2 + d, d from -2 to +45: V := V - d
inline constexpr uint8_t kHdelZero = 0xD2;  // HDEL d is the byte 0xD2 + d, d from -2 to +45
inline constexpr int kDelMin = -2;
inline constexpr int kDelMax = 45;
inline constexpr int kMaxRuleHeight = 255;

// After a move down to V the band window holds at least the rows V - 108 .. V + 227, so
// nothing drawn afterwards may reach above the lowest V of the page plus this.
inline constexpr int kWindowAbove = 227;
inline constexpr int kWindowBelow = 108;

// Checks every page and appends its commands; `file` names the source in a fault.
bool CompilePages(const std::string& file, const std::vector<LayoutPage>& pages,
                  const FontMetrics& metrics, std::vector<uint8_t>& stream, Diagnostic& error);

// The stream as the C++ source of graform::kPageStream and graform::kPageStreamSize.
std::string StreamSource(const std::vector<uint8_t>& stream, const std::vector<std::string>& sources);

}  // namespace pagec

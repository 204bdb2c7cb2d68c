// The options file; see options.h.
#include "store/options.h"

#include <cerrno>
#include <cstring>

#include "console/services.h"
#include "console/video.h"
#include "platform/file.h"
#include "platform/sys.h"
#include "store/file_fatal.h"

namespace store {
namespace {

constexpr size_t kKeySize = 19;
// The built-in installation key; TXOPTKEY replaces it for an installation of its own.
constexpr uint8_t kBuiltInKey[kKeySize] = {'T', 'a', 'x', 'D', 'e', 's', 'k', '1', '9', '9',
                                           '1', 'O', 'p', 't', 'i', 'o', 'n', 's', '!'};
uint8_t g_key[kKeySize];
bool g_key_loaded = false;
OptionsRecord g_options{};

void EnsureKey() {
  if (g_key_loaded) return;
  std::string ignored;
  if (!LoadOptionsKey(&ignored)) std::memcpy(g_key, kBuiltInKey, kKeySize);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void Put(OptionsRecord& r, int offset, const char* text, int width) {
  size_t len = std::strlen(text);
  for (int i = 0; i < width; ++i) r[offset + i] = i < static_cast<int>(len) ? static_cast<uint8_t>(text[i]) : ' ';
}

}  // namespace

OptionsRecord& Options() { return g_options; }

bool LoadOptionsKey(std::string* error) {
  g_key_loaded = true;
  std::memcpy(g_key, kBuiltInKey, kKeySize);
  const char* hex = platform::GetEnv("TXOPTKEY");
  if (!hex || !*hex) return true;
  if (std::strlen(hex) != kKeySize * 2) {
    *error = "TXOPTKEY must be 38 hexadecimal digits";
    return false;
  }
  uint8_t key[kKeySize];
  for (size_t i = 0; i < kKeySize; ++i) {
    int hi = HexValue(hex[2 * i]), lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      *error = "TXOPTKEY must be 38 hexadecimal digits";
      return false;
    }
    key[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  std::memcpy(g_key, key, kKeySize);
  return true;
}

void ScrambleOptions(uint8_t* buf, size_t n, bool writing) {
  EnsureKey();
  uint8_t x = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t p = i / 17, r = 1 + i % 17;
    uint8_t k = static_cast<uint8_t>(g_key[p % kKeySize] ^ g_key[r % kKeySize]);
    uint8_t stored = buf[i];
    if (writing) {
      uint8_t plain = stored;
      buf[i] = static_cast<uint8_t>(x ^ k ^ plain);
      x = plain;
    } else {
      uint8_t plain = static_cast<uint8_t>(x ^ k ^ stored);
      buf[i] = plain;
      x = plain;
    }
  }
}

OptionsRecord DefaultOptions() {
  OptionsRecord r{};
  r[opt::kFormFeed] = 1;
  r[opt::kPrinterPort] = '1';
  // Colour set: light text on blue, black-on-cyan computed fields, black-on-grey entry
  // fields (so that an empty field shows where it is), red message boxes. The monochrome
  // set is the plain one of the colour table.
  static const uint8_t kColourSet[15] = {0x17, 0x1F, 0x30, 0x3F, 0x70, 0x7F, 0x30, 0x4F,
                                         0x30, 0x1F, 0x4F, 0x4E, 0x07, 0x00, 0x00};
  std::memcpy(&r[opt::kColourSet], kColourSet, 15);
  std::memcpy(&r[opt::kMonoSet], console::kDefaultColours, console::kColourCount);
  r[opt::kMonoSet + 14] = 0;
  r[opt::kVideoMethod] = '1';
  r[opt::kColourChoice] = '1';
  Put(r, opt::kUnderlineOn, "", opt::kControlLength);
  Put(r, opt::kUnderlineOff, "", opt::kControlLength);
  Put(r, opt::kBoldOn, "", opt::kControlLength);
  Put(r, opt::kBoldOff, "", opt::kControlLength);
  Put(r, opt::kLaserCode, "", 4);
  std::memcpy(&r[opt::kFormatId], kOptionsFormatId, 8);
  Put(r, opt::kPrinterName, "Generic (no control codes)", opt::kPrinterNameLength);
  return r;
}

std::vector<uint8_t> EncodeDefaultOptionsFile() {
  OptionsRecord r = DefaultOptions();
  std::vector<uint8_t> bytes(r.begin(), r.begin() + kOptionsSize);
  ScrambleOptions(bytes.data(), bytes.size(), true);
  return bytes;
}

bool DecodeOptionsFile(const std::vector<uint8_t>& bytes, OptionsRecord* out) {
  if (bytes.size() != kOptionsSize) return false;
  OptionsRecord r{};
  std::memcpy(r.data(), bytes.data(), kOptionsSize);
  ScrambleOptions(r.data(), kOptionsSize, false);
  if (std::memcmp(&r[opt::kFormatId], kOptionsFormatId, 8) != 0) return false;
  *out = r;
  return true;
}

void ReadOptions() {
  std::string path = console::SearchPath("TXPATH", kOptionsFileName);
  std::vector<uint8_t> bytes;
  errno = 0;
  platform::Status st = platform::ReadSmallFile(path, kOptionsSize + 1, bytes);
  int err = errno;
  if (!st.ok() && st.code() != platform::StatusCode::kTooLarge) {
    FileFatal(1100, "CAN'T OPEN FILE FOR READING: \"%s\"", path.c_str());
  }
  OptionsRecord r{};
  if (!DecodeOptionsFile(bytes, &r)) {
    FileFatal(1101, "INVALID FILE FORMAT \"%s\", %d, %d", path.c_str(), err, static_cast<int>(bytes.size()));
  }
  g_options = r;
}

void WriteOptions() {
  std::string path = console::SearchPath("TXPATH", kOptionsFileName);
  std::vector<uint8_t> bytes(g_options.begin(), g_options.begin() + kOptionsSize);
  ScrambleOptions(bytes.data(), bytes.size(), true);
  errno = 0;
  platform::Status st = platform::WriteSmallFile(path, bytes, true);
  if (!st.ok()) FileFatal(1102, "ERROR WRITING FILE: \"%s\", %d", path.c_str(), errno);
}

}  // namespace store

// The options file; see options.h.
#include "store/options.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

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
OptionsFileOps g_ops;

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

bool IsLetterOrDigit(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

platform::Status OsRename(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    errno = ec.value();
    return platform::Status::FromErrno(ec.value(), "rename " + from + " to " + to);
  }
  return platform::Status::Ok();
}

// The system error number behind a failed step: what the system call left, or EIO for a
// failure that left none.
int ErrorNumber(int err) { return err != 0 ? err : EIO; }

}  // namespace

OptionsRecord& Options() { return g_options; }

void SetOptionsFileOps(const OptionsFileOps& ops) { g_ops = ops; }

void SanitiseOptions(OptionsRecord& r) {
  // The laser forms code names a file beside the program's, so it is letters and digits only.
  bool code_ok = r[opt::kLaserCode] != ' ';
  bool all_blank = true;
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = r[opt::kLaserCode + i];
    if (c != ' ') all_blank = false;
    if (c != ' ' && !IsLetterOrDigit(c)) code_ok = false;
  }
  if (!code_ok || all_blank) Put(r, opt::kLaserCode, "", 4);
  r[opt::kLaserInUse] = r[opt::kLaserCode] != ' ' ? 1 : 0;
  if (r[opt::kPrinterPort] < '1' || r[opt::kPrinterPort] > '3') r[opt::kPrinterPort] = '1';
  for (int at : {opt::kUnderlineOn, opt::kUnderlineOff, opt::kBoldOn, opt::kBoldOff}) {
    std::string bytes;
    const std::string text(reinterpret_cast<const char*>(&r[at]), opt::kControlLength);
    if (!console::ParseControlString(&bytes, text)) Put(r, at, "", opt::kControlLength);
  }
  for (int at : {opt::kFormFeed, opt::kUnderlineAlt, opt::kBoldData, opt::kPauseEachForm}) r[at] = r[at] ? 1 : 0;
  if (r[opt::kVideoMethod] < '1' || r[opt::kVideoMethod] > '3') r[opt::kVideoMethod] = '1';
  if (r[opt::kColourChoice] != '1' && r[opt::kColourChoice] != '2') r[opt::kColourChoice] = '1';
  for (int i = 0; i < opt::kPrinterNameLength; ++i) {
    uint8_t& c = r[opt::kPrinterName + i];
    if (c < 0x20 || c > 0x7E) c = ' ';
  }
}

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
  SanitiseOptions(r);
  g_options = r;
}

void WriteOptions() {
  const std::string path = console::SearchPath("TXPATH", kOptionsFileName);
  const std::string fresh = path + ".new";
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
  platform::FileSystem* fs = g_ops.fs ? g_ops.fs : platform::RealFileSystem();
  auto rename = g_ops.rename ? g_ops.rename : OsRename;
  std::vector<uint8_t> bytes(g_options.begin(), g_options.begin() + kOptionsSize);
  ScrambleOptions(bytes.data(), bytes.size(), true);
  auto fail = [&](int err) {
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    FileFatal(1102, "ERROR WRITING FILE: \"%s\", %d", path.c_str(), ErrorNumber(err));
  };
  // The old file's permissions go to the new one; a link in its place is not followed.
  std::error_code ec;
  const std::filesystem::file_status old = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::is_symlink(old)) fail(ELOOP);
  // A new file left by a write cut short is no options file.
  std::filesystem::remove(fresh, ec);
  errno = 0;
  std::unique_ptr<platform::File> f;
  if (!fs->Create(fresh, f).ok()) fail(errno);
  if (std::filesystem::is_regular_file(old) && old.permissions() != std::filesystem::perms::unknown) {
    std::filesystem::permissions(fresh, old.permissions(), std::filesystem::perm_options::replace, ec);
    if (ec) fail(ec.value());
  }
  errno = 0;
  size_t done = 0;
  if (!f->WriteAt(0, bytes.data(), bytes.size(), &done).ok() || done != bytes.size()) fail(errno);
  errno = 0;
  if (!f->Sync().ok()) fail(errno);
  errno = 0;
  if (!f->Close().ok()) fail(errno);
  errno = 0;
  if (!rename(fresh, path).ok()) fail(errno);
  // The new name is durable only with the directory.
  errno = 0;
  if (!fs->SyncDir(dir).ok()) FileFatal(1102, "ERROR WRITING FILE: \"%s\", %d", path.c_str(), ErrorNumber(errno));
}

}  // namespace store

// The options file "TOPTN.DAT": the 271-byte installation record (printer port and type,
// control strings, form handling, colour sets, video method), stored scrambled, read once
// at start-up and written back by the set-up screens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"

namespace store {

// Offsets into the options record; characters are ASCII, flags bytes 0 or 1.
namespace opt {
inline constexpr int kLaserInUse = 4;        // 1 when the laser forms code is not blank
inline constexpr int kFormFeed = 7;          // form feed before each page
inline constexpr int kUnderlineAlt = 8;      // underline alternate lines
inline constexpr int kBoldData = 9;          // print data in bold
inline constexpr int kPauseEachForm = 10;    // pause to mount each form
inline constexpr int kPrinterPort = 15;      // "1", "2" or "3"
inline constexpr int kColourSet = 16;        // 14 attributes (+1 unused byte)
inline constexpr int kMonoSet = 31;          // 14 attributes (+1 unused byte)
inline constexpr int kVideoMethod = 46;      // "1" BIOS, "2" direct synchronised, "3" direct
inline constexpr int kColourChoice = 47;     // "1" colour set, "2" monochrome set
inline constexpr int kUnderlineOn = 62;      // control strings, 15 characters each
inline constexpr int kUnderlineOff = 77;
inline constexpr int kBoldOn = 92;
inline constexpr int kBoldOff = 107;
inline constexpr int kControlLength = 15;
inline constexpr int kLaserCode = 122;       // 4 characters (3 used), blank = none
inline constexpr int kFormatId = 132;        // "1040-1.0"
inline constexpr int kPrinterName = 140;     // 40 characters
inline constexpr int kPrinterNameLength = 40;
}  // namespace opt

inline constexpr size_t kOptionsSize = 271;
inline constexpr char kOptionsFormatId[] = "1040-1.0";
inline constexpr char kOptionsFileName[] = "TOPTN.DAT";

// In memory the record has one byte more than the file, so a longer file shows in the count.
using OptionsRecord = std::array<uint8_t, kOptionsSize + 1>;

// The record in force for the whole run.
OptionsRecord& Options();

// Scrambles (writing) or unscrambles (reading) n bytes in place with the installation's
// key; each direction undoes the other.
void ScrambleOptions(uint8_t* buf, size_t n, bool writing);

// The installation key: TXOPTKEY (38 hexadecimal digits) when set, else the built-in one.
// Returns false with a message when TXOPTKEY is set but not 38 hexadecimal digits.
bool LoadOptionsKey(std::string* error);

// The record of a fresh installation, and the 271 scrambled bytes of its file.
OptionsRecord DefaultOptions();
std::vector<uint8_t> EncodeDefaultOptionsFile();
// Unscrambles file bytes; true when they are exactly 271 bytes holding the format id.
bool DecodeOptionsFile(const std::vector<uint8_t>& bytes, OptionsRecord* out);

// The options file comes from outside: makes every value a later reader relies on sound. A
// laser forms code of other than letters, digits and blanks, or one that begins with a blank,
// becomes blank, and the laser-forms flag follows the code; a printer port other than 1..3
// becomes 1; a control string that ParseControlString refuses becomes blank; the flags become
// 0 or 1; a video method other than 1..3 and a colour set choice other than 1..2 become 1;
// characters of the printer type name outside 20h..7Eh become blanks.
void SanitiseOptions(OptionsRecord& r);

// Reads the options file found through TXPATH into Options(), sanitised; every failure ends
// the program through FileFatal (1100 cannot open, 1101 invalid format).
void ReadOptions();
// Writes Options() back; a failure ends the program through FileFatal 1102. The file is never
// rewritten in place: the 271 bytes go to "TOPTN.DAT.new" beside it (the old file's
// permissions, owner-only for a first file), which is synced and renamed over the old one
// before the directory is synced, so a crash at any point leaves the old file or the new one.
// A symbolic link in the file's place is refused.
void WriteOptions();

// The steps of WriteOptions, a seam for tests. fs creates, writes and syncs the new file and
// syncs the directory; rename puts the new file in the old one's place in one step. Null
// members stand for the real file system and the operating system's rename.
struct OptionsFileOps {
  platform::FileSystem* fs = nullptr;
  platform::Status (*rename)(const std::string& from, const std::string& to) = nullptr;
};
void SetOptionsFileOps(const OptionsFileOps& ops);

}  // namespace store

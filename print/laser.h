// Laser overlays: blocks of printer data that draw a blank form, kept LZHUF-compressed in the
// laser forms file of the printer's form-set code and sent, decompressed and unchanged, before
// the text of the pages that have one (Form 1040 pages 1 and 2) and after page 2's eject.
//
// The laser forms file "<base>.<code>" (for example "1040.HP2"), found along TXLASER,
// little-endian throughout:
//   offset 4 * i       4  where overlay i's stream starts (i = 0, 1, 2, ...)
//   (that offset)      4  the overlay's length once decompressed
//   (that offset) + 4  .. the LZHUF bit stream (print/lzhuf.h)
// The file is outside input: an offset or length beyond the file, a length the bytes after it
// could never hold, or a stream that ends early is a damaged file. Nothing of a damaged
// overlay is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "store/options.h"

namespace print {

inline constexpr int kLaserLeftMargin = 2;      // blanks before a line on a page with an overlay
inline constexpr char kClosingOverlay[] = "21040";  // after Form 1040 page 2's eject
inline constexpr char kLaserFileVariable[] = "TXLASER";
// The longest overlay accepted, whatever the file says: a whole page of 600-dot-an-inch
// raster is a quarter of it.
inline constexpr uint32_t kMaxOverlayLength = 16u << 20;
// The most bytes one byte of the stream can stand for: a 60-byte match costs at least ten
// bits (a 1-bit symbol and a 9-bit position), six bytes a bit.
inline constexpr uint32_t kMaxBytesPerCodedByte = 48;

// The form-set code of the printer settings (up to three characters, trailing blanks off);
// "" when the printer has none.
std::string LaserFormSetCode(const store::OptionsRecord& options);
// Whether a run prints over overlays: it prints IRS versions, the printer has a form-set
// code, and it does not hand off to the graphic printer.
bool LaserMode(const store::OptionsRecord& options, bool irs, bool hand_off);

// What reading one overlay found.
struct Overlay {
  enum class Status { kRead, kCannotOpen, kDamaged };
  Status status = Status::kCannotOpen;
  std::vector<uint8_t> bytes;  // the decompressed overlay when kRead
  std::string reason;          // what is wrong with a damaged file, or why it did not open
};
// Overlay index of the laser forms file at path, decompressed whole; the file opened
// through fs (the real file system when null).
Overlay ReadOverlay(const std::string& path, int index, platform::FileSystem* fs = nullptr);
// The same from a file already open.
Overlay ReadOverlayFrom(platform::File& file, int index);

// The path of an overlay name's forms file: its base name (all but the first character), a
// dot and the form-set code, along TXLASER.
std::string LaserFilePath(const char* name, const std::string& code);

// Sends overlay name ("01040": index 0 of "1040.<code>") to the output: 1 when it was sent
// (an overlay of length 0 sends nothing and counts), 0 when the file cannot be opened
// ("CAN'T OPEN LASER FILE "path"") or is damaged ("LASER FILE "path" IS DAMAGED", with what
// is wrong above it). The caller stops the run on 0.
int SendLaserPage(const char* name);

}  // namespace print

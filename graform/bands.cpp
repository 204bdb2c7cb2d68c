// The band window and the printer codes of a band; see bands.h.
#include "graform/bands.h"

#include <cstring>

namespace graform {

size_t BuildPass(const uint32_t* const rows[kPassRows], uint8_t bytes[kPageCols]) {
  size_t length = 0;
  for (int w = 0; w < kRowWords; ++w) {
    uint32_t any = 0;
    for (int r = 0; r < kPassRows; ++r) any |= rows[r][w];
    uint8_t* out = bytes + w * 32;
    if (any == 0) {
      std::memset(out, 0, 32);
      continue;
    }
    for (int bit = 0; bit < 32; ++bit) {
      const int shift = 31 - bit;
      uint8_t b = 0;
      for (int r = 0; r < kPassRows; ++r) b = static_cast<uint8_t>(b | (((rows[r][w] >> shift) & 1u) << (7 - r)));
      out[bit] = b;
      if (b != 0) length = static_cast<size_t>(w * 32 + bit + 1);
    }
  }
  return length;
}

namespace {

// ESC "L" and the count of a half, then the bytes of every other column from first.
void SendHalf(Output& out, const uint8_t* bytes, size_t first, size_t count) {
  const uint8_t head[4] = {27, 'L', static_cast<uint8_t>(count % 256), static_cast<uint8_t>(count / 256)};
  out.PutBytes(head, sizeof head);
  for (size_t i = 0; i < count; ++i) out.PutByte(bytes[first + 2 * i]);
}

}  // namespace

void SendPass(Output& out, const uint8_t* bytes, size_t length) {
  const size_t odd = length / 2;
  const size_t even = length - odd;
  SendHalf(out, bytes, 0, even);
  out.PutByte('\r');
  // One blank column at 240 dpi: the head moves one dot to the right for the odd half.
  static const uint8_t kShift[5] = {27, 'Z', 1, 0, 0};
  out.PutBytes(kShift, sizeof kShift);
  SendHalf(out, bytes, 1, odd);
  out.PutByte('\r');
}

void SendAdvance(Output& out, int* pending) {
  while (*pending > 0) {
    const int n = *pending < 255 ? *pending : 255;
    const uint8_t feed[3] = {27, 'J', static_cast<uint8_t>(n)};
    out.PutBytes(feed, sizeof feed);
    *pending -= n;
  }
}

void BandWindow::Reset() {
  std::memset(rows_, 0, sizeof rows_);
  for (int k = 0; k < kWindowRows; ++k) table_[k] = k;
  rotation_ = 0;
  bottom_ = kResetBottom;
  top_limit_ = kResetBottom + kWindowRows;
  pending_ = 0;
}

void BandWindow::EmitBand(Output& out) {
  if (image_) {
    for (int k = kWindowRows - kBandRows; k < kWindowRows; ++k) {
      const int image_row = kPageRows - 1 - (bottom_ + k);
      if (image_row < 0 || image_row >= kPageRows) continue;
      std::memcpy(&image_->words[static_cast<size_t>(image_row) * kRowWords], rows_[table_[k]], sizeof rows_[0]);
    }
  }
  uint8_t bytes[kPageCols];
  for (int p = 0; p < 3; ++p) {
    // Every third row of the band, from window index 359 - p down.
    const uint32_t* pass_rows[kPassRows];
    for (int r = 0; r < kPassRows; ++r) pass_rows[r] = rows_[table_[kWindowRows - 1 - p - 3 * r]];
    const size_t length = BuildPass(pass_rows, bytes);
    if (length > 0) {
      SendAdvance(out, &pending_);
      SendPass(out, bytes, length);
    }
    pending_ += p < 2 ? 1 : 22;
  }
  Scroll(kBandRows);
}

void BandWindow::Scroll(int n) {
  for (int k = kWindowRows - 1; k >= kWindowRows - n; --k) std::memset(rows_[table_[k]], 0, sizeof rows_[0]);
  rotation_ = (rotation_ + n) % kWindowRows;
  for (int s = 0; s < kWindowRows; ++s) table_[(rotation_ + s) % kWindowRows] = s;
  bottom_ -= n;
  top_limit_ -= n;
}

}  // namespace graform

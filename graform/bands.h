// The band window: 360 rows of 1920 dots that slide down a 1920 x 2376 page (240 x 216 dots
// per inch), and the printing of its top 24 rows as one band in Epson FX bit-image graphics.
//
// Invariants:
//   1. Window index k (0..359) is page row bottom + k; its dots are rows_[table_[k]].
//   2. table_[(rotation_ + s) % 360] == s for every physical row s: scrolling turns the table
//      and clears 24 rows, it moves no dots.
//   3. top_limit_ == bottom_ + 360, and both only decrease during a page.
//   4. pending_ is the paper feed (1/216 inch) owed before the next printed pass; a band adds
//      24 whether or not it printed anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graform/output.h"

namespace graform {

inline constexpr int kPageCols = 1920;
inline constexpr int kPageRows = 2376;
inline constexpr int kRowWords = kPageCols / 32;
inline constexpr int kWindowRows = 360;
inline constexpr int kBandRows = 24;
inline constexpr int kPassRows = 8;
inline constexpr int kResetBottom = 1941;  // the first band is page rows 2277..2300

// The dots of a whole page, as the bands printed them (rows that no band printed stay blank);
// page row V is image row kPageRows - 1 - V, the top of the page first.
struct PageImage {
  std::vector<uint32_t> words = std::vector<uint32_t>(static_cast<size_t>(kPageRows) * kRowWords);
  const uint32_t* Row(int image_row) const { return &words[static_cast<size_t>(image_row) * kRowWords]; }
  bool Dot(int x, int image_row) const { return (Row(image_row)[x / 32] >> (31 - x % 32)) & 1; }
};

// The bytes of one pass over the eight rows given top first: byte x holds column x, bit 7 the
// top row. Returns the length L of the pass (1 + the last column whose byte is not 0).
size_t BuildPass(const uint32_t* const rows[kPassRows], uint8_t bytes[kPageCols]);
// Sends a pass of length L > 0: the even columns, carriage return, a one-dot shift, the odd
// columns, carriage return.
void SendPass(Output& out, const uint8_t* bytes, size_t length);
// Sends the owed paper feed as ESC "J" commands of at most 255 each and sets it to 0.
void SendAdvance(Output& out, int* pending);

class BandWindow {
 public:
  BandWindow() { Reset(); }

  // A new page: all dots clear, bottom 1941, top limit 2301, nothing owed.
  void Reset();

  int bottom() const { return bottom_; }
  int top_limit() const { return top_limit_; }
  int pending_advance() const { return pending_; }
  // The 60 words of page row v; bottom() <= v < top_limit().
  uint32_t* Row(int v) { return rows_[table_[v - bottom_]]; }
  const uint32_t* Row(int v) const { return rows_[table_[v - bottom_]]; }

  // Prints window indexes 336..359 in three passes and scrolls the window down 24 rows.
  // The dots printed are also copied into the image when one is set.
  void EmitBand(Output& out);
  void SetImage(PageImage* image) { image_ = image; }

 private:
  void Scroll(int n);

  uint32_t rows_[kWindowRows][kRowWords];
  int table_[kWindowRows];
  int rotation_ = 0;
  int bottom_ = kResetBottom;
  int top_limit_ = kResetBottom + kWindowRows;
  int pending_ = 0;
  PageImage* image_ = nullptr;
};

}  // namespace graform

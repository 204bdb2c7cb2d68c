// The band window and its printer codes: the bytes of passes and paper feeds exactly, which
// page rows a band prints, and the scroll that keeps every row at its page row.
#include "graform/bands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graform/graform_testing.h"
#include "platform/printer.h"

namespace graform {
namespace {

// An output into a string.
struct Sink {
  std::string bytes;
  Output out{std::make_unique<platform::MemoryPrinterPort>(&bytes), true};
  const std::string& Take() {
    out.Flush();
    return bytes;
  }
};

void SetDot(uint32_t* row, int x) { row[x / 32] |= 0x80000000u >> (x % 32); }

// ESC "L" with a count and then the given bytes.
std::string Half(size_t count, const std::string& bytes) {
  return Bytes({27, 'L', static_cast<int>(count % 256), static_cast<int>(count / 256)}) + bytes;
}
const std::string kShift = Bytes({27, 'Z', 1, 0, 0});

TEST(BuildPass, LengthAndBitsOfEveryRow) {
  struct Case {
    std::vector<std::pair<int, int>> dots;  // (row 0..7, column)
    size_t length;
    std::vector<std::pair<int, int>> bytes;  // (column, byte)
  };
  const Case cases[] = {
      {{}, 0, {}},
      {{{0, 0}}, 1, {{0, 0x80}}},
      {{{7, 0}, {0, 0}, {3, 0}}, 1, {{0, 0x91}}},
      {{{7, 1919}}, 1920, {{1919, 0x01}}},
      {{{2, 31}, {2, 32}}, 33, {{31, 0x20}, {32, 0x20}}},
      {{{1, 5}, {6, 3}}, 6, {{3, 0x02}, {5, 0x40}}},
  };
  for (const Case& c : cases) {
    uint32_t words[kPassRows][kRowWords] = {};
    for (auto [r, x] : c.dots) SetDot(words[r], x);
    const uint32_t* rows[kPassRows];
    for (int r = 0; r < kPassRows; ++r) rows[r] = words[r];
    uint8_t bytes[kPageCols];
    std::memset(bytes, 0xAA, sizeof bytes);
    EXPECT_EQ(BuildPass(rows, bytes), c.length) << c.dots.size() << " dots";
    std::vector<uint8_t> want(kPageCols, 0);
    for (auto [x, b] : c.bytes) want[x] = static_cast<uint8_t>(b);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kPageCols), want) << "length " << c.length;
  }
}

TEST(SendPass, EvenHalfShiftOddHalf) {
  struct Case {
    const char* what;
    std::vector<int> columns;  // the pass bytes of columns 0..
    std::string want;
  };
  const Case cases[] = {
      // The last dot in column 0: one even column, and an odd half of count 0.
      {"column 0 only", {0x80}, Half(1, Bytes({0x80})) + "\r" + kShift + Half(0, "") + "\r"},
      // Dots in odd columns only: the even half still sends its zero bytes up to column 2.
      {"odd columns only", {0, 0x11, 0, 0x22}, Half(2, Bytes({0, 0})) + "\r" + kShift + Half(2, Bytes({0x11, 0x22})) + "\r"},
      {"odd length", {1, 2, 3, 4, 5}, Half(3, Bytes({1, 3, 5})) + "\r" + kShift + Half(2, Bytes({2, 4})) + "\r"},
  };
  for (const Case& c : cases) {
    Sink s;
    std::vector<uint8_t> bytes(c.columns.begin(), c.columns.end());
    SendPass(s.out, bytes.data(), bytes.size());
    EXPECT_EQ(s.Take(), c.want) << c.what;
  }
  // A whole line: the counts need their high byte (960 = 3 * 256 + 192).
  Sink s;
  std::vector<uint8_t> full(kPageCols, 0xFF);
  SendPass(s.out, full.data(), full.size());
  const std::string& got = s.Take();
  EXPECT_EQ(got.size(), 4 + 960 + 1 + 5 + 4 + 960 + 1u);
  EXPECT_EQ(got.substr(0, 4), Bytes({27, 'L', 192, 3}));
  EXPECT_EQ(got.substr(4 + 960 + 1 + 5, 4), Bytes({27, 'L', 192, 3}));
}

TEST(SendAdvance, PiecesOfAtMost255) {
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {}}, {1, {1}}, {24, {24}}, {255, {255}}, {256, {255, 1}}, {600, {255, 255, 90}}, {2303, {255, 255, 255, 255, 255, 255, 255, 255, 255, 8}},
  };
  for (const auto& [feed, pieces] : cases) {
    Sink s;
    int pending = feed;
    SendAdvance(s.out, &pending);
    std::string want;
    for (int n : pieces) want += Bytes({27, 'J', n});
    EXPECT_EQ(s.Take(), want) << feed;
    EXPECT_EQ(pending, 0) << feed;
  }
}

TEST(BandWindow, ResetPlacesTheFirstBandAtRows2277To2300) {
  BandWindow w;
  EXPECT_EQ(w.bottom(), 1941);
  EXPECT_EQ(w.top_limit(), 2301);
  // Rows 2300 and 2277 are the first and last rows of the first band; 2276 waits for the next.
  SetDot(w.Row(2300), 0);
  SetDot(w.Row(2277), 2);
  SetDot(w.Row(2276), 4);
  Sink s;
  w.EmitBand(s.out);
  // Row 2300 is the top pin of pass 0; row 2277 (window index 336) the bottom pin of pass 2.
  const std::string first = Half(1, Bytes({0x80})) + "\r" + kShift + Half(0, "") + "\r" + Bytes({27, 'J', 2}) +
                            Half(2, Bytes({0, 0x01})) + "\r" + kShift + Half(1, Bytes({0})) + "\r";
  EXPECT_EQ(s.Take(), first);
  EXPECT_EQ(w.bottom(), 1917);
  EXPECT_EQ(w.top_limit(), 2277);
  EXPECT_EQ(w.pending_advance(), 22);
  // Row 2276 is now the top pin of pass 0, after the feed the first band owes.
  s.bytes.clear();
  w.EmitBand(s.out);
  EXPECT_EQ(s.Take(), Bytes({27, 'J', 22}) + Half(3, Bytes({0, 0, 0x80})) + "\r" + kShift + Half(2, Bytes({0, 0})) + "\r");
}

TEST(BandWindow, BlankBandsSendNothingAndOweTheirFeed) {
  BandWindow w;
  Sink s;
  for (int i = 0; i < 12; ++i) w.EmitBand(s.out);
  EXPECT_EQ(s.Take(), "");
  EXPECT_EQ(w.pending_advance(), 12 * 24);
  SetDot(w.Row(w.top_limit() - 1), 0);
  w.EmitBand(s.out);
  EXPECT_EQ(s.Take().substr(0, 6), Bytes({27, 'J', 255, 27, 'J', 33}));
}

TEST(BandWindow, ScrollKeepsEveryRowAtItsPageRow) {
  BandWindow w;
  // A dot in every row of the window, at a column that names its page row.
  for (int v = w.bottom(); v < w.top_limit(); ++v) SetDot(w.Row(v), v % kPageCols);
  Sink s;
  for (int band = 0; band < 20; ++band) {
    w.EmitBand(s.out);
    std::set<const uint32_t*> rows;
    for (int v = w.bottom(); v < w.top_limit(); ++v) {
      rows.insert(w.Row(v));
      // Rows that came in at the bottom (below the first window) are clear; the rest kept
      // their one dot.
      const uint32_t* r = w.Row(v);
      int dots = 0;
      for (int i = 0; i < kRowWords; ++i) dots += __builtin_popcount(r[i]);
      const bool new_row = v < kResetBottom;
      EXPECT_EQ(dots, new_row ? 0 : 1) << "band " << band << " row " << v;
      if (!new_row) {
        EXPECT_TRUE((r[(v % kPageCols) / 32] >> (31 - v % 32)) & 1) << v;
      }
    }
    EXPECT_EQ(rows.size(), static_cast<size_t>(kWindowRows)) << "band " << band;
  }
}

}  // namespace
}  // namespace graform

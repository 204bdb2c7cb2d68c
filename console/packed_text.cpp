// Packed screen text: the bounds-safe decoder of the bit stream and the encoder that packs
// a drawn layout into it with the fewest bits (period codes, margin-relative row codes).
#include "console/packed_text.h"

#include <array>
#include <climits>

namespace console {

namespace {

// Reads count (1..9) bits at bit position pos, MSB first: the byte at pos / 8 is the high
// byte and the next byte the low byte of a 16-bit value, shifted left by pos % 8 and then
// right by 16 - count. A byte past the buffer reads as 0; it is only ever needed when the
// wanted bits all lie in the last byte, because the caller checks the bit count first.
unsigned ReadBits(const uint8_t* data, size_t size, size_t pos, int count) {
  size_t at = pos / 8;
  unsigned high = data[at];
  unsigned low = at + 1 < size ? data[at + 1] : 0;
  unsigned word = ((high << 8) | low) << (pos % 8);
  return (word & 0xFFFF) >> (16 - count);
}

}  // namespace

PackedResult DecodePackedText(const uint8_t* data, size_t size, PackedRunSink sink,
                              void* context) {
  PackedResult result;
  const size_t total_bits = (data == nullptr) ? 0 : size * 8;
  size_t pos = 0;
  int column = 0;
  int row = 0;
  int margin = 0;
  bool after_row_code = false;
  std::array<char, kTextColumns> run{};
  int run_length = 0;

  auto flush = [&] {
    if (run_length > 0) {
      sink(context, column, row, std::string_view(run.data(), run_length));
      column += run_length;
      run_length = 0;
    }
  };
  // Appends to the run; a run that would pass the screen's last column stops the decode.
  auto append = [&](char c) {
    if (column + run_length >= kTextColumns) return false;
    run[run_length++] = c;
    return true;
  };
  auto stop = [&](PackedStatus status) {
    result.status = status;
    result.bits_read = pos;
    return result;
  };

  for (;;) {
    if (pos + 7 > total_bits) return stop(PackedStatus::kTruncated);
    unsigned code = ReadBits(data, size, pos, 7);
    pos += 7;
    if (code == kPackedEnd) {
      flush();
      return stop(PackedStatus::kEnd);
    }
    if (code >= 32) {
      if (!append(static_cast<char>(code))) return stop(PackedStatus::kOffScreen);
      continue;
    }
    if (pos + 2 > total_bits) return stop(PackedStatus::kTruncated);
    code = (code + 32) * 4 + ReadBits(data, size, pos, 2);
    pos += 2;
    if (code >= static_cast<unsigned>(kPackedPeriodBase) + 1) {
      for (unsigned i = 0; i < code - kPackedPeriodBase; ++i) {
        if (!append('.')) return stop(PackedStatus::kOffScreen);
      }
    } else if (code >= static_cast<unsigned>(kPackedRowBase)) {
      flush();
      row = static_cast<int>(code) - kPackedRowBase;
      column = margin;
      after_row_code = true;
    } else {
      flush();
      column = static_cast<int>(code) - kPackedColumnBase;
      if (after_row_code) {
        margin = column;
        after_row_code = false;
      }
    }
  }
}

PackedResult DecodePackedRuns(const uint8_t* data, size_t size, std::vector<TextRun>& runs) {
  return DecodePackedText(
      data, size,
      [](void* context, int column, int row, std::string_view text) {
        static_cast<std::vector<TextRun>*>(context)->push_back(
            TextRun{column, row, std::string(text)});
      },
      &runs);
}

void PackedBitWriter::PutBits(unsigned value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    if (bits_ % 8 == 0) bytes_.push_back(0);
    if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (bits_ % 8));
    ++bits_;
  }
}

namespace {

// A stretch of one row written as one run: single blanks inside it cost less as
// characters (7 bits) than a column code (9 bits); longer gaps split the row.
struct Segment {
  int column;
  std::string_view text;
};

constexpr int kCharBits = 7;
constexpr int kCodeBits = 9;

std::vector<Segment> SplitRow(std::string_view line) {
  std::vector<Segment> segments;
  int n = static_cast<int>(line.size());
  int i = 0;
  while (i < n) {
    while (i < n && line[i] == ' ') ++i;
    if (i >= n) break;
    int start = i;
    int end = i;  // one past the last non-blank of the segment
    while (i < n) {
      if (line[i] != ' ') {
        end = ++i;
      } else if (i + 1 < n && line[i + 1] != ' ') {
        ++i;  // a single blank stays inside the run
      } else {
        break;
      }
    }
    segments.push_back(Segment{start, line.substr(start, end - start)});
  }
  return segments;
}

void PutSegmentText(PackedBitWriter& w, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '.') {
      w.PutChar(text[i++]);
      continue;
    }
    size_t k = 0;
    while (i + k < text.size() && text[i + k] == '.') ++k;
    i += k;
    while (k >= 2) {
      size_t take = k < static_cast<size_t>(kPackedMaxPeriods) ? k : kPackedMaxPeriods;
      w.PutCode(kPackedPeriodBase + static_cast<int>(take));
      k -= take;
    }
    if (k == 1) w.PutChar('.');
  }
}

// How a row is reached (the text bits are the same whichever is chosen):
//   kKeepRow0   row 0 before any code: no row code; column codes leave the margin alone
//   kAtMargin   row code; the first segment starts at the incoming margin; a second
//               segment's column code becomes the margin
//   kSetMargin  row code, then a column code that sets the margin (to the first
//               segment's column, or to any other column followed by the first's)
enum class Way { kKeepRow0, kAtMargin, kSetMargin };

struct Step {
  int cost = INT_MAX;
  Way way = Way::kSetMargin;
  int from_margin = 0;
  int new_margin = 0;
};

}  // namespace

bool EncodePackedText(std::span<const std::string> rows, std::vector<uint8_t>& out,
                      PackedEncodeError& error) {
  if (rows.size() > static_cast<size_t>(kTextRows)) {
    error = {static_cast<int>(kTextRows), -1, "more than 25 rows"};
    return false;
  }
  std::vector<std::vector<Segment>> row_segments(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& line = rows[r];
    if (line.size() > static_cast<size_t>(kTextColumns)) {
      error = {static_cast<int>(r), kTextColumns, "row longer than 80 columns"};
      return false;
    }
    for (size_t c = 0; c < line.size(); ++c) {
      unsigned char ch = static_cast<unsigned char>(line[c]);
      if (ch < 32 || ch > 126) {
        error = {static_cast<int>(r), static_cast<int>(c), "character outside 32..126"};
        return false;
      }
    }
    row_segments[r] = SplitRow(line);
    if (!row_segments[r].empty() && r >= static_cast<size_t>(kPackedRows)) {
      error = {static_cast<int>(r), row_segments[r][0].column, "text on row 24"};
      return false;
    }
  }

  // Cheapest positioning, by dynamic programming over the left margin (0..79) that each
  // row leaves behind. cost[m] = bits spent on positioning so far ending with margin m.
  std::array<int, kTextColumns> cost;
  cost.fill(INT_MAX);
  cost[0] = 0;
  std::vector<std::array<Step, kTextColumns>> steps;
  std::vector<int> used_rows;
  for (size_t r = 0; r < row_segments.size(); ++r) {
    const auto& segs = row_segments[r];
    if (segs.empty()) continue;
    const int k = static_cast<int>(segs.size());
    const int c1 = segs[0].column;
    std::array<Step, kTextColumns> next{};
    auto offer = [&](int margin_out, int bits, Way way, int from) {
      if (bits < next[margin_out].cost) next[margin_out] = Step{bits, way, from, margin_out};
    };
    for (int m = 0; m < kTextColumns; ++m) {
      if (cost[m] == INT_MAX) continue;
      int base = cost[m];
      if (used_rows.empty() && r == 0) {
        offer(m, base + kCodeBits * (c1 == 0 ? k - 1 : k), Way::kKeepRow0, m);
      }
      if (c1 == m) {
        int out_margin = k >= 2 ? segs[1].column : m;
        offer(out_margin, base + kCodeBits * k, Way::kAtMargin, m);
      }
      offer(c1, base + kCodeBits * (k + 1), Way::kSetMargin, m);
      for (int x = 0; x < kTextColumns; ++x) {
        if (x != c1) offer(x, base + kCodeBits * (k + 2), Way::kSetMargin, m);
      }
    }
    steps.push_back(next);
    used_rows.push_back(static_cast<int>(r));
    for (int m = 0; m < kTextColumns; ++m) cost[m] = next[m].cost;
  }

  // Walk back from the cheapest final margin to find each row's way.
  std::vector<Step> chosen(used_rows.size());
  int margin = 0;
  int best = INT_MAX;
  for (int m = 0; m < kTextColumns; ++m) {
    if (cost[m] < best) {
      best = cost[m];
      margin = m;
    }
  }
  for (size_t i = used_rows.size(); i-- > 0;) {
    chosen[i] = steps[i][margin];
    margin = chosen[i].from_margin;
  }

  PackedBitWriter w;
  for (size_t i = 0; i < used_rows.size(); ++i) {
    const auto& segs = row_segments[used_rows[i]];
    const Step& step = chosen[i];
    size_t first_positioned = 0;  // segments from here on need a column code
    if (step.way == Way::kKeepRow0) {
      if (segs[0].column == 0) first_positioned = 1;
    } else {
      w.PutCode(kPackedRowBase + used_rows[i]);
      if (step.way == Way::kAtMargin) {
        first_positioned = 1;
      } else if (step.new_margin != segs[0].column) {
        w.PutCode(kPackedColumnBase + step.new_margin);
      }
    }
    for (size_t s = 0; s < segs.size(); ++s) {
      if (s >= first_positioned) w.PutCode(kPackedColumnBase + segs[s].column);
      PutSegmentText(w, segs[s].text);
    }
  }
  w.PutEnd();
  out = w.bytes();
  return true;
}

}  // namespace console

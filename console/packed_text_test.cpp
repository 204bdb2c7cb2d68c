// Tests of the packed screen text: hand-built streams decode to the expected runs, malformed
// streams stop inside their buffer and the screen, and layouts survive encode then decode.
#include "console/packed_text.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>

namespace console {

void PrintTo(const TextRun& r, std::ostream* os) {
  *os << "(" << r.column << "," << r.row << ",\"" << r.text << "\")";
}

namespace {

using Grid = std::array<std::string, kTextRows>;

Grid BlankGrid() {
  Grid g;
  g.fill(std::string(kTextColumns, ' '));
  return g;
}

// Paints runs onto a blank grid the way the painter does.
Grid Paint(const std::vector<TextRun>& runs) {
  Grid g = BlankGrid();
  for (const TextRun& r : runs) g[r.row].replace(r.column, r.text.size(), r.text);
  return g;
}

std::string Describe(const std::vector<TextRun>& runs) {
  std::ostringstream os;
  for (const TextRun& r : runs) os << "(" << r.column << "," << r.row << ",\"" << r.text << "\") ";
  return os.str();
}

// One stream step of a hand-built case.
struct Op {
  enum Kind { kText, kCode, kBits, kEnd } kind;
  int value = 0;      // code, or bit value
  int count = 0;      // bit count for kBits
  std::string text;   // for kText
};
Op Text(std::string s) { return {Op::kText, 0, 0, std::move(s)}; }
Op Code(int code) { return {Op::kCode, code, 0, {}}; }
Op Bits(int value, int count) { return {Op::kBits, value, count, {}}; }
Op End() { return {Op::kEnd, 0, 0, {}}; }
Op Col(int c) { return Code(kPackedColumnBase + c); }
Op Row(int r) { return Code(kPackedRowBase + r); }
Op Periods(int n) { return Code(kPackedPeriodBase + n); }

std::vector<uint8_t> Build(const std::vector<Op>& ops) {
  PackedBitWriter w;
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::kText:
        for (char c : op.text) w.PutChar(c);
        break;
      case Op::kCode: w.PutCode(op.value); break;
      case Op::kBits: w.PutBits(static_cast<unsigned>(op.value), op.count); break;
      case Op::kEnd: w.PutEnd(); break;
    }
  }
  return w.bytes();
}

struct DecodeCase {
  const char* name;
  std::vector<Op> ops;
  PackedStatus status;
  std::vector<TextRun> runs;
};

TEST(PackedTextDecode, HandBuiltStreams) {
  const std::vector<DecodeCase> cases = {
      {"7-bit code 5 then bits 11 is column 23", {Bits(5, 7), Bits(3, 2), Text("AB"), End()},
       PackedStatus::kEnd, {{23, 0, "AB"}}},
      {"text before any code starts at column 0 row 0", {Text("Title"), End()},
       PackedStatus::kEnd, {{0, 0, "Title"}}},
      {"empty text", {End()}, PackedStatus::kEnd, {}},
      {"row code before any column code uses margin 0", {Row(5), Text("x"), End()},
       PackedStatus::kEnd, {{0, 5, "x"}}},
      {"column after row code sets the margin for later rows",
       {Row(3), Col(10), Text("X"), Row(4), Text("Y"), End()},
       PackedStatus::kEnd, {{10, 3, "X"}, {10, 4, "Y"}}},
      {"column after column does not change the margin",
       {Row(3), Col(10), Text("X"), Col(30), Text("W"), Row(5), Text("Y"), End()},
       PackedStatus::kEnd, {{10, 3, "X"}, {30, 3, "W"}, {10, 5, "Y"}}},
      {"first column code after a row code sets the margin even after text",
       {Row(3), Text("A"), Col(40), Text("B"), Row(4), Text("C"), End()},
       PackedStatus::kEnd, {{0, 3, "A"}, {40, 3, "B"}, {40, 4, "C"}}},
      {"column codes on row 0 before any row code leave margin 0",
       {Col(12), Text("T"), Row(3), Text("U"), End()},
       PackedStatus::kEnd, {{12, 0, "T"}, {0, 3, "U"}}},
      {"code 255 is 24 periods, 232 one", {Text("a"), Periods(24), Text("b"), Periods(1), End()},
       PackedStatus::kEnd, {{0, 0, "a" + std::string(24, '.') + "b."}}},
      {"periods join the characters of one run",
       {Row(7), Col(2), Text("Wages"), Periods(9), Text(" 7"), End()},
       PackedStatus::kEnd, {{2, 7, "Wages......... 7"}}},
      {"an empty run between positioning codes writes nothing",
       {Col(5), Col(6), Row(2), Row(8), Text("z"), End()},
       PackedStatus::kEnd, {{0, 8, "z"}}},
      {"last column and row", {Row(23), Col(79), Text("!"), End()},
       PackedStatus::kEnd, {{79, 23, "!"}}},
      {"a full 80-character run", {Row(9), Text(std::string(80, 'q')), End()},
       PackedStatus::kEnd, {{0, 9, std::string(80, 'q')}}},
      {"bytes after the end code are not read", {Text("ok"), End(), Text("never")},
       PackedStatus::kEnd, {{0, 0, "ok"}}},
      // Malformed streams: decoding stops; a run not yet ended by a code is dropped.
      {"no end code", {Row(3), Text("abc")}, PackedStatus::kTruncated, {}},
      {"runs before a fault are delivered", {Text("first"), Row(4), Text("x")},
       PackedStatus::kTruncated, {{0, 0, "first"}}},
      {"81 characters", {Text(std::string(81, 'r')), End()}, PackedStatus::kOffScreen, {}},
      {"text past column 79", {Col(79), Text("ab"), End()}, PackedStatus::kOffScreen, {}},
      {"periods past column 79", {Col(70), Periods(24), End()}, PackedStatus::kOffScreen, {}},
      {"nine-bit code cut after its first 7 bits", {Text("abcdefg"), Bits(5, 7)},
       PackedStatus::kTruncated, {}},
  };
  for (const DecodeCase& c : cases) {
    std::vector<uint8_t> bytes = Build(c.ops);
    std::vector<TextRun> runs;
    PackedResult result = DecodePackedRuns(bytes.data(), bytes.size(), runs);
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(runs, c.runs) << c.name << ": got " << Describe(runs);
    EXPECT_LE(result.bits_read, bytes.size() * 8) << c.name;
  }
}

TEST(PackedTextDecode, EndCodeAloneIsSevenBits) {
  const uint8_t end_only[] = {0xFE};  // 1111111 then a pad bit
  std::vector<TextRun> runs;
  PackedResult r = DecodePackedRuns(end_only, sizeof end_only, runs);
  EXPECT_EQ(r.status, PackedStatus::kEnd);
  EXPECT_EQ(r.bits_read, 7u);
  EXPECT_TRUE(runs.empty());
}

TEST(PackedTextDecode, EmptyAndNullBuffersAreTruncated) {
  std::vector<TextRun> runs;
  EXPECT_EQ(DecodePackedRuns(nullptr, 0, runs).status, PackedStatus::kTruncated);
  const uint8_t one[] = {0x41};
  EXPECT_EQ(DecodePackedRuns(one, 0, runs).status, PackedStatus::kTruncated);
  EXPECT_TRUE(runs.empty());
}

// Arbitrary bytes never read outside their buffer (the sanitizers watch each buffer, which
// is allocated at exactly its size) and never yield a run outside the screen.
TEST(PackedTextDecode, ArbitraryBytesStayInBounds) {
  std::mt19937 rng(1991);
  for (int iter = 0; iter < 20000; ++iter) {
    size_t size = rng() % 48;
    auto bytes = std::make_unique<uint8_t[]>(size == 0 ? 1 : size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(rng());
    std::vector<TextRun> runs;
    PackedResult r = DecodePackedRuns(bytes.get(), size, runs);
    ASSERT_LE(r.bits_read, size * 8);
    for (const TextRun& run : runs) {
      ASSERT_FALSE(run.text.empty());
      ASSERT_GE(run.column, 0);
      ASSERT_LE(run.column + static_cast<int>(run.text.size()), kTextColumns);
      ASSERT_GE(run.row, 0);
      ASSERT_LT(run.row, kPackedRows);
      for (char ch : run.text) ASSERT_TRUE(ch >= 32 && ch <= 126);
    }
  }
}

Grid LayoutGrid(const std::vector<std::string>& rows) {
  Grid g = BlankGrid();
  for (size_t r = 0; r < rows.size(); ++r) g[r].replace(0, rows[r].size(), rows[r]);
  return g;
}

void ExpectRoundTrip(const std::vector<std::string>& rows, const std::string& what) {
  std::vector<uint8_t> bytes;
  PackedEncodeError err;
  ASSERT_TRUE(EncodePackedText(rows, bytes, err)) << what << ": " << err.message;
  std::vector<TextRun> runs;
  PackedResult r = DecodePackedRuns(bytes.data(), bytes.size(), runs);
  ASSERT_EQ(r.status, PackedStatus::kEnd) << what;
  EXPECT_GT(r.bits_read + 8, bytes.size() * 8) << what << ": trailing bytes after the end";
  Grid got = Paint(runs);
  Grid want = LayoutGrid(rows);
  for (int row = 0; row < kTextRows; ++row) {
    EXPECT_EQ(got[row], want[row]) << what << ", row " << row;
  }
}

TEST(PackedTextEncode, RoundTripsDrawnLayouts) {
  std::vector<std::string> form(23);
  form[0] = "1040 Income";
  form[3] = "  7  Wages, salaries, tips, etc. ...............          ";
  form[4] = "  8a Taxable interest income .......... 8a";
  form[5] = "       b  Tax-exempt interest ...  8b           ";
  form[6] = std::string(79, '.') + "x";
  form[7] = "x" + std::string(79, '.');
  form[8] = "  .  ..  ...  " + std::string(25, '.') + " " + std::string(40, '.');
  form[12] = "A B C  D   E    F";
  form[22] = std::string(80, '#');
  ExpectRoundTrip(form, "form-like layout");
  ExpectRoundTrip({}, "no rows");
  ExpectRoundTrip({"", "", "", "   indented"}, "one indented row");
  ExpectRoundTrip({"      Title at column 6", "", "", "      same", "      margin", "   less",
                   "      back"},
                  "margins moving");
}

TEST(PackedTextEncode, RandomLayoutsRoundTrip) {
  std::mt19937 rng(42);
  const char alphabet[] = "  ......abcXYZ019-$()";
  for (int iter = 0; iter < 300; ++iter) {
    std::vector<std::string> rows(24);
    for (auto& row : rows) {
      if (rng() % 3 == 0) continue;
      size_t len = rng() % 81;
      row.resize(len);
      for (auto& ch : row) ch = alphabet[rng() % (sizeof alphabet - 1)];
    }
    ExpectRoundTrip(rows, "random layout " + std::to_string(iter));
  }
}

size_t EncodedSize(const std::vector<std::string>& rows) {
  std::vector<uint8_t> bytes;
  PackedEncodeError err;
  EXPECT_TRUE(EncodePackedText(rows, bytes, err)) << err.message;
  return bytes.size();
}

// The encoder's choices, measured as stream length: each case's cheapest stream in bits.
TEST(PackedTextEncode, ChoosesTheCheapestCodes) {
  struct SizeCase {
    const char* name;
    std::vector<std::string> rows;
    size_t bits;
  };
  std::vector<std::string> column_of_x(23);
  for (int r = 3; r <= 22; ++r) column_of_x[r] = "     X";
  std::vector<std::string> two_columns(23);
  for (int r = 3; r <= 12; ++r) two_columns[r] = "  Label                          Y";
  const std::vector<SizeCase> cases = {
      {"empty", {}, 7},
      {"one character at the origin needs no code", {"A"}, 7 + 7},
      {"24 periods are one code", {std::string(24, '.')}, 9 + 7},
      {"25 periods are a code and a character", {std::string(25, '.')}, 9 + 7 + 7},
      {"48 periods are two codes", {std::string(48, '.')}, 9 + 9 + 7},
      {"a single blank stays in the run", {"a b"}, 3 * 7 + 7},
      {"two blanks become a column code", {"a  b"}, 7 + 9 + 7 + 7},
      // Row code + column code to set the margin once, then a row code per row.
      {"rows at the margin", column_of_x, 9 + 9 + 19 * 9 + 20 * 7 + 7},
      // The value's column code, coming first after a row code, becomes the margin, so
      // the rows alternate: row code + column 2 + column 33 (margin 2 set), then a row
      // code alone at margin 2 + column 33 (margin now 33).
      {"label and value rows", two_columns, 5 * (9 + 9 + 9 + 6 * 7) + 5 * (9 + 9 + 6 * 7) + 7},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(EncodedSize(c.rows), (c.bits + 7) / 8) << c.name;
  }
}

TEST(PackedTextEncode, RefusesWhatCannotBePacked) {
  struct BadCase {
    const char* name;
    std::vector<std::string> rows;
    int row;
  };
  std::vector<std::string> row24(25);
  row24[24] = "key bar";
  std::vector<std::string> too_many(26);
  const std::vector<BadCase> cases = {
      {"row longer than 80", {std::string(81, 'a')}, 0},
      {"control character", {"", "ok", "tab\there"}, 2},
      {"character 127", {std::string(1, '\x7f')}, 0},
      {"character above 127", {"", "", "", "\xc4\xc4"}, 3},
      {"text on row 24, which no row code reaches", row24, 24},
      {"more than 25 rows", too_many, 25},
  };
  for (const BadCase& c : cases) {
    std::vector<uint8_t> bytes;
    PackedEncodeError err;
    EXPECT_FALSE(EncodePackedText(c.rows, bytes, err)) << c.name;
    EXPECT_EQ(err.row, c.row) << c.name;
    EXPECT_FALSE(err.message.empty()) << c.name;
  }
}

}  // namespace
}  // namespace console

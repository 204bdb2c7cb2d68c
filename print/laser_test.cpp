// Laser overlays: the LZHUF position code and tree, round trips through the test encoder,
// the laser forms file read and refused when damaged, and print runs over a scratch data
// directory whose overlays go out where the pages ask for them, with a golden laser printout
// of Form 1040.
#include "print/laser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/file_fault.h"
#include "platform/signals.h"
#include "platform/sys.h"
#include "print/driver.h"
#include "print/hand_off.h"
#include "print/lzhuf.h"
#include "print/lzhuf_testing.h"
#include "print/page_templates.h"
#include "print/print_lists.h"
#include "print/print_testing.h"
#include "print/work_areas.h"
#include "screens/area_0010.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/options.h"
#include "store/screen_records.h"
#include "store/setup.h"
#include "store/taxpayer.h"

namespace print {
namespace {

using Bytes = std::vector<uint8_t>;

// The string's own length is used, so zero bytes survive as long as the string itself was built
// with a length.
Bytes BytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string TextOf(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Feeds the decoder from memory. It keeps a reference, so the vector must outlive the source.
class VectorSource final : public lzhuf::ByteSource {
 public:
  explicit VectorSource(const Bytes& b) : bytes_(b) {}
  // Once the bytes run out, each further call gives -1 again, the same sign of the end that the
  // forms file's source gives.
  int Next() override { return at_ < bytes_.size() ? bytes_[at_++] : -1; }

 private:
  const Bytes& bytes_;
  size_t at_ = 0;
};

// out is handed on as it stands; a test that decodes twice into one vector clears it in between.
lzhuf::DecodeResult DecodeBytes(const Bytes& stream, uint32_t length, Bytes& out) {
  VectorSource in(stream);
  return lzhuf::Decode(in, length, out);
}

// A laser forms file: the offset table, then each overlay's length and stream.
Bytes FormsFile(const std::vector<Bytes>& overlays) {
  // The table comes first and has its full size from the start, so the offsets are filled in
  // later, as each overlay finds its place.
  Bytes file(4 * overlays.size());
  // Writes the lowest byte first, the order in which the forms file keeps its numbers.
  auto put32 = [](Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  for (size_t i = 0; i < overlays.size(); ++i) {
    // The file's present end is where this overlay will begin. With three overlays the table takes
    // 12 bytes, so overlay 0 has its length at 12 and its stream at 16.
    put32(file, 4 * i, static_cast<uint32_t>(file.size()));
    const Bytes stream = lzhuf::testing::Encode(overlays[i]);
    const size_t at = file.size();
    file.resize(at + 4);
    put32(file, at, static_cast<uint32_t>(overlays[i].size()));
    file.insert(file.end(), stream.begin(), stream.end());
  }
  return file;
}

// --- the codec ---

TEST(Lzhuf, ThePositionCodeIsTheFixedPrefixCode) {
  struct Case {
    unsigned byte;  // the next 8 bits of the stream
    int upper;      // the position's upper 6 bits they start with
    int length;     // the code's length in bits
  };
  // The cases take the edges of each code length. A 3-bit code owns 32 of the 256 byte values (00
  // to 1F), a 4-bit code 16, a 5-bit code 8, and so on down to one value for an 8-bit code. So 20
  // to 4F holds the three 4-bit values 1 to 3, and 50 to 8F the eight 5-bit values 4 to 11.
  const Case cases[] = {{0x00, 0, 3}, {0x1F, 0, 3}, {0x20, 1, 4}, {0x3F, 2, 4}, {0x4F, 3, 4},  {0x50, 4, 5},
                        {0x8F, 11, 5}, {0x90, 12, 6}, {0xBF, 23, 6}, {0xC0, 24, 7}, {0xEF, 47, 7}, {0xF0, 48, 8},
                        {0xFE, 62, 8}, {0xFF, 63, 8}};
  const lzhuf::PositionCode& p = lzhuf::Positions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(p.decode_upper[c.byte], c.upper);
    EXPECT_EQ(p.decode_length[c.byte], c.length);
  }
  // Every value's code decodes back to it, whatever bits follow.
  for (int v = 0; v < 64; ++v) {
    // The code sits in the top bits of its byte and pad is all the bits below it: for a 3-bit code
    // (1 << 5) - 1 = 31. Trying 0 and pad reaches the first and the last byte that begin with the
    // code.
    const unsigned pad = (1u << (8 - p.length[static_cast<size_t>(v)])) - 1;
    for (unsigned rest : {0u, pad}) {
      EXPECT_EQ(p.decode_upper[p.code[static_cast<size_t>(v)] | rest], v) << v;
      EXPECT_EQ(p.decode_length[p.code[static_cast<size_t>(v)] | rest], p.length[static_cast<size_t>(v)]) << v;
    }
  }
}

TEST(Lzhuf, AFreshTreeCodesTheFirstSymbolByItsPlaceAmongTheLeaves) {
  // Leaves paired in order: "A" (65) is the path 1 1 1 0 0 1 1 0 1 from the root.
  Bytes out;
  // E6 80 is 1110 0110 1000 0000: the nine bits of the path, then seven of padding that must not
  // be decoded, because the length of 1 has been reached.
  EXPECT_EQ(DecodeBytes({0xE6, 0x80}, 1, out), lzhuf::DecodeResult::kDone);
  EXPECT_EQ(TextOf(out), "A");
  EXPECT_EQ(lzhuf::testing::Encode(BytesOf("A")), (Bytes{0xE6, 0x80}));
  // A 3-byte match (symbol 256: 1 0 0 0 1 1 0 0) at distance 0 (000, then 000000): the
  // blanks the ring starts with.
  out.clear();
  // 8C holds the eight bits of the symbol, and the nine zero bits of the position need two more
  // bytes, the last of them nearly all padding.
  EXPECT_EQ(DecodeBytes({0x8C, 0x00, 0x00}, 3, out), lzhuf::DecodeResult::kDone);
  EXPECT_EQ(TextOf(out), "   ");
  EXPECT_EQ(lzhuf::testing::Encode(BytesOf("   ")), (Bytes{0x8C, 0x00, 0x00}));
}

// Drives the adaptive tree with many symbols and checks its whole structure at the start, at
// intervals and after each rebuild. The decoder finds its way by these links, so one wrong parent
// or son would spoil everything decoded after it.
TEST(Lzhuf, TheTreeKeepsItsOrderThroughUpdatesAndRebuilds) {
  lzhuf::HuffmanTree tree;
  // Walks every node once. The frequencies must not fall as the node number rises, a parent must
  // weigh as much as its two neighbouring sons, and the links must agree in both directions. A
  // failed ASSERT leaves only this lambda, and the updates go on.
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<int> leaves_seen(lzhuf::kSymbols, 0);
    for (int node = 0; node < lzhuf::kTreeNodes; ++node) {
      if (node + 1 < lzhuf::kTreeNodes) {
        ASSERT_LE(tree.Frequency(node), tree.Frequency(node + 1)) << node;
      }
      // A son number of kTreeNodes or more is a leaf, and what exceeds kTreeNodes is its symbol.
      // Smaller numbers are the first of two sons standing side by side.
      const int son = tree.Son(node);
      if (son >= lzhuf::kTreeNodes) {
        ++leaves_seen[static_cast<size_t>(son - lzhuf::kTreeNodes)];
        ASSERT_EQ(tree.LeafNode(son - lzhuf::kTreeNodes), node);
      } else {
        ASSERT_EQ(tree.Frequency(node), tree.Frequency(son) + tree.Frequency(son + 1)) << node;
        ASSERT_EQ(tree.Parent(son), node);
        ASSERT_EQ(tree.Parent(son + 1), node);
      }
    }
    // Counts the symbols met exactly once, so both a lost leaf and a doubled one make the total
    // fall short.
    ASSERT_EQ(std::count(leaves_seen.begin(), leaves_seen.end(), 1), lzhuf::kSymbols);
  };
  check("fresh");
  std::mt19937 rng(7);
  // Low symbols come up far more often than high ones, so their leaves have to climb. The draw has
  // no upper limit, hence the cut to the last symbol below.
  std::geometric_distribution<int> skewed(0.05);
  uint32_t last_root = tree.Frequency(lzhuf::kRoot);
  int rebuilds = 0;
  for (int i = 0; i < 100000; ++i) {
    tree.Update(std::min(skewed(rng), lzhuf::kSymbols - 1));
    const uint32_t root = tree.Frequency(lzhuf::kRoot);
    // An update adds to the root's frequency, so a fall shows that the tree has scaled its counts
    // down and been built again.
    if (root < last_root) {
      ++rebuilds;
      check("after a rebuild");
    }
    ASSERT_LE(root, lzhuf::kMaxFrequency);
    last_root = root;
    // The full walk is too slow for each of the 100,000 updates, so it runs on every 4,999th,
    // beginning with the first.
    if (i % 4999 == 0) check("after updates");
  }
  // Without this the test could pass with the rebuild never reached.
  EXPECT_GE(rebuilds, 2);
}

// The same seed gives the same bytes on each run, so a failure can be repeated.
Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (uint8_t& c : b) c = static_cast<uint8_t>(rng());
  return b;
}

// Printer data as an overlay holds it: escape sequences, rules, form feeds and text.
Bytes OverlayLike(size_t n) {
  Bytes b;
  std::mt19937 rng(11);
  while (b.size() < n) {
    const std::string piece = "\x1b*p" + std::to_string(rng() % 2400) + "x" + std::to_string(rng() % 3300) + "Y";
    b.insert(b.end(), piece.begin(), piece.end());
    // Runs of 0 to 199 equal bytes give the encoder long matches, which the round trip counts on
    // when it expects this data to shrink by more than half.
    const size_t rule = rng() % 200;
    b.insert(b.end(), rule, static_cast<uint8_t>(rng() % 2 ? 0xFF : 0x00));
    // Zero, form feed, Control-Z, carriage return and line feed: bytes that code meant for text
    // might drop or change.
    for (uint8_t c : {0, 12, 26, 13, 10}) b.push_back(c);
  }
  // The last piece usually runs past n. The cut makes the length exact, and the damaged-file test
  // relies on it when it looks for "3000 bytes" in the reason.
  b.resize(n);
  return b;
}

TEST(Lzhuf, RoundTripsGiveBackEveryByte) {
  struct Case {
    const char* what;
    Bytes data;
    bool compresses;  // the stream is under half the data: matches were coded
  };
  const Case cases[] = {
      {"one byte", BytesOf("x"), false},
      {"bytes 0, 12 and 26 among text", BytesOf(std::string("A\0B\x0c" "C\x1a\x1a\x0c\0\0", 10) + "end"), false},
      {"a run of zeros, each match overlapping its own bytes", Bytes(5000, 0), true},
      {"blanks at the start match the blank ring", BytesOf(std::string(300, ' ') + "TEXT" + std::string(60, ' ')), true},
      {"a match of exactly three bytes", BytesOf("abcXYZabc"), false},
      {"a repeat at the longest distance, 4095", [] {
         // The copied 60 bytes begin 4096 places after the originals. The position counts the byte
         // just before as 0, so this is 4095, the largest that its 12 bits can hold.
         Bytes b = RandomBytes(4096, 3);
         b.insert(b.end(), b.begin(), b.begin() + 60);
         return b;
       }(), false},
      {"random bytes past the tree's rebuild", RandomBytes(40000, 5), false},
      {"printer data", OverlayLike(60000), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes stream = lzhuf::testing::Encode(c.data);
    Bytes out;
    ASSERT_EQ(DecodeBytes(stream, static_cast<uint32_t>(c.data.size()), out), lzhuf::DecodeResult::kDone);
    // Compared inside EXPECT_TRUE so that a failure reports two sizes and not tens of thousands of
    // bytes.
    EXPECT_TRUE(out == c.data) << "decoded " << out.size() << " bytes of " << c.data.size();
    if (c.compresses) {
      EXPECT_LT(stream.size(), c.data.size() / 2);
    }
    // A prefix of the length is the prefix of the data.
    Bytes part;
    // For the one-byte case this is 0, so a request for nothing must also succeed. In longer data
    // the halfway point may fall inside a match, and the decoder must still stop at exactly that
    // many bytes.
    const uint32_t half = static_cast<uint32_t>(c.data.size() / 2);
    ASSERT_EQ(DecodeBytes(stream, half, part), lzhuf::DecodeResult::kDone);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), c.data.begin()) && part.size() == half);
    // The stream cut short by its last byte cannot give every byte.
    Bytes cut(stream.begin(), stream.end() - 1);
    // The last byte of a stream carries bits that are needed, so without it the decoder must
    // report the end and not make up the missing data.
    Bytes short_out;
    EXPECT_EQ(DecodeBytes(cut, static_cast<uint32_t>(c.data.size()), short_out), lzhuf::DecodeResult::kTruncated);
    EXPECT_LT(short_out.size(), c.data.size());
  }
}

TEST(Lzhuf, ALengthBeyondTheStreamIsTruncatedNotEndless) {
  const Bytes stream = lzhuf::testing::Encode(BytesOf("SHORT"));
  Bytes out;
  // The largest length a file can state. Decoding has to end with the source, long before that
  // count is reached.
  EXPECT_EQ(DecodeBytes(stream, 0xFFFFFFFFu, out), lzhuf::DecodeResult::kTruncated);
  EXPECT_LT(out.size(), 200u);  // what the padding bits of the last byte may still decode to
  EXPECT_EQ(TextOf(out).substr(0, 5), "SHORT");
  out.clear();
  EXPECT_EQ(DecodeBytes({}, 1, out), lzhuf::DecodeResult::kTruncated);
  EXPECT_TRUE(out.empty());
}

// --- the laser forms file ---

class LaserFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(platform::MakeTempDirectory("laser_test.", dir_).ok()); }
  void TearDown() override { platform::RemoveDirectoryTree(dir_); }
  std::string Write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    // Tests write the same name several times over, so the earlier file is taken away first.
    platform::RemoveFile(path);
    EXPECT_TRUE(platform::WriteSmallFile(path, bytes, true).ok());
    return path;
  }
  std::string dir_;
};

TEST_F(LaserFileTest, EachOverlayComesBackWhole) {
  // The empty overlay in the middle must read as a good overlay of no bytes, and the third shows
  // that zero, form feed and Control-Z come through.
  const std::vector<Bytes> overlays = {OverlayLike(7000), {}, BytesOf(std::string("\0\x0c\x1a", 3) + "end")};
  const std::string path = Write("1040.HP2", FormsFile(overlays));
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Overlay o = ReadOverlay(path, i);
    ASSERT_EQ(o.status, Overlay::Status::kRead) << o.reason;
    EXPECT_TRUE(o.bytes == overlays[static_cast<size_t>(i)]);
  }
}

TEST_F(LaserFileTest, ADamagedFileIsRefusedWithItsReason) {
  const Bytes good = FormsFile({OverlayLike(3000), BytesOf("second")});
  // Takes the bytes by value, so each damaged file is a changed copy and good stays whole for the
  // next case.
  auto with32 = [](Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  // The start of overlay 0: with two table entries it is 8. Its two low bytes are enough in a file
  // this small.
  const uint32_t first = good[0] | good[1] << 8;
  struct Case {
    const char* what;
    Bytes file;
    int index;
    const char* reason;  // a part of the reason
  };
  // One entry for each check in ReadOverlayFrom. Entry 2 would need bytes 8 to 11, which a
  // one-overlay file lacks. The stated length 48 * (size - first) is just too much, because the
  // four length bytes are no part of the stream: the limit is 48 * (size - first - 4), or 192
  // less. The cut of 40 bytes takes all of the short second overlay and the end of the first one's
  // stream; a smaller cut might miss it, since a stream is bounded only by the end of the file.
  const Case cases[] = {
      {"no table entry for the overlay", FormsFile({{}}), 2, "offset of overlay 2 lies beyond"},
      {"a file shorter than its first entry", Bytes{1, 0}, 0, "offset of overlay 0 lies beyond"},
      {"an offset beyond the file", with32(good, 4, static_cast<uint32_t>(good.size())), 1, "length of overlay 1 lies beyond"},
      {"an offset whose length is cut by the end", with32(good, 4, static_cast<uint32_t>(good.size() - 2)), 1,
       "length of overlay 1 lies beyond"},
      {"a length the stream could never hold", with32(good, first, 48 * (static_cast<uint32_t>(good.size()) - first)), 0,
       "more than its"},
      {"a length of every bit set", with32(good, first, 0xFFFFFFFFu), 0, "states 4294967295 bytes"},
      {"a stream that ends early", Bytes(good.begin(), good.end() - 40), 0, "ends before its 3000 bytes"},
      {"no overlay of that index", good, -1, "no overlay"},
      {"no overlay of an index past the digits", good, 10, "no overlay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Overlay o = ReadOverlay(Write("1040.HP2", c.file), c.index);
    EXPECT_EQ(o.status, Overlay::Status::kDamaged);
    EXPECT_NE(o.reason.find(c.reason), std::string::npos) << o.reason;
    EXPECT_TRUE(o.bytes.empty());
  }
  // A name with nothing behind it, a directory, a FIFO or a device cannot be opened (the FIFO
  // would hang the open).
  EXPECT_EQ(ReadOverlay(dir_ + "/1040.XX9", 0).status, Overlay::Status::kCannotOpen);
  EXPECT_EQ(ReadOverlay(dir_, 0).status, Overlay::Status::kCannotOpen);
  ASSERT_EQ(::mkfifo((dir_ + "/1040.FIF").c_str(), 0600), 0);
  const Overlay fifo = ReadOverlay(dir_ + "/1040.FIF", 0);
  EXPECT_EQ(fifo.status, Overlay::Status::kCannotOpen);
  EXPECT_NE(fifo.reason.find("not a regular file"), std::string::npos) << fifo.reason;
  EXPECT_EQ(ReadOverlay("/dev/zero", 0).status, Overlay::Status::kCannotOpen);
}

// A read that fails or comes up short may end in a refusal or be made good by further reading, but
// must never give a partial overlay as if it were whole.
TEST_F(LaserFileTest, AFailedReadGivesTheOverlayWholeOrRefusesIt) {
  const Bytes overlay = OverlayLike(20000);  // read in several chunks
  const std::string path = Write("1040.HP2", FormsFile({BytesOf("first"), overlay}));
  for (platform::FaultKind kind : {platform::FaultKind::kFail, platform::FaultKind::kShort}) {
    // Arms the fault on the first read, then the second and so on, so that each read of the load
    // has its turn to go wrong.
    for (uint64_t nth = 1;; ++nth) {
      SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(kind) << " read " << nth);
      platform::FaultFileSystem fs(platform::RealFileSystem());
      fs.Arm({platform::FaultOp::kRead, nth, kind, false});
      const Overlay o = ReadOverlay(path, 1, &fs);
      if (o.status == Overlay::Status::kRead) {
        EXPECT_TRUE(o.bytes == overlay);
      } else {
        EXPECT_EQ(o.status, Overlay::Status::kDamaged);
        // A refusal is excused only by the fault. One that came without it would mean that the
        // good file had been turned down.
        EXPECT_TRUE(fs.fired());
        EXPECT_FALSE(o.reason.empty());
        EXPECT_TRUE(o.bytes.empty());
      }
      // The load finished in fewer than nth reads, so all of them have been tried.
      if (!fs.fired()) break;
      ASSERT_LT(nth, 100u);
    }
  }
}

TEST(Laser, TheFormSetCodeAndLaserMode) {
  struct Case {
    std::string code;  // the four bytes at the code's offset
    const char* want;
  };
  // Trailing blanks come off, a leading blank means no code whatever follows it, a zero byte ends
  // the code early, and the fourth byte is not part of it: "ABCD" gives "ABC".
  const Case cases[] = {{"HP2 ", "HP2"}, {"    ", ""}, {" HP ", ""}, {"AB  ", "AB"}, {std::string("X\0\0\0", 4), "X"},
                        {"ABCD", "ABC"}};
  store::OptionsRecord o = store::DefaultOptions();
  for (const Case& c : cases) {
    std::memcpy(&o[store::opt::kLaserCode], c.code.data(), 4);
    EXPECT_EQ(LaserFormSetCode(o), c.want) << ::testing::PrintToString(c.code);
  }
  // With a code set, each of the other two conditions is turned the wrong way in turn; the last
  // check then takes the code away.
  std::memcpy(&o[store::opt::kLaserCode], "HP2 ", 4);
  EXPECT_TRUE(LaserMode(o, true, false));
  EXPECT_FALSE(LaserMode(o, false, false));
  EXPECT_FALSE(LaserMode(o, true, true));
  std::memcpy(&o[store::opt::kLaserCode], "    ", 4);
  EXPECT_FALSE(LaserMode(o, true, false));
}

// --- print runs ---

// Marks the overlays of the run's forms file put into the output, so that their places show.
const Bytes kOverlay0 = BytesOf(std::string("[OVERLAY 0\0\x0c\x1a]", 15));
const Bytes kOverlay1 = BytesOf("[OVERLAY 1]");
const Bytes kOverlay2 = BytesOf("[OVERLAY 2]");

// What each test routine saw: its page and the left margin its lines print with.
struct Seen {
  PageId page;
  int margin;
};
// Global because a page routine takes no arguments and so has no other way to report. The
// fixture's set-up empties it.
std::vector<Seen> g_seen;
// Control-Break while Form 1040 page 2 prints.
bool g_break_on_page2 = false;

// Stands in for a page's routine. The page number is a template argument, since a routine is
// called without being told which page it prints.
template <int P>
void Record() {
  std::snprintf(Work().text, kWorkTextSize, "page %d", P);
  // Puts a blank over the terminator that snprintf wrote, because the work text is a field of
  // characters and not a C string.
  Work().text[std::strlen(Work().text)] = ' ';
  // A page whose first section cannot print is not recorded, so g_seen holds just the pages that
  // really began.
  if (!PrintSection(0)) return;
  g_seen.push_back({static_cast<PageId>(P), Out().left_margin});
  // Raised between the two sections, so the first is already out and the second is the one that
  // meets the break.
  if (P == kPageForm1040Page2 && g_break_on_page2) platform::RaiseInterrupt();
  PrintSection(2);
  // Asked for whether or not the second section printed, so a page 2 stopped by a break still gets
  // its closing overlay.
  if (P == kPageForm1040Page2) SetClosingOverlay();
}

// Expands to Record<0>, Record<1> and so on, so the routine at an index is the one that reports
// that page id.
template <size_t... I>
constexpr std::array<PageRoutine, sizeof...(I)> Routines(std::index_sequence<I...>) {
  return {Record<static_cast<int>(I)>...};
}
constexpr auto kRoutines = Routines(std::make_index_sequence<kPageCount>());

class LaserRunTest : public testing::PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(platform::MakeTempDirectory("laser_run.", root_).ok());
    const std::string data = root_ + "/data";
    std::string error;
    ASSERT_TRUE(store::CreateFreshDataDir(data, &error)) << error;
    // The variables are set before the files are opened, so that the run works in the scratch
    // directory.
    setenv("TXDATA", data.c_str(), 1);
    setenv("TXPRINT", root_.c_str(), 1);
    setenv("TXLASER", root_.c_str(), 1);
    lio::lioInit();
    store::OpenFiles();
    store::Options() = store::DefaultOptions();
    store::ResetNavigation();
    store::Nav().reference = 42;
    store::ClrTp();
    SetTaxpayerText(store::tp::kName, "JOHN Q TESTER");
    SetTaxpayerText(store::tp::kTaxpayerSsn, "123-45-6789");
    SetTaxpayerText(store::tp::kCalcStatus, " ");
    ResetPrintDriver();
    console::Con().date_text = "04/10/92";
    g_seen.clear();
    g_break_on_page2 = false;
    // When the keys run out, the terminal answers Escape (27), so a question the test did not
    // foresee is dismissed and the run does not wait for ever.
    term.on_empty = [] { return 27; };
    // Notes each text the program waits on, leaving out repeats in a row. AskedAnything searches
    // these notes, and they are the only trace of questions and error boxes.
    term.on_read = [this](const platform::HeadlessTerminal&) {
      const std::string& w = console::Con().waiting_text;
      if (waits_.empty() || waits_.back() != w) waits_.push_back(w);
    };
    // A real exec would put another program in the place of the test process. This one returns -1
    // at once, as a failed start does.
    SetHandOffServices(&kNoExec);
  }
  void TearDown() override {
    // The services, the page table and the open files are shared by the whole program, so they are
    // put back for later tests. The files are closed before their directory is removed.
    SetHandOffServices(nullptr);
    SetPages({});
    store::CloseFiles();
    store::Nav().reference = 0;
    for (const char* v : {"TXDATA", "TXPRINT", "TXLASER", "TXLPT1"}) unsetenv(v);
    PrintFixture::TearDown();
    platform::RemoveDirectoryTree(root_);
  }

  static void SetTaxpayerText(int at, const std::string& text) {
    std::memcpy(store::TaxpayerBuf().text + at, text.data(), text.size());
  }
  // The options of the printer type of that name, as Printer Selection copies them.
  static void ChoosePrinter(const std::string& name) {
    const store::PrinterType* type = nullptr;
    for (const store::PrinterType& t : store::kPrinterTypes) {
      if (name == t.name) type = &t;
    }
    ASSERT_NE(type, nullptr) << name;
    store::OptionsRecord& o = store::Options();
    // Blanks the whole field before copying, so nothing of a longer earlier setting is left
    // behind. The text must fit the width, which is not checked.
    auto put = [&](int at, const char* text, int width) {
      std::memset(&o[static_cast<size_t>(at)], ' ', static_cast<size_t>(width));
      std::memcpy(&o[static_cast<size_t>(at)], text, std::strlen(text));
    };
    put(store::opt::kUnderlineOn, type->underline_on, store::opt::kControlLength);
    put(store::opt::kUnderlineOff, type->underline_off, store::opt::kControlLength);
    put(store::opt::kBoldOn, type->bold_on, store::opt::kControlLength);
    put(store::opt::kBoldOff, type->bold_off, store::opt::kControlLength);
    put(store::opt::kLaserCode, type->laser_code, 4);
    put(store::opt::kPrinterName, type->name, store::opt::kPrinterNameLength);
    o[store::opt::kLaserInUse] = type->laser_code[0] != 0;
  }
  static void UseTestRoutines() {
    // Static, so that the table is still there when a run uses it after this function has
    // returned.
    static PrintPage pages[kPageCount];
    for (int i = 0; i < kPageCount; ++i) {
      // Starts from the program's own entry and replaces just the routine and the template, so
      // what the driver knows of the page otherwise stays real.
      pages[i] = Page(static_cast<PageId>(i));
      pages[i].routine = kRoutines[static_cast<size_t>(i)];
      pages[i].tmpl = &tpl::kSample;
    }
    SetPages(pages);
  }
  void WriteFormsFile(const Bytes& file) {
    // The name is the overlays' base name with the form-set code of the chosen printer, in the
    // directory that TXLASER names. A printer with another code would not find it.
    const std::string path = root_ + "/1040.HP2";
    platform::RemoveFile(path);
    ASSERT_TRUE(platform::WriteSmallFile(path, file, true).ok());
  }
  // Runs list with the keys, answers what the print file out.prn got.
  std::string Run(const PrintList& list, const std::string& keys) {
    // Without this, a run that writes no print file would seem to have written the one before it.
    platform::RemoveFile(root_ + "/out.prn");
    std::vector<int> k;
    for (char c : keys) k.push_back(c == '\n' ? 10 : static_cast<unsigned char>(c));
    term.PushKeys(k);
    PrintRun(&list);
    return ReadBack(root_ + "/out.prn");
  }
  static std::string ReadBack(const std::string& path) {
    std::vector<uint8_t> b;
    // A text that no run prints, so a file that is not there can be told from an empty one.
    if (!platform::ReadSmallFile(path, 1 << 22, b).ok()) return "<missing>";
    return std::string(b.begin(), b.end());
  }
  // The page ejects in out (an overlay may hold form feeds of its own).
  static int Ejects(const std::string& out) {
    int n = 0;
    // Counts the pair and not the form feed alone: the one inside overlay 0 follows a zero byte
    // and is passed over. The search goes on two bytes further, past the pair just found.
    for (size_t at = out.find("\r\f"); at != std::string::npos; at = out.find("\r\f", at + 2)) ++n;
    return n;
  }
  bool AskedAnything(const std::string& part) const {
    return std::any_of(waits_.begin(), waits_.end(), [&](const std::string& w) { return w.find(part) != std::string::npos; });
  }

  static constexpr HandOffServices kNoExec{[](const std::string&, const std::vector<std::string>&) { return -1; },
                                           [] {}, [] {}};
  std::string root_;
  std::vector<std::string> waits_;
};

// A list over pages kept for the rest of the test program.
const PrintList& ListOf(const std::vector<PageId>& pages, bool hand_off = false) {
  // A deque does not move its elements when it grows at the end, so the lists returned earlier,
  // and the pages they are built over, stay where they are. A vector could move them.
  static std::deque<std::vector<PageId>> kept_pages;
  static std::deque<PrintList> kept_lists;
  kept_pages.push_back(pages);
  // Built over the kept copy and not the parameter, which may be a temporary that ends with the
  // call.
  kept_lists.push_back(PrintList{"test", kept_pages.back(), hand_off});
  return kept_lists.back();
}

// ChoosePrinter looks these up, so they must match the names in kPrinterTypes letter for letter.
const char kWithForms[] = "HP LaserJet with 1040 forms software";
const char kWithoutForms[] = "HP LaserJet, DeskJet, no 1040 software";
const std::vector<PageId> kCompleteLike = {kPageForm1040Page1, kPageForm1040Page2, kPageScheduleA, kPageScheduleB};

TEST_F(LaserRunTest, OverlaysGoBeforeForm1040PagesAndAfterPage2sEject) {
  UseTestRoutines();
  ChoosePrinter(kWithForms);
  WriteFormsFile(FormsFile({kOverlay0, kOverlay1, kOverlay2}));
  // O chooses a print file; its name and Enter follow.
  const std::string out = Run(ListOf(kCompleteLike), "Oout.prn\n");
  EXPECT_FALSE(AskedAnything("I=IRS"));
  EXPECT_FALSE(AskedAnything("MOUNT FORM"));
  // Bold off and underline off open the run; each overlay stands before its page's first
  // line, the closing one after page 2's eject; Schedules A and B get none.
  const std::string o0 = TextOf(kOverlay0), o1 = TextOf(kOverlay1), o2 = TextOf(kOverlay2);
  const size_t at0 = out.find(o0), at1 = out.find(o1), at2 = out.find(o2);
  ASSERT_NE(at0, std::string::npos) << testing::Readable(out);
  ASSERT_NE(at1, std::string::npos);
  ASSERT_NE(at2, std::string::npos);
  const std::string opening = "\x1b(s0B\x1b&d@";
  // Nothing but the two opening codes may come before overlay 0.
  EXPECT_EQ(at0, opening.size());
  EXPECT_EQ(out.substr(at0 + o0.size(), 2), "  ");  // page 1's first line with the margin of 2
  // Together with the line above, this pins the margin at exactly two blanks.
  EXPECT_NE(out[at0 + o0.size() + 2], ' ');
  const size_t eject1 = out.find("\r\f");
  // The eject is two bytes long, so the overlay begins right behind it, ahead of any text of page
  // 2.
  EXPECT_EQ(at1, eject1 + 2);
  const size_t eject2 = out.find("\r\f", eject1 + 2);
  EXPECT_EQ(at2, eject2 + 2);
  EXPECT_NE(out.find("page 2"), std::string::npos);  // page 2's second section
  EXPECT_EQ(out.find(o0, at0 + 1), std::string::npos);
  EXPECT_EQ(out.find(o2, at2 + 1), std::string::npos);
  // One eject for each of the four pages; the closing overlay brings none of its own.
  EXPECT_EQ(Ejects(out), 4) << testing::Readable(out);
  ASSERT_EQ(g_seen.size(), 4u);
  const int margins[] = {kLaserLeftMargin, kLaserLeftMargin, kDefaultLeftMargin, kDefaultLeftMargin};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g_seen[i].margin, margins[i]) << "page " << g_seen[i].page;
}

TEST_F(LaserRunTest, OverlaysOnlyWhenTheRunPrintsIrsFormsOverThePrintersForms) {
  struct Case {
    const char* what;
    const char* printer;
    const char* keys;
    bool hand_off;
    bool irs_question;
    bool overlays;
  };
  const Case cases[] = {
      {"forms software: no question", kWithForms, "Oout.prn\n", false, false, true},
      {"no forms software: IRS chosen", kWithoutForms, "Oout.prn\nI", false, true, false},
      {"no forms software: proof chosen", kWithoutForms, "Oout.prn\nP", false, true, false},
      {"forms software on the screen", kWithForms, "S", false, false, false},
      {"forms software to the printer: no mount question", kWithForms, "P", false, false, true},
      {"forms software, dot-matrix hand-off", kWithForms, "Oout.prn\n", true, false, false},
  };
  UseTestRoutines();
  WriteFormsFile(FormsFile({kOverlay0, kOverlay1, kOverlay2}));
  const std::string lpt = root_ + "/lpt1.dev";
  // Points LPT1 at an ordinary file, so the case that prints to the printer can be read back.
  setenv("TXLPT1", lpt.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RemoveFile(lpt);
    // Emptied for each case, so that overlays from an earlier one cannot be found again.
    ASSERT_TRUE(platform::WriteSmallFile(lpt, {}, true).ok());
    platform::RemoveFile(ValuesFilePath());
    waits_.clear();
    g_seen.clear();
    ResetPrintDriver();
    ChoosePrinter(c.printer);
    std::string out = Run(ListOf(kCompleteLike, c.hand_off), c.keys);
    // This case prints to LPT1, so its output is there and not in out.prn.
    if (c.keys[0] == 'P') out = ReadBack(lpt);
    if (c.hand_off) out = ReadBack(ValuesFilePath());
    EXPECT_EQ(AskedAnything("I=IRS"), c.irs_question);
    EXPECT_FALSE(AskedAnything("MOUNT FORM"));
    EXPECT_EQ(out.find("[OVERLAY 0") != std::string::npos, c.overlays) << testing::Readable(out);
    EXPECT_EQ(out.find("[OVERLAY 2]") != std::string::npos, c.overlays);
    ASSERT_FALSE(g_seen.empty());
    // Three margins are possible: 2 with overlays, none for a hand-off, and the usual one
    // otherwise.
    EXPECT_EQ(g_seen[0].margin, c.overlays ? kLaserLeftMargin : c.hand_off ? 0 : kDefaultLeftMargin);
  }
}

TEST_F(LaserRunTest, AControlBreakInPage2StillSendsTheClosingOverlayAfterItsEject) {
  // Record raises a real interrupt, which must meet the program's own handlers.
  platform::InstallSignalHandlers();
  g_break_on_page2 = true;
  UseTestRoutines();
  ChoosePrinter(kWithForms);
  WriteFormsFile(FormsFile({kOverlay0, kOverlay1, kOverlay2}));
  const std::string out = Run(ListOf(kCompleteLike), "Oout.prn\n");
  EXPECT_TRUE(AskedAnything("PRINTING STOPPED WITH CONTROL-BREAK"));
  ASSERT_EQ(g_seen.size(), 2u);  // Schedules A and B never start
  // Page 2 stopped after its first section, was ejected, and the closing overlay followed.
  EXPECT_EQ(out.find("page 2"), std::string::npos);
  EXPECT_EQ(Ejects(out), 2);
  // Searching for the last eject shows that the overlay follows it directly and that no further
  // page came after.
  EXPECT_EQ(out.find("[OVERLAY 2]"), out.rfind("\r\f") + 2) << testing::Readable(out);
}

TEST_F(LaserRunTest, AnOverlayOfLengthZeroSendsNothingAndThePagePrints) {
  UseTestRoutines();
  ChoosePrinter(kWithForms);
  // Overlay 0 and the closing overlay are empty, while overlay 1 is not, so the run must go on
  // past an empty one.
  WriteFormsFile(FormsFile({{}, kOverlay1, {}}));
  const std::string out = Run(ListOf({kPageForm1040Page1, kPageForm1040Page2, kPageScheduleA}), "Oout.prn\n");
  EXPECT_EQ(g_seen.size(), 3u);
  // The opening codes take nine bytes and the margin two, which leaves no room for anything sent
  // in between.
  EXPECT_EQ(out.substr(0, 11), "\x1b(s0B\x1b&d@  ") << testing::Readable(out);  // page 1's first line at once
  EXPECT_EQ(out.find("[OVERLAY 1]"), out.find("\r\f") + 2);
  EXPECT_EQ(Ejects(out), 3);
  EXPECT_FALSE(AskedAnything("LASER FILE"));
}

TEST_F(LaserRunTest, AFormsFileThatCannotServeStopsTheRunWithItsMessage) {
  const Bytes good = FormsFile({kOverlay0, kOverlay1, kOverlay2});
  struct Case {
    const char* what;
    Bytes file;  // empty: no forms file
    const char* message;
    size_t pages;     // pages printed before the stop
    bool text_sent;   // anything of the pages reached the file
  };
  // Three overlays have a 12-byte table and four bytes of length, so 20 bytes leave four of
  // overlay 0's stream. With two overlays the table ends at byte 7; index 2 then takes overlay 0's
  // length, 15, for an offset and finds stream bytes there in place of a length.
  const Case cases[] = {
      {"no forms file", {}, "CAN'T OPEN LASER FILE \"@\"", 0, false},
      {"overlay 0 cut short", Bytes(good.begin(), good.begin() + 20), "LASER FILE \"@\" IS DAMAGED", 0, false},
      {"no closing overlay", FormsFile({kOverlay0, kOverlay1}), "LASER FILE \"@\" IS DAMAGED", 2, true},
  };
  UseTestRoutines();
  ChoosePrinter(kWithForms);
  const std::string path = root_ + "/1040.HP2";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::RemoveFile(path);
    if (!c.file.empty()) WriteFormsFile(c.file);
    waits_.clear();
    g_seen.clear();
    const std::string out = Run(ListOf(kCompleteLike), "Oout.prn\n");
    std::string message = c.message;
    // The @ in the table stands for the path, which is known only once the scratch directory
    // exists.
    message.replace(message.find('@'), 1, path);
    EXPECT_TRUE(AskedAnything(message)) << ::testing::PrintToString(waits_);
    EXPECT_FALSE(AskedAnything("NO DATA RECORDS"));
    EXPECT_EQ(g_seen.size(), c.pages);
    EXPECT_EQ(out.find("JOHN Q TESTER") != std::string::npos, c.text_sent) << testing::Readable(out);
    EXPECT_EQ(out.find("[OVERLAY 2]"), std::string::npos);
    // In the last case both pages have been ejected by the time the closing overlay is found
    // wanting; in the others the run stops before any page, so there is nothing to eject.
    EXPECT_EQ(Ejects(out), static_cast<int>(c.pages));
  }
}

// The program's own Form 1040 pages over a tiny forms file, as the print file gets them.
TEST_F(LaserRunTest, Form1040OverATinyFormsFileGolden) {
  // The test routines are not put in here, so the real page routines and templates print.
  ChoosePrinter(kWithForms);
  // Screen text positions count from 1.
  SetTaxpayerText(screens::area_0010::kTaxpayerLabelName - 1, "JOHN Q TESTER");
  SetTaxpayerText(screens::area_0010::kAddress - 1, "12 OAK LANE");
  SetTaxpayerText(store::tp::kFilingStatus, "1");
  store::TaxpayerBuf().numeric[store::tp::kPreparerSlot] = 0;
  const Bytes forms = FormsFile({BytesOf("\x1b&f1y2X\x1b&l0O"), BytesOf("\x1b&f2y2X"), BytesOf("\x1b&f1y8X\x1b&f2y8X")});
  // The file the golden run reads, kept beside the golden printout: the encoder's stream of
  // it may change only with the format.
  testing::ExpectGolden("laser_tiny_forms.txt", testing::Readable(TextOf(forms)));
  WriteFormsFile(forms);
  const std::string out = Run(Form1040List(), "Oout.prn\n");
  // Control bytes are made visible first, so the golden file is plain text that can be compared by
  // eye.
  testing::ExpectGolden("laser_f1040_hp2.txt", testing::Readable(out));
}

}  // namespace
}  // namespace print

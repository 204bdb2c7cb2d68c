// The page interpreter over page data made in the test: a whole page's printer bytes, the
// debug log, the values grid, the moves, rules, glyphs at the window's limits, the faults and
// the reading of the values file.
#include "graform/interpreter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graform/graform_testing.h"
#include "platform/printer.h"

namespace graform {
namespace {

// One interpreter over synthetic data, with its printer bytes, debug log and page image.
struct PageRun {
  SyntheticData d;
  std::string values;
  bool debug = false;
  bool output_is_file = true;
  size_t fail_after = SIZE_MAX;
  std::string printed, logged;
  std::unique_ptr<Output> out, log;
  std::unique_ptr<ValuesReader> reader;
  BandWindow window;
  PageImage image;
  std::unique_ptr<PageInterpreter> interp;
  std::function<bool()> stopped;

  PageRun() {
    // Font 0 "A": two dots across, two rows, top row at V + 1.
    d.Glyph(0, 'A', 2, 2, 0, 1, 24, {0xC0000000u, 0xC0000000u});
  }
  PageInterpreter& Start() {
    auto port = std::make_unique<platform::MemoryPrinterPort>(&printed);
    port->fail_after = fail_after;
    out = std::make_unique<Output>(std::move(port), output_is_file);
    if (debug) log = std::make_unique<Output>(std::make_unique<platform::MemoryPrinterPort>(&logged), true);
    reader = std::make_unique<ValuesReader>(values);
    window.SetImage(&image);
    interp = std::make_unique<PageInterpreter>(d.Data(), window, *out, *reader, log.get(), stopped);
    return *interp;
  }
  Outcome Page(int n) {
    if (!interp) Start();
    Outcome o = interp->InterpretPage(n);
    out->Flush();
    if (log) log->Flush();
    return o;
  }
  // Whether page row v, column x was printed.
  bool Dot(int x, int v) const { return image.Dot(x, kPageRows - 1 - v); }
  int Dots() const {
    int n = 0;
    for (uint32_t w : image.words) n += __builtin_popcount(w);
    return n;
  }
};

std::string Half(size_t count, const std::vector<std::pair<size_t, int>>& set) {
  std::string bytes(count, '\0');
  for (auto [i, b] : set) bytes[i] = static_cast<char>(b);
  return Bytes({27, 'L', static_cast<int>(count % 256), static_cast<int>(count / 256)}) + bytes;
}
const std::string kShift = Bytes({27, 'Z', 1, 0, 0});
const std::string kBeginPage = Bytes({'\r', 27, '3', 0});
const std::string kEndPage = Bytes({'\r', 27, 'A', 12, 27, '2'});

TEST(InterpretPage, GoldenBytesOfTwoPages) {
  PageRun r;
  r.d.Begp().Hpos(0).Vpos(2290).Rule(3, 1).Endp().Begp().Endp().Endf();
  r.values = "A\r\r\f";
  ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
  // Band 1 (rows 2277..2300): the rule in row 2290 is the fourth pin of pass 1. Band 2 (rows
  // 2253..2276): the values "A" at columns 123 and 124, rows 2274 (pass 2, top pin) and 2273
  // (pass 0, second pin). The feed of the 94 blank bands left is never sent.
  const std::string page1 = kBeginPage +
                            Bytes({27, 'J', 1}) + Half(2, {{0, 0x10}, {1, 0x10}}) + "\r" + kShift +
                            Half(1, {{0, 0x10}}) + "\r" +
                            Bytes({27, 'J', 23}) + Half(63, {{62, 0x40}}) + "\r" + kShift + Half(62, {{61, 0x40}}) +
                            "\r" + Bytes({27, 'J', 2}) + Half(63, {{62, 0x80}}) + "\r" + kShift +
                            Half(62, {{61, 0x80}}) + "\r" + kEndPage + "\r\f";
  EXPECT_EQ(r.printed, page1);
  EXPECT_EQ(r.window.top_limit(), -3);  // 96 bands: page rows 2300 down to -3
  r.printed.clear();
  ASSERT_EQ(r.Page(1), Outcome::kPageDone);
  EXPECT_EQ(r.printed, kBeginPage + kEndPage);  // page 2 gets no eject of its own
  EXPECT_EQ(r.window.top_limit(), -3);
  EXPECT_EQ(r.d.stream[r.interp->position()], 0x82);
}

TEST(InterpretPage, DebugLogLines) {
  PageRun r;
  r.debug = true;
  r.d.Begp().SetFont(0).Hpos(10).Vpos(2200).Text("A").Byte(0xD0).Byte(0xA0).Rule(0, 5).Endp();
  r.values = "A\f";
  ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
  EXPECT_EQ(r.logged,
            "    0  BEGP\n"
            "    1  FONT  0\n"
            "    2  HPOS  10\n"
            "    3  VPOS  2200\n"
            "    4 char  65  A  h=10 v=2200 hp=2 wp=2 xo=0 yo=1 hd=24 nw=2 ri=0\n"
            "    5  HDEL  32  d=-2\n"
            "    6  VDEL  2202  d=-2\n"
            "    7  RULE  w=0  h=5\n"
            "    8  ENDP\n"
            "    9  BTXT\n"
            "   10 char  65  A  h=123 v=2273 hp=2 wp=2 xo=0 yo=1 hd=24 nw=2 ri=0\n"
            "   11  ETXT\n");
}

TEST(MergeValues, LineKAtV2273Less36kColumnCAtH123Plus24c) {
  PageRun r;
  r.debug = true;
  // "Z": one dot, drawn 120 dots left of its H, so the 80th column stays on the page.
  r.d.Glyph(0, 'Z', 1, 1, 120, 0, 24, {0x80000000u});
  r.d.Begp().Endp();
  r.values = "A\r\n\r\n  A\r\n     \r\n" + std::string(79, ' ') + "Z\r\r\f";
  ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
  const struct {
    int k, c;
    char ch;
  } placed[] = {{0, 0, 'A'}, {2, 2, 'A'}, {4, 79, 'Z'}};
  for (const auto& p : placed) {
    const int h = 123 + 24 * p.c, v = 2273 - 36 * p.k;
    EXPECT_NE(r.logged.find("h=" + std::to_string(h) + " v=" + std::to_string(v) + " "), std::string::npos)
        << "line " << p.k << " column " << p.c << "\n" << r.logged;
  }
  EXPECT_TRUE(r.Dot(123, 2274) && r.Dot(124, 2273));
  EXPECT_TRUE(r.Dot(171, 2202) && r.Dot(172, 2201));
  EXPECT_TRUE(r.Dot(123 + 24 * 79 - 120, 2273 - 36 * 4));
  EXPECT_EQ(r.Dots(), 4 + 4 + 1);
  // Five lines read, the blank one drawing nothing; the page ends at the form feed.
  size_t btxt = 0;
  for (size_t at = 0; (at = r.logged.find("BTXT", at)) != std::string::npos; ++at) ++btxt;
  EXPECT_EQ(btxt, 5u);
}

TEST(InterpretPage, MovesOfHdelVdelHposVpos) {
  struct Case {
    std::vector<int> bytes;  // after HPOS 500, VPOS 2200
    int h, v, bottom;
  };
  const Case cases[] = {
      {{0xA0}, 500, 2202, 1941},        // VDEL -2: up two rows
      {{0xCF}, 500, 2155, 1941},        // VDEL +45: down 45 rows
      {{0xA2}, 500, 2200, 1941},        // VDEL 0
      {{0xD0}, 498, 2200, 1941},        // HDEL -2: left two dots
      {{0xFF}, 545, 2200, 1941},        // HDEL +45
      {{0xD2, 0xD3}, 501, 2200, 1941},  // HDEL 0, +1
      {{0x87, 2000 & 0xFF, 2000 >> 8}, 500, 2000, 1869},  // three bands until 2000 >= bottom + 108
      {{0x87, 2049 & 0xFF, 2049 >> 8}, 500, 2049, 1941},  // just far enough above the bottom
      {{0x86, 0xFF, 0xFF}, -1, 2200, 1941},               // HPOS takes a signed value
  };
  for (const Case& c : cases) {
    PageRun r;
    r.d.Begp().Hpos(500).Vpos(2200);
    for (int b : c.bytes) r.d.Byte(b);
    r.d.Byte(0x82);
    ASSERT_EQ(r.Page(0), Outcome::kEndOfStream) << r.interp->fault();
    EXPECT_EQ(r.interp->h(), c.h) << std::hex << c.bytes[0];
    EXPECT_EQ(r.interp->v(), c.v) << std::hex << c.bytes[0];
    EXPECT_EQ(r.window.bottom(), c.bottom) << std::hex << c.bytes[0];
  }
}

TEST(InterpretPage, RuleWidthAndHeight) {
  struct Case {
    int w, height;
    int h_after;
    int dots;
  };
  const Case cases[] = {
      {0, 5, 100, 0},   // no width: nothing, H stays
      {5, 0, 105, 0},   // no height: nothing, H moves on
      {-4, 3, 96, 0},   // a negative width draws nothing
      {3, 2, 103, 6},   // grows up from V
      {40, 1, 140, 40}, // across a word boundary
  };
  for (const Case& c : cases) {
    PageRun r;
    r.d.Begp().Hpos(100).Vpos(2200).Rule(c.w, c.height).Endp();
    ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
    EXPECT_EQ(r.interp->h(), c.h_after) << c.w << "x" << c.height;
    EXPECT_EQ(r.Dots(), c.dots) << c.w << "x" << c.height;
    if (c.dots > 0) {
      EXPECT_TRUE(r.Dot(100, 2200) && r.Dot(100 + c.w - 1, 2200 + c.height - 1)) << c.w << "x" << c.height;
      EXPECT_FALSE(r.Dot(99, 2200) || r.Dot(100 + c.w, 2200) || r.Dot(100, 2199) || r.Dot(100, 2200 + c.height));
    }
  }
  // A rule to the page's right edge and one running off it keep to columns 0..1919.
  PageRun r;
  r.d.Begp().Hpos(1900).Vpos(2200).Rule(100, 1).Hpos(-10).Rule(12, 1).Endp();
  ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
  EXPECT_EQ(r.Dots(), 20 + 2);
  EXPECT_TRUE(r.Dot(1919, 2200) && r.Dot(0, 2200) && r.Dot(1, 2200));
}

TEST(DrawGlyph, TooHighWithAndWithoutDebug) {
  struct Case {
    int v;
    bool debug;
    Outcome outcome;
    const char* log_or_fault;
  };
  // "A" has its top row at V + 1; the window's top limit at the page start is 2301.
  const Case cases[] = {
      {2298, false, Outcome::kPageDone, ""},
      {2299, false, Outcome::kFault, "Character too high"},
      {2299, true, Outcome::kPageDone, "Character too high:  'A'  2301   2301\n"},
      {2330, true, Outcome::kPageDone, "Character too high:  'A'  2332   2301\n"},
  };
  for (const Case& c : cases) {
    PageRun r;
    r.debug = c.debug;
    r.d.Begp().Hpos(50).Vpos(c.v).Text("A").Endp();
    EXPECT_EQ(r.Page(0), c.outcome) << c.v << " " << c.debug;
    if (c.outcome == Outcome::kFault) {
      EXPECT_EQ(r.interp->fault(), c.log_or_fault);
    } else if (c.debug) {
      EXPECT_NE(r.logged.find(c.log_or_fault), std::string::npos) << r.logged;
      EXPECT_EQ(r.interp->h(), 74) << "skipped, but advanced";
      EXPECT_EQ(r.Dots(), 0);
    } else {
      EXPECT_EQ(r.Dots(), 4);
    }
  }
}

// A values character that would leave the window or the page is left out and the page goes on
// (the same glyph from the page stream is a fault, above and below).
TEST(MergeValues, CharactersOutsideTheWindowOrPageAreSkipped) {
  struct Case {
    const char* what;
    int hp, wp, xo, yo;  // the glyph 'X' of font 0, one dot column a row
    std::string line;    // line 0 of the values page; an "A" in it must still be drawn
    int a_column;
  };
  const Case cases[] = {
      {"right edge, column 79", 1, 30, 0, 0, std::string(79, ' ') + "X", -1},
      {"right edge, then more", 1, 30, 0, 0, std::string(78, ' ') + "XA", -1},
      {"left edge", 1, 1, 124, 0, "XA", 1},
      {"above the window", 2, 1, 0, 40, "XA", 1},
      {"below the window", 255, 1, 0, -100, "AX", 0},
  };
  for (const bool debug : {false, true}) {
    for (const Case& c : cases) {
      PageRun r;
      r.debug = debug;
      r.d.Glyph(0, 'X', c.hp, c.wp, c.xo, c.yo, 24, std::vector<uint32_t>(static_cast<size_t>(c.hp), 0x80000000u));
      r.d.Begp().Endp();
      r.values = c.line + "\r\f";
      ASSERT_EQ(r.Page(0), Outcome::kPageDone) << c.what << ": " << r.interp->fault();
      if (c.a_column >= 0) {
        EXPECT_TRUE(r.Dot(123 + 24 * c.a_column, 2274)) << c.what;
        EXPECT_EQ(r.Dots(), 4) << c.what << " debug " << debug;
      } else {
        EXPECT_EQ(r.Dots(), 0) << c.what << " debug " << debug;
      }
    }
  }
  // Beside them a glyph that fits is drawn: the same wide glyph at column 10.
  PageRun r;
  r.d.Glyph(0, 'X', 1, 30, 0, 0, 24, {0xFFFFFFFCu});
  r.d.Begp().Endp();
  r.values = std::string(10, ' ') + "X" + std::string(68, ' ') + "X\r\f";
  ASSERT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
  EXPECT_EQ(r.Dots(), 30);
  EXPECT_TRUE(r.Dot(123 + 240, 2273) && r.Dot(123 + 240 + 29, 2273));
}

TEST(InterpretPage, Faults) {
  struct Case {
    const char* what;
    std::vector<int> bytes;  // after BEGP, HPOS 100, VPOS 2200
    const char* fault;
    bool endp = true;        // ENDP after the bytes
  };
  const Case cases[] = {
      {"83", {0x83}, "Invalid EPS data"},
      {"88", {0x88}, "Invalid EPS data"},
      {"9F", {0x9F}, "Invalid EPS data"},
      {"cut operand", {0x86, 0x01}, "Invalid EPS data", false},
      {"font 10", {0x84, 10}, "Invalid EPS data"},
      {"undefined", {'B'}, "Undefined character"},
      {"too low", {'L'}, "Character too low"},
      {"left edge", {0x86, 0xFF, 0xFF, 'A'}, "Character off left edge"},
      {"right edge", {0x86, 1918 & 0xFF, 1918 >> 8, 'A'}, "Character off right edge"},
  };
  for (const Case& c : cases) {
    PageRun r;
    // "L": 255 rows from V - 100 down, below the window's bottom row 1941.
    r.d.Glyph(0, 'L', 255, 2, 0, -100, 24, std::vector<uint32_t>(255, 0xC0000000u));
    r.d.Begp().Hpos(100).Vpos(2200);
    for (int b : c.bytes) r.d.Byte(b);
    if (c.endp) r.d.Endp();
    EXPECT_EQ(r.Page(0), Outcome::kFault) << c.what;
    EXPECT_EQ(r.interp->fault(), c.fault) << c.what;
  }
  // The last column a glyph may reach is 1918.
  PageRun r;
  r.d.Begp().Hpos(1917).Vpos(2200).Text("A").Endp();
  EXPECT_EQ(r.Page(0), Outcome::kPageDone) << r.interp->fault();
}

TEST(EmitBand, OutputFailures) {
  struct Case {
    bool is_file;
    const char* fault_start;
  };
  const Case cases[] = {{true, kDiskFullMessage}, {false, "Output error -- "}};
  for (const Case& c : cases) {
    PageRun r;
    r.output_is_file = c.is_file;
    r.fail_after = 10;
    r.d.Begp().Hpos(0).Vpos(2290).Rule(100, 1).Endp();
    EXPECT_EQ(r.Page(0), Outcome::kFault);
    EXPECT_EQ(r.interp->fault().rfind(c.fault_start, 0), 0u) << r.interp->fault();
    EXPECT_LT(r.window.top_limit(), 2301);
    EXPECT_GT(r.window.top_limit(), 2301 - 2 * 24) << "stopped at the band that failed";
  }
}

TEST(InterpretPage, StopIsPolledBeforeEachCommand) {
  PageRun r;
  int polls = 0;
  r.stopped = [&polls] { return ++polls > 3; };
  r.d.Begp().Hpos(1).Hpos(2).Hpos(3).Endp();
  EXPECT_EQ(r.Page(0), Outcome::kStopped);
  EXPECT_EQ(r.interp->h(), 2);
  EXPECT_EQ(r.interp->position(), 7u);
}

TEST(InterpretPage, EndOfStreamStaysTheEnd) {
  PageRun r;
  r.d.Begp().Endf();
  EXPECT_EQ(r.Page(0), Outcome::kEndOfStream);
  EXPECT_EQ(r.Page(1), Outcome::kEndOfStream);
  EXPECT_EQ(r.printed, kBeginPage);
  PageRun cut;  // no ENDF at all
  cut.d.Begp().Hpos(4);
  EXPECT_EQ(cut.Page(0), Outcome::kEndOfStream);
  EXPECT_EQ(cut.Page(1), Outcome::kEndOfStream);
}

// The reader's lines, "|" for the end of a page.
std::string ReadAll(const std::string& bytes, int reads) {
  ValuesReader reader(bytes);
  std::string got, line;
  for (int i = 0; i < reads; ++i) got += reader.ReadLine(&line) ? "[" + line + "]" : "|";
  return got;
}

TEST(ValuesReader, LinesAndPageEnds) {
  const struct {
    std::string bytes;
    const char* want;
  } cases[] = {
      {"A\r\r\f", "[A]||"},                   // the form feed after the last line: at the next read
      {"\f", "||"},                           // a form feed at the start of a line: at once
      {"A\r\n\r\n\f", "[A][]|"},              // an empty line, then a form feed at the start
      {"A\r\nB\r\r\fC\r\r\f", "[A][B]|[C]|"}, // two pages
      {"A\nB", "[A][B]||"},                   // no final form feed: the end of the file ends the page
      {"", "|||"},
      {"A\x01\x7f\xff\tB\r\n", "[AB]||"},     // control bytes and bytes above 126 are ignored
  };
  for (const auto& c : cases) {
    const std::string want = c.want;
    EXPECT_EQ(ReadAll(c.bytes, static_cast<int>(std::count(want.begin(), want.end(), '|') +
                                                 std::count(want.begin(), want.end(), '['))),
              want)
        << c.bytes;
  }
  // A line holds at most 319 characters: the 320th begins the next line.
  EXPECT_EQ(ReadAll(std::string(319, 'x') + "yz\n", 3), "[" + std::string(319, 'x') + "][yz]|");
  EXPECT_EQ(ReadAll(std::string(700, 'x'), 4),
            "[" + std::string(319, 'x') + "][" + std::string(319, 'x') + "][" + std::string(62, 'x') + "]|");
}

}  // namespace
}  // namespace graform

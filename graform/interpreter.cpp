// The page interpreter; see interpreter.h.
#include "graform/interpreter.h"

#include <cstdarg>
#include <cstdio>

namespace graform {
namespace {

// Codes below 80h draw a character. The two step ranges, A0h to CFh and D0h to FFh, each run from
// -2 to +45 once their base is subtracted: A0h is 160 - 162 = -2 and FFh is 255 - 210 = 45.
constexpr uint8_t kBegp = 0x80, kEndp = 0x81, kEndf = 0x82, kFont = 0x84, kRule = 0x85, kHpos = 0x86,
                  kVpos = 0x87, kVdelFirst = 0xA0, kHdelFirst = 0xD0;
constexpr int kVdelBase = 162, kHdelBase = 210;

// H and V are 16-bit quantities of the stream.
int Wrap16(int x) { return static_cast<int16_t>(static_cast<uint16_t>(x)); }

// The code as the debug log shows it: a blank for codes up to 32 and for 127.
char Shown(int code) { return code <= 32 || code >= 127 ? ' ' : static_cast<char>(code); }

}  // namespace

PageInterpreter::PageInterpreter(const PageData& data, BandWindow& window, Output& out, ValuesReader& values,
                                 Output* log, std::function<bool()> stopped)
    : data_(data), window_(window), out_(out), values_(values), log_(log), stopped_(std::move(stopped)) {}

// The first message is kept, so a later fault that follows from it can't hide the cause. Execution
// goes on after the call; callers must return or test fault_ themselves.
void PageInterpreter::Fail(const char* message) {
  if (fault_.empty()) fault_ = message;
}

void PageInterpreter::Log(const char* format, ...) {
  if (!log_) return;
  char buf[512];
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  // vsnprintf returns the length the whole text would have had, so a cut line is limited to the
  // 511 characters really in buf.
  if (n > 0) log_->PutBytes(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

void PageInterpreter::LogLine(const char* format, ...) {
  if (!log_) return;
  char buf[512];
  int n = std::snprintf(buf, sizeof buf, "%5d", counter_++);
  va_list ap;
  va_start(ap, format);
  const int m = std::vsnprintf(buf + n, sizeof buf - static_cast<size_t>(n), format, ap);
  va_end(ap);
  if (m > 0) n += m;
  log_->PutBytes(buf, static_cast<size_t>(n) < sizeof buf ? static_cast<size_t>(n) : sizeof buf - 1);
}

bool PageInterpreter::Operand8(int* value) {
  if (pos_ + 1 > data_.stream_size) {
    Fail("Invalid EPS data");
    return false;
  }
  *value = data_.stream[pos_++];
  return true;
}

bool PageInterpreter::Operand16(int* value) {
  // Both bytes must be present before either is read, and a cut operand leaves pos_ unmoved. The
  // low byte comes first: FFh FFh gives -1.
  if (pos_ + 2 > data_.stream_size) {
    Fail("Invalid EPS data");
    return false;
  }
  *value = static_cast<int16_t>(static_cast<uint16_t>(data_.stream[pos_] | data_.stream[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

// Returns the advance hd, which the page stream adds to H, or 0 after a fault. Nothing is drawn
// until every limit check has passed, so a refused glyph leaves no partial dots.
int PageInterpreter::DrawGlyph(int h, int v, int code, bool values_text) {
  const GlyphRecord& r = data_.fonts[font_].glyphs[code & 0x7F];
  LogLine(" char %3d  %c  h=%d v=%d hp=%d wp=%d xo=%d yo=%d hd=%d nw=%d ri=%d\n", code, Shown(code), h, v, r.hp, r.wp,
          r.xo, r.yo, r.hd, r.nw, r.ri);
  if (r.ri < 0) {
    Fail("Undefined character");
    return 0;
  }
  // The glyph covers rows top down to bottom, both included: v = 2200, yo = 1 and hp = 2 give rows
  // 2201 and 2200.
  const int left = h - r.xo;
  const int top = v + r.yo;
  const int bottom = top - r.hp + 1;
  // With a top limit of 2301, a top row of 2299 is accepted and 2300 is refused.
  if (top + 1 >= window_.top_limit()) {
    // With a debug log, even a page stream glyph that is too high is only logged and skipped. It
    // still returns its advance, so the following characters keep their places.
    if (log_ || values_text) {
      if (!log_) return r.hd;
      Log("Character too high:  '%c' %5d  %5d\n", Shown(code), top + 1, window_.top_limit());
      return r.hd;
    }
    Fail("Character too high");
    return 0;
  }
  // A values character outside the window or the page is the values file's fault, not the
  // page stream's: it is left out and the page goes on.
  if (values_text && (bottom < window_.bottom() || left < 0 || left + r.wp >= kPageCols)) return r.hd;
  if (bottom < window_.bottom()) {
    Fail("Character too low");
    return 0;
  }
  if (left < 0) {
    Fail("Character off left edge");
    return 0;
  }
  if (left + r.wp >= kPageCols) {
    Fail("Character off right edge");
    return 0;
  }
  const int n = (r.wp + 31) / 32;
  // Each raster row starts on a new word, so hp * n words are read from ri on; the check keeps
  // that read inside the raster table.
  if (static_cast<size_t>(r.ri) + static_cast<size_t>(r.hp) * static_cast<size_t>(n) > data_.raster_words) {
    Fail("Invalid font data");
    return 0;
  }
  // The highest bit of a word is its leftmost dot. For left = 123, w is 3 and s is 27, so each
  // raster word is split over two page words; s = 0 needs no second part, and a shift by 32 would
  // be undefined.
  const int w = left / 32;
  const int s = left % 32;
  const uint32_t* raster = data_.rasters + r.ri;
  for (int row = top; row >= bottom; --row) {
    uint32_t* dots = window_.Row(row);
    for (int j = 0; j < n; ++j) {
      const uint32_t word = *raster++;
      dots[w + j] |= word >> s;
      // The spill into the next word; past the page's last word only blank padding remains.
      if (s > 0 && w + j + 1 < kRowWords) dots[w + j + 1] |= word << (32 - s);
    }
  }
  return r.hd;
}

// The rule grows up from row v to v + height - 1 and right from column h. Unlike a glyph, a rule
// that leaves the page or window is cut off without a fault.
void PageInterpreter::DrawRule(int h, int v, int width, int height) {
  if (width < 1 || height < 1) return;
  int right = h + width;
  if (right <= 0 || h >= kPageCols || v + height <= 0 || v > kPageRows - 1) return;
  // Clipped to the page across and to the window up and down.
  const int first = h < 0 ? 0 : h;
  if (right > kPageCols) right = kPageCols;
  const int last = right - 1;
  const int w0 = first / 32, w1 = last / 32;
  // Columns 100 to 102 lie in word 3 at bits 4 to 6 from the left: head clears the first four,
  // tail clears all after the seventh. Both masks apply when the rule starts and ends in one word.
  const uint32_t head = ~0u >> (first % 32);
  const uint32_t tail = ~0u << (31 - last % 32);
  int low = v, high = v + height - 1;
  if (low < window_.bottom()) low = window_.bottom();
  if (high >= window_.top_limit()) high = window_.top_limit() - 1;
  for (int row = low; row <= high; ++row) {
    uint32_t* dots = window_.Row(row);
    for (int w = w0; w <= w1; ++w) {
      uint32_t mask = ~0u;
      if (w == w0) mask &= head;
      if (w == w1) mask &= tail;
      dots[w] |= mask;
    }
  }
}

void PageInterpreter::EmitBand() {
  // Values lines must be drawn before the band leaves the window, as its rows can't be reached
  // afterwards.
  MergeValues();
  if (!fault_.empty()) return;
  window_.EmitBand(out_);
  // Flushing after each band makes a write failure show at once, which ends the loops that call
  // this.
  if (!out_.Flush()) {
    if (out_.is_file() && out_.status().code() == platform::StatusCode::kNoSpace) {
      Fail(kDiskFullMessage);
    } else {
      fault_ = "Output error -- " + out_.status().message();
    }
  }
}

// Sends bands until v is at least 108 rows above the window's bottom. With the bottom at 1941, v =
// 2000 takes three bands, to 1869. A move up sends none, and the window never goes back.
void PageInterpreter::MoveDown(int v) {
  while (fault_.empty() && v < window_.bottom() + kMoveDownMargin) EmitBand();
  v_ = v;
}

void PageInterpreter::MergeValues() {
  while (fault_.empty() && !page_ended_ && text_v_ >= window_.bottom() + kValuesMargin) {
    if (!values_.ReadLine(&line_)) {
      if (!values_.status().ok()) {
        fault_ = "Can't read the values file: " + values_.status().message();
        return;
      }
      page_ended_ = true;
      text_v_ = 0;
      return;
    }
    LogLine("  BTXT\n");
    // The stream's current font must survive the values text, which can come between any two
    // stream commands that send bands.
    const int kept = font_;
    font_ = 0;
    for (size_t i = 0; i < line_.size() && fault_.empty(); ++i) {
      const int code = static_cast<uint8_t>(line_[i]);
      if (code >= 33 && code <= 126) {
        // H comes from the column index, not from the returned advance, so blanks and skipped
        // characters keep the grid: column 2 is at 123 + 48 = 171.
        DrawGlyph(kValuesLeft + kValuesColumnStep * static_cast<int>(i), text_v_, code, true);
      }
    }
    font_ = kept;
    text_v_ -= kValuesLineStep;
    LogLine("  ETXT\n");
  }
}

void PageInterpreter::EndPage(int page) {
  while (fault_.empty() && window_.top_limit() > 0) EmitBand();
  if (!fault_.empty()) return;
  // Back to text line spacing: 12/72 inch, then 1/6 inch.
  out_.PutText("\r\033A\014\0332");
  if (page == 0) out_.PutText("\r\f");
}

// H, V, the font and the stream position carry over from the previous page; only the window and
// the values text start afresh.
Outcome PageInterpreter::InterpretPage(int page) {
  window_.Reset();
  text_v_ = kValuesTopLine;
  page_ended_ = false;
  for (;;) {
    // Faults raised by the commands below are picked up here, before the next byte is read.
    if (!fault_.empty()) return Outcome::kFault;
    if (stopped_ && stopped_()) return Outcome::kStopped;
    if (pos_ >= data_.stream_size) return Outcome::kEndOfStream;
    const uint8_t b = data_.stream[pos_++];
    int a = 0, c = 0;
    if (b < 0x80) {
      h_ = Wrap16(h_ + DrawGlyph(h_, v_, b));
    } else if (b >= kHdelFirst) {
      h_ = Wrap16(h_ + b - kHdelBase);
      LogLine("  HDEL  %d  d=%d\n", h_, b - kHdelBase);
    } else if (b >= kVdelFirst) {
      // A step of d moves down the page by d rows (V falls): A0h, d = -2, moves up two rows.
      MoveDown(Wrap16(v_ - (b - kVdelBase)));
      LogLine("  VDEL  %d  d=%d\n", v_, b - kVdelBase);
    } else {
      switch (b) {
        case kBegp:
          LogLine("  BEGP\n");
          // Line spacing 0: carriage returns feed no paper, the ESC "J" commands do.
          out_.PutText(std::string_view("\r\0333\0", 4));
          break;
        case kEndp:
          LogLine("  ENDP\n");
          EndPage(page);
          return fault_.empty() ? Outcome::kPageDone : Outcome::kFault;
        case kEndf:
          LogLine("  ENDF\n");
          --pos_;  // the end stays the end for a later page
          return Outcome::kEndOfStream;
        case kFont:
          if (!Operand8(&a)) break;
          if (a >= kFontCount) {
            Fail("Invalid EPS data");
            break;
          }
          font_ = a;
          LogLine("  FONT  %d\n", font_);
          break;
        case kRule:
          if (!Operand16(&a) || !Operand8(&c)) break;
          LogLine("  RULE  w=%d  h=%d\n", a, c);
          DrawRule(h_, v_, a, c);
          // H moves even if nothing was drawn, and a negative width moves it left: -4 at H = 100
          // gives 96.
          h_ = Wrap16(h_ + a);
          break;
        case kHpos:
          if (!Operand16(&a)) break;
          h_ = a;
          LogLine("  HPOS  %d\n", h_);
          break;
        case kVpos:
          if (!Operand16(&a)) break;
          MoveDown(a);
          // Logged after the move, so values lines drawn by the bands it sends appear earlier in
          // the log.
          LogLine("  VPOS  %d\n", v_);
          break;
        default:
          Fail("Invalid EPS data");
          break;
      }
    }
  }
}

}  // namespace graform

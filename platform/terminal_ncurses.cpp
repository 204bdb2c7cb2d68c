// The real terminal. ncursesw sets the terminal up (modes, the alternate screen, terminfo)
// and puts it back at the end; the changed cells are written by this backend itself from the
// terminfo strings, one cursor move per run and an attribute change only where the attribute
// differs, all in one write per flush. Keys are read as raw bytes with poll() and decoded by
// KeyDecoder, with a short ESC delay.
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace platform {
namespace {

// How long the rest of an escape sequence may take to arrive after its ESC.
constexpr int kEscDelayMs = 40;
// Unchanged cells of the attribute in force that are cheaper to write again than to jump over.
constexpr int kMaxRewrite = 4;

// PC colour numbers (blue = 1, red = 4) to ANSI colour numbers (red = 1, blue = 4).
const int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const char* Cap(const char* name) {
  char* s = tigetstr(const_cast<char*>(name));
  if (!s || s == reinterpret_cast<char*>(-1)) return nullptr;
  return s;
}

// What the terminal is told to show a cell with.
struct TermAttr {
  int fg = -1, bg = -1;  // terminal colour numbers, -1 = the terminal's default
  bool bold = false, reverse = false, underline = false;
  bool operator==(const TermAttr&) const = default;
};

class NcursesTerminal : public Terminal {
 public:
  bool Open(std::string* error);
  void Flush(const Cell* cells, int cursor_col, int cursor_row, bool show_cursor) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override;
  void DropTypeahead() override {
    while (ReadBytes(0)) {
    }
    in_.clear();
  }
  void SetMonochrome(bool on) override {
    if (mono_ != on) {
      mono_ = on;
      valid_ = false;
    }
  }
  bool HasColour() const override { return colour_; }
  void Close() override;
  ~NcursesTerminal() override { Close(); }

 private:
  bool FitsScreen() const { return LINES >= kScreenRows && COLS >= kScreenCols; }
  void Repaint();
  void ShowTooSmall();
  void HandleResize();
  void Suspend();
  TermAttr AttrFor(uint8_t attr) const;
  void SetAttr(const TermAttr& a);
  void MoveTo(int row, int col);
  void PutCell(int i);
  bool TryEraseRest(int row, int col);
  void SetCursorVisible(bool on);
  void Send();
  bool ReadBytes(int timeout_ms);  // appends to in_; false on timeout or interruption

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  bool colour_ = false;
  bool mono_ = false;
  int colours_ = 8;
  bool valid_ = false;  // the terminal shows last_
  bool too_small_ = false;
  bool xenl_ = false;
  Cell last_[kScreenCells];
  Cell want_[kScreenCells];
  int want_col_ = 0, want_row_ = 0;
  bool want_visible_ = false;
  // What the terminal is in: cursor position (-1 = unknown), attribute (known or not).
  int term_row_ = -1, term_col_ = -1;
  TermAttr term_attr_;
  bool term_attr_known_ = false;
  bool cursor_shown_ = false;
  const char* cup_ = nullptr;
  const char* clear_ = nullptr;
  const char* sgr0_ = nullptr;
  const char* setaf_ = nullptr;
  const char* setab_ = nullptr;
  const char* bold_ = nullptr;
  const char* rev_ = nullptr;
  const char* smul_ = nullptr;
  const char* civis_ = nullptr;
  const char* cnorm_ = nullptr;
  const char* bel_ = nullptr;
  const char* el_ = nullptr;
  bool bce_ = false;
  std::string out_;
  std::string in_;
  KeyDecoder decoder_;
};

bool NcursesTerminal::Open(std::string* error) {
  if (!isatty(0) || !isatty(1)) {
    *error = "standard input and output must be a terminal";
    return false;
  }
  setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    // Box drawing needs UTF-8 output; most terminals expect it even when the locale is "C".
    if (!setlocale(LC_CTYPE, "C.UTF-8")) setlocale(LC_CTYPE, "en_US.UTF-8");
  }
  InstallSignalHandlers();  // before ncurses, so that it keeps its hands off SIGINT and SIGTERM
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    *error = "TERM is not set";
    return false;
  }
  screen_ = newterm(term, stdout, stdin);
  if (!screen_) {
    *error = std::string("unknown terminal type \"") + term + "\"";
    return false;
  }
  set_term(screen_);
  cup_ = Cap("cup");
  if (!cup_) {
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    *error = std::string("the terminal type \"") + term + "\" cannot move its cursor";
    return false;
  }
  open_ = true;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  // Ctrl-S and Ctrl-Q are keys, not flow control.
  struct termios t;
  if (tcgetattr(0, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(0, TCSANOW, &t);
    def_prog_mode();
  }
  colour_ = has_colors();
  if (colour_) {
    start_color();
    colours_ = COLORS;
  }
  clear_ = Cap("clear");
  sgr0_ = Cap("sgr0");
  setaf_ = Cap("setaf");
  setab_ = Cap("setab");
  bold_ = Cap("bold");
  rev_ = Cap("rev");
  smul_ = Cap("smul");
  civis_ = Cap("civis");
  cnorm_ = Cap("cnorm");
  bel_ = Cap("bel");
  el_ = Cap("el");
  bce_ = tigetflag(const_cast<char*>("bce")) > 0;
  xenl_ = tigetflag(const_cast<char*>("xenl")) > 0;
  if (!setaf_ || !setab_) colour_ = false;
  // Sequences that this terminal's description names, for terminals with unusual keys.
  struct { const char* cap; int key; } caps[] = {
      {"kf1", kKeyF1}, {"kf2", kKeyF2}, {"kf3", kKeyF3}, {"kf4", kKeyF4}, {"kf5", kKeyF5},
      {"kf6", kKeyF6}, {"kf7", kKeyF7}, {"kf8", kKeyF8}, {"kf9", kKeyF9}, {"kf10", kKeyF10},
      {"kf11", kKeyF11}, {"kf12", kKeyF12}, {"kf13", kKeyShiftF1}, {"kcuu1", kKeyUp}, {"kcud1", kKeyDown},
      {"kcub1", kKeyLeft}, {"kcuf1", kKeyRight}, {"khome", kKeyHome}, {"kend", kKeyEnd},
      {"kpp", kKeyPgUp}, {"knp", kKeyPgDn}, {"kich1", kKeyIns}, {"kdch1", kKeyDel},
      {"kcbt", kKeyShiftTab}};
  for (const auto& c : caps) {
    const char* s = Cap(c.cap);
    if (s && s[0] == 0x1b) decoder_.AddSequence(s, c.key);
  }
  // One refresh lets ncurses enter the alternate screen and clear it; from here on the
  // cells are written by this backend.
  curs_set(0);
  refresh();
  cursor_shown_ = false;
  valid_ = false;
  return true;
}

void NcursesTerminal::Send() {
  size_t off = 0;
  while (off < out_.size()) {
    ssize_t n = write(1, out_.data() + off, out_.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    off += static_cast<size_t>(n);
  }
  out_.clear();
}

void NcursesTerminal::Close() {
  if (!open_) return;
  open_ = false;
  if (sgr0_) out_ += sgr0_;
  if (cnorm_) out_ += cnorm_;
  Send();
  curs_set(1);
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fflush(stdout);
}

void NcursesTerminal::Beep() {
  out_ += bel_ ? bel_ : "\a";
  Send();
}

TermAttr NcursesTerminal::AttrFor(uint8_t attr) const {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x0F;  // bit 7 is a bright background, never blink
  TermAttr a;
  if (mono_ || !colour_) {
    a.reverse = (bg & 7) != 0;
    a.bold = (fg & 8) != 0;
    a.underline = (fg & 7) == 1 && (bg & 7) == 0;
    return a;
  }
  if (colours_ >= 16) {
    a.fg = kPcToAnsi[fg & 7] + (fg & 8);
    a.bg = kPcToAnsi[bg & 7] + (bg & 8);
  } else {
    a.fg = kPcToAnsi[fg & 7];
    a.bg = kPcToAnsi[bg & 7];
    a.bold = (fg & 8) != 0;
  }
  return a;
}

void NcursesTerminal::SetAttr(const TermAttr& a) {
  if (term_attr_known_ && term_attr_ == a) return;
  bool need_reset = !term_attr_known_ || (term_attr_.bold && !a.bold) || (term_attr_.reverse && !a.reverse) ||
                    (term_attr_.underline && !a.underline) || (a.fg < 0 && term_attr_.fg >= 0) ||
                    (a.bg < 0 && term_attr_.bg >= 0);
  TermAttr from = term_attr_;
  if (need_reset) {
    if (sgr0_) out_ += sgr0_;
    from = TermAttr();
  }
  if (a.bold && !from.bold && bold_) out_ += bold_;
  if (a.reverse && !from.reverse && rev_) out_ += rev_;
  if (a.underline && !from.underline && smul_) out_ += smul_;
  if (a.fg >= 0 && a.fg != from.fg) out_ += tiparm(setaf_, a.fg);
  if (a.bg >= 0 && a.bg != from.bg) out_ += tiparm(setab_, a.bg);
  term_attr_ = a;
  term_attr_known_ = true;
}

void NcursesTerminal::MoveTo(int row, int col) {
  if (term_row_ == row && term_col_ == col) return;
  out_ += tiparm(cup_, row, col);
  term_row_ = row;
  term_col_ = col;
}

void NcursesTerminal::PutCell(int i) {
  const Cell& c = want_[i];
  const int row = i / kScreenCols, col = i % kScreenCols;
  // The terminal's bottom-right cell would scroll a terminal without the newline glitch.
  if (row == LINES - 1 && col == COLS - 1 && !xenl_) {
    last_[i] = c;
    return;
  }
  MoveTo(row, col);
  SetAttr(AttrFor(c.attr));
  char32_t u = Cp437ToUnicode(c.ch);
  if (!mono_ && colour_ && (c.attr & 0x0F) == ((c.attr >> 4) & 0x07)) u = U' ';  // invisible text
  AppendUtf8(out_, u);
  last_[i] = c;
  term_col_ = col + 1;
  if (term_col_ >= COLS) term_row_ = term_col_ = -1;  // at the margin the cursor is unknown
}

bool NcursesTerminal::TryEraseRest(int row, int col) {
  if (!el_ || kScreenCols - col < 4 || COLS != kScreenCols) return false;
  const int base = row * kScreenCols;
  const uint8_t attr = want_[base + col].attr;
  for (int k = col; k < kScreenCols; ++k) {
    const Cell& c = want_[base + k];
    if (c.attr != attr || (c.ch != ' ' && c.ch != 0)) return false;
  }
  TermAttr a = AttrFor(attr);
  // The erased cells take the background colour only on terminals that erase with it, and
  // never reverse video or underline.
  if (a.reverse || a.underline || (a.bg >= 0 && !bce_)) return false;
  MoveTo(row, col);
  SetAttr(a);
  out_ += el_;
  for (int k = col; k < kScreenCols; ++k) last_[base + k] = want_[base + k];
  return true;
}

void NcursesTerminal::SetCursorVisible(bool on) {
  if (on == cursor_shown_) return;
  const char* s = on ? cnorm_ : civis_;
  if (s) out_ += s;
  cursor_shown_ = on;
}

void NcursesTerminal::ShowTooSmall() {
  if (sgr0_) out_ += sgr0_;
  if (clear_) out_ += clear_;
  term_attr_known_ = false;
  term_row_ = term_col_ = -1;
  SetCursorVisible(false);
  char msg[96];
  std::snprintf(msg, sizeof msg, "Please enlarge the terminal to 80 x 25 (it is %d x %d).", COLS, LINES);
  std::string text(msg);
  if (static_cast<int>(text.size()) > COLS) text.resize(static_cast<size_t>(COLS > 0 ? COLS : 0));
  out_ += tiparm(cup_, 0, 0);
  out_ += text;
  term_row_ = term_col_ = -1;
  Send();
  too_small_ = true;
  valid_ = false;
}

void NcursesTerminal::Repaint() {
  if (!FitsScreen()) {
    ShowTooSmall();
    return;
  }
  const bool full = too_small_ || !valid_;
  if (full) {
    // The whole screen again from a cleared terminal whose state is not known.
    if (sgr0_) out_ += sgr0_;
    if (clear_) out_ += clear_;
    term_attr_known_ = false;
    term_row_ = term_col_ = -1;
    too_small_ = false;
  }
  for (int row = 0; row < kScreenRows; ++row) {
    int base = row * kScreenCols;
    int col = 0;
    while (col < kScreenCols) {
      if (!full && want_[base + col] == last_[base + col]) {
        ++col;
        continue;
      }
      // Bridge a short gap of unchanged cells in the attribute in force instead of a jump.
      if (term_row_ == row && term_col_ >= 0 && term_col_ < col && col - term_col_ <= kMaxRewrite) {
        bool same = true;
        for (int k = term_col_; k < col && same; ++k) same = term_attr_known_ && AttrFor(want_[base + k].attr) == term_attr_;
        if (same) {
          for (int k = term_col_; k < col; ++k) PutCell(base + k);
        }
      }
      // The rest of the row is blank in one attribute: one erase to the end of the line.
      if (TryEraseRest(row, col)) break;
      PutCell(base + col);
      ++col;
    }
  }
  valid_ = true;
  if (want_visible_) {
    MoveTo(want_row_, want_col_);
    SetCursorVisible(true);
  } else {
    SetCursorVisible(false);
  }
  Send();
}

void NcursesTerminal::Flush(const Cell* cells, int col, int row, bool visible) {
  if (!open_) return;
  std::memcpy(want_, cells, sizeof want_);
  want_col_ = col < 0 ? 0 : col > kScreenCols - 1 ? kScreenCols - 1 : col;
  want_row_ = row < 0 ? 0 : row > kScreenRows - 1 ? kScreenRows - 1 : row;
  want_visible_ = visible;
  Repaint();
}

void NcursesTerminal::HandleResize() {
  struct winsize ws;
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  valid_ = false;
  cursor_shown_ = !want_visible_;  // make the cursor state be sent again
  Repaint();
}

// Ctrl-Z: the terminal as the shell had it (attributes off, cursor shown, the alternate
// screen left), the stop, then the program's modes and screen again. Where no job-control
// shell takes the job the stop is discarded and the screen comes back at once, with a beep
// as for any key that does nothing.
void NcursesTerminal::Suspend() {
  if (sgr0_) out_ += sgr0_;
  if (cnorm_) out_ += cnorm_;
  Send();
  endwin();
  std::fflush(stdout);
  const bool stopped = StopAsJob();
  // Changes the user made to the terminal's modes while stopped stay for the shell.
  def_shell_mode();
  // The first refresh after endwin restores the program's modes and the alternate screen;
  // every cell is then written again from a cleared terminal, at the size it has now.
  refresh();
  term_attr_known_ = false;
  term_row_ = term_col_ = -1;
  TakeResize();  // the SIGCONT of the way back: the repaint below is the one it asks for
  HandleResize();
  if (!stopped) Beep();
}

bool NcursesTerminal::ReadBytes(int timeout_ms) {
  struct pollfd fds[2] = {{0, POLLIN, 0}, {SignalWakeFd(), POLLIN, 0}};
  int n = poll(fds, SignalWakeFd() >= 0 ? 2 : 1, timeout_ms);
  if (n <= 0) return false;
  if (fds[1].revents & POLLIN) DrainSignalWakeFd();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buf[256];
    ssize_t r = read(0, buf, sizeof buf);
    if (r > 0) {
      in_.append(buf, static_cast<size_t>(r));
      return true;
    }
    if (r == 0) {
      // The terminal went away: nothing more can be typed.
      raise(SIGHUP);
    }
  }
  return false;
}

int NcursesTerminal::ReadKey(int timeout_ms) {
  if (!open_) return kEventTerminate;
  for (;;) {
    if (TakeTerminateRequest()) return kEventTerminate;
    if (TakeSuspendRequest()) Suspend();
    if (TakeResize()) HandleResize();
    if (TakeInterruptKey() && !too_small_) return 3;
    if (!in_.empty()) {
      Decoded d = decoder_.Decode(in_, true);
      if (d.key == kKeyNeedMore) {
        if (!ReadBytes(kEscDelayMs)) d = decoder_.Decode(in_, false);
        else continue;
      }
      if (d.key != kKeyNeedMore) {
        in_.erase(0, d.consumed ? d.consumed : 1);
        if (too_small_) continue;  // keys typed at the enlarge request are dropped
        return d.key;
      }
    }
    if (!ReadBytes(timeout_ms) && timeout_ms >= 0 && in_.empty() && !TerminateRequested()) {
      return kEventTimeout;
    }
  }
}

}  // namespace

std::unique_ptr<Terminal> OpenNcursesTerminal(std::string* error) {
  auto t = std::make_unique<NcursesTerminal>();
  if (!t->Open(error)) return nullptr;
  return t;
}

}  // namespace platform

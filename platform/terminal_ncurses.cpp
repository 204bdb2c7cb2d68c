// The real terminal through ncursesw: cells go out as wide characters with colour pairs
// (or monochrome attributes), only those that changed since the last flush; keys are read
// as raw bytes with poll() and decoded by KeyDecoder, with a short ESC delay.
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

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

// PC colour numbers (blue = 1, red = 4) to ANSI colour numbers (red = 1, blue = 4).
const short kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class NcursesTerminal : public Terminal {
 public:
  bool Open(std::string* error);
  void Flush(const Cell* cells, int cursor_col, int cursor_row, bool show_cursor) override;
  int ReadKey(int timeout_ms) override;
  void Beep() override { beep(); }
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
  void PaintCell(int i);
  void ShowTooSmall();
  void HandleResize();
  attr_t AttrFor(uint8_t attr, short* pair);
  short PairFor(int fg, int bg);
  bool ReadBytes(int timeout_ms);  // appends to in_; false on timeout or interruption

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  bool colour_ = false;
  bool mono_ = false;
  bool many_colours_ = false;  // 16 colours: bright foregrounds without bold
  bool valid_ = false;         // last_ holds what the terminal shows
  bool too_small_ = false;
  Cell last_[kScreenCells];
  Cell want_[kScreenCells];
  int cur_col_ = 0, cur_row_ = 0;
  bool cur_visible_ = false;
  short pairs_[16][16] = {};
  short next_pair_ = 1;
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
    many_colours_ = COLORS >= 16;
  }
  curs_set(0);
  // Sequences that this terminal's description names, for terminals with unusual keys.
  struct { const char* cap; int key; } caps[] = {
      {"kf1", kKeyF1}, {"kf2", kKeyF2}, {"kf3", kKeyF3}, {"kf4", kKeyF4}, {"kf5", kKeyF5},
      {"kf6", kKeyF6}, {"kf7", kKeyF7}, {"kf8", kKeyF8}, {"kf9", kKeyF9}, {"kf10", kKeyF10},
      {"kf11", kKeyF11}, {"kf12", kKeyF12}, {"kcuu1", kKeyUp}, {"kcud1", kKeyDown},
      {"kcub1", kKeyLeft}, {"kcuf1", kKeyRight}, {"khome", kKeyHome}, {"kend", kKeyEnd},
      {"kpp", kKeyPgUp}, {"knp", kKeyPgDn}, {"kich1", kKeyIns}, {"kdch1", kKeyDel},
      {"kcbt", kKeyShiftTab}};
  for (const auto& c : caps) {
    char* s = tigetstr(const_cast<char*>(c.cap));
    if (s && s != reinterpret_cast<char*>(-1) && s[0] == 0x1b) decoder_.AddSequence(s, c.key);
  }
  valid_ = false;
  return true;
}

void NcursesTerminal::Close() {
  if (!open_) return;
  open_ = false;
  curs_set(1);
  attrset(A_NORMAL);
  erase();
  refresh();
  endwin();
  delscreen(screen_);
  screen_ = nullptr;
  std::fflush(stdout);
}

short NcursesTerminal::PairFor(int fg, int bg) {
  if (pairs_[fg][bg]) return pairs_[fg][bg];
  if (next_pair_ >= COLOR_PAIRS) return 0;
  short f = many_colours_ ? static_cast<short>(kPcToAnsi[fg & 7] + (fg & 8)) : kPcToAnsi[fg & 7];
  short b = many_colours_ ? static_cast<short>(kPcToAnsi[bg & 7] + (bg & 8)) : kPcToAnsi[bg & 7];
  init_pair(next_pair_, f, b);
  pairs_[fg][bg] = next_pair_;
  return next_pair_++;
}

attr_t NcursesTerminal::AttrFor(uint8_t attr, short* pair) {
  int fg = attr & 0x0F;
  int bg = (attr >> 4) & 0x0F;  // bit 7 is a bright background, never blink
  *pair = 0;
  if (mono_ || !colour_) {
    attr_t a = A_NORMAL;
    if ((bg & 7) != 0) a |= A_REVERSE;
    if (fg & 8) a |= A_BOLD;
    if ((fg & 7) == 1 && (bg & 7) == 0) a |= A_UNDERLINE;
    return a;
  }
  attr_t a = A_NORMAL;
  if (!many_colours_) {
    if (fg & 8) a |= A_BOLD;
    fg &= 7;
    bg &= 7;
  }
  *pair = PairFor(fg, bg);
  return a;
}

void NcursesTerminal::PaintCell(int i) {
  const Cell& c = want_[i];
  short pair;
  attr_t a = AttrFor(c.attr, &pair);
  wchar_t wc[2] = {static_cast<wchar_t>(Cp437ToUnicode(c.ch)), 0};
  if ((c.attr & 0x0F) == ((c.attr >> 4) & 0x07) && !mono_ && colour_) {
    // Foreground equal to background: invisible text; a blank avoids stray glyphs on copy.
    wc[0] = L' ';
  }
  cchar_t cc;
  setcchar(&cc, wc, a, pair, nullptr);
  int row = i / kScreenCols, col = i % kScreenCols;
  // The bottom-right cell is written with insertion so that the terminal does not scroll.
  if (row == LINES - 1 && col == COLS - 1) {
    mvins_wch(row, col, &cc);
  } else {
    mvadd_wch(row, col, &cc);
  }
  last_[i] = c;
}

void NcursesTerminal::ShowTooSmall() {
  erase();
  char msg[96];
  std::snprintf(msg, sizeof msg, "Please enlarge the terminal to 80 x 25 (it is %d x %d).", COLS, LINES);
  attrset(A_NORMAL);
  mvaddnstr(0, 0, msg, COLS);
  curs_set(0);
  refresh();
  too_small_ = true;
  valid_ = false;
}

void NcursesTerminal::Repaint() {
  if (!FitsScreen()) {
    ShowTooSmall();
    return;
  }
  if (too_small_ || !valid_) {
    erase();
    for (int i = 0; i < kScreenCells; ++i) PaintCell(i);
    too_small_ = false;
    valid_ = true;
  } else {
    for (int i = 0; i < kScreenCells; ++i) {
      if (!(want_[i] == last_[i])) PaintCell(i);
    }
  }
  move(cur_row_, cur_col_);
  curs_set(cur_visible_ ? 1 : 0);
  refresh();
}

void NcursesTerminal::Flush(const Cell* cells, int col, int row, bool visible) {
  if (!open_) return;
  std::memcpy(want_, cells, sizeof want_);
  cur_col_ = col < 0 ? 0 : col > kScreenCols - 1 ? kScreenCols - 1 : col;
  cur_row_ = row < 0 ? 0 : row > kScreenRows - 1 ? kScreenRows - 1 : row;
  cur_visible_ = visible;
  Repaint();
}

void NcursesTerminal::HandleResize() {
  struct winsize ws;
  if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  valid_ = false;
  clearok(curscr, TRUE);
  Repaint();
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

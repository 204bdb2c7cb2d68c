// Decoding of terminal input into the program's key codes: plain bytes, CSI and SS3 escape
// sequences of xterm, tmux/screen, rxvt and the Linux console, and the Alt-key fallbacks for
// keys that some terminals cannot send (documented in README).
#include "platform/keys.h"

#include <cstdio>

namespace platform {
namespace {

constexpr char kEsc = 0x1b;

// Modifier bits of an xterm-style parameter (value - 1).
constexpr int kModShift = 1;
constexpr int kModCtrl = 4;

// Shift-F1 is the one shifted key of the program; other shifted keys stay unshifted.
int WithShift(int key, int mods) {
  if ((mods & kModShift) && !(mods & kModCtrl) && key == kKeyF1) return kKeyShiftF1;
  return key;
}

int WithCtrl(int key, int mods) {
  if (!(mods & kModCtrl)) return key;
  switch (key) {
    case kKeyLeft: return kKeyCtrlLeft;
    case kKeyRight: return kKeyCtrlRight;
    case kKeyHome: return kKeyCtrlHome;
    case kKeyEnd: return kKeyCtrlEnd;
    case kKeyPgUp: return kKeyCtrlPgUp;
    case kKeyPgDn: return kKeyCtrlPgDn;
    case kKeyF4: return kKeyCtrlF4;
    default: return key;
  }
}

// Keys of the "CSI n ~" family (also rxvt's "CSI n ^" and "CSI n $").
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return kKeyHome;
    case 4: case 8: return kKeyEnd;
    case 2: return kKeyIns;
    case 3: return kKeyDel;
    case 5: return kKeyPgUp;
    case 6: return kKeyPgDn;
    case 11: return kKeyF1;
    case 12: return kKeyF2;
    case 13: return kKeyF3;
    case 14: return kKeyF4;
    case 15: return kKeyF5;
    case 17: return kKeyF6;
    case 18: return kKeyF7;
    case 19: return kKeyF8;
    case 20: return kKeyF9;
    case 21: return kKeyF10;
    case 23: return kKeyF11;
    case 24: return kKeyF12;
    case 25: return kKeyShiftF1;  // F13: Shift-F1 on the Linux console and rxvt
    default: return kKeyUnknown;
  }
}

// Keys named by the final letter of "CSI 1;m X" and "SS3 X".
int LetterKey(char c) {
  switch (c) {
    case 'A': return kKeyUp;
    case 'B': return kKeyDown;
    case 'C': return kKeyRight;
    case 'D': return kKeyLeft;
    case 'H': return kKeyHome;
    case 'F': return kKeyEnd;
    case 'P': return kKeyF1;
    case 'Q': return kKeyF2;
    case 'R': return kKeyF3;
    case 'S': return kKeyF4;
    default: return kKeyUnknown;
  }
}

// Alt (ESC prefix) fallbacks for keys a terminal may not be able to send.
int AltFallback(unsigned char c) {
  if (c >= '1' && c <= '9') return kKeyF1 + (c - '1');
  switch (c) {
    case '0': return kKeyF10;
    case '-': return kKeyF11;
    case '=': return kKeyF12;
    case 'b': case 'B': return kKeyCtrlLeft;
    case 'f': case 'F': return kKeyCtrlRight;
    case '<': return kKeyCtrlHome;
    case '>': return kKeyCtrlEnd;
    case ',': return kKeyCtrlPgUp;
    case '.': return kKeyCtrlPgDn;
    case 'p': case 'P': return kKeyCtrlF4;
    case 'h': case 'H': return kKeyShiftF1;
    case 'e': case 'E': return kKeyAltE;
    case '\t': return kKeyShiftTab;
    case 0x7f: case 0x08: return kKeyCtrlBackspace;
    case '\r': case '\n': return kKeyEnter;
    default: return kKeyUnknown;
  }
}

Decoded Plain(std::string_view b, bool more) {
  unsigned char c = static_cast<unsigned char>(b[0]);
  if (c == '\r' || c == '\n') return {kKeyEnter, 1};
  if (c == 0x08 || c == 0x7f) return {kKeyBackspace, 1};
  if (c == 0x17) return {kKeyCtrlBackspace, 1};  // Ctrl-W, the word erase
  if (c == 0x05) return {kKeyAltE, 1};           // Ctrl-E, where Alt-E cannot be sent
  if (c == 0) return {kKeyUnknown, 1};
  if (c < 0x80) return {c, 1};
  // A UTF-8 character: no key of the program, but it is consumed whole.
  size_t len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
  size_t have = 1;
  while (have < len && have < b.size() && (static_cast<unsigned char>(b[have]) & 0xc0) == 0x80) ++have;
  if (have < len && have == b.size() && more) return {kKeyNeedMore, 0};
  return {kKeyUnknown, have};
}

Decoded Csi(std::string_view b, bool more) {
  // b starts with ESC '['.
  if (b.size() < 3) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyUnknown, b.size()};
  if (b[2] == '[') {  // Linux console F1..F5: ESC [ [ A..E
    if (b.size() < 4) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyUnknown, 3};
    char c = b[3];
    if (c >= 'A' && c <= 'E') return {kKeyF1 + (c - 'A'), 4};
    return {kKeyUnknown, 4};
  }
  int params[4] = {0, 0, 0, 0};
  int np = 0;
  bool digits = false;
  size_t i = 2;
  for (; i < b.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(b[i]);
    if (c >= '0' && c <= '9') {
      if (np < 4 && params[np] < 10000) params[np] = params[np] * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      if (np < 3) ++np;
      digits = false;
    } else if ((c >= 0x40 && c <= 0x7e) || c == '$') {
      break;
    } else if (c >= 0x20 && c <= 0x3f) {
      // other parameter or intermediate bytes: part of a sequence we do not know
    } else {
      return {kKeyUnknown, i};  // not a sequence after all; drop what came so far
    }
  }
  (void)digits;
  if (i == b.size()) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyUnknown, b.size()};
  char fin = b[i];
  size_t used = i + 1;
  int mods = np >= 1 && params[1] > 0 ? params[1] - 1 : 0;
  int key = kKeyUnknown;
  switch (fin) {
    case '~': key = WithShift(WithCtrl(TildeKey(params[0]), mods), mods); break;
    case '^': key = WithCtrl(TildeKey(params[0]), kModCtrl); break;
    case '$': case '@': key = TildeKey(params[0]); break;
    case 'Z': key = kKeyShiftTab; break;
    default:
      key = LetterKey(fin);
      if (key != kKeyUnknown) key = WithShift(WithCtrl(key, mods), mods);
      break;
  }
  return {key, used};
}

Decoded Ss3(std::string_view b, bool more) {
  // b starts with ESC 'O'.
  if (b.size() < 3) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyUnknown, b.size()};
  size_t i = 2;
  int mods = 0;
  if (b[i] >= '2' && b[i] <= '8') {  // old xterm: ESC O 5 A
    mods = b[i] - '1';
    ++i;
    if (i == b.size()) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyUnknown, b.size()};
  }
  char c = b[i];
  size_t used = i + 1;
  switch (c) {
    case 'a': return {kKeyUp, used};  // rxvt Ctrl-arrows
    case 'b': return {kKeyDown, used};
    case 'c': return {kKeyCtrlRight, used};
    case 'd': return {kKeyCtrlLeft, used};
    case 'M': return {kKeyEnter, used};  // keypad Enter in application mode
    case 'j': return {'*', used};
    case 'k': return {'+', used};
    case 'm': return {'-', used};
    case 'n': return {'.', used};
    case 'o': return {'/', used};
    default: break;
  }
  if (c >= 'p' && c <= 'y') return {'0' + (c - 'p'), used};  // keypad digits
  int key = LetterKey(c);
  if (key == kKeyUnknown) return {kKeyUnknown, used};
  return {WithShift(WithCtrl(key, mods), mods), used};
}

}  // namespace

KeyDecoder::KeyDecoder() = default;

void KeyDecoder::AddSequence(std::string_view bytes, int key) {
  if (bytes.size() < 2) return;
  for (auto& e : extra_) {
    if (e.bytes == bytes) { e.key = key; return; }
  }
  extra_.push_back({std::string(bytes), key});
}

Decoded KeyDecoder::Decode(std::string_view b, bool more) const {
  if (b.empty()) return {kKeyNeedMore, 0};
  if (b[0] != kEsc) return Plain(b, more);
  // Sequences named by the terminal description win over the built-in forms.
  const Entry* best = nullptr;
  bool longer_possible = false;
  for (const auto& e : extra_) {
    if (b.size() >= e.bytes.size() && b.compare(0, e.bytes.size(), e.bytes) == 0) {
      if (!best || e.bytes.size() > best->bytes.size()) best = &e;
    } else if (e.bytes.size() > b.size() && e.bytes.compare(0, b.size(), b) == 0) {
      longer_possible = true;
    }
  }
  if (longer_possible && more) return {kKeyNeedMore, 0};
  if (best) return {best->key, best->bytes.size()};
  if (b.size() == 1) return more ? Decoded{kKeyNeedMore, 0} : Decoded{kKeyEsc, 1};
  if (b[1] == '[') return Csi(b, more);
  if (b[1] == 'O') return Ss3(b, more);
  if (b[1] == kEsc) return {kKeyEsc, 1};
  int key = AltFallback(static_cast<unsigned char>(b[1]));
  if (key != kKeyUnknown) return {key, 2};
  return {kKeyEsc, 1};  // ESC followed by an ordinary key: both count
}

std::string KeyName(int key) {
  if (key >= kKeyF1 && key <= kKeyF10) return "F" + std::to_string(key - kKeyF1 + 1);
  switch (key) {
    case kKeyBackspace: return "Backspace";
    case kKeyTab: return "Tab";
    case kKeyEnter: return "Enter";
    case kKeyEsc: return "ESC";
    case kKeyCtrlBackspace: return "Ctrl-Backspace";
    case kKeyCtrlF4: return "Ctrl-F4";
    case kKeyHome: return "Home";
    case kKeyUp: return "Up";
    case kKeyPgUp: return "PgUp";
    case kKeyLeft: return "Left";
    case kKeyRight: return "Right";
    case kKeyEnd: return "End";
    case kKeyDown: return "Down";
    case kKeyPgDn: return "PgDn";
    case kKeyIns: return "Ins";
    case kKeyDel: return "Del";
    case kKeyCtrlHome: return "Ctrl-Home";
    case kKeyCtrlPgUp: return "Ctrl-PgUp";
    case kKeyCtrlLeft: return "Ctrl-Left";
    case kKeyCtrlRight: return "Ctrl-Right";
    case kKeyCtrlEnd: return "Ctrl-End";
    case kKeyCtrlPgDn: return "Ctrl-PgDn";
    case kKeyShiftF1: return "Shift-F1";
    case kKeyAltE: return "Alt-E";
    case kKeyF11: return "F11";
    case kKeyF12: return "F12";
    case kKeyShiftTab: return "Shift-Tab";
    case kKeyUnknown: return "unknown";
    case kKeyNeedMore: return "incomplete";
    default: break;
  }
  char buf[16];
  if (key >= 32 && key < 127) std::snprintf(buf, sizeof buf, "'%c'", key);
  else std::snprintf(buf, sizeof buf, "code %d", key);
  return buf;
}

}  // namespace platform

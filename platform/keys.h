// Key codes of the program and the decoder that turns the bytes a terminal sends into them.
// The decoder is a pure function over a byte buffer, so every terminal's sequences are tested
// from strings; the terminal backends only feed it bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Key codes: the character for ordinary keys, 130..192 for function and cursor keys.
enum Key : int {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyEnter = 10,
  kKeyEsc = 27,
  kKeyCtrlBackspace = 127,
  kKeyF1 = 130, kKeyF2 = 131, kKeyF3 = 132, kKeyF4 = 133, kKeyF5 = 134,
  kKeyF6 = 135, kKeyF7 = 136, kKeyF8 = 137, kKeyF9 = 138, kKeyF10 = 139,
  kKeyShiftF1 = 140,  // help on the field under the cursor
  kKeyAltE = 141,     // explain the calculated amounts of the screen
  kKeyCtrlF4 = 153,
  kKeyHome = 170, kKeyUp = 171, kKeyPgUp = 172, kKeyLeft = 173, kKeyRight = 174,
  kKeyEnd = 175, kKeyDown = 176, kKeyPgDn = 177, kKeyIns = 178, kKeyDel = 179,
  kKeyCtrlHome = 180, kKeyCtrlPgUp = 182, kKeyCtrlLeft = 183, kKeyCtrlRight = 184,
  kKeyCtrlEnd = 185, kKeyCtrlPgDn = 187,
  kKeyF11 = 190, kKeyF12 = 191, kKeyShiftTab = 192,
};

// Results of decoding that are not keys.
constexpr int kKeyNeedMore = -1;   // the buffer is the start of a longer sequence
constexpr int kKeyUnknown = -2;    // a complete sequence that stands for no key of the program

struct Decoded {
  int key;          // a key code, kKeyNeedMore or kKeyUnknown
  size_t consumed;  // bytes used (0 with kKeyNeedMore)
};

class KeyDecoder {
 public:
  KeyDecoder();
  // Adds a sequence that a terminal description names for a key; it takes precedence over
  // the built-in forms. Empty sequences and single bytes are ignored.
  void AddSequence(std::string_view bytes, int key);
  // Decodes the first key of buffer. With more_may_follow false (the ESC delay has passed),
  // an incomplete sequence is taken for what it is instead of waiting.
  Decoded Decode(std::string_view buffer, bool more_may_follow) const;

 private:
  struct Entry { std::string bytes; int key; };
  std::vector<Entry> extra_;
};

// The name of a key code for messages and documentation ("F1", "Ctrl-PgUp", "'a'").
std::string KeyName(int key);

}  // namespace platform

// The byte sequences that xterm, tmux and the Linux console send for every key of the key
// table, decoded to key codes; plus the fallbacks, partial input and unknown sequences.
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

struct Case {
  const char* terminal;
  const char* bytes;
  int key;
};

// xterm: normal and application cursor modes (terminfo xterm); tmux: measured from tmux 3.3
// send-keys into a raw pane; linux: the console's terminfo entry and keymap.
const std::vector<Case> kSequences = {
    {"xterm", "\x1bOP", kKeyF1}, {"xterm", "\x1bOQ", kKeyF2}, {"xterm", "\x1bOR", kKeyF3},
    {"xterm", "\x1bOS", kKeyF4}, {"xterm", "\x1b[1;5S", kKeyCtrlF4}, {"xterm", "\x1b[15~", kKeyF5},
    {"xterm", "\x1b[17~", kKeyF6}, {"xterm", "\x1b[18~", kKeyF7}, {"xterm", "\x1b[19~", kKeyF8},
    {"xterm", "\x1b[20~", kKeyF9}, {"xterm", "\x1b[21~", kKeyF10}, {"xterm", "\x1b[23~", kKeyF11},
    {"xterm", "\x1b[24~", kKeyF12}, {"xterm", "\x1b[A", kKeyUp}, {"xterm", "\x1bOA", kKeyUp},
    {"xterm", "\x1b[B", kKeyDown}, {"xterm", "\x1bOB", kKeyDown}, {"xterm", "\x1b[D", kKeyLeft},
    {"xterm", "\x1bOD", kKeyLeft}, {"xterm", "\x1b[C", kKeyRight}, {"xterm", "\x1bOC", kKeyRight},
    {"xterm", "\x1b[5~", kKeyPgUp}, {"xterm", "\x1b[6~", kKeyPgDn}, {"xterm", "\x1b[H", kKeyHome},
    {"xterm", "\x1bOH", kKeyHome}, {"xterm", "\x1b[F", kKeyEnd}, {"xterm", "\x1bOF", kKeyEnd},
    {"xterm", "\x1b[2~", kKeyIns}, {"xterm", "\x1b[3~", kKeyDel}, {"xterm", "\x1b[1;5D", kKeyCtrlLeft},
    {"xterm", "\x1b[1;5C", kKeyCtrlRight}, {"xterm", "\x1b[1;5H", kKeyCtrlHome},
    {"xterm", "\x1b[1;5F", kKeyCtrlEnd}, {"xterm", "\x1b[5;5~", kKeyCtrlPgUp},
    {"xterm", "\x1b[6;5~", kKeyCtrlPgDn}, {"xterm", "\x1b[Z", kKeyShiftTab},
    {"xterm", "\x7f", kKeyBackspace}, {"xterm", "\x08", kKeyBackspace}, {"xterm", "\r", kKeyEnter},
    {"xterm", "\n", kKeyEnter}, {"xterm", "\t", kKeyTab}, {"xterm", "\x1bOM", kKeyEnter},

    {"tmux", "\x1bOP", kKeyF1}, {"tmux", "\x1bOQ", kKeyF2}, {"tmux", "\x1bOR", kKeyF3},
    {"tmux", "\x1bOS", kKeyF4}, {"tmux", "\x1b[1;5S", kKeyCtrlF4}, {"tmux", "\x1b[15~", kKeyF5},
    {"tmux", "\x1b[17~", kKeyF6}, {"tmux", "\x1b[18~", kKeyF7}, {"tmux", "\x1b[19~", kKeyF8},
    {"tmux", "\x1b[20~", kKeyF9}, {"tmux", "\x1b[21~", kKeyF10}, {"tmux", "\x1b[23~", kKeyF11},
    {"tmux", "\x1b[24~", kKeyF12}, {"tmux", "\x1b[A", kKeyUp}, {"tmux", "\x1b[B", kKeyDown},
    {"tmux", "\x1b[D", kKeyLeft}, {"tmux", "\x1b[C", kKeyRight}, {"tmux", "\x1b[5~", kKeyPgUp},
    {"tmux", "\x1b[6~", kKeyPgDn}, {"tmux", "\x1b[1~", kKeyHome}, {"tmux", "\x1b[4~", kKeyEnd},
    {"tmux", "\x1b[2~", kKeyIns}, {"tmux", "\x1b[3~", kKeyDel}, {"tmux", "\x1b[1;5D", kKeyCtrlLeft},
    {"tmux", "\x1b[1;5C", kKeyCtrlRight}, {"tmux", "\x1b[1;5H", kKeyCtrlHome},
    {"tmux", "\x1b[1;5F", kKeyCtrlEnd}, {"tmux", "\x1b[5;5~", kKeyCtrlPgUp},
    {"tmux", "\x1b[6;5~", kKeyCtrlPgDn}, {"tmux", "\x1b[Z", kKeyShiftTab},
    {"tmux", "\x7f", kKeyBackspace}, {"tmux", "\r", kKeyEnter}, {"tmux", "\t", kKeyTab},

    {"linux", "\x1b[[A", kKeyF1}, {"linux", "\x1b[[B", kKeyF2}, {"linux", "\x1b[[C", kKeyF3},
    {"linux", "\x1b[[D", kKeyF4}, {"linux", "\x1b[[E", kKeyF5}, {"linux", "\x1b[17~", kKeyF6},
    {"linux", "\x1b[18~", kKeyF7}, {"linux", "\x1b[19~", kKeyF8}, {"linux", "\x1b[20~", kKeyF9},
    {"linux", "\x1b[21~", kKeyF10}, {"linux", "\x1b[23~", kKeyF11}, {"linux", "\x1b[24~", kKeyF12},
    {"linux", "\x1b[A", kKeyUp}, {"linux", "\x1b[B", kKeyDown}, {"linux", "\x1b[D", kKeyLeft},
    {"linux", "\x1b[C", kKeyRight}, {"linux", "\x1b[5~", kKeyPgUp}, {"linux", "\x1b[6~", kKeyPgDn},
    {"linux", "\x1b[1~", kKeyHome}, {"linux", "\x1b[4~", kKeyEnd}, {"linux", "\x1b[2~", kKeyIns},
    {"linux", "\x1b[3~", kKeyDel}, {"linux", "\x1b\t", kKeyShiftTab}, {"linux", "\x7f", kKeyBackspace},
    {"linux", "\r", kKeyEnter}, {"linux", "\t", kKeyTab},

    // rxvt's own forms, for completeness of the common terminals.
    {"rxvt", "\x1b[11~", kKeyF1}, {"rxvt", "\x1b[14~", kKeyF4}, {"rxvt", "\x1b[7~", kKeyHome},
    {"rxvt", "\x1b[8~", kKeyEnd}, {"rxvt", "\x1bOd", kKeyCtrlLeft}, {"rxvt", "\x1bOc", kKeyCtrlRight},
    {"rxvt", "\x1b[7^", kKeyCtrlHome}, {"rxvt", "\x1b[8^", kKeyCtrlEnd}, {"rxvt", "\x1b[5^", kKeyCtrlPgUp},
    {"rxvt", "\x1b[6^", kKeyCtrlPgDn}, {"rxvt", "\x1b[14^", kKeyCtrlF4},

    // Fallbacks (Alt, or ESC and the key pressed together) for keys a terminal cannot send.
    {"fallback", "\x1b" "1", kKeyF1}, {"fallback", "\x1b" "4", kKeyF4}, {"fallback", "\x1b" "9", kKeyF9},
    {"fallback", "\x1b" "0", kKeyF10}, {"fallback", "\x1b-", kKeyF11}, {"fallback", "\x1b=", kKeyF12},
    {"fallback", "\x1b" "b", kKeyCtrlLeft}, {"fallback", "\x1b" "f", kKeyCtrlRight},
    {"fallback", "\x1b<", kKeyCtrlHome}, {"fallback", "\x1b>", kKeyCtrlEnd},
    {"fallback", "\x1b,", kKeyCtrlPgUp}, {"fallback", "\x1b.", kKeyCtrlPgDn},
    {"fallback", "\x1bp", kKeyCtrlF4}, {"fallback", "\x17", kKeyCtrlBackspace},
    {"fallback", "\x1b\x7f", kKeyCtrlBackspace},

    // Shift-F1, the field help: xterm and tmux send F1 with the shift parameter, old xterm
    // the SS3 form, the Linux console and rxvt F13; Alt-H where none of these arrives.
    {"xterm", "\x1b[1;2P", kKeyShiftF1}, {"xterm", "\x1bO2P", kKeyShiftF1},
    {"tmux", "\x1b[1;2P", kKeyShiftF1}, {"linux", "\x1b[25~", kKeyShiftF1},
    {"rxvt", "\x1b[25~", kKeyShiftF1}, {"rxvt", "\x1b[11;2~", kKeyShiftF1},
    {"fallback", "\x1bh", kKeyShiftF1}, {"fallback", "\x1bH", kKeyShiftF1},

    // Alt-E, the explanation of a screen's amounts: the ESC prefix every terminal sends for
    // Alt, and Ctrl-E where Alt does not arrive.
    {"xterm", "\x1b" "e", kKeyAltE}, {"tmux", "\x1b" "E", kKeyAltE}, {"fallback", "\x05", kKeyAltE},
};

TEST(KeyDecoder, EveryTerminalSequenceGivesItsKey) {
  KeyDecoder d;
  for (const auto& c : kSequences) {
    std::string bytes = c.bytes;
    Decoded r = d.Decode(bytes, false);
    EXPECT_EQ(r.key, c.key) << c.terminal << " " << testing::PrintToString(bytes) << " gave "
                            << KeyName(r.key) << " instead of " << KeyName(c.key);
    EXPECT_EQ(r.consumed, bytes.size()) << c.terminal << " " << testing::PrintToString(bytes);
    // Every proper prefix of a sequence waits for more while the ESC delay runs.
    for (size_t n = 1; n < bytes.size(); ++n) {
      EXPECT_EQ(d.Decode(bytes.substr(0, n), true).key, kKeyNeedMore)
          << c.terminal << " prefix " << testing::PrintToString(bytes.substr(0, n));
    }
  }
}

TEST(KeyDecoder, SequencesRunTogetherDecodeOneAtATime) {
  KeyDecoder d;
  std::string input = "\x1b[A\x1bOPab\r\x1b[1;5H";
  std::vector<int> keys;
  std::string_view rest = input;
  while (!rest.empty()) {
    Decoded r = d.Decode(rest, false);
    ASSERT_GT(r.consumed, 0u);
    keys.push_back(r.key);
    rest.remove_prefix(r.consumed);
  }
  EXPECT_EQ(keys, (std::vector<int>{kKeyUp, kKeyF1, 'a', 'b', kKeyEnter, kKeyCtrlHome}));
}

TEST(KeyDecoder, LoneEscapeAndUnknownSequences) {
  KeyDecoder d;
  EXPECT_EQ(d.Decode("\x1b", true).key, kKeyNeedMore);
  Decoded esc = d.Decode("\x1b", false);
  EXPECT_EQ(esc.key, kKeyEsc);
  EXPECT_EQ(esc.consumed, 1u);
  // ESC then an ordinary letter: the ESC counts on its own and the letter follows.
  Decoded alt = d.Decode("\x1bx", false);
  EXPECT_EQ(alt.key, kKeyEsc);
  EXPECT_EQ(alt.consumed, 1u);
  // A complete sequence for a key the program has no code for is consumed whole.
  struct { const char* bytes; size_t consumed; } unknown[] = {
      {"\x1b[200~", 6}, {"\x1b[99~", 5}, {"\x1b[?1;2c", 7}, {"\x1bOX", 3}, {"\x1b[[Z", 4},
      {"\xc3\xa9", 2}, {"\xe2\x82\xac", 3}};
  for (const auto& u : unknown) {
    Decoded r = d.Decode(u.bytes, false);
    EXPECT_EQ(r.key, kKeyUnknown) << testing::PrintToString(std::string(u.bytes));
    EXPECT_EQ(r.consumed, u.consumed) << testing::PrintToString(std::string(u.bytes));
  }
  // A partial UTF-8 character waits for the rest.
  EXPECT_EQ(d.Decode("\xe2\x82", true).key, kKeyNeedMore);
  // A broken sequence is dropped up to the byte that cannot belong to it.
  Decoded broken = d.Decode("\x1b[1\x01", false);
  EXPECT_EQ(broken.key, kKeyUnknown);
  EXPECT_EQ(broken.consumed, 3u);
}

TEST(KeyDecoder, TerminalDescriptionSequencesTakePrecedence) {
  KeyDecoder d;
  d.AddSequence("\x1b[11~", kKeyF12);  // a terminal that names F12 oddly
  d.AddSequence("\x1b[25~", kKeyF11);
  EXPECT_EQ(d.Decode("\x1b[11~", false).key, kKeyF12);
  EXPECT_EQ(d.Decode("\x1b[25~", false).key, kKeyF11);
  EXPECT_EQ(d.Decode("\x1b[2", true).key, kKeyNeedMore);
  EXPECT_EQ(d.Decode("\x1b[15~", false).key, kKeyF5);
}

// Only F1 has a shifted code: the other keys with the shift parameter stay what they are, and
// Ctrl with Shift on F1 is not the help key.
TEST(KeyDecoder, ShiftMakesOnlyF1AKeyOfItsOwn) {
  KeyDecoder d;
  struct { const char* bytes; int key; } cases[] = {
      {"\x1b[1;2Q", kKeyF2},      {"\x1b[1;2S", kKeyF4},  {"\x1b[15;2~", kKeyF5},
      {"\x1b[1;2A", kKeyUp},      {"\x1b[1;6P", kKeyF1},  {"\x1b[1;5P", kKeyF1},
      {"\x1b[26~", kKeyUnknown},  {"\x1b[1;2P", kKeyShiftF1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(d.Decode(c.bytes, false).key, c.key) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, ControlCharactersAreOrdinaryKeys) {
  KeyDecoder d;
  EXPECT_EQ(d.Decode("\x03", false).key, 3);   // Ctrl-C outside printing
  EXPECT_EQ(d.Decode("\x1a", false).key, 26);
  EXPECT_EQ(d.Decode(std::string_view("\0", 1), false).key, kKeyUnknown);
  EXPECT_EQ(d.Decode(" ", false).key, ' ');
  EXPECT_EQ(d.Decode("~", false).key, '~');
}

}  // namespace
}  // namespace platform

// The key reader: key codes from the terminal, with unknown keys refused by a beep; the
// echoing reader of the prompts; and the Control-Break hook of the printing loops.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace console {

using namespace platform;  // the key codes kKeyF1 ... are the console's own

// One key of the program's key table: the PC scan code it stands for and its key code.
struct KeyTableEntry {
  uint8_t scan;
  int code;
};
extern const KeyTableEntry kKeyTable[];  // ends with a zero scan code

// Waits for a key; the screen is brought up to date first. Keys of no meaning beep and are
// read again. A terminate request ends the program through the console's terminate hook.
int GetKey();
// Work to do once the user has paused for a moment while a key is awaited (for example,
// making the last save's file headers durable). Null: none.
void SetIdleHook(void (*idle)());

// Drops keys typed ahead.
void FlushKeys();
// Shows the cursor, reads a key, writes it when key echo is on and it is printable, hides
// the cursor again.
int GetKeyEcho();

// Control-Break: while hooked, the next Ctrl-C unhooks, sets break-seen and calls notify.
void HookBreak(void (*notify)());
void UnhookBreak();
bool BreakSeen();
void ClearBreakSeen();

}  // namespace console

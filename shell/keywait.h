// The key bar on row 23, KeyWait for pages without fields, and the display of a screen
// whose handler is not yet available.
#pragma once

#include <string>

namespace shell {

// Key-bar mask bits.
constexpr int kBarLater = 0x20;    // "Available in a later version"
constexpr int kBarMenu = 0x01;     // F1, F5, F6: always shown
constexpr int kBarSearch = 0x02;
constexpr int kBarErase = 0x04;
constexpr int kBarPrint = 0x08;
constexpr int kBarMove = 0x10;     // F7..F10
constexpr int kBarCalc = 0x40;     // "CALC NEEDED", in the place of the F7..F10 labels

std::string KeyBarText(int mask);  // the 80-column line
void KeyBar(int mask);

// Waits for keys until the user chooses another screen; answers 1.
int KeyWait(int mask);
int KeyWaitHandler(int code);  // the handler of the information and print pages
int ExitHandler(int code);     // the handler of the EXIT page

// Shows the entry's fields as blank underlines and waits with "Available in a later version".
void NotAvailable(int index);

// Runs the print run of the current entry's print list (print::PrintListForScreen); false,
// without a run, when the entry has none.
bool PrintCurrentScreen();

}  // namespace shell

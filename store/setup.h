// The set-up screens: Screen Color Setup, Printer Selection with its list of printer types,
// Custom Printer Setup (all three edit the options record in memory and write the options file
// when they are left with a change) and Preparer Setup (the preparer records).
#pragma once

#include "console/handler.h"

namespace store {

// The codes only the set-up handlers take, besides 0 (entry), 4 (check a special field) and
// 9 (store into the options record).
inline constexpr int kSetupShowField = 20;  // show the current field
inline constexpr int kSetupEditField = 21;  // edit the current field; answer the ending key,
                                            // 0 when the key was taken as the entry itself

// What the set-up screens take from the program shell, which sits above the storage: the key
// bar, the screen menu and the display options. Set once by the shell's screen table.
struct SetupServices {
  void (*key_bar)(int mask) = nullptr;
  int (*screen_menu)() = nullptr;  // 1 when a screen was chosen (Nav().current is then it)
  void (*apply_display_options)() = nullptr;
};
void SetSetupServices(const SetupServices& services);

// Key-bar masks of the set-up screens (the shell's bits: F2 = 02h, F3 = 04h, F7..F10 = 10h).
inline constexpr int kSetupBarSearch = 0x02;
inline constexpr int kSetupBarErase = 0x04;
inline constexpr int kSetupBarMove = 0x10;

// One ready-made printer: the four control strings in control-string notation, the laser
// forms code and the name that Printer Selection copies.
struct PrinterType {
  const char* underline_on;
  const char* underline_off;
  const char* bold_on;
  const char* bold_off;
  const char* laser_code;
  const char* name;
};
inline constexpr int kPrinterTypeCount = 13;
extern const PrinterType kPrinterTypes[kPrinterTypeCount];

// The name a printer type takes once one of its control strings is typed.
inline constexpr char kCustomPrinterName[] = "Custom Printer Setup";

// Runs the current set-up screen (Nav().current) with its set-up handler until the user goes
// to another screen; with f2_allowed, F2 opens the printer-type list. When something was
// entered, the handler stores it (code 9) and the options file is written. Answers 1.
int SetupLoop(bool f2_allowed, console::Handler handler);

// The printer-type list over the current screen; ENTER copies the chosen type into the
// screen buffer's control strings, laser code and name. 1 after ENTER, 0 after ESC.
int PickPrinter();

// The set-up handlers, by the codes above.
int ColourSetupHandler(int code);
int PrinterSetupHandler(int code);

// Runs Preparer Setup until the user goes to another screen. Answers 1.
int PreparerSetup();

// The pages of the screen table: each runs its set-up screen when the dispatcher starts it
// (code 0) and answers 1 to every code.
int ColourSetupPage(int code);
int PrinterSelectionPage(int code);
int CustomPrinterPage(int code);
int PreparerSetupPage(int code);

// The messages of the set-up screens.
inline constexpr char kMsgMust123[] = "MUST BE 1, 2 or 3";
inline constexpr char kMsgMust12[] = "MUST BE 1 or 2";
inline constexpr char kMsgPortOrForm[] = "MUST BE 1, 2 OR 3";
inline constexpr char kMsgInvalidSequence[] = "INVALID COMMAND SEQUENCE";
inline constexpr char kMsgPreparerRange[] = "PREPARER NUMBER OUT OF RANGE";

}  // namespace store

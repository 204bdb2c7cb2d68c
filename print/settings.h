// The printer settings of a run as the options record holds them: the four control strings
// converted from caret notation, bold data, underline alternate lines, and the printer port
// its port digit names. One conversion for every program that prints.
#pragma once

#include <string>
#include <vector>

#include "print/output.h"
#include "store/options.h"

namespace print {

// The settings of options: each control string (15 characters, caret notation) converted
// with ParseControlString, bold data and underline alternate lines copied (a byte other than
// 0 is on). A string that is not valid caret notation sends nothing (the printer set-up
// refuses one; an options file may hold one all the same): it is empty in the settings, and
// its name ("bold-on") and text are added to invalid when that is given. A hand-off run uses
// PrinterSettings{} instead: no strings, both off.
PrinterSettings SettingsFromOptions(const store::OptionsRecord& options, std::vector<std::string>* invalid = nullptr);

// The printer port of options: its port digit "1".."3" as port 0..2 (LPT1..LPT3); any other
// byte as port 0.
int OptionsPrinterPort(const store::OptionsRecord& options);

}  // namespace print

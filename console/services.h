// Services of the console layer that are not screen or keys: the "today" date and time
// texts, the search of a file along a directory list in an environment variable, and the
// notation of printer control strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/sys.h"

namespace console {

// Makes the date text "MM/DD/YY" and time text "HH:MM" from the local time.
void MakeDateTexts(const platform::LocalTime& now);

// The path of name along the ";"-separated directory list in the environment variable:
// the first directory that holds the file, else the name in the last directory of the
// list; the bare name when the name is absolute, or when the variable is unset or empty
// and has no default directory (see DefaultSearchDirectory).
std::string SearchPath(const char* variable, const std::string& name);

// The data directory a fresh installation uses, the one the start command makes:
// $XDG_DATA_HOME/taxdesk, else $HOME/.local/share/taxdesk; "" when neither is set.
std::string DefaultDataDirectory();

// The directory that stands for an unset or empty variable: for TXDATA the default data
// directory; for TXPATH (the options file) the first directory of TXDATA when that is set,
// else the default data directory; "" for any other variable.
std::string DefaultSearchDirectory(const char* variable);

// Turns control-string notation ("^[E", blanks skipped, "^!" caret, "^#" blank, "^?" DEL)
// into bytes. Returns false for an invalid text; out then is unspecified.
bool ParseControlString(std::string* out, std::string_view text);

}  // namespace console

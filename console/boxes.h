// The pop-up boxes of the program: the message box that waits for ESC, the prompt box,
// the Y/N question, the "YES" confirmation before an erase, the help box, and the fatal
// message that ends the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

void MessageBox(std::string_view text);

// With key_fn null: reads an answer of up to n characters (letters upper case, ended by
// ENTER only) into *answer. With key_fn: shows "_" at the answer position and returns what
// key_fn(column, row) returns.
int PromptBox(int top, const char* title, std::string_view text, int n, int (*key_fn)(int, int),
              std::string* answer);

// text followed by " (Y/N)?"; 1 for Y, 0 for N or ESC.
int AskYesNo(int top, std::string_view text);

// text followed by "?  IF SURE TYPE "YES":"; 1 when YES was typed.
int ConfirmYes(std::string_view text);

// Shows the lines in a box from row top and leaves it up until CloseHelp.
void HelpBox(const std::vector<std::string>& lines, int top);
void CloseHelp();

// Ends the program with the text on row 22 (exit status 1). Never returns.
[[noreturn]] void FatalError(std::string_view text);
// format holds one %d (a number) or %c (a character) for value.
[[noreturn]] void FatalErrorf(const char* format, int value);

// Called by FatalError to end the program: the shell's Shutdown(-1). Until it is set,
// FatalError restores the terminal and ends the process itself.
void SetShutdownHook(void (*shutdown)(int));
// The text of a fatal end, which the shell repeats on standard error once the terminal is
// restored (a box line may be too short to hold a long path).
void SetExitMessage(std::string_view text);
const std::string& ExitMessage();

// Ends the program through the hook with exit status 1 (or plainly without one).
[[noreturn]] void EndProgramFatally();

}  // namespace console

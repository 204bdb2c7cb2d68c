// The command line of TAXDESK: -S start screen (11 characters count), -N reference number
// (digits only; anything else names no return), -B black-and-white; "/" works like "-",
// letters in either case, other letters ignored, and the first argument that is not an
// option ends the examination. --help and --version ask for a text instead of a run, which
// the program writes before it opens the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// What the command line asks for: a run of the program, or one of the texts.
enum class Request { kRun, kHelp, kVersion };

struct CommandLine {
  std::string start_text;   // at most 11 characters
  int32_t reference = 0;    // 0 when -N was not all digits
  bool monochrome = false;
  Request request = Request::kRun;  // --help outweighs --version wherever they stand
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);  // args without argument 0

// The start screen and selector letter of a start text: the text after the first "-" gives
// the letter and the code is the first 5 characters before it, blank-padded.
struct StartScreen {
  char code[6];     // 5 characters and a NUL
  char selector;    // ' ' when none
};
StartScreen SplitStartText(const std::string& start_text);

// The texts of --help (with the data and options directories the program would use now)
// and --version, each ending in a newline.
std::string UsageText();
std::string VersionText();

}  // namespace shell

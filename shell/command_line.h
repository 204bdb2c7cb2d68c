// The command line of TAXDESK: -S start screen (11 characters count), -N reference number
// (digits only; anything else names no return), -B black-and-white; "/" works like "-",
// letters in either case, other letters ignored, and the first argument that is not an
// option ends the examination.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct CommandLine {
  std::string start_text;   // at most 11 characters
  int32_t reference = 0;    // 0 when -N was not all digits
  bool monochrome = false;
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);  // args without argument 0

// The start screen and selector letter of a start text: the text after the first "-" gives
// the letter and the code is the first 5 characters before it, blank-padded.
struct StartScreen {
  char code[6];     // 5 characters and a NUL
  char selector;    // ' ' when none
};
StartScreen SplitStartText(const std::string& start_text);

}  // namespace shell

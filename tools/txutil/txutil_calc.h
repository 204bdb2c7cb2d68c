// "txutil calc DIR [REF...] [--json]": the complete calculation of stored returns without a
// terminal, with each return's Form 1040 bottom lines and remarks printed, or with --json
// every line of its Form 1040 as one JSON document. Also the terminal of every batch command
// that runs screens or handlers, and what such commands share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace txutil {

// The command: locks and checks the data directory, calculates the returns numbered (all when
// none is given), writes back what changed and closes the files. 0, 1 (a failure or a message
// that would have waited for a key), 2 (bad arguments).
int Calc(const std::vector<std::string>& args, std::string& out, std::string& err);

// The calculation of the returns numbered in refs (all returns on file when empty) on the data
// files already open (store::Files()). A message that would wait for a key is answered with
// ESC and reported in err. Returns the number of returns with such a message or not on file.
// With json the output is one JSON document (Form1040Json for each return) instead of lines.
int CalcOpenReturns(const std::vector<int32_t>& refs, std::string& out, std::string& err, bool json = false);

// The JSON object of the selected return as it stands after a calculation: reference, name,
// filing status, every line of Form 1040 from its two stored pages (named "line31_agi": the
// line and the field's name in the screen source), the remarks and the forms left as stored.
std::string Form1040Json(int32_t reference);

// The terminal of a batch run: output goes nowhere (the cells stay readable through the
// console); every key read is a message the user would have had to answer. It notes the
// message's text and answers ESC; a fatal end, or too many reads, ends the read with the
// terminate event.
class BatchTerminal : public platform::Terminal {
 public:
  void Flush(const platform::Cell*, int, int, bool) override {}
  int ReadKey(int) override;
  void Beep() override {}
  void DropTypeahead() override {}
  void SetMonochrome(bool) override {}
  bool HasColour() const override { return false; }
  void Close() override {}

  int reads = 0;
  std::vector<std::string> messages;
};

// A reference number argument: 1..99999 in decimal digits, else 0.
int32_t ReferenceArgument(const std::string& s);

// s as a JSON string: printable ASCII as itself with \" and \\ escaped, every other byte as
// \u00XX, as the export writes its strings.
std::string JsonString(const std::string& s);

// s without its trailing blanks.
std::string TrimmedRight(std::string s);

// The reference numbers of every return on file, in order.
std::vector<int32_t> ReturnsOnFile();

}  // namespace txutil

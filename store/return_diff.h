// The lines in which two returns differ, form by form and field by field, each field named
// as the named export names it (the page's menu code, the selector letter, the field's name
// from the screen sources), with both values and, for amounts, the difference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

struct DiffLine {
  std::string page;   // the menu code of the page that shows the field: "TPI", "W2", "I"
  char letter = ' ';  // the selector letter of a form kept several times, else blank
  std::string field;  // the field's name on its page
  std::string label;  // the screen's text beside it
  bool amount = false;
  int decimals = 0;                  // amounts: digits after the decimal point
  int32_t left = 0, right = 0;       // amounts: the values, scaled by 10^decimals
  std::string left_text, right_text;  // texts, trailing blanks left out
  int64_t difference() const { return int64_t{right} - int64_t{left}; }
};

struct ReturnDiff {
  std::vector<DiffLine> lines;  // in the order of the screen table, letters in order
  // Summary of each return (its 300 shared amounts), for the caller's bottom lines.
  std::vector<int32_t> summary[2];
  // The remark numbers of each return's last calculation, in the order raised.
  std::vector<int> remarks[2];
  // Whether each return has its taxpayer record, and whether it needs a calculation: its
  // status says "calculate again", or it was never calculated.
  bool on_file[2] = {false, false};
  bool needs_calc[2] = {false, false};
  std::string names[2];  // the taxpayer names, trailing blanks left out
};

// Compares the stored returns left and right on the open data files (both must have their
// taxpayer record). A form present in one return only is compared against blanks and zeros.
// The navigation state and the program's buffers are left as they were.
ReturnDiff DiffReturns(int32_t left, int32_t right);

// value (scaled by 10^decimals) as "-1,234.50": grouped digits, the field's decimals.
std::string GroupedAmount(int64_t value, int decimals);

}  // namespace store

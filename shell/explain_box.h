// Alt-E on a data-entry screen: the explanation box. It lists the screen's calculated amounts;
// ENTER on one says how the calculation makes it (its rule with the values in place) and the
// amounts it came from, each with its form, line and value; ENTER on one of those explains it
// in turn, ESC goes back a level and, from the list, closes the box. The return is calculated
// in memory for it and nothing is written (calc/explain.h).
#pragma once

#include <string>
#include <vector>

#include "calc/explain.h"

namespace shell {

// One row of the box's list: a calculated amount of the screen.
struct ScreenAmount {
  calc::trail::Place place;
  std::string label;  // the screen's label of the field
  int32_t shown = 0;  // the value on the screen
  int decimals = 0;
};

// The calculated (shown, not typed) amount fields of the screen being visited, in field order,
// in the current buffer's instance.
std::vector<ScreenAmount> CalculatedAmountsOfScreen();

// The text rows of one level of the box for an inner width: the list of the screen's amounts
// (explanation null) or an explanation. item[i] is the input (or list entry) row i selects, -1
// for none.
struct BoxRows {
  std::vector<std::string> text;
  std::vector<int> item;
};
BoxRows ListRows(const std::vector<ScreenAmount>& amounts, int width);
BoxRows ExplanationRows(const calc::Explanation& e, int width);

// The bottom lines of the return (adjusted gross income, taxable income, total tax, payments,
// owed less refunded) as the entries of the list, for a screen without calculated amounts.
std::vector<ScreenAmount> BottomLineAmounts();

// Alt-E: records the trail of the selected return and runs the box until it is closed, on the
// screen's calculated amounts or else the bottom lines; false (the key beeps) without a return.
bool ExplainScreen();
// Alt-E on a page without fields (the calculation screen): the return's bottom lines.
bool ExplainBottomLines();

// Makes Alt-E work on the data-entry screens (while a field is edited and on a screen without
// entry fields).
void InstallExplain();

}  // namespace shell

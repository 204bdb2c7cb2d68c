// Explaining a line: the selected return calculated in memory with its trail recorded, and
// how one amount of it was made, told as the explanation box (Alt-E) and txutil explain show
// it: its rule in one line and the amounts it came from, each with its form, line and value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/trail.h"

namespace calc {

// Calculates the return Nav().reference (its taxpayer record loaded) with the trail recorded
// into trail::Recorded(), writing nothing: every buffer, the navigation, the field state and
// the calculation's state are as they were before when it returns. False without a return.
bool RecordTrail();

// A place as a user knows it: the form (the screen's title and menu code, with the instance
// letter of a form kept several times), the line (the screen's label of the field) and how its
// value is written (decimals). An amount no screen shows is named by what it holds.
struct PlaceName {
  std::string code;       // menu code of the page that shows it ("AM"), "" for none
  char letter = ' ';      // the instance letter, ' ' for a form kept once
  std::string form;       // "Sch A - Medical expenses"
  std::string line;       // "3 Line 2 times 7.5 % (none without expenses)"
  std::string field;      // the export name of the field ("medical_floor"), "" for none
  int decimals = 0;
  bool typed = false;     // an entry field: the user types it
};
PlaceName NameOf(const trail::Place& p);

// An amount as text: "41,200", "-1,234.56".
std::string AmountText(int32_t value, int decimals);

// One amount an explained amount came from.
struct ExplainedInput {
  trail::Place place;      // a Summary entry copied from a slot is shown as that slot
  PlaceName name;
  int32_t value = 0;
  std::string how;         // its own rule, "typed on AM", "the law's figure"
  bool explainable = false;  // a step of the trail makes it
};

struct Explanation {
  trail::Place place;
  PlaceName name;
  int32_t value = 0;
  bool found = false;      // a step of the trail makes it
  std::string rule;        // "7.5 % of AGI 41,200 = 3,090"
  std::vector<ExplainedInput> inputs;
};

// The explanation of the place from the trail (a Summary entry copied from a slot explains
// that slot). Without a step: found is false and rule says why (typed, or not computed).
Explanation Explain(const trail::Trail& t, const trail::Place& p);
// The step's rule with its inputs' values in place.
std::string RuleText(const trail::Trail& t, const trail::Step& s);

// The tree below an amount as text lines, each amount once (a second time it says "(above)"),
// down to depth levels: what txutil explain prints.
std::vector<std::string> ExplainTree(const trail::Trail& t, const trail::Place& p, int depth = 40);

// The place a named line stands for: "CODE.field" or "CODE.L.field" (L the instance letter),
// as the named export names fields ("AM.medical_floor", "W2.A.wages"); false with the reason.
bool PlaceOfName(const std::string& name, trail::Place* out, std::string* why);

// The name of Summary entry k for the user ("Form 1040 line 31, adjusted gross income").
const char* SummaryName(int k);

}  // namespace calc

// The calculation's running state for the whole run in one struct with one reset: the remark
// list and its sink, the spouse flags, the last calculation's report, the W-2 totals kept in
// cents across visits, and the order blank's card number (kept in memory only). Tests and a
// new run start from ResetCalc().
#pragma once

#include <cstdint>
#include <string>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/self_employment.h"
#include "calc/wages.h"

namespace calc {

// The W-2 totals in cents. acc[k][p]: amount k of owner p; on a screen visit the totals
// without the W-2 being edited, during the complete calculation the sum so far. exact: the
// totals of all stored W-2 forms of one return as they were after the last save or complete
// calculation, used by a visit as long as they still round to what Summary holds.
struct W2Running {
  int64_t acc[kW2Amounts][2] = {};
  bool exact_valid = false;
  int32_t exact_reference = 0;
  int64_t exact[kW2Amounts][2] = {};
};

struct CalcState {
  RemarkList remarks;
  RemarkSink remark_sink = nullptr;
  bool spouse_on_separate = false;  // the owner last met is the spouse of a separate return
  bool w2_spouse = false;           // a W-2 of the spouse on a return that is not joint
  CalcReport report;                // of the last complete calculation
  // The calculation writes nothing: no instance back, no taxpayer record, no remark list, and
  // no visit's save codes (an explanation calculates the stored return to record its trail).
  bool dry_run = false;
  W2Running w2;
  std::string order_blank_card;     // as typed, blank-padded; "" = none
  // Schedule C: what the instance on the screen adds to its owner's totals.
  ScheduleCCounted schedule_c;
};

CalcState& Calc();
// Every form's running state back to that of a run that has not started.
void ResetCalc();

}  // namespace calc

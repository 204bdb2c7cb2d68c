// The complete calculation of the selected return: every form's handler over every stored
// instance in one fixed order, the instances whose values changed written back, the
// calculation status of the taxpayer record, and the remark list stored as the "CALC" instance.
#pragma once

#include <string>
#include <vector>

#include "calc/handler_table.h"

namespace calc {

// Screen table indexes of the handlers the complete calculation runs (the first page of each
// form; the pages of one form share its handler).
namespace form {
inline constexpr int kW2 = 13;
inline constexpr int kW2Totals = 14;
inline constexpr int kEic = 17;
inline constexpr int kPension = 21;
inline constexpr int kSocialSecurity = 23;
inline constexpr int kIra = 24;
inline constexpr int k1040Page1 = 28;
inline constexpr int k1040Page2 = 31;
inline constexpr int kScheduleA = 35;
inline constexpr int kScheduleBDividends = 42;
inline constexpr int kScheduleBForeign = 43;
inline constexpr int kScheduleC = 44;
inline constexpr int kScheduleDShort = 48;
inline constexpr int kScheduleDLong = 50;
inline constexpr int kScheduleDSummary = 52;
inline constexpr int kScheduleF = 61;
inline constexpr int kScheduleR = 66;
inline constexpr int kScheduleSE = 69;
inline constexpr int k2119 = 77;
inline constexpr int k2210 = 80;
inline constexpr int k2441 = 85;
inline constexpr int k4137 = 92;
inline constexpr int k6251 = 100;
inline constexpr int k8606 = 103;
inline constexpr int k8615 = 104;
inline constexpr int kInvoice = 110;
inline constexpr int kCalc = 111;
}  // namespace form

// The screen id of the stored remark list.
inline constexpr char kCalcScreenId[] = "CALC  ";

// Runs the complete calculation of the return Nav().reference (nothing when it is 0) and
// returns the number of remarks stored. The remarks' texts are shown from row 3 on.
int CalculateReturn();

// What the last CalculateReturn did, for the calculation screen, txutil and the benchmarks.
struct CalcReport {
  int instances_read = 0;      // stored instances read and computed
  int instances_written = 0;   // instances written back (or removed as empty), taxpayer's apart
  // Summary or the calculation's status text differ from what they were at the start (the
  // taxpayer record is then written).
  bool taxpayer_changed = false;
  // Screen ids (5 characters, trimmed) of forms of the order that have an instance stored for
  // the return but no handler in this program: they were left exactly as stored.
  std::vector<std::string> not_calculated;
};
const CalcReport& LastCalcReport();

// The W-2 spouse flag: an owner "S" was met on a W-2 of a return that is not joint. The W-2
// handler clears it on code 11 and sets it on code 12; the calculation then raises remark 12.
bool& W2SpouseFlag();

// Replaces the lookup of handlers by table index (tests); null restores HandlerFor.
void SetHandlerLookup(Handler (*lookup)(int index));

}  // namespace calc

// The calculation's running state; see calc_state.h.
#include "calc/calc_state.h"

namespace calc {
namespace {
CalcState g_calc;
}  // namespace

CalcState& Calc() { return g_calc; }
void ResetCalc() { g_calc = CalcState{}; }

}  // namespace calc

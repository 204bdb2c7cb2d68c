// The complete calculation of the selected return: every form's handler over every stored
// instance in one fixed order, the instances whose values changed written back, the
// calculation status of the taxpayer record, and the remark list stored as the "CALC" instance.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "calc/handler_table.h"
#include "screens/screen_ids.h"

namespace calc {

// The screen-table entries whose handlers the complete calculation runs, by the form's
// name (the first page of each form; the pages of one form share its handler).
namespace form {
inline constexpr int kW2 = screens::kScreenW2;
inline constexpr int kW2Totals = screens::kScreenW2T;
inline constexpr int kEic = screens::kScreenEIC;
inline constexpr int kPension = screens::kScreenWP;
inline constexpr int kSocialSecurity = screens::kScreenWS;
inline constexpr int kIra = screens::kScreenWI;
inline constexpr int k1040Page1 = screens::kScreenE;
inline constexpr int k1040Page2 = screens::kScreenT;
inline constexpr int kScheduleA = screens::kScreenAM;
inline constexpr int kScheduleBDividends = screens::kScreenBD;
inline constexpr int kScheduleBForeign = screens::kScreenBF;
inline constexpr int kScheduleC = screens::kScreenCN;
inline constexpr int kScheduleDShort = screens::kScreenDS;
inline constexpr int kScheduleDLong = screens::kScreenDL;
inline constexpr int kScheduleDSummary = screens::kScreenDSUM;
inline constexpr int kScheduleF = screens::kScreenFN;
inline constexpr int kScheduleR = screens::kScreenRQ;
inline constexpr int kScheduleSE = screens::kScreenSE;
inline constexpr int k2119 = screens::kScreen2119;
inline constexpr int k2210 = screens::kScreen2210;
inline constexpr int k2441 = screens::kScreen2441;
inline constexpr int k4137 = screens::kScreen4137;
inline constexpr int k6251 = screens::kScreen6251;
inline constexpr int k8606 = screens::kScreen8606;
inline constexpr int k8615 = screens::kScreen8615;
inline constexpr int kInvoice = screens::kScreenINV;
// The estimated tax worksheet for 1992, after Form 2210 and the last Form 1040 page 2.
inline constexpr int kEstimate = screens::kScreenEST;
inline constexpr int kCalc = screens::kScreenCALC;
// Forms whose handlers compute their amounts when their screen is visited; the calculation
// puts each stored instance through such a visit at the form's place in its order. Form 4562
// and Schedule E have one stored form for each group of their pages.
inline constexpr int kOtherIncome = screens::kScreenOI;
inline constexpr int kSupplemental = screens::kScreenSS;
inline constexpr int kScheduleBInterest = screens::kScreenBI;
inline constexpr int kScheduleERental = screens::kScreenER;
inline constexpr int kScheduleETotals = screens::kScreenET;
inline constexpr int kScheduleEPartnerships = screens::kScreenEP;
inline constexpr int kScheduleEEstates = screens::kScreenEE;
inline constexpr int kScheduleESummary = screens::kScreenES;
inline constexpr int k2106 = screens::kScreen2106;
inline constexpr int k3903 = screens::kScreen3903;
inline constexpr int k4562 = screens::kScreen4562;           // part A, "4562A"
inline constexpr int k4562Listed = screens::kScreen4562D;    // part B, "4562B"
inline constexpr int k4562Vehicles = screens::kScreen4562E;  // part C, "4562C"
}  // namespace form

// The screen id of the stored remark list.
inline constexpr const char* kCalcScreenId = screens::IdOf(form::kCalc);

// The screen id under which an instance of screen-table entry index is kept: the entry's
// screen id (5 characters) and the selector letter in the sixth place, a blank for a form
// kept once per return ("W010 A", "4137AT", "1040A ").
struct InstanceId {
  char s[7];
  explicit InstanceId(int index, char letter = ' ') {
    std::memcpy(s, screens::IdOf(index), 5);
    s[5] = letter;
    s[6] = 0;
  }
  // The id for a call that takes a screen id; the pointer lasts as long as the object.
  operator const char*() const { return s; }
};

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
  // Form 2441: its runs in this calculation. The first, before Form 1040 and Form 6251, sees
  // their amounts as the previous calculation left them; its credit limit worksheet is
  // provisional and raises no remark.
  int form2441_runs = 0;
};
const CalcReport& LastCalcReport();

// The W-2 spouse flag: an owner "S" was met on a W-2 of a return that is not joint. The W-2
// handler clears it on code 11 and sets it on code 12; the calculation then raises remark 12.
bool& W2SpouseFlag();

// Replaces the lookup of handlers by table index (tests); null restores HandlerFor.
void SetHandlerLookup(Handler (*lookup)(int index));

}  // namespace calc

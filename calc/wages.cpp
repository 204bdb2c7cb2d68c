// The W-2 form's handler: the instance letter and the erase prompt, the capped withholding
// of one W-2, and the running totals in cents of the ten amounts every W-2 feeds to Summary,
// per owner, kept up to date while one W-2 is edited and rebuilt by the complete calculation.
#include "calc/wages.h"

#include <cstring>
#include <vector>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_w010.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w2 = screens::area_w010;

// Slots of the W-2 that the handler works out (the others are typed).
constexpr int kMaxSsSlot = 2;
constexpr int kCappedSsSlot = 14;
constexpr int kMaxMedicareSlot = 4;
constexpr int kCappedMedicareSlot = 17;
constexpr int kSsWagesTipsSlot = 15;
static_assert(w2::kSsWithheld == 1 && w2::kMedicareWithheld == 3 && w2::kSsWages == 5 &&
                  w2::kSsTips == 6 && w2::kAdvanceEic == kW2FirstSlot && w2::kLocalTax == 19,
              "the W-2 screen keeps the slots of the stored W-2 forms");

// The totals in cents (Calc().w2, calc/calc_state.h): 64-bit, since two W-2s can hold more
// cents than a 32-bit amount while the total in dollars still fits its Summary amount. A
// visit uses the exact totals instead of rebuilding them from whole dollars (which would gain
// or lose up to 50 cents per visit), as long as they still round to what Summary holds.

bool IsSpouseLetter(char c) { return c == 'S' || c == 's'; }

int64_t ThisW2(int k, int p, int owner) { return p == owner ? Slot(kW2FirstSlot + k) : 0; }

// A total in cents in whole dollars, halves away from zero, as the 32-bit Summary amount:
// beyond its range it stops at the end, with the remark of a W-2 total too large.
int64_t RoundedDollars(int64_t cents) { return cents >= 0 ? (cents + 50) / 100 : (cents - 50) / 100; }
int32_t TotalDollars(int64_t cents) { return FitAmount(RoundedDollars(cents), kRemarkW2TotalTooLarge); }

// While the trail is recorded: the amounts in cents of each W-2 the complete calculation has
// added so far, by amount and owner, the inputs of the totals' steps. Emptied by code 11.
std::vector<trail::Input>& TotalInputs(int k, int p) {
  static std::vector<trail::Input> inputs[kW2Amounts][2];
  return inputs[k][p];
}
// This W-2's amounts as inputs of the owner's totals. The capped withholding and the social
// security wages and tips are worked out again by every calculation and not kept with a W-2
// that was never saved from its screen (an imported one): they are given by the typed amounts
// they come from, the maximum standing for withholding above it.
void AddTotalInputs(int owner) {
  auto add = [owner](int k, const trail::Input& in) {
    if (in.value != 0) TotalInputs(k, owner).push_back(in);
  };
  for (int k = 0; k < kW2Amounts; ++k) {
    const int slot = kW2FirstSlot + k;
    if (slot == kCappedSsSlot) {
      add(k, Slot(w2::kSsWithheld) <= Slot(kMaxSsSlot)
                 ? trail::Line(w2::kSsWithheld)
                 : trail::Figure(Slot(kMaxSsSlot), "the 1991 maximum of one W-2's social security tax"));
    } else if (slot == kCappedMedicareSlot) {
      add(k, Slot(w2::kMedicareWithheld) <= Slot(kMaxMedicareSlot)
                 ? trail::Line(w2::kMedicareWithheld)
                 : trail::Figure(Slot(kMaxMedicareSlot), "the 1991 maximum of one W-2's Medicare tax"));
    } else if (slot == kSsWagesTipsSlot) {
      add(k, trail::Line(w2::kSsWages));
      add(k, trail::Line(w2::kSsTips));
    } else {
      add(k, trail::Line(slot));
    }
  }
}

const char* const kTotalRule[kW2Amounts][2] = {
    {"your advance EIC payments of the W-2 forms, in dollars: {=}",
     "spouse's advance EIC payments of the W-2 forms, in dollars: {=}"},
    {"your federal tax withheld on the W-2 forms, in dollars: {=}",
     "spouse's federal tax withheld on the W-2 forms, in dollars: {=}"},
    {"your wages of the W-2 forms, in dollars: {=}", "spouse's wages of the W-2 forms, in dollars: {=}"},
    {"your church employee income of the W-2 forms, in dollars: {=}",
     "spouse's church employee income of the W-2 forms, in dollars: {=}"},
    {"your social security tax withheld, capped per W-2, in dollars: {=}",
     "spouse's social security tax withheld, capped per W-2, in dollars: {=}"},
    {"your social security wages and tips of the W-2 forms, in dollars: {=}",
     "spouse's social security wages and tips of the W-2 forms, in dollars: {=}"},
    {"your Medicare wages and tips of the W-2 forms, in dollars: {=}",
     "spouse's Medicare wages and tips of the W-2 forms, in dollars: {=}"},
    {"your Medicare tax withheld, capped per W-2, in dollars: {=}",
     "spouse's Medicare tax withheld, capped per W-2, in dollars: {=}"},
    {"your state tax withheld on the W-2 forms, in dollars: {=}",
     "spouse's state tax withheld on the W-2 forms, in dollars: {=}"},
    {"your local tax withheld on the W-2 forms, in dollars: {=}",
     "spouse's local tax withheld on the W-2 forms, in dollars: {=}"},
};

// The derived values of one W-2: the owner's number and the withholding capped at the
// 1991 maxima.
void ComputeInstance(int owner) {
  const char* ssn = store::TaxpayerBuf().text + (owner ? store::tp::kSpouseSsn : store::tp::kTaxpayerSsn);
  std::memcpy(Text() + w2::kSsn - 1, ssn, w2::kSsnWidth);
  Slot(kMaxSsSlot) = kMaxSocialSecurityCents;
  Slot(kCappedSsSlot) = Min(Slot(w2::kSsWithheld), Slot(kMaxSsSlot));
  Slot(kMaxMedicareSlot) = kMaxMedicareCents;
  Slot(kCappedMedicareSlot) = Min(Slot(w2::kMedicareWithheld), Slot(kMaxMedicareSlot));
  Slot(kSsWagesTipsSlot) = FitAmount(int64_t{Slot(w2::kSsWages)} + Slot(w2::kSsTips), kRemarkW2TotalTooLarge);
}

void PublishLine7Wages() {
  for (int p = 0; p < 2; ++p) {
    const int64_t wages =
        int64_t{Sum(sum::kUnreportedTips[p])} + Sum(sum::kW2Wages[p]) + Sum(sum::kExcessReimbursements[p]);
    Sum(sum::kLine7Wages[p]) = FitAmount(wages, kRemarkW2TotalTooLarge);
    trail::SetShared(sum::kLine7Wages[p], trail::Op::kSum,
                     {trail::Shared(sum::kW2Wages[p]), trail::Shared(sum::kUnreportedTips[p]),
                      trail::Shared(sum::kExcessReimbursements[p])},
                     "W-2 wages {1} + unreported tips {2} + 2106 excess reimbursements {3} = {=}");
  }
}

// Summary := the totals in cents, rounded once to whole dollars, plus this W-2's amounts
// when with_this (owner says whose they are).
void Publish(bool with_this, int owner) {
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < kW2Amounts; ++k) {
      const int64_t cents = Calc().w2.acc[k][p] + (with_this ? ThisW2(k, p, owner) : 0);
      Sum(kW2Summary[k][p]) = TotalDollars(cents);
      // The trail is recorded by the complete calculation, whose totals are the W-2 forms it
      // has added (never with this W-2 of a visit).
      trail::SetShared(kW2Summary[k][p], trail::Op::kDollars, TotalInputs(k, p), kTotalRule[k][p]);
    }
  }
  PublishLine7Wages();
}

void KeepExact(bool with_this, int owner) {
  Calc().w2.exact_valid = true;
  Calc().w2.exact_reference = store::Nav().reference;
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < kW2Amounts; ++k) {
      Calc().w2.exact[k][p] = Calc().w2.acc[k][p] + (with_this ? ThisW2(k, p, owner) : 0);
    }
  }
}

bool ExactTotalsHold() {
  if (!Calc().w2.exact_valid || Calc().w2.exact_reference != store::Nav().reference) return false;
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < kW2Amounts; ++k) {
      if (RoundedDollars(Calc().w2.exact[k][p]) != Sum(kW2Summary[k][p])) return false;
    }
  }
  return true;
}

// Code 2: the totals without the W-2 just read, in cents.
void TakeOutThisW2() {
  const int owner = IsSpouseLetter(Text()[w2::kOwner - 1]) ? 1 : 0;
  const bool exact = ExactTotalsHold();
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < kW2Amounts; ++k) {
      const int64_t all = exact ? Calc().w2.exact[k][p] : int64_t{Sum(kW2Summary[k][p])} * 100;
      Calc().w2.acc[k][p] = all - ThisW2(k, p, owner);
    }
  }
}

}  // namespace

bool W2SpouseOnSeparateReturn() { return W2SpouseFlag(); }

int W2Handler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE THIS W-2";
      store::Lookup() = {w2::kEmployerName, w2::kEmployerNameWidth};
      return InstanceDefault(code, false);
    case console::kPrepare: {
      int r = InstanceDefault(code, false);
      TakeOutThisW2();
      return r;
    }
    case console::kRecompute: {
      const int owner = OwnerIsSpouse(Text()[w2::kOwner - 1]);
      ComputeInstance(owner);
      Publish(true, owner);
      return 1;
    }
    case console::kAfterSave: {
      // Saved: the exact totals now include this W-2 as stored.
      const int owner = IsSpouseLetter(Text()[w2::kOwner - 1]) ? 1 : 0;
      KeepExact(true, owner);
      return 1;
    }
    case console::kMayErase:
      // The erase is confirmed: the totals lose this W-2 before the cleared instance is
      // prepared again (code 2 then finds nothing of it left to take out).
      Publish(false, 0);
      KeepExact(false, 0);
      return 1;
    case console::kCalcBegin:
      // The totals in Summary start again from 0 with the accumulators: a form that reads
      // them before code 13 (Form 4137, between the last W-2 and code 13) must not see the
      // totals of the previous calculation.
      std::memset(Calc().w2.acc, 0, sizeof Calc().w2.acc);
      for (int k = 0; k < kW2Amounts; ++k) {
        for (int p = 0; p < 2; ++p) TotalInputs(k, p).clear();
      }
      W2SpouseFlag() = false;
      Publish(false, 0);
      return 1;
    case console::kCalcEach: {
      const int owner = OwnerIsSpouse(Text()[w2::kOwner - 1]);
      if (SpouseOnSeparateReturn()) W2SpouseFlag() = true;
      // A stored W-2 may lack its derived values (imported, or from an older version): they
      // are worked out again before they count.
      ComputeInstance(owner);
      for (int k = 0; k < kW2Amounts; ++k) Calc().w2.acc[k][owner] += Slot(kW2FirstSlot + k);
      if (trail::On()) AddTotalInputs(owner);
      if (Slot(w2::kSsWithheld) > Slot(kMaxSsSlot) || Slot(w2::kMedicareWithheld) > Slot(kMaxMedicareSlot)) {
        AddRemark(3);
      }
      // Summary holds the totals so far, rounded once from cents: after the last W-2 they are
      // this calculation's social security and Medicare wages that Form 4137 reads. Code 13
      // publishes them again with the unreported tips in the line 7 wages.
      Publish(false, 0);
      return 1;
    }
    case console::kCalcEnd:
      Publish(false, 0);
      KeepExact(false, 0);
      return 1;
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc

// The Form 4137 handler ("4137A", one instance per owner, screens 4137 and 4137B): social
// security and Medicare tax on tips not reported to the employer, against the room left
// under the 1991 wage bases by the owner's W-2 wages; the results go to Summary
// (sum::kUnreportedTips to sum::kMedicareTaxOnTips).
#include <cstring>
#include <initializer_list>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_4137a.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_4137a;
using trail::Line;
using trail::Op;
using trail::Shared;

// The tax rates: 6.2 % as per mille, 1.45 % as hundredths of a per cent.
constexpr int32_t kSsPerMille = 62;
constexpr int32_t kMedicareRate = 145;
constexpr int32_t kMedicareRateScale = 10000;

void Compute() {
  const int o = OwnerIsSpouse(Text()[f::kOwner - 1]);
  const char* ssn = store::TaxpayerBuf().text + (o ? store::tp::kSpouseSsn : store::tp::kTaxpayerSsn);
  std::memcpy(Text() + f::kSsn - 1, ssn, f::kSsnWidth);
  // The lines are recorded for an owner's form on file: the complete calculation writes back
  // no other (its Summary amounts are recorded all the same).
  const bool kept = trail::On() && HasData(store::CurrentBuf());
  auto set = [kept](int slot, Op op, std::initializer_list<trail::Input> in, const char* rule, int32_t param = 0) {
    if (kept) trail::Set(slot, op, in, rule, param);
  };
  Slot(f::kSsMaximum) = kSocialSecurityWageBase;
  set(f::kSsMaximum, Op::kCopy, {trail::Figure(kSocialSecurityWageBase, "the 1991 social security wage base")},
      "the 1991 social security wage base: {=}");
  Slot(f::kSsWages) = Sum(sum::kSsWages[o]);
  set(f::kSsWages, Op::kCopy, {Shared(sum::kSsWages[o])}, "social security wages and tips of the W-2 forms: {=}");
  Slot(f::kMedicareMaximum) = kMedicareWageBase;
  set(f::kMedicareMaximum, Op::kCopy, {trail::Figure(kMedicareWageBase, "the 1991 Medicare wage base")},
      "the 1991 Medicare wage base: {=}");
  Slot(f::kMedicareWages) = Sum(sum::kMedicareWages[o]);
  set(f::kMedicareWages, Op::kCopy, {Shared(sum::kMedicareWages[o])}, "Medicare wages and tips of the W-2 forms: {=}");
  // Tips reported beyond those received, or more tips exempt than unreported, leave no
  // unreported tips rather than negative ones that would lower the wages.
  Slot(f::kUnreportedTips) = NonNeg(Sub(Slot(f::kTipsReceived), Slot(f::kTipsReported)));
  set(f::kUnreportedTips, Op::kDifferenceNonNeg, {Line(f::kTipsReceived), Line(f::kTipsReported)},
      "tips received {1} - reported {2} = {=}, not below zero");
  Slot(f::kTipsSubject) = NonNeg(Sub(Slot(f::kUnreportedTips), Slot(f::kTipsNotRequired)));
  set(f::kTipsSubject, Op::kDifferenceNonNeg, {Line(f::kUnreportedTips), Line(f::kTipsNotRequired)},
      "unreported {1} - not required to be reported {2} = {=}, not below zero");
  Slot(f::kSsWagesTotal) = Add(Slot(f::kSsWages), Slot(f::kSsRailroad));
  set(f::kSsWagesTotal, Op::kSum, {Line(f::kSsWages), Line(f::kSsRailroad)}, "W-2 {1} + railroad {2} = {=}");
  Slot(f::kSsRoom) = NonNeg(Sub(kSocialSecurityWageBase, Slot(f::kSsWagesTotal)));
  set(f::kSsRoom, Op::kDifferenceNonNeg, {Line(f::kSsMaximum), Line(f::kSsWagesTotal)},
      "wage base {1} - wages {2} = {=}, not below zero");
  Slot(f::kSsTips) = NonNeg(Min(Slot(f::kTipsSubject), Slot(f::kSsRoom)));
  set(f::kSsTips, Op::kMin, {Line(f::kTipsSubject), Line(f::kSsRoom)}, "the smaller of tips {1} and the room {2}: {=}");
  Slot(f::kSsTax) = PerMille(kSsPerMille, Slot(f::kSsTips));
  set(f::kSsTax, Op::kPerMille, {Line(f::kSsTips)}, "{p} of tips {1} = {=}", kSsPerMille);
  Slot(f::kMedicareWagesTotal) = Add(Slot(f::kMedicareWages), Slot(f::kMedicareRailroad));
  set(f::kMedicareWagesTotal, Op::kSum, {Line(f::kMedicareWages), Line(f::kMedicareRailroad)},
      "W-2 {1} + railroad {2} = {=}");
  Slot(f::kMedicareRoom) = NonNeg(Sub(kMedicareWageBase, Slot(f::kMedicareWagesTotal)));
  set(f::kMedicareRoom, Op::kDifferenceNonNeg, {Line(f::kMedicareMaximum), Line(f::kMedicareWagesTotal)},
      "wage base {1} - wages {2} = {=}, not below zero");
  Slot(f::kMedicareTips) = NonNeg(Min(Slot(f::kTipsSubject), Slot(f::kMedicareRoom)));
  set(f::kMedicareTips, Op::kMin, {Line(f::kTipsSubject), Line(f::kMedicareRoom)},
      "the smaller of tips {1} and the room {2}: {=}");
  Slot(f::kMedicareTax) = MulDiv(kMedicareRate, Slot(f::kMedicareTips), kMedicareRateScale);
  set(f::kMedicareTax, Op::kMulDiv,
      {trail::Figure(kMedicareRate, "1.45 % in hundredths"), Line(f::kMedicareTips),
       trail::Figure(kMedicareRateScale, "hundredths of a per cent")},
      "1.45 % of tips {2} = {=}");
  Slot(f::kTipTax) = Add(Slot(f::kSsTax), Slot(f::kMedicareTax));
  set(f::kTipTax, Op::kSum, {Line(f::kSsTax), Line(f::kMedicareTax)},
      "social security tax {1} + Medicare tax {2} = {=}");
  // Summary: copies of the lines of a form on file; of another, the amounts with no place.
  Sum(sum::kUnreportedTips[o]) = Slot(f::kUnreportedTips);
  Sum(sum::kTipsSubjectToSs[o]) = Slot(f::kSsTips);
  Sum(sum::kSsTaxOnTips[o]) = Slot(f::kSsTax);
  Sum(sum::kTipsSubjectToMedicare[o]) = Slot(f::kMedicareTips);
  Sum(sum::kMedicareTaxOnTips[o]) = Slot(f::kMedicareTax);
  if (kept) {
    trail::ShareSlot(sum::kUnreportedTips[o], f::kUnreportedTips);
    trail::ShareSlot(sum::kTipsSubjectToSs[o], f::kSsTips);
    trail::ShareSlot(sum::kSsTaxOnTips[o], f::kSsTax);
    trail::ShareSlot(sum::kTipsSubjectToMedicare[o], f::kMedicareTips);
    trail::ShareSlot(sum::kMedicareTaxOnTips[o], f::kMedicareTax);
  } else {
    for (int k : {sum::kUnreportedTips[o], sum::kTipsSubjectToSs[o], sum::kSsTaxOnTips[o], sum::kTipsSubjectToMedicare[o],
                  sum::kMedicareTaxOnTips[o]}) {
      trail::SetShared(k, Op::kRule, {}, "no Form 4137 of this owner: {=}");
    }
  }
}

}  // namespace

int Form4137Handler(int code) {
  if (code == console::kVisitStart) store::Lookup() = {0, 0};
  if (code == console::kRecompute) {
    Compute();
    return 1;
  }
  return InstanceDefault(code, true);
}

}  // namespace calc

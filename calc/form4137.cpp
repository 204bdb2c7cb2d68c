// The Form 4137 handler ("4137A", one instance per owner, screens 4137 and 4137B): social
// security and Medicare tax on tips not reported to the employer, against the room left
// under the 1991 wage bases by the owner's W-2 wages; the results go to Summary
// (sum::kUnreportedTips to sum::kMedicareTaxOnTips).
#include <cstring>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_4137a.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_4137a;

// The tax rates: 6.2 % as per mille, 1.45 % as hundredths of a per cent.
constexpr int32_t kSsPerMille = 62;
constexpr int32_t kMedicareRate = 145;
constexpr int32_t kMedicareRateScale = 10000;

void Compute() {
  const int o = OwnerIsSpouse(Text()[f::kOwner - 1]);
  const char* ssn = store::TaxpayerBuf().text + (o ? store::tp::kSpouseSsn : store::tp::kTaxpayerSsn);
  std::memcpy(Text() + f::kSsn - 1, ssn, f::kSsnWidth);
  Slot(f::kSsMaximum) = kSocialSecurityWageBase;
  Slot(f::kSsWages) = Sum(sum::kSsWages[o]);
  Slot(f::kMedicareMaximum) = kMedicareWageBase;
  Slot(f::kMedicareWages) = Sum(sum::kMedicareWages[o]);
  // Tips reported beyond those received, or more tips exempt than unreported, leave no
  // unreported tips rather than negative ones that would lower the wages.
  Slot(f::kUnreportedTips) = NonNeg(Sub(Slot(f::kTipsReceived), Slot(f::kTipsReported)));
  Slot(f::kTipsSubject) = NonNeg(Sub(Slot(f::kUnreportedTips), Slot(f::kTipsNotRequired)));
  Slot(f::kSsWagesTotal) = Add(Slot(f::kSsWages), Slot(f::kSsRailroad));
  Slot(f::kSsRoom) = NonNeg(Sub(kSocialSecurityWageBase, Slot(f::kSsWagesTotal)));
  Slot(f::kSsTips) = NonNeg(Min(Slot(f::kTipsSubject), Slot(f::kSsRoom)));
  Slot(f::kSsTax) = PerMille(kSsPerMille, Slot(f::kSsTips));
  Slot(f::kMedicareWagesTotal) = Add(Slot(f::kMedicareWages), Slot(f::kMedicareRailroad));
  Slot(f::kMedicareRoom) = NonNeg(Sub(kMedicareWageBase, Slot(f::kMedicareWagesTotal)));
  Slot(f::kMedicareTips) = NonNeg(Min(Slot(f::kTipsSubject), Slot(f::kMedicareRoom)));
  Slot(f::kMedicareTax) = MulDiv(kMedicareRate, Slot(f::kMedicareTips), kMedicareRateScale);
  Slot(f::kTipTax) = Add(Slot(f::kSsTax), Slot(f::kMedicareTax));
  Sum(sum::kUnreportedTips[o]) = Slot(f::kUnreportedTips);
  Sum(sum::kTipsSubjectToSs[o]) = Slot(f::kSsTips);
  Sum(sum::kSsTaxOnTips[o]) = Slot(f::kSsTax);
  Sum(sum::kTipsSubjectToMedicare[o]) = Slot(f::kMedicareTips);
  Sum(sum::kMedicareTaxOnTips[o]) = Slot(f::kMedicareTax);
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

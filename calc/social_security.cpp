// The social security worksheet ("W050", screen WS): the taxable part of the 1991 social
// security benefits, half of the benefits plus the other income over the base amount of the
// filing status, halved, and never more than half of the benefits (Form 1040 lines 21a and
// 21b). A separate filer who lived apart from the spouse all year has the single base amount
// and the "D" mark beside line 21a.
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/retirement.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "screens/area_w050.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w = screens::area_w050;

// Base amounts by filing status index; the separate filer's is chosen by the answer.
constexpr int32_t kBase[5] = {25000, 32000, 0, 25000, 25000};
constexpr int32_t kBaseSeparateLivedApart = 25000;
constexpr int kSeparateIndex = 2;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

void Compute() {
  Slot(w::kTotalBenefits) =
      Fit(int64_t{Slot(w::kBenefits1)} + Slot(w::kBenefits2) + Slot(w::kBenefits3) + Slot(w::kBenefits4));
  Slot(w::kHalfBenefits) = PerMille(500, Slot(w::kTotalBenefits));
  // The lines built on Form 1040's totals stop at the ends of the range; only the sum of
  // the benefits entered here raises the remark of an amount too large.
  Slot(w::kOtherIncome) = Sum(sum::kIncomeForSocialSecurity);
  Slot(w::kLine4) = Add(Slot(w::kHalfBenefits), Slot(w::kOtherIncome));
  Slot(w::kAdjustments) = Sub(Sum(sum::kTotalIncome), Sum(sum::kAgi));
  Slot(w::kLine6) = Sub(Slot(w::kLine4), Slot(w::kAdjustments));
  const bool lived_apart = Status().separate && Text()[w::kLivedApart - 1] == 'Y';
  char& mark = store::TaxpayerBuf().text[store::tp::kSeparateLivedApart];
  mark = lived_apart ? 'D' : ' ';
  Text()[w::kLine21aMark - 1] = mark;
  Slot(w::kBaseAmount) = SocialSecurityBase(Status().index, lived_apart);
  Slot(w::kOverBase) = NonNeg(Sub(Slot(w::kLine6), Slot(w::kBaseAmount)));
  Slot(w::kHalfOverBase) = PerMille(500, Slot(w::kOverBase));
  // Benefits repaid beyond those received make no negative taxable benefits.
  Slot(w::kTaxableBenefits) = NonNeg(Min(Slot(w::kHalfBenefits), Slot(w::kHalfOverBase)));
  Sum(sum::kSocialSecurity) = Slot(w::kTotalBenefits);
  Sum(sum::kSocialSecurityTaxable) = Slot(w::kTaxableBenefits);
}

}  // namespace

int32_t SocialSecurityBase(int status_index, bool lived_apart) {
  // A status outside the table counts as not entered: the first status.
  const int s = status_index >= 0 && status_index <= 4 ? status_index : 0;
  if (s == kSeparateIndex && lived_apart) return kBaseSeparateLivedApart;
  return kBase[s];
}

int SocialSecurityHandler(int code) {
  if (code == console::kRecompute) Compute();
  return 1;
}

}  // namespace calc

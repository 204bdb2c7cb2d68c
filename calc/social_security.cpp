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
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_w050.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w = screens::area_w050;
using trail::Line;
using trail::Op;
using trail::Shared;

// Base amounts by filing status index; the separate filer's is chosen by the answer.
constexpr int32_t kBase[5] = {25000, 32000, 0, 25000, 25000};
constexpr int32_t kBaseSeparateLivedApart = 25000;
constexpr int kSeparateIndex = 2;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

void Compute() {
  const trail::OnlyIfKept kept(HasData(store::ScreenBuffer()));
  Slot(w::kTotalBenefits) =
      Fit(int64_t{Slot(w::kBenefits1)} + Slot(w::kBenefits2) + Slot(w::kBenefits3) + Slot(w::kBenefits4));
  trail::SumLines(w::kTotalBenefits, {w::kBenefits1, w::kBenefits2, w::kBenefits3, w::kBenefits4},
                  "the benefits entered, added: {=}");
  Slot(w::kHalfBenefits) = PerMille(500, Slot(w::kTotalBenefits));
  trail::Set(w::kHalfBenefits, Op::kPerMille, {Line(w::kTotalBenefits)}, "one half of the benefits {1}: {=}", 500);
  // The lines built on Form 1040's totals stop at the ends of the range; only the sum of
  // the benefits entered here raises the remark of an amount too large.
  Slot(w::kOtherIncome) = Sum(sum::kIncomeForSocialSecurity);
  trail::Copy(w::kOtherIncome, Shared(sum::kIncomeForSocialSecurity),
              "Form 1040 lines 7 to 20 and 22, with line 8b: {=}");
  Slot(w::kLine4) = Add(Slot(w::kHalfBenefits), Slot(w::kOtherIncome));
  trail::Set(w::kLine4, Op::kSum, {Line(w::kHalfBenefits), Line(w::kOtherIncome)},
             "half the benefits {1} + other income {2} = {=}");
  Slot(w::kAdjustments) = Sub(Sum(sum::kTotalIncome), Sum(sum::kAgi));
  trail::Set(w::kAdjustments, Op::kDifference, {Shared(sum::kTotalIncome), Shared(sum::kAgi)},
             "adjustments: total income {1} - adjusted gross income {2} = {=}");
  Slot(w::kLine6) = Sub(Slot(w::kLine4), Slot(w::kAdjustments));
  trail::Set(w::kLine6, Op::kDifference, {Line(w::kLine4), Line(w::kAdjustments)}, "line 4 {1} - adjustments {2} = {=}");
  const bool lived_apart = Status().separate && Text()[w::kLivedApart - 1] == 'Y';
  char& mark = store::TaxpayerBuf().text[store::tp::kSeparateLivedApart];
  mark = lived_apart ? 'D' : ' ';
  Text()[w::kLine21aMark - 1] = mark;
  Slot(w::kBaseAmount) = SocialSecurityBase(Status().index, lived_apart);
  if (lived_apart) {
    trail::Rule(w::kBaseAmount, "a separate filer who lived apart all year: the single base, {=}");
  } else {
    trail::Rule(w::kBaseAmount, "the 1991 base amount for filing status {1}: {=}",
                {trail::Figure(Status().index + 1, "filing status")});
  }
  Slot(w::kOverBase) = NonNeg(Sub(Slot(w::kLine6), Slot(w::kBaseAmount)));
  trail::Set(w::kOverBase, Op::kDifferenceNonNeg, {Line(w::kLine6), Line(w::kBaseAmount)},
             "line 6 {1} - base amount {2} = {=}, not below zero");
  Slot(w::kHalfOverBase) = PerMille(500, Slot(w::kOverBase));
  trail::Set(w::kHalfOverBase, Op::kPerMille, {Line(w::kOverBase)}, "one half of line 8 {1}: {=}", 500);
  // Benefits repaid beyond those received make no negative taxable benefits.
  Slot(w::kTaxableBenefits) = NonNeg(Min(Slot(w::kHalfBenefits), Slot(w::kHalfOverBase)));
  if (Min(Slot(w::kHalfBenefits), Slot(w::kHalfOverBase)) >= 0) {
    trail::Set(w::kTaxableBenefits, Op::kMin, {Line(w::kHalfBenefits), Line(w::kHalfOverBase)},
               "the smaller of half the benefits {1} and line 9 {2}: {=}");
  } else {
    trail::Rule(w::kTaxableBenefits, "benefits repaid beyond those received {1}: none taxable, {=}",
                {Line(w::kHalfBenefits)});
  }
  Sum(sum::kSocialSecurity) = Slot(w::kTotalBenefits);
  trail::ShareSlot(sum::kSocialSecurity, w::kTotalBenefits);
  Sum(sum::kSocialSecurityTaxable) = Slot(w::kTaxableBenefits);
  trail::ShareSlot(sum::kSocialSecurityTaxable, w::kTaxableBenefits);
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

// The Form 8606 handler ("8606A", one instance per owner, screen 8606): the basis in the
// owner's IRAs (the nondeductible contributions of the IRA worksheets and those of earlier
// years), and the nontaxable part of the year's distributions in the ratio of that basis to
// the year-end value plus the distributions (1991 Form 8606 lines 1 to 14); the
// distributions and their taxable part go to Form 1040 lines 16a and 16b.
#include <cstdint>
#include <string>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/retirement.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_8606a.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_8606a;
using trail::Line;
using trail::Op;

// Line 10 in hundredths: 1.00 at most.
constexpr int32_t kWhole = 100;

int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }

// The form has data for Summary's flags when this owner's instance has, or the other
// owner's instance is on file: the flag stands for the form of either owner.
void MarkEitherOwner(int owner) {
  int32_t& flags = Sum(sum::kFormData);
  MarkFormData(flags, sum::kForm8606Data);
  if ((flags & sum::kForm8606Data) != 0) return;
  const char other = owner ? 'T' : 'S';
  if (store::ListSel(screens::IdOf(screens::kScreen8606)).find(other) != std::string::npos) {
    flags |= sum::kForm8606Data;
  }
}

void Compute() {
  const int o = OwnerIsSpouse(Text()[f::kOwner - 1]);
  // The form of an owner with nondeductible contributions is kept even when not on file.
  const trail::OnlyIfKept kept(HasData(store::ScreenBuffer()) || Sum(sum::kNondeductibleIra[o]) != 0);
  Slot(f::kNondeductible) = Sum(sum::kNondeductibleIra[o]);
  trail::Copy(f::kNondeductible, trail::Shared(sum::kNondeductibleIra[o]),
              "nondeductible contributions of the IRA worksheet: {=}");
  Slot(f::kLine4) = Fit(int64_t{Slot(f::kNondeductible)} + Slot(f::kBasisBefore));
  trail::Set(f::kLine4, Op::kSum, {Line(f::kNondeductible), Line(f::kBasisBefore)},
             "contributions for 1991 {1} + basis of earlier years {2} = {=}");
  Slot(f::kLine8) = Fit(int64_t{Slot(f::kDistributions)} - Slot(f::kRolledOver));
  trail::Set(f::kLine8, Op::kDifference, {Line(f::kDistributions), Line(f::kRolledOver)},
             "distributions {1} - rolled over {2} = {=}");
  Slot(f::kLine16a) = Slot(f::kDistributions);
  trail::Copy(f::kLine16a, Line(f::kDistributions), "distributions received in 1991: {=}");
  if (Slot(f::kDistributions) <= 0) {
    // No distributions: no ratio, and the whole basis carries over.
    Slot(f::kRatio) = 0;
    Slot(f::kLine9) = 0;
    Slot(f::kLine7) = 0;
    Slot(f::kValueLine7) = 0;
    ClearSlots(f::kBasis, f::kLine13);
    if (trail::On()) {
      for (int n : {f::kValueLine7, f::kLine7, f::kLine9, f::kRatio, f::kBasis, f::kNontaxable, f::kBasisLeft,
                    f::kLine13}) {
        trail::Rule(n, "no distributions {1}: {=}", {Line(f::kDistributions)});
      }
    }
    Slot(f::kTotalBasis) = Slot(f::kLine4);
    trail::Copy(f::kTotalBasis, Line(f::kLine4), "no distributions: the whole basis {1} carries over, {=}");
  } else {
    Slot(f::kValueLine7) = Slot(f::kYearEndValue);
    trail::Copy(f::kValueLine7, Line(f::kYearEndValue), "line 1: {=}");
    Slot(f::kLine7) = Fit(int64_t{Slot(f::kValueLine7)} + Slot(f::kRolloversOutstanding));
    trail::Set(f::kLine7, Op::kSum, {Line(f::kValueLine7), Line(f::kRolloversOutstanding)},
               "value {1} + outstanding rollovers {2} = {=}");
    Slot(f::kLine9) = Fit(int64_t{Slot(f::kLine7)} + Slot(f::kLine8));
    trail::Set(f::kLine9, Op::kSum, {Line(f::kLine7), Line(f::kLine8)}, "line 7 {1} + line 8 {2} = {=}");
    Slot(f::kBasis) = Fit(int64_t{Slot(f::kLine4)} - Slot(f::kLaterContributions));
    trail::Set(f::kBasis, Op::kDifference, {Line(f::kLine4), Line(f::kLaterContributions)},
               "line 4 {1} - contributions made in 1992 {2} = {=}");
    // A basis below zero gives no nontaxable part rather than a taxable one above line 8.
    Slot(f::kRatio) = NonNeg(Min(MulDiv(kWhole, Slot(f::kBasis), Slot(f::kLine9)), kWhole));
    trail::Rule(f::kRatio, "basis {1} / line 9 {2}, at most 1.00, not below zero: {=}",
                {Line(f::kBasis), Line(f::kLine9)});
    Slot(f::kNontaxable) = MulDiv(Slot(f::kLine8), Slot(f::kRatio), kWhole);
    trail::Set(f::kNontaxable, Op::kMulDiv, {Line(f::kLine8), Line(f::kRatio), trail::Figure(kWhole, "1.00")},
               "line 8 {1} x the ratio {2}: {=}");
    Slot(f::kBasisLeft) = Fit(int64_t{Slot(f::kBasis)} - Slot(f::kNontaxable));
    trail::Set(f::kBasisLeft, Op::kDifference, {Line(f::kBasis), Line(f::kNontaxable)},
               "basis {1} - nontaxable distributions {2} = {=}");
    Slot(f::kLine13) = Slot(f::kLaterContributions);
    trail::Copy(f::kLine13, Line(f::kLaterContributions), "line 5: {=}");
    Slot(f::kTotalBasis) = Fit(int64_t{Slot(f::kLine13)} + Slot(f::kBasisLeft));
    trail::Set(f::kTotalBasis, Op::kSum, {Line(f::kLine13), Line(f::kBasisLeft)}, "line 13 {1} + basis left {2} = {=}");
  }
  Slot(f::kTaxable) = NonNeg(Fit(int64_t{Slot(f::kLine8)} - Slot(f::kNontaxable)));
  trail::Set(f::kTaxable, Op::kDifferenceNonNeg, {Line(f::kLine8), Line(f::kNontaxable)},
             "line 8 {1} - nontaxable {2} = {=}, not below zero");
  Sum(sum::kIraDistributions[o]) = Slot(f::kDistributions);
  trail::ShareSlot(sum::kIraDistributions[o], f::kDistributions);
  Sum(sum::kIraTaxable[o]) = Slot(f::kTaxable);
  trail::ShareSlot(sum::kIraTaxable[o], f::kTaxable);
  MarkEitherOwner(o);
}

}  // namespace

int Form8606Handler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF FORM 8606";
      store::Lookup() = {0, 0};
      return InstanceDefault(code, true);
    case console::kRecompute:
      Compute();
      return 1;
    default:
      return InstanceDefault(code, true);
  }
}

}  // namespace calc

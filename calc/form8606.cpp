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
#include "console/handler.h"
#include "screens/area_8606a.h"
#include "screens/screen_ids.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace f = screens::area_8606a;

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
  Slot(f::kNondeductible) = Sum(sum::kNondeductibleIra[o]);
  Slot(f::kLine4) = Fit(int64_t{Slot(f::kNondeductible)} + Slot(f::kBasisBefore));
  Slot(f::kLine8) = Fit(int64_t{Slot(f::kDistributions)} - Slot(f::kRolledOver));
  Slot(f::kLine16a) = Slot(f::kDistributions);
  if (Slot(f::kDistributions) <= 0) {
    // No distributions: no ratio, and the whole basis carries over.
    Slot(f::kRatio) = 0;
    Slot(f::kLine9) = 0;
    Slot(f::kLine7) = 0;
    Slot(f::kValueLine7) = 0;
    ClearSlots(f::kBasis, f::kLine13);
    Slot(f::kTotalBasis) = Slot(f::kLine4);
  } else {
    Slot(f::kValueLine7) = Slot(f::kYearEndValue);
    Slot(f::kLine7) = Fit(int64_t{Slot(f::kValueLine7)} + Slot(f::kRolloversOutstanding));
    Slot(f::kLine9) = Fit(int64_t{Slot(f::kLine7)} + Slot(f::kLine8));
    Slot(f::kBasis) = Fit(int64_t{Slot(f::kLine4)} - Slot(f::kLaterContributions));
    // A basis below zero gives no nontaxable part rather than a taxable one above line 8.
    Slot(f::kRatio) = NonNeg(Min(MulDiv(kWhole, Slot(f::kBasis), Slot(f::kLine9)), kWhole));
    Slot(f::kNontaxable) = MulDiv(Slot(f::kLine8), Slot(f::kRatio), kWhole);
    Slot(f::kBasisLeft) = Fit(int64_t{Slot(f::kBasis)} - Slot(f::kNontaxable));
    Slot(f::kLine13) = Slot(f::kLaterContributions);
    Slot(f::kTotalBasis) = Fit(int64_t{Slot(f::kLine13)} + Slot(f::kBasisLeft));
  }
  Slot(f::kTaxable) = NonNeg(Fit(int64_t{Slot(f::kLine8)} - Slot(f::kNontaxable)));
  Sum(sum::kIraDistributions[o]) = Slot(f::kDistributions);
  Sum(sum::kIraTaxable[o]) = Slot(f::kTaxable);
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

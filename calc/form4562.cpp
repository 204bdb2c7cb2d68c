// The Form 4562 handlers: page A ("4562A", the section 179 election of Part I and the summary
// of Part IV), page B ("4562B", the listed property of Part V, whose totals page A takes as its
// lines 7 and 19) and page C ("4562C", the vehicles' miles and the amortization). The form is
// computed on its screens and publishes nothing to Summary.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/farm.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_4562a.h"
#include "screens/area_4562b.h"
#include "screens/area_4562c.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace pa = screens::area_4562a;
namespace pb = screens::area_4562b;
namespace pc = screens::area_4562c;

static_assert(pa::kGds3 == 20 && pa::kAds40 == 32 && pa::kListedDepreciation == 33 && pa::kGdsBefore1991 == 34 &&
                  pa::kAcrsOther == 36,
              "lines 14a to 19 of the stored page A are slots 20 to 36");
static_assert(pb::kProperty1Depreciation == 20 && pb::kProperty6Depreciation == 25 && pb::kProperty1Elected == 30 &&
                  pb::kProperty3Elected == 32,
              "the listed property of the stored page B");
static_assert(pc::kVehicleATotal == 1 && pc::kVehicleABusiness == 2 && pc::kVehicleACommuting == 3 &&
                  pc::kVehicleAPersonal == 4 && pc::kVehicleFTotal == 21 && pc::kCost1Amortization == 47 &&
                  pc::kAmortizationBefore == 49 && pc::kTotalAmortization == 50,
              "the vehicles and the amortization of the stored page C");

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }

int64_t Sum64(int first, int last) {
  int64_t s = 0;
  for (int i = first; i <= last; ++i) s += Slot(i);
  return s;
}

// Field 1 of every page holds the letter: never an entry field, never a reason to recompute.
void LetterFieldIsTheSelector() {
  console::FieldState& fields = console::Fields();
  fields.first_offset = 1;
  fields.no_recalc_field = 1;
}

// Page A, lines 1 to 13 and 20, in the current buffer.
void ComputePageA() {
  Slot(pa::kMaxLimit) = kSection179Limit;
  Slot(pa::kThreshold) = kSection179Threshold;
  Slot(pa::kReduction) = NonNeg(Fit(int64_t{Slot(pa::kTotalCost)} - Slot(pa::kThreshold)));
  Slot(pa::kDollarLimit) = NonNeg(Fit(int64_t{Slot(pa::kMaxLimit)} - Slot(pa::kReduction)));
  Slot(pa::kTotalElected) =
      Fit(int64_t{Slot(pa::kProperty1Elected)} + Slot(pa::kProperty2Elected) + Slot(pa::kListedElected));
  Slot(pa::kTentative) = Min(Slot(pa::kDollarLimit), Slot(pa::kTotalElected));
  // A loss leaves no room for the deduction: the taxable income counts from 0.
  Slot(pa::kIncomeLimit) = Min(NonNeg(Slot(pa::kTaxableIncome)), Slot(pa::kDollarLimit));
  const int64_t claimed = int64_t{Slot(pa::kCarryover1990)} + Slot(pa::kTentative);
  Slot(pa::kSec179Deduction) = Min(Fit(claimed), Slot(pa::kIncomeLimit));
  Slot(pa::kCarryover1992) = Fit(claimed - Slot(pa::kSec179Deduction));
  Slot(pa::kTotalDepreciation) = Fit(Sum64(pa::kGds3, pa::kAcrsOther) + Slot(pa::kSec179Deduction));
}

void ComputePageB() {
  Slot(pb::kTotalDepreciation) = Fit(Sum64(pb::kProperty1Depreciation, pb::kProperty6Depreciation));
  Slot(pb::kTotalElected) = Fit(Sum64(pb::kProperty1Elected, pb::kProperty3Elected));
}

void ComputePageC() {
  constexpr int kVehicles = 6, kStride = pc::kVehicleBTotal - pc::kVehicleATotal;
  static_assert(kStride == 4);
  for (int k = 0; k < kVehicles; ++k) {
    const int base = kStride * k;
    Slot(pc::kVehicleATotal + base) = Fit(int64_t{Slot(pc::kVehicleABusiness + base)} +
                                          Slot(pc::kVehicleACommuting + base) + Slot(pc::kVehicleAPersonal + base));
  }
  Slot(pc::kTotalAmortization) = Fit(Sum64(pc::kCost1Amortization, pc::kAmortizationBefore));
}

// Code 8 of page B: its totals become lines 7 and 19 of page A of the same letter. Page A is
// read into the second buffer, worked out again and saved there, and the screen's buffer is
// made current again, so that what the user types next on page B stays in page B. Page A is
// written when the carried amounts changed what it holds, or, when it is not on file yet,
// when there is an amount to carry.
void CarryToPageA() {
  const int32_t depreciation = Slot(pb::kTotalDepreciation);
  const int32_t elected = Slot(pb::kTotalElected);
  char letter = Text()[0];
  if (letter < 'A' || letter > 'Z') letter = store::Nav().screen_id[5];
  if (letter < 'A' || letter > 'Z') return;
  store::ScreenBuf& current = store::CurrentBuf();
  store::ScreenBuf& page_a = store::SecondBuf();
  store::UseRec(page_a);
  const bool on_file = store::GetRec(page_a, InstanceId(form::k4562, letter), 0) != 0;
  const std::vector<int32_t> before(page_a.numeric, page_a.numeric + page_a.numeric_slots);
  page_a.text[0] = letter;
  Slot(pa::kListedElected) = elected;
  Slot(pa::kListedDepreciation) = depreciation;
  ComputePageA();
  const bool differs = !std::equal(before.begin(), before.end(), page_a.numeric);
  if (on_file ? differs : (depreciation != 0 || elected != 0)) {
    page_a.changed = true;
    store::PutRec(page_a, true);
  }
  store::UseRec(current);
}

}  // namespace

void ComputeForm4562PageA() { ComputePageA(); }
void ComputeForm4562PageB() { ComputePageB(); }
void ComputeForm4562PageC() { ComputePageC(); }

int Form4562AHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE FRONT OF THIS FORM 4562";
      store::Lookup() = {pa::kActivity, pa::kActivityWidth};
      LetterFieldIsTheSelector();
      return InstanceDefault(code, false);
    case console::kRecompute:
      ComputePageA();
      return 1;
    default:
      return InstanceDefault(code, false);
  }
}

int Form4562BHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Lookup() = {0, 0};
      LetterFieldIsTheSelector();
      return InstanceDefault(code, false);
    case console::kRecompute:
      ComputePageB();
      return 1;
    case console::kAfterSave:
      CarryToPageA();
      return 1;
    default:
      return InstanceDefault(code, false);
  }
}

int Form4562CHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Lookup() = {0, 0};
      LetterFieldIsTheSelector();
      return InstanceDefault(code, false);
    case console::kRecompute:
      ComputePageC();
      return 1;
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc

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
#include "calc/trail.h"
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
using trail::Figure;
using trail::Line;
using trail::Op;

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

// Lines 7 and 19 of page A in the current buffer: what page B of the same letter carried there
// when it was last saved, page B's lines 26 and 25 as it stands on file (read into the third
// buffer, which the calculation leaves alone).
void RecordCarriedFromPageB() {
  // Nothing carried, nothing to explain (and no record to read).
  if (Slot(pa::kListedElected) == 0 && Slot(pa::kListedDepreciation) == 0) return;
  const char letter = store::CurrentBuf().key[10];
  store::ScreenBuf& page_b = store::ThirdBuf();
  const InstanceId id(form::k4562Listed, letter);
  if (!store::GetRec(page_b, id, 0)) {
    if (Slot(pa::kListedElected) != 0) trail::Rule(pa::kListedElected, "carried from a page B no longer on file: {=}");
    if (Slot(pa::kListedDepreciation) != 0) {
      trail::Rule(pa::kListedDepreciation, "carried from a page B no longer on file: {=}");
    }
    return;
  }
  const trail::Input elected = trail::At(id, pb::kTotalElected, page_b.numeric[pb::kTotalElected]);
  const trail::Input depreciation = trail::At(id, pb::kTotalDepreciation, page_b.numeric[pb::kTotalDepreciation]);
  if (elected.value == Slot(pa::kListedElected)) {
    trail::Copy(pa::kListedElected, elected, "listed property, page B line 26: {=}");
  } else {
    trail::Rule(pa::kListedElected, "as page B last carried it: {=} (its line 26 now {1})", {elected});
  }
  if (depreciation.value == Slot(pa::kListedDepreciation)) {
    trail::Copy(pa::kListedDepreciation, depreciation, "listed property, page B line 25: {=}");
  } else {
    trail::Rule(pa::kListedDepreciation, "as page B last carried it: {=} (its line 25 now {1})", {depreciation});
  }
}

// Page A, lines 1 to 13 and 20, in the current buffer.
void ComputePageA() {
  if (trail::On()) RecordCarriedFromPageB();
  Slot(pa::kMaxLimit) = kSection179Limit;
  trail::Copy(pa::kMaxLimit, Figure(kSection179Limit, "the 1991 limitation"), "the 1991 dollar limitation: {=}");
  Slot(pa::kThreshold) = kSection179Threshold;
  trail::Copy(pa::kThreshold, Figure(kSection179Threshold, "the 1991 threshold"), "the 1991 threshold cost: {=}");
  Slot(pa::kReduction) = NonNeg(Fit(int64_t{Slot(pa::kTotalCost)} - Slot(pa::kThreshold)));
  trail::Set(pa::kReduction, Op::kDifferenceNonNeg, {Line(pa::kTotalCost), Line(pa::kThreshold)},
             "total cost {1} less the threshold {2}, not below 0: {=}");
  Slot(pa::kDollarLimit) = NonNeg(Fit(int64_t{Slot(pa::kMaxLimit)} - Slot(pa::kReduction)));
  trail::Set(pa::kDollarLimit, Op::kDifferenceNonNeg, {Line(pa::kMaxLimit), Line(pa::kReduction)},
             "line 1 {1} less the reduction {2}, not below 0: {=}");
  Slot(pa::kTotalElected) =
      Fit(int64_t{Slot(pa::kProperty1Elected)} + Slot(pa::kProperty2Elected) + Slot(pa::kListedElected));
  trail::SumLines(pa::kTotalElected, {pa::kProperty1Elected, pa::kProperty2Elected, pa::kListedElected},
                  "elected cost of the property and the listed property: {=}");
  Slot(pa::kTentative) = Min(Slot(pa::kDollarLimit), Slot(pa::kTotalElected));
  trail::Set(pa::kTentative, Op::kMin, {Line(pa::kDollarLimit), Line(pa::kTotalElected)},
             "the smaller of line 5 {1} and line 8 {2}: {=}");
  // A loss leaves no room for the deduction: the taxable income counts from 0.
  Slot(pa::kIncomeLimit) = Min(NonNeg(Slot(pa::kTaxableIncome)), Slot(pa::kDollarLimit));
  if (trail::On()) {
    const trail::Input income = Slot(pa::kTaxableIncome) >= 0 ? Line(pa::kTaxableIncome)
                                                                : Figure(0, "a loss counts as 0");
    trail::Set(pa::kIncomeLimit, Op::kMin, {income, Line(pa::kDollarLimit)},
               "the smaller of the business income {1} and line 5 {2}: {=}");
  }
  const int64_t claimed = int64_t{Slot(pa::kCarryover1990)} + Slot(pa::kTentative);
  Slot(pa::kSec179Deduction) = Min(Fit(claimed), Slot(pa::kIncomeLimit));
  trail::Rule(pa::kSec179Deduction, "the 1990 carryover {1} + line 9 {2}, not over line 11 {3}: {=}",
              {Line(pa::kCarryover1990), Line(pa::kTentative), Line(pa::kIncomeLimit)});
  Slot(pa::kCarryover1992) = Fit(claimed - Slot(pa::kSec179Deduction));
  trail::Rule(pa::kCarryover1992, "the 1990 carryover {1} + line 9 {2} less line 12 {3} = {=}",
              {Line(pa::kCarryover1990), Line(pa::kTentative), Line(pa::kSec179Deduction)});
  Slot(pa::kTotalDepreciation) = Fit(Sum64(pa::kGds3, pa::kAcrsOther) + Slot(pa::kSec179Deduction));
  if (trail::On()) {
    std::vector<trail::Input> in;
    if (Slot(pa::kSec179Deduction) != 0) in.push_back(Line(pa::kSec179Deduction));
    for (int n = pa::kGds3; n <= pa::kAcrsOther; ++n) {
      if (Slot(n) != 0) in.push_back(Line(n));
    }
    trail::Set(pa::kTotalDepreciation, Op::kSum, in, "line 12 and lines 14 to 19 added: {=}");
  }
}

void ComputePageB() {
  Slot(pb::kTotalDepreciation) = Fit(Sum64(pb::kProperty1Depreciation, pb::kProperty6Depreciation));
  trail::SumRange(pb::kTotalDepreciation, pb::kProperty1Depreciation, pb::kProperty6Depreciation,
                  "the listed property's depreciation added: {=}");
  Slot(pb::kTotalElected) = Fit(Sum64(pb::kProperty1Elected, pb::kProperty3Elected));
  trail::SumRange(pb::kTotalElected, pb::kProperty1Elected, pb::kProperty3Elected,
                  "the listed property's elected section 179 cost added: {=}");
}

void ComputePageC() {
  constexpr int kVehicles = 6, kStride = pc::kVehicleBTotal - pc::kVehicleATotal;
  static_assert(kStride == 4);
  for (int k = 0; k < kVehicles; ++k) {
    const int base = kStride * k;
    Slot(pc::kVehicleATotal + base) = Fit(int64_t{Slot(pc::kVehicleABusiness + base)} +
                                          Slot(pc::kVehicleACommuting + base) + Slot(pc::kVehicleAPersonal + base));
    trail::Set(pc::kVehicleATotal + base, Op::kSum,
               {Line(pc::kVehicleABusiness + base), Line(pc::kVehicleACommuting + base),
                Line(pc::kVehicleAPersonal + base)},
               "business {1} + commuting {2} + other personal miles {3} = {=}");
  }
  Slot(pc::kTotalAmortization) = Fit(Sum64(pc::kCost1Amortization, pc::kAmortizationBefore));
  trail::SumRange(pc::kTotalAmortization, pc::kCost1Amortization, pc::kAmortizationBefore,
                  "the amortization of 1991 and of earlier years: {=}");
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

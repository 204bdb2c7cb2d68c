// The Schedule D handlers: the short-term part ("D010", screens DS and DS2), the long-term
// part ("D020", DL and DL2) and the summary pages ("D030", DSUM, DT, DC, DR). The parts net
// their rows, Form 2119's gain, the entered gains and losses and the carryover from 1990;
// the summary limits a net loss by filing status, works the tax at the 28 % maximum rate when
// it applies and the loss carryovers to 1992. Every sum is worked out in 64 bits and
// saturated into its slot with a remark when it does not fit.
#include <cstdlib>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/investment.h"
#include "calc/summary.h"
#include "calc/tax.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "screens/area_d010.h"
#include "screens/area_d020.h"
#include "screens/area_d030.h"
#include "store/nav.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace ds = screens::area_d010;
namespace dl = screens::area_d020;
namespace dt = screens::area_d030;
using trail::Figure;
using trail::Line;
using trail::Op;
using trail::Shared;

// The two parts share one set of places; the short-term names serve both.
static_assert(ds::kRow1Price == dl::kRow1Price && ds::kRow8Cost == dl::kRow8Cost && ds::kRow8Loss == dl::kRow8Loss &&
                  ds::kRow8Gain == dl::kRow8Gain && ds::kScheduleD1Price == dl::kScheduleD1Price &&
                  ds::kScheduleD1Loss == dl::kScheduleD1Loss && ds::kScheduleD1Gain == dl::kScheduleD1Gain &&
                  ds::kLineCPrices == dl::kLineCPrices && ds::kOther1Price == dl::kOther1Price &&
                  ds::kOther3Cost == dl::kOther3Cost && ds::kOther3Loss == dl::kOther3Loss &&
                  ds::kOther3Gain == dl::kOther3Gain && ds::kForm2119Gain == dl::kForm2119Gain &&
                  ds::kInstallmentGain == dl::kInstallmentGain && ds::kPartnershipLoss == dl::kPartnershipLoss &&
                  ds::kPartnershipGain == dl::kPartnershipGain && ds::kCarryoverLoss == dl::kCarryoverLoss &&
                  ds::kLossTotal == dl::kLossTotal && ds::kGainTotal == dl::kGainTotal && ds::kNetGain == dl::kNetGain &&
                  ds::kRow1Description == dl::kRow1Description,
              "the short-term and long-term parts keep the same places");
static_assert(ds::kRow1Price == 1 && ds::kRow1Cost == 11 && ds::kRow1Loss == 21 && ds::kRow1Gain == 31 &&
                  ds::kRow8Price == 8 && ds::kScheduleD1Price == 9 && ds::kScheduleD1Loss == 29 &&
                  ds::kScheduleD1Gain == 39 && ds::kOther1Price == 40 && ds::kOther1Cost == 45 && ds::kOther1Loss == 50 &&
                  ds::kOther1Gain == 70 && ds::kForm2119Gain == 55 && ds::kInstallmentGain == 56 &&
                  ds::kPartnershipGain == 57 && dl::kCapitalGainDistributions == 58 && dl::kForm4797Gain == 59 &&
                  ds::kCarryoverLoss == 60 && ds::kLossTotal == 62 && ds::kGainTotal == 63 && ds::kNetGain == 64 &&
                  ds::kPartnershipLoss == 65 && ds::kLineCPrices == 68,
              "the parts keep the places of the stored form");
static_assert(dt::kLine17Net == 1 && dt::kLine18AllowedLoss == 2 && dt::kTaxableIncome == 60 &&
                  dt::kMaximumRateTax == 68 && dt::kThreshold == 69 && dt::kLine35Income == 20 &&
                  dt::kLongCarryover == 36 && dt::kForms1099Total == 40 && dt::kReconciledTotal == 49,
              "the summary pages keep the places of the stored form");

constexpr int kRows = 8;       // rows of line 1a / 8a
constexpr int kOtherRows = 3;  // rows of line 1d / 8d

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }
// A loss kept as a negative amount whatever sign it was typed with.
int32_t Negative(int32_t v) { return Fit(-std::llabs(int64_t{v})); }

store::ScreenBuf& Buf() { return store::CurrentBuf(); }
// A form not on file that gets an amount from another form is created by the calculation.
void CreateWhenAbsent() {
  if (!Buf().exists) Buf().changed = true;
}

// The form-data bit of a part: set while the instance is on file or changed, as long as it
// holds something. An instance whose every amount is 0 and every text blank is removed by
// the save that follows, so it counts as without data now, not only at the next calculation.
void MarkPart(int32_t bits) {
  const store::ScreenBuf& b = Buf();
  bool content = false;
  for (int i = 0; i < b.numeric_slots && !content; ++i) content = b.numeric[i] != 0;
  for (int i = 0; i + 1 < b.text_size && !content; ++i) content = b.text[i] != ' ' && b.text[i] != 0;
  int32_t& flags = Sum(sum::kFormData);
  flags = HasData(b) && content ? flags | bits : flags & ~bits;
}

// One sale: price less cost goes to the loss column (negative) or the gain column.
void Sale(int price, int cost, int loss, int gain, int64_t& losses, int64_t& gains) {
  const int64_t d = int64_t{Slot(price)} - Slot(cost);
  Slot(loss) = d < 0 ? Fit(d) : 0;
  Slot(gain) = d < 0 ? 0 : Fit(d);
  (d < 0 ? losses : gains) += d;
  if (trail::On() && (Slot(price) != 0 || Slot(cost) != 0)) {
    const int to = d < 0 ? loss : gain;
    trail::Set(to, Op::kDifference, {Line(price), Line(cost)},
               d < 0 ? "sales price {1} - cost {2} = {=}, a loss" : "sales price {1} - cost {2} = {=}, a gain");
  }
}

void SetErasePrompt(const char* prompt) { store::Nav().erase_prompt = prompt; }

}  // namespace

void ScheduleDPage(int long_term) {
  Slot(ds::kForm2119Gain) = Sum(long_term ? sum::kForm2119LongGain : sum::kForm2119ShortGain);
  trail::Copy(ds::kForm2119Gain, Shared(long_term ? sum::kForm2119LongGain : sum::kForm2119ShortGain),
              "the taxable gain on the sale of the home (Form 2119): {=}");
  if (Slot(ds::kForm2119Gain) != 0) CreateWhenAbsent();
  Slot(ds::kPartnershipLoss) = Negative(Slot(ds::kPartnershipLoss));
  Slot(ds::kCarryoverLoss) = Negative(Slot(ds::kCarryoverLoss));
  int64_t losses = 0, gains = 0, prices = 0;
  for (int r = 0; r < kRows; ++r) {
    Sale(ds::kRow1Price + r, ds::kRow1Cost + r, ds::kRow1Loss + r, ds::kRow1Gain + r, losses, gains);
    prices += Slot(ds::kRow1Price + r);
  }
  Slot(ds::kLineCPrices) = Fit(prices + Slot(ds::kScheduleD1Price));
  trail::SumRange(ds::kLineCPrices, ds::kRow1Price, ds::kScheduleD1Price, "the sales prices of lines 1a and 1b: {=}");
  Slot(ds::kScheduleD1Loss) = Negative(Slot(ds::kScheduleD1Loss));
  losses += Slot(ds::kScheduleD1Loss);
  gains += Slot(ds::kScheduleD1Gain);
  for (int j = 0; j < kOtherRows; ++j) {
    Sale(ds::kOther1Price + j, ds::kOther1Cost + j, ds::kOther1Loss + j, ds::kOther1Gain + j, losses, gains);
  }
  losses += int64_t{Slot(ds::kCarryoverLoss)} + Slot(ds::kPartnershipLoss);
  gains += int64_t{Slot(ds::kInstallmentGain)} + Slot(ds::kPartnershipGain) + Slot(dl::kCapitalGainDistributions) +
           Slot(ds::kForm2119Gain) + Slot(dl::kForm4797Gain);
  Slot(ds::kLossTotal) = Fit(losses);
  Slot(ds::kGainTotal) = Fit(gains);
  // The net of the exact totals: a column that saturated does not change it.
  Slot(ds::kNetGain) = Fit(losses + gains);
  if (trail::On()) {
    std::vector<trail::Input> loss_lines, gain_lines;
    for (int r = 0; r < kRows; ++r) {
      if (Slot(ds::kRow1Loss + r) != 0) loss_lines.push_back(Line(ds::kRow1Loss + r));
      if (Slot(ds::kRow1Gain + r) != 0) gain_lines.push_back(Line(ds::kRow1Gain + r));
    }
    for (int n : {ds::kScheduleD1Loss, ds::kOther1Loss, ds::kOther2Loss, ds::kOther3Loss, ds::kCarryoverLoss,
                  ds::kPartnershipLoss}) {
      if (Slot(n) != 0) loss_lines.push_back(Line(n));
    }
    for (int n : {ds::kScheduleD1Gain, ds::kOther1Gain, ds::kOther2Gain, ds::kOther3Gain, ds::kForm2119Gain,
                  ds::kInstallmentGain, ds::kPartnershipGain, dl::kCapitalGainDistributions, dl::kForm4797Gain}) {
      if (Slot(n) != 0) gain_lines.push_back(Line(n));
    }
    trail::Set(ds::kLossTotal, Op::kSum, loss_lines, "the losses of the part: {=}");
    trail::Set(ds::kGainTotal, Op::kSum, gain_lines, "the gains of the part: {=}");
    trail::Set(ds::kNetGain, Op::kSum, {Line(ds::kLossTotal), Line(ds::kGainTotal)}, "losses {1} + gains {2} = {=}");
  }
}

int ScheduleDShortHandler(int code) {
  if (code == console::kVisitStart) SetErasePrompt("ERASE SHORT-TERM PART OF SCHEDULE D");
  if (code != console::kRecompute) return 1;
  RecordStoredForm2119Trail();
  ScheduleDPage(0);
  MarkPart(sum::kScheduleDShortData);
  Sum(sum::kShortTermGain) = Slot(ds::kNetGain);
  trail::ShareSlot(sum::kShortTermGain, ds::kNetGain);
  return 1;
}

int ScheduleDLongHandler(int code) {
  if (code == console::kVisitStart) SetErasePrompt("ERASE LONG-TERM PART OF SCHEDULE D");
  if (code != console::kRecompute) return 1;
  RecordStoredForm2119Trail();
  // Schedule B's capital gain distributions go to line 12 when Schedule D is used (its
  // short-term part has data or this part is on file); otherwise Form 1040 line 14 has them.
  Slot(dl::kCapitalGainDistributions) = Sum(sum::kCapitalGainDistributions);
  trail::Copy(dl::kCapitalGainDistributions, Shared(sum::kCapitalGainDistributions),
              "the capital gain distributions of Schedule B: {=}");
  if (Slot(dl::kCapitalGainDistributions) != 0 && (Sum(sum::kFormData) & sum::kScheduleDShortData) != 0) {
    CreateWhenAbsent();
  }
  ScheduleDPage(1);
  if (!HasData(Buf()) && Slot(dl::kCapitalGainDistributions) != 0) {
    Slot(dl::kCapitalGainDistributions) = 0;
    trail::Rule(dl::kCapitalGainDistributions, "none: without Schedule D they go to Form 1040 line 14");
    ScheduleDPage(1);
  }
  Sum(sum::kLongTermGain) = Slot(dl::kNetGain);
  trail::ShareSlot(sum::kLongTermGain, dl::kNetGain);
  MarkPart(sum::kScheduleDLongData);
  return 1;
}

int ScheduleDSummaryHandler(int code) {
  if (code == console::kVisitStart) SetErasePrompt("ERASE BACK PAGE OF SCHEDULE D");
  if (code != console::kRecompute) return 1;
  const int s = Status().index;
  // Pages not on file are kept once either part has data (below). The lines of pages that are
  // not kept are no amounts on file: they record no steps (their Summary amounts are then 0).
  trail::OnlyIfKept unkept(Buf().exists ||
                           (Sum(sum::kFormData) & (sum::kScheduleDShortData | sum::kScheduleDLongData)) != 0);
  // Part III: the net gain or loss, and the loss allowed this year.
  Slot(dt::kLine17Net) = Fit(int64_t{Sum(sum::kLongTermGain)} + Sum(sum::kShortTermGain));
  trail::Set(dt::kLine17Net, Op::kSum, {Shared(sum::kLongTermGain), Shared(sum::kShortTermGain)},
             "long-term {1} + short-term {2} = {=}");
  Slot(dt::kLine18AllowedLoss) = 0;
  trail::Rule(dt::kLine18AllowedLoss, "none: line 17 is not a loss");
  if (Slot(dt::kLine17Net) < 0) {
    Slot(dt::kLine18AllowedLoss) = Max(Slot(dt::kLine17Net), kCapitalLossLimit[s]);
    trail::Set(dt::kLine18AllowedLoss, Op::kMax,
               {Line(dt::kLine17Net), Figure(kCapitalLossLimit[s], "the 1991 capital loss limit")},
               "the loss {1}, limited to {2}: {=}");
  }
  Sum(sum::kCapitalGain) = Slot(dt::kLine17Net) >= 0 ? Slot(dt::kLine17Net) : Slot(dt::kLine18AllowedLoss);
  trail::ShareSlot(sum::kCapitalGain, Slot(dt::kLine17Net) >= 0 ? dt::kLine17Net : dt::kLine18AllowedLoss);
  // Part IV: the tax with the gain taxed at no more than 28 %, when both the long-term part
  // and the net are gains and the taxable income reaches past the 28 % bracket.
  ClearSlots(dt::kTaxableIncome, dt::kMaximumRateTax);
  Slot(dt::kThreshold) = kMaximumRateThreshold[s];
  trail::Rule(dt::kThreshold, "the top of the 1991 28 % bracket for filing status {1}: {=}",
              {Figure(s + 1, "filing status")});
  Sum(sum::kCapitalGainsRateTax) = 0;
  trail::SetShared(sum::kCapitalGainsRateTax, Op::kRule, {}, "none: Part IV does not apply");
  // The rule is the one Form 8615 uses too (MaximumRateTaxFor, calc/capital_gain_tax.cpp).
  const MaximumRateTax m =
      MaximumRateTaxFor(Sum(sum::kTaxableIncome), s + 1, Sum(sum::kShortTermGain), Sum(sum::kLongTermGain));
  if (m.applies) {
    Slot(dt::kTaxableIncome) = Sum(sum::kTaxableIncome);
    trail::Copy(dt::kTaxableIncome, Shared(sum::kTaxableIncome), "taxable income (Form 1040 line 37): {=}");
    Slot(dt::kSmallerGain) = m.gain;
    trail::Set(dt::kSmallerGain, Op::kMin, {Line(dt::kLine17Net), Shared(sum::kLongTermGain)},
               "the smaller of the net gain {1} and the long-term gain {2}: {=}");
    Slot(dt::kOrdinaryIncome) = m.ordinary;
    trail::Set(dt::kOrdinaryIncome, Op::kDifference, {Line(dt::kTaxableIncome), Line(dt::kSmallerGain)},
               "taxable income {1} - the gain {2} = {=}");
    Slot(dt::kBracketTop) = kFifteenPercentTop[s];
    trail::Rule(dt::kBracketTop, "the top of the 1991 15 % bracket for filing status {1}: {=}",
                {Figure(s + 1, "filing status")});
    Slot(dt::kRegularPart) = m.regular_part;
    trail::Set(dt::kRegularPart, Op::kMax, {Line(dt::kOrdinaryIncome), Line(dt::kBracketTop)},
               "the larger of {1} and {2}: {=}");
    Slot(dt::kCapitalGainPart) = m.gain_part;
    trail::Set(dt::kCapitalGainPart, Op::kDifference, {Line(dt::kTaxableIncome), Line(dt::kRegularPart)},
               "taxable income {1} - {2} = {=}");
    Slot(dt::kRegularTax) = m.regular_tax;
    trail::Rule(dt::kRegularTax,
                Slot(dt::kRegularPart) < kTaxTableLimit ? "the tax table for {1}, filing status {2}: {=}"
                                                        : "the tax rate schedule for {1}, filing status {2}: {=}",
                {Line(dt::kRegularPart), Figure(s + 1, "filing status")});
    Slot(dt::kCapitalGainTax) = m.gain_tax;
    trail::Set(dt::kCapitalGainTax, Op::kPerMille, {Line(dt::kCapitalGainPart)}, "{p} of {1} = {=}",
               kMaximumCapitalGainsRate);
    Slot(dt::kMaximumRateTax) = m.tax;
    trail::Set(dt::kMaximumRateTax, Op::kSum, {Line(dt::kRegularTax), Line(dt::kCapitalGainTax)},
               "tax {1} + tax at 28 % {2} = {=}");
    Sum(sum::kCapitalGainsRateTax) = Slot(dt::kMaximumRateTax);
    trail::ShareSlot(sum::kCapitalGainsRateTax, dt::kMaximumRateTax);
  }
  // Part V: the loss carryovers to 1992, when the loss is larger than the limit or there is
  // no taxable income to absorb it.
  ClearSlots(dt::kLine35Income, dt::kLongCarryover);
  const int32_t allowed = Slot(dt::kLine18AllowedLoss);
  if (Slot(dt::kLine17Net) < allowed || Sum(sum::kTaxableIncome) <= 0) {
    Slot(dt::kLine35Income) = Sum(sum::kLine35);
    trail::Copy(dt::kLine35Income, Shared(sum::kLine35), "Form 1040 line 35: {=}");
    Slot(dt::kAllowedLoss) = NonNeg(-allowed);  // the limit is at most 3,000
    trail::Rule(dt::kAllowedLoss, "the loss of line 18 {1}, as a positive amount: {=}", {Line(dt::kLine18AllowedLoss)});
    // Line 30 only bounds line 31, which is at most 3,000: near the top of the range it
    // stops at the largest amount without a remark. (The first run of these pages in the
    // complete calculation comes before Form 1040 page 2 has worked out line 35 anew.)
    Slot(dt::kCombined) = NonNeg(Add(Slot(dt::kLine35Income), Slot(dt::kAllowedLoss)));
    if (int64_t{Slot(dt::kLine35Income)} + Slot(dt::kAllowedLoss) >= 0) {
      trail::Set(dt::kCombined, Op::kSum, {Line(dt::kLine35Income), Line(dt::kAllowedLoss)}, "{1} + {2} = {=}");
    } else {
      trail::Rule(dt::kCombined, "{1} + {2} is below zero: {=}", {Line(dt::kLine35Income), Line(dt::kAllowedLoss)});
    }
    Slot(dt::kCarryoverLimit) = Min(Slot(dt::kAllowedLoss), Slot(dt::kCombined));
    trail::Set(dt::kCarryoverLimit, Op::kMin, {Line(dt::kAllowedLoss), Line(dt::kCombined)},
               "the smaller of {1} and {2}: {=}");
    if (Sum(sum::kShortTermGain) < 0 && allowed < 0) {
      Slot(dt::kShortLoss) = Fit(-int64_t{Sum(sum::kShortTermGain)});
      trail::Rule(dt::kShortLoss, "the short-term loss {1}, as a positive amount: {=}", {Shared(sum::kShortTermGain)});
      Slot(dt::kLongGain) = NonNeg(Sum(sum::kLongTermGain));
      trail::Set(dt::kLongGain, Op::kDifferenceNonNeg, {Shared(sum::kLongTermGain)},
                 "the long-term gain {1}, not below zero: {=}");
      Slot(dt::kLimitForShort) = Slot(dt::kCarryoverLimit);
      trail::Copy(dt::kLimitForShort, Line(dt::kCarryoverLimit));
      Slot(dt::kShortOffsets) = Fit(int64_t{Slot(dt::kLongGain)} + Slot(dt::kLimitForShort));
      trail::SumLines(dt::kShortOffsets, {dt::kLongGain, dt::kLimitForShort});
      Slot(dt::kShortCarryover) = NonNeg(Slot(dt::kShortLoss) - Slot(dt::kShortOffsets));  // both positive
      trail::Set(dt::kShortCarryover, Op::kDifferenceNonNeg, {Line(dt::kShortLoss), Line(dt::kShortOffsets)},
                 "the loss {1} - what offsets it {2} = {=}, not below zero");
    }
    if (Sum(sum::kLongTermGain) < 0 && allowed < 0) {
      Slot(dt::kLongLoss) = Fit(-int64_t{Sum(sum::kLongTermGain)});
      trail::Rule(dt::kLongLoss, "the long-term loss {1}, as a positive amount: {=}", {Shared(sum::kLongTermGain)});
      Slot(dt::kShortGain) = NonNeg(Sum(sum::kShortTermGain));
      trail::Set(dt::kShortGain, Op::kDifferenceNonNeg, {Shared(sum::kShortTermGain)},
                 "the short-term gain {1}, not below zero: {=}");
      Slot(dt::kLimitForLong) = Slot(dt::kCarryoverLimit);
      trail::Copy(dt::kLimitForLong, Line(dt::kCarryoverLimit));
      Slot(dt::kShortLossUsed) = Slot(dt::kShortLoss);
      trail::Copy(dt::kShortLossUsed, Line(dt::kShortLoss));
      Slot(dt::kLimitLeft) = NonNeg(Slot(dt::kLimitForLong) - Slot(dt::kShortLossUsed));  // both positive
      trail::Set(dt::kLimitLeft, Op::kDifferenceNonNeg, {Line(dt::kLimitForLong), Line(dt::kShortLossUsed)},
                 "{1} - the short-term loss {2} = {=}, not below zero");
      Slot(dt::kLongOffsets) = Fit(int64_t{Slot(dt::kShortGain)} + Slot(dt::kLimitLeft));
      trail::SumLines(dt::kLongOffsets, {dt::kShortGain, dt::kLimitLeft});
      Slot(dt::kLongCarryover) = NonNeg(Slot(dt::kLongLoss) - Slot(dt::kLongOffsets));
      trail::Set(dt::kLongCarryover, Op::kDifferenceNonNeg, {Line(dt::kLongLoss), Line(dt::kLongOffsets)},
                 "the loss {1} - what offsets it {2} = {=}, not below zero");
    }
  }
  // The reconciliation of Forms 1099-B; the pages are created once either part has data.
  Slot(dt::kReconciledTotal) =
      Fit(int64_t{Slot(dt::kForms1099Total)} + Slot(dt::kDifference1) + Slot(dt::kDifference2));
  trail::SumLines(dt::kReconciledTotal, {dt::kForms1099Total, dt::kDifference1, dt::kDifference2});
  if ((Sum(sum::kFormData) & (sum::kScheduleDShortData | sum::kScheduleDLongData)) != 0) CreateWhenAbsent();
  MarkPart(sum::kScheduleDSummaryData);
  return 1;
}

}  // namespace calc

// The Form 2210 handler ("2210A", screens 2210 to 2210E): the 1990 tax, the required annual
// payment, the underpayment of each installment and the penalty of the regular method, day by
// day over the two rate periods, with the pieces kept for the printed page 2.
#include <cstdint>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/penalty.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "platform/sys.h"
#include "screens/area_2210a.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace m = screens::area_2210a;

// Callers widen one operand to int64_t before adding or subtracting, so the total reaches this
// call whole; a sum made in 32 bits could overflow before it is fitted.
int32_t Fit(int64_t total) { return FitAmount(total, kRemarkAmountTooLarge); }
// Slots first..last of the instance added up in 64 bits.
int32_t SumFit(int first, int last) {
  int64_t total = 0;
  for (int n = first; n <= last; ++n) total += Slot(n);
  return Fit(total);
}

constexpr int kColumns = 4;
constexpr int kDatedPayments = 8;

// The entered payments: date field and amount slot of each; the ninth is the amount owed with
// the return, paid on the filing date.
constexpr int kPaymentDate[kDatedPayments + 1] = {
    m::kPaymentDate1, m::kPaymentDate2, m::kPaymentDate3, m::kPaymentDate4, m::kPaymentDate5,
    m::kPaymentDate6, m::kPaymentDate7, m::kPaymentDate8, m::kFilingDate};
// Entry j here belongs to entry j of kPaymentDate, so a change to one table needs the same change
// in the other. The ninth amount is not typed in as a payment: Compute works it out as the total
// tax less the total payments.
constexpr int kPaymentAmount[kDatedPayments + 1] = {
    m::kPayment1, m::kPayment2, m::kPayment3, m::kPayment4, m::kPayment5,
    m::kPayment6, m::kPayment7, m::kPayment8, m::kAmountOwed};

// Slots by column (0..3) and by column 2..4 (index 0..2).
constexpr int kInstallment[kColumns] = {m::kInstallment1, m::kInstallment2, m::kInstallment3, m::kInstallment4};
constexpr int kAnnualized[kColumns] = {m::kAnnualized1, m::kAnnualized2, m::kAnnualized3, m::kAnnualized4};
constexpr int kEstimatedPaid[kColumns] = {m::kEstimatedPaid1, m::kEstimatedPaid2, m::kEstimatedPaid3,
                                          m::kEstimatedPaid4};
constexpr int kWithheld[kColumns] = {m::kWithheld1, m::kWithheld2, m::kWithheld3, m::kWithheld4};
constexpr int kNetPaid[kColumns] = {m::kNetPaid1, m::kNetPaid2, m::kNetPaid3, m::kNetPaid4};
constexpr int kNetShort[kColumns] = {m::kNetShort1, m::kNetShort2, m::kNetShort3, m::kNetShort4};
constexpr int kUnderpayment[kColumns] = {m::kUnderpayment1, m::kUnderpayment2, m::kUnderpayment3,
                                         m::kUnderpayment4};
constexpr int kOverpayment[kColumns] = {m::kOverpayment1, m::kOverpayment2, m::kOverpayment3, m::kOverpayment4};
// These three tables are indexed by the column being left: entry c belongs to column c + 1 counted
// from 0, so kCarriedOver[0] is a slot of the second column.
constexpr int kCarriedOver[3] = {m::kCarriedOverpayment2, m::kCarriedOverpayment3, m::kCarriedOverpayment4};
constexpr int kPaidAndCarried[3] = {m::kPaidAndCarried2, m::kPaidAndCarried3, m::kPaidAndCarried4};
constexpr int kCarriedShort[3] = {m::kCarriedUnderpayment2, m::kCarriedUnderpayment3, m::kCarriedUnderpayment4};
// Days and penalty of each column in each rate period (period 0 has no fourth column).
constexpr int kDays[2][kColumns] = {{m::kPeriod1Days1, m::kPeriod1Days2, m::kPeriod1Days3, -1},
                                    {m::kPeriod2Days1, m::kPeriod2Days2, m::kPeriod2Days3, m::kPeriod2Days4}};

static_assert(m::kNetShort1 + 1 == m::kNetShort2 && m::kNetPaid1 + 1 == m::kNetPaid2,
              "line 25 of a column reads lines 27 and 28 of the column before it");
// PenaltyPeriod and the totals in Compute reach a penalty slot as kDays + 1, so the two slots of a
// pair must stay side by side.
static_assert(m::kPeriod1Penalty1 == m::kPeriod1Days1 + 1 && m::kPeriod2Penalty4 == m::kPeriod2Days4 + 1,
              "each column's penalty follows its days");

// The fixed dates of the form, as day numbers, made once.
struct Dates {
  // The fourth due date, 01/15/92, lies after the end of period 0, which is why that column has no
  // slots there.
  int due[kColumns];
  int period_start[2];
  // The end of period 0 and the start of period 1 are the same day, 12/31/91, so day counts join
  // without a gap: from 04/15/91 the first column has 260 days in period 0 and 106 in period 1,
  // 366 together.
  int period_end[2];
};
// The table is built on the first call and shared read-only afterwards.
const Dates& FixedDates() {
  static const Dates d = {
      {DayNumber("04/15/91"), DayNumber("06/15/91"), DayNumber("09/15/91"), DayNumber("01/15/92")},
      {DayNumber("04/15/91"), DayNumber("12/31/91")},
      {DayNumber("12/31/91"), DayNumber("04/15/92")}};
  return d;
}

// The payments of the penalty computation: the withholding of columns 2 to 4 at their due
// dates and the dated payments up to 04/15/92, sorted by day, one entry per day.
struct Payment {
  int32_t amount = 0;
  int day = 0;
};
struct PaymentList {
  // Three withholding entries, eight dated payments and the amount owed make 12, the most Compute
  // can add, so the limit in Add is not reached from there.
  static constexpr int kRoom = 3 + kDatedPayments + 1;
  int count = 0;
  Payment entries[kRoom];
  // An entry beyond the room is dropped without notice, so kRoom has to grow with any new source
  // of payments.
  void Add(int32_t amount, int day) {
    if (count < kRoom) entries[count++] = {amount, day};
  }
};

// Compute empties this list on each run, PenaltyPeriod appends to it, and PenaltyDetails hands it
// out.
PenaltyDetailList g_details;
// Zero means the day is not known yet; Compute then reads the clock once and keeps the result for
// later runs.
int g_today = 0;

// The value is written only when both characters are digits; otherwise *v keeps what it held.
bool Digits2(const char* s, int* v) {
  if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
  *v = (s[0] - '0') * 10 + (s[1] - '0');
  return true;
}

// By this rule 2000 is a leap year and 1900 is not.
bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, since it indexes the table directly; DayNumberOf tests the month
// before it calls this.
int DaysIn(int year, int month) {
  static constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && Leap(year) ? 29 : kDaysInMonth[month - 1];
}

// The day number of text 84 and of today, to decide the remarks of the filing date.
int FilingDay() { return DayNumber(Text() + m::kFilingDate - 1); }

// One column's penalty in one rate period (see docs/penalty.md): the pieces of the remaining
// underpayment paid by the payments in the period, then the piece still unpaid at its end.
// remaining carries from period 0 into period 1 of the same column.
void PenaltyPeriod(int column, int period, int64_t& remaining, PaymentList& list) {
  const Dates& d = FixedDates();
  // Days run from the later of the two dates. The second column starts on 06/15/91 in period 0 but
  // on 12/31/91 in period 1, and the fourth starts on 01/15/92.
  const int start = d.due[column] > d.period_start[period] ? d.due[column] : d.period_start[period];
  const int end = d.period_end[period];
  const int64_t rate = kPenaltyRatePerMille[period];
  const int64_t year_days = kPenaltyYearDays[period];
  // Noted before the loop, because remaining may reach zero there and the trail must still tell a
  // paid-off column from one that owed nothing.
  const bool owed = remaining > 0;
  int64_t penalty = 0;
  int days = 0;
  std::vector<trail::Input> pieces;  // the trail's inputs of the column's penalty
  // The lambda reads days by reference, so days must be set for the part before each call.
  auto piece_of = [&](int64_t amount) -> int64_t {
    // The factors are multiplied before the one division, which keeps the fraction for rounding.
    // No other divisor is applied, so a change in the scale of the rate has to be matched in
    // kPenaltyYearDays.
    const int64_t p = static_cast<int64_t>(days) * rate * amount;  // below 2^47: days < 400
    int64_t q = p / year_days;
    // Halves round up: with p = 25 and a divisor of 10, q is 2 with 5 left over, and 2 * 5 >= 10
    // makes it 3. Each part is rounded by itself, so the column's penalty is the sum of whole
    // amounts.
    if (2 * (p % year_days) >= year_days) ++q;
    if (trail::On() && q != 0) pieces.push_back(trail::Figure(Fit(q), "the penalty on one part, by its days"));
    // A part that rounds to zero is not listed, and when the list is full a part is left out of it
    // but still counts in the penalty through the return value.
    if (q > 0 && g_details.count < PenaltyDetailList::kRoom) {
      g_details.pieces[g_details.count++] = {static_cast<int16_t>(period), static_cast<int16_t>(column),
                                             static_cast<int16_t>(days), Fit(q), 0};
    }
    return q;
  };
  for (int i = 0; i < list.count && remaining > 0; ++i) {
    Payment& pay = list.entries[i];
    // Used-up payments are passed over, and so are those outside the period. A payment dated
    // 12/31/91 belongs to period 0 only, because period 1 takes days after its start.
    if (pay.amount <= 0 || pay.day <= d.period_start[period] || pay.day > end) continue;
    days = pay.day - start;
    // A payment on or before the due date was already counted in what the column had paid. This
    // can leave days at zero or below, but remaining is still positive then, so a later payment or
    // the period's end sets days again before it is stored.
    if (days <= 0) continue;
    const int64_t amount = remaining < pay.amount ? remaining : pay.amount;
    penalty += piece_of(amount);
    remaining -= amount;
    // The list is shared by all columns, so what this column uses up is gone for the later ones. A
    // payment of 500 against 300 remaining leaves 200 for the next column.
    pay.amount = static_cast<int32_t>(pay.amount - amount);
  }
  const bool to_period_end = remaining > 0;
  // What no payment covered is charged up to the end of the period. It stays in remaining, so
  // period 1 goes on charging the same amount.
  if (remaining > 0) {
    days = end - start;
    penalty += piece_of(remaining);
  }
  // Only the days of the last part are stored. If 1,000 is owed and 400 is paid after 30 days and
  // 600 after 50, the penalty is made of both parts but this slot shows 50.
  Slot(kDays[period][column]) = days;
  trail::Rule(kDays[period][column], !owed           ? "none: nothing of line 28 is unpaid in this period"
                                     : to_period_end ? "days from the due date (or period's start) to its end: {=}"
                                                     : "days from the due date (or period's start) to the last payment: {=}");
  Slot(kDays[period][column] + 1) = Fit(penalty);
  trail::Set(kDays[period][column] + 1, trail::Op::kSum, pieces,
             rate == 100 ? "10 % a year on each part of line 28 until it was paid: {=}"
                         : "9 % a year on each part of line 28 until it was paid: {=}");
}

// The tax figures are refreshed first from the shared summary lines, which must be up to date by
// then. The old penalty results are then cleared, and two tests decide whether the installments
// and the penalty are worked out at all.
void Compute() {
  using trail::Line;
  using trail::Op;
  using trail::Shared;
  const Dates& dates = FixedDates();
  if (g_today == 0) {
    const platform::LocalTime now = platform::Now();
    g_today = DayNumberOf(now.year, now.month, now.day);
  }
  // 1990 tax.
  Slot(m::kPriorOtherTaxes) = SumFit(m::kPriorSeTax, m::kPriorAdvanceEic);
  trail::SumRange(m::kPriorOtherTaxes, m::kPriorSeTax, m::kPriorAdvanceEic, "the 1990 other taxes of line B: {=}");
  Slot(m::kPriorTotalTax) = Fit(int64_t{Slot(m::kPriorTaxAfterCredits)} + Slot(m::kPriorOtherTaxes));
  trail::Set(m::kPriorTotalTax, Op::kSum, {Line(m::kPriorTaxAfterCredits), Line(m::kPriorOtherTaxes)},
             "line A {1} + line B {2} = {=}");
  Slot(m::kPriorCredits) = SumFit(m::kPriorEic, m::kPriorWindfallCredit);
  trail::SumRange(m::kPriorCredits, m::kPriorEic, m::kPriorWindfallCredit, "lines D, E and F: {=}");
  Slot(m::kPriorTax) = Fit(int64_t{Slot(m::kPriorTotalTax)} - Slot(m::kPriorCredits));
  trail::Set(m::kPriorTax, Op::kDifference, {Line(m::kPriorTotalTax), Line(m::kPriorCredits)},
             "the 1990 tax: line C {1} less line G {2} = {=}");
  // Part I: the 1991 tax and the withholding.
  const int32_t withholding =
      Fit(int64_t{Sum(sum::kFederalWithheld.spouse)} + Sum(sum::kWithheld1099) + Sum(sum::kExcessSsWithheld) +
          Sum(sum::kFederalWithheld.taxpayer));
  Slot(m::kTaxAfterCredits) = Sum(sum::kTaxAfterCredits);
  trail::Copy(m::kTaxAfterCredits, Shared(sum::kTaxAfterCredits), "Form 1040 line 46: {=}");
  Slot(m::kSeTax) = Fit(int64_t{Sum(sum::kSeTax.taxpayer)} + Sum(sum::kSeTax.spouse));
  trail::Set(m::kSeTax, Op::kSum, {Shared(sum::kSeTax.taxpayer), Shared(sum::kSeTax.spouse)},
             "self-employment tax: yours {1} + spouse's {2} = {=}");
  Slot(m::kAmt) = Sum(sum::kAmt);
  trail::Copy(m::kAmt, Shared(sum::kAmt), "Form 1040 line 48: {=}");
  Slot(m::kRecapture) = Sum(sum::kRecaptureTaxes);
  trail::Copy(m::kRecapture, Shared(sum::kRecaptureTaxes), "Form 1040 line 49: {=}");
  // The range begins at the self-employment tax slot, so the shared amounts have to be copied in
  // before this sum.
  Slot(m::kOtherTaxes) = SumFit(m::kSeTax, m::kOther2);
  trail::SumRange(m::kOtherTaxes, m::kSeTax, m::kOther2, "the other taxes of line 3: {=}");
  Slot(m::kTotalTax) = Fit(int64_t{Slot(m::kTaxAfterCredits)} + Slot(m::kOtherTaxes));
  trail::Set(m::kTotalTax, Op::kSum, {Line(m::kTaxAfterCredits), Line(m::kOtherTaxes)},
             "line 2 {1} + line 3 {2} = {=}");
  Slot(m::kEic) = Sum(sum::kEic);
  trail::Copy(m::kEic, Shared(sum::kEic), "Form 1040 line 56: {=}");
  Slot(m::kFuelCredit) = Sum(sum::kForm4136Credit);
  trail::Copy(m::kFuelCredit, Shared(sum::kForm4136Credit), "the fuel credit of Form 1040 line 59: {=}");
  Slot(m::kCredits) = SumFit(m::kEic, m::kFuelCredit);
  trail::SumRange(m::kCredits, m::kEic, m::kFuelCredit, "lines 5 and 6: {=}");
  Slot(m::kCurrentTax) = NonNeg(Fit(int64_t{Slot(m::kTotalTax)} - Slot(m::kCredits)));
  trail::Set(m::kCurrentTax, Op::kDifferenceNonNeg, {Line(m::kTotalTax), Line(m::kCredits)},
             "the 1991 tax: line 4 {1} less line 7 {2}, not below 0: {=}");
  Slot(m::kCurrentTaxShare) = PerMille(kRequiredPerMille, Slot(m::kCurrentTax));
  trail::Set(m::kCurrentTaxShare, Op::kPerMille, {Line(m::kCurrentTax)}, "{p} of line 8 {1} = {=}", kRequiredPerMille);
  Slot(m::kWithholding) = withholding;
  trail::Set(m::kWithholding, Op::kSum,
             {Shared(sum::kFederalWithheld.taxpayer), Shared(sum::kFederalWithheld.spouse), Shared(sum::kWithheld1099),
              Shared(sum::kExcessSsWithheld)},
             "withheld: yours {1} + spouse's {2} + 1099 {3} + excess social security {4} = {=}");
  Slot(m::kWithholdingTotal) = Fit(int64_t{withholding} + Slot(m::kWithholdingOther));
  trail::Set(m::kWithholdingTotal, Op::kSum, {Line(m::kWithholding), Line(m::kWithholdingOther)},
             "line 10 {1} + other withholding {2} = {=}");
  Slot(m::kUnderpaidTotal) = NonNeg(Fit(int64_t{Slot(m::kCurrentTax)} - Slot(m::kWithholdingTotal)));
  trail::Set(m::kUnderpaidTotal, Op::kDifferenceNonNeg, {Line(m::kCurrentTax), Line(m::kWithholdingTotal)},
             "line 8 {1} less line 10 {2}, not below 0: {=}");
  // What the amount owed comes from, and the amount owed itself, shown on screen 2210D.
  Slot(m::kReturnTotalTax) = Sum(sum::kTotalTax);
  trail::Copy(m::kReturnTotalTax, Shared(sum::kTotalTax), "Form 1040 line 53: {=}");
  Slot(m::kReturnTotalPayments) = Sum(sum::kTotalPayments);
  trail::Copy(m::kReturnTotalPayments, Shared(sum::kTotalPayments), "Form 1040 line 60: {=}");
  // This is also the ninth payment amount below, so it has to be worked out before the payments
  // are placed in columns.
  Slot(m::kAmountOwed) = NonNeg(Fit(int64_t{Sum(sum::kTotalTax)} - Sum(sum::kTotalPayments)));
  trail::Set(m::kAmountOwed, Op::kDifferenceNonNeg, {Line(m::kReturnTotalTax), Line(m::kReturnTotalPayments)},
             "the total tax {1} less the total payments {2}, not below 0: {=}");

  // Both tests below can end the work early, and amounts left from an earlier run would otherwise
  // still show and be handed on as a penalty.
  ClearSlots(m::kEstimatedPaid1, m::kPenaltyAfterWaiver);
  ClearSlots(m::kWithheld1, m::kWithheld4);
  Text()[m::kAnnualizedMarker - 1] = ' ';
  // PenaltyPeriod only appends, so without this reset a second run would add its parts to those of
  // the first.
  g_details.count = 0;

  bool penalty = Slot(m::kUnderpaidTotal) >= kSmallestUnderpayment;
  if (!penalty) {
    Slot(m::kPriorTaxShown) = Slot(m::kRequiredPayment) = 0;
    trail::Rule(m::kRequiredPayment, "none: line 11 {1} is under {2}",
                {Line(m::kUnderpaidTotal), trail::Figure(kSmallestUnderpayment, "the smallest underpayment")});
  } else {
    Slot(m::kPriorTaxShown) = NonNeg(Slot(m::kPriorTax));
    trail::Set(m::kPriorTaxShown, Op::kDifferenceNonNeg, {Line(m::kPriorTax)}, "the 1990 tax {1}, not below 0: {=}");
    Slot(m::kRequiredPayment) = Slot(m::kPriorTaxShown) > 0 ? Min(Slot(m::kCurrentTaxShare), Slot(m::kPriorTaxShown))
                                                           : Slot(m::kCurrentTaxShare);
    if (Slot(m::kPriorTaxShown) > 0) {
      trail::Set(m::kRequiredPayment, Op::kMin, {Line(m::kCurrentTaxShare), Line(m::kPriorTaxShown)},
                 "the smaller of line 9 {1} and line 12 {2}: {=}");
    } else {
      trail::Copy(m::kRequiredPayment, Line(m::kCurrentTaxShare), "no 1990 tax: line 9 {=}");
    }
    // Second test: withholding that equals or exceeds the required payment ends the matter without
    // a penalty.
    penalty = Slot(m::kRequiredPayment) > Slot(m::kWithholdingTotal);
  }
  if (penalty) {
    // Line 21: a fourth of the required payment in each column (the rest in the last), or the
    // annualized installments when any was entered.
    if (Slot(m::kAnnualized1) == 0 && Slot(m::kAnnualized2) == 0 && Slot(m::kAnnualized3) == 0 &&
        Slot(m::kAnnualized4) == 0) {
      const int64_t required = Slot(m::kRequiredPayment);
      // One is added before dividing and the last column takes the difference, so the four add up
      // exactly. 1,003 gives 251, 251, 251 and 250; 1,002 gives 250, 250, 250 and 252.
      const int32_t quarter = static_cast<int32_t>((required + 1) / 4);
      for (int c = 0; c < 3; ++c) Slot(kInstallment[c]) = quarter;
      Slot(kInstallment[3]) = static_cast<int32_t>(required - 3 * int64_t{quarter});
      for (int c = 0; c < 3; ++c) {
        trail::Rule(kInstallment[c], "one fourth of line 13 {1}: {=}", {Line(m::kRequiredPayment)});
      }
      trail::Set(kInstallment[3], Op::kDifference,
                 {Line(m::kRequiredPayment), Line(kInstallment[0]), Line(kInstallment[1]), Line(kInstallment[2])},
                 "line 13 {1} less the other three installments: {=}");
    } else {
      // One annualized amount is enough to bring in all four, so a column left at zero then has an
      // installment of zero.
      for (int c = 0; c < kColumns; ++c) Slot(kInstallment[c]) = Slot(kAnnualized[c]);
      Text()[m::kAnnualizedMarker - 1] = 'Y';
      for (int c = 0; c < kColumns; ++c) {
        trail::Copy(kInstallment[c], Line(kAnnualized[c]), "the annualized installment: {=}");
      }
    }
    // Line 22: each dated payment in the first column due on or after its day.
    int pay_day[kDatedPayments + 1];
    int64_t paid[kColumns] = {};
    std::vector<trail::Input> paid_in[kColumns];  // the trail's inputs of line 22
    for (int j = 0; j <= kDatedPayments; ++j) {
      // An unreadable date gives kNoDay, which lies above the real day numbers, so that payment
      // fits no column here and stays out of the penalty's list below.
      pay_day[j] = DayNumber(Text() + kPaymentDate[j] - 1);
      if (Slot(kPaymentAmount[j]) == 0) continue;
      for (int c = 0; c < kColumns; ++c) {
        // The due dates ascend, so the first match is the right column and the break keeps the
        // payment from being counted twice. A payment of 06/15/91 falls in the second column, one
        // of 06/16/91 in the third, and one after 01/15/92 in none.
        if (dates.due[c] >= pay_day[j]) {
          paid[c] += Slot(kPaymentAmount[j]);
          if (trail::On()) paid_in[c].push_back(Line(kPaymentAmount[j]));
          break;
        }
      }
    }
    for (int c = 0; c < kColumns; ++c) Slot(kEstimatedPaid[c]) = Fit(paid[c]);
    for (int c = 0; c < kColumns; ++c) {
      trail::Set(kEstimatedPaid[c], Op::kSum, paid_in[c],
                 "the payments made by this due date and after the one before: {=}");
    }
    // The withholding counts in equal parts at the four due dates.
    const int32_t withheld_quarter = static_cast<int32_t>((int64_t{withholding} + 1) / 4);
    for (int c = 0; c < 3; ++c) Slot(kWithheld[c]) = withheld_quarter;
    Slot(kWithheld[3]) = Fit(int64_t{withholding} - 3 * int64_t{withheld_quarter});
    for (int c = 0; c < 3; ++c) trail::Rule(kWithheld[c], "one fourth of line 10 {1}: {=}", {Line(m::kWithholding)});
    trail::Set(kWithheld[3], Op::kDifference,
               {Line(m::kWithholding), Line(kWithheld[0]), Line(kWithheld[1]), Line(kWithheld[2])},
               "line 10 {1} less the other three parts: {=}");
    // The first column has nothing carried into it, so its net payment is set here; the loop below
    // fills it for the other three.
    Slot(kNetPaid[0]) = Fit(int64_t{Slot(kEstimatedPaid[0])} + Slot(kWithheld[0]));
    trail::Set(kNetPaid[0], Op::kSum, {Line(kEstimatedPaid[0]), Line(kWithheld[0])},
               "estimated tax paid {1} + tax withheld {2} = {=}");
    // Lines 23 to 29, column by column.
    for (int c = 0; c < kColumns; ++c) {
      // At most one of the two slots is above zero. An installment of 1,000 with 600 paid gives an
      // underpayment of 400; with 1,100 paid it gives an overpayment of 100.
      const int64_t short_by = int64_t{Slot(kInstallment[c])} - Slot(kNetPaid[c]);
      Slot(kUnderpayment[c]) = Fit(short_by > 0 ? short_by : 0);
      trail::Set(kUnderpayment[c], Op::kDifferenceNonNeg, {Line(kInstallment[c]), Line(kNetPaid[c])},
                 "the installment {1} less what was paid by its date {2}, if more: {=}");
      Slot(kOverpayment[c]) = Fit(short_by < 0 ? -short_by : 0);
      trail::Set(kOverpayment[c], Op::kDifferenceNonNeg, {Line(kNetPaid[c]), Line(kInstallment[c])},
                 "what was paid by the date {1} over the installment {2}: {=}");
      // The carry tables have three entries and the steps below write to column c + 1, so the last
      // column must stop here.
      if (c == 3) break;
      Slot(kCarriedOver[c]) = Slot(kOverpayment[c]);
      trail::Copy(kCarriedOver[c], Line(kOverpayment[c]), "the overpayment of the column before: {=}");
      Slot(kPaidAndCarried[c]) =
          Fit(int64_t{Slot(kEstimatedPaid[c + 1])} + Slot(kCarriedOver[c]) + Slot(kWithheld[c + 1]));
      trail::Set(kPaidAndCarried[c], Op::kSum,
                 {Line(kEstimatedPaid[c + 1]), Line(kWithheld[c + 1]), Line(kCarriedOver[c])},
                 "estimated tax paid {1} + tax withheld {2} + line 23 {3} = {=}");
      Slot(kCarriedShort[c]) = Fit(int64_t{Slot(kUnderpayment[c])} + Slot(kNetShort[c]));
      trail::Set(kCarriedShort[c], Op::kSum, {Line(kNetShort[c]), Line(kUnderpayment[c])},
                 "lines 27 {1} and 28 {2} of the column before: {=}");
      // Money paid in a column covers earlier shortfalls first. With 400 carried short, 1,500 paid
      // leaves 1,100 for the next installment; 300 paid leaves nothing for it, and 100 stays short
      // and moves on to the column after.
      const int64_t net = int64_t{Slot(kPaidAndCarried[c])} - Slot(kCarriedShort[c]);
      Slot(kNetPaid[c + 1]) = Fit(net > 0 ? net : 0);
      trail::Set(kNetPaid[c + 1], Op::kDifferenceNonNeg, {Line(kPaidAndCarried[c]), Line(kCarriedShort[c])},
                 "line 24 {1} less line 25 {2}, not below 0: {=}");
      Slot(kNetShort[c + 1]) = Fit(net < 0 ? -net : 0);
      trail::Set(kNetShort[c + 1], Op::kDifferenceNonNeg, {Line(kCarriedShort[c]), Line(kPaidAndCarried[c])},
                 "line 25 {1} less line 24 {2}, not below 0: {=}");
    }
    // The filing date of the amount owed.
    if (HasData(store::ScreenBuffer()) && Slot(m::kAmountOwed) != 0) {
      const int filed = FilingDay();
      if (filed == kNoDay) AddRemark(kRemarkNoFilingDate);
      else if (filed < g_today) AddRemark(kRemarkFilingDateBeforeToday);
    }
    // The payments of the penalty: withholding of columns 2 to 4 at their due dates, then the
    // dated payments up to the end of the last rate period.
    PaymentList list;
    // The first column's share is left out: it counts on 04/15/91, the start of the first period,
    // and is already in that column's net payment.
    for (int c = 1; c < kColumns; ++c) {
      if (Slot(kWithheld[c]) != 0) list.Add(Slot(kWithheld[c]), dates.due[c]);
    }
    for (int j = 0; j <= kDatedPayments; ++j) {
      // A later payment shortens no period that is charged, since the last one ends on 04/15/92.
      if (Slot(kPaymentAmount[j]) != 0 && pay_day[j] <= dates.period_end[1]) {
        list.Add(Slot(kPaymentAmount[j]), pay_day[j]);
      }
    }
    // PenaltyPeriod takes the payments as they stand in the list, so they must be in date order
    // for the earliest to be used first. The order within one day does not matter, because those
    // are joined next.
    for (int i = 0; i < list.count; ++i) {
      for (int j = i + 1; j < list.count; ++j) {
        if (list.entries[i].day > list.entries[j].day) {
          const Payment t = list.entries[i];
          list.entries[i] = list.entries[j];
          list.entries[j] = t;
        }
      }
    }
    // Entries are joined in place; merged does not pass i, so nothing is overwritten before it is
    // read. Withholding of 100 and a payment of 300 on the same day become one entry of 400, and
    // so one rounded part.
    int merged = 0;
    for (int i = 0; i < list.count; ++i) {
      if (merged > 0 && list.entries[merged - 1].day == list.entries[i].day) {
        list.entries[merged - 1].amount = Fit(int64_t{list.entries[merged - 1].amount} + list.entries[i].amount);
      } else {
        list.entries[merged++] = list.entries[i];
      }
    }
    list.count = merged;
    // Lines 30 to 34.
    for (int c = 0; c < kColumns; ++c) {
      // The columns must run from first to last and period 0 before period 1: earlier columns have
      // first claim on the payments, and remaining passes from one period to the next.
      int64_t remaining = Slot(kUnderpayment[c]);
      // The fourth column's place in period 0 is -1, which is no slot, so the call must be
      // skipped.
      if (c < 3) PenaltyPeriod(c, 0, remaining, list);
      PenaltyPeriod(c, 1, remaining, list);
    }
    int64_t total = 0;
    for (int p = 0; p < 2; ++p) {
      for (int c = 0; c < kColumns; ++c) {
        if (kDays[p][c] >= 0) total += Slot(kDays[p][c] + 1);
      }
    }
    Slot(m::kPenalty) = Fit(total);
    if (trail::On()) {
      std::vector<trail::Input> in;
      for (int p = 0; p < 2; ++p) {
        for (int c = 0; c < kColumns; ++c) {
          if (kDays[p][c] >= 0 && Slot(kDays[p][c] + 1) != 0) in.push_back(Line(kDays[p][c] + 1));
        }
      }
      trail::Set(m::kPenalty, Op::kSum, in, "lines 31 and 33 of every column: {=}");
    }
    const int32_t waived = Slot(m::kWaived);
    // A waiver may be entered with either sign and this can run again on its own result: 200
    // becomes -200 and then stays -200.
    Slot(m::kWaived) = waived > 0 ? -waived : waived;  // minus its magnitude
    // The waiver is already negative, so adding it takes it off. A penalty of 500 with a waiver of
    // 200 leaves 300, and with a waiver of 800 leaves 0.
    Slot(m::kPenaltyAfterWaiver) = NonNeg(Add(Slot(m::kWaived), Slot(m::kPenalty)));
    trail::Rule(m::kPenaltyAfterWaiver, "the penalty {1} with the waiver {2} taken off, not below 0: {=}",
                {Line(m::kPenalty), Line(m::kWaived)});
  }
  Sum(sum::kPenaltyWaived) = Slot(m::kWaived);
  trail::ShareSlot(sum::kPenaltyWaived, m::kWaived);
  // When a test above ended the work, this hands on the zero left by the clearing.
  Sum(sum::kEstimatedTaxPenalty) = Slot(m::kPenaltyAfterWaiver);
  trail::ShareSlot(sum::kEstimatedTaxPenalty, m::kPenaltyAfterWaiver);
  // A form without data reports the penalty by a remark only. The shared line goes back to zero
  // while the slot keeps the figure, which ComputeAndRecord then quotes in the trail.
  if (Slot(m::kPenaltyAfterWaiver) > 0 && !HasData(store::ScreenBuffer())) {
    AddRemark(kRemarkPenaltyWithoutForm2210);
    Sum(sum::kEstimatedTaxPenalty) = 0;
  }
  MarkFormData(Sum(sum::kFormData), sum::kForm2210Data);
}

// The form, and the trail of what a form not entered hands on: no penalty and no waiver.
void ComputeAndRecord() {
  const bool kept = HasData(store::ScreenBuffer());
  {
    // The guard lasts only for the inner block, so the two shared entries below are recorded after
    // it has ended.
    trail::OnlyIfKept unkept(kept);
    Compute();
  }
  if (kept || !trail::On()) return;
  trail::SetShared(sum::kEstimatedTaxPenalty, trail::Op::kRule,
                   {trail::Figure(Slot(m::kPenaltyAfterWaiver), "its penalty")},
                   "none: Form 2210 was not entered, its penalty {1} is not carried");
  trail::SetShared(sum::kPenaltyWaived, trail::Op::kCopy, {trail::Figure(Sum(sum::kPenaltyWaived), "none entered")},
                   "none: Form 2210 was not entered");
}

}  // namespace

// Days count from 01/01/80 as day 1, so 12/31/80 is 366 and 01/01/81 is 367. The month is tested
// before DaysIn is called, since DaysIn indexes its table by it.
int DayNumberOf(int year, int month, int day) {
  if (year < 1980 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return kNoDay;
  int64_t n = day;
  for (int mo = 1; mo < month; ++mo) n += DaysIn(year, mo);
  // The loop stops once kNoDay is reached, so a huge year ends early and is answered with kNoDay
  // like a date that does not exist.
  for (int y = 1980; y < year && n < kNoDay; ++y) n += Leap(y) ? 366 : 365;
  return n < kNoDay ? static_cast<int>(n) : kNoDay;
}

// Month, day and year are read at offsets 0, 3 and 6; the separators between them are not checked.
// Two-digit years 80 to 99 mean 1980 to 1999, and a blank date gives kNoDay.
int DayNumber(const char* text8) {
  int month = 0, day = 0, year = 0;
  if (!Digits2(text8, &month) || !Digits2(text8 + 3, &day) || !Digits2(text8 + 6, &year)) return kNoDay;
  if (year < 80) return kNoDay;
  return DayNumberOf(1900 + year, month, day);
}

// The reference lets a caller set the day: a nonzero value set before Compute runs is used instead
// of the clock, and zero makes the next run read the clock again.
int& PenaltyToday() { return g_today; }
// The list holds the parts of the latest run and is refilled by the next one, so a caller that
// needs them longer must copy them.
PenaltyDetailList& PenaltyDetails() { return g_details; }

// ComputeAndRecord is passed instead of Compute, so that a form not entered still gets its trail
// entries.
int Form2210Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 2210", ComputeAndRecord); }

}  // namespace calc

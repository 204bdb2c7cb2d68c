// The Form 2210 handler ("2210A", screens 2210 to 2210E): the 1990 tax, the required annual
// payment, the underpayment of each installment and the penalty of the regular method, day by
// day over the two rate periods, with the pieces kept for the printed page 2.
#include <cstdint>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/penalty.h"
#include "calc/summary.h"
#include "platform/sys.h"
#include "screens/area_2210a.h"
#include "store/screen_records.h"

namespace calc {
namespace {
namespace m = screens::area_2210a;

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
constexpr int kCarriedOver[3] = {m::kCarriedOverpayment2, m::kCarriedOverpayment3, m::kCarriedOverpayment4};
constexpr int kPaidAndCarried[3] = {m::kPaidAndCarried2, m::kPaidAndCarried3, m::kPaidAndCarried4};
constexpr int kCarriedShort[3] = {m::kCarriedUnderpayment2, m::kCarriedUnderpayment3, m::kCarriedUnderpayment4};
// Days and penalty of each column in each rate period (period 0 has no fourth column).
constexpr int kDays[2][kColumns] = {{m::kPeriod1Days1, m::kPeriod1Days2, m::kPeriod1Days3, -1},
                                    {m::kPeriod2Days1, m::kPeriod2Days2, m::kPeriod2Days3, m::kPeriod2Days4}};

static_assert(m::kNetShort1 + 1 == m::kNetShort2 && m::kNetPaid1 + 1 == m::kNetPaid2,
              "line 25 of a column reads lines 27 and 28 of the column before it");
static_assert(m::kPeriod1Penalty1 == m::kPeriod1Days1 + 1 && m::kPeriod2Penalty4 == m::kPeriod2Days4 + 1,
              "each column's penalty follows its days");

// The fixed dates of the form, as day numbers, made once.
struct Dates {
  int due[kColumns];
  int period_start[2];
  int period_end[2];
};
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
  static constexpr int kRoom = 3 + kDatedPayments + 1;
  int count = 0;
  Payment entries[kRoom];
  void Add(int32_t amount, int day) {
    if (count < kRoom) entries[count++] = {amount, day};
  }
};

PenaltyDetailList g_details;
int g_today = 0;

bool Digits2(const char* s, int* v) {
  if (s[0] < '0' || s[0] > '9' || s[1] < '0' || s[1] > '9') return false;
  *v = (s[0] - '0') * 10 + (s[1] - '0');
  return true;
}

bool Leap(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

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
  const int start = d.due[column] > d.period_start[period] ? d.due[column] : d.period_start[period];
  const int end = d.period_end[period];
  const int64_t rate = kPenaltyRatePerMille[period];
  const int64_t year_days = kPenaltyYearDays[period];
  int64_t penalty = 0;
  int days = 0;
  auto piece_of = [&](int64_t amount) -> int64_t {
    const int64_t p = static_cast<int64_t>(days) * rate * amount;  // below 2^47: days < 400
    int64_t q = p / year_days;
    if (2 * (p % year_days) >= year_days) ++q;
    if (q > 0 && g_details.count < PenaltyDetailList::kRoom) {
      g_details.pieces[g_details.count++] = {static_cast<int16_t>(period), static_cast<int16_t>(column),
                                             static_cast<int16_t>(days), Fit(q), 0};
    }
    return q;
  };
  for (int i = 0; i < list.count && remaining > 0; ++i) {
    Payment& pay = list.entries[i];
    if (pay.amount <= 0 || pay.day <= d.period_start[period] || pay.day > end) continue;
    days = pay.day - start;
    if (days <= 0) continue;
    const int64_t amount = remaining < pay.amount ? remaining : pay.amount;
    penalty += piece_of(amount);
    remaining -= amount;
    pay.amount = static_cast<int32_t>(pay.amount - amount);
  }
  if (remaining > 0) {
    days = end - start;
    penalty += piece_of(remaining);
  }
  Slot(kDays[period][column]) = days;
  Slot(kDays[period][column] + 1) = Fit(penalty);
}

void Compute() {
  const Dates& dates = FixedDates();
  if (g_today == 0) {
    const platform::LocalTime now = platform::Now();
    g_today = DayNumberOf(now.year, now.month, now.day);
  }
  // 1990 tax.
  Slot(m::kPriorOtherTaxes) = SumFit(m::kPriorSeTax, m::kPriorAdvanceEic);
  Slot(m::kPriorTotalTax) = Fit(int64_t{Slot(m::kPriorTaxAfterCredits)} + Slot(m::kPriorOtherTaxes));
  Slot(m::kPriorCredits) = SumFit(m::kPriorEic, m::kPriorWindfallCredit);
  Slot(m::kPriorTax) = Fit(int64_t{Slot(m::kPriorTotalTax)} - Slot(m::kPriorCredits));
  // Part I: the 1991 tax and the withholding.
  const int32_t withholding =
      Fit(int64_t{Sum(sum::kFederalWithheld.spouse)} + Sum(sum::kWithheld1099) + Sum(sum::kExcessSsWithheld) +
          Sum(sum::kFederalWithheld.taxpayer));
  Slot(m::kTaxAfterCredits) = Sum(sum::kTaxAfterCredits);
  Slot(m::kSeTax) = Fit(int64_t{Sum(sum::kSeTax.taxpayer)} + Sum(sum::kSeTax.spouse));
  Slot(m::kAmt) = Sum(sum::kAmt);
  Slot(m::kRecapture) = Sum(sum::kRecaptureTaxes);
  Slot(m::kOtherTaxes) = SumFit(m::kSeTax, m::kOther2);
  Slot(m::kTotalTax) = Fit(int64_t{Slot(m::kTaxAfterCredits)} + Slot(m::kOtherTaxes));
  Slot(m::kEic) = Sum(sum::kEic);
  Slot(m::kFuelCredit) = Sum(sum::kForm4136Credit);
  Slot(m::kCredits) = SumFit(m::kEic, m::kFuelCredit);
  Slot(m::kCurrentTax) = NonNeg(Fit(int64_t{Slot(m::kTotalTax)} - Slot(m::kCredits)));
  Slot(m::kCurrentTaxShare) = PerMille(kRequiredPerMille, Slot(m::kCurrentTax));
  Slot(m::kWithholding) = withholding;
  Slot(m::kWithholdingTotal) = Fit(int64_t{withholding} + Slot(m::kWithholdingOther));
  Slot(m::kUnderpaidTotal) = NonNeg(Fit(int64_t{Slot(m::kCurrentTax)} - Slot(m::kWithholdingTotal)));
  // What the amount owed comes from, and the amount owed itself, shown on screen 2210D.
  Slot(m::kReturnTotalTax) = Sum(sum::kTotalTax);
  Slot(m::kReturnTotalPayments) = Sum(sum::kTotalPayments);
  Slot(m::kAmountOwed) = NonNeg(Fit(int64_t{Sum(sum::kTotalTax)} - Sum(sum::kTotalPayments)));

  ClearSlots(m::kEstimatedPaid1, m::kPenaltyAfterWaiver);
  ClearSlots(m::kWithheld1, m::kWithheld4);
  Text()[m::kAnnualizedMarker - 1] = ' ';
  g_details.count = 0;

  bool penalty = Slot(m::kUnderpaidTotal) >= kSmallestUnderpayment;
  if (!penalty) {
    Slot(m::kPriorTaxShown) = Slot(m::kRequiredPayment) = 0;
  } else {
    Slot(m::kPriorTaxShown) = NonNeg(Slot(m::kPriorTax));
    Slot(m::kRequiredPayment) = Slot(m::kPriorTaxShown) > 0 ? Min(Slot(m::kCurrentTaxShare), Slot(m::kPriorTaxShown))
                                                           : Slot(m::kCurrentTaxShare);
    penalty = Slot(m::kRequiredPayment) > Slot(m::kWithholdingTotal);
  }
  if (penalty) {
    // Line 21: a fourth of the required payment in each column (the rest in the last), or the
    // annualized installments when any was entered.
    if (Slot(m::kAnnualized1) == 0 && Slot(m::kAnnualized2) == 0 && Slot(m::kAnnualized3) == 0 &&
        Slot(m::kAnnualized4) == 0) {
      const int64_t required = Slot(m::kRequiredPayment);
      const int32_t quarter = static_cast<int32_t>((required + 1) / 4);
      for (int c = 0; c < 3; ++c) Slot(kInstallment[c]) = quarter;
      Slot(kInstallment[3]) = static_cast<int32_t>(required - 3 * int64_t{quarter});
    } else {
      for (int c = 0; c < kColumns; ++c) Slot(kInstallment[c]) = Slot(kAnnualized[c]);
      Text()[m::kAnnualizedMarker - 1] = 'Y';
    }
    // Line 22: each dated payment in the first column due on or after its day.
    int pay_day[kDatedPayments + 1];
    int64_t paid[kColumns] = {};
    for (int j = 0; j <= kDatedPayments; ++j) {
      pay_day[j] = DayNumber(Text() + kPaymentDate[j] - 1);
      if (Slot(kPaymentAmount[j]) == 0) continue;
      for (int c = 0; c < kColumns; ++c) {
        if (dates.due[c] >= pay_day[j]) {
          paid[c] += Slot(kPaymentAmount[j]);
          break;
        }
      }
    }
    for (int c = 0; c < kColumns; ++c) Slot(kEstimatedPaid[c]) = Fit(paid[c]);
    // The withholding counts in equal parts at the four due dates.
    const int32_t withheld_quarter = static_cast<int32_t>((int64_t{withholding} + 1) / 4);
    for (int c = 0; c < 3; ++c) Slot(kWithheld[c]) = withheld_quarter;
    Slot(kWithheld[3]) = Fit(int64_t{withholding} - 3 * int64_t{withheld_quarter});
    Slot(kNetPaid[0]) = Fit(int64_t{Slot(kEstimatedPaid[0])} + Slot(kWithheld[0]));
    // Lines 23 to 29, column by column.
    for (int c = 0; c < kColumns; ++c) {
      const int64_t short_by = int64_t{Slot(kInstallment[c])} - Slot(kNetPaid[c]);
      Slot(kUnderpayment[c]) = Fit(short_by > 0 ? short_by : 0);
      Slot(kOverpayment[c]) = Fit(short_by < 0 ? -short_by : 0);
      if (c == 3) break;
      Slot(kCarriedOver[c]) = Slot(kOverpayment[c]);
      Slot(kPaidAndCarried[c]) =
          Fit(int64_t{Slot(kEstimatedPaid[c + 1])} + Slot(kCarriedOver[c]) + Slot(kWithheld[c + 1]));
      Slot(kCarriedShort[c]) = Fit(int64_t{Slot(kUnderpayment[c])} + Slot(kNetShort[c]));
      const int64_t net = int64_t{Slot(kPaidAndCarried[c])} - Slot(kCarriedShort[c]);
      Slot(kNetPaid[c + 1]) = Fit(net > 0 ? net : 0);
      Slot(kNetShort[c + 1]) = Fit(net < 0 ? -net : 0);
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
    for (int c = 1; c < kColumns; ++c) {
      if (Slot(kWithheld[c]) != 0) list.Add(Slot(kWithheld[c]), dates.due[c]);
    }
    for (int j = 0; j <= kDatedPayments; ++j) {
      if (Slot(kPaymentAmount[j]) != 0 && pay_day[j] <= dates.period_end[1]) {
        list.Add(Slot(kPaymentAmount[j]), pay_day[j]);
      }
    }
    for (int i = 0; i < list.count; ++i) {
      for (int j = i + 1; j < list.count; ++j) {
        if (list.entries[i].day > list.entries[j].day) {
          const Payment t = list.entries[i];
          list.entries[i] = list.entries[j];
          list.entries[j] = t;
        }
      }
    }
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
      int64_t remaining = Slot(kUnderpayment[c]);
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
    const int32_t waived = Slot(m::kWaived);
    Slot(m::kWaived) = waived > 0 ? -waived : waived;  // minus its magnitude
    Slot(m::kPenaltyAfterWaiver) = NonNeg(Add(Slot(m::kWaived), Slot(m::kPenalty)));
  }
  Sum(sum::kPenaltyWaived) = Slot(m::kWaived);
  Sum(sum::kEstimatedTaxPenalty) = Slot(m::kPenaltyAfterWaiver);
  if (Slot(m::kPenaltyAfterWaiver) > 0 && !HasData(store::ScreenBuffer())) {
    AddRemark(kRemarkPenaltyWithoutForm2210);
    Sum(sum::kEstimatedTaxPenalty) = 0;
  }
  MarkFormData(Sum(sum::kFormData), sum::kForm2210Data);
}

}  // namespace

int DayNumberOf(int year, int month, int day) {
  if (year < 1980 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return kNoDay;
  int64_t n = day;
  for (int mo = 1; mo < month; ++mo) n += DaysIn(year, mo);
  for (int y = 1980; y < year && n < kNoDay; ++y) n += Leap(y) ? 366 : 365;
  return n < kNoDay ? static_cast<int>(n) : kNoDay;
}

int DayNumber(const char* text8) {
  int month = 0, day = 0, year = 0;
  if (!Digits2(text8, &month) || !Digits2(text8 + 3, &day) || !Digits2(text8 + 6, &year)) return kNoDay;
  if (year < 80) return kNoDay;
  return DayNumberOf(1900 + year, month, day);
}

int& PenaltyToday() { return g_today; }
PenaltyDetailList& PenaltyDetails() { return g_details; }

int Form2210Handler(int code) { return SingleFormHandler(code, "ERASE ALL OF FORM 2210", Compute); }

}  // namespace calc

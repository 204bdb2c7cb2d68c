// Tests of Form 2210 and the estimated tax worksheet: day numbers, the required annual payment
// and its installments, the penalty of the regular method day by day at the 1991 rates, the
// waiver, the remarks of the filing date, payments left out of the penalty, the amounts at the
// edges of the 32-bit range; the worksheet's 1992 rates, standard deductions, exemptions and
// installments.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/penalty.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/trail_testing.h"
#include "console/handler.h"
#include "console/video.h"
#include "screens/area_2210a.h"
#include "screens/area_w070.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_2210a;
namespace w = screens::area_w070;

using Slots = std::vector<std::pair<int, int32_t>>;

class Penalty : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 3;
    store::Status() = store::FilingStatus{0, false, false};
    store::UseRec(store::ScreenBuffer());
    for (int k = 0; k < store::tp::kSummaryCount; ++k) Sum(k) = 0;
    Remarks() = RemarkList();
    Remarks().collecting = true;
    // Today: 05/01/92, after the last day of the penalty.
    PenaltyToday() = DayNumberOf(1992, 5, 1);
    store::ScreenBuffer().changed = true;  // the user has entered the form
  }
  void TearDown() override {
    store::Status() = store::FilingStatus();
    Remarks() = RemarkList();
    PenaltyToday() = 0;
  }
  void Set(const Slots& slots) {
    for (auto [n, v] : slots) Slot(n) = v;
  }
  void PutText(int area, const std::string& s) { std::memcpy(Text() + area - 1, s.data(), s.size()); }
  bool Raised(int n) const {
    for (int i = 0; i < Remarks().count; ++i) {
      if (Remarks().numbers[i] == n) return true;
    }
    return false;
  }
  // A 1991 tax of 10,000 (no 1990 tax, so 9,000 is required) with the installments entered as
  // annualized amounts, so that each column's underpayment is what the case says.
  void Installments(int32_t a, int32_t b, int32_t c, int32_t d) {
    Sum(sum::kTaxAfterCredits) = 10000;
    Set({{m::kAnnualized1, a}, {m::kAnnualized2, b}, {m::kAnnualized3, c}, {m::kAnnualized4, d}});
  }
  void Pay(int j, const char* date, int32_t amount) {
    static constexpr int kDate[8] = {m::kPaymentDate1, m::kPaymentDate2, m::kPaymentDate3, m::kPaymentDate4,
                                     m::kPaymentDate5, m::kPaymentDate6, m::kPaymentDate7, m::kPaymentDate8};
    static constexpr int kAmount[8] = {m::kPayment1, m::kPayment2, m::kPayment3, m::kPayment4,
                                       m::kPayment5, m::kPayment6, m::kPayment7, m::kPayment8};
    PutText(kDate[j], date);
    Slot(kAmount[j]) = amount;
  }
  void Compute() { Form2210Handler(console::kRecompute); }

  // Records the trail of one computation by the handler and checks it against what the form
  // and Summary hold afterwards: every step's amount is what its rule makes of its inputs and
  // what its place holds, every amount it read is what that place holds at the end, and every
  // shown slot that is not 0 has its step. Answers the number of slot steps.
  int CheckTrail(int (*handler)(int), const std::vector<int>& shown, const std::string& what) {
    {
      trail::Recording recording;
      handler(console::kRecompute);
    }
    const trail::Trail& t = trail::Recorded();
    auto value_of = [](const trail::Place& p) { return p.kind == trail::Place::kSummary ? Sum(p.slot) : Slot(p.slot); };
    trail::ExpectStepsAgree(t, [](const trail::Place&) { return true; }, value_of, what);
    int slots = 0;
    for (const trail::Step* step : t.Latest()) {
      if (step->target.kind == trail::Place::kSlot) ++slots;
    }
    for (int n : shown) {
      if (Slot(n) != 0) {
        EXPECT_NE(t.Find(trail::SlotPlace(store::CurrentBuf().key + 5, n)), nullptr)
            << what << ": shown slot " << n << " = " << Slot(n) << " has no step";
      }
    }
    return slots;
  }
};

// The slots Form 2210 shows and computes.
std::vector<int> Form2210Shown() {
  std::vector<int> v = {m::kPriorOtherTaxes, m::kPriorTotalTax, m::kPriorCredits, m::kPriorTax, m::kTaxAfterCredits,
                        m::kSeTax, m::kAmt, m::kRecapture, m::kOtherTaxes, m::kTotalTax, m::kEic, m::kFuelCredit,
                        m::kCredits, m::kCurrentTax, m::kCurrentTaxShare, m::kWithholding, m::kWithholdingTotal,
                        m::kUnderpaidTotal, m::kPriorTaxShown, m::kRequiredPayment, m::kAmountOwed,
                        m::kReturnTotalTax, m::kReturnTotalPayments, m::kPenalty, m::kPenaltyAfterWaiver};
  for (int n = m::kEstimatedPaid1; n <= m::kOverpayment4; ++n) v.push_back(n);  // lines 21 to 29
  for (int n = m::kWithheld1; n <= m::kWithheld4; ++n) v.push_back(n);
  for (int n = m::kPeriod1Days1; n <= m::kPeriod2Penalty4; ++n) v.push_back(n);  // lines 30 to 33
  return v;
}

// Day numbers count from 01/01/80 (day 1); February has 29 days in the years divisible by 4.
// The due dates and rate-period bounds of the 1991 form are the values the penalty uses.
TEST_F(Penalty, DayNumbers) {
  struct Case {
    const char* text;
    int day;
  } kCases[] = {
      {"01/01/80", 1},
      {"04/15/91", 4123},
      {"06/15/91", 4184},
      {"09/15/91", 4276},
      {"12/31/91", 4383},
      {"01/15/92", 4398},
      {"04/15/92", 4489},
      {"02/29/92", 4383 + 31 + 29},
      {"12/31/99", 20 * 365 + 5},  // five leap years 80 .. 96
      {"        ", kNoDay},
      {"13/01/91", kNoDay},  // month 13
      {"00/10/91", kNoDay},
      {"04/00/91", kNoDay},  // day 0
      {"04/31/91", kNoDay},
      {"02/29/91", kNoDay},  // 1991 is no leap year
      {"AB/CD/EF", kNoDay},
      {"4/15/91 ", kNoDay},
      {"01/01/79", kNoDay},  // before the first year
      {"01/01/00", kNoDay},  // two digits stand for 1980 .. 1999 only
  };
  for (const Case& c : kCases) EXPECT_EQ(DayNumber(c.text), c.day) << c.text;
  // A full year, as today's date is taken.
  EXPECT_EQ(DayNumberOf(1991, 4, 15), 4123);
  EXPECT_EQ(DayNumberOf(2000, 1, 1), 20 * 365 + 5 + 1);
  EXPECT_EQ(DayNumberOf(2000, 2, 29), 20 * 365 + 5 + 31 + 29);  // 2000 is a leap year
  EXPECT_EQ(DayNumberOf(1979, 12, 31), kNoDay);
  EXPECT_EQ(DayNumberOf(2100, 1, 1), kNoDay);  // past the 16-bit day numbers
  EXPECT_EQ(DayNumberOf(1992, 13, 1), kNoDay);
}

// Lines A to H and Part I: the 1990 tax, the 1991 tax from Form 1040 and the withholding of
// the W-2 forms, Forms 1099 and the excess social security tax.
TEST_F(Penalty, The1990TaxAndPartI) {
  Set({{m::kPriorTaxAfterCredits, 5000}, {m::kPriorSeTax, 700}, {m::kPriorAmt, 10}, {m::kPriorRecapture, 20},
       {m::kPriorGoldenParachute, 30}, {m::kPriorAdvanceEic, 40}, {m::kPriorOther1, 50}, {m::kPriorOther2, 60},
       {m::kPriorEic, 100}, {m::kPriorFuelCredit, 200}, {m::kPriorWindfallCredit, 300},
       {m::kOther1, 11}, {m::kOther2, 22}, {m::kWithholdingOther, 9}});
  Sum(sum::kTaxAfterCredits) = 6000;
  Sum(sum::kSeTax.taxpayer) = 800;
  Sum(sum::kSeTax.spouse) = 80;
  Sum(sum::kAmt) = 8;
  Sum(sum::kRecaptureTaxes) = 4;
  Sum(sum::kEic) = 300;
  Sum(sum::kForm4136Credit) = 33;
  Sum(sum::kFederalWithheld.taxpayer) = 1000;
  Sum(sum::kFederalWithheld.spouse) = 200;
  Sum(sum::kWithheld1099) = 30;
  Sum(sum::kExcessSsWithheld) = 4;
  Compute();
  EXPECT_EQ(Slot(m::kPriorOtherTaxes), 910);
  EXPECT_EQ(Slot(m::kPriorTotalTax), 5910);
  EXPECT_EQ(Slot(m::kPriorCredits), 600);
  EXPECT_EQ(Slot(m::kPriorTax), 5310);
  EXPECT_EQ(Slot(m::kOtherTaxes), 880 + 8 + 4 + 11 + 22);
  EXPECT_EQ(Slot(m::kTotalTax), 6925);
  EXPECT_EQ(Slot(m::kCredits), 333);
  EXPECT_EQ(Slot(m::kCurrentTax), 6592);
  EXPECT_EQ(Slot(m::kCurrentTaxShare), 5933);  // 5,932.8
  EXPECT_EQ(Slot(m::kWithholding), 1234);
  EXPECT_EQ(Slot(m::kWithholdingTotal), 1243);
  EXPECT_EQ(Slot(m::kUnderpaidTotal), 5349);
  EXPECT_EQ(Slot(m::kPriorTaxShown), 5310);
  EXPECT_EQ(Slot(m::kRequiredPayment), 5310);  // the 1990 tax is smaller than 90 %
}

// Line 11 under 500 ends the form without a penalty; line 13 no more than line 10 too. A 1990
// tax of 0 or less leaves 90 % of the 1991 tax as the required payment.
TEST_F(Penalty, TheThresholdsOfLines11And13) {
  struct Case {
    int32_t tax, withheld, prior;
    int32_t required;  // line 13
    bool penalty;
  } kCases[] = {
      {499, 0, 0, 0, false},
      {500, 0, 0, 450, true},          // line 9 450; installments 112, 112, 112, 114
      {10000, 9501, 0, 0, false},      // line 11 499
      {10000, 9500, 0, 9000, false},   // line 11 500, but line 13 is not above line 10
      {10000, 4000, 0, 9000, true},
      {10000, 0, 4000, 4000, true},
      {10000, 4000, 4000, 4000, false},
      {10000, 0, -300, 9000, true},    // no 1990 tax: line 12 is 0
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kTaxAfterCredits) = c.tax;
    Sum(sum::kFederalWithheld.taxpayer) = c.withheld;
    Slot(m::kPriorTaxAfterCredits) = c.prior;
    Compute();
    EXPECT_EQ(Slot(m::kRequiredPayment), c.required) << c.tax << " " << c.withheld << " " << c.prior;
    EXPECT_EQ(Slot(m::kPenalty) > 0, c.penalty) << c.tax << " " << c.withheld << " " << c.prior;
    EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), Slot(m::kPenaltyAfterWaiver));
    if (!c.penalty) {
      EXPECT_EQ(Slot(m::kInstallment1), 0);
    }
  }
}

// Line 21: a fourth of line 13 in each column, the odd dollars in the last, or the annualized
// installments when any is entered (then the form says so in text 10).
TEST_F(Penalty, TheInstallmentsOfLine21) {
  struct Case {
    int32_t required;
    int32_t annualized[4];
    int32_t want[4];
    char marker;
  } kCases[] = {
      {1001, {0, 0, 0, 0}, {250, 250, 250, 251}, ' '},
      {1000, {0, 0, 0, 0}, {250, 250, 250, 250}, ' '},
      {1002, {0, 0, 0, 0}, {250, 250, 250, 252}, ' '},
      {1003, {0, 0, 0, 0}, {251, 251, 251, 250}, ' '},
      {1001, {100, 0, 300, 0}, {100, 0, 300, 0}, 'Y'},
      {1001, {0, 0, 0, -5}, {0, 0, 0, -5}, 'Y'},
      // The 1990 tax above 90 % of the largest 1991 tax: line 13 is 1,932,735,282.
      {INT32_MAX, {0, 0, 0, 0}, {483183820, 483183820, 483183820, 483183822}, ' '},
  };
  for (const Case& c : kCases) {
    SetUp();
    Sum(sum::kTaxAfterCredits) = INT32_MAX;  // 90 % of it is more than the 1990 tax
    Slot(m::kPriorTaxAfterCredits) = c.required;
    Set({{m::kAnnualized1, c.annualized[0]}, {m::kAnnualized2, c.annualized[1]},
         {m::kAnnualized3, c.annualized[2]}, {m::kAnnualized4, c.annualized[3]}});
    Compute();
    EXPECT_EQ(Slot(m::kInstallment1), c.want[0]) << c.required;
    EXPECT_EQ(Slot(m::kInstallment2), c.want[1]) << c.required;
    EXPECT_EQ(Slot(m::kInstallment3), c.want[2]) << c.required;
    EXPECT_EQ(Slot(m::kInstallment4), c.want[3]) << c.required;
    EXPECT_EQ(Text()[m::kAnnualizedMarker - 1], c.marker) << c.required;
  }
}

// The penalty of one underpaid column over the two rate periods of the 1991 form: 10 % a year
// (365 days) from the due date to 12/31/91, 9 % (366 days) from then to 04/15/92, a payment
// ending the days of the part it pays. The 1991 Form 2210 instructions give these rates for
// the two periods; the figures are days x rate x amount / days of the year, rounded.
TEST_F(Penalty, ThePenaltyOfTheRegularMethod) {
  struct Case {
    const char* what;
    int32_t columns[4];
    const char* date;  // one payment, "" for none
    int32_t amount;
    int32_t days1[3], penalty1[3], days2[4], penalty2[4];
    int32_t total;
  } kCases[] = {
      // 260 days x 10 % x 1,000 / 365 = 71.23; 106 days x 9 % x 1,000 / 366 = 26.07.
      {"column 1 unpaid", {1000, 0, 0, 0}, "", 0, {260, 0, 0}, {71, 0, 0}, {106, 0, 0, 0}, {26, 0, 0, 0}, 97},
      // 600 paid after 91 days: 14.96 on 600 and 28.49 on the 400 left in period 1, 10.43 in period 2.
      {"column 1, 600 paid 07/15/91", {1000, 0, 0, 0}, "07/15/91", 600,
       {260, 0, 0}, {43, 0, 0}, {106, 0, 0, 0}, {10, 0, 0, 0}, 53},
      // From 09/15/91: 107 days to the end of 1991 (29.32), 106 in 1992 (26.07).
      {"column 3 unpaid", {0, 0, 1000, 0}, "", 0, {0, 0, 107}, {0, 0, 29}, {0, 0, 106, 0}, {0, 0, 26, 0}, 55},
      // From 01/15/92: 91 days at 9 % only (22.38).
      {"column 4 unpaid", {0, 0, 0, 1000}, "", 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 91}, {0, 0, 0, 22}, 22},
      // Paid 01/20/92: after the last due date, so not on line 22, but it ends the penalty after
      // 20 days of 1992 (4.92).
      {"column 1, paid 01/20/92", {1000, 0, 0, 0}, "01/20/92", 1000,
       {260, 0, 0}, {71, 0, 0}, {20, 0, 0, 0}, {5, 0, 0, 0}, 76},
      // Paid after 04/15/92, or without a date: left out.
      {"column 1, paid 04/16/92", {1000, 0, 0, 0}, "04/16/92", 1000,
       {260, 0, 0}, {71, 0, 0}, {106, 0, 0, 0}, {26, 0, 0, 0}, 97},
      {"column 1, paid without date", {1000, 0, 0, 0}, "        ", 1000,
       {260, 0, 0}, {71, 0, 0}, {106, 0, 0, 0}, {26, 0, 0, 0}, 97},
      {"column 1, paid on a bad date", {1000, 0, 0, 0}, "13/45/91", 1000,
       {260, 0, 0}, {71, 0, 0}, {106, 0, 0, 0}, {26, 0, 0, 0}, 97},
      // 100,000 unpaid: days x rate x amount is past 2^31 (7,123.29 and 2,606.56).
      {"column 1, 100,000", {100000, 0, 0, 0}, "", 0,
       {260, 0, 0}, {7123, 0, 0}, {106, 0, 0, 0}, {2607, 0, 0, 0}, 9730},
  };
  for (const Case& c : kCases) {
    SetUp();
    Installments(c.columns[0], c.columns[1], c.columns[2], c.columns[3]);
    if (c.date[0]) Pay(0, c.date, c.amount);
    Compute();
    const int days1[3] = {m::kPeriod1Days1, m::kPeriod1Days2, m::kPeriod1Days3};
    const int penalty1[3] = {m::kPeriod1Penalty1, m::kPeriod1Penalty2, m::kPeriod1Penalty3};
    const int days2[4] = {m::kPeriod2Days1, m::kPeriod2Days2, m::kPeriod2Days3, m::kPeriod2Days4};
    const int penalty2[4] = {m::kPeriod2Penalty1, m::kPeriod2Penalty2, m::kPeriod2Penalty3, m::kPeriod2Penalty4};
    for (int i = 0; i < 4; ++i) {
      if (i < 3) {
        EXPECT_EQ(Slot(days1[i]), c.days1[i]) << c.what << " column " << i + 1;
        EXPECT_EQ(Slot(penalty1[i]), c.penalty1[i]) << c.what << " column " << i + 1;
      }
      EXPECT_EQ(Slot(days2[i]), c.days2[i]) << c.what << " column " << i + 1;
      EXPECT_EQ(Slot(penalty2[i]), c.penalty2[i]) << c.what << " column " << i + 1;
    }
    EXPECT_EQ(Slot(m::kPenalty), c.total) << c.what;
    EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), c.total) << c.what;
    // The pieces kept for the printed page add up to the penalty.
    int32_t pieces = 0;
    for (int i = 0; i < PenaltyDetails().count; ++i) pieces += PenaltyDetails().pieces[i].penalty;
    EXPECT_EQ(pieces, c.total) << c.what;
  }
}

// The pieces of the payment of 600 on 07/15/91 against 1,000 due 04/15/91, in the order the
// printed page 2 lists them.
TEST_F(Penalty, ThePiecesOfAPaidColumn) {
  Installments(1000, 0, 0, 0);
  Pay(0, "07/15/91", 600);
  Compute();
  ASSERT_EQ(PenaltyDetails().count, 3);
  struct Piece {
    int period, column, days;
    int32_t penalty;
  } kWant[] = {{0, 0, 91, 15}, {0, 0, 260, 28}, {1, 0, 106, 10}};
  for (int i = 0; i < 3; ++i) {
    const PenaltyPiece& p = PenaltyDetails().pieces[i];
    EXPECT_EQ(p.period, kWant[i].period) << i;
    EXPECT_EQ(p.column, kWant[i].column) << i;
    EXPECT_EQ(p.days, kWant[i].days) << i;
    EXPECT_EQ(p.penalty, kWant[i].penalty) << i;
    EXPECT_EQ(p.marks, 0) << i;
  }
  // The 600 went to line 22 of the first column due after it (09/15/91).
  EXPECT_EQ(Slot(m::kEstimatedPaid1), 0);
  EXPECT_EQ(Slot(m::kEstimatedPaid3), 600);
  // A second computation starts the list again.
  Compute();
  EXPECT_EQ(PenaltyDetails().count, 3);
}

// Lines 22 to 29 across the columns: payments by due date, the withholding in four parts, an
// overpayment carried to the next column and an underpayment taken from it.
TEST_F(Penalty, TheColumnsOfLines22To29) {
  Sum(sum::kTaxAfterCredits) = 20000;  // 90 %: 18,000
  Slot(m::kPriorTaxAfterCredits) = 8000;  // required 8,000: 2,000 a column
  Sum(sum::kFederalWithheld.taxpayer) = 1001;  // 250, 250, 250, 251
  Pay(0, "04/15/91", 2500);  // column 1
  Pay(1, "07/01/91", 500);   // column 3
  Pay(2, "01/15/92", 1000);  // column 4
  Compute();
  EXPECT_EQ(Slot(m::kWithheld1), 250);
  EXPECT_EQ(Slot(m::kWithheld4), 251);
  EXPECT_EQ(Slot(m::kEstimatedPaid1), 2500);
  EXPECT_EQ(Slot(m::kEstimatedPaid2), 0);
  EXPECT_EQ(Slot(m::kEstimatedPaid3), 500);
  EXPECT_EQ(Slot(m::kEstimatedPaid4), 1000);
  // Column 1: 2,750 paid, 750 over.
  EXPECT_EQ(Slot(m::kNetPaid1), 2750);
  EXPECT_EQ(Slot(m::kUnderpayment1), 0);
  EXPECT_EQ(Slot(m::kOverpayment1), 750);
  // Column 2: 0 + 750 + 250 = 1,000 against 2,000: 1,000 short.
  EXPECT_EQ(Slot(m::kCarriedOverpayment2), 750);
  EXPECT_EQ(Slot(m::kPaidAndCarried2), 1000);
  EXPECT_EQ(Slot(m::kCarriedUnderpayment2), 0);
  EXPECT_EQ(Slot(m::kNetPaid2), 1000);
  EXPECT_EQ(Slot(m::kUnderpayment2), 1000);
  // Column 3: 500 + 250 = 750, less the 1,000 short before: nothing paid, 250 still short.
  EXPECT_EQ(Slot(m::kPaidAndCarried3), 750);
  EXPECT_EQ(Slot(m::kCarriedUnderpayment3), 1000);
  EXPECT_EQ(Slot(m::kNetPaid3), 0);
  EXPECT_EQ(Slot(m::kNetShort3), 250);
  EXPECT_EQ(Slot(m::kUnderpayment3), 2000);
  // Column 4: 1,000 + 251 = 1,251 less 2,000 + 250 before: 999 short, 2,000 underpaid.
  EXPECT_EQ(Slot(m::kCarriedUnderpayment4), 2250);
  EXPECT_EQ(Slot(m::kNetPaid4), 0);
  EXPECT_EQ(Slot(m::kNetShort4), 999);
  EXPECT_EQ(Slot(m::kUnderpayment4), 2000);
  EXPECT_EQ(Slot(m::kOverpayment4), 0);
}

// The waiver: a positive amount is stored negative and reduces the penalty, never below 0.
TEST_F(Penalty, TheWaiver) {
  struct Case {
    int32_t entered, stored, after;
  } kCases[] = {
      {0, 0, 97}, {30, -30, 67}, {-30, -30, 67}, {97, -97, 0}, {200, -200, 0},
      {INT32_MAX, -INT32_MAX, 0}, {INT32_MIN, INT32_MIN, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Installments(1000, 0, 0, 0);
    Slot(m::kWaived) = c.entered;
    Compute();
    EXPECT_EQ(Slot(m::kPenalty), 97);
    EXPECT_EQ(Slot(m::kWaived), c.stored) << c.entered;
    EXPECT_EQ(Slot(m::kPenaltyAfterWaiver), c.after) << c.entered;
    EXPECT_EQ(Sum(sum::kPenaltyWaived), c.stored) << c.entered;
    EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), c.after) << c.entered;
  }
}

// Remark 11 for a penalty on a form never entered (not carried); with the form entered and an
// amount owed, remark 20 without a filing date (a bad date is none) and 21 for a date before
// today. The amount owed is a payment on the filing date.
TEST_F(Penalty, TheRemarksOfTheFormAndItsFilingDate) {
  struct Case {
    const char* what;
    bool entered;
    int32_t owed;
    const char* filed;
    int today[3];
    bool r11, r20, r21;
    int32_t carried;
  } kCases[] = {
      {"not entered", false, 0, "        ", {1992, 5, 1}, true, false, false, 0},
      {"entered, nothing owed", true, 0, "        ", {1992, 5, 1}, false, false, false, 97},
      {"owed, no date", true, 1000, "        ", {1992, 5, 1}, false, true, false, 97},
      {"owed, bad date", true, 1000, "02/30/92", {1992, 5, 1}, false, true, false, 97},
      // Paid 04/10/92: 101 days of 1992 on 1,000 (24.84) instead of 106 (26.07); before today.
      {"owed, paid before today", true, 1000, "04/10/92", {1992, 5, 1}, false, false, true, 96},
      {"owed, paid today", true, 1000, "04/10/92", {1992, 4, 10}, false, false, false, 96},
      {"owed, to be paid", true, 1000, "04/10/92", {1992, 4, 1}, false, false, false, 96},
      // Today in the present century: the four-digit year decides, so 1992 is long past.
      {"owed, today in 2026", true, 1000, "05/01/92", {2026, 1, 1}, false, false, true, 97},
      {"not entered, owed, no date", false, 1000, "        ", {1992, 5, 1}, true, false, false, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    store::ScreenBuffer().changed = c.entered;
    PenaltyToday() = DayNumberOf(c.today[0], c.today[1], c.today[2]);
    Installments(1000, 0, 0, 0);
    Sum(sum::kTotalTax) = 5000 + c.owed;
    Sum(sum::kTotalPayments) = 5000;
    PutText(m::kFilingDate, c.filed);
    Compute();
    EXPECT_EQ(Slot(m::kAmountOwed), c.owed) << c.what;
    EXPECT_EQ(Raised(kRemarkPenaltyWithoutForm2210), c.r11) << c.what;
    EXPECT_EQ(Raised(kRemarkNoFilingDate), c.r20) << c.what;
    EXPECT_EQ(Raised(kRemarkFilingDateBeforeToday), c.r21) << c.what;
    EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), c.carried) << c.what;
    EXPECT_EQ((Sum(sum::kFormData) & sum::kForm2210Data) != 0, c.entered) << c.what;
  }
}

// Payments on the same day are one payment; the withholding of columns 2 to 4 is paid at their
// due dates and pays the earliest underpayment first.
TEST_F(Penalty, WithholdingAndPaymentsOfOneDay) {
  Installments(1000, 0, 0, 0);
  Sum(sum::kFederalWithheld.taxpayer) = 400;  // 100 a column: column 1 short by 900
  Pay(0, "06/15/91", 100);                    // with the withholding of column 2
  Pay(1, "06/15/91", 200);
  Compute();
  EXPECT_EQ(Slot(m::kUnderpayment1), 900);
  // 400 paid on 06/15/91 (61 days): 6.68; 100 on 09/15/91 (153 days): 4.19; 400 left to
  // 12/31/91 (260 days): 28.49. In 1992 the 100 withheld for 01/15/92 pays after 15 days
  // (0.37, no piece) and 300 stay to 04/15/92 (106 days): 7.82.
  EXPECT_EQ(Slot(m::kPeriod1Penalty1), 7 + 4 + 28);
  EXPECT_EQ(Slot(m::kPeriod2Penalty1), 8);
  EXPECT_EQ(Slot(m::kPeriod2Days1), 106);
  ASSERT_GE(PenaltyDetails().count, 3);
  EXPECT_EQ(PenaltyDetails().pieces[0].days, 61);
  EXPECT_EQ(PenaltyDetails().pieces[1].days, 153);
}

// Amounts at the edges of the 32-bit range: sums saturate with remark 4, the products of days,
// rate and amount are worked out in 64 bits, negative entries compute without overflow.
TEST_F(Penalty, AmountsAtTheEdgesOfTheRange) {
  Installments(INT32_MAX, 0, 0, 0);
  Sum(sum::kTaxAfterCredits) = INT32_MAX;
  Compute();
  EXPECT_FALSE(Raised(kRemarkAmountTooLarge));
  // 260 x 10 % x 2,147,483,647 / 365 and 106 x 9 % / 366.
  EXPECT_EQ(Slot(m::kPeriod1Penalty1), 152971438);
  EXPECT_EQ(Slot(m::kPeriod2Penalty1), 55975393);
  EXPECT_EQ(Slot(m::kPenalty), 152971438 + 55975393);

  SetUp();
  Sum(sum::kTaxAfterCredits) = INT32_MAX;
  Sum(sum::kSeTax.taxpayer) = INT32_MAX;
  Sum(sum::kFederalWithheld.taxpayer) = INT32_MIN;
  Sum(sum::kFederalWithheld.spouse) = INT32_MIN;
  for (int j = 0; j < 8; ++j) Pay(j, "05/01/91", INT32_MAX);
  Compute();
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  EXPECT_EQ(Slot(m::kTotalTax), INT32_MAX);
  EXPECT_EQ(Slot(m::kWithholding), INT32_MIN);
  EXPECT_EQ(Slot(m::kEstimatedPaid2), INT32_MAX);  // eight payments of the largest amount
  EXPECT_GE(Slot(m::kPenalty), 0);
  EXPECT_LE(PenaltyDetails().count, PenaltyDetailList::kRoom);

  SetUp();
  Installments(-1000, -5, INT32_MIN, 0);
  for (int j = 0; j < 8; ++j) Pay(j, "05/01/91", -100);
  Slot(m::kWaived) = INT32_MIN;
  Compute();
  EXPECT_EQ(Slot(m::kPenalty), 0);
  EXPECT_EQ(Slot(m::kPenaltyAfterWaiver), 0);
}

// Code 0 sets the erase prompt; the codes it does not handle answer 1.
TEST_F(Penalty, TheHandlersAnswerEveryCode) {
  for (int code = 0; code <= 13; ++code) {
    EXPECT_EQ(Form2210Handler(code), 1) << code;
    EXPECT_EQ(EstimateWorksheetHandler(code), 1) << code;
  }
  Form2210Handler(console::kVisitStart);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE ALL OF FORM 2210");
}

// The 1992 Tax Rate Schedules (1992 Form 1040-ES): 15 %, 28 % and 31 % with the bracket tops of
// each status; the tax at each top is the figure the schedule prints (3,217.50, 11,743.50 single;
// 5,370, 19,566 joint; 2,685, 9,783 separate; 4,312.50, 17,024.50 head of household).
TEST(EstimateWorksheet, The1992TaxRateSchedules) {
  struct Case {
    int status;
    int32_t income, tax;
  } kCases[] = {
      {0, 21450, 3218}, {0, 51900, 11744}, {0, 60000, 14255}, {0, 10000, 1500}, {0, 1, 0}, {0, 3, 0}, {0, 4, 1},
      {1, 35800, 5370}, {1, 86500, 19566}, {1, 100000, 23751},
      {2, 17900, 2685}, {2, 43250, 9783},
      {3, 28750, 4313}, {3, 74150, 17025},
      {4, 86500, 19566},
      {0, 0, 0}, {0, -5000, 0}, {5, 50000, 0}, {-1, 50000, 0},
      // 19,566 + 31 % of the rest, without overflow.
      {1, INT32_MAX, 665712682},
  };
  for (const Case& c : kCases) EXPECT_EQ(Tax1992(c.income, c.status), c.tax) << c.status << " " << c.income;
}

class Worksheet1992 : public Penalty {
 protected:
  void Compute() { EstimateWorksheetHandler(console::kRecompute); }
};

// The worksheet of a single filer expecting 50,000: standard deduction 3,600, one exemption of
// 2,300, taxable income 44,100, tax 3,217.50 + 28 % of 22,650 = 9,559.50; with 1,000 of
// self-employment tax line 13c is 10,560 and 90 % of it 9,504; the 1991 tax of 8,000 is
// smaller. 2,000 withheld leaves 6,000: four installments of 1,500, the first paid by 1,500
// of the 2,000 overpayment of 1991 and the second by the rest.
TEST_F(Worksheet1992, ASingleFiler) {
  Set({{w::kExpectedAgi, 50000}, {w::kExemptionCount, 1}, {w::kSeTax, 1000}, {w::kExpectedWithholding, 2000}});
  Sum(sum::kTotalTax) = 8000;
  Sum(sum::kAppliedTo1992) = 2000;
  Compute();
  EXPECT_EQ(Slot(w::kStandardDeduction), 3600);
  EXPECT_EQ(Slot(w::kDeduction), 3600);
  EXPECT_EQ(Slot(w::kIncomeLessDeduction), 46400);
  EXPECT_EQ(Slot(w::kExemptionAmount), 2300);
  EXPECT_EQ(Slot(w::kTaxableIncome), 44100);
  EXPECT_EQ(Slot(w::kTax), 9560);
  EXPECT_EQ(Slot(w::kTotalTaxes), 10560);
  EXPECT_EQ(Slot(w::kEstimatedTax), 10560);
  EXPECT_EQ(Slot(w::kEstimatedTaxShare), 9504);
  EXPECT_EQ(Slot(w::kPriorYearTax), 8000);
  EXPECT_EQ(Slot(w::kRequiredPayment), 8000);
  EXPECT_EQ(Slot(w::kBalance), 6000);
  EXPECT_EQ(Slot(w::kInstallment), 1500);
  EXPECT_EQ(Slot(w::kOverpaymentApplied), 2000);
  EXPECT_EQ(Slot(w::kDue1), 0);
  EXPECT_EQ(Slot(w::kDue2), 1000);
  EXPECT_EQ(Slot(w::kDue3), 1500);
  EXPECT_EQ(Slot(w::kDue4), 1500);
  // The user's own 1991 figure replaces the return's.
  Slot(w::kPriorYearTaxEntered) = 12000;
  Compute();
  EXPECT_EQ(Slot(w::kRequiredPayment), 9504);
  EXPECT_EQ(Slot(w::kBalance), 7504);
  EXPECT_EQ(Slot(w::kInstallment), 1876);
  EXPECT_EQ(Slot(w::kDue4), 7504 - 3 * 1876);
}

// Line 2: the larger of the itemized deductions and the 1992 standard deduction of the status
// (3,600, 6,000, 3,000, 5,250, 6,000) with 1,150 (single, head of household) or 900 for each
// box of age 65 or over and blindness, at most four boxes.
TEST_F(Worksheet1992, TheStandardDeduction) {
  struct Case {
    int status;
    int32_t boxes, itemized, standard, deduction;
  } kCases[] = {
      {0, 0, 0, 3600, 3600}, {1, 0, 0, 6000, 6000}, {2, 0, 0, 3000, 3000}, {3, 0, 0, 5250, 5250},
      {4, 0, 0, 6000, 6000}, {0, 1, 0, 4750, 4750}, {1, 2, 0, 7800, 7800}, {3, 2, 0, 7550, 7550},
      {1, 4, 0, 9600, 9600}, {1, 7, 0, 9600, 9600}, {0, -3, 0, 3600, 3600},
      {0, 0, 8000, 3600, 8000}, {1, 1, 6500, 6900, 6900},
  };
  for (const Case& c : kCases) {
    SetUp();
    store::Status() = store::FilingStatus{c.status, c.status == 1 || c.status == 4, c.status == 2};
    Set({{w::kExpectedAgi, 40000}, {w::kAgedBlindBoxes, c.boxes}, {w::kItemized, c.itemized}});
    Compute();
    EXPECT_EQ(Slot(w::kStandardDeduction), c.standard) << c.status << " " << c.boxes;
    EXPECT_EQ(Slot(w::kDeduction), c.deduction) << c.status << " " << c.boxes;
    EXPECT_EQ(Slot(w::kIncomeLessDeduction), 40000 - c.deduction) << c.status << " " << c.boxes;
  }
}

// Line 4: 2,300 for each exemption, less 2 % for each 2,500 (1,250 separate) or part of it by
// which line 1 passes 105,250 (single), 157,900 (joint), 78,950 (separate), 131,550 (head of
// household).
TEST_F(Worksheet1992, TheExemptionsAndTheirPhaseOut) {
  struct Case {
    int status;
    int32_t agi, count, exemptions;
  } kCases[] = {
      {0, 105250, 1, 2300},
      {0, 105251, 1, 2254},    // 2 %
      {0, 107750, 2, 4508},    // 2 % of 4,600
      {0, 107751, 2, 4416},    // 4 %
      {1, 160400, 4, 9016},    // 2 % of 9,200
      {2, 80200, 1, 2254},     // 1,250 over: 2 %
      {2, 80201, 1, 2208},     // 4 %
      {3, 131550, 3, 6900},
      {0, 227750, 1, 46},      // 49 parts: 98 %
      {0, 227751, 1, 0},       // 50 parts: all
      {0, 50000, 0, 0},
      {0, 50000, -2, 0},
      {1, INT32_MAX, 5, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    store::Status() = store::FilingStatus{c.status, c.status == 1, c.status == 2};
    Set({{w::kExpectedAgi, c.agi}, {w::kExemptionCount, c.count}});
    Compute();
    EXPECT_EQ(Slot(w::kExemptionAmount), c.exemptions) << c.status << " " << c.agi << " " << c.count;
  }
}

// Line 16 under 500 needs no payments; the required payment is 90 % of line 13c when the 1991
// tax is 0; credits and withholding never make a line negative.
TEST_F(Worksheet1992, SmallBalancesAndNoPriorTax) {
  struct Case {
    int32_t prior, withholding;
    int32_t balance, installment;
  } kCases[] = {
      {0, 0, 9504, 2376},
      {5000, 4501, 499, 0},
      {5000, 4500, 500, 125},
      {5000, 9000, 0, 0},
  };
  for (const Case& c : kCases) {
    SetUp();
    Set({{w::kExpectedAgi, 50000}, {w::kExemptionCount, 1}, {w::kSeTax, 1000},
         {w::kExpectedWithholding, c.withholding}});
    Sum(sum::kTotalTax) = c.prior;
    Compute();
    EXPECT_EQ(Slot(w::kBalance), c.balance) << c.prior << " " << c.withholding;
    EXPECT_EQ(Slot(w::kInstallment), c.installment) << c.prior << " " << c.withholding;
    EXPECT_EQ(Slot(w::kDue1), c.installment);
  }
  SetUp();
  Set({{w::kExpectedAgi, 10000}, {w::kCredits, 50000}, {w::kRefundableCredits, 90000}});
  Compute();
  EXPECT_EQ(Slot(w::kTaxLessCredits), 0);
  EXPECT_EQ(Slot(w::kEstimatedTax), 0);
  EXPECT_EQ(Slot(w::kRequiredPayment), 0);
}

// The largest amounts: sums saturate with remark 4, nothing wraps.
TEST_F(Worksheet1992, AmountsAtTheEdgesOfTheRange) {
  Set({{w::kExpectedAgi, INT32_MAX}, {w::kAdditionalTaxes, INT32_MAX}, {w::kSeTax, INT32_MAX},
       {w::kOtherTaxes, INT32_MAX}, {w::kExemptionCount, INT32_MAX}, {w::kExpectedWithholding, INT32_MIN}});
  Compute();
  EXPECT_TRUE(Raised(kRemarkAmountTooLarge));
  EXPECT_EQ(Slot(w::kTotalTaxes), INT32_MAX);
  EXPECT_EQ(Slot(w::kBalance), INT32_MAX);
  EXPECT_EQ(Slot(w::kInstallment), 536870912);
  SetUp();
  Set({{w::kExpectedAgi, INT32_MIN}, {w::kItemized, INT32_MAX}, {w::kCredits, INT32_MIN}});
  Compute();
  EXPECT_EQ(Slot(w::kIncomeLessDeduction), INT32_MIN);
  EXPECT_EQ(Slot(w::kTaxableIncome), 0);
  EXPECT_EQ(Slot(w::kTax), 0);
}

// The trail of Form 2210 in each of its ways: equal installments paid in several columns with
// withholding, the annualized installments, a 1990 tax smaller than 90 % of 1991's, a waiver,
// an underpayment under $500, the largest amounts. A form never entered keeps no lines, and
// hands on no penalty.
TEST_F(Penalty, TheTrailOfEveryLine) {
  const char* const kCases[] = {"paid in three columns", "annualized", "quarters, no 1990 tax, waiver", "under $500",
                                "the largest amounts"};
  for (int k = 0; k < 5; ++k) {
    SetUp();
    switch (k) {
      case 0:
        Sum(sum::kTaxAfterCredits) = 20000;
        Slot(m::kPriorTaxAfterCredits) = 8000;
        Sum(sum::kFederalWithheld.taxpayer) = 1001;
        Sum(sum::kWithheld1099) = 300;
        Pay(0, "04/15/91", 2500);
        Pay(1, "07/01/91", 500);
        Pay(2, "01/15/92", 1000);
        Pay(3, "03/01/92", 700);
        Sum(sum::kTotalTax) = 25000;
        Sum(sum::kTotalPayments) = 21000;
        PutText(m::kFilingDate, "04/15/92");
        break;
      case 1:
        Installments(100, 0, 3000, 2500);
        break;
      case 2:
        Sum(sum::kTaxAfterCredits) = 10001;
        Sum(sum::kSeTax.spouse) = 900;
        Sum(sum::kEic) = 200;
        Slot(m::kWaived) = 40;
        break;
      case 3:
        Sum(sum::kTaxAfterCredits) = 499;
        break;
      default:
        Sum(sum::kTaxAfterCredits) = INT32_MAX;
        Sum(sum::kAmt) = INT32_MAX;
        Slot(m::kPriorTaxAfterCredits) = INT32_MAX;
        Pay(0, "05/01/91", INT32_MAX);
        break;
    }
    EXPECT_GT(CheckTrail(Form2210Handler, Form2210Shown(), kCases[k]), 10) << kCases[k];
  }
  // Never entered: the penalty is figured, carried nowhere, and no line of the form is recorded.
  SetUp();
  Installments(1000, 0, 0, 0);
  store::ScreenBuffer().changed = false;
  EXPECT_EQ(CheckTrail(Form2210Handler, {}, "not entered"), 0);
  EXPECT_GT(Slot(m::kPenaltyAfterWaiver), 0);
  const trail::Step* carried = trail::Recorded().Find(trail::SummaryPlace(sum::kEstimatedTaxPenalty));
  ASSERT_NE(carried, nullptr);
  EXPECT_EQ(carried->value, 0);
}

// The trail of the worksheet: the return's 1991 tax or the user's, the 1991 overpayment used
// up over two installments, a balance under $500, the largest amounts.
TEST_F(Worksheet1992, TheTrailOfEveryLine) {
  const std::vector<int> shown = {w::kStandardDeduction, w::kDeduction, w::kIncomeLessDeduction, w::kExemptionAmount,
                                  w::kTaxableIncome, w::kTax, w::kTaxAndAdditional, w::kTaxLessCredits,
                                  w::kTotalTaxes, w::kEstimatedTax, w::kEstimatedTaxShare, w::kPriorYearTax,
                                  w::kRequiredPayment, w::kBalance, w::kInstallment, w::kOverpaymentApplied,
                                  w::kDue1, w::kDue2, w::kDue3, w::kDue4};
  struct Case {
    const char* what;
    Slots slots;
    int32_t prior, applied;
  } kCases[] = {
      {"the return's 1991 tax", {{w::kExpectedAgi, 50000}, {w::kExemptionCount, 1}, {w::kSeTax, 1000},
                                  {w::kExpectedWithholding, 2000}, {w::kAgedBlindBoxes, 2}}, 8000, 2000},
      {"the user's 1991 tax", {{w::kExpectedAgi, 180000}, {w::kExemptionCount, 3}, {w::kItemized, 9000},
                                {w::kPriorYearTaxEntered, 12000}}, 8000, 0},
      {"no 1991 tax, a small balance", {{w::kExpectedAgi, 9000}, {w::kExpectedWithholding, 300}}, 0, 0},
      {"the largest amounts", {{w::kExpectedAgi, INT32_MAX}, {w::kAdditionalTaxes, INT32_MAX},
                               {w::kSeTax, INT32_MAX}, {w::kExemptionCount, INT32_MAX},
                               {w::kExpectedWithholding, INT32_MIN}}, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : kCases) {
    SetUp();
    Set(c.slots);
    Sum(sum::kTotalTax) = c.prior;
    Sum(sum::kAppliedTo1992) = c.applied;
    EXPECT_GT(CheckTrail(EstimateWorksheetHandler, shown, c.what), 10) << c.what;
  }
  SetUp();
  Set({{w::kExpectedAgi, 50000}});
  store::ScreenBuffer().changed = false;
  EXPECT_EQ(CheckTrail(EstimateWorksheetHandler, {}, "not entered"), 0);
}

}  // namespace
}  // namespace calc

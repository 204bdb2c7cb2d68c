// Form 2210 and the estimated tax worksheet through the complete calculation with the
// program's handlers, over a real data directory: the penalty reaches Form 1040 line 65 and
// the amount owed, the worksheet takes the final line 53 as the 1991 tax, and a second
// calculation writes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/penalty.h"
#include "calc/summary.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_2210a.h"
#include "screens/area_w010.h"
#include "screens/area_w070.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace m = screens::area_2210a;
namespace w = screens::area_w070;
namespace w2 = screens::area_w010;
namespace b = screens::area_1040b;

class PenaltyCalc : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    ResetCalc();
    PenaltyToday() = 0;  // from the clock: the filing date of 1992 is before today
  }
  void TearDown() override {
    ResetCalc();
    PenaltyToday() = 0;
    RecordsDir::TearDown();
  }
  // Reads (or starts) an instance into the screen buffer, lets change() fill it, stores it.
  template <typename F>
  void Put(const char* id, F change) {
    store::ScreenBuf& buf = store::ScreenBuffer();
    store::UseRec(buf);
    store::GetRec(buf, id, 0);
    change(buf);
    buf.changed = true;
    ASSERT_TRUE(store::PutRec(buf, false));
  }
  int32_t StoredSlot(const char* id, int slot) {
    if (!store::GetRec(store::ThirdBuf(), id, 0)) return -1;
    return store::ThirdBuf().numeric[slot];
  }
  void MakeJointReturn() {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "DOE   ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = '2';
    store::PutTp();
    store::GetTp();
    Put(InstanceId(form::k1040Page1), [](store::ScreenBuf& buf) {
      buf.text[screens::area_1040a::kLine6aYourself - 1] = 'Y';
      buf.text[screens::area_1040a::kLine6bSpouse - 1] = 'Y';
    });
    Put(InstanceId(form::kW2, 'A'), [](store::ScreenBuf& buf) {
      buf.text[w2::kLetter - 1] = 'A';
      buf.text[w2::kOwner - 1] = 'T';
      buf.numeric[w2::kWages] = 3000050;
      buf.numeric[w2::kFederalWithheld] = 100000;
    });
    Put(InstanceId(form::k1040Page2), [](store::ScreenBuf& buf) { buf.numeric[b::kEstimatedPayments] = 600; });
  }
};

// A joint return with wages of 30,000.50: taxable income 30,001 - 5,700 - 4,300 = 20,001, tax
// 3,004 from the 1991 table; 1,000 withheld and 600 paid on 07/15/91; 1,404 owed, paid on
// 05/15/92. Form 2210 with a 1990 tax of 2,000: line 9 2,704, line 13 2,000, installments of
// 500, withholding 250 a column; the 600 falls in column 3 (due 09/15/91).
//   Column 1: 250 short, paid by the withholding of 06/15/91 after 61 days: 4.18 -> 4.
//   Column 2: 500 short, paid by the 600 of 07/15/91 after 30 days: 4.11 -> 4.
//   Column 3: 500 - (850 - 500) = 150 short: 107 days to 12/31/91 (4.40 -> 4), then paid by the
//     withholding of 01/15/92 after 15 days (0.55 -> 1).
//   Column 4: 500 - (250 - 150) = 400 short, 91 days to 04/15/92 (the payment of 05/15/92 is
//     after the last day): 8.95 -> 9.
// Line 65: 4 + 4 + 4 + 1 + 9 = 22; line 64: 3,004 - 1,600 + 22 = 1,426. The worksheet for 1992
// (joint, 32,000 expected, two exemptions): 32,000 - 6,000 - 4,600 = 21,400, tax 3,210; 90 % is
// 2,889, less than the 1991 tax of 3,004; 1,200 withheld leaves 1,689: 422, 422, 422, 423.
TEST_F(PenaltyCalc, ThePenaltyReachesLine65AndTheWorksheetTheFinalTax) {
  MakeJointReturn();
  Put(InstanceId(form::k2210), [](store::ScreenBuf& buf) {
    buf.numeric[m::kPriorTaxAfterCredits] = 2000;
    std::memcpy(buf.text + m::kPaymentDate1 - 1, "07/15/91", 8);
    buf.numeric[m::kPayment1] = 600;
    std::memcpy(buf.text + m::kFilingDate - 1, "05/15/92", 8);
  });
  Put(InstanceId(form::kEstimate), [](store::ScreenBuf& buf) {
    buf.numeric[w::kExpectedAgi] = 32000;
    buf.numeric[w::kExemptionCount] = 2;
    buf.numeric[w::kExpectedWithholding] = 1200;
  });
  // The filing date is before today: the one remark.
  EXPECT_EQ(CalculateReturn(), 1);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), kRemarkFilingDateBeforeToday);
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  store::GetTp();
  EXPECT_EQ(Sum(sum::kTotalTax), 3004);
  EXPECT_EQ(Sum(sum::kTotalPayments), 1600);
  EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), 22);
  EXPECT_NE(Sum(sum::kFormData) & sum::kForm2210Data, 0);
  const InstanceId f2210(form::k2210);
  EXPECT_EQ(StoredSlot(f2210, m::kRequiredPayment), 2000);
  EXPECT_EQ(StoredSlot(f2210, m::kAmountOwed), 1404);
  EXPECT_EQ(StoredSlot(f2210, m::kEstimatedPaid3), 600);
  EXPECT_EQ(StoredSlot(f2210, m::kUnderpayment1), 250);
  EXPECT_EQ(StoredSlot(f2210, m::kUnderpayment2), 500);
  EXPECT_EQ(StoredSlot(f2210, m::kUnderpayment3), 150);
  EXPECT_EQ(StoredSlot(f2210, m::kUnderpayment4), 400);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Days1), 61);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Penalty1), 4);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Days2), 30);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Penalty2), 4);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Days3), 107);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod1Penalty3), 4);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod2Days3), 15);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod2Penalty3), 1);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod2Days4), 91);
  EXPECT_EQ(StoredSlot(f2210, m::kPeriod2Penalty4), 9);
  EXPECT_EQ(StoredSlot(f2210, m::kPenalty), 22);
  const InstanceId page2(form::k1040Page2);
  EXPECT_EQ(StoredSlot(page2, b::kPenalty), 22);
  EXPECT_EQ(StoredSlot(page2, b::kAmountOwed), 1426);
  const InstanceId est(form::kEstimate);
  EXPECT_EQ(StoredSlot(est, w::kTax), 3210);
  EXPECT_EQ(StoredSlot(est, w::kPriorYearTax), 3004);
  EXPECT_EQ(StoredSlot(est, w::kRequiredPayment), 2889);
  EXPECT_EQ(StoredSlot(est, w::kDue1), 422);
  EXPECT_EQ(StoredSlot(est, w::kDue4), 423);
  // The second calculation finds everything as stored.
  EXPECT_EQ(CalculateReturn(), 1);
  EXPECT_EQ(LastCalcReport().instances_written, 0);
}

// Without a Form 2210 on file the penalty the form would show is not carried: remark 11, line
// 65 stays 0, and no instance of the form is stored.
TEST_F(PenaltyCalc, WithoutTheFormThePenaltyIsOnlyARemark) {
  MakeJointReturn();
  EXPECT_EQ(CalculateReturn(), 1);
  EXPECT_EQ(StoredSlot(kCalcScreenId, 0), kRemarkPenaltyWithoutForm2210);
  store::GetTp();
  EXPECT_EQ(Sum(sum::kEstimatedTaxPenalty), 0);
  EXPECT_EQ(Sum(sum::kFormData) & sum::kForm2210Data, 0);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page2), b::kPenalty), 0);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page2), b::kAmountOwed), 1404);
  EXPECT_EQ(StoredSlot(InstanceId(form::k2210), m::kPenalty), -1);
  EXPECT_EQ(StoredSlot(InstanceId(form::kEstimate), w::kPriorYearTax), -1);
}

}  // namespace
}  // namespace calc

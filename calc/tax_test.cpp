// Tests of the 1991 tax computations against the published figures: the standard deduction
// with its additions and the dependent's limit, the exemption phase-out, the tax table rows
// at band edges and the rate schedules of every filing status, and the 32-bit extremes.
#include "calc/tax.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace calc {
namespace {

enum { kSingle = 0, kJoint = 1, kSeparate = 2, kHead = 3, kWidow = 4 };
const char* const kStatusNames[5] = {"single", "joint", "separate", "head of household", "widow(er)"};

// Published 1991 amounts, kept apart from the program's tables so that each is compared
// with them. Source: IRS News Release IR-90-152, December 14, 1990, "IRS Announced 1991
// Indexed Tax Rate Tables" (reprinted at unclefed.com/Tax-News/1990/Nr90-152.html): "The
// standard deduction amounts for 1991 have increased to $5,700 for married individuals
// filing jointly and surviving spouses; $5,000 for heads of households; $3,400 for unmarried
// individuals and $2,850 for married individuals filing separately"; the additional amounts
// for age and blindness are "$650 for married individuals" and "$850 ... for unmarried
// individuals who are not surviving spouses"; "The personal exemption amount for 1991 has
// increased to $2,150".
constexpr int32_t kIrsBasic[5] = {3400, 5700, 2850, 5000, 5700};
constexpr int32_t kIrsAdditional[5] = {850, 650, 650, 850, 650};
constexpr int32_t kIrsExemption = 2150;

TEST(PublishedFigures, TheProgramsTablesAreTheIrsAmountsOf1991) {
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(kBasicStandardDeduction[s], kIrsBasic[s]) << kStatusNames[s];
    EXPECT_EQ(kAdditionalStandardDeduction[s], kIrsAdditional[s]) << kStatusNames[s];
  }
  EXPECT_EQ(kExemptionPerPerson, kIrsExemption);
}

struct DeductionCase {
  int status;
  int32_t boxes;
  bool dependent;
  int32_t earned;
  int32_t want;
};

TEST(StandardDeduction, BasicAmountPlusEachBoxOfLine33a) {
  const DeductionCase cases[] = {
      {kSingle, 0, false, 0, 3400},
      {kSingle, 2, false, 0, 3400 + 2 * 850},  // 5100
      {kJoint, 4, false, 0, 5700 + 4 * 650},   // 8300
      {kSeparate, 1, false, 0, 2850 + 650},
      {kHead, 1, false, 0, 5000 + 850},
      {kWidow, 2, false, 0, 5700 + 2 * 650},
  };
  for (const DeductionCase& c : cases) {
    EXPECT_EQ(StandardDeductionFor(c.status, c.boxes, c.dependent, c.earned), c.want)
        << kStatusNames[c.status] << ", " << c.boxes << " boxes";
  }
}

// A dependent's basic amount is the larger of 550 and the earned income, at most the basic
// amount of the status (the rule of section 63(c)(5) of the Internal Revenue Code as it
// stood for 1991: "the greater of $500 or such individual's earned income", indexed).
// The indexed figure of 550 for 1991 could not be found in a published source by the
// searches made; these cases follow the program's figure of 550.
TEST(StandardDeduction, ADependentsBasicAmountIsLimitedByTheEarnedIncome) {
  const DeductionCase cases[] = {
      {kSingle, 0, true, 300, 550},
      {kSingle, 0, true, 0, 550},
      {kSingle, 0, true, -5000, 550},  // a loss is no earned income
      {kSingle, 0, true, 549, 550},
      {kSingle, 0, true, 551, 551},
      {kSingle, 0, true, 3399, 3399},
      {kSingle, 0, true, 4000, 3400},
      {kSingle, 1, true, 300, 550 + 850},  // the additions come on top of the limit
      {kJoint, 2, true, 10000, 5700 + 2 * 650},
      {kSeparate, 0, true, 2000, 2000},
      {kHead, 0, true, INT32_MAX, 5000},
  };
  for (const DeductionCase& c : cases) {
    EXPECT_EQ(StandardDeductionFor(c.status, c.boxes, c.dependent, c.earned), c.want)
        << kStatusNames[c.status] << ", earned " << c.earned << ", " << c.boxes << " boxes";
  }
}

// The phase-out of section 151(d)(3) of the Internal Revenue Code as enacted by section
// 11104 of Public Law 101-508 (Omnibus Budget Reconciliation Act of 1990, 104 Stat.
// 1388-407) for years beginning after 1990: the exemption amount "shall be reduced by ...
// 2 percentage points for each $2,500 (or fraction thereof) by which the taxpayer's adjusted
// gross income ... exceeds the threshold amount", "$1,250" for a married individual filing
// a separate return, "In no event shall the applicable percentage exceed 100 percent";
// threshold "$150,000 in the case of a joint return or a surviving spouse", "$125,000 in the
// case of a head of a household", "$100,000 in the case of an individual who is not
// married", "$75,000 in the case of a married individual filing a separate return". (Text
// of 26 U.S.C. 151(d)(3) at openjurist.org/26/usc/151 and of the statute at
// en.wikisource.org, United States Statutes at Large Volume 104 Part 2, page 815.)
TEST(ExemptionPhaseOut, ThresholdsAreTheStatutes) {
  const int32_t statute[5] = {100000, 150000, 75000, 125000, 150000};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(kExemptionPhaseOutThreshold[s], statute[s]) << kStatusNames[s];
  // 100 % is reached at 50 steps: the largest excess that leaves anything is 49 steps.
  EXPECT_EQ(kExemptionLargestExcess[0], 49 * 2500);
  EXPECT_EQ(kExemptionLargestExcess[1], 49 * 1250);
}

struct ExemptionCase {
  int status;
  int32_t exemptions;
  int32_t agi;
  int32_t want;  // worked from the statute: base less 2 % per step or part of a step
};

TEST(ExemptionPhaseOut, TwoPercentForEachStepOrPartOfAStep) {
  const ExemptionCase cases[] = {
      {kJoint, 4, 150000, 8600},           // at the threshold: nothing taken
      {kJoint, 4, 150001, 8600 - 172},     // $1 over is a whole step: 2 %
      {kJoint, 4, 152500, 8600 - 172},
      {kJoint, 4, 152501, 8600 - 344},     // two steps: 4 %
      {kJoint, 4, 160000, 7912},           // 4 steps: 8 % of 8600 = 688
      {kJoint, 4, 150000 + 122500, 172},   // 49 steps: 98 %
      {kJoint, 4, 150000 + 122501, 0},     // 50 steps: 100 %
      {kWidow, 2, 150001, 4300 - 86},
      {kSingle, 1, 100000, 2150},
      {kSingle, 1, 100001, 2150 - 43},
      {kHead, 3, 125001, 6450 - 129},
      {kHead, 3, 125000 + 25000, 6450 - 1290},  // 10 steps: 20 %
      {kSeparate, 1, 75001, 2150 - 43},
      {kSeparate, 1, 76250, 2150 - 43},    // steps of 1250 when separate
      {kSeparate, 1, 76251, 2150 - 86},
      {kSeparate, 2, 75000 + 61250, 86},   // 49 steps: 98 % of 4300
      {kSeparate, 2, 75000 + 61251, 0},
      {kSingle, 0, 500000, 0},
      {kJoint, 3, -40000, 6450},           // a negative income is below every threshold
  };
  for (const ExemptionCase& c : cases) {
    EXPECT_EQ(ExemptionAmountFor(c.exemptions, c.agi, c.status), c.want)
        << kStatusNames[c.status] << ", " << c.exemptions << " exemptions, AGI " << c.agi;
  }
}

TEST(ExemptionPhaseOut, ExtremesSaturateAndNegativeCountsAreNone) {
  EXPECT_EQ(ExemptionAmountFor(INT32_MAX, 0, kSingle), INT32_MAX);
  EXPECT_EQ(ExemptionAmountFor(INT32_MAX, INT32_MIN, kJoint), INT32_MAX);
  EXPECT_EQ(ExemptionAmountFor(998000, 0, kSingle), 2145700000);
  EXPECT_EQ(ExemptionAmountFor(1000000, 0, kSingle), INT32_MAX);  // 2,150,000,000 saturates
  EXPECT_EQ(ExemptionAmountFor(1, INT32_MAX, kSeparate), 0);
  EXPECT_EQ(ExemptionAmountFor(-3, 0, kSingle), 0);
  EXPECT_EQ(ExemptionAmountFor(INT32_MIN, INT32_MIN, kHead), 0);
  // An index outside 0..4 is taken as Single.
  EXPECT_EQ(ExemptionAmountFor(1, 100001, 9), 2150 - 43);
}

// The tax table of 1991 gives, for each row of taxable income, the tax at the middle of the
// row: rows $0-5, $5-15, $15-25, then $25 wide below $3,000 and $50 wide below $50,000. The
// published 1991 table could not be retrieved by the searches made (the 1991 instructions
// for Forms 1040 and 1040A are stored, but not the pages of the table), so the rows below
// are worked by hand from the rate schedule rows: (middle × rate), rounded to dollars.
struct TaxCase {
  int32_t income;
  int status;  // status number 1..5
  int32_t want;
};

TEST(TaxTable, RowsAtTheBandEdges) {
  const TaxCase cases[] = {
      {0, 1, 0},        {4, 1, 0},        {5, 1, 2},       {14, 1, 2},      {15, 1, 3},
      {24, 1, 3},       {25, 1, 6},       // middle 37.50: 5.625 -> 6
      {49, 1, 6},       {50, 1, 9},       // middle 62.50: 9.375 -> 9
      {2999, 1, 448},   // row 2,975-3,000, middle 2,987.50: 448.125
      {3000, 1, 454},   // row 3,000-3,050, middle 3,025: 453.75
      {30000, 1, 5762},  // middle 30,025: 3,052.50 + 28 % of 9,675
      // Single: the 28 % row begins at 20,350.
      {20349, 1, 3049},  // middle 20,325: 15 % = 3,048.75
      {20350, 1, 3060},  // middle 20,375: 3,052.50 + 28 % of 25 = 3,059.50
      {49950, 1, 11368},  // middle 49,975 in the 31 % row: 11,158.50 + 209.25
      {49999, 1, 11368},
      // Joint and widow(er): 28 % from 34,000.
      {33999, 2, 5096},  // middle 33,975: 5,096.25
      {34000, 2, 5107},  // middle 34,025: 5,100 + 7.00
      {34000, 5, 5107},
      {40700, 2, 6983},  // middle 40,725: 5,100 + 28 % of 6,725 = 6,983
      // Separate: 28 % from 17,000, 31 % from 41,075.
      {16999, 3, 2546},  // middle 16,975: 2,546.25
      {17000, 3, 2557},  // middle 17,025: 2,550 + 7.00
      {41050, 3, 9291},  // middle 41,075 is the 31 % threshold: 9,291.00
      // Head of household: 28 % from 27,300.
      {27299, 4, 4091},  // middle 27,275: 4,091.25
      {27300, 4, 4102},  // middle 27,325: 4,095 + 7.00
  };
  for (const TaxCase& c : cases) {
    EXPECT_EQ(ComputeTax(c.income, c.status), c.want) << "income " << c.income << ", status " << c.status;
  }
}

// Each schedule is continuous: the tax at a row's threshold is the previous row's tax at its
// threshold plus its rate on the width of the row.
TEST(RateSchedules, EachRowStartsWhereThePreviousEnds) {
  for (int status = 1; status <= 5; ++status) {
    const RateRow* rows = RateSchedule(status);
    EXPECT_EQ(rows[0].threshold_cents, 0);
    EXPECT_EQ(rows[0].tax_cents, 0);
    for (int i = 1; i < kRateRows; ++i) {
      const int64_t width = rows[i].threshold_cents - rows[i - 1].threshold_cents;
      EXPECT_GT(width, 0) << status;
      EXPECT_EQ(rows[i - 1].tax_cents + width * rows[i - 1].rate_percent / 100, rows[i].tax_cents)
          << "status " << status << ", row " << i;
    }
    EXPECT_EQ(rows[0].rate_percent, 15);
    EXPECT_EQ(rows[1].rate_percent, 28);
    EXPECT_EQ(rows[2].rate_percent, 31);
  }
  EXPECT_EQ(RateSchedule(2), RateSchedule(5));
}

// From 50,000 on the tax is the rate schedule on the exact amount. Worked by hand from the
// schedules (the published 1991 schedules could not be retrieved: the stored copies of the
// IRS release and of Rev. Proc. 90-64 end before their tables).
TEST(RateSchedules, EveryStatusAbove50000) {
  const TaxCase cases[] = {
      // Single: 11,158.50 + 31 % over 49,300.
      {50000, 1, 11376},   // 11,158.50 + 217.00 = 11,375.50 -> 11,376
      {100000, 1, 26876},  // 11,158.50 + 15,717.00 = 26,875.50
      // Joint / widow(er): 5,100 + 28 % over 34,000 up to 82,150; 18,582 + 31 % above.
      {50000, 2, 9580},    // 5,100 + 4,480
      {82150, 2, 18582},
      {82151, 2, 18582},   // 18,582.31
      {100000, 2, 24116},  // 18,582 + 5,533.50 = 24,115.50
      {100000, 5, 24116},
      // Separate: 2,550 + 28 % over 17,000 up to 41,075; 9,291 + 31 % above.
      {50000, 3, 12058},   // 9,291 + 2,766.75 = 12,057.75
      {75000, 3, 19808},   // 9,291 + 10,516.75 = 19,807.75
      // Head of household: 4,095 + 28 % over 27,300 up to 70,450; 16,177 + 31 % above.
      {50000, 4, 10451},   // 4,095 + 6,356
      {70450, 4, 16177},
      {100000, 4, 25338},  // 16,177 + 9,160.50 = 25,337.50
  };
  for (const TaxCase& c : cases) {
    EXPECT_EQ(ComputeTax(c.income, c.status), c.want) << "income " << c.income << ", status " << c.status;
  }
}

TEST(ComputeTaxExtremes, EveryThirtyTwoBitIncomeHasItsTaxWithoutWrap) {
  for (int status = 0; status <= 6; ++status) {  // 0 and 6 are taken as Single
    EXPECT_EQ(ComputeTax(INT32_MIN, status), 0);
    EXPECT_EQ(ComputeTax(-1, status), 0);
    const int32_t top = ComputeTax(INT32_MAX, status);
    // Nearly 31 % of the income: the rate of the top row.
    EXPECT_GT(top, static_cast<int32_t>(INT32_MAX / 100 * 30));
    EXPECT_LT(top, static_cast<int32_t>(INT32_MAX / 100 * 31));
    EXPECT_GE(top, ComputeTax(INT32_MAX - 1000, status));
    EXPECT_EQ(ComputeTax(INT32_MAX - 100, status), top - 31);
  }
}

TEST(ComputeTaxExtremes, TheTaxNeverFallsAsTheIncomeRises) {
  for (int status = 1; status <= 5; ++status) {
    int32_t last = 0;
    for (int32_t income = 0; income <= 120000; income += 7) {
      const int32_t t = ComputeTax(income, status);
      ASSERT_GE(t, last) << "income " << income << ", status " << status;
      last = t;
    }
  }
}

}  // namespace
}  // namespace calc

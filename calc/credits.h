// The handlers of the credits: Form 2441 child and dependent care expenses ("2441A", screens
// 2441 to 2441D), Schedule R credit for the elderly or the disabled ("R010", screens RQ, RC,
// RW) and the Schedule EIC worksheet of the earned income credit ("W030", screens EIC to
// EIC4), each kept once per return. Form 2441 publishes the taxable dependent care benefits
// for Form 1040 line 7 and the credit for line 41, Schedule R the credit for line 42 and the
// worksheet the earned income credit for line 56. The credit limit worksheets of Form 2441
// and Schedule R keep a credit from bringing the tax below Form 6251's tentative minimum tax.
#pragma once

#include <cstdint>

namespace calc {

// Form 2441: code 0 the erase prompt, code 3 Parts I to III and the credit limit worksheet.
int Form2441Handler(int code);
// Schedule R: code 0 the erase prompt, code 3 the box of Part I, Part III and the worksheet.
int ScheduleRHandler(int code);
// Schedule EIC worksheet: code 0 the erase prompt, code 3 the answers and the three credits.
int ScheduleEicHandler(int code);

// While it lives, the current instance's lines are not recorded into the trail when the
// instance is not on file and holds nothing: the calculation computes such an instance and
// keeps none of it, so no stored line is left for a step to explain.
class TrailOffWithoutInstance {
 public:
  TrailOffWithoutInstance();
  ~TrailOffWithoutInstance();
  TrailOffWithoutInstance(const TrailOffWithoutInstance&) = delete;
  TrailOffWithoutInstance& operator=(const TrailOffWithoutInstance&) = delete;
  // Whether the instance is on file or holds something (then its lines are recorded).
  bool kept() const { return kept_; }

 private:
  bool kept_;
  bool was_on_;
};

// True when the return has data on Schedule C or F (gross income or profit of either owner),
// on Schedule D (any of its pages) or on Schedule E (its total): then the credit limit
// worksheets of Form 2441 and Schedule R are needed.
bool HasBusinessSchedules();

// The decimal of Form 2441 line 13 for this AGI, in hundredths: 30 up to $10,000, one less
// for each $2,000 or part of $2,000 above, 20 above $28,000; 0 for an AGI of 0 or less.
int32_t CareRate(int32_t agi);

// One credit of the earned income credit tables: the rate at which the credit grows with
// income and the rate at which it shrinks above $11,250, both in units of 1/100000.
struct EicTable {
  int32_t rate_up;
  int32_t rate_down;
};
inline constexpr EicTable kEicBasicOneChild = {16700, 11930};   // basic credit, one child
inline constexpr EicTable kEicBasicTwoChildren = {17300, 12360};  // basic credit, two or more
inline constexpr EicTable kEicHealthInsurance = {6000, 4285};     // health insurance credit
inline constexpr EicTable kEicYoungChild = {5000, 3570};          // extra credit, child born in 1991
// The income bands of the tables: the credit grows on the middle of each $50 band below
// $7,100, stays at its maximum (the rate on $7,140) up to $11,250, shrinks from there and
// ends at $21,250.
inline constexpr int32_t kEicBand = 50;
inline constexpr int32_t kEicMaximumFrom = 7100;
inline constexpr int32_t kEicMaximumIncome = 7140;
inline constexpr int32_t kEicPhaseOutFrom = 11250;
inline constexpr int32_t kEicIncomeLimit = 21250;
inline constexpr int32_t kEicRateScale = 100000;

// The credit of a table for an income in whole dollars: 0 for an income of 0 or less and
// from $21,250 on.
int32_t EicAmount(const EicTable& table, int32_t income);

// The 1991 amounts of Form 2441.
inline constexpr int32_t kCareLimitOnePerson = 2400;   // line 5, one qualifying person
inline constexpr int32_t kCareLimitTwoPersons = 4800;  // line 5, two or more
inline constexpr int32_t kBenefitExclusion = 5000;     // line 25
inline constexpr int32_t kBenefitExclusionSeparate = 2500;
inline constexpr int32_t kCareMinimumTaxPerMille = 240;  // worksheet line W5, 24 %

// The 1991 amounts of Schedule R.
inline constexpr int32_t kElderlyCreditPerMille = 150;     // line 21, 15 %
inline constexpr int32_t kBox6SpouseAmount = 5000;         // line 11 for box 6

}  // namespace calc

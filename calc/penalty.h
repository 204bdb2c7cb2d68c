// The handlers of the estimated tax: Form 2210 ("2210A", screens 2210 to 2210E, one instance
// per return), the penalty for underpaying 1991 estimated tax by the regular method, carried
// to Form 1040 line 65; and the estimated tax worksheet for 1992 ("W070", screens EST and
// EST2), which publishes nothing.
#pragma once

#include <cstdint>

namespace calc {

// Form 2210: code 0 the erase prompt, code 3 the whole form, its penalty pieces and
// sum::kEstimatedTaxPenalty / sum::kPenaltyWaived.
int Form2210Handler(int code);

// The day number of a date, 1 for 01/01/80: for MM/DD/YY (the two-digit years 80 to 99
// standing for 1980 to 1999) in 8 characters, and for a full year. kNoDay for blanks, for a
// text that is not a real date (month 13, day 0, letters) and for years outside the range.
inline constexpr int kNoDay = 32000;
int DayNumber(const char* text8);
int DayNumberOf(int year, int month, int day);  // years 1980 on; kNoDay after the 16-bit range

// Today's day number as Form 2210 compares the filing date with it: taken from the local date
// (its four-digit year) the first time the form is computed in a run and kept. Tests set it.
int& PenaltyToday();

// One piece of the penalty of one column in one rate period (period 0: to 12/31/91 at 10 %;
// period 1: to 04/15/92 at 9 %); printed marks are set by the print routine (bit 0: its days
// were printed, bit 1: its amount).
struct PenaltyPiece {
  int16_t period = 0;
  int16_t column = 0;
  int16_t days = 0;
  int32_t penalty = 0;
  uint16_t marks = 0;
};
// The pieces of the last computation of Form 2210, in the order computed.
struct PenaltyDetailList {
  static constexpr int kRoom = 64;
  int count = 0;
  PenaltyPiece pieces[kRoom];
};
PenaltyDetailList& PenaltyDetails();

// The 1991 constants of Form 2210.
inline constexpr int32_t kSmallestUnderpayment = 500;  // line 11 under this: no penalty
inline constexpr int32_t kRequiredPerMille = 900;      // line 9: 90 % of the 1991 tax
inline constexpr int32_t kPenaltyRatePerMille[2] = {100, 90};    // 10 % in 1991, 9 % in 1992
inline constexpr int32_t kPenaltyYearDays[2] = {365000, 366000};  // days of the year, times 1000

// The estimated tax worksheet: code 0 the erase prompt, code 3 the worksheet.
int EstimateWorksheetHandler(int code);

// 1992 amounts of the worksheet (1992 Form 1040-ES, its Tax Rate Schedules and standard
// deduction table), by filing status index 0..4 (single, joint, separate, head of household,
// qualifying widow(er)).
inline constexpr int32_t kStandardDeduction1992[5] = {3600, 6000, 3000, 5250, 6000};
inline constexpr int32_t kAgedBlind1992[5] = {1150, 900, 900, 1150, 900};  // each box checked
inline constexpr int32_t kExemption1992 = 2300;
// Exemptions are reduced by 2 % for each 2,500 (1,250 when separate) or part of it by which
// line 1 passes the threshold of the status.
inline constexpr int32_t kExemptionThreshold1992[5] = {105250, 157900, 78950, 131550, 157900};
// Tops of the 15 % and 28 % brackets; 31 % above.
inline constexpr int32_t kBracketTops1992[5][2] = {
    {21450, 51900}, {35800, 86500}, {17900, 43250}, {28750, 74150}, {35800, 86500}};
inline constexpr int32_t kMinimumEstimate = 500;  // line 16 under this: no payments needed
// The 1992 tax of taxable income by the rate schedule of status index 0..4.
int32_t Tax1992(int32_t taxable_income, int status);

}  // namespace calc

// The handlers of the investment forms: Schedule B (interest "B010", dividends "B020",
// foreign accounts "B030"), Schedule D (short-term "D010", long-term "D020", the summary
// pages "D030" with the tax at the maximum capital gains rate and the loss carryovers) and
// Form 2119 ("2119A", the sale of the main home, whose taxable gain goes to Schedule D).
// Each form is kept once per return; every handler answers 1 to every code.
#pragma once

#include <cstdint>

namespace calc {

// Code 3: the interest total (line 2), the tax-exempt part, the taxable interest (line 4)
// and their Summary amounts (1040 lines 8a and 8b).
int ScheduleBInterestHandler(int code);
// Code 3: the dividend total (line 6), the nontaxable part, the taxable dividends (1040
// line 9, only while the form has data) and the capital gain distributions.
int ScheduleBDividendsHandler(int code);
// Code 3: remark 26 when a Part III question is unanswered while the interest or the
// dividends are over 400.
int ScheduleBForeignHandler(int code);

// Schedule D's filing-status tables (status index 0..4): the capital loss limit of line 18,
// the taxable income above which Part IV applies (the top of the 28 % bracket), and the top
// of the 15 % bracket (line 22).
inline constexpr int32_t kCapitalLossLimit[5] = {-3000, -3000, -1500, -3000, -3000};
inline constexpr int32_t kMaximumRateThreshold[5] = {49300, 82150, 41075, 70450, 82150};
inline constexpr int32_t kFifteenPercentTop[5] = {20350, 34000, 17000, 27300, 34000};
// The maximum capital gains rate, per mille.
inline constexpr int32_t kMaximumCapitalGainsRate = 280;

// Rows, totals and the net gain or loss of a Schedule D part in the current buffer: the
// short-term part (long 0) or the long-term part (long 1); both have the same places.
void ScheduleDPage(int long_term);
// Code 0: the erase prompt; code 3: the part and its Summary net gain or loss.
int ScheduleDShortHandler(int code);
int ScheduleDLongHandler(int code);
// Code 0: the erase prompt; code 3: lines 17 and 18 (the allowed loss), the tax at the
// maximum capital gains rate (Part IV), the loss carryovers (Part V), the reconciliation.
int ScheduleDSummaryHandler(int code);

// Form 2119's one-time exclusion of gain for people 55 or older.
inline constexpr int32_t kHomeSaleExclusion = 125000;
inline constexpr int32_t kHomeSaleExclusionSeparate = 62500;
// Code 0: the erase prompt; code 3: the gain, the exclusion, the taxable and postponed gain,
// and the gain that goes to Schedule D (short- or long-term).
int Form2119Handler(int code);
// While a trail is recorded by a calculation that did not run Form 2119 (it runs after a
// change of filing status only): the steps of the stored instance, its lines worked out
// again in a buffer of their own, when that gives what is stored (none otherwise). What the
// calculation holds stays as it was.
void RecordStoredForm2119Trail();

}  // namespace calc

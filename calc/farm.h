// The handlers of the farm and depreciation forms: Schedule F (one instance per farm, with an
// owner letter, per-owner totals in Summary) and Form 4562 (three stored pages per business:
// the section 179 election and the depreciation summary, the listed property, the vehicles and
// the amortization; computed on its screens, publishing nothing to Summary).
#pragma once

#include <cstdint>

namespace calc {

// Schedule F ("F010" with a letter A..Z; screens FN, FI, FE, FT, FA). On the screen, code 3
// takes the farm's previous gross income and net profit off the totals of the owner they were
// counted for and adds the new ones to the owner now named; an erase takes them off. The
// complete calculation rebuilds the totals: code 11 clears them, code 12 adds one farm.
int ScheduleFHandler(int code);

// Form 4562 page A ("4562A": screens 4562, 4562B, 4562C): section 179 and the summary.
int Form4562AHandler(int code);
// Page B ("4562B": screen 4562D), the listed property. After the page is saved (code 8) its
// two totals are carried to page A of the same letter, which is worked out again and saved;
// the carry-over reads page A into the second buffer, so the screen's buffer stays page B's.
int Form4562BHandler(int code);
// Page C ("4562C": screens 4562E, 4562F), the vehicles' miles and the amortization.
int Form4562CHandler(int code);

// The derived figures of the instance in the current buffer, without touching Summary (the
// printed pages show them as the screens would): one farm, and the pages of Form 4562.
void ComputeScheduleF();
void ComputeForm4562PageA();
void ComputeForm4562PageB();
void ComputeForm4562PageC();

// The 1991 section 179 limits: the dollar limitation and the cost of property above which it
// is reduced dollar for dollar.
inline constexpr int32_t kSection179Limit = 10000;
inline constexpr int32_t kSection179Threshold = 200000;

}  // namespace calc

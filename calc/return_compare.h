// Two returns side by side as text: their bottom lines from Summary (income, tax, payments,
// refund or amount owed), their remarks, and every form line in which they differ, each row
// at most 78 characters, for txutil diff and the comparison window of the taxpayer list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/return_diff.h"

namespace calc {

struct BottomLine {
  const char* name;   // for JSON: "total_tax"
  const char* label;  // for the text: "total tax"
  int32_t left, right;
  int64_t difference() const { return int64_t{right} - int64_t{left}; }
};
// Adjusted gross income, taxable income, total tax, total payments, refund, amount owed.
std::vector<BottomLine> BottomLines(const store::ReturnDiff& d);

inline constexpr int kCompareWidth = 78;

// The rows: a heading over the two numbers, the bottom lines, the remarks, a blank row, then
// a heading and one row per differing line ("no form line differs" when none does).
std::vector<std::string> CompareRows(int32_t left, int32_t right, const store::ReturnDiff& d);

// "+4,893", "-1,500.25", "0": a difference with its sign.
std::string SignedAmount(int64_t value, int decimals);

}  // namespace calc

// The "CALC" screen's handler; see calc_screen.h. The remarks take rows 3 and on, in the order
// raised; the bottom lines of Form 1040 go to the lowest rows the remarks leave free.
#include "calc/calc_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "console/picture.h"
#include "console/video.h"

namespace calc {
namespace {

constexpr int kFirstRemarkRow = 3;
constexpr int kLastFreeRow = 21;  // row 22 takes a remark beyond the twentieth

std::string Amount(int32_t v) { return console::FormatPicture("-#,###,###,##0", v); }

}  // namespace

std::vector<std::string> BottomLines() {
  char a[96], b[96], c[96];
  const int32_t owed = Sum(sum::kOwedLessRefunded);  // amount owed less amount refunded
  std::snprintf(a, sizeof a, "Form 1040:  Adjusted gross income %s    Total tax %s", Amount(Sum(sum::kAgi)).c_str(),
                Amount(Sum(sum::kTotalTax)).c_str());
  std::snprintf(b, sizeof b, "            Taxable income        %s    Payments  %s",
                Amount(NonNeg(Sum(sum::kTaxableIncome))).c_str(), Amount(Sum(sum::kTotalPayments)).c_str());
  if (owed > 0) {
    std::snprintf(c, sizeof c, "            Amount you owe        %s", Amount(owed).c_str());
  } else if (owed < 0) {
    // The refund is the magnitude; the most negative amount saturates one short of it.
    std::snprintf(c, sizeof c, "            Refund                %s", Amount(Sub(0, owed)).c_str());
  } else {
    std::snprintf(c, sizeof c, "            Nothing owed and no refund");
  }
  return {a, b, c};
}

void ShowRemark(int n, int row) {
  console::UseScreenColour();
  console::SetCursor(0, row);
  console::PutString(kRemarkTexts[n]);
}

int CalcScreenHandler(int code) {
  if (code != console::kVisitStart) return 1;
  console::UseScreenColour();
  for (int row = kFirstRemarkRow; row <= 22; ++row) console::ClearLine(0, row);
  // The remarks show as they are raised, behind any message the calculation puts up.
  const RemarkSink before = CurrentRemarkSink();
  SetRemarkSink(ShowRemark);
  int count = CalculateReturn();
  SetRemarkSink(before);
  std::vector<std::string> lines;
  const CalcReport& report = LastCalcReport();
  if (!report.not_calculated.empty()) {
    std::string s = "Not calculated by this version, kept as stored:";
    for (const std::string& id : report.not_calculated) {
      if (s.size() + 1 + id.size() > 79) break;
      s += " " + id;
    }
    lines.push_back(s);
  }
  for (const std::string& l : BottomLines()) lines.push_back(l);
  console::UseScreenColour();
  if (count == 0) {
    console::SetCursor(0, kFirstRemarkRow);
    console::PutString("The return is calculated; there are no remarks.");
  }
  // The lowest rows, below the last remark and one blank row; the first lines give way first.
  int last_used = count == 0 ? kFirstRemarkRow : std::min(count, kRemarkRows) + 2;
  if (count > kRemarkRows) {
    // Rows 3..21 hold the first nineteen; the last row says what does not fit.
    const std::string more = "... and " + std::to_string(count - (kRemarkRows - 1)) +
                             " more remarks: F4 prints the exception report with all " + std::to_string(count) + ".";
    console::ClearLine(0, kRemarkRows + 2);
    console::SetCursor(0, kRemarkRows + 2);
    console::PutString(more);
  }
  int room = kLastFreeRow - (last_used + 1);
  size_t skip = room >= static_cast<int>(lines.size()) ? 0 : lines.size() - static_cast<size_t>(room < 0 ? 0 : room);
  int row = kLastFreeRow - static_cast<int>(lines.size() - skip) + 1;
  for (size_t i = skip; i < lines.size(); ++i, ++row) {
    console::SetCursor(0, row);
    console::PutString(lines[i]);
  }
  return 1;
}

}  // namespace calc

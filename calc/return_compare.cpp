// The text of a comparison of two returns; see return_compare.h.
#include "calc/return_compare.h"

#include <cstdio>

#include "calc/arith.h"
#include "calc/summary.h"

namespace calc {
namespace {

// Joins the remark numbers with commas and no spaces, so 24 and 25 become "24,25". An empty list
// gives "none", so the column is not left blank.
std::string RemarksText(const std::vector<int>& numbers) {
  if (numbers.empty()) return "none";
  std::string s;
  for (int n : numbers) s += (s.empty() ? "" : ",") + std::to_string(n);
  return s;
}

// Lays out one row. The format may hold at most five %s. A format with fewer leaves the surplus
// arguments unused, which printf allows, so four-column rows can rely on the empty default of e.
std::string Row(const char* format, const std::string& a, const std::string& b, const std::string& c,
                const std::string& d, const std::string& e = "") {
  char line[256];
  std::snprintf(line, sizeof line, format, a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str());
  std::string s = line;
  // On an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
  // is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  // A %14s width is a minimum, so long text pushes a row wider. The form rows take 6 + 26 + 3 * 14
  // plus four blanks, exactly 78, so longer text costs the right-hand end.
  if (s.size() > static_cast<size_t>(kCompareWidth)) s.resize(static_cast<size_t>(kCompareWidth));
  return s;
}

}  // namespace

std::vector<BottomLine> BottomLines(const store::ReturnDiff& d) {
  std::vector<BottomLine> out;
  // Applies one function to both summaries, so the two sides are read alike. The lambdas passed in
  // must capture nothing, or they would not convert to this plain function pointer.
  auto add = [&](const char* name, const char* label, int32_t (*of)(const std::vector<int32_t>&)) {
    out.push_back({name, label, of(d.summary[0]), of(d.summary[1])});
  };
  add("adjusted_gross_income", "adjusted gross income", [](const std::vector<int32_t>& s) { return s[sum::kAgi]; });
  add("taxable_income", "taxable income", [](const std::vector<int32_t>& s) { return NonNeg(s[sum::kTaxableIncome]); });
  add("total_tax", "total tax", [](const std::vector<int32_t>& s) { return s[sum::kTotalTax]; });
  add("total_payments", "total payments", [](const std::vector<int32_t>& s) { return s[sum::kTotalPayments]; });
  // Line 64 less line 62: a refund below 0, an amount owed above it.
  add("refund", "refund", [](const std::vector<int32_t>& s) {
    // One signed figure feeds two lines: -350 gives a refund of 350 and nothing owed, 350 gives
    // the reverse, and 0 gives 0 in both.
    const int32_t v = s[sum::kOwedLessRefunded];
    return v < 0 ? Sub(0, v) : 0;
  });
  add("amount_owed", "amount owed", [](const std::vector<int32_t>& s) {
    const int32_t v = s[sum::kOwedLessRefunded];
    return v > 0 ? v : 0;
  });
  return out;
}

std::string SignedAmount(int64_t value, int decimals) {
  // Zero has no sign and no decimals, whatever decimals says.
  if (value == 0) return "0";
  return (value > 0 ? "+" : "") + store::GroupedAmount(value, decimals);
}

std::vector<std::string> CompareRows(int32_t left, int32_t right, const store::ReturnDiff& d) {
  const std::string l = "return " + std::to_string(left), r = "return " + std::to_string(right);
  std::vector<std::string> rows;
  rows.push_back(Row("%-24s %14s %14s %14s", "", l, r, "difference"));
  for (const BottomLine& b : BottomLines(d)) {
    // The difference is right less left: 5,000 against 9,893 shows "+4,893".
    rows.push_back(Row("%-24s %14s %14s %14s", b.label, store::GroupedAmount(b.left, 0), store::GroupedAmount(b.right, 0),
                       SignedAmount(b.difference(), 0)));
  }
  // Remarks have no difference, so the last two places are filled with empty strings.
  rows.push_back(Row("%-24s %14s %14s%s%s", "remarks", RemarksText(d.remarks[0]), RemarksText(d.remarks[1]), "", ""));
  rows.push_back("");
  if (d.lines.empty()) {
    rows.push_back("no form line differs");
    return rows;
  }
  rows.push_back(Row("%-6s %-26s %14s %14s %14s", "form", "line", l, r, "difference"));
  for (const store::DiffLine& line : d.lines) {
    // A blank letter leaves the page name alone; otherwise the letter follows it after a space.
    const std::string form = line.page + (line.letter == ' ' ? "" : " " + std::string(1, line.letter));
    if (line.amount) {
      rows.push_back(Row("%-6s %-26s %14s %14s %14s", form, line.field, store::GroupedAmount(line.left, line.decimals),
                         store::GroupedAmount(line.right, line.decimals), SignedAmount(line.difference(), line.decimals)));
    } else {
      // A text line has no difference to show, and an empty side is printed as "-" so that it
      // still stands out in its column.
      rows.push_back(Row("%-6s %-26s %14s %14s%s", form, line.field, line.left_text.empty() ? "-" : line.left_text,
                         line.right_text.empty() ? "-" : line.right_text, ""));
    }
  }
  rows.push_back(std::to_string(d.lines.size()) + (d.lines.size() == 1 ? " line differs" : " lines differ"));
  return rows;
}

}  // namespace calc

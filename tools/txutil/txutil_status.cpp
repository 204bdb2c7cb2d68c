// txutil status; see txutil_status.h. Everything comes from what is stored: the taxpayer
// record (name, filing status, the calculation status and Summary's amount owed less
// refunded) and the remark list of the last calculation. A return never calculated has no
// figures to show; one marked "C" shows those of its last calculation, which its totals
// leave out.
#include "tools/txutil/txutil_status.h"

#include <cstdio>

#include "calc/summary.h"
#include "lio/lio.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_commands.h"
#include "tools/txutil/txutil_show.h"
#include "tools/txutil/txutil_whatif.h"

namespace txutil {
namespace {

constexpr int kNameWidth = 24;  // the line stays inside 80 columns


// 1234567890123 as "1,234,567,890,123": totals may pass the 32-bit range of one amount.
std::string Total(int64_t v) {
  std::string s = std::to_string(v < 0 ? -v : v);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return v < 0 ? "-" + s : s;
}

std::string Count(int64_t n, const char* noun) { return Total(n) + " " + noun + (n == 1 ? "" : "s"); }

const char* FilingStatusWord(char status) {
  switch (status) {
    case '1': return "single";
    case '2': return "joint";
    case '3': return "separate";
    case '4': return "head of hh";
    case '5': return "widow(er)";
    default: return "-";
  }
}

}  // namespace

int Status(const std::vector<std::string>& a, std::string& out, std::string& err) {
  // --remarks: the returns grouped by remark (what-if copies).
  if (a.size() == 2 && a[1] == "--remarks") return StatusRemarks(a[0], out, err);
  if (a.size() == 2) {
    err += (a[1].rfind("--", 0) == 0 ? "txutil status: unknown option \"" + a[1] + "\"\n" : "txutil status: expected DIR [--remarks]\n") + Usage();
    return 2;
  }
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(a[0], true, &error)) {
    err += "txutil status: " + error + "\n";
    return 1;
  }
  const std::vector<int32_t> refs = ReturnsOnFile();
  if (refs.empty()) {
    out += a[0] + ": no returns on file\n";
    return 0;
  }
  char line[160];
  std::snprintf(line, sizeof line, "%-5s  %-*s  %-10s  %-4s  %7s  %s\n", "Ref", kNameWidth, "Name", "Filing", "Calc",
                "Remarks", "Refund or owed");
  out += line;
  int64_t to_calculate = 0, never = 0, remark_count = 0, with_remarks = 0;
  int64_t refunds = 0, owed = 0, refund_returns = 0, owed_returns = 0;
  const int32_t saved = store::Nav().reference;
  for (int32_t ref : refs) {
    store::Nav().reference = ref;
    store::GetTp();
    const char* tp = store::TaxpayerBuf().text;
    const bool calculated_once = tp[store::tp::kCalculatedOnce] == '1';
    const bool marked = tp[store::tp::kCalcStatus] == 'C' || !calculated_once;
    to_calculate += marked ? 1 : 0;
    never += calculated_once ? 0 : 1;
    std::string remarks = "-", money = "-";
    if (calculated_once) {
      const size_t n = StoredRemarks(ref).size();
      remarks = std::to_string(n);
      const int32_t balance = store::Summary()[calc::sum::kOwedLessRefunded];
      char m[40];
      std::snprintf(m, sizeof m, "%-6s %11s", balance > 0 ? "owed" : "refund", Total(balance < 0 ? -int64_t{balance} : balance).c_str());
      money = balance == 0 ? "none" : m;
      // The totals count the returns whose figures are current.
      if (!marked) {
        remark_count += static_cast<int64_t>(n);
        with_remarks += n > 0 ? 1 : 0;
        if (balance > 0) {
          owed += balance;
          ++owed_returns;
        } else if (balance < 0) {
          refunds -= int64_t{balance};
          ++refund_returns;
        }
      }
    }
    std::string name = TrimmedRight(store::TaxpayerName());
    for (char& c : name) {
      if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
    }
    std::snprintf(line, sizeof line, "%05d  %-*.*s  %-10s  %-4s  %7s  %s\n", static_cast<int>(ref), kNameWidth, kNameWidth,
                  name.c_str(), FilingStatusWord(tp[store::tp::kFilingStatus]), marked ? "C" : "done", remarks.c_str(),
                  money.c_str());
    out += line;
  }
  store::Nav().reference = saved;
  store::ClrTp();
  const int64_t total = static_cast<int64_t>(refs.size());
  out += "\n" + Count(total, "return") + ": " + Total(total - to_calculate) + " calculated, " + Total(to_calculate) +
         " marked C to calculate" + (never > 0 ? " (" + Total(never) + " never calculated)" : "") + "\n";
  out += "calculated returns: " + Count(remark_count, "remark") + " on " + Count(with_remarks, "return") + "\n";
  out += "refunds " + Total(refunds) + " on " + Count(refund_returns, "return") + ", owed " + Total(owed) + " on " +
         Count(owed_returns, "return") + "\n";
  return 0;
}

}  // namespace txutil

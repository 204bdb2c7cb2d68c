// txutil calc; see txutil_calc.h. The calculation runs exactly as on the "CALC" screen, with a
// terminal that has no keys: a message box or question that would wait for one is answered
// with ESC, and its text is reported as an error of that return.
#include "tools/txutil/txutil_calc.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/boxes.h"
#include "console/picture.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "platform/terminal.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace txutil {
namespace {

using Args = std::vector<std::string>;

constexpr int kMaxKeyReads = 1000;  // per return: a loop that never accepts ESC ends here

// Collapses a screen row to its printable ASCII text without box frames.
std::string Clean(const std::string& row) {
  std::string s;
  for (char c : row) {
    unsigned char u = static_cast<unsigned char>(c);
    bool keep = u >= 32 && u < 127;
    if (!keep || (c == ' ' && (s.empty() || s.back() == ' '))) {
      if (!s.empty() && s.back() != ' ') s += ' ';
      continue;
    }
    s += c;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The terminal of the batch run: output goes nowhere; every key read is a message the user
// would have had to answer. It notes the message's text and answers ESC.
class NoKeysTerminal : public platform::Terminal {
 public:
  void Flush(const platform::Cell*, int, int, bool) override {}
  int ReadKey(int) override {
    // A fatal end (its message is set before its boxes wait) is not answered: the tool
    // session reports it whole, with its explanation, and ends the command.
    if (!console::ExitMessage().empty()) return platform::kEventTerminate;
    if (++reads > kMaxKeyReads) return platform::kEventTerminate;
    // The message or prompt box says what it waits on; a window of another kind is taken
    // whole from the screen.
    std::string text = Clean(console::Con().waiting_text);
    if (text.empty()) {
      for (int r = 3; r <= 22; ++r) {
        std::string t = Clean(console::RowText(r));
        if (!t.empty()) text += (text.empty() ? "" : " / ") + t;
      }
    }
    messages.push_back(text);
    return 27;  // ESC
  }
  void Beep() override {}
  void DropTypeahead() override {}
  void SetMonochrome(bool) override {}
  bool HasColour() const override { return false; }
  void Close() override {}

  int reads = 0;
  std::vector<std::string> messages;
};

int32_t Reference(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  int32_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n >= 1 && n <= 99999 ? n : 0;
}

std::string Amount(int32_t v) { return console::FormatPicture("-#,###,###,##0", v); }

std::string Trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void PrintReturn(int32_t ref, int remarks, std::string& out) {
  char line[160];
  std::snprintf(line, sizeof line, "return %05d  %s\n", static_cast<int>(ref), Trimmed(store::TaxpayerName()).c_str());
  out += line;
  const int32_t owed = calc::Sum(calc::sum::kOwedLessRefunded);
  struct Row {
    const char* label;
    int32_t value;
  } rows[] = {
      {"adjusted gross income", calc::Sum(calc::sum::kAgi)},
      {"taxable income", calc::NonNeg(calc::Sum(calc::sum::kTaxableIncome))},
      {"total tax", calc::Sum(calc::sum::kTotalTax)},
      {"total payments", calc::Sum(calc::sum::kTotalPayments)},
      {owed > 0 ? "amount owed" : "refund", owed > 0 ? owed : calc::Sub(0, owed)},
  };
  for (const Row& r : rows) {
    std::snprintf(line, sizeof line, "  %-24s%s\n", r.label, Amount(r.value).c_str());
    out += line;
  }
  const calc::RemarkList& list = calc::Remarks();
  if (remarks == 0) out += "  no remarks\n";
  for (int i = 0; i < list.count; ++i) {
    std::snprintf(line, sizeof line, "  remark %2d: %s\n", list.numbers[i], calc::kRemarkTexts[list.numbers[i]]);
    out += line;
  }
  const calc::CalcReport& rep = calc::LastCalcReport();
  if (!rep.not_calculated.empty()) {
    out += "  not calculated by this version, kept as stored:";
    for (const std::string& id : rep.not_calculated) out += " " + id;
    out += "\n";
  }
  std::snprintf(line, sizeof line, "  %d instance%s written%s\n", rep.instances_written,
                rep.instances_written == 1 ? "" : "s", rep.taxpayer_changed ? ", taxpayer record updated" : "");
  out += line;
}


}  // namespace

std::vector<int32_t> ReturnsOnFile() {
  std::vector<int32_t> refs;
  const int slot = store::Files().ScKF;
  char found[lio::kKeyBufferSize] = {};
  int32_t next = 0;
  while (next <= 99999) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(next));
    if (lio::lioSeek(slot, prefix, found) <= 0) break;
    if (std::strlen(found) < 5 || std::strspn(found, "0123456789") < 5) break;  // the end key
    int32_t ref = 0;
    for (int i = 0; i < 5; ++i) ref = ref * 10 + (found[i] - '0');
    if (ref < next) break;
    char tp_key[16];
    store::FormatStorageKey(tp_key, ref, "0010  ", 0);
    if (ref >= 1 && lio::lioSearch(slot, tp_key) > 0) refs.push_back(ref);
    next = ref + 1;
  }
  return refs;
}

int CalcOpenReturns(const std::vector<int32_t>& wanted, std::string& out, std::string& err) {
  platform::Terminal* before = console::Con().terminal;
  NoKeysTerminal terminal;
  console::AttachTerminal(&terminal);
  const int32_t saved_reference = store::Nav().reference;
  std::vector<int32_t> refs = wanted.empty() ? ReturnsOnFile() : wanted;
  int failures = 0;
  int calculated = 0;
  long written = 0;
  // The write-back of a batch of returns commits together: a handful of syncs per batch
  // instead of per return. A crash inside a batch leaves the files refused until a repair,
  // which finds each return's instances as they were before or after its calculation.
  constexpr int kBatch = 64;
  auto batch = std::make_unique<store::SaveGroup>();
  for (int32_t ref : refs) {
    if (calculated > 0 && calculated % kBatch == 0) {
      batch.reset();  // commits the batch before the next one opens
      batch = std::make_unique<store::SaveGroup>();
    }
    store::Nav().reference = ref;
    if (!store::GetTp()) {
      err += "txutil calc: return " + std::to_string(ref) + " is not on file\n";
      ++failures;
      continue;
    }
    terminal.messages.clear();
    terminal.reads = 0;
    int remarks = calc::CalculateReturn();
    ++calculated;
    written += calc::LastCalcReport().instances_written + (calc::LastCalcReport().taxpayer_changed ? 1 : 0);
    PrintReturn(ref, remarks, out);
    for (const std::string& m : terminal.messages) {
      err += "txutil calc: return " + std::to_string(ref) + ": a message would have waited for a key: \"" + m +
             "\" (answered with ESC)\n";
    }
    if (!terminal.messages.empty()) ++failures;
  }
  batch.reset();
  out += "calculated " + std::to_string(calculated) + (calculated == 1 ? " return, " : " returns, ") +
         std::to_string(written) + " records written\n";
  store::Nav().reference = saved_reference;
  store::ClrTp();
  console::AttachTerminal(before);
  return failures;
}

int Calc(const Args& a, std::string& out, std::string& err) {
  std::vector<int32_t> refs;
  for (size_t i = 1; i < a.size(); ++i) {
    int32_t n = Reference(a[i]);
    if (n == 0) {
      err += "txutil calc: \"" + a[i] + "\" is not a reference number 1 thru 99999\n";
      return 2;
    }
    bool seen = false;
    for (int32_t r : refs) seen |= r == n;
    if (!seen) refs.push_back(n);
  }
  lio::lioInit();
  store::ToolSession s;
  std::string error;
  if (!s.Open(a[0], false, &error)) {
    err += "txutil calc: " + error + "\n";
    return 1;
  }
  // Every return named must be on file before any is calculated.
  if (!refs.empty()) {
    std::vector<int32_t> on_file = ReturnsOnFile();
    for (int32_t r : refs) {
      bool found = false;
      for (int32_t o : on_file) found |= o == r;
      if (!found) {
        err += "txutil calc: return " + std::to_string(r) + " is not on file; nothing was calculated\n";
        return 1;
      }
    }
  }
  int failures = CalcOpenReturns(refs, out, err);
  if (!s.Close(&error)) {
    err += "txutil calc: " + error + "\n";
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace txutil

// txutil copy, diff and status --remarks; see txutil_whatif.h. Copy and diff work through
// the store (store/copy_return.h, store/return_diff.h) on a locked and checked directory;
// the bottom lines of diff are Summary's amounts of the two stored taxpayer records.
#include "tools/txutil/txutil_whatif.h"

#include <cstdio>
#include <map>

#include "calc/framework.h"
#include "calc/return_compare.h"
#include "lio/lio.h"
#include "store/copy_return.h"
#include "store/export_named.h"
#include "store/nav.h"
#include "store/return_diff.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_show.h"

namespace txutil {
namespace {

// Upper bound for Copy's two numbers, which are tested after parsing so that 100000 gets an
// out-of-range message instead of the usage text.
constexpr int32_t kLastReference = 99999;

// A reference number argument of the what-if commands: digits only, else -1 (a bad
// argument); a number of digits outside 1..99999 is kept, for its own refusal.
int64_t Number(const std::string& s) {
  // The nine-digit cap keeps stoll from overflowing, and the result also fits the int32_t casts
  // made later. "00042" gives 42 and "123456" stays 123456 for Copy to refuse, while "", "-5" and
  // "12a" give -1.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoll(s);
}

// Takes the name from the taxpayer record now loaded, so callers run store::GetTp() for the wanted
// reference first.
std::string Name() {
  std::string name = TrimmedRight(store::TaxpayerName());
  for (char& c : name) {
    // The cast matters where char is signed: a byte above 127 would otherwise compare as negative.
    // Each byte outside printable ASCII becomes one '?', so a multi-byte character shows as
    // several.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return name;
}

// Builds a JSON array on one line: {3, 7} gives "[3, 7]" and an empty list gives "[]".
std::string JsonNumbers(const std::vector<int>& numbers) {
  std::string s = "[";
  for (size_t i = 0; i < numbers.size(); ++i) s += (i ? ", " : "") + std::to_string(numbers[i]);
  return s + "]";
}

}  // namespace

// Returns 2 for malformed arguments, 1 for a refusal or a store error and 0 once the copy is made
// and the session closed. Messages go to err, and out is written only on success.
int Copy(const std::vector<std::string>& a, std::string& out, std::string& err) {
  if (a.size() != 3 || Number(a[1]) < 0 || Number(a[2]) < 0) {
    err += "txutil copy: expected DIR REF NEWREF (reference numbers 1 thru 99999)\n";
    return 2;
  }
  const int64_t from = Number(a[1]), to = Number(a[2]);
  for (int64_t n : {from, to}) {
    if (n < 1 || n > kLastReference) {
      // The label and the text shown are picked by value. If both arguments hold the same bad
      // number, the first pass reports it as REF and returns.
      err += "txutil copy: " + std::string(n == from ? "REF " : "NEWREF ") + a[n == from ? 1 : 2] +
             " is out of range: a reference number is 1 thru 99999; nothing was copied\n";
      return 1;
    }
  }
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(a[0], false, &error)) {
    err += "txutil copy: " + error + "\n";
    return 1;
  }
  // The current reference is shared state that decides which record GetTp loads, so it is put back
  // before the session closes.
  const int32_t saved = store::Nav().reference;
  std::string why;
  const store::CopyOutcome outcome = store::CopyReturn(static_cast<int32_t>(from), static_cast<int32_t>(to), &why);
  std::string name;
  size_t screens = 0;
  // The name and the screen count are read back from the new return, not the source, and this has
  // to happen while the session is still open.
  if (outcome == store::CopyOutcome::kCopied) {
    store::Nav().reference = static_cast<int32_t>(to);
    store::GetTp();
    name = Name();
    screens = StoredScreenIds(static_cast<int32_t>(to)).size();
    store::ClrTp();
  }
  store::Nav().reference = saved;
  // Closing comes before any report on the outcome. If it fails, its error is the only one given
  // and the success line is never written, even when CopyReturn reported kCopied.
  if (!session.Close(&error)) {
    err += "txutil copy: " + error + "\n";
    return 1;
  }
  if (outcome != store::CopyOutcome::kCopied) {
    err += "txutil copy: " + why + "; nothing was copied\n";
    return 1;
  }
  char line[200];
  std::snprintf(line, sizeof line, "copied return %05d to %05d (%s): %zu stored screens, the taxpayer record included\n", static_cast<int>(from),
                static_cast<int>(to), name.c_str(), screens);
  out += line;
  return 0;
}

// Compares two returns that must both be on file and not marked "C". Results are written to out
// only after the session has closed without error, so a failed run leaves out untouched.
int Diff(const std::vector<std::string>& args, std::string& out, std::string& err) {
  bool json = false;
  std::vector<std::string> a;
  for (const std::string& s : args) {
    if (s == "--json") {
      json = true;
    } else if (s.rfind("--", 0) == 0) {
      err += "txutil diff: unknown option \"" + s + "\"\n";
      return 2;
    } else {
      a.push_back(s);
    }
  }
  // Zero doubles as the mark of a bad argument: with the wrong number of positionals both entries
  // stay 0 and fall into the same usage error.
  int32_t refs[2] = {0, 0};
  if (a.size() == 3) {
    refs[0] = ReferenceArgument(a[1]);
    refs[1] = ReferenceArgument(a[2]);
  }
  if (refs[0] == 0 || refs[1] == 0) {
    err += "txutil diff: expected DIR REF1 REF2 [--json] (reference numbers 1 thru 99999)\n";
    return 2;
  }
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(a[0], true, &error)) {
    err += "txutil diff: " + error + "\n";
    return 1;
  }
  const int32_t saved = store::Nav().reference;
  std::string names[2];
  bool refused = false;
  // Both returns are checked before giving up, so one run can report a problem with each of them.
  for (int s = 0; s < 2; ++s) {
    store::Nav().reference = refs[s];
    if (!store::GetTp()) {
      err += "txutil diff: return " + std::to_string(refs[s]) + " is not on file\n";
      refused = true;
      continue;
    }
    names[s] = Name();
    const char* tp = store::TaxpayerBuf().text;
    // A status of "C" means the stored results do not match the input, so a comparison would
    // mislead. The calculated-once flag only selects the wording.
    if (tp[store::tp::kCalcStatus] == 'C') {
      err += "txutil diff: return " + std::to_string(refs[s]) + " (" + names[s] + ") " +
             (tp[store::tp::kCalculatedOnce] == '1' ? "changed since its last calculation" : "was never calculated") +
             ": run txutil calc first\n";
      refused = true;
    }
  }
  // The loaded record and the reference are reset on the refusal path as well, before DiffReturns
  // runs.
  store::ClrTp();
  store::Nav().reference = saved;
  if (refused) {
    // The refusal is already in err, so the result of this close is not reported.
    session.Close(nullptr);
    return 1;
  }
  const store::ReturnDiff d = store::DiffReturns(refs[0], refs[1]);
  if (!session.Close(&error)) {
    err += "txutil diff: " + error + "\n";
    return 1;
  }

  if (json) {
    out += "{\"format\": \"taxdesk diff\", \"version\": 1,\n \"returns\": [";
    for (int s = 0; s < 2; ++s) {
      out += std::string(s ? ", " : "") + "{\"reference\": " + std::to_string(refs[s]) + ", \"name\": " + JsonString(names[s]) +
             ", \"remarks\": " + JsonNumbers(d.remarks[s]) + "}";
    }
    out += "],\n \"bottom_lines\": {";
    const std::vector<calc::BottomLine> bottom = calc::BottomLines(d);
    for (size_t i = 0; i < bottom.size(); ++i) {
      const calc::BottomLine& b = bottom[i];
      // Each bottom line is a name with three numbers: left, right and difference.
      out += std::string(i ? ",\n  " : "\n  ") + "\"" + b.name + "\": [" + std::to_string(b.left) + ", " +
             std::to_string(b.right) + ", " + std::to_string(b.difference()) + "]";
    }
    out += "},\n \"lines\": [";
    for (size_t i = 0; i < d.lines.size(); ++i) {
      const store::DiffLine& l = d.lines[i];
      // A blank letter is written as an empty string, so the key is present in every line object.
      out += std::string(i ? ",\n  " : "\n  ") + "{\"form\": " + JsonString(l.page) +
             ", \"letter\": " + JsonString(l.letter == ' ' ? "" : std::string(1, l.letter)) +
             ", \"field\": " + JsonString(l.field) + ", \"label\": " + JsonString(l.label) + ", ";
      if (l.amount) {
        // The difference may pass the 32-bit range of one amount: written from 64 bits.
        std::string diff = store::GroupedAmount(l.difference(), l.decimals);
        // GroupedAmount puts commas between thousands; without them "1,250" becomes "1250", in
        // keeping with the ungrouped left and right values.
        std::erase(diff, ',');
        out += "\"left\": " + JsonString(store::DecimalText(l.left, l.decimals)) +
               ", \"right\": " + JsonString(store::DecimalText(l.right, l.decimals)) +
               ", \"difference\": " + JsonString(diff) + "}";
      } else {
        out += "\"left\": " + JsonString(l.left_text) + ", \"right\": " + JsonString(l.right_text) + "}";
      }
    }
    // With no differing lines the array closes at once as "[]"; otherwise the bracket goes on a
    // line of its own.
    out += d.lines.empty() ? "]}\n" : "\n ]}\n";
    return 0;
  }

  char line[240];
  std::snprintf(line, sizeof line, "return %05d  %s\nreturn %05d  %s\n\n", static_cast<int>(refs[0]), names[0].c_str(),
                static_cast<int>(refs[1]), names[1].c_str());
  out += line;
  for (const std::string& row : calc::CompareRows(refs[0], refs[1], d)) out += row + "\n";
  return 0;
}

// Gathers all returns into groups while the session is open, then prints after it has closed, so a
// failed close yields no partial listing.
int StatusRemarks(const std::string& dir, std::string& out, std::string& err) {
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(dir, true, &error)) {
    err += "txutil status: " + error + "\n";
    return 1;
  }
  // remark number -> the returns that have it; 0: calculated without remarks.
  struct Entry {
    int32_t reference;
    std::string name;
    bool changed;  // marked "C": the remarks are those of an earlier state
  };
  // The map's order makes the remarks print by ascending number. A return with remarks 3 and 12 is
  // entered under both.
  std::map<int, std::vector<Entry>> groups;
  std::vector<Entry> never;
  const int32_t saved = store::Nav().reference;
  const std::vector<int32_t> refs = ReturnsOnFile();
  for (int32_t ref : refs) {
    store::Nav().reference = ref;
    store::GetTp();
    const char* tp = store::TaxpayerBuf().text;
    // Both flags are needed: a "C" on a return that was never calculated is no change since a
    // calculation.
    Entry e{ref, Name(), tp[store::tp::kCalcStatus] == 'C' && tp[store::tp::kCalculatedOnce] == '1'};
    // Such a return goes to its own list and its remarks are not looked up, which keeps it out of
    // group 0.
    if (tp[store::tp::kCalculatedOnce] != '1') {
      never.push_back(e);
      continue;
    }
    const std::vector<int> numbers = StoredRemarks(ref);
    if (numbers.empty()) groups[0].push_back(e);
    for (int n : numbers) groups[n].push_back(e);
  }
  store::ClrTp();
  store::Nav().reference = saved;
  if (!session.Close(&error)) {
    err += "txutil status: " + error + "\n";
    return 1;
  }
  if (refs.empty()) {
    out += dir + ": no returns on file\n";
    return 0;
  }
  char line[200];
  // Shares the line buffer with the remark headings, so a heading must be appended to out before
  // this is called.
  auto list = [&](const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      std::snprintf(line, sizeof line, "  %05d  %s%s\n", static_cast<int>(e.reference), e.name.c_str(),
                    e.changed ? "  (C: changed since)" : "");
      out += line;
    }
  };
  // Stays true until a group has been printed, so blank lines fall between groups and not ahead of
  // the first.
  bool first = true;
  for (const auto& [number, entries] : groups) {
    // Key 0 sorts first but is no remark; it is held back and printed after the numbered groups.
    if (number == 0) continue;
    out += first ? "" : "\n";
    first = false;
    // The range test comes before the table is indexed, and a null entry becomes "", since a null
    // pointer must not reach %s. A number outside 1 thru 27 still gets its heading and its
    // returns, only without text.
    const char* text = number >= 1 && number <= 27 && calc::kRemarkTexts[number] ? calc::kRemarkTexts[number] : "";
    std::snprintf(line, sizeof line, "remark %d: %s\n", number, text);
    out += line;
    list(entries);
  }
  if (auto it = groups.find(0); it != groups.end()) {
    out += first ? "" : "\n";
    first = false;
    out += "calculated, no remarks:\n";
    list(it->second);
  }
  if (!never.empty()) {
    out += first ? "" : "\n";
    out += "never calculated:\n";
    list(never);
  }
  return 0;
}

}  // namespace txutil

// txutil explain (tools/txutil/txutil_explain.h): the return calculated in memory with its
// trail recorded, nothing written, and the trail printed.
#include "tools/txutil/txutil_explain.h"

#include <cstdint>

#include "calc/explain.h"
#include "lio/lio.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace txutil {
namespace {

int32_t ReferenceOf(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int32_t r = std::stoi(s);
  return r >= 1 && r <= 99999 ? r : 0;
}

std::string Head(const calc::PlaceName& n) {
  std::string s = n.code;
  if (n.letter != ' ') s += std::string(".") + n.letter;
  return s + "." + n.field;
}

// Every amount a screen shows that a step makes, in the order the calculation set them.
void ListAll(const calc::trail::Trail& t, std::string& out) {
  for (const calc::trail::Step* s : t.Latest()) {
    if (s->target.kind != calc::trail::Place::kSlot) continue;
    const calc::PlaceName n = calc::NameOf(s->target);
    if (n.field.empty()) continue;
    out += Head(n) + " = " + calc::AmountText(s->value, n.decimals) + "  " + n.line + "\n";
    out += "    " + calc::RuleText(t, *s) + "\n";
  }
}

}  // namespace

int Explain(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::vector<std::string> a;
  int depth = 40;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& s = args[i];
    if (s == "--depth") {
      if (i + 1 >= args.size() || ReferenceOf(args[i + 1]) == 0) {
        err += "txutil explain: --depth takes a number of levels, 1 or more\n";
        return 2;
      }
      depth = ReferenceOf(args[++i]);
    } else if (s.rfind("--", 0) == 0) {
      err += "txutil explain: unknown option \"" + s + "\"\n";
      return 2;
    } else {
      a.push_back(s);
    }
  }
  const int32_t ref = a.size() >= 2 ? ReferenceOf(a[1]) : 0;
  if ((a.size() != 2 && a.size() != 3) || ref == 0) {
    err += "txutil explain: expected DIR REF [LINE] [--depth N] (a reference number 1 thru 99999; LINE as\n"
           "  export --named names a field: CODE.field or CODE.LETTER.field)\n";
    return 2;
  }
  calc::trail::Place place;
  if (a.size() == 3) {
    std::string why;
    if (!calc::PlaceOfName(a[2], &place, &why)) {
      err += "txutil explain: " + why + "\n";
      return 2;
    }
  }
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(a[0], true, &error)) {
    err += "txutil explain: " + error + "\n";
    return 1;
  }
  const int32_t saved = store::Nav().reference;
  store::Nav().reference = ref;
  if (!store::GetTp()) {
    err += "txutil explain: return " + std::to_string(ref) + " is not on file\n";
    store::Nav().reference = saved;
    session.Close(nullptr);
    return 1;
  }
  const char* tp = store::TaxpayerBuf().text;
  if (tp[store::tp::kCalcStatus] == 'C') {
    out += std::string("Return ") + std::to_string(ref) + " " +
           (tp[store::tp::kCalculatedOnce] == '1' ? "changed since its last calculation" : "was never calculated") +
           ": these are the amounts txutil calc would store.\n";
  }
  calc::RecordTrail();
  store::ClrTp();
  store::Nav().reference = saved;
  if (!session.Close(&error)) {
    err += "txutil explain: " + error + "\n";
    return 1;
  }
  const calc::trail::Trail& t = calc::trail::Recorded();
  if (a.size() == 2) {
    ListAll(t, out);
    return 0;
  }
  for (const std::string& line : calc::ExplainTree(t, place, depth)) out += line + "\n";
  return 0;
}

}  // namespace txutil

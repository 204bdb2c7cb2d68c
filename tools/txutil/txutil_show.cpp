// txutil show; see txutil_show.h. Each screen is visited as the screen loop starts a visit,
// on the headless console of the batch terminal: the screen text painted, handler codes 0, 2
// and 3 around the read of the instance, every field shown; its rows are then read back as
// text. Nothing is saved: the files are open read-only and no visit is left through a save.
#include "tools/txutil/txutil_show.h"

#include <cstdio>
#include <cstring>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/handler_table.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/paint.h"
#include "console/video.h"
#include "lio/lio.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"

namespace txutil {
namespace {

using Args = std::vector<std::string>;

constexpr int kFirstFieldRow = 3;  // rows 3..22 hold the fields; row 0 the title
constexpr int kLastFieldRow = 22;
constexpr int kMultiInstance = 2;  // the kind answer of a form kept several times

bool IsDataScreen(int index) { return screens::kScreens[index].menu_line[0] == 'S'; }

// The menu code of entry index, as the menu shows it (no padding).
std::string Code(int index) { return screens::CodeOf(index); }

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// A screen row as text: printable ASCII kept, anything else a blank, trailing blanks dropped.
std::string RowLine(int row) {
  std::string s = console::RowText(row);
  for (char& c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
  return TrimmedRight(s);
}

struct Visit {
  int kind = 1;           // the handler's kind answer (kMultiInstance for W-2s and the like)
  bool on_file = false;   // the instance was read from file
  bool handled = false;   // the screen has a handler in this program
  std::vector<std::string> rows;  // row 0, then the non-blank rows 3..22
};

// Starts a visit of entry index for instance letter (' ' for a form kept once), as the screen
// loop does, without the selector prompt, and reads the screen back.
Visit VisitScreen(int index, char letter) {
  Visit v;
  store::Navigation& nav = store::Nav();
  console::FieldState& f = console::Fields();
  const screens::CompiledScreen& s = screens::kScreens[index];
  const console::Handler handler = calc::HandlerFor(index);
  v.handled = handler != nullptr;
  nav.current = index;
  std::memcpy(nav.screen_id, s.text_block + screens::kTextBlockScreenId, 6);
  nav.screen_id[5] = letter;
  nav.screen_id[6] = 0;
  f.table = s.field_table;
  f.field_count = s.field_table ? s.text_block[screens::kTextBlockFieldCount] : 0;
  f.handler = handler;
  f.no_recalc_field = 0;
  f.first_offset = 0;
  f.cursor_field = 1;
  f.last_field = f.field_count;
  console::PaintScreen(s.text_block + screens::kPackedTextOffset, s.text_block_size - screens::kPackedTextOffset);
  store::UseRec(store::ScreenBuffer());
  if (handler) v.kind = handler(console::kVisitStart);
  if (v.kind != kMultiInstance) nav.screen_id[5] = ' ';
  v.on_file = store::GetRec(store::CurrentBuf(), nav.screen_id, 0) != 0;
  nav.selector = v.kind == kMultiInstance ? letter : ' ';
  if (handler) {
    handler(console::kPrepare);
    handler(console::kRecompute);
  }
  for (int n = 1; n <= f.last_field; ++n) {
    console::DecodeField(n);
    console::DisplayField(1);
  }
  // Row 0 without the version label the painter puts at its end.
  v.rows.push_back(TrimmedRight(RowLine(0).substr(0, console::kCols - std::strlen(console::kVersionLabel))));
  for (int r = kFirstFieldRow; r <= kLastFieldRow; ++r) {
    std::string line = RowLine(r);
    if (!line.empty()) v.rows.push_back(line);
  }
  return v;
}

void PrintVisit(const Visit& v, char letter, std::string& out) {
  std::string title = v.rows[0];
  if (letter != ' ') title += "  (" + std::string(1, letter) + ")";
  if (!v.on_file) title += "  (not on file)";
  if (!v.handled) title += v.on_file ? "  (not in this version: the values as stored)" : "  (not in this version)";
  out += "\n" + title + "\n" + std::string(title.size(), '-') + "\n";
  for (size_t i = 1; i < v.rows.size(); ++i) out += v.rows[i] + "\n";
}

// One screen asked for with --form: its entry and the letter ('\0' for every instance).
struct Wanted {
  int index;
  char letter;
};

// The entry of a --form value ("W2", "w2-b", "TPI"), false when no data-entry screen has the code.
bool ParseForm(const std::string& text, Wanted* w) {
  std::string code = Upper(text);
  w->letter = 0;
  const size_t dash = code.find('-');
  if (dash != std::string::npos) {
    if (code.size() != dash + 2 || code[dash + 1] < 'A' || code[dash + 1] > 'Z') return false;
    w->letter = code[dash + 1];
    code.resize(dash);
  }
  for (int i = 0; i < screens::kScreenCount; ++i) {
    if (IsDataScreen(i) && Code(i) == code) {
      w->index = i;
      return true;
    }
  }
  return false;
}

// The letters of the instances of entry index on file, in order (' ' for a form kept once).
std::string LettersOnFile(int index, const std::set<std::string>& stored) {
  std::string letters;
  for (const std::string& id : stored) {
    if (std::memcmp(id.data(), screens::IdOf(index), 5) == 0) letters += id[5];
  }
  return letters;
}

const char* FilingStatusName(char status) {
  switch (status) {
    case '1': return "single";
    case '2': return "married filing jointly";
    case '3': return "married filing separately";
    case '4': return "head of household";
    case '5': return "qualifying widow(er)";
    default: return "not given";
  }
}

}  // namespace

std::set<std::string> StoredScreenIds(int32_t reference) {
  std::set<std::string> ids;
  const int slot = store::Files().ScKF;
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(reference));
  char found[lio::kKeyBufferSize] = {};
  std::string last;
  for (int32_t r = lio::lioSeek(slot, prefix, found); r > 0; r = lio::lioNext(slot, found)) {
    const std::string key(found);
    // The end key of the file repeats itself; a key of another return ends the list.
    if (key == last || key == store::kScreenEndKey || key.compare(0, 5, prefix) != 0) break;
    last = key;
    if (key.size() == static_cast<size_t>(store::kScreenKeyLength)) ids.insert(key.substr(5, 6));
  }
  return ids;
}

std::vector<int> StoredRemarks(int32_t reference) {
  std::vector<int> numbers;
  const int32_t saved = store::Nav().reference;
  store::Nav().reference = reference;
  store::ScreenBuf& b = store::SecondBuf();
  if (store::GetRec(b, calc::kCalcScreenId, 0)) {
    // The list fills the first slots in the order raised and ends at the first 0.
    for (int i = 0; i < b.numeric_slots && b.numeric[i] != 0; ++i) numbers.push_back(b.numeric[i]);
  }
  store::Nav().reference = saved;
  return numbers;
}

int Show(const Args& a, std::string& out, std::string& err) {
  std::vector<Wanted> wanted;
  int32_t ref = 0;
  for (size_t i = 1; i < a.size(); ++i) {
    if (a[i] == "--form") {
      Wanted w;
      if (i + 1 >= a.size() || !ParseForm(a[i + 1], &w)) {
        err += "txutil show: --form takes the menu code of a data-entry screen (TPI, W2, W2-B, I, ...)" +
               std::string(i + 1 < a.size() ? ", not \"" + a[i + 1] + "\"" : "") + "\n";
        return 2;
      }
      wanted.push_back(w);
      ++i;
    } else if (ref == 0 && ReferenceArgument(a[i]) != 0) {
      ref = ReferenceArgument(a[i]);
    } else {
      err += "txutil show: \"" + a[i] + "\" is not a reference number 1 thru 99999\n";
      return 2;
    }
  }
  if (ref == 0) {
    err += "txutil show: expected DIR REF [--form CODE]\n";
    return 2;
  }
  lio::lioInit();
  store::ToolSession session;
  std::string error;
  if (!session.Open(a[0], true, &error)) {
    err += "txutil show: " + error + "\n";
    return 1;
  }
  store::Nav().reference = ref;
  if (!store::GetTp()) {
    err += "txutil show: return " + std::to_string(ref) + " is not on file\n";
    return 1;
  }
  const std::set<std::string> stored = StoredScreenIds(ref);
  const std::vector<int> remarks = StoredRemarks(ref);
  const char* tp = store::TaxpayerBuf().text;
  char head[160];
  std::snprintf(head, sizeof head, "return %05d  %s\n", static_cast<int>(ref), TrimmedRight(store::TaxpayerName()).c_str());
  out += head;
  out += std::string("filing status ") + (tp[store::tp::kFilingStatus] == ' ' ? "" : std::string(1, tp[store::tp::kFilingStatus]) + " ") +
         FilingStatusName(tp[store::tp::kFilingStatus]) + "; " +
         (tp[store::tp::kCalculatedOnce] != '1' ? "never calculated"
          : tp[store::tp::kCalcStatus] == 'C'  ? "marked C: changed since its last calculation"
                                               : "calculated") +
         "\n";

  platform::Terminal* before = console::Con().terminal;
  BatchTerminal terminal;
  console::AttachTerminal(&terminal);
  int missing = 0;
  auto show_all = [&](int index, char only) {
    std::string letters = LettersOnFile(index, stored);
    if (only != 0) letters = letters.find(only) == std::string::npos ? "" : std::string(1, only);
    for (char letter : letters) PrintVisit(VisitScreen(index, letter), letter, out);
    return !letters.empty();
  };
  if (wanted.empty()) {
    for (int i = 0; i < screens::kScreenCount; ++i) {
      if (IsDataScreen(i)) show_all(i, 0);
    }
  } else {
    for (const Wanted& w : wanted) {
      if (show_all(w.index, w.letter)) continue;
      // Nothing on file: a form kept once is shown as a visit shows it, blank or worked out
      // from the rest of the return; a form kept several times has no instance to show.
      Visit v = VisitScreen(w.index, ' ');
      if (v.kind == kMultiInstance || w.letter != 0) {
        err += "txutil show: return " + std::to_string(ref) + " has no " + Code(w.index) +
               (w.letter ? "-" + std::string(1, w.letter) : "") + " (" +
               std::string(screens::kScreens[w.index].menu_line + screens::kMenuTitle) + ") on file\n";
        ++missing;
        continue;
      }
      PrintVisit(v, ' ', out);
    }
  }
  console::AttachTerminal(before);
  if (!remarks.empty()) {
    out += "\nRemarks of the last calculation\n-------------------------------\n";
    for (int n : remarks) {
      char line[160];
      std::snprintf(line, sizeof line, "%2d  %s\n", n, n >= 1 && n <= 27 ? calc::kRemarkTexts[n] : "(unknown remark)");
      out += line;
    }
  }
  for (const std::string& m : terminal.messages) {
    err += "txutil show: return " + std::to_string(ref) + ": a message would have waited for a key: \"" + m +
           "\" (answered with ESC)\n";
  }
  store::ClrTp();
  return missing == 0 ? 0 : 1;
}

}  // namespace txutil

// The explanation box (shell/explain_box.h).
#include "shell/explain_box.h"

#include <algorithm>
#include <cstring>

#include "calc/summary.h"
#include "console/boxes.h"
#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "console/window.h"
#include "screens/screen_ids.h"
#include "shell/screen_table.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace shell {
namespace {

// The box covers the screen body, rows 2..22, and leaves the key bar alone.
constexpr int kLeft = 1, kTop = 2, kRight = 78, kBottom = 22;
// The box spans 78 columns, 1 to 78; two go to the border and two to the blanks, which leaves 74.
constexpr int kInnerWidth = kRight - kLeft - 3;  // a blank on either side
// Screen rows 3 to 21 lie between the borders, 19 in all.
constexpr int kInnerRows = kBottom - kTop - 1;
constexpr int kValueWidth = 14;

std::string Cut(std::string s, size_t width) {
  if (s.size() > width) s.resize(width);
  return s;
}

// "label ........ value" in width columns.
std::string Dotted(const std::string& label, const std::string& value, int width) {
  // At width 74 the label gets 59 columns, then one blank, then 14 for the value.
  const int room = width - kValueWidth - 1;
  std::string l = Cut(label, static_cast<size_t>(std::max(room, 0)));
  // A label one short of the room gets just the blank and no dots; one that fills the room or was
  // cut runs up to the blank before the value.
  if (static_cast<int>(l.size()) < room) {
    l += ' ';
    while (static_cast<int>(l.size()) < room) l += '.';
  }
  std::string v = value;
  // Padding on the left lines the values up at the right edge. A value longer than 14 characters
  // is not cut here, so its row grows past width.
  if (static_cast<int>(v.size()) < kValueWidth) v.insert(0, static_cast<size_t>(kValueWidth) - v.size(), ' ');
  return l + " " + v;
}

// Words of text wrapped to width, the lines after the first indented by indent.
void Wrap(std::vector<std::string>& out, const std::string& text, int width, int indent) {
  // indent must be smaller than width: the loop below that breaks long words puts pad in front of
  // each remainder, and with pad as wide as the line it would never get shorter.
  const std::string pad(static_cast<size_t>(indent), ' ');
  std::string line;
  bool first = true;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
    first = false;
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(i, end - i);
    i = end + 1;
    // Two blanks in a row give an empty word; skipping it reduces any run of blanks to one.
    if (word.empty()) continue;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) flush();
    if (line.empty()) {
      line = (first ? "" : pad) + word;
    } else {
      line += " " + word;
    }
    // A word too long for a line is broken at the edge. With width 10 and indent 2, a 13-letter
    // word gives a row of 10 letters and then two blanks with the last 3.
    while (static_cast<int>(line.size()) > width) {
      const std::string rest = line.substr(static_cast<size_t>(width));
      line.resize(static_cast<size_t>(width));
      flush();
      line = pad + rest;
    }
  }
  // Empty or all-blank text adds no row, so callers can test the result for emptiness.
  if (!line.empty()) out.push_back(line);
}

// The code, with its letter when there is one; a place without a code is called by its form
// instead.
std::string Where(const calc::PlaceName& n) {
  std::string s = n.code;
  if (n.letter != ' ' && !n.code.empty()) s += std::string(" ") + n.letter;
  return s.empty() ? n.form : s;
}

// One entry of the box's stack. The list is the bottom entry and leaves e unused; each explanation
// opened above it keeps its own mark and scroll position, so ESC returns to where the user was.
struct Level {
  bool list = false;
  calc::Explanation e;
  int selected = 0;  // the item marked
  int top = 0;       // the first row shown
};

// Keeps the levels as a stack and shows the topmost. Keys change just the marked item or the
// stack; Draw then builds the rows anew and works out the scrolling from the mark. The trail must
// be recorded before Run, since the list and each explanation are read from it.
class Box {
 public:
  Box(std::vector<ScreenAmount> amounts, std::vector<std::string> notes)
      : amounts_(std::move(amounts)), notes_(std::move(notes)) {}

  void Run() {
    // The box moves the cursor and changes its shape and colour, so the console state is noted
    // here and put back at the end, letting the interrupted field edit go on as before.
    console::ConsoleState& c = console::Con();
    const int col = c.col, row = c.row, hw_col = c.hw_col, hw_row = c.hw_row;
    const uint8_t colour = c.text_colour;
    const uint16_t shape = c.cursor_shape;
    console::OpenWindow(full_, kLeft, kTop, kRight, kBottom);
    console::HideCursor();
    const std::string outer = c.waiting_text;
    c.waiting_text = "Explain";
    Level first;
    first.list = true;
    levels_.push_back(first);
    for (;;) {
      Draw();
      const int key = console::GetKey();
      // l refers into levels_, so it must not be used once a branch below has popped or pushed a
      // level.
      Level& l = levels_.back();
      const BoxRows rows = RowsOf(l);
      const int items = ItemCount(rows);
      if (key == console::kKeyEsc || key == console::kKeyAltE) {
        // ESC drops one level and ends the loop when the list itself goes; Alt-E leaves from
        // whatever depth.
        levels_.pop_back();
        if (levels_.empty() || key == console::kKeyAltE) break;
      } else if (key == console::kKeyUp || key == console::kKeyLeft) {
        if (l.selected > 0) --l.selected;
      } else if (key == console::kKeyDown || key == console::kKeyRight) {
        if (l.selected + 1 < items) ++l.selected;
      } else if (key == console::kKeyPgUp) {
        // Paging counts items, not rows, as an item may take up to three rows.
        l.selected = std::max(0, l.selected - 5);
      } else if (key == console::kKeyPgDn) {
        // Without items the inner minimum is -1; the outer maximum keeps the mark at 0, which Open
        // then refuses.
        l.selected = std::max(0, std::min(items - 1, l.selected + 5));
      } else if (key == console::kKeyHome) {
        l.selected = 0;
      } else if (key == console::kKeyEnd) {
        l.selected = std::max(0, items - 1);
      } else if (key == console::kKeyEnter) {
        Open(l);
      } else {
        console::Beep();
      }
    }
    c.waiting_text = outer;
    console::RestoreWindow(full_);
    console::SetCursorShape(shape);
    c.col = col;
    c.row = row;
    c.hw_col = hw_col;
    c.hw_row = hw_row;
    c.text_colour = colour;
  }

 private:
  BoxRows RowsOf(const Level& l) const {
    if (!l.list) return ExplanationRows(l.e, kInnerWidth);
    BoxRows r = ListRows(amounts_, kInnerWidth);
    std::vector<std::string> notes;
    for (const std::string& n : notes_) Wrap(notes, n, kInnerWidth, 0);
    if (!notes.empty()) notes.push_back("");
    // The notes go above the list with item -1, so the mark passes over them. text and item must
    // grow by the same number of rows, as they are read side by side.
    r.text.insert(r.text.begin(), notes.begin(), notes.end());
    r.item.insert(r.item.begin(), notes.size(), -1);
    return r;
  }
  static int ItemCount(const BoxRows& r) {
    // Items are numbered from 0, so the count is the highest number plus one: rows numbered -1,
    // -1, 0, 0, 1 give 2. Headings alone give 0.
    int n = 0;
    for (int i : r.item) n = std::max(n, i + 1);
    return n;
  }

  // ENTER: the marked amount explained one level further down.
  void Open(const Level& l) {
    const calc::trail::Trail& t = calc::trail::Recorded();
    Level next;
    if (l.list) {
      // Reached with an empty list, where the mark stands at 0 although there is nothing to open.
      if (l.selected >= static_cast<int>(amounts_.size())) return console::Beep();
      next.e = calc::Explain(t, amounts_[static_cast<size_t>(l.selected)].place);
    } else {
      if (l.selected >= static_cast<int>(l.e.inputs.size())) return console::Beep();
      const calc::ExplainedInput& x = l.e.inputs[static_cast<size_t>(l.selected)];
      if (!x.explainable) return console::Beep();
      next.e = calc::Explain(t, x.place);
    }
    // Last on purpose: the push may move the levels in memory and leave l dangling, so next has to
    // be complete before it.
    levels_.push_back(std::move(next));
  }

  void Draw() {
    Level& l = levels_.back();
    const BoxRows rows = RowsOf(l);
    // The rows of the marked item are in view.
    int first = -1, last = -1;
    for (int i = 0; i < static_cast<int>(rows.item.size()); ++i) {
      if (rows.item[static_cast<size_t>(i)] != l.selected) continue;
      if (first < 0) first = i;
      last = i;
    }
    // Scrolls no further than needed. With 19 rows shown from 0 and the marked item on rows 20 to
    // 22, top becomes 22 - 19 + 1 = 4.
    if (first >= 0) {
      const int rows_shown = std::min(kInnerRows, std::max(6, static_cast<int>(rows.text.size())));
      if (last >= l.top + rows_shown) l.top = last - rows_shown + 1;
      if (first < l.top) l.top = first;
    }
    // Stops at the last full page: 30 rows allow a top of at most 11, and up to 19 rows always
    // start at 0.
    l.top = std::max(0, std::min(l.top, std::max(0, static_cast<int>(rows.text.size()) - kInnerRows)));
    const uint8_t attr = console::Colour(console::kColourMenu);
    const uint8_t mark = console::Colour(console::kColourMenuHighlight);
    // The box is as tall as its rows (at least 8 rows, at most the screen body); the cells
    // under the full size are put back first.
    console::RestoreWindow(full_);
    const int shown = std::min(kInnerRows, std::max(6, static_cast<int>(rows.text.size())));
    window_.left = kLeft;
    window_.right = kRight;
    window_.top = kTop;
    // 19 rows put the border on screen row 22, the lowest the saved cells cover; 6 rows put it on
    // row 9.
    window_.bottom = kTop + shown + 1;
    console::FillWindow(window_, false, attr & 0x0F, attr >> 4, ' ');
    console::DrawBoxChars(window_.left, window_.top, window_.right, window_.bottom, console::kBoxStyles[0], attr);
    const std::string title = l.list ? " Explain: the calculated amounts of this screen " : " Explain ";
    console::WindowText(window_, 2, 0, attr, title);
    for (int j = 0; j < shown; ++j) {
      const int i = l.top + j;
      if (i >= static_cast<int>(rows.text.size())) break;
      const bool marked = rows.item[static_cast<size_t>(i)] == l.selected && rows.item[static_cast<size_t>(i)] >= 0;
      std::string text = rows.text[static_cast<size_t>(i)];
      // Padding makes the highlight run the whole width, and cutting keeps an overlong row off the
      // border.
      text.resize(static_cast<size_t>(kInnerWidth), ' ');
      console::WindowText(window_, 2, j + 1, marked ? mark : attr, text);
    }
    if (l.top > 0) console::WindowText(window_, kRight - kLeft - 8, 0, attr, " more ^ ");
    const int bottom = window_.bottom - window_.top;
    if (l.top + shown < static_cast<int>(rows.text.size())) console::WindowText(window_, 2, bottom, attr, " more v ");
    const std::string hint = levels_.size() > 1 ? " ENTER explains the marked amount, ESC goes back "
                                                : " ENTER explains the marked amount, ESC closes ";
    console::WindowText(window_, kRight - kLeft - 1 - static_cast<int>(hint.size()), bottom, attr, hint);
  }

  std::vector<ScreenAmount> amounts_;
  std::vector<std::string> notes_;
  std::vector<Level> levels_;
  console::Window full_;    // the cells under the largest box, saved once
  console::Window window_;  // the box of the level shown (its cells are not saved)
};

}  // namespace

std::vector<ScreenAmount> CalculatedAmountsOfScreen() {
  std::vector<ScreenAmount> out;
  const console::FieldState& f = console::Fields();
  const int screen = store::Nav().current;
  // An empty result is a normal answer here: ExplainScreen then offers the bottom lines. The range
  // test has to come before the index into kFieldNames.
  if (!f.table || screen < 0 || screen >= kScreenCount || !screens::kFieldNames[screen]) return out;
  const store::ScreenBuf& b = store::CurrentBuf();
  if (!b.numeric) return out;
  const int count = FieldCount(screen);
  for (int n = 1; n <= count && n <= f.field_count; ++n) {
    // Fields are numbered from 1, while the descriptors and names are stored from 0.
    const console::FieldDesc d = console::DecodeFieldDesc(f.table + (n - 1) * console::kFieldDescSize);
    // Kept are numeric fields whose entry class bits are all zero; the rest are typed in or hold
    // no amount.
    if ((d.entry_class & console::kEntryClassMask) != 0 || !console::IsNumericType(d.type)) continue;
    // area indexes the numeric slots of the buffer, so a field outside them is passed over before
    // it is read.
    if (d.area < 0 || d.area >= b.numeric_slots) continue;
    ScreenAmount a;
    a.place = calc::trail::SlotPlace(b.key + 5, d.area);
    a.label = screens::kFieldNames[screen][n - 1].label;
    if (a.label.empty()) a.label = screens::kFieldNames[screen][n - 1].name;
    a.shown = b.numeric[d.area];
    a.decimals = calc::NameOf(a.place).decimals;
    out.push_back(std::move(a));
  }
  return out;
}

BoxRows ListRows(const std::vector<ScreenAmount>& amounts, int width) {
  BoxRows r;
  const calc::trail::Trail& t = calc::trail::Recorded();
  for (size_t i = 0; i < amounts.size(); ++i) {
    const ScreenAmount& a = amounts[i];
    const calc::trail::Step* s = t.Find(a.place);
    // The recorded calculation outranks the buffer, which may hold amounts from before the last
    // change; the buffer's value serves where the trail has no step for the place.
    const int32_t value = s ? s->value : a.shown;
    r.text.push_back(Dotted(a.label, calc::AmountText(value, a.decimals), width));
    // Open uses this number as the index into the same amounts, so the order must stay the same.
    r.item.push_back(static_cast<int>(i));
  }
  return r;
}

BoxRows ExplanationRows(const calc::Explanation& e, int width) {
  BoxRows r;
  auto add = [&](const std::vector<std::string>& lines, int item) {
    for (const std::string& l : lines) {
      r.text.push_back(l);
      r.item.push_back(item);
    }
  };
  std::vector<std::string> head;
  Wrap(head, e.name.form + (e.name.code.empty() ? "" : " (" + Where(e.name) + ")") + ": " + e.name.line, width, 2);
  add(head, -1);
  if (!e.found) {
    std::vector<std::string> why;
    Wrap(why, "Not calculated here: " + e.rule, width, 2);
    add(why, -1);
    // No items are added, so ENTER on this level just beeps.
    return r;
  }
  add({"= " + calc::AmountText(e.value, e.name.decimals)}, -1);
  std::vector<std::string> rule;
  Wrap(rule, "Rule: " + e.rule, width, 6);
  add(rule, -1);
  if (e.inputs.empty()) return r;
  add({"", "It comes from:"}, -1);
  for (size_t i = 0; i < e.inputs.size(); ++i) {
    const calc::ExplainedInput& x = e.inputs[i];
    const std::string name = x.place.kind == calc::trail::Place::kFigure ? x.name.line : Where(x.name) + " " + x.name.line;
    // The "> " must follow the same flag that Open tests, or the box would offer an amount it
    // refuses to explain.
    std::vector<std::string> rows = {Dotted((x.explainable ? "> " : "  ") + name, calc::AmountText(x.value, x.name.decimals), width)};
    // Its own rule below it, on two rows at most.
    std::vector<std::string> how;
    // Six columns narrower, to leave room for the six blanks put in front below.
    Wrap(how, x.how, width - 6, 0);
    if (how.size() > 2) {
      how.resize(2);
      // At width 74 the row holds 68 characters: 65 of text and the three dots.
      how[1] = Cut(how[1], static_cast<size_t>(width - 9)) + "...";
    }
    for (const std::string& h : how) rows.push_back("      " + h);
    // The amount and its rule rows share one number, so they are highlighted and scrolled into
    // view together.
    add(rows, static_cast<int>(i));
  }
  return r;
}

std::vector<ScreenAmount> BottomLineAmounts() {
  struct Line {
    int k;
    const char* label;
  };
  const Line lines[] = {
      {calc::sum::kAgi, "Adjusted gross income (Form 1040 line 31)"},
      {calc::sum::kTaxableIncome, "Taxable income (line 37; below zero as it is)"},
      {calc::sum::kTotalTax, "Total tax (line 53)"},
      {calc::sum::kTotalPayments, "Total payments (line 60)"},
      {calc::sum::kOwedLessRefunded, "Amount you owe less the refund (line 64 less line 62)"},
  };
  std::vector<ScreenAmount> out;
  for (const Line& l : lines) {
    ScreenAmount a;
    a.place = calc::trail::SummaryPlace(l.k);
    a.label = l.label;
    // Shown only if the trail has no step for this place; decimals stays 0 for these amounts.
    a.shown = store::Summary()[l.k];
    out.push_back(std::move(a));
  }
  return out;
}

namespace {

bool ExplainAmounts(std::vector<ScreenAmount> amounts) {
  if (store::Nav().reference == 0) return false;
  std::vector<std::string> notes;
  if (store::TaxpayerBuf().text[store::tp::kCalcStatus] == 'C') {
    notes.push_back("The return changed since its last calculation: these are the amounts CALC will make.");
  }
  if (store::CurrentBuf().changed) {
    notes.push_back("What is typed on this screen and not yet saved is not in them.");
  }
  // Has to succeed before the box opens, because its rows and explanations come from the recorded
  // trail; on failure nothing is drawn and the caller gets false.
  if (!calc::RecordTrail()) return false;
  Box box(std::move(amounts), std::move(notes));
  box.Run();
  return true;
}

}  // namespace

bool ExplainScreen() {
  std::vector<ScreenAmount> amounts = CalculatedAmountsOfScreen();
  // A screen without calculated amounts of its own (the taxpayer information) offers the
  // return's bottom lines.
  if (amounts.empty()) amounts = BottomLineAmounts();
  return ExplainAmounts(std::move(amounts));
}

bool ExplainBottomLines() { return ExplainAmounts(BottomLineAmounts()); }

void InstallExplain() { console::SetExplainHandler(ExplainScreen); }

}  // namespace shell

// The pick-list engine; see pick_list.h. The highlight moves freely near the ends of the
// list and stays on the middle row while the list scrolls. A list with a seek hook moves to a
// typed text; its start is then found, as its end always is, by a fetch that fails.
#include "store/pick_list.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/video.h"

namespace store {

const char kPickKeyLine[] = "  \x18  \x19  PGUP  PGDN  ESC  ENTER";

namespace {

void Paint(PickList& l, int index, bool lit) {
  if (l.paint) l.paint(l, index, lit);
}

void ScrollRows(PickList& l, int n) {
  console::ScrollRect(l.left + 1, l.list_top + 1, l.right - 1, l.list_bottom - 1, n);
}

// The list after its seek hook has loaded row 0: the rows after it down to the middle line,
// then those before it, then more after it, until the window is full or both ends are known.
void MoveToRowZero(PickList& l) {
  const int half = l.visible / 2;
  int lo = 0, hi = 0;
  l.first_valid = kPickUnknownStart;
  l.last_valid = kPickUnknownEnd;
  auto full = [&] { return hi - lo + 1 >= l.visible; };
  while (!full() && hi < l.visible - 1 - half) {
    if (!l.fetch(+1, hi + 1)) {
      l.last_valid = hi;
      break;
    }
    ++hi;
  }
  while (!full() && l.first_valid == kPickUnknownStart) {
    if (!l.fetch(-1, lo - 1)) {
      l.first_valid = lo;
      break;
    }
    --lo;
  }
  while (!full() && l.last_valid == kPickUnknownEnd) {
    if (!l.fetch(+1, hi + 1)) {
      l.last_valid = hi;
      break;
    }
    ++hi;
  }
  l.top_row = lo;
  l.last_fetched = hi;
  l.selected = 0;
  const uint8_t normal = console::Colour(console::kColourMenu);
  for (int row = l.list_top + 1; row < l.list_bottom; ++row) {
    console::WriteText(l.left + 1, row, normal, std::string(static_cast<size_t>(l.right - l.left - 1), ' '));
  }
  for (int i = lo; i <= hi; ++i) Paint(l, i, i == 0);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The typed answer of a list with a seek hook, read key by key: digits make a number; a text
// that begins otherwise moves the list to the first row that begins with it at every key,
// and a character no row continues with is refused with a beep. Ends with ENTER or a key of
// terms, left in list.key.
void ReadAnswer(PickList& l, const int* terms, int col, int row) {
  const uint8_t attr = console::Con().text_colour;
  auto is_term = [terms](int key) {
    for (const int* t = terms; *t; ++t) {
      if (*t == key) return true;
    }
    return false;
  };
  console::SetCursorShape(console::kCursorOverwrite);
  for (;;) {
    std::string shown = l.input;
    shown.resize(static_cast<size_t>(l.input_width), ' ');
    console::WriteText(col, row, attr, shown);
    const int at = std::min(static_cast<int>(l.input.size()), l.input_width - 1);
    console::Con().col = console::Con().hw_col = col + at;
    console::Con().hw_row = row;
    const int key = console::GetKey();
    if (key == console::kKeyEnter || is_term(key)) {
      l.key = key;
      break;
    }
    if (key == console::kKeyBackspace && !l.input.empty()) {
      l.input.pop_back();
      // A shorter text has the same first row or an earlier one.
      if (!l.input.empty() && !IsDigit(l.input[0]) && l.seek(l.input)) MoveToRowZero(l);
      continue;
    }
    char c = static_cast<char>(key);
    if (key < 32 || key > 126 || static_cast<int>(l.input.size()) >= l.input_width || (l.input.empty() && c == ' ')) {
      console::Beep();
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    const std::string typed = l.input + c;
    if (IsDigit(typed[0])) {
      if (IsDigit(c)) l.input = typed;
      else console::Beep();  // a reference number is digits only
      continue;
    }
    if (l.seek(typed)) {
      l.input = typed;
      MoveToRowZero(l);
    } else {
      console::Beep();
    }
  }
  console::HideCursor();
  std::string shown = l.input;
  shown.resize(static_cast<size_t>(l.input_width), ' ');
  console::WriteText(col, row, attr, shown);
}

}  // namespace

bool PickEmpty(const PickList& l) { return l.last_fetched < l.top_row; }

void PickPaintRow(PickList& l, int index, bool lit, const std::string& text) {
  int row = l.list_top + (index - l.top_row + 1);
  if (row <= l.list_top || row >= l.list_bottom) return;
  int inner = l.right - l.left - 1;
  std::string t = text.substr(0, static_cast<size_t>(inner));
  console::WriteText(l.left + 1, row, console::Colour(lit ? console::kColourMenuHighlight : console::kColourMenu), t);
}

void PickNotice(PickList& l, const std::string& text) {
  int width = l.right - l.left + 1;
  int col = (width - static_cast<int>(text.size())) / 2;
  if (col < 1) col = 1;
  console::WriteText(l.left + col, l.list_top + (l.visible + 1) / 2, console::Colour(console::kColourMenu), text);
}

void PickOpen(PickList& l) {
  const uint8_t normal = console::Colour(console::kColourMenu);
  console::OpenWindow(l.outer, l.left, l.top, l.right, l.bottom);
  console::FramedWindow(l.outer, normal);
  l.height = l.bottom - l.top - 1;
  l.visible = l.list_bottom - l.list_top - 1;
  console::WindowText(l.outer, 1, 1, normal, l.title.substr(0, static_cast<size_t>(l.right - l.left - 1)));
  console::WindowSeparator(l.outer, 2, console::kSeparator, normal);
  console::WindowSeparator(l.outer, l.height - 2, console::kSeparator, normal);
  console::WindowText(l.outer, 1, l.height - 1, normal, l.key_line.empty() ? std::string(kPickKeyLine) : l.key_line);
  if (!l.help.empty()) console::HelpBox(l.help, l.help_top);
  l.last_valid = kPickUnknownEnd;
  l.first_valid = 0;
  l.selected = 0;
  l.top_row = 0;
  l.input.clear();
  int i = 0;
  for (; i < l.visible; ++i) {
    if (!l.fetch(+1, i)) {
      l.last_valid = i - 1;
      break;
    }
    Paint(l, i, i == 0);
  }
  l.last_fetched = i - 1;
}

int PickStep(PickList& l) {
  const uint8_t normal = console::Colour(console::kColourMenu);
  console::WindowText(l.outer, 1, l.height, normal, l.prompt);
  if (l.input_width == 0) {
    l.key = console::GetKey();
    l.input.clear();
  } else {
    static const int kNavigation[] = {console::kKeyF5, console::kKeyF6, console::kKeyF7, console::kKeyF8,
                                      console::kKeyPgUp, console::kKeyPgDn, console::kKeyUp, console::kKeyDown,
                                      console::kKeyEsc, 0};
    // The navigation keys and the list's own keys, zero-ended.
    std::vector<int> terms(std::begin(kNavigation), std::end(kNavigation) - 1);
    for (const int* k = l.own_keys; k && *k; ++k) terms.push_back(*k);
    terms.push_back(0);
    const int* kTerms = terms.data();
    l.input.clear();
    console::SetTextColour(console::Colour(console::kColourMenuHighlight));
    int col = l.left + 1 + static_cast<int>(l.prompt.size());
    if (l.seek) {
      ReadAnswer(l, kTerms, col, l.top + l.height);
    } else {
      console::InputLine(col, l.top + l.height, l.input, l.input_width, kTerms, "ut");
      l.key = console::Con().last_key;
    }
  }
  const int half = l.visible / 2;
  const bool page = l.key == console::kKeyPgUp || l.key == console::kKeyF5 || l.key == console::kKeyPgDn ||
                    l.key == console::kKeyF6;
  const int steps = page ? l.visible : 1;
  switch (l.key) {
    case console::kKeyUp:
    case console::kKeyF7:
    case console::kKeyPgUp:
    case console::kKeyF5: {
      if (l.selected <= l.first_valid || PickEmpty(l)) return 1;
      Paint(l, l.selected, false);
      for (int s = 0; s < steps && l.selected > l.first_valid; ++s) {
        l.selected -= 1;
        // Above the middle line with rows above the window: one comes in at the top. Where
        // the start is not known yet (after a move to a typed text), a failed fetch finds
        // it, and the highlight moves on inside the window.
        if (l.selected < l.top_row + half && l.top_row > l.first_valid) {
          if (l.fetch(-1, l.top_row - 1)) {
            ScrollRows(l, -1);
            l.top_row -= 1;
            l.last_fetched -= 1;
            Paint(l, l.top_row, false);
          } else {
            l.first_valid = l.top_row;
          }
        }
      }
      Paint(l, l.selected, true);
      return 1;
    }
    case console::kKeyDown:
    case console::kKeyF8:
    case console::kKeyPgDn:
    case console::kKeyF6: {
      if (l.selected >= l.last_valid || PickEmpty(l)) return 1;
      Paint(l, l.selected, false);
      for (int s = 0; s < steps && l.selected < l.last_valid; ++s) {
        l.selected += 1;
        // Below the middle line with rows after the window (or the end not known yet).
        if (l.selected > l.top_row + half && l.last_fetched < l.last_valid) {
          if (l.fetch(+1, l.last_fetched + 1)) {
            ScrollRows(l, 1);
            l.top_row += 1;
            l.last_fetched += 1;
            Paint(l, l.last_fetched, false);
          } else {
            l.selected -= 1;
            l.last_valid = l.last_fetched;
          }
        }
      }
      Paint(l, l.selected, true);
      return 1;
    }
    default:
      return 0;
  }
}

void PickClose(PickList& l) {
  console::CloseHelp();
  console::RestoreWindow(l.outer);
}

}  // namespace store

// The pick-list engine; see pick_list.h. The highlight moves freely near the ends of the
// list and stays on the middle row while the list scrolls.
#include "store/pick_list.h"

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

}  // namespace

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
  console::WindowText(l.outer, 1, l.height - 1, normal, kPickKeyLine);
  if (!l.help.empty()) console::HelpBox(l.help, l.help_top);
  l.last_valid = kPickUnknownEnd;
  l.selected = 0;
  l.top_row = 0;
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
    static const int kTerms[] = {console::kKeyF5, console::kKeyF6, console::kKeyF7, console::kKeyF8,
                                 console::kKeyPgUp, console::kKeyPgDn, console::kKeyUp, console::kKeyDown,
                                 console::kKeyEsc, 0};
    l.input.clear();
    console::SetTextColour(console::Colour(console::kColourMenuHighlight));
    int col = l.left + 1 + static_cast<int>(l.prompt.size());
    console::InputLine(col, l.top + l.height, l.input, l.input_width, kTerms, "ut");
    l.key = console::Con().last_key;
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
      if (l.selected <= 0 || l.last_fetched < 0) return 1;
      Paint(l, l.selected, false);
      for (int s = 0; s < steps && l.selected > 0; ++s) {
        l.selected -= 1;
        if (l.selected >= half && l.selected < l.last_valid - half) {
          ScrollRows(l, -1);
          l.top_row -= 1;
          l.last_fetched -= 1;
          l.fetch(-1, l.top_row);
          Paint(l, l.top_row, false);
        }
      }
      Paint(l, l.selected, true);
      return 1;
    }
    case console::kKeyDown:
    case console::kKeyF8:
    case console::kKeyPgDn:
    case console::kKeyF6: {
      if (l.selected >= l.last_valid || l.last_fetched < 0) return 1;
      Paint(l, l.selected, false);
      for (int s = 0; s < steps && l.selected < l.last_valid; ++s) {
        l.selected += 1;
        if (l.selected > half && l.selected <= l.last_valid - half) {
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

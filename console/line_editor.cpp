// The line editor; see line_editor.h. Position runs 0..n; the first key that is not refused
// decides whether the old text is replaced (a character) or edited (an editing key).
#include "console/line_editor.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/video.h"

namespace console {
namespace {

bool IsTerminator(const int* terms, int key) {
  for (const int* t = terms; t && *t; ++t) {
    if (*t == key) return true;
  }
  return false;
}

int FirstNonBlank(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] != ' ') return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

bool EditLine(std::string& text, int n, const int* terms, const char* cls) {
  if (n < 1) n = 1;
  text.resize(static_cast<size_t>(n), ' ');
  const bool upper = cls && std::strchr(cls, 'u');
  const int col0 = Con().col, row = Con().row;
  const uint8_t attr = Con().text_colour;
  auto show_from = [&](int from) { WriteText(col0 + from, row, attr, std::string_view(text).substr(static_cast<size_t>(from))); };

  SetCursorShape(kCursorOverwrite);
  const std::string saved = text;
  int pos = FirstNonBlank(text);
  bool clear_on_type = true, insert = false, changed = false;
  for (;;) {
    int cursor = pos == n ? pos - 1 : pos;
    Con().col = col0 + cursor;
    Con().hw_col = col0 + cursor;
    Con().hw_row = row;
    int key = GetKey();
    // The field help leaves the text, the position and the first-key rule as they were.
    if (key == kKeyShiftF1 && !IsTerminator(terms, key)) {
      if (!Con().help_key || !Con().help_key()) Beep();
      continue;
    }
    // So does the explanation of the screen's amounts.
    if (key == kKeyAltE && !IsTerminator(terms, key)) {
      if (!Con().explain_key || !Con().explain_key()) Beep();
      continue;
    }
    if (IsTerminator(terms, key) || key == kKeyEnter) {
      Con().last_key = key;
      break;
    }
    bool refused = false;
    switch (key) {
      case kKeyEsc:
        text = saved;
        changed = false;
        show_from(0);
        pos = 0;
        break;
      case kKeyBackspace:
      case kKeyDel:
        if (key == kKeyBackspace) {
          if (pos == 0) break;
          --pos;
        }
        if (pos >= n) pos = n - 1;
        text.erase(static_cast<size_t>(pos), 1);
        text.push_back(' ');
        show_from(pos);
        changed = true;
        break;
      case kKeyCtrlBackspace:
        text.assign(static_cast<size_t>(n), ' ');
        show_from(0);
        pos = 0;
        changed = true;
        break;
      case kKeyHome:
        pos = FirstNonBlank(text);
        break;
      case kKeyEnd:
        pos = n;
        while (pos > 0 && text[static_cast<size_t>(pos - 1)] == ' ') --pos;
        break;
      case kKeyLeft:
        if (pos >= n) pos = n - 1;
        if (pos > 0) --pos;
        break;
      case kKeyRight:
        if (pos < n - 1) ++pos;
        break;
      case kKeyCtrlLeft:
        while (pos > 0 && text[static_cast<size_t>(pos - 1)] == ' ') --pos;
        while (pos > 0 && text[static_cast<size_t>(pos - 1)] != ' ') --pos;
        break;
      case kKeyCtrlRight:
        while (pos < n - 1 && text[static_cast<size_t>(pos)] != ' ') ++pos;
        while (pos < n - 1 && text[static_cast<size_t>(pos)] == ' ') ++pos;
        break;
      case kKeyIns:
        insert = !insert;
        SetCursorShape(insert ? kCursorInsert : kCursorOverwrite);
        break;
      default:
        if (key >= 32 && key <= 126 && pos < n) {
          if (clear_on_type) {
            text.assign(static_cast<size_t>(n), ' ');
            show_from(0);
            pos = 0;
          }
          char c = static_cast<char>(key);
          if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
          if (insert) {
            text.insert(static_cast<size_t>(pos), 1, c);
            text.resize(static_cast<size_t>(n));
            show_from(pos);
          } else {
            text[static_cast<size_t>(pos)] = c;
            WriteText(col0 + pos, row, attr, std::string_view(&c, 1));
          }
          ++pos;
          if (n == 1) pos = 0;
          changed = true;
        } else {
          Beep();
          refused = true;
        }
        break;
    }
    if (!refused) clear_on_type = false;
  }
  if (!changed) text.clear();
  HideCursor();
  Con().col = col0;
  return changed;
}

bool InputLine(int col, int row, std::string& text, int n, const int* terms, const char* cls) {
  if (n < 1) n = 1;
  if (static_cast<int>(text.size()) > n) text.resize(static_cast<size_t>(n));
  text.resize(static_cast<size_t>(n), ' ');
  const uint8_t attr = Con().text_colour;
  WriteText(col, row, attr, text);
  SetCursor(col, row);
  bool changed = EditLine(text, n, terms, cls);
  if (cls && std::strchr(cls, 't')) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) >= 1 &&
           static_cast<unsigned char>(text.back()) <= 32) {
      text.pop_back();
    }
  }
  if (!(cls && std::strchr(cls, 'n'))) {
    std::string shown = text;
    shown.resize(static_cast<size_t>(n), ' ');
    WriteText(col, row, attr, shown);
  }
  return changed;
}

}  // namespace console

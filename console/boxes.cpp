// Message, prompt, help and fatal boxes; see boxes.h.
#include "console/boxes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/video.h"
#include "console/window.h"

namespace console {
namespace {

void (*g_shutdown)(int) = nullptr;
std::string g_exit_message;

// The one help box of the program and its save area of 560 cells.
constexpr int kHelpCells = 560;
Window g_help;
bool g_help_open = false;

int YesNoKey(int col, int row) {
  for (;;) {
    SetCursor(col, row);
    int k = GetKeyEcho();
    if (k >= 'a' && k <= 'z') k -= 32;
    if (k == 'Y') return 1;
    if (k == 'N' || k == kKeyEsc) return 0;
    Beep();
  }
}

}  // namespace

void SetShutdownHook(void (*shutdown)(int)) { g_shutdown = shutdown; }
void SetExitMessage(std::string_view text) { g_exit_message = text; }
const std::string& ExitMessage() { return g_exit_message; }

void MessageBox(std::string_view text) {
  int len = static_cast<int>(text.size());
  if (len > kCols - 4) {
    text = text.substr(0, kCols - 4);
    len = kCols - 4;
  }
  int w = len + 4;
  if (w < 17) w = 17;
  Window box;
  OpenWindow(box, 40 - w / 2, 9, 39 + (w - w / 2), 13);
  uint8_t frame = Colour(kColourMessageFrame);
  FramedWindow(box, frame);
  WindowText(box, 99, 1, frame, " ERROR");
  WindowText(box, (w - len) / 2, 2, Colour(kColourMessageText), text);
  WindowText(box, 99, 3, frame, " Press ESC key");
  Beep();
  FlushKeys();
  const std::string outer = Con().waiting_text;  // a box opened while another waits
  Con().waiting_text = std::string(text);
  while (GetKey() != kKeyEsc) {
  }
  Con().waiting_text = outer;
  RestoreWindow(box);
}

int PromptBox(int top, const char* title, std::string_view text, int n, int (*key_fn)(int, int),
              std::string* answer) {
  int tw = static_cast<int>(text.size()) + 4;
  int width = tw + n + 2;
  int lines = 1;
  if (title) {
    int t = static_cast<int>(std::strlen(title)) + 4;
    if (t > width) width = t;
    lines = 2;
  }
  if (width > kCols) width = kCols;
  int left = (kCols - width) / 2;
  Window box;
  OpenWindow(box, left, top, left + width - 1, top + lines + 1);
  uint8_t attr = Colour(kColourKeyBar);
  FramedWindow(box, attr);
  int text_row = top + 1;
  if (title) {
    WriteText(left + 2, top + 1, attr, title);
    text_row = top + 2;
  }
  WriteText(left + 2, text_row, attr, text);
  int answer_col = left + tw;
  SetTextColour(Colour(kColourPromptAnswer));
  const std::string outer = Con().waiting_text;
  Con().waiting_text = title ? std::string(title) + " " + std::string(text) : std::string(text);
  int result = 0;
  if (!key_fn) {
    static const int kEnterOnly[] = {kKeyEnter, 0};
    // The answer starts blank, so no text of an earlier entry can show in it.
    std::string buf;
    do {
      InputLine(answer_col, text_row, buf, n, kEnterOnly, "u");
    } while (Con().last_key != kKeyEnter);
    if (answer) *answer = buf;
    result = static_cast<int>(buf.size());
  } else {
    WriteText(answer_col, text_row, Con().text_colour, "_");
    result = key_fn(answer_col, text_row);
  }
  Con().waiting_text = outer;
  RestoreWindow(box);
  return result;
}

int AskYesNo(int top, std::string_view text) {
  std::string q(text);
  q += " (Y/N)?";
  return PromptBox(top, nullptr, q, 1, YesNoKey, nullptr);
}

int ConfirmYes(std::string_view text) {
  std::string q(text);
  q += "?  IF SURE TYPE \"YES\":";
  std::string answer;
  PromptBox(19, nullptr, q, 3, nullptr, &answer);
  if (answer == "YES") return 1;
  if (Con().last_key != kKeyEsc) MessageBox("3-LETTER \"YES\" NOT TYPED, NOT ERASED");
  return 0;
}

void HelpBox(const std::vector<std::string>& lines, int top) {
  int m = 0;
  for (const auto& l : lines) m = std::max(m, static_cast<int>(l.size()));
  int k = static_cast<int>(lines.size());
  if ((m + 4) * (k + 2) > kHelpCells) FatalError("Help too large");
  if (g_help_open) CloseHelp();
  int left = 38 - m / 2;
  OpenWindow(g_help, left, top, left + m + 3, top + k + 1);
  uint8_t attr = Colour(kColourKeyBar);
  FillWindow(g_help, true, attr & 0x0F, attr >> 4, ' ');
  DrawBoxChars(g_help.left, g_help.top, g_help.right, g_help.bottom, kBoxStyles[0], attr);
  for (int j = 1; j <= k; ++j) WindowText(g_help, 2, j, attr, lines[static_cast<size_t>(j - 1)]);
  g_help_open = true;
  Con().help_lines = lines;
}

void CloseHelp() {
  if (!g_help_open) return;
  RestoreWindow(g_help);
  g_help_open = false;
  Con().help_lines.clear();
}

void FatalError(std::string_view text) {
  Beep();
  ClearLine(0, 22);
  UseScreenColour();
  WriteText(0, 22, Con().text_colour, text.substr(0, kCols));
  SetExitMessage(text);
  EndProgramFatally();
}

void EndProgramFatally() {
  if (g_shutdown) g_shutdown(-1);
  // No program to shut down: restore the terminal and end here.
  FlushScreen();
  Con().terminal->Close();
  if (!g_exit_message.empty()) std::fprintf(stderr, "%s\n", g_exit_message.c_str());
  std::_Exit(1);
}

void FatalErrorf(const char* format, int value) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, value);
  FatalError(buf);
}

}  // namespace console

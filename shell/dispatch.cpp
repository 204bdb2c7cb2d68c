// Start-up, Dispatch, the EXIT page and Shutdown; see dispatch.h.
#include "shell/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "calc/compare_screen.h"  // what-if: the comparison window
#include "shell/explain_box.h"       // Alt-E: the explanation box
#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/paint.h"
#include "console/services.h"
#include "console/video.h"
#include "platform/sys.h"
#include "shell/command_line.h"
#include "shell/keywait.h"
#include "store/nav.h"
#include "shell/screen_loop.h"
#include "shell/screen_table.h"
#include "lio/lio.h"
#include "store/compact.h"
#include "store/data_files.h"
#include "store/options.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace shell {
namespace {

bool g_shutting_down = false;

// The attributes in force before any colour set is applied.
const uint8_t kStartColours[console::kColourCount] = {0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x0F, 0x70,
                                                      0x0F, 0x70, 0x0F, 0x70, 0x0F, 0x07, 0x00};

void ShutdownHook(int n) { Shutdown(n); }

void TerminateHook() {
  // SIGTERM or SIGHUP: close the files, restore the terminal, end with status 1.
  Shutdown(-1);
}

// The instance letter of a start screen: taken only for a screen kept several times per
// return (its handler answers 2 to code 0) and only when the screen accepts that letter.
// Every other screen is stored once per return, under its screen id with a blank in the
// sixth place, so a letter there would name an instance that nothing else reads.
char StartSelector(int index, char letter) {
  if (letter == ' ' || KindOf(index) != 'S') return ' ';
  const ScreenDef& def = Screen(index);
  if (!def.handler) return ' ';
  // Code 0 is what the screen loop asks first on every visit; what it prepares there is
  // prepared again when the visit starts. The current buffer is given back.
  store::ScreenBuf& current = store::CurrentBuf();
  const int kind = def.handler(console::kVisitStart);
  store::UseRec(current);
  if (kind != 2) return ' ';
  return InstanceLetterFits(index, letter) ? letter : ' ';
}

// text in lines of at most width characters, broken at blanks; a word longer than a line
// is broken where the line ends.
std::vector<std::string> WrapText(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end + 1;
    while (!word.empty()) {
      size_t room = line.empty() ? width : (line.size() + 1 < width ? width - line.size() - 1 : 0);
      if (word.size() <= room) {
        line += (line.empty() ? "" : " ") + word;
        word.clear();
      } else if (!line.empty()) {
        lines.push_back(line);
        line.clear();
      } else {
        lines.push_back(word.substr(0, width));
        word.erase(0, width);
      }
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Personal data should sit where only its owner can change it: a data directory whose
// permissions let the group or everyone change its entries is named in a box that ESC puts
// away, and the program goes on.
void WarnAboutSharedDataDirectories() {
  for (const std::string& dir : store::Files().dirs) {
    if (!platform::WritableByOthers(dir)) continue;
    const std::string word = platform::ShellWord(dir);
    std::vector<std::string> lines =
        WrapText("Other users can change the data directory " + word + "; chmod 700 " + word + " keeps them out.", 72);
    if (lines.size() > 3) {
      // A very long name: said once, so that the sentence stays whole where it can.
      lines = WrapText("Other users can change the data directory " + word + "; chmod 700 it to keep them out.", 72);
      lines.resize(std::min<size_t>(lines.size(), 3));
    }
    lines.push_back("");
    lines.push_back("Press ESC key");
    console::HelpBox(lines, 9);
    console::Beep();
    console::FlushKeys();
    while (console::GetKey() != console::kKeyEsc) {
    }
    console::CloseHelp();
  }
}

void RunScreen() {
  store::Navigation& nav = store::Nav();
  const ScreenDef& def = Screen(nav.current);
  char kind = KindOf(nav.current);
  auto paint = [&]() { console::PaintScreen(PackedText(nav.current), PackedTextSize(nav.current)); };
  if (!def.handler) {
    // Not yet available: whatever its kind, the page shows its text and fields only.
    if (kind == 'O') nav.reference = 0;
    paint();
    NotAvailable(nav.current);
    return;
  }
  switch (kind) {
    case 'C':
    case 'P':
    case 'S': {
      paint();
      if (nav.reference == 0) {
        if (nav.warned) {
          KeyWait(0);
          return;
        }
        if (!store::PickTp()) {
          nav.warned = true;
          console::MessageBox("YOU MUST SELECT A TAXPAYER BEFORE USING THIS SCREEN, SELECT MENU TO RETRY");
          KeyWait(0);
          return;
        }
        paint();
      }
      nav.group = GroupOf(nav.current);
      if (kind == 'C') {
        def.handler(console::kVisitStart);
        KeyWait(kBarPrint);
      } else if (kind == 'P') {
        KeyWait(kBarPrint);
      } else {
        ScreenLoop();
      }
      return;
    }
    case 'H':
      paint();
      def.handler(console::kVisitStart);
      return;
    case 'O':
      // The order blank: no return selected, then the screen loop like a data screen.
      nav.reference = 0;
      paint();
      ScreenLoop();
      return;
    default:
      def.handler(console::kVisitStart);
      return;
  }
}

}  // namespace

void Dispatch() {
  store::Navigation& nav = store::Nav();
  if (GroupOf(nav.current) != nav.group) nav.selector = ' ';
  RunScreen();
}

int ExitHandler(int) {
  store::Nav().reference = 0;
  console::PaintScreen(PackedText(screens::kScreenEXIT), PackedTextSize(screens::kScreenEXIT));
  if (console::AskYesNo(13, "Exit to Operating System")) Shutdown(1);
  return KeyWait(0);
}

void Shutdown(int n) {
  bool closed = true;
  if (!g_shutting_down) {
    g_shutting_down = true;
    closed = store::CloseFiles(n >= 0);
    g_shutting_down = false;
  }
  console::Con().key_echo = false;
  console::SetCursor(0, 23);
  console::SetCursorShape(console::Con().saved_cursor_shape);
  if (n == 0) return;
  console::FlushScreen();
  console::Con().terminal->Close();
  if (n < 0 && !console::ExitMessage().empty()) std::fprintf(stderr, "taxdesk: %s\n", console::ExitMessage().c_str());
  // An orderly end whose last changes may not have reached the disk is not a success.
  if (n > 0 && !closed) std::fprintf(stderr, "taxdesk: a data file failed to close; txutil check tells what is on disk\n");
  std::fflush(nullptr);
  std::_Exit(n > 0 ? (closed ? 0 : 1) : -n);
}

void ApplyDisplayOptions() {
  const store::OptionsRecord& o = store::Options();
  console::ConsoleState& con = console::Con();
  switch (o[store::opt::kVideoMethod]) {
    case '2': con.method = console::VideoMethod::kDirectRetrace; break;
    case '3': con.method = console::VideoMethod::kDirect; break;
    default: con.method = console::VideoMethod::kBios; break;
  }
  bool mono = store::Nav().monochrome || o[store::opt::kColourChoice] == '2';
  con.monochrome = mono;
  con.terminal->SetMonochrome(mono);
  const uint8_t* set = &o[mono ? store::opt::kMonoSet : store::opt::kColourSet];
  for (int i = 0; i < console::kColourCount; ++i) {
    int fg = set[i] & 0x0F;
    if (fg == 8) fg = 0;
    int bg = (set[i] >> 4) & 0x07;
    if (fg != bg) con.colours[i] = set[i];
  }
}

void Startup(const std::vector<std::string>& argv, platform::Terminal* terminal) {
  store::Navigation& nav = store::Nav();
  console::SetShutdownHook(ShutdownHook);
  console::SetReturnLineSource(store::ReturnLine);
  store::SetReturnCompare(calc::CompareReturnsWindow);  // what-if: F4 in the taxpayer window
  InstallFieldHelp();  // field help: Shift-F1 on an entry field
  InstallExplain();    // Alt-E: the explanation of the screen's calculated amounts
  console::Con().terminate = TerminateHook;
  // Program path: the form printer restarts the program by it.
  nav.program_path = argv.empty() ? "taxdesk" : argv[0];
  // Video start.
  console::AttachTerminal(terminal);
  console::SetTextColour(0x07);
  console::ClearScreen();
  nav.monochrome = !terminal->HasColour();
  console::Con().key_echo = true;
  std::memcpy(console::Con().colours, kStartColours, sizeof kStartColours);
  std::string key_error;
  if (!store::LoadOptionsKey(&key_error)) console::FatalError(key_error);
  store::ReadOptions();
  ApplyDisplayOptions();
  console::Con().saved_cursor_shape = console::kCursorNormal;
  console::HideCursor();
  std::vector<std::string> args(argv.begin() + (argv.empty() ? 0 : 1), argv.end());
  CommandLine cl = ParseCommandLine(args);
  if (cl.monochrome) {
    nav.monochrome = true;
    ApplyDisplayOptions();
  }
  console::MakeDateTexts(platform::Now());
  lio::lioInit();
  store::OpenFiles();
  WarnAboutSharedDataDirectories();
  // A screen data file near its ceiling is told once per start, before any return is opened.
  if (const std::string left = store::RecordsLeftWarning(); !left.empty()) console::MessageBox(left);
  // While the user pauses, the headers of the last save are made durable too.
  console::SetIdleHook([] { lio::lioSyncIdle(); });
  nav.current = screens::kScreenSIGN;
  nav.reference = 0;
  nav.selector = ' ';
  // A reference number outside 1..99999 cannot name a return: it starts like none.
  if (!cl.start_text.empty() && cl.reference >= 1 && cl.reference <= 99999) {
    nav.reference = cl.reference;
    StartScreen s = SplitStartText(cl.start_text);
    int index = 0;
    const bool found = FindScreenCode(s.code, &index);
    // Asked before the taxpayer record is read: the taxpayer screen's code 0 clears it.
    const char letter = found ? StartSelector(index, s.selector) : ' ';
    bool exists = store::GetTp() != 0;
    if (exists && found) {
      nav.current = index;
      // The group is the screen's own, so that Dispatch keeps the letter for it.
      nav.selector = letter;
      nav.group = GroupOf(index);
    } else {
      nav.reference = 0;
      store::ClrTp();
    }
  }
}

void Run(const std::vector<std::string>& argv, platform::Terminal* terminal) {
  Startup(argv, terminal);
  for (;;) Dispatch();
}

}  // namespace shell

// The print driver: the job list of a run (QueueJobs), the job loop shared by the
// interactive run and the run without a user (PrintJobs), the state of the job being printed
// and the services its print routine uses (PrintSection, SetHeadingPerson, the fill
// character, the job letter).
#include "print/driver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/services.h"
#include "platform/printer.h"
#include "platform/sys.h"
#include "print/hand_off.h"
#include "print/laser.h"
#include "console/video.h"
#include "print/output.h"
#include "print/pager.h"
#include "print/settings.h"
#include "print/template.h"
#include "print/work_areas.h"
#include "store/nav.h"
#include "store/options.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace print {
namespace {

// The job being printed.
struct Job {
  const PrintPage* page = nullptr;
  char letter = ' ';
  bool irs_form = false;
  bool hand_off = false;
  bool laser = false;
  bool eject_before = false;
  bool page_printed = false;
  bool closing_overlay = false;
  bool overlay_failed = false;  // laser: the page's overlay could not be sent, nothing printed
  int32_t schedule_e_totals[5] = {};
};

Job g_job;
bool g_found = false;

// Slots of a Schedule E property ("E010") summed for the totals of the last page-1 job.
constexpr int kScheduleETotalSlots[kScheduleETotals] = {1, 2, 9, 21, 22};
constexpr int kSelectorLetters = 26;

// How the jobs of a run print, fixed before the first job.
struct JobSettings {
  bool irs = false;           // IRS versions of the pages that have one
  bool hand_off = false;      // the values file of the graphic printer
  bool laser = false;         // overlays from the laser forms file
  bool eject_before = false;  // a form feed before every page instead of after it
  bool pause = false;         // the mount question before each form
  bool printer = false;       // the destination is the printer
  bool interactive = false;   // a user answers: stop notice, mount question, pager
};

// The mount question is asked once per hand-off run; it lives for the program's lifetime.
bool g_mount = true;

void CopyTaxpayerText(char* to, int from, int n) {
  std::memcpy(to, store::TaxpayerBuf().text + from, static_cast<size_t>(n));
}

}  // namespace

int PrintSection(int n) {
  if (Stopped() || !g_job.page || !g_job.page->tmpl) return 0;
  g_job.page_printed = true;
  g_found = true;
  if (n <= 0) {
    Out().left_margin = g_job.hand_off ? 0 : kDefaultLeftMargin;
    if (g_job.eject_before) EjectPage();
    // Laser: the page's overlay goes out before its first line, the text nearer the edge.
    if (g_job.laser && g_job.page->laser_page) {
      Out().left_margin = kLaserLeftMargin;
      if (!SendLaserPage(g_job.page->laser_page)) {
        g_job.overlay_failed = true;
        SetStop();
        return 0;
      }
    }
    if (n < 0) return 1;
  }
  StartSection(*g_job.page->tmpl, n);
  while (FormatLine()) {
  }
  return 1;
}

void SetHeadingPerson(char letter) {
  char* h = Work().heading;
  std::memset(h + kHeadingName, ' ', kHeadingNameLength);
  if (letter == 'S') {
    CopyTaxpayerText(h + kHeadingSsn, store::tp::kSpouseSsn, kHeadingSsnLength);
    CopyTaxpayerText(h + kHeadingName, 370, 40);
  } else {
    CopyTaxpayerText(h + kHeadingSsn, store::tp::kTaxpayerSsn, kHeadingSsnLength);
    CopyTaxpayerText(h + kHeadingName, 330, 40);
  }
}

uint8_t FillChar() { return g_job.irs_form ? ' ' : static_cast<uint8_t>('.' | 0x80); }
bool IrsForm() { return g_job.irs_form; }
char JobLetter() { return g_job.letter; }
void SetClosingOverlay() { g_job.closing_overlay = true; }
const int32_t* ScheduleETotals() { return g_job.schedule_e_totals; }
const char* TodayText() { return console::Con().date_text.c_str(); }

void ResetPrintDriver() {
  g_job = Job{};
  g_found = false;
  g_mount = true;
}

bool CalculationCurrent() { return store::TaxpayerBuf().text[store::tp::kCalcStatus] == ' '; }

namespace {

// The letters of one selector list for this run, in key order, at most 26.
std::string ListLetters(const SelectorList& sel) {
  std::string letters = store::ListSel(sel.screen_id);
  if (letters.size() > kSelectorLetters) letters.resize(kSelectorLetters);
  return letters;
}

// Schedule E prints three properties a page: each letter becomes the first letter of its
// group of three (A, B, D, E, H give A, D, G), and the properties' amounts are summed.
std::string GroupByThree(const SelectorList& sel, const std::string& letters, int32_t totals[kScheduleETotals]) {
  std::string pages;
  char screen_id[7];
  std::memcpy(screen_id, sel.screen_id, 5);
  screen_id[6] = 0;
  store::ScreenBuf& buf = store::ScreenBuffer();
  for (char letter : letters) {
    screen_id[5] = letter;
    store::GetRec(buf, screen_id, 0);
    for (int i = 0; i < kScheduleETotals; ++i) totals[i] += buf.numeric[kScheduleETotalSlots[i]];
    char page = static_cast<char>('A' + 3 * ((letter - 'A') / 3));
    if (pages.empty() || pages.back() != page) pages += page;
  }
  return pages;
}

}  // namespace

JobList QueueJobs(const PrintList& list) {
  JobList out;
  std::array<bool, kSelectorCount> listed{};
  std::array<std::string, kSelectorCount> letters;
  std::array<bool, kPageCount> queued_with_earlier{};
  const std::span<const SelectorList> selectors = Selectors();
  // The job list is a growable vector: a return with many stored instances under several
  // selector lists gets every job it needs, however many.
  for (size_t at = 0; at < list.pages.size(); ++at) {
    const PrintPage& p = Page(list.pages[at]);
    if (!p.routine) continue;  // a form not built yet prints nothing
    if (p.flags & kPageNeedsCalc) out.needs_calc = true;
    if (p.flags & kPageHasIrs) out.has_irs = true;
    if (p.selector == kSelNone) {
      out.jobs.push_back({p.id, ' '});
      continue;
    }
    if (queued_with_earlier[p.id]) continue;
    const int s = p.selector;
    const SelectorList& sel = selectors[static_cast<size_t>(s)];
    if (!listed[s]) {
      letters[s] = ListLetters(sel);
      if ((sel.flags & kSelEachInstance) && (sel.flags & kSelByThree)) {
        letters[s] = GroupByThree(sel, letters[s], out.schedule_e_totals);
      }
      if ((sel.flags & kSelTaxpayerFirst) && letters[s] == "ST") letters[s] = "TS";
      listed[s] = true;
    }
    for (char letter : letters[s]) {
      out.jobs.push_back({p.id, letter});
      if ((sel.flags & kSelByThree) && p.id == kPageScheduleEPage1) out.totals_job = static_cast<int>(out.jobs.size()) - 1;
      // The pages of the same form that follow in the list print with this instance, so
      // Schedule C pages 1 and 2 of business A come before those of business B.
      for (size_t next = at + 1; next < list.pages.size(); ++next) {
        const PrintPage& q = Page(list.pages[next]);
        if (q.selector != p.selector) break;
        queued_with_earlier[q.id] = true;
        if (!q.routine) continue;
        if (q.flags & kPageNeedsCalc) out.needs_calc = true;
        if (q.flags & kPageHasIrs) out.has_irs = true;
        out.jobs.push_back({q.id, letter});
      }
    }
  }
  return out;
}

namespace {

void SetHeading() {
  char* h = Work().heading;
  std::memset(h + kHeadingName, ' ', kHeadingNameLength);
  CopyTaxpayerText(h + kHeadingName, store::tp::kName, 45);
  CopyTaxpayerText(h + kHeadingSsn, store::tp::kTaxpayerSsn, kHeadingSsnLength);
}

int OneKey(int, int) { return console::GetKey(); }

// Runs one job; true when its routine printed something.
bool RunJob(const JobList& list, size_t index, const JobSettings& js) {
  if (js.interactive && console::BreakSeen()) {
    console::ClearBreakSeen();
    console::PromptBox(11, "PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY", "(PRINTER MAY NOT STOP IMMEDIATELY)", 1,
                       OneKey, nullptr);
  }
  if (Stopped()) return false;
  const PrintJob& job = list.jobs[index];
  const PrintPage& page = Page(job.page);
  g_job = Job{};
  g_job.page = &page;
  g_job.letter = job.letter;
  g_job.irs_form = js.irs && (page.flags & kPageHasIrs);
  g_job.hand_off = js.hand_off;
  g_job.laser = js.laser;
  // The values file has no form feed before a page whatever the page handling.
  g_job.eject_before = js.eject_before && !js.laser && !js.hand_off;
  if (static_cast<int>(index) == list.totals_job) {
    std::memcpy(g_job.schedule_e_totals, list.schedule_e_totals, sizeof g_job.schedule_e_totals);
  }
  ResetWorkAreas();
  StartJob(g_job.irs_form);
  if (js.interactive && js.printer && g_mount && (js.pause || (g_job.irs_form && !js.laser))) {
    g_job.eject_before = false;
    int key = console::PromptBox(18, nullptr, "MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT", 1, OneKey,
                                 nullptr);
    if (key == console::kKeyEsc) {
      SetStop();
      return false;
    }
    if (js.hand_off) g_mount = false;
  }
  SetHeading();
  page.routine();
  if (!g_job.page_printed) return false;
  // A page whose overlay failed sent nothing: no eject, no closing overlay.
  if (g_job.overlay_failed) return false;
  if (!g_job.eject_before) EjectPage();
  if (js.laser && g_job.closing_overlay && !SendLaserPage(kClosingOverlay)) SetStop();
  if (js.interactive) PagerEndOfPage();
  return true;
}

// Every job of the list in order, between the bold-off and underline-off strings (nothing
// reaches the screen, which has no port). Answers the number of jobs that printed.
int RunJobs(const JobList& list, const JobSettings& js) {
  g_found = false;
  const PrinterSettings& s = Out().settings;
  OutCounted(s.bold_off);
  OutCounted(s.underline_off);
  int printed = 0;
  for (size_t i = 0; i < list.jobs.size(); ++i) {
    if (RunJob(list, i, js)) ++printed;
  }
  OutCounted(s.bold_off);
  OutCounted(s.underline_off);
  g_job = Job{};
  return printed;
}

}  // namespace

namespace {

// This program as the graphic printer starts it again: the path it was started by, made
// whole with the executable's directory when it was a bare name found along PATH.
std::string ProgramPath() {
  const std::string& p = store::Nav().program_path;
  if (p.find('/') != std::string::npos) return p;
  const std::string dir = platform::ExecutableDirectory();
  return dir.empty() ? p : dir + "/" + (p.empty() ? "taxdesk" : p);
}

// The choices of an interactive run.
struct RunChoice {
  bool hand_off = false;
  Destination destination = Destination::kNone;
  std::string path;  // "LPTn" for the printer, else the print file after the path search
  int port = -1;     // the printer port 0..2, -1 for a file
  bool append = false;
};
RunChoice g_choice;

int Upper(int key) { return key >= 'a' && key <= 'z' ? key - 32 : key; }

// A refusal's reason in lines that fit a help box above the message box.
// Lines break at blanks; a word longer than a line (a long path) is cut.
std::vector<std::string> ReasonLines(const std::string& reason) {
  constexpr size_t kWidth = 70;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < reason.size() && lines.size() < 3) {
    size_t n = std::min(kWidth, reason.size() - at);
    if (at + n < reason.size()) {
      const size_t blank = reason.rfind(' ', at + n);
      if (blank != std::string::npos && blank > at) n = blank - at;
    }
    lines.push_back(reason.substr(at, n));
    at += n;
    while (at < reason.size() && reason[at] == ' ') ++at;
  }
  return lines;
}

// The answer of the file-name box: 1 with the path chosen, 0 for no destination.
int FileNameKey(int col, int row) {
  static const int kEnds[] = {console::kKeyEnter, console::kKeyEsc, 0};
  std::string name;
  console::InputLine(col, row, name, 20, kEnds, "t");
  if (console::Con().last_key == console::kKeyEsc || name.empty()) return 0;
  // A printer port's name sends to the port: there is no file to ask about.
  const int port = platform::PrinterPortNumber(name);
  if (port >= 0) {
    g_choice.port = port;
    g_choice.path = platform::PrinterPortName(port);
    return 1;
  }
  g_choice.path = console::SearchPath("TXPRINT", name);
  // A name that cannot be printed into is refused before any question about it.
  bool exists = false;
  const platform::Status st = platform::CheckPrintFileName(g_choice.path, &exists);
  if (!st.ok()) {
    console::HelpBox(ReasonLines(st.message()), 3);
    console::MessageBox("CAN'T OPEN PRINT FILE \"" + g_choice.path + "\"");
    console::CloseHelp();
    return 0;
  }
  if (exists && !g_choice.append) return console::AskYesNo(18, "\"" + g_choice.path + "\" EXISTS, OVERWRITE");
  if (!exists && g_choice.append) return console::AskYesNo(18, "CREATE FILE \"" + g_choice.path + "\"");
  return 1;
}

int DestinationKey(int, int) {
  for (;;) {
    const int key = Upper(console::GetKey());
    switch (key) {
      case console::kKeyEsc:
        return 0;
      case 'S':
        console::ClearLine(0, 23);
        console::SetCursor(0, 23);
        g_choice.destination = Destination::kScreen;
        g_choice.hand_off = false;  // the pages are shown as a proof instead
        return 1;
      case 'P': {
        g_choice.port = OptionsPrinterPort(store::Options());
        g_choice.path = platform::PrinterPortName(g_choice.port);
        g_choice.destination = Destination::kPrinter;
        return 1;
      }
      case 'O':
      case 'A':
        g_choice.append = key == 'A';
        g_choice.destination = Destination::kFile;
        return console::PromptBox(14, nullptr, "FILE NAME (or ESC):", 20, FileNameKey, nullptr);
      default:
        console::Beep();
    }
  }
}

std::string PrinterName() {
  const char* name = reinterpret_cast<const char*>(&store::Options()[store::opt::kPrinterName]);
  std::string s(name, strnlen(name, store::opt::kPrinterNameLength));
  s.erase(s.find_last_not_of(" \0") + 1);
  return s;
}

bool ChooseDestination() {
  const std::string title = "Printer type selected: " + PrinterName();
  const int chosen = console::PromptBox(
      9, title.c_str(), "Select: P=Printer, S=Screen, O=file Overwrite, A=file Append, ESC=cancel", 1, DestinationKey,
      nullptr);
  if (!chosen) g_choice.destination = Destination::kNone;
  return g_choice.destination != Destination::kNone;
}

// The IRS/PROOF question: 1 IRS, 0 proof, -1 ESC.
int AskIrs() {
  for (;;) {
    const int key = Upper(console::PromptBox(18, "IRS printout has data only, as needed for pre-printed forms, overlays, etc.",
                                             "Proof has descriptions, not submittable to IRS.  Enter: I=IRS, P=PROOF:", 1,
                                             OneKey, nullptr));
    if (key == console::kKeyEsc) return -1;
    if (key == 'I') return 1;
    if (key == 'P') return 0;
    console::Beep();
  }
}

// Opens the chosen destination and starts the output; false (told) when it cannot be opened.
bool OpenDestination() {
  if (g_choice.destination == Destination::kScreen) {
    StartOutput(Destination::kScreen, nullptr);
    return true;
  }
  std::unique_ptr<platform::PrinterPort> port;
  platform::Status st;
  if (g_choice.hand_off) {
    st = platform::OpenPrintFile(ValuesFilePath(), false, port);
  } else if (g_choice.port >= 0) {
    st = platform::OpenPrinterPort(g_choice.port, port);
  } else {
    st = platform::OpenPrintFile(g_choice.path, g_choice.append, port);
  }
  if (!st.ok()) {
    console::HelpBox(ReasonLines(st.message()), 3);
    console::MessageBox("CAN'T OPEN PRINT FILE \"" + g_choice.path + "\"");
    console::CloseHelp();
    return false;
  }
  StartOutput(g_choice.hand_off || g_choice.port < 0 ? Destination::kFile : Destination::kPrinter, std::move(port));
  return true;
}

void ShowProgressNotice() {
  static constexpr char kNotice[] = "PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING";
  console::ClearLine(0, 23);
  console::WriteText((console::kCols - static_cast<int>(sizeof kNotice - 1)) / 2, 23, console::Con().text_colour, kNotice);
  console::FlushScreen();
}

}  // namespace

void PrintRun(const PrintList* list) {
  if (!list) return;
  const store::OptionsRecord& o = store::Options();
  g_choice = RunChoice{};
  g_choice.hand_off = list->hand_off;
  console::UseScreenColour();
  console::ClearLine(0, 23);
  store::UseRec(store::ScreenBuffer());
  JobList jobs = QueueJobs(*list);
  if (jobs.needs_calc && !CalculationCurrent()) {
    console::MessageBox("CALCULATION MUST BE DONE BEFORE PRINTING");
    return;
  }
  if (!ChooseDestination()) return;
  const bool to_screen = g_choice.destination == Destination::kScreen;
  JobSettings js;
  js.interactive = true;
  js.hand_off = g_choice.hand_off;
  js.printer = g_choice.destination == Destination::kPrinter;
  js.eject_before = o[store::opt::kFormFeed] != 0;
  js.pause = o[store::opt::kPauseEachForm] != 0;
  js.irs = jobs.has_irs && !to_screen;
  // Laser: the IRS pages over the overlays of the printer's forms file, without the question.
  js.laser = LaserMode(o, js.irs, js.hand_off);
  if (js.irs && !js.laser && !js.hand_off) {
    const int answer = AskIrs();
    if (answer < 0) return;
    js.irs = answer == 1;
  }
  // Opened only once every question is answered, so that an ESC leaves a file to be
  // overwritten as it was.
  if (!OpenDestination()) return;
  Out().settings = g_choice.hand_off ? PrinterSettings{} : SettingsFromOptions(o, nullptr);
  if (to_screen) {
    console::ClearLine(0, 23);
    console::SetCursor(0, 23);
  } else {
    console::HookBreak(StopFromBreak);
    ShowProgressNotice();
  }
  RunJobs(jobs, js);
  console::UnhookBreak();
  if (!FinishOutput()) console::MessageBox(OutputError());
  if (!g_found) console::MessageBox("NO DATA RECORDS FOUND TO PRINT");
  if (!Stopped() && g_choice.hand_off) {
    HandOffRequest r;
    r.destination = g_choice.path;
    r.append = g_choice.append;
    r.program_path = ProgramPath();
    r.reference = store::Nav().reference;
    r.eject_before = js.eject_before;
    r.pause = js.pause;
    r.values_path = ValuesFilePath();
    HandOff(r);
  }
  console::FlushKeys();
}

JobsResult PrintJobs(const PrintList& list, bool irs) {
  JobsResult r;
  store::UseRec(store::ScreenBuffer());
  JobList jobs = QueueJobs(list);
  if (jobs.needs_calc && !CalculationCurrent()) {
    r.needs_calc = true;
    return r;
  }
  JobSettings js;
  js.irs = irs && jobs.has_irs;
  // txutil print --png: the dot-matrix list writes the values file as the hand-off run does
  // (margin 0, an eject after each page and none before).
  js.hand_off = list.hand_off;
  r.pages = RunJobs(jobs, js);
  r.stopped = Stopped();
  return r;
}

}  // namespace print

// The print driver: the job list of a run (QueueJobs), the job loop shared by the
// interactive run and the run without a user (PrintJobs), the state of the job being printed
// and the services its print routine uses (PrintSection, SetHeadingPerson, the fill
// character, the job letter).
#include "print/driver.h"

#include <array>
#include <cstring>
#include <string>

#include "console/boxes.h"
#include "console/keyboard.h"
#include "console/video.h"
#include "print/output.h"
#include "print/pager.h"
#include "print/template.h"
#include "print/work_areas.h"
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
  if (!g_job.eject_before) EjectPage();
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

void PrintRun(const PrintList* list) {
  (void)list;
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
  r.pages = RunJobs(jobs, js);
  r.stopped = Stopped();
  return r;
}

}  // namespace print

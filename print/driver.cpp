// The print driver: the state of the job being printed and the services its print routine
// uses (PrintSection, SetHeadingPerson, the fill character, the job letter). PrintRun, the
// job list and the destination choice build on them.
#include "print/driver.h"

#include <cstring>

#include "console/video.h"
#include "print/output.h"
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

void PrintRun(const PrintList* list) {
  (void)list;
}

JobsResult PrintJobs(const PrintList& list, bool irs) {
  (void)list;
  (void)irs;
  return JobsResult{};
}

}  // namespace print

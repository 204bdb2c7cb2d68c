// The print driver: one print run from a list of pages to the printer, the screen or a file
// (PrintRun), and the services the pages' print routines use while their job runs.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "print/pages.h"

namespace print {

// A list of pages to print: the pages F4 prints for a screen, or the list of a print screen.
struct PrintList {
  const char* name;            // for messages
  std::span<const PageId> pages;
  bool hand_off = false;       // the dot-matrix list: a printer run hands Form 1040 to the graphic printer
};

// One job of a run: a page and the selector letter of the instance it prints (blank for a
// page printed once per return).
struct PrintJob {
  PageId page;
  char letter;
};

// The Schedule E amounts summed over every stored property for the last page-1 job: slots
// 1, 2, 9, 21 and 22 of each "E010" instance.
inline constexpr int kScheduleETotals = 5;

// The jobs of a list for the selected return, in print order. A page with a null routine is
// left out. The list grows as far as the stored instances need (no fixed number of jobs).
struct JobList {
  std::vector<PrintJob> jobs;
  bool needs_calc = false;  // some queued page shows calculated amounts
  bool has_irs = false;     // some queued page has an IRS version
  int32_t schedule_e_totals[kScheduleETotals] = {};
  int totals_job = -1;      // index of the job the Schedule E totals go to, -1 when none
};
// Expands list into jobs: selector letters listed once per run ("ST" reordered to "TS" where
// the form asks so, Schedule E properties grouped by three with their totals summed), and
// the pages of one selector list that follow each other queued letter by letter. Reads the
// Schedule E instances into the screen buffer.
JobList QueueJobs(const PrintList& list);

// Whether the selected return's calculation is current (its status character is blank).
bool CalculationCurrent();

// The whole interactive run: calculation check, destination box, IRS/proof question, the
// jobs, the stop notice, "NO DATA RECORDS FOUND TO PRINT". A null list does nothing.
void PrintRun(const PrintList* list);

// What a run without a terminal printed (txutil print).
struct JobsResult {
  bool needs_calc = false;  // a page needs a calculation the return does not have: nothing printed
  int pages = 0;            // jobs that printed something
  bool stopped = false;     // the output failed (OutputError) and the run stopped
};

// The part of a run after its questions, for a program without a user: the jobs of list for
// the selected return (store::Nav().reference), into the output already started with
// StartOutput, with the printer settings already in Out().settings. No pager, no prompt, no
// mount pause; the calculation check refuses a stale return before anything is sent.
JobsResult PrintJobs(const PrintList& list, bool irs);

// Back to the state of a program that has just started (the mount question not yet asked).
void ResetPrintDriver();

// --- for the print routines, while their job runs ---

// n < 0: start a page only; n = 0: start a page, then section 0; n > 0: section n. Does
// nothing and answers 0 once the run is stopped.
int PrintSection(int n);
// "S": the spouse's SSN and name in the heading; any other letter the taxpayer's.
void SetHeadingPerson(char letter);
// What routines put into empty places of the work areas: a blank on an IRS form, a "." with
// bit 7 set on a proof printout.
uint8_t FillChar();
// The current page prints as its IRS version.
bool IrsForm();
// The job's selector letter (blank for a page printed once per return).
char JobLetter();
// Asks for the closing laser overlay after this page.
void SetClosingOverlay();
// The five Schedule E totals worked out when the job list was built.
const int32_t* ScheduleETotals();
// The date text of the run, eight characters month/day/year ("12/21/26").
const char* TodayText();

}  // namespace print

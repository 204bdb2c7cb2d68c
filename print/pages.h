// The printable pages: one entry per page of a form (its print routine, its template, its
// laser overlay, the selector list of a form printed once per stored instance, and whether it
// needs a current calculation or has an IRS version), and the selector lists themselves.
// Fixed tables; what changes during a run (the letters listed, the pages queued together)
// is the print driver's.
#pragma once

#include <cstdint>
#include <span>

#include "print/template.h"

namespace print {

// Every page, in the order of the complete-return list (the order blank, printed only from
// its own screens, first).
enum PageId : int {
  kPageOrderBlank,
  kPageForm1040Page1,
  kPageForm1040Page2,
  kPageScheduleA,
  kPageScheduleB,
  kPageScheduleCPage1,
  kPageScheduleCPage2,
  kPageScheduleDPage1,
  kPageScheduleDPage2,
  kPageScheduleEPage1,
  kPageScheduleEPage2,
  kPageScheduleFPage1,
  kPageScheduleFPage2,
  kPageScheduleRPage1,
  kPageScheduleRPage2,
  kPageScheduleSE,
  kPageForm2119,
  kPageForm2441Page1,
  kPageForm2441Page2,
  kPageForm4137,
  kPageForm6251,
  kPageForm8615,
  kPageScheduleEICPage1,
  kPageScheduleEICPage2,
  kPageForm2210Page1,
  kPageForm2210Page2,
  kPageForm8606,
  kPageForm2106Page1,
  kPageForm2106Page2,
  kPageForm3903,
  kPageForm4562Page1,
  kPageForm4562Page2,
  kPageW2Worksheet,
  kPageOtherIncomeWorksheet,
  kPagePensionsWorksheet,
  kPageSocialSecurityWorksheet,
  kPageIraWorksheet,
  kPageSupplementalSchedule,
  kPageEstimatedTaxWorksheet,
  kPageClientInvoice,
  kPageExceptionReport,
  kPageCount,
};

// Page flags.
inline constexpr uint16_t kPageNeedsCalc = 1;  // shows calculated amounts: needs a current calculation
inline constexpr uint16_t kPageHasIrs = 2;     // has an IRS version

// Selector-list flags.
inline constexpr uint8_t kSelEachInstance = 4;  // one page per stored instance
inline constexpr uint8_t kSelTaxpayerFirst = 8; // letters exactly "ST" print as "TS"
inline constexpr uint8_t kSelByThree = 16;      // with kSelEachInstance: three instances a page

// A form whose stored instances print one by one.
struct SelectorList {
  const char* screen_id;  // first 5 characters of the form's screen id
  uint8_t flags;
};

enum SelectorId : int {
  kSelNone = -1,
  kSelScheduleC,
  kSelSupplemental,
  kSelScheduleE,
  kSelScheduleF,
  kSelScheduleSE,
  kSelForm2106,
  kSelForm4137,
  kSelForm4562,
  kSelForm8606,
  kSelectorCount,
};

using PageRoutine = void (*)();

struct PrintPage {
  PageId id;
  const char* name;              // what the page is, for messages and txutil
  PageRoutine routine;           // null: the page's form is not built yet; the page prints nothing
  const PrintTemplate* tmpl;     // null exactly when routine is null
  const char* laser_page;        // overlay name in the laser forms file, or null
  SelectorId selector;           // kSelNone: printed once per return
  uint16_t flags;                // kPageNeedsCalc, kPageHasIrs
};

// The page table, indexed by PageId.
std::span<const PrintPage> Pages();
const PrintPage& Page(PageId id);
// Makes pages the table that Pages and Page read (tests); an empty span restores the
// program's. pages must outlive its use and be indexed by PageId.
void SetPages(std::span<const PrintPage> pages);

std::span<const SelectorList> Selectors();

}  // namespace print

// The print lists and the screen-to-list table of F4; see print_lists.h.
#include "print/print_lists.h"

#include <array>

#include "screens/screen_ids.h"

namespace print {
namespace {

// Turns page numbers into named print lists and finds the list that belongs to a screen. Arrays of
// pages are wrapped in PrintList objects, and a table of screen ranges points to those objects.
// PrintListForScreen walks the table and hands out the address of the list it finds, provided one
// of the list's pages has a routine. The lists are constants that live as long as the program, so
// callers may keep the references and pointers.
constexpr PageId kForm1040[] = {kPageForm1040Page1, kPageForm1040Page2};

// Every page but the order blank, in the order of the page table.
constexpr auto kComplete = [] {
  // The array has one slot less than the page table, and page i goes to slot i - 1. This fits only
  // while kPageForm1040Page1 is 1: page 1 fills slot 0 and page 40 fills slot 39.
  std::array<PageId, kPageCount - 1> pages{};
  for (int i = kPageForm1040Page1; i < kPageCount; ++i) pages[static_cast<size_t>(i - 1)] = static_cast<PageId>(i);
  return pages;
}();
// Adding a page or moving the last one stops the build here, so the complete return cannot change
// its extent unnoticed.
static_assert(kComplete.size() == 40 && kComplete.back() == kPageExceptionReport);

const PrintList kForm1040List{"P1040", kForm1040};
// A list object of its own: the run knows the hand-off by it.
const PrintList kDotMatrixList{"PRDOT", kForm1040, true};
const PrintList kCompleteList{"PRALL", kComplete};

// TAXDESK_PAGES(W2, ...) defines the array kW2Pages and the list kW2 with the name "W2", so
// renaming the argument also changes the list's name. Pages stand in the list in the order given.
// The macro leaves off the final semicolon, which the call supplies.
#define TAXDESK_PAGES(name, ...)                  \
  constexpr PageId k##name##Pages[] = {__VA_ARGS__}; \
  const PrintList k##name{#name, k##name##Pages}

TAXDESK_PAGES(OrderBlank, kPageOrderBlank);
TAXDESK_PAGES(Page1, kPageForm1040Page1);
TAXDESK_PAGES(Page2, kPageForm1040Page2);
TAXDESK_PAGES(W2, kPageW2Worksheet);
TAXDESK_PAGES(OtherIncome, kPageOtherIncomeWorksheet);
TAXDESK_PAGES(Eic, kPageScheduleEICPage1, kPageScheduleEICPage2);
TAXDESK_PAGES(Pensions, kPagePensionsWorksheet);
TAXDESK_PAGES(SocialSecurity, kPageSocialSecurityWorksheet);
TAXDESK_PAGES(Ira, kPageIraWorksheet);
TAXDESK_PAGES(ScheduleA, kPageScheduleA);
TAXDESK_PAGES(ScheduleB, kPageScheduleB);
TAXDESK_PAGES(ScheduleC, kPageScheduleCPage1, kPageScheduleCPage2);
TAXDESK_PAGES(ScheduleD, kPageScheduleDPage1, kPageScheduleDPage2);
TAXDESK_PAGES(ScheduleE, kPageScheduleEPage1, kPageScheduleEPage2);
TAXDESK_PAGES(ScheduleF, kPageScheduleFPage1, kPageScheduleFPage2);
TAXDESK_PAGES(ScheduleR, kPageScheduleRPage1, kPageScheduleRPage2);
TAXDESK_PAGES(ScheduleSE, kPageScheduleSE);
TAXDESK_PAGES(Form2106, kPageForm2106Page1, kPageForm2106Page2);
TAXDESK_PAGES(Form2119, kPageForm2119);
TAXDESK_PAGES(Form2210, kPageForm2210Page1, kPageForm2210Page2);
TAXDESK_PAGES(Form2441, kPageForm2441Page1, kPageForm2441Page2);
TAXDESK_PAGES(Form3903, kPageForm3903);
TAXDESK_PAGES(Form4137, kPageForm4137);
TAXDESK_PAGES(Form4562, kPageForm4562Page1, kPageForm4562Page2);
TAXDESK_PAGES(Form6251, kPageForm6251);
TAXDESK_PAGES(Form8606, kPageForm8606);
TAXDESK_PAGES(Form8615, kPageForm8615);
TAXDESK_PAGES(Supplemental, kPageSupplementalSchedule);
TAXDESK_PAGES(Invoice, kPageClientInvoice);
TAXDESK_PAGES(Exceptions, kPageExceptionReport);
// The estimated tax worksheet (screens EST and EST2).
TAXDESK_PAGES(Estimate, kPageEstimatedTaxWorksheet);
#undef TAXDESK_PAGES

// Screens [first, last] of the screen table and the list F4 prints on them.
struct Range {
  // Both ends belong to the range, and so does any screen numbered between them. Renumbering
  // screens therefore changes what the ranges cover, and a first above last would match nothing.
  int first, last;
  const PrintList* list;
};
namespace s = screens;
constexpr Range kRanges[] = {
    {s::kScreenORDER, s::kScreenORD2, &kOrderBlank},
    {s::kScreenTPI, s::kScreenTPI, &kForm1040List},
    {s::kScreenW2, s::kScreenW2X, &kW2},
    {s::kScreenOI, s::kScreenOI, &kOtherIncome},
    {s::kScreenEIC, s::kScreenEIC4, &kEic},
    {s::kScreenWP, s::kScreenWP2, &kPensions},
    {s::kScreenWS, s::kScreenWS, &kSocialSecurity},
    {s::kScreenWI, s::kScreenWI2N, &kIra},
    {s::kScreenE, s::kScreenA, &kPage1},
    {s::kScreenT, s::kScreenP, &kPage2},
    {s::kScreenAM, s::kScreenAO, &kScheduleA},  // not the worksheet screen AW
    {s::kScreenBI, s::kScreenBF, &kScheduleB},
    {s::kScreenCN, s::kScreenCC, &kScheduleC},
    {s::kScreenDS, s::kScreenDR, &kScheduleD},
    {s::kScreenER, s::kScreenES, &kScheduleE},
    {s::kScreenFN, s::kScreenFA, &kScheduleF},
    {s::kScreenRQ, s::kScreenRW, &kScheduleR},
    {s::kScreenSE, s::kScreenSO, &kScheduleSE},
    {s::kScreen2106, s::kScreen2106E, &kForm2106},
    {s::kScreen2119, s::kScreen2119C, &kForm2119},
    {s::kScreen2210, s::kScreen2210E, &kForm2210},
    {s::kScreen2441, s::kScreen2441D, &kForm2441},
    {s::kScreen3903, s::kScreen3903C, &kForm3903},
    {s::kScreen4137, s::kScreen4137B, &kForm4137},
    {s::kScreen4562, s::kScreen4562F, &kForm4562},
    {s::kScreen6251, s::kScreen6251C, &kForm6251},
    {s::kScreen8606, s::kScreen8606, &kForm8606},
    {s::kScreen8615, s::kScreen8615C, &kForm8615},
    {s::kScreenSS, s::kScreenSS, &kSupplemental},
    {s::kScreenINV, s::kScreenINV, &kInvoice},
    {s::kScreenEST, s::kScreenEST2, &kEstimate},
    {s::kScreenCALC, s::kScreenCALC, &kExceptions},
    {s::kScreenP1040, s::kScreenP1040, &kForm1040List},
    {s::kScreenPRDOT, s::kScreenPRDOT, &kDotMatrixList},
    {s::kScreenPRALL, s::kScreenPRALL, &kCompleteList},
};

// One page with a routine is enough, so a two-page form with just its first page built still
// yields its whole list, including the page without a routine.
bool AnyPageBuilt(const PrintList& list) {
  for (PageId p : list.pages) {
    if (Page(p).routine) return true;
  }
  return false;
}

}  // namespace

const PrintList& Form1040List() { return kForm1040List; }
const PrintList& DotMatrixList() { return kDotMatrixList; }
const PrintList& CompleteList() { return kCompleteList; }

// The first range that holds the screen decides. If none of its pages is built the answer is null
// at once, and later ranges are not tried. An index outside all ranges also gives null.
const PrintList* PrintListForScreen(int screen_index) {
  for (const Range& r : kRanges) {
    if (screen_index >= r.first && screen_index <= r.last) return AnyPageBuilt(*r.list) ? r.list : nullptr;
  }
  return nullptr;
}

}  // namespace print

// The page table and the selector lists. A page whose form is not built yet has no routine
// and no template: the driver queues nothing for it.
#include <array>

#include "print/driver.h"
#include "print/page_templates.h"
#include "print/pages.h"
#include "print/routines.h"

namespace print {
namespace {

// Describes every printable page and every per-instance form as constant data, and gives access to
// both lists. A page is found by using its PageId as the index, and the row's selector field in
// turn indexes the selector list when it is not kSelNone. The page order is proved at compile
// time. Reads go through Pages, which prefers a table installed by SetPages and otherwise falls
// back to the built-in one, so Page follows a replacement too.
constexpr uint16_t C = kPageNeedsCalc;
constexpr uint16_t I = kPageHasIrs;

// Rows stand in SelectorId order, because a page's selector value is the index here: kSelScheduleE
// is 2 and finds "E010 ". No assertion checks this order, so a new id and its row must be added at
// the same position. Ids of four characters are padded with a blank to the five that are compared.
// Flags combine as bits: the "E010 " row holds 4 | 16 = 20, three instances to a page.
const SelectorList kSelectors[kSelectorCount] = {
    {"C010 ", kSelEachInstance},
    {"W090 ", kSelEachInstance},
    {"E010 ", kSelEachInstance | kSelByThree},
    {"F010 ", kSelEachInstance},
    {"S010 ", kSelTaxpayerFirst},
    {"2106A", kSelTaxpayerFirst},
    {"4137A", kSelTaxpayerFirst},
    {"4562A", kSelEachInstance},
    {"8606A", kSelTaxpayerFirst},
};

constexpr PrintPage kPages[kPageCount] = {
    {kPageOrderBlank, "Order blank", PrintOrderBlank, &tpl::kOrderBlank, nullptr, kSelNone, 0},
    {kPageForm1040Page1, "Form 1040 page 1", PrintForm1040Page1, &tpl::kForm1040Page1, "01040", kSelNone, C | I},
    {kPageForm1040Page2, "Form 1040 page 2", PrintForm1040Page2, &tpl::kForm1040Page2, "11040", kSelNone, C | I},
    {kPageScheduleA, "Schedule A", PrintScheduleA, &tpl::kScheduleA, nullptr, kSelNone, C},
    {kPageScheduleB, "Schedule B", PrintScheduleB, &tpl::kScheduleB, nullptr, kSelNone, C},
    {kPageScheduleCPage1, "Schedule C page 1", PrintScheduleCPage1, &tpl::kScheduleCPage1, nullptr, kSelScheduleC, 0},
    {kPageScheduleCPage2, "Schedule C page 2", PrintScheduleCPage2, &tpl::kScheduleCPage2, nullptr, kSelScheduleC, 0},
    {kPageScheduleDPage1, "Schedule D page 1", PrintScheduleDPage1, &tpl::kScheduleDPage1, nullptr, kSelNone, C},
    {kPageScheduleDPage2, "Schedule D page 2", PrintScheduleDPage2, &tpl::kScheduleDPage2, nullptr, kSelNone, C},
    {kPageScheduleEPage1, "Schedule E page 1", PrintScheduleEPage1, &tpl::kScheduleEPage1, nullptr, kSelScheduleE, 0},
    {kPageScheduleEPage2, "Schedule E page 2", PrintScheduleEPage2, &tpl::kScheduleEPage2, nullptr, kSelNone, 0},
    {kPageScheduleFPage1, "Schedule F page 1", PrintScheduleFPage1, &tpl::kScheduleFPage1, nullptr, kSelScheduleF, 0},
    {kPageScheduleFPage2, "Schedule F page 2", PrintScheduleFPage2, &tpl::kScheduleFPage2, nullptr, kSelScheduleF, 0},
    {kPageScheduleRPage1, "Schedule R page 1", PrintScheduleRPage1, &tpl::kScheduleRPage1, nullptr, kSelNone, C},
    {kPageScheduleRPage2, "Schedule R page 2", PrintScheduleRPage2, &tpl::kScheduleRPage2, nullptr, kSelNone, C},
    {kPageScheduleSE, "Schedule SE", PrintScheduleSE, &tpl::kScheduleSe, nullptr, kSelScheduleSE, C},
    {kPageForm2119, "Form 2119", PrintForm2119, &tpl::kForm2119, nullptr, kSelNone, C},
    {kPageForm2441Page1, "Form 2441 page 1", PrintForm2441Page1, &tpl::kForm2441Page1, nullptr, kSelNone, C},
    {kPageForm2441Page2, "Form 2441 page 2", PrintForm2441Page2, &tpl::kForm2441Page2, nullptr, kSelNone, C},
    {kPageForm4137, "Form 4137", PrintForm4137, &tpl::kForm4137, nullptr, kSelForm4137, C},
    {kPageForm6251, "Form 6251", PrintForm6251, &tpl::kForm6251, nullptr, kSelNone, C},
    {kPageForm8615, "Form 8615", PrintForm8615, &tpl::kForm8615, nullptr, kSelNone, C},
    {kPageScheduleEICPage1, "Schedule EIC page 1", PrintScheduleEicPage1, &tpl::kScheduleEicPage1, nullptr, kSelNone, C},
    {kPageScheduleEICPage2, "Schedule EIC page 2", PrintScheduleEicPage2, &tpl::kScheduleEicPage2, nullptr, kSelNone, C},
    {kPageForm2210Page1, "Form 2210 page 1", PrintForm2210Page1, &tpl::kForm2210Page1, nullptr, kSelNone, C},
    {kPageForm2210Page2, "Form 2210 page 2", PrintForm2210Page2, &tpl::kForm2210Page2, nullptr, kSelNone, C},
    {kPageForm8606, "Form 8606", PrintForm8606, &tpl::kForm8606, nullptr, kSelForm8606, C},
    {kPageForm2106Page1, "Form 2106 page 1", PrintForm2106Page1, &tpl::kForm2106Page1, nullptr, kSelForm2106, 0},
    {kPageForm2106Page2, "Form 2106 page 2", PrintForm2106Page2, &tpl::kForm2106Page2, nullptr, kSelForm2106, 0},
    {kPageForm3903, "Form 3903", PrintForm3903, &tpl::kForm3903, nullptr, kSelNone, 0},
    {kPageForm4562Page1, "Form 4562 page 1", PrintForm4562Page1, &tpl::kForm4562Page1, nullptr, kSelForm4562, 0},
    {kPageForm4562Page2, "Form 4562 page 2", PrintForm4562Page2, &tpl::kForm4562Page2, nullptr, kSelForm4562, 0},
    {kPageW2Worksheet, "W-2 worksheet", PrintW2Worksheet, &tpl::kW2Worksheet, nullptr, kSelNone, C},
    {kPageOtherIncomeWorksheet, "Other income worksheet", PrintOtherIncomeWorksheet, &tpl::kOtherIncome, nullptr, kSelNone, 0},
    {kPagePensionsWorksheet, "Pensions worksheet", PrintPensionsWorksheet, &tpl::kPensionsWorksheet, nullptr, kSelNone, 0},
    {kPageSocialSecurityWorksheet, "Social security worksheet", PrintSocialSecurityWorksheet, &tpl::kSocialSecurityWorksheet, nullptr, kSelNone, C},
    {kPageIraWorksheet, "IRA worksheet", PrintIraWorksheet, &tpl::kIraWorksheet, nullptr, kSelNone, C},
    {kPageSupplementalSchedule, "Supplemental schedule", PrintSupplementalSchedule, &tpl::kSupplemental, nullptr, kSelSupplemental, 0},
    {kPageEstimatedTaxWorksheet, "Estimated tax worksheet", PrintEstimatedTaxWorksheet, &tpl::kEstimatedTaxWorksheet,
     nullptr, kSelNone, 0},
    {kPageClientInvoice, "Client invoice", PrintClientInvoice, &tpl::kClientInvoice, nullptr, kSelNone, 0},
    {kPageExceptionReport, "Exception report", PrintExceptionReport, &tpl::kExceptionReport, nullptr, kSelNone, C},
};

// Compares each row's id with its position. With Schedules A and B swapped, position 3 would hold
// id 4 and the build would stop. A forgotten row is caught as well: the array keeps its kPageCount
// size, so its last element is zero-filled and its id 0 does not match 40.
constexpr bool IndexedById() {
  for (int i = 0; i < kPageCount; ++i) {
    if (kPages[i].id != i) return false;
  }
  return true;
}
static_assert(IndexedById(), "the page table is indexed by PageId");

// Empty means that no replacement is installed, so an empty table cannot itself be put in force.
std::span<const PrintPage> g_pages;

}  // namespace

std::span<const PrintPage> Pages() { return g_pages.empty() ? std::span<const PrintPage>(kPages) : g_pages; }
// The id is not range-checked: it must be at least 0 and below the size of the table in force,
// which for a replacement may be less than kPageCount. kPageCount itself is not a page.
const PrintPage& Page(PageId id) { return Pages()[static_cast<size_t>(id)]; }
// Keeps only the view, not the rows. References obtained from Page earlier still point into the
// previous table, and the compile-time order check does not cover the new one.
void SetPages(std::span<const PrintPage> pages) { g_pages = pages; }
// Callers must rule out kSelNone before indexing, since its value is -1.
std::span<const SelectorList> Selectors() { return kSelectors; }

}  // namespace print

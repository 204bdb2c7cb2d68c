// The print routines of Schedule E: page 1, three rental or royalty properties a page with the
// totals of all of them on the last such page, and page 2, the partnerships, estates and
// trusts, REMICs and the summary. The driver groups the stored properties by three and sums
// their totals when it builds the job list.
#include <cstring>
#include <string>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/handler_table.h"
#include "calc/summary.h"
#include "console/handler.h"
#include "print/driver.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_e010.h"
#include "screens/area_e030.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace print {
namespace {

namespace er = screens::area_e010;
namespace ep = screens::area_e030;

constexpr int kPropertiesPerPage = 3;
constexpr int kGroups = 9;  // A-C .. Y-Z
constexpr int kPartnerships = 5;
// Work places the templates read (print/templates/schedule_e_page1.tpl, _page2.tpl).
constexpr int kColumnLetter[kPropertiesPerPage] = {0, 5, 10};  // line 1
constexpr int kAnswerLetter[kPropertiesPerPage] = {1, 6, 11};  // line 2, before the answer
constexpr int kAnswer[kPropertiesPerPage] = {2, 7, 12};        // line 2, YES/NO
constexpr int kAmountLetter = 15;                              // 15..17, above the amounts
constexpr int kPartnershipPlace = 10;  // partnership j: P/S at 10j, YES/NO at 10j + 1, + 4, + 7
// Screen slot 0, which no field of the properties or of "E030" uses, carries page numbers.
constexpr int kPageNumberSlot = 0;
static_assert(er::kRents > kPageNumberSlot && ep::kPartnership1PassiveLoss > kPageNumberSlot,
              "the page number has a slot of its own");
// The descriptions of other expenses, 22 characters each from these text offsets.
constexpr int kDescriptions[] = {44, 66, 88, 110, 132};
constexpr int kDescriptionWidth = 22;
static_assert(er::kOther1Description - 1 == kDescriptions[0] && er::kOther2Description - 1 == kDescriptions[1] &&
                  er::kOther5Description - 1 == kDescriptions[4] && er::kOther5DescriptionWidth == kDescriptionWidth,
              "the printout takes the descriptions where the screen keeps them");

constexpr int32_t kTotalsOnly = 1 << 27;  // Summary[59]: the totals page without a property
constexpr int32_t kPage2Bits = calc::sum::kScheduleEPartnershipsPage | calc::sum::kScheduleEEstatesPage |
                               calc::sum::kScheduleESummaryPage;
static_assert(calc::sum::kScheduleETotalsPage == kTotalsOnly, "bit 27 is the totals page");

// The buffers of the three properties of a page: the screen, second and third buffers.
store::ScreenBuf& PropertyBuf(int i) {
  return i == 0 ? store::ScreenBuffer() : i == 1 ? store::SecondBuf() : store::ThirdBuf();
}

char* WorkText(int at) { return Work().text + at; }

// "YES", "NO " or three blanks at w at.
void PutYesNo(int at, char answer) {
  const char* word = answer == 'Y' ? "YES" : answer == 'N' ? "NO " : "   ";
  std::memcpy(WorkText(at), word, 3);
}

bool IsBlank(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s[i] != ' ' && s[i] != '\0') return false;
  }
  return true;
}

// The groups of three properties that print: those of the stored properties, the same list
// the driver made its page-1 jobs from (so the page numbers and the page with the totals
// follow the jobs even where the presence bits were left behind by an instance gone since).
struct Groups {
  bool present[kGroups] = {};
  int count = 0;
  // The 1-based ordinal of the group of letter among the present ones, 0 when absent.
  int Ordinal(char letter) const {
    const int g = (letter - 'A') / kPropertiesPerPage;
    if (g < 0 || g >= kGroups || !present[g]) return 0;
    int n = 0;
    for (int k = 0; k <= g; ++k) n += present[k];
    return n;
  }
};

Groups StoredGroups() {
  Groups groups;
  for (char letter : store::ListSel(calc::InstanceId(screens::kScreenER, ' '))) {
    const int g = (letter - 'A') / kPropertiesPerPage;
    if (g >= 0 && g < kGroups && !groups.present[g]) {
      groups.present[g] = true;
      ++groups.count;
    }
  }
  return groups;
}

int32_t PresenceBits() { return calc::Sum(calc::sum::kScheduleEFlags); }

// Runs the handler of a Schedule E page over the screen buffer (code 3).
void Recompute(int screen) {
  console::Handler handler = calc::HandlerFor(screen);
  if (!handler) return;
  store::ScreenBuf& before = store::CurrentBuf();
  store::UseRec(store::ScreenBuffer());
  handler(console::kRecompute);
  store::UseRec(before);
}

}  // namespace

void PrintScheduleEPage1() {
  const int32_t bits = PresenceBits();
  const Groups groups = StoredGroups();
  const char job = JobLetter();
  int total = groups.count;
  int self = groups.Ordinal(job);
  if (total == 0 && (bits & kTotalsOnly)) total = self = 1;
  if (self == 0) return;  // no stored property of this page: nothing to print
  store::ScreenBuf& screen = store::ScreenBuffer();
  if (self == 1) {
    PrintSection(0);
  } else {
    PrintSection(-1);
    screen.numeric[kPageNumberSlot] = self;
    PrintSection(1);
  }
  // The three properties of the page, from the job's letter on.
  for (int i = 0; i < kPropertiesPerPage; ++i) {
    const char letter = static_cast<char>(job + i);
    if (letter <= 'Z') {
      store::GetRec(PropertyBuf(i), calc::InstanceId(screens::kScreenER, letter), 0);
    } else {
      store::ClrRec(PropertyBuf(i));
    }
  }
  if (self == total) {
    const int32_t* totals = ScheduleETotals();
    for (int i = 0; i < kScheduleETotals; ++i) Work().numbers[i] = totals[i];
  }
  // The columns are lettered by page: the second printed page shows D, E and F.
  for (int i = 0; i < kPropertiesPerPage; ++i) {
    const char column = static_cast<char>('A' + kPropertiesPerPage * (self - 1) + i);
    *WorkText(kColumnLetter[i]) = column;
    *WorkText(kAnswerLetter[i]) = column;
    *WorkText(kAmountLetter + i) = column;
    PutYesNo(kAnswer[i], PropertyBuf(i).text[er::kPersonalUse - 1]);
  }
  // A description of other expenses typed on any property of the page prints on its line.
  for (int at : kDescriptions) {
    for (int i = 1; i < kPropertiesPerPage && IsBlank(screen.text + at, kDescriptionWidth); ++i) {
      std::memcpy(screen.text + at, PropertyBuf(i).text + at, kDescriptionWidth);
    }
  }
  PrintSection(2);
  if (self == total) {
    store::GetRec(screen, calc::InstanceId(screens::kScreenET), 0);
    Recompute(screens::kScreenET);
    PrintSection(3);
  }
  PrintSection(4);
  if (self < total || (bits & kPage2Bits) != 0) {
    screen.numeric[kPageNumberSlot] = self + 1;
    PrintSection(5);
  }
  if (self == 1) PrintSection(6);
}

void PrintScheduleEPage2() {
  const int32_t bits = PresenceBits();
  if ((bits & kPage2Bits) == 0) return;
  // Page 2 follows the property pages that printed; without them it is the first page.
  const int count = StoredGroups().count;
  store::ScreenBuf& screen = store::ScreenBuffer();
  if (count > 0) {
    PrintSection(-1);
    screen.numeric[kPageNumberSlot] = count + 1;
    PrintSection(1);
  } else {
    PrintSection(0);
  }
  store::GetRec(screen, calc::InstanceId(screens::kScreenEP), 0);
  for (int j = 0; j < kPartnerships; ++j) {
    const char* answers = screen.text + (ep::kPartnership1Type - 1) + 4 * j;
    const int at = kPartnershipPlace * j;
    *WorkText(at) = answers[0];
    PutYesNo(at + 1, answers[1]);
    PutYesNo(at + 4, answers[2]);
    PutYesNo(at + 7, answers[3]);
  }
  PrintSection(2);
  store::GetRec(screen, calc::InstanceId(screens::kScreenEE), 0);
  PrintSection(3);
  store::GetRec(screen, calc::InstanceId(screens::kScreenES), 0);
  Recompute(screens::kScreenES);
  PrintSection(4);
  if (count == 0) PrintSection(5);
}

}  // namespace print

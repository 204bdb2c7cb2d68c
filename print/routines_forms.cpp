// The print routines of the order blank, Form 4137, the worksheets, the supplemental
// schedule, the client invoice and the exception report: each reads the instances its page
// needs into the screen buffer, prepares the work areas and asks for its sections.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/handler_table.h"
#include "calc/order_blank.h"
#include "console/handler.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/routines.h"
#include "print/work_areas.h"
#include "screens/area_4137a.h"
#include "screens/area_o010.h"
#include "screens/area_w010.h"
#include "screens/area_w090.h"
#include "screens/screen_ids.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace print {
namespace {

namespace ob = screens::area_o010;
namespace f4137 = screens::area_4137a;
namespace w2 = screens::area_w010;
namespace ss = screens::area_w090;

// Work-area places the templates of these pages read (print/templates/*.tpl).
namespace order_place {
constexpr int kState = 0;           // 2 characters
constexpr int kPaymentBoxes = 1;    // "X" at kPaymentBoxes + choice, choices 1..4
constexpr int kPaymentChoices = 4;
constexpr int kDisketteBoxes = 5;   // "X" at kDisketteBoxes + choice, choices 1..2
constexpr int kDisketteChoices = 2;
constexpr int kDate = 50;           // 8 characters
constexpr int kSignature = 99;      // 47 underscores
constexpr int kSignatureWidth = 47;
constexpr int kCardNumber = 150;    // 20 characters
}  // namespace order_place
constexpr int kW2Letter = 0;
constexpr int kW2Owner = 1;
constexpr int kSupplementalLetter = 0;
constexpr int kSupplementalDescription = 20;  // 25 characters
constexpr int kSupplementalAmount = 0;        // work number
constexpr int kInvoiceDate = 0;               // 8 characters
constexpr int kRemarkText = 10;               // 72 characters
constexpr int kRemarkWidth = 72;

// Line 7 of Form 4137 prints from this slot, which no field of the form's screens uses.
constexpr int k4137Line7 = 8;
static_assert(k4137Line7 != f4137::kSsWagesTotal && k4137Line7 != f4137::kSsRoom,
              "the printed line 7 of Form 4137 has a slot of its own");

constexpr int kSupplementalLines = 18;
constexpr int kDateWidth = 8;

static_assert(order_place::kCardNumber + ob::kCardNumberWidth <= kWorkTextSize &&
                  order_place::kSignature + order_place::kSignatureWidth <= order_place::kCardNumber &&
                  order_place::kDate + kDateWidth <= order_place::kSignature,
              "the order blank's work places do not overlap");
static_assert(kRemarkText + kRemarkWidth <= kWorkTextSize, "a remark fits the work text");

char* WorkText(int at) { return Work().text + at; }

// The string area of the screen buffer from offset at (from 0).
char* ScreenText(int at) { return store::ScreenBuffer().text + at; }
int32_t& ScreenSlot(int n) { return store::ScreenBuffer().numeric[n]; }

bool Blank(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s[i] != ' ' && s[i] != '\0') return false;
  }
  return true;
}

void PutDate(int at) {
  const char* date = TodayText();
  const size_t n = std::min(std::strlen(date), static_cast<size_t>(kDateWidth));
  std::memcpy(WorkText(at), date, n);
}

// Loads an instance into the screen buffer: 1 when it is on file.
int Load(int screen, char letter = ' ') {
  return store::GetRec(store::ScreenBuffer(), calc::InstanceId(screen, letter), 0);
}

// Runs the handler of screen-table entry screen with code 3 over the screen buffer; its
// answer, or 0 when the form has no handler.
int Recompute(int screen) {
  console::Handler handler = calc::HandlerFor(screen);
  if (!handler) return 0;
  store::ScreenBuf& before = store::CurrentBuf();
  store::UseRec(store::ScreenBuffer());
  const int answer = handler(console::kRecompute);
  store::UseRec(before);
  return answer;
}

// The text of remark n of the calculation, or null when n names no remark (a damaged or
// foreign record): such a number is passed over, never used as an index.
const char* RemarkText(int32_t n) {
  if (n <= 0 || n >= static_cast<int32_t>(std::size(calc::kRemarkTexts))) return nullptr;
  const char* text = calc::kRemarkTexts[n];
  return text[0] != '\0' ? text : nullptr;
}

}  // namespace

void PrintOrderBlank() {
  namespace p = order_place;
  PutDate(p::kDate);
  std::memcpy(WorkText(p::kState), ScreenText(ob::kState - 1), ob::kStateWidth);
  // A choice outside the boxes (a stored instance from elsewhere) marks none.
  const int32_t payment = ScreenSlot(ob::kPayment);
  if (payment > 0 && payment <= p::kPaymentChoices) *WorkText(p::kPaymentBoxes + payment) = 'X';
  const int32_t diskettes = ScreenSlot(ob::kDisketteSize);
  if (diskettes > 0 && diskettes <= p::kDisketteChoices) *WorkText(p::kDisketteBoxes + diskettes) = 'X';
  std::memset(WorkText(p::kSignature), '_', p::kSignatureWidth);
  // The card number is never saved: the field on screen holds it while it is being typed,
  // the order blank's memory once the instance was saved without it.
  const char* card = ScreenText(ob::kCardNumber - 1);
  const std::string& kept = calc::OrderBlankCardNumber();
  if (Blank(card, ob::kCardNumberWidth) && !kept.empty()) card = kept.c_str();
  std::memcpy(WorkText(p::kCardNumber), card, std::min<size_t>(std::strlen(card), ob::kCardNumberWidth));
  PrintSection(0);
}

void PrintForm4137() {
  Load(screens::kScreen4137, JobLetter());
  SetHeadingPerson(*ScreenText(f4137::kOwner - 1));
  ScreenSlot(k4137Line7) += ScreenSlot(f4137::kSsWagesTotal);
  PrintSection(0);
}

void PrintW2Worksheet() {
  const std::string letters = store::ListSel(screens::IdOf(screens::kScreenW2));
  if (letters.empty()) return;
  PrintSection(0);
  for (size_t k = 0; k < letters.size(); ++k) {
    Load(screens::kScreenW2, letters[k]);
    *WorkText(kW2Letter) = *ScreenText(w2::kLetter - 1);
    *WorkText(kW2Owner) = *ScreenText(w2::kOwner - 1);
    PrintSection(1);
    if (k % 2 == 1) {
      // Two W-2 forms fill a page: the next one, or the totals, start a new page.
      PrintSection(3);
      EjectPage();
      PrintSection(0);
    }
  }
  Load(screens::kScreenW2T);
  Recompute(screens::kScreenW2T);
  PrintSection(2);
  PrintSection(3);
}

void PrintOtherIncomeWorksheet() {
  if (!Load(screens::kScreenOI)) return;
  // The worksheet is needed only when Form 1040 line 22 refers to it.
  if (Recompute(screens::kScreenOI) == 0) return;
  PrintSection(0);
}

void PrintSupplementalSchedule() {
  Load(screens::kScreenSS, JobLetter());
  auto description = [](int k) { return ScreenText(ss::kLine1Description - 1 + ss::kLine1DescriptionWidth * k); };
  auto amount = [](int k) { return ScreenSlot(ss::kLine1Amount + k); };
  // Trailing lines without description or amount are left off; the first line always
  // prints, and blank lines between filled ones keep their places.
  int count = kSupplementalLines;
  while (count > 1 && Blank(description(count - 1), ss::kLine1DescriptionWidth) && amount(count - 1) == 0) --count;
  *WorkText(kSupplementalLetter) = JobLetter();
  PrintSection(0);
  for (int k = 0; k < count; ++k) {
    std::memcpy(WorkText(kSupplementalDescription), description(k), ss::kLine1DescriptionWidth);
    Work().numbers[kSupplementalAmount] = amount(k);
    PrintSection(1);
  }
  PrintSection(2);
}

void PrintClientInvoice() {
  if (!Load(screens::kScreenINV)) return;
  PutDate(kInvoiceDate);
  PrintSection(0);
}

void PrintExceptionReport() {
  Load(screens::kScreenCALC);
  const store::ScreenBuf& record = store::ScreenBuffer();
  // The remark numbers as stored, up to the first 0.
  int count = 0;
  while (count < record.numeric_slots && record.numeric[count] != 0) ++count;
  const int32_t* numbers = record.numeric;
  if (std::none_of(numbers, numbers + count, [](int32_t n) { return RemarkText(n) != nullptr; })) return;
  PrintSection(0);
  for (int k = 0; k < count; ++k) {
    const char* text = RemarkText(numbers[k]);
    if (!text) continue;
    std::memset(WorkText(kRemarkText), ' ', kRemarkWidth);
    std::memcpy(WorkText(kRemarkText), text, std::min<size_t>(std::strlen(text), kRemarkWidth));
    PrintSection(1);
  }
  PrintSection(2);
}

}  // namespace print

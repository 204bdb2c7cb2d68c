// The Schedule C handler ("C010" with a letter, screens CN, CI, CD, CC): one business's cost
// of goods sold, gross income, expenses and net profit or allowed loss, and the owner's totals
// in Summary that Form 1040 line 12, Schedule SE and the earned income credit read.
//
// On the screens the totals follow the instance being edited without reading the others: code
// 2 notes what the instance as read adds to them (worked out again from its entries, so a
// stored instance whose derived slots are stale counts as the complete calculation counted
// it), each code 3 takes out what was last counted and adds what the instance adds now, under
// the owner and statutory-employee answer of each time, and an erase takes it out. The
// complete calculation rebuilds the totals from every stored instance.
#include <cstdlib>
#include <vector>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/self_employment.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_c010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace c = screens::area_c010;

// The sums of the form run over slot ranges: lines 8 to 27b, the six other expenses, lines 33
// to 37.
static_assert(c::kAdvertising == 15 && c::kTravel == 33 && c::kMealsNet == 34 && c::kUtilities == 35 &&
                  c::kWages == 36 && c::kOtherExpenses == 37,
              "lines 8 to 27b are slots 15 to 37");
static_assert(c::kOtherExpense1 == 40 && c::kOtherExpense6 == 45, "the other expenses are slots 40 to 45");
static_assert(c::kOpeningInventory == 60 && c::kOtherCosts == 64, "lines 33 to 37 are slots 60 to 64");
static_assert(c::kLetter == 1 && c::kOwner == 2, "text 0 holds the letter, text 1 the owner");

constexpr int32_t kMealsReductionPerMille = 200;  // line 24c: 20 % of the limited meals

// The Summary totals one instance adds to, in the order of ScheduleCCounted::amounts.
constexpr sum::OwnerPair kTotals[5] = {sum::kStatutoryReceipts, sum::kScheduleCGross, sum::kScheduleCSeGross,
                                       sum::kScheduleCProfit, sum::kScheduleCSeProfit};

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }

int64_t Range(const int32_t* s, int first, int last) {
  int64_t total = 0;
  for (int k = first; k <= last; ++k) total += s[k];
  return total;
}

bool IsYes(char answer) { return answer == 'Y' || answer == 'y'; }
int OwnerOf(const char* t) { return t[c::kOwner - 1] == 'S' || t[c::kOwner - 1] == 's' ? 1 : 0; }
bool Statutory(const char* t) { return IsYes(t[c::kStatutoryEmployee - 1]); }

// Works out every derived slot of one instance from its entries, in the order of the form.
void Compute(int32_t* s, const char* t) {
  s[c::kLine38] = Fit(Range(s, c::kOpeningInventory, c::kOtherCosts));
  s[c::kCostOfGoods] = Fit(int64_t{s[c::kLine38]} - s[c::kClosingInventory]);
  s[c::kLine4] = s[c::kCostOfGoods];
  s[c::kLine3] = Fit(int64_t{s[c::kGrossReceipts]} - s[c::kReturnsAllowances]);
  s[c::kGrossProfit] = Fit(int64_t{s[c::kLine3]} - s[c::kLine4]);
  s[c::kGrossIncome] = Fit(int64_t{s[c::kGrossProfit]} + s[c::kOtherIncome]);
  s[c::kMealsReduction] = PerMille(kMealsReductionPerMille, s[c::kMealsLimited]);
  s[c::kMealsNet] = Fit(int64_t{s[c::kMealsNotLimited]} - s[c::kMealsReduction] + s[c::kMealsLimited]);
  s[c::kOtherExpenses] = Fit(Range(s, c::kOtherExpense1, c::kOtherExpense6));
  s[c::kTotalExpenses] = Fit(Range(s, c::kAdvertising, c::kOtherExpenses));
  s[c::kTentativeProfit] = Fit(int64_t{s[c::kGrossIncome]} - s[c::kTotalExpenses]);
  s[c::kBeforeLossLimit] = Fit(int64_t{s[c::kTentativeProfit]} - s[c::kHomeOffice]);
  // The loss not allowed is taken as a positive amount whichever sign it was typed with.
  s[c::kLossNotAllowed] = Fit(std::llabs(int64_t{s[c::kLossNotAllowed]}));
  s[c::kNetProfit] = s[c::kBeforeLossLimit];
  if (s[c::kBeforeLossLimit] < 0) {
    s[c::kNetProfit] = Min(Fit(int64_t{s[c::kBeforeLossLimit]} + s[c::kLossNotAllowed]), 0);
  }
  // A statutory employee's income is wages, not self-employment.
  const bool statutory = Statutory(t);
  s[c::kSeGrossIncome] = statutory ? 0 : s[c::kGrossIncome];
  s[c::kSeNetProfit] = statutory ? 0 : s[c::kNetProfit];
}

// What a computed instance adds to the totals of owner.
ScheduleCCounted Counted(const int32_t* s, const char* t, int owner) {
  ScheduleCCounted k;
  k.valid = true;
  k.owner = owner;
  k.amounts[0] = Statutory(t) ? s[c::kGrossReceipts] : 0;
  k.amounts[1] = s[c::kGrossIncome];
  k.amounts[2] = s[c::kSeGrossIncome];
  k.amounts[3] = s[c::kNetProfit];
  k.amounts[4] = s[c::kSeNetProfit];
  return k;
}

void Apply(const ScheduleCCounted& k, int sign) {
  for (int i = 0; i < 5; ++i) {
    int32_t& total = Sum(kTotals[i][k.owner]);
    total = Fit(int64_t{total} + int64_t{sign} * k.amounts[i]);
  }
}

// Code 2: what the instance just read adds to the totals, worked out on a copy of its slots
// (the buffer keeps what was read, so that the visit's saved copies are the stored instance).
void NoteCountedAsRead() {
  const store::ScreenBuf& b = store::CurrentBuf();
  std::vector<int32_t> copy(b.numeric, b.numeric + b.numeric_slots);
  Compute(copy.data(), b.text);
  Calc().schedule_c = Counted(copy.data(), b.text, OwnerOf(b.text));
}

// Code 3 on the screens.
void Recompute() {
  ScheduleCCounted before = Calc().schedule_c;
  // Without a code 2 before it (a caller other than the screen loop), the instance's slots as
  // they stand are what it last added.
  if (!before.valid) before = Counted(&Slot(0), Text(), OwnerOf(Text()));
  Apply(before, -1);
  const int owner = OwnerIsSpouse(Text()[c::kOwner - 1]);
  Compute(&Slot(0), Text());
  Calc().schedule_c = Counted(&Slot(0), Text(), owner);
  Apply(Calc().schedule_c, +1);
}

}  // namespace

void ComputeScheduleCLines(int32_t* slots, const char* text) { Compute(slots, text); }

int ScheduleCHandler(int code) {
  switch (code) {
    case console::kVisitStart:
      store::Nav().erase_prompt = "ERASE ALL OF THIS SCHEDULE C";
      store::Lookup() = {c::kBusinessName, c::kBusinessNameWidth};
      Calc().schedule_c = ScheduleCCounted{};
      return InstanceDefault(code, false);
    case console::kPrepare: {
      const int r = InstanceDefault(code, false);
      // Field 1 shows the letter on every page of the visit, not only on the one that asked
      // for it: the movement skips it and a change of it recomputes nothing.
      console::Fields().first_offset = 1;
      console::Fields().no_recalc_field = 1;
      NoteCountedAsRead();
      return r;
    }
    case console::kRecompute:
      Recompute();
      return 1;
    case console::kMayErase:
      // The erase is confirmed: the totals lose what this instance added.
      if (Calc().schedule_c.valid) Apply(Calc().schedule_c, -1);
      Calc().schedule_c = ScheduleCCounted{};
      return 1;
    case console::kCalcBegin:
      for (const sum::OwnerPair& p : kTotals) Sum(p.taxpayer) = Sum(p.spouse) = 0;
      Calc().schedule_c = ScheduleCCounted{};
      return 1;
    case console::kCalcEach: {
      const int owner = OwnerIsSpouse(Text()[c::kOwner - 1]);
      Compute(&Slot(0), Text());
      Apply(Counted(&Slot(0), Text(), owner), +1);
      return 1;
    }
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc

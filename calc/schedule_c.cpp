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
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/self_employment.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_c010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace c = screens::area_c010;
using trail::Line;
using trail::Op;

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

// The trail of the derived slots of the instance in the current buffer, as Compute left them.
void RecordLines() {
  trail::SumRange(c::kLine38, c::kOpeningInventory, c::kOtherCosts, "lines 33 to 37 added: {=}");
  trail::Set(c::kCostOfGoods, Op::kDifference, {Line(c::kLine38), Line(c::kClosingInventory)},
             "line 38 {1} less the closing inventory {2} = {=}");
  trail::Copy(c::kLine4, Line(c::kCostOfGoods), "cost of goods sold, line 40: {=}");
  trail::Set(c::kLine3, Op::kDifference, {Line(c::kGrossReceipts), Line(c::kReturnsAllowances)},
             "gross receipts {1} less returns and allowances {2} = {=}");
  trail::Set(c::kGrossProfit, Op::kDifference, {Line(c::kLine3), Line(c::kLine4)},
             "line 3 {1} less the cost of goods sold {2} = {=}");
  trail::Set(c::kGrossIncome, Op::kSum, {Line(c::kGrossProfit), Line(c::kOtherIncome)},
             "gross profit {1} + other income {2} = {=}");
  trail::Set(c::kMealsReduction, Op::kPerMille, {Line(c::kMealsLimited)}, "{p} of the limited meals {1} = {=}",
             kMealsReductionPerMille);
  trail::Rule(c::kMealsNet, "not limited {1} + limited {2} less the 20 % {3} = {=}",
              {Line(c::kMealsNotLimited), Line(c::kMealsLimited), Line(c::kMealsReduction)});
  trail::SumRange(c::kOtherExpenses, c::kOtherExpense1, c::kOtherExpense6, "the other expenses added: {=}");
  trail::SumRange(c::kTotalExpenses, c::kAdvertising, c::kOtherExpenses, "lines 8 to 27b added: {=}");
  trail::Set(c::kTentativeProfit, Op::kDifference, {Line(c::kGrossIncome), Line(c::kTotalExpenses)},
             "gross income {1} less total expenses {2} = {=}");
  trail::Set(c::kBeforeLossLimit, Op::kDifference, {Line(c::kTentativeProfit), Line(c::kHomeOffice)},
             "tentative profit {1} less the business use of the home {2} = {=}");
  if (Slot(c::kBeforeLossLimit) < 0) {
    trail::Rule(c::kNetProfit, "the loss {1} less the part not allowed {2}, not above 0: {=}",
                {Line(c::kBeforeLossLimit), Line(c::kLossNotAllowed)});
  } else {
    trail::Copy(c::kNetProfit, Line(c::kBeforeLossLimit), "line 29 less line 30: {=}");
  }
  if (Statutory(Text())) {
    trail::Rule(c::kSeGrossIncome, "none: a statutory employee's income is wages, {=}");
    trail::Rule(c::kSeNetProfit, "none: a statutory employee's income is wages, {=}");
  } else {
    trail::Copy(c::kSeGrossIncome, Line(c::kGrossIncome), "gross income, subject to self-employment tax: {=}");
    trail::Copy(c::kSeNetProfit, Line(c::kNetProfit), "net profit, subject to self-employment tax: {=}");
  }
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

// The slot of an instance each total of kTotals adds (the statutory receipts only for a
// statutory employee).
constexpr int kCountedSlots[5] = {c::kGrossReceipts, c::kGrossIncome, c::kSeGrossIncome, c::kNetProfit,
                                  c::kSeNetProfit};
constexpr const char* kTotalRules[5] = {
    "the statutory employees' gross receipts added: {=}", "the businesses' gross incomes added: {=}",
    "gross incomes subject to self-employment tax added: {=}", "the businesses' net profits added: {=}",
    "net profits subject to self-employment tax added: {=}"};

// While the trail is recorded: each total's inputs, the amounts of the instances counted so far
// (those that are not 0), by owner.
std::vector<trail::Input> g_counted[5][2];

// The name of an amount of instance letter whose stored lines are not what its entries make
// (the complete calculation works the instances out without writing them, so an instance
// stored without its lines, as an import leaves it, keeps them until it is saved on its screen).
const char* WorkedOutLabel(int i, char letter) {
  static const std::vector<std::string> labels = [] {
    static constexpr const char* kWhat[5] = {"gross receipts", "gross income", "gross income for SE tax",
                                             "net profit", "net profit for SE tax"};
    std::vector<std::string> v;
    for (int k = 0; k < 5; ++k) {
      for (char l = 'A'; l <= 'Z'; ++l) {
        v.push_back(std::string("Schedule C ") + l + " " + kWhat[k] + ", worked out (not on file)");
      }
    }
    return v;
  }();
  if (letter < 'A' || letter > 'Z') return "a Schedule C amount, worked out (not on file)";
  return labels[static_cast<size_t>(i * 26 + (letter - 'A'))].c_str();
}

void RecordTotalsCleared() {
  if (!trail::On()) return;
  for (int i = 0; i < 5; ++i) {
    for (int owner = 0; owner < 2; ++owner) {
      g_counted[i][owner].clear();
      trail::SetShared(kTotals[i][owner], Op::kSum, {}, "no Schedule C of this owner: {=}");
    }
  }
}

// The current buffer's instance k, just added to the totals: its lines, when they are what
// the instance holds on file (its saved copies, as read), and the totals with its amounts
// (by their place, or, for an instance whose stored lines are out of date, by name).
void RecordCounted(const ScheduleCCounted& k) {
  if (!trail::On()) return;
  const store::ScreenBuf& b = store::CurrentBuf();
  const bool on_file = b.numeric_saved != nullptr &&
                       std::equal(b.numeric, b.numeric + b.numeric_slots, b.numeric_saved);
  if (on_file) RecordLines();
  for (int i = 0; i < 5; ++i) {
    std::vector<trail::Input>& in = g_counted[i][k.owner];
    if (k.amounts[i] != 0) {
      in.push_back(on_file ? Line(kCountedSlots[i]) : trail::Figure(k.amounts[i], WorkedOutLabel(i, b.key[10])));
    }
    trail::SetShared(kTotals[i][k.owner], Op::kSum, in, kTotalRules[i]);
  }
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
      RecordTotalsCleared();
      Calc().schedule_c = ScheduleCCounted{};
      return 1;
    case console::kCalcEach: {
      const int owner = OwnerIsSpouse(Text()[c::kOwner - 1]);
      Compute(&Slot(0), Text());
      const ScheduleCCounted counted = Counted(&Slot(0), Text(), owner);
      Apply(counted, +1);
      RecordCounted(counted);
      return 1;
    }
    default:
      return InstanceDefault(code, false);
  }
}

}  // namespace calc

// The Schedule E handlers (see schedule_e.h). Every sum is taken in 64 bits and stored
// through FitAmount, which stops at the 32-bit range and raises remark 4 during the complete
// calculation; losses and deductions typed with a minus sign count as the same losses.
#include "calc/schedule_e.h"

#include <cstring>
#include <string>
#include <vector>

#include "calc/arith.h"
#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "console/field_desc.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_e010.h"
#include "screens/area_e020.h"
#include "screens/area_e030.h"
#include "screens/area_e040.h"
#include "screens/area_e050.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace er = screens::area_e010;
namespace et = screens::area_e020;
namespace ep = screens::area_e030;
namespace ee = screens::area_e040;
namespace es = screens::area_e050;
using trail::Line;
using trail::Op;
using trail::Shared;

// The property's result: line 22, or line 23 when a rental loss is limited. No field shows it.
constexpr int kPropertyResult = 30;
static_assert(kPropertyResult > er::kDeductibleLoss, "the property's result has a slot of its own");
static_assert(er::kRents == 1 && er::kRoyalties == 2 && er::kAdvertising == 3 && er::kOther5 == 20 &&
                  er::kExpenses == 21 && er::kDepreciation == 22 && er::kTotalExpenses == 23 &&
                  er::kIncomeOrLoss == 24 && er::kNotDeductible == 25 && er::kDeductibleLoss == 26,
              "the slots of a property are those its totals, the print driver and the printout read");
static_assert(er::kKind == 201 && er::kKindWidth == 40, "the instance list shows the kind of property");

// The descriptions of other expenses that the properties of one printed page share.
constexpr int kSharedSpecial = 9;
constexpr int kSharedFields = 5;
// Properties printed on one page.
constexpr int kPropertiesPerPage = 3;

int32_t Fit(int64_t v) { return FitAmount(v, kRemarkAmountTooLarge); }
// A loss or deduction typed with either sign, as the positive amount the form adds.
int32_t Positive(int32_t v) { return v < 0 ? Clamp(-int64_t{v}) : v; }
int64_t Sum64(int first, int last) {
  int64_t s = 0;
  for (int n = first; n <= last; ++n) s += Slot(n);
  return s;
}

// --- sharing the descriptions of a page ---

uint8_t* RentalFieldTable() { return screens::kScreens[screens::kScreenER].field_table; }
int RentalFieldCount() { return screens::kScreens[screens::kScreenER].text_block[screens::kTextBlockFieldCount]; }

// Calls each(desc bytes, descriptor) for every shared description field of the screen.
template <class Each>
void ForEachShared(Each each) {
  uint8_t* table = RentalFieldTable();
  for (int n = 0; n < RentalFieldCount(); ++n) {
    uint8_t* d = table + n * console::kFieldDescSize;
    const console::FieldDesc desc = console::DecodeFieldDesc(d);
    if (desc.special == kSharedSpecial) each(d, desc);
  }
}

void SetEntryClass(uint8_t* d, int cls) { d[4] = static_cast<uint8_t>((d[4] & ~3) | cls); }

bool IsBlank(const char* s, int n) {
  for (int i = 0; i < n; ++i) {
    if (s[i] != ' ' && s[i] != '\0') return false;
  }
  return true;
}

// On the property's screen only (the calculation's visit has no page to show): a description
// this property lacks is shown from the other properties of its page, later letters over
// earlier ones, and cannot be typed over here. Descriptions this property has stay its own.
void ShareDescriptions() {
  if (console::Fields().table != RentalFieldTable()) return;
  store::ScreenBuf& self = store::ScreenBuffer();
  bool own_blank[kSharedFields] = {};
  int k = 0;
  ForEachShared([&](uint8_t* d, const console::FieldDesc& desc) {
    SetEntryClass(d, 1);
    if (k < kSharedFields) own_blank[k] = IsBlank(self.text + desc.area - 1, desc.width);
    ++k;
  });
  const char letter = self.text[er::kLetter - 1];
  if (letter < 'A' || letter > 'Z') return;
  const char first = static_cast<char>('A' + kPropertiesPerPage * ((letter - 'A') / kPropertiesPerPage));
  store::ScreenBuf& other = store::SecondBuf();
  for (char l = first; l < first + kPropertiesPerPage && l <= 'Z'; ++l) {
    if (l == letter) continue;
    if (!store::GetRec(other, InstanceId(screens::kScreenER, l), 0)) continue;
    k = 0;
    ForEachShared([&](uint8_t* d, const console::FieldDesc& desc) {
      const char* text = other.text + desc.area - 1;
      const bool take = k < kSharedFields && own_blank[k] && !IsBlank(text, desc.width);
      ++k;
      if (take) {
        std::memcpy(self.text + desc.area - 1, text, static_cast<size_t>(desc.width));
        SetEntryClass(d, 0);
      }
    });
  }
}

// Before leaving: the descriptions shown from other properties are blanked, so that each is
// stored only with the property where it was typed.
void UnshareDescriptions() {
  if (console::Fields().table != RentalFieldTable()) return;
  ForEachShared([](uint8_t* d, const console::FieldDesc& desc) {
    if ((d[4] & 3) == 0) std::memset(store::ScreenBuffer().text + desc.area - 1, ' ', static_cast<size_t>(desc.width));
  });
}

// --- the computations ---

// Summary's rental gains and losses from the 26 results.
void TotalRentals() {
  int64_t gains = 0, losses = 0;
  for (int l = 0; l < sum::kRentalProperties; ++l) {
    const int32_t r = Sum(sum::RentalProperty(l));
    (r > 0 ? gains : losses) += r;
  }
  Sum(sum::kRentalGains) = Fit(gains);
  Sum(sum::kRentalLosses) = Fit(losses);
  if (trail::On()) {
    std::vector<trail::Input> gain_in, loss_in;
    for (int l = 0; l < sum::kRentalProperties; ++l) {
      const int32_t r = Sum(sum::RentalProperty(l));
      if (r != 0) (r > 0 ? gain_in : loss_in).push_back(Shared(sum::RentalProperty(l)));
    }
    trail::SetShared(sum::kRentalGains, Op::kSum, gain_in, "the properties' incomes: {=}");
    trail::SetShared(sum::kRentalLosses, Op::kSum, loss_in, "the properties' losses: {=}");
  }
}

// The trail of Schedule E's total, line 18.
void TotalTrail() {
  trail::SetShared(sum::kScheduleETotal, Op::kSum,
                   {Shared(sum::kRentalGains), Shared(sum::kRentalLosses), Shared(sum::kPartnerships),
                    Shared(sum::kEstates), Shared(sum::kScheduleESummary)},
                   "rental incomes {1} and losses {2}, partnerships {3}, estates {4}, other {5}: {=}");
}

void ComputeRental() {
  Slot(er::kExpenses) = Fit(Sum64(er::kAdvertising, er::kOther5));
  trail::SumRange(er::kExpenses, er::kAdvertising, er::kOther5, "the expenses of lines 5 to 18: {=}");
  Slot(er::kTotalExpenses) = Fit(int64_t{Slot(er::kDepreciation)} + Slot(er::kExpenses));
  trail::Set(er::kTotalExpenses, Op::kSum, {Line(er::kExpenses), Line(er::kDepreciation)},
             "expenses {1} + depreciation {2} = {=}");
  Slot(er::kIncomeOrLoss) = Fit(int64_t{Slot(er::kRents)} - Slot(er::kTotalExpenses) + Slot(er::kRoyalties));
  trail::Set(er::kIncomeOrLoss, Op::kRule, {Line(er::kRents), Line(er::kRoyalties), Line(er::kTotalExpenses)},
             "rents {1} + royalties {2} - expenses {3} = {=}");
  Slot(kPropertyResult) = Slot(er::kIncomeOrLoss);
  trail::Copy(kPropertyResult, Line(er::kIncomeOrLoss), "the property's income or loss: {=}");
  Slot(er::kNotDeductible) = Positive(Slot(er::kNotDeductible));
  Slot(er::kDeductibleLoss) = 0;
  // A rental loss (no royalties) is limited by the part that is not deductible; a royalty
  // loss is kept whole.
  if (Slot(er::kRoyalties) == 0 && Slot(er::kIncomeOrLoss) < 0) {
    Slot(er::kDeductibleLoss) = Min(Slot(er::kIncomeOrLoss) + Slot(er::kNotDeductible), 0);
    trail::Set(er::kDeductibleLoss, Op::kRule, {Line(er::kIncomeOrLoss), Line(er::kNotDeductible)},
               "the loss {1} less the part not deductible {2}, not above zero: {=}");
    Slot(kPropertyResult) = Slot(er::kDeductibleLoss);
    trail::Copy(kPropertyResult, Line(er::kDeductibleLoss), "the property's deductible loss: {=}");
  }
  // An instance without a property letter is no property: it publishes nothing.
  const char letter = Text()[er::kLetter - 1];
  if (letter < 'A' || letter > 'Z') return;
  const int l = letter - 'A';
  Sum(sum::RentalProperty(l)) = Slot(kPropertyResult);
  trail::ShareSlot(sum::RentalProperty(l), kPropertyResult);
  TotalRentals();
  ScheduleETotal(int32_t{1} << l);
}

void ComputeTotals() {
  Slot(et::kRentalIncome) = Sum(sum::kRentalGains);
  trail::Copy(et::kRentalIncome, Shared(sum::kRentalGains), "the incomes of the properties: {=}");
  Slot(et::kRentalLosses) = Sum(sum::kRentalLosses);
  trail::Copy(et::kRentalLosses, Shared(sum::kRentalLosses), "the losses of the properties: {=}");
  Slot(et::kRentalTotal) = Fit(int64_t{Slot(et::kRentalIncome)} + Slot(et::kRentalLosses));
  trail::Set(et::kRentalTotal, Op::kSum, {Line(et::kRentalIncome), Line(et::kRentalLosses)},
             "income {1} + losses {2} = {=}");
  ScheduleETotal(sum::kScheduleETotalsPage);
}

// The column totals of a page: rows slots first .. first + rows - 1, the total in first + rows.
void ColumnTotal(int first, int rows, bool loss) {
  if (loss) {
    for (int n = first; n < first + rows; ++n) Slot(n) = Positive(Slot(n));
  }
  Slot(first + rows) = Fit(Sum64(first, first + rows - 1));
  trail::SumRange(first + rows, first, first + rows - 1, "the column: {=}");
}

constexpr int kPartnerships = 5;
static_assert(ep::kPartnership1PassiveLoss == 1 && ep::kPassiveLossTotal == 6 && ep::kPartnership1PassiveIncome == 7 &&
                  ep::kPassiveIncomeTotal == 12 && ep::kPartnership1NonpassiveLoss == 13 &&
                  ep::kNonpassiveLossTotal == 18 && ep::kPartnership1Section179 == 19 && ep::kSection179Total == 24 &&
                  ep::kPartnership1NonpassiveIncome == 25 && ep::kNonpassiveIncomeTotal == 30 &&
                  ep::kPartnership5NonpassiveIncome == 29,
              "five partnerships a column, the column total below them");
static_assert(ep::kPartnership1Type == 1 && ep::kPartnership2Type == 5 && ep::kPartnership5Type == 17 &&
                  ep::kPartnership1Foreign == 2 && ep::kPartnership1AllAtRisk == 3 && ep::kPartnership1SomeNotAtRisk == 4,
              "each partnership's letter and three answers in four bytes, as the printout reads them");

void ComputePartnerships() {
  ColumnTotal(ep::kPartnership1PassiveLoss, kPartnerships, true);
  ColumnTotal(ep::kPartnership1PassiveIncome, kPartnerships, false);
  ColumnTotal(ep::kPartnership1NonpassiveLoss, kPartnerships, true);
  ColumnTotal(ep::kPartnership1Section179, kPartnerships, true);
  ColumnTotal(ep::kPartnership1NonpassiveIncome, kPartnerships, false);
  Slot(ep::kPartnershipIncome) = Fit(int64_t{Slot(ep::kNonpassiveIncomeTotal)} + Slot(ep::kPassiveIncomeTotal));
  trail::Set(ep::kPartnershipIncome, Op::kSum, {Line(ep::kPassiveIncomeTotal), Line(ep::kNonpassiveIncomeTotal)},
             "passive income {1} + nonpassive income {2} = {=}");
  Slot(ep::kPartnershipLosses) = Fit(-(int64_t{Slot(ep::kPassiveLossTotal)} + Slot(ep::kSection179Total) +
                                       Slot(ep::kNonpassiveLossTotal)));
  trail::Set(ep::kPartnershipLosses, Op::kRule,
             {Line(ep::kPassiveLossTotal), Line(ep::kNonpassiveLossTotal), Line(ep::kSection179Total)},
             "passive loss {1}, nonpassive loss {2} and section 179 {3}, subtracted: {=}");
  Slot(ep::kPartnershipTotal) = Fit(int64_t{Slot(ep::kPartnershipIncome)} + Slot(ep::kPartnershipLosses));
  trail::Set(ep::kPartnershipTotal, Op::kSum, {Line(ep::kPartnershipIncome), Line(ep::kPartnershipLosses)},
             "income {1} + losses {2} = {=}");
  Sum(sum::kPartnerships) = Slot(ep::kPartnershipTotal);
  trail::ShareSlot(sum::kPartnerships, ep::kPartnershipTotal);
  ScheduleETotal(sum::kScheduleEPartnershipsPage);
}

// The letter of a partnership's kind: P (partnership), S (S corporation) or blank.
void CheckKindLetter() {
  console::FieldState& f = console::Fields();
  if (f.cur.special != 1) return;
  char c = f.display_buffer.empty() ? ' ' : f.display_buffer[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (c != 'P' && c != 'S' && c != ' ') f.error_message = "MUST BE \"P\", \"S\" or BLANK";
}

constexpr int kEstates = 3;
static_assert(ee::kEstate1PassiveLoss == 1 && ee::kEstatePassiveLossTotal == 6 && ee::kEstate1PassiveIncome == 7 &&
                  ee::kEstatePassiveIncomeTotal == 12 && ee::kEstate1Loss == 13 && ee::kEstateLossTotal == 18 &&
                  ee::kEstate1OtherIncome == 19 && ee::kEstateOtherIncomeTotal == 24 && ee::kEstateIncome == 25 &&
                  ee::kEstateLosses == 26 && ee::kEstateTotal == 27,
              "three estates a column; the column totals at the places of the stored form");

void ComputeEstates() {
  // The totals stand after the sixth row's place, as on the partnerships page.
  auto column = [](int first, bool loss) {
    if (loss) {
      for (int n = first; n < first + kEstates; ++n) Slot(n) = Positive(Slot(n));
    }
    Slot(first + 5) = Fit(Sum64(first, first + kEstates - 1));
    trail::SumRange(first + 5, first, first + kEstates - 1, "the column: {=}");
  };
  column(ee::kEstate1PassiveLoss, true);
  column(ee::kEstate1PassiveIncome, false);
  column(ee::kEstate1Loss, true);
  column(ee::kEstate1OtherIncome, false);
  Slot(ee::kEstateIncome) = Fit(int64_t{Slot(ee::kEstateOtherIncomeTotal)} + Slot(ee::kEstatePassiveIncomeTotal));
  trail::Set(ee::kEstateIncome, Op::kSum, {Line(ee::kEstatePassiveIncomeTotal), Line(ee::kEstateOtherIncomeTotal)},
             "passive income {1} + other income {2} = {=}");
  Slot(ee::kEstateLosses) = Fit(-(int64_t{Slot(ee::kEstatePassiveLossTotal)} + Slot(ee::kEstateLossTotal)));
  trail::Set(ee::kEstateLosses, Op::kRule, {Line(ee::kEstatePassiveLossTotal), Line(ee::kEstateLossTotal)},
             "passive loss {1} and other loss {2}, subtracted: {=}");
  Slot(ee::kEstateTotal) = Fit(int64_t{Slot(ee::kEstateIncome)} + Slot(ee::kEstateLosses));
  trail::Set(ee::kEstateTotal, Op::kSum, {Line(ee::kEstateIncome), Line(ee::kEstateLosses)},
             "income {1} + losses {2} = {=}");
  Sum(sum::kEstates) = Slot(ee::kEstateTotal);
  trail::ShareSlot(sum::kEstates, ee::kEstateTotal);
  ScheduleETotal(sum::kScheduleEEstatesPage);
}

static_assert(es::kExcessInclusion == 1 && es::kRemicTaxableIncome == 2 && es::kRemicIncome == 3 &&
                  es::kRemicTotal == 4 && es::kFarmRental == 5 && es::kScheduleETotal == 15 &&
                  es::kFarmingFishing == 16 && es::kRemicName == 21 && es::kRemicEin == 36,
              "the summary page keeps the places of the stored form");

void ComputeSummary() {
  Slot(es::kRemicTotal) = Fit(int64_t{Slot(es::kRemicTaxableIncome)} + Slot(es::kRemicIncome));
  trail::Set(es::kRemicTotal, Op::kSum, {Line(es::kRemicTaxableIncome), Line(es::kRemicIncome)},
             "taxable income {1} + income {2} = {=}");
  Sum(sum::kScheduleESummary) = Fit(int64_t{Slot(es::kRemicTotal)} + Slot(es::kFarmRental));
  trail::SetShared(sum::kScheduleESummary, Op::kSum, {Line(es::kRemicTotal), Line(es::kFarmRental)},
                   "REMICs {1} + farm rental {2} = {=}");
  ScheduleETotal(sum::kScheduleESummaryPage);
  Slot(es::kScheduleETotal) = Sum(sum::kScheduleETotal);
  trail::Copy(es::kScheduleETotal, Shared(sum::kScheduleETotal), "the total of Schedule E (line 18): {=}");
}

}  // namespace

void ScheduleETotal(int32_t bits) {
  Sum(sum::kScheduleETotal) = Fit(int64_t{Sum(sum::kRentalGains)} + Sum(sum::kRentalLosses) + Sum(sum::kPartnerships) +
                                  Sum(sum::kEstates) + Sum(sum::kScheduleESummary));
  TotalTrail();
  MarkFormData(Sum(sum::kScheduleEFlags), bits);
}

void ForgetRentalsNotOnFile() {
  const std::string letters = store::ListSel(InstanceId(screens::kScreenER, ' '));
  for (int l = 0; l < sum::kRentalProperties; ++l) {
    if (letters.find(static_cast<char>('A' + l)) != std::string::npos) continue;
    Sum(sum::RentalProperty(l)) = 0;
    Sum(sum::kScheduleEFlags) &= ~(int32_t{1} << l);
  }
  // Totalled on every calculation, so that a total beyond the range raises its remark each
  // time, not only on the calculation that cleared something.
  TotalRentals();
  Sum(sum::kScheduleETotal) = Fit(int64_t{Sum(sum::kRentalGains)} + Sum(sum::kRentalLosses) + Sum(sum::kPartnerships) +
                                  Sum(sum::kEstates) + Sum(sum::kScheduleESummary));
  TotalTrail();
}

int ScheduleERentalHandler(int code) {
  console::FieldState& f = console::Fields();
  switch (code) {
    case console::kVisitStart:
      store::Lookup() = {er::kKind, er::kKindWidth};
      // Field 1, the property letter, is never an entry field and never recomputes, on this
      // visit's first page as on every later one.
      f.first_offset = 1;
      f.no_recalc_field = 1;
      return InstanceDefault(code, false);
    case console::kPrepare: {
      // A property stored with another letter in field 1 (typed over before the letter was
      // kept from entry) gets its own letter back, and is written again with it.
      store::ScreenBuf& b = store::ScreenBuffer();
      const char stored = b.text[er::kLetter - 1];
      const int r = InstanceDefault(code, false);
      if (b.exists && stored != b.text[er::kLetter - 1]) b.changed = true;
      ShareDescriptions();
      return r;
    }
    case console::kRecompute:
      ComputeRental();
      return 1;
    case console::kMayLeave:
      UnshareDescriptions();
      return 1;
    default:
      return InstanceDefault(code, false);
  }
}

int ScheduleETotalsHandler(int code) {
  if (code == console::kRecompute) ComputeTotals();
  return 1;
}

int ScheduleEPartnershipsHandler(int code) {
  if (code == console::kRecompute) ComputePartnerships();
  if (code == console::kCheckField) CheckKindLetter();
  return 1;
}

int ScheduleEEstatesHandler(int code) {
  if (code == console::kRecompute) ComputeEstates();
  return 1;
}

int ScheduleESummaryHandler(int code) {
  if (code == console::kRecompute) ComputeSummary();
  return 1;
}

}  // namespace calc

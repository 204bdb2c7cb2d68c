// Schedule E: the lines of one rental or royalty property and the limit of a rental loss, the
// totals of the properties through their results in Summary (26 letters, the 32-bit edges),
// the presence bits, the partnerships, estates and summary pages, the descriptions a page's
// properties share, the property letter that is never an entry field, and the complete
// calculation with Schedule E stored.
#include "calc/schedule_e.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "calc/handler_table.h"
#include "calc/summary.h"
#include "console/field_desc.h"
#include "console/fields.h"
#include "console/handler.h"
#include "screens/area_1040a.h"
#include "screens/area_e010.h"
#include "screens/area_e020.h"
#include "screens/area_e030.h"
#include "screens/area_e040.h"
#include "screens/area_e050.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/nav.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace er = screens::area_e010;
namespace et = screens::area_e020;
namespace ep = screens::area_e030;
namespace ee = screens::area_e040;
namespace es = screens::area_e050;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int kPropertyResult = 30;

class ScheduleE : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    SetHandlerLookup(nullptr);
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text + store::tp::kSearchKey, "SMITH ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = '1';
    ASSERT_TRUE(store::PutTp());
    store::GetTp();
    store::UseRec(store::ScreenBuffer());
  }
  void TearDown() override {
    console::Fields().table = nullptr;
    RecordsDir::TearDown();
  }

  // A property in the screen buffer, not on file, as typed (changed).
  void Fresh(int screen, char letter = ' ') {
    store::UseRec(store::ScreenBuffer());
    store::GetRec(store::ScreenBuffer(), InstanceId(screen, letter), 0);
    if (letter != ' ') Text()[0] = letter;
    store::ScreenBuffer().changed = true;
  }
  // Stores the screen buffer's instance.
  void Save() { ASSERT_TRUE(store::PutRec(store::ScreenBuffer(), false)); }
  // A property typed and computed: rents, royalties, one expense (advertising), depreciation
  // and the amount not deductible.
  void Property(char letter, int32_t rents, int32_t royalties, int32_t expense, int32_t depreciation = 0,
                int32_t not_deductible = 0) {
    Fresh(screens::kScreenER, letter);
    Slot(er::kRents) = rents;
    Slot(er::kRoyalties) = royalties;
    Slot(er::kAdvertising) = expense;
    Slot(er::kDepreciation) = depreciation;
    Slot(er::kNotDeductible) = not_deductible;
    ScheduleERentalHandler(console::kRecompute);
  }
  std::string TextAt(const store::ScreenBuf& b, int area, int width) {
    return std::string(b.text + area - 1, static_cast<size_t>(width));
  }
};

// Lines 19 to 23 of one property. The rental loss limit is entered (Form 8582 works out the
// part not deductible); a royalty loss is never limited.
TEST_F(ScheduleE, ThePropertysLinesAndTheLimitOfARentalLoss) {
  struct Case {
    const char* what;
    int32_t rents, royalties, expense, depreciation, not_deductible;
    int32_t line19, line21, line22, line23, result;
  } kCases[] = {
      {"rental income", 12000, 0, 4000, 5000, 0, 4000, 9000, 3000, 0, 3000},
      // The example of two properties: B loses 2,000 of which 500 is not deductible.
      {"rental loss limited", 6000, 0, 6000, 2000, 500, 6000, 8000, -2000, -1500, -1500},
      {"not deductible typed negative", 6000, 0, 6000, 2000, -500, 6000, 8000, -2000, -1500, -1500},
      // The special allowance for rental real estate with active participation is 25,000
      // (Internal Revenue Code section 469(i), Form 8582 for 1991): of a 30,000 rental loss,
      // 5,000 is not deductible.
      {"loss over the 25,000 allowance", 10000, 0, 30000, 10000, 5000, 30000, 40000, -30000, -25000, -25000},
      {"nothing deductible", 0, 0, 700, 300, 1000, 700, 1000, -1000, 0, 0},
      {"more not deductible than the loss", 0, 0, 700, 300, 4000, 700, 1000, -1000, 0, 0},
      {"royalty loss kept whole", 0, 800, 1500, 0, 500, 1500, 1500, -700, 0, -700},
      {"rents and royalties: loss kept whole", 1000, 200, 2000, 0, 500, 2000, 2000, -800, 0, -800},
      {"income ignores the limit", 5000, 0, 1000, 0, 800, 1000, 1000, 4000, 0, 4000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Property('A', c.rents, c.royalties, c.expense, c.depreciation, c.not_deductible);
    EXPECT_EQ(Slot(er::kExpenses), c.line19);
    EXPECT_EQ(Slot(er::kTotalExpenses), c.line21);
    EXPECT_EQ(Slot(er::kIncomeOrLoss), c.line22);
    EXPECT_EQ(Slot(er::kDeductibleLoss), c.line23);
    EXPECT_EQ(Slot(kPropertyResult), c.result);
    EXPECT_GE(Slot(er::kNotDeductible), 0);
    EXPECT_EQ(Sum(sum::RentalProperty(0)), c.result);
  }
}

TEST_F(ScheduleE, EveryExpenseLineCountsInLine19) {
  Fresh(screens::kScreenER, 'C');
  int32_t want = 0;
  for (int s = er::kAdvertising; s <= er::kOther5; ++s) {
    Slot(s) = s * 10;
    want += s * 10;
  }
  Slot(er::kRents) = 10000;
  ScheduleERentalHandler(console::kRecompute);
  EXPECT_EQ(Slot(er::kExpenses), want);
  EXPECT_EQ(Sum(sum::RentalProperty(2)), 10000 - want);
}

// The totals need no other instance: each property's result stays in Summary, and editing a
// property again replaces its result instead of adding it twice.
TEST_F(ScheduleE, TheTotalsComeFromEachPropertysResult) {
  Sum(sum::kPartnerships) = 100;
  Sum(sum::kEstates) = -40;
  Sum(sum::kScheduleESummary) = 5;
  Property('A', 3000, 0, 0);
  Property('B', 6000, 0, 6000, 2000, 500);
  EXPECT_EQ(Sum(sum::kRentalGains), 3000);
  EXPECT_EQ(Sum(sum::kRentalLosses), -1500);
  EXPECT_EQ(Sum(sum::kScheduleETotal), 1500 + 100 - 40 + 5);
  Property('A', 3000, 0, 1000);  // A edited: 2,000 now
  Property('A', 3000, 0, 1000);  // and recomputed again without a change
  EXPECT_EQ(Sum(sum::kRentalGains), 2000);
  EXPECT_EQ(Sum(sum::kScheduleETotal), 2000 - 1500 + 100 - 40 + 5);
  Fresh(screens::kScreenET);
  ScheduleETotalsHandler(console::kRecompute);
  EXPECT_EQ(Slot(et::kRentalIncome), 2000);
  EXPECT_EQ(Slot(et::kRentalLosses), -1500);
  EXPECT_EQ(Slot(et::kRentalTotal), 500);
}

// 26 properties at the ends of the range: every sum saturates instead of wrapping, and the
// complete calculation's remark says so.
TEST_F(ScheduleE, TwentySixPropertiesAtTheEdgesOfTheRange) {
  struct Case {
    const char* what;
    int32_t rents, royalties, expense;
    int32_t gains, losses;
  } kCases[] = {
      {"largest income each", kMax, 0, 0, kMax, 0},
      {"largest royalty loss each", 0, 1, kMax, 0, kMin},
      {"smallest stored rents", kMin, 0, kMax, 0, kMin},
      {"income plus royalties beyond the range", kMax, kMax, 0, kMax, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Remarks() = RemarkList();
    Remarks().collecting = true;
    for (char l = 'A'; l <= 'Z'; ++l) Property(l, c.rents, c.royalties, c.expense);
    Remarks().collecting = false;
    EXPECT_EQ(Sum(sum::kRentalGains), c.gains);
    EXPECT_EQ(Sum(sum::kRentalLosses), c.losses);
    EXPECT_EQ(Sum(sum::kScheduleETotal), c.gains == 0 ? c.losses : c.gains);
    ASSERT_GE(Remarks().count, 1);
    EXPECT_EQ(Remarks().numbers[0], kRemarkAmountTooLarge);
  }
  // Eighteen expenses at the largest amount: line 19 stops there.
  Fresh(screens::kScreenER, 'Q');
  for (int s = er::kAdvertising; s <= er::kOther5; ++s) Slot(s) = kMax;
  Slot(er::kDepreciation) = kMax;
  Slot(er::kNotDeductible) = kMin;
  ScheduleERentalHandler(console::kRecompute);
  EXPECT_EQ(Slot(er::kExpenses), kMax);
  EXPECT_EQ(Slot(er::kTotalExpenses), kMax);
  EXPECT_EQ(Slot(er::kIncomeOrLoss), -kMax);
  EXPECT_EQ(Slot(er::kNotDeductible), kMax);
  EXPECT_EQ(Slot(er::kDeductibleLoss), 0);
  EXPECT_STREQ(kRemarkTexts[kRemarkAmountTooLarge],
               "An amount is too large for its form; it stops at the largest amount.");
}

TEST_F(ScheduleE, AnInstanceWithoutAPropertyLetterPublishesNothing) {
  Property('A', 900, 0, 0);
  for (char bad : {' ', '[', '@', 'a'}) {
    Fresh(screens::kScreenER, 'B');
    Text()[0] = bad;
    Slot(er::kRents) = 5000;
    ScheduleERentalHandler(console::kRecompute);
    EXPECT_EQ(Slot(er::kIncomeOrLoss), 5000) << bad;
    for (int l = 1; l < sum::kRentalProperties; ++l) EXPECT_EQ(Sum(sum::RentalProperty(l)), 0) << bad;
    EXPECT_EQ(Sum(sum::RentalProperty(0)), 900) << bad;
    EXPECT_EQ(Sum(sum::kRentalGains), 900) << bad;
  }
}

// Summary[59]: a bit per property letter and per page while its instance has data.
TEST_F(ScheduleE, ThePresenceBitsFollowTheInstancesThatHaveData) {
  Property('A', 100, 0, 0);
  Property('Z', 100, 0, 0);
  Fresh(screens::kScreenEP);
  ScheduleEPartnershipsHandler(console::kRecompute);
  EXPECT_EQ(Sum(sum::kScheduleEFlags), (1 << 0) | (1 << 25) | sum::kScheduleEPartnershipsPage);
  // A page recomputed from a cleared buffer that is not on file (its erase) clears its bit.
  store::GetRec(store::ScreenBuffer(), InstanceId(screens::kScreenER, 'Z'), 0);
  Text()[0] = 'Z';
  ScheduleERentalHandler(console::kRecompute);
  EXPECT_EQ(Sum(sum::RentalProperty(25)), 0);
  store::GetRec(store::ScreenBuffer(), InstanceId(screens::kScreenEP), 0);
  ScheduleEPartnershipsHandler(console::kRecompute);
  EXPECT_EQ(Sum(sum::kScheduleEFlags), 1 << 0);
  struct Page {
    Handler handler;
    int32_t bit;
  } kPages[] = {{ScheduleETotalsHandler, sum::kScheduleETotalsPage},
                {ScheduleEEstatesHandler, sum::kScheduleEEstatesPage},
                {ScheduleESummaryHandler, sum::kScheduleESummaryPage}};
  for (auto [handler, bit] : kPages) {
    Fresh(screens::kScreenET);
    handler(console::kRecompute);
    EXPECT_EQ(Sum(sum::kScheduleEFlags), (1 << 0) | bit);
    store::ScreenBuffer().changed = false;
    handler(console::kRecompute);
    EXPECT_EQ(Sum(sum::kScheduleEFlags), 1 << 0);
  }
}

TEST_F(ScheduleE, PartnershipsAndSCorporations) {
  struct Case {
    const char* what;
    int32_t passive_loss, passive_income, nonpassive_loss, section_179, nonpassive_income;  // each row
    int32_t income, losses, total;
  } kCases[] = {
      {"income only", 0, 100, 0, 0, 1000, 5500, 0, 5500},
      {"losses only", 200, 0, 300, 50, 0, 0, -2750, -2750},
      {"losses typed negative", -200, 0, -300, -50, 0, 0, -2750, -2750},
      {"both", 200, 100, 300, 50, 1000, 5500, -2750, 2750},
      {"largest amounts", kMax, kMax, kMax, kMax, kMax, kMax, kMin, -1},
      {"smallest stored losses", kMin, 0, kMin, kMin, 0, 0, kMin, kMin},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh(screens::kScreenEP);
    for (int j = 0; j < 5; ++j) {
      Slot(ep::kPartnership1PassiveLoss + j) = c.passive_loss;
      Slot(ep::kPartnership1PassiveIncome + j) = c.passive_income;
      Slot(ep::kPartnership1NonpassiveLoss + j) = c.nonpassive_loss;
      Slot(ep::kPartnership1Section179 + j) = c.section_179;
      Slot(ep::kPartnership1NonpassiveIncome + j) = c.nonpassive_income;
    }
    ScheduleEPartnershipsHandler(console::kRecompute);
    EXPECT_EQ(Slot(ep::kPartnershipIncome), c.income);
    EXPECT_EQ(Slot(ep::kPartnershipLosses), c.losses);
    EXPECT_EQ(Slot(ep::kPartnershipTotal), c.total);
    EXPECT_EQ(Sum(sum::kPartnerships), c.total);
    EXPECT_GE(Slot(ep::kPassiveLossTotal), 0);
  }
  // The column totals, one per column.
  Fresh(screens::kScreenEP);
  Slot(ep::kPartnership2PassiveLoss) = 1;
  Slot(ep::kPartnership3PassiveIncome) = 20;
  Slot(ep::kPartnership4NonpassiveLoss) = 300;
  Slot(ep::kPartnership5Section179) = 4000;
  Slot(ep::kPartnership1NonpassiveIncome) = 50000;
  ScheduleEPartnershipsHandler(console::kRecompute);
  EXPECT_EQ(Slot(ep::kPassiveLossTotal), 1);
  EXPECT_EQ(Slot(ep::kPassiveIncomeTotal), 20);
  EXPECT_EQ(Slot(ep::kNonpassiveLossTotal), 300);
  EXPECT_EQ(Slot(ep::kSection179Total), 4000);
  EXPECT_EQ(Slot(ep::kNonpassiveIncomeTotal), 50000);
  EXPECT_EQ(Slot(ep::kPartnershipTotal), 50020 - 4301);
}

TEST_F(ScheduleE, ThePartnershipKindMustBePOrSOrBlank) {
  console::FieldState& f = console::Fields();
  for (auto [typed, ok] : {std::pair{"P", true}, std::pair{"S", true}, std::pair{"p", true}, std::pair{" ", true},
                           std::pair{"", true}, std::pair{"X", false}, std::pair{"1", false}}) {
    f.error_message.clear();
    f.cur.special = 1;
    f.display_buffer = typed;
    ScheduleEPartnershipsHandler(console::kCheckField);
    EXPECT_EQ(f.error_message, ok ? "" : "MUST BE \"P\", \"S\" or BLANK") << typed;
  }
}

TEST_F(ScheduleE, EstatesAndTrusts) {
  struct Case {
    const char* what;
    int32_t passive_loss, passive_income, loss, other_income;  // each of the three rows
    int32_t income, losses, total;
  } kCases[] = {
      {"income", 0, 100, 0, 900, 3000, 0, 3000},
      {"losses", 100, 0, 200, 0, 0, -900, -900},
      {"losses typed negative", -100, 0, -200, 0, 0, -900, -900},
      {"largest amounts", kMax, kMax, kMax, kMax, kMax, kMin, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh(screens::kScreenEE);
    for (int j = 0; j < 3; ++j) {
      Slot(ee::kEstate1PassiveLoss + j) = c.passive_loss;
      Slot(ee::kEstate1PassiveIncome + j) = c.passive_income;
      Slot(ee::kEstate1Loss + j) = c.loss;
      Slot(ee::kEstate1OtherIncome + j) = c.other_income;
    }
    ScheduleEEstatesHandler(console::kRecompute);
    EXPECT_EQ(Slot(ee::kEstateIncome), c.income);
    EXPECT_EQ(Slot(ee::kEstateLosses), c.losses);
    EXPECT_EQ(Slot(ee::kEstateTotal), c.total);
    EXPECT_EQ(Sum(sum::kEstates), c.total);
  }
}

TEST_F(ScheduleE, TheSummaryPageShowsTheScheduleETotal) {
  Property('A', 3000, 0, 0);
  Sum(sum::kPartnerships) = -700;
  Fresh(screens::kScreenES);
  Slot(es::kExcessInclusion) = 999;  // shown on the form, in no total
  Slot(es::kRemicTaxableIncome) = -200;
  Slot(es::kRemicIncome) = 500;
  Slot(es::kFarmRental) = 40;
  ScheduleESummaryHandler(console::kRecompute);
  EXPECT_EQ(Slot(es::kRemicTotal), 300);
  EXPECT_EQ(Sum(sum::kScheduleESummary), 340);
  EXPECT_EQ(Sum(sum::kScheduleETotal), 3000 - 700 + 340);
  EXPECT_EQ(Slot(es::kScheduleETotal), 3000 - 700 + 340);
}

// The property letter in field 1 is never an entry field and never triggers the recomputation,
// also on a visit that found its letter already chosen (no selector prompt).
TEST_F(ScheduleE, ThePropertyLetterIsNeverAnEntryField) {
  console::FieldState& f = console::Fields();
  f.first_offset = 0;
  f.no_recalc_field = 0;
  EXPECT_EQ(ScheduleERentalHandler(console::kVisitStart), 2);
  EXPECT_EQ(f.first_offset, 1);
  EXPECT_EQ(f.no_recalc_field, 1);
  EXPECT_EQ(store::Lookup().area, er::kKind);
  EXPECT_EQ(store::Lookup().width, 40);
  const console::FieldDesc first = console::DecodeFieldDesc(screens::kScreens[screens::kScreenER].field_table);
  EXPECT_EQ(first.area, er::kLetter);
  EXPECT_EQ(first.entry_class, 0);
}

// The descriptions of other expenses are shared by the properties of one printed page: shown
// where missing, not enterable there, and stored only where typed.
TEST_F(ScheduleE, ThePropertiesOfAPageShareTheirDescriptions) {
  struct Typed {
    char letter;
    int area, width;
    const char* text;
  } kTyped[] = {
      {'A', er::kOther1Description, er::kOther1DescriptionWidth, "GARDENING"},
      {'B', er::kOther2Description, er::kOther2DescriptionWidth, "POOL SERVICE"},
      {'C', er::kOther3Description, er::kOther3DescriptionWidth, "SNOW REMOVAL"},  // C's own
      {'B', er::kOther3Description, er::kOther3DescriptionWidth, "PEST CONTROL"},
      {'A', er::kOther4Description, er::kOther4DescriptionWidth, "ALARM"},
      {'B', er::kOther4Description, er::kOther4DescriptionWidth, "SECURITY"},  // the later letter wins
      {'D', er::kOther5Description, er::kOther5DescriptionWidth, "NEXT PAGE"},  // another page
  };
  for (char l : {'A', 'B', 'D'}) {
    Fresh(screens::kScreenER, l);
    for (const Typed& t : kTyped) {
      if (t.letter == l) std::memcpy(Text() + t.area - 1, t.text, std::strlen(t.text));
    }
    Save();
  }
  // The visit of C on its screen.
  uint8_t* table = screens::kScreens[screens::kScreenER].field_table;
  console::Fields().table = table;
  std::memcpy(store::Nav().screen_id, "E010 C", 7);
  store::Nav().selector = 'C';
  store::GetRec(store::ScreenBuffer(), InstanceId(screens::kScreenER, 'C'), 0);
  std::memcpy(Text() + er::kOther3Description - 1, "SNOW REMOVAL", 12);
  ScheduleERentalHandler(console::kPrepare);
  EXPECT_EQ(Text()[0], 'C');
  auto shown = [&](int area, int width) {
    std::string s = TextAt(store::ScreenBuffer(), area, width);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  auto entry_class = [&](int area) {
    for (int n = 0; n < 35; ++n) {
      const console::FieldDesc d = console::DecodeFieldDesc(table + n * console::kFieldDescSize);
      if (d.area == area && !console::IsNumericType(d.type)) return d.entry_class;
    }
    return -1;
  };
  struct Want {
    int area, width;
    const char* text;
    int entry_class;
  } kWant[] = {
      {er::kOther1Description, er::kOther1DescriptionWidth, "GARDENING", 0},
      {er::kOther2Description, er::kOther2DescriptionWidth, "POOL SERVICE", 0},
      {er::kOther3Description, er::kOther3DescriptionWidth, "SNOW REMOVAL", 1},
      {er::kOther4Description, er::kOther4DescriptionWidth, "SECURITY", 0},
      {er::kOther5Description, er::kOther5DescriptionWidth, "", 1},
  };
  for (const Want& w : kWant) {
    EXPECT_EQ(shown(w.area, w.width), w.text) << w.area;
    EXPECT_EQ(entry_class(w.area), w.entry_class) << w.area;
  }
  // Leaving: only C's own description stays to be stored.
  EXPECT_EQ(ScheduleERentalHandler(console::kMayLeave), 1);
  for (const Want& w : kWant) EXPECT_EQ(shown(w.area, w.width), w.entry_class ? w.text : "") << w.area;
  // The next visit, of D, makes every description enterable again.
  std::memcpy(store::Nav().screen_id, "E010 D", 7);
  store::GetRec(store::ScreenBuffer(), InstanceId(screens::kScreenER, 'D'), 0);
  ScheduleERentalHandler(console::kPrepare);
  for (const Want& w : kWant) EXPECT_EQ(entry_class(w.area), 1) << w.area;
  EXPECT_EQ(shown(er::kOther1Description, er::kOther1DescriptionWidth), "");
  // Without the screen (the complete calculation's visit) nothing is shared or blanked.
  console::Fields().table = nullptr;
  std::memcpy(store::Nav().screen_id, "E010 B", 7);
  store::GetRec(store::ScreenBuffer(), InstanceId(screens::kScreenER, 'B'), 0);
  ScheduleERentalHandler(console::kPrepare);
  EXPECT_EQ(shown(er::kOther1Description, er::kOther1DescriptionWidth), "");
  ScheduleERentalHandler(console::kMayLeave);
  EXPECT_EQ(shown(er::kOther4Description, er::kOther4DescriptionWidth), "SECURITY");
}

// The complete calculation visits every stored Schedule E instance: the properties by their
// own letters, the totals, partnerships, estates and summary, and Form 1040 line 18 takes the
// total. A result left under a letter with no property (a property letter typed over, or an
// instance gone without its erase) is cleared.
TEST_F(ScheduleE, TheCompleteCalculationWithScheduleEStored) {
  Property('A', 3000, 0, 0);
  Save();
  Property('B', 6000, 0, 6000, 2000, 500);
  Text()[0] = 'D';  // stored with another letter in field 1, as typed over
  ScheduleERentalHandler(console::kRecompute);
  Save();
  EXPECT_EQ(Sum(sum::RentalProperty(3)), -1500);
  Sum(sum::RentalProperty(7)) = 12345;  // H: never stored
  Sum(sum::kScheduleEFlags) |= 1 << 7;
  Fresh(screens::kScreenET);
  ScheduleETotalsHandler(console::kRecompute);  // as its visit shows them
  Save();
  Fresh(screens::kScreenEP);
  Slot(ep::kPartnership1NonpassiveIncome) = 800;
  Slot(ep::kPartnership2PassiveLoss) = 300;
  Save();
  Fresh(screens::kScreenES);
  Slot(es::kFarmRental) = 25;
  Save();
  ASSERT_TRUE(store::PutTp());

  CalculateReturn();
  EXPECT_EQ(Sum(sum::RentalProperty(0)), 3000);
  EXPECT_EQ(Sum(sum::RentalProperty(1)), -1500);
  EXPECT_EQ(Sum(sum::RentalProperty(3)), 0);
  EXPECT_EQ(Sum(sum::RentalProperty(7)), 0);
  EXPECT_EQ(Sum(sum::kRentalGains), 3000);
  EXPECT_EQ(Sum(sum::kRentalLosses), -1500);
  EXPECT_EQ(Sum(sum::kPartnerships), 500);
  EXPECT_EQ(Sum(sum::kEstates), 0);
  EXPECT_EQ(Sum(sum::kScheduleESummary), 25);
  EXPECT_EQ(Sum(sum::kScheduleETotal), 3000 - 1500 + 500 + 25);
  EXPECT_EQ(Sum(sum::kScheduleEFlags), 0x3 | sum::kScheduleETotalsPage | sum::kScheduleEPartnershipsPage |
                                           sum::kScheduleESummaryPage);
  // Stored: B under its own letter again, the totals and the summary page with the total,
  // Form 1040 page 1 with line 18.
  auto stored = [](int screen, char letter, int slot) {
    store::GetRec(store::ThirdBuf(), InstanceId(screen, letter), 0);
    return store::ThirdBuf().numeric[slot];
  };
  store::GetRec(store::ThirdBuf(), InstanceId(screens::kScreenER, 'B'), 0);
  EXPECT_EQ(store::ThirdBuf().text[0], 'B');
  EXPECT_EQ(stored(screens::kScreenET, ' ', et::kRentalTotal), 1500);
  EXPECT_EQ(stored(screens::kScreenES, ' ', es::kScheduleETotal), 2025);
  EXPECT_EQ(stored(screens::kScreenE, ' ', screens::area_1040a::kScheduleE), 2025);
  // The taxpayer record holds what the calculation left.
  store::GetTp();
  EXPECT_EQ(Sum(sum::kScheduleETotal), 2025);
  EXPECT_TRUE(Check().ok()) << store::testing::Describe(Check());
  // Calculated again: nothing to write.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
}


// A Schedule E total beyond the range, from amounts no calculation changes (the pages' results
// as imported, no property on file), raises its remark on every calculation: the second one
// stores the same remark list and writes nothing.
TEST_F(ScheduleE, AnOverflowingTotalRaisesItsRemarkOnEveryCalculation) {
  Sum(sum::kPartnerships) = kMax;
  Sum(sum::kEstates) = kMax;
  Sum(sum::RentalProperty(4)) = 77;  // E: no property on file
  ASSERT_TRUE(store::PutTp());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    CalculateReturn();
    EXPECT_EQ(Sum(sum::RentalProperty(4)), 0);
    EXPECT_EQ(Sum(sum::kScheduleETotal), kMax);
    bool raised = false;
    for (int i = 0; i < Remarks().count; ++i) raised |= Remarks().numbers[i] == kRemarkAmountTooLarge;
    EXPECT_TRUE(raised);
  }
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
}

}  // namespace
}  // namespace calc

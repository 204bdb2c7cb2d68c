// The complete calculation with the program's handlers is a fixed point: a return calculated
// once and calculated again changes nothing (no instance written, no Summary value, no stored
// byte, no data sync). Many random full returns are stored in one data directory and
// calculated in one process, as txutil calc does, then calculated again in the other order.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate.h"
#include "calc/summary.h"
#include "platform/file.h"
#include "screens/area_1040a.h"
#include "screens/area_1040b.h"
#include "screens/area_4137a.h"
#include "screens/area_w010.h"
#include "screens/area_w012.h"
#include "screens/area_w080.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

namespace w2 = screens::area_w010;
namespace f4137 = screens::area_4137a;
namespace p1 = screens::area_1040a;
namespace p2 = screens::area_1040b;
namespace w012 = screens::area_w012;
namespace inv = screens::area_w080;

using Slots = std::vector<std::pair<int, int32_t>>;
using Texts = std::vector<std::pair<int, std::string>>;

class CalcFixedPoint : public store::testing::RecordsDir {
 public:
  void SetUp() override {
    RecordsDir::SetUp();
    SetHandlerLookup(nullptr);
  }

  // Selects the return as txutil calc does: its reference, then its taxpayer record.
  void Select(int32_t ref) {
    store::Nav().reference = ref;
    ASSERT_TRUE(store::GetTp());
  }

  // A taxpayer record with this filing status digit and, as an imported return or one
  // edited on the screens may have them, some Summary values already in place.
  void AddTaxpayer(int32_t ref, char status, const Slots& summary) {
    store::Nav().reference = ref;
    store::GetTp();
    char* t = store::TaxpayerBuf().text;
    std::memcpy(t + store::tp::kSearchKey, "SMITH ", 6);
    t[store::tp::kFilingStatus] = status;
    std::memcpy(t + store::tp::kTaxpayerSsn, "123-45-6789", 11);
    std::memcpy(t + store::tp::kSpouseSsn, "987-65-4321", 11);
    for (auto [index, value] : summary) store::Summary()[index] = value;
    store::PutTp();
    store::PutSrch("SMITH ");
    Select(ref);
  }

  // Stores an instance of the selected return with these slots and texts (text offsets from 0).
  void Put(const char* id, const Slots& slots, const Texts& texts) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    for (const auto& [offset, text] : texts) std::memcpy(b.text + offset, text.data(), text.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }

  // The bytes of the data files as stored (closed meanwhile).
  std::vector<store::testing::Bytes> Files() {
    Close();
    std::vector<store::testing::Bytes> all;
    for (const char* name : {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName}) {
      all.push_back(Read(name));
    }
    Open();
    return all;
  }

  // Calculates the return again and checks that nothing changed; the message names what did.
  void ExpectFixedPoint(int32_t ref, const std::string& what) {
    Select(ref);
    std::vector<int32_t> before(store::Summary(), store::Summary() + store::tp::kSummaryCount);
    CalculateReturn();
    const CalcReport& r = LastCalcReport();
    std::string changed;
    for (int i = 0; i < store::tp::kSummaryCount; ++i) {
      if (store::Summary()[i] != before[static_cast<size_t>(i)]) {
        changed += " Summary[" + std::to_string(i) + "] " + std::to_string(before[static_cast<size_t>(i)]) + " -> " +
                   std::to_string(store::Summary()[i]) + ";";
      }
    }
    EXPECT_EQ(r.instances_written, 0) << what << changed;
    EXPECT_FALSE(r.taxpayer_changed) << what << changed;
    EXPECT_EQ(changed, "") << what;
  }
};

// Random amounts: mostly ordinary ones, often with 50 cents, sometimes at the 1991 maxima or
// the wage bases, now and then 0 or negative.
class Amounts {
 public:
  explicit Amounts(uint32_t seed) : rng_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Int(1, 100) <= percent; }
  int32_t Cents(int32_t max_dollars) {
    const int kind = Int(0, 9);
    if (kind == 0) return 0;
    if (kind == 1) return -Int(1, 99999);
    int32_t dollars = Int(0, max_dollars);
    int32_t cents = kind <= 5 ? 50 : Int(0, 99);
    if (kind == 6) dollars = Int(0, 1) ? 53400 : 125000;
    return dollars * 100 + cents;
  }
  int32_t Dollars(int32_t max) { return Chance(15) ? 0 : Int(0, max); }
  char Owner() { return Chance(50) ? 'T' : 'S'; }
  char YesNo() { return Chance(50) ? 'Y' : (Chance(50) ? 'N' : ' '); }

 private:
  std::mt19937 rng_;
};

// A full return: W-2s of both owners, both Forms 4137, the W-2 totals, both Form 1040
// pages, the client invoice, with random entries.
void AddRandomReturn(CalcFixedPoint& t, Amounts& a, int32_t ref) {
  Slots summary;
  // Values left by screen visits: W-2 totals, tips and line 7 wages that the calculation
  // rebuilds, and values of forms it does not run.
  for (int index : {sum::kLine7Wages.taxpayer, sum::kLine7Wages.spouse, sum::kSsWages.taxpayer, sum::kSsWages.spouse,
                    sum::kW2Wages.taxpayer, sum::kW2Wages.spouse, sum::kMedicareWages.taxpayer,
                    sum::kMedicareWages.spouse, sum::kUnreportedTips.taxpayer, sum::kUnreportedTips.spouse,
                    sum::kOtherIncome, sum::kExcessReimbursements.taxpayer, sum::kExcessReimbursements.spouse}) {
    if (a.Chance(30)) summary.emplace_back(index, a.Dollars(90000));
  }
  t.AddTaxpayer(ref, static_cast<char>('0' + a.Int(1, 5)), summary);

  const int w2s = a.Int(0, 10);
  for (int i = 0; i < w2s; ++i) {
    const char letter = static_cast<char>('A' + i);
    Slots s;
    for (int slot : {w2::kSsWithheld, w2::kMedicareWithheld, w2::kSsWages, w2::kSsTips}) {
      s.emplace_back(slot, a.Cents(60000));
    }
    for (int slot : {w2::kAdvanceEic, w2::kFederalWithheld, w2::kWages, w2::kChurchIncome, w2::kMedicareWages,
                     w2::kStateTax, w2::kLocalTax}) {
      s.emplace_back(slot, a.Cents(60000));
    }
    if (a.Chance(20)) s.emplace_back(w2::kSsWithheld, a.Chance(50) ? 331080 : 331100);
    t.Put(InstanceId(form::kW2, letter), s,
          {{0, std::string(1, letter)}, {w2::kOwner - 1, std::string(1, a.Owner())}});
  }
  for (char owner : {'T', 'S'}) {
    if (!a.Chance(60)) continue;
    const int32_t received = a.Dollars(30000);
    t.Put(InstanceId(form::k4137, owner),
          {{f4137::kTipsReceived, received},
           {f4137::kTipsReported, a.Chance(50) ? 0 : a.Dollars(received + 100)},
           {f4137::kTipsNotRequired, a.Dollars(500)},
           {f4137::kSsRailroad, a.Chance(80) ? 0 : a.Dollars(60000)},
           {f4137::kMedicareRailroad, a.Chance(80) ? 0 : a.Dollars(130000)}},
          {{0, std::string(1, owner)}});
  }
  if (a.Chance(70)) {
    t.Put(InstanceId(form::kW2Totals),
          {{w012::kTpOtherSs, a.Dollars(4000)},
           {w012::kSpOtherSs, a.Dollars(4000)},
           {w012::kTpOtherMedicare, a.Dollars(2000)},
           {w012::kSpOtherMedicare, a.Dollars(2000)}},
          {});
  }
  if (a.Chance(90)) {
    t.Put(InstanceId(form::k1040Page1),
          {{p1::kChildrenWithYou, a.Int(0, 3)},
           {p1::kOtherDependents, a.Int(0, 2)},
           {p1::kStateRefunds, a.Dollars(2000)},
           {p1::kAlimonyReceived, a.Dollars(9000)},
           {p1::kOtherGains, a.Dollars(5000) - 2500},
           {p1::kUnemployment, a.Dollars(4000)},
           {p1::kHealthInsurance, a.Dollars(900)},
           {p1::kKeoghYours, a.Dollars(9000)},
           {p1::kKeoghSpouse, a.Dollars(9000)},
           {p1::kEarlyWithdrawalPenalty, a.Dollars(300)},
           {p1::kAlimonyPaid, a.Dollars(6000)},
           {p1::kOtherAdjustment, a.Dollars(700)}},
          {{p1::kLine6aYourself - 1, std::string(1, a.YesNo())},
           {p1::kLine6bSpouse - 1, std::string(1, a.YesNo())},
           {p1::kLine30Description - 1, a.Chance(50) ? "JURY PAY" : "   "}});
  }
  if (a.Chance(90)) {
    t.Put(InstanceId(form::k1040Page2),
          {{p2::kOtherEarnedIncome, a.Dollars(3000)},
           {p2::kForm8814Tax, a.Dollars(300)},
           {p2::kForm4972Tax, a.Dollars(300)},
           {p2::kForeignTaxCredit, a.Dollars(400)},
           {p2::kForm3800Credit, a.Dollars(400)},
           {p2::kForm4255Recapture, a.Dollars(200)},
           {p2::kOtherSsTax, a.Dollars(300)},
           {p2::kIraTax, a.Dollars(300)},
           {p2::kOtherTax, a.Dollars(500)},
           {p2::kWithheld1099, a.Dollars(800)},
           {p2::kEstimatedPayments, a.Dollars(9000)},
           {p2::kForm4868Payment, a.Dollars(900)},
           {p2::kForm4136Credit, a.Dollars(90)},
           {p2::kApplyTo1992, a.Dollars(2000)}},
          {{p2::kYou65 - 1, std::string(1, a.YesNo())},
           {p2::kSpouseBlind - 1, std::string(1, a.YesNo())},
           {p2::kLine33bDependent - 1, std::string(1, a.Chance(85) ? ' ' : 'Y')},
           {p2::kLine33cSpouseItemizes - 1, std::string(1, a.Chance(90) ? ' ' : 'Y')},
           {p2::kOtherTaxDescription - 1, a.Chance(50) ? "RECAPTURE" : "   "}});
  }
  if (a.Chance(80)) {
    t.Put(InstanceId(form::kInvoice),
          {{inv::kFee, a.Dollars(400)}, {inv::kCharge1, a.Dollars(90)}, {inv::kCharge4, a.Dollars(90)}},
          {{inv::kNote1 - 1, "THANK YOU"}});
  }
}

// Form 4137 runs after the last W-2 and before the W-2 totals are finished; it must see the
// social security and Medicare wages of the W-2 forms on file now, not the totals that the
// last calculation or screen visit left in Summary (else the second calculation corrects it).
TEST_F(CalcFixedPoint, Form4137ReadsTheW2WagesOfThisCalculationNotThoseLeftInSummary) {
  // A new return: Summary holds no W-2 totals yet.
  AddTaxpayer(1, '1', {});
  Put(InstanceId(form::kW2, 'A'), {{w2::kSsWages, 5200000}, {w2::kWages, 5200000}, {w2::kMedicareWages, 5200000}},
      {{0, "A"}, {w2::kOwner - 1, "T"}});
  Put(InstanceId(form::k4137, 'T'), {{f4137::kTipsReceived, 2000}}, {{0, "T"}});
  CalculateReturn();
  store::GetRec(store::ThirdBuf(), InstanceId(form::k4137, 'T'), 0);
  EXPECT_EQ(store::ThirdBuf().numeric[f4137::kSsWages], 52000);
  EXPECT_EQ(store::ThirdBuf().numeric[f4137::kSsTips], 1400);
  EXPECT_EQ(store::ThirdBuf().numeric[f4137::kSsTax], 87);
  EXPECT_EQ(store::ThirdBuf().numeric[f4137::kMedicareTips], 2000);
  EXPECT_EQ(store::ThirdBuf().numeric[f4137::kMedicareTax], 29);
  EXPECT_EQ(store::Summary()[sum::kTipsSubjectToSs.taxpayer], 1400);
  EXPECT_EQ(store::Summary()[sum::kSsTaxOnTips.taxpayer], 87);
  EXPECT_EQ(store::Summary()[sum::kLine7Wages.taxpayer], 54000);  // line 7: W-2 wages and the unreported tips
  ExpectFixedPoint(1, "W-2 wages of 52000");

  // Every W-2 erased outside the screens (Summary still holds their totals): no wages.
  AddTaxpayer(
      2, '1',
      {{sum::kSsWages.taxpayer, 52000}, {sum::kW2Wages.taxpayer, 52000}, {sum::kMedicareWages.taxpayer, 52000}});
  Put(InstanceId(form::k4137, 'T'), {{f4137::kTipsReceived, 2000}}, {{0, "T"}});
  CalculateReturn();
  EXPECT_EQ(store::Summary()[sum::kSsWages.taxpayer], 0);
  EXPECT_EQ(store::Summary()[sum::kTipsSubjectToSs.taxpayer], 2000);
  EXPECT_EQ(store::Summary()[sum::kSsTaxOnTips.taxpayer], 124);
  EXPECT_EQ(store::Summary()[sum::kLine7Wages.taxpayer], 2000);
  ExpectFixedPoint(2, "no W-2 on file");
}

TEST_F(CalcFixedPoint, ManyRandomFullReturnsCalculatedTwiceInOneProcessChangeNothingTheSecondTime) {
  constexpr int kReturns = 300;
  Amounts a(19910415);
  for (int32_t ref = 1; ref <= kReturns; ++ref) AddRandomReturn(*this, a, ref);
  for (int32_t ref = 1; ref <= kReturns; ++ref) {
    Select(ref);
    CalculateReturn();
  }
  const std::vector<store::testing::Bytes> stored = Files();
  const uint64_t syncs = platform::SyncCount();
  // The second round in the other order: nothing a return leaves behind may reach the next.
  for (int32_t ref = kReturns; ref >= 1; --ref) ExpectFixedPoint(ref, "return " + std::to_string(ref));
  EXPECT_EQ(platform::SyncCount(), syncs);
  EXPECT_TRUE(Files() == stored) << "a second calculation changed stored bytes";
  EXPECT_TRUE(Check().ok()) << store::testing::Describe(Check());
}

}  // namespace
}  // namespace calc

// Tests of the W-2 form's handler: the capped withholding of one W-2, the totals in cents
// published to Summary in whole dollars, the subtract-then-add of a W-2 edited on the
// screen, the rebuild of the complete calculation, remark 3 and the spouse flag.
#include "calc/wages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>

#include "calc/arith.h"
#include "calc/calc_state.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/video.h"
#include "screens/area_w010.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace w2 = screens::area_w010;

// One W-2 as stored: its owner letter and its numeric slots.
struct StoredW2 {
  char owner = 'T';
  std::array<int32_t, 130> slots{};
};

class W2 : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    store::ResetNavigation();
    store::Nav().reference = 7;
    store::Status() = store::FilingStatus{1, true, false};  // married filing jointly
    std::memcpy(store::TaxpayerBuf().text + store::tp::kTaxpayerSsn, "123-45-6789", 11);
    std::memcpy(store::TaxpayerBuf().text + store::tp::kSpouseSsn, "987-65-4321", 11);
    ResetCalc();
    Remarks() = RemarkList();
    store::UseRec(store::ScreenBuffer());
  }
  void TearDown() override {
    Remarks() = RemarkList();
    store::Status() = store::FilingStatus();
    ResetCalc();
  }

  // Loads a stored W-2 into the screen buffer as GetRec would.
  void Load(char letter) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::ClrRec(b);
    store::Nav().screen_id[5] = letter;
    auto it = stored_.find(letter);
    if (it == stored_.end()) return;
    b.exists = true;
    std::memcpy(b.numeric, it->second.slots.data(), sizeof(int32_t) * 130);
    b.text[0] = letter;
    b.text[w2::kOwner - 1] = it->second.owner;
  }
  // A visit of the W-2 screen up to the first key: read, code 2, code 3.
  void Open(char letter) {
    Load(letter);
    W2Handler(2);
    W2Handler(3);
  }
  // One typed entry: the value into the slot, then code 3.
  void Type(int slot, int32_t value) {
    Slot(slot) = value;
    W2Handler(3);
  }
  void TypeOwner(char owner) {
    Text()[w2::kOwner - 1] = owner;
    W2Handler(3);
  }
  // Leaving the screen: codes 9, the save, code 8.
  void Leave() {
    ASSERT_NE(W2Handler(9), 0);
    char letter = Text()[0];
    StoredW2& s = stored_[letter];
    s.owner = Text()[w2::kOwner - 1];
    std::memcpy(s.slots.data(), Slot0(), sizeof(int32_t) * 130);
    W2Handler(8);
  }
  // The complete calculation's part: codes 11, 12 for each stored W-2 in letter order, 13.
  void CalculateAll() {
    W2Handler(11);
    for (auto& [letter, s] : stored_) {
      Load(letter);
      W2Handler(12);
    }
    W2Handler(13);
  }
  // A W-2 entered on the screen and saved.
  void Enter(char letter, char owner, std::map<int, int32_t> slots) {
    Open(letter);
    TypeOwner(owner);
    for (auto [slot, value] : slots) Type(slot, value);
    Leave();
  }
  int32_t* Slot0() { return store::ScreenBuffer().numeric; }

  std::map<char, StoredW2> stored_;
};

TEST_F(W2, OneW2CapsItsWithholdingAtThe1991Maxima) {
  struct Case {
    int32_t ss_withheld, medicare_withheld, capped_ss, capped_medicare;
  } kCases[] = {
      {0, 0, 0, 0},
      {100000, 50000, 100000, 50000},
      {331080, 181250, 331080, 181250},    // exactly the maxima
      {331081, 181251, 331080, 181250},    // one cent above
      {340000, 200000, 331080, 181250},    // 3,400.00 withheld
      {-2500, -100, -2500, -100},          // a correction entered as negative stays as typed
      {INT32_MAX, INT32_MAX, 331080, 181250},
  };
  for (const Case& c : kCases) {
    Open('A');
    Type(w2::kSsWithheld, c.ss_withheld);
    Type(w2::kMedicareWithheld, c.medicare_withheld);
    EXPECT_EQ(Slot(2), 331080);
    EXPECT_EQ(Slot(4), 181250);
    EXPECT_EQ(Slot(14), c.capped_ss) << c.ss_withheld;
    EXPECT_EQ(Slot(17), c.capped_medicare) << c.medicare_withheld;
  }
}

TEST_F(W2, SocialSecurityWagesAndTipsAndTheOwnersNumber) {
  Open('A');
  Type(w2::kSsWages, 2500050);
  Type(w2::kSsTips, 120025);
  EXPECT_EQ(Slot(15), 2620075);
  EXPECT_EQ(std::string(Text() + w2::kSsn - 1, 11), "123-45-6789");
  TypeOwner('S');
  EXPECT_EQ(std::string(Text() + w2::kSsn - 1, 11), "987-65-4321");
  // Amounts that would pass the 32-bit range saturate.
  Type(w2::kSsWages, INT32_MAX);
  EXPECT_EQ(Slot(15), INT32_MAX);
}

TEST_F(W2, EachAmountIsPublishedInDollarsAtItsSummaryIndexPerOwner) {
  for (int k = 0; k < kW2Amounts; ++k) {
    for (char owner : {'T', 'S'}) {
      SetUp();
      Open('A');
      TypeOwner(owner);
      // The entry behind amount k: the capped withholding and the social security wages
      // and tips are worked out from the slots typed.
      const int kTyped[kW2Amounts] = {10, 11, 12, 13, w2::kSsWithheld, w2::kSsWages, 16, w2::kMedicareWithheld, 18, 19};
      Type(kTyped[k], 12350);  // 123.50
      const int p = owner == 'S' ? 1 : 0;
      EXPECT_EQ(Sum(kW2Summary[k][p]), 124) << "k " << k << " owner " << owner;
      EXPECT_EQ(Sum(kW2Summary[k][1 - p]), 0) << "k " << k << " owner " << owner;
    }
  }
  // The Summary amounts of the ten W-2 amounts, in the order of their W-2 slots.
  const sum::OwnerPair kWant[kW2Amounts] = {
      sum::kAdvanceEic, sum::kFederalWithheld, sum::kW2Wages,          sum::kChurchIncome,  sum::kSsWithheld,
      sum::kSsWages,    sum::kMedicareWages,   sum::kMedicareWithheld, sum::kStateWithheld, sum::kLocalWithheld};
  for (int k = 0; k < kW2Amounts; ++k) {
    EXPECT_EQ(kW2Summary[k].taxpayer, kWant[k].taxpayer) << k;
    EXPECT_EQ(kW2Summary[k].spouse, kWant[k].spouse) << k;
  }
}

TEST_F(W2, DollarsFromCentsRoundsHalvesAwayFromZero) {
  struct Case {
    int32_t cents, dollars;
  } kCases[] = {{0, 0}, {49, 0}, {50, 1}, {12349, 123}, {12350, 124}, {-50, -1}, {-150, -2}, {-149, -1}};
  for (const Case& c : kCases) {
    SetUp();
    Open('A');
    Type(w2::kWages, c.cents);
    EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), c.dollars) << c.cents;
  }
}

TEST_F(W2, Line7WagesAddUnreportedTipsAndExcessReimbursements) {
  Sum(sum::kUnreportedTips.taxpayer) = 300;       // unreported tips of the taxpayer (Form 4137)
  Sum(sum::kExcessReimbursements.taxpayer) = 45;  // Form 2106 excess reimbursements
  Sum(sum::kExcessReimbursements.spouse) = 10;
  Enter('A', 'T', {{w2::kWages, 1000000}});
  Enter('B', 'S', {{w2::kWages, 200000}});
  EXPECT_EQ(Sum(sum::kLine7Wages.taxpayer), 10000 + 300 + 45);
  EXPECT_EQ(Sum(sum::kLine7Wages.spouse), 2000 + 10);
}

TEST_F(W2, EditingOneW2TwiceKeepsTheTotalsTheSumOverAllW2s) {
  Enter('A', 'T', {{w2::kWages, 100000}, {w2::kFederalWithheld, 10000}});
  Enter('B', 'T', {{w2::kWages, 250040}, {w2::kFederalWithheld, 20000}});
  Enter('C', 'S', {{w2::kWages, 70000}, {w2::kFederalWithheld, 5000}});
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 3500);
  // Raising A's wages from 1,000.00 to 1,500.00 raises the taxpayer's by 500 at once,
  // without the other W-2s being read.
  Open('A');
  Type(w2::kWages, 150000);
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 4000);
  Type(w2::kWages, 180025);  // edited again in the same visit
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 4301);  // 1,800.25 + 2,500.40 = 4,300.65
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 700);
  Leave();
  // A second visit of another W-2, edited twice as well.
  Open('C');
  Type(w2::kFederalWithheld, 6000);
  Type(w2::kFederalWithheld, 7550);
  Leave();
  EXPECT_EQ(Sum(sum::kFederalWithheld.taxpayer), 300);
  EXPECT_EQ(Sum(sum::kFederalWithheld.spouse), 76);  // 75.50
  // The complete calculation's rebuild from the stored W-2s gives the same totals.
  int32_t before[300];
  std::memcpy(before, store::Summary(), sizeof before);
  CalculateAll();
  EXPECT_EQ(std::memcmp(before, store::Summary(), sizeof before), 0);
}

TEST_F(W2, MovingAW2ToTheOtherOwnerMovesItsAmounts) {
  Enter('A', 'T', {{w2::kWages, 500000}});
  Enter('B', 'T', {{w2::kWages, 300000}});
  Open('B');
  TypeOwner('S');
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 5000);
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 3000);
  Leave();
  CalculateAll();
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 5000);
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 3000);
}

TEST_F(W2, TheCompleteCalculationRoundsEachTotalOnce) {
  Enter('A', 'T', {{w2::kWages, 2000050}});
  Enter('B', 'T', {{w2::kWages, 1000050}});
  // Stale totals (an older calculation) are replaced, not added to.
  for (int i = 0; i < store::tp::kSummaryCount; ++i) store::Summary()[i] = 999;
  store::Summary()[sum::kUnreportedTips.taxpayer] = store::Summary()[sum::kUnreportedTips.spouse] = 0;
  store::Summary()[sum::kExcessReimbursements.taxpayer] = store::Summary()[sum::kExcessReimbursements.spouse] = 0;
  CalculateAll();
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30001);  // 3,000,100 cents rounded once, not 20,001 + 10,001
  EXPECT_EQ(Sum(sum::kLine7Wages.taxpayer), 30001);
  for (int k = 0; k < kW2Amounts; ++k) {
    EXPECT_EQ(Sum(kW2Summary[k].spouse), 0) << k;
    if (kW2Summary[k].taxpayer != sum::kW2Wages.taxpayer) {
      EXPECT_EQ(Sum(kW2Summary[k].taxpayer), 0) << k;
    }
  }
}

TEST_F(W2, AVisitInThisRunKeepsTheCentsOfTheOtherW2s) {
  // Saved in this run, the cents of A are kept: B's visit adds to 2,000,050 cents, not to
  // the 2,000,100 that Summary's whole dollars would give back.
  Enter('A', 'T', {{w2::kWages, 2000050}});
  Enter('B', 'T', {{w2::kWages, 1000050}});
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30001);
  // In a new run only the dollars of Summary are known: the visit of a new W-2 rebuilds the
  // totals from them, and the complete calculation sets them right again.
  stored_.erase('B');
  CalculateAll();
  ASSERT_EQ(Sum(sum::kW2Wages.taxpayer), 20001);
  ResetCalc();
  Enter('B', 'T', {{w2::kWages, 1000050}});
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30002);
  CalculateAll();
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30001);
  // Totals that no longer round to Summary (changed elsewhere) are not trusted.
  Sum(sum::kW2Wages.taxpayer) = 50000;
  Open('C');
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 50000);
}

TEST_F(W2, ErasingAW2TakesItOutOfTheTotals) {
  Enter('A', 'T', {{w2::kWages, 400000}, {w2::kSsWithheld, 24800}});
  Enter('B', 'T', {{w2::kWages, 100000}, {w2::kSsWithheld, 6200}});
  Open('B');
  // The erase as the screen loop runs it: code 10, the cleared instance, codes 2 and 3.
  ASSERT_NE(W2Handler(10), 0);
  stored_.erase('B');
  Load('B');
  W2Handler(2);
  W2Handler(3);
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 4000);
  EXPECT_EQ(Sum(sum::kSsWithheld.taxpayer), 248);
}

TEST_F(W2, RemarkThreeWhenOneEmployerWithheldMoreThanTheMaximum) {
  struct Case {
    int32_t ss, medicare;
    bool remark;
  } kCases[] = {
      {331080, 181250, false},
      {340000, 0, true},    // 3,400.00 of social security tax
      {0, 181251, true},
      {200000, 100000, false},
  };
  for (const Case& c : kCases) {
    SetUp();
    stored_.clear();
    Enter('A', 'T', {{w2::kSsWithheld, c.ss}, {w2::kMedicareWithheld, c.medicare}});
    Remarks().collecting = true;
    CalculateAll();
    Remarks().collecting = false;
    bool raised = false;
    for (int i = 0; i < Remarks().count; ++i) raised |= Remarks().numbers[i] == 3;
    EXPECT_EQ(raised, c.remark) << c.ss << " " << c.medicare;
    EXPECT_EQ(Sum(sum::kSsWithheld.taxpayer), DollarsFromCents(Min(c.ss, 331080)));
  }
  // Two employers under the maximum each raise no remark: their excess is a credit.
  SetUp();
  stored_.clear();
  Enter('A', 'T', {{w2::kSsWithheld, 250000}});
  Enter('B', 'T', {{w2::kSsWithheld, 150000}});
  Remarks().collecting = true;
  CalculateAll();
  EXPECT_EQ(Remarks().count, 0);
  EXPECT_EQ(Sum(sum::kSsWithheld.taxpayer), 4000);
}

TEST_F(W2, AStoredW2WithoutItsDerivedValuesIsWorkedOutByTheCalculation) {
  // An imported W-2: withholding but no maxima or capped amounts stored.
  StoredW2 imported;
  imported.slots[w2::kSsWithheld] = 300000;
  imported.slots[w2::kSsWages] = 4000000;
  imported.slots[14] = 999999;  // a stale capped amount
  stored_['A'] = imported;
  Remarks().collecting = true;
  CalculateAll();
  EXPECT_EQ(Remarks().count, 0);  // 3,000.00 is under the maximum
  EXPECT_EQ(Sum(sum::kSsWithheld.taxpayer), 3000);
  EXPECT_EQ(Sum(sum::kSsWages.taxpayer), 40000);
}

TEST_F(W2, SpouseW2OnAReturnThatIsNotJoint) {
  store::Status() = store::FilingStatus{0, false, false};  // single
  Enter('A', 'S', {{w2::kWages, 1234500}});
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 12345);
  CalculateAll();
  EXPECT_TRUE(W2SpouseOnSeparateReturn());
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 12345);
  // On a joint return the same W-2 sets no flag.
  store::Status() = store::FilingStatus{1, true, false};
  CalculateAll();
  EXPECT_FALSE(W2SpouseOnSeparateReturn());
}

bool RemarkRaised(int n) {
  for (int i = 0; i < Remarks().count; ++i) {
    if (Remarks().numbers[i] == n) return true;
  }
  return false;
}

TEST_F(W2, TotalsBeyondTheCentsOfOneAmountAreKeptWhole) {
  // Two W-2s of 15,000,000.00: 3,000,000,000 cents leave the 32-bit range, the 30,000,000
  // dollars do not.
  Enter('A', 'T', {{w2::kWages, 1500000000}, {w2::kSsWages, 1500000000}, {w2::kLocalTax, -2000000000}});
  Enter('B', 'T', {{w2::kWages, 1500000000}, {w2::kSsWages, 1500000000}, {w2::kLocalTax, -2000000000}});
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kLine7Wages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kSsWages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kLocalWithheld.taxpayer), -40000000);
  Remarks().collecting = true;
  CalculateAll();
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kLine7Wages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kSsWages.taxpayer), 30000000);
  EXPECT_EQ(Sum(sum::kLocalWithheld.taxpayer), -40000000);
  EXPECT_EQ(Remarks().count, 0) << "every total fits its amount";
  // A visit of one of them edits the total in whole cents.
  Open('B');
  Type(w2::kWages, 1500000001);
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30000000);
  Type(w2::kWages, 1500000050);
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30000001);
  // Twenty-six W-2s at the largest amount still fit: 558,345,748.22.
  SetUp();
  stored_.clear();
  for (char letter = 'A'; letter <= 'Z'; ++letter) Enter(letter, 'S', {{w2::kWages, INT32_MAX}});
  Remarks().collecting = true;
  CalculateAll();
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), 558345748);
  EXPECT_EQ(Remarks().count, 0);
}

TEST_F(W2, ASumBeyondTheRangeStopsAtItsEndWithTheRemark) {
  struct Case {
    const char* name;
    int32_t excess_reimbursements, ss_tips;
    int32_t line7, ss_wages_and_tips;  // sum::kLine7Wages.taxpayer, slot 15 of the W-2
    bool remark;
  } kCases[] = {
      {"all fits", INT32_MAX - 30000000, 0, INT32_MAX, 2000000000, false},
      {"line 7 wages", INT32_MAX - 29999999, 0, INT32_MAX, 2000000000, true},
      {"line 7 wages below", INT32_MIN, 0, INT32_MIN + 30000000, 2000000000, false},
      {"social security wages and tips", 0, 147483648, 30000000, INT32_MAX, true},
      {"social security wages and tips, exactly", 0, 147483647, 30000000, INT32_MAX, false},
  };
  for (const Case& c : kCases) {
    SetUp();
    stored_.clear();
    Sum(sum::kExcessReimbursements.taxpayer) = c.excess_reimbursements;
    Enter('A', 'T', {{w2::kWages, 1500000000}, {w2::kSsWages, 2000000000}, {w2::kSsTips, c.ss_tips}});
    Enter('B', 'T', {{w2::kWages, 1500000000}});
    Remarks().collecting = true;
    CalculateAll();
    Remarks().collecting = false;
    EXPECT_EQ(Sum(sum::kLine7Wages.taxpayer), c.line7) << c.name;
    EXPECT_EQ(stored_['A'].slots[15], c.ss_wages_and_tips) << c.name;
    EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), 30000000) << c.name;
    EXPECT_EQ(RemarkRaised(kRemarkW2TotalTooLarge), c.remark) << c.name;
  }
  EXPECT_NE(std::string(kRemarkTexts[kRemarkW2TotalTooLarge]).find("W-2 total is too large"), std::string::npos);
}

TEST_F(W2, SummaryAtTheEdgeOfTheRangeReadBackOnAVisitStaysThere) {
  Enter('A', 'T', {{w2::kWages, 2000000000}});
  ResetCalc();
  Sum(sum::kW2Wages.taxpayer) = INT32_MAX;
  Sum(sum::kW2Wages.spouse) = INT32_MIN;
  Open('A');
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), INT32_MAX);
  EXPECT_EQ(Sum(sum::kW2Wages.spouse), INT32_MIN);
  Type(w2::kWages, 2100000000);  // one million more: beyond the range, it stops at the end
  EXPECT_EQ(Sum(sum::kW2Wages.taxpayer), INT32_MAX);
}

TEST_F(W2, TheHandlerAnswersOfAMultiInstanceForm) {
  EXPECT_EQ(W2Handler(0), 2);
  EXPECT_EQ(store::Nav().erase_prompt, "ERASE THIS W-2");
  EXPECT_EQ(store::Lookup().area, w2::kEmployerName);
  EXPECT_EQ(store::Lookup().width, 35);
  Load('C');
  W2Handler(2);
  EXPECT_EQ(Text()[0], 'C');
  EXPECT_EQ(W2Handler(9), 1);
  EXPECT_EQ(W2Handler(5), 1);
}

}  // namespace
}  // namespace calc

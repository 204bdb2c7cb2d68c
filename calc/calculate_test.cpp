// The complete calculation over a real data directory: the fixed order of the handlers and
// the buffers they run in, what is written back and what is left alone, forms without a
// handler, the calculation status bytes, the remarks and their "CALC" instance, and the
// calculation screen's page.
#include "calc/calculate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_screen.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/fields.h"
#include "console/handler.h"
#include "console/video.h"
#include "platform/file.h"
#include "screens/area_w020.h"
#include "screens/area_w090.h"
#include "screens/screen_ids.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

using store::ScreenBuf;

// Fake handlers for every form of the calculation's order (listed in that order): each
// records its calls as "menu code:code:screen id" (the id with a "2" prefix when the handler
// runs in the second buffer) and then does what the test gave it, by the form's table index.
constexpr int kFaked[] = {
    form::k4562Listed, form::k4562, form::k4562Vehicles, form::kScheduleC, form::kScheduleF, form::k2106, form::kW2,
    form::k4137, form::kW2Totals, form::kScheduleSE, form::k2441, form::kScheduleBInterest,
    form::kScheduleBDividends, form::kScheduleBForeign, form::k2119, form::kScheduleDShort, form::kScheduleDLong,
    form::kScheduleDSummary, form::kPension, form::kScheduleERental, form::kScheduleETotals,
    form::kScheduleEPartnerships, form::kScheduleEEstates, form::kScheduleESummary, form::kOtherIncome,
    form::k1040Page1, form::kSocialSecurity, form::kIra, form::k8606, form::k1040Page2, form::k3903,
    form::kScheduleA, form::k8615, form::k6251, form::kScheduleR, form::kEic, form::k2210, form::kSupplemental,
    form::kInvoice,
};
// The forms computed on their screens, which the calculation visits.
const std::set<int> kVisited = {
    form::k4562Listed,      form::k4562,           form::k4562Vehicles,        form::k2106,
    form::kScheduleBInterest, form::kScheduleERental, form::kScheduleETotals, form::kScheduleEPartnerships,
    form::kScheduleEEstates, form::kScheduleESummary, form::kOtherIncome,      form::k3903,
    form::kSupplemental,
};
std::vector<std::string> g_calls;
std::map<int, std::function<void(int code)>> g_behaviour;
std::map<int, std::function<int(int code)>> g_answer;  // the answer, 1 when not given
std::set<int> g_absent;

std::string BufId(const ScreenBuf& b) { return std::string(b.key + 5, 6); }

// A call as the fakes record it: the handler of form's entry called with code while buffer
// (a screen id, "2" before it for the second buffer) is current.
std::string Call(int form, int code, const std::string& buffer) {
  return std::string(screens::CodeOf(form)) + ":" + std::to_string(code) + ":" + buffer;
}
bool CalledBy(const std::string& call, int form) {
  return call.rfind(std::string(screens::CodeOf(form)) + ":", 0) == 0;
}

template <size_t N>
int Fake(int code) {
  constexpr int kForm = kFaked[N];
  const ScreenBuf& cur = store::CurrentBuf();
  std::string where = &cur == &store::SecondBuf() ? "2" : &cur == &store::ScreenBuffer() ? "" : "?";
  g_calls.push_back(Call(kForm, code, where + BufId(cur)));
  auto it = g_behaviour.find(kForm);
  if (it != g_behaviour.end()) it->second(code);
  auto answer = g_answer.find(kForm);
  return answer == g_answer.end() ? 1 : answer->second(code);
}

template <size_t... N>
constexpr std::array<Handler, sizeof...(N)> MakeFakes(std::index_sequence<N...>) {
  return {&Fake<N>...};
}
constexpr auto kFakes = MakeFakes(std::make_index_sequence<std::size(kFaked)>());

Handler FakeLookup(int index) {
  if (g_absent.count(index)) return nullptr;
  for (size_t i = 0; i < std::size(kFaked); ++i) {
    if (kFaked[i] == index) return kFakes[i];
  }
  return nullptr;
}

class Calculate : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    g_calls.clear();
    g_behaviour.clear();
    g_answer.clear();
    g_absent.clear();
    SetHandlerLookup(FakeLookup);
    MakeTaxpayer('1');
  }
  void TearDown() override {
    SetHandlerLookup(nullptr);
    g_behaviour.clear();
    g_answer.clear();
    RecordsDir::TearDown();
  }

  // The taxpayer record of return 42 with this filing status digit, read back as at selection.
  void MakeTaxpayer(char status) {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "SMITH ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    store::PutTp();
    store::GetTp();
  }

  // Stores an instance with one slot set and, optionally, a text at offset 0.
  void Put(const char* id, int slot, int32_t value, const std::string& text = "") {
    ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, 0);
    b.numeric[slot] = value;
    std::memcpy(b.text, text.data(), text.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  bool Stored(const char* id) { return store::GetRec(store::ThirdBuf(), id, 0) == 1; }
  int32_t StoredSlot(const char* id, int slot) {
    store::GetRec(store::ThirdBuf(), id, 0);
    return store::ThirdBuf().numeric[slot];
  }
  // The taxpayer record as stored (read again into the taxpayer buffer).
  std::string StoredTpText(int offset, int n) {
    store::GetTp();
    return std::string(store::TaxpayerBuf().text + offset, static_cast<size_t>(n));
  }
  std::string Row(int row) {
    std::string s = console::RowText(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(Calculate, RunsEveryHandlerInTheFixedOrderInItsBuffer) {
  Put(InstanceId(form::kScheduleC, 'A'), 5, 1);
  Put(InstanceId(form::kScheduleC, 'B'), 5, 2);
  Put(InstanceId(form::kW2, 'B'), 12, 100);
  Put(InstanceId(form::kW2, 'A'), 12, 200);
  Put(InstanceId(form::k4137, 'T'), 3, 5, "T");
  EXPECT_EQ(CalculateReturn(), 0);
  // form's handler with in's instance kept under letter in the screen buffer; a form kept once
  // recomputing its own instance; a Form 1040 page recomputing in the second buffer.
  auto with = [](int form, int code, int in, char letter) { return Call(form, code, InstanceId(in, letter).s); };
  auto own = [](int form) { return Call(form, 3, InstanceId(form).s); };
  auto page = [](int form) { return Call(form, 3, std::string("2") + InstanceId(form).s); };
  using namespace form;
  const std::vector<std::string> want = {
      // Schedule C by letter (code 11 finds the buffer as the last save left it)
      with(kScheduleC, 11, k4137, 'T'), with(kScheduleC, 12, kScheduleC, 'A'), with(kScheduleC, 12, kScheduleC, 'B'),
      with(kScheduleC, 13, kScheduleC, 'B'),
      with(kScheduleF, 11, kScheduleC, 'B'), with(kScheduleF, 13, kScheduleC, 'B'),  // no Schedule F on file
      with(kW2, 11, kScheduleC, 'B'), with(kW2, 12, kW2, 'A'), with(kW2, 12, kW2, 'B'),  // W-2 forms
      with(k4137, 3, k4137, 'T'), with(k4137, 3, k4137, 'S'),                           // Form 4137 per owner
      with(kW2, 13, k4137, 'S'), own(kW2Totals),                                        // W-2 totals
      with(kScheduleSE, 3, kScheduleSE, 'T'), with(kScheduleSE, 3, kScheduleSE, 'S'),   // Schedule SE per owner
      own(k2441), own(kScheduleBDividends), own(kScheduleBForeign), own(k2119),          // status changed: 2119
      own(kScheduleDShort), own(kScheduleDLong), own(kScheduleDSummary), own(kPension),
      page(k1040Page1), own(kSocialSecurity), page(k1040Page1), own(kIra),              // page 1 in the second buffer
      with(k8606, 3, k8606, 'T'), with(k8606, 3, k8606, 'S'),
      page(k1040Page1), own(kSocialSecurity), page(k1040Page1), own(kIra),              // the same group again
      with(k8606, 3, k8606, 'T'), with(k8606, 3, k8606, 'S'), page(k1040Page1),
      page(k1040Page2), own(kScheduleA), page(k1040Page2), own(kScheduleDSummary), own(k8615),
      page(k1040Page2), own(k6251), own(k2441), own(kScheduleR), own(kEic),
      page(k1040Page2), own(k2210), page(k1040Page2), own(kInvoice),
  };
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(&store::CurrentBuf(), &store::ScreenBuffer());
}

// The forms whose handlers compute them on their screens: every stored instance goes
// through a visit (codes 2, 3, 9, 8) on its own instance, at the form's place in the order;
// a form with nothing on file is not called at all (the test above stores none).
TEST_F(Calculate, VisitsEveryStoredInstanceOfTheFormsComputedOnTheirScreensInTheirPlace) {
  using namespace form;
  Put(InstanceId(kOtherIncome), 0, 123400);
  Put(InstanceId(kSupplemental, 'B'), 0, 5, "B");
  Put(InstanceId(kSupplemental, 'A'), 0, 6, "A");
  Put(InstanceId(k2106, 'T'), 1, 7, "T");
  Put(InstanceId(k2106, 'S'), 1, 8, "S");
  Put(InstanceId(kScheduleBInterest), 2, 9);
  Put(InstanceId(kScheduleETotals), 3, 10);
  Put(InstanceId(kScheduleERental, 'C'), 4, 11, "C");
  Put(InstanceId(k3903), 5, 12);
  Put(InstanceId(k4562, 'D'), 6, 13, "D");
  Put(InstanceId(k4562Listed, 'D'), 7, 14, "D");
  Put(InstanceId(k4562Vehicles, 'D'), 8, 15, "D");
  // What a visit gives code 2: the visit's screen id naming the instance and its letter,
  // which a multi-instance handler puts into text offset 0 (making field 1 current).
  std::vector<std::string> prepared;
  for (int f : kVisited) {
    g_behaviour[f] = [&prepared, f](int code) {
      if (code == console::kPrepare) {
        prepared.push_back(std::string(store::Nav().screen_id, 6) + "/" + store::Nav().selector);
        store::CurrentBuf().text[0] = store::Nav().screen_id[5];
        console::Fields().cursor_field = 1;
      }
      // Other income totals its amounts; Form 3903 changes a slot but refuses the save.
      if (code == console::kRecompute && f == kOtherIncome) Slot(15) = Slot(0) / 100;
      if (code == console::kRecompute && f == k3903) Slot(20) = 1;
    };
  }
  g_answer[k3903] = [](int code) { return code == console::kMaySave ? 0 : 1; };
  // Schedule E's properties have no handler: listed, not visited.
  g_absent = {kScheduleERental};
  std::memcpy(store::Nav().screen_id, "CALC  ", 7);
  store::Nav().selector = 'Q';
  console::Fields().cursor_field = 4;
  CalculateReturn();

  // The visits among the calls of the forms around them (those by form and code only).
  auto visit = [](int form, char letter) {
    const std::string id = InstanceId(form, letter).s;
    return std::vector<std::string>{Call(form, 2, id), Call(form, 3, id), Call(form, 9, id), Call(form, 8, id)};
  };
  const std::set<int> anchors = {kScheduleC, kW2, kScheduleBDividends, kPension, k1040Page1, kScheduleA, kInvoice};
  std::vector<std::string> seen;
  for (const std::string& c : g_calls) {
    for (int f : anchors) {
      if (CalledBy(c, f)) seen.push_back(c.substr(0, c.rfind(':')));
    }
    for (int f : kVisited) {
      if (CalledBy(c, f)) seen.push_back(c);
    }
  }
  std::vector<std::string> want;
  auto add = [&want](std::vector<std::string> calls) { want.insert(want.end(), calls.begin(), calls.end()); };
  auto at = [](int form, int code) { return std::string(screens::CodeOf(form)) + ":" + std::to_string(code); };
  add(visit(k4562Listed, 'D'));  // the listed property page before part A, which it feeds
  add(visit(k4562, 'D'));
  add(visit(k4562Vehicles, 'D'));
  add({at(kScheduleC, 11), at(kScheduleC, 13)});
  add(visit(k2106, 'S'));  // before the wages, which take its excess reimbursements
  add(visit(k2106, 'T'));
  add({at(kW2, 11), at(kW2, 13)});
  add(visit(kScheduleBInterest, ' '));
  add({at(kScheduleBDividends, 3), at(kPension, 3)});
  add(visit(kScheduleETotals, ' '));
  add(visit(kOtherIncome, ' '));  // before page 1 first reads line 22
  add({at(k1040Page1, 3), at(k1040Page1, 3), at(k1040Page1, 3), at(k1040Page1, 3), at(k1040Page1, 3)});
  add({Call(k3903, 2, InstanceId(k3903).s), Call(k3903, 3, InstanceId(k3903).s), Call(k3903, 9, InstanceId(k3903).s)});
  add({at(kScheduleA, 3)});
  add(visit(kSupplemental, 'A'));
  add(visit(kSupplemental, 'B'));
  add({at(kInvoice, 3)});
  EXPECT_EQ(seen, want);
  EXPECT_EQ(prepared, (std::vector<std::string>{"4562BD/D", "4562AD/D", "4562CD/D", "2106AS/S", "2106AT/T",
                                                "B010  / ", "E020  / ", "W020  / ", "3903A / ", "W090 A/A",
                                                "W090 B/B"}));
  // The visit's own state is given back.
  EXPECT_EQ(std::string(store::Nav().screen_id, 6), "CALC  ");
  EXPECT_EQ(store::Nav().selector, 'Q');
  EXPECT_EQ(console::Fields().cursor_field, 4);
  // What changed is written (other income's total), what a handler refused to save is not
  // (Form 3903), unchanged instances stay; the form without a handler is named, untouched.
  EXPECT_EQ(StoredSlot(InstanceId(kOtherIncome), 15), 1234);
  EXPECT_EQ(StoredSlot(InstanceId(k3903), 20), 0);
  EXPECT_EQ(StoredSlot(InstanceId(kSupplemental, 'A'), 0), 6);
  EXPECT_EQ(StoredSlot(InstanceId(kScheduleERental, 'C'), 4), 11);
  EXPECT_EQ(LastCalcReport().not_calculated, std::vector<std::string>{"E010"});
  EXPECT_TRUE(Check().ok()) << store::testing::Describe(Check());
  // Calculated again: the visits find nothing to write.
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
}

TEST_F(Calculate, OwnerInstancesGetTheirLetterAndForcesFollowSummary) {
  std::vector<std::string> letters;
  g_behaviour[form::kScheduleSE] = [&](int) { letters.push_back(std::string(1, store::ScreenBuffer().text[0])); };
  // A self-employment tax of the spouse forces the spouse's Schedule SE to be written.
  Sum(sum::kSeTax.spouse) = 1234;
  g_behaviour[form::kScheduleSE] = [&](int) {
    letters.push_back(std::string(1, store::ScreenBuffer().text[0]));
    store::ScreenBuffer().numeric[9] = 7;
  };
  CalculateReturn();
  EXPECT_EQ(letters, (std::vector<std::string>{"T", "S"}));
  EXPECT_FALSE(Stored(InstanceId(form::kScheduleSE, 'T')));  // not on file, not forced, not marked changed
  ASSERT_TRUE(Stored(InstanceId(form::kScheduleSE, 'S')));
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleSE, 'S'), 9), 7);
  EXPECT_EQ(std::string(store::ThirdBuf().text, 1), "S");
}

TEST_F(Calculate, AnEmptyReturnWritesTheForcedFormsThatHoldSomethingAndAnEmptyRemarkList) {
  // Page 2 computes a standard deduction and the invoice a fee even from cleared buffers;
  // Form 2441 computes something too but is neither on file, forced, nor marked changed.
  g_behaviour[form::k1040Page2] = [](int) {
    Slot(5) = 3400;
    Sum(sum::kStandardDeduction) = 3400;
  };
  g_behaviour[form::kInvoice] = [](int) { Slot(2) = 75; };
  g_behaviour[form::k2441] = [](int) { Slot(2) = 9; };
  EXPECT_EQ(CalculateReturn(), 0);
  EXPECT_FALSE(Stored(InstanceId(form::k1040Page1)));  // page 1 holds nothing: a save stores nothing
  ASSERT_TRUE(Stored(InstanceId(form::k1040Page2)));
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page2), 5), 3400);
  EXPECT_EQ(StoredSlot(InstanceId(form::kInvoice), 2), 75);
  EXPECT_FALSE(Stored(InstanceId(form::k2441)));
  // The remark list is empty: the "CALC" instance holds nothing, so reads as all slots 0.
  EXPECT_FALSE(Stored(kCalcScreenId));
  EXPECT_EQ(LastCalcReport().instances_written, 2);
  // Summary went to the taxpayer record.
  store::GetTp();
  EXPECT_EQ(Sum(sum::kStandardDeduction), 3400);
  EXPECT_TRUE(Check().ok()) << store::testing::Describe(Check());
}

TEST_F(Calculate, TheStatusBytesAfterACalculationAndTheFormThatRunsOnlyOnAStatusChange) {
  ScreenBuf& tp = store::TaxpayerBuf();
  EXPECT_EQ(tp.text[store::tp::kCalcStatus], 'C');  // never calculated
  CalculateReturn();
  EXPECT_EQ(std::string(tp.text + store::tp::kCalcStatus, 4), " 111");
  EXPECT_EQ(StoredTpText(store::tp::kCalcStatus, 4), " 111");
  int runs_2119 = 0;
  g_behaviour[form::k2119] = [&](int) { ++runs_2119; };
  CalculateReturn();
  EXPECT_EQ(runs_2119, 0);  // the same filing status as last time
  // Married filing jointly: 413 becomes "2", Form 2119 runs again, 414 follows.
  MakeTaxpayer('2');
  EXPECT_EQ(tp.text[store::tp::kCalcStatus], ' ');  // calculated once: not marked by selection
  CalculateReturn();
  EXPECT_EQ(runs_2119, 1);
  EXPECT_EQ(StoredTpText(store::tp::kCalcStatus, 4), " 221");
}

TEST_F(Calculate, WritesBackOnlyWhatChangedAndNothingTheSecondTime) {
  Put(InstanceId(form::kScheduleA), 4, 500);
  Put(InstanceId(form::kScheduleBDividends), 4, 600);
  g_behaviour[form::kScheduleA] = [](int) { Slot(10) = Slot(4) * 2; };  // Schedule A derives a slot
  CalculateReturn();
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleA), 10), 1000);
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleBDividends), 4), 600);
  EXPECT_EQ(LastCalcReport().instances_written, 1);
  EXPECT_TRUE(LastCalcReport().taxpayer_changed);
  // Nothing changed since: nothing is written and no file is synced.
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  // A handler that empties its instance removes it.
  g_behaviour[form::kScheduleBDividends] = [](int) { Slot(4) = 0; };
  CalculateReturn();
  EXPECT_FALSE(Stored(InstanceId(form::kScheduleBDividends)));
  EXPECT_TRUE(Check().ok());
}

TEST_F(Calculate, FormsWithoutAHandlerAreLeftAsStored) {
  g_absent = {form::kScheduleC, form::k1040Page1, form::k1040Page2, form::k4137};
  Put(InstanceId(form::kScheduleC, 'A'), 5, 42, "A");
  Put(InstanceId(form::k1040Page1), 7, 9);
  Sum(sum::kScheduleCProfit.taxpayer) = 777;  // Schedule C net profit as stored
  Sum(sum::kUnreportedTips.taxpayer) = 55;    // tips of Form 4137 as stored
  store::PutTp();
  g_behaviour[form::k1040Page1] = [](int) { ADD_FAILURE() << "page 1 has no handler"; };
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kScheduleCProfit.taxpayer), 777);
  EXPECT_EQ(Sum(sum::kUnreportedTips.taxpayer), 55);
  EXPECT_EQ(StoredSlot(InstanceId(form::kScheduleC, 'A'), 5), 42);
  EXPECT_EQ(StoredSlot(InstanceId(form::k1040Page1), 7), 9);
  EXPECT_EQ(LastCalcReport().not_calculated, (std::vector<std::string>{"C010", "1040A"}));
  for (const std::string& c : g_calls) {
    EXPECT_FALSE(CalledBy(c, form::kScheduleC)) << c;
    EXPECT_FALSE(CalledBy(c, form::k4137)) << c;
  }
  // With Form 4137 present its tips are recomputed from 0.
  g_absent.clear();
  g_behaviour.erase(form::k1040Page1);
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kUnreportedTips.taxpayer), 0);
}

TEST_F(Calculate, RemarksGoIntoTheCalcInstanceInTheOrderRaised) {
  // A stale list with more entries than the new one, and text of its own.
  Put(kCalcScreenId, 50, 9, "old");
  Put(InstanceId(form::kW2, 'A'), 1, 1, " S");
  Put(InstanceId(form::k4137, 'S'), 3, 1, "S");
  g_behaviour[form::kW2] = [](int code) {
    if (code == 12) {
      AddRemark(3);
      OwnerIsSpouse(Text()[1]);
      if (SpouseOnSeparateReturn()) W2SpouseFlag() = true;
    }
  };
  g_behaviour[form::k4137] = [](int) { OwnerIsSpouse(Text()[0]); };
  g_behaviour[form::k1040Page2] = [](int) { AddRemark(27); AddRemark(3); };
  Sum(sum::kScheduleCGross.spouse) = 10;  // spouse's Schedule C on a single return
  SetRemarkSink(ShowRemark);  // as the calculation screen shows them
  EXPECT_EQ(CalculateReturn(), 5);
  SetRemarkSink(nullptr);
  EXPECT_FALSE(Remarks().collecting);
  store::GetRec(store::ThirdBuf(), kCalcScreenId, 0);
  const int32_t* s = store::ThirdBuf().numeric;
  EXPECT_EQ(s[0], 3);
  EXPECT_EQ(s[1], 17);  // Form 4137 of the spouse
  EXPECT_EQ(s[2], 12);  // a W-2 of the spouse
  EXPECT_EQ(s[3], 27);
  EXPECT_EQ(s[4], 13);  // the spouse's Schedule C, raised after the forms
  for (int i = 5; i < 130; ++i) EXPECT_EQ(s[i], 0) << i;
  EXPECT_EQ(Row(3), kRemarkTexts[3]);
  EXPECT_EQ(Row(4), kRemarkTexts[17]);
  EXPECT_EQ(Row(6), kRemarkTexts[27]);
  // Remark 13 (spouse's Schedule C) came after the taxpayer record: fifth, on row 7.
  EXPECT_EQ(Row(7), kRemarkTexts[13]);
}

TEST_F(Calculate, TheCalcScreenShowsTheRemarksAndTheBottomLines) {
  Sum(sum::kAgi) = 45000;
  Sum(sum::kTaxableIncome) = 30000;
  Sum(sum::kTotalTax) = 4500;
  Sum(sum::kTotalPayments) = 5000;
  Sum(sum::kOwedLessRefunded) = -500;
  store::PutTp();
  EXPECT_EQ(CalcScreenHandler(7), 1);
  EXPECT_TRUE(g_calls.empty());  // only code 0 calculates
  console::SetCursor(0, 10);
  console::PutString("left over from the painted text");
  EXPECT_EQ(CalcScreenHandler(0), 1);
  EXPECT_EQ(Row(3), "The return is calculated; there are no remarks.");
  EXPECT_EQ(Row(10), "");
  EXPECT_EQ(Row(19), "Form 1040:  Adjusted gross income         45,000    Total tax          4,500");
  EXPECT_EQ(Row(20), "            Taxable income                30,000    Payments           5,000");
  EXPECT_EQ(Row(21), "            Refund                           500");
}

TEST_F(Calculate, ManyRemarksLeaveNoRoomForTheBottomLinesAndAreNotOverwritten) {
  struct Case {
    int remarks;
    int first_bottom_row;  // 0: none shown
  };
  for (Case c : {Case{1, 19}, Case{15, 19}, Case{16, 20}, Case{17, 21}, Case{18, 0}, Case{20, 0}}) {
    g_behaviour[form::k1040Page2] = [n = c.remarks](int) {
      int raised = 0;
      for (int r = 5; raised < n && r <= 27; ++r, ++raised) AddRemark(r);
    };
    Sum(sum::kOwedLessRefunded) = 10;
    CalcScreenHandler(0);
    for (int row = 3; row < 3 + c.remarks; ++row) {
      EXPECT_EQ(Row(row), kRemarkTexts[5 + row - 3]) << c.remarks << " remarks, row " << row;
    }
    for (int row = 3 + c.remarks; row <= 21; ++row) {
      bool bottom = c.first_bottom_row != 0 && row >= c.first_bottom_row;
      EXPECT_EQ(Row(row).empty(), !bottom) << c.remarks << " remarks, row " << row;
    }
    if (c.first_bottom_row) {
      EXPECT_EQ(Row(21), "            Amount you owe                    10");
    }
  }
}

// More remarks than the screen has rows: every one is stored for the exception report, and the
// last row says how many did not fit.
TEST_F(Calculate, RemarksBeyondTheScreenAreStoredAndCounted) {
  g_behaviour[form::k1040Page2] = [](int) {
    for (int r = 5; r <= 27; ++r) AddRemark(r);  // 23 remarks
  };
  CalcScreenHandler(0);
  for (int row = 3; row <= 21; ++row) EXPECT_EQ(Row(row), kRemarkTexts[5 + row - 3]) << row;
  EXPECT_EQ(Row(22), "... and 4 more remarks: F4 prints the exception report with all 23.");
  store::GetRec(store::ThirdBuf(), kCalcScreenId, 0);
  const int32_t* s = store::ThirdBuf().numeric;
  for (int i = 0; i < 23; ++i) EXPECT_EQ(s[i], 5 + i) << i;
  EXPECT_EQ(s[23], 0);
}

TEST_F(Calculate, BottomLinesAtTheEdgesOfTheRange) {
  Sum(sum::kAgi) = INT32_MIN;
  Sum(sum::kTaxableIncome) = INT32_MIN;  // a loss: taxable income is 0
  Sum(sum::kTotalTax) = INT32_MAX;
  Sum(sum::kOwedLessRefunded) = INT32_MIN;  // the refund's magnitude saturates
  std::vector<std::string> lines = BottomLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Form 1040:  Adjusted gross income -2,147,483,648    Total tax  2,147,483,647");
  EXPECT_EQ(lines[1], "            Taxable income                     0    Payments               0");
  EXPECT_EQ(lines[2], "            Refund                 2,147,483,647");
  for (const std::string& l : lines) EXPECT_LE(l.size(), 80u);
}

TEST_F(Calculate, NothingWithoutASelectedReturn) {
  store::Nav().reference = 0;
  EXPECT_EQ(CalculateReturn(), 0);
  EXPECT_TRUE(g_calls.empty());
}

// The handlers this program has: a calculated return calculated again changes nothing.
TEST_F(Calculate, WithTheProgramsHandlersASecondCalculationChangesNothing) {
  SetHandlerLookup(nullptr);
  Put(InstanceId(form::kW2, 'A'), 12, 5000000, "AT");
  Put(InstanceId(form::kW2, 'B'), 12, 12345, "BS");
  CalculateReturn();
  EXPECT_EQ(StoredTpText(store::tp::kCalcStatus, 1), " ");
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  EXPECT_TRUE(Check().ok());
}

// With the program's handlers: a return whose other income and supplemental schedule are on
// file without the figures their screens derive (as an import brings them) is calculated as
// if both screens had been visited: Form 1040 line 22 and the adjusted gross income take the
// other income, each schedule its total; calculated again, nothing is written.
TEST_F(Calculate, WithTheProgramsHandlersOtherIncomeOnFileReachesTheAdjustedGrossIncome) {
  namespace oi = screens::area_w020;
  namespace ss = screens::area_w090;
  SetHandlerLookup(nullptr);
  Put(InstanceId(form::kW2, 'A'), 12, 3000000, "AT");  // wages 30,000.00
  ScreenBuf& b = store::ScreenBuffer();
  store::GetRec(b, InstanceId(form::kOtherIncome), 0);
  b.numeric[oi::kAmount1] = 100000;  // 1,000.00 and 234.00: two rows
  b.numeric[oi::kAmount2] = 23400;
  std::memcpy(b.text + oi::kDescription1 - 1, "JURY DUTY", 9);
  std::memcpy(b.text + oi::kDescription2 - 1, "PRIZE", 5);
  b.changed = true;
  ASSERT_TRUE(store::PutRec(b, false));
  for (char letter : {'A', 'B'}) {
    store::GetRec(b, InstanceId(form::kSupplemental, letter), 0);
    b.text[0] = letter;
    b.numeric[ss::kLine1Amount] = 10050;
    b.numeric[ss::kLine18Amount] = letter == 'A' ? 2025 : -50;
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  CalculateReturn();
  EXPECT_TRUE(LastCalcReport().not_calculated.empty());
  store::GetTp();  // as stored
  EXPECT_EQ(Sum(sum::kOtherIncome), 1234);
  EXPECT_EQ(Sum(sum::kAgi), 31234);
  EXPECT_EQ(StoredTpText(store::tp::kLine22Description, store::tp::kLine22DescriptionWidth),
            std::string("SCHEDULE ATTACHED    "));
  EXPECT_EQ(StoredSlot(InstanceId(form::kOtherIncome), oi::kTotal), 1234);
  EXPECT_EQ(StoredSlot(InstanceId(form::kSupplemental, 'A'), ss::kTotal), 121);  // 100.50 + 20.25
  EXPECT_EQ(StoredSlot(InstanceId(form::kSupplemental, 'B'), ss::kTotal), 100);  // 100.50 - 0.50
  EXPECT_EQ(std::string(store::ThirdBuf().text, 1), "B");
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  EXPECT_TRUE(Check().ok());
}

}  // namespace
}  // namespace calc

// The complete calculation over a real data directory: the fixed order of the handlers and
// the buffers they run in, what is written back and what is left alone, forms without a
// handler, the calculation status bytes, the remarks and their "CALC" instance, and the
// calculation screen's page.
#include "calc/calculate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "calc/calc_screen.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "console/video.h"
#include "platform/file.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

using store::ScreenBuf;

// Fake handlers: each records its calls as "index:code:screen id" (the id with a "2" prefix
// when the handler runs in the second buffer) and then does what the test gave it.
std::vector<std::string> g_calls;
std::map<int, std::function<void(int code)>> g_behaviour;
std::set<int> g_absent;

std::string BufId(const ScreenBuf& b) { return std::string(b.key + 5, 6); }

template <int I>
int Fake(int code) {
  const ScreenBuf& cur = store::CurrentBuf();
  std::string where = &cur == &store::SecondBuf() ? "2" : &cur == &store::ScreenBuffer() ? "" : "?";
  g_calls.push_back(std::to_string(I) + ":" + std::to_string(code) + ":" + where + BufId(cur));
  auto it = g_behaviour.find(I);
  if (it != g_behaviour.end()) it->second(code);
  return 1;
}

#define FAKE(i) \
  case i: return &Fake<i>
Handler FakeLookup(int index) {
  if (g_absent.count(index)) return nullptr;
  switch (index) {
    FAKE(13); FAKE(14); FAKE(17); FAKE(21); FAKE(23); FAKE(24); FAKE(28); FAKE(31); FAKE(35);
    FAKE(42); FAKE(43); FAKE(44); FAKE(48); FAKE(50); FAKE(52); FAKE(61); FAKE(66); FAKE(69);
    FAKE(77); FAKE(80); FAKE(85); FAKE(92); FAKE(100); FAKE(103); FAKE(104); FAKE(110);
    default: return nullptr;
  }
}
#undef FAKE

class Calculate : public store::testing::RecordsDir {
 protected:
  void SetUp() override {
    RecordsDir::SetUp();
    g_calls.clear();
    g_behaviour.clear();
    g_absent.clear();
    SetHandlerLookup(FakeLookup);
    MakeTaxpayer('1');
  }
  void TearDown() override {
    SetHandlerLookup(nullptr);
    g_behaviour.clear();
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
  Put("C010 A", 5, 1);
  Put("C010 B", 5, 2);
  Put("W010 B", 12, 100);
  Put("W010 A", 12, 200);
  Put("4137AT", 3, 5, "T");
  EXPECT_EQ(CalculateReturn(), 0);
  const std::vector<std::string> want = {
      // Schedule C by letter (code 11 finds the buffer as the last save left it)
      "44:11:4137AT", "44:12:C010 A", "44:12:C010 B", "44:13:C010 B",
      "61:11:C010 B", "61:13:C010 B",                                  // no Schedule F on file
      "13:11:C010 B", "13:12:W010 A", "13:12:W010 B",                  // W-2 forms
      "92:3:4137AT", "92:3:4137AS",                                    // Form 4137 per owner
      "13:13:4137AS", "14:3:W012  ",                                   // W-2 totals
      "69:3:S010 T", "69:3:S010 S",                                    // Schedule SE per owner
      "85:3:2441A ", "42:3:B020  ", "43:3:B030  ", "77:3:2119A ",      // status changed: 2119
      "48:3:D010  ", "50:3:D020  ", "52:3:D030  ", "21:3:W040  ",
      "28:3:21040A ", "23:3:W050  ", "28:3:21040A ", "24:3:W060  ",    // page 1 in the second buffer
      "103:3:8606AT", "103:3:8606AS", "28:3:21040A ",
      "31:3:21040B ", "35:3:A010  ", "31:3:21040B ", "52:3:D030  ", "104:3:8615A ",
      "31:3:21040B ", "100:3:6251A ", "85:3:2441A ", "66:3:R010  ", "17:3:W030  ",
      "31:3:21040B ", "80:3:2210A ", "31:3:21040B ", "110:3:W080  ",
  };
  EXPECT_EQ(g_calls, want);
  EXPECT_EQ(&store::CurrentBuf(), &store::ScreenBuffer());
}

TEST_F(Calculate, OwnerInstancesGetTheirLetterAndForcesFollowSummary) {
  std::vector<std::string> letters;
  g_behaviour[69] = [&](int) { letters.push_back(std::string(1, store::ScreenBuffer().text[0])); };
  // A self-employment tax of the spouse forces the spouse's Schedule SE to be written.
  Sum(sum::kSeTax.spouse) = 1234;
  g_behaviour[69] = [&](int) {
    letters.push_back(std::string(1, store::ScreenBuffer().text[0]));
    store::ScreenBuffer().numeric[9] = 7;
  };
  CalculateReturn();
  EXPECT_EQ(letters, (std::vector<std::string>{"T", "S"}));
  EXPECT_FALSE(Stored("S010 T"));  // not on file, not forced, not marked changed
  ASSERT_TRUE(Stored("S010 S"));
  EXPECT_EQ(StoredSlot("S010 S", 9), 7);
  EXPECT_EQ(std::string(store::ThirdBuf().text, 1), "S");
}

TEST_F(Calculate, AnEmptyReturnWritesTheForcedFormsThatHoldSomethingAndAnEmptyRemarkList) {
  // Page 2 computes a standard deduction and the invoice a fee even from cleared buffers;
  // Form 2441 computes something too but is neither on file, forced, nor marked changed.
  g_behaviour[31] = [](int) {
    Slot(5) = 3400;
    Sum(sum::kStandardDeduction) = 3400;
  };
  g_behaviour[110] = [](int) { Slot(2) = 75; };
  g_behaviour[85] = [](int) { Slot(2) = 9; };
  EXPECT_EQ(CalculateReturn(), 0);
  EXPECT_FALSE(Stored("1040A "));  // page 1 holds nothing: a save stores nothing
  ASSERT_TRUE(Stored("1040B "));
  EXPECT_EQ(StoredSlot("1040B ", 5), 3400);
  EXPECT_EQ(StoredSlot("W080  ", 2), 75);
  EXPECT_FALSE(Stored("2441A "));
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
  g_behaviour[77] = [&](int) { ++runs_2119; };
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
  Put("A010  ", 4, 500);
  Put("B020  ", 4, 600);
  g_behaviour[35] = [](int) { Slot(10) = Slot(4) * 2; };  // Schedule A derives a slot
  CalculateReturn();
  EXPECT_EQ(StoredSlot("A010  ", 10), 1000);
  EXPECT_EQ(StoredSlot("B020  ", 4), 600);
  EXPECT_EQ(LastCalcReport().instances_written, 1);
  EXPECT_TRUE(LastCalcReport().taxpayer_changed);
  // Nothing changed since: nothing is written and no file is synced.
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  // A handler that empties its instance removes it.
  g_behaviour[42] = [](int) { Slot(4) = 0; };
  CalculateReturn();
  EXPECT_FALSE(Stored("B020  "));
  EXPECT_TRUE(Check().ok());
}

TEST_F(Calculate, FormsWithoutAHandlerAreLeftAsStored) {
  g_absent = {form::kScheduleC, form::k1040Page1, form::k1040Page2, form::k4137};
  Put("C010 A", 5, 42, "A");
  Put("1040A ", 7, 9);
  Sum(sum::kScheduleCProfit.taxpayer) = 777;  // Schedule C net profit as stored
  Sum(sum::kUnreportedTips.taxpayer) = 55;    // tips of Form 4137 as stored
  store::PutTp();
  g_behaviour[28] = [](int) { ADD_FAILURE() << "page 1 has no handler"; };
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kScheduleCProfit.taxpayer), 777);
  EXPECT_EQ(Sum(sum::kUnreportedTips.taxpayer), 55);
  EXPECT_EQ(StoredSlot("C010 A", 5), 42);
  EXPECT_EQ(StoredSlot("1040A ", 7), 9);
  EXPECT_EQ(LastCalcReport().not_calculated, (std::vector<std::string>{"C010", "1040A"}));
  for (const std::string& c : g_calls) {
    EXPECT_NE(c.substr(0, 3), "44:") << c;
    EXPECT_NE(c.substr(0, 3), "92:") << c;
  }
  // With Form 4137 present its tips are recomputed from 0.
  g_absent.clear();
  g_behaviour.erase(28);
  CalculateReturn();
  EXPECT_EQ(Sum(sum::kUnreportedTips.taxpayer), 0);
}

TEST_F(Calculate, RemarksGoIntoTheCalcInstanceInTheOrderRaised) {
  // A stale list with more entries than the new one, and text of its own.
  Put(kCalcScreenId, 50, 9, "old");
  Put("W010 A", 1, 1, " S");
  Put("4137AS", 3, 1, "S");
  g_behaviour[13] = [](int code) {
    if (code == 12) {
      AddRemark(3);
      OwnerIsSpouse(Text()[1]);
      if (SpouseOnSeparateReturn()) W2SpouseFlag() = true;
    }
  };
  g_behaviour[92] = [](int) { OwnerIsSpouse(Text()[0]); };
  g_behaviour[31] = [](int) { AddRemark(27); AddRemark(3); };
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
    g_behaviour[31] = [n = c.remarks](int) {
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
  Put("W010 A", 12, 5000000, "AT");
  Put("W010 B", 12, 12345, "BS");
  CalculateReturn();
  EXPECT_EQ(StoredTpText(store::tp::kCalcStatus, 1), " ");
  uint64_t syncs = platform::SyncCount();
  CalculateReturn();
  EXPECT_EQ(LastCalcReport().instances_written, 0);
  EXPECT_FALSE(LastCalcReport().taxpayer_changed);
  EXPECT_EQ(platform::SyncCount(), syncs);
  EXPECT_TRUE(Check().ok());
}

}  // namespace
}  // namespace calc

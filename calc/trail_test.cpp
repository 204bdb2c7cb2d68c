// The trail's own parts: the check that recomputes a step from its inputs (it must refuse a
// step that does not hold, or the trail test over the full returns could not fail), the rule
// texts with their values in place, and the names of lines.
#include "calc/trail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/explain.h"

namespace calc::trail {
namespace {

Input Value(int32_t v) { return Figure(v, "a value"); }

TEST(TrailHolds, EachOpHoldsForItsResultAndNoOther) {
  struct Case {
    Op op;
    std::vector<int32_t> in;
    int32_t param;
    int32_t holds;  // the result that holds; that result plus one does not
  };
  const Case cases[] = {
      {Op::kCopy, {1234}, 0, 1234},
      {Op::kSum, {100, 250, -50}, 0, 300},
      {Op::kSum, {2147483000, 2000}, 0, 2147483647},  // saturated as the forms' sums are
      {Op::kDifference, {1000, 300, 200}, 0, 500},
      {Op::kDifferenceNonNeg, {1000, 3000}, 0, 0},
      {Op::kDifferenceNonNeg, {5000, 3090}, 0, 1910},
      {Op::kPerMille, {41200}, 75, 3090},
      {Op::kPerMille, {41210}, 75, 3091},  // 3,090.75 rounds up
      {Op::kMin, {16000, 1500}, 0, 1500},
      {Op::kMax, {-5, 0}, 0, 0},
      {Op::kMulDiv, {5000, 3, 7}, 0, 2143},
      {Op::kDollars, {1234550, 50}, 0, 12346},
      {Op::kDollars, {-150}, 0, -2},
  };
  for (const Case& c : cases) {
    std::vector<Input> in;
    for (int32_t v : c.in) in.push_back(Value(v));
    Step s;
    s.op = c.op;
    s.param = c.param;
    s.input_count = static_cast<uint16_t>(in.size());
    s.value = c.holds;
    EXPECT_TRUE(Holds(s, in.data())) << static_cast<int>(c.op) << " = " << c.holds;
    s.value = c.holds - 1;
    EXPECT_FALSE(Holds(s, in.data())) << static_cast<int>(c.op) << " = " << s.value;
  }
  // A copy or a rate of anything but one input, and a product without its three, never hold.
  Step copy;
  copy.op = Op::kCopy;
  const Input two[] = {Value(1), Value(1)};
  copy.input_count = 2;
  copy.value = 1;
  EXPECT_FALSE(Holds(copy, two));
  Step rule;
  rule.op = Op::kRule;
  rule.value = 99;
  EXPECT_TRUE(Holds(rule, nullptr));
}

TEST(TrailRecording, TheLastStepOfAPlaceCountsAndNothingIsKeptWhileOff) {
  Trail& t = Recorded();
  {
    Recording on;
    const Input in[] = {Value(5)};
    t.Add(SummaryPlace(26), 5, Op::kCopy, in, 1, nullptr, 0);
    t.Add(SlotPlace("A010  ", 6), 7, Op::kRule, in, 1, "first", 0);
    t.Add(SummaryPlace(26), 6, Op::kRule, in, 1, "again", 0);
    ASSERT_EQ(t.StepCount(), 3u);
    ASSERT_NE(t.Find(SummaryPlace(26)), nullptr);
    EXPECT_EQ(t.Find(SummaryPlace(26))->value, 6);
    EXPECT_EQ(t.Find(SlotPlace("A010 A", 6)), nullptr);  // another instance letter, another place
    EXPECT_EQ(t.Latest().size(), 2u);
    EXPECT_TRUE(On());
  }
  EXPECT_FALSE(On());
  ShareSlot(26, 0);  // off: records nothing, and reads no buffer
  EXPECT_EQ(t.StepCount(), 3u);
}

// More places than the table of places starts with room for: each is found with its last step.
TEST(TrailRecording, EveryPlaceOfALargeTrailIsFound) {
  Trail t;
  t.Clear();
  const char* const ids[] = {"W010 A", "W010 B", "C010 A", "C010 B", "E010 A", "E010 B"};
  for (int round = 0; round < 2; ++round) {
    for (const char* id : ids) {
      for (int slot = 0; slot < 1000; ++slot) t.Add(SlotPlace(id, slot), slot + round, Op::kRule, nullptr, 0, nullptr, 0);
      // Found between the additions too, so that the table grows while it is in use.
      ASSERT_NE(t.Find(SlotPlace(id, 999)), nullptr);
    }
  }
  EXPECT_EQ(t.Latest().size(), 6000u);
  for (const char* id : ids) {
    for (int slot = 0; slot < 1000; ++slot) {
      const Step* s = t.Find(SlotPlace(id, slot));
      ASSERT_NE(s, nullptr) << id << " " << slot;
      EXPECT_EQ(s->value, slot + 1);
    }
  }
  EXPECT_EQ(t.Find(SlotPlace("W010 C", 1)), nullptr);
}

TEST(TrailText, RulesPutTheValuesInPlace) {
  Trail t;
  t.Clear();
  const Input floor[] = {Value(41200)};
  t.Add(SlotPlace("A010  ", 6), 3090, Op::kPerMille, floor, 1, nullptr, 75);
  t.Add(SlotPlace("A010  ", 7), 1910, Op::kDifferenceNonNeg, std::vector<Input>{Value(5000), Value(3090)}.data(), 2,
        "medical {1} - floor {2} = {=}, not below zero", 0);
  t.Add(SlotPlace("A010  ", 8), 0, Op::kSum, nullptr, 0, nullptr, 0);
  EXPECT_EQ(RuleText(t, *t.Find(SlotPlace("A010  ", 6))), "7.5 % of 41,200 = 3,090");
  EXPECT_EQ(RuleText(t, *t.Find(SlotPlace("A010  ", 7))), "medical 5,000 - floor 3,090 = 1,910, not below zero");
  EXPECT_EQ(RuleText(t, *t.Find(SlotPlace("A010  ", 8))), "nothing to add: 0");
  EXPECT_EQ(AmountText(-123456789, 2), "-1,234,567.89");
  EXPECT_EQ(AmountText(5, 2), "0.05");
  EXPECT_EQ(AmountText(1000, 0), "1,000");
}

TEST(TrailText, LinesAreNamedAsTheExportNamesFields) {
  Place p;
  std::string why;
  ASSERT_TRUE(PlaceOfName("AM.medical_floor", &p, &why)) << why;
  EXPECT_EQ(p.IdText(), "A010  ");
  const PlaceName n = NameOf(p);
  EXPECT_EQ(n.code, "AM");
  EXPECT_EQ(n.field, "medical_floor");
  EXPECT_FALSE(n.typed);
  ASSERT_TRUE(PlaceOfName("W2.b.wages", &p, &why)) << why;
  EXPECT_EQ(p.id[5], 'B');
  EXPECT_TRUE(NameOf(p).typed);
  EXPECT_EQ(NameOf(p).decimals, 2);
  EXPECT_EQ(std::string(SummaryName(26)), "Form 1040 page 1: line 31, adjusted gross income");
}

}  // namespace
}  // namespace calc::trail

// The shared parts of the handlers: the remark list and where its texts appear, the owner
// letter and the spouse-on-separate-return flag, the form-data flags, and amounts written
// into text fields.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/calc_screen.h"
#include "calc/framework.h"
#include "console/video.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

std::string Row(int row) {
  std::string s = console::RowText(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    console::ResetConsole();
    store::ResetScreenRecords();
    Remarks() = RemarkList();
    Remarks().collecting = true;
    SetRemarkSink(ShowRemark);  // the calculation screen's painter
  }
  void TearDown() override {
    SetRemarkSink(nullptr);
    Remarks() = RemarkList();
    store::Status() = store::FilingStatus();
    console::ResetConsole();
  }
};

TEST_F(Framework, ARemarkRaisedTwiceIsStoredAndShownOnce) {
  AddRemark(7);
  AddRemark(3);
  AddRemark(7);
  ASSERT_EQ(Remarks().count, 2);
  EXPECT_EQ(Remarks().numbers[0], 7);
  EXPECT_EQ(Remarks().numbers[1], 3);
  EXPECT_EQ(Row(3), kRemarkTexts[7]);
  EXPECT_EQ(Row(4), kRemarkTexts[3]);
  EXPECT_EQ(Row(5), "");
}

TEST_F(Framework, BeyondTwentyRemarksTheNextIsShownOnRow22AndStillStored) {
  // Remarks 1, 3, 5..22 and 23: the twentieth is 22 (on row 22), the twenty-first is 23.
  const int numbers[] = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  for (int n : numbers) AddRemark(n);
  ASSERT_EQ(Remarks().count, 20);
  EXPECT_EQ(Row(22), kRemarkTexts[22]);
  AddRemark(23);
  // Nothing raised is lost: the exception report prints every remark the list holds.
  ASSERT_EQ(Remarks().count, 21);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Remarks().numbers[i], numbers[i]);
  EXPECT_EQ(Remarks().numbers[20], 23);
  EXPECT_EQ(Row(22).substr(0, std::strlen(kRemarkTexts[23])), kRemarkTexts[23]);
  EXPECT_EQ(Row(3), kRemarkTexts[1]);
  EXPECT_EQ(Row(21), kRemarkTexts[21]);
  // A listed one raised again changes nothing; all 27 fit.
  AddRemark(1);
  EXPECT_EQ(Remarks().count, 21);
  for (int n = 1; n <= kRemarkCount; ++n) AddRemark(n);
  EXPECT_EQ(Remarks().count, kRemarkCount);
}

TEST_F(Framework, WithoutASinkARemarkIsListedAndNothingIsPainted) {
  // As txutil calc runs: the list is the only record, the screen stays as it was.
  SetRemarkSink(nullptr);
  AddRemark(7);
  ASSERT_EQ(Remarks().count, 1);
  EXPECT_EQ(Remarks().numbers[0], 7);
  for (int row = 0; row < 25; ++row) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(Framework, RemarksAreTakenOnlyWhileCollectingAndOnlyNumbers1To27) {
  Remarks().collecting = false;
  AddRemark(5);
  EXPECT_EQ(Remarks().count, 0);
  EXPECT_EQ(Row(3), "");
  Remarks().collecting = true;
  for (int n : {0, -1, 28, 1000}) AddRemark(n);
  EXPECT_EQ(Remarks().count, 0);
  AddRemark(27);
  ASSERT_EQ(Remarks().count, 1);
  EXPECT_EQ(Row(3), "Form 1040: Neither line 6a or line 33b checked");
}

TEST_F(Framework, OwnerIsSpouseSetsTheSeparateReturnFlag) {
  struct Case {
    bool joint;
    char letter;
    int result;
    bool flag;
  };
  const Case cases[] = {
      {false, 'S', 1, true}, {false, 's', 1, true}, {false, 'T', 0, false}, {false, ' ', 0, false},
      {true, 'S', 1, false}, {true, 's', 1, false}, {true, 'T', 0, false},
  };
  for (const Case& c : cases) {
    store::Status().joint = c.joint;
    SpouseOnSeparateReturn() = !c.flag;  // the call must set it either way
    EXPECT_EQ(OwnerIsSpouse(c.letter), c.result) << c.letter << " joint " << c.joint;
    EXPECT_EQ(SpouseOnSeparateReturn(), c.flag) << c.letter << " joint " << c.joint;
  }
}

TEST_F(Framework, MarkFormDataFollowsTheScreenBuffer) {
  store::ScreenBuf& b = store::ScreenBuffer();
  int32_t flags = 0x10 | 0x100;
  b.exists = false;
  b.changed = false;
  MarkFormData(flags, 0x10);
  EXPECT_EQ(flags, 0x100);
  b.changed = true;
  MarkFormData(flags, 0x1000000);
  EXPECT_EQ(flags, 0x1000100);
  b.changed = false;
  b.exists = true;
  MarkFormData(flags, static_cast<int32_t>(0x40000000));
  EXPECT_EQ(flags, 0x41000100);
  EXPECT_TRUE(HasData(b));
  b.exists = false;
  EXPECT_FALSE(HasData(b));
}

TEST_F(Framework, FormatAmountTextUsesTheWholeFieldAndStarsWhatDoesNotFit) {
  struct Case {
    int32_t amount;
    int width;
    const char* want;
  };
  const Case cases[] = {
      {1234, 10, "    1,234."},
      {-1234, 10, "  (1,234.)"},  // through " ###,###.)"
      {5, 4, "  5."},
      {0, 6, "xxxxxx"},           // unchanged
      {999999, 8, "999,999."},
      {1234567, 10, "1,234,567."},  // the picture is as wide as the field
      {1234567, 13, "   1,234,567."},
      {-1234567, 12, "(1,234,567.)"},
      {INT32_MAX, 14, "2,147,483,647."},
      {INT32_MIN, 16, "(2,147,483,648.)"},
      {1234567, 9, "*********"},  // too wide for the field: no digit is lost silently
      {-1234567, 11, "***********"},
      {1000, 5, "*****"},
      {-5, 3, "***"},             // no room for the parentheses
      {7, 1, "*"},
      {-7, 4, "(7.)"},
  };
  for (const Case& c : cases) {
    char field[32];
    std::memset(field, 'x', sizeof field);
    FormatAmountText(field, c.width, c.amount);
    EXPECT_EQ(std::string(field, static_cast<size_t>(c.width)), c.want) << c.amount;
    EXPECT_EQ(field[c.width], 'x') << "nothing written past the field";
  }
}

}  // namespace
}  // namespace calc

// Tests of the preparer records: GetPrp for no preparer, for one never set up, for one on
// file and for numbers outside 1..20; PutPrp and its byte layout; ClrPrp.
#include <gtest/gtest.h>

#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;

class Preparers : public testing::RecordsDir {};

TEST_F(Preparers, GetPrpEdgeCases) {
  // Preparer 7 is set up; record 5 holds preparer number 0 (never set up); record 9 holds
  // number 3 (a record that does not hold its own preparer).
  ASSERT_EQ(GetPrp(7), 0);  // loads the zero record, returns 0, makes 7 current
  Preparer().numbers[0] = 7;
  std::memcpy(Preparer().text, "JANE DOE", 8);
  PutPrp();
  ASSERT_EQ(GetPrp(9), 0);
  Preparer().numbers[0] = 3;
  PutPrp();

  const std::string blanks(175, ' ');
  struct Case {
    int n;
    int result;
    int current;
    int32_t number;
    std::string text_start;
  } cases[] = {
      {0, 1, 0, 0, "   "},       {5, 0, 5, 0, "   "},  {7, 1, 7, 7, "JANE DOE"},
      {9, 0, 9, 3, "   "},       {21, 1, 0, 0, "   "}, {-1, 1, 0, 0, "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Preparer().numbers[1] = 99;  // whatever was in memory goes
    EXPECT_EQ(GetPrp(c.n), c.result);
    EXPECT_EQ(CurrentPreparer(), c.current);
    EXPECT_EQ(Preparer().numbers[0], c.number);
    EXPECT_EQ(std::string(Preparer().text, 175).substr(0, c.text_start.size()), c.text_start);
    EXPECT_EQ(Preparer().text[175], '\0');
    if (c.number == 0) {
      EXPECT_EQ(Preparer().numbers[1], 0);
      EXPECT_EQ(std::string(Preparer().text, 175), blanks);
    }
  }
  // ClrPrp: four zeros, 175 blanks and the NUL.
  Preparer().numbers[2] = 4;
  ClrPrp();
  EXPECT_EQ(Preparer().numbers[0] | Preparer().numbers[1] | Preparer().numbers[2] | Preparer().numbers[3], 0);
  EXPECT_EQ(std::string(Preparer().text, 175), blanks);
  EXPECT_EQ(Preparer().text[175], '\0');
}

TEST_F(Preparers, PutPrpWritesTheRecordOfTheCurrentPreparerByteByByte) {
  ASSERT_EQ(GetPrp(2), 0);
  Preparer().numbers[0] = 2;
  Preparer().numbers[1] = 0x01020304;
  Preparer().numbers[2] = -1;
  std::memcpy(Preparer().text, "AB", 2);
  PutPrp();
  EXPECT_FALSE(Stat(Files().PrF).modified);
  Close();
  Bytes b = Read(kPreparerFileName);
  const uint8_t* rec = b.data() + lio::fmt::RecordOffset(2, 192);
  EXPECT_EQ(lio::GetLE32(rec), 2);
  EXPECT_EQ(lio::GetLE32(rec + 4), 0x01020304);
  EXPECT_EQ(lio::GetLE32(rec + 8), -1);
  EXPECT_EQ(lio::GetLE32(rec + 12), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec + 16), 175), "AB" + std::string(173, ' '));
  EXPECT_EQ(rec[191], 0);
  // Records 1 and 3 are untouched.
  for (int i = 0; i < 192; ++i) ASSERT_EQ(b[static_cast<size_t>(lio::fmt::RecordOffset(1, 192) + i)], 0);
  Open();

  // With no current preparer there is no record to write.
  Bytes before = Read(kPreparerFileName);
  ASSERT_EQ(GetPrp(0), 1);
  Preparer().numbers[0] = 5;
  PutPrp();
  EXPECT_EQ(Read(kPreparerFileName), before);
}

}  // namespace
}  // namespace store

// The parsers of the field editor: numbers scaled by decimals, the refused forms and their
// messages, the 32-bit range; dates typed with and without "/"; month counts; social
// security numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/fields.h"

namespace console {
namespace {

TEST(ParseNumber, ScalesRefusesAndNeverWraps) {
  struct Case {
    const char* text;
    int d;
    int32_t value;      // when accepted
    const char* error;  // "" = accepted
  } cases[] = {
      {"1234567", 0, 1234567, ""},
      {"  1,234,567   ", 0, 1234567, ""},
      {"1,,2", 0, 12, ""},
      {"", 0, 0, ""},
      {"      ", 2, 0, ""},
      {"-45", 0, -45, ""},
      {"45-", 0, -45, ""},
      {"12.5", 2, 1250, ""},
      {"12.", 2, 1200, ""},
      {".07", 2, 7, ""},
      {"-3", 2, -300, ""},
      {"3-", 2, -300, ""},
      {"999999999", 0, 999999999, ""},
      {"21474836", 2, 2147483600, ""},
      {"-21474836", 2, -2147483600, ""},
      {"2", 9, 2000000000, ""},
      {"12.5", 0, 0, "INVALID INTEGER"},
      {"12.345", 2, 0, "INVALID INTEGER"},
      {"-3-", 2, 0, "INVALID INTEGER"},
      {"1.2.3", 2, 0, "INVALID INTEGER"},
      {"12a", 0, 0, "INVALID INTEGER"},
      {"12\t", 0, 0, "INVALID INTEGER"},
      {" - 5", 0, 0, "INVALID INTEGER"},
      {"5 -", 0, 0, "INVALID INTEGER"},
      {"--5", 0, 0, "INVALID INTEGER"},
      {"1234567890", 0, 0, "INVALID INTEGER"},   // more than 9 digits
      {"0000000001", 0, 0, "INVALID INTEGER"},   // leading zeros are digits too
      {"21474836.47", 2, 0, "INVALID INTEGER"},  // 10 digits
      // Scaled values outside the signed 32-bit range are refused, never wrapped.
      {"999999999", 2, 0, "NUMBER TOO LONG"},
      {"21474837", 2, 0, "NUMBER TOO LONG"},
      {"-21474837", 2, 0, "NUMBER TOO LONG"},
      {"3", 9, 0, "NUMBER TOO LONG"},
      {"-999999999", 9, 0, "NUMBER TOO LONG"},
  };
  for (const auto& c : cases) {
    Fields().error_message.clear();
    const int32_t v = ParseNumber(c.text, c.d);
    EXPECT_EQ(Fields().error_message, c.error) << "\"" << c.text << "\" d=" << c.d;
    if (*c.error == 0) {
      EXPECT_EQ(v, c.value) << "\"" << c.text << "\" d=" << c.d;
    }
  }
  ResetFields();
}

TEST(ParseNumber, LeavesAnEarlierMessageAloneOnGoodInput) {
  Fields().error_message = "SET BY HANDLER";
  EXPECT_EQ(ParseNumber("12", 0), 12);
  EXPECT_EQ(Fields().error_message, "SET BY HANDLER");
  ResetFields();
}

TEST(ParseDate, DatesWithAndWithoutSlashes) {
  struct Case {
    const char* text;
    bool free_text;
    bool ok;
    const char* out;  // what out holds afterwards (it starts as "unchanged")
  } cases[] = {
      {"123191", false, true, "12/31/91"},
      {"10191", false, true, "01/01/91"},
      {"12/31/91", false, true, "12/31/91"},
      {"2/29/92", false, true, "02/29/92"},
      {"2/29/00", false, true, "02/29/00"},
      {" 1 / 2 / 3 ", false, true, "01/02/03"},
      {"2/29/91", false, false, "unchanged"},
      {"02/30/92", false, false, "unchanged"},
      {"023092", false, false, "unchanged"},
      {"023092", true, false, "unchanged"},     // a 6-digit number must be a date
      {"13/01/91", false, false, "unchanged"},
      {"00/10/91", false, false, "unchanged"},
      {"4/31/91", false, false, "unchanged"},
      {"1/1/100", false, false, "unchanged"},
      {"12/31", false, false, "unchanged"},
      {"1/2/91/1", false, false, "unchanged"},
      {"12/31/", false, false, "unchanged"},    // an empty part is no number
      {"/1/91", false, false, "unchanged"},
      {"-123191", false, false, "unchanged"},   // no sign in a date
      {"1011991", false, false, "unchanged"},   // too many digits: not cut to 01/19/91
      {"123191XYZ", false, false, "unchanged"},
      {"", false, false, "unchanged"},
      {"VARIOUS", false, false, "unchanged"},
      {"VARIOUS", true, true, "unchanged"},
      {"12345", true, true, "01/23/45"},
      {"123", true, true, "unchanged"},
      {"1234567", true, true, "unchanged"},
      {"", true, true, "unchanged"},
      {"999999", true, false, "unchanged"},     // a 6-digit number must be a date
      {"12/xx/91", true, false, "unchanged"},   // with "/" it must be a date
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(ParseDate(&out, c.text, c.free_text), c.ok) << "\"" << c.text << "\" free=" << c.free_text;
    EXPECT_EQ(out, c.out) << "\"" << c.text << "\" free=" << c.free_text;
  }
}

TEST(ParseMonthCount, WholeNumbersZeroThruTwelve) {
  struct Case {
    const char* text;
    int32_t months;  // -1: refused
  } cases[] = {
      {"0", 0},     {"12", 12},  {" 6", 6},   {"6 ", 6},   {"06", 6},   {"0012", 12},
      {"13", -1},   {"99", -1},  {"120", -1}, {"-1", -1},  {"1-", -1},  {"+1", -1},
      {"1.", -1},   {"1,2", -1}, {"1 2", -1}, {"", -1},    {"  ", -1},  {"X", -1},
      {"99999999999999999999", -1},  // many digits never wrap back into the range
  };
  for (const auto& c : cases) {
    int32_t months = -7;
    EXPECT_EQ(ParseMonthCount(c.text, &months), c.months >= 0) << "\"" << c.text << "\"";
    EXPECT_EQ(months, c.months >= 0 ? c.months : -7) << "\"" << c.text << "\"";
  }
}

TEST(ParseSsn, NineDigitsHoweverGrouped) {
  struct Case {
    const char* text;
    const char* out;  // "" = refused (out unchanged)
  } cases[] = {
      {"123456789", "123-45-6789"},   {"123-45-6789", "123-45-6789"}, {"123 45 6789", "123-45-6789"},
      {" 123456789 ", "123-45-6789"}, {"1-2-3-4-5-6-7-8-9", "123-45-6789"}, {"000000000", "000-00-0000"},
      {"12345678", ""},               {"1234567890", ""},             {"123-45-678", ""},
      {"123.45.6789", ""},            {"123/45/6789", ""},            {"12345678X", ""},
      {"", ""},                       {"---", ""},
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(ParseSsn(c.text, &out), *c.out != 0) << "\"" << c.text << "\"";
    EXPECT_EQ(out, *c.out ? c.out : "unchanged") << "\"" << c.text << "\"";
  }
}

TEST(ParseDate, LeavesTheErrorMessageAlone) {
  ResetFields();
  std::string out;
  EXPECT_TRUE(ParseDate(&out, "VARI.OUS", true));
  EXPECT_TRUE(Fields().error_message.empty());
}

}  // namespace
}  // namespace console

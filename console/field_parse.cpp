// Typed numbers, dates, month counts and social security numbers: ParseNumber scales an entry
// by the field's decimals and refuses malformed entries and values outside the signed 32-bit
// range; ParseDate turns "123191" or "12/31/91" into "12/31/91" and leaves free text alone
// where the field allows it; ParseMonthCount takes 0..12; ParseSsn takes nine digits however
// grouped and writes them as "123-45-6789".
#include <cstdint>
#include <string>
#include <string_view>

#include "console/fields.h"
#include "console/picture.h"

namespace console {

namespace {

enum class NumberStatus { kOk, kInvalid, kTooLong };

struct ScannedNumber {
  NumberStatus status = NumberStatus::kOk;
  int32_t value = 0;
  int digits = 0;
  bool negative = false;
};

// Reads a number with d decimals: leading blanks, an optional leading or trailing "-",
// digits with "," skipped and one ".", trailing blanks. The digits and the scaling are
// counted in 64 bits, so no entry wraps: a scaled value outside -2^31 .. 2^31 - 1 is kTooLong.
ScannedNumber ScanNumber(std::string_view text, int d) {
  ScannedNumber r;
  if (d < 0) d = 0;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool lead = false, trail = false, dot = false, bad = false;
  if (i < n && text[i] == '-') {
    lead = true;
    ++i;
  }
  int64_t v = 0;
  int decimals = 0;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (r.digits < 18) v = v * 10 + (c - '0');
      ++r.digits;
      if (dot) ++decimals;
    } else if (c == ',') {
      continue;
    } else if (c == '.') {
      if (dot) {
        bad = true;
        break;
      }
      dot = true;
    } else {
      break;
    }
  }
  if (!bad && i < n && text[i] == '-') {
    trail = true;
    ++i;
  }
  if (lead && trail) bad = true;
  while (i < n && text[i] == ' ') ++i;
  if (i < n || decimals > d || r.digits > 9) bad = true;
  r.negative = lead || trail;
  if (bad) {
    r.status = NumberStatus::kInvalid;
    return r;
  }
  const int64_t limit = r.negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  for (int k = decimals; k < d && v <= limit; ++k) v *= 10;
  if (v > limit) {
    r.status = NumberStatus::kTooLong;
    return r;
  }
  r.value = static_cast<int32_t>(r.negative ? -v : v);
  return r;
}

// A non-negative whole number of at least one digit, for the parts of a date.
bool ScanDatePart(std::string_view text, int32_t* out) {
  ScannedNumber r = ScanNumber(text, 0);
  if (r.status != NumberStatus::kOk || r.digits == 0 || r.negative) return false;
  *out = r.value;
  return true;
}

bool ValidDate(int32_t month, int32_t day, int32_t year) {
  static const char kMonthLengths[] = "303232332323";  // each minus 20: days of the month
  if (year < 0 || year > 99 || month < 1 || month > 12) return false;
  int days = kMonthLengths[month - 1] - 20;
  if (month == 2 && year % 4 == 0) ++days;
  return day >= 1 && day <= days;
}

}  // namespace

int32_t ParseNumber(std::string_view text, int d) {
  ScannedNumber r = ScanNumber(text, d);
  if (r.status == NumberStatus::kInvalid) {
    Fields().error_message = kMsgInvalidInteger;
    return 0;
  }
  if (r.status == NumberStatus::kTooLong) {
    Fields().error_message = kMsgNumberTooLong;
    return 0;
  }
  return r.value;
}

bool ParseDate(std::string* out, std::string_view text, bool free_text) {
  std::string t;
  for (char c : text) {
    if (c != ' ' && t.size() < 8) t.push_back(c);
  }
  int32_t month = 0, day = 0, year = 0;
  const size_t s1 = t.find('/');
  if (s1 == std::string::npos) {
    int32_t number = 0;
    if (!ScanDatePart(t, &number)) return free_text;
    if (free_text && (number < 10000 || number > 999999)) return true;
    if (number > 999999) return false;  // more digits than month, day and year
    month = number / 10000;
    day = number / 100 % 100;
    year = number % 100;
  } else {
    const size_t s2 = t.find('/', s1 + 1);
    if (s2 == std::string::npos) return false;
    const std::string_view v(t);
    if (!ScanDatePart(v.substr(0, s1), &month) || !ScanDatePart(v.substr(s1 + 1, s2 - s1 - 1), &day) ||
        !ScanDatePart(v.substr(s2 + 1), &year)) {
      return false;
    }
  }
  if (!ValidDate(month, day, year)) return false;
  *out = FormatPicture("00/00/00", (month * 100 + day) * 100 + year);
  return true;
}

bool ParseMonthCount(std::string_view text, int32_t* months) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int32_t v = 0;
  int digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v <= 12) v = v * 10 + (text[i] - '0');  // stops growing once too large
    ++digits;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() || digits == 0 || v > 12) return false;
  *months = v;
  return true;
}

bool ParseSsn(std::string_view text, std::string* out) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits.push_back(c);
    } else if (c != '-' && c != ' ') {
      return false;
    }
  }
  if (digits.size() != 9) return false;
  *out = digits.substr(0, 3) + "-" + digits.substr(3, 2) + "-" + digits.substr(5);
  return true;
}

}  // namespace console

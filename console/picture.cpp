// FormatPicture; see picture.h. The magnitude is taken as 64 bits, so the most negative
// value formats correctly instead of overflowing.
#include "console/picture.h"

namespace console {

std::string FormatPicture(std::string_view pic, int32_t value, bool* overflow) {
  std::string out(pic);
  const int n = static_cast<int>(pic.size());
  int64_t v = value < 0 ? -static_cast<int64_t>(value) : value;
  const bool negative = value < 0;
  bool digit_seen = false;
  int dollar_at = -1;
  bool paren = false;
  int sign_at = -1;   // where a floating sign waits to be placed
  char sign_ch = 0;
  for (int i = n - 1; i >= 0; --i) {
    char p = pic[static_cast<size_t>(i)];
    switch (p) {
      case '#':
        digit_seen = true;
        if (v != 0) { out[i] = static_cast<char>('0' + v % 10); v /= 10; } else out[i] = ' ';
        break;
      case '0':
        digit_seen = true;
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
        break;
      case ',':
        out[i] = v != 0 ? ',' : ' ';
        break;
      case '$':
        out[i] = ' ';
        dollar_at = i;
        break;
      case '-':
      case ')':
      case '>': {
        char c = p == '>' ? ')' : p;
        out[i] = ' ';
        if (negative) {
          if (!digit_seen) out[i] = c;
          else { sign_at = i; sign_ch = c; }
        }
        if (c == ')' && negative) paren = true;
        break;
      }
      default:
        out[i] = p;
        break;
    }
  }
  if (sign_at >= 0) {
    // A floating sign moves right over blanks to stand just left of the digits.
    int j = sign_at;
    while (j + 1 < n && out[j + 1] == ' ') ++j;
    out[j] = sign_ch;
  }
  if (dollar_at >= 0) {
    int j = dollar_at;
    while (j + 1 < n && out[j + 1] == ' ') ++j;
    out[j] = '$';
  }
  if (paren) {
    int first = 0;
    while (first < n && out[first] == ' ') ++first;
    if (first > 0) out[first - 1] = '(';
  }
  if (overflow) *overflow = v != 0;
  return out;
}

}  // namespace console

// Arbitrary key streams fed to the field editor and the field movement on a small screen of
// fields of every type: nothing is written outside the areas (guard bytes around them),
// stored entries are what their fields allow, and stored numbers read back from their display.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"
#include "console/picture.h"
#include "console/video.h"
#include "platform/terminal.h"

namespace {

using namespace console;

struct Kind {
  int type, width;
  bool upper, required;
};
const Kind kKinds[] = {
    {1, 9, false, false},  {1, 4, false, false},  {10, 13, false, false}, {12, 9, false, false},
    {12, 5, false, false}, {11, 6, false, false}, {19, 12, false, false}, {1, 9, false, true},
    {0, 5, false, false},  {0, 12, true, false},  {0, 3, false, true},    {2, 8, false, false},
    {2, 8, false, true},   {3, 8, false, false},  {7, 1, false, false},   {8, 1, false, false},
    {9, 1, false, false},  {25, 4, false, false}, {0, 0, false, false},   {12, 0, false, false},
    {2, 6, false, false},  {3, 6, false, false},  {4, 2, false, false},   {4, 2, false, true},
    {5, 11, false, false}, {5, 12, false, true},  {5, 9, false, false},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

const int kKeys[] = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '.', ',', '/', ' ', 'X', 'x', 'Y',
    'y', 'N', 'n', 'T', 't', 'S', 's', 'V', 'Z', 'A', 'R', 'I', kKeyBackspace, kKeyDel,
    kKeyCtrlBackspace, kKeyHome, kKeyEnd, kKeyLeft, kKeyRight, kKeyCtrlLeft, kKeyCtrlRight, kKeyIns,
    kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc, kKeyTab, kKeyShiftTab, kKeyUp, kKeyDown, kKeyF7,
    kKeyF8, kKeyF9, kKeyF10, kKeyCtrlHome, kKeyCtrlEnd, kKeyCtrlPgUp, kKeyCtrlPgDn, kKeyF1,
    kKeyPgUp, 1, 31, 200, 0x7F, 'O', 'U',
};
constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];

constexpr int kFieldCount = 6;
constexpr int kSlots = 6;
constexpr int kTextSize = 65;  // field i holds bytes 1 + 13 i .. of the string area
constexpr int kGuard = 16;
constexpr uint8_t kGuardByte = 0xA5;
constexpr int32_t kGuardValue = 0x5A5A5A5A;
const int kFieldColumns[kFieldCount] = {5, 40, 5, 30, 55, 20};
const int kFieldRows[kFieldCount] = {4, 4, 7, 7, 7, 10};

int g_show = 1;
int HandlerFn(int code) {
  FieldState& f = Fields();
  if (code == 4 && !f.display_buffer.empty() && f.display_buffer.find('Z') != std::string::npos) {
    f.error_message = "REFUSED BY HANDLER";
  }
  return code == 7 ? g_show : 1;
}

void Fail(int line) {
  std::fprintf(stderr, "field_editor_fuzz: check at line %d failed\n", line);
  std::abort();
}
#define Check(ok) ((ok) ? (void)0 : Fail(__LINE__))

int Decimals(int type) { return type >= 11 && type <= 19 ? type - 10 : 0; }

// A stored date: "MM/DD/YY" in a field of 8 or more, "MMDDYY" in a narrower one, a real date.
bool ValidStoredDate(const std::string& s) {
  std::string out;
  if (s.size() < 8) {
    return s.size() >= 6 && s.find_first_not_of("0123456789") >= 6 && ParseDate(&out, s.substr(0, 6), false) &&
           s.find_first_not_of(' ', 6) == std::string::npos;
  }
  return ParseDate(&out, s, false) && out == s.substr(0, 8);
}

// A stored month count: right-aligned digits of 0..12.
bool ValidStoredMonths(const std::string& s) {
  int32_t months = -1;
  return s.back() != ' ' && ParseMonthCount(s, &months) && months <= 12;
}

// A stored social security number: "ddd-dd-dddd" (nine digits in a field narrower than 11).
bool ValidStoredSsn(const std::string& s) {
  const std::string pattern = s.size() >= 11 ? "ddd-dd-dddd" : "ddddddddd";
  if (s.size() < pattern.size() || s.find_first_not_of(' ', pattern.size()) != std::string::npos) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == 'd' ? !(s[i] >= '0' && s[i] <= '9') : s[i] != '-') return false;
  }
  return true;
}

// A stored number shown through its field's picture carries the same digits and sign, and
// reads back as the same number wherever it has no more digits than an entry may have.
void CheckNumberRoundTrip(int type) {
  FieldState& f = Fields();
  Check(!FormatField(true));
  const std::string shown = f.display_buffer;
  const int32_t stored = f.areas.numeric[f.cur.area];
  int64_t digits = 0;
  int count = 0;
  for (char c : shown) {
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      ++count;
    }
  }
  const bool negative = shown.find('-') != std::string::npos;
  Check((negative ? -digits : digits) == stored);
  if (count > 9) return;
  const std::string saved = f.error_message;
  f.error_message.clear();
  const int32_t back = ParseNumber(shown, Decimals(type));
  Check(f.error_message.empty());
  Check(back == stored);
  f.error_message = saved;
}

// The typed entry, read independently in 64 bits: digits times 10^(d - decimals typed), with
// the sign of a "-". An accepted entry is stored as exactly that, never wrapped.
void CheckStoredAsTyped(int type, int32_t stored) {
  const std::string& typed = Fields().edit_buffer;
  int64_t digits = 0;
  int decimals = 0;
  bool dot = false;
  for (char c : typed) {
    if (c == '.') dot = true;
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (dot) ++decimals;
    }
  }
  for (int k = decimals; k < Decimals(type); ++k) digits *= 10;
  const bool negative = typed.find('-') != std::string::npos;
  Check((negative ? -digits : digits) == stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::HeadlessTerminal term;
  if (size < 8) return 0;
  ResetConsole();
  term.keys.clear();
  term.on_read = nullptr;
  AttachTerminal(&term);
  ResetFields();

  // The screen: six fields of kinds chosen by the first six bytes; their classes, one
  // special field and the field offset from the next two.
  std::vector<uint8_t> table(kFieldCount * kFieldDescSize);
  Kind kinds[kFieldCount];
  for (int i = 0; i < kFieldCount; ++i) {
    kinds[i] = kKinds[data[i] % kKindCount];
    FieldDesc d;
    d.column = kFieldColumns[i];
    d.row = kFieldRows[i];
    d.width = kinds[i].width;
    d.type = kinds[i].type;
    d.upper_case = kinds[i].upper;
    d.entry_required = kinds[i].required;
    d.entry_class = (data[6] >> (i % 4 * 2)) & 3;
    if (i == 0 && (data[6] & 0x80) == 0) d.entry_class = 1;
    // The last field lies beyond the areas (element 6, or bytes running past byte 65) when
    // it is wide enough; the others lie inside.
    d.area = IsNumericType(d.type) ? (i == kFieldCount - 1 ? kSlots : i) : 1 + 13 * i;
    d.special = i == 1 && (data[7] & 1) ? 3 : 0;
    Check(EncodeFieldDesc(d, &table[static_cast<size_t>(i) * kFieldDescSize]));
  }
  g_show = (data[7] >> 1) & 1;

  std::vector<int32_t> numbers(kGuard + kSlots + kGuard, kGuardValue);
  std::string text(kGuard + kTextSize + kGuard, static_cast<char>(kGuardByte));
  size_t at = 8;
  for (int i = 0; i < kSlots; ++i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= (at < size ? uint32_t{data[at++]} : 0u) << (8 * b);
    numbers[kGuard + i] = static_cast<int32_t>(v);
  }
  for (int i = 0; i < kTextSize; ++i) text[kGuard + i] = at < size && (data[7] & 4) ? static_cast<char>(data[at++]) : ' ';

  FieldState& f = Fields();
  f.table = table.data();
  f.field_count = f.last_field = kFieldCount;
  f.first_offset = (data[7] >> 3) & 1;
  f.handler = HandlerFn;
  f.areas = FieldAreas{numbers.data() + kGuard, kSlots, text.data() + kGuard, kTextSize};

  for (size_t i = at; i < size; ++i) term.keys.push_back(kKeys[data[i] % kKeyCount]);
  term.keys.push_back(kKeyEnter);
  for (int i = 0; i < 3; ++i) term.keys.push_back(kKeyEsc);
  // A stream that ends inside a message box or an edit is closed by ESC and ENTER.
  static int backstop = 0;
  backstop = 0;
  term.on_empty = [] {
    Check(++backstop < 1000);
    return static_cast<int>(backstop % 2 ? kKeyEsc : kKeyEnter);
  };

  const std::vector<int32_t> numbers_before = numbers;
  const std::string text_before = text;
  if (!FirstEntryField()) f.cursor_field = 1;
  int rounds = 0;
  while (!term.keys.empty()) {
    Check(++rounds < 100000);
    DecodeField(f.cursor_field);
    const int n = f.cursor_field - 1;
    const Kind k = kinds[n];
    const int32_t value_before = FieldInAreas() && IsNumericField() ? f.areas.numeric[f.cur.area] : 0;
    const std::string bytes_before = FieldInAreas() && !IsNumericField()
                                         ? std::string(f.areas.text + f.cur.area - 1, static_cast<size_t>(k.width))
                                         : std::string();
    const std::vector<int32_t> numbers_round = numbers;
    const std::string text_round = text;
    const int key = EditField(kFieldTerminators);
    // The guards around both areas are untouched.
    for (int i = 0; i < kGuard; ++i) {
      Check(numbers[i] == kGuardValue && numbers[kGuard + kSlots + i] == kGuardValue);
      Check(static_cast<uint8_t>(text[i]) == kGuardByte &&
            static_cast<uint8_t>(text[kGuard + kTextSize + i]) == kGuardByte);
    }
    DecodeField(f.cursor_field);
    if (FieldInAreas() && IsNumericField()) {
      const int32_t now = f.areas.numeric[f.cur.area];
      if (now != value_before) {
        Check(f.entered_length > 0 && now == f.new_value);
        CheckStoredAsTyped(k.type, now);
        CheckNumberRoundTrip(k.type);
      }
    } else if (FieldInAreas()) {
      const std::string now(f.areas.text + f.cur.area - 1, static_cast<size_t>(k.width));
      if (now != bytes_before) {
        Check(f.entered_length > 0);
        for (char c : now) Check(c >= 32 && c <= 126);
        const bool blank = now.find_first_not_of(' ') == std::string::npos;
        Check(!(k.required && blank));
        if (k.type == kTypeCheck) Check(now[0] == 'X' || now[0] == ' ');
        if (k.type == kTypeYesNo) Check(now[0] == 'Y' || now[0] == 'N' || now[0] == ' ');
        if (k.type == kTypeTaxpayerOrSpouse) Check(now[0] == 'T' || now[0] == 'S' || now[0] == ' ');
        if (k.type == kTypeDate) Check(blank || ValidStoredDate(now));
        if (k.type == kTypeDateOrText && now.find('/') != std::string::npos) Check(ValidStoredDate(now));
        if (k.type == kTypeMonths) Check(blank || ValidStoredMonths(now));
        if (k.type == kTypeSsn) Check(blank || ValidStoredSsn(now));
      }
    } else {
      // A field outside the areas stores nothing anywhere.
      Check(numbers == numbers_round && text == text_round);
    }
    MoveField(key);
    Check(f.cursor_field >= 1 && f.cursor_field <= kFieldCount);
  }
  // The field that lies outside the areas never stored anything: whatever changed, changed
  // inside the areas of the other fields.
  for (int i = 0; i < kSlots; ++i) {
    if (i >= kFieldCount - 1 || !IsNumericType(kinds[i].type)) Check(numbers[kGuard + i] == numbers_before[kGuard + i]);
  }

  // The number parser on the raw bytes: an accepted entry reads back from its display.
  const int d = data[0] % 10;
  std::string raw(reinterpret_cast<const char*>(data + 8), size - 8 < 24 ? size - 8 : 24);
  f.error_message.clear();
  const int32_t v = ParseNumber(raw, d);
  if (f.error_message.empty()) {
    bool overflow = true;
    const std::string shown = FormatPicture(NumberPicture(10 + d, 24), v, &overflow);
    Check(!overflow);
    Check(ParseNumber(shown, d) == v && f.error_message.empty());
  } else {
    Check(v == 0);
  }
  ResetFields();
  return 0;
}

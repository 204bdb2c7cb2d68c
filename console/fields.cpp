// The current-field variables and the field editor: making a field current, formatting and
// showing it, and editing one field with its type's checks before the entry is stored in the
// current areas. A field whose area lies outside those areas shows blanks and stores nothing.
#include "console/fields.h"

#include <algorithm>

#include "console/boxes.h"
#include "console/field_desc.h"
#include "console/field_help.h"
#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/picture.h"
#include "console/video.h"

namespace console {

namespace {

FieldState g_fields;

bool AllBlank(std::string_view s) {
  for (char c : s) {
    if (c != ' ') return false;
  }
  return true;
}

// Whether an entry would be stored as blanks: StoreEntry turns every byte outside 32..126 (a
// DEL shown from the stored text among them) into a blank.
bool StoredBlank(std::string_view s) {
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u > 32 && u <= 126) return false;
  }
  return true;
}

// The stored value of the current numeric field; 0 when it lies outside the numeric area.
int32_t StoredNumber() {
  const FieldState& f = g_fields;
  if (!IsNumericField() || !FieldInAreas()) return 0;
  return f.areas.numeric[f.cur.area];
}

int Decimals(int type) { return type >= 11 && type <= 19 ? type - 10 : 0; }

// The display buffer for a numeric value through the field's picture; returns overflow.
bool FormatNumber(int32_t value) {
  FieldState& f = g_fields;
  f.display_buffer = FormatPicture(NumberPicture(f.cur.type, f.cur.width), value, &f.overflow);
  return f.overflow;
}

// Whether the screen's handler hides the current special field (code 7 answered 0).
bool HandlerHidesField() {
  const FieldState& f = g_fields;
  return f.cur.special != 0 && f.handler && f.handler(kShowField) == 0;
}

void ShowDisplayBuffer(uint8_t attr) {
  FieldState& f = g_fields;
  WriteText(f.cur.column, f.cur.row, attr, f.display_buffer);
}

// A checked date "MM/DD/YY" as a field of width keeps it: whole when it fits, else without
// its slashes ("MMDDYY"), so that no date is cut to "MM/DD/".
std::string DateForWidth(const std::string& date, int width) {
  if (width >= static_cast<int>(date.size())) return date;
  std::string digits;
  for (char c : date) {
    if (c != '/') digits.push_back(c);
  }
  return digits;
}

// The checks of one entry by field type; the display buffer holds the entry, blank-padded,
// and is turned into what would be stored. Sets the error message on a refused entry.
void CheckEntry() {
  FieldState& f = g_fields;
  const int type = f.cur.type;
  std::string& shown = f.display_buffer;
  if (shown.empty()) shown = " ";  // a field of width 0 still has a first character to check
  const char first = shown[0];
  if (IsNumericField()) {
    f.new_value = ParseNumber(f.edit_buffer, Decimals(type));
    if (f.error_message.empty() && FormatNumber(f.new_value)) f.error_message = kMsgNumberTooLong;
  } else if (type == kTypeCheck) {
    if (first == 'X' || first == '1' || first == 'x') shown[0] = 'X';
    else if (first == ' ') shown[0] = ' ';
    else f.error_message = kMsgMustBeX;
  } else if (type == kTypeYesNo) {
    if (first == 'Y' || first == '1' || first == 'y') shown[0] = 'Y';
    else if (first == 'N' || first == '2' || first == 'n') shown[0] = 'N';
    else if (first == ' ') shown[0] = ' ';
    else f.error_message = kMsgMustBeYN;
  } else if (type == kTypeTaxpayerOrSpouse) {
    for (char& c : shown) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    if (first != 'T' && first != 'S' && first != 't' && first != 's' && first != ' ') {
      f.error_message = kMsgMustBeTS;
    }
  } else if (type == kTypeDate || type == kTypeDateOrText) {
    if (f.cur.required || !AllBlank(f.edit_buffer)) {
      std::string date;  // stays empty when free text is kept as typed
      if (!ParseDate(&date, f.edit_buffer, type == kTypeDateOrText)) f.error_message = kMsgInvalidDate;
      else if (!date.empty()) shown = DateForWidth(date, f.cur.width);
      // A field too narrow even for "MMDDYY" keeps no date rather than part of one.
      if (!date.empty() && static_cast<int>(shown.size()) > f.cur.width) f.error_message = kMsgInvalidDate;
      shown.resize(static_cast<size_t>(FieldDisplayLength()), ' ');
    }
  } else if (type == kTypeMonths) {
    int32_t months = 0;
    if (AllBlank(f.edit_buffer)) {
      shown.assign(shown.size(), ' ');
    } else if (!ParseMonthCount(f.edit_buffer, &months)) {
      f.error_message = kMsgMonthCount;
    } else {
      const std::string digits = std::to_string(months);
      shown = std::string(shown.size() > digits.size() ? shown.size() - digits.size() : 0, ' ') + digits;
    }
  } else if (type == kTypeSsn) {
    std::string ssn;
    if (AllBlank(f.edit_buffer)) {
      shown.assign(shown.size(), ' ');
    } else if (!ParseSsn(f.edit_buffer, &ssn) || f.cur.width < 9) {
      f.error_message = kMsgSsn;
    } else {
      // A field too narrow for the hyphens keeps the nine digits.
      if (f.cur.width < 11) ssn.erase(std::remove(ssn.begin(), ssn.end(), '-'), ssn.end());
      shown = ssn;
      shown.resize(static_cast<size_t>(FieldDisplayLength()), ' ');
    }
  }
  // A required field may not be emptied (dates are refused above as invalid instead).
  if (f.error_message.empty() && f.cur.required && StoredBlank(f.edit_buffer)) {
    f.error_message = kMsgEntryRequired;
  }
}

// Puts the checked entry into the current areas: the new value for numbers, the display
// buffer for the others with anything outside 32..126 turned to a blank.
void StoreEntry() {
  FieldState& f = g_fields;
  if (!FieldInAreas()) return;
  if (IsNumericField()) {
    f.areas.numeric[f.cur.area] = f.new_value;
    return;
  }
  char* out = f.areas.text + (f.cur.area - 1);
  for (int i = 0; i < f.cur.width; ++i) {
    char c = i < static_cast<int>(f.display_buffer.size()) ? f.display_buffer[static_cast<size_t>(i)] : ' ';
    const unsigned char u = static_cast<unsigned char>(c);
    out[i] = u >= 32 && u <= 126 ? c : ' ';
  }
}

}  // namespace

// Field terminators in the order of the screen loop and the set-up screens.
const int kFieldTerminators[] = {
    kKeyF1,  kKeyF2,  kKeyF3,       kKeyF4,  kKeyF5,  kKeyPgUp,     kKeyF6,      kKeyPgDn,
    kKeyF7,  kKeyUp,  kKeyF8,       kKeyDown, kKeyEnter, kKeyF9,    kKeyShiftTab, kKeyF10,
    kKeyTab, kKeyCtrlHome, kKeyCtrlPgUp, kKeyCtrlEnd, kKeyCtrlPgDn, kKeyEsc, 0};

FieldState& Fields() { return g_fields; }

namespace {
bool (*g_explain)() = nullptr;
}  // namespace
void SetExplainHandler(bool (*explain)()) { g_explain = explain; }

void ResetFields() { g_fields = FieldState{}; }

bool DecodeField(int n) {
  FieldState& f = g_fields;
  f.cur = CurrentField{};
  f.cur.number = n;
  if (!f.table || n < 1 || n > f.field_count) return false;
  uint8_t* desc = f.table + kFieldDescSize * static_cast<size_t>(n - 1);
  f.cur.entry_class = MaskEntryClass(desc);
  const FieldDesc d = DecodeFieldDesc(desc);
  f.cur.column = d.column;
  f.cur.row = d.row;
  f.cur.special = d.special;
  f.cur.width = d.width;
  f.cur.area = d.area;
  f.cur.type = d.type;
  f.cur.upper = TakesUpperCase(d);
  f.cur.required = d.entry_required;
  return f.cur.required;
}

bool IsNumericField() { return IsNumericType(g_fields.cur.type); }

bool FieldInAreas() {
  const FieldState& f = g_fields;
  const CurrentField& c = f.cur;
  if (IsNumericField()) return f.areas.numeric && c.area >= 0 && c.area < f.areas.numeric_slots;
  return f.areas.text && c.area >= 1 && c.width >= 0 && c.area - 1 + c.width <= f.areas.text_size;
}

int FieldDisplayLength() {
  const CurrentField& c = g_fields.cur;
  return IsNumericField() ? c.width + 1 : c.width;
}

std::string NumberPicture(int type, int width) {
  // Whole numbers: the last 12 characters are "###,###,##0-"; the leading "#," lets a field
  // of width 13 or more show every 32-bit value.
  std::string pic = "#,###,###,##0-";
  const int d = Decimals(type);
  if (d > 0) pic = "###,###,###." + std::string(static_cast<size_t>(d), '0') + "-";
  const size_t n = static_cast<size_t>(width < 0 ? 1 : width + 1);
  // Wider than the picture: the extra columns on the left stay blank.
  if (n > pic.size()) return std::string(n - pic.size(), ' ') + pic;
  pic = pic.substr(pic.size() - n);
  if (pic[0] == ',') pic[0] = '#';
  return pic;
}

bool FormatField(bool force) {
  FieldState& f = g_fields;
  const int len = FieldDisplayLength();
  f.overflow = false;
  if (IsNumericField()) {
    const int32_t v = StoredNumber();
    // A numeric field outside the areas shows nothing, even with force on.
    if ((v == 0 && !force) || !FieldInAreas()) f.display_buffer.assign(static_cast<size_t>(len), ' ');
    else f.overflow = FormatNumber(v);
    return f.overflow;
  }
  f.display_buffer.assign(static_cast<size_t>(len), ' ');
  if (FieldInAreas()) {
    const char* in = f.areas.text + (f.cur.area - 1);
    for (int i = 0; i < len; ++i) {
      const unsigned char u = static_cast<unsigned char>(in[i]);
      if (u >= 0x20 && u <= 0x7F) f.display_buffer[static_cast<size_t>(i)] = static_cast<char>(u);
    }
  }
  return false;
}

void DisplayField(int mode) {
  FieldState& f = g_fields;
  if (HandlerHidesField()) return;
  const uint8_t attr = Colour(f.cur.entry_class != 0 ? kColourEntryField : kColourDisplayField);
  FormatField(mode == 1);
  if (mode == 2 && AllBlank(f.display_buffer)) return;
  ShowDisplayBuffer(attr);
}

int EditField(const int* terminators) {
  FieldState& f = g_fields;
  for (;;) {
    DecodeField(f.cur.number);
    const int len = FieldDisplayLength();
    FormatField(false);
    f.edit_buffer = f.display_buffer;
    UseEntryFieldColour();
    const uint8_t attr = Con().text_colour;
    // Shift-F1 while the field is edited shows its help.
    bool (*const outer_help)() = Con().help_key;
    bool (*const outer_explain)() = Con().explain_key;
    Con().help_key = ShowCurrentFieldHelp;
    Con().explain_key = g_explain;
    InputLine(f.cur.column, f.cur.row, f.edit_buffer, len, terminators, f.cur.upper ? "npu" : "np");
    Con().help_key = outer_help;
    Con().explain_key = outer_explain;
    const int key = Con().last_key;
    if (key == kKeyEsc) f.edit_buffer.clear();
    f.entered_length = static_cast<int>(f.edit_buffer.size());
    if (f.entered_length == 0) {
      FormatField(true);
      ShowDisplayBuffer(attr);
      return key;
    }
    f.error_message.clear();
    f.display_buffer = f.edit_buffer;
    f.display_buffer.resize(static_cast<size_t>(len), ' ');
    CheckEntry();
    f.display_buffer.resize(static_cast<size_t>(len), ' ');
    if (f.cur.special != 0 && f.error_message.empty() && f.handler) f.handler(kCheckField);
    if (!f.error_message.empty()) {
      MessageBox(f.error_message);
      continue;
    }
    SetCursor(f.cur.column, f.cur.row);
    // An entry stored nowhere is not shown as if it had been kept.
    if (!FieldInAreas()) FormatField(true);
    if (!HandlerHidesField()) ShowDisplayBuffer(attr);
    StoreEntry();
    return key;
  }
}

}  // namespace console

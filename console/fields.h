// The data-entry fields of a screen: the current-field variables, the areas of the current
// screen instance that the fields show, and the field editor (edit, validate, format,
// display, move between fields), with the number and date parsers behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/handler.h"

namespace console {

// The numeric and string areas the fields address: numeric fields by element index, the
// others by byte position from 1 in the string area (blank-padded, no terminator inside).
struct FieldAreas {
  int32_t* numeric = nullptr;
  int numeric_slots = 0;
  char* text = nullptr;
  int text_size = 0;  // bytes usable for fields (the terminating NUL not counted)
};

// The current field, as DecodeField leaves it.
struct CurrentField {
  int number = 0;  // from 1
  int column = 0, row = 0, width = 0, area = 0, type = 0, special = 0;
  int entry_class = 0;  // after masking
  bool upper = false, required = false;
};

struct FieldState {
  uint8_t* table = nullptr;  // the screen's field descriptors (6 bytes each)
  int field_count = 0;
  FieldAreas areas;
  CurrentField cur;
  int cursor_field = 1;
  int first_offset = 0;      // fields 1 .. first_offset are skipped by the movement
  int last_field = 0;
  int goal_column = 0;
  int no_recalc_field = 0;
  int entered_length = 0;    // length of the last field entry, 0 = nothing changed
  std::string error_message; // empty = no error
  int32_t new_value = 0;
  std::string edit_buffer;
  std::string display_buffer;
  bool overflow = false;
  // The screen's handler, called with kCheckField and kShowField for special fields.
  Handler handler = nullptr;
};

FieldState& Fields();
void ResetFields();

// The field terminators of the screen loop and the set-up screens, zero-ended.
extern const int kFieldTerminators[];

// Makes field n (from 1) current; masks its entry class in the table; returns the
// entry-required flag.
bool DecodeField(int n);
bool IsNumericField();  // the current field

// Edits the current field (made current by the caller) and stores the result; returns the
// key that ended the edit.
int EditField(const int* terminators);
// What Alt-E does while a field is edited (the edit goes on after it): the shell's
// explanation of the screen's calculated amounts; false from it, or none, beeps.
void SetExplainHandler(bool (*explain)());
// Shows the current field: mode 1 shows a numeric zero as "0", modes 0 and 2 as blanks;
// mode 2 shows nothing when the formatted text is all blanks.
void DisplayField(int mode);
// Formats the current field into the display buffer; returns the overflow flag.
bool FormatField(bool force);

// A typed number with d decimals, scaled by 10^d; sets the error message on a bad entry.
int32_t ParseNumber(std::string_view text, int d);
// A typed date into "MM/DD/YY"; with free text allowed, texts that are not dates are stored
// as typed (out unchanged, result true).
bool ParseDate(std::string* out, std::string_view text, bool free_text);
// A typed count of months: one or more digits, blanks around them, at most 12.
bool ParseMonthCount(std::string_view text, int32_t* months);
// A typed social security number: nine digits, with hyphens and blanks anywhere between or
// around them; out gets "123-45-6789".
bool ParseSsn(std::string_view text, std::string* out);

// Moves the cursor field for a movement key; false when key is not one.
bool MoveField(int key);
// Puts the cursor field on the first entry field (from first_offset + 1); false if none.
bool FirstEntryField();

// The messages of the field editor's checks.
inline constexpr const char* kMsgNumberTooLong = "NUMBER TOO LONG";
inline constexpr const char* kMsgInvalidInteger = "INVALID INTEGER";
inline constexpr const char* kMsgMustBeX = "MUST BE \"X, \"1\", or BLANK";
inline constexpr const char* kMsgMustBeYN = "MUST BE \"Y\", \"N\", \"1\", \"2\" or BLANK";
inline constexpr const char* kMsgMustBeTS = "MUST BE \"T\" or \"S\"";
inline constexpr const char* kMsgInvalidDate = "INVALID DATE";
inline constexpr const char* kMsgMonthCount = "MUST BE A NUMBER OF MONTHS, 0 THRU 12";
inline constexpr const char* kMsgSsn = "MUST BE 9 DIGITS, AS 123-45-6789";
inline constexpr const char* kMsgEntryRequired = "ENTRY REQUIRED";

// Whether the current field lies wholly inside the current areas (a numeric element below
// numeric_slots; string bytes area .. area + width - 1 within 1 .. text_size). A field
// outside them is shown as blanks, and an entry in it is checked but stored nowhere.
bool FieldInAreas();
// Characters the current field takes on screen: its width, plus a sign column for numbers.
int FieldDisplayLength();
// The picture FormatField uses for a numeric field of the given type and width.
std::string NumberPicture(int type, int width);

}  // namespace console

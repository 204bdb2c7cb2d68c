// Movement between the entry fields of a screen: the next and previous entry field in table
// order, left and right along a row, up and down to the field nearest the goal column, first
// and last. Only fields first_offset + 1 .. last_field whose stored class is non-zero count.
#include <cstdlib>

#include "console/field_desc.h"
#include "console/fields.h"
#include "console/keyboard.h"

namespace console {

namespace {

// The last field that movement considers: the screen's last field, within the table.
int LastField() {
  const FieldState& f = Fields();
  return f.last_field < f.field_count ? f.last_field : f.field_count;
}

const uint8_t* Desc(int n) { return Fields().table + kFieldDescSize * static_cast<size_t>(n - 1); }

// The class read straight from the table, as the masking of DecodeField left it.
bool IsEntry(int n) {
  const FieldState& f = Fields();
  return f.table && n > f.first_offset && n >= 1 && n <= LastField() && (Desc(n)[4] & 3) != 0;
}

int Row(int n) { return DecodeFieldDesc(Desc(n)).row; }
int Column(int n) { return DecodeFieldDesc(Desc(n)).column; }

// Steps forward from field n, wrapping from the last field to first_offset + 1, through at
// most as many fields as the screen has; stops at the first entry field met. 0 when there is
// no entry field at all: the cursor then stays instead of landing on a field without entry.
int NextEntry(int n) {
  const int first = Fields().first_offset + 1, last = LastField();
  for (int steps = 0; steps < last; ++steps) {
    n = n + 1 > last ? first : n + 1;
    if (IsEntry(n)) return n;
  }
  return 0;
}

int PrevEntry(int n) {
  const int first = Fields().first_offset + 1, last = LastField();
  for (int steps = 0; steps < last; ++steps) {
    n = n - 1 < first ? last : n - 1;
    if (IsEntry(n)) return n;
  }
  return 0;
}

// The entry field on row r whose column is nearest the goal; 0 when the row has none.
// Ties go to the field that comes first in the table.
int NearestInRow(int r, int goal) {
  int best = 0, best_distance = 0;
  for (int n = 1; n <= LastField(); ++n) {
    if (!IsEntry(n) || Row(n) != r) continue;
    const int distance = std::abs(Column(n) - goal);
    if (best == 0 || distance < best_distance) {
      best = n;
      best_distance = distance;
    }
  }
  return best;
}

// The row of entry fields nearest to row r in the direction dir (-1 up, +1 down); when
// there is none that way, the farthest row the other way (wrapping). -1 when no entry field.
int NextRow(int r, int dir) {
  int near = -1, wrap = -1;
  for (int n = 1; n <= LastField(); ++n) {
    if (!IsEntry(n)) continue;
    const int row = Row(n);
    if ((row - r) * dir > 0 && (near < 0 || (row - near) * dir < 0)) near = row;
    if (wrap < 0 || (row - wrap) * dir < 0) wrap = row;
  }
  return near >= 0 ? near : wrap;
}

// Right (dir +1) or left (dir -1) of field cur on its row; else the leftmost field of the
// nearest following row (the rightmost of the nearest preceding row); 0 when neither.
int Sideways(int cur, int dir) {
  const int row = Row(cur), col = Column(cur);
  int best = 0;
  for (int n = 1; n <= LastField(); ++n) {
    if (!IsEntry(n) || Row(n) != row || (Column(n) - col) * dir <= 0) continue;
    if (best == 0 || (Column(n) - Column(best)) * dir < 0) best = n;
  }
  if (best != 0) return best;
  int best_row = -1;
  for (int n = 1; n <= LastField(); ++n) {
    if (!IsEntry(n) || (Row(n) - row) * dir <= 0) continue;
    const int r = Row(n);
    if (best == 0 || (r - best_row) * dir < 0 || (r == best_row && (Column(n) - Column(best)) * dir < 0)) {
      best = n;
      best_row = r;
    }
  }
  return best;
}

bool HasField(int n) { return Fields().table && n >= 1 && n <= Fields().field_count; }

}  // namespace

bool MoveField(int key) {
  FieldState& f = Fields();
  const int first = f.first_offset + 1, last = LastField();
  const bool any = f.table && first <= last;
  int to = 0;  // 0 = the cursor stays
  bool set_goal = true;
  switch (key) {
    case kKeyEnter:
      if (any) to = NextEntry(f.cursor_field);
      break;
    case kKeyTab:
    case kKeyF10:
    case kKeyShiftTab:
    case kKeyF9: {
      const int dir = key == kKeyTab || key == kKeyF10 ? 1 : -1;
      if (!any) break;
      int n = HasField(f.cursor_field) ? Sideways(f.cursor_field, dir) : 0;
      if (n == 0) n = dir > 0 ? NextEntry(last) : PrevEntry(first);
      to = n;
      break;
    }
    case kKeyUp:
    case kKeyF7:
    case kKeyDown:
    case kKeyF8: {
      set_goal = false;
      if (!any) break;
      const int dir = key == kKeyUp || key == kKeyF7 ? -1 : 1;
      const int from_row = HasField(f.cursor_field) ? Row(f.cursor_field) : 0;
      const int r = NextRow(from_row, dir);
      if (r < 0) break;  // no entry field: the cursor stays
      to = NearestInRow(r, f.goal_column);
      break;
    }
    case kKeyCtrlHome:
    case kKeyCtrlPgUp:
      if (any) to = NextEntry(last);
      break;
    case kKeyCtrlEnd:
    case kKeyCtrlPgDn:
      if (any) to = PrevEntry(first);
      break;
    default:
      return false;
  }
  if (to == 0) return true;
  f.cursor_field = to;
  if (set_goal) f.goal_column = Column(to);
  return true;
}

bool FirstEntryField() {
  FieldState& f = Fields();
  const int first = f.first_offset + 1, last = LastField();
  if (!f.table || first > last) return false;
  const int n = NextEntry(last);
  if (n == 0) return false;
  f.cursor_field = n;
  f.goal_column = Column(n);
  return true;
}

}  // namespace console

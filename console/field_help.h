// The help box of a data-entry field (Shift-F1, or Alt-H): what the field is and the form
// line it feeds, as the screen source gives them, and what to type and the limits, made from
// the field's descriptor with the field editor's own rules so that the two cannot disagree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/field_desc.h"

namespace console {

// The authored part of a field's help ("" where the source gives none).
struct FieldHelpText {
  std::string_view label;  // the screen's text beside the field
  std::string_view what;   // what the field is
  std::string_view line;   // the form line it feeds
  std::string_view check;  // a special field: the rule the screen's handler applies
};

// What the editor takes in a numeric field of this type and width: digits before the point
// (the picture's digit places, and no more than ParseNumber's nine digits with the decimals),
// the decimals, and the largest value as stored (times 10^decimals).
struct NumberLimits {
  int whole_digits = 0;
  int decimals = 0;
  int32_t largest = 0;
};
NumberLimits NumberLimitsOf(int type, int width);

// "What to type" and "limits" of a field, one sentence each, from its descriptor alone.
std::string EntryHowTo(const FieldDesc& d);
std::string EntryLimits(const FieldDesc& d);

// The help box's text lines for a field, wrapped to width columns; the frame carries the
// field's label as the box's title.
std::vector<std::string> FieldHelpLines(const FieldDesc& d, const FieldHelpText& text, int width);

// Where the box goes: inside rows 3..22 and columns 0..79, below the field's row when it fits
// there, else above it, else over the screen body (never over the key bar on row 23).
struct HelpBoxPlace {
  int left = 0, top = 0, right = 0, bottom = 0;
};
HelpBoxPlace PlaceFieldHelp(const FieldDesc& d, const std::vector<std::string>& lines);

// The widest line of a field help box.
inline constexpr int kFieldHelpWidth = 76;

// Shows the box, waits for any key, and puts back the cells, the cursor and the colour as
// they were.
void ShowFieldHelp(const FieldDesc& d, const FieldHelpText& text);

// The help of the current field, for the line editor's Shift-F1: the shell hands the
// function that finds the field's authored text (nullptr: the key beeps).
using FieldHelpSource = bool (*)(const uint8_t* table, int field, FieldHelpText* out);
void SetFieldHelpSource(FieldHelpSource source);
// Shows the help of the current field (Fields().cur); false when there is none to show.
bool ShowCurrentFieldHelp();

}  // namespace console

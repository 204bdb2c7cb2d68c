// The screen source format read by the screen compiler: one file per stored form, each
// screen a header line, a drawn 80-column layout and its field list (see docs/screens.md).
// Parsing checks everything that would make a wrong screen and names the line at fault.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace screenc {

inline constexpr int kScreenCount = 116;
inline constexpr int kLayoutRows = 23;        // rows 0..22 are drawn in a source
inline constexpr int kFirstFieldRow = 3;      // rows 1 and 2 belong to the painter
inline constexpr int kVersionLabelColumn = 71;  // "1991 s1.2" on row 0, columns 71..79
inline constexpr int kMaxTitle = 35;          // the menu shows at most 35 characters

// The buffer a screen's fields point into, with the sizes of its two areas.
struct BufferKind {
  const char* name;
  int numeric_slots;  // numeric area indexes 0 .. numeric_slots - 1
  int string_bytes;   // string area bytes 1 .. string_bytes
};
inline constexpr BufferKind kScreenBuffer{"screen", 130, 769};
inline constexpr BufferKind kPreparerBuffer{"preparer", 4, 176};

struct FieldSpec {
  std::string name;  // empty when the field has no area name
  // The name the return export keys the field by: the source name, or for a field without
  // one a name made from its label (FieldNameFromLabel). Unique within its screen.
  std::string export_name;
  std::string label;  // the screen's text that labels the field (FieldLabel), or its label line
  // The text of a `label` line of the field list, for a field whose place on the screen gives
  // no label of its own (a total in the column right of another line's field); "" for none.
  std::string label_line;
  int line = 0;      // source line of its list entry
  int column = 0;
  int row = 0;
  int width = 0;
  int type = 0;
  int area = 0;
  int entry_class = 1;
  bool upper_case = false;
  bool entry_required = false;
  int special = 0;
  // The authored help of the field (a `help` line of the field list; docs/screens.md): what
  // the field is, the form line it feeds, and for a special field the rule the screen's own
  // check applies. All empty when the source gives none.
  std::string help_what;
  std::string help_line;
  std::string help_check;
  int help_source_line = 0;  // the `help` line that gave it, 0 = none
};

struct ScreenSpec {
  std::string file;
  int line = 0;  // the header line
  int index = -1;
  std::string code;   // 1..5 characters
  char kind = ' ';
  char group = ' ';
  std::string id;     // 0..5 characters, blank-padded when packed
  std::string title;
  BufferKind buffer = kScreenBuffer;
  std::array<std::string, kLayoutRows> rows;  // the layout with field cells blanked
  std::vector<FieldSpec> fields;              // in field-number order
};

struct Diagnostic {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const;  // "file:line: error: message"
};

// Parses one source file's text, appending its screens. Checks each screen on its own
// (layout, fields, limits) and the file as a whole: one screen id per file, and one
// meaning per area name. Returns false with the first fault.
bool ParseScreenSource(std::string_view file, std::string_view text,
                       std::vector<ScreenSpec>& screens, Diagnostic& error);

// Checks the whole set: every table index 0..115 exactly once, codes unique, and no screen
// id spread over two files. Sorts screens by index.
bool CheckScreenSet(std::vector<ScreenSpec>& screens, Diagnostic& error);

// "1040a.scr" -> "1040a": the file's stem, which names its generated area header.
std::string SourceStem(std::string_view file);

// The text that labels field `index` of a parsed screen: the layout text between the field
// and the field before it on its row (or the row's start), without leader dots. A field with
// nothing of its own to its left (a column of a table) takes the label of its row and the
// column heading above it: "W-2 wages (Spouse)".
std::string FieldLabel(const ScreenSpec& s, size_t index);

// A lower_snake_case name made from a label: its words in lower case joined by "_", at most
// 32 characters, "line" put before a leading digit ("8a Taxable interest" -> "line8a_taxable_
// interest"). Empty when the label holds no letter or digit.
std::string FieldNameFromLabel(std::string_view label);

}  // namespace screenc

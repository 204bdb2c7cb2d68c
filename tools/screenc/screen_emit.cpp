// Packs parsed screens (text block, field table, menu line) and writes them out as C++:
// the screen data, the screen identities, the source layouts for the decoder test, and the
// area-name headers.
#include "tools/screenc/screen_emit.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

#include "console/field_desc.h"
#include "console/packed_text.h"

namespace screenc {

namespace {

// Cuts s to n characters or fills it up with blanks, so the result is exactly n long: with n = 6,
// "W2" becomes "W2" and four blanks. The fixed offsets in the text block and the menu line rest on
// this.
std::string Padded(const std::string& s, size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

// Only the quote, the backslash and the question mark are escaped. That is enough for the texts of
// a screen, because the parser refuses characters outside 32..126 in them.
std::string CString(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') r += '\\';
    if (c == '?') {
      r += "\\?";  // never a trigraph
      continue;
    }
    r += c;
  }
  return r + "\"";
}

// Starts a new indented line before every 16th byte and leaves a comma after the last one, which a
// braced initializer allows. An empty vector gives an empty string, so EmitData writes no array at
// all for a screen without fields.
std::string ByteList(const std::vector<uint8_t>& bytes) {
  std::string r;
  char buf[8];
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) r += "\n    ";
    // "0xFF," is five characters and a NUL, so it fits buf.
    std::snprintf(buf, sizeof buf, "0x%02X,", bytes[i]);
    r += buf;
  }
  return r;
}

std::string Banner(const std::string& from) {
  return "// Generated from " + from + " by tools/screenc; edit the source, not this file.\n";
}

// Used only in the remark behind each constant of an area header, so the wording does not affect
// the generated code. The parser's dec1..dec9 are types 11..19; dec2 is therefore 12 and shows as
// "cents", while the others come out of the default case.
const char* TypeName(int type) {
  switch (type) {
    case 0: return "text";
    case 1: return "amount";
    case 2: return "date";
    case 3: return "date or text";
    case 7: return "check";
    case 8: return "yes/no";
    case 9: return "taxpayer/spouse";
    case 10: return "number";
    case 12: return "cents";
    default: return console::IsNumericType(type) ? "decimal" : "text";
  }
}

}  // namespace

// Drops each underscore and raises the character after it: "row1_price" gives "kRow1Price". Digits
// have no upper case, so "line_2" and "line2" both give "kLine2"; EmitAreaHeader looks for such
// clashes.
std::string ConstantName(const std::string& field_name) {
  std::string r = "k";
  bool up = true;
  for (char c : field_name) {
    if (c == '_') {
      up = true;
      continue;
    }
    r += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    up = false;
  }
  return r;
}

// The layout is encoded before out is touched, but a field that fails later leaves out with the
// text block and the fields before it. Use out only when the result is true.
bool PackScreen(const ScreenSpec& s, PackedScreen& out, Diagnostic& error) {
  std::vector<std::string> rows(s.rows.begin(), s.rows.end());
  std::vector<uint8_t> packed;
  console::PackedEncodeError why;
  if (!console::EncodePackedText(rows, packed, why)) {
    error = {s.file, s.line, "layout row " + std::to_string(why.row) + ": " + why.message};
    return false;
  }
  out.text_block.clear();
  // The count has one byte. The parser refuses a screen of more than 255 fields, so the cast loses
  // nothing.
  out.text_block.push_back(static_cast<uint8_t>(s.fields.size()));
  for (char c : Padded(s.id, 6)) out.text_block.push_back(static_cast<uint8_t>(c));
  // One count byte, six id bytes and this NUL put the start of the packed text at offset 8 for
  // every screen, whatever the length of its id.
  out.text_block.push_back(0);
  out.text_block.insert(out.text_block.end(), packed.begin(), packed.end());

  out.fields.clear();
  // Descriptors go out in list order. The tables of names and help are written in the same order,
  // so one field number serves all three.
  for (const FieldSpec& f : s.fields) {
    console::FieldDesc d;
    d.column = f.column;
    d.row = f.row;
    d.special = f.special;
    d.width = f.width;
    d.area = f.area;
    d.entry_class = f.entry_class;
    d.upper_case = f.upper_case;
    d.type = f.type;
    d.entry_required = f.entry_required;
    uint8_t bytes[console::kFieldDescSize];
    // The encoder reports a value it cannot hold, and the error then names the line of the field,
    // not that of the screen.
    if (!console::EncodeFieldDesc(d, bytes)) {
      error = {s.file, f.line, "field does not fit its descriptor"};
      return false;
    }
    out.fields.insert(out.fields.end(), bytes, bytes + console::kFieldDescSize);
  }
  // A blank kind or group is stored as ' ', not left out, so the title starts at offset 7 in every
  // menu line: kind "S", group "A", code "W2" and title "Wages" give "SAW2   Wages". Making a
  // string of each character first keeps + from adding them as numbers.
  out.menu_line = std::string(1, s.kind) + std::string(1, s.group) + Padded(s.code, 5) + s.title;
  return true;
}

namespace {

// The table of field names (declared in screen_ids.h): per entry with fields, one
// {export name, label} pair per field in field order.
std::string EmitFieldNames(const std::vector<ScreenSpec>& screens) {
  std::string r = "// The fields of every entry by their export names, with their labels.\n\nnamespace {\n\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    const ScreenSpec& s = screens[i];
    // C++ has no arrays of length zero, so a screen without fields gets no array here and a
    // nullptr in the table below. Both loops must use the same test, or the table would name an
    // array that does not exist.
    if (s.fields.empty()) continue;
    // The position in the table, not the menu code, makes the array's name unique.
    r += "// " + std::to_string(i) + " " + s.code + "\nconst FieldName kNames" + std::to_string(i) + "[] = {\n";
    for (const FieldSpec& f : s.fields) r += "    {" + CString(f.export_name) + ", " + CString(f.label) + "},\n";
    r += "};\n";
  }
  // The pointer table has a slot for every screen, with or without fields, so it can be indexed
  // directly by the screen's table index.
  r += "\n}  // namespace\n\nconst FieldName* const kFieldNames[kScreenCount] = {\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    r += "    " + (screens[i].fields.empty() ? std::string("nullptr") : "kNames" + std::to_string(i)) + ",  // " +
         screens[i].code + "\n";
  }
  r += "};\n";
  return r;
}

// The table of authored field help (declared in screen_ids.h): per entry with fields, one
// {what, form line, check} per field in field order, "" where the source gives none.
std::string EmitFieldHelp(const std::vector<ScreenSpec>& screens) {
  // Built like EmitFieldNames: one array per screen with fields, then a pointer table with a slot
  // for every screen.
  std::string r = "// The authored help of every field.\n\nnamespace {\n\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    const ScreenSpec& s = screens[i];
    if (s.fields.empty()) continue;
    r += "// " + std::to_string(i) + " " + s.code + "\nconst FieldHelp kHelp" + std::to_string(i) + "[] = {\n";
    for (const FieldSpec& f : s.fields) {
      // The order of the three texts must be that of the members of struct FieldHelp, which
      // EmitIdentities writes; the initializer goes by position.
      r += "    {" + CString(f.help_what) + ", " + CString(f.help_line) + ", " + CString(f.help_check) + "},\n";
    }
    r += "};\n";
  }
  r += "\n}  // namespace\n\nconst FieldHelp* const kFieldHelp[kScreenCount] = {\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    r += "    " + (screens[i].fields.empty() ? std::string("nullptr") : "kHelp" + std::to_string(i)) + ",  // " +
         screens[i].code + "\n";
  }
  r += "};\n";
  return r;
}

// packed must run parallel to screens, with packed[i] made from screens[i]. The position i also
// becomes the table index, so screens must already be sorted and without gaps, as CheckScreenSet
// leaves them.
std::string EmitData(const std::vector<ScreenSpec>& screens,
                     const std::vector<PackedScreen>& packed) {
  std::string r = Banner("the screen sources in screens/");
  r += "// The packed text block, field table and menu line of every screen, in table order.\n";
  // screen_ids.h declares kFieldNames and kFieldHelp extern. A const at namespace scope is
  // otherwise private to its file, so without this include other files could not link to the two
  // tables.
  r += "#include \"screens/screens.h\"\n#include \"screens/screen_ids.h\"\n\nnamespace screens {\n\nnamespace {\n\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    const ScreenSpec& s = screens[i];
    const PackedScreen& p = packed[i];
    std::string n = std::to_string(i);
    r += "// " + std::to_string(i) + " " + s.code + ": " + s.title + " (" + s.file + ":" +
         std::to_string(s.line) + ")\n";
    r += "const uint8_t kText" + n + "[] = {" + ByteList(p.text_block) + "\n};\n";
    // Unlike the text and the menu line, the field table is written without const, so the program
    // can change it at run time.
    if (!p.fields.empty()) r += "uint8_t kFields" + n + "[] = {" + ByteList(p.fields) + "\n};\n";
    r += "const char kMenu" + n + "[] = " + CString(p.menu_line) + ";\n\n";
  }
  r += "}  // namespace\n\nconst CompiledScreen kScreens[kScreenCount] = {\n";
  for (size_t i = 0; i < screens.size(); ++i) {
    std::string n = std::to_string(i);
    // The arrays have no written length; sizeof works because table and arrays stand in the same
    // generated file.
    r += "    {kText" + n + ", sizeof kText" + n + ", " +
         (packed[i].fields.empty() ? std::string("nullptr") : "kFields" + n) + ", kMenu" + n +
         "},\n";
  }
  r += "};\n\n";
  r += EmitFieldNames(screens);
  r += "\n" + EmitFieldHelp(screens);
  r += "\n}  // namespace screens\n";
  return r;
}

// The rows come from the parser with the field cells already blanked. Every row is written, an
// empty one as "", so the position in the list is the row number.
std::string EmitExpect(const std::vector<ScreenSpec>& screens) {
  std::string r = Banner("the screen sources in screens/");
  r += "// Each screen's source layout (fields blank) and buffer limits, for the decoder test.\n";
  r += "#include \"screens/screens_expect.h\"\n\nnamespace screens::expect {\n\n";
  r += "const SourceScreen kSourceScreens[kScreenCount] = {\n";
  for (const ScreenSpec& s : screens) {
    r += "    {" + CString(s.file) + ", " + std::to_string(s.line) + ",\n     {";
    for (size_t row = 0; row < s.rows.size(); ++row) {
      r += (row ? ",\n      " : "") + CString(s.rows[row]);
    }
    r += "},\n     " + std::to_string(s.buffer.numeric_slots) + ", " +
         std::to_string(s.buffer.string_bytes) + "},\n";
  }
  r += "};\n\n}  // namespace screens::expect\n";
  return r;
}

// screens must hold at least one entry, all from source. Fails when the file name cannot become
// part of a namespace name or when two fields would make the same constant; out is assigned only
// on success.
bool EmitAreaHeader(const std::string& source, const std::vector<const ScreenSpec*>& screens,
                    GeneratedFile& out, Diagnostic& error) {
  std::string stem = SourceStem(source);
  // The stem goes into both the namespace and the header's file name. The "area_" before it allows
  // a leading digit: "2a.scr" gives area_2a.
  for (char c : stem) {
    if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) &&
        c != '_') {
      error = {source, 1, "a source file's name is lower case letters, digits and _ (.scr)"};
      return false;
    }
  }
  std::string codes;
  for (const ScreenSpec* s : screens) codes += (codes.empty() ? "" : ", ") + s->code;
  std::string r = Banner(source);
  // The first screen's id can speak for all of them, since the parser's CheckFile demands one id
  // per source file.
  const std::string& id = screens.front()->id;
  r += "// Area indexes of the named fields of " +
       (id.empty() ? std::string("the screens ") + codes + ", which store no form"
                   : "stored form \"" + id + "\" (screens " + codes + ")") +
       ":\n// numeric element indexes, and string byte positions from 1 with their widths.\n"
       "#pragma once\n\nnamespace screens::area_" + stem + " {\n\n";
  // done holds the field names already handled; constant_line holds each constant made so far with
  // the line that made it.
  std::set<std::string> done;
  std::map<std::string, int> constant_line;
  for (const ScreenSpec* s : screens) {
    for (const FieldSpec& f : s->fields) {
      // A field without a name gets no constant. A name that comes back on a later screen is
      // skipped, because CheckFile has made sure that it has the same area, and for a string the
      // same width.
      if (f.name.empty() || !done.insert(f.name).second) continue;
      std::string k = ConstantName(f.name);
      bool numeric = console::IsNumericType(f.type);
      // A string field makes two constants, and both can clash: "first" makes kFirst and
      // kFirstWidth, and a field "first_width" would make kFirstWidth again.
      std::vector<std::string> names = {k};
      if (!numeric) names.push_back(k + "Width");
      for (const std::string& n : names) {
        // emplace leaves an existing entry alone, so on a clash it->second is still the line of
        // the earlier field.
        auto [it, fresh] = constant_line.emplace(n, f.line);
        if (!fresh) {
          error = {source, f.line, "field " + f.name + " makes the constant " + n +
                                       ", which line " + std::to_string(it->second) +
                                       " already makes"};
          return false;
        }
      }
      r += "inline constexpr int " + k + " = " + std::to_string(f.area) + ";  // " +
           TypeName(f.type) + (numeric ? ", numeric element" : ", string bytes") + "\n";
      if (!numeric) r += "inline constexpr int " + k + "Width = " + std::to_string(f.width) + ";\n";
    }
  }
  r += "\n}  // namespace screens::area_" + stem + "\n";
  out = {"area_" + stem + ".h", r};
  return true;
}

// Most of this header is fixed text; the screens only fill the index constants and the identity
// table. The constants take their value from s.index, while the table goes by position, so the two
// agree only for a sorted set without gaps.
std::string EmitIdentities(const std::vector<ScreenSpec>& screens) {
  std::string r = Banner("the screen sources in screens/");
  r += "// The identity of every entry of the screen table: its index, named after its menu code,\n"
       "// and its menu code and screen id (5 characters blank-padded, then a blank for the\n"
       "// selector letter). Code names entries through these, never by number.\n"
       "#pragma once\n\n#include \"screens/screens.h\"\n\nnamespace screens {\n\n";
  for (const ScreenSpec& s : screens) {
    r += "inline constexpr int " + ScreenConstantName(s.code) + " = " + std::to_string(s.index) +
         ";  // " + s.title + " (" + s.file + ")\n";
  }
  r += "\nstruct ScreenIdentity {\n"
       "  const char* code;  // the menu code, 1 to 5 characters\n"
       "  const char* id;    // the screen id, 6 characters\n"
       "};\n\n"
       "inline constexpr ScreenIdentity kScreenIdentities[kScreenCount] = {\n";
  for (const ScreenSpec& s : screens) {
    // A screen that stores no form has an empty id, which comes out here as six blanks.
    r += "    {" + CString(s.code) + ", " + CString(Padded(s.id, 6)) + "},  // " +
         ScreenConstantName(s.code) + "\n";
  }
  // These structs and extern tables must stay in step with EmitFieldNames and EmitFieldHelp, which
  // write the definitions.
  r += "};\n\n"
       "// The screen id (6 characters, a blank in the sixth place) and the menu code of entry index.\n"
       "constexpr const char* IdOf(int index) { return kScreenIdentities[index].id; }\n"
       "constexpr const char* CodeOf(int index) { return kScreenIdentities[index].code; }\n"
       "\n"
       "// The fields of every entry, in field order (as many as byte 0 of its text block says), by\n"
       "// the names the return export keys them with, each with the screen's label of it; nullptr\n"
       "// for an entry without fields. Defined with the screen data.\n"
       "struct FieldName {\n"
       "  const char* name;   // lower_snake_case, unique within the screen\n"
       "  const char* label;  // the text beside the field, or its row's and its column's heading\n"
       "};\n"
       "extern const FieldName* const kFieldNames[kScreenCount];\n"
       "\n"
       "// The help the screen sources give each field, in field order as kFieldNames; \"\" where a\n"
       "// source gives none. The help box adds what the field editor accepts (console/field_help.h).\n"
       "struct FieldHelp {\n"
       "  const char* what;   // what the field is\n"
       "  const char* line;   // the form line it feeds\n"
       "  const char* check;  // a special field: the rule the screen's own check applies\n"
       "};\n"
       "extern const FieldHelp* const kFieldHelp[kScreenCount];\n"
       "\n}  // namespace screens\n";
  return r;
}

}  // namespace

// The code goes in as it stands, with its case kept. It must be letters and digits only to give a
// valid identifier, which EmitAll checks before using it.
std::string ScreenConstantName(const std::string& code) { return "kScreen" + code; }

// Everything is packed and every code checked before out is cleared, so those errors leave out as
// it was. A failing area header leaves out with the files made before it; use out only when the
// result is true.
bool EmitAll(const std::vector<ScreenSpec>& screens, const std::vector<std::string>& sources,
             std::vector<GeneratedFile>& out, Diagnostic& error) {
  std::vector<PackedScreen> packed(screens.size());
  for (size_t i = 0; i < screens.size(); ++i) {
    if (!PackScreen(screens[i], packed[i], error)) return false;
  }
  // The parser accepts any printable code without blanks, such as "A-1", but kScreenA-1 would not
  // be an identifier in the generated header.
  for (const ScreenSpec& s : screens) {
    for (char c : s.code) {
      if (!std::isalnum(static_cast<unsigned char>(c))) {
        error = {s.file, s.line, "code \"" + s.code + "\" must be letters and digits: it names the screen's index"};
        return false;
      }
    }
  }
  out.clear();
  out.push_back({"screens_data.cpp", EmitData(screens, packed)});
  out.push_back({"screen_ids.h", EmitIdentities(screens)});
  out.push_back({"screens_expect.cpp", EmitExpect(screens)});
  for (const std::string& source : sources) {
    std::vector<const ScreenSpec*> mine;
    for (const ScreenSpec& s : screens) {
      // The name must be the very text that was given to the parser as the file, directory
      // included, or the screen is not found.
      if (s.file == source) mine.push_back(&s);
    }
    // A source without screens gets no header; EmitAreaHeader reads the first element and needs
    // one.
    if (mine.empty()) continue;
    GeneratedFile header;
    if (!EmitAreaHeader(source, mine, header, error)) return false;
    out.push_back(header);
  }
  return true;
}

}  // namespace screenc

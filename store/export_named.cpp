// The named layout of a return: each stored instance as the fields of its screens, keyed by
// menu code, selector letter and field name, amounts as decimal text; what no field shows
// (the shared amounts, the calculation's status) under "unnamed" by screen id, as slots and
// text. Writing then reading gives back the instances byte for byte. See docs/export.md.
#include "store/export_named.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "console/field_desc.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/export_layouts.h"
#include "store/screen_records_format.h"

namespace store {

using json::Value;
using Kind = json::Value::Kind;

namespace {

// A slot or byte keeps its owner as one number: field 17 of page 2 is 2 * 1000 + 17 = 2017.
// Dividing gives the page back and the remainder gives the field, so a page must stay below 1000
// fields.
constexpr int kOwnerScale = 1000;  // page index * kOwnerScale + field index
constexpr int kNoOwner = -1;
// Text of "unnamed" is written in pieces parted by at least this many blanks.
constexpr int kBlanksBetweenPieces = 8;

// Group 'A' or a blank marks a screen kept once per return, whose six-character instance id ends
// in a blank. For the other groups the sixth character is the selector letter, and the file has
// one more level of objects, keyed by that letter.
bool TakesLetters(char group) { return group != 'A' && group != ' '; }

// Compiled screens that carry the same five-character id become the pages of one form, in table
// order. The first of them sets the form's group and sizes. Once all pages are gathered, a second
// pass gives each slot and byte its owner; FieldLines, UnnamedBody and the reader's checks all go
// by these owners.
std::vector<NamedForm> BuildForms() {
  std::vector<NamedForm> forms;
  for (int i = 0; i < screens::kScreenCount; ++i) {
    const screens::CompiledScreen& s = screens::kScreens[i];
    // The screen id and the field count are read from the text block further down, so a block
    // shorter than kPackedTextOffset is passed over before either is touched.
    if (!s.menu_line || s.text_block_size < screens::kPackedTextOffset) continue;
    const char kind = s.menu_line[0];
    if (kind != 'S' && kind != 'C') continue;  // the order blank is no part of a return
    std::string id(reinterpret_cast<const char*>(s.text_block) + screens::kTextBlockScreenId, 5);
    if (id.find_first_not_of(' ') == std::string::npos) continue;
    auto it = std::find_if(forms.begin(), forms.end(), [&](const NamedForm& f) { return f.id == id; });
    if (it == forms.end()) {
      NamedForm f;
      f.id = id;
      f.taxpayer = id + " " == sr::kTaxpayerScreenId;
      f.group = s.menu_line[1];
      f.slots = f.taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
      // The text area used here is one byte less than the size constant. NamedReader::Instance and
      // AppendNamedReturn make the same subtraction for ids without a form, and the three must
      // agree.
      f.chars = (f.taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
      f.slot_owner.assign(static_cast<size_t>(f.slots), kNoOwner);
      f.byte_owner.assign(static_cast<size_t>(f.chars), kNoOwner);
      forms.push_back(std::move(f));
      // push_back may move the vector's storage, so the iterator from the search is no longer
      // valid and is taken anew.
      it = forms.end() - 1;
    }
    const int count = s.text_block[screens::kTextBlockFieldCount];
    // The form is already in the list at this point, so a form may end up with no pages at all.
    // Its slots and bytes then have no owner and its data goes under "unnamed"; code that takes
    // the first page must test for this.
    if (count == 0 || !s.field_table || !screens::kFieldNames[i]) continue;
    NamedPage page;
    page.screen = i;
    page.code = screens::CodeOf(i);
    for (int n = 0; n < count; ++n) {
      console::FieldDesc d = console::DecodeFieldDesc(s.field_table + n * console::kFieldDescSize);
      NamedField f;
      f.name = screens::kFieldNames[i][n].name;
      f.label = screens::kFieldNames[i][n].label;
      f.type = d.type;
      f.numeric = console::IsNumericType(d.type);
      f.shown_only = (d.entry_class & 1) == 0;  // class 2 is an entry field only beyond this program's mask
      // A numeric field's area is a slot index from 0, but a text field's area counts from 1,
      // hence the subtraction below. The type carries the number of decimals: kTypeNumber + 2
      // means 2, so a slot holding 12345 is written as "123.45". Numeric types below kTypeNumber
      // get 0 decimals.
      if (f.numeric) {
        f.slot = d.area;
        f.decimals = d.type >= console::kTypeNumber ? d.type - console::kTypeNumber : 0;
      } else {
        f.offset = d.area - 1;
        f.width = d.width;
      }
      // The screen compiler keeps every field inside the screen buffer; the taxpayer record's
      // areas are smaller, so a field beyond them would show nothing that is stored.
      const bool inside = f.numeric ? f.slot < it->slots : f.offset >= 0 && f.offset + f.width <= it->chars;
      // Dropping a field moves the later ones up, so from here on a field's index is its place in
      // page.fields and not its place in the screen's field table. The owner numbers use the
      // former.
      if (inside) page.fields.push_back(std::move(f));
    }
    it->pages.push_back(std::move(page));
  }
  // Owners: each slot and byte belongs to the first field that shows it.
  for (NamedForm& form : forms) {
    for (size_t p = 0; p < form.pages.size(); ++p) {
      for (size_t n = 0; n < form.pages[p].fields.size(); ++n) {
        const NamedField& f = form.pages[p].fields[n];
        // Pages are walked in order, and fields in order within a page, so a field shown on two
        // pages is owned by the earlier page and written only there. FieldLines and NamedFieldList
        // compute the same number to compare with; a change of the formula must be made in all
        // three.
        const int owner = static_cast<int>(p) * kOwnerScale + static_cast<int>(n);
        if (f.numeric) {
          if (f.slot >= 0 && f.slot < form.slots && form.slot_owner[f.slot] == kNoOwner) form.slot_owner[f.slot] = owner;
        } else {
          for (int b = f.offset; b < f.offset + f.width && b < form.chars; ++b) {
            if (b >= 0 && form.byte_owner[b] == kNoOwner) form.byte_owner[b] = owner;
          }
        }
      }
    }
  }
  return forms;
}

// The owner must be a real one: callers test for kNoOwner first, as -1 would index outside the
// fields.
const NamedField& FieldOf(const NamedForm& form, int owner) {
  return form.pages[owner / kOwnerScale].fields[owner % kOwnerScale];
}
const std::string& PageOf(const NamedForm& form, int owner) { return form.pages[owner / kOwnerScale].code; }

// An instance with all its areas: the numeric slots and the text, blank-padded.
struct Areas {
  std::vector<int32_t> numeric;
  std::string text;
};

// An instance stores only some slots and a text that may be shorter than its area. Spreading both
// to full size lets the writers index by any slot or offset of the form without a length test.
// Slots outside the range are passed over and text beyond chars is cut.
Areas AreasOf(const ImportInstance& inst, int slots, int chars) {
  Areas a;
  a.numeric.assign(static_cast<size_t>(slots), 0);
  for (const auto& [slot, value] : inst.numeric) {
    if (slot >= 0 && slot < slots) a.numeric[slot] = value;
  }
  a.text = inst.text.substr(0, static_cast<size_t>(chars));
  a.text.resize(static_cast<size_t>(chars), ' ');
  return a;
}

// ---- writing ----

std::string Quoted(std::string_view s) {
  std::string out;
  json::AppendString(out, s);
  return out;
}

// The fields of page p that hold something, as "name": value lines at the indent given.
std::vector<std::string> FieldLines(const NamedForm& form, size_t p, const Areas& a) {
  std::vector<std::string> lines;
  const NamedPage& page = form.pages[p];
  for (size_t n = 0; n < page.fields.size(); ++n) {
    const NamedField& f = page.fields[n];
    const int owner = static_cast<int>(p) * kOwnerScale + static_cast<int>(n);
    std::string value;
    if (f.numeric) {
      // A zero amount is left out, as is a blank text below, because the reader starts each
      // instance from zeros and blanks: a field that is not in the file reads back as the same
      // value.
      if (f.slot >= form.slots || form.slot_owner[f.slot] != owner || a.numeric[f.slot] == 0) continue;
      value = Quoted(DecimalText(a.numeric[f.slot], f.decimals));
    } else {
      // The owner of the first byte decides: a text field that repeats one of an earlier page is
      // written on that page only.
      if (f.offset < 0 || f.offset >= form.chars || form.byte_owner[f.offset] != owner) continue;
      std::string text = exchange::Trimmed(a.text.substr(f.offset, static_cast<size_t>(f.width)));
      if (text.empty()) continue;
      value = Quoted(text);
    }
    lines.push_back(Quoted(f.name) + ": " + value);
  }
  return lines;
}

// What no field of the form shows: {"numeric": {...}, "text": {...}}, or "" when nothing.
std::string UnnamedBody(const NamedForm* form, const Areas& a) {
  // Without a form nothing has an owner, so every non-zero slot and all non-blank text are written
  // here. The empty result tells AppendNamedReturn to leave out the instance's key altogether.
  std::string numeric, text;
  for (size_t s = 0; s < a.numeric.size(); ++s) {
    if (a.numeric[s] == 0 || (form && form->slot_owner[s] != kNoOwner)) continue;
    numeric += (numeric.empty() ? "\"" : ", \"") + std::to_string(s) + "\": " + std::to_string(a.numeric[s]);
  }
  const int chars = static_cast<int>(a.text.size());
  for (int b = 0; b < chars;) {
    auto unowned = [&](int at) { return !form || form->byte_owner[at] == kNoOwner; };
    if (!unowned(b) || a.text[b] == ' ') {
      ++b;
      continue;
    }
    // A piece: from this byte to the last non-blank before a field or a long run of blanks.
    int end = b + 1, last = b;
    // With "AB" at offsets 10 and 11, last is 11. A character at 19, after 7 blanks, is still
    // reached since 19 - 11 = 8, and joins the piece. One at 20, after 8 blanks, is not, since 20
    // - 11 = 9 ends the loop, and it starts a piece of its own.
    while (end < chars && unowned(end) && end - last <= kBlanksBetweenPieces) {
      if (a.text[end] != ' ') last = end;
      ++end;
    }
    text += (text.empty() ? "\"" : ", \"") + std::to_string(b) + "\": " + Quoted(a.text.substr(b, last - b + 1));
    // Scanning resumes after the last non-blank rather than at end, so the piece carries no
    // trailing blanks; the blanks passed over are skipped again by the test at the top.
    b = last + 1;
  }
  if (numeric.empty() && text.empty()) return "";
  std::string out = "{";
  if (!numeric.empty()) out += "\"numeric\": {" + numeric + "}";
  if (!text.empty()) out += std::string(numeric.empty() ? "" : ", ") + "\"text\": {" + text + "}";
  return out + "}";
}

// One member of the return object: "key": { lines }, at the indent of the return's members.
void AppendBlock(std::vector<std::string>& members, const std::string& key, const std::vector<std::string>& lines,
                 const std::string& indent) {
  std::string m = indent + Quoted(key) + ": {\n";
  // Commas go only between the lines of this block. The comma after the block itself is added by
  // AppendNamedReturn, once it is known whether another member follows.
  for (size_t i = 0; i < lines.size(); ++i) m += indent + "  " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
  members.push_back(m + indent + "}");
}

// ---- reading ----

// A stored instance being put together from the pages and "unnamed" entries that give it.
constexpr int16_t kNothing = -1, kUnnamed = -2;
// All pages of a form and the "unnamed" entry of the same id fill one Assembly, in whatever order
// the file gives them.
struct Assembly {
  const NamedForm* form = nullptr;
  std::string where;  // "TPI", "W2 A", or the unnamed key: names the instance in faults
  // Starts as zeros and blanks, so the contents alone cannot tell a value given as 0 or blank from
  // one not given. slot_from and byte_from keep that difference, which the checks for conflicts
  // and overlaps rest on.
  Areas areas;
  // What gave each slot and byte: kNothing, kUnnamed, or an index into sources.
  std::vector<int16_t> slot_from, byte_from;
  std::vector<std::string> sources;  // "W2T, tp_ss_withheld": the page and field that gave it
};

// Puts one return together. Page and Unnamed are called for the return's members in file order and
// collect into parts_; Finish comes last, once, and turns the parts into instances. A fault is
// noted and reading goes on with the next entry, so one pass reports many faults.
class NamedReader {
 public:
  NamedReader(exchange::Reading& in, int32_t reference, const std::string& where)
      : in_(in), reference_(reference), where_(where) {}

  void Page(const std::string& code, const NamedForm& form, int page, const Value& v) {
    const std::string at = where_ + ", " + code;
    if (v.kind != Kind::kObject) {
      in_.faults.Add(at, std::string("must be an object, not ") + json::KindName(v.kind));
      return;
    }
    // For a screen kept once per return the value is the object of fields itself, and the instance
    // id is the form's id with a blank as its sixth character. Otherwise the value holds one
    // object of fields for each letter.
    if (!TakesLetters(form.group)) {
      Fields(form, page, form.id + " ", code, v);
      return;
    }
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const std::string& letter = v.keys[i];
      const bool single = letter.size() == 1 && letter[0] >= 'A' && letter[0] <= 'Z';
      // The letter is tested by itself first, because only a single character makes form.id +
      // letter the six-character id that InstanceFault expects.
      std::string fault = single ? exchange::InstanceFault(in_, form.id + letter, 0, reference_)
                                 : "the selector letter must be one letter A..Z";
      if (!fault.empty()) {
        in_.faults.Add(at + " \"" + letter + "\"", fault);
        continue;
      }
      if (Twice(v, i)) {
        in_.faults.Add(at + " " + letter, "given twice");
        continue;
      }
      if (v.items[i].kind != Kind::kObject) {
        in_.faults.Add(at + " " + letter, std::string("must be an object of fields, not ") + json::KindName(v.items[i].kind));
        continue;
      }
      Fields(form, page, form.id + letter, code + " " + letter, v.items[i]);
    }
  }

  void Unnamed(const Value& v) {
    const std::string at = where_ + ", unnamed";
    if (v.kind != Kind::kObject) {
      in_.faults.Add(at, std::string("must be an object, not ") + json::KindName(v.kind));
      return;
    }
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const std::string& key = v.keys[i];
      const std::string here = at + " \"" + key + "\"";
      // "W010 A": the screen id, then a blank and the selector letter when it has one.
      std::string id = key, letter = " ";
      // In "W2 A" the last but one character is a blank, which gives the id "W2" and the letter
      // "A". "TPI" has no blank there, so the whole key is the id and the letter stays blank.
      if (key.size() >= 3 && key[key.size() - 2] == ' ') {
        id = key.substr(0, key.size() - 2);
        letter = key.substr(key.size() - 1);
      }
      // With two blanks, as in "W2  A", the id is left as "W2 " and refused here for its blank.
      if (id.empty() || id.size() > 5 || id.find(' ') != std::string::npos) {
        in_.faults.Add(here, "must be a screen id of 1 to 5 characters, then a blank and the selector letter if any");
        continue;
      }
      std::string id6 = id;
      // Padding to five puts the letter in the sixth place, as the instance ids have it: "W2" and
      // "A" become "W2   A".
      id6.resize(5, ' ');
      id6 += letter;
      if (std::string fault = exchange::InstanceFault(in_, id6, 0, reference_); !fault.empty()) {
        in_.faults.Add(here, fault);
        continue;
      }
      if (Twice(v, i)) {
        in_.faults.Add(here, "given twice");
        continue;
      }
      const Value& body = v.items[i];
      if (body.kind != Kind::kObject) {
        in_.faults.Add(here, std::string("must be an object, not ") + json::KindName(body.kind));
        continue;
      }
      exchange::CheckMembers(in_, body, here, {"numeric", "text"});
      // The form is null for a screen id that no form has. Instance then sizes the areas from the
      // record constants, and the owner tests in UnnamedSlots and UnnamedText are skipped.
      Assembly& a = Instance(id6, NamedFormOfId(id6.substr(0, 5)), "unnamed \"" + key + "\"");
      if (const Value* num = body.Find("numeric")) UnnamedSlots(a, *num, here + ", numeric");
      if (const Value* text = body.Find("text")) UnnamedText(a, *text, here + ", text");
    }
  }

  // The instances put together, with the required fields of the taxpayer record checked.
  void Finish(ImportReturn& r) {
    auto tp = parts_.find(sr::kTaxpayerScreenId);
    if (tp == parts_.end()) {
      in_.faults.Add(where_ + ", TPI", "missing (every return needs its Taxpayer Information)");
    } else {
      CheckTaxpayer(tp->second, r);
    }
    // The map runs in order of the six-character id, so the instances of one form come out side by
    // side, which AppendNamedReturn needs when it writes them again.
    for (auto& [id6, a] : parts_) {
      ImportInstance inst;
      inst.screen_id = id6;
      bool has_data = false;
      for (size_t s = 0; s < a.areas.numeric.size(); ++s) {
        // Only non-zero slots are kept, in rising order. A field given as 0 in the file thus ends
        // up the same as one left out.
        if (a.areas.numeric[s] == 0) continue;
        inst.numeric.push_back({static_cast<int>(s), a.areas.numeric[s]});
        has_data = true;
      }
      // For an all-blank area the search gives npos, and npos + 1 wraps to 0, so the text becomes
      // empty.
      inst.text = a.areas.text.substr(0, a.areas.text.find_last_not_of(' ') + 1);  // no more room than it needs
      has_data = has_data || !inst.text.empty();
      if (!has_data) {
        in_.faults.Add(where_ + ", " + a.where, "holds no data (every field 0 or blank): it cannot be stored; leave it out");
      }
      if (id6 == sr::kTaxpayerScreenId) {
        r.taxpayer = std::move(inst);
      } else {
        r.instances.push_back(std::move(inst));
      }
    }
  }

 private:
  // Compares with earlier names only, so the first use stands and each later one gets the fault.
  // The JSON tree keeps repeated names, which is why they can be found here.
  static bool Twice(const Value& v, size_t i) {
    for (size_t j = 0; j < i; ++j) {
      if (v.keys[j] == v.keys[i]) return true;
    }
    return false;
  }

  // Finds the instance or creates it with its areas at full size, so later writes replace
  // characters in place and do not change the lengths. The reference stays good while other
  // instances are added, since a std::map does not move its elements.
  Assembly& Instance(const std::string& id6, const NamedForm* form, const std::string& where) {
    auto [it, fresh] = parts_.try_emplace(id6);
    Assembly& a = it->second;
    if (fresh) {
      const bool taxpayer = id6 == sr::kTaxpayerScreenId;
      const int slots = form ? form->slots : taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
      const int chars = form ? form->chars : (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
      a.form = form;
      a.where = where;
      a.areas.numeric.assign(static_cast<size_t>(slots), 0);
      a.areas.text.assign(static_cast<size_t>(chars), ' ');
      a.slot_from.assign(static_cast<size_t>(slots), kNothing);
      a.byte_from.assign(static_cast<size_t>(chars), kNothing);
    } else if (a.where.rfind("unnamed", 0) == 0 && where.rfind("unnamed", 0) != 0) {
      a.where = where;  // a page names the instance better
    }
    return a;
  }

  void Fields(const NamedForm& form, int page, const std::string& id6, const std::string& name, const Value& v) {
    // The instance is created before any field is looked at, so a page given as an empty object
    // still makes one; unless something else fills it, Finish reports that it holds no data.
    Assembly& a = Instance(id6, &form, name);
    const NamedPage& p = form.pages[page];
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const std::string at = where_ + ", " + name + ", " + v.keys[i];
      auto f = std::find_if(p.fields.begin(), p.fields.end(), [&](const NamedField& x) { return x.name == v.keys[i]; });
      if (f == p.fields.end()) {
        const std::string& k = v.keys[i];
        in_.faults.Add(at, k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z'
                               ? "the screen is kept once per return and takes no selector letter"
                               : "no field of that name on screen " + p.code + " (docs/export.md lists them)");
        continue;
      }
      if (Twice(v, i)) {
        in_.faults.Add(at, "given twice");
        continue;
      }
      // A field that two pages show is one field: given twice, it must be given alike.
      auto source = [&] {
        a.sources.push_back(name + ", " + f->name);
        return static_cast<int16_t>(a.sources.size() - 1);
      };
      if (f->numeric) {
        int32_t value = 0;
        if (!FieldAmount(*f, v.items[i], at, &value)) continue;
        // Only an index into sources is 0 or more, so the comparison is made just when another
        // field has given this slot. Equal values pass: two pages that both show a slot may both
        // give 500, but 500 and 600 are a fault that names the first source.
        const int16_t before = a.slot_from[f->slot];
        if (before >= 0 && a.areas.numeric[f->slot] != value) {
          in_.faults.Add(at, "differs from " + a.sources[before] + ", which is the same field");
          continue;
        }
        a.areas.numeric[f->slot] = value;
        a.slot_from[f->slot] = source();
      } else {
        std::string text;
        if (!FieldText(*f, v.items[i], at, &text)) continue;
        // Filled to the full width, so that the comparison covers the whole field and the
        // replacement leaves the text area at its length. FieldText has already refused longer
        // text, which resize would otherwise cut.
        text.resize(static_cast<size_t>(f->width), ' ');
        const int16_t before = a.byte_from[f->offset];
        if (before >= 0 && a.areas.text.compare(f->offset, f->width, text) != 0) {
          in_.faults.Add(at, "differs from " + a.sources[before] + ", which is the same field");
          continue;
        }
        a.areas.text.replace(f->offset, f->width, text);
        std::fill_n(a.byte_from.begin() + f->offset, f->width, source());
      }
    }
  }

  bool FieldAmount(const NamedField& f, const Value& v, const std::string& at, int32_t* value) {
    std::string why;
    if (v.kind == Kind::kString || (v.kind == Kind::kNumber && !v.integral)) {
      // The written text is parsed digit by digit, so no amount passes through floating point:
      // 12.5 for a field with 2 decimals is read from "12.5" and stored as 1250, the same as the
      // string "12.5".
      if (ParseDecimal(v.text, f.decimals, value, &why)) return true;  // a number's text as written
    } else if (v.kind == Kind::kNumber) {
      int64_t n = v.overflow ? INT64_MAX : v.number;
      for (int d = 0; d < f.decimals && n > INT32_MIN && n < INT32_MAX; ++d) n *= 10;
      if (!v.overflow && n >= INT32_MIN && n <= INT32_MAX) {
        *value = static_cast<int32_t>(n);
        return true;
      }
      why = "beyond the range of the field (" + DecimalText(INT32_MIN, f.decimals) + " thru " +
            DecimalText(INT32_MAX, f.decimals) + ")";
    } else {
      why = std::string("must be decimal text, not ") + json::KindName(v.kind);
    }
    in_.faults.Add(at, why);
    return false;
  }

  bool FieldText(const NamedField& f, const Value& v, const std::string& at, std::string* text) {
    if (v.kind != Kind::kString) {
      in_.faults.Add(at, std::string("must be a string, not ") + json::KindName(v.kind));
      return false;
    }
    if (v.text.size() > static_cast<size_t>(f.width)) {
      in_.faults.Add(at, std::to_string(v.text.size()) + " characters, longer than the field's " +
                             std::to_string(f.width));
      return false;
    }
    if (!exchange::CheckStorableText(in_, at, v.text)) return false;
    // The trimmed copy serves only the test of allowed letters below; what goes to the caller is
    // the text as given.
    const std::string t = exchange::Trimmed(v.text);
    const char* allowed = f.type == console::kTypeCheck               ? "X"
                          : f.type == console::kTypeYesNo             ? "YN"
                          : f.type == console::kTypeTaxpayerOrSpouse ? "TS"
                                                                      : nullptr;
    // strchr also finds the terminating NUL of the list, so a NUL character would pass for an
    // allowed letter. CheckStorableText has refused it by now, and must stay ahead of this test.
    if (allowed && !(t.empty() || (t.size() == 1 && std::strchr(allowed, t[0])))) {
      std::string list;
      // Each letter brings its own comma, so for "YN" the message reads: must be "Y", "N", or
      // blank.
      for (const char* c = allowed; *c; ++c) list += std::string("\"") + *c + "\", ";
      in_.faults.Add(at, "must be " + list + "or blank");
      return false;
    }
    *text = v.text;
    return true;
  }

  void UnnamedSlots(Assembly& a, const Value& v, const std::string& at) {
    if (v.kind != Kind::kObject) {
      in_.faults.Add(at, std::string("must be an object of slot index and value, not ") + json::KindName(v.kind));
      return;
    }
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const std::string here = at + " \"" + v.keys[i] + "\"";
      int slot = 0;
      // Index keeps the slot within the numeric area, so it must succeed before slot_owner is read
      // with it.
      if (!Index(v.keys[i], static_cast<int>(a.areas.numeric.size()), "slots", here, &slot)) continue;
      if (a.form && a.form->slot_owner[slot] != kNoOwner) {
        const int owner = a.form->slot_owner[slot];
        in_.faults.Add(here, "is the field " + FieldOf(*a.form, owner).name + " of screen " + PageOf(*a.form, owner) +
                                 ": give it there");
        continue;
      }
      // Comparing the names as written is enough here: Index refuses leading zeros, so "07" cannot
      // stand as a second spelling of "7".
      if (Twice(v, i)) {
        in_.faults.Add(here, "given twice");
        continue;
      }
      int64_t value = 0;
      if (!exchange::ReadInteger(in_, v.items[i], here, INT32_MIN, INT32_MAX, &value, "within the signed 32-bit range")) {
        continue;
      }
      a.areas.numeric[slot] = static_cast<int32_t>(value);
      a.slot_from[slot] = kUnnamed;
    }
  }

  void UnnamedText(Assembly& a, const Value& v, const std::string& at) {
    if (v.kind != Kind::kObject) {
      in_.faults.Add(at, std::string("must be an object of offset and text, not ") + json::KindName(v.kind));
      return;
    }
    const int chars = static_cast<int>(a.areas.text.size());
    for (size_t i = 0; i < v.keys.size(); ++i) {
      const std::string here = at + " \"" + v.keys[i] + "\"";
      int offset = 0;
      if (!Index(v.keys[i], chars, "characters", here, &offset)) continue;
      const Value& item = v.items[i];
      if (item.kind != Kind::kString) {
        in_.faults.Add(here, std::string("must be a string, not ") + json::KindName(item.kind));
        continue;
      }
      // The end is tested before the loop below, which reads byte_owner and byte_from for every
      // byte of the text.
      if (offset + static_cast<int>(item.text.size()) > chars) {
        in_.faults.Add(here, "runs past the " + std::to_string(chars) + "-character string area");
        continue;
      }
      if (!exchange::CheckStorableText(in_, here, item.text)) continue;
      bool clear = true;
      // The whole range is checked before anything is written, so a refused text leaves the area
      // as it was. Blanks in the text count as well. After "10": "ABC", which takes 10 to 12, an
      // entry "12": "D" is an overlap at offset 12; a repeated key with non-empty text is caught
      // the same way.
      for (int b = offset; b < offset + static_cast<int>(item.text.size()) && clear; ++b) {
        if (a.form && a.form->byte_owner[b] != kNoOwner) {
          const int owner = a.form->byte_owner[b];
          in_.faults.Add(here, "covers the field " + FieldOf(*a.form, owner).name + " of screen " +
                                   PageOf(*a.form, owner) + ": give it there");
          clear = false;
        } else if (a.byte_from[b] != kNothing) {
          in_.faults.Add(here, "overlaps another text of the instance at offset " + std::to_string(b));
          clear = false;
        }
      }
      if (!clear) continue;
      a.areas.text.replace(offset, item.text.size(), item.text);
      std::fill_n(a.byte_from.begin() + offset, item.text.size(), kUnnamed);
    }
  }

  // A slot index or text offset written as a decimal number without sign or leading zeros.
  bool Index(const std::string& k, int limit, const char* what, const std::string& here, int* out) {
    // Four digits at most keep atoi well within int. A longer number gets the fault for a badly
    // written index rather than the one for the range.
    bool digits = !k.empty() && k.size() <= 4 && (k.size() == 1 || k[0] != '0');
    for (char c : k) digits = digits && c >= '0' && c <= '9';
    if (!digits) {
      in_.faults.Add(here, "must be a whole number written without sign or leading zeros");
      return false;
    }
    *out = std::atoi(k.c_str());
    if (*out >= limit) {
      in_.faults.Add(here, "beyond the " + std::to_string(limit) + " " + what + " (0.." + std::to_string(limit - 1) + ")");
      return false;
    }
    return true;
  }

  // The Taxpayer Information screen refuses to be left without these; an import holds to the
  // same: the search key, the filing status, the name, the taxpayer's social security number
  // and label name, and on a joint return the spouse's two.
  void CheckTaxpayer(const Assembly& a, ImportReturn& r) {
    const NamedForm* form = a.form;
    if (!form || form->pages.empty()) return;
    const NamedPage& tpi = form->pages.front();
    // A name that the first page does not have, or has as a numeric field, gives "" and so counts
    // as missing. The names used below must therefore match the field names of that page, and a
    // rename there has to be followed here.
    auto text = [&](const char* name) -> std::string {
      for (const NamedField& f : tpi.fields) {
        if (f.name == name && !f.numeric) return exchange::Trimmed(a.areas.text.substr(f.offset, f.width));
      }
      return "";
    };
    auto require = [&](const char* name, const char* why) {
      if (text(name).empty()) in_.faults.Add(where_ + ", " + tpi.code + ", " + name, std::string("missing (") + why + ")");
    };
    const char* kScreen = "the Taxpayer Information screen requires it";
    const std::string key = text("search_key");
    if (key.empty()) {
      require("search_key", kScreen);
    } else {
      // The whole text area goes along because the key is compared with the record's own bytes 0
      // to 5; the padded key lands in the return.
      exchange::CheckSearchKey(in_, where_ + ", " + tpi.code + ", search_key", key, a.areas.text, &r.search_key);
    }
    const std::string status = text("filing_status");
    if (status.empty()) {
      require("filing_status", kScreen);
    } else if (status.size() != 1 || status[0] < '1' || status[0] > '5') {
      in_.faults.Add(where_ + ", " + tpi.code + ", filing_status", "must be 1 thru 5");
    }
    for (const char* name : {"names", "taxpayer_ssn", "taxpayer_label_name"}) require(name, kScreen);
    // Filing status "2" is the joint return here; for the other statuses the spouse's fields may
    // stay blank.
    if (status == "2") {
      for (const char* name : {"spouse_ssn", "spouse_label_name"}) require(name, "a joint return requires it");
    }
  }

  exchange::Reading& in_;
  int32_t reference_;
  // Held by reference: the string belongs to ReadNamedReturn, must outlive the reader, and must
  // have its final wording before the first fault is added.
  const std::string& where_;
  std::map<std::string, Assembly> parts_;  // by screen id: the storage keys' order
};

std::string TypeText(const NamedField& f) {
  switch (f.type) {
    case console::kTypeAmount: return "amount, dollars";
    case console::kTypeNumber: return "number";
    case console::kTypeCents: return "amount, dollars and cents";
    case console::kTypeDate: return "date MM/DD/YY";
    case console::kTypeDateOrText: return "date MM/DD/YY or text";
    case console::kTypeMonths: return "months 0 thru 12, right-aligned";
    case console::kTypeSsn: return "social security number 123-45-6789";
    case console::kTypeCheck: return "\"X\" or blank";
    case console::kTypeYesNo: return "\"Y\", \"N\" or blank";
    case console::kTypeTaxpayerOrSpouse: return "\"T\", \"S\" or blank";
    default: break;
  }
  if (f.numeric) return "number, " + std::to_string(f.decimals) + " decimals";
  return "text";
}

// A bare "|" would end the cell of the Markdown table, so "A|B" is written as "A\|B".
std::string TableCell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

// Built on the first call and constant from then on. This is what lets the lookups below hand out
// pointers into the vector, and lets an Assembly keep one while a return is read.
const std::vector<NamedForm>& NamedForms() {
  static const std::vector<NamedForm> forms = BuildForms();
  return forms;
}

// The ids are compared at their full five characters, so the caller passes a padded one: "W2"
// alone does not find the form "W2   ".
const NamedForm* NamedFormOfId(const std::string& id5) {
  for (const NamedForm& f : NamedForms()) {
    if (f.id == id5) return &f;
  }
  return nullptr;
}

// *page is set only when a form is found; on null it keeps what the caller put there.
const NamedForm* NamedFormOfCode(const std::string& code, int* page) {
  for (const NamedForm& f : NamedForms()) {
    for (size_t p = 0; p < f.pages.size(); ++p) {
      if (f.pages[p].code == code) {
        *page = static_cast<int>(p);
        return &f;
      }
    }
  }
  return nullptr;
}

// Leading zeros are added until one digit stands before the point: 5 with 2 decimals becomes "005"
// and then "0.05", and -5 gives "-0.05". The sign is taken off in 64 bits, since the lowest 32-bit
// value has no positive counterpart in 32.
std::string DecimalText(int32_t value, int decimals) {
  int64_t v = value;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (decimals > 0) {
    if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return (v < 0 ? "-" : "") + digits;
}

// The inverse of DecimalText: gathers the digits as one whole number and scales it to the field's
// decimals. At least one digit is needed before the point, and one after it if there is a point,
// so ".5", "5." and "-" are refused. *value is written only on success.
bool ParseDecimal(const std::string& text, int decimals, int32_t* value, std::string* why) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  int64_t v = 0;
  size_t whole = 0, fraction = 0;
  bool point = false, big = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') {
      // Clearing the counts makes the test after the loop fail, so a stray character, a second
      // point included, gets the same message as text without digits.
      whole = fraction = 0;
      break;
    }
    if (point) {
      // Digits past the field's decimals are accepted only if they are zeros, and are not added to
      // v: with 2 decimals "1.500" gives 150, while "1.505" is refused.
      if (++fraction > static_cast<size_t>(decimals)) {
        if (c != '0') {
          *why = decimals == 0 ? "must be a whole number" : "more than " + std::to_string(decimals) + " decimals";
          return false;
        }
        continue;
      }
    } else {
      ++whole;
    }
    v = v * 10 + (c - '0');
    // Once past 2 to the 40th, v is held there, far above the 32-bit range. A long run of digits
    // thus cannot overflow v in this loop, and ends in the range fault below.
    big = big || v > INT64_C(1) << 40;
    if (big) v = INT64_C(1) << 40;
  }
  if (whole == 0 || (point && fraction == 0)) {
    *why = "must be decimal text such as \"" + DecimalText(123450, decimals) + "\" (digits, a \"-\" before them if negative)";
    return false;
  }
  // Makes up the decimals not written: "12.5" with 2 decimals has v = 125 and one decimal, so one
  // more factor of 10 gives 1250. The min is needed because extra zeros can make fraction larger
  // than decimals.
  for (size_t d = std::min(fraction, static_cast<size_t>(decimals)); d < static_cast<size_t>(decimals); ++d) v *= 10;
  // The sign goes on before the range test, so the lowest value, one further from zero than the
  // highest, is accepted: "-21474836.48" with 2 decimals gives -2147483648.
  if (negative) v = -v;
  if (big || v < INT32_MIN || v > INT32_MAX) {
    *why = "beyond the range of the field (" + DecimalText(INT32_MIN, decimals) + " thru " +
           DecimalText(INT32_MAX, decimals) + ")";
    return false;
  }
  *value = static_cast<int32_t>(v);
  return true;
}

std::string NamedFieldList() {
  std::string out;
  for (const NamedForm& form : NamedForms()) {
    if (form.pages.empty()) continue;
    std::string codes;
    for (const NamedPage& p : form.pages) codes += (codes.empty() ? "" : ", ") + p.code;
    const std::string id = exchange::Trimmed(form.id);
    out += "### " + codes + " (screen id " + id + ")\n\n";
    out += form.taxpayer ? "The taxpayer record: one per return.\n\n"
           : !TakesLetters(form.group) ? "One per return.\n\n"
           : form.group == 'T'        ? "One for the taxpayer (letter T) and one for the spouse (S).\n\n"
                                      : "Several per return, each under its letter A..Z.\n\n";
    out += "| Screen | Field | Kind | Stored in | Label on the screen |\n|---|---|---|---|---|\n";
    for (size_t p = 0; p < form.pages.size(); ++p) {
      for (size_t n = 0; n < form.pages[p].fields.size(); ++n) {
        const NamedField& f = form.pages[p].fields[n];
        const int owner = static_cast<int>(p) * kOwnerScale + static_cast<int>(n);
        // The owner of the field's slot or first byte. When it is another field, this one repeats
        // it, and the row names the screen that the writer puts the value under.
        const int first = f.numeric ? form.slot_owner[f.slot] : form.byte_owner[f.offset];
        std::string stored = f.numeric      ? "slot " + std::to_string(f.slot)
                             : f.width == 1 ? "text " + std::to_string(f.offset)
                                            : "text " + std::to_string(f.offset) + ".." + std::to_string(f.offset + f.width - 1);
        if (first != owner) stored += ", as on " + PageOf(form, first);
        out += "| " + form.pages[p].code + " | `" + f.name + "` | " + TypeText(f) +
               (f.numeric || f.type != console::kTypeText ? "" : ", " + std::to_string(f.width)) +
               (f.shown_only ? "; shown only" : "") + " | " + stored + " | " + TableCell(f.label) + " |\n";
      }
    }
    out += "\n";
  }
  return out;
}

// Replaces what stands between the two markers and keeps the markers, so the list can be put in
// again later. If either marker is missing, or the end marker does not follow the start, the
// result is false and doc is unchanged.
bool PutFieldList(std::string& doc) {
  const size_t start = doc.find(kFieldListStart);
  const size_t end = start == std::string::npos ? start : doc.find(kFieldListEnd, start);
  if (end == std::string::npos) return false;
  const size_t from = start + std::strlen(kFieldListStart);
  doc.replace(from, end - from, "\n" + NamedFieldList());
  return true;
}

namespace exchange {

// Takes the instances one form at a time: each page of the form becomes a member under its menu
// code, and what no field shows is collected across all forms into one "unnamed" member at the
// end. No comma or line break follows the closing brace; separating returns is left to the caller.
void AppendNamedReturn(std::string& out, const ImportReturn& r) {
  const std::string indent = "    ";
  std::vector<std::string> members = {indent + "\"reference\": " + std::to_string(r.reference)};
  std::vector<const ImportInstance*> all;
  if (!r.taxpayer.screen_id.empty()) all.push_back(&r.taxpayer);
  for (const ImportInstance& inst : r.instances) all.push_back(&inst);
  std::vector<std::string> unnamed;
  for (size_t i = 0; i < all.size();) {
    // The instances of one form (its letters) are next to each other in storage-key order.
    const std::string id5 = all[i]->screen_id.substr(0, 5);
    // If instances of one form stood apart, each group would write the same menu code again, and
    // ReadNamedReturn refuses a member given twice.
    size_t end = i;
    while (end < all.size() && all[end]->screen_id.substr(0, 5) == id5) ++end;
    const NamedForm* form = NamedFormOfId(id5);
    std::vector<Areas> areas;
    for (size_t k = i; k < end; ++k) {
      const bool taxpayer = all[k]->screen_id == sr::kTaxpayerScreenId;
      const int slots = form ? form->slots : taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
      const int chars = form ? form->chars : (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
      areas.push_back(AreasOf(*all[k], slots, chars));
    }
    // Without a form no page is written, and the loop over UnnamedBody below puts out everything
    // the instance holds.
    for (size_t p = 0; form && p < form->pages.size(); ++p) {
      std::vector<std::string> lines;
      for (size_t k = i; k < end; ++k) {
        std::vector<std::string> fields = FieldLines(*form, p, areas[k - i]);
        const char letter = all[k]->screen_id[5];
        // A blank letter means a single instance, whose field lines form the block directly.
        // Otherwise each letter with data on this page gets an object of its own, and a letter
        // with none is left out of the page.
        if (letter == ' ') {
          lines = std::move(fields);
          continue;
        }
        if (fields.empty()) continue;
        std::string block = Quoted(std::string(1, letter)) + ": {\n";
        for (size_t n = 0; n < fields.size(); ++n) {
          block += indent + "    " + fields[n] + (n + 1 < fields.size() ? ",\n" : "\n");
        }
        lines.push_back(block + indent + "  }");
      }
      if (!lines.empty()) AppendBlock(members, form->pages[p].code, lines, indent);
    }
    for (size_t k = i; k < end; ++k) {
      std::string body = UnnamedBody(form, areas[k - i]);
      if (body.empty()) continue;
      std::string key = Trimmed(id5);
      if (all[k]->screen_id[5] != ' ') key += std::string(" ") + all[k]->screen_id[5];
      unnamed.push_back(Quoted(key) + ": " + body);
    }
    i = end;
  }
  if (!unnamed.empty()) AppendBlock(members, "unnamed", unnamed, indent);
  out += "  {\n";
  for (size_t i = 0; i < members.size(); ++i) out += members[i] + (i + 1 < members.size() ? ",\n" : "\n");
  out += "  }";
}

void ReadNamedReturn(Reading& in, const Value& v, size_t index, std::vector<ImportReturn>& out) {
  std::string where = "returns[" + std::to_string(index) + "] (line " + std::to_string(v.line) + ")";
  if (v.kind != Kind::kObject) {
    in.faults.Add(where, std::string("must be an object, not ") + json::KindName(v.kind));
    return;
  }
  ImportReturn r;
  // Comes before the reader is made because it rewords where to "return N", which later faults
  // then carry. Its result is not tested: after a bad reference the other members are still read,
  // so their faults are reported too.
  ReadReference(in, v, where, &r.reference);
  NamedReader reader(in, r.reference, where);
  for (size_t i = 0; i < v.keys.size(); ++i) {
    const std::string& key = v.keys[i];
    bool twice = false;
    for (size_t j = 0; j < i; ++j) twice = twice || v.keys[j] == key;
    if (twice) {
      in.faults.Add(where, "member \"" + key + "\" given twice");
      continue;
    }
    if (key == "reference") continue;
    if (key == "unnamed") {
      reader.Unnamed(v.items[i]);
      continue;
    }
    int page = 0;
    const NamedForm* form = NamedFormOfCode(key, &page);
    if (!form) {
      // These three names belong to the slot layout, so the message adds a hint that the file
      // mixes the two layouts.
      const bool slots = key == "search_key" || key == "taxpayer" || key == "instances";
      in.faults.Add(where, "\"" + key + "\" is not the menu code of a screen with fields" +
                               (slots ? std::string(" (it belongs to the slot layout; this file's layout is named)") : ""));
      continue;
    }
    reader.Page(key, *form, page, v.items[i]);
  }
  // Only after the last member, since the pages of one instance and its "unnamed" entry may stand
  // anywhere in the object. The return is added to out even when it had faults, so the caller has
  // to go by the fault count.
  reader.Finish(r);
  out.push_back(std::move(r));
}

}  // namespace exchange
}  // namespace store

// The explanation of a line (calc/explain.h): the calculation run without writing, the names
// of places from the compiled screens, and the rule texts with their values.
#include "calc/explain.h"

#include <cstring>
#include <set>

#include "calc/calc_state.h"
#include "calc/calculate.h"
#include "console/fields.h"
#include "screens/screen_ids.h"
#include "screens/screens.h"
#include "store/export_named.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

// A screen buffer's contents and state, to put back after the calculation.
struct BufCopy {
  store::ScreenBuf* buf = nullptr;
  std::vector<int32_t> numeric, numeric_saved;
  std::vector<char> text, text_saved;
  bool exists = false, changed = false, read = false;
  uint16_t nextp[store::kNextpEntries] = {};
  char key[16] = {};

  explicit BufCopy(store::ScreenBuf& b) : buf(&b) {
    numeric.assign(b.numeric, b.numeric + b.numeric_slots);
    text.assign(b.text, b.text + b.text_size);
    // The saved arrays are optional; for a buffer without them these vectors stay empty.
    if (b.numeric_saved) numeric_saved.assign(b.numeric_saved, b.numeric_saved + b.numeric_slots);
    if (b.text_saved) text_saved.assign(b.text_saved, b.text_saved + b.text_size);
    exists = b.exists;
    changed = b.changed;
    read = b.read;
    std::memcpy(nextp, b.Nextp, sizeof nextp);
    std::memcpy(key, b.key, sizeof key);
  }
  // Writes as many elements as were copied, so the buffer's arrays must still be at least that
  // long.
  void Restore() const {
    store::ScreenBuf& b = *buf;
    std::copy(numeric.begin(), numeric.end(), b.numeric);
    std::copy(text.begin(), text.end(), b.text);
    if (b.numeric_saved) std::copy(numeric_saved.begin(), numeric_saved.end(), b.numeric_saved);
    if (b.text_saved) std::copy(text_saved.begin(), text_saved.end(), b.text_saved);
    b.exists = exists;
    b.changed = changed;
    b.read = read;
    std::memcpy(b.Nextp, nextp, sizeof nextp);
    std::memcpy(b.key, key, sizeof key);
  }
};

std::string Trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

// Takes the menu line from offset kMenuTitle on; a screen without a menu line has an empty title.
std::string TitleOf(int screen) {
  const char* m = screens::kScreens[screen].menu_line;
  return m ? Trim(m + screens::kMenuTitle) : std::string();
}

// The step that makes the place, following a Summary entry to the slot it was copied from.
trail::Place Resolve(const trail::Trail& t, trail::Place p) {
  for (int guard = 0; guard < 8 && p.kind == trail::Place::kSummary; ++guard) {
    const trail::Step* s = t.Find(p);
    // Only a plain copy of one slot is passed over. A sum, or a copy with a rule text of its own,
    // remains the place to explain, so that its wording is not lost. As the source must be a slot,
    // the loop moves once at most.
    if (!s || s->op != trail::Op::kCopy || s->input_count != 1 || s->rule) break;
    const trail::Input& from = t.InputsOf(*s)[0];
    if (from.place.kind != trail::Place::kSlot) break;
    p = from.place;
  }
  return p;
}

// "the law's figure", "typed on AM", or why an amount has no step.
std::string HowWithoutStep(const trail::Place& p, const PlaceName& n, const char* label) {
  if (p.kind == trail::Place::kFigure) return label ? label : "a figure of the law";
  if (p.kind == trail::Place::kSummary) return "as stored: no form of this return sets it in this calculation";
  if (n.typed) {
    return "typed on " + n.code + (n.letter != ' ' ? std::string(" ") + n.letter : std::string());
  }
  return "as stored: the calculation did not set it";
}

}  // namespace

// Runs the whole calculation for its trail alone, then puts the saved state back. With a reference
// of 0 nothing runs and the result is false.
bool RecordTrail() {
  if (store::Nav().reference == 0) return false;
  // Everything the calculation touches in memory, put back afterwards.
  const BufCopy tp(store::TaxpayerBuf()), scr(store::ScreenBuffer()), second(store::SecondBuf()),
      third(store::ThirdBuf());
  // Remembers which buffer is current, by reference, so that UseRec can select it again after the
  // calculation.
  store::ScreenBuf& current = store::CurrentBuf();
  const store::Navigation nav = store::Nav();
  const console::FieldState fields = console::Fields();
  // Copied before dry_run and remark_sink are changed, so that putting it back undoes those two as
  // well.
  const CalcState state = Calc();
  const store::FilingStatus status = store::Status();
  const store::InstanceLookup lookup = store::Lookup();

  Calc().dry_run = true;
  Calc().remark_sink = nullptr;
  {
    // The block ends the recording as soon as the calculation returns, before the buffers are put
    // back.
    trail::Recording recording;
    CalculateReturn();
  }

  tp.Restore();
  scr.Restore();
  second.Restore();
  third.Restore();
  // Comes before the assignments below, so that the saved copies have the last word over any of
  // that state it may touch.
  store::UseRec(current);
  store::Nav() = nav;
  console::Fields() = fields;
  Calc() = state;
  store::Status() = status;
  store::Lookup() = lookup;
  return true;
}

// A Summary entry gets the fixed form text "shared amount", which RuleText compares literally, so
// change both together. A slot is looked up by the first five characters of its id; the sixth is
// the instance letter. A figure gets an empty name, since its label is kept in the step's input
// and not in the place.
PlaceName NameOf(const trail::Place& p) {
  PlaceName n;
  if (p.kind == trail::Place::kSummary) {
    n.form = "shared amount";
    n.line = SummaryName(p.slot);
    return n;
  }
  if (p.kind != trail::Place::kSlot) return n;
  const std::string id5(p.id, 5);
  n.letter = p.id[5];
  const store::NamedForm* f = store::NamedFormOfId(id5);
  if (!f) {
    n.form = Trim(id5);
    n.line = "slot " + std::to_string(p.slot);
    return n;
  }
  // slot_owner holds page * 1000 + field, both counted from 0: 2013 is field 13 of page 2. A slot
  // out of range is treated like one with a negative owner, and the form is then named by its
  // first page.
  const int owner = p.slot >= 0 && p.slot < static_cast<int>(f->slot_owner.size()) ? f->slot_owner[p.slot] : -1;
  if (owner < 0) {
    n.form = f->pages.empty() ? Trim(id5) : TitleOf(f->pages[0].screen);
    n.code = f->pages.empty() ? std::string() : f->pages[0].code;
    n.line = "slot " + std::to_string(p.slot) + " (shown on no screen)";
    return n;
  }
  const store::NamedPage& page = f->pages[static_cast<size_t>(owner / 1000)];
  const store::NamedField& field = page.fields[static_cast<size_t>(owner % 1000)];
  n.code = page.code;
  n.form = TitleOf(page.screen);
  n.line = field.label.empty() ? field.name : field.label;
  n.field = field.name;
  n.decimals = field.decimals;
  n.typed = !field.shown_only;
  return n;
}

// The last digits of the integer are its decimals: -1234567 with 2 decimals splits into 12345 and
// 67 and reads "-12,345.67"; with none it reads "-1,234,567".
std::string AmountText(int32_t value, int decimals) {
  const int64_t v = value;
  // Negated in 64 bits, because the smallest 32-bit value has no positive counterpart in 32.
  int64_t whole = v < 0 ? -v : v;
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const int64_t frac = whole % scale;
  whole /= scale;
  std::string digits = std::to_string(whole);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (decimals > 0) {
    std::string f = std::to_string(frac);
    // Puts back leading zeros: a fraction of 5 with 2 decimals must read .05, not .5.
    grouped += "." + std::string(static_cast<size_t>(decimals) - f.size(), '0') + f;
  }
  // The sign comes from the value, since whole is 0 for -50 with 2 decimals, which must still read
  // -0.50.
  return (v < 0 ? "-" : "") + grouped;
}

// Works in two passes: it takes the step's own rule text, or builds a pattern from the operation,
// and then replaces the tags by values. {=} is the result, {p} the rate, and {1} to {9} are the
// inputs.
std::string RuleText(const trail::Trail& t, const trail::Step& s) {
  const trail::Input* in = t.InputsOf(s);
  const int decimals = NameOf(s.target).decimals;
  std::string pattern;
  if (s.rule) {
    pattern = s.rule;
  } else {
    const char* join = " + ";
    switch (s.op) {
      case trail::Op::kCopy:
        pattern = "carried: {=}";
        // The source is resolved first, so that the text names the screen where the amount arose
        // and not the Summary entry in between. If that yields neither a code nor a shared amount,
        // the plain "carried" stays.
        if (s.input_count == 1 && in[0].place.kind != trail::Place::kFigure) {
          const PlaceName from = NameOf(Resolve(t, in[0].place));
          if (!from.code.empty()) {
            pattern = "carried from " + from.code + (from.letter != ' ' ? std::string(" ") + from.letter : "") + ": {=}";
          } else if (from.form == "shared amount") {
            pattern = "carried from " + from.line + ": {=}";
          }
        }
        break;
      case trail::Op::kDifference:
      case trail::Op::kDifferenceNonNeg: join = " - "; break;
      case trail::Op::kPerMille: pattern = "{p} of {1} = {=}"; break;
      case trail::Op::kMin: pattern = "the smallest of "; join = ", "; break;
      case trail::Op::kMax: pattern = "the largest of "; join = ", "; break;
      case trail::Op::kMulDiv: pattern = "{1} x {2} / {3} = {=}"; break;
      default: break;
    }
    // Operations whose pattern is already complete skip this. For the others the inputs are strung
    // together: a difference of two becomes "{1} - {2} = {=}", a minimum of two "the smallest of
    // {1}, {2}: {=}".
    if (pattern.empty() || s.op == trail::Op::kMin || s.op == trail::Op::kMax) {
      if (s.input_count == 0) {
        pattern += "nothing to add: {=}";
      } else if (s.input_count == 1 && s.op == trail::Op::kSum) {
        pattern = "{1}, nothing else to add";
      } else {
        // Stops at nine because a tag is read below as a single digit; "..." stands for the rest.
        for (uint32_t i = 0; i < s.input_count && i < 9; ++i) {
          if (i) pattern += join;
          pattern += "{" + std::to_string(i + 1) + "}";
        }
        if (s.input_count > 9) pattern += join + std::string("...");
        pattern += s.op == trail::Op::kMin || s.op == trail::Op::kMax ? ": {=}" : " = {=}";
        if (s.op == trail::Op::kDifferenceNonNeg) pattern += ", not below zero";
        if (s.op == trail::Op::kDollars) pattern += " (cents to whole dollars)";
      }
    }
  }
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i);
      if (close != std::string::npos) {
        const std::string tag = pattern.substr(i + 1, close - i - 1);
        if (tag == "=") {
          out += AmountText(s.value, decimals);
        } else if (tag == "p") {
          const int32_t p = s.param;
          // The rate is per mille and shown in per cent: 900 gives "90 %", 75 gives "7.5 %".
          out += std::to_string(p / 10) + (p % 10 ? "." + std::to_string(p % 10) : "") + " %";
        } else if (!tag.empty() && tag.size() == 1 && tag[0] >= '1' && tag[0] <= '9') {
          const uint32_t k = static_cast<uint32_t>(tag[0] - '1');
          if (k < s.input_count) {
            const trail::Input& x = in[k];
            // An input is written with the decimals of its own slot, which may differ from those
            // of the target used for {=}.
            out += AmountText(x.value, x.place.kind == trail::Place::kSlot ? NameOf(x.place).decimals : 0);
          } else {
            out += "0";
          }
        } else {
          // An unknown tag is copied with its braces, and an opening brace with no closing one is
          // copied as it stands.
          out += pattern.substr(i, close - i + 1);
        }
        // Goes on after the closing brace in the pattern, so the values put in are not themselves
        // searched for tags.
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

// Resolves first, so the place, name and value returned may be those of the slot behind a Summary
// entry. Without a step, the rule text says why and no inputs are listed.
Explanation Explain(const trail::Trail& t, const trail::Place& asked) {
  Explanation e;
  e.place = Resolve(t, asked);
  e.name = NameOf(e.place);
  const trail::Step* s = t.Find(e.place);
  if (!s) {
    e.rule = HowWithoutStep(e.place, e.name, nullptr);
    return e;
  }
  e.found = true;
  e.value = s->value;
  e.rule = RuleText(t, *s);
  const trail::Input* in = t.InputsOf(*s);
  for (uint32_t i = 0; i < s->input_count; ++i) {
    ExplainedInput x;
    x.place = in[i].place.kind == trail::Place::kFigure ? in[i].place : Resolve(t, in[i].place);
    // The value is the one recorded with the step, even where the place has been resolved to
    // another.
    x.value = in[i].value;
    if (x.place.kind == trail::Place::kFigure) {
      x.name.form = "figure";
      x.name.line = in[i].label ? in[i].label : "a figure of the law";
      x.how = "a figure of the law";
    } else {
      x.name = NameOf(x.place);
      const trail::Step* own = t.Find(x.place);
      // Tells Tree whether it can go down into this input; if not, how says where the amount comes
      // from.
      x.explainable = own != nullptr;
      x.how = own ? RuleText(t, *own) : HowWithoutStep(x.place, x.name, nullptr);
    }
    e.inputs.push_back(std::move(x));
  }
  return e;
}

namespace {

std::string Where(const PlaceName& n) {
  std::string s = n.code.empty() ? n.form : n.code;
  if (n.letter != ' ' && !n.code.empty()) s += std::string(" ") + n.letter;
  return s;
}

// Writes depth first. seen holds the keys of the places already written; meeting one again gives a
// single line marked "(above)" without rule or inputs, which also ends the recursion if places
// refer to each other in a circle.
void Tree(const trail::Trail& t, const trail::Place& p, int level, int depth, std::set<uint64_t>& seen,
          std::vector<std::string>& out) {
  const Explanation e = Explain(t, p);
  const std::string indent(static_cast<size_t>(level) * 2, ' ');
  const std::string head = Where(e.name) + " " + e.name.line;
  // Reached only for the place first asked for, as the loop below writes inputs without a step
  // itself.
  if (!e.found) {
    out.push_back(indent + head + ": " + e.rule);
    return;
  }
  const bool again = !seen.insert(e.place.Key()).second;
  out.push_back(indent + head + " = " + AmountText(e.value, e.name.decimals) + (again ? "  (above)" : ""));
  if (again) return;
  out.push_back(indent + "  rule: " + e.rule);
  // The test follows the amount and its rule, so a depth of 1 gives these two lines and no inputs,
  // and 0 gives the same.
  if (level + 1 >= depth) return;
  for (const ExplainedInput& x : e.inputs) {
    if (x.place.kind == trail::Place::kFigure) {
      out.push_back(indent + "  " + x.name.line + " = " + AmountText(x.value, 0));
    } else if (x.explainable) {
      Tree(t, x.place, level + 1, depth, seen, out);
    } else {
      out.push_back(indent + "  " + Where(x.name) + " " + x.name.line + " = " +
                    AmountText(x.value, x.name.decimals) + ": " + x.how);
    }
  }
}

}  // namespace

std::vector<std::string> ExplainTree(const trail::Trail& t, const trail::Place& p, int depth) {
  std::vector<std::string> out;
  // One set serves the whole tree, so a line explained in one branch is only referred to in the
  // others.
  std::set<uint64_t> seen;
  Tree(t, p, 0, depth, seen, out);
  return out;
}

// Reads the name from the left: XX.b.amount gives code XX, letter B and field amount. out is set
// only on success and why only on failure, so the caller must supply both.
bool PlaceOfName(const std::string& name, trail::Place* out, std::string* why) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot == 0) {
    *why = "\"" + name + "\" is not a line: write CODE.field or CODE.LETTER.field, as txutil export --named names them";
    return false;
  }
  const std::string code = name.substr(0, dot);
  std::string rest = name.substr(dot + 1);
  int page_index = 0;
  const store::NamedForm* f = store::NamedFormOfCode(code, &page_index);
  if (!f) {
    *why = "\"" + code + "\" is not the menu code of a screen with fields";
    return false;
  }
  char letter = ' ';
  const size_t dot2 = rest.find('.');
  // A second dot means that a letter stands in between, so a field name cannot itself contain a
  // dot.
  if (dot2 != std::string::npos) {
    const std::string l = rest.substr(0, dot2);
    if (l.size() != 1 || !((l[0] >= 'A' && l[0] <= 'Z') || (l[0] >= 'a' && l[0] <= 'z'))) {
      *why = "\"" + l + "\" is not an instance letter";
      return false;
    }
    // Clears the bit that sets ASCII lower case apart, so b and B name the same instance.
    letter = static_cast<char>(l[0] & ~0x20);
    rest = rest.substr(dot2 + 1);
  }
  const bool takes_letters = f->group != ' ' && f->group != 'A';
  if (takes_letters && letter == ' ') {
    *why = "screen " + code + " is kept once for each letter: write " + code + ".A." + rest + " (or another letter)";
    return false;
  }
  if (!takes_letters && letter != ' ') {
    *why = "screen " + code + " is kept once per return: write " + code + "." + rest;
    return false;
  }
  // Only the page with this code is searched, even if the form has others; a field of another page
  // needs that page's code.
  for (const store::NamedField& field : f->pages[static_cast<size_t>(page_index)].fields) {
    if (field.name != rest) continue;
    if (!field.numeric) {
      *why = code + "." + rest + " is a text field, not an amount";
      return false;
    }
    char id6[6];
    // The id is the form's five characters and then the letter, blank for a form kept once per
    // return; NameOf takes it apart in the same way.
    std::memcpy(id6, f->id.data(), 5);
    id6[5] = letter;
    *out = trail::SlotPlace(id6, field.slot);
    return true;
  }
  *why = "screen " + code + " has no field \"" + rest + "\"";
  return false;
}

}  // namespace calc

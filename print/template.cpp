// The template interpreter: the line step over the compiled codes, with the template's
// variables bound to the program's buffers and the print work areas. It trusts nothing of
// the template it reads: a field or run that passes the line's last column is cut there, a
// reference past its area reads as blanks or 0, and a read past the template's bytes is an
// invalid code.
#include "print/template.h"

#include <cstring>

#include "console/boxes.h"
#include "console/picture.h"
#include "print/lines.h"
#include "print/output.h"
#include "print/work_areas.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"

namespace print {

// The sizes the compiler checks fields against are those of the buffers bound below.
static_assert(tf::FindArea('a')->size == store::sr::kTaxpayerTextSize - 1);
static_assert(tf::FindArea('A')->size == store::sr::kTaxpayerSlots);
static_assert(tf::FindArea('f')->size == store::sr::kScreenTextSize - 1);
static_assert(tf::FindArea('F')->size == store::sr::kScreenSlots);
static_assert(tf::FindArea('d')->size == sizeof(store::PreparerRecord::text) - 1);
static_assert(tf::FindArea('D')->size == sizeof(store::PreparerRecord::numbers) / sizeof(int32_t));
static_assert(tf::FindArea('n')->size == kHeadingSize);
static_assert(tf::FindArea('w')->size == kWorkTextSize);
static_assert(tf::FindArea('W')->size == kWorkNumbers);

namespace {

constexpr int kLineChars = tf::kTemplateLineChars;

struct TemplateState {
  const PrintTemplate* tpl = nullptr;
  uint32_t pos = 0;
  std::string picture;
};
TemplateState g_tpl;

// What a letter names right now: a run of characters or of slots, and how many.
struct AreaView {
  const char* text = nullptr;
  const int32_t* numbers = nullptr;
  int size = 0;
};

AreaView TextOf(const store::ScreenBuf& b, int from) {
  int size = b.text ? b.text_size - 1 - from : 0;
  return {b.text ? b.text + from : nullptr, nullptr, size > 0 ? size : 0};
}

AreaView NumbersOf(const store::ScreenBuf& b, int from) {
  int size = b.numeric ? b.numeric_slots - from : 0;
  return {nullptr, b.numeric ? b.numeric + from : nullptr, size > 0 ? size : 0};
}

// The binding of every defined letter; false for a letter that names nothing.
bool Bind(char letter, AreaView& v) {
  switch (letter) {
    case 'a': v = TextOf(store::TaxpayerBuf(), 0); break;
    case 'A': v = NumbersOf(store::TaxpayerBuf(), 0); break;
    case 'b': v = TextOf(store::TaxpayerBuf(), tf::kSharedTextOffset); break;
    case 'B': v = NumbersOf(store::TaxpayerBuf(), tf::kSummarySlot); break;
    case 'd': v = {store::Preparer().text, nullptr, static_cast<int>(sizeof store::Preparer().text) - 1}; break;
    case 'D': v = {nullptr, store::Preparer().numbers, 4}; break;
    case 'f': v = TextOf(store::ScreenBuffer(), 0); break;
    case 'F': v = NumbersOf(store::ScreenBuffer(), 0); break;
    case 'g': v = TextOf(store::SecondBuf(), 0); break;
    case 'G': v = NumbersOf(store::SecondBuf(), 0); break;
    case 'h': v = TextOf(store::ThirdBuf(), 0); break;
    case 'H': v = NumbersOf(store::ThirdBuf(), 0); break;
    case 'n': v = {Work().heading, nullptr, kHeadingSize}; break;
    case 'w': v = {Work().text, nullptr, kWorkTextSize}; break;
    case 'W': v = {nullptr, Work().numbers, kWorkNumbers}; break;
    default: return false;
  }
  // Never more than the compiler allowed for, whatever the buffer holds.
  const tf::TemplateArea* a = tf::FindArea(letter);
  if (a && v.size > a->size) v.size = a->size;
  return true;
}

// A character of a text field in the line: bit 7 toggled (so data is marked, and a character
// already marked in the area, the proof fill ".", prints as form text). A control byte
// becomes a blank of the same mark, so typed control bytes never reach the printer or the
// terminal and trail away like blanks.
uint8_t TextFieldChar(uint8_t c) {
  uint8_t v = c ^ 0x80;
  uint8_t low = v & 0x7F;
  if (low < 32 || low == 127) v = static_cast<uint8_t>((v & 0x80) | ' ');
  return v;
}

// The line being built.
class LineBuilder {
 public:
  LineBuilder() { std::memset(chars_, ' ', sizeof chars_); }
  void Put(int col, uint8_t c) {
    if (col >= 0 && col < kLineChars) chars_[col] = c;
  }
  int column = 0;
  // The line without its trailing blanks (bit 7 ignored), ended at the column.
  std::string Finish() const {
    int end = column < kLineChars ? column : kLineChars;
    while (end > 0 && (chars_[end - 1] & 0x7F) == ' ') --end;
    return std::string(reinterpret_cast<const char*>(chars_), static_cast<size_t>(end));
  }

 private:
  uint8_t chars_[kLineChars];
};

class Reader {
 public:
  explicit Reader(const PrintTemplate& t) : t_(t) {}
  bool AtEnd() const { return g_tpl.pos >= t_.size; }
  uint8_t Peek() const { return AtEnd() ? tf::kEndOfTemplate : t_.bytes[g_tpl.pos]; }
  // The next byte; past the bytes, a NUL ends the line.
  uint8_t Next() { return AtEnd() ? tf::kEndOfLine : t_.bytes[g_tpl.pos++]; }
  // The number in the next operand byte of code c; a missing or unprintable one makes c
  // invalid.
  int Operand(uint8_t c) {
    uint8_t b = AtEnd() ? 0 : t_.bytes[g_tpl.pos];
    if (b < tf::kOperandBias || b == tf::kEndOfTemplate) console::FatalErrorf("Invalid Print Code: %d", c);
    ++g_tpl.pos;
    return b - tf::kOperandBias;
  }
  // count bytes that follow a text or picture code.
  std::string Take(uint8_t c, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
      if (AtEnd()) console::FatalErrorf("Invalid Print Code: %d", c);
      s += static_cast<char>(t_.bytes[g_tpl.pos++]);
    }
    return s;
  }

 private:
  const PrintTemplate& t_;
};

void TextField(Reader& r, LineBuilder& line, uint8_t letter, int& block) {
  int length = r.Operand(letter);
  int offset = r.Operand(letter) + tf::kBlockSize * block;
  block = 0;
  AreaView area;
  if (!Bind(static_cast<char>(letter), area)) console::FatalErrorf("Undefined String Variable: %c", letter);
  for (int i = 0; i < length; ++i) {
    int at = offset + i;
    if (area.text && at < area.size) line.Put(line.column + i, TextFieldChar(static_cast<uint8_t>(area.text[at])));
  }
  line.column += length;
}

void NumericField(Reader& r, LineBuilder& line, uint8_t letter, int& block, bool& print_zero) {
  int index = r.Operand(letter) + tf::kBlockSize * block;
  block = 0;
  AreaView area;
  if (!Bind(static_cast<char>(letter), area)) console::FatalErrorf("Undefined Numeric Variable: %c", letter);
  int32_t value = area.numbers && index < area.size ? area.numbers[index] : 0;
  std::string text = console::FormatPicture(g_tpl.picture, value);
  if (print_zero || value != 0) {
    for (size_t i = 0; i < text.size(); ++i) {
      line.Put(line.column + static_cast<int>(i), static_cast<uint8_t>(text[i]) | 0x80);
    }
  }
  line.column += static_cast<int>(text.size());
  print_zero = false;
}

}  // namespace

void StartSection(const PrintTemplate& t, int n) {
  if (n < 0 || n >= t.sections) console::FatalErrorf("Invalid Print Section: %d", n);
  uint32_t offset = 0;
  if (n > 0) {
    uint32_t entry = t.end + 1 + 2 * static_cast<uint32_t>(n - 1);
    if (entry + 1 >= t.size) console::FatalErrorf("Invalid Print Section: %d", n);
    const auto* table = reinterpret_cast<const uint8_t*>(t.bytes);
    offset = static_cast<uint32_t>(table[entry] | (table[entry + 1] << 8));
  }
  g_tpl.tpl = &t;
  g_tpl.pos = offset;
}

int BuildLine(std::string& out) {
  out.clear();
  if (!g_tpl.tpl) return -1;
  Reader r(*g_tpl.tpl);
  if (g_tpl.pos >= g_tpl.tpl->end || r.Peek() == tf::kEndOfTemplate) return -1;

  const bool proof = !Out().irs_form;
  LineBuilder line;
  int block = 0;
  bool print_zero = false;
  int result = 1;
  for (;;) {
    uint8_t c = r.Next();
    if (c == tf::kEndOfLine) break;
    if (tf::IsTextFieldCode(c)) {
      TextField(r, line, c, block);
    } else if (tf::IsNumericFieldCode(c)) {
      NumericField(r, line, c, block, print_zero);
    } else if (c == tf::kBlanks || c == tf::kStars || c == tf::kDots) {
      int count = r.Operand(c);
      if (proof) {
        for (int i = 0; i < count; ++i) line.Put(line.column + i, c);
      }
      line.column += count;
    } else if (c == tf::kText) {
      int count = r.Operand(c);
      std::string text = r.Take(c, count);
      if (proof) {
        for (int i = 0; i < count; ++i) line.Put(line.column + i, static_cast<uint8_t>(text[static_cast<size_t>(i)]));
      }
      line.column += count;
    } else if (c == tf::kPicture) {
      int count = r.Operand(c);
      g_tpl.picture = r.Take(c, count);
      size_t dash = g_tpl.picture.find('-');
      if (dash != std::string::npos) g_tpl.picture[dash] = '>';
    } else if (c == tf::kBlock) {
      block = r.Operand(c);
    } else if (c == tf::kPrintZero) {
      print_zero = true;
    } else if (c == tf::kSectionEnd) {
      result = 0;
    } else {
      console::FatalErrorf("Invalid Print Code: %d", c);
    }
  }
  out = line.Finish();
  return result;
}

int FormatLine() {
  if (Stopped()) {
    if (Out().destination != Destination::kScreen) OutCounted(kStoppedNotice);
    return 0;
  }
  std::string line;
  int result = BuildLine(line);
  if (result < 0) return 0;
  PutLine(line);
  return result;
}

const std::string& CurrentPicture() { return g_tpl.picture; }

void ResetTemplateState() { g_tpl = TemplateState{}; }

}  // namespace print

// The JSON reader and writer of the return export; see export_json.h. The nlohmann library
// reads the text through its SAX interface; the handler here builds the small trees, keeps
// the place of each value (an input iterator notes how far the library has read), enforces
// the limits, turns strings back into bytes, and words the library's faults in the terms the
// import has always used.
#include "store/export_json.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

namespace store::json {
namespace {

using nlohmann::json;

// An input iterator over the text that notes, in *read_to, how far the library has read.
class NotingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  NotingIterator(const char* at, const char** read_to) : at_(at), read_to_(read_to) {}
  reference operator*() const { return *at_; }
  NotingIterator& operator++() {
    *read_to_ = ++at_;
    return *this;
  }
  NotingIterator operator++(int) {
    NotingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const NotingIterator& o) const { return at_ == o.at_; }
  bool operator!=(const NotingIterator& o) const { return at_ != o.at_; }

 private:
  const char* at_;
  const char** read_to_;
};

// "line L, column C" of a byte offset of text, counting lines incrementally: offsets asked
// for never go backwards by more than a line's worth in practice, so each is found from the
// last one.
class Places {
 public:
  explicit Places(std::string_view text) : text_(text) {}
  int LineOf(size_t offset) {
    Move(offset);
    return line_;
  }
  std::string At(size_t offset) {
    Move(offset);
    return "line " + std::to_string(line_) + ", column " + std::to_string(offset - line_start_ + 1);
  }

 private:
  void Move(size_t offset) {
    if (offset > text_.size()) offset = text_.size();
    if (offset < scanned_) {
      scanned_ = 0;
      line_ = 1;
      line_start_ = 0;
    }
    for (; scanned_ < offset; ++scanned_) {
      if (text_[scanned_] == '\n') {
        ++line_;
        line_start_ = scanned_ + 1;
      }
    }
  }
  std::string_view text_;
  size_t scanned_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
};

// The library's description of a fault, in the words of the import. what is the library's
// message, token what it had read of the token at fault, at the offset of the fault.
std::string Explain(const std::string& what, const std::string& token, std::string_view text, size_t at) {
  auto has = [&](const char* s) { return what.find(s) != std::string::npos; };
  if (has("; expected end of input")) return "text after the end of the value";
  if (has("; last read: ")) {  // the lexer's fault inside a token
    if (has("missing closing quote")) return "the text ends inside a string";
    if (has("control character")) return "a control character inside a string (write it as \\u00XX)";
    if (has("must be followed by 4 hex digits")) return "\\u must be followed by 4 hexadecimal digits";
    if (has("surrogate")) return "\\u escape beyond 00FF: strings hold bytes, \\u00XX is the byte XX";
    if (has("forbidden character after backslash")) {
      return std::string("unknown escape \\") + (at < text.size() ? text[at] : ' ');
    }
    if (has("ill-formed UTF-8")) return "a byte above 127 inside a string (write it as \\u00XX)";
    if (has("expected digit after '-'")) return "a digit expected";
    if (has("expected digit after '.'")) return "a digit expected after the decimal point";
    if (has("exponent")) return "a digit expected in the exponent";
    if (has("invalid literal")) return "unexpected character";
  }
  // A number right after a number: the first was 0 or -0, which ends at the digit after it.
  if (has("unexpected number literal") && at > 0 && at <= text.size() && text[at - 1] >= '0' && text[at - 1] <= '9') {
    return "a number may not start with 0";
  }
  std::string thing = "a value";
  if (has("while parsing object key")) {
    thing = "a member name (a string)";
  } else if (has("while parsing object separator")) {
    thing = "':'";
  } else if (has("while parsing array") || has("while parsing object")) {
    thing = "','";
  }
  if (has("unexpected end of input")) {
    return "the text ends where " + (thing == "a value" || thing == "','" || thing == "':'" ? thing : "a member name") +
           " is expected";
  }
  if (thing == "a value") return "unexpected character";
  return thing + " expected";
}

// The SAX handler. In object mode the top level must be an object whose members are handed
// on one by one (and the streamed array element by element); otherwise one whole value is
// built into root.
class Builder {
 public:
  Builder(std::string_view text, const char** read_to, bool object_mode, std::string_view streamed,
          const MemberFn* member, const ElementFn* element, Value* root)
      : text_(text),
        places_(text),
        read_to_(read_to),
        object_mode_(object_mode),
        streamed_(streamed),
        member_(member),
        element_(element),
        root_(root) {}

  const std::string& error() const { return error_; }

  // ---- the library's SAX interface ----
  bool null() { return Done(Scalar(Value::Kind::kNull)); }
  bool boolean(bool b) {
    Value* v = Scalar(Value::Kind::kBool);
    if (v) v->boolean = b;
    return Done(v);
  }
  bool number_integer(int64_t n) {
    Value* v = Scalar(Value::Kind::kNumber);
    if (v) {
      v->integral = true;
      v->number = n;
    }
    return Done(v);
  }
  bool number_unsigned(uint64_t n) {
    Value* v = Scalar(Value::Kind::kNumber);
    if (v) {
      v->integral = true;
      v->overflow = n > static_cast<uint64_t>(INT64_MAX);
      v->number = v->overflow ? 0 : static_cast<int64_t>(n);
    }
    return Done(v);
  }
  bool number_float(double, const std::string& written) {
    // The library reads an integer beyond 64 bits as a floating-point number; its text tells.
    Value* v = Scalar(Value::Kind::kNumber);
    if (v) {
      v->integral = written.find_first_of(".eE") == std::string::npos;
      v->overflow = v->integral;
      v->text = written;
    }
    return Done(v);
  }
  bool string(std::string& s) {
    Value* v = Scalar(Value::Kind::kString);
    if (v && !Bytes(s, v->text)) return false;
    return Done(v);
  }
  bool binary(json::binary_t&) { return true; }  // JSON text has none
  bool start_object(size_t) { return Open(Value::Kind::kObject); }
  bool start_array(size_t) { return Open(Value::Kind::kArray); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(std::string& k) {
    if (building_.empty()) return Bytes(k, member_name_);  // a member of the top-level object
    building_.back()->keys.emplace_back();
    return Bytes(k, building_.back()->keys.back());
  }
  bool parse_error(size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    // position counts the characters read, the one at fault included.
    size_t at = position == 0 ? 0 : position - 1;
    if (at > text_.size()) at = text_.size();
    // A whole string or number where it does not belong: the fault is where it starts.
    const std::string what = ex.what();
    if ((what.find("unexpected string literal") != std::string::npos ||
         what.find("unexpected number literal") != std::string::npos) &&
        !token.empty() && token.size() <= at + 1) {
      at = at + 1 - token.size();
    }
    Fail(at, Explain(ex.what(), token, text_, at));
    return false;
  }

 private:
  Value Number() const {
    Value v;
    v.kind = Value::Kind::kNumber;
    return v;
  }
  // The offset of the last character the library has read.
  size_t LastRead() const {
    size_t read = static_cast<size_t>(*read_to_ - text_.data());
    return read == 0 ? 0 : read - 1;
  }
  bool Fail(size_t offset, const std::string& why) {
    if (error_.empty()) error_ = places_.At(offset) + ": " + why;
    return false;
  }

  // A string's bytes: the library gives UTF-8, in which \u00XX is the code point XX, one or
  // two bytes; raw bytes above 127 never reach here (ReadText refuses them first).
  bool Bytes(std::string& utf8, std::string& out) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
      out = std::move(utf8);  // ASCII, as nearly every string is: the bytes as they are
      return true;
    }
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(utf8[i]);
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
        out += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
      } else {
        return Fail(LastRead(), "\\u escape beyond 00FF: strings hold bytes, \\u00XX is the byte XX");
      }
    }
    return true;
  }

  // Where a new value goes: the element being built, or (handed on once whole) the
  // top-level member, the streamed element or the root.
  Value* Slot() {
    if (!building_.empty()) {
      Value* parent = building_.back();
      parent->items.emplace_back();
      return &parent->items.back();
    }
    current_ = Value();
    return &current_;
  }

  // A new scalar value of that kind, placed; null (with the fault) where none may stand.
  Value* Scalar(Value::Kind kind) {
    if (object_mode_ && depth_ == 0) {
      Fail(LastRead(), "the file must hold one JSON object ('{' expected)");
      return nullptr;
    }
    Value* v = Slot();
    v->kind = kind;
    v->line = places_.LineOf(LastRead());
    return v;
  }
  // A scalar is whole: handed on when it is a value of its own.
  bool Done(Value* v) {
    if (!v) return false;
    if (building_.empty()) Deliver();
    return true;
  }

  bool Open(Value::Kind kind) {
    const size_t at = LastRead();
    if (++depth_ > kMaxDepth + 1) return Fail(at, "values nested too deeply");
    if (object_mode_ && depth_ == 1) {
      if (kind != Value::Kind::kObject) return Fail(at, "the file must hold one JSON object ('{' expected)");
      return true;  // the top-level object is not built: its members are handed on
    }
    if (object_mode_ && depth_ == 2 && building_.empty() && kind == Value::Kind::kArray &&
        member_name_ == streamed_) {
      streaming_ = true;
      Value empty;
      empty.kind = kind;
      empty.line = places_.LineOf(at);
      (*member_)(member_name_, empty);
      return true;
    }
    Value* slot = Slot();
    slot->kind = kind;
    slot->line = places_.LineOf(at);
    building_.push_back(slot);
    return true;
  }

  bool Close() {
    --depth_;
    if (object_mode_ && depth_ == 0) return true;  // the top-level object ends
    if (streaming_ && building_.empty()) {
      streaming_ = false;  // the streamed array ends
      return true;
    }
    building_.pop_back();
    if (building_.empty()) Deliver();
    return true;
  }

  // A value is whole: hand it on.
  void Deliver() {
    if (!object_mode_) {
      *root_ = std::move(current_);
    } else if (streaming_) {
      (*element_)(next_element_++, current_);
    } else {
      (*member_)(member_name_, current_);
    }
    current_ = Value();
  }

  std::string_view text_;
  Places places_;
  const char** read_to_;
  bool object_mode_;
  std::string_view streamed_;
  const MemberFn* member_;
  const ElementFn* element_;
  Value* root_;

  int depth_ = 0;
  bool streaming_ = false;
  size_t next_element_ = 0;
  std::string member_name_;
  std::vector<Value*> building_;  // the open arrays and objects of the value being built
  Value current_;
  std::string error_;
};

// Runs the library over text with the handler. Bytes above 127 are refused where the first
// of them stands: the text before it is read, so a fault before it is the one reported.
bool ReadText(std::string_view text, bool object_mode, std::string_view streamed, const MemberFn* member,
              const ElementFn* element, Value* root, std::string* error) {
  size_t high = 0;
  while (high < text.size() && static_cast<unsigned char>(text[high]) < 0x80) ++high;
  const std::string_view head = text.substr(0, high);
  const char* read_to = head.data();
  Builder builder(text, &read_to, object_mode, streamed, member, element, root);
  NotingIterator first(head.data(), &read_to), last(head.data() + head.size(), &read_to);
  bool ok = json::sax_parse(first, last, &builder);
  std::string why = builder.error();
  if (high < text.size()) {
    Places places(text);
    // A fault at the end of the text read (the text seemed to end) is the byte's.
    const std::string byte_place = places.At(high);
    if (ok || why.empty() || why.rfind(byte_place + ":", 0) == 0) {
      why = byte_place + ": a byte above 127 (inside a string, write it as \\u00XX)";
    }
    ok = false;
  }
  if (!ok && error) *error = why.empty() ? "the text could not be read" : why;
  return ok;
}

}  // namespace

const Value* Value::Find(std::string_view name) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == name) return &items[i];
  }
  return nullptr;
}

const char* KindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::kNull: return "null";
    case Value::Kind::kBool: return "a boolean";
    case Value::Kind::kNumber: return "a number";
    case Value::Kind::kString: return "a string";
    case Value::Kind::kArray: return "an array";
    case Value::Kind::kObject: return "an object";
  }
  return "a value";
}

bool Parse(std::string_view text, Value& out, std::string* error) {
  out = Value();
  return ReadText(text, false, "", nullptr, nullptr, &out, error);
}

bool ReadObject(std::string_view text, std::string_view streamed, const MemberFn& member, const ElementFn& element,
                std::string* error) {
  return ReadText(text, true, streamed, &member, &element, nullptr, error);
}

void AppendString(std::string& out, std::string_view s) {
  // The bytes as the code points of the same values (so the library's UTF-8 holds them),
  // written with every code point outside printable ASCII escaped.
  std::string utf8;
  utf8.reserve(s.size() + 8);
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      utf8 += ch;
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out += json(std::move(utf8)).dump(-1, ' ', true);
}

}  // namespace store::json

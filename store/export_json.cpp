// The JSON reader and writer of the return export; see export_json.h. The reader follows the
// JSON grammar strictly, with two limits of its own: nesting deeper than 64 levels, and raw
// bytes above 126 inside strings, are refused (such bytes are written as \u00XX escapes).
#include "store/export_json.h"

#include <cstdio>

namespace store::json {
namespace {

constexpr int kMaxDepth = 64;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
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

bool Reader::Fail(const std::string& why) {
  if (error_.empty()) {
    error_ = "line " + std::to_string(line_) + ", column " + std::to_string(pos_ - line_start_ + 1) + ": " + why;
  }
  return false;
}

void Reader::SkipSpace() {
  while (pos_ < s_.size()) {
    char c = s_[pos_];
    if (c == '\n') {
      ++line_;
      line_start_ = pos_ + 1;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
    ++pos_;
  }
}

bool Reader::Consume(char c) {
  SkipSpace();
  if (pos_ < s_.size() && s_[pos_] == c) {
    ++pos_;
    return true;
  }
  return false;
}

bool Reader::Expect(char c) {
  if (Consume(c)) return true;
  if (pos_ >= s_.size()) return Fail(std::string("the text ends where '") + c + "' is expected");
  return Fail(std::string("'") + c + "' expected");
}

bool Reader::AtEnd() {
  SkipSpace();
  return pos_ >= s_.size();
}

bool Reader::ParseString(std::string& out) {
  out.clear();
  if (!Expect('"')) return false;
  while (pos_ < s_.size()) {
    unsigned char c = static_cast<unsigned char>(s_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return Fail("a control character inside a string (write it as \\u00XX)");
    if (c > 0x7E) return Fail("a byte above 126 inside a string (write it as \\u00XX)");
    if (c != '\\') {
      out += static_cast<char>(c);
      ++pos_;
      continue;
    }
    if (pos_ + 1 >= s_.size()) break;
    char e = s_[pos_ + 1];
    pos_ += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        int v = 0;
        for (int i = 0; i < 4; ++i) {
          int d = pos_ + static_cast<size_t>(i) < s_.size() ? HexDigit(s_[pos_ + static_cast<size_t>(i)]) : -1;
          if (d < 0) return Fail("\\u must be followed by 4 hexadecimal digits");
          v = v * 16 + d;
        }
        if (v > 0xFF) return Fail("\\u escape beyond 00FF: strings hold bytes, \\u00XX is the byte XX");
        out += static_cast<char>(v);
        pos_ += 4;
        break;
      }
      default:
        pos_ -= 1;
        return Fail(std::string("unknown escape \\") + e);
    }
  }
  return Fail("the text ends inside a string");
}

bool Reader::ParseLiteral(std::string_view word) {
  if (s_.substr(pos_, word.size()) != word) return Fail("unexpected character");
  pos_ += word.size();
  return true;
}

bool Reader::ParseNumber(Value& out) {
  out.kind = Value::Kind::kNumber;
  bool negative = false;
  if (s_[pos_] == '-') {
    negative = true;
    ++pos_;
  }
  auto digit = [this] { return pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9'; };
  if (!digit()) return Fail("a digit expected");
  // The magnitude in an unsigned accumulator, so that INT64_MIN is exact.
  uint64_t mag = 0;
  bool over = false;
  if (s_[pos_] == '0') {
    ++pos_;
    if (digit()) return Fail("a number may not start with 0");
  } else {
    while (digit()) {
      unsigned d = static_cast<unsigned>(s_[pos_] - '0');
      if (mag > (UINT64_MAX - d) / 10) over = true;
      if (!over) mag = mag * 10 + d;
      ++pos_;
    }
  }
  bool integral = true;
  if (pos_ < s_.size() && s_[pos_] == '.') {
    integral = false;
    ++pos_;
    if (!digit()) return Fail("a digit expected after the decimal point");
    while (digit()) ++pos_;
  }
  if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
    integral = false;
    ++pos_;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
    if (!digit()) return Fail("a digit expected in the exponent");
    while (digit()) ++pos_;
  }
  out.integral = integral;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (over || mag > limit) {
    out.overflow = true;
  } else {
    out.number = negative ? static_cast<int64_t>(0 - mag) : static_cast<int64_t>(mag);
  }
  return true;
}

bool Reader::ParseValue(Value& out, int depth) {
  SkipSpace();
  out = Value();
  out.line = line_;
  if (pos_ >= s_.size()) return Fail("the text ends where a value is expected");
  if (depth > kMaxDepth) return Fail("values nested too deeply");
  char c = s_[pos_];
  switch (c) {
    case '{': {
      ++pos_;
      out.kind = Value::Kind::kObject;
      if (Consume('}')) return true;
      for (;;) {
        std::string key;
        SkipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '"') return Fail("a member name (a string) expected");
        if (!ParseString(key) || !Expect(':')) return false;
        out.keys.push_back(std::move(key));
        out.items.emplace_back();
        if (!ParseValue(out.items.back(), depth + 1)) return false;
        if (Consume('}')) return true;
        if (!Expect(',')) return false;
      }
    }
    case '[': {
      ++pos_;
      out.kind = Value::Kind::kArray;
      if (Consume(']')) return true;
      for (;;) {
        out.items.emplace_back();
        if (!ParseValue(out.items.back(), depth + 1)) return false;
        if (Consume(']')) return true;
        if (!Expect(',')) return false;
      }
    }
    case '"':
      out.kind = Value::Kind::kString;
      return ParseString(out.text);
    case 't':
      out.kind = Value::Kind::kBool;
      out.boolean = true;
      return ParseLiteral("true");
    case 'f':
      out.kind = Value::Kind::kBool;
      return ParseLiteral("false");
    case 'n':
      return ParseLiteral("null");
    default:
      if (c == '-' || (c >= '0' && c <= '9')) return ParseNumber(out);
      return Fail("unexpected character");
  }
}

void AppendString(std::string& out, std::string_view s) {
  out += '"';
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 32 && c <= 126) {
      out += ch;
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04X", c);
      out += esc;
    }
  }
  out += '"';
}

}  // namespace store::json

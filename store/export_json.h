// The small JSON reader and writer of the return export: values as a tree, strings as bytes
// (a \u00XX escape is the byte XX), integers kept exactly, and errors with line and column.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store::json {

struct Value {
  enum class Kind : uint8_t { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  bool integral = false;  // a number without fraction or exponent
  bool overflow = false;  // an integral number beyond the 64-bit range
  int64_t number = 0;     // the value of an integral number that fits
  std::string text;       // string bytes
  std::vector<Value> items;       // array elements, or object member values
  std::vector<std::string> keys;  // object member names, one per item
  int line = 0;

  // The member of that name of an object, or null.
  const Value* Find(std::string_view name) const;
};

const char* KindName(Value::Kind kind);

// Reads JSON text. Parse reads one whole value; the other calls let a caller walk a large
// top-level object and array one element at a time. After a failure, error() says where and why.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  bool Parse(Value& out) { return ParseValue(out, 0); }
  // Skips white space and consumes c when it comes next.
  bool Consume(char c);
  // Skips white space and fails (with a message) unless c comes next.
  bool Expect(char c);
  bool ParseString(std::string& out);
  // True when only white space is left.
  bool AtEnd();
  int line() const { return line_; }
  const std::string& error() const { return error_; }

 private:
  bool ParseValue(Value& out, int depth);
  bool ParseNumber(Value& out);
  bool ParseLiteral(std::string_view word);
  void SkipSpace();
  bool Fail(const std::string& why);

  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
  size_t line_start_ = 0;
  std::string error_;
};

// Appends s as a JSON string: printable ASCII as itself (with \" and \\ escaped), every other
// byte as \u00XX.
void AppendString(std::string& out, std::string_view s);

}  // namespace store::json

// The JSON side of the return export, over the nlohmann JSON library: values as a small tree
// that knows its line, strings as bytes (a \u00XX escape is the byte XX), integers kept
// exactly, a large top-level array read one element at a time, and errors with line and column.
#pragma once

#include <cstdint>
#include <functional>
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
  std::string text;       // string bytes; for a number, its text as written
  std::vector<Value> items;       // array elements, or object member values
  std::vector<std::string> keys;  // object member names, one per item
  int line = 0;                   // the line the value starts on, from 1

  // The member of that name of an object, or null.
  const Value* Find(std::string_view name) const;
};

const char* KindName(Value::Kind kind);

// The limits of the reader: nesting deeper than this is refused.
inline constexpr int kMaxDepth = 64;

// Reads text that holds one JSON value. False with "line L, column C: why" in error.
bool Parse(std::string_view text, Value& out, std::string* error);

// Reads text that holds one JSON object, member by member: each member's value is handed to
// member(name, value) once it is read, except the value of the member named `streamed` when
// it is an array: member gets that array empty, then each element goes to element(index,
// value) as soon as it is read and is dropped after, so a large array never becomes one large
// tree. False with "line L, column C: why" in error; what was read before the fault has been
// handed on. Beside the JSON grammar the reader refuses nesting deeper than kMaxDepth, bytes
// above 127 (inside strings they are written \u00XX), and \u escapes beyond 00FF.
using MemberFn = std::function<void(const std::string& name, Value& value)>;
using ElementFn = std::function<void(size_t index, Value& value)>;
bool ReadObject(std::string_view text, std::string_view streamed, const MemberFn& member,
                const ElementFn& element, std::string* error);

// Appends s as a JSON string: printable ASCII as itself (\" and \\ escaped), every other
// byte in an escape that reads back as that byte (\u00XX, or \n and the like).
void AppendString(std::string& out, std::string_view s);

}  // namespace store::json

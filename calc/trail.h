// The trail of a calculation: for every amount a form sets, the rule that made it and the
// amounts it read, each by its place (a slot of a stored instance, an entry of Summary, or a
// figure of the law). The forms record their lines as they compute them; recording is on only
// while a line is being explained (calc/explain.h), and off it costs one test of a flag.
//
// How a form records a line: right after it sets the slot,
//
//   Slot(a::kMedicalFloor) = PerMille(75, NonNeg(Slot(a::kAgi)));
//   trail::Set(a::kMedicalFloor, trail::Op::kPerMille, {trail::Line(a::kAgi)}, "7.5 % of AGI {1} = {=}", 75);
//
// and after it hands an amount to the other forms, trail::ShareSlot(sum::kMedical, slot).
// The rule's text names the inputs by position: {1}..{9} is the value of that input, {=} the
// amount made, {p} the op's parameter as a rate ("7.5 %" for 75 per mille). Without a text
// the op's own is used ("{1} + {2} = {=}").
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "store/screen_records.h"

namespace calc::trail {

// Where an amount lives.
struct Place {
  enum Kind : uint8_t { kNone, kSlot, kSummary, kFigure };
  Kind kind = kNone;
  char id[6] = {' ', ' ', ' ', ' ', ' ', ' '};  // kSlot: the instance's screen id and selector letter
  int16_t slot = 0;                              // kSlot: the numeric slot; kSummary: the index

  // One number per place (a figure has none of its own: 0).
  uint64_t Key() const;
  bool operator==(const Place& o) const { return Key() == o.Key(); }
  std::string IdText() const { return std::string(id, 6); }
};
Place SlotPlace(const char* id6, int slot);
Place SummaryPlace(int k);

// One amount a step read: its place and its value at that moment; a figure of the law has a
// name of its own ("the $100,000 threshold").
struct Input {
  Place place;
  int32_t value = 0;
  const char* label = nullptr;
};

// What a step's amount is made of; every op but kRule can be recomputed from the inputs (Holds).
enum class Op : uint8_t {
  kRule,              // another rule (a table, a choice, a test): its text says which
  kCopy,              // the one input
  kSum,               // the inputs added
  kDifference,        // the first input less the others
  kDifferenceNonNeg,  // the first input less the others, not below zero
  kPerMille,          // param per mille of the one input, rounded as PerMille does
  kMin,               // the smallest input
  kMax,               // the largest input
  kMulDiv,            // input 1 times input 2 divided by input 3, rounded as MulDiv does
  kDollars,           // the inputs (in cents) added and rounded to whole dollars
};

// 40 bytes: a full return records some two thousand.
struct Step {
  const char* rule = nullptr;  // the template; nullptr: the op's own
  int32_t value = 0;
  int32_t param = 0;
  uint32_t first_input = 0;
  uint16_t input_count = 0;
  Place target;
  Op op = Op::kRule;
};

// Every step of one calculation, the last for each place being the one that counts (a form
// that runs twice records its lines twice).
class Trail {
 public:
  void Clear();
  void Add(const Place& target, int32_t value, Op op, const Input* inputs, size_t n, const char* rule, int32_t param);
  // The last step recorded for the place, or null.
  const Step* Find(const Place& p) const;
  const Input* InputsOf(const Step& s) const { return inputs_.data() + s.first_input; }
  // The last step of every place, in the order they were first recorded.
  std::vector<const Step*> Latest() const;
  size_t StepCount() const { return steps_.size(); }
  size_t InputCount() const { return inputs_.size(); }

 private:
  void Index() const;
  void Insert(uint64_t key, uint32_t step) const;
  std::vector<Step> steps_;
  std::vector<Input> inputs_;
  // The last step of each place, brought up to date when asked for (recording only appends):
  // the steps before indexed_ are in it. An open-addressed table of place keys (0: a free
  // entry) and their step numbers, never more than half full.
  mutable std::vector<uint64_t> keys_;
  mutable std::vector<uint32_t> latest_;
  mutable size_t places_ = 0;
  mutable size_t indexed_ = 0;
};

// The trail being recorded into (and, after the recording, the one recorded).
Trail& Recorded();

// Recording on for the life of the object, into an emptied Recorded().
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
};

namespace detail {
extern bool g_on;
}  // namespace detail

// Recording held off for the life of the object unless kept is true: the lines of a form that
// is not on file, which the calculation computes but keeps nowhere, leave no steps behind.
class OnlyIfKept {
 public:
  explicit OnlyIfKept(bool kept) : on_(detail::g_on) { detail::g_on = on_ && kept; }
  ~OnlyIfKept() { detail::g_on = on_; }
  OnlyIfKept(const OnlyIfKept&) = delete;
  OnlyIfKept& operator=(const OnlyIfKept&) = delete;

 private:
  bool on_;
};

namespace detail {
void SetIn(int slot, Op op, const Input* in, size_t n, const char* rule, int32_t param);
void SetSharedIn(int k, Op op, const Input* in, size_t n, const char* rule, int32_t param);
// Slot n of the current buffer, named by the screen id and letter of its storage key
// ("%05ld%-6.6s%04d"), with its value now.
inline Input LineOf(int slot) {
  const store::ScreenBuf& b = store::CurrentBuf();
  Input in;
  in.place.kind = Place::kSlot;
  std::memcpy(in.place.id, b.key + 5, 6);
  in.place.slot = static_cast<int16_t>(slot);
  in.value = b.numeric[slot];
  return in;
}
}  // namespace detail

inline bool On() { return detail::g_on; }

// Inputs: slot n of the current buffer, slot n of the instance id6 (another buffer, with the
// value it had), Summary k, a figure with its name.
inline Input Line(int slot) { return On() ? detail::LineOf(slot) : Input{}; }
Input At(const char* id6, int slot, int32_t value);
namespace detail {
Input SharedOf(int k);
}  // namespace detail
inline Input Shared(int k) { return On() ? detail::SharedOf(k) : Input{}; }
Input Figure(int32_t value, const char* label);

// Slot n of the current buffer now holds what op makes of the inputs.
inline void Set(int slot, Op op, std::initializer_list<Input> in, const char* rule = nullptr, int32_t param = 0) {
  if (On()) detail::SetIn(slot, op, in.begin(), in.size(), rule, param);
}
inline void Set(int slot, Op op, const std::vector<Input>& in, const char* rule = nullptr, int32_t param = 0) {
  if (On()) detail::SetIn(slot, op, in.data(), in.size(), rule, param);
}
// Summary k now holds what op makes of the inputs.
inline void SetShared(int k, Op op, std::initializer_list<Input> in, const char* rule = nullptr, int32_t param = 0) {
  if (On()) detail::SetSharedIn(k, op, in.begin(), in.size(), rule, param);
}
inline void SetShared(int k, Op op, const std::vector<Input>& in, const char* rule = nullptr, int32_t param = 0) {
  if (On()) detail::SetSharedIn(k, op, in.data(), in.size(), rule, param);
}
// The usual lines: a copy of one amount; Summary k handed the current buffer's slot n; the sum
// of slots first..last (the non-zero ones listed, so a text of SumRange or SumLines must not
// name its inputs by position: use Set with Op::kSum for that); another rule.
inline void Copy(int slot, const Input& from, const char* rule = nullptr) {
  if (On()) detail::SetIn(slot, Op::kCopy, &from, 1, rule, 0);
}
void ShareSlot(int k, int slot);
void SumRange(int slot, int first, int last, const char* rule = nullptr);
void SumLines(int slot, std::initializer_list<int> slots, const char* rule = nullptr);
inline void Rule(int slot, const char* rule, std::initializer_list<Input> in = {}) {
  if (On()) detail::SetIn(slot, Op::kRule, in.begin(), in.size(), rule, 0);
}

// Whether the step's amount is what its op makes of its inputs (kRule always holds).
bool Holds(const Step& s, const Input* inputs);

}  // namespace calc::trail

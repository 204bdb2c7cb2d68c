// The trail recorder (calc/trail.h).
#include "calc/trail.h"

#include <algorithm>
#include <cstring>

#include "calc/arith.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc::trail {

namespace detail {
// Set by Recording, lowered for a while by OnlyIfKept, and tested through On() before any buffer
// is read.
bool g_on = false;
}  // namespace detail

namespace {

Trail g_trail;

// The current buffer's instance: the screen id and letter of its storage key
// ("%05ld%-6.6s%04d").
Place CurrentPlace(int slot) {
  Place p;
  p.kind = Place::kSlot;
  // The key opens with the five characters of %05ld, so the id and letter start at offset 5.
  std::memcpy(p.id, store::CurrentBuf().key + 5, 6);
  p.slot = static_cast<int16_t>(slot);
  return p;
}

// Adds in 64 bits so that a total beyond int32_t reaches Clamp intact; from = 1 leaves out the
// first input of a difference.
int64_t SumOf(const Input* in, size_t n, size_t from) {
  int64_t s = 0;
  for (size_t i = from; i < n; ++i) s += in[i].value;
  return s;
}

}  // namespace

// Packs the kind into the top 4 bits, the six id bytes into 48 and the slot into the low 12, so
// slots stay distinct from 0 to 4095. Summary 26, with its blank id, gives 0x220202020202001A.
uint64_t Place::Key() const {
  if (kind == kNone || kind == kFigure) return 0;
  uint64_t k = kind;
  for (char c : id) k = (k << 8) | static_cast<unsigned char>(c);
  return (k << 12) | static_cast<uint16_t>(slot & 0xfff);
}

Place SlotPlace(const char* id6, int slot) {
  Place p;
  p.kind = Place::kSlot;
  std::memcpy(p.id, id6, 6);
  p.slot = static_cast<int16_t>(slot);
  return p;
}

Place SummaryPlace(int k) {
  Place p;
  p.kind = Place::kSummary;
  p.slot = static_cast<int16_t>(k);
  return p;
}

void Trail::Clear() {
  // The vectors keep their room from one recording to the next.
  steps_.clear();
  inputs_.clear();
  // A table that has grown keeps its size. The size must stay a power of two, because the probes
  // use size - 1 as a mask.
  keys_.assign(keys_.empty() ? 8192 : keys_.size(), 0);
  latest_.resize(keys_.size());
  places_ = 0;
  indexed_ = 0;
  if (steps_.capacity() < 4096) steps_.reserve(4096);
  if (inputs_.capacity() < 16384) inputs_.reserve(16384);
}

// The probe ends only at the key or a free entry, so Index must keep free entries in the table.
void Trail::Insert(uint64_t key, uint32_t step) const {
  const size_t mask = keys_.size() - 1;
  // The shift binds before the mask: the start comes from bit 20 upwards of the product. Find must
  // compute the same start or it misses entries.
  size_t i = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;
  while (keys_[i] != 0 && keys_[i] != key) i = (i + 1) & mask;
  if (keys_[i] == 0) {
    keys_[i] = key;
    ++places_;
  }
  // Index enters steps in ascending order, so the overwrite leaves the last step of the place.
  latest_[i] = step;
}

void Trail::Index() const {
  if (keys_.empty()) {
    keys_.assign(8192, 0);
    latest_.assign(8192, 0);
  }
  for (; indexed_ < steps_.size(); ++indexed_) {
    // With 8192 entries the table doubles once 4096 places are in it and another step arrives.
    if (2 * (places_ + 1) > keys_.size()) {
      // Twice the room, every place entered again.
      std::vector<uint64_t> keys(keys_.size() * 2, 0);
      std::vector<uint32_t> latest(keys.size(), 0);
      // After the swap the locals hold the old table and Insert fills the new one, counting
      // places_ again from 0.
      keys.swap(keys_);
      latest.swap(latest_);
      places_ = 0;
      for (size_t j = 0; j < keys.size(); ++j) {
        if (keys[j] != 0) Insert(keys[j], latest[j]);
      }
    }
    Insert(steps_[indexed_].target.Key(), static_cast<uint32_t>(indexed_));
  }
}

// The inputs are copied, but rule and each label are kept as pointers, so their texts must outlive
// the trail. The inputs must not point into inputs_, which may move as it grows.
void Trail::Add(const Place& target, int32_t value, Op op, const Input* inputs, size_t n, const char* rule,
                int32_t param) {
  const uint32_t first = static_cast<uint32_t>(inputs_.size());
  // A step takes at most 65,535 inputs (a sum of more lists only those).
  if (n > UINT16_MAX) n = UINT16_MAX;
  if (n != 0) inputs_.insert(inputs_.end(), inputs, inputs + n);
  steps_.push_back(Step{rule, value, param, first, static_cast<uint16_t>(n), target, op});
}

// The pointer returned goes into steps_, so a later Add or Clear can invalidate it.
const Step* Trail::Find(const Place& p) const {
  Index();
  const uint64_t key = p.Key();
  // 0 marks a free entry, so a figure can't be looked up.
  if (key == 0) return nullptr;
  const size_t mask = keys_.size() - 1;
  for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask; keys_[i] != 0; i = (i + 1) & mask) {
    if (keys_[i] == key) return &steps_[latest_[i]];
  }
  return nullptr;
}

std::vector<const Step*> Trail::Latest() const {
  Index();
  std::vector<uint32_t> order;
  order.reserve(places_);
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] != 0) order.push_back(latest_[i]);
  }
  // The table is in hash order; sorting by step number restores recording order. Steps for A, B,
  // then A again come out as B, A.
  std::sort(order.begin(), order.end());
  std::vector<const Step*> out;
  out.reserve(order.size());
  for (uint32_t i : order) out.push_back(&steps_[i]);
  return out;
}

Trail& Recorded() { return g_trail; }

Recording::Recording() {
  g_trail.Clear();
  detail::g_on = true;
}
// Only the flag changes: the steps stay readable through Recorded() until the next Recording
// clears them.
Recording::~Recording() { detail::g_on = false; }

namespace detail {

// The value is read from the slot itself, so a form must store the amount before it records the
// line.
void SetIn(int slot, Op op, const Input* in, size_t n, const char* rule, int32_t param) {
  g_trail.Add(CurrentPlace(slot), store::CurrentBuf().numeric[slot], op, in, n, rule, param);
}

void SetSharedIn(int k, Op op, const Input* in, size_t n, const char* rule, int32_t param) {
  g_trail.Add(SummaryPlace(k), store::Summary()[k], op, in, n, rule, param);
}

}  // namespace detail

Input At(const char* id6, int slot, int32_t value) { return {SlotPlace(id6, slot), value, nullptr}; }
namespace detail {
Input SharedOf(int k) { return {SummaryPlace(k), store::Summary()[k], nullptr}; }
}  // namespace detail
Input Figure(int32_t value, const char* label) {
  Input in;
  in.place.kind = Place::kFigure;
  in.value = value;
  in.label = label;
  return in;
}

void ShareSlot(int k, int slot) {
  if (!On()) return;
  // The input comes from the slot and the step's value from Summary, so Holds can tell when the
  // two differ.
  const Input from = detail::LineOf(slot);
  detail::SetSharedIn(k, Op::kCopy, &from, 1, nullptr, 0);
}

namespace {
// The inputs of a sum being collected: one vector kept from step to step.
std::vector<Input>& Scratch() {
  static std::vector<Input> in;
  in.clear();
  return in;
}
}  // namespace

void SumRange(int slot, int first, int last, const char* rule) {
  if (!On()) return;
  std::vector<Input>& in = Scratch();
  // Both ends are included. If every slot is zero, a step with no inputs is still recorded, and it
  // holds for a sum of 0.
  for (int n = first; n <= last; ++n) {
    if (store::CurrentBuf().numeric[n] != 0) in.push_back(detail::LineOf(n));
  }
  detail::SetIn(slot, Op::kSum, in.data(), in.size(), rule, 0);
}

void SumLines(int slot, std::initializer_list<int> slots, const char* rule) {
  if (!On()) return;
  std::vector<Input>& in = Scratch();
  for (int n : slots) {
    if (store::CurrentBuf().numeric[n] != 0) in.push_back(detail::LineOf(n));
  }
  detail::SetIn(slot, Op::kSum, in.data(), in.size(), rule, 0);
}

bool Holds(const Step& s, const Input* in) {
  const size_t n = s.input_count;
  switch (s.op) {
    case Op::kRule:
      return true;
    case Op::kCopy:
      return n == 1 && s.value == in[0].value;
    case Op::kSum:
      // Saturates as the forms do: 2147483000 + 2000 holds as 2147483647.
      return s.value == Clamp(SumOf(in, n, 0));
    case Op::kDifference:
      return n >= 1 && s.value == Clamp(in[0].value - SumOf(in, n, 1));
    case Op::kDifferenceNonNeg:
      return n >= 1 && s.value == NonNeg(Clamp(in[0].value - SumOf(in, n, 1)));
    case Op::kPerMille:
      return n == 1 && s.value == PerMille(s.param, in[0].value);
    case Op::kMin:
    case Op::kMax: {
      if (n == 0) return false;
      int32_t v = in[0].value;
      for (size_t i = 1; i < n; ++i) v = s.op == Op::kMin ? std::min(v, in[i].value) : std::max(v, in[i].value);
      return s.value == v;
    }
    case Op::kMulDiv:
      return n == 3 && s.value == MulDiv(in[0].value, in[1].value, in[2].value);
    case Op::kDollars: {
      const int64_t cents = SumOf(in, n, 0);
      // Division truncates toward zero, so negatives are rounded by magnitude: -150 cents gives
      // -(200 / 100) = -2, a half going away from zero.
      const int64_t dollars = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
      return s.value == Clamp(dollars);
    }
  }
  return false;
}

}  // namespace calc::trail

// The LZHUF position code, adaptive Huffman tree and decoder of lzhuf.h.
#include "print/lzhuf.h"

#include <algorithm>

namespace print::lzhuf {
namespace {

// How many of the 64 upper-bit values have a code of each length, 3 to 8 bits, in order:
// value 0 the one 3-bit code, 1..3 the 4-bit codes, 4..11 5 bits, 12..23 6 bits, 24..47 7
// bits, 48..63 8 bits. The codes are assigned canonically in that order.
constexpr int kCodesOfLength[9] = {0, 0, 0, 1, 3, 8, 12, 24, 16};

constexpr PositionCode MakePositions() {
  PositionCode p;
  int value = 0;
  unsigned code = 0;  // the next code of the current length, right-aligned
  for (int bits = 3; bits <= 8; ++bits) {
    for (int n = 0; n < kCodesOfLength[bits]; ++n, ++value, ++code) {
      const unsigned aligned = code << (8 - bits);
      p.length[static_cast<size_t>(value)] = static_cast<uint8_t>(bits);
      p.code[static_cast<size_t>(value)] = static_cast<uint8_t>(aligned);
      // Every byte that starts with this code decodes to value.
      for (unsigned rest = 0; rest < (1u << (8 - bits)); ++rest) {
        p.decode_upper[aligned | rest] = static_cast<uint8_t>(value);
        p.decode_length[aligned | rest] = static_cast<uint8_t>(bits);
      }
    }
    code <<= 1;
  }
  return p;
}

constexpr PositionCode kPositions = MakePositions();
static_assert(kPositions.code[63] == 0xFF && kPositions.length[63] == 8, "the position code fills the byte");

}  // namespace

const PositionCode& Positions() { return kPositions; }

void HuffmanTree::Reset() {
  for (int i = 0; i < kSymbols; ++i) {
    frequency_[static_cast<size_t>(i)] = 1;
    son_[static_cast<size_t>(i)] = static_cast<int16_t>(i + kTreeNodes);
    parent_[static_cast<size_t>(i + kTreeNodes)] = static_cast<int16_t>(i);
  }
  for (int child = 0, node = kSymbols; node <= kRoot; child += 2, ++node) {
    frequency_[static_cast<size_t>(node)] = frequency_[static_cast<size_t>(child)] + frequency_[static_cast<size_t>(child + 1)];
    son_[static_cast<size_t>(node)] = static_cast<int16_t>(child);
    parent_[static_cast<size_t>(child)] = parent_[static_cast<size_t>(child + 1)] = static_cast<int16_t>(node);
  }
  frequency_[kTreeNodes] = 0xFFFF;
  parent_[kRoot] = 0;
}

void HuffmanTree::Rebuild() {
  // The leaves to the front, each count halved (rounding up, so none becomes 0).
  int leaves = 0;
  for (int node = 0; node < kTreeNodes; ++node) {
    if (son_[static_cast<size_t>(node)] >= kTreeNodes) {
      frequency_[static_cast<size_t>(leaves)] = (frequency_[static_cast<size_t>(node)] + 1) / 2;
      son_[static_cast<size_t>(leaves)] = son_[static_cast<size_t>(node)];
      ++leaves;
    }
  }
  // Each new node joins the next two nodes and goes in at the place its count keeps sorted.
  for (int child = 0, node = kSymbols; node < kTreeNodes; child += 2, ++node) {
    const uint32_t f = frequency_[static_cast<size_t>(child)] + frequency_[static_cast<size_t>(child + 1)];
    int at = node - 1;
    while (f < frequency_[static_cast<size_t>(at)]) --at;
    ++at;
    std::copy_backward(frequency_.begin() + at, frequency_.begin() + node, frequency_.begin() + node + 1);
    frequency_[static_cast<size_t>(at)] = f;
    std::copy_backward(son_.begin() + at, son_.begin() + node, son_.begin() + node + 1);
    son_[static_cast<size_t>(at)] = static_cast<int16_t>(child);
  }
  for (int node = 0; node < kTreeNodes; ++node) {
    const int son = son_[static_cast<size_t>(node)];
    parent_[static_cast<size_t>(son)] = static_cast<int16_t>(node);
    if (son < kTreeNodes) parent_[static_cast<size_t>(son + 1)] = static_cast<int16_t>(node);
  }
}

void HuffmanTree::Update(int symbol) {
  if (frequency_[kRoot] == kMaxFrequency) Rebuild();
  int node = parent_[static_cast<size_t>(symbol + kTreeNodes)];
  do {
    const uint32_t count = ++frequency_[static_cast<size_t>(node)];
    // A count now above its right neighbour's: the node changes places with the last node
    // of a smaller count, children and all, so the counts stay in order.
    if (count > frequency_[static_cast<size_t>(node + 1)]) {
      int swap = node + 1;
      while (count > frequency_[static_cast<size_t>(swap + 1)]) ++swap;
      frequency_[static_cast<size_t>(node)] = frequency_[static_cast<size_t>(swap)];
      frequency_[static_cast<size_t>(swap)] = count;
      const int mine = son_[static_cast<size_t>(node)];
      parent_[static_cast<size_t>(mine)] = static_cast<int16_t>(swap);
      if (mine < kTreeNodes) parent_[static_cast<size_t>(mine + 1)] = static_cast<int16_t>(swap);
      const int theirs = son_[static_cast<size_t>(swap)];
      son_[static_cast<size_t>(swap)] = static_cast<int16_t>(mine);
      parent_[static_cast<size_t>(theirs)] = static_cast<int16_t>(node);
      if (theirs < kTreeNodes) parent_[static_cast<size_t>(theirs + 1)] = static_cast<int16_t>(node);
      son_[static_cast<size_t>(node)] = static_cast<int16_t>(theirs);
      node = swap;
    }
    node = parent_[static_cast<size_t>(node)];
  } while (node != 0);  // the root's parent is 0
}

namespace {

// Bits of a byte source, most significant first. A bit past the end reads as 1 and marks
// the stream as ended.
class BitReader {
 public:
  explicit BitReader(ByteSource& in) : in_(in) {}
  int Bit() {
    if (left_ == 0) {
      const int byte = in_.Next();
      if (byte < 0) {
        ended_ = true;
        current_ = 0xFF;
      } else {
        current_ = static_cast<unsigned>(byte);
      }
      left_ = 8;
    }
    --left_;
    return static_cast<int>((current_ >> left_) & 1);
  }
  unsigned Bits(int n) {
    unsigned v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | static_cast<unsigned>(Bit());
    return v;
  }
  bool Ended() const { return ended_; }

 private:
  ByteSource& in_;
  unsigned current_ = 0;
  int left_ = 0;
  bool ended_ = false;
};

int DecodeSymbol(BitReader& bits, HuffmanTree& tree) {
  int node = tree.Son(kRoot);
  while (node < kTreeNodes) node = tree.Son(node + bits.Bit());
  const int symbol = node - kTreeNodes;
  tree.Update(symbol);
  return symbol;
}

int DecodeDistance(BitReader& bits) {
  const unsigned first = bits.Bits(8);
  const PositionCode& p = Positions();
  const unsigned upper = p.decode_upper[first];
  // The byte read holds the code and the first bits of the lower six; the rest follow.
  const int more = p.decode_length[first] - 2;
  const unsigned lower = ((first << more) | bits.Bits(more)) & ((1u << kPositionLowBits) - 1);
  return static_cast<int>((upper << kPositionLowBits) | lower);
}

}  // namespace

DecodeResult Decode(ByteSource& in, uint32_t length, std::vector<uint8_t>& out) {
  HuffmanTree tree;
  BitReader bits(in);
  std::array<uint8_t, kRingSize> ring;
  ring.fill(kRingFill);
  unsigned write = kStartPosition;
  constexpr unsigned kMask = kRingSize - 1;
  uint32_t done = 0;
  while (done < length) {
    const int symbol = DecodeSymbol(bits, tree);
    if (symbol < 256) {
      if (bits.Ended()) return DecodeResult::kTruncated;
      out.push_back(static_cast<uint8_t>(symbol));
      ring[write] = static_cast<uint8_t>(symbol);
      write = (write + 1) & kMask;
      ++done;
      continue;
    }
    const unsigned from = (write - static_cast<unsigned>(DecodeDistance(bits)) - 1) & kMask;
    if (bits.Ended()) return DecodeResult::kTruncated;
    const int n = MatchLength(symbol);
    for (int k = 0; k < n && done < length; ++k, ++done) {
      const uint8_t c = ring[(from + static_cast<unsigned>(k)) & kMask];
      out.push_back(c);
      ring[write] = c;
      write = (write + 1) & kMask;
    }
  }
  return DecodeResult::kDone;
}

}  // namespace print::lzhuf

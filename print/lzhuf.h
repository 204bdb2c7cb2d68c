// The LZHUF decoder of the laser forms file: LZSS over a 4096-byte ring buffer whose
// characters and match lengths are coded with an adaptive Huffman tree and whose match
// positions carry their upper 6 bits in a fixed prefix code. The constants, the tree and the
// position code are shared with the test encoder, so both sides read one definition.
//
// The bit stream, most significant bit first:
//   symbol   the adaptive Huffman code of one of 314 symbols: 0..255 a literal byte,
//            256..313 a match of symbol - 253 bytes (3..60)
//   position after a match symbol only: the distance d = 0..4095 back from the byte before
//            the write position, its upper 6 bits in the fixed code (3 to 8 bits), then its
//            lower 6 bits as they are
// The ring buffer starts filled with blanks and the write position at 4096 - 60 = 4036. After
// every symbol the tree counts it; when the root's count reaches 8000h every count is halved
// and the tree rebuilt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace print::lzhuf {

inline constexpr int kRingSize = 4096;
inline constexpr int kLookAhead = 60;   // the longest match
inline constexpr int kThreshold = 2;    // a match is longer than this: 3..60 bytes
inline constexpr int kSymbols = 256 - kThreshold + kLookAhead;  // 314
inline constexpr int kTreeNodes = 2 * kSymbols - 1;             // 627
inline constexpr int kRoot = kTreeNodes - 1;
inline constexpr uint32_t kMaxFrequency = 0x8000;  // the root's count that rebuilds the tree
inline constexpr int kStartPosition = kRingSize - kLookAhead;  // 4036
inline constexpr uint8_t kRingFill = ' ';
inline constexpr int kPositionLowBits = 6;

// The symbol of a match of length bytes, and back.
constexpr int MatchSymbol(int length) { return length + 255 - kThreshold; }
constexpr int MatchLength(int symbol) { return symbol - 255 + kThreshold; }

// The fixed prefix code of a position's upper 6 bits: its length in bits (3..8) and the code
// left-aligned in a byte; and for decoding, indexed by the next 8 bits of the stream, the
// upper bits they start with and that code's length.
struct PositionCode {
  std::array<uint8_t, 64> length{};
  std::array<uint8_t, 64> code{};
  std::array<uint8_t, 256> decode_upper{};
  std::array<uint8_t, 256> decode_length{};
};
const PositionCode& Positions();

// The adaptive Huffman tree of the 314 symbols. Nodes are kept in order of their counts; a
// node's children are son(n) and son(n) + 1, a value of kTreeNodes or more is the leaf of
// symbol value - kTreeNodes.
class HuffmanTree {
 public:
  HuffmanTree() { Reset(); }
  // Every symbol counted once, leaves paired in order.
  void Reset();
  // Counts symbol once and restores the order of the counts (rebuilding first at the limit).
  void Update(int symbol);
  int Son(int node) const { return son_[static_cast<size_t>(node)]; }
  int Parent(int node) const { return parent_[static_cast<size_t>(node)]; }
  uint32_t Frequency(int node) const { return frequency_[static_cast<size_t>(node)]; }
  // The node of symbol's leaf.
  int LeafNode(int symbol) const { return parent_[static_cast<size_t>(symbol + kTreeNodes)]; }

 private:
  void Rebuild();

  // One more count than nodes: the last is a sentinel above every real count.
  std::array<uint32_t, kTreeNodes + 1> frequency_{};
  std::array<int16_t, kTreeNodes + kSymbols> parent_{};
  std::array<int16_t, kTreeNodes> son_{};
};

// Where the compressed bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte, or -1 at the end of the data (or a read failure, which the source keeps).
  virtual int Next() = 0;
};

enum class DecodeResult {
  kDone,       // length bytes decoded
  kTruncated,  // the stream ended before length bytes were decoded
};

// Decodes length bytes from in, appending them to out. A stream that ends before them is
// kTruncated, out then holding the bytes of the symbols read whole. The last match may
// reach past length; only length bytes are kept.
DecodeResult Decode(ByteSource& in, uint32_t length, std::vector<uint8_t>& out);

}  // namespace print::lzhuf

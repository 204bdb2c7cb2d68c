// The LZHUF encoder of the tests: the decoder's parameters, tree and position code
// (print/lzhuf.h), greedy longest matches found along hash chains. It makes the laser forms
// files the tests print from; any valid choice of matches decodes to the same bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "print/lzhuf.h"

namespace print::lzhuf::testing {

// Bits most significant first; the last byte padded with 0 bits.
class BitWriter {
 public:
  void Put(unsigned value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      current_ = static_cast<uint8_t>(current_ << 1 | ((value >> i) & 1));
      if (++used_ == 8) {
        out_.push_back(current_);
        used_ = 0;
        current_ = 0;
      }
    }
  }
  std::vector<uint8_t> Finish() {
    if (used_ > 0) out_.push_back(static_cast<uint8_t>(current_ << (8 - used_)));
    used_ = 0;
    current_ = 0;
    return std::move(out_);
  }

 private:
  std::vector<uint8_t> out_;
  uint8_t current_ = 0;
  int used_ = 0;
};

// The code of symbol in the tree as it stands (the path from the root), then the count.
inline void EncodeSymbol(HuffmanTree& tree, BitWriter& w, int symbol) {
  std::vector<int> path;
  for (int node = tree.LeafNode(symbol); node != kRoot; node = tree.Parent(node)) {
    path.push_back(node - tree.Son(tree.Parent(node)));
  }
  for (auto bit = path.rbegin(); bit != path.rend(); ++bit) w.Put(static_cast<unsigned>(*bit), 1);
  tree.Update(symbol);
}

inline void EncodeDistance(BitWriter& w, int distance) {
  const PositionCode& p = Positions();
  const size_t upper = static_cast<size_t>(distance >> kPositionLowBits);
  w.Put(p.code[upper] >> (8 - p.length[upper]), p.length[upper]);
  w.Put(static_cast<unsigned>(distance) & ((1u << kPositionLowBits) - 1), kPositionLowBits);
}

// The LZHUF stream of data (without its length).
inline std::vector<uint8_t> Encode(std::span<const uint8_t> data) {
  // The stream as the decoder sees it: the blank ring, then the data; the byte at q is
  // matched against the 4096 bytes before it.
  std::vector<uint8_t> s(kRingSize, kRingFill);
  s.insert(s.end(), data.begin(), data.end());
  constexpr size_t kHashSize = 1 << 14;
  constexpr int kChainSteps = 512;
  std::vector<int64_t> head(kHashSize, -1);
  std::vector<int64_t> prev(s.size(), -1);
  auto hash = [&](size_t at) { return ((s[at] << 8 ^ s[at + 1] << 4 ^ s[at + 2]) * 2654435761u >> 8) % kHashSize; };
  size_t inserted = 0;
  HuffmanTree tree;
  BitWriter w;
  size_t q = kRingSize;
  while (q < s.size()) {
    for (; inserted < q && inserted + 2 < s.size(); ++inserted) {
      const size_t h = hash(inserted);
      prev[inserted] = head[h];
      head[h] = static_cast<int64_t>(inserted);
    }
    const size_t most = std::min<size_t>(kLookAhead, s.size() - q);
    size_t best = 0;
    int best_distance = 0;
    if (most > kThreshold) {
      int64_t from = head[hash(q)];
      for (int step = 0; from >= 0 && step < kChainSteps; ++step, from = prev[static_cast<size_t>(from)]) {
        const int distance = static_cast<int>(q - static_cast<size_t>(from)) - 1;
        if (distance >= kRingSize) break;
        size_t n = 0;
        while (n < most && s[static_cast<size_t>(from) + n] == s[q + n]) ++n;
        if (n > best) {
          best = n;
          best_distance = distance;
          if (n == most) break;
        }
      }
    }
    if (best > kThreshold) {
      EncodeSymbol(tree, w, MatchSymbol(static_cast<int>(best)));
      EncodeDistance(w, best_distance);
      q += best;
    } else {
      EncodeSymbol(tree, w, s[q]);
      ++q;
    }
  }
  return w.Finish();
}

}  // namespace print::lzhuf::testing

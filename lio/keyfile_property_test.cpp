// Property test of key files: random insert, delete, search, seek, next and previous against
// std::map, for key lengths 1 to 20 and keys of every length up to the file's, with the
// integrity check and the model compared after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "lio/lio_testing.h"

namespace lio {
namespace {

using testing::Describe;
using testing::KeysOf;

class KeyFileProperty : public testing::MemLio, public ::testing::WithParamInterface<int> {};

std::string RandomKey(std::mt19937& rng, int key_length) {
  int len = 1 + static_cast<int>(rng() % static_cast<unsigned>(key_length));
  std::string k;
  for (int i = 0; i < len; ++i) {
    if (key_length == 1) {
      k += static_cast<char>(1 + rng() % 255);
    } else {
      // A small alphabet makes keys collide and share prefixes; the extremes test unsigned order.
      static const char kAlphabet[] = {'0', '5', 'A', 'z', '~', ' ', '\x01', '\xff'};
      k += kAlphabet[rng() % (rng() % 4 == 0 ? 8 : 4)];
    }
  }
  return k;
}

TEST_P(KeyFileProperty, RandomOperationsMatchAMap) {
  const int key_length = GetParam();
  std::mt19937 rng(1991u + static_cast<unsigned>(key_length));
  ASSERT_EQ(lioCreate("p.key", key_length, kKindKey), 0);
  int s = lioOpen("p.key");
  ASSERT_GE(s, 0);
  std::map<std::string, int32_t> model;
  std::string current;
  char buf[kKeyBufferSize];

  // The model's answer for a positioning: the chosen entry, or the value 0 when empty.
  auto answer = [&](std::map<std::string, int32_t>::iterator it) -> int32_t {
    if (model.empty()) {
      current.clear();
      return 0;
    }
    current = it->first;
    return it->second;
  };
  auto last = [&]() { return std::prev(model.end()); };

  const int kSteps = 2500;
  for (int step = 0; step < kSteps; ++step) {
    SCOPED_TRACE("key length " + std::to_string(key_length) + ", step " + std::to_string(step));
    std::string k = RandomKey(rng, key_length);
    int32_t v = 1 + static_cast<int32_t>(rng() % fmt::kMaxNumber24);
    unsigned op = rng() % 100;
    // Grow first, then shrink, then mix, so the tree goes deep and comes back.
    if (step < kSteps / 3) op = op % 60;
    else if (step < 2 * kSteps / 3) op = 45 + op % 55;
    bool changed = false;
    if (op < 45) {
      auto [it, added] = model.emplace(k, v);
      ASSERT_EQ(lioInsert(s, k, v), it->second) << "insert " << k;
      current = k;
      changed = added;
    } else if (op < 75) {
      auto it = model.find(k);
      int32_t want = it == model.end() ? 0 : it->second;
      if (it != model.end()) model.erase(it);
      ASSERT_EQ(lioDelete(s, k), want) << "delete " << k;
      changed = want != 0;
    } else if (op < 82) {
      auto it = model.find(k);
      ASSERT_EQ(lioSearch(s, k), it == model.end() ? 0 : it->second) << "search " << k;
      current = k;
    } else if (op < 87) {
      auto it = model.lower_bound(k);
      int32_t want = answer(model.empty() ? it : it == model.end() ? last() : it);
      ASSERT_EQ(lioSeek(s, k, buf), want) << "seek " << k;
      ASSERT_EQ(std::string(buf), current);
    } else if (op < 93) {
      auto it = model.upper_bound(current);
      int32_t want = answer(model.empty() ? it : it == model.end() ? last() : it);
      ASSERT_EQ(lioNext(s, buf), want) << "next";
      ASSERT_EQ(std::string(buf), current);
    } else if (op < 99) {
      auto it = model.lower_bound(current);
      int32_t want = answer(model.empty() ? it : it == model.begin() ? model.begin() : std::prev(it));
      ASSERT_EQ(lioPrev(s, buf), want) << "prev";
      ASSERT_EQ(std::string(buf), current);
    } else {
      ASSERT_EQ(lioClose(s), 0);
      s = lioOpen("p.key");
      ASSERT_GE(s, 0);
      current.clear();
    }
    if (changed || rng() % 16 == 0) {
      ASSERT_EQ(lioFlush(s), 0);
      CheckReport r = Check("p.key");
      ASSERT_TRUE(r.ok()) << Describe(r);
      ASSERT_EQ(r.keys, static_cast<int32_t>(model.size()));
      ASSERT_EQ(KeysOf(r), model);
    }
  }
  // Empty it again: every node goes back to the free list.
  while (!model.empty()) {
    ASSERT_EQ(lioDelete(s, model.begin()->first), model.begin()->second);
    model.erase(model.begin());
  }
  ASSERT_EQ(lioClose(s), 0);
  CheckReport r = Check("p.key");
  ASSERT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.in_use, 0);
  EXPECT_GT(r.free_count, 0);
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, KeyFileProperty, ::testing::Values(1, 2, 3, 6, 11, 15, 20));

class DeepTree : public testing::MemLio {};

// A tree several levels deep: sequential and reversed insertion, then deletion from the middle.
TEST_F(DeepTree, StaysBalancedThroughSplitsAndMerges) {
  ASSERT_EQ(lioCreate("d.key", 8, kKindKey), 0);
  int s = lioOpen("d.key");
  std::map<std::string, int32_t> model;
  char k[16];
  for (int i = 0; i < 6000; ++i) {
    int n = i % 2 ? i : 12000 - i;
    std::snprintf(k, sizeof k, "%08d", n);
    model[k] = n + 1;
    ASSERT_EQ(lioInsert(s, k, n + 1), n + 1);
  }
  for (int i = 1000; i < 5000; i += 3) {
    int n = i % 2 ? i : 12000 - i;
    std::snprintf(k, sizeof k, "%08d", n);
    ASSERT_EQ(lioDelete(s, k), n + 1);
    model.erase(k);
  }
  ASSERT_EQ(lioClose(s), 0);
  CheckReport r = Check("d.key");
  ASSERT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(KeysOf(r), model);
}

}  // namespace
}  // namespace lio

// Shared helpers of the lio tests: a fixture that runs the library on an in-memory file system,
// and readers of what the integrity check found, so a failing test prints every fault.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lio/check.h"
#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file_fault.h"

namespace lio::testing {

inline std::string Describe(const CheckReport& r) {
  std::string s;
  for (const auto& f : r.faults) s += "  record " + std::to_string(f.record) + ": " + f.text + "\n";
  return s.empty() ? "  (no faults)\n" : s;
}

// The keys and values a key file holds, by the integrity check's walk.
inline std::map<std::string, int32_t> KeysOf(const CheckReport& r) {
  std::map<std::string, int32_t> m;
  for (const auto& k : r.all_keys) m[k.key] = k.value;
  return m;
}

class MemLio : public ::testing::Test {
 protected:
  void SetUp() override { lioInit(&mem_); }
  void TearDown() override { lioInit(nullptr); }

  CheckReport Check(const std::string& path, CheckOptions opt = {}) { return CheckFile(path, opt, &mem_); }

  std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> b;
    mem_.GetFile(path, b);
    return b;
  }

  platform::MemFileSystem mem_;
};

}  // namespace lio::testing

// The full return the calculation and printing benchmarks measure (bench/full_return.h and the
// forms bench/stored_forms.h adds) must be a return the program accepts and calculates to a
// fixed point: otherwise the benchmarks time error paths or a write-back that a real return
// never makes. Three of them are imported into a fresh data directory, completed in this
// process as the benchmarks complete them, calculated by txutil calc and checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "bench/full_return.h"
#include "bench/stored_forms.h"
#include "platform/file.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/taxpayer.h"
#include "tests/full_returns_dir.h"
#include "tests/stored_instances.h"
#include "tools/txutil/txutil_commands.h"

namespace {

constexpr int kReturns = 3;

class BenchReturn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    scenario::MakeFullReturnsDir("bench_return.", kReturns, "", dir_);
    first_status_ = txutil::Run({"calc", dir_}, first_calc_, first_err_);
    calculated_ = scenario::ReadAll(dir_);
  }
  static void TearDownTestSuite() { platform::RemoveDirectoryTree(dir_); }

  static inline std::string dir_;
  static inline int first_status_ = -1;
  static inline std::string first_calc_, first_err_;
  static inline scenario::Instances calculated_;
};

TEST_F(BenchReturn, EveryReturnCalculatesWithoutErrorAndEveryFormIsCalculated) {
  EXPECT_EQ(first_status_, 0) << first_err_;
  EXPECT_EQ(first_calc_.find("not calculated by this version"), std::string::npos) << first_calc_;
  EXPECT_NE(first_calc_.find("calculated " + std::to_string(kReturns) + " returns"), std::string::npos)
      << first_calc_;
}

// The retirement, credit, minimum tax and estimated tax forms of the file and the two forms the
// benchmarks add are stored for every return (looked at after the calculation).
TEST_F(BenchReturn, EveryReturnHoldsEveryForm) {
  const char* const kForms[] = {"W040  ", "W050  ", "W060  ", "8606AT", "8606AS", "2441A ", "R010  ",
                                "W030  ", "6251A ", "8615A ", "2210A ", "W070  ", "W080  ", "W020  "};
  std::set<std::pair<int, std::string>> stored;
  for (const auto& [key, bytes] : calculated_) stored.insert({std::stoi(key.substr(0, 5)), key.substr(5, 6)});
  for (int ref = 1; ref <= kReturns; ++ref) {
    for (const char* id : kForms) EXPECT_TRUE(stored.count({ref, id})) << "return " << ref << " lacks " << id;
  }
}

// The check passes, and a second calculation finds nothing to change: no record written, every
// stored instance byte for byte as the first calculation left it.
TEST_F(BenchReturn, ChecksSoundAndASecondCalculationWritesNothing) {
  std::string out, err;
  EXPECT_EQ(txutil::Run({"check", dir_}, out, err), 0) << err << out;
  out.clear();
  ASSERT_EQ(txutil::Run({"calc", dir_}, out, err), 0) << err;
  EXPECT_NE(out.find(", 0 records written"), std::string::npos) << out;
  const scenario::Instances again = scenario::ReadAll(dir_);
  EXPECT_EQ(again.size(), calculated_.size());
  for (const auto& [key, bytes] : calculated_) {
    auto it = again.find(key);
    ASSERT_NE(it, again.end()) << key;
    EXPECT_TRUE(it->second == bytes) << key << " changed in the second calculation";
  }
}

}  // namespace

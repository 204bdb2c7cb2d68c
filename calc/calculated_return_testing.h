// The fixture of the complete-calculation tests of the forms: a return in a records directory
// whose instances a test stores by slot and text, calculates, and reads back as stored.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "calc/calculate.h"
#include "calc/framework.h"
#include "store/screen_records.h"
#include "store/screen_records_testing.h"
#include "store/taxpayer.h"

namespace calc {

class CalculatedReturnTest : public store::testing::RecordsDir {
 protected:
  using Slots = std::vector<std::pair<int, int32_t>>;
  using Texts = std::vector<std::pair<int, std::string>>;

  void TearDown() override {
    store::Status() = store::FilingStatus();
    RecordsDir::TearDown();
  }
  // The taxpayer record with its search key and filing status digit.
  void Taxpayer(char status) {
    store::GetTp();
    std::memcpy(store::TaxpayerBuf().text, "SMITH ", 6);
    store::TaxpayerBuf().text[store::tp::kFilingStatus] = status;
    store::PutTp();
    store::GetTp();
  }
  // Stores an instance with these slots and texts (area, text).
  void Put(const char* id, const Slots& slots, const Texts& texts = {}) {
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, id, 0);
    for (auto [n, v] : slots) b.numeric[n] = v;
    for (const auto& [area, t] : texts) std::memcpy(b.text + area - 1, t.data(), t.size());
    b.changed = true;
    ASSERT_TRUE(store::PutRec(b, false));
  }
  int32_t Stored(const char* id, int slot) {
    store::GetRec(store::ThirdBuf(), id, 0);
    return store::ThirdBuf().numeric[slot];
  }
  int32_t StoredSum(int k) {
    store::GetTp();
    return Sum(k);
  }
  // Whether the stored remark list of the last calculation holds remark n.
  bool StoredRemark(int n) {
    for (int i = 0; i < kRemarkCount; ++i) {
      if (Stored(kCalcScreenId, i) == n) return true;
    }
    return false;
  }
};

}  // namespace calc

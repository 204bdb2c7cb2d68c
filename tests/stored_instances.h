// What a data directory holds, read back for the scenario tests that compare the screen path
// with the import + txutil calc path: every stored instance under its storage key, its
// numeric area and string area as one byte string.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"

namespace scenario {

using Instances = std::map<std::string, std::string>;

// Opens the data files of dir in this process (TXDATA := dir).
inline void Open(const std::string& dir) {
  setenv("TXDATA", dir.c_str(), 1);
  lio::lioInit();
  store::ResetScreenRecords();
  store::OpenFiles();
}
inline void Close() {
  store::CloseFiles();
  store::Nav().reference = 0;
  store::ResetScreenRecords();
}

// Every stored instance of a data directory: storage key -> numeric area and string area.
inline Instances ReadAll(const std::string& dir) {
  Instances out;
  Open(dir);
  std::vector<std::string> keys;
  char found[lio::kKeyBufferSize] = {};
  int32_t r = lio::lioSeek(store::Files().ScKF, "", found);
  std::string last;
  while (r > 0 && std::string(found) != last && std::string(found) != store::kScreenEndKey) {
    last = found;
    keys.push_back(found);
    r = lio::lioNext(store::Files().ScKF, found);
  }
  for (const std::string& k : keys) {
    store::Nav().reference = std::atoi(k.substr(0, 5).c_str());
    std::string id = k.substr(5, 6);
    store::ScreenBuf& b = id == "0010  " ? store::TaxpayerBuf() : store::ScreenBuffer();
    EXPECT_EQ(store::GetRec(b, id.c_str(), std::atoi(k.c_str() + 11)), 1) << k;
    out[k] = std::string(reinterpret_cast<const char*>(b.numeric), sizeof(int32_t) * static_cast<size_t>(b.numeric_slots)) +
             std::string(b.text, static_cast<size_t>(b.text_size));
  }
  Close();
  return out;
}

// Numeric slot of the instance stored under key; INT32_MIN when there is none.
inline int32_t Slot(const Instances& all, const std::string& key, int slot) {
  auto it = all.find(key);
  if (it == all.end() || it->second.size() < sizeof(int32_t) * static_cast<size_t>(slot + 1)) return INT32_MIN;
  int32_t v = 0;
  std::memcpy(&v, it->second.data() + sizeof(int32_t) * static_cast<size_t>(slot), sizeof v);
  return v;
}

}  // namespace scenario

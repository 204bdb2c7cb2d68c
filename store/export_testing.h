// Shared fixture of the export tests: a fresh data directory in a temporary folder, the
// four files opened and closed as a tool session does, instances stored through the store,
// and every storage key, search key and data file byte read back to compare directories.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "platform/file.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace store {

using Bytes = std::vector<uint8_t>;

// A few screen ids, as the import of the slot tests knows them.
inline const ScreenIds kIds = {"0010 ", "W010 ", "W020 ", "CALC "};

class ExportDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("export_test.", root_).ok());
    lio::lioInit();
    src_ = NewDir("src");
  }
  void TearDown() override {
    Close();
    lio::lioInit();
    Nav().reference = 0;
    platform::RemoveDirectoryTree(root_);
  }

  std::string NewDir(const std::string& name) {
    std::string dir = root_ + "/" + name;
    std::string error;
    EXPECT_TRUE(CreateFreshDataDir(dir, &error)) << error;
    return dir;
  }
  void Open(const std::string& dir) {
    DataFiles& f = Files();
    f.TpSF = lio::lioOpen(dir + "/" + kSearchFileName);
    f.ScDF = lio::lioOpen(dir + "/" + kScreenDataName);
    f.ScKF = lio::lioOpen(dir + "/" + kScreenKeyName);
    f.PrF = lio::lioOpen(dir + "/" + kPreparerFileName);
    ASSERT_TRUE(f.TpSF >= 0 && f.ScDF >= 0 && f.ScKF >= 0 && f.PrF >= 0);
    ASSERT_EQ(lio::lioLimit(f.ScDF, kScreenDataMaxRecord), 0);
    ResetScreenRecords();
  }
  void Close() {
    DataFiles& f = Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) {
        EXPECT_EQ(lio::lioClose(*h), 0);
      }
      *h = -1;
    }
  }

  // Stores an instance of return ref through the store (files open).
  void Put(int32_t ref, const char* id, int instance, const std::vector<std::pair<int, int32_t>>& slots,
           const std::string& text) {
    Nav().reference = ref;
    bool tp = std::strcmp(id, "0010  ") == 0 && instance == 0;
    ScreenBuf& b = tp ? TaxpayerBuf() : ScreenBuffer();
    GetRec(b, id, instance);
    for (const auto& [s, v] : slots) b.numeric[s] = v;
    std::memcpy(b.text, text.data(), text.size());
    ASSERT_TRUE(PutRec(b, true));
    if (tp) {
      char key[7];
      std::memcpy(key, b.text, 6);
      key[6] = 0;
      PutSrch(key);
    }
  }
  // A return with its taxpayer record (search key from the name) and one W-2.
  void PutReturn(int32_t ref, const std::string& key6, int32_t wages) {
    Put(ref, "0010  ", 0, {{1, 3}}, key6 + "  2");
    Put(ref, "W010 A", 0, {{5, wages}}, "EMPLOYER");
  }

  // Every storage key of the directory with its instance's areas as GetRec reads them.
  std::vector<std::string> Dump(const std::string& dir) {
    Open(dir);
    std::vector<std::string> out;
    std::vector<std::string> keys;
    char found[lio::kKeyBufferSize] = {};
    int32_t r = lio::lioSeek(Files().ScKF, "", found);
    while (r > 0 && std::string(found) != kScreenEndKey) {
      keys.push_back(found);
      r = lio::lioNext(Files().ScKF, found);
    }
    for (const std::string& k : keys) {
      Nav().reference = std::atoi(k.substr(0, 5).c_str());
      std::string id = k.substr(5, 6);
      int inst = std::atoi(k.c_str() + 11);
      ScreenBuf& b = id == "0010  " && inst == 0 ? TaxpayerBuf() : ScreenBuffer();
      EXPECT_EQ(GetRec(b, id.c_str(), inst), 1) << k;
      std::string areas(reinterpret_cast<const char*>(b.numeric), sizeof(int32_t) * static_cast<size_t>(b.numeric_slots));
      areas.append(b.text, static_cast<size_t>(b.text_size));
      out.push_back(k + ":" + areas);
    }
    // The search keys too.
    r = lio::lioSeek(Files().TpSF, "", found);
    std::string last;
    while (r > 0 && last != found) {
      last = found;
      out.push_back(std::string("search:") + found + "=" + std::to_string(r));
      r = lio::lioNext(Files().TpSF, found);
    }
    Close();
    return out;
  }
  std::vector<Bytes> Files4(const std::string& dir) {
    std::vector<Bytes> out;
    for (const char* n : {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName}) {
      out.emplace_back();
      EXPECT_TRUE(platform::ReadSmallFile(dir + "/" + n, 1u << 22, out.back()).ok());
    }
    return out;
  }
  std::string Export(const std::string& dir, std::vector<int32_t> refs = {},
                     ExportLayout layout = ExportLayout::kSlots) {
    std::string json, error;
    EXPECT_TRUE(ExportReturns(dir, refs, layout, json, &error)) << error;
    return json;
  }
  bool Import(const std::string& dir, const std::string& json, bool replace, std::string* all_errors = nullptr) {
    std::vector<ImportReturn> rets;
    std::vector<std::string> errors;
    bool ok = ParseReturns(json, ids_, rets, errors) && ImportReturns(dir, rets, replace, errors, nullptr);
    std::string joined;
    for (const auto& e : errors) joined += e + "\n";
    if (all_errors) *all_errors = joined;
    EXPECT_EQ(ok, errors.empty()) << joined;
    return ok;
  }

  std::string root_, src_;
  ScreenIds ids_ = kIds;  // the screen ids the import knows
};

}  // namespace store

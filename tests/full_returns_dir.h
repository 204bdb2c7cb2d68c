// A fresh data directory holding the benchmarks' full returns (bench/full_return.h: every form
// of the program), each completed in this process with the forms bench/stored_forms.h adds, as
// the benchmarks complete them; for the tests that check the calculation over them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/full_return.h"
#include "bench/stored_forms.h"
#include "platform/file.h"
#include "store/nav.h"
#include "store/taxpayer.h"
#include "tests/stored_instances.h"
#include "tools/txutil/txutil_commands.h"

namespace scenario {

// Makes dir (a new temporary directory whose name starts with prefix) with full returns
// 1..count and, after them, the members of extra (returns of the "returns" array of an import
// file in the named layout, "" for none); nothing is calculated yet.
inline void MakeFullReturnsDir(const char* prefix, int count, const std::string& extra, std::string& dir) {
  ASSERT_TRUE(platform::MakeTempDirectory(prefix, dir).ok());
  std::string out, err;
  ASSERT_EQ(txutil::Run({"init", dir}, out, err), 0) << err;
  std::string file = bench::FullReturnsFile(1, count);
  if (!extra.empty()) file.insert(file.rfind("\n]}"), ",\n" + extra);
  const std::string path = dir + "/.returns.json";
  platform::WriteSmallFile(path, std::vector<uint8_t>(file.begin(), file.end()), true);
  ASSERT_EQ(txutil::Run({"import", dir, path}, out, err), 0) << err;
  platform::RemoveFile(path);
  Open(dir);
  for (int32_t ref = 1; ref <= count; ++ref) {
    store::Nav().reference = ref;
    ASSERT_EQ(store::GetTp(), 1);
    bench::AddOtherForms();
  }
  Close();
}

}  // namespace scenario

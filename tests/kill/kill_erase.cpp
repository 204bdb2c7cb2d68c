// kill_erase DIR: erases every return of a data directory the way the Taxpayer Information
// screen does (its search key, then EraTp on the selected return), then requires the check
// to pass on a directory that holds no stored screen and no search key. Exit status 0 when
// it does; a fault is printed and gives 1.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lio/lio.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"

namespace {

// The reference numbers of every storage key and every search key, with the search keys.
std::map<int32_t, std::vector<std::string>> ReturnsOnFile() {
  std::map<int32_t, std::vector<std::string>> out;
  char found[lio::kKeyBufferSize] = {};
  std::string last;
  for (int32_t r = lio::lioSeek(store::Files().ScKF, "", found); r > 0; r = lio::lioNext(store::Files().ScKF, found)) {
    std::string key(found);
    if (key == last || key == store::kScreenEndKey) break;
    last = key;
    out[std::atoi(key.substr(0, 5).c_str())];
  }
  last.clear();
  for (int32_t r = lio::lioSeek(store::Files().TpSF, store::kSearchFirstEndKey, found); r > 0;
       r = lio::lioNext(store::Files().TpSF, found)) {
    std::string key(found);
    if (key == last || (!key.empty() && key[0] == '~')) break;
    last = key;
    if (key.size() == 11 && key[0] != ' ') out[std::atoi(key.c_str() + 6)].push_back(key.substr(0, 6));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kill_erase DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  lio::lioInit();
  size_t erased = 0;
  {
    store::ToolSession session;
    std::string error;
    if (!session.Open(dir, false, &error)) {
      std::fprintf(stderr, "kill_erase: %s\n", error.c_str());
      return 1;
    }
    for (const auto& [ref, search_keys] : ReturnsOnFile()) {
      store::SaveGroup group;  // each return's erase commits once, as an import's replace does
      store::Nav().reference = ref;
      store::GetTp();
      for (const std::string& k : search_keys) store::EraSrch(k.c_str());
      store::EraTp();
      ++erased;
    }
    if (!session.Close(&error)) {
      std::fprintf(stderr, "kill_erase: %s\n", error.c_str());
      return 1;
    }
  }
  store::DataCheckReport r = store::CheckDataDir(dir);
  for (const auto& f : r.faults) std::fprintf(stderr, "kill_erase: after the erase: %s\n", store::FormatFault(f).c_str());
  if (!r.ok() || r.instances != 0 || r.returns != 0) {
    std::fprintf(stderr, "kill_erase: %zu returns erased; left: %d stored screens, %d search keys, %zu faults\n", erased,
                 static_cast<int>(r.instances), static_cast<int>(r.returns), r.faults.size());
    return 1;
  }
  std::printf("kill_erase: %zu returns erased; the directory is sound and empty\n", erased);
  return 0;
}

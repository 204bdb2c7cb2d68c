// Benchmark of data entry at 10,000 returns on file: opening a random return (GetTp), saving a
// changed W-2 instance (PutRec and ChkTp, durable, with data syncs counted), and paging the
// taxpayer selection window (PickTp on a headless terminal, one PgDn key per iteration).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/no_sync_fs.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace {

constexpr int kReturns = 10000;

using bench::NoSyncFileSystem;

std::string Padded(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

// 10,000 returns: a taxpayer record with search key, name, filing status and social security
// numbers; one W-2 (A) each, and a second (B) in every other return.
std::vector<store::ImportReturn> MakeReturns() {
  static const char* kNames[] = {"SMITH", "JONES", "BROWN", "MILLER", "DAVIS", "GARCIA", "WILSON", "TAYLOR"};
  std::mt19937 rng(1);
  std::vector<store::ImportReturn> out;
  for (int r = 1; r <= kReturns; ++r) {
    store::ImportReturn ret;
    ret.reference = r;
    std::string name = kNames[rng() % 8];
    ret.search_key = Padded(name.substr(0, 4) + std::to_string(r % 100), 6);
    char ssn[32];
    std::snprintf(ssn, sizeof ssn, "123-45-%04d987-65-%04d", r % 10000, r % 10000);
    std::string text = Padded(ret.search_key, store::tp::kFilingStatus) + "2";
    text = Padded(text, store::tp::kName) + Padded(name + ", JOHN & MARY", 45);
    text = Padded(text, store::tp::kTaxpayerSsn) + ssn;
    ret.taxpayer.screen_id = "0010  ";
    ret.taxpayer.text = text;
    ret.taxpayer.numeric = {{store::tp::kSummarySlot, 2}};
    store::ImportInstance w2;
    w2.screen_id = "W010 A";
    w2.numeric = {{5, static_cast<int32_t>(1000000 + rng() % 8000000)}, {6, static_cast<int32_t>(rng() % 900000)}};
    w2.text = Padded("ACME WIDGETS INC", 40) + "12-3456789";
    ret.instances.push_back(w2);
    if (r % 2) {
      w2.screen_id = "W010 B";
      w2.text = "CORNER STORE";
      ret.instances.push_back(w2);
    }
    out.push_back(std::move(ret));
  }
  return out;
}

struct Fixture {
  std::string root, dir;
  platform::HeadlessTerminal term;
  bool ok = false;

  Fixture() {
    if (!platform::MakeTempDirectory("data_entry_bench.", root).ok()) return;
    dir = root + "/data";
    static NoSyncFileSystem no_sync;
    lio::lioInit(&no_sync);
    std::string error;
    std::vector<std::string> errors;
    if (!store::CreateFreshDataDir(dir, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return;
    }
    if (!store::ImportReturns(dir, MakeReturns(), false, errors, &error)) {
      for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
      return;
    }
    // From here on the real file system, syncs and all.
    lio::lioInit();
    store::DataFiles& f = store::Files();
    f.TpSF = lio::lioOpen(dir + "/" + store::kSearchFileName);
    f.ScDF = lio::lioOpen(dir + "/" + store::kScreenDataName);
    f.ScKF = lio::lioOpen(dir + "/" + store::kScreenKeyName);
    f.PrF = lio::lioOpen(dir + "/" + store::kPreparerFileName);
    if (f.TpSF < 0 || f.ScDF < 0 || f.ScKF < 0 || f.PrF < 0) return;
    if (lio::lioLimit(f.ScDF, store::kScreenDataMaxRecord) != 0) return;
    store::ResetScreenRecords();
    console::ResetConsole();
    console::AttachTerminal(&term);
    term.on_empty = [] { return platform::kKeyEsc; };
    ok = true;
  }
  ~Fixture() {
    store::DataFiles& f = store::Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) lio::lioClose(*h);
      *h = -1;
    }
    platform::RemoveDirectoryTree(root);
  }
};

Fixture& Dir() {
  static Fixture f;
  return f;
}

void BM_OpenReturn(benchmark::State& state) {
  if (!Dir().ok) return state.SkipWithError("setup failed");
  std::mt19937 rng(7);
  for (auto _ : state) {
    store::Nav().reference = static_cast<int32_t>(1 + rng() % kReturns);
    if (store::GetTp() != 1) return state.SkipWithError("return not found");
  }
}
BENCHMARK(BM_OpenReturn)->Unit(benchmark::kMicrosecond);

// A changed W-2 saved as leaving the screen does: PutRec of the instance, then ChkTp, which
// rewrites the taxpayer record only when the shared amounts changed (range(0) = 1: they did),
// both in one save group.
void BM_SaveInstance(benchmark::State& state) {
  if (!Dir().ok) return state.SkipWithError("setup failed");
  const bool summary_changes = state.range(0) != 0;
  std::mt19937 rng(11);
  uint64_t syncs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store::Nav().reference = static_cast<int32_t>(1 + rng() % kReturns);
    store::GetTp();
    store::ScreenBuf& b = store::ScreenBuffer();
    store::GetRec(b, "W010 A", 0);
    b.numeric[5] += 100;
    b.changed = true;
    if (summary_changes) store::Summary()[20] += 100;
    uint64_t before = platform::SyncCount();
    state.ResumeTiming();
    {
      store::SaveGroup group;
      if (!store::PutRec(b, false)) return state.SkipWithError("not saved");
      store::ChkTp();
    }
    state.PauseTiming();
    syncs += platform::SyncCount() - before;
    state.ResumeTiming();
  }
  state.counters["syncs_per_save"] = benchmark::Counter(static_cast<double>(syncs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SaveInstance)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One PgDn in the taxpayer window per iteration; the script answers each key read with the
// next PgDn while the benchmark runs, then ESC. 1,900 pages stay inside the 2,000 of the list.
void BM_ScrollTaxpayerPage(benchmark::State& state) {
  if (!Dir().ok) return state.SkipWithError("setup failed");
  Fixture& f = Dir();
  bool running = true;
  int pages = 0;
  f.term.on_empty = [&] {
    if (running && state.KeepRunning()) {
      ++pages;
      return platform::kKeyPgDn;
    }
    running = false;
    return platform::kKeyEsc;
  };
  store::PickTp();
  f.term.on_empty = [] { return platform::kKeyEsc; };
  // The highlighted row at the end, to show how far the list went.
  std::string row = f.term.Line(11);
  size_t at = row.find("->");
  state.SetLabel(at == std::string::npos ? "no highlighted row" : row.substr(at + 2, 30));
  if (running) state.SkipWithError("the window ended before the benchmark");
}
BENCHMARK(BM_ScrollTaxpayerPage)->Iterations(1900)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

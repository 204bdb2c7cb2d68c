// Benchmark of the complete calculation: one full return (bench/full_return.h: ten W-2s, ten
// businesses with their depreciation, two farms, ten properties, Schedules A, B, D, SE, R and
// EIC, Forms 2106, 2119, 3903, 2441, 6251, 8615, 2210, 8606 of both, the retirement worksheets
// and the 1992 estimated tax worksheet, and bench/stored_forms.h's other forms) after a
// change and unchanged, and txutil calc over 10,000 returns, of one W-2 each and of the full
// return, each on disk and on the in-memory file system, with data syncs counted per changed
// instance.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/full_return.h"
#include "bench/stored_forms.h"
#include "calc/calculate.h"
#include "calc/explain.h"
#include "calc/trail.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/file_fault.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using bench::AddOtherForms;
using bench::AddTaxpayer;
using bench::AddW2;
using bench::Put;

const char* const kFiles[] = {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName,
                              store::kPreparerFileName};

std::string g_root;

std::string Root() {
  if (g_root.empty()) platform::MakeTempDirectory("calc_bench.", g_root);
  return g_root;
}

// Returns from an exchange file imported into the data directory dir by txutil import.
bool Import(const std::string& dir, const std::string& file) {
  const std::string path = dir + "/.import.json";
  platform::WriteSmallFile(path, std::vector<uint8_t>(file.begin(), file.end()), true);
  std::string out, err;
  const int status = txutil::Run({"import", dir, path}, out, err);
  platform::RemoveFile(path);
  if (status != 0) std::fprintf(stderr, "calc_bench: %s\n", err.substr(0, 2000).c_str());
  return status == 0;
}

// A data directory on disk or in memory, open as the program holds it; import: an exchange
// file of the returns it starts with.
class Dir {
 public:
  explicit Dir(bool in_memory, const std::string& import = "") : in_memory_(in_memory) {
    path_ = Root() + (in_memory ? "/mem" : "/disk") + std::to_string(++count_);
    lio::lioInit();
    std::string error;
    if (!store::CreateFreshDataDir(path_, &error)) std::fprintf(stderr, "calc_bench: %s\n", error.c_str());
    if (!import.empty()) {
      Import(path_, import);
      lio::lioInit();
    }
    if (in_memory_) {
      mem_ = std::make_unique<platform::MemFileSystem>();
      for (const char* name : kFiles) {
        std::vector<uint8_t> bytes;
        platform::ReadSmallFile(path_ + "/" + name, 64u << 20, bytes);
        mem_->SetFile(path_ + "/" + name, bytes);
      }
    }
    Open();
  }
  ~Dir() { Close(); }
  void Open() {
    lio::lioInit(mem_.get());
    store::ResetScreenRecords();
    store::DataFiles& f = store::Files();
    f.dir = path_;
    f.TpSF = lio::lioOpen(path_ + "/" + store::kSearchFileName);
    f.ScDF = lio::lioOpen(path_ + "/" + store::kScreenDataName);
    f.ScKF = lio::lioOpen(path_ + "/" + store::kScreenKeyName);
    f.PrF = lio::lioOpen(path_ + "/" + store::kPreparerFileName);
    lio::lioLimit(f.ScDF, store::kScreenDataMaxRecord);
  }
  void Close() {
    store::DataFiles& f = store::Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) lio::lioClose(*h);
      *h = -1;
    }
  }
  // The files in memory written to disk (closed meanwhile), for the txutil command.
  void Dump() {
    Close();
    for (const char* name : kFiles) {
      std::vector<uint8_t> bytes;
      mem_->GetFile(path_ + "/" + name, bytes);
      platform::RemoveFile(path_ + "/" + name);
      platform::WriteSmallFile(path_ + "/" + name, bytes, true);
    }
    Open();
  }
  const std::string& path() const { return path_; }

 private:
  static inline int count_ = 0;
  bool in_memory_;
  std::string path_;
  std::unique_ptr<platform::MemFileSystem> mem_;
};

// Return ref of the full return, imported, with the other forms added.
void AddOtherFormsTo(int32_t ref) {
  store::Nav().reference = ref;
  store::GetTp();
  AddOtherForms();
}

void Counters(benchmark::State& state, uint64_t syncs, long changed) {
  double n = static_cast<double>(state.iterations());
  state.counters["syncs/return"] = static_cast<double>(syncs) / n;
  state.counters["changed/return"] = static_cast<double>(changed) / n;
  state.counters["syncs/changed"] = changed ? static_cast<double>(syncs) / static_cast<double>(changed) : 0;
}

long Changed() {
  const calc::CalcReport& r = calc::LastCalcReport();
  return r.instances_written + (r.taxpayer_changed ? 1 : 0);
}

// The return must calculate to a fixed point, as a real one does: a second calculation of it
// writes nothing. Otherwise the unchanged case would time a write-back.
void RequireFixedPoint(benchmark::State& state) {
  calc::CalculateReturn();
  if (Changed() != 0) state.SkipWithError("a second calculation of the full return wrote instances");
}

// One full return. Arg 0: 0 disk, 1 memory. Arg 1: 1 after a change of one W-2 by a dollar
// (saved as the screen loop saves it, status "C"), 0 unchanged since the last calculation.
void BM_FullReturn(benchmark::State& state) {
  const bool in_memory = state.range(0) != 0;
  const bool changed = state.range(1) != 0;
  Dir dir(in_memory, bench::FullReturnsFile(1, 1));
  AddOtherFormsTo(1);
  calc::CalculateReturn();
  RequireFixedPoint(state);
  uint64_t syncs = 0;
  long changes = 0;
  store::GetRec(store::ScreenBuffer(), "W010 A", 0);
  int32_t wages = store::ScreenBuffer().numeric[12];
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      wages += 100;  // a dollar more, so that the whole-dollar amounts after it change
      Put("W010 A", {{12, wages}}, "AT");
      store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
      store::ChkTp();
      state.ResumeTiming();
    }
    uint64_t before = platform::SyncCount();
    calc::CalculateReturn();
    syncs += platform::SyncCount() - before;
    changes += Changed();
  }
  Counters(state, syncs, changes);
  state.counters["instances_read"] = calc::LastCalcReport().instances_read;
}
BENCHMARK(BM_FullReturn)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"memory", "changed"})
    ->Unit(benchmark::kMicrosecond);

// The trail of the explanation: the full return calculated in memory, unchanged, once without
// and once with the trail recorded in each iteration, so that both see the same machine: what
// recording adds to CALC's time ("added" = with / without - 1). The time shown is the pair's.
void BM_FullReturnTrail(benchmark::State& state) {
  Dir dir(true, bench::FullReturnsFile(1, 1));
  AddOtherFormsTo(1);
  calc::CalculateReturn();
  RequireFixedPoint(state);
  using Clock = std::chrono::steady_clock;
  Clock::duration off{}, on{};
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    calc::CalculateReturn();
    const Clock::time_point t1 = Clock::now();
    {
      calc::trail::Recording recording;
      calc::CalculateReturn();
    }
    const Clock::time_point t2 = Clock::now();
    off += t1 - t0;
    on += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["off_us"] = std::chrono::duration<double, std::micro>(off).count() / n;
  state.counters["on_us"] = std::chrono::duration<double, std::micro>(on).count() / n;
  state.counters["added"] = std::chrono::duration<double>(on) / std::chrono::duration<double>(off) - 1;
  state.counters["steps"] = static_cast<double>(calc::trail::Recorded().StepCount());
  state.counters["inputs"] = static_cast<double>(calc::trail::Recorded().InputCount());
}
BENCHMARK(BM_FullReturnTrail)->Unit(benchmark::kMicrosecond);

// A handler for every form that changes one slot of each instance it computes, so that the
// calculation writes back every single instance of the return: the cost of the write-back
// when everything changed, whatever the forms' real handlers compute.
int Touch(int code) {
  if (code == 3) store::CurrentBuf().numeric[120] += 1;
  return 1;
}
calc::Handler TouchLookup(int index) { return index == calc::form::kCalc ? nullptr : Touch; }

void BM_FullReturnEveryInstanceChanged(benchmark::State& state) {
  const bool in_memory = state.range(0) != 0;
  Dir dir(in_memory, bench::FullReturnsFile(1, 1));
  AddOtherFormsTo(1);
  calc::SetHandlerLookup(TouchLookup);
  calc::CalculateReturn();
  uint64_t syncs = 0;
  long changes = 0;
  for (auto _ : state) {
    uint64_t before = platform::SyncCount();
    calc::CalculateReturn();
    syncs += platform::SyncCount() - before;
    changes += Changed();
  }
  calc::SetHandlerLookup(nullptr);
  Counters(state, syncs, changes);
}
BENCHMARK(BM_FullReturnEveryInstanceChanged)->Arg(0)->Arg(1)->ArgName("memory")->Unit(benchmark::kMicrosecond);

// txutil calc over 10,000 returns of a taxpayer record and one W-2 each. A data file holds at
// most 32,767 records, and a calculated return takes six or more (taxpayer record, W-2, both
// Form 1040 pages, the invoice), so the returns are spread over four directories of 2,500.
constexpr int kReturns = 10000;
constexpr int kDirs = 4;
constexpr int kReturnsPerDir = kReturns / kDirs;

// Opening the explanation box on the full return (ref 1) in a directory on disk holding as
// many returns as one directory of the 10,000 does (2,500: a data file holds at most 32,767
// records): the trail recorded by a calculation that writes nothing, everything put back, and
// Form 1040 line 34 explained.
void BM_ExplainBox(benchmark::State& state) {
  Dir dir(false, bench::FullReturnsFile(1, 1));
  AddOtherFormsTo(1);
  for (int32_t ref = 2; ref <= kReturnsPerDir; ++ref) {
    AddTaxpayer(ref, ref % 3 == 0 ? '2' : '1');
    AddW2('A', 'T', 3000000 + ref);
  }
  store::Nav().reference = 1;
  store::GetTp();
  calc::CalculateReturn();
  RequireFixedPoint(state);
  calc::trail::Place line34;
  std::string why;
  calc::PlaceOfName("T.deduction", &line34, &why);
  size_t inputs = 0;
  for (auto _ : state) {
    calc::RecordTrail();
    const calc::Explanation e = calc::Explain(calc::trail::Recorded(), line34);
    inputs = e.inputs.size();
    benchmark::DoNotOptimize(e.value);
  }
  state.counters["inputs"] = static_cast<double>(inputs);
}

BENCHMARK(BM_ExplainBox)->Unit(benchmark::kMillisecond);

Dir* Batch() {
  static Dir* dir = nullptr;
  if (!dir) {
    dir = new Dir(true);
    for (int32_t ref = 1; ref <= kReturns / kDirs; ++ref) {
      AddTaxpayer(ref, ref % 3 == 0 ? '2' : '1');
      AddW2('A', 'T', 3000000 + ref);
    }
    dir->Dump();
    dir->Close();
  }
  return dir;
}

// The template directory of one batch: its returns and the number of copies of it that make
// 10,000 returns.
struct BatchKind {
  Dir* (*make)();
  int copies;
  const char* name;
};

// The full return 250 times (refs 1..250), in a directory on disk; forty copies make the
// 10,000 returns. (A data file holds at most 32,767 records; 500 full returns with their other
// forms pass that.)
constexpr int kFullPerDir = 250;
Dir* FullBatch() {
  static Dir* dir = nullptr;
  if (!dir) {
    dir = new Dir(false, bench::FullReturnsFile(1, kFullPerDir));
    for (int32_t ref = 1; ref <= kFullPerDir; ++ref) AddOtherFormsTo(ref);
    dir->Close();
  }
  return dir;
}

// As the command runs (lock, check, open, calculate, close), one run per directory. Arg 0: 1
// when every return needs calculating (fresh copies each time), 0 when all are calculated.
void TxutilCalc10000(benchmark::State& state, const BatchKind& kind) {
  const bool fresh = state.range(0) != 0;
  Dir* batch = kind.make();
  std::vector<std::vector<uint8_t>> files;
  for (const char* name : kFiles) {
    files.emplace_back();
    platform::ReadSmallFile(batch->path() + "/" + name, 256u << 20, files.back());
  }
  auto dir = [&](int i) { return Root() + "/" + kind.name + std::to_string(i); };
  auto copy = [&] {
    for (int d = 0; d < kind.copies; ++d) {
      platform::MakeDirectories(dir(d));
      for (size_t i = 0; i < files.size(); ++i) {
        std::string p = dir(d) + "/" + kFiles[i];
        platform::RemoveFile(p);
        platform::WriteSmallFile(p, files[i], true);
      }
    }
  };
  copy();
  lio::lioInit();
  std::string out, err;
  int status = 0;
  if (!fresh) {
    for (int d = 0; d < kind.copies; ++d) status |= txutil::Run({"calc", dir(d)}, out, err);
  }
  uint64_t syncs = 0;
  long written = 0;
  for (auto _ : state) {
    if (fresh) {
      state.PauseTiming();
      copy();
      state.ResumeTiming();
    }
    uint64_t before = platform::SyncCount();
    for (int d = 0; d < kind.copies; ++d) {
      out.clear();
      status |= txutil::Run({"calc", dir(d)}, out, err);
      size_t at = out.rfind(" returns, ");
      if (at != std::string::npos) written += std::atol(out.c_str() + at + 10);
    }
    syncs += platform::SyncCount() - before;
  }
  if (status != 0) state.SkipWithError(err.substr(0, 300).c_str());
  const double returns = static_cast<double>(kReturns) * static_cast<double>(state.iterations());
  // Seconds of real time per return (shown with its SI prefix: "240us").
  state.counters["time/return"] =
      benchmark::Counter(returns, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["syncs/return"] = static_cast<double>(syncs) / returns;
  state.counters["written/return"] = static_cast<double>(written) / returns;
  state.counters["syncs/written"] = written ? static_cast<double>(syncs) / static_cast<double>(written) : 0;
}

// 10,000 returns of a taxpayer record and one W-2 each.
void BM_TxutilCalc10000(benchmark::State& state) { TxutilCalc10000(state, {Batch, kDirs, "batch_copy"}); }
BENCHMARK(BM_TxutilCalc10000)
    ->Arg(1)->Arg(0)->ArgName("fresh")->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// 10,000 full returns.
void BM_TxutilCalcFull10000(benchmark::State& state) {
  TxutilCalc10000(state, {FullBatch, kReturns / kFullPerDir, "full_copy"});
}
BENCHMARK(BM_TxutilCalcFull10000)
    ->Arg(1)->Arg(0)->ArgName("fresh")->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  lio::lioInit();
  if (!g_root.empty()) platform::RemoveDirectoryTree(g_root);
  return 0;
}

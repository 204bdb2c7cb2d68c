// Benchmark of printing: the complete return ("PRALL") of one full return (every form of the
// calculation's order stored, ten W-2s) into a print file, and txutil print of 1,000 returns
// into one print file. Each reports the time per printed page and the bytes written beside
// the bytes the printout needs: the bytes sent less the blanks that come right before a
// carriage return, line feed or form feed (they move the print head and put nothing on the
// paper), so "overhead" is what the line writer sends beyond the text, the margins, the
// underlining, the control strings and the line and page ends.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/full_return.h"
#include "bench/stored_forms.h"
#include "calc/calculate.h"
#include "console/services.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/printer.h"
#include "platform/sys.h"
#include "print/driver.h"
#include "print/output.h"
#include "print/print_lists.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_commands.h"

namespace {

using bench::AddTaxpayer;
using bench::AddW2;

std::string g_root;

std::string Root() {
  if (g_root.empty()) platform::MakeTempDirectory("print_bench.", g_root);
  return g_root;
}

// The printer settings of a dot-matrix printer with bold and underline codes, bold data and
// underlined alternate lines on: every kind of control string the line writer sends.
print::PrinterSettings EpsonSettings() {
  print::PrinterSettings s;
  s.underline_on = "\x1b-1";
  s.underline_off = "\x1b-0";
  s.bold_on = "\x1b" "E";
  s.bold_off = "\x1b" "F";
  s.bold_data = true;
  s.underline_alternate = true;
  return s;
}

// The bytes of a printout that put something on the paper or move it: all but the blanks
// right before a carriage return, line feed or form feed.
uint64_t BytesNeeded(const std::string& bytes) {
  uint64_t needed = 0, blanks = 0;
  for (char c : bytes) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    if (c != '\r' && c != '\n' && c != '\f') needed += blanks;
    blanks = 0;
    ++needed;
  }
  return needed;
}

// The pages of a printout: its form feeds (every page ends with "\r\f").
uint64_t PagesIn(const std::string& bytes) { return static_cast<uint64_t>(std::count(bytes.begin(), bytes.end(), '\f')); }

// jobs: the jobs that printed (a W-2 worksheet of ten W-2s is one job of several pages), 0
// when not known.
void PrintCounters(benchmark::State& state, uint64_t jobs, uint64_t pages, uint64_t bytes, uint64_t needed) {
  using benchmark::Counter;
  // Seconds per page of the real time (shown with its SI prefix: "125us").
  state.counters["time/page"] = Counter(static_cast<double>(pages), Counter::kIsRate | Counter::kInvert);
  if (jobs) state.counters["jobs"] = Counter(static_cast<double>(jobs), Counter::kAvgIterations);
  state.counters["pages"] = Counter(static_cast<double>(pages), Counter::kAvgIterations);
  state.counters["bytes"] = Counter(static_cast<double>(bytes), Counter::kAvgIterations);
  state.counters["needed"] = Counter(static_cast<double>(needed), Counter::kAvgIterations);
  state.counters["overhead%"] = needed ? 100.0 * (static_cast<double>(bytes) - static_cast<double>(needed)) /
                                             static_cast<double>(needed)
                                       : 0;
}

// A fresh data directory on disk, open as the program holds it; import: an exchange file of
// the returns it starts with (txutil import).
class Dir {
 public:
  explicit Dir(const std::string& import = "") {
    path_ = Root() + "/d" + std::to_string(++count_);
    lio::lioInit();
    std::string error;
    if (!store::CreateFreshDataDir(path_, &error)) std::fprintf(stderr, "print_bench: %s\n", error.c_str());
    if (!import.empty()) {
      const std::string file = path_ + "/.import.json";
      platform::WriteSmallFile(file, std::vector<uint8_t>(import.begin(), import.end()), true);
      std::string out, err;
      if (txutil::Run({"import", path_, file}, out, err) != 0) std::fprintf(stderr, "print_bench: %s\n", err.c_str());
      platform::RemoveFile(file);
      lio::lioInit();
    }
    store::ResetScreenRecords();
    store::DataFiles& f = store::Files();
    f.dir = path_;
    f.TpSF = lio::lioOpen(path_ + "/" + store::kSearchFileName);
    f.ScDF = lio::lioOpen(path_ + "/" + store::kScreenDataName);
    f.ScKF = lio::lioOpen(path_ + "/" + store::kScreenKeyName);
    f.PrF = lio::lioOpen(path_ + "/" + store::kPreparerFileName);
    lio::lioLimit(f.ScDF, store::kScreenDataMaxRecord);
  }
  ~Dir() { Close(); }
  void Close() {
    store::DataFiles& f = store::Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) lio::lioClose(*h);
      *h = -1;
    }
  }
  const std::string& path() const { return path_; }

 private:
  static inline int count_ = 0;
  std::string path_;
};

// The full return of the calculation benchmark (bench/full_return.h), imported, with an
// instance of each form of the calculation's order that its file does not hold.
void AddOtherFormsTo(int32_t ref) {
  store::Nav().reference = ref;
  store::GetTp();
  bench::AddOtherForms();
}

// A port that keeps the bytes it is sent and writes them to the print file too.
class TeePort final : public platform::PrinterPort {
 public:
  TeePort(std::unique_ptr<platform::PrinterPort> file, std::string* copy) : file_(std::move(file)), copy_(copy) {}
  platform::Status Write(const void* data, size_t n) override {
    copy_->append(static_cast<const char*>(data), n);
    return file_->Write(data, n);
  }
  platform::Status Close() override { return file_->Close(); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<platform::PrinterPort> file_;
  std::string* copy_;
};

// "PRALL" of the full return into a print file, overwritten each time, as a print run sends
// it after its questions. Arg: 0 a printer without control codes, 1 bold and underlining.
void BM_CompleteReturnToFile(benchmark::State& state) {
  const bool codes = state.range(0) != 0;
  Dir dir(bench::FullReturnsFile(1, 1));
  AddOtherFormsTo(1);
  calc::CalculateReturn();
  console::MakeDateTexts(platform::Now());
  platform::Terminal* before = console::Con().terminal;
  txutil::BatchTerminal terminal;
  console::AttachTerminal(&terminal);
  const std::string file = dir.path() + "/PRALL.PRN";
  uint64_t jobs = 0, pages = 0, bytes = 0, needed = 0;
  std::string sent;
  for (auto _ : state) {
    sent.clear();
    std::unique_ptr<platform::PrinterPort> port;
    if (!platform::OpenPrintFile(file, false, port).ok()) {
      state.SkipWithError("cannot open the print file");
      break;
    }
    print::StartOutput(print::Destination::kFile, std::make_unique<TeePort>(std::move(port), &sent));
    print::Out().settings = codes ? EpsonSettings() : print::PrinterSettings{};
    const print::JobsResult r = print::PrintJobs(print::CompleteList(), false);
    if (!print::FinishOutput() || r.needs_calc || r.pages == 0) {
      state.SkipWithError(r.needs_calc ? "the return needs a calculation" : "nothing was printed");
      break;
    }
    jobs += static_cast<uint64_t>(r.pages);
    bytes += sent.size();
    state.PauseTiming();
    pages += PagesIn(sent);
    needed += BytesNeeded(sent);
    state.ResumeTiming();
  }
  console::AttachTerminal(before);
  PrintCounters(state, jobs, pages, bytes, needed);
}
BENCHMARK(BM_CompleteReturnToFile)->Arg(0)->Arg(1)->ArgName("codes")->Unit(benchmark::kMicrosecond)->UseRealTime();

// txutil print of 1,000 calculated returns (a taxpayer record and one W-2 each) into one
// print file: the command as a preparer runs it (lock, check, open, print, close).
constexpr int kReturns = 1000;

const std::string& BatchDir() {
  static std::string path;
  if (path.empty()) {
    Dir dir;
    for (int32_t ref = 1; ref <= kReturns; ++ref) {
      AddTaxpayer(ref, ref % 3 == 0 ? '2' : '1');
      AddW2('A', 'T', 3000000 + ref);
    }
    dir.Close();
    path = dir.path();
    std::string out, err;
    if (txutil::Run({"calc", path}, out, err) != 0) std::fprintf(stderr, "print_bench: %s\n", err.c_str());
  }
  return path;
}

void BM_TxutilPrint1000(benchmark::State& state) {
  const std::string& dir = BatchDir();
  const std::string file = Root() + "/batch.prn";
  std::vector<std::string> args = {"print", dir, "-o", file};
  for (int32_t ref = 1; ref <= kReturns; ++ref) args.push_back(std::to_string(ref));
  uint64_t pages = 0, bytes = 0, needed = 0;
  for (auto _ : state) {
    std::string out, err;
    if (txutil::Run(args, out, err) != 0) {
      state.SkipWithError(err.substr(0, 300).c_str());
      break;
    }
    state.PauseTiming();
    std::vector<uint8_t> printed;
    platform::ReadSmallFile(file, 1u << 30, printed);
    const std::string sent(printed.begin(), printed.end());
    bytes += sent.size();
    pages += PagesIn(sent);
    needed += BytesNeeded(sent);
    state.ResumeTiming();
  }
  PrintCounters(state, 0, pages, bytes, needed);
}
BENCHMARK(BM_TxutilPrint1000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  lio::lioInit();
  if (!g_root.empty()) platform::RemoveDirectoryTree(g_root);
  return 0;
}

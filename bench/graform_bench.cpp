// Benchmark of the graphic form printer: both pages of the built-in page stream, each with a
// values page of 60 full lines (the densest values file the grid takes), drawn and printed
// into a print file; and the same run with every printer byte dropped, which leaves the
// drawing, the band passes and the scroll. Each reports the time per page and the printer
// bytes per page.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "graform/bands.h"
#include "graform/interpreter.h"
#include "graform/output.h"
#include "graform/page_data.h"
#include "graform/values_reader.h"
#include "platform/file.h"
#include "platform/printer.h"

namespace {

// Two values pages of 60 lines of 72 characters each, as the hand-off writes them.
std::string ValuesText() {
  std::string page;
  for (int k = 0; k < 60; ++k) {
    if (k > 0) page += '\n';
    for (int c = 0; c < 72; ++c) page += static_cast<char>(33 + (k * 7 + c) % 94);
    page += '\r';
  }
  page += "\r\f";
  return page + page;
}

std::string TempPath() {
  static std::string dir;
  if (dir.empty()) platform::MakeTempDirectory("graform_bench.", dir);
  return dir + "/GRAFORM.PRN";
}

void RunPages(benchmark::State& state, bool to_file) {
  const std::string values = ValuesText();
  const graform::PageData& data = graform::BuiltInPageData();
  uint64_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<platform::PrinterPort> port;
    if (to_file) {
      if (!platform::OpenPrintFile(TempPath(), false, port).ok()) {
        state.SkipWithError("cannot open the print file");
        return;
      }
    }
    graform::Output out(std::move(port), to_file);
    graform::ValuesReader reader(values);
    graform::BandWindow window;
    graform::PageInterpreter interpreter(data, window, out, reader, nullptr, nullptr);
    for (int page = 0; page < 2; ++page) {
      const graform::Outcome o = interpreter.InterpretPage(page);
      if (o == graform::Outcome::kFault) {
        state.SkipWithError(interpreter.fault().c_str());
        return;
      }
    }
    out.Close();
    bytes += out.bytes();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
  state.counters["time_per_page"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_page"] = static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * 2);
}

void BM_BothPagesIntoAFile(benchmark::State& state) { RunPages(state, true); }
void BM_BothPagesWithoutOutput(benchmark::State& state) { RunPages(state, false); }

BENCHMARK(BM_BothPagesIntoAFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothPagesWithoutOutput)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

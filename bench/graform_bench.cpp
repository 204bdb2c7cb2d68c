// Benchmark of the graphic form printer: both pages of the built-in page stream, each with a
// values page of 60 full lines (the densest values file the grid takes), drawn and printed
// into a print file; and the same run with every printer byte dropped, which leaves the
// drawing, the band passes and the scroll. Each reports the time per page and the printer
// bytes per page. The runs into a file also report the fewest bytes the bit-image format
// needs for the same dots (min_bytes_per_page) and how far above it the program is
// (over_min_pct).
//
// The minimum, from the dots of each page as its bands printed them: for every pass that has
// dots, each half (even or odd columns) that has dots costs its ESC "L" header (4 bytes), its
// bytes up to its own last non-zero column and a carriage return; the odd half also the
// one-dot shift (ESC "Z" 1 0 and a zero byte, 5 bytes); the paper feed since the last printed
// pass costs 3 bytes for every 255 rows or part of them. Both counts include the page codes
// (line spacing at the start and end of a page, the eject after page 1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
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

// The values of a joint return with two W-2s as the dot-matrix run writes them (the test
// fixture of the graphic printer).
std::string JointValuesText() {
  const char* src = std::getenv("TAXDESK_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/graform/testdata/f1040_joint_values.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fewest band bytes for the dots of a page image (see the top of the file).
uint64_t MinimumBandBytes(const graform::PageImage& image) {
  using graform::kPageCols;
  uint64_t bytes = 0;
  int printed_at = 0;  // paper position of the last printed pass, 1/216 inch from the page start
  for (int band = 0; band < 96; ++band) {
    for (int p = 0; p < 3; ++p) {
      int last[2] = {-1, -1};  // last column with a dot, even and odd
      for (int x = 0; x < kPageCols; ++x) {
        for (int r = 0; r < 8; ++r) {
          const int v = 2300 - 24 * band - p - 3 * r;
          if (v >= 0 && image.Dot(x, graform::kPageRows - 1 - v)) {
            last[x % 2] = x;
            break;
          }
        }
      }
      if (last[0] < 0 && last[1] < 0) continue;
      const int at = 24 * band + p;
      for (int gap = at - printed_at; gap > 0; gap -= 255) bytes += 3;
      printed_at = at;
      if (last[0] >= 0) bytes += 4 + static_cast<uint64_t>(last[0] / 2 + 1) + 1;
      if (last[1] >= 0) bytes += 5 + 4 + static_cast<uint64_t>(last[1] / 2 + 1) + 1;
    }
  }
  return bytes;
}

std::string TempPath() {
  static std::string dir;
  if (dir.empty()) platform::MakeTempDirectory("graform_bench.", dir);
  return dir + "/GRAFORM.PRN";
}

// Both pages once with their images kept: the minimum of their dots, page codes included.
uint64_t MinimumBytes(const std::string& values) {
  const graform::PageData& data = graform::BuiltInPageData();
  graform::Output out(nullptr, false);
  graform::ValuesReader reader(values);
  graform::BandWindow window;
  graform::PageInterpreter interpreter(data, window, out, reader, nullptr, nullptr);
  uint64_t bytes = (4 + 6 + 2) + (4 + 6);  // BEGP and ENDP codes of both pages, the eject after page 1
  for (int page = 0; page < 2; ++page) {
    graform::PageImage image;
    window.SetImage(&image);
    if (interpreter.InterpretPage(page) != graform::Outcome::kPageDone) return 0;
    window.SetImage(nullptr);
    bytes += MinimumBandBytes(image);
  }
  return bytes;
}

void RunPages(benchmark::State& state, bool to_file, const std::string& values) {
  if (values.empty()) {
    state.SkipWithError("no values file (TAXDESK_SOURCE_DIR names the source tree)");
    return;
  }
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
  const double per_page = static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * 2);
  state.counters["bytes_per_page"] = per_page;
  if (to_file) {
    const double minimum = static_cast<double>(MinimumBytes(values)) / 2;
    state.counters["min_bytes_per_page"] = minimum;
    state.counters["over_min_pct"] = minimum > 0 ? 100.0 * (per_page - minimum) / minimum : 0;
  }
}

void BM_BothPagesIntoAFile(benchmark::State& state) { RunPages(state, true, ValuesText()); }
void BM_BothPagesWithoutOutput(benchmark::State& state) { RunPages(state, false, ValuesText()); }
void BM_JointReturnIntoAFile(benchmark::State& state) { RunPages(state, true, JointValuesText()); }

BENCHMARK(BM_BothPagesIntoAFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BothPagesWithoutOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JointReturnIntoAFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

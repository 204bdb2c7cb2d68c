// Terminal output cost through the real ncurses backend on a pseudo-terminal (TERM=xterm-256color):
// bytes and time of the first paint after start, of paging to the next screen, and of a change
// of one cell. The parent process counts every byte the program writes to the terminal.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "shell/dispatch.h"

namespace {

using platform::Cell;
using platform::kScreenCells;

// Written by the child straight after the program's output each time the program waits for a
// key: ESC _ TXB <cells changed since the last wait> ESC \ . Never part of ncurses output.
constexpr char kMarkStart[] = "\x1b_TXB";
constexpr char kMarkEnd[] = "\x1b\\";

constexpr char kKeyF5Bytes[] = "\x1b[15~";
constexpr char kKeyF6Bytes[] = "\x1b[17~";
constexpr int kReadTimeoutMs = 5000;

std::string g_data_dir;
// TERMBENCH_DUMP=1: every measured stretch of output is also shown on standard error, escaped.
bool g_dump = false;

void Dump(const char* what, const std::string& bytes) {
  if (!g_dump) return;
  std::string out;
  for (unsigned char c : bytes) {
    if (c == 0x1b) out += "\\e";
    else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  std::fprintf(stderr, "%s (%zu bytes): %s\n", what, bytes.size(), out.c_str());
}

double NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// The real ncurses terminal, marking the end of the output before every key wait.
class MarkingTerminal : public platform::Terminal {
 public:
  explicit MarkingTerminal(std::unique_ptr<platform::Terminal> inner) : inner_(std::move(inner)) {}
  void Flush(const Cell* cells, int col, int row, bool show) override {
    std::memcpy(now_.data(), cells, sizeof(Cell) * kScreenCells);
    inner_->Flush(cells, col, row, show);
  }
  int ReadKey(int timeout_ms) override {
    int changed = 0;
    for (int i = 0; i < kScreenCells; ++i) changed += now_[static_cast<size_t>(i)] == marked_[static_cast<size_t>(i)] ? 0 : 1;
    marked_ = now_;
    std::fflush(stdout);
    std::string mark = kMarkStart + std::to_string(changed) + kMarkEnd;
    WriteAll(1, mark.data(), mark.size());
    return inner_->ReadKey(timeout_ms);
  }
  void Beep() override { inner_->Beep(); }
  void DropTypeahead() override { inner_->DropTypeahead(); }
  void SetMonochrome(bool on) override { inner_->SetMonochrome(on); }
  bool HasColour() const override { return inner_->HasColour(); }
  void Close() override { inner_->Close(); }

 private:
  std::unique_ptr<platform::Terminal> inner_;
  // A terminal that has never been written shows blanks; the first count is against nothing.
  std::vector<Cell> now_ = std::vector<Cell>(kScreenCells, Cell{0, 0});
  std::vector<Cell> marked_ = std::vector<Cell>(kScreenCells, Cell{0, 0});
};

enum class ChildKind {
  kProgram,   // the whole program, started in the forked child, on the marking terminal
  kExec,      // the taxdesk binary itself
  kOneCell,   // the backend alone: a screen, then one cell toggled at every key
};

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string pending;  // bytes read past the last mark
  std::string last;     // the output before the last mark
  ~Child() { Stop(); }
  void Stop() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
    if (master >= 0) {
      close(master);
      master = -1;
    }
  }
  void Send(const char* bytes) { WriteAll(master, bytes, std::strlen(bytes)); }

  // Reads up to the next mark; returns the bytes before it (-1 on timeout or end) and the
  // changed-cell count the mark carries.
  long ReadToMark(int* changed, const char* what = "output") {
    for (;;) {
      size_t at = pending.find(kMarkStart);
      if (at != std::string::npos) {
        size_t end = pending.find(kMarkEnd, at);
        if (end != std::string::npos) {
          *changed = std::atoi(pending.c_str() + at + std::strlen(kMarkStart));
          last = pending.substr(0, at);
          Dump(what, last);
          pending.erase(0, end + std::strlen(kMarkEnd));
          return static_cast<long>(at);
        }
      }
      if (!ReadMore(kReadTimeoutMs)) return -1;
    }
  }
  // Reads until at least n bytes are pending; false on timeout.
  bool ReadAtLeast(size_t n) {
    while (pending.size() < n) {
      if (!ReadMore(kReadTimeoutMs)) return false;
    }
    return true;
  }
  bool ReadMore(int timeout_ms) {
    pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[65536];
    ssize_t r = read(master, buf, sizeof buf);
    if (r <= 0) return false;
    pending.append(buf, static_cast<size_t>(r));
    return true;
  }
};

[[noreturn]] void RunOneCellChild() {
  std::string error;
  std::unique_ptr<platform::Terminal> t = platform::OpenNcursesTerminal(&error);
  if (!t) std::_Exit(3);
  MarkingTerminal term(std::move(t));
  // A screen like the program's: blue background, white text, a title row and a key bar.
  std::vector<Cell> cells(kScreenCells, Cell{' ', 0x17});
  const char* title = "TAXDESK  1991 Individual Income Tax Returns";
  for (int i = 0; title[i]; ++i) cells[static_cast<size_t>(i)] = Cell{static_cast<uint8_t>(title[i]), 0x1F};
  for (int c = 0; c < 80; ++c) cells[static_cast<size_t>(80 + c)] = Cell{0xC4, 0x17};
  for (int c = 0; c < 80; ++c) cells[static_cast<size_t>(23 * 80 + c)] = Cell{' ', 0x30};
  const size_t cell = 12 * 80 + 40;
  bool toggled = false;
  term.Flush(cells.data(), 0, 0, false);
  for (;;) {
    int k = term.ReadKey(-1);
    if (k == platform::kEventTerminate) std::_Exit(0);
    toggled = !toggled;
    // 'c' changes the character only; 'a' the character and its attribute.
    cells[cell] = toggled ? Cell{'X', static_cast<uint8_t>(k == 'a' ? 0x4E : 0x17)} : Cell{' ', 0x17};
    term.Flush(cells.data(), 0, 0, false);
  }
}

bool StartChild(ChildKind kind, Child* child) {
  winsize ws = {};
  ws.ws_row = platform::kScreenRows;
  ws.ws_col = platform::kScreenCols;
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return false;
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(master);
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    if (slave > 2) close(slave);
    setenv("TERM", "xterm-256color", 1);
    setenv("TXDATA", g_data_dir.c_str(), 1);
    setenv("TXPATH", g_data_dir.c_str(), 1);
    if (kind == ChildKind::kExec) {
      execl(TAXDESK_BINARY, "taxdesk", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    if (kind == ChildKind::kOneCell) RunOneCellChild();
    std::string error;
    std::unique_ptr<platform::Terminal> t = platform::OpenNcursesTerminal(&error);
    if (!t) std::_Exit(3);
    static MarkingTerminal term(std::move(t));
    shell::Run({"taxdesk"}, &term);
    std::_Exit(0);
  }
  close(slave);
  child->pid = pid;
  child->master = master;
  return true;
}

// (a) and (d): from fork to the end of the first paint, with the whole program in the child.
void BM_StartToFirstPaint(benchmark::State& state) {
  long bytes = 0;
  int cells = 0;
  for (auto _ : state) {
    Child child;
    double t0 = NowSeconds();
    if (!StartChild(ChildKind::kProgram, &child)) {
      state.SkipWithError("cannot start the child");
      return;
    }
    bytes = child.ReadToMark(&cells);
    double t1 = NowSeconds();
    if (bytes < 0) {
      state.SkipWithError("no first paint");
      return;
    }
    state.SetIterationTime(t1 - t0);
  }
  state.counters["first_paint_bytes"] = static_cast<double>(bytes);
  state.counters["cells_painted"] = cells;
}
BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

long g_first_paint_bytes = -1;

long FirstPaintBytes() {
  if (g_first_paint_bytes < 0) {
    Child child;
    int cells;
    if (StartChild(ChildKind::kProgram, &child)) g_first_paint_bytes = child.ReadToMark(&cells);
  }
  return g_first_paint_bytes;
}

// (d) for the binary: from fork to the arrival of as many bytes as the first paint has.
void BM_StartToFirstPaintExec(benchmark::State& state) {
  long want = FirstPaintBytes();
  if (want <= 0) {
    state.SkipWithError("first paint not measurable");
    return;
  }
  size_t extra = 0;
  for (auto _ : state) {
    Child child;
    double t0 = NowSeconds();
    if (!StartChild(ChildKind::kExec, &child)) {
      state.SkipWithError("cannot start taxdesk");
      return;
    }
    if (!child.ReadAtLeast(static_cast<size_t>(want))) {
      state.SkipWithError("taxdesk wrote fewer bytes than the first paint");
      return;
    }
    double t1 = NowSeconds();
    state.SetIterationTime(t1 - t0);
    // Anything written after those bytes before the program sits waiting (should be none).
    while (child.ReadMore(30)) {
    }
    extra = child.pending.size() - static_cast<size_t>(want);
  }
  state.counters["first_paint_bytes"] = static_cast<double>(want);
  state.counters["extra_bytes"] = static_cast<double>(extra);
}
BENCHMARK(BM_StartToFirstPaintExec)->UseManualTime()->Unit(benchmark::kMillisecond);

// (b): F6 from the sign-on screen to the next page, and F5 back, in one running program.
void BM_PageFromSignOn(benchmark::State& state) {
  Child child;
  int cells = 0;
  if (!StartChild(ChildKind::kProgram, &child) || child.ReadToMark(&cells) < 0) {
    state.SkipWithError("no first paint");
    return;
  }
  long bytes = 0;
  for (auto _ : state) {
    double t0 = NowSeconds();
    child.Send(kKeyF6Bytes);
    bytes = child.ReadToMark(&cells);
    double t1 = NowSeconds();
    int back_cells;
    child.Send(kKeyF5Bytes);
    if (bytes < 0 || child.ReadToMark(&back_cells) < 0) {
      state.SkipWithError("the program did not page");
      return;
    }
    state.SetIterationTime(t1 - t0);
  }
  state.counters["page_bytes"] = static_cast<double>(bytes);
  state.counters["cells_changed"] = cells;
  state.counters["bytes_per_changed_cell"] = cells ? static_cast<double>(bytes) / cells : 0.0;
}
BENCHMARK(BM_PageFromSignOn)->UseManualTime()->Unit(benchmark::kMicrosecond);

// (b) over the whole table: F6 from the sign-on screen through every page up to the EXIT
// question, then N, and back to the sign-on screen through the menu. Only the F6 output counts
// (not the ESC that puts away the one "select a taxpayer" message, nor the way back).
void BM_PageThroughTable(benchmark::State& state) {
  Child child;
  int cells = 0;
  if (!StartChild(ChildKind::kProgram, &child) || child.ReadToMark(&cells) < 0) {
    state.SkipWithError("no first paint");
    return;
  }
  constexpr int kMaxPages = 200;
  long pages = 0, total_bytes = 0, total_cells = 0, over = 0;
  double worst = 0;
  for (auto _ : state) {
    pages = total_bytes = total_cells = over = 0;
    worst = 0;
    for (;;) {
      child.Send(kKeyF6Bytes);
      long b = child.ReadToMark(&cells, "page");
      if (b < 0 || ++pages > kMaxPages) {
        state.SkipWithError("the program did not page to the EXIT question");
        return;
      }
      total_bytes += b;
      total_cells += cells;
      if (b > cells) ++over;
      if (cells > 0 && static_cast<double>(b) / cells > worst) worst = static_cast<double>(b) / cells;
      if (child.last.find("(Y/N)?") != std::string::npos) break;
      // The first page that needs a return offers the taxpayer list and, after ESC, says
      // that none is selected; ESC puts each away (not counted as paging).
      while (child.last.find("Taxpayer name(s)") != std::string::npos ||
             child.last.find("SELECT MENU TO RETRY") != std::string::npos) {
        state.PauseTiming();
        child.Send("\x1b");
        if (child.ReadToMark(&cells, "message put away") < 0) {
          state.SkipWithError("the message did not go");
          return;
        }
        state.ResumeTiming();
      }
    }
    state.PauseTiming();
    for (const char* key : {"n", "\x1bOP", "S", "I", "G", "N", "\r"}) {
      child.Send(key);
      if (child.ReadToMark(&cells, "back to the sign-on screen") < 0) {
        state.SkipWithError("no way back to the sign-on screen");
        return;
      }
    }
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["bytes_per_page"] = static_cast<double>(total_bytes) / static_cast<double>(pages);
  state.counters["cells_changed_per_page"] = static_cast<double>(total_cells) / static_cast<double>(pages);
  state.counters["bytes_per_changed_cell"] = total_cells ? static_cast<double>(total_bytes) / static_cast<double>(total_cells) : 0.0;
  state.counters["worst_bytes_per_changed_cell"] = worst;
  state.counters["pages_bytes_over_cells"] = static_cast<double>(over);
}
BENCHMARK(BM_PageThroughTable)->Unit(benchmark::kMillisecond);

// (c): one cell in the middle of the screen changes and changes back, key by key.
void OneCell(benchmark::State& state, const char* key) {
  Child child;
  int cells = 0;
  if (!StartChild(ChildKind::kOneCell, &child) || child.ReadToMark(&cells) < 0) {
    state.SkipWithError("no first paint");
    return;
  }
  long bytes = 0, max_bytes = 0;
  int64_t n = 0;
  for (auto _ : state) {
    child.Send(key);
    long b = child.ReadToMark(&cells);
    if (b < 0 || cells != 1) {
      state.SkipWithError("not one changed cell");
      return;
    }
    bytes += b;
    if (b > max_bytes) max_bytes = b;
    ++n;
  }
  state.counters["bytes_per_change"] = n ? static_cast<double>(bytes) / static_cast<double>(n) : 0.0;
  state.counters["max_bytes"] = static_cast<double>(max_bytes);
}
void BM_OneCellChange(benchmark::State& state) { OneCell(state, "c"); }
void BM_OneCellChangeWithColour(benchmark::State& state) { OneCell(state, "a"); }
BENCHMARK(BM_OneCellChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneCellChangeWithColour)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  std::string parent;
  if (!platform::MakeTempDirectory("termbench", parent).ok()) return 1;
  g_data_dir = parent + "/data";
  std::string init = std::string("'") + TXUTIL_BINARY + "' init '" + g_data_dir + "' >/dev/null";
  if (std::system(init.c_str()) != 0) {
    std::fprintf(stderr, "terminal_bench: txutil init %s failed\n", g_data_dir.c_str());
    platform::RemoveDirectoryTree(parent);
    return 1;
  }
  g_dump = std::getenv("TERMBENCH_DUMP") != nullptr;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  platform::RemoveDirectoryTree(parent);
  return 0;
}

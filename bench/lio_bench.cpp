// Benchmark of the indexed files against SQLite with the same durability (synchronous=FULL,
// WAL and rollback journal): durable inserts and deletes of N keys with 256-byte records,
// random lookups and a full ordered scan, with data syncs counted per operation.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/sqlite_sync_count.h"
#include "lio/lio.h"
#include "platform/file.h"

namespace {

using bench::g_sqlite_syncs;
using bench::InstallCountingVfs;

// ----- the work -----------------------------------------------------------------------------

enum class Engine { kLio, kSqliteWal, kSqliteJournal };
enum class Phase { kInsert, kLookup, kScan, kDelete };

const char* EngineName(Engine e) {
  return e == Engine::kLio ? "lio" : e == Engine::kSqliteWal ? "sqlite-wal" : "sqlite-journal";
}
const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::kInsert: return "insert";
    case Phase::kLookup: return "lookup";
    case Phase::kScan: return "scan";
    case Phase::kDelete: return "delete";
  }
  return "";
}

struct Result {
  double us_per_op = 0;
  double syncs_per_op = 0;
};
std::map<std::tuple<int, int, int>, Result> g_results;  // (phase, n, engine)

std::vector<std::string> Keys(int n, unsigned seed) {
  std::vector<std::string> keys;
  char b[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(b, sizeof b, "%05d%-6.6s%04d", i * 3 + 1, "W010A", 0);
    keys.push_back(b);
  }
  std::shuffle(keys.begin(), keys.end(), std::mt19937(seed));
  return keys;
}

class Store {
 public:
  Store(Engine e, const std::string& dir) : engine_(e) {
    if (e == Engine::kLio) {
      lio::lioInit();
      lio::lioCreate(dir + "/b.dat", 256, lio::kKindRecord);
      lio::lioCreate(dir + "/b.key", 15, lio::kKindKey);
      data_ = lio::lioOpen(dir + "/b.dat");
      key_ = lio::lioOpen(dir + "/b.key");
      return;
    }
    InstallCountingVfs();
    sqlite3_open_v2((dir + "/b.db").c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "counting");
    Exec(e == Engine::kSqliteWal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE t(k TEXT PRIMARY KEY, v BLOB) WITHOUT ROWID");
    sqlite3_prepare_v2(db_, "INSERT INTO t VALUES(?, ?)", -1, &ins_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT v FROM t WHERE k = ?", -1, &get_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM t WHERE k = ?", -1, &del_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT k, v FROM t ORDER BY k", -1, &scan_, nullptr);
  }
  ~Store() {
    if (engine_ == Engine::kLio) {
      lio::lioClose(key_);
      lio::lioClose(data_);
      return;
    }
    for (sqlite3_stmt* s : {ins_, get_, del_, scan_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  uint64_t Syncs() const { return engine_ == Engine::kLio ? platform::SyncCount() : g_sqlite_syncs; }

  // One durable insert (durable = false: part of a bulk load made durable by Commit).
  bool Insert(const std::string& k, const uint8_t* rec, bool durable) {
    if (engine_ == Engine::kLio) {
      int32_t r = lio::lioAvl(data_);
      if (r < 0 || lio::lioWrite(data_, r, rec) != 0 || lio::lioInsert(key_, k, r) != r) return false;
      return !durable || (lio::lioFlush(key_) == 0 && lio::lioFlush(data_) == 0);
    }
    sqlite3_bind_text(ins_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_blob(ins_, 2, rec, 256, SQLITE_STATIC);
    bool ok = sqlite3_step(ins_) == SQLITE_DONE;
    sqlite3_reset(ins_);
    return ok;
  }
  bool Lookup(const std::string& k, uint8_t* out) {
    if (engine_ == Engine::kLio) {
      int32_t r = lio::lioSearch(key_, k);
      return r > 0 && lio::lioRead(data_, r, out) == 0;
    }
    sqlite3_bind_text(get_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    bool ok = sqlite3_step(get_) == SQLITE_ROW;
    if (ok) std::memcpy(out, sqlite3_column_blob(get_, 0), 256);
    sqlite3_reset(get_);
    return ok;
  }
  int Scan(uint8_t* out) {
    int n = 0;
    if (engine_ == Engine::kLio) {
      // The end of the file repeats the last key: compare with the previous one.
      char buf[lio::kKeyBufferSize];
      char last[lio::kKeyBufferSize] = {};
      for (int32_t r = lio::lioSeek(key_, "", buf); r > 0 && std::strcmp(last, buf) != 0;
           r = lio::lioNext(key_, buf)) {
        std::memcpy(last, buf, sizeof last);
        if (lio::lioRead(data_, r, out) != 0) return -1;
        ++n;
      }
      return n;
    }
    while (sqlite3_step(scan_) == SQLITE_ROW) {
      std::memcpy(out, sqlite3_column_blob(scan_, 1), 256);
      ++n;
    }
    sqlite3_reset(scan_);
    return n;
  }
  bool Delete(const std::string& k) {
    if (engine_ == Engine::kLio) {
      int32_t r = lio::lioDelete(key_, k);
      return r > 0 && lio::lioFree(data_, r) == 0 && lio::lioFlush(key_) == 0 && lio::lioFlush(data_) == 0;
    }
    sqlite3_bind_text(del_, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    bool ok = sqlite3_step(del_) == SQLITE_DONE;
    sqlite3_reset(del_);
    return ok;
  }
  void BulkLoad(const std::vector<std::string>& keys, const uint8_t* rec) {
    if (engine_ != Engine::kLio) Exec("BEGIN");
    for (const auto& k : keys) Insert(k, rec, false);
    if (engine_ != Engine::kLio) Exec("COMMIT");
    else {
      lio::lioFlush(key_);
      lio::lioFlush(data_);
    }
  }

 private:
  Engine engine_;
  int data_ = -1, key_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt *ins_ = nullptr, *get_ = nullptr, *del_ = nullptr, *scan_ = nullptr;
};

// Lookups and scans repeat their pass over the same files, so that one run measures enough work
// to rise above the noise of a shared machine.
constexpr int kReadPasses = 5;

void Run(benchmark::State& state, Engine engine, Phase phase) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> keys = Keys(n, 1);
  std::vector<std::string> probes = Keys(n, 2);
  uint8_t rec[256];
  std::memset(rec, 0x42, sizeof rec);
  for (auto _ : state) {
    state.PauseTiming();
    std::string dir;
    platform::MakeTempDirectory("lio_bench.", dir);
    double ops = 0;
    uint64_t syncs = 0;
    {
      Store store(engine, dir);
      if (phase != Phase::kInsert) store.BulkLoad(keys, rec);
      uint64_t before = store.Syncs();
      state.ResumeTiming();
      bool ok = true;
      switch (phase) {
        case Phase::kInsert:
          for (const auto& k : keys) ok &= store.Insert(k, rec, true);
          ops = n;
          break;
        case Phase::kLookup:
          for (int pass = 0; pass < kReadPasses; ++pass) {
            for (const auto& k : probes) ok &= store.Lookup(k, rec);
          }
          ops = static_cast<double>(n) * kReadPasses;
          break;
        case Phase::kScan:
          for (int pass = 0; pass < kReadPasses; ++pass) ok &= store.Scan(rec) == n;
          ops = static_cast<double>(n) * kReadPasses;
          break;
        case Phase::kDelete:
          for (const auto& k : probes) ok &= store.Delete(k);
          ops = n;
          break;
      }
      state.PauseTiming();
      syncs = store.Syncs() - before;
      if (!ok) state.SkipWithError("an operation failed");
    }
    platform::RemoveDirectoryTree(dir);
    state.counters["syncs_per_op"] = static_cast<double>(syncs) / ops;
    g_results[{static_cast<int>(phase), n, static_cast<int>(engine)}].syncs_per_op = static_cast<double>(syncs) / ops;
    state.ResumeTiming();
  }
  const int passes = phase == Phase::kLookup || phase == Phase::kScan ? kReadPasses : 1;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n * passes);
}

class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      // Names are "lio_bench/<phase>/<engine>/<n>/...".
      std::string name = r.benchmark_name();
      int phase = -1, engine = -1, n = 0;
      for (int p = 0; p < 4; ++p) {
        if (name.find(std::string("/") + PhaseName(static_cast<Phase>(p)) + "/") != std::string::npos) phase = p;
      }
      for (int e = 0; e < 3; ++e) {
        if (name.find(std::string("/") + EngineName(static_cast<Engine>(e)) + "/") != std::string::npos) engine = e;
      }
      size_t at = 0;
      for (int part = 0; part < 3 && at != std::string::npos; ++part) at = name.find('/', at + 1);
      if (at != std::string::npos) n = std::atoi(name.c_str() + at + 1);
      if (phase >= 0 && engine >= 0 && r.iterations > 0) {
        const int passes = phase == static_cast<int>(Phase::kLookup) || phase == static_cast<int>(Phase::kScan) ? kReadPasses : 1;
        g_results[{phase, n, engine}].us_per_op =
            r.real_accumulated_time / static_cast<double>(r.iterations) / n / passes * 1e6;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintTable() {
  std::printf("\n| operation | N | lio us/op | WAL us/op | journal us/op | lio/WAL | lio/journal | "
              "lio syncs/op | WAL syncs/op | journal syncs/op |\n|---|---|---|---|---|---|---|---|---|---|\n");
  for (int p = 0; p < 4; ++p) {
    for (int n : {1000, 10000, 30000}) {
      auto a = g_results[{p, n, 0}], w = g_results[{p, n, 1}], j = g_results[{p, n, 2}];
      if (a.us_per_op == 0) continue;
      std::printf("| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", PhaseName(static_cast<Phase>(p)),
                  n, a.us_per_op, w.us_per_op, j.us_per_op, w.us_per_op > 0 ? a.us_per_op / w.us_per_op : 0,
                  j.us_per_op > 0 ? a.us_per_op / j.us_per_op : 0, a.syncs_per_op, w.syncs_per_op, j.syncs_per_op);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (Phase p : {Phase::kInsert, Phase::kLookup, Phase::kScan, Phase::kDelete}) {
    for (Engine e : {Engine::kLio, Engine::kSqliteWal, Engine::kSqliteJournal}) {
      std::string name = std::string("lio_bench/") + PhaseName(p) + "/" + EngineName(e);
      benchmark::RegisterBenchmark(name.c_str(), [e, p](benchmark::State& s) { Run(s, e, p); })
          ->Arg(1000)
          ->Arg(10000)
          ->Arg(30000)
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable();
  return 0;
}

// The data files against SQLite 3 (WAL mode, synchronous=FULL) on the same disk, with the same
// keys, the same record bytes and the same work, every measure run as interleaved pairs (lio
// first in even repetitions, SQLite first in odd ones) so that their ratio stays fair on a
// loaded machine:
//   save    one W-2 instance of two records read, changed and saved with the taxpayer record
//           in one save group; SQLite reads the row and rewrites the same bytes under the same
//           keys in one transaction;
//   calc    CalculateReturn of a full return after a one-cent W-2 change; SQLite reads the
//           return's rows and rewrites exactly the instances the calculation wrote, in one
//           transaction;
//   import  10,000 returns made by tests/kill/returns.sh, in two directories of 5,000 (the screen
//           data file holds at most 32,767 records), through store::ImportReturns and as whole
//           txutil import processes; SQLite inserts the same rows, one transaction per return;
//   scan    a fresh open and an ordered pass over every key of a screen data file of some 30,000
//           records (imported, then calculated) reading each chain; a fresh SQLite connection
//           reading every row in key order; again after txutil compact and VACUUM;
//   open    a screen data file with 20,000 free records: lioOpen, and taxdesk from its start to
//           the end of its first paint on a pseudo-terminal.
// Syncs are counted through platform::SyncCount() for lio and through a counting VFS for SQLite;
// the whole processes are also run once under strace -f -c -e trace=fdatasync,fsync.
//
// SQLite holds T91SC.KEY + T91SC.DAT as one table sc(storage key -> the instance's chain of
// 256-byte records) and T91PT.SCH as srch(search key -> reference number), both WITHOUT ROWID.
//
//   storage_bench [--json=FILE] [--quick] [--strace=PATH] [Google Benchmark flags]
//   storage_bench --sqlite-import DB FILE    (the SQLite side of the whole-process import)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "console/video.h"
#include "lio/coding.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "platform/terminal.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/taxpayer.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"
#include "bench/no_sync_fs.h"
#include "bench/sqlite_sync_count.h"
#include "tools/txutil/txutil_commands.h"

namespace {

namespace sr = store::sr;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

using bench::g_sqlite_syncs;
using bench::InstallCountingVfs;

// ----- SQLite with the layout of the data files ------------------------------------------------

using Rows = std::vector<std::pair<std::string, std::string>>;  // storage key -> chain bytes

class Sql {
 public:
  ~Sql() { Close(); }
  // A new database (WAL, the two tables) or an existing one; synchronous=FULL either way.
  bool Open(const std::string& path, bool create) {
    InstallCountingVfs();
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, "counting") != SQLITE_OK) return Fail("open " + path);
    if (create && !(Exec("PRAGMA journal_mode=WAL") &&
                    Exec("CREATE TABLE sc(k TEXT PRIMARY KEY, v BLOB) WITHOUT ROWID") &&
                    Exec("CREATE TABLE srch(k TEXT PRIMARY KEY, ref INTEGER) WITHOUT ROWID"))) {
      return false;
    }
    return Exec("PRAGMA synchronous=FULL");
  }
  void Close() {
    for (auto& [sql, stmt] : stmts_) sqlite3_finalize(stmt);
    stmts_.clear();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  bool Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    std::fprintf(stderr, "storage_bench: %s: %s\n", sql, msg ? msg : "?");
    sqlite3_free(msg);
    return false;
  }
  // BEGIN, COMMIT and the like as prepared statements, kept for the next transaction.
  bool Tx(const char* sql) { return Done(Stmt(sql)); }
  // Row k -> v: inserted (a new key), replaced (insert or replace), updated (a key on file).
  bool Insert(const std::string& k, const std::string& v) { return Write("INSERT INTO sc VALUES(?1, ?2)", k, v); }
  bool Replace(const std::string& k, const std::string& v) {
    return Write("INSERT OR REPLACE INTO sc VALUES(?1, ?2)", k, v);
  }
  bool Update(const std::string& k, const std::string& v) { return Write("UPDATE sc SET v = ?2 WHERE k = ?1", k, v); }
  bool Delete(const std::string& k) { return Write("DELETE FROM sc WHERE k = ?1", k, ""); }
  bool InsertSearch(const std::string& k, int32_t ref) {
    sqlite3_stmt* s = Stmt("INSERT INTO srch VALUES(?1, ?2)");
    sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 2, ref);
    return Done(s);
  }
  // The value of row k into out; false when absent.
  bool Get(const std::string& k, std::string& out) {
    sqlite3_stmt* s = Stmt("SELECT v FROM sc WHERE k = ?1");
    sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    bool found = sqlite3_step(s) == SQLITE_ROW;
    if (found) out.assign(static_cast<const char*>(sqlite3_column_blob(s, 0)), static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    sqlite3_reset(s);
    return found;
  }
  // Every row with lo <= k < hi in key order, each value copied out; the row count, bytes added.
  int64_t Range(const std::string& lo, const std::string& hi, int64_t* bytes) {
    sqlite3_stmt* s = Stmt("SELECT k, v FROM sc WHERE k >= ?1 AND k < ?2 ORDER BY k");
    sqlite3_bind_text(s, 1, lo.data(), static_cast<int>(lo.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, hi.data(), static_cast<int>(hi.size()), SQLITE_STATIC);
    return Rows(s, bytes);
  }
  int64_t ScanAll(int64_t* bytes) { return Rows(Stmt("SELECT k, v FROM sc ORDER BY k"), bytes); }
  int64_t Pragma(const char* sql) {
    sqlite3_stmt* s = Stmt(sql);
    int64_t v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return v;
  }

 private:
  bool Fail(const std::string& what) {
    std::fprintf(stderr, "storage_bench: sqlite %s: %s\n", what.c_str(), db_ ? sqlite3_errmsg(db_) : "?");
    return false;
  }
  sqlite3_stmt* Stmt(const char* sql) {
    sqlite3_stmt*& s = stmts_[sql];
    if (!s && sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) Fail(sql);
    return s;
  }
  bool Done(sqlite3_stmt* s) {
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    if (!ok) Fail("step");
    sqlite3_reset(s);
    return ok;
  }
  bool Write(const char* sql, const std::string& k, const std::string& v) {
    sqlite3_stmt* s = Stmt(sql);
    sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
    if (sqlite3_bind_parameter_count(s) > 1) sqlite3_bind_blob(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    return Done(s);
  }
  int64_t Rows(sqlite3_stmt* s, int64_t* bytes) {
    static uint8_t sink[sr::kRecordLength * sr::kMaxChainRecords];
    int64_t n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      int len = std::min(sqlite3_column_bytes(s, 1), static_cast<int>(sizeof sink));
      std::memcpy(sink, sqlite3_column_blob(s, 1), static_cast<size_t>(len));
      *bytes += len;
      ++n;
    }
    sqlite3_reset(s);
    return n;
  }

  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> stmts_;
};

// ----- the rows of a return, encoded as the screen records store them ----------------------------

struct ReturnRows {
  int32_t reference = 0;
  Rows sc;             // every stored instance, the taxpayer record last (the import's order)
  std::string search;  // the taxpayer search key: 6 characters and the 5-digit reference
};

std::string StorageKey(int32_t ref, const char* screen_id) {
  char key[16];
  store::FormatStorageKey(key, ref, screen_id, 0);
  return key;
}

// The chain an instance is stored as (n records of 256 bytes; the links are placeholders, since
// record numbers mean nothing to SQLite), "" for an instance without data, which is not stored.
std::string EncodeChain(const store::ImportInstance& inst, int32_t ref, bool taxpayer) {
  const int slots = taxpayer ? sr::kTaxpayerSlots : sr::kScreenSlots;
  const int chars = (taxpayer ? sr::kTaxpayerTextSize : sr::kScreenTextSize) - 1;
  std::vector<int32_t> numeric(static_cast<size_t>(slots), 0);
  for (const auto& [slot, value] : inst.numeric) numeric[static_cast<size_t>(slot)] = value;
  std::string text(static_cast<size_t>(chars), ' ');
  text.replace(0, inst.text.size(), inst.text);
  std::vector<uint8_t> stream;
  bool has_data = false;
  sr::EncodeStream(numeric.data(), slots, text.data(), chars, stream, &has_data);
  if (!has_data) return "";
  char key[16];
  store::FormatStorageKey(key, ref, inst.screen_id.c_str(), inst.instance);
  const int n = sr::RecordsFor(stream.size());
  std::string out;
  uint8_t rec[sr::kRecordLength];
  for (int i = 0; i < n; ++i) {
    sr::BuildRecord(key, i, static_cast<uint16_t>(i + 1 < n ? i + 2 : 0), stream, rec);
    out.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  return out;
}

ReturnRows EncodeReturn(const store::ImportReturn& r) {
  ReturnRows out;
  out.reference = r.reference;
  for (const store::ImportInstance& inst : r.instances) {
    std::string chain = EncodeChain(inst, r.reference, false);
    if (!chain.empty()) out.sc.emplace_back(StorageKey(r.reference, inst.screen_id.c_str()), std::move(chain));
  }
  std::string tp = EncodeChain(r.taxpayer, r.reference, true);
  if (!tp.empty()) out.sc.emplace_back(StorageKey(r.reference, sr::kTaxpayerScreenId), std::move(tp));
  char key[16];
  std::snprintf(key, sizeof key, "%-6.6s%05d", r.search_key.c_str(), static_cast<int>(r.reference));
  out.search = key;
  return out;
}

// One transaction per return, as TAXDESK's import commits each return by itself.
bool SqlImport(Sql& db, const std::vector<ReturnRows>& returns) {
  for (const ReturnRows& r : returns) {
    if (!db.Tx("BEGIN")) return false;
    for (const auto& [k, v] : r.sc) {
      if (!db.Insert(k, v)) return false;
    }
    if (!db.InsertSearch(r.search, r.reference) || !db.Tx("COMMIT")) return false;
  }
  return true;
}

// Bulk rows for a setup: one transaction, no syncs; the WAL folded into the database after.
bool SqlLoad(Sql& db, const std::vector<ReturnRows>& returns) {
  bool ok = db.Exec("PRAGMA synchronous=OFF") && db.Exec("BEGIN");
  for (const ReturnRows& r : returns) {
    for (const auto& [k, v] : r.sc) ok = ok && db.Replace(k, v);
    ok = ok && db.InsertSearch(r.search, r.reference);
  }
  return ok && db.Exec("COMMIT") && db.Exec("PRAGMA wal_checkpoint(TRUNCATE)") && db.Exec("PRAGMA synchronous=FULL");
}

// ----- the data files as lio holds them -----------------------------------------------------------

const char* const kFiles[] = {store::kSearchFileName, store::kScreenDataName, store::kScreenKeyName,
                              store::kPreparerFileName};

using bench::NoSyncFileSystem;
NoSyncFileSystem& NoSync() {
  static NoSyncFileSystem fs;
  return fs;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "storage_bench: %s\n", what.c_str());
  std::exit(1);
}

std::string Join(const std::string& dir, const char* name) { return dir + "/" + name; }

// Calls f(key, value) for the keys from `from` on in order, up to the end keys (first character
// "~") or until f returns false; the search file's leading end key (blanks) is skipped.
void ForEachKey(int slot, std::string_view from, const std::function<bool(const char*, int32_t)>& f) {
  char buf[lio::kKeyBufferSize] = {};
  char last[lio::kKeyBufferSize] = {};
  for (int32_t r = lio::lioSeek(slot, from, buf); r > 0; r = lio::lioNext(slot, buf)) {
    if (std::strcmp(last, buf) == 0 || buf[0] == '~') return;  // the end of the file repeats its key
    std::memcpy(last, buf, sizeof last);
    if (buf[0] == ' ') continue;
    if (!f(buf, r)) return;
  }
}

// The records of the chain starting at first, appended to out (when given); the record count.
int ReadChain(int data, int32_t first, std::string* out) {
  uint8_t rec[sr::kRecordLength];
  int n = 0;
  while (first != 0 && n <= sr::kMaxChainRecords) {
    if (lio::lioRead(data, first, rec) != 0) Die("lioRead of record " + std::to_string(first) + " failed");
    if (out) out->append(reinterpret_cast<const char*>(rec), sizeof rec);
    first = lio::GetLE16(rec + sr::kOffNext);
    ++n;
  }
  return n;
}

struct Dump {
  Rows sc;
  std::vector<std::pair<std::string, int32_t>> search;
  lio::LioInfo data;
};

// Every instance (storage key -> chain bytes) and search key of a closed directory.
Dump DumpDir(const std::string& dir) {
  Dump d;
  int key = lio::lioOpen(Join(dir, store::kScreenKeyName), true);
  int data = lio::lioOpen(Join(dir, store::kScreenDataName), true);
  int srch = lio::lioOpen(Join(dir, store::kSearchFileName), true);
  if (key < 0 || data < 0 || srch < 0) Die("cannot open the files of " + dir);
  ForEachKey(key, "", [&](const char* k, int32_t first) {
    d.sc.emplace_back(k, "");
    ReadChain(data, first, &d.sc.back().second);
    return true;
  });
  ForEachKey(srch, "", [&](const char* k, int32_t ref) {
    d.search.emplace_back(k, ref);
    return true;
  });
  lio::lioStat(data, d.data);
  for (int s : {key, data, srch}) lio::lioClose(s);
  return d;
}

std::vector<ReturnRows> DumpRows(const Dump& d) {
  std::map<int32_t, ReturnRows> by_ref;
  for (const auto& [k, v] : d.sc) {
    ReturnRows& r = by_ref[std::atoi(k.substr(0, 5).c_str())];
    r.sc.emplace_back(k, v);
  }
  for (const auto& [k, ref] : d.search) {
    by_ref[ref].reference = ref;
    by_ref[ref].search = k;
  }
  std::vector<ReturnRows> out;
  for (auto& [ref, r] : by_ref) {
    r.reference = ref;
    if (r.search.empty()) {  // a stray instance without a search key: its row still goes in
      char k[16];
      std::snprintf(k, sizeof k, "~~~~~~%05d", static_cast<int>(ref));
      r.search = k;
    }
    out.push_back(std::move(r));
  }
  return out;
}

struct Instance {
  int32_t first = 0;
  std::string bytes;
};
// The stored instances of one return of the open directory (store::Files()).
std::map<std::string, Instance> DumpReturn(int32_t ref) {
  std::map<std::string, Instance> out;
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(ref));
  ForEachKey(store::Files().ScKF, prefix, [&](const char* k, int32_t first) {
    if (std::strncmp(k, prefix, 5) != 0) return false;
    Instance& i = out[k];
    i.first = first;
    ReadChain(store::Files().ScDF, first, &i.bytes);
    return true;
  });
  return out;
}

void CopyFile(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadSmallFile(from, size_t{1} << 30, bytes).ok()) Die("cannot read " + from);
  platform::RemoveFile(to);
  if (!platform::WriteSmallFile(to, bytes, true).ok()) Die("cannot write " + to);
}
void CopyDir(const std::string& from, const std::string& to) {
  platform::MakeDirectories(to);
  for (const char* name : kFiles) CopyFile(Join(from, name), Join(to, name));
  if (platform::FileExists(Join(from, "TOPTN.DAT"))) CopyFile(Join(from, "TOPTN.DAT"), Join(to, "TOPTN.DAT"));
}

// The directory open as an administration command holds it (locked, checked, the four files
// open), so that whatever the store does at open applies here too.
class Session {
 public:
  explicit Session(const std::string& dir) {
    std::string error;
    if (!s_.Open(dir, false, &error)) Die(error);
  }
  ~Session() {
    std::string error;
    if (!s_.Close(&error)) Die(error);
  }

 private:
  store::ToolSession s_;
};

// ----- building returns through the store -----------------------------------------------------

void Put(const char* id, std::initializer_list<std::pair<int, int32_t>> slots, const std::string& text) {
  store::ScreenBuf& b = store::ScreenBuffer();
  store::GetRec(b, id, 0);
  for (auto [slot, value] : slots) b.numeric[slot] = value;
  std::memcpy(b.text, text.data(), std::min(text.size(), static_cast<size_t>(b.text_size - 1)));
  b.changed = true;
  if (!store::PutRec(b, false)) Die(std::string("the save of ") + id + " was refused");
}

void AddTaxpayer(int32_t ref, char status, const char* search) {
  store::Nav().reference = ref;
  store::GetTp();
  char* t = store::TaxpayerBuf().text;
  std::memcpy(t, search, 6);
  t[store::tp::kFilingStatus] = status;
  std::memcpy(t + store::tp::kName, "JOHN AND MARY SMITH", 19);
  std::memcpy(t + store::tp::kTaxpayerSsn, "123-45-6789", 11);
  std::memcpy(t + store::tp::kSpouseSsn, "987-65-4321", 11);
  store::PutTp();
  store::PutSrch(search);
  store::GetTp();
}

void AddW2(char letter, char owner, int32_t wages) {
  char id[7] = "W010  ";
  id[5] = letter;
  Put(id, {{12, wages}, {11, wages / 7}, {5, wages}, {1, wages * 62 / 1000}, {16, wages}, {3, wages * 145 / 10000},
           {18, wages / 20}},
      std::string{letter, owner});
}

// The full return of bench/calc_bench.cpp: married filing jointly, ten W-2s and an instance of
// every form the calculation runs.
constexpr int32_t kFullRef = 10001;
void AddFullReturn() {
  AddTaxpayer(kFullRef, '2', "SMITH ");
  for (int i = 0; i < 10; ++i) AddW2(static_cast<char>('A' + i), i % 2 ? 'S' : 'T', 2500000 + 100000 * i);
  Put("4137AT", {{3, 1200}, {6, 1200}}, "T");
  Put("4137AS", {{3, 800}, {6, 800}}, "S");
  Put("C010 A", {{5, 40000}, {20, 12000}}, "AT  CONSULTING");
  Put("F010 A", {{5, 9000}, {20, 4000}}, "AS  FARM");
  Put("S010 T", {{3, 28000}}, "T");
  Put("S010 S", {{3, 5000}}, "S");
  Put("8606AT", {{2, 2000}}, "T");
  Put("8606AS", {{2, 2000}}, "S");
  const char* singles[] = {"W012  ", "2441A ", "B020  ", "B030  ", "2119A ", "D010  ", "D020  ", "D030  ",
                           "W040  ", "W050  ", "W060  ", "1040A ", "1040B ", "A010  ", "8615A ", "6251A ",
                           "R010  ", "W030  ", "2210A ", "W080  "};
  for (const char* id : singles) Put(id, {{2, 1500}, {4, 250}, {9, 75}}, "Y");
}

// The return of the save: a taxpayer record and a W-2 whose string area is filled to 460
// characters (employer, addresses, the local boxes), which stores as a chain of two records.
constexpr int32_t kSaveRef = 10002;
constexpr char kSaveScreen[] = "W010 Z";
void AddSaveReturn() {
  AddTaxpayer(kSaveRef, '1', "JONES ");
  std::string text = "ZT                           123-45-6789";
  while (text.size() < 460) text += "EMPLOYER NAME AND ADDRESS 12-3456789 STATE LOCAL ";
  text.resize(460);
  Put(kSaveScreen, {{12, 4000000}, {11, 500000}, {5, 4000000}, {1, 248000}, {16, 4000000}, {3, 58000}}, text);
}

// ----- the fixtures ---------------------------------------------------------------------------

std::string g_root;
std::string g_json_path;
std::string g_strace;
std::string g_self;  // this program, for its --sqlite-import (strace would read /proc/self as its own)
bool g_quick = false;
std::string g_json;                               // the text of the 10,000 returns
std::vector<store::ImportReturn> g_returns;       // parsed
std::vector<ReturnRows> g_rows;                   // encoded, in the same order
std::string g_half_json[2];                       // returns 1..5000 and 5001..10000 as files
constexpr int kReturns = 10000;
constexpr int kHalf = 5000;
constexpr int kScanReturns = 5250;   // about 30,000 records once calculated
constexpr int kFreeReturns = 2500;   // 10,001 records in use besides the free ones
constexpr int kFreeRecords = 20000;

std::string Path(const std::string& name) { return g_root + "/" + name; }

void LoadReturns() {
  if (!g_returns.empty()) return;
  std::string error;
  if (g_json_path.empty()) {
    g_json_path = Path("returns.json");
    std::string cmd = std::string("bash '") + TAXDESK_SOURCE_DIR + "/tests/kill/returns.sh' " +
                      std::to_string(kReturns) + " > '" + g_json_path + "'";
    if (std::system(cmd.c_str()) != 0) Die("returns.sh failed");
  }
  if (!txutil::ReadImportFile(g_json_path, g_json, &error)) Die(error);
  std::vector<std::string> errors;
  if (!store::ParseReturns(g_json, txutil::ScreenIds(), g_returns, errors) || g_returns.size() != kReturns) {
    Die("the returns do not parse: " + (errors.empty() ? std::string("count") : errors[0]));
  }
  for (const auto& r : g_returns) g_rows.push_back(EncodeReturn(r));
  // The two halves as import files, for the whole processes.
  size_t header = g_json.find('\n') + 1;
  size_t split = g_json.find("\n  {\"reference\": " + std::to_string(kHalf + 1) + ",");
  if (split == std::string::npos) Die("cannot split the returns");
  std::string first = g_json.substr(0, split);
  if (!first.empty() && first.back() == ',') first.pop_back();
  std::string parts[2] = {first + "\n]}\n", g_json.substr(0, header) + g_json.substr(split + 1)};
  for (int i = 0; i < 2; ++i) {
    g_half_json[i] = Path("half" + std::to_string(i) + ".json");
    std::vector<uint8_t> bytes(parts[i].begin(), parts[i].end());
    if (!platform::WriteSmallFile(g_half_json[i], bytes, true).ok()) Die("cannot write " + g_half_json[i]);
  }
}

std::vector<store::ImportReturn> Slice(int from, int to) {
  return std::vector<store::ImportReturn>(g_returns.begin() + from, g_returns.begin() + to);
}
std::vector<ReturnRows> RowSlice(int from, int to) {
  return std::vector<ReturnRows>(g_rows.begin() + from, g_rows.begin() + to);
}

// A fresh directory (no syncs while it is built) holding the returns, then extra(); lio is left
// initialised on the real file system.
void BuildDir(const std::string& dir, const std::vector<store::ImportReturn>& returns,
              const std::function<void()>& extra = nullptr) {
  lio::lioInit(&NoSync());
  std::string error;
  std::vector<std::string> errors;
  if (!store::CreateFreshDataDir(dir, &error)) Die(error);
  if (!returns.empty() && !store::ImportReturns(dir, returns, false, errors, &error)) {
    Die("import into " + dir + ": " + (errors.empty() ? "?" : errors[0]));
  }
  if (extra) {
    Session s(dir);
    extra();
  }
  lio::lioInit();
}

// Directory A: returns 1..5000, the full return and the save's return; its SQLite twin.
const std::string& DirA() {
  static std::string dir;
  if (dir.empty()) {
    LoadReturns();
    dir = Path("a");
    BuildDir(dir, Slice(0, kHalf), [] {
      AddFullReturn();
      AddSaveReturn();
    });
    Sql db;
    if (!db.Open(Path("a.db"), true) || !SqlLoad(db, DumpRows(DumpDir(dir)))) Die("cannot build a.db");
  }
  return dir;
}

// The scan's directory: returns imported, then calculated (every return changes), so that the
// records lie as a used file has them; the SQLite twin goes through the same history, row by row.
const std::string& DirScan() {
  static std::string dir;
  if (dir.empty()) {
    LoadReturns();
    dir = Path("scan");
    BuildDir(dir, Slice(0, kScanReturns));
    Dump imported = DumpDir(dir);
    lio::lioInit(&NoSync());
    {
      Session s(dir);
      std::string out, err;
      if (txutil::CalcOpenReturns({}, out, err) != 0) Die("the calculation of the scan's returns failed: " + err);
    }
    lio::lioInit();
    Dump calculated = DumpDir(dir);
    Sql db;
    if (!db.Open(Path("scan.db"), true) || !SqlLoad(db, DumpRows(imported))) Die("cannot build scan.db");
    std::map<std::string, std::string> after(calculated.sc.begin(), calculated.sc.end());
    bool ok = db.Exec("PRAGMA synchronous=OFF") && db.Exec("BEGIN");
    for (const auto& [k, v] : imported.sc) {
      if (!after.count(k)) ok = ok && db.Delete(k);
    }
    std::map<std::string, std::string> before(imported.sc.begin(), imported.sc.end());
    for (const auto& [k, v] : calculated.sc) {
      auto b = before.find(k);
      if (b == before.end() || b->second != v) ok = ok && db.Replace(k, v);
    }
    if (!ok || !db.Exec("COMMIT") || !db.Exec("PRAGMA wal_checkpoint(TRUNCATE)")) Die("cannot age scan.db");
  }
  return dir;
}

// Directories of the open: returns 1..2500, without and with 20,000 free records (handed out
// and released in random order, as erased returns leave them); the SQLite twin of the second
// with as many bytes freed (20,000 rows of 256 bytes inserted and deleted).
const std::string& DirNoFree() {
  static std::string dir;
  if (dir.empty()) {
    LoadReturns();
    dir = Path("nofree");
    BuildDir(dir, Slice(0, kFreeReturns));
  }
  return dir;
}
const std::string& DirFree() {
  static std::string dir;
  if (dir.empty()) {
    dir = Path("free");
    CopyDir(DirNoFree(), dir);
    lio::lioInit(&NoSync());
    int d = lio::lioOpen(Join(dir, store::kScreenDataName));
    if (d < 0 || lio::lioLimit(d, store::kScreenDataMaxRecord) != 0) Die("cannot open the free file");
    std::vector<int32_t> recs;
    for (int i = 0; i < kFreeRecords; ++i) recs.push_back(lio::lioAvl(d));
    std::shuffle(recs.begin(), recs.end(), std::mt19937(3));
    for (int32_t r : recs) {
      if (r <= 0 || lio::lioFree(d, r) != 0) Die("cannot free record " + std::to_string(r));
    }
    if (lio::lioFlush(d) != 0 || lio::lioClose(d) != 0) Die("cannot close the free file");
    lio::lioInit();
    Sql db;
    if (!db.Open(Path("free.db"), true) || !SqlLoad(db, RowSlice(0, kFreeReturns))) Die("cannot build free.db");
    std::string filler(sr::kRecordLength, 'x');
    bool ok = db.Exec("PRAGMA synchronous=OFF") && db.Exec("BEGIN");
    char k[16];
    for (int i = 0; i < kFreeRecords; ++i) {
      std::snprintf(k, sizeof k, "X%014d", i);
      ok = ok && db.Insert(k, filler);
    }
    ok = ok && db.Exec("COMMIT") && db.Exec("DELETE FROM sc WHERE k >= 'X'") && db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!ok) Die("cannot build free.db");
  }
  return dir;
}

// ----- the results ----------------------------------------------------------------------------

struct Row {
  std::string key;  // how the measures find their row
  std::string measure, unit;
  std::vector<double> lio, sql;  // samples in the unit
  double lio_syncs = -1, sql_syncs = -1;  // per operation; -1 = not counted
  std::string lio_text, sql_text;  // shown instead of samples (n/a and why)
  std::string lio_sync_note, sql_sync_note;  // how the syncs were counted, when not in-process
};
std::deque<Row> g_table;  // a deque: the measures hold references to rows while adding others
Row& TableRow(const std::string& key) {
  for (Row& r : g_table) {
    if (r.key == key) return r;
  }
  g_table.push_back(Row{});
  g_table.back().key = key;
  return g_table.back();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
std::string Fmt(double v) {
  char b[32];
  std::snprintf(b, sizeof b, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : v >= 1 ? "%.2f" : "%.3f", v);
  return b;
}
std::string Stats(const std::vector<double>& v) {
  if (v.empty()) return "";
  return Fmt(*std::min_element(v.begin(), v.end())) + " / " + Fmt(Median(v)) + " / " +
         Fmt(*std::max_element(v.begin(), v.end())) + " (n=" + std::to_string(v.size()) + ")";
}
std::string SyncText(double s) {
  if (s < 0) return "";
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", s);
  return b;
}

void PrintTable() {
  std::printf("\n| measure | unit | lio min / median / max | SQLite WAL min / median / max | lio/SQLite (median of "
              "paired ratios; range) | syncs/op lio | syncs/op SQLite |\n|---|---|---|---|---|---|---|\n");
  for (const Row& r : g_table) {
    std::string ratio;
    if (!r.lio.empty() && r.lio.size() == r.sql.size()) {
      std::vector<double> q;
      for (size_t i = 0; i < r.lio.size(); ++i) q.push_back(r.sql[i] > 0 ? r.lio[i] / r.sql[i] : 0);
      ratio = Fmt(Median(q)) + " (" + Fmt(*std::min_element(q.begin(), q.end())) + "–" +
              Fmt(*std::max_element(q.begin(), q.end())) + ")";
    }
    std::string ls = SyncText(r.lio_syncs), ss = SyncText(r.sql_syncs);
    if (!ls.empty() && !r.lio_sync_note.empty()) ls += " " + r.lio_sync_note;
    if (!ss.empty() && !r.sql_sync_note.empty()) ss += " " + r.sql_sync_note;
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", r.measure.c_str(), r.unit.c_str(),
                r.lio.empty() ? r.lio_text.c_str() : Stats(r.lio).c_str(),
                r.sql.empty() ? r.sql_text.c_str() : Stats(r.sql).c_str(), ratio.c_str(), ls.c_str(), ss.c_str());
  }
  std::fflush(stdout);
}

// bytes with a serial number in the last four bytes before the first record's checksum: SQLite
// leaves a row rewritten with identical bytes untouched (no page written, no sync), so each
// SQLite rewrite carries bytes that differ from the row's, of the same size.
std::string Stamped(std::string bytes) {
  static uint32_t serial = 0;
  ++serial;
  if (bytes.size() >= sr::kRecordLength) std::memcpy(&bytes[sr::kOffCrc - 4], &serial, 4);
  return bytes;
}

// Runs lio_op and sql_op (each returns its seconds) in the order the repetition asks.
// Repetition 0 runs lio first, so a SQLite side that rewrites what lio wrote always has it.
void Pair(int rep, const std::function<double()>& lio_op, const std::function<double()>& sql_op, double* lio_s,
          double* sql_s) {
  if (rep % 2 == 0) {
    *lio_s = lio_op();
    *sql_s = sql_op();
  } else {
    *sql_s = sql_op();
    *lio_s = lio_op();
  }
}

// ----- whole processes ------------------------------------------------------------------------

struct Proc {
  int status = -1;
  double seconds = 0;
};

// argv run with standard output and error into files under the root; its exit status and time.
Proc RunProcess(const std::vector<std::string>& argv) {
  std::fflush(nullptr);
  double t0 = Now();
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(Path("proc.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(Path("proc.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Proc p;
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid) p.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  p.seconds = Now() - t0;
  return p;
}

std::string ProcError() {
  std::vector<uint8_t> b;
  platform::ReadSmallFile(Path("proc.err"), 4000, b);
  return std::string(b.begin(), b.end());
}

// The strace prefix that writes the counts of fdatasync and fsync calls into file.
std::vector<std::string> Strace(const std::string& file, std::vector<std::string> argv) {
  std::vector<std::string> s = {g_strace, "-f", "-c", "-o", file, "-e", "trace=fdatasync,fsync"};
  s.insert(s.end(), argv.begin(), argv.end());
  return s;
}

// Calls of one system call in a strace -c summary ("% time seconds usecs/call calls [errors]
// syscall"); 0 when it is not listed.
long StraceCalls(const std::string& file, const std::string& call) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.size() >= 5 && w.back() == call) return std::atol(w[3].c_str());
  }
  return 0;
}
long StraceSyncs(const std::string& file) { return StraceCalls(file, "fdatasync") + StraceCalls(file, "fsync"); }
std::string StraceText(const std::string& file) {
  return std::to_string(StraceCalls(file, "fdatasync")) + " fdatasync + " + std::to_string(StraceCalls(file, "fsync")) +
         " fsync";
}

// A program on a pseudo-terminal of 80 x 25 (TERM=xterm-256color) with TXDATA and TXPATH set.
struct Pty {
  pid_t pid = -1;
  int master = -1;
  std::string out;
  bool Start(const std::vector<std::string>& argv, const std::string& data) {
    winsize ws = {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return false;
    std::fflush(nullptr);
    pid = fork();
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
      setenv("TXDATA", data.c_str(), 1);
      setenv("TXPATH", data.c_str(), 1);
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(slave);
    return true;
  }
  bool ReadMore(int timeout_ms) {
    pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    char buf[65536];
    ssize_t r = read(master, buf, sizeof buf);
    if (r <= 0) return false;
    out.append(buf, static_cast<size_t>(r));
    return true;
  }
  bool ReadAtLeast(size_t n) {
    while (out.size() < n) {
      if (!ReadMore(5000)) return false;
    }
    return true;
  }
  void ReadUntilQuiet(int quiet_ms) {
    while (ReadMore(quiet_ms)) {
    }
  }
  // SIGTERM to target (the program, which closes its files and ends), draining the output until
  // the started process has ended; SIGKILL after five seconds.
  void Stop(pid_t target) {
    if (pid <= 0) return;
    kill(target, SIGTERM);
    double deadline = Now() + 5;
    int status;
    while (waitpid(pid, &status, WNOHANG) != pid) {
      ReadMore(20);
      if (Now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        break;
      }
    }
    pid = -1;
    close(master);
    master = -1;
  }
  ~Pty() {
    if (pid > 0) Stop(pid);
  }
};

// The first child of a process (the program strace started).
pid_t ChildOf(pid_t parent) {
  for (int tries = 0; tries < 200; ++tries) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    long c = 0;
    if (in >> c && c > 0) return static_cast<pid_t>(c);
    usleep(5000);
  }
  return -1;
}

// ----- the measures ---------------------------------------------------------------------------

int Reps(int full, int quick) { return g_quick ? quick : full; }

// 2. A save: GetRec, a change of one amount, PutRec of the three-record W-2 and PutTp, in one
// save group; SQLite reads the row and rewrites both rows with the bytes lio just wrote.
void BM_Save(benchmark::State& state) {
  const std::string& dir = DirA();
  Sql db;
  if (!db.Open(Path("a.db"), false)) return state.SkipWithError("cannot open a.db");
  Session session(dir);
  store::Nav().reference = kSaveRef;
  store::GetTp();
  const std::string inst_key = StorageKey(kSaveRef, kSaveScreen);
  const std::string tp_key = StorageKey(kSaveRef, sr::kTaxpayerScreenId);
  std::string inst_bytes, tp_bytes;
  if (!db.Get(inst_key, inst_bytes) || !db.Get(tp_key, tp_bytes)) return state.SkipWithError("rows missing");
  uint64_t lio_syncs = 0, sql_syncs = 0;
  int rep = 0;
  Row& row = TableRow("save");
  for (auto _ : state) {
    double tl = 0, ts = 0;
    auto lio_op = [&] {
      uint64_t s0 = platform::SyncCount();
      double t0 = Now();
      {
        store::SaveGroup group;
        store::ScreenBuf& b = store::ScreenBuffer();
        if (store::GetRec(b, kSaveScreen, 0) != 1) Die("the save's instance is not on file");
        b.numeric[12] += 1;
        b.changed = true;
        store::PutRec(b, false);
        store::PutTp();
      }
      double t = Now() - t0;
      lio_syncs += platform::SyncCount() - s0;
      inst_bytes.clear();
      tp_bytes.clear();
      ReadChain(store::Files().ScDF, lio::lioSearch(store::Files().ScKF, inst_key), &inst_bytes);
      ReadChain(store::Files().ScDF, lio::lioSearch(store::Files().ScKF, tp_key), &tp_bytes);
      return t;
    };
    auto sql_op = [&] {
      uint64_t s0 = g_sqlite_syncs;
      double t0 = Now();
      std::string old;
      bool ok = db.Tx("BEGIN") && db.Get(inst_key, old) && db.Update(inst_key, Stamped(inst_bytes)) &&
                db.Update(tp_key, Stamped(tp_bytes)) && db.Tx("COMMIT");
      double t = Now() - t0;
      if (!ok) Die("the SQLite save failed");
      sql_syncs += g_sqlite_syncs - s0;
      return t;
    };
    Pair(rep++, lio_op, sql_op, &tl, &ts);
    row.lio.push_back(tl * 1e6);
    row.sql.push_back(ts * 1e6);
    state.SetIterationTime(tl);
  }
  const double n = static_cast<double>(state.iterations());
  row.measure = "save: GetRec + change + PutRec of a W-2 of " + std::to_string(inst_bytes.size() / 256) +
                " records + PutTp (" + std::to_string(tp_bytes.size() / 256) +
                " record), one SaveGroup; SQLite: SELECT + 2 UPDATEs of the same bytes, one transaction";
  row.unit = "us";
  row.lio_syncs = static_cast<double>(lio_syncs) / n;
  row.sql_syncs = static_cast<double>(sql_syncs) / n;
  state.counters["lio_syncs"] = row.lio_syncs;
  state.counters["sqlite_syncs"] = row.sql_syncs;
  state.counters["sqlite_us_median"] = Median(row.sql);
}

// 3. CALC's write-back: CalculateReturn of the full return after a change of W-2 A's slot 12
// (saved as the screen saves it, calculation status "C"); SQLite reads every row of the return
// and rewrites the instances the calculation wrote (found by comparing the return before and
// after), in one transaction. The change alternates between +delta and -delta cents, so that
// every repetition is a real change of the same size: one cent leaves the whole-dollar totals as
// they are (the W-2 amounts are whole dollars), one dollar moves them.
void BM_Calc(benchmark::State& state, int32_t delta, const char* key) {
  const std::string& dir = DirA();
  Sql db;
  if (!db.Open(Path("a.db"), false)) return state.SkipWithError("cannot open a.db");
  Session session(dir);
  store::Nav().reference = kFullRef;
  store::GetTp();
  calc::CalculateReturn();
  int32_t wages = 2500000;
  char lo[8], hi[8];
  std::snprintf(lo, sizeof lo, "%05d", static_cast<int>(kFullRef));
  std::snprintf(hi, sizeof hi, "%05d", static_cast<int>(kFullRef + 1));
  struct Change {
    std::string key, bytes;  // bytes empty: removed
  };
  std::vector<Change> changes;
  uint64_t lio_syncs = 0, sql_syncs = 0;
  int rep = 0, read = 0, least = 1 << 30, most = 0, reported_least = 1 << 30, reported_most = 0;
  Row& row = TableRow(key);
  for (auto _ : state) {
    double tl = 0, ts = 0;
    auto lio_op = [&] {
      store::Nav().reference = kFullRef;
      store::GetTp();
      wages += rep % 2 ? -delta : delta;
      Put("W010 A", {{12, wages}}, "AT");
      store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
      store::ChkTp();
      std::map<std::string, Instance> before = DumpReturn(kFullRef);
      uint64_t s0 = platform::SyncCount();
      double t0 = Now();
      calc::CalculateReturn();
      double t = Now() - t0;
      lio_syncs += platform::SyncCount() - s0;
      std::map<std::string, Instance> after = DumpReturn(kFullRef);
      changes.clear();
      for (const auto& [k, i] : after) {
        auto b = before.find(k);
        if (b == before.end() || b->second.first != i.first || b->second.bytes != i.bytes) changes.push_back({k, i.bytes});
      }
      for (const auto& [k, i] : before) {
        if (!after.count(k)) changes.push_back({k, ""});
      }
      const calc::CalcReport& r = calc::LastCalcReport();
      const int reported = r.instances_written + (r.taxpayer_changed ? 1 : 0);
      const int n = static_cast<int>(changes.size());
      read = r.instances_read;
      least = std::min(least, n);
      most = std::max(most, n);
      reported_least = std::min(reported_least, reported);
      reported_most = std::max(reported_most, reported);
      return t;
    };
    auto sql_op = [&] {
      uint64_t s0 = g_sqlite_syncs;
      double t0 = Now();
      int64_t bytes = 0;
      bool ok = db.Tx("BEGIN") && db.Range(lo, hi, &bytes) > 0;
      for (const Change& c : changes) ok = ok && (c.bytes.empty() ? db.Delete(c.key) : db.Replace(c.key, Stamped(c.bytes)));
      ok = ok && db.Tx("COMMIT");
      double t = Now() - t0;
      if (!ok) Die("the SQLite write-back failed");
      sql_syncs += g_sqlite_syncs - s0;
      return t;
    };
    Pair(rep++, lio_op, sql_op, &tl, &ts);
    row.lio.push_back(tl * 1e3);
    row.sql.push_back(ts * 1e3);
    state.SetIterationTime(tl);
  }
  auto span = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
  const double n = static_cast<double>(state.iterations());
  row.measure = std::string("calc: CalculateReturn of the full return after a ") + (delta == 1 ? "1-cent" : "1-dollar") +
                " W-2 change (" + std::to_string(read) + " instances read, " + span(least, most) +
                " rewritten incl. the taxpayer record, by the report " + span(reported_least, reported_most) +
                "); SQLite: read the return's rows + rewrite the same instances, one transaction";
  row.unit = "ms";
  row.lio_syncs = static_cast<double>(lio_syncs) / n;
  row.sql_syncs = static_cast<double>(sql_syncs) / n;
  state.counters["instances_rewritten"] = most;
  state.counters["lio_syncs"] = row.lio_syncs;
  state.counters["sqlite_syncs"] = row.sql_syncs;
}
void BM_CalcCent(benchmark::State& state) { BM_Calc(state, 1, "calc"); }
void BM_CalcDollar(benchmark::State& state) { BM_Calc(state, 100, "calc-dollar"); }

// The one-dollar calculation again with the syncs skipped (the same files on disk, every write
// to the page cache, no fdatasync): the time that is not waiting for the disk, for reading the
// rows above. (The in-memory file system is no help here: its sync copies the whole file.)
void BM_CalcNoSync(benchmark::State& state) {
  const std::string& dir = DirA();
  lio::lioInit(&NoSync());
  {
    Session session(dir);
    store::Nav().reference = kFullRef;
    store::GetTp();
    calc::CalculateReturn();
    int32_t wages = 2500000;
    int rep = 0;
    Row& row = TableRow("calc-nosync");
    for (auto _ : state) {
      store::Nav().reference = kFullRef;
      store::GetTp();
      wages += rep++ % 2 ? -100 : 100;
      Put("W010 A", {{12, wages}}, "AT");
      store::TaxpayerBuf().text[store::tp::kCalcStatus] = 'C';
      store::ChkTp();
      double t0 = Now();
      calc::CalculateReturn();
      double t = Now() - t0;
      row.lio.push_back(t * 1e3);
      state.SetIterationTime(t);
    }
    row.measure = "calc, the 1-dollar change with the syncs skipped (writes reach the page cache, no fdatasync)";
    row.unit = "ms";
    row.sql_text = "n/a";
  }
  lio::lioInit();
}

// 4. The import of 10,000 returns into two fresh directories of 5,000, in-process through
// store::ImportReturns (what txutil import runs after parsing); SQLite inserts the same rows into
// two fresh databases, one transaction per return.
void BM_Import(benchmark::State& state) {
  LoadReturns();
  const std::vector<store::ImportReturn> halves[2] = {Slice(0, kHalf), Slice(kHalf, kReturns)};
  const std::vector<ReturnRows> rows[2] = {RowSlice(0, kHalf), RowSlice(kHalf, kReturns)};
  int64_t encoded_records = 0;
  for (const ReturnRows& r : g_rows) {
    for (const auto& [k, v] : r.sc) encoded_records += static_cast<int64_t>(v.size() / sr::kRecordLength);
  }
  int64_t lio_records = 0;
  uint64_t lio_syncs = 0, sql_syncs = 0;
  int rep = 0;
  Row& row = TableRow("import");
  for (auto _ : state) {
    double tl = 0, ts = 0;
    auto lio_op = [&] {
      std::string d[2] = {Path("imp_a"), Path("imp_b")};
      lio::lioInit();
      for (const std::string& p : d) {
        std::string error;
        platform::RemoveDirectoryTree(p);
        if (!store::CreateFreshDataDir(p, &error)) Die(error);
      }
      uint64_t s0 = platform::SyncCount();
      double t0 = Now();
      for (int i = 0; i < 2; ++i) {
        std::vector<std::string> errors;
        std::string summary;
        if (!store::ImportReturns(d[i], halves[i], false, errors, &summary)) Die("import: " + errors[0]);
      }
      double t = Now() - t0;
      lio_syncs += platform::SyncCount() - s0;
      lio_records = 0;
      for (const std::string& p : d) lio_records += DumpDir(p).data.in_use;
      for (const std::string& p : d) platform::RemoveDirectoryTree(p);
      return t;
    };
    auto sql_op = [&] {
      std::string p[2] = {Path("imp_a.db"), Path("imp_b.db")};
      Sql db[2];
      for (int i = 0; i < 2; ++i) {
        for (const char* suffix : {"", "-wal", "-shm"}) platform::RemoveFile(p[i] + suffix);
        if (!db[i].Open(p[i], true)) Die("cannot create " + p[i]);
      }
      uint64_t s0 = g_sqlite_syncs;
      double t0 = Now();
      for (int i = 0; i < 2; ++i) {
        if (!SqlImport(db[i], rows[i])) Die("the SQLite import failed");
      }
      double t = Now() - t0;
      sql_syncs += g_sqlite_syncs - s0;
      for (int i = 0; i < 2; ++i) db[i].Close();
      return t;
    };
    Pair(rep++, lio_op, sql_op, &tl, &ts);
    row.lio.push_back(tl);
    row.sql.push_back(ts);
    state.SetIterationTime(tl);
  }
  const double n = static_cast<double>(state.iterations()) * kReturns;
  row.measure = "import 10,000 returns (returns.sh; 2 directories of 5,000; " + std::to_string(lio_records) +
                " records in use, SQLite rows hold " + std::to_string(encoded_records) +
                "), in-process store::ImportReturns; SQLite: one transaction per return; syncs per return";
  row.unit = "s";
  row.lio_syncs = static_cast<double>(lio_syncs) / n;
  row.sql_syncs = static_cast<double>(sql_syncs) / n;
  state.counters["lio_syncs_per_return"] = row.lio_syncs;
  state.counters["sqlite_syncs_per_return"] = row.sql_syncs;
}

// The same as whole processes: txutil import of each half, against this program's
// --sqlite-import of each half; once more each under strace for the fdatasync and fsync calls.
void BM_ImportProcess(benchmark::State& state) {
  LoadReturns();
  Row& row = TableRow("import-process");
  int rep = 0;
  auto lio_run = [&](bool traced) {
    double total = 0;
    for (int i = 0; i < 2; ++i) {
      std::string d = Path(i ? "proc_b" : "proc_a");
      platform::RemoveDirectoryTree(d);
      Proc init = RunProcess({TXUTIL_BINARY, "init", d});
      if (init.status != 0) Die("txutil init: " + ProcError());
      std::vector<std::string> argv = {TXUTIL_BINARY, "import", d, g_half_json[i]};
      Proc p = RunProcess(traced ? Strace(Path(i ? "strace_lio_b" : "strace_lio_a"), argv) : argv);
      if (p.status != 0) Die("txutil import: " + ProcError());
      total += p.seconds;
      platform::RemoveDirectoryTree(d);
    }
    return total;
  };
  auto sql_run = [&](bool traced) {
    double total = 0;
    for (int i = 0; i < 2; ++i) {
      std::string db = Path(i ? "proc_b.db" : "proc_a.db");
      for (const char* suffix : {"", "-wal", "-shm"}) platform::RemoveFile(db + suffix);
      std::vector<std::string> argv = {g_self, "--sqlite-import", db, g_half_json[i]};
      Proc p = RunProcess(traced ? Strace(Path(i ? "strace_sql_b" : "strace_sql_a"), argv) : argv);
      if (p.status != 0) Die("storage_bench --sqlite-import: " + ProcError());
      total += p.seconds;
      for (const char* suffix : {"", "-wal", "-shm"}) platform::RemoveFile(db + suffix);
    }
    return total;
  };
  for (auto _ : state) {
    double tl = 0, ts = 0;
    Pair(rep++, [&] { return lio_run(false); }, [&] { return sql_run(false); }, &tl, &ts);
    row.lio.push_back(tl);
    row.sql.push_back(ts);
    state.SetIterationTime(tl);
  }
  row.measure = "import 10,000 returns, whole processes: txutil import x2 vs storage_bench --sqlite-import x2 "
                "(each parses the JSON); syncs per return";
  row.unit = "s";
  if (!g_strace.empty()) {
    lio_run(true);
    sql_run(true);
    row.lio_syncs = static_cast<double>(StraceSyncs(Path("strace_lio_a")) + StraceSyncs(Path("strace_lio_b"))) / kReturns;
    row.sql_syncs = static_cast<double>(StraceSyncs(Path("strace_sql_a")) + StraceSyncs(Path("strace_sql_b"))) / kReturns;
    row.lio_sync_note = "(strace: " + StraceText(Path("strace_lio_a")) + "; " + StraceText(Path("strace_lio_b")) + ")";
    row.sql_sync_note = "(strace: " + StraceText(Path("strace_sql_a")) + "; " + StraceText(Path("strace_sql_b")) + ")";
    state.counters["lio_strace_syncs_per_return"] = row.lio_syncs;
    state.counters["sqlite_strace_syncs_per_return"] = row.sql_syncs;
  }
}

// 5. A fresh open and an ordered pass over the screen keys reading every chain (lio), against a
// fresh connection reading every row in key order (SQLite), on the scan's files; again after
// txutil compact and VACUUM on copies, when txutil has the command.
struct ScanCount {
  int64_t keys = 0, records = 0, bytes = 0;
};
ScanCount LioScan(const std::string& dir) {
  ScanCount c;
  int key = lio::lioOpen(Join(dir, store::kScreenKeyName));
  int data = lio::lioOpen(Join(dir, store::kScreenDataName));
  if (key < 0 || data < 0) Die("cannot open the scan's files in " + dir);
  ForEachKey(key, "", [&](const char*, int32_t first) {
    c.records += ReadChain(data, first, nullptr);
    ++c.keys;
    return true;
  });
  lio::lioClose(data);
  lio::lioClose(key);
  c.bytes = c.records * sr::kRecordLength;
  return c;
}
ScanCount SqlScan(const std::string& path) {
  ScanCount c;
  Sql db;
  if (!db.Open(path, false)) Die("cannot open " + path);
  c.keys = db.ScanAll(&c.bytes);
  c.records = c.bytes / sr::kRecordLength;
  return c;
}

void ScanPairs(benchmark::State& state, Row& row, const std::string& dir, const std::string& db) {
  ScanCount lc, sc;
  int rep = 0;
  for (auto _ : state) {
    double tl = 0, ts = 0;
    Pair(
        rep++,
        [&] {
          double t0 = Now();
          lc = LioScan(dir);
          return Now() - t0;
        },
        [&] {
          double t0 = Now();
          sc = SqlScan(db);
          return Now() - t0;
        },
        &tl, &ts);
    row.lio.push_back(tl * 1e3);
    row.sql.push_back(ts * 1e3);
    state.SetIterationTime(tl);
  }
  if (lc.keys != sc.keys || lc.bytes != sc.bytes) {
    row.measure += " [MISMATCH: SQLite " + std::to_string(sc.keys) + " rows / " + std::to_string(sc.bytes) + " bytes]";
  }
  row.unit = "ms";
  state.counters["keys"] = static_cast<double>(lc.keys);
  state.counters["records"] = static_cast<double>(lc.records);
}

std::string ScanName(const std::string& dir) {
  Dump d = DumpDir(dir);
  int64_t records = 0;
  for (const auto& [k, v] : d.sc) records += static_cast<int64_t>(v.size() / sr::kRecordLength);
  return std::to_string(records) + " records in use (" + std::to_string(d.data.free_count) + " free) under " +
         std::to_string(d.sc.size()) + " keys";
}

void BM_Scan(benchmark::State& state) {
  const std::string& dir = DirScan();
  Row& row = TableRow("scan");
  row.measure = "scan: lioOpen + lioSeek/lioNext over T91SC.KEY reading every chain, " + ScanName(dir) + " (" +
                std::to_string(kScanReturns) + " returns imported and calculated); SQLite: fresh connection, "
                "SELECT in key order";
  ScanPairs(state, row, dir, Path("scan.db"));
}

void BM_ScanCompacted(benchmark::State& state) {
  const std::string& dir = DirScan();
  Row& row = TableRow("scan-compacted");
  Row& compact = TableRow("compact");
  compact.measure = "compaction of the scan's files: txutil compact (whole process) vs VACUUM (fresh connection)";
  compact.unit = "ms";
  std::string lio_dir = Path("scan_compacted");
  std::string sql_db = Path("scan_vacuumed.db");
  platform::RemoveDirectoryTree(lio_dir);
  CopyDir(dir, lio_dir);
  Proc p = RunProcess({TXUTIL_BINARY, "compact", lio_dir});
  const bool have_compact = p.status == 0;
  std::string why = "n/a: txutil compact " + std::string(p.status == 2 ? "does not exist yet" : "failed: " + ProcError());
  for (size_t i = 0; i < why.size(); ++i) {
    if (why[i] == '\n' || why[i] == '|') why[i] = ' ';
  }
  // The compaction's own time and syncs, on fresh copies, paired with VACUUM.
  uint64_t vacuum_syncs = 0;
  const int reps = Reps(3, 1);
  for (int rep = 0; rep < reps; ++rep) {
    double tl = 0, ts = 0;
    Pair(
        rep,
        [&] {
          if (!have_compact) return 0.0;
          std::string copy = Path("compact_copy");
          platform::RemoveDirectoryTree(copy);
          CopyDir(dir, copy);
          Proc q = RunProcess({TXUTIL_BINARY, "compact", copy});
          platform::RemoveDirectoryTree(copy);
          return q.seconds;
        },
        [&] {
          CopyFile(Path("scan.db"), sql_db);
          uint64_t s0 = g_sqlite_syncs;
          double t0 = Now();
          Sql db;
          if (!db.Open(sql_db, false) || !db.Exec("VACUUM")) Die("VACUUM failed");
          db.Close();
          double t = Now() - t0;
          vacuum_syncs += g_sqlite_syncs - s0;
          return t;
        },
        &tl, &ts);
    if (have_compact) compact.lio.push_back(tl * 1e3);
    compact.sql.push_back(ts * 1e3);
  }
  compact.sql_syncs = static_cast<double>(vacuum_syncs) / reps;
  if (!have_compact) compact.lio_text = why;
  if (have_compact && !g_strace.empty()) {
    std::string copy = Path("compact_copy");
    platform::RemoveDirectoryTree(copy);
    CopyDir(dir, copy);
    RunProcess(Strace(Path("strace_compact"), {TXUTIL_BINARY, "compact", copy}));
    platform::RemoveDirectoryTree(copy);
    compact.lio_syncs = static_cast<double>(StraceSyncs(Path("strace_compact")));
    compact.lio_sync_note = "(strace: " + StraceText(Path("strace_compact")) + ")";
    compact.sql_sync_note = "(VFS)";
  }
  if (!have_compact) {
    row.measure = "scan after compaction (txutil compact / VACUUM)";
    row.lio_text = why;
    for (auto _ : state) {
      double t0 = Now();
      SqlScan(sql_db);
      double t = Now() - t0;
      row.sql.push_back(t * 1e3);
      state.SetIterationTime(t);
    }
    row.unit = "ms";
    return;
  }
  row.measure = "scan after compaction: txutil compact, " + ScanName(lio_dir) + "; SQLite after VACUUM";
  if (RunProcess({TXUTIL_BINARY, "check", lio_dir}).status != 0) row.measure += " [txutil check FAILS after compact]";
  ScanPairs(state, row, lio_dir, sql_db);
}

// 6. Opening a screen data file with 20,000 free records.
void BM_Open(benchmark::State& state) {
  const std::string& free_dir = DirFree();
  const std::string& nofree_dir = DirNoFree();
  const std::string first_key = StorageKey(1, sr::kTaxpayerScreenId);
  Row& row = TableRow("open");
  Row& alone = TableRow("open-alone");
  Row& alone0 = TableRow("open-alone-0");
  int rep = 0;
  int64_t freelist = 0;
  for (auto _ : state) {
    double tl = 0, ts = 0;
    Pair(
        rep++,
        [&] {
          double t0 = Now();
          int data = lio::lioOpen(Join(free_dir, store::kScreenDataName));
          int key = lio::lioOpen(Join(free_dir, store::kScreenKeyName));
          std::string chain;
          int n = ReadChain(data, lio::lioSearch(key, first_key), &chain);
          double t = Now() - t0;
          if (data < 0 || key < 0 || n == 0) Die("the open of the free file failed");
          lio::lioClose(key);
          lio::lioClose(data);
          return t;
        },
        [&] {
          double t0 = Now();
          Sql db;
          std::string v;
          if (!db.Open(Path("free.db"), false) || !db.Get(first_key, v)) Die("the open of free.db failed");
          double t = Now() - t0;
          freelist = db.Pragma("PRAGMA freelist_count");
          return t;
        },
        &tl, &ts);
    row.lio.push_back(tl * 1e6);
    row.sql.push_back(ts * 1e6);
    for (auto [dir, r] : {std::pair{free_dir, &alone}, std::pair{nofree_dir, &alone0}}) {
      double t0 = Now();
      int data = lio::lioOpen(Join(dir, store::kScreenDataName));
      double t = Now() - t0;
      if (data < 0) Die("lioOpen failed in " + dir);
      lio::lioClose(data);
      r->lio.push_back(t * 1e6);
    }
    state.SetIterationTime(tl);
  }
  row.measure = "open with 20,000 free records: lioOpen T91SC.DAT + T91SC.KEY and read one instance; SQLite: open + "
                "SELECT of that row (" + std::to_string(freelist) + " pages on the free list)";
  row.unit = "us";
  alone.measure = "lioOpen(T91SC.DAT) alone, 20,000 free records (10,001 in use)";
  alone.unit = "us";
  alone.sql_text = "n/a";
  alone0.measure = "lioOpen(T91SC.DAT) alone, no free records (the same 10,001 in use)";
  alone0.unit = "us";
  alone0.sql_text = "n/a";
}

// 6, whole process: taxdesk from fork to the end of its first paint on a pseudo-terminal, on
// the directory with 20,000 free records and on the same without them. The first paint is as
// many bytes as the program writes before it goes quiet (measured once per directory).
void BM_FirstPaint(benchmark::State& state) {
  const std::string dirs[2] = {DirFree(), DirNoFree()};
  Row* rows[2] = {&TableRow("paint-free"), &TableRow("paint-nofree")};
  size_t bytes[2];
  for (int i = 0; i < 2; ++i) {
    Pty p;
    if (!p.Start({TAXDESK_BINARY}, dirs[i])) return state.SkipWithError("cannot start taxdesk");
    p.ReadUntilQuiet(700);
    bytes[i] = p.out.size();
    p.Stop(p.pid);
    if (bytes[i] < 500) return state.SkipWithError("taxdesk painted nothing");
  }
  int rep = 0;
  for (auto _ : state) {
    double t[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      int i = (k + rep) % 2;
      Pty p;
      double t0 = Now();
      if (!p.Start({TAXDESK_BINARY}, dirs[i]) || !p.ReadAtLeast(bytes[i])) Die("taxdesk did not paint");
      t[i] = Now() - t0;
      p.Stop(p.pid);
    }
    ++rep;
    rows[0]->lio.push_back(t[0] * 1e3);
    rows[1]->lio.push_back(t[1] * 1e3);
    state.SetIterationTime(t[0]);
  }
  const char* what[2] = {"20,000 free records", "no free records"};
  for (int i = 0; i < 2; ++i) {
    Row& r = *rows[i];
    r.measure = std::string("taxdesk start to end of first paint (pty, ") + std::to_string(bytes[i]) + " bytes), " +
                what[i] + "; syncs of the whole run to SIGTERM";
    r.unit = "ms";
    r.sql_text = "n/a";
    if (g_strace.empty()) continue;
    Pty p;
    std::string out = Path(i ? "strace_paint0" : "strace_paint");
    if (!p.Start(Strace(out, {TAXDESK_BINARY}), dirs[i]) || !p.ReadAtLeast(bytes[i])) Die("taxdesk under strace did not paint");
    pid_t program = ChildOf(p.pid);
    p.Stop(program > 0 ? program : p.pid);
    r.lio_syncs = static_cast<double>(StraceSyncs(out));
    r.lio_sync_note = "(strace: " + StraceText(out) + ")";
  }
}

// The syncs of the two commits of one return made alone (return 1 into a fresh directory, the
// steps of store::ImportReturns: its instances and taxpayer record in one save group, then its
// search key outside the group), as "group + search key".
std::string ImportCommitSyncs() {
  LoadReturns();
  const store::ImportReturn& r = g_returns[0];
  std::string dir = Path("import_commits");
  platform::RemoveDirectoryTree(dir);
  lio::lioInit();
  std::string error;
  if (!store::CreateFreshDataDir(dir, &error)) Die(error);
  uint64_t group = 0, search = 0;
  {
    Session session(dir);
    store::Nav().reference = r.reference;
    auto fill = [](store::ScreenBuf& b, const store::ImportInstance& inst) {
      std::memset(b.numeric, 0, sizeof(int32_t) * static_cast<size_t>(b.numeric_slots));
      for (const auto& [slot, value] : inst.numeric) b.numeric[slot] = value;
      std::memset(b.text, ' ', static_cast<size_t>(b.text_size - 1));
      std::memcpy(b.text, inst.text.data(), inst.text.size());
      b.text[b.text_size - 1] = '\0';
      b.changed = true;
    };
    uint64_t s0 = platform::SyncCount();
    {
      store::SaveGroup g;
      for (const store::ImportInstance& inst : r.instances) {
        store::ScreenBuf& b = store::ScreenBuffer();
        store::GetRec(b, inst.screen_id.c_str(), inst.instance);
        fill(b, inst);
        store::PutRec(b, true);
      }
      store::ScreenBuf& tp = store::TaxpayerBuf();
      store::GetRec(tp, sr::kTaxpayerScreenId, 0);
      fill(tp, r.taxpayer);
      store::PutRec(tp, true);
    }
    uint64_t s1 = platform::SyncCount();
    store::PutSrch(r.search_key.c_str());
    group = s1 - s0;
    search = platform::SyncCount() - s1;
  }
  platform::RemoveDirectoryTree(dir);
  return std::to_string(group) + " + " + std::to_string(search);
}

// 1. Syncs per commit, from the rows above.
void SyncRows() {
  struct {
    const char* key;
    const char* name;
    double lio_commits;
  } from[] = {{"save", "syncs per commit: save (one SaveGroup / one transaction)", 1},
              {"calc", "syncs per commit: CALC write-back, 1-cent change (one SaveGroup / one transaction)", 1},
              {"calc-dollar", "syncs per commit: CALC write-back, 1-dollar change (one SaveGroup / one transaction)", 1},
              {"import", "syncs per commit: import; lio: one return's commits made alone, a SaveGroup of its "
                         "instances and taxpayer record + PutSrch of its search key outside it (how often "
                         "store::ImportReturns commits shows in its syncs per return above); SQLite: per transaction", 0}};
  for (const auto& f : from) {
    auto found = std::find_if(g_table.begin(), g_table.end(), [&](const Row& r) { return r.key == f.key; });
    if (found == g_table.end() || found->lio_syncs < 0) continue;
    const Row& r = *found;
    Row& s = TableRow(std::string("syncs-") + f.key);
    s.measure = f.name;
    s.unit = "syncs";
    s.lio_text = f.lio_commits > 0 ? SyncText(r.lio_syncs / f.lio_commits) : ImportCommitSyncs();
    s.sql_text = SyncText(r.sql_syncs);
  }
}

// ----- the SQLite side of the whole-process import -------------------------------------------

int SqliteImportMain(const std::string& db_path, const std::string& json_path) {
  std::string text, error;
  if (!txutil::ReadImportFile(json_path, text, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<store::ImportReturn> returns;
  std::vector<std::string> errors;
  if (!store::ParseReturns(text, txutil::ScreenIds(), returns, errors)) {
    std::fprintf(stderr, "%s\n", errors.empty() ? "parse" : errors[0].c_str());
    return 1;
  }
  std::vector<ReturnRows> rows;
  for (const auto& r : returns) rows.push_back(EncodeReturn(r));
  Sql db;
  if (!db.Open(db_path, true) || !SqlImport(db, rows)) return 1;
  db.Close();
  std::printf("inserted %zu returns\n", rows.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--sqlite-import") return SqliteImportMain(argv[2], argv[3]);
  std::vector<char*> rest = {argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--json=", 0) == 0) {
      g_json_path = a.substr(7);
    } else if (a.rfind("--strace=", 0) == 0) {
      g_strace = a.substr(9);
    } else if (a == "--quick") {
      g_quick = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (g_strace.empty() && access("/usr/bin/strace", X_OK) == 0) g_strace = "/usr/bin/strace";
  if (g_strace == "none") g_strace.clear();
  if (char* self = realpath("/proc/self/exe", nullptr)) {
    g_self = self;
    std::free(self);
  }
  signal(SIGPIPE, SIG_IGN);
  if (!platform::MakeTempDirectory("storage_bench.", g_root).ok()) Die("no temporary directory");
  static platform::HeadlessTerminal terminal;
  terminal.on_empty = [] { return platform::kEventTerminate; };
  console::AttachTerminal(&terminal);
  lio::lioInit();

  auto add = [](const char* name, void (*fn)(benchmark::State&), int reps) {
    benchmark::RegisterBenchmark(name, fn)->Iterations(reps)->UseManualTime()->Unit(benchmark::kMillisecond);
  };
  add("storage/save", BM_Save, Reps(200, 10));
  add("storage/calc_cent", BM_CalcCent, Reps(40, 4));
  add("storage/calc_dollar", BM_CalcDollar, Reps(40, 4));
  add("storage/calc_no_sync", BM_CalcNoSync, Reps(40, 4));
  add("storage/import", BM_Import, Reps(3, 1));
  add("storage/import_process", BM_ImportProcess, Reps(3, 1));
  add("storage/scan", BM_Scan, Reps(20, 3));
  add("storage/scan_compacted", BM_ScanCompacted, Reps(20, 3));
  add("storage/open", BM_Open, Reps(50, 5));
  add("storage/first_paint", BM_FirstPaint, Reps(15, 3));

  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SyncRows();
  std::printf("\nstorage_bench: SQLite %s, WAL, synchronous=FULL; times per operation; lio/SQLite > 1: lio slower%s\n",
              sqlite3_libversion(), g_quick ? " (--quick: few repetitions)" : "");
  PrintTable();
  lio::lioInit();
  platform::RemoveDirectoryTree(g_root);
  return 0;
}

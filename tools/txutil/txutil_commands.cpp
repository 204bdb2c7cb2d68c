// The txutil commands: "init DIR" makes a fresh data directory, "check DIR" verifies one
// without writing, "export" and "import" move returns out of and into one as JSON, "compact"
// lays the screen data file out in key order. New commands are one function and one line of
// the table.
#include "tools/txutil/txutil_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "lio/lio.h"
#include "platform/sys.h"
#include "screens/screens.h"
#include "store/check.h"
#include "store/compact.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/tool_session.h"
#include "tools/txutil/txutil_calc.h"
#include "tools/txutil/txutil_repair.h"

namespace txutil {

namespace {

using Args = std::vector<std::string>;

int Init(const Args& a, std::string& out, std::string& err) {
  lio::lioInit();
  std::string error;
  if (!store::CreateFreshDataDir(a[0], &error)) {
    err += "txutil init: " + error + "\n";
    return 1;
  }
  out += "created a fresh data directory in " + a[0] + "\n";
  return 0;
}

int Check(const Args& a, std::string& out, std::string& err) {
  // A log that a crash left is brought into the files first, as every open does; one that
  // does not belong to the files is a fault of its own and the files are checked as they are.
  // The directory is locked meanwhile: a running program's log is its own.
  std::string note, lock_error;
  bool damaged = false;
  int recovered = 0;
  int lock = -1;
  if (platform::DirectoryExists(a[0])) {
    lock = platform::LockDirectory(a[0], &lock_error);
    if (lock < 0) {
      err = lock_error + "\n";
      return 1;
    }
    recovered = store::RecoverDataDir(a[0], &note, &damaged);
  }
  store::DataCheckReport r = store::CheckDataDir(a[0]);
  if (lock >= 0) platform::UnlockDirectory(lock);
  if (recovered < 0 || damaged) r.faults.insert(r.faults.begin(), store::DataFault{store::kLogFileName, 0, note});
  else if (!note.empty()) out += std::string(store::kLogFileName) + ": " + note + "\n";
  for (const auto& f : r.faults) out += store::FormatFault(f) + "\n";
  if (!r.ok()) {
    out += a[0] + ": " + std::to_string(r.faults.size()) + (r.faults.size() == 1 ? " fault" : " faults") +
           " found\n";
    return 1;
  }
  out += a[0] + ": sound (" + std::to_string(r.returns) + (r.returns == 1 ? " return, " : " returns, ") +
         std::to_string(r.instances) + (r.instances == 1 ? " stored screen)\n" : " stored screens)\n");
  store::RecordRoom room;
  std::string error;
  if (!store::ScreenDataRoom(a[0], &room, &error)) {
    err += "txutil check: " + error + "\n";
    return 1;
  }
  out += store::RoomLine(room) + "\n";
  return 0;
}

// A reference number argument: 1..99999 in decimal digits, else 0.
int32_t Reference(const std::string& s) {
  if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  int32_t n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n >= 1 && n <= 99999 ? n : 0;
}

int Export(const Args& a, std::string& out, std::string& err) {
  std::vector<int32_t> refs;
  for (size_t i = 1; i < a.size(); ++i) {
    int32_t n = Reference(a[i]);
    if (n == 0) {
      err += "txutil export: \"" + a[i] + "\" is not a reference number 1 thru 99999\n" + Usage();
      return 2;
    }
    if (std::find(refs.begin(), refs.end(), n) == refs.end()) refs.push_back(n);
  }
  lio::lioInit();
  std::string json, error;
  if (!store::ExportReturns(a[0], refs, json, &error)) {
    err += "txutil export: " + error + "\n";
    return 1;
  }
  out += json;
  return 0;
}

// 1234567 as "1,234,567".
std::string Grouped(uint64_t n) {
  std::string s = std::to_string(n);
  for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
  return s;
}

std::string LimitText(size_t limit) {
  std::string s = "the import limit of " + Grouped(limit) + " bytes";
  if (limit == store::kImportFileLimit) s += std::string(" (") + store::kImportFileLimitText + ")";
  return s;
}

int Import(const Args& a, std::string& out, std::string& err) {
  bool replace = false;
  std::vector<std::string> plain;
  for (const std::string& s : a) {
    if (s == "--replace") {
      replace = true;
    } else {
      plain.push_back(s);
    }
  }
  if (plain.size() != 2) {
    err += "txutil import: expected DIR FILE [--replace]\n" + Usage();
    return 2;
  }
  std::string text, error;
  if (!ReadImportFile(plain[1], text, &error)) {
    err += "txutil import: " + error + "; nothing was imported\n";
    return 1;
  }
  std::vector<store::ImportReturn> returns;
  std::vector<std::string> errors;
  std::string summary;
  bool ok = store::ParseReturns(text, ScreenIds(), returns, errors);
  text.clear();
  text.shrink_to_fit();
  if (ok) {
    lio::lioInit();
    ok = store::ImportReturns(plain[0], returns, replace, errors, &summary);
  }
  if (!ok) {
    for (const std::string& e : errors) err += "txutil import: " + e + "\n";
    err += "txutil import: nothing was imported\n";
    return 1;
  }
  out += summary + "\n";
  return 0;
}

// n and the noun, in the plural unless n is 1: "3 records".
std::string Count(uint64_t n, const char* noun) { return Grouped(n) + " " + noun + (n == 1 ? "" : "s"); }

int Compact(const Args& a, std::string& out, std::string& err) {
  lio::lioInit();
  store::ToolSession s;
  std::string error;
  if (!s.Open(a[0], false, &error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  store::CompactReport r;
  if (!store::CompactScreenData(&r, &error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  store::RecordRoom room;
  const bool have_room = store::OpenScreenDataRoom(&room);
  if (!s.Close(&error)) {
    err += "txutil compact: " + error + "\n";
    return 1;
  }
  out += std::string("compacted ") + store::kScreenDataName + ": " + Count(static_cast<uint64_t>(r.instances), "instance") +
         (r.records > 0 ? " in records 1 thru " + Grouped(static_cast<uint64_t>(r.records)) : "") + ", " +
         Count(static_cast<uint64_t>(r.records_moved), "record") + " moved, " +
         Count(static_cast<uint64_t>(r.keys_moved), "key") + " pointed anew, " +
         Count(static_cast<uint64_t>(r.free_records), "free record") + " after them\n";
  if (have_room) out += store::RoomLine(room) + "\n";
  return 0;
}

struct Command {
  const char* name;
  const char* args;  // for the usage text
  size_t min_args, max_args;
  int (*run)(const Args&, std::string&, std::string&);
  const char* help;
};

constexpr size_t kMany = 100000;
static_assert(std::string_view(store::kImportFileLimitText) == "256 MiB", "the usage text of import states the limit");

const Command kCommands[] = {
    {"init", "DIR", 1, 1, Init, "create a fresh data directory (refuses one that holds data files)"},
    {"check", "DIR", 1, 1, Check, "verify the data files (after bringing in a log a crash left); exit 0 only when sound"},
    {"export", "DIR [REF...]", 1, kMany, Export, "write the returns (all, or those numbered) as JSON to stdout"},
    {"import", "DIR FILE [--replace]", 2, 3, Import,
     "read returns from a JSON file (- for stdin) of at most 256 MiB; nothing is written unless all of it is sound"},
    {"calc", "DIR [REF...]", 1, kMany, Calc, "calculate the returns (all, or those numbered), print their bottom lines"},
    {"repair", "DIR", 1, 1, Repair, "rebuild the key files of a refused or damaged directory from its records"},
    {"compact", "DIR", 1, 1, Compact, "put each return's screens into consecutive records in key order (under the log)"},
};

}  // namespace

bool ReadImportFile(const std::string& path, std::string& text, std::string* error, size_t limit) {
  text.clear();
  const bool is_stdin = path == "-";
  const std::string name = is_stdin ? "standard input" : "\"" + path + "\"";
  int fd = is_stdin ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  struct Closer {
    int fd;
    bool own;
    ~Closer() {
      if (own) ::close(fd);
    }
  } closer{fd, !is_stdin};
  // A regular file says its size: one beyond the limit is refused before a byte is read.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit) {
    *error = name + " holds " + Grouped(static_cast<uint64_t>(st.st_size)) + " bytes, more than " + LimitText(limit);
    return false;
  }
  // Anything else (a pipe, a device, a file that grows) is read up to one byte past the limit.
  char buf[1 << 16];
  for (;;) {
    const size_t want = std::min(sizeof buf, limit + 1 - text.size());
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = "reading " + name + " failed: " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > limit) {
      text.clear();
      text.shrink_to_fit();
      *error = name + " delivers more than " + LimitText(limit);
      return false;
    }
  }
}

store::ScreenIds ScreenIds() {
  store::ScreenIds ids;
  for (const screens::CompiledScreen& s : screens::kScreens) {
    if (!s.text_block || s.text_block_size < screens::kTextBlockScreenId + 5) continue;
    std::string id(reinterpret_cast<const char*>(s.text_block) + screens::kTextBlockScreenId, 5);
    if (id.find_first_not_of(' ') != std::string::npos) ids.insert(id);
  }
  ids.insert("CALC ");
  return ids;
}

std::string Usage() {
  std::string s = "usage:\n";
  for (const Command& c : kCommands) {
    std::string line = std::string("  txutil ") + c.name + " " + c.args;
    line.resize(std::max<size_t>(line.size() + 2, 40), ' ');
    s += line + c.help + "\n";
  }
  return s;
}

int Run(const Args& args, std::string& out, std::string& err) {
  if (args.empty()) {
    err += Usage();
    return 2;
  }
  for (const Command& c : kCommands) {
    if (args[0] != c.name) continue;
    Args rest(args.begin() + 1, args.end());
    if (rest.size() < c.min_args || rest.size() > c.max_args) {
      err += std::string("txutil ") + c.name + ": expected " + c.args + "\n" + Usage();
      return 2;
    }
    return c.run(rest, out, err);
  }
  err += "txutil: unknown command \"" + args[0] + "\"\n" + Usage();
  return 2;
}

}  // namespace txutil

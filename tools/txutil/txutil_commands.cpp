// The txutil commands: "init DIR" makes a fresh data directory, "check DIR" verifies one
// without writing. New commands are one function and one line of the table.
#include "tools/txutil/txutil_commands.h"

#include <algorithm>

#include "lio/lio.h"
#include "store/check.h"
#include "store/fresh.h"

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
  store::DataCheckReport r = store::CheckDataDir(a[0]);
  for (const auto& f : r.faults) out += store::FormatFault(f) + "\n";
  if (!r.ok()) {
    out += a[0] + ": " + std::to_string(r.faults.size()) + (r.faults.size() == 1 ? " fault" : " faults") +
           " found\n";
    return 1;
  }
  out += a[0] + ": sound (" + std::to_string(r.returns) + " returns, " + std::to_string(r.instances) +
         " stored screens)\n";
  return 0;
}

struct Command {
  const char* name;
  const char* args;  // for the usage text
  size_t arg_count;
  int (*run)(const Args&, std::string&, std::string&);
  const char* help;
};

const Command kCommands[] = {
    {"init", "DIR", 1, Init, "create a fresh data directory (refuses one that holds data files)"},
    {"check", "DIR", 1, Check, "verify the data files without writing; exit 0 only when sound"},
};

}  // namespace

std::string Usage() {
  std::string s = "usage:\n";
  for (const Command& c : kCommands) {
    std::string line = std::string("  txutil ") + c.name + " " + c.args;
    line.resize(std::max<size_t>(line.size() + 2, 24), ' ');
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
    if (rest.size() != c.arg_count) {
      err += std::string("txutil ") + c.name + ": expected " + c.args + "\n" + Usage();
      return 2;
    }
    return c.run(rest, out, err);
  }
  err += "txutil: unknown command \"" + args[0] + "\"\n" + Usage();
  return 2;
}

}  // namespace txutil

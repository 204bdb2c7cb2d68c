// The repair command of txutil: runs the data-directory repair and prints what it found and
// did, then the outcome of the check that ends it.
#include "tools/txutil/txutil_repair.h"

#include "lio/lio.h"
#include "store/repair.h"

namespace txutil {

int Repair(const std::vector<std::string>& args, std::string& out, std::string& err) {
  lio::lioInit();
  store::RepairReport r = store::RepairDataDir(args[0]);
  for (const std::string& line : r.lines) out += line + "\n";
  if (!r.ok) {
    err += "txutil repair: " + args[0] + " is not repaired" +
           (r.changed ? " (the old files are kept as *" + r.backup_suffix + ")" : " (nothing was changed)") + "\n";
    return 1;
  }
  return 0;
}

}  // namespace txutil

// The repair of a data directory that the program refuses or the check faults: the screen data
// records are kept in place, the valid instance chains found among them, and the data file's
// header and free list, the screen key file and the taxpayer search file rebuilt from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

struct RepairReport {
  std::vector<std::string> lines;  // what was found and done, one line each
  bool ok = false;                 // the directory passes the check afterwards
  bool changed = false;            // files were rewritten (their old contents kept as backups)
  int32_t kept = 0;                // instances in the new screen key file
  int32_t dropped = 0;             // chains or old keys whose instance was not kept
  int32_t freed = 0;               // data records on the new free list
  int32_t returns = 0;             // search keys in the new taxpayer search file
  std::string backup_suffix;       // ".bad-N" of the backups written, when changed
};

// Locks dir, reads its files at the byte level (a file left modified is read as it is) and
// rebuilds what the records support; a directory that already passes the check is left alone.
// The lio library must be initialised on the real file system with no file of dir open.
RepairReport RepairDataDir(const std::string& dir);

}  // namespace store

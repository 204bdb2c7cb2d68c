// The repair command of txutil: rebuilds the key files and the data file's free list of a
// refused or damaged data directory from its checksummed records (see docs/repair.md).
#pragma once

#include <string>
#include <vector>

namespace txutil {

// "repair DIR": exit 0 when the directory passes the check afterwards, 1 otherwise.
int Repair(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace txutil

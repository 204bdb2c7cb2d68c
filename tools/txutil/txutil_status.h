// "txutil status DIR": the practice at a glance, one line per return (number, name, filing
// status, whether it is calculated or marked "C", its remarks, its refund or amount owed)
// and the totals, so that the returns that still need work stand out.
#pragma once

#include <string>
#include <vector>

namespace txutil {

// The command: reads the directory (locked, checked, opened read-only) and writes the table.
// 0; 1 when the directory cannot be read.
int Status(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace txutil

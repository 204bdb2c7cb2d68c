// "txutil calc DIR [REF...]": the complete calculation of stored returns without a terminal,
// with each return's Form 1040 bottom lines and remarks printed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace txutil {

// The command: locks and checks the data directory, calculates the returns numbered (all when
// none is given), writes back what changed and closes the files. 0, 1 (a failure or a message
// that would have waited for a key), 2 (bad arguments).
int Calc(const std::vector<std::string>& args, std::string& out, std::string& err);

// The calculation of the returns numbered in refs (all returns on file when empty) on the data
// files already open (store::Files()). A message that would wait for a key is answered with
// ESC and reported in err. Returns the number of returns with such a message or not on file.
int CalcOpenReturns(const std::vector<int32_t>& refs, std::string& out, std::string& err);

// The reference numbers of every return on file, in order.
std::vector<int32_t> ReturnsOnFile();

}  // namespace txutil

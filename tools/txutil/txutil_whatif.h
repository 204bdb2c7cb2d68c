// What-if work on returns: "txutil copy DIR REF NEWREF" copies a return whole under a new
// number, "txutil diff DIR REF1 REF2 [--json]" lists every form line in which two calculated
// returns differ with the difference in their bottom lines, and "txutil status DIR --remarks"
// lists the returns by the remarks of their last calculation.
#pragma once

#include <string>
#include <vector>

namespace txutil {

// The commands. 0 success; 1 a refusal or a failure (named on err); 2 bad arguments.
int Copy(const std::vector<std::string>& args, std::string& out, std::string& err);
int Diff(const std::vector<std::string>& args, std::string& out, std::string& err);
int StatusRemarks(const std::string& dir, std::string& out, std::string& err);

}  // namespace txutil

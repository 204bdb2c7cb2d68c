// "txutil print DIR REF... [--pages P1040|PRALL] [--irs|--proof] [-o FILE] [--append]": the
// returns numbered printed without a terminal, one output for the whole batch: to the
// printer port of the options record, or to a print file. "txutil print DIR REF --png FILE":
// Form 1040 of the return drawn by the graphic printer into FILE-1.png and FILE-2.png.
#pragma once

#include <string>
#include <vector>

namespace txutil {

// The command. Every return named must be on file before anything is printed; a return whose
// pages need a calculation it does not have is skipped and reported on err. 0 when every
// return printed; 1 when one was skipped, a message would have waited for a key, or the
// output could not be opened or failed (with --png also when the graphic printer is not found
// or fails); 2 bad arguments.
int Print(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace txutil

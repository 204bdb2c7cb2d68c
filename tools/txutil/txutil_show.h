// "txutil show DIR REF [--form CODE]...": a stored return printed form by form as its
// data-entry screens show it, each screen's rows with their labels and the values in the
// fields; and what show and status share: the stored forms of a return, the remark list.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace txutil {

// The command. Without --form every data-entry screen whose form is on file for the return,
// in the order of the screen menu, each instance of a form kept several times (W-2 A, B, ...)
// on its own; with --form CODE (a menu code, "W2-B" for one instance) only those screens,
// a form kept once shown as a visit shows it even when it is not on file. 0; 1 when the
// directory cannot be read, the return or a form asked for is not on file; 2 bad arguments.
int Show(const std::vector<std::string>& args, std::string& out, std::string& err);

// The screen ids (5 characters and the selector letter) of every instance stored for the
// return on the open data files, the taxpayer record's included.
std::set<std::string> StoredScreenIds(int32_t reference);

// The remark numbers of the return's last complete calculation (its stored "CALC" instance),
// in the order raised; empty when there were none or the return was never calculated.
std::vector<int> StoredRemarks(int32_t reference);

}  // namespace txutil

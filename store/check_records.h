// The part of the data-directory check that reads the stored instances themselves: each
// chain's data stream decoded into a buffer of its screen's size, the filler after it and the
// end of the chain, and every taxpayer search key against its return's taxpayer record.
#pragma once

#include <string>

#include "lio/check.h"
#include "store/check.h"

namespace store {

// Adds the faults found to report. The three reports are the indexed-file checks of the
// screen key file, the taxpayer search file and the screen data file in dir.
void CheckRecordStreams(const std::string& dir, const lio::CheckReport& screen_keys,
                        const lio::CheckReport& search_keys, const lio::CheckReport& data,
                        DataCheckReport& report);

}  // namespace store

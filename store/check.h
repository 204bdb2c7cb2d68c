// The integrity check of a data directory: the four data files opened read-only, every
// structural invariant of the indexed files, the end keys, and the record chains of the
// stored screen instances. It never writes; each fault names its file and record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

struct DataFault {
  std::string file;    // plain file name, "T91SC.DAT"
  int32_t record = 0;  // 0: the file as a whole (or its header)
  std::string text;
  // The files are sound but what they hold is not a return the program can read: a storage
  // key no screen uses, screens without their taxpayer record, a return missing from the
  // taxpayer list. Storage-level tests of arbitrary instances leave these aside.
  bool of_returns = false;
};

struct DataCheckReport {
  std::vector<DataFault> faults;
  int32_t instances = 0;  // stored screen instances found through the screen key file
  int32_t returns = 0;    // taxpayer search keys other than the end keys
  bool ok() const { return faults.empty(); }
};

DataCheckReport CheckDataDir(const std::string& dir);

// "T91SC.DAT record 12: CRC does not match" (record 0 omitted).
std::string FormatFault(const DataFault& f);

}  // namespace store

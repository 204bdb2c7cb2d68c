// The four data files of a data directory: the taxpayer search keys, the screen data
// records, the screen keys and the preparers. Opened once at start-up in this order,
// closed at the end, and the data directory locked against a second program meanwhile.
#pragma once

#include <string>

namespace store {

inline constexpr char kSearchFileName[] = "T91PT.SCH";
inline constexpr char kScreenDataName[] = "T91SC.DAT";
inline constexpr char kScreenKeyName[] = "T91SC.KEY";
inline constexpr char kPreparerFileName[] = "T91PR.DAT";

// Record numbers of the screen data file are kept in 16 bits.
inline constexpr int kScreenDataMaxRecord = 32767;

// Handles of the open files, -1 while a file is not open.
struct DataFiles {
  int TpSF = -1;  // taxpayer search keys
  int ScDF = -1;  // screen data records
  int ScKF = -1;  // screen keys
  int PrF = -1;   // preparer records
  int lock = -1;  // the data directory's lock
  std::string dir;
};
DataFiles& Files();

// Finds each file through TXDATA, locks the directory and opens the files. A directory in
// use by another program ends the program with a clear message; a file that cannot be
// opened ends it through FileFatal 1000.
void OpenFiles();

// Closes every open file; a failure is shown and the closing goes on. With flush false
// (a fatal end) the files are dropped as they are, so that a change cut short leaves its
// file marked modified for the next start to refuse.
void CloseFiles(bool flush = true);

}  // namespace store

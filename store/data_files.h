// The four data files of a data directory: the taxpayer search keys, the screen data
// records, the screen keys and the preparers. Opened once at start-up in this order,
// closed at the end, and every directory they were found in locked against a second
// program meanwhile.
#pragma once

#include <string>
#include <vector>

namespace store {

inline constexpr char kSearchFileName[] = "T91PT.SCH";
inline constexpr char kScreenDataName[] = "T91SC.DAT";
inline constexpr char kScreenKeyName[] = "T91SC.KEY";
inline constexpr char kPreparerFileName[] = "T91PR.DAT";
// The write-ahead log of the data files that lie in one directory (docs/lio.md).
inline constexpr char kLogFileName[] = "T91.WAL";

// Record numbers of the screen data file are kept in 16 bits.
inline constexpr int kScreenDataMaxRecord = 32767;

// Handles of the open files, -1 while a file is not open.
struct DataFiles {
  int TpSF = -1;  // taxpayer search keys
  int ScDF = -1;  // screen data records
  int ScKF = -1;  // screen keys
  int PrF = -1;   // preparer records
  int lock = -1;  // the locks of dirs (a platform lock set)
  std::string dir;  // the directory of the screen data file
  std::vector<std::string> dirs;  // every distinct directory a data file was found in
};
DataFiles& Files();

// Finds each file through TXDATA, locks every directory a file was found in and opens the
// files. A directory in use by another program ends the program with a clear message. A file
// that cannot be opened ends it through FileFatal 1000, and so does one that is not what the
// program keeps there: a record file where a key file belongs or the reverse, another record
// or key length, or a size that ends inside a record. A file left in the middle of a change
// gets the explanation of how to repair it.
void OpenFiles();

// Brings the log that a crash left in dir into the data files there, before they are opened:
// every committed group whole, an unfinished last one dropped. 0, or a lio error when the log
// cannot be read or does not belong to the files (nothing is written then). *note says what
// was found ("" when there was no log to bring in); *damaged tells a damaged log kept aside.
int RecoverDataDir(const std::string& dir, std::string* note, bool* damaged = nullptr);
// Puts the open data files that lie in dir under the log there. 0 or a lio error.
int AttachDataLog(const std::string& dir);

// Closes every open file; a failure is shown and the closing goes on. With flush false
// (a fatal end) the files are dropped as they are, so that a change cut short leaves its
// file marked modified for the next start to refuse. The directory locks are released.
// False when a file failed to close (its last changes may not have reached the disk).
bool CloseFiles(bool flush = true);

}  // namespace store

// A fresh data directory: the four empty data files with the end keys that the scans stop
// at, the preparer file with its 20 zero records, and a default options file.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// End keys. The taxpayer search file keeps one before and one after every real key (search
// keys are printable and never start with a blank or "~"); the screen key file keeps one after
// every storage key (which starts with five digits). Their value is never a real record or
// reference number.
inline constexpr char kSearchFirstEndKey[] = "           ";   // 11 blanks
inline constexpr char kSearchLastEndKey[] = "~~~~~~~~~~~";    // 11 tildes
inline constexpr char kScreenEndKey[] = "~~~~~~~~~~~~~~~";    // 15 tildes
inline constexpr int32_t kEndKeyValue = 0xFFFFFF;

inline constexpr int kSearchKeyLength = 11;
inline constexpr int kScreenDataRecordLength = 256;
inline constexpr int kScreenKeyLength = 15;
inline constexpr int kPreparerRecordLength = 192;
inline constexpr int kPreparerRecords = 20;

// Creates the directory (and its parents) when missing, then the four data files and the
// options file in it. Refuses, touching nothing, when any of the five files already exists.
// The lio library must be initialised; its open files are left alone. Returns false with a
// message naming the file and the step.
bool CreateFreshDataDir(const std::string& dir, std::string* error);

}  // namespace store

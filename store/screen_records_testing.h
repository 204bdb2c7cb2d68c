// Shared fixture of the screen-record tests: a fresh data directory in a temporary folder with
// its four files open as the program holds them, a headless terminal that answers every wait
// with ESC, and helpers to fill buffers, damage files and run the data-directory check.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/video.h"
#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/terminal.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"

namespace store::testing {

using Bytes = std::vector<uint8_t>;

inline std::string Describe(const DataCheckReport& r) {
  std::string s;
  for (const auto& f : r.faults) s += "  " + FormatFault(f) + "\n";
  return s.empty() ? "  (no faults)\n" : s;
}

// A regular expression that matches text literally.
inline std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::strchr(".[]()*+?{}|^$\\", c)) out += '\\';
    out += c;
  }
  return out;
}

// Puts text into the string area at offset (from 0).
inline void SetText(ScreenBuf& b, int offset, const std::string& text) {
  std::memcpy(b.text + offset, text.data(), text.size());
}
// The string area without its NUL.
inline std::string Text(const ScreenBuf& b) { return std::string(b.text, static_cast<size_t>(b.text_size - 1)); }
// A text part that takes exactly `letters` stream bytes, for instances of a chosen length.
inline void FillLetters(ScreenBuf& b, int letters, char first = 'A') {
  for (int i = 0; i < letters; ++i) b.text[i] = static_cast<char>(first + i % 26);
}

class RecordsDir : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("records_test.", root_).ok());
    dir_ = root_ + "/data";
    console::ResetConsole();
    console::AttachTerminal(&term_);
    term_.on_empty = [] { return 27; };  // ESC for every message box
    Fresh();
  }
  void TearDown() override {
    Close();
    lio::lioInit();
    console::ResetConsole();
    Nav().reference = 0;
    platform::RemoveDirectoryTree(root_);
  }

  // A new fresh directory, open, with cleared buffers and return 42 selected.
  void Fresh() {
    Close();
    lio::lioInit(fs_);
    platform::RemoveDirectoryTree(dir_);
    std::string error;
    ASSERT_TRUE(CreateFreshDataDir(dir_, &error)) << error;
    ResetScreenRecords();
    ResetPreparers();
    Nav().reference = 42;
    Open();
  }

  void Open(bool key_read_only = false, bool data_read_only = false, bool preparer_read_only = false) {
    DataFiles& f = Files();
    f.TpSF = lio::lioOpen(Path(kSearchFileName));
    f.ScDF = lio::lioOpen(Path(kScreenDataName), data_read_only);
    f.ScKF = lio::lioOpen(Path(kScreenKeyName), key_read_only);
    f.PrF = lio::lioOpen(Path(kPreparerFileName), preparer_read_only);
    ASSERT_GE(f.TpSF, 0);
    ASSERT_GE(f.ScDF, 0);
    ASSERT_GE(f.ScKF, 0);
    ASSERT_GE(f.PrF, 0);
    ASSERT_EQ(lio::lioLimit(f.ScDF, kScreenDataMaxRecord), 0);
  }
  void Close() {
    DataFiles& f = Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) {
        EXPECT_EQ(lio::lioClose(*h), 0);
      }
      *h = -1;
    }
  }
  // The data-directory check with the files closed, then opened again: the files' own
  // soundness (the instances these tests store need not make up returns).
  DataCheckReport Check() {
    Close();
    DataCheckReport r = CheckDataDir(dir_);
    std::erase_if(r.faults, [](const DataFault& f) { return f.of_returns; });
    Open();
    return r;
  }

  std::string Path(const char* name) const { return dir_ + "/" + name; }
  Bytes Read(const char* name) const {
    Bytes b;
    EXPECT_TRUE(platform::ReadSmallFile(Path(name), 64u << 20, b).ok()) << name;
    return b;
  }
  void Write(const char* name, const Bytes& b) const { ASSERT_TRUE(platform::WriteSmallFile(Path(name), b, false).ok()); }
  // Changes one data record on disk (files closed meanwhile) and seals it with a fresh CRC
  // unless reseal is false.
  template <class F>
  void Damage(int32_t record, F change, bool reseal = true) {
    Close();
    Bytes b = Read(kScreenDataName);
    uint8_t* rec = b.data() + lio::fmt::RecordOffset(record, sr::kRecordLength);
    change(rec);
    if (reseal) lio::PutLE16(rec + sr::kOffCrc, Crc16(rec, sr::kOffCrc));
    Write(kScreenDataName, b);
    Open();
  }

  lio::LioInfo Stat(int slot) {
    lio::LioInfo i;
    EXPECT_EQ(lio::lioStat(slot, i), 0);
    return i;
  }
  int32_t KeyValue(const char* key) { return lio::lioSearch(Files().ScKF, key); }

  platform::FileSystem* fs_ = nullptr;
  platform::HeadlessTerminal term_;
  std::string root_, dir_;
};

}  // namespace store::testing

// Whole-program scenarios: TAXDESK runs in a child process on the headless terminal with a
// scripted key queue; every time it waits for a key the screen is recorded, and the test
// reads the screens, the beeps and the exit status afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scenario {

struct Snapshot {
  std::vector<std::string> lines;   // 25 rows of 80 characters, shown as UTF-8
  std::vector<std::string> cells;   // 25 rows of 80 code page 437 characters (NUL as blank)
  std::vector<std::string> attrs;   // 25 rows of 80 attributes, two hex digits each
  int beeps = 0;                    // beeps so far
  uint8_t Attr(int col, int row) const;
  bool Contains(const std::string& text) const;
  // One row as 80 code page 437 characters, so that columns are positions in the string.
  std::string Row(int row) const { return cells.at(static_cast<size_t>(row)); }
  std::string Utf8Row(int row) const { return lines.at(static_cast<size_t>(row)); }
};

struct Result {
  int exit_status = -1;             // the program's exit status (-1: killed by a signal)
  std::vector<Snapshot> screens;    // one per key read, in order
  std::string error_output;         // what the program wrote to standard error
  const Snapshot& Last() const { return screens.back(); }
  // The screen at the read of key number k (0 = before the first key).
  const Snapshot& AtKey(size_t k) const { return screens.at(k); }
};

// A fresh data directory (the four data files and a default options file); removed by the
// destructor.
class DataDir {
 public:
  DataDir();
  ~DataDir();
  const std::string& path() const { return path_; }
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const;
  void RemoveFile(const std::string& name) const;

 private:
  std::string path_;
};

struct Run {
  std::vector<std::string> args;             // command line without argument 0
  std::vector<int> keys;                     // the key script
  std::map<std::string, std::string> env;    // set in the child (TXDATA/TXPATH by default)
  bool colour_terminal = true;
};

Result RunProgram(const Run& run, const DataDir& dir);

// Keys for typing text.
std::vector<int> Text(const std::string& s);
// Key scripts joined in order.
std::vector<int> Cat(std::vector<std::vector<int>> parts);
// n presses of ENTER.
std::vector<int> Enters(int n);
// From any page: the screen menu, its last entry EXIT, and yes.
extern const std::vector<int> kExitYes;

}  // namespace scenario

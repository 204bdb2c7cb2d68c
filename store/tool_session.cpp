// The data directory of an administration command; see tool_session.h.
#include "store/tool_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/boxes.h"
#include "console/video.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/nav.h"
#include "store/screen_records.h"

namespace store {
namespace {

std::string Join(const std::string& dir, const char* name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// s without the blanks at both ends, other bytes outside 32..126 as blanks.
std::string Trim(std::string t) {
  for (char& c : t) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) c = ' ';
  }
  const size_t first = t.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

// The text of a screen row inside the frame of a box (between its vertical frame characters,
// single or double), other bytes outside 32..126 as blanks and the blanks at both ends left
// out; "" for a row that crosses no box. Text outside the boxes (the remarks of a calculation)
// is not a box's.
std::string RowLine(int row) {
  const std::string s = console::RowText(row);
  auto frame = [](char c) { return c == '\xB3' || c == '\xBA'; };
  const auto left = std::find_if(s.begin(), s.end(), frame);
  const auto right = std::find_if(s.rbegin(), s.rend(), frame).base();
  if (left == s.end() || right - left < 2) return "";
  return Trim(std::string(left + 1, right - 1));
}

// What goes to standard error when a key is needed: the exit message of a fatal end (its
// first line), the lines of the other boxes on the screen (the help box's explanation)
// indented by two blanks, and the rest of the exit message; without an exit message, the
// lines of every box and a line saying that the command ended there.
std::string NoKeyReport();

// The terminal of a tool reports a terminate event at every key read: the session's end.
void EndWithoutKey() {
  std::string report = NoKeyReport();
  std::fflush(stdout);
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
  console::Con().terminal->Close();
  std::_Exit(1);
}

std::string NoKeyReport() {
  const std::string& exit = console::ExitMessage();
  // What the boxes say, as they name it: the help box's lines, then the text the box waiting
  // for the key shows (a fatal end's own message box holds the exit message, written whole
  // instead). Only a window that names no text is read off the screen.
  std::vector<std::string> boxes;
  for (const std::string& l : console::Con().help_lines) {
    std::string t = Trim(l);
    if (!t.empty()) boxes.push_back(t);
  }
  const std::string waiting = Trim(console::Con().waiting_text);
  if (exit.empty() && !waiting.empty()) boxes.push_back(waiting);
  if (boxes.empty() && exit.empty()) {
    for (int r = 0; r < console::kRows; ++r) {
      std::string line = RowLine(r);
      if (line.empty() || line == "ERROR" || line == "Press ESC key") continue;
      boxes.push_back(line);
    }
  }
  std::string out;
  if (exit.empty()) {
    for (const std::string& l : boxes) out += l + "\n";
    return out + "the command ended at a message that waits for a key\n";
  }
  const size_t nl = exit.find('\n');
  out += exit.substr(0, nl) + "\n";
  for (const std::string& l : boxes) out += "  " + l + "\n";
  if (nl != std::string::npos) out += exit.substr(nl + 1) + "\n";
  return out;
}

}  // namespace

bool ToolSession::Open(const std::string& dir, bool read_only, std::string* error) {
  if (!hooked_) {
    saved_terminate_ = console::Con().terminate;
    console::Con().terminate = EndWithoutKey;
    hooked_ = true;
  }
  lock_ = platform::LockDirectory(dir, error);
  if (lock_ < 0) return false;
  // Saves a crash left committed in the log are brought into the files before the check.
  std::string note;
  bool damaged = false;
  if (int rc = RecoverDataDir(dir, &note, &damaged); rc < 0) {
    *error = "the log " + std::string(kLogFileName) + " cannot be brought into the files (" + note +
             "); run txutil repair";
    return false;
  }
  if (damaged) std::fprintf(stderr, "txutil: %s\n", note.c_str());
  DataCheckReport r = CheckDataDir(dir);
  if (!r.ok()) {
    *error = "the data directory \"" + dir + "\" fails the check (" + std::to_string(r.faults.size()) +
             (r.faults.size() == 1 ? " fault" : " faults") + ", first: " + FormatFault(r.faults[0]) +
             "); run txutil check";
    return false;
  }
  ResetScreenRecords();
  saved_reference_ = Nav().reference;
  DataFiles& f = Files();
  f.dir = dir;
  struct {
    const char* name;
    int* handle;
  } files[] = {{kSearchFileName, &f.TpSF}, {kScreenDataName, &f.ScDF}, {kScreenKeyName, &f.ScKF},
               {kPreparerFileName, &f.PrF}};
  for (auto& e : files) {
    *e.handle = lio::lioOpen(Join(dir, e.name), read_only);
    if (*e.handle < 0) {
      *error = std::string("cannot open ") + e.name + ": " + lio::lioErrorText(*e.handle);
      *e.handle = -1;
      return false;
    }
  }
  int r2 = lio::lioLimit(f.ScDF, kScreenDataMaxRecord);
  if (r2 < 0) {
    *error = std::string("cannot open ") + kScreenDataName + ": " + lio::lioErrorText(r2);
    return false;
  }
  if (!read_only) {
    f.dirs.clear();
    r2 = AttachDataLog(dir);
    if (r2 < 0) {
      *error = std::string("cannot open the log ") + kLogFileName + ": " + lio::lioErrorText(r2);
      return false;
    }
  }
  open_ = true;
  return true;
}

bool ToolSession::Close(std::string* error) {
  bool ok = true;
  DataFiles& f = Files();
  if (open_ || f.TpSF >= 0 || f.ScDF >= 0 || f.ScKF >= 0 || f.PrF >= 0) {
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h < 0) continue;
      int r = lio::lioClose(*h);
      if (r < 0 && ok && error) *error = std::string("closing a data file failed: ") + lio::lioErrorText(r);
      if (r < 0) ok = false;
      *h = -1;
    }
    Nav().reference = saved_reference_;
    ResetScreenRecords();
    open_ = false;
  }
  if (lock_ >= 0) platform::UnlockDirectory(lock_);
  lock_ = -1;
  if (hooked_) console::Con().terminate = saved_terminate_;
  hooked_ = false;
  return ok;
}

}  // namespace store

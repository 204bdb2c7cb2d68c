// OpenFiles and CloseFiles; see data_files.h.
#include "store/data_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

#include "console/boxes.h"
#include "console/services.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "store/file_fatal.h"
#include "store/fresh.h"
#include "store/screen_records.h"

namespace store {
namespace {

DataFiles g_files;

// A damaged log was kept aside and the saves after the damage were not brought in: the
// recovery's sentence, wrapped, in a help box above the message, as a fatal message shows its
// explanation (the message box itself holds one line).
void ShowDamagedLog(const std::string& note) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t at = 0; at < note.size();) {
    size_t end = note.find(' ', at);
    if (end == std::string::npos) end = note.size();
    std::string word = note.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > 70) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  console::HelpBox(lines, 3);
  console::MessageBox("THE SAVE LOG WAS DAMAGED: LATER SAVES NOT APPLIED");
  console::CloseHelp();
}

std::string JoinPath(const std::string& dir, const char* name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct Entry {
  const char* name;
  int DataFiles::*handle;
  int kind;    // lio::kKindRecord or lio::kKindKey
  int length;  // record length of a record file, key length of a key file
};
const Entry kFiles[] = {
    {kSearchFileName, &DataFiles::TpSF, lio::kKindKey, kSearchKeyLength},
    {kScreenDataName, &DataFiles::ScDF, lio::kKindRecord, kScreenDataRecordLength},
    {kScreenKeyName, &DataFiles::ScKF, lio::kKindKey, kScreenKeyLength},
    {kPreparerFileName, &DataFiles::PrF, lio::kKindRecord, kPreparerRecordLength},
};

[[noreturn]] void OpenFailed(int code, const std::string& path) {
  const char* format = "Error %d opening file \"%s\" (probably not found)";
  if (code == lio::kErrModified) {
    const std::string dir = DirectoryOf(path);
    FileFatalExplained(UnfinishedChangeExplanation(dir), "To bring the data files back: " + RepairCommand(dir), 1000,
                       format, code, path.c_str());
  }
  FileFatal(1000, format, code, path.c_str());
}

// The buffers of the screen records and the preparer record, and the key formats, are made
// for one layout of each file: an open file of another kind or size is refused before any of
// its records is read into them.
void CheckLayout(const Entry& e, int slot, const std::string& path) {
  lio::LioInfo info;
  int r = lio::lioStat(slot, info);
  if (r < 0) OpenFailed(r, path);
  const bool record_file = info.kind == lio::kKindRecord;
  if (record_file != (e.kind == lio::kKindRecord)) {
    FileFatal(1000, "A %s file where a %s file belongs: \"%s\"", record_file ? "record" : "key",
              record_file ? "key" : "record", path.c_str());
  }
  if (record_file && info.record_length != e.length) {
    FileFatal(1000, "Record length %d where %d belongs: \"%s\"", info.record_length, e.length, path.c_str());
  }
  if (!record_file && info.key_length != e.length) {
    FileFatal(1000, "Key length %d where %d belongs: \"%s\"", info.key_length, e.length, path.c_str());
  }
  uint64_t size = 0;
  if (!platform::FileSize(path, &size)) FileFatal(1000, "Cannot find the size of file \"%s\"", path.c_str());
  if (info.record_length > 0 && size >= lio::fmt::kHeaderSize) {
    uint64_t stray = (size - lio::fmt::kHeaderSize) % static_cast<uint64_t>(info.record_length);
    if (stray != 0) {
      FileFatal(1000, "File ends inside a record (%d stray bytes): \"%s\"", static_cast<int>(stray), path.c_str());
    }
  }
}

}  // namespace

DataFiles& Files() { return g_files; }

void OpenFiles() {
  // A directory without any of the files is not damaged, only not made yet: the sentence
  // says how to make it, without the explanation of a failed check.
  if (const std::string none = NoDataFilesMessage(); !none.empty()) console::FatalError(none);
  // Each file is found along TXDATA by itself, so the files may lie in several directories:
  // every one of them is locked before any file is opened. A directory whose file is missing
  // is not locked; that file's open fails below.
  std::string paths[std::size(kFiles)];
  g_files.dirs.clear();
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    paths[i] = console::SearchPath("TXDATA", kFiles[i].name);
    std::string dir = DirectoryOf(paths[i]);
    if (!platform::IsFile(paths[i])) continue;
    if (std::find(g_files.dirs.begin(), g_files.dirs.end(), dir) == g_files.dirs.end()) g_files.dirs.push_back(dir);
  }
  g_files.dir = DirectoryOf(paths[1]);
  std::string error;
  g_files.lock = platform::LockDirectories(g_files.dirs, &error);
  if (g_files.lock < 0) console::FatalError(error);
  // Saves that a crash left committed in the log are brought into the files first.
  std::string note;
  bool damaged = false;
  int recovered = RecoverDataDir(g_files.dir, &note, &damaged);
  if (recovered < 0) {
    FileFatalExplained(UnfinishedChangeExplanation(g_files.dir), "To bring the data files back: " + RepairCommand(g_files.dir),
                       1000, "Error %d reading the log \"%s\": %s", recovered,
                       JoinPath(g_files.dir, kLogFileName).c_str(), note.c_str());
  }
  for (size_t i = 0; i < std::size(kFiles); ++i) {
    const Entry& e = kFiles[i];
    int slot = lio::lioOpen(paths[i]);
    if (slot < 0) OpenFailed(slot, paths[i]);
    g_files.*e.handle = slot;
    CheckLayout(e, slot, paths[i]);
  }
  int r = lio::lioLimit(g_files.ScDF, kScreenDataMaxRecord);
  if (r < 0) OpenFailed(r, paths[1]);
  r = AttachDataLog(g_files.dir);
  if (r < 0) {
    FileFatal(1000, "Error %d opening the log \"%s\"", r, JoinPath(g_files.dir, kLogFileName).c_str());
  }
  if (damaged) ShowDamagedLog(note);
}

int RecoverDataDir(const std::string& dir, std::string* note, bool* damaged) {
  lio::LioRecovery rec;
  int rc = lio::lioRecover(JoinPath(dir, kLogFileName), dir, &rec);
  if (note) *note = rec.message;
  if (damaged) *damaged = rc == 0 && rec.damaged;
  return rc;
}

int AttachDataLog(const std::string& dir) {
  const DataFiles& f = Files();
  int slots[std::size(kFiles)];
  int count = 0;
  for (const Entry& e : kFiles) {
    int slot = f.*e.handle;
    lio::LioInfo info;
    if (slot < 0 || lio::lioStat(slot, info) < 0 || info.read_only) continue;
    if (f.dirs.size() > 1 && DirectoryOf(console::SearchPath("TXDATA", e.name)) != dir) continue;
    slots[count++] = slot;
  }
  return count == 0 ? 0 : lio::lioLogAttach(JoinPath(dir, kLogFileName), slots, count);
}

bool CloseFiles(bool flush) {
  // Saves of a group still open (the program is ending inside a calculation) are committed
  // first, so that no replaced record stays in use.
  if (flush && g_files.ScDF >= 0 && g_files.ScKF >= 0) CommitSaves();
  bool ok = true;
  for (const Entry& e : kFiles) {
    int& h = g_files.*e.handle;
    if (h < 0) continue;
    if (flush) {
      int r = lio::lioClose(h);
      if (r < 0) {
        ok = false;
        char msg[128];
        std::snprintf(msg, sizeof msg, "Error %d Closing file \"%s\"", r, e.name);
        console::MessageBox(msg);
      }
    }
    h = -1;
  }
  if (!flush) lio::lioInit();  // drops what is still open, leaving it as it is on disk
  platform::UnlockDirectories(g_files.lock);
  g_files.lock = -1;
  return ok;
}

}  // namespace store

// OpenFiles and CloseFiles; see data_files.h.
#include "store/data_files.h"

#include <cstdio>

#include "console/boxes.h"
#include "console/services.h"
#include "lio/lio.h"
#include "platform/sys.h"
#include "store/file_fatal.h"
#include "store/screen_records.h"

namespace store {
namespace {

DataFiles g_files;

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

struct Entry {
  const char* name;
  int DataFiles::*handle;
};
const Entry kFiles[] = {
    {kSearchFileName, &DataFiles::TpSF},
    {kScreenDataName, &DataFiles::ScDF},
    {kScreenKeyName, &DataFiles::ScKF},
    {kPreparerFileName, &DataFiles::PrF},
};

}  // namespace

DataFiles& Files() { return g_files; }

void OpenFiles() {
  // The directory that holds the screen data file is the one locked.
  std::string first = console::SearchPath("TXDATA", kScreenDataName);
  g_files.dir = DirectoryOf(first);
  std::string error;
  g_files.lock = platform::LockDirectory(g_files.dir, &error);
  if (g_files.lock < 0) console::FatalError(error);
  for (const Entry& e : kFiles) {
    std::string path = console::SearchPath("TXDATA", e.name);
    int slot = lio::lioOpen(path);
    if (slot < 0) FileFatal(1000, "Error %d opening file \"%s\" (probably not found)", slot, path.c_str());
    g_files.*e.handle = slot;
  }
  int r = lio::lioLimit(g_files.ScDF, kScreenDataMaxRecord);
  if (r < 0) {
    std::string path = console::SearchPath("TXDATA", kScreenDataName);
    FileFatal(1000, "Error %d opening file \"%s\" (probably not found)", r, path.c_str());
  }
}

void CloseFiles(bool flush) {
  // Saves of a group still open (the program is ending inside a calculation) are committed
  // first, so that no replaced record stays in use.
  if (flush && g_files.ScDF >= 0 && g_files.ScKF >= 0) CommitSaves();
  for (const Entry& e : kFiles) {
    int& h = g_files.*e.handle;
    if (h < 0) continue;
    if (flush) {
      int r = lio::lioClose(h);
      if (r < 0) {
        char msg[128];
        std::snprintf(msg, sizeof msg, "Error %d Closing file \"%s\"", r, e.name);
        console::MessageBox(msg);
      }
    }
    h = -1;
  }
  if (!flush) lio::lioInit();  // drops what is still open, leaving it as it is on disk
  platform::UnlockDirectory(g_files.lock);
  g_files.lock = -1;
}

}  // namespace store

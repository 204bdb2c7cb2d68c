// The data directory of an administration command; see tool_session.h.
#include "store/tool_session.h"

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

}  // namespace

bool ToolSession::Open(const std::string& dir, bool read_only, std::string* error) {
  lock_ = platform::LockDirectory(dir, error);
  if (lock_ < 0) return false;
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
  return ok;
}

}  // namespace store

// Creating a fresh data directory (see fresh.h): each file is made with the indexed-file
// library, given its fixed contents, flushed and closed; the directory entries are synced last.
#include "store/fresh.h"

#include <cstring>
#include <vector>

#include "lio/lio.h"
#include "platform/file.h"
#include "store/data_files.h"
#include "store/options.h"

namespace store {

namespace {

std::string Join(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Fail(std::string* error, const std::string& path, const char* step, int code) {
  if (error) {
    *error = path + ": " + step + " failed (" + std::to_string(code) + ": " + lio::lioErrorText(code) + ")";
  }
  return false;
}

// Creates a key file holding the given end keys.
bool MakeKeyFile(const std::string& path, int key_length, std::initializer_list<const char*> end_keys,
                 std::string* error) {
  int rc = lio::lioCreate(path, key_length, lio::kKindKey);
  if (rc < 0) return Fail(error, path, "creating", rc);
  int slot = lio::lioOpen(path);
  if (slot < 0) return Fail(error, path, "opening", slot);
  for (const char* key : end_keys) {
    int32_t v = lio::lioInsert(slot, key, kEndKeyValue);
    if (v != kEndKeyValue) {
      lio::lioClose(slot);
      return Fail(error, path, "storing an end key", v < 0 ? v : lio::kErrCorrupt);
    }
  }
  rc = lio::lioClose(slot);
  if (rc < 0) return Fail(error, path, "closing", rc);
  return true;
}

bool MakePreparerFile(const std::string& path, std::string* error) {
  int rc = lio::lioCreate(path, kPreparerRecordLength, lio::kKindRecord);
  if (rc < 0) return Fail(error, path, "creating", rc);
  int slot = lio::lioOpen(path);
  if (slot < 0) return Fail(error, path, "opening", slot);
  // The preparers are addressed by number 1..20, so all 20 records exist and are in use.
  uint8_t zeros[kPreparerRecordLength] = {};
  for (int32_t n = 1; n <= kPreparerRecords; ++n) {
    int32_t r = lio::lioAvl(slot);
    rc = r == n ? lio::lioWrite(slot, n, zeros) : (r < 0 ? r : lio::kErrCorrupt);
    if (rc < 0) {
      lio::lioClose(slot);
      return Fail(error, path, "writing the preparer records", rc);
    }
  }
  rc = lio::lioClose(slot);
  if (rc < 0) return Fail(error, path, "closing", rc);
  return true;
}

}  // namespace

bool CreateFreshDataDir(const std::string& dir, std::string* error) {
  const char* names[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName, kOptionsFileName};
  std::string taken;
  for (const char* name : names) {
    if (platform::FileExists(Join(dir, name))) taken += std::string(taken.empty() ? "" : ", ") + name;
  }
  if (!taken.empty()) {
    if (error) *error = dir + " already holds " + taken + "; nothing was changed";
    return false;
  }
  platform::Status s = platform::MakeDirectories(dir);
  if (!s.ok()) {
    if (error) *error = s.message();
    return false;
  }
  if (!MakeKeyFile(Join(dir, kSearchFileName), kSearchKeyLength, {kSearchFirstEndKey, kSearchLastEndKey}, error)) {
    return false;
  }
  std::string data = Join(dir, kScreenDataName);
  int rc = lio::lioCreate(data, kScreenDataRecordLength, lio::kKindRecord);
  if (rc < 0) return Fail(error, data, "creating", rc);
  if (!MakeKeyFile(Join(dir, kScreenKeyName), kScreenKeyLength, {kScreenEndKey}, error)) return false;
  if (!MakePreparerFile(Join(dir, kPreparerFileName), error)) return false;

  std::string options = Join(dir, kOptionsFileName);
  std::vector<uint8_t> bytes = EncodeDefaultOptionsFile();
  s = platform::WriteSmallFile(options, bytes, true);
  if (!s.ok()) {
    if (error) *error = s.message();
    return false;
  }
  s = platform::RealFileSystem()->SyncDir(dir);
  if (!s.ok()) {
    if (error) *error = s.message();
    return false;
  }
  return true;
}

}  // namespace store

// A VFS shim that counts SQLite's syncs, for the benchmarks that run SQLite beside the data
// files: InstallCountingVfs() makes it the default VFS once; g_sqlite_syncs counts every xSync.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bench {

// Wraps SQLite's default VFS so that each file opened through it forwards its I/O to the real
// file, while xSync calls are tallied on the way. InstallCountingVfs must run before a connection
// asks for the shim; COpen then pairs each SQLite file with a real one, and CClose releases it.
// The tally is one running total for the process, so callers measure an operation by subtracting a
// reading taken before it.
inline uint64_t g_sqlite_syncs = 0;
inline sqlite3_vfs* g_real_vfs = nullptr;
inline sqlite3_vfs g_count_vfs;
inline sqlite3_io_methods g_count_methods;

struct CountFile {
  // Must stay the first member: SQLite holds only a sqlite3_file pointer, and Real() casts it back
  // to CountFile.
  sqlite3_file base;
  sqlite3_file* real;
};

inline sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountFile*>(f)->real; }

inline int CClose(sqlite3_file* f) {
  int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
  // Frees the buffer COpen allocated, after the real xClose has finished with it.
  sqlite3_free(Real(f));
  return rc;
}
inline int CRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), b, n, o); }
inline int CWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
inline int CTruncate(sqlite3_file* f, sqlite3_int64 s) { return Real(f)->pMethods->xTruncate(Real(f), s); }
inline int CSync(sqlite3_file* f, int flags) {
  // Counted before forwarding, so a sync that fails is included.
  ++g_sqlite_syncs;
  return Real(f)->pMethods->xSync(Real(f), flags);
}
inline int CSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
inline int CLock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
inline int CUnlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
inline int CCheck(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
inline int CControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
inline int CSector(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
inline int CDevice(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
inline int CShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p);
}
inline int CShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
inline void CShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
inline int CShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }
inline int CFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), o, n, p); }
inline int CUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), o, p); }

inline int COpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
  auto* cf = reinterpret_cast<CountFile*>(f);
  // Sized by the real VFS, whose xOpen builds its own larger file structure in this buffer.
  cf->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_real_vfs->szOsFile));
  std::memset(cf->real, 0, static_cast<size_t>(g_real_vfs->szOsFile));
  int rc = g_real_vfs->xOpen(g_real_vfs, name, cf->real, flags, out);
  if (rc != SQLITE_OK || !cf->real->pMethods) {
    sqlite3_free(cf->real);
    cf->real = nullptr;
    // With null pMethods SQLite does not call xClose, so the buffer has to be freed here.
    f->pMethods = nullptr;
    return rc;
  }
  // Version 1 has no shared-memory methods and version 2 no xFetch; the cap of 3 matches the last
  // entry the table fills.
  g_count_methods.iVersion = std::min(cf->real->pMethods->iVersion, 3);
  f->pMethods = &g_count_methods;
  return rc;
}

inline void InstallCountingVfs() {
  // A non-null g_real_vfs doubles as the installed mark, so each later call returns here.
  if (g_real_vfs) return;
  g_real_vfs = sqlite3_vfs_find(nullptr);
  g_count_vfs = *g_real_vfs;
  g_count_vfs.zName = "counting";
  g_count_vfs.szOsFile = sizeof(CountFile);
  g_count_vfs.xOpen = COpen;
  g_count_vfs.pNext = nullptr;
  g_count_methods = {3,      CClose,   CRead,   CWrite,  CTruncate, CSync,    CSize,       CLock,     CUnlock,
                     CCheck, CControl, CSector, CDevice, CShmMap,   CShmLock, CShmBarrier, CShmUnmap, CFetch,
                     CUnfetch};
  // The 0 registers without making it the default; connections must name "counting" to be counted.
  sqlite3_vfs_register(&g_count_vfs, 0);
}

}  // namespace bench

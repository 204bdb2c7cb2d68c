// lioRepack: the rewrite of a whole record file for a compaction (see lio.h). The caller
// hands over the records in use in their new order; they become records 1..count and every
// record after them up to the highest ever handed out becomes free, linked in ascending order
// so that the file hands out count+1, count+2, ... next. The file keeps its length.
//
// The rewrite touches nearly every record, so torn halfway it would leave chains pointing at
// free records. It is therefore done only under the write-ahead log: the writes stay in the
// slot's pending images until the commit, which makes all of them durable at once or none.
#include <cstdint>
#include <cstring>
#include <vector>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "lio/state.h"

namespace lio {

int lioRepack(int slot, int32_t count, const void* images) {
  LioFile* f = OpenSlot(slot);
  if (!f || f->read_only || f->kind != fmt::kKindRecordFile || !lioLogged(slot)) return kErrArg;
  if (f->failed) return kErrFailed;
  const int32_t highest = f->highest();
  if (count < 0 || count > highest || (count > 0 && !images)) return kErrArg;

  const size_t len = static_cast<size_t>(f->record_length);
  const uint8_t* in = static_cast<const uint8_t*>(images);
  std::vector<uint8_t> now(len), free_rec(len, 0);
  bool wrote = false;
  for (int32_t n = 1; n <= highest; ++n) {
    const uint8_t* rec = nullptr;
    if (n <= count) {
      rec = in + static_cast<size_t>(n - 1) * len;
    } else {
      // A free record: the link to the next higher free record, 0 in the last; zeros after.
      PutLE32(free_rec.data(), n < highest ? n + 1 : 0);
      rec = free_rec.data();
    }
    // A record that holds its image already is left alone: a compact file costs the log nothing.
    if (lioRead(slot, n, now.data()) == 0 && std::memcmp(now.data(), rec, len) == 0) continue;
    if (int rc = lioWrite(slot, n, rec)) {
      // Some records hold their new images and the counters do not match them: this change
      // must never be committed.
      if (wrote) f->failed = true;
      return rc;
    }
    wrote = true;
  }
  f->in_use = count;
  f->free_count = highest - count;
  f->free_head = count < highest ? count + 1 : 0;
  ++f->generation;
  return 0;
}

}  // namespace lio

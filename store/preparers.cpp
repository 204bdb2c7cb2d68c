// The preparer records: record n of the preparer file holds preparer n (1..20), read and written
// directly by number. Record layout (192 bytes, integers signed 32-bit little-endian):
//   offset 0 the preparer number (0: never set up), 4, 8, 12 three further numbers,
//   16 the text area: 175 characters blank-padded, then a NUL.
#include <cstring>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "store/data_files.h"
#include "store/file_fatal.h"
#include "store/screen_records.h"

namespace store {
namespace {

constexpr int kRecordLength = 192;
constexpr int kOffText = 16;
constexpr int kPreparers = 20;

PreparerRecord g_preparer;
int g_current = 0;

void Decode(const uint8_t* rec, PreparerRecord& p) {
  for (int i = 0; i < 4; ++i) p.numbers[i] = lio::GetLE32(rec + 4 * i);
  std::memcpy(p.text, rec + kOffText, sizeof p.text);
  p.text[sizeof p.text - 1] = '\0';  // a record without its NUL still ends in one
}

void Encode(const PreparerRecord& p, uint8_t* rec) {
  std::memset(rec, 0, kRecordLength);
  for (int i = 0; i < 4; ++i) lio::PutLE32(rec + 4 * i, p.numbers[i]);
  std::memcpy(rec + kOffText, p.text, sizeof p.text);
  rec[kOffText + sizeof p.text - 1] = '\0';
}

}  // namespace

PreparerRecord& Preparer() { return g_preparer; }
int CurrentPreparer() { return g_current; }

void ClrPrp() {
  for (int32_t& n : g_preparer.numbers) n = 0;
  std::memset(g_preparer.text, ' ', sizeof g_preparer.text - 1);
  g_preparer.text[sizeof g_preparer.text - 1] = '\0';
}

int GetPrp(int n) {
  g_preparer.numbers[0] = 0;
  if (n >= 1 && n <= kPreparers) {
    uint8_t rec[lio::fmt::kMaxRecordLength];  // whatever the file's record length
    int rc = lio::lioRead(Files().PrF, n, rec);
    if (rc < 0) FileFatal(1060, "Error %d in GetPrp()", rc);
    Decode(rec, g_preparer);
  } else {
    n = 0;
  }
  if (n == 0 || g_preparer.numbers[0] == 0) ClrPrp();
  g_current = n;
  return g_preparer.numbers[0] == n ? 1 : 0;
}

void PutPrp() {
  // There is no record 0: with no current preparer there is nothing to write.
  if (g_current < 1 || g_current > kPreparers) return;
  uint8_t rec[kRecordLength];
  Encode(g_preparer, rec);
  int rc = lio::lioWrite(Files().PrF, g_current, rec);
  if (rc < 0) FileFatal(1061, "lioWrite() error %d in PutPrp()", rc);
  rc = lio::lioFlush(Files().PrF);
  if (rc != 0) FileFatal(1062, "lioFlush() error %d in PutPrp()", rc);
}

void ResetPreparers() {
  g_current = 0;
  ClrPrp();
}

}  // namespace store

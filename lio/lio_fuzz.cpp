// Fuzz target: arbitrary bytes taken as an indexed file, as they are and with the kind byte
// forced to a key file and to a record file. Each is checked, opened and walked, and changed a
// little; nothing may crash, hang or trip the sanitizers, whatever the bytes say.
#include <cstdint>
#include <cstring>
#include <vector>

#include "lio/check.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file_fault.h"

namespace {

void Exercise(const std::vector<uint8_t>& image) {
  platform::MemFileSystem mem;
  mem.SetFile("f", image);
  lio::CheckReport report = lio::CheckFile("f", {}, &mem);
  lio::lioInit(&mem);
  int s = lio::lioOpen("f");
  if (s < 0) {
    lio::lioInit(nullptr);
    return;
  }
  lio::LioInfo info;
  lio::lioStat(s, info);
  char buf[lio::kKeyBufferSize];
  if (info.kind != lio::kKindRecord) {
    int32_t v = lio::lioSeek(s, "", buf);
    for (int i = 0; i < 64 && v > 0; ++i) {
      lio::lioSearch(s, buf);
      v = lio::lioNext(s, buf);
    }
    lio::lioPrev(s, buf);
    lio::lioInsert(s, "M", 5);
    lio::lioInsert(s, "~~~~~~~~~~~~~~~~~~~~", 6);
    lio::lioDelete(s, "M");
    if (!report.all_keys.empty()) lio::lioDelete(s, report.all_keys.front().key);
  } else {
    uint8_t rec[lio::fmt::kMaxRecordLength];
    for (int32_t n = 1; n <= 8; ++n) lio::lioRead(s, n, rec);
    int32_t a = lio::lioAvl(s);
    if (a > 0) {
      std::memset(rec, 0xA5, sizeof rec);
      lio::lioWrite(s, a, rec);
      lio::lioFree(s, a);
    }
  }
  lio::lioClose(s);
  lio::lioInit(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image(data, data + size);
  Exercise(image);
  if (image.size() > lio::fmt::kOffModified) {
    image[lio::fmt::kOffModified] = 0;
    image[lio::fmt::kOffKind] = lio::kKindKey;
    Exercise(image);
    image[lio::fmt::kOffKind] = lio::kKindRecord;
    Exercise(image);
  }
  return 0;
}

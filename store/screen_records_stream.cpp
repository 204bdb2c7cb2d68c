// The data stream of a screen instance and its chain of data records: the CRC, the encoder,
// the record builder and the verifying chain walk with its decoder (see screen_records_format.h).
#include <cstring>

#include "lio/coding.h"
#include "lio/lio.h"
#include "store/data_files.h"
#include "store/screen_records_format.h"

namespace store {

uint16_t Crc16(const uint8_t* data, size_t n) {
  uint16_t crc = 0;
  for (size_t i = 0; i < n; ++i) {
    crc = static_cast<uint16_t>(crc ^ data[i]);
    for (int b = 0; b < 8; ++b) {
      crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
  }
  return crc;
}

namespace sr {

void EncodeStream(const int32_t* numeric, int slots, const char* text, int chars,
                  std::vector<uint8_t>& out, bool* has_data) {
  out.clear();
  bool data = false;
  for (int s = 0; s < slots; ++s) {
    if (numeric[s] == 0) continue;
    data = true;
    if (s < kTwoByteSlot) {
      out.push_back(static_cast<uint8_t>(s));
    } else {
      out.push_back(static_cast<uint8_t>(249 + s / 250));
      out.push_back(static_cast<uint8_t>(s % 250));
    }
    uint8_t v[4];
    lio::PutLE32(v, numeric[s]);
    out.insert(out.end(), v, v + 4);
  }
  out.push_back(kEndByte);
  int blanks = 0;  // blanks seen and not yet stored
  for (int i = 0; i < chars; ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kBlankRun || c == kEndByte || c == 0) c = ' ';
    if (c == ' ') {
      ++blanks;
      continue;
    }
    data = true;
    while (blanks > 2) {
      int n = blanks > 255 ? 255 : blanks;
      out.push_back(kBlankRun);
      out.push_back(static_cast<uint8_t>(n));
      blanks -= n;
    }
    for (; blanks > 0; --blanks) out.push_back(' ');
    out.push_back(c);
  }
  out.push_back(kEndByte);
  *has_data = data;
}

void BuildRecord(const char* key, int index, uint16_t next, const std::vector<uint8_t>& stream,
                 uint8_t rec[kRecordLength]) {
  std::memcpy(rec + kOffKeyPrefix, key, kKeyPrefixLength);
  rec[kOffSequence] = static_cast<uint8_t>(kFirstSequence + index);
  lio::PutLE16(rec + kOffNext, next);
  size_t from = static_cast<size_t>(index) * kStreamPerRecord;
  size_t n = stream.size() > from ? stream.size() - from : 0;
  if (n > static_cast<size_t>(kStreamPerRecord)) n = kStreamPerRecord;
  if (n > 0) std::memcpy(rec + kOffStream, stream.data() + from, n);
  std::memset(rec + kOffStream + n, kFiller, static_cast<size_t>(kStreamPerRecord) - n);
  lio::PutLE16(rec + kOffCrc, Crc16(rec, kOffCrc));
}

namespace {

// The byte source of the decoder: the stream bytes of the chain, record after record.
class ChainStream {
 public:
  ChainStream(const ReadRecordFn& read, const char* key, uint16_t* nextp)
      : read_(read), key_(key), nextp_(nextp) {}

  bool Start(int32_t first) {
    if (nextp_) nextp_[0] = static_cast<uint16_t>(first);
    return Load(first, kFaultReadFirst, kFaultCrcFirst, kFaultSeqFirst, kFaultKeyFirst);
  }

  // The next stream byte, or -1 after a fault.
  int Next() {
    if (pos_ >= kOffCrc) {
      int32_t next = lio::GetLE16(rec_ + kOffNext);
      if (next == 0) return Fail(kFaultNoNext, 0, record_);
      if (index_ + 1 >= kMaxChainRecords) return Fail(kFaultSeq, 0, next);  // longer than any instance
      ++index_;
      if (nextp_) nextp_[index_] = static_cast<uint16_t>(next);
      if (!Load(next, kFaultRead, kFaultCrc, kFaultSeq, kFaultKey)) return -1;
    }
    return rec_[pos_++];
  }

  bool FillerOk() const {
    for (int i = pos_; i < kOffCrc; ++i) {
      if (rec_[i] != kFiller) return false;
    }
    return true;
  }
  uint16_t LastNext() const { return lio::GetLE16(rec_ + kOffNext); }
  int32_t record() const { return record_; }
  ChainFault fault;

  int Fail(int number, int value, int32_t record) {
    fault = {number, value, record};
    return -1;
  }

 private:
  bool Load(int32_t n, int read_fault, int crc_fault, int seq_fault, int key_fault) {
    record_ = n;
    int rc = n > kScreenDataMaxRecord ? lio::kErrRange : read_(n, rec_);
    if (rc < 0) return Fail(read_fault, rc, n), false;
    if (Crc16(rec_, kOffCrc) != lio::GetLE16(rec_ + kOffCrc)) return Fail(crc_fault, n, n), false;
    if (rec_[kOffSequence] != static_cast<uint8_t>(kFirstSequence + index_)) return Fail(seq_fault, 0, n), false;
    if (std::memcmp(rec_ + kOffKeyPrefix, key_, kKeyPrefixLength) != 0) return Fail(key_fault, 0, n), false;
    pos_ = kOffStream;
    return true;
  }

  const ReadRecordFn& read_;
  const char* key_;
  uint16_t* nextp_;
  uint8_t rec_[kRecordLength] = {};
  int pos_ = kOffCrc;
  int index_ = 0;
  int32_t record_ = 0;
};

}  // namespace

ChainFault ReadChain(const ReadRecordFn& read, const char* key, int32_t first, int32_t* numeric, int slots,
                     char* text, int chars, uint16_t* nextp, bool* filler_ok) {
  if (filler_ok) *filler_ok = false;
  ChainStream in(read, key, nextp);
  if (!in.Start(first)) return in.fault;
  // Numeric part: index bytes are read only at the start of an entry.
  for (;;) {
    int b = in.Next();
    if (b < 0) return in.fault;
    if (b == kEndByte) break;
    int slot = b;
    if (b >= kTwoByteSlot) {
      int r = in.Next();
      if (r < 0) return in.fault;
      slot = r + 250 * (b - 249);
    }
    if (slot >= slots) {
      in.Fail(kFaultSlot, 0, in.record());
      return in.fault;
    }
    uint8_t v[4];
    for (uint8_t& x : v) {
      int c = in.Next();
      if (c < 0) return in.fault;
      x = static_cast<uint8_t>(c);
    }
    numeric[slot] = lio::GetLE32(v);
  }
  // Text part: the cleared area already holds the blanks that runs skip.
  int at = 0;
  for (;;) {
    int b = in.Next();
    if (b < 0) return in.fault;
    if (b == kEndByte) break;
    if (b == kBlankRun) {
      int n = in.Next();
      if (n < 0) return in.fault;
      if (at + n > chars) {
        in.Fail(kFaultText, 0, in.record());
        return in.fault;
      }
      at += n;
      continue;
    }
    if (at >= chars) {
      in.Fail(kFaultText, 0, in.record());
      return in.fault;
    }
    text[at++] = static_cast<char>(b);
  }
  if (filler_ok) *filler_ok = in.FillerOk();
  if (in.LastNext() != 0) return ChainFault{kFaultFinalNext, 0, in.record()};
  return ChainFault{};
}

const char* FaultText(int number) {
  switch (number) {
    case kFaultReadFirst: return "G: lioRead() err %d";
    case kFaultCrcFirst: return "G: CRC err, rec %d";
    case kFaultSeqFirst: return "G: sub-rec seq err";
    case kFaultKeyFirst: return "Key error in GetRec()";
    case kFaultSlot: return "G: Num SS too large";
    case kFaultText: return "Str SS too large";
    case kFaultFinalNext: return "G: Final SrNext!=0";
    case kFaultNoNext: return "U: Insuff sub-rec";
    case kFaultRead: return "U: lioRead() err %d";
    case kFaultCrc: return "U: CRC err, rec %d";
    case kFaultSeq: return "U: Sub-rec seq err";
    case kFaultKey: return "U: Unequal key";
    default: return "";
  }
}

}  // namespace sr
}  // namespace store

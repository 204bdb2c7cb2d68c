// The stored form of a screen instance, shared by the reader, the writer and the data-directory
// check: the 256-byte data record, the data stream of numbers and text, and the walk along an
// instance's chain of records that verifies each one.
//
// Data record (record length 256 in the screen data file; integers little-endian):
//   offset size  content
//        0   11  the first 11 characters of the storage key (reference number, screen id)
//       11    1  sequence character: '0' in the first record of an instance, '1' in the next...
//       12    2  SrNext: the instance's next data record, 0 in the last (16-bit)
//       14  240  the next 240 bytes of the instance's data stream
//      254    2  CRC-16/ARC of bytes 0..253
// Every record of a chain but the last carries exactly 240 stream bytes; the last carries the
// rest of the stream and then the filler 0xEE up to offset 253.
//
// Data stream: the numeric part, then the text part.
//   numeric: for each slot not 0, ascending: the slot index (one byte below 250; two bytes
//            249 + s / 250 and s % 250 from 250 on), then the value (4 bytes, signed); 0xFF ends.
//   text:    the string area left to right: a byte other than a blank as itself; a run of
//            blanks followed by a non-blank as (0x1F, min(left, 255)) pairs while more than 2
//            are left, then the 1 or 2 left as blanks; blanks at the end not stored; 0xFF ends.
// An instance with every slot 0 and only blanks has no stream and is not stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "screens/screen_ids.h"
#include "store/screen_records.h"

namespace store::sr {

inline constexpr int kRecordLength = 256;
inline constexpr int kOffKeyPrefix = 0;
inline constexpr int kKeyPrefixLength = 11;
inline constexpr int kOffSequence = 11;
inline constexpr int kOffNext = 12;
inline constexpr int kOffStream = 14;
inline constexpr int kStreamPerRecord = 240;
inline constexpr int kOffCrc = 254;
inline constexpr uint8_t kFirstSequence = '0';
inline constexpr uint8_t kEndByte = 0xFF;
inline constexpr uint8_t kBlankRun = 0x1F;
inline constexpr uint8_t kFiller = 0xEE;
inline constexpr int kTwoByteSlot = 250;  // slots from here on take two index bytes
// Nextp ends with a 0, so a chain has at most this many records.
inline constexpr int kMaxChainRecords = kNextpEntries - 1;
// The screen id of the taxpayer record, the Taxpayer Information screen's; then the sizes of
// the buffers an instance is read into: the taxpayer record, every other screen.
inline constexpr const char* kTaxpayerScreenId = screens::IdOf(screens::kScreenTPI);
inline constexpr int kTaxpayerSlots = 310;
inline constexpr int kTaxpayerTextSize = 513;
inline constexpr int kScreenSlots = 130;
inline constexpr int kScreenTextSize = 769;

// Encodes the numeric slots and the text (chars bytes, no NUL) into out, replacing its
// contents; *has_data tells whether any slot is not 0 or any character is not a blank. The
// bytes 0x1F and 0xFF (which would end the text early) and NUL are stored as blanks.
void EncodeStream(const int32_t* numeric, int slots, const char* text, int chars,
                  std::vector<uint8_t>& out, bool* has_data);

// Records needed for a stream of that many bytes (0 for none).
inline int RecordsFor(size_t stream_bytes) {
  return static_cast<int>((stream_bytes + kStreamPerRecord - 1) / kStreamPerRecord);
}

// Builds data record number `index` (0 = first) of a chain from the stream: key prefix,
// sequence character, link, the record's stream bytes, filler and CRC.
void BuildRecord(const char* key, int index, uint16_t next, const std::vector<uint8_t>& stream,
                 uint8_t rec[kRecordLength]);

// A fault found along a chain, as the number of the check that failed and its argument.
struct ChainFault {
  int number = 0;  // 0: none; otherwise 1011..1024 as the reader reports them, see below
  int value = 0;   // the read error, or the record number of a CRC mismatch
  int32_t record = 0;  // the record concerned (0: none)
};

// Fault numbers of the chain walk and of the stream decoder.
inline constexpr int kFaultReadFirst = 1011, kFaultCrcFirst = 1012, kFaultSeqFirst = 1013,
                     kFaultKeyFirst = 1014, kFaultSlot = 1015, kFaultText = 1016,
                     kFaultFinalNext = 1017, kFaultNoNext = 1020, kFaultRead = 1021,
                     kFaultCrc = 1022, kFaultSeq = 1023, kFaultKey = 1024;

// Reads record n into rec; 0 or a negative error.
using ReadRecordFn = std::function<int(int32_t n, uint8_t* rec)>;

// Walks the chain that starts at record `first` for the instance with storage key `key`
// (its first 11 characters are compared), decoding the stream into the areas (slots
// numeric values; chars characters of text, already cleared to 0 and blanks). nextp, when
// given, receives the chain's record numbers (kNextpEntries entries, ended by 0). Returns
// the first fault found, or number 0. filler_ok tells whether the rest of the last record
// after the stream holds 0xEE only.
ChainFault ReadChain(const ReadRecordFn& read, const char* key, int32_t first, int32_t* numeric, int slots,
                     char* text, int chars, uint16_t* nextp, bool* filler_ok = nullptr);

// The message of a fault number, with one %d where it takes a value.
const char* FaultText(int number);

}  // namespace store::sr

// Tests of the stored form of an instance without files: the CRC, the stream encoding of slots
// and blank runs, records and filler, and the decoding chain walk with the faults it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lio/coding.h"
#include "store/screen_records_format.h"

namespace store::sr {
namespace {

using Bytes = std::vector<uint8_t>;

std::string Hex(const Bytes& b) {
  std::string s;
  char t[4];
  for (uint8_t x : b) {
    std::snprintf(t, sizeof t, "%02X ", x);
    s += t;
  }
  return s;
}

Bytes Encode(const std::map<int, int32_t>& slots, const std::string& text, int nslots = 1000, bool* data = nullptr) {
  std::vector<int32_t> num(static_cast<size_t>(nslots), 0);
  for (auto [s, v] : slots) num[static_cast<size_t>(s)] = v;
  Bytes out;
  bool has = false;
  EncodeStream(num.data(), nslots, text.data(), static_cast<int>(text.size()), out, &has);
  if (data) *data = has;
  return out;
}

TEST(Crc16, KnownValues) {
  struct Case {
    const char* text;
    uint16_t crc;
  } cases[] = {{"123456789", 0xBB3D}, {"abc", 0x9738}, {"", 0x0000}};
  for (const Case& c : cases) {
    EXPECT_EQ(Crc16(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.crc) << c.text;
  }
}

TEST(EncodeStream, SlotIndexesAndValues) {
  struct Case {
    std::map<int, int32_t> slots;
    Bytes numeric;  // the numeric part, its 0xFF included
  } cases[] = {
      {{}, {0xFF}},
      {{{0, 1}}, {0x00, 1, 0, 0, 0, 0xFF}},
      {{{249, 2}}, {0xF9, 2, 0, 0, 0, 0xFF}},
      {{{250, 3}}, {0xFA, 0x00, 3, 0, 0, 0, 0xFF}},
      {{{499, 4}}, {0xFA, 0xF9, 4, 0, 0, 0, 0xFF}},
      {{{500, 5}}, {0xFB, 0x00, 5, 0, 0, 0, 0xFF}},
      {{{999, 6}}, {0xFC, 0xF9, 6, 0, 0, 0, 0xFF}},
      {{{7, 0}}, {0xFF}},  // zero slots are not stored
      {{{3, 1500}, {260, -1}}, {0x03, 0xDC, 0x05, 0, 0, 0xFA, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {{{5, -1}}, {0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // five 0xFF in a row
      {{{1, INT32_MIN}, {2, INT32_MAX}}, {1, 0, 0, 0, 0x80, 2, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF}},
  };
  for (const Case& c : cases) {
    Bytes want = c.numeric;
    want.push_back(0xFF);  // an empty text part
    bool data = false;
    Bytes got = Encode(c.slots, "   ", 1000, &data);
    EXPECT_EQ(got, want) << "got " << Hex(got) << " want " << Hex(want);
    EXPECT_EQ(data, want.size() > 2);
  }
}

TEST(EncodeStream, TextAndBlankRuns) {
  struct Case {
    std::string text;
    Bytes part;  // the text part, its 0xFF included
  } cases[] = {
      {"A  B", {0x41, 0x20, 0x20, 0x42, 0xFF}},
      {"A   B", {0x41, 0x1F, 0x03, 0x42, 0xFF}},
      {"A" + std::string(300, ' ') + "B", {0x41, 0x1F, 0xFF, 0x1F, 0x2D, 0x42, 0xFF}},
      {"A" + std::string(257, ' ') + "B", {0x41, 0x1F, 0xFF, 0x20, 0x20, 0x42, 0xFF}},
      {"A" + std::string(258, ' ') + "B", {0x41, 0x1F, 0xFF, 0x1F, 0x03, 0x42, 0xFF}},
      {"   X", {0x1F, 0x03, 0x58, 0xFF}},
      {" X", {0x20, 0x58, 0xFF}},
      {"AB   C" + std::string(20, ' '), {0x41, 0x42, 0x1F, 0x03, 0x43, 0xFF}},
      {std::string(40, ' '), {0xFF}},
      {"", {0xFF}},
      // Bytes that would end the stream early are kept as blanks.
      {std::string("A\x1F") + "\xFF" + std::string(1, '\0') + "B", {0x41, 0x1F, 0x03, 0x42, 0xFF}},
  };
  for (const Case& c : cases) {
    Bytes want(1 + c.part.size(), 0xFF);  // the numeric part's end, then the text part
    std::copy(c.part.begin(), c.part.end(), want.begin() + 1);
    bool data = true;
    Bytes got = Encode({}, c.text, 10, &data);
    EXPECT_EQ(got, want) << "text of " << c.text.size() << ": got " << Hex(got) << " want " << Hex(want);
    EXPECT_EQ(data, c.part.size() > 1);
  }
}

// A chain of records kept in a map, read back through ReadChain.
struct MemChain {
  std::map<int32_t, std::array<uint8_t, kRecordLength>> recs;
  const char* key = "000420W010A0000";

  // Stores stream as a chain on records first, first + 1, ...
  void Store(const Bytes& stream, int32_t first) {
    int n = RecordsFor(stream.size());
    for (int i = 0; i < n; ++i) {
      uint16_t next = i + 1 < n ? static_cast<uint16_t>(first + i + 1) : 0;
      BuildRecord(key, i, next, stream, recs[first + i].data());
    }
  }
  void Reseal(int32_t n) { lio::PutLE16(recs[n].data() + kOffCrc, Crc16(recs[n].data(), kOffCrc)); }
  ReadRecordFn Reader() {
    return [this](int32_t n, uint8_t* rec) {
      auto it = recs.find(n);
      if (it == recs.end()) return -11;
      std::memcpy(rec, it->second.data(), kRecordLength);
      return 0;
    };
  }
};

TEST(ReadChain, RoundTripsAndFillsTheLastRecord) {
  struct Case {
    int letters;  // non-blank characters of text; the stream is letters + 2 bytes
    int records;
  } cases[] = {{1, 1}, {238, 1}, {239, 2}, {478, 2}, {479, 3}, {700, 3}};
  for (const Case& c : cases) {
    std::string text(768, ' ');
    for (int i = 0; i < c.letters; ++i) text[static_cast<size_t>(i)] = static_cast<char>('A' + i % 26);
    Bytes stream = Encode({}, text, 130);
    ASSERT_EQ(stream.size(), static_cast<size_t>(c.letters + 2));
    ASSERT_EQ(RecordsFor(stream.size()), c.records) << c.letters;
    MemChain m;
    m.Store(stream, 5);
    ASSERT_EQ(m.recs.size(), static_cast<size_t>(c.records));
    const auto& last = m.recs[5 + c.records - 1];
    size_t in_last = stream.size() - static_cast<size_t>(c.records - 1) * kStreamPerRecord;
    for (size_t i = kOffStream + in_last; i < static_cast<size_t>(kOffCrc); ++i) ASSERT_EQ(last[i], kFiller) << i;
    EXPECT_EQ(last[kOffSequence], '0' + c.records - 1);

    std::vector<int32_t> num(130, 0);
    std::string back(768, ' ');
    uint16_t nextp[kNextpEntries] = {};
    bool filler = false;
    ChainFault f = ReadChain(m.Reader(), m.key, 5, num.data(), 130, back.data(), 768, nextp, &filler);
    EXPECT_EQ(f.number, 0) << c.letters;
    EXPECT_TRUE(filler);
    EXPECT_EQ(back, text);
    for (int i = 0; i < c.records; ++i) EXPECT_EQ(nextp[i], 5 + i);
    EXPECT_EQ(nextp[c.records], 0);
  }
}

TEST(ReadChain, FiveFfBytesDecodeAsMinusOneAndTheEnd) {
  MemChain m;
  m.Store(Encode({{5, -1}, {129, 7}}, "Z", 130), 1);
  std::vector<int32_t> num(130, 0);
  std::string text(10, ' ');
  ChainFault f = ReadChain(m.Reader(), m.key, 1, num.data(), 130, text.data(), 10, nullptr);
  EXPECT_EQ(f.number, 0);
  EXPECT_EQ(num[5], -1);
  EXPECT_EQ(num[129], 7);
  EXPECT_EQ(text, "Z         ");
}

TEST(ReadChain, NamesEachFault) {
  struct Case {
    const char* name;
    void (*damage)(MemChain&);
    int number;
  } cases[] = {
      {"CRC of the first", [](MemChain& m) { m.recs[1][20] ^= 1; }, kFaultCrcFirst},
      {"sequence of the first", [](MemChain& m) { m.recs[1][kOffSequence] = '1'; m.Reseal(1); }, kFaultSeqFirst},
      {"key of the first", [](MemChain& m) { m.recs[1][3] = '9'; m.Reseal(1); }, kFaultKeyFirst},
      {"CRC of the second", [](MemChain& m) { m.recs[2][20] ^= 1; }, kFaultCrc},
      {"sequence of the second", [](MemChain& m) { m.recs[2][kOffSequence] = '5'; m.Reseal(2); }, kFaultSeq},
      {"key of the second", [](MemChain& m) { m.recs[2][0] = '1'; m.Reseal(2); }, kFaultKey},
      {"second missing", [](MemChain& m) { m.recs.erase(2); }, kFaultRead},
      {"link cut", [](MemChain& m) { lio::PutLE16(m.recs[1].data() + kOffNext, 0); m.Reseal(1); }, kFaultNoNext},
      {"last links on", [](MemChain& m) { lio::PutLE16(m.recs[2].data() + kOffNext, 9); m.Reseal(2); }, kFaultFinalNext},
      {"slot too large", [](MemChain& m) { m.recs[1][kOffStream] = 200; m.Reseal(1); }, kFaultSlot},
      {"text too long",
       [](MemChain& m) {
         m.recs[1][kOffStream + 1] = kBlankRun;
         m.recs[1][kOffStream + 2] = 250;
         m.Reseal(1);
       },
       kFaultText},
  };
  for (const Case& c : cases) {
    std::string text(300, 'q');
    MemChain m;
    m.Store(Encode({}, text, 130), 1);  // 302 bytes: records 1 and 2
    ASSERT_EQ(m.recs.size(), 2u);
    c.damage(m);
    std::vector<int32_t> num(130, 0);
    std::string back(300, ' ');
    ChainFault f = ReadChain(m.Reader(), m.key, 1, num.data(), 130, back.data(), 300, nullptr);
    EXPECT_EQ(f.number, c.number) << c.name;
  }
  MemChain m;
  m.Store(Encode({}, "x", 130), 1);
  std::vector<int32_t> num(130, 0);
  std::string back(10, ' ');
  EXPECT_EQ(ReadChain(m.Reader(), m.key, 4, num.data(), 130, back.data(), 10, nullptr).number, kFaultReadFirst);
}

TEST(ReadChain, AChainLongerThanAnyInstanceIsASequenceFault) {
  // 29 full records of repeated slot 1 entries and no end: more than Nextp can list.
  MemChain m;
  Bytes stream;
  while (stream.size() < 30u * kStreamPerRecord) {
    Bytes e = {1, 9, 0, 0, 0};
    stream.insert(stream.end(), e.begin(), e.end());
  }
  m.Store(stream, 1);
  std::vector<int32_t> num(130, 0);
  std::string back(10, ' ');
  uint16_t nextp[kNextpEntries] = {};
  ChainFault f = ReadChain(m.Reader(), m.key, 1, num.data(), 130, back.data(), 10, nextp);
  EXPECT_EQ(f.number, kFaultSeq);
  EXPECT_EQ(nextp[kNextpEntries - 1], 0);
}

}  // namespace
}  // namespace store::sr

// Tests of the fresh data directory and of the data-directory check: what init creates, its
// refusal to touch a directory already in use, and the faults the check names in damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/options.h"

namespace store {
namespace {

std::string Describe(const DataCheckReport& r) {
  std::string s;
  for (const auto& f : r.faults) s += "  " + FormatFault(f) + "\n";
  return s.empty() ? "  (no faults)\n" : s;
}

class FreshDir : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("fresh_test.", root_).ok());
    dir_ = root_ + "/data/sub";
    lio::lioInit();
  }
  void TearDown() override {
    lio::lioInit();
    platform::RemoveDirectoryTree(root_);
  }

 public:
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  std::vector<uint8_t> Read(const char* name) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(platform::ReadSmallFile(Path(name), 1 << 20, b).ok()) << name;
    return b;
  }
  void Write(const char* name, const std::vector<uint8_t>& b) {
    ASSERT_TRUE(platform::WriteSmallFile(Path(name), b, false).ok());
  }
  // Stores one screen instance of one record, as the screen records do.
  int32_t StoreInstance(const char* key, uint8_t fill) {
    int d = lio::lioOpen(Path(kScreenDataName));
    int k = lio::lioOpen(Path(kScreenKeyName));
    EXPECT_GE(d, 0);
    EXPECT_GE(k, 0);
    int32_t n = lio::lioAvl(d);
    uint8_t rec[256];
    std::memset(rec, fill, sizeof rec);
    std::memcpy(rec, key, 11);
    rec[11] = '0';
    lio::PutLE16(rec + 12, 0);
    // A stream of no numbers and the one character fill, then the filler.
    const uint8_t stream[] = {0xFF, fill, 0xFF};
    std::memcpy(rec + 14, stream, sizeof stream);
    std::memset(rec + 14 + sizeof stream, 0xEE, 240 - sizeof stream);
    uint16_t crc = 0;
    for (int i = 0; i < 254; ++i) {
      crc ^= rec[i];
      for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    lio::PutLE16(rec + 254, crc);
    EXPECT_EQ(lio::lioWrite(d, n, rec), 0);
    EXPECT_EQ(lio::lioInsert(k, key, n), n);
    EXPECT_EQ(lio::lioClose(k), 0);
    EXPECT_EQ(lio::lioClose(d), 0);
    return n;
  }
  std::string root_, dir_;
};

TEST_F(FreshDir, InitCreatesFourSoundFilesAndTheOptions) {
  std::string error;
  ASSERT_TRUE(CreateFreshDataDir(dir_, &error)) << error;
  DataCheckReport r = CheckDataDir(dir_);
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.instances, 0);
  EXPECT_EQ(r.returns, 0);

  EXPECT_EQ(Read(kOptionsFileName), EncodeDefaultOptionsFile());
  EXPECT_EQ(Read(kOptionsFileName).size(), 271u);
  auto prep = Read(kPreparerFileName);
  EXPECT_GE(prep.size(), 128u + 20 * 192);
  EXPECT_EQ(lio::GetLE32(&prep[lio::fmt::kOffInUse]), 20);
  for (size_t i = 128; i < prep.size(); ++i) ASSERT_EQ(prep[i], 0);
  EXPECT_EQ(Read(kScreenDataName).size(), 1152u) << "empty screen data file";

  // The end keys bracket every real key.
  int s = lio::lioOpen(Path(kSearchFileName), true);
  ASSERT_GE(s, 0);
  char buf[lio::kKeyBufferSize];
  EXPECT_EQ(lio::lioSeek(s, "", buf), kEndKeyValue);
  EXPECT_STREQ(buf, kSearchFirstEndKey);
  EXPECT_EQ(lio::lioNext(s, buf), kEndKeyValue);
  EXPECT_STREQ(buf, kSearchLastEndKey);
  EXPECT_EQ(lio::lioSeek(s, "SMITH 00042", buf), kEndKeyValue);
  EXPECT_STREQ(buf, kSearchLastEndKey);
  lio::lioClose(s);
  s = lio::lioOpen(Path(kScreenKeyName), true);
  ASSERT_GE(s, 0);
  EXPECT_EQ(lio::lioSeek(s, "99999ZZZZZZ9999", buf), kEndKeyValue);
  EXPECT_STREQ(buf, kScreenEndKey);
  lio::lioClose(s);
}

TEST_F(FreshDir, InitRefusesADirectoryThatHoldsAnyOfItsFiles) {
  std::string error;
  ASSERT_TRUE(CreateFreshDataDir(dir_, &error)) << error;
  auto before = Read(kScreenKeyName);
  EXPECT_FALSE(CreateFreshDataDir(dir_, &error));
  EXPECT_NE(error.find("T91PT.SCH"), std::string::npos) << error;
  EXPECT_NE(error.find("TOPTN.DAT"), std::string::npos) << error;
  EXPECT_EQ(Read(kScreenKeyName), before);

  // One file alone is enough to refuse, and nothing else is created.
  const char* names[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName, kOptionsFileName};
  for (const char* only : names) {
    std::string other = root_ + "/one_" + only;
    ASSERT_TRUE(platform::MakeDirectories(other).ok());
    ASSERT_TRUE(platform::WriteSmallFile(other + "/" + only, std::vector<uint8_t>{'x'}, true).ok());
    EXPECT_FALSE(CreateFreshDataDir(other, &error)) << only;
    EXPECT_NE(error.find(only), std::string::npos) << error;
    for (const char* n : names) {
      if (n != only) {
        EXPECT_FALSE(platform::FileExists(other + "/" + n)) << n;
      }
    }
  }
}

TEST_F(FreshDir, CheckFollowsInstanceChainsAndNamesDamage) {
  struct Case {
    const char* name;
    std::function<void(FreshDir&)> damage;
    const char* fault;
  };
  const Case cases[] = {
      {"sound", [](FreshDir&) {}, nullptr},
      {"bad CRC",
       [](FreshDir& t) {
         auto b = t.Read(kScreenDataName);
         b[128 + 100] ^= 1;  // record 1
         t.Write(kScreenDataName, b);
       },
       "T91SC.DAT record 1: CRC does not match"},
      {"record in use outside every chain",
       [](FreshDir& t) {
         int d = lio::lioOpen(t.Path(kScreenDataName));
         EXPECT_EQ(lio::lioAvl(d), 3);
         uint8_t rec[256] = {};
         EXPECT_EQ(lio::lioWrite(d, 3, rec), 0);
         EXPECT_EQ(lio::lioClose(d), 0);
       },
       "T91SC.DAT record 3: record in use belongs to no instance"},
      {"left modified",
       [](FreshDir& t) {
         auto b = t.Read(kScreenKeyName);
         b[lio::fmt::kOffModified] = 1;
         t.Write(kScreenKeyName, b);
       },
       "T91SC.KEY: header carries the modified flag"},
      {"end key gone",
       [](FreshDir& t) {
         int k = lio::lioOpen(t.Path(kSearchFileName));
         EXPECT_EQ(lio::lioDelete(k, kSearchLastEndKey), kEndKeyValue);
         EXPECT_EQ(lio::lioClose(k), 0);
       },
       "T91PT.SCH: the end key starting with \"~\" is missing"},
      {"wrong record length",
       [](FreshDir& t) {
         auto b = t.Read(kPreparerFileName);
         lio::PutLE16(&b[lio::fmt::kOffRecordLength], 256);
         t.Write(kPreparerFileName, b);
       },
       "T91PR.DAT: record length 256, expected 192"},
      {"file missing",
       [](FreshDir& t) { platform::RemoveFile(t.Path(kScreenKeyName)); },
       "T91SC.KEY: cannot open"},
      // Keys that nothing in the program reads: the screens are lost to their return.
      {"screens without their return's taxpayer record",
       [](FreshDir& t) { t.StoreInstance("00043W010 B0000", 'c'); },
       "return 00043 has 1 stored screen but no taxpayer record"},
      {"an instance number other than 0000 (a damaged digit)",
       [](FreshDir& t) { t.StoreInstance("00042W010 C0020", 'c'); },
       "instance number 0020; every stored screen is instance 0000"},
      {"a selector letter on a screen kept once per return",
       [](FreshDir& t) { t.StoreInstance("000421040AA0000", 'c'); },
       "kept once per return and takes no selector letter"},
      {"a multi-instance screen without its letter",
       [](FreshDir& t) { t.StoreInstance("00042W010  0000", 'c'); },
       "selector letter must be A to Z"},
      {"the id of no screen",
       [](FreshDir& t) { t.StoreInstance("00042ZZZZZ 0000", 'c'); },
       "\"ZZZZZ\" is the id of no data-entry screen"},
      {"a return missing from the search file",
       [](FreshDir& t) {
         int k = lio::lioOpen(t.Path(kSearchFileName));
         EXPECT_EQ(lio::lioDelete(k, "a     00042"), 42);
         EXPECT_EQ(lio::lioClose(k), 0);
       },
       "return 00042 has no search key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RemoveDirectoryTree(dir_);
    std::string error;
    ASSERT_TRUE(CreateFreshDataDir(dir_, &error)) << error;
    ASSERT_EQ(StoreInstance("000420010  0000", 'a'), 1);
    ASSERT_EQ(StoreInstance("00042W010 A0000", 'b'), 2);
    int k = lio::lioOpen(Path(kSearchFileName));
    ASSERT_EQ(lio::lioInsert(k, "a     00042", 42), 42);
    ASSERT_EQ(lio::lioClose(k), 0);
    c.damage(*this);
    DataCheckReport r = CheckDataDir(dir_);
    if (!c.fault) {
      EXPECT_TRUE(r.ok()) << Describe(r);
      EXPECT_EQ(r.instances, 2);
      continue;
    }
    EXPECT_FALSE(r.ok());
    EXPECT_NE(Describe(r).find(c.fault), std::string::npos) << Describe(r);
  }
}

}  // namespace
}  // namespace store

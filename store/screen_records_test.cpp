// Tests of GetRec, PutRec, EraRec and the buffers over a real data directory: round trips,
// what is and is not stored, growth and shrinking of chains, buffers sharing an instance, the
// record-number ceiling, and the data-directory check after each.
#include <gtest/gtest.h>

#include "console/fields.h"
#include "platform/file.h"
#include "store/data_files.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;
using testing::Describe;
using testing::FillLetters;
using testing::SetText;
using testing::Text;

class Records : public testing::RecordsDir {};

TEST_F(Records, TheFourBuffersHaveTheirAreasAndUseRecPointsTheFieldsAtThem) {
  struct Case {
    ScreenBuf* buf;
    int slots, size;
    bool saved;
  } cases[] = {{&TaxpayerBuf(), 310, 513, false},
               {&ScreenBuffer(), 130, 769, true},
               {&SecondBuf(), 130, 769, true},
               {&ThirdBuf(), 130, 769, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.buf->numeric_slots, c.slots);
    EXPECT_EQ(c.buf->text_size, c.size);
    EXPECT_EQ(c.buf->numeric_saved != nullptr, c.saved);
    EXPECT_EQ(c.buf->text_saved != nullptr, c.saved);
    EXPECT_EQ(Text(*c.buf), std::string(static_cast<size_t>(c.size - 1), ' '));
    EXPECT_EQ(c.buf->text[c.size - 1], '\0');
    UseRec(*c.buf);
    EXPECT_EQ(&CurrentBuf(), c.buf);
    const console::FieldAreas& a = console::Fields().areas;
    EXPECT_EQ(a.numeric, c.buf->numeric);
    EXPECT_EQ(a.numeric_slots, c.slots);
    EXPECT_EQ(a.text, c.buf->text);
    EXPECT_EQ(a.text_size, c.size - 1);
  }
}

TEST_F(Records, GetRecOfAnInstanceNotOnFileClearsTheBufferAndBuildsTheKey) {
  ScreenBuf& b = ScreenBuffer();
  b.numeric[4] = 9;
  SetText(b, 0, "junk");
  b.changed = b.exists = true;
  b.Nextp[0] = 7;
  EXPECT_EQ(GetRec(b, "0010  ", 0), 0);
  EXPECT_STREQ(b.key, "000420010  0000");
  EXPECT_TRUE(b.read);
  EXPECT_FALSE(b.exists);
  EXPECT_FALSE(b.changed);
  EXPECT_EQ(b.numeric[4], 0);
  EXPECT_EQ(Text(b), std::string(768, ' '));
  EXPECT_EQ(b.Nextp[0], 0);

  char key[16];
  struct Case {
    int32_t ref;
    const char* id;
    int instance;
    const char* key;
  } keys[] = {{42, "0010", 0, "000420010  0000"}, {99999, "W010A ", 0, "99999W010A 0000"},
              {1, "SCHA", 3, "00001SCHA  0003"}, {7, "1040LONGER", 0, "000071040LO0000"}};
  for (const auto& k : keys) {
    FormatStorageKey(key, k.ref, k.id, k.instance);
    EXPECT_STREQ(key, k.key);
  }
}

TEST_F(Records, APutInstanceReadsBackIntoAnotherBuffer) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
  b.numeric[0] = 1;
  b.numeric[3] = 1500;
  b.numeric[129] = -1;
  SetText(b, 0, "AB   C");
  SetText(b, 700, "END");
  b.changed = true;
  EXPECT_TRUE(PutRec(b, false));
  EXPECT_TRUE(b.exists);
  EXPECT_EQ(b.Nextp[0], 1);
  EXPECT_EQ(KeyValue("00042W010A 0000"), 1);

  ScreenBuf& s = SecondBuf();
  ASSERT_EQ(GetRec(s, "W010A ", 0), 1);
  EXPECT_TRUE(s.exists);
  EXPECT_EQ(std::vector<int32_t>(s.numeric, s.numeric + 130), std::vector<int32_t>(b.numeric, b.numeric + 130));
  EXPECT_EQ(Text(s), Text(b));
  EXPECT_EQ(s.Nextp[0], 1);
  EXPECT_EQ(s.Nextp[1], 0);

  // Another return's instance of the same screen is another key.
  Nav().reference = 43;
  EXPECT_EQ(GetRec(ThirdBuf(), "W010A ", 0), 0);
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.instances, 1);
}

TEST_F(Records, OnlyAChangedOrForcedInstanceIsWrittenAndAnEmptyOneNotAtAll) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "SCHA  ", 0), 0);
  b.numeric[2] = 5;
  EXPECT_TRUE(PutRec(b, false));  // neither changed nor forced
  EXPECT_EQ(KeyValue("00042SCHA  0000"), 0);
  EXPECT_EQ(Stat(Files().ScDF).in_use, 0);

  ASSERT_EQ(GetRec(b, "SCHA  ", 0), 0);
  EXPECT_TRUE(PutRec(b, true));  // all empty: nothing stored
  EXPECT_EQ(KeyValue("00042SCHA  0000"), 0);
  EXPECT_EQ(Stat(Files().ScDF).in_use, 0);
  EXPECT_FALSE(Stat(Files().ScDF).modified);
}

TEST_F(Records, ClearingAStoredInstanceRemovesItsKeyAndReleasesItsRecords) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "SCHA  ", 0), 0);
  FillLetters(b, 600);  // three records
  ASSERT_TRUE(PutRec(b, true));
  EXPECT_EQ(Stat(Files().ScDF).in_use, 3);
  ASSERT_EQ(GetRec(b, "SCHA  ", 0), 1);
  std::memset(b.text, ' ', 768);
  b.changed = true;
  ASSERT_TRUE(PutRec(b, false));
  EXPECT_EQ(KeyValue("00042SCHA  0000"), 0);
  EXPECT_EQ(b.Nextp[0], 0);
  lio::LioInfo i = Stat(Files().ScDF);
  EXPECT_EQ(i.in_use, 0);
  EXPECT_EQ(i.free_count, 3);
  EXPECT_FALSE(i.modified);
  EXPECT_FALSE(Stat(Files().ScKF).modified);
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.instances, 0);
}

TEST_F(Records, ARewrittenInstanceGetsANewChainAndItsOldRecordsAreReleased) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "1040  ", 0), 0);
  // Another instance first, so that the records of this one are not simply 1, 2, 3.
  ScreenBuf& o = SecondBuf();
  ASSERT_EQ(GetRec(o, "SCHB  ", 0), 0);
  SetText(o, 0, "other");
  ASSERT_TRUE(PutRec(o, true));

  struct Step {
    int letters;  // stream = letters + 2 bytes
    int records;
  } steps[] = {{100, 1}, {600, 3}, {238, 1}, {239, 2}, {0, 0}, {400, 2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.letters);
    ASSERT_GE(GetRec(b, "1040  ", 0), 0);
    std::memset(b.text, ' ', 768);
    FillLetters(b, s.letters, 'a');
    uint16_t before[kNextpEntries];
    std::memcpy(before, b.Nextp, sizeof before);
    ASSERT_TRUE(PutRec(b, true));
    int n = 0;
    while (b.Nextp[n]) ++n;
    EXPECT_EQ(n, s.records);
    // None of the records it had: the old chain stayed intact until the new one was written.
    for (int i = 0; i < n; ++i) {
      for (int j = 0; before[j]; ++j) EXPECT_NE(b.Nextp[i], before[j]) << i;
    }
    if (s.records) {
      EXPECT_EQ(KeyValue("000421040  0000"), b.Nextp[0]);
    }
    EXPECT_EQ(Stat(Files().ScDF).in_use, 1 + s.records);
    ASSERT_EQ(GetRec(SecondBuf(), "1040  ", 0), s.records ? 1 : 0);
    EXPECT_EQ(Text(SecondBuf()), Text(b));
    DataCheckReport r = Check();
    EXPECT_TRUE(r.ok()) << Describe(r);
  }
}

TEST_F(Records, ASaveGroupCommitsItsSavesTogetherWithAFixedNumberOfSyncs) {
  ScreenBuf& b = ScreenBuffer();
  const char* ids[] = {"W010A ", "W010B ", "W010C ", "W010D ", "W010E ", "W010F ", "SCHA  ", "SCHB  "};
  for (const char* id : ids) {
    ASSERT_EQ(GetRec(b, id, 0), 0);
    FillLetters(b, 300, 'a');
    ASSERT_TRUE(PutRec(b, true));
  }
  const uint64_t before = platform::SyncCount();
  {
    SaveGroup group;
    for (const char* id : ids) {
      ASSERT_EQ(GetRec(b, id, 0), 1);
      FillLetters(b, 500, 'k');
      ASSERT_TRUE(PutRec(b, true));
      // Read back before the commit: the new chain, not the old one.
      ASSERT_EQ(GetRec(SecondBuf(), id, 0), 1);
      EXPECT_EQ(Text(SecondBuf()), Text(b)) << id;
    }
    ASSERT_EQ(GetRec(b, "W010A ", 0), 1);
    EraRec(b);
    ASSERT_EQ(GetRec(b, "SCHC  ", 0), 0);
    SetText(b, 0, "new");
    ASSERT_TRUE(PutRec(b, true));
    EXPECT_EQ(platform::SyncCount() - before, 2u) << "only the two modified flags before the commit";
  }
  // The flags of both files, the new chains, the data file's flush, the key file's flush.
  EXPECT_EQ(platform::SyncCount() - before, 5u);
  EXPECT_FALSE(Stat(Files().ScDF).modified);
  EXPECT_FALSE(Stat(Files().ScKF).modified);
  EXPECT_EQ(GetRec(b, "W010A ", 0), 0);
  ASSERT_EQ(GetRec(b, "SCHB  ", 0), 1);
  EXPECT_EQ(Text(b).substr(0, 3), "klm");
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.instances, 8);
}

TEST_F(Records, ClosingTheFilesInsideASaveGroupCommitsItFirst) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
  FillLetters(b, 300, 'a');
  ASSERT_TRUE(PutRec(b, true));
  SaveGroup group;
  ASSERT_EQ(GetRec(b, "W010A ", 0), 1);
  FillLetters(b, 20, 'x');
  ASSERT_TRUE(PutRec(b, true));
  // As the program's end does while a calculation waits in a message box.
  Files().lock = -1;
  CloseFiles(true);
  DataCheckReport r = CheckDataDir(dir_);
  std::erase_if(r.faults, [](const DataFault& f) { return f.of_returns; });  // the files' own soundness
  EXPECT_TRUE(r.ok()) << Describe(r);
  Open();
  ASSERT_EQ(GetRec(b, "W010A ", 0), 1);
  EXPECT_EQ(Text(b).substr(0, 3), "xyz");
}

TEST_F(Records, ADamagedInstanceMetInsideASaveGroupLeavesItsCompletedSavesCommitted) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
  FillLetters(b, 300, 'a');
  ASSERT_TRUE(PutRec(b, true));  // records 1, 2
  ASSERT_EQ(GetRec(b, "W010B ", 0), 0);
  FillLetters(b, 10, 'a');
  ASSERT_TRUE(PutRec(b, true));  // record 3
  Damage(3, [](uint8_t* r) { r[100] ^= 1; }, false);
  EXPECT_EXIT(
      {
        SaveGroup group;
        GetRec(b, "W010A ", 0);
        FillLetters(b, 20, 'x');
        PutRec(b, true);
        GetRec(b, "W010B ", 0);
      },
      ::testing::ExitedWithCode(1), "File I/O error 1012: G: CRC err, rec 3");
  // The child's files as it left them: this process's open slots are dropped unflushed.
  lio::lioInit();
  for (int* h : {&Files().TpSF, &Files().ScDF, &Files().ScKF, &Files().PrF}) *h = -1;
  Open();  // refuses a file left with the modified flag
  ASSERT_EQ(GetRec(b, "W010A ", 0), 1);
  EXPECT_EQ(Text(b).substr(0, 3), "xyz");
  EXPECT_FALSE(Stat(Files().ScDF).modified);
  EXPECT_EQ(Stat(Files().ScDF).in_use, 3) << "the replaced chain released";
}

TEST_F(Records, EraRecRemovesTheInstanceAndClearsTheBuffer) {
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010B ", 0), 0);
  FillLetters(b, 500);
  b.numeric[100] = 77;
  ASSERT_TRUE(PutRec(b, true));
  ASSERT_EQ(GetRec(b, "W010B ", 0), 1);
  EraRec(b);
  EXPECT_FALSE(b.exists);
  EXPECT_EQ(b.numeric[100], 0);
  EXPECT_EQ(Text(b), std::string(768, ' '));
  EXPECT_EQ(b.Nextp[0], 0);
  EXPECT_STREQ(b.key, "00042W010B 0000");
  EXPECT_EQ(KeyValue("00042W010B 0000"), 0);
  EXPECT_EQ(Stat(Files().ScDF).in_use, 0);
  EraRec(b);  // not on file: nothing to do
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
}

TEST_F(Records, RegressionTwoBuffersOnOneInstanceNeverWriteRecordsNoLongerTheirs) {
  // The screen buffer holds an instance while another buffer grows it and then erases it; a
  // save from a stale list of records would overwrite or free records of the free list.
  ScreenBuf& a = ScreenBuffer();
  ScreenBuf& c = SecondBuf();
  ASSERT_EQ(GetRec(a, "W010A ", 0), 0);
  FillLetters(a, 300);  // two records
  ASSERT_TRUE(PutRec(a, true));
  ASSERT_EQ(GetRec(c, "W010A ", 0), 1);
  FillLetters(c, 100);
  std::memset(c.text + 100, ' ', 668);
  ASSERT_TRUE(PutRec(c, true));  // one record: the second is freed
  EXPECT_EQ(a.Nextp[1], 0) << "the screen buffer learnt the shorter chain";
  FillLetters(a, 700);
  ASSERT_TRUE(PutRec(a, true));  // three records again
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);

  ASSERT_EQ(GetRec(c, "W010A ", 0), 1);
  EraRec(c);
  EXPECT_EQ(a.Nextp[0], 0);
  ASSERT_TRUE(PutRec(a, true));  // stored again as a new instance
  r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.instances, 1);
  EXPECT_EQ(Stat(Files().ScDF).in_use, 3);
}

TEST_F(Records, TheTaxpayerRecordAndItsSearchKeyPassTheCheckAndAMismatchIsNamed) {
  ScreenBuf& t = TaxpayerBuf();
  ASSERT_EQ(GetRec(t, "0010  ", 0), 0);
  SetText(t, 0, "SMITH ");
  t.numeric[309] = 12345;
  ASSERT_TRUE(PutRec(t, true));
  ASSERT_EQ(lio::lioInsert(Files().TpSF, "SMITH 00042", 42), 42);
  ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << Describe(r);
  EXPECT_EQ(r.returns, 1);

  struct Case {
    const char* key;
    int32_t value;
    const char* fault;
  } cases[] = {
      {"JONES 00042", 42, "T91PT.SCH: search key \"JONES 00042\": the taxpayer record of return 00042 holds the search key \"SMITH \""},
      {"SMITH 00043", 43, "T91PT.SCH: search key \"SMITH 00043\": return 00043 has no taxpayer record"},
      {"SMYTH 00042", 41, "T91PT.SCH: search key \"SMYTH 00042\": value 41 is not its reference number"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(lio::lioInsert(Files().TpSF, c.key, c.value), c.value);
    ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
    r = Check();
    EXPECT_NE(Describe(r).find(c.fault), std::string::npos) << Describe(r);
    ASSERT_EQ(lio::lioDelete(Files().TpSF, c.key), c.value);
    ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
  }
}

TEST_F(Records, TheCheckNamesDamageToTheStreamAndTheFiller) {
  struct Case {
    const char* name;
    void (*damage)(uint8_t* rec);
    const char* fault;
  } cases[] = {
      {"filler", [](uint8_t* rec) { rec[200] = 0x00; }, "T91SC.DAT record 1: bytes after the data stream are not the filler 0xEE"},
      {"slot", [](uint8_t* rec) { rec[sr::kOffStream] = 131; }, "T91SC.DAT record 1: stored slot index beyond the screen's numeric slots"},
      {"links on", [](uint8_t* rec) { lio::PutLE16(rec + sr::kOffNext, 1); }, "T91SC.DAT record 1: the data stream ends but the record links to another"},
      {"no end", [](uint8_t* rec) { std::memset(rec + 20, 'x', 234); }, "T91SC.DAT record 1: the data stream goes on past the last record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    ScreenBuf& b = ScreenBuffer();
    ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
    b.numeric[2] = 1;
    SetText(b, 0, "text");
    ASSERT_TRUE(PutRec(b, true));
    Damage(1, c.damage);
    DataCheckReport r = Check();
    EXPECT_NE(Describe(r).find(c.fault), std::string::npos) << Describe(r);
  }
}

TEST_F(Records, AFullDataFileRefusesTheSaveWithAMessageAndChangesNothing) {
  // Bring the data file to 32765 records in use, two short of its ceiling.
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
  FillLetters(b, 100);
  ASSERT_TRUE(PutRec(b, true));  // record 1
  for (int32_t n = 2; n <= 32765; ++n) ASSERT_EQ(lio::lioAvl(Files().ScDF), n);
  ASSERT_EQ(lio::lioFlush(Files().ScDF), 0);
  ASSERT_EQ(lio::lioSpare(Files().ScDF), 2);

  Bytes data = Read(kScreenDataName), keys = Read(kScreenKeyName);
  // Growing the stored instance from one record to four needs three new ones: refused.
  ASSERT_EQ(GetRec(b, "W010A ", 0), 1);
  FillLetters(b, 900);
  b.changed = true;
  std::vector<std::string> seen;
  term_.on_read = [&seen](const platform::HeadlessTerminal& t) { seen = t.Lines(); };
  EXPECT_FALSE(PutRec(b, false));
  bool shown = false;
  for (const auto& line : seen) shown = shown || line.find("DATA FILE FULL, INSTANCE NOT SAVED") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_TRUE(b.changed) << "still to be saved";
  EXPECT_EQ(b.Nextp[0], 1);
  EXPECT_EQ(b.Nextp[1], 0);
  // A new instance of three records: refused too.
  ScreenBuf& n = SecondBuf();
  ASSERT_EQ(GetRec(n, "W010B ", 0), 0);
  FillLetters(n, 600);
  EXPECT_FALSE(PutRec(n, true));
  EXPECT_EQ(n.Nextp[0], 0);
  Close();
  EXPECT_EQ(Read(kScreenDataName), data);
  EXPECT_EQ(Read(kScreenKeyName), keys);
  Open();
  // Growing to three records takes the last two numbers, 32766 and 32767.
  std::memset(b.text, ' ', 768);
  FillLetters(b, 700);
  EXPECT_TRUE(PutRec(b, true));
  EXPECT_EQ(b.Nextp[1], 32766);
  EXPECT_EQ(b.Nextp[2], 32767);
  EXPECT_EQ(lio::lioSpare(Files().ScDF), 0);
  ASSERT_EQ(GetRec(ThirdBuf(), "W010A ", 0), 1);
  EXPECT_EQ(Text(ThirdBuf()), Text(b));
  // A rewrite that needs no new record still works at the ceiling.
  std::memset(b.text, ' ', 768);
  FillLetters(b, 650, 'a');
  EXPECT_TRUE(PutRec(b, true));
  ASSERT_EQ(GetRec(ThirdBuf(), "W010A ", 0), 1);
  EXPECT_EQ(Text(ThirdBuf()), Text(b));
}

}  // namespace
}  // namespace store

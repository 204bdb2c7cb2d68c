// Every fatal end of the screen and preparer records, reached through a damaged file, a file
// opened read-only, an injected failure of a sync, or a buffer used out of turn: the program
// ends with status 1 and the numbered message on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/file_fault.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;
using testing::FillLetters;
using testing::Literal;
using testing::SetText;

class Fatal : public testing::RecordsDir {
 public:
  Fatal() : ffs_(platform::RealFileSystem()) { fs_ = &ffs_; }

  // Stores (or rewrites) an instance of the screen buffer with that many letters (stream = letters + 2).
  void Store(const char* id, int letters) {
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, id, 0);
    std::memset(b.text, ' ', 768);
    FillLetters(b, letters);
    ASSERT_TRUE(PutRec(b, true));
  }
  void Reopen(bool key_ro, bool data_ro, bool prep_ro = false) {
    Close();
    Open(key_ro, data_ro, prep_ro);
  }
  // The syncs one run of op makes.
  uint64_t Syncs(const std::function<void()>& op) {
    ffs_.Arm({platform::FaultOp::kSync, UINT64_MAX, platform::FaultKind::kFail});
    op();
    uint64_t n = ffs_.count(platform::FaultOp::kSync);
    ffs_.Disarm();
    return n;
  }
  void FailSync(uint64_t nth) { ffs_.Arm({platform::FaultOp::kSync, nth, platform::FaultKind::kFail, true}); }
  void FailWrites() { ffs_.Arm({platform::FaultOp::kWrite, 1, platform::FaultKind::kFail, true}); }

  platform::FaultFileSystem ffs_;
};

struct Case {
  const char* name;
  std::function<void(Fatal&)> setup;  // in the test
  std::function<void(Fatal&)> act;    // in the dying child
  std::string message;                // a regular expression
};

void Get(const char* id) { GetRec(ScreenBuffer(), id, 0); }
void SetLink(uint8_t* rec, uint16_t next) { lio::PutLE16(rec + sr::kOffNext, next); }

TEST_F(Fatal, EveryCheckEndsTheProgramWithItsNumberedMessage) {
  const std::string io = "File I/O error ";
  const Case cases[] = {
      {"search fails",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Close();
         Bytes b = t.Read(kScreenKeyName);
         int32_t root = lio::GetLE32(&b[lio::fmt::kOffRoot]);
         b[static_cast<size_t>(lio::fmt::RecordOffset(root, lio::fmt::NodeRecordLength(15)))] = 25;
         t.Write(kScreenKeyName, b);
         t.Open();
       },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1010: G: lioSearch() err ") + "-[0-9]+"},
      {"key points beyond the file",
       [](Fatal&) {
         ASSERT_EQ(lio::lioInsert(Files().ScKF, "00042W010A 0000", 30000), 30000);
         ASSERT_EQ(lio::lioFlush(Files().ScKF), 0);
       },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1011: G: lioRead() err ") + "-[0-9]+"},
      {"first CRC",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Damage(1, [](uint8_t* r) { r[100] ^= 1; }, false);
       },
       [](Fatal& t) {
         // The explanation is on the screen while the message waits for ESC.
         t.term_.on_read = [](const platform::HeadlessTerminal& term) {
           for (const auto& l : term.Lines()) std::fprintf(stderr, "%s\n", l.c_str());
         };
         Get("W010A ");
       },
       Literal("In order to prevent incorrect results, data is thoroughly verified with") + ".*" +
           Literal("that any new returns be entered on a fresh installation of the program.") + ".*" +
           Literal(io + "1012: G: CRC err, rec 1")},
      {"first sequence", [](Fatal& t) { t.Store("W010A ", 10); t.Damage(1, [](uint8_t* r) { r[11] = '1'; }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1013: G: sub-rec seq err")},
      {"first key", [](Fatal& t) { t.Store("W010A ", 10); t.Damage(1, [](uint8_t* r) { r[4] = '9'; }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1014: Key error in GetRec()")},
      {"slot beyond the buffer",
       [](Fatal&) {
         ScreenBuf& t = TaxpayerBuf();
         ASSERT_EQ(GetRec(t, "W010A ", 0), 0);
         t.numeric[200] = 5;
         ASSERT_TRUE(PutRec(t, true));
       },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1015: G: Num SS too large")},
      {"text beyond the buffer",
       [](Fatal&) {
         ScreenBuf& b = ScreenBuffer();
         ASSERT_EQ(GetRec(b, "W010A ", 0), 0);
         SetText(b, 600, "far");
         ASSERT_TRUE(PutRec(b, true));
       },
       [](Fatal&) { GetRec(TaxpayerBuf(), "W010A ", 0); }, Literal(io + "1016: Str SS too large")},
      {"last links on", [](Fatal& t) { t.Store("W010A ", 10); t.Damage(1, [](uint8_t* r) { SetLink(r, 2); }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1017: G: Final SrNext!=0")},
      {"link cut", [](Fatal& t) { t.Store("W010A ", 300); t.Damage(1, [](uint8_t* r) { SetLink(r, 0); }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1020: U: Insuff sub-rec")},
      {"link beyond the file", [](Fatal& t) { t.Store("W010A ", 300); t.Damage(1, [](uint8_t* r) { SetLink(r, 30000); }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1021: U: lioRead() err ") + "-[0-9]+"},
      {"second CRC", [](Fatal& t) { t.Store("W010A ", 300); t.Damage(2, [](uint8_t* r) { r[30] ^= 4; }, false); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1022: U: CRC err, rec 2")},
      {"second sequence", [](Fatal& t) { t.Store("W010A ", 300); t.Damage(2, [](uint8_t* r) { r[11] = '5'; }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1023: U: Sub-rec seq err")},
      {"second key", [](Fatal& t) { t.Store("W010A ", 300); t.Damage(2, [](uint8_t* r) { r[0] = '1'; }); },
       [](Fatal&) { Get("W010A "); }, Literal(io + "1024: U: Unequal key")},
      {"PutRec before GetRec", [](Fatal&) {}, [](Fatal&) { PutRec(ThirdBuf(), true); },
       Literal(io + "1030: P: GetRec() not called before PutRec()")},
      {"too many slots", [](Fatal&) {},
       [](Fatal&) {
         static int32_t numeric[1001];
         static char text[10] = "         ";
         ScreenBuf b;
         b.numeric = numeric;
         b.numeric_slots = 1001;
         b.text = text;
         b.text_size = 10;
         b.read = true;
         PutRec(b, true);
       },
       Literal(io + "1031: P: Num rec too large")},
      {"insert of a one-record instance", [](Fatal& t) { t.Reopen(true, false); }, [](Fatal& t) { t.Store("W010A ", 10); },
       Literal(io + "1032: P: lioInsert() error -14")},
      {"insert of a longer instance", [](Fatal& t) { t.Reopen(true, false); }, [](Fatal& t) { t.Store("W010A ", 500); },
       Literal(io + "1040: A: lioInsert() err -14")},
      {"write of the last record",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.FailWrites();
       },
       [](Fatal& t) { t.Store("W010A ", 20); }, Literal(io + "1033: P: lioWrite() err ") + "-[0-9]+"},
      {"write of a full record",
       [](Fatal& t) {
         // The new chain comes from the free list, so the first write is the record's.
         t.Store("W010A ", 300);
         t.Store("W010B ", 300);
         Get("W010B ");
         EraRec(ScreenBuffer());
         t.FailWrites();
       },
       [](Fatal&) {
         ScreenBuf& b = ScreenBuffer();
         GetRec(b, "W010A ", 0);
         PutRec(b, true);
       },
       Literal(io + "1041: A: lioWrite() err ") + "-[0-9]+"},
      {"reserving a record", [](Fatal& t) { t.Reopen(false, true); }, [](Fatal& t) { t.Store("W010A ", 10); },
       Literal(io + "1050: lioAvl err -14 in AvlRec()")},
      {"delete of an emptied instance",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Reopen(true, false);
       },
       [](Fatal&) {
         ScreenBuf& b = ScreenBuffer();
         GetRec(b, "W010A ", 0);
         std::memset(b.text, ' ', 768);
         PutRec(b, true);
       },
       Literal(io + "1034: P: lioDelete() error -14")},
      {"release of a surplus record", [](Fatal& t) { t.Store("W010A ", 300); },
       [](Fatal&) {
         ScreenBuf& b = ScreenBuffer();
         GetRec(b, "W010A ", 0);
         b.Nextp[1] = 999;
         std::memset(b.text + 10, ' ', 758);
         PutRec(b, true);
       },
       Literal(io + "1035: P: lioFree() err ") + "-[0-9]+"},
      {"flush of the key file",
       [](Fatal& t) {
         uint64_t n = t.Syncs([&t] { t.Store("W010A ", 10); });
         t.FailSync(n);
       },
       [](Fatal& t) { t.Store("W010B ", 10); }, Literal(io + "1036: P: lioFlush(ScKF) err ") + "-[0-9]+"},
      {"flush of the data file",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         // A rewrite's last sync is the key file's flush; the one before it the data file's.
         uint64_t n = t.Syncs([&t] { t.Store("W010A ", 11); });
         t.FailSync(n - 1);
       },
       [](Fatal& t) { t.Store("W010A ", 12); }, Literal(io + "1037: P: lioFlush(ScDF) err ") + "-[0-9]+"},
      {"EraRec before GetRec", [](Fatal&) {}, [](Fatal&) { EraRec(ThirdBuf()); },
       Literal(io + "1051: GetRec() not called before EraRec()")},
      {"erase with the key file read-only",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Reopen(true, false);
       },
       [](Fatal&) {
         Get("W010A ");
         EraRec(ScreenBuffer());
       },
       Literal(io + "1052: lioDelete() error -14 in EraRec()")},
      {"key of another chain", [](Fatal& t) { t.Store("W010A ", 10); },
       [](Fatal&) {
         Get("W010A ");
         ScreenBuffer().Nextp[0] = 5;
         EraRec(ScreenBuffer());
       },
       Literal(io + "1053: Sr.SrNext!=Nextp[0] in EraRec()")},
      {"erase: flush of the key file",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Store("W010B ", 10);
         uint64_t n = t.Syncs([] {
           Get("W010A ");
           EraRec(ScreenBuffer());
         });
         t.FailSync(n);
       },
       [](Fatal&) {
         Get("W010B ");
         EraRec(ScreenBuffer());
       },
       Literal(io + "1054: lioFlush(ScKF) error ") + "-[0-9]+" + Literal(" in EraRec()")},
      {"erase: release of a record", [](Fatal& t) { t.Store("W010A ", 300); },
       [](Fatal&) {
         Get("W010A ");
         ScreenBuffer().Nextp[1] = 999;
         EraRec(ScreenBuffer());
       },
       Literal(io + "1055: lioFree() error ") + "-[0-9]+" + Literal(" in EraRec()")},
      {"erase: flush of the data file",
       [](Fatal& t) {
         t.Store("W010A ", 10);
         t.Store("W010B ", 10);
         // The syncs of the changes an erase makes before its first flush, counted on the
         // other instance; the next sync is the data file's flush.
         Get("W010A ");
         uint64_t n = t.Syncs([] {
           ASSERT_EQ(lio::lioDelete(Files().ScKF, "00042W010A 0000"), 1);
           ASSERT_EQ(lio::lioFree(Files().ScDF, 1), 0);
         });
         ASSERT_EQ(lio::lioFlush(Files().ScDF), 0);
         ASSERT_EQ(lio::lioFlush(Files().ScKF), 0);
         t.FailSync(n + 1);
       },
       [](Fatal&) {
         Get("W010B ");
         EraRec(ScreenBuffer());
       },
       Literal(io + "1056: lioFlush(ScDF) error ") + "-[0-9]+" + Literal(" in EraRec()")},
      {"preparer read",
       [](Fatal&) {
         ASSERT_EQ(lio::lioClose(Files().PrF), 0);
         Files().PrF = lio::kSlots - 1;
       }, [](Fatal&) { GetPrp(3); },
       Literal(io + "1060: Error -14 in GetPrp()")},
      {"preparer write", [](Fatal& t) { t.Reopen(false, false, true); },
       [](Fatal&) {
         GetPrp(3);
         PutPrp();
       },
       Literal(io + "1061: lioWrite() error -14 in PutPrp()")},
      {"preparer flush",
       [](Fatal& t) {
         uint64_t n = t.Syncs([] {
           GetPrp(3);
           PutPrp();
         });
         t.FailSync(n);
       },
       [](Fatal&) {
         GetPrp(4);
         PutPrp();
       },
       Literal(io + "1062: lioFlush() error ") + "-[0-9]+" + Literal(" in PutPrp()")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ffs_.Disarm();
    Fresh();
    c.setup(*this);
    EXPECT_EXIT(c.act(*this), ::testing::ExitedWithCode(1), c.message);
    if (Files().PrF == lio::kSlots - 1) Files().PrF = -1;  // the slot that was never open
  }
  ffs_.Disarm();
}

}  // namespace
}  // namespace store

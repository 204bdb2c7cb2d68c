// Copying a return: every instance and the search key arrive byte for byte under the new
// number and the original stays as it was; the refusals write nothing; and a copy killed at
// any write leaves either no trace of the copy or all of it, in a directory that passes the
// check.
#include "store/copy_return.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "store/screen_records_crash_testing.h"
#include "store/screen_records_testing.h"
#include "store/data_files.h"
#include "store/taxpayer.h"

namespace store {
namespace {

using testing::Bytes;
using testing::SetText;

constexpr int32_t kSource = 42;
constexpr int32_t kCopy = 43;

// Every stored instance of a return: the screen id and instance number, then its areas.
using ReturnImage = std::map<std::string, std::string>;

class CopyFixture : public testing::RecordsDir {
 public:
  void SetUp() override {
    RecordsDir::SetUp();
    StoreSource();
  }

  // Return 42: a joint return calculated once and changed since, two W-2s (the second one
  // long enough for a chain of two records), totals, and its remark list.
  void StoreSource() {
    Nav().reference = kSource;
    ScreenBuf& t = TaxpayerBuf();
    GetRec(t, sr::kTaxpayerScreenId, 0);
    SetText(t, tp::kSearchKey, "SMITH ");
    SetText(t, tp::kFilingStatus, "2");
    SetText(t, tp::kName, "JOHN AND MARY SMITH");
    t.text[tp::kCalcStatus] = 'C';
    t.text[tp::kCalculatedOnce] = '1';
    t.numeric[tp::kSummarySlot + 5] = 123456;
    t.numeric[300] = -7;
    ASSERT_TRUE(PutRec(t, true));
    PutSrch("SMITH ");
    StoreScreen("W010 A", "ACME TOOLS", 4125075);
    StoreScreen("W010 B", std::string(400, 'B'), 1800000);
    StoreScreen("W012  ", "TOTALS", 5925075);
    ScreenBuf& calc = ScreenBuffer();
    GetRec(calc, "CALC  ", 0);
    calc.numeric[0] = 12;
    calc.numeric[1] = 3;
    ASSERT_TRUE(PutRec(calc, true));
  }
  void StoreScreen(const char* id, const std::string& text, int32_t amount) {
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, id, 0);
    SetText(b, 40, text);
    b.numeric[12] = amount;
    ASSERT_TRUE(PutRec(b, true));
  }

  std::vector<std::string> KeysOf(int32_t ref) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%05d", static_cast<int>(ref));
    std::vector<std::string> out;
    char found[lio::kKeyBufferSize] = {};
    int32_t r = lio::lioSeek(Files().ScKF, prefix, found);
    while (r > 0 && std::strncmp(found, prefix, 5) == 0 && (out.empty() || out.back() != found)) {
      out.emplace_back(found);
      r = lio::lioNext(Files().ScKF, found);
    }
    return out;
  }
  ReturnImage Image(int32_t ref) {
    ReturnImage out;
    const int32_t saved = Nav().reference;
    Nav().reference = ref;
    for (const std::string& k : KeysOf(ref)) {
      const std::string id = k.substr(5, 6);
      ScreenBuf& b = id == sr::kTaxpayerScreenId ? TaxpayerBuf() : ScreenBuffer();
      EXPECT_EQ(GetRec(b, id.c_str(), std::atoi(k.c_str() + 11)), 1) << k;
      out[k.substr(5)] = std::string(reinterpret_cast<const char*>(b.numeric), sizeof(int32_t) * static_cast<size_t>(b.numeric_slots)) +
                         std::string(b.text, static_cast<size_t>(b.text_size));
    }
    Nav().reference = saved;
    return out;
  }
  bool HasSearchKey(const std::string& key) { return lio::lioSearch(Files().TpSF, key) > 0; }
  DataCheckReport WholeCheck() {
    Close();
    DataCheckReport r = CheckDataDir(dir_);
    Open();
    return r;
  }
};

TEST_F(CopyFixture, CopiesEveryInstanceAndTheSearchKeyByteForByte) {
  const ReturnImage before = Image(kSource);
  ASSERT_EQ(before.size(), 5u);
  Nav().reference = 7;  // whatever return the program has selected stays selected
  std::string why;
  ASSERT_EQ(CopyReturn(kSource, kCopy, &why), CopyOutcome::kCopied) << why;
  EXPECT_EQ(Nav().reference, 7);
  EXPECT_EQ(Image(kCopy), before);
  EXPECT_EQ(Image(kSource), before);
  EXPECT_TRUE(HasSearchKey("SMITH 00043"));
  EXPECT_TRUE(HasSearchKey("SMITH 00042"));
  EXPECT_TRUE(ReturnInUse(kCopy));
  // The copy is a return of its own: the calculation status "C" came along, and a change to
  // the copy leaves the original alone.
  Nav().reference = kCopy;
  ASSERT_EQ(GetTp(), 1);
  EXPECT_EQ(TaxpayerBuf().text[tp::kCalcStatus], 'C');
  SetText(TaxpayerBuf(), tp::kFilingStatus, "3");
  ASSERT_TRUE(PutTp());
  EXPECT_EQ(Image(kSource), before);
  DataCheckReport r = WholeCheck();
  EXPECT_TRUE(r.ok()) << testing::Describe(r);
  EXPECT_EQ(r.returns, 2);
}

TEST_F(CopyFixture, ACalculatedOriginalGivesACalculatedCopy) {
  ScreenBuf& t = TaxpayerBuf();
  GetRec(t, sr::kTaxpayerScreenId, 0);
  t.text[tp::kCalcStatus] = ' ';
  ASSERT_TRUE(PutRec(t, true));
  ASSERT_EQ(CopyReturn(kSource, kCopy, nullptr), CopyOutcome::kCopied);
  Nav().reference = kCopy;
  ASSERT_EQ(GetTp(), 1);
  EXPECT_EQ(TaxpayerBuf().text[tp::kCalcStatus], ' ');
  EXPECT_EQ(TaxpayerName().substr(0, 19), "JOHN AND MARY SMITH");
}

TEST_F(CopyFixture, RefusalsWriteNothing) {
  // Return 50 holds only a stray screen, return 60 only a search key: both numbers are taken.
  Nav().reference = 50;
  StoreScreen("W010 A", "LEFT OVER", 1);
  ASSERT_GT(lio::lioInsert(Files().TpSF, "JONES 00060", 60), 0);
  ASSERT_EQ(lio::lioFlush(Files().TpSF), 0);
  struct Case {
    int32_t from, to;
    int32_t ceiling;  // the data file's ceiling for the case, 0 for the usual one
    CopyOutcome outcome;
    const char* message;
  };
  const Case cases[] = {
      {kSource, 0, 0, CopyOutcome::kOutOfRange, "reference number 0 is not 1 thru 99999"},
      {kSource, 100000, 0, CopyOutcome::kOutOfRange, "reference number 100000 is not 1 thru 99999"},
      {99, kCopy, 0, CopyOutcome::kNotOnFile, "return 99 is not on file"},
      {50, kCopy, 0, CopyOutcome::kNotOnFile, "return 50 is not on file"},
      {kSource, kSource, 0, CopyOutcome::kInUse, "reference number 42 is already in use"},
      {kSource, 50, 0, CopyOutcome::kInUse, "reference number 50 is already in use"},
      {kSource, 60, 0, CopyOutcome::kInUse, "reference number 60 is already in use"},
      // The copy needs six records (the long W-2 takes two); five more fit under the ceiling.
      {kSource, kCopy, -5, CopyOutcome::kNoRoom, "has room for 5 more records; the copy needs 6"},
  };
  const Bytes keys_before = Read(kScreenKeyName), search_before = Read(kSearchFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const lio::LioInfo data = Stat(Files().ScDF);
    if (c.ceiling < 0) {
      ASSERT_EQ(lio::lioSpare(Files().ScDF) >= 6, true);
      ASSERT_EQ(lio::lioLimit(Files().ScDF, data.in_use - c.ceiling), 0);
      ASSERT_EQ(lio::lioSpare(Files().ScDF), -c.ceiling);
    }
    std::string why;
    EXPECT_EQ(CopyReturn(c.from, c.to, &why), c.outcome);
    EXPECT_NE(why.find(c.message), std::string::npos) << why;
    ASSERT_EQ(lio::lioLimit(Files().ScDF, kScreenDataMaxRecord), 0);
    EXPECT_EQ(Stat(Files().ScDF).in_use, data.in_use);
    Close();
    EXPECT_EQ(Read(kScreenKeyName), keys_before);
    EXPECT_EQ(Read(kSearchFileName), search_before);
    Open();
  }
}

// The copy in a child process under a fault plan (a write or sync that crashes, keeping,
// dropping or tearing what was not synced), at its first write or sync, its second, ...
// until it runs to its end. Under the log every state opens after the log is brought in;
// without it a file may be refused (the repair's case). Every state that opens holds no part
// of the copy or all of it, and passes the check.
class CopyCrash : public CopyFixture {
 public:
  [[noreturn]] void RunChild(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed) {
    static testing::CrashChild child;
    testing::g_crash_child = &child;
    child.dir = dir_;
    child.mode = mode;
    child.seed = seed;
    for (const char* name : testing::kCrashFiles) child.mem.SetFile(Path(name), base_[name]);
    child.faults = std::make_unique<platform::FaultFileSystem>(&child.mem);
    lio::lioInit(child.faults.get());
    Open();
    if (logged_ && AttachDataLog(dir_) != 0) {
      std::fprintf(stderr, "the log cannot be attached\n");
      std::_Exit(3);
    }
    ResetScreenRecords();
    console::SetShutdownHook(testing::DumpCrashChild);
    child.faults->Arm(plan);
    CopyReturn(kSource, kCopy, nullptr);
    std::fprintf(stderr, "%s\n", child.faults->fired() ? "fired" : "unfired");
    testing::DumpCrashChild(0);
    std::_Exit(0);
  }
  bool AnyRefused() {
    lio::lioInit();
    bool refused = false;
    for (const char* name : testing::kCrashFiles) {
      int slot = lio::lioOpen(Path(name));
      refused |= slot == lio::kErrModified;
      if (slot >= 0) lio::lioClose(slot);
    }
    lio::lioInit();
    return refused;
  }
  // One run under the plan; false once the plan no longer fires.
  bool Try(const platform::FaultPlan& plan, platform::CrashMode mode, uint32_t seed) {
    for (const char* name : testing::kCrashFiles) {
      platform::RemoveFile(Path(name));
      EXPECT_TRUE(platform::WriteSmallFile(Path(name), base_[name], true).ok());
    }
    platform::RemoveFile(Path(kLogFileName));
    std::string err;
    EXPECT_EXIT(RunChild(plan, mode, seed), [](int) { return true; },
                ::testing::Matcher<const std::string&>(new testing::KeepOutput(&err)));
    EXPECT_EQ(err.find("the log cannot be attached"), std::string::npos);
    lio::lioInit();
    std::string note;
    bool damaged = false;
    EXPECT_EQ(RecoverDataDir(dir_, &note, &damaged), 0) << note;
    EXPECT_FALSE(damaged) << note;
    const bool refused = AnyRefused();
    EXPECT_FALSE(logged_ && refused) << "a file is refused after the log was brought in\n" << err;
    if (!refused) {
      Open();
      ResetScreenRecords();
      const ReturnImage copy = Image(kCopy);
      const bool listed = HasSearchKey("SMITH 00043");
      if (copy.empty()) {
        EXPECT_FALSE(listed);
        ++without_;
      } else {
        EXPECT_EQ(copy, source_);
        EXPECT_TRUE(listed);
        ++with_;
      }
      EXPECT_EQ(Image(kSource), source_);
      DataCheckReport r = WholeCheck();
      EXPECT_TRUE(r.ok()) << testing::Describe(r);
      Close();
    }
    return err.find("unfired") == std::string::npos;
  }
  void KillEverywhere(bool logged) {
    logged_ = logged;
    source_ = Image(kSource);
    Close();
    for (const char* name : testing::kCrashFiles) base_[name] = Read(name);
    using platform::CrashMode;
    using platform::FaultKind;
    using platform::FaultOp;
    std::vector<testing::CrashPlan> plans;
    for (CrashMode mode : {CrashMode::kKeepAll, CrashMode::kDropAll, CrashMode::kTear}) {
      for (FaultOp op : {FaultOp::kWrite, FaultOp::kSync}) plans.push_back({op, FaultKind::kCrash, mode});
    }
    const std::vector<uint64_t> points = testing::ForEachFaultPoint(
        plans, [this](const platform::FaultPlan& plan, CrashMode mode, uint32_t seed) { return Try(plan, mode, seed); });
    for (uint64_t p : points) EXPECT_GT(p, 1u) << "the copy writes and syncs";
    EXPECT_GE(without_, 1);
    EXPECT_GE(with_, static_cast<int>(plans.size())) << "each run to its end leaves the whole copy";
    Open();
  }

  std::map<std::string, Bytes> base_;
  ReturnImage source_;
  bool logged_ = false;
  int without_ = 0, with_ = 0;
};

TEST_F(CopyCrash, UnderTheLogACopyCutShortIsThereWholeOrNotAtAll) { KillEverywhere(true); }

TEST_F(CopyCrash, WithoutTheLogACopyCutShortThatOpensIsThereWholeOrNotAtAll) { KillEverywhere(false); }

}  // namespace
}  // namespace store

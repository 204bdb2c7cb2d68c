// Whole returns cut short: erasing a return, changing its search key and saving a new return
// each run in a child process that is killed at every write in turn. Whatever the kill leaves
// of the files (short of a file left modified, which the program refuses), the taxpayer list
// must open, drop any stale search key and leave a directory that passes the check, and no
// return may end up with another client's screens or without a key that lists it.
#include "store/taxpayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/boxes.h"
#include "platform/file_fault.h"
#include "store/screen_records_crash_testing.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;
using testing::SetText;

constexpr char kTaxpayerId[] = "0010  ";

class Kills : public testing::RecordsDir {
 public:
  // Stores an instance of return 42 with text at offset 40 and an amount in slot 12.
  void StoreScreen(const char* id, const std::string& text) {
    ScreenBuf& b = ScreenBuffer();
    GetRec(b, id, 0);
    SetText(b, 40, text);
    b.numeric[12] = 5000000;
    ASSERT_TRUE(PutRec(b, true));
  }
  // Return 42's taxpayer record with that search key, calculated, and the key that finds it.
  void StoreTaxpayer(const char* key) {
    ScreenBuf& t = TaxpayerBuf();
    GetRec(t, kTaxpayerId, 0);
    SetText(t, tp::kSearchKey, key);
    SetText(t, tp::kName, "JOHN SMITH");
    SetText(t, tp::kFilingStatus, "1");
    t.text[tp::kCalculatedOnce] = '1';
    ASSERT_TRUE(PutRec(t, true));
    PutSrch(key);
  }

  // The storage keys of return 42.
  std::vector<std::string> ReturnKeys() {
    std::vector<std::string> out;
    char found[lio::kKeyBufferSize] = {};
    int32_t r = lio::lioSeek(Files().ScKF, "00042", found);
    while (r > 0 && std::strncmp(found, "00042", 5) == 0 && (out.empty() || out.back() != found)) {
      out.emplace_back(found);
      r = lio::lioNext(Files().ScKF, found);
    }
    return out;
  }
  std::string StoredSearchKey() {
    ScreenBuf& t = TaxpayerBuf();
    return GetRec(t, kTaxpayerId, 0) ? std::string(t.text, 6) : "";
  }
  bool HasSearchKey(const std::string& key) { return lio::lioSearch(Files().TpSF, key + "00042") > 0; }

  // In the child: the files in memory behind the fault injector, the act, the dump.
  [[noreturn]] void RunChild(const platform::FaultPlan& plan, const std::function<void()>& act) {
    static testing::CrashChild child;
    testing::g_crash_child = &child;
    child.dir = dir_;
    child.mode = platform::CrashMode::kKeepAll;
    for (const char* name : testing::kCrashFiles) child.mem.SetFile(Path(name), base_[name]);
    child.faults = std::make_unique<platform::FaultFileSystem>(&child.mem);
    lio::lioInit(child.faults.get());
    Open();
    ResetScreenRecords();
    Nav().reference = 42;
    console::SetShutdownHook(testing::DumpCrashChild);
    child.faults->Arm(plan);
    act();
    std::fprintf(stderr, "%s\n", child.faults->fired() ? "fired" : "unfired");
    testing::DumpCrashChild(0);
    std::_Exit(0);
  }

  // Puts the starting files back and runs act in a child killed at the n-th write. False once
  // the act makes fewer writes than n.
  bool RunKilledAt(uint64_t n, const std::function<void()>& act) {
    for (const char* name : testing::kCrashFiles) {
      platform::RemoveFile(Path(name));
      EXPECT_TRUE(platform::WriteSmallFile(Path(name), base_[name], true).ok());
    }
    std::string err;
    EXPECT_EXIT(RunChild({platform::FaultOp::kWrite, n, platform::FaultKind::kCrash}, act),
                [](int) { return true; }, ::testing::Matcher<const std::string&>(new testing::KeepOutput(&err)));
    return err.find("unfired") == std::string::npos;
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

  void KillAtEveryWrite(const std::function<void()>& act, const std::function<void()>& holds);

  std::map<std::string, Bytes> base_;
};

// The Taxpayer Information screen as the screen loop runs it for return 42: the visit's
// start, then the change, then the save (code 9) or the erase (code 10).
void VisitTaxpayerScreen() {
  TaxpayerHandler(0);
  GetRec(TaxpayerBuf(), kTaxpayerId, 0);
  TaxpayerHandler(2);
}

// Kills the act at its first write, its second, ... until it runs to its end. Every state
// that opens must satisfy holds; then the taxpayer list opens without a fatal end, leaving the
// return's own search key and nothing else, and a directory that passes the check.
void Kills::KillAtEveryWrite(const std::function<void()>& act, const std::function<void()>& holds) {
  Close();
  for (const char* name : testing::kCrashFiles) base_[name] = Read(name);
  int sound = 0;
  uint64_t n = 1;
  for (; n < 200; ++n) {
    SCOPED_TRACE("killed at write " + std::to_string(n));
    const bool fired = RunKilledAt(n, act);  // not fired: the act ran to its end
    if (!AnyRefused()) {                      // a refused file is the repair's case
      ++sound;
      Open();
      ResetScreenRecords();
      Nav().reference = 42;
      holds();
      if (HasFailure()) break;  // the taxpayer list might end the test program
      PickTp();                 // answered with ESC: every row is fetched, none chosen
      Nav().reference = 42;
      std::string key = StoredSearchKey();
      EXPECT_EQ(Stat(Files().TpSF).keys, key.empty() ? 2 : 3) << "only the record's own key is left";
      if (!key.empty()) {
        EXPECT_TRUE(HasSearchKey(key)) << "the return is listed";
      }
      // Screens without a taxpayer record, as a new return's first save finds them, are a
      // fault of the check's own.
      if (!key.empty() || ReturnKeys().empty()) {
        DataCheckReport r = Check();
        EXPECT_TRUE(r.ok()) << testing::Describe(r);
      }
      Close();
    }
    if (!fired || HasFailure()) break;
  }
  EXPECT_LT(n, 200u);
  EXPECT_GT(n, 3u) << "the act writes";
  EXPECT_GE(sound, 2) << "kills between the steps leave files that open";
}

TEST_F(Kills, ErasingTheWholeReturnNeverLeavesScreensWithoutTheirTaxpayerRecord) {
  StoreTaxpayer("SMITH ");
  StoreScreen("W010 A", "ACME TOOLS");
  StoreScreen("W010 B", "BETA CORP");
  StoreScreen("W012  ", "TOTALS");
  KillAtEveryWrite(
      [] {
        VisitTaxpayerScreen();
        TaxpayerHandler(10);
      },
      [this] {
        if (StoredSearchKey().empty()) {
          EXPECT_TRUE(ReturnKeys().empty()) << ReturnKeys().front();
        }
      });
}

TEST_F(Kills, ChangingTheSearchKeyAlwaysLeavesAKeyThatListsTheReturn) {
  StoreTaxpayer("SMITH ");
  StoreScreen("W010 A", "ACME TOOLS");
  KillAtEveryWrite(
      [] {
        VisitTaxpayerScreen();
        std::memcpy(TaxpayerBuf().text, "JONES ", 6);
        TaxpayerBuf().changed = true;
        TaxpayerHandler(9);
      },
      [this] {
        // The record on file, old or new, is found by its own key.
        std::string key = StoredSearchKey();
        ASSERT_TRUE(key == "SMITH " || key == "JONES ") << key;
        EXPECT_TRUE(HasSearchKey(key)) << key;
      });
}

TEST_F(Kills, ANewReturnNeverTakesOverScreensLeftUnderItsNumber) {
  StoreScreen("W010 A", "OLD CLIENT");
  StoreScreen("W012  ", "OLD TOTALS");
  KillAtEveryWrite(
      [] {
        VisitTaxpayerScreen();
        SetText(TaxpayerBuf(), tp::kSearchKey, "NEWCLI");
        SetText(TaxpayerBuf(), tp::kName, "NEW CLIENT");
        SetText(TaxpayerBuf(), tp::kFilingStatus, "1");
        TaxpayerBuf().changed = true;
        TaxpayerHandler(9);
      },
      [this] {
        // Once the new taxpayer record is on file, nothing of the old client is.
        if (!StoredSearchKey().empty()) {
          EXPECT_EQ(ReturnKeys(), std::vector<std::string>{"000420010  0000"});
        }
      });
}

}  // namespace
}  // namespace store

namespace store {
namespace {

// Keys an old repair could leave (another instance number, the taxpayer's id again) are erased
// with their return, however large their stored areas: none of them ends the program.
TEST_F(Kills, ErasingAReturnTakesKeysUnderOtherInstanceNumbersToo) {
  StoreTaxpayer("SMITH ");
  StoreScreen("W010 A", "ACME");
  ScreenBuf& t = TaxpayerBuf();
  GetRec(t, kTaxpayerId, 1);  // a second copy of the taxpayer record, with slots past 130
  t.numeric[300] = 7;
  SetText(t, 500, "END");
  ASSERT_TRUE(PutRec(t, true));
  ScreenBuf& b = ScreenBuffer();
  GetRec(b, "W010 B", 20);
  SetText(b, 700, "LATE");
  ASSERT_TRUE(PutRec(b, true));
  ASSERT_EQ(ReturnKeys().size(), 4u);
  GetTp();
  EraTp();
  EXPECT_TRUE(ReturnKeys().empty());
  EXPECT_FALSE(HasSearchKey("SMITH "));
  DataCheckReport r = Check();
  EXPECT_TRUE(r.ok()) << testing::Describe(r);
}

}  // namespace
}  // namespace store

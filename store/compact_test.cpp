// Tests of the compaction of the screen data file: a directory of many returns, some replaced
// and some erased, compacted into key order with the check passing and the export unchanged;
// a second compaction that moves nothing; the buffers that held instances saving into their
// new records; the refusal outside the log; a process crash at every write and sync of the
// compaction and its close; and the room of the data file with its warning near the ceiling.
#include "store/compact.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "console/video.h"
#include "lio/coding.h"
#include "lio/format.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/file_fault.h"
#include "platform/terminal.h"
#include "store/check.h"
#include "store/data_files.h"
#include "store/export.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/screen_records.h"
#include "store/screen_records_format.h"
#include "store/taxpayer.h"

namespace store {
namespace {

using Bytes = std::vector<uint8_t>;

const ScreenIds kIds = {"0010 ", "W010 ", "CALC "};
const char* const kNames[] = {kSearchFileName, kScreenDataName, kScreenKeyName, kPreparerFileName};

// A return as JSON: the taxpayer record and a W-2 whose text takes `letters` characters (so
// that its chain is 1..4 records long), a second W-2 and the remarks where asked.
std::string ReturnJson(int32_t ref, int letters, bool second, bool calc) {
  char key[16];
  std::snprintf(key, sizeof key, "S%05d", static_cast<int>(ref));
  std::string text;
  for (int i = 0; i < letters; ++i) text += static_cast<char>('A' + (ref + i) % 26);
  std::string j = R"({"reference": )" + std::to_string(ref) + R"(, "search_key": ")" + key +
                  R"(", "taxpayer": {"numeric": {"1": 3}, "text": ")" + key + R"(   2"}, "instances": [)" +
                  R"({"screen": "W010", "selector": "A", "numeric": {"5": )" + std::to_string(ref * 100) +
                  R"(}, "text": ")" + text + R"("})";
  if (second) j += R"(, {"screen": "W010", "selector": "B", "numeric": {"7": -1}, "text": "SECOND"})";
  if (calc) j += R"(, {"screen": "CALC", "numeric": {"0": 1}})";
  return j + "]}";
}

std::string ReturnsJson(const std::vector<std::string>& returns) {
  std::string j = R"({"format": "taxdesk returns", "version": 1, "returns": [)";
  for (size_t i = 0; i < returns.size(); ++i) j += (i ? ",\n" : "") + returns[i];
  return j + "]}";
}

class Compact : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::MakeTempDirectory("compact_test.", root_).ok());
    dir_ = root_ + "/data";
    std::string error;
    ASSERT_TRUE(CreateFreshDataDir(dir_, &error)) << error;
    console::ResetConsole();
    console::AttachTerminal(&term_);
    term_.on_empty = [] { return 27; };  // ESC for every message box
    lio::lioInit();
    ResetScreenRecords();
  }
  void TearDown() override {
    Close();
    lio::lioInit();
    console::ResetConsole();
    Nav().reference = 0;
    platform::RemoveDirectoryTree(root_);
  }

  void Import(const std::vector<std::string>& returns, bool replace) {
    std::vector<ImportReturn> rets;
    std::vector<std::string> errors;
    bool ok = ParseReturns(ReturnsJson(returns), kIds, rets, errors) && ImportReturns(dir_, rets, replace, errors, nullptr);
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    ASSERT_TRUE(ok) << all;
  }
  std::string Export() {
    std::string json, error;
    EXPECT_TRUE(ExportReturns(dir_, {}, json, &error)) << error;
    return json;
  }
  DataCheckReport Check() {
    DataCheckReport r = CheckDataDir(dir_);
    std::string all;
    for (const auto& f : r.faults) all += FormatFault(f) + "\n";
    EXPECT_TRUE(r.ok()) << all;
    return r;
  }
  Bytes Read(const char* name) {
    Bytes b;
    EXPECT_TRUE(platform::ReadSmallFile(dir_ + "/" + name, 64u << 20, b).ok()) << name;
    return b;
  }

  // The four files open as the program holds them, under the log when logged.
  void Open(bool logged) {
    DataFiles& f = Files();
    f.dir = dir_;
    f.dirs = {dir_};
    int* handles[] = {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF};
    for (int i = 0; i < 4; ++i) {
      *handles[i] = lio::lioOpen(dir_ + "/" + kNames[i]);
      ASSERT_GE(*handles[i], 0) << kNames[i];
    }
    ASSERT_EQ(lio::lioLimit(f.ScDF, kScreenDataMaxRecord), 0);
    if (logged) {
      ASSERT_EQ(AttachDataLog(dir_), 0);
    }
  }
  void Close() {
    DataFiles& f = Files();
    for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) {
      if (*h >= 0) {
        EXPECT_EQ(lio::lioClose(*h), 0);
      }
      *h = -1;
    }
  }
  CompactReport Run() {
    Open(true);
    CompactReport r;
    std::string error;
    EXPECT_TRUE(CompactScreenData(&r, &error)) << error;
    Close();
    return r;
  }
  void EraseReturn(int32_t ref) {
    Nav().reference = ref;
    ASSERT_EQ(GetTp(), 1) << ref;
    EraTp();
  }

  // The data records of every instance, reading the chains in key order in freshly opened
  // files, one after another.
  std::vector<int32_t> RecordsInKeyOrder() {
    lio::lioInit();
    int keys = lio::lioOpen(dir_ + "/" + kScreenKeyName, true);
    int data = lio::lioOpen(dir_ + "/" + kScreenDataName, true);
    EXPECT_GE(keys, 0);
    EXPECT_GE(data, 0);
    std::vector<int32_t> out;
    char found[lio::kKeyBufferSize] = {};
    uint8_t rec[sr::kRecordLength];
    for (int32_t n = lio::lioSeek(keys, "", found); n > 0 && std::string(found) != kScreenEndKey;
         n = lio::lioNext(keys, found)) {
      for (int32_t r = n; r != 0 && out.size() < 40000; r = lio::GetLE16(rec + sr::kOffNext)) {
        out.push_back(r);
        EXPECT_EQ(lio::lioRead(data, r, rec), 0) << r;
      }
    }
    lio::lioClose(keys);
    lio::lioClose(data);
    return out;
  }

  // A directory whose records lie in no useful order: returns imported in a scattered order
  // of their numbers, then some replaced by longer or shorter ones, then some erased.
  void Scatter(int returns) {
    std::vector<std::string> first;
    for (int i = 0; i < returns; ++i) {
      int32_t ref = 1 + (i * 37) % returns;  // 37 is prime to every count used
      first.push_back(ReturnJson(ref, 40 + (ref * 131) % 700, ref % 3 == 0, ref % 4 == 1));
    }
    Import(first, false);
    std::vector<std::string> replaced;
    for (int32_t ref = 2; ref <= returns; ref += 5) replaced.push_back(ReturnJson(ref, (ref * 53) % 760, ref % 2 == 0, false));
    Import(replaced, true);
    Open(true);
    for (int32_t ref = 4; ref <= returns; ref += 7) EraseReturn(ref);
    Close();
  }

  platform::HeadlessTerminal term_;
  std::string root_, dir_;
};

TEST_F(Compact, ManyReturnsComeOutInKeyOrderWithTheCheckPassingAndTheExportUnchanged) {
  Scatter(120);
  const DataCheckReport before_check = Check();
  const std::string before = Export();
  std::string error;
  RecordRoom room_before;
  ASSERT_TRUE(ScreenDataRoom(dir_, &room_before, &error)) << error;
  const std::vector<int32_t> scattered = RecordsInKeyOrder();
  ASSERT_EQ(static_cast<int32_t>(scattered.size()), room_before.in_use);
  ASSERT_FALSE(std::is_sorted(scattered.begin(), scattered.end())) << "the test needs a scattered file";

  const CompactReport r = Run();
  EXPECT_EQ(r.instances, before_check.instances);
  EXPECT_EQ(r.records, room_before.in_use);
  EXPECT_GT(r.records_moved, 0);
  EXPECT_GT(r.keys_moved, 0);
  EXPECT_GT(r.free_records, 0) << "the replaced and erased returns left free records";

  const DataCheckReport after_check = Check();
  EXPECT_EQ(after_check.instances, before_check.instances);
  EXPECT_EQ(after_check.returns, before_check.returns);
  EXPECT_EQ(Export(), before);
  RecordRoom room_after;
  ASSERT_TRUE(ScreenDataRoom(dir_, &room_after, &error)) << error;
  EXPECT_EQ(room_after.in_use, room_before.in_use);
  EXPECT_EQ(room_after.left, room_before.left);
  std::vector<int32_t> want(static_cast<size_t>(r.records));
  std::iota(want.begin(), want.end(), 1);
  EXPECT_EQ(RecordsInKeyOrder(), want) << "records 1..N, read in key order";

  // Every free record after them, linked in ascending order.
  const Bytes data = Read(kScreenDataName);
  int32_t link = lio::GetLE32(&data[lio::fmt::kOffFreeHead]);
  for (int32_t n = r.records + 1; n <= r.records + r.free_records; ++n) {
    ASSERT_EQ(link, n);
    link = lio::GetLE32(&data[static_cast<size_t>(lio::fmt::RecordOffset(n, sr::kRecordLength))]);
  }
  EXPECT_EQ(link, 0);

  // A second compaction finds nothing to move and leaves the files as they are.
  const Bytes key_file = Read(kScreenKeyName);
  const CompactReport again = Run();
  EXPECT_EQ(again.records_moved, 0);
  EXPECT_EQ(again.keys_moved, 0);
  EXPECT_EQ(again.records, r.records);
  EXPECT_EQ(Read(kScreenDataName), data);
  EXPECT_EQ(Read(kScreenKeyName), key_file);
}

TEST_F(Compact, ADirectoryWithoutInstancesAndOneWithEveryReturnErasedStayValid) {
  CompactReport r = Run();
  EXPECT_EQ(r.instances, 0);
  EXPECT_EQ(r.records, 0);
  Check();
  Scatter(10);
  Open(true);
  for (int32_t ref = 1; ref <= 10; ++ref) {
    Nav().reference = ref;
    if (GetTp() == 1) EraTp();
  }
  Close();
  r = Run();
  EXPECT_EQ(r.instances, 0);
  EXPECT_EQ(r.records, 0);
  EXPECT_GT(r.free_records, 0);
  EXPECT_EQ(Check().returns, 0);
  const Bytes data = Read(kScreenDataName);
  EXPECT_EQ(lio::GetLE32(&data[lio::fmt::kOffFreeHead]), 1);
  EXPECT_EQ(lio::GetLE32(&data[lio::fmt::kOffInUse]), 0);
}

// A buffer read before the compaction holds the instance's old records; saving from it after
// must write and release the new ones.
TEST_F(Compact, ABufferReadBeforeTheCompactionSavesIntoTheNewRecords) {
  Scatter(30);
  Open(true);
  Nav().reference = 9;
  ScreenBuf& b = ScreenBuffer();
  ASSERT_EQ(GetRec(b, "W010 A", 0), 1);
  const uint16_t old_first = b.Nextp[0];
  CompactReport r;
  std::string error;
  ASSERT_TRUE(CompactScreenData(&r, &error)) << error;
  ASSERT_NE(b.Nextp[0], old_first) << "the test needs an instance that moved";
  EXPECT_EQ(lio::lioSearch(Files().ScKF, b.key), b.Nextp[0]);
  std::memset(b.text, ' ', static_cast<size_t>(b.text_size - 1));
  std::memcpy(b.text, "CHANGED AFTER THE COMPACTION", 28);
  ASSERT_TRUE(PutRec(b, true));
  Close();
  Check();
  EXPECT_NE(Export().find(R"("text": "CHANGED AFTER THE COMPACTION")"), std::string::npos);
}

TEST_F(Compact, RefusedWithNothingWrittenWhenTheFilesAreNotUnderTheLog) {
  Scatter(12);
  std::vector<Bytes> before;
  for (const char* n : kNames) before.push_back(Read(n));
  Open(false);
  CompactReport r;
  std::string error;
  EXPECT_FALSE(CompactScreenData(&r, &error));
  EXPECT_NE(error.find("not under the write-ahead log"), std::string::npos) << error;
  Close();
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Read(kNames[i]), before[i]) << kNames[i];
  Check();
}

// The compaction and the close after it in a child process whose n-th write or sync, and
// everything after it, never happen (the process died there). Whatever it left, the recovery
// at the next open gives the directory as it was or compacted whole, sound, with every return.
TEST_F(Compact, CrashAtEveryWriteAndSyncLeavesTheOldFilesOrTheCompactedOnes) {
  Scatter(16);
  const std::string before = Export();
  const std::string work = root_ + "/work";
  auto copy = [&](const std::string& from, const std::string& to) {
    platform::RemoveDirectoryTree(to);
    ASSERT_TRUE(platform::MakeDirectories(to).ok());
    for (const char* n : kNames) {
      Bytes b;
      ASSERT_TRUE(platform::ReadSmallFile(from + "/" + n, 64u << 20, b).ok());
      ASSERT_TRUE(platform::WriteSmallFile(to + "/" + n, b, true).ok());
    }
  };
  const std::string original = root_ + "/original";
  copy(dir_, original);
  // The compacted files, and how many writes and syncs the compaction and its close make.
  platform::FaultFileSystem counting(platform::RealFileSystem());
  lio::lioInit(&counting);
  Open(true);
  counting.Arm({platform::FaultOp::kWrite, 1u << 30, platform::FaultKind::kFail});  // counts, never fires
  {
    CompactReport r;
    std::string error;
    ASSERT_TRUE(CompactScreenData(&r, &error)) << error;
    ASSERT_GT(r.records_moved, 0);
  }
  Close();
  const uint64_t writes = counting.count(platform::FaultOp::kWrite);
  const uint64_t syncs = counting.count(platform::FaultOp::kSync);
  counting.Disarm();
  lio::lioInit();
  const Bytes compacted_data = Read(kScreenDataName), compacted_keys = Read(kScreenKeyName);
  ASSERT_GT(writes, 2u);
  ASSERT_GT(syncs, 2u);

  const std::string saved_dir = dir_;
  int old_states = 0, new_states = 0;
  for (platform::FaultOp op : {platform::FaultOp::kWrite, platform::FaultOp::kSync}) {
    const uint64_t count = op == platform::FaultOp::kWrite ? writes : syncs;
    for (uint64_t n = 1; n <= count; ++n) {
      SCOPED_TRACE(std::string(op == platform::FaultOp::kWrite ? "write " : "sync ") + std::to_string(n));
      dir_ = saved_dir;
      copy(original, dir_);
      EXPECT_EXIT(
          {
            platform::FaultFileSystem faults(platform::RealFileSystem());
            lio::lioInit(&faults);
            Open(true);
            faults.Arm({op, n, platform::FaultKind::kCrash});
            CompactReport r;
            std::string error;
            CompactScreenData(&r, &error);  // a failed commit ends the process through FileFatal
            DataFiles& f = Files();
            for (int* h : {&f.TpSF, &f.ScDF, &f.ScKF, &f.PrF}) lio::lioClose(*h);
            std::exit(faults.fired() ? 0 : 3);
          },
          [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1); },
          "");
      lio::lioInit();
      std::string note;
      ASSERT_GE(RecoverDataDir(dir_, &note), 0) << note;
      Check();
      EXPECT_EQ(Export(), before);
      const Bytes data = Read(kScreenDataName), keys = Read(kScreenKeyName);
      Bytes old_data, old_keys;
      ASSERT_TRUE(platform::ReadSmallFile(original + "/" + kScreenDataName, 64u << 20, old_data).ok());
      ASSERT_TRUE(platform::ReadSmallFile(original + "/" + kScreenKeyName, 64u << 20, old_keys).ok());
      const bool old_state = data == old_data && keys == old_keys;
      const bool new_state = data == compacted_data && keys == compacted_keys;
      EXPECT_TRUE(old_state || new_state) << "the data and key files are neither as they were nor compacted";
      old_states += old_state;
      new_states += new_state;
    }
  }
  // The crashes fell both before the commit and after it.
  EXPECT_GT(old_states, 0);
  EXPECT_GT(new_states, 0);
}

TEST(RecordRoomText, CountsInTheSingularAndPluralWithThousandsGrouped) {
  const struct {
    RecordRoom room;
    const char* line;
  } kCases[] = {
      {{0, 32767}, "T91SC.DAT: 0 records in use, 32,767 records left under the ceiling of 32,767"},
      {{1, 32766}, "T91SC.DAT: 1 record in use, 32,766 records left under the ceiling of 32,767"},
      {{32766, 1}, "T91SC.DAT: 32,766 records in use, 1 record left under the ceiling of 32,767"},
      {{32767, 0}, "T91SC.DAT: 32,767 records in use, 0 records left under the ceiling of 32,767"},
  };
  for (const auto& c : kCases) EXPECT_EQ(RoomLine(c.room), c.line);
}

// A tenth of the ceiling is 3,276.7 records: 3,277 left is no warning, 3,276 is.
TEST(RecordsLeft, WarnsWhenFewerThanATenthOfTheCeilingIsLeft) {
  const struct {
    int32_t left;
    const char* warning;
  } kCases[] = {
      {32767, ""},
      {3277, ""},
      {3276, "ONLY 3,276 RECORDS LEFT IN THE SCREEN DATA FILE"},
      {2917, "ONLY 2,917 RECORDS LEFT IN THE SCREEN DATA FILE"},
      {2, "ONLY 2 RECORDS LEFT IN THE SCREEN DATA FILE"},
      {1, "ONLY 1 RECORD LEFT IN THE SCREEN DATA FILE"},
      {0, "NO RECORDS LEFT IN THE SCREEN DATA FILE"},
  };
  for (const auto& c : kCases) EXPECT_EQ(RecordsLeftWarning(c.left), c.warning) << c.left;
}

// The warning of the open files follows the records the data file can still hand out.
TEST_F(Compact, TheWarningOfTheOpenFilesAppearsAtTheFirstRecordBelowATenth) {
  Open(false);
  EXPECT_EQ(RecordsLeftWarning(), "");
  const int slot = Files().ScDF;
  const int32_t quiet = kScreenDataMaxRecord - 3277;  // in use with 3,277 left
  for (int32_t n = 1; n <= quiet; ++n) ASSERT_EQ(lio::lioAvl(slot), n);
  EXPECT_EQ(RecordsLeftWarning(), "");
  ASSERT_EQ(lio::lioAvl(slot), quiet + 1);
  EXPECT_EQ(RecordsLeftWarning(), "ONLY 3,276 RECORDS LEFT IN THE SCREEN DATA FILE");
  // A freed record counts as left again.
  ASSERT_EQ(lio::lioFree(slot, 5), 0);
  EXPECT_EQ(RecordsLeftWarning(), "");
  ASSERT_EQ(lio::lioFlush(slot), 0);
  Close();
  lio::lioInit();
  EXPECT_EQ(RecordsLeftWarning(), "") << "no file open, no warning";
}

}  // namespace
}  // namespace store

// Tests of the options file (the checks of a read, the sanitising of what it holds, the write
// that replaces the file whole under injected faults) and of the set-up screens driven by key
// scripts on the headless terminal: colour steps, the printer-type list, control strings, the
// rule that only a change writes the file, and Preparer Setup.
#include "store/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "console/fields.h"
#include "console/keyboard.h"
#include "console/services.h"
#include "console/video.h"
#include "platform/file_fault.h"
#include "screens/screen_ids.h"
#include "store/options.h"
#include "store/screen_records_testing.h"

namespace store {
namespace {

using testing::Bytes;

// What the shell gives the set-up screens, recorded.
int g_menu_calls = 0;
int g_apply_calls = 0;
void NoKeyBar(int) {}
// Answers 0, which tells the set-up loop that no screen was chosen, so Nav().current stays as it
// is. The count shows whether F1 reached the menu at all.
int NoMenuChoice() {
  ++g_menu_calls;
  return 0;
}
void CountApply() { ++g_apply_calls; }

// Fills with blanks on the right, as the record's text fields are filled. A string longer than the
// width is cut to it.
std::string Padded(const std::string& s, size_t width) {
  std::string out = s;
  out.resize(width, ' ');
  return out;
}

// Takes the bytes as they stand, zero bytes included, because the record's fields have a fixed
// width and no terminator. The caller must keep offset + width inside the record.
std::string OptText(const OptionsRecord& r, int offset, int width) {
  return std::string(reinterpret_cast<const char*>(&r[offset]), static_cast<size_t>(width));
}

// Runs each test on its own records directory, a headless terminal that is fed from a key script,
// and recorded shell services. Tests change Options() and the options file directly, then compare
// memory and file after a page has run.
class Setup : public testing::RecordsDir {
 public:
  // The order matters: the base class makes the directory, TXPATH then points at it, and
  // ReadOptions comes after both because it looks for the file there and ends the process when it
  // finds none.
  void SetUp() override {
    RecordsDir::SetUp();
    setenv("TXPATH", dir_.c_str(), 1);
    term_.on_empty = [this] {
      // A script that runs dry fails the test; ESC and F6 by turns end boxes and screens.
      ++dry_;
      // Bounds a screen that neither ESC nor F6 can end: the 41st read from an empty script aborts
      // the test program instead of looping for ever.
      if (dry_ > 40) std::abort();
      // Odd counts give ESC and even ones F6, so the first extra key closes a box or an edit and
      // the second leaves the screen.
      return dry_ % 2 ? console::kKeyEsc : console::kKeyF6;
    };
    // Looks at the console at every key read, the moment a message box is waiting for its key. A
    // box that was already closed when the page returned is therefore still recorded.
    term_.on_read = [this](const platform::HeadlessTerminal&) {
      if (!console::Con().waiting_text.empty()) boxes_.insert(console::Con().waiting_text);
    };
    g_menu_calls = g_apply_calls = 0;
    SetSetupServices({NoKeyBar, NoMenuChoice, CountApply});
    // Default operations, so a faulty file system or rename set by another test cannot reach this
    // one.
    SetOptionsFileOps({});
    ReadOptions();
    Nav().reference = 0;
  }
  // Puts back the process-wide settings before the base class ends its part. The file operations
  // may still point at a file system that lived in the test body, so they must be reset here.
  void TearDown() override {
    SetSetupServices({});
    SetOptionsFileOps({});
    unsetenv("TXPATH");
    RecordsDir::TearDown();
  }

  std::string OptionsPath() const { return Path(kOptionsFileName); }
  // The record the options file holds now; fails the test when it is not a whole options file.
  OptionsRecord OnFile() {
    // Uses EXPECT and not ASSERT because an ASSERT can only stand in a function that returns void.
    // After a failure the caller still gets a record, possibly all zero.
    Bytes b;
    EXPECT_TRUE(platform::ReadSmallFile(OptionsPath(), 1000, b).ok());
    OptionsRecord r{};
    EXPECT_TRUE(DecodeOptionsFile(b, &r)) << "options file of " << b.size() << " bytes";
    return r;
  }
  // Scrambles the whole record first and changes the length afterwards. With size 270 the last
  // scrambled byte is cut off; with 272 one byte 55h follows a complete record, so the length
  // alone is wrong.
  void PutOnFile(const OptionsRecord& r, size_t size = kOptionsSize) {
    Bytes b(r.begin(), r.begin() + kOptionsSize);
    ScrambleOptions(b.data(), b.size(), true);
    b.resize(size, 0x55);
    // Written in place, a shorter file would keep the old file's tail.
    platform::RemoveFile(OptionsPath());
    // A failed ASSERT leaves only this function; the calling test goes on with whatever is on the
    // disk.
    ASSERT_TRUE(platform::WriteSmallFile(OptionsPath(), b, true).ok());
  }

  // Runs a set-up page with a key script; the script must end it.
  void Run(int screen, const std::vector<int>& keys) {
    // The loop runs the screen named by Nav().current, so it must be set before the page starts. A
    // screen other than the three named below gets the Preparer Setup page.
    Nav().current = screen;
    term_.PushKeys(keys);
    console::Handler page = screen == screens::kScreenCOLOR   ? ColourSetupPage
                            : screen == screens::kScreenPRSU  ? PrinterSelectionPage
                            : screen == screens::kScreenPRSU2 ? CustomPrinterPage
                                                              : PreparerSetupPage;
    // Returns when the user has gone to another screen, so the whole script is used up inside this
    // one call.
    page(console::kVisitStart);
    // The count is not reset between runs: once a script has run dry, later runs in the same test
    // fail here too.
    EXPECT_EQ(dry_, 0) << "the script did not end the screen";
    // Keys left over mean that the screen ended earlier than the script expected, and they would
    // be read by the next run.
    EXPECT_TRUE(term_.keys.empty()) << term_.keys.size() << " keys left";
  }
  static std::vector<int> Text(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }
  // Joins typed text and special keys into one script. The parts are taken in order, which is the
  // order the screen reads them.
  static std::vector<int> Join(std::vector<std::vector<int>> parts) {
    std::vector<int> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  }

  int dry_ = 0;
  // Grows over all runs of a test. A test that checks for the absence of a box must clear it
  // before the run.
  std::set<std::string> boxes_;  // texts of the boxes that waited for a key
};

using console::kKeyDown;
using console::kKeyEnter;
using console::kKeyEsc;
using console::kKeyF2;
using console::kKeyF3;
using console::kKeyF6;
using console::kKeyShiftTab;
using console::kKeyTab;

// ---- The options file as read.

TEST_F(Setup, ReadRefusesAFileOfAnotherLengthOrFormat) {
  struct Case {
    const char* name;
    size_t size;
    bool foreign;
    const char* message;  // a regular expression
  } cases[] = {
      {"270 bytes", 270, false, "File I/O error 1101: INVALID FILE FORMAT \".*TOPTN.DAT\", [0-9]+, 270"},
      {"272 bytes", 272, false, "File I/O error 1101: INVALID FILE FORMAT \".*TOPTN.DAT\", [0-9]+, 272"},
      {"a much longer file", 4000, false, "File I/O error 1101: INVALID FILE FORMAT \".*TOPTN.DAT\", [0-9]+, 272"},
      {"another format id", 271, true, "File I/O error 1101: INVALID FILE FORMAT \".*TOPTN.DAT\", [0-9]+, 271"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsRecord r = DefaultOptions();
    // Overwrites the format id and leaves the length at 271, so that the id is the sole reason for
    // the refusal.
    if (c.foreign) std::memcpy(&r[opt::kFormatId], "1040-1.1", 8);
    PutOnFile(r, c.size);
    // ReadOptions ends the process on a bad file, so it runs in a child process and the loop goes
    // on in the parent. The expected text for 4000 bytes still says 272: the read stops one byte
    // past a whole record, enough to see that the file is too long.
    EXPECT_EXIT(ReadOptions(), ::testing::ExitedWithCode(1), c.message);
  }
  // A missing file has an error of its own, 1100, apart from the 1101 of a file with the wrong
  // format.
  ASSERT_TRUE(platform::RemoveFile(OptionsPath()).ok());
  EXPECT_EXIT(ReadOptions(), ::testing::ExitedWithCode(1), "File I/O error 1100: CAN'T OPEN FILE FOR READING");
}

TEST_F(Setup, ReadMakesWhatTheFileHoldsSound) {
  // Shows the two ways of repair. A bad control string or laser code is blanked whole and a bad
  // choice digit becomes 1, while a control byte in the printer name costs just that byte: "Epson"
  // and 1Bh is read as "Epson" and a blank.
  struct Case {
    const char* name;
    int offset;
    std::string stored;
    std::string read;
    int laser_flag;  // offset 4 afterwards
  } cases[] = {
      {"a laser code of letters and digits sets the flag", opt::kLaserCode, "HP2 ", "HP2 ", 1},
      {"a laser code with a slash", opt::kLaserCode, "H/2 ", "    ", 0},
      {"a laser code with a control byte", opt::kLaserCode, std::string("HP\x01 ", 4), "    ", 0},
      {"a laser code that begins with a blank", opt::kLaserCode, " HP ", "    ", 0},
      {"a port digit 2", opt::kPrinterPort, "2", "2", 0},
      {"a port digit 4", opt::kPrinterPort, "4", "1", 0},
      {"a port byte 0", opt::kPrinterPort, std::string(1, '\0'), "1", 0},
      {"a refused control string", opt::kUnderlineOn, Padded("^1", 15), Padded("", 15), 0},
      {"a control string ending in a caret", opt::kBoldOff, Padded("^[^", 15), Padded("", 15), 0},
      {"a valid control string", opt::kBoldOn, Padded("^[(s3B", 15), Padded("^[(s3B", 15), 0},
      {"a flag byte 7", opt::kBoldData, "\x07", "\x01", 0},
      {"a video method 9", opt::kVideoMethod, "9", "1", 0},
      {"a colour set choice 3", opt::kColourChoice, "3", "1", 0},
      {"an ESC in the printer name", opt::kPrinterName, "Epson\x1b", "Epson ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsRecord r = DefaultOptions();
    // The flag says laser forms are in use, whatever the code: reading sets it from the code.
    r[opt::kLaserInUse] = 1;
    // Copies by the string's own length, so a zero byte counts. That is why such values are built
    // with an explicit length above.
    std::memcpy(&r[c.offset], c.stored.data(), c.stored.size());
    PutOnFile(r);
    ReadOptions();
    // Compares as many bytes as the expected text has, so the rest of a longer field is not looked
    // at.
    EXPECT_EQ(OptText(Options(), c.offset, static_cast<int>(c.read.size())), c.read);
    // The stored flag was 1 in every case, so a 0 here proves that it was worked out again from
    // the laser code.
    EXPECT_EQ(Options()[opt::kLaserInUse], c.laser_flag);
  }
}

// ---- The options file as written.

// The rename of the write and the sync of its directory, with a fault on request.
bool g_fail_rename = false;
bool g_fail_dir_sync = false;

// Stands in for the rename that puts the new file in place. The injected fault returns before
// anything is moved, so the old file keeps its name.
platform::Status TestRename(const std::string& from, const std::string& to) {
  if (g_fail_rename) return platform::Status::Error(platform::StatusCode::kIo, "injected rename fault");
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec ? platform::Status::FromErrno(ec.value(), "rename") : platform::Status::Ok();
}

// Passes every call on to the file system below except the directory sync, which it counts and can
// make fail. It covers the step that the test arms no fault for in FaultFileSystem.
class DirSyncFs final : public platform::ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  platform::Status SyncDir(const std::string& dir) override {
    // Counted before the fault is checked, so a sync that fails counts as well.
    ++syncs;
    if (g_fail_dir_sync) return platform::Status::Error(platform::StatusCode::kIo, "injected directory sync fault");
    return target()->SyncDir(dir);
  }
  int syncs = 0;
};

TEST_F(Setup, WriteReplacesTheFileWholeKeepingItsPermissions) {
  // 0640 differs from the 0600 of a first file, so the later check can tell kept permissions from
  // fresh ones.
  ASSERT_EQ(::chmod(OptionsPath().c_str(), 0640), 0);
  // A new file left by an earlier write cut short, here even a link to another file.
  const std::string other = root_ + "/other";
  ASSERT_TRUE(platform::WriteSmallFile(other, Bytes(10, 'x'), true).ok());
  // If the write opened this name and followed the link, the ten bytes in the other file would be
  // overwritten; the check of that file below would show it.
  std::filesystem::create_symlink(other, OptionsPath() + ".new");
  Options()[opt::kPrinterPort] = '3';
  WriteOptions();
  EXPECT_EQ(OnFile()[opt::kPrinterPort], '3');
  struct stat st{};
  // lstat looks at the name itself. stat would follow a link and report a regular file even if a
  // link had taken the options file's place.
  ASSERT_EQ(::lstat(OptionsPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(platform::FileExists(OptionsPath() + ".new"));
  Bytes left;
  ASSERT_TRUE(platform::ReadSmallFile(other, 100, left).ok());
  EXPECT_EQ(left, Bytes(10, 'x')) << "the link's file is untouched";
  // A first options file is the owner's only.
  ASSERT_TRUE(platform::RemoveFile(OptionsPath()).ok());
  WriteOptions();
  ASSERT_EQ(::lstat(OptionsPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Setup, WriteRefusesALinkInTheFilesPlace) {
  const std::string other = root_ + "/other";
  ASSERT_TRUE(platform::WriteSmallFile(other, Bytes(10, 'x'), true).ok());
  ASSERT_TRUE(platform::RemoveFile(OptionsPath()).ok());
  std::filesystem::create_symlink(other, OptionsPath());
  // The child process ends with the error, but it works on the same directory, so the parent can
  // check afterwards that the link's target was not touched.
  EXPECT_EXIT(WriteOptions(), ::testing::ExitedWithCode(1), "File I/O error 1102: ERROR WRITING FILE: \".*TOPTN.DAT\", 40");
  Bytes left;
  ASSERT_TRUE(platform::ReadSmallFile(other, 100, left).ok());
  EXPECT_EQ(left, Bytes(10, 'x'));
}

// Counts the write and sync calls of one good write, then repeats the write with a fault at each
// of them, at the rename and at the directory sync. After each fault the file must be a whole
// record.
TEST_F(Setup, AFaultAtEveryStepOfTheWriteLeavesTheOldFileOrTheNew) {
  platform::FaultFileSystem faults(platform::RealFileSystem());
  DirSyncFs fs(&faults);
  // Calls go through fs to faults and from there to the real file system. Both live as long as
  // this test body; TearDown drops the pointer.
  SetOptionsFileOps({&fs, TestRename});
  const OptionsRecord old_record = Options();
  OptionsRecord new_record = old_record;
  new_record[opt::kPrinterPort] = '2';
  // The calls one write makes.
  faults.Arm({platform::FaultOp::kWrite, UINT64_MAX, platform::FaultKind::kFail});
  WriteOptions();
  // The fault was armed for a call number that is not reached, so these counts come from an
  // undisturbed write. They set how many steps the table below gets.
  const uint64_t writes = faults.count(platform::FaultOp::kWrite);
  const uint64_t syncs = faults.count(platform::FaultOp::kSync);
  faults.Disarm();
  EXPECT_EQ(writes, 1u);
  EXPECT_EQ(syncs, 1u);
  EXPECT_EQ(fs.syncs, 1);
  PutOnFile(old_record);

  struct Step {
    std::string name;
    platform::FaultOp op;
    // With 0 no file fault is armed and the step relies on the rename or dir_sync flag.
    uint64_t nth;  // 0: not a file call
    platform::FaultKind kind;
    bool rename, dir_sync;
    bool new_kept;  // the new record is on file afterwards
  };
  std::vector<Step> steps;
  const std::pair<platform::FaultKind, const char*> kinds[] = {
      {platform::FaultKind::kFail, "fails"}, {platform::FaultKind::kShort, "stops short"}, {platform::FaultKind::kCrash, "crashes"}};
  // With one write and one sync this makes 3 x 2 = 6 steps; the rename and the directory sync
  // added below bring it to 8.
  for (const auto& [kind, word] : kinds) {
    for (uint64_t n = 1; n <= writes; ++n) steps.push_back({"write " + std::to_string(n) + " " + word, platform::FaultOp::kWrite, n, kind, false, false, false});
    for (uint64_t n = 1; n <= syncs; ++n) steps.push_back({"sync " + std::to_string(n) + " " + word, platform::FaultOp::kSync, n, kind, false, false, false});
  }
  steps.push_back({"the rename fails", platform::FaultOp::kWrite, 0, platform::FaultKind::kFail, true, false, false});
  // The one step where the new record stays: the rename has already happened when the directory is
  // synced. The write must still report the error.
  steps.push_back({"the directory sync fails", platform::FaultOp::kWrite, 0, platform::FaultKind::kFail, false, true, true});
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The block runs in a child process, so the new record, the flags and the armed fault do not
    // carry over to the parent or the next step. Only the files do. If WriteOptions returned, the
    // exit code would be 0 and the step would fail.
    EXPECT_EXIT(
        {
          Options() = new_record;
          g_fail_rename = s.rename;
          g_fail_dir_sync = s.dir_sync;
          if (s.nth) faults.Arm({s.op, s.nth, s.kind});
          WriteOptions();
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), "File I/O error 1102: ERROR WRITING FILE: \".*TOPTN.DAT\", [1-9][0-9]*");
    // Never a torn file: the old record whole, or the new one.
    Bytes b;
    ASSERT_TRUE(platform::ReadSmallFile(OptionsPath(), 1000, b).ok());
    OptionsRecord r{};
    ASSERT_TRUE(DecodeOptionsFile(b, &r)) << b.size() << " bytes";
    // The port digit tells the records apart: 1 in the old one, 2 in the new one.
    EXPECT_EQ(r[opt::kPrinterPort], s.new_kept ? '2' : '1');
    EXPECT_FALSE(platform::FileExists(OptionsPath() + ".new"));
    // What is left is read at the next start.
    ReadOptions();
    // Needed after the directory sync step, which leaves the new record on file, and it gives
    // every step the same start.
    PutOnFile(old_record);
  }
}

// ---- Screen Color Setup.

TEST_F(Setup, ColourSamplesStepTheirAttribute) {
  // An attribute holds the background in its high half and the letter colour in its low half. F
  // steps the low half within 0 to F: from 1Fh the first step gives 10h and seven more give 17h. B
  // steps the background within 0 to 7, so 70h becomes 00h; F0h gives 00h too, as the blink bit
  // goes.
  struct Case {
    const char* name;
    std::vector<int> moves;  // from field 1 to the sample
    int entry;
    uint8_t before;
    std::string keys;
    uint8_t after;
  } cases[] = {
      {"F eight times on 1Fh", {}, 0, 0x1F, "FFFFFFFF", 0x17},
      {"B on 70h: the background wraps", {kKeyDown}, 2, 0x70, "B", 0x00},
      {"b on F0h: the blink bit is cleared", {kKeyDown, kKeyDown, kKeyDown, kKeyTab}, 7, 0xF0, "b", 0x00},
      {"f on 4Eh, the bright message text", {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyTab}, 11, 0x4E, "f", 0x4F},
      {"other letters change nothing", {kKeyDown}, 2, 0x30, "XQ", 0x30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in the console's table and not in the options record, so the record can get the new
    // colour only by the screen storing it.
    console::Con().colours[c.entry] = c.before;
    Run(screens::kScreenCOLOR, Join({c.moves, Text(c.keys), {kKeyF6}}));
    EXPECT_EQ(Nav().current, screens::kScreenCOLOR + 1);
    EXPECT_EQ(console::Con().colours[c.entry], c.after);
    // The sample was shown in it, and leaving stored it in the colour set.
    const int row = 6 + 2 * (c.entry / 2), col = c.entry % 2 ? 63 : 50;
    // Two samples share a row, even entries at column 50 and odd ones at 63. Entry 7 gives row 6 +
    // 2 * 3 = 12 and column 63.
    EXPECT_EQ(console::CellAt(col, row).attr, c.after);
    EXPECT_EQ(console::RowText(row).substr(static_cast<size_t>(col), 8), c.entry % 2 ? " Bright " : " Normal ");
    // Without a change nothing is stored, and the start colour was put into the console alone, so
    // the record need not match it.
    if (c.before != c.after) {
      EXPECT_EQ(Options()[opt::kColourSet + c.entry], c.after);
      EXPECT_EQ(OnFile()[opt::kColourSet + c.entry], c.after);
    }
  }
}

TEST_F(Setup, VideoMethodAndColourSetAreCheckedAndAppliedAtOnce) {
  // Shift-Tab from field 1 goes to the last field (the colour set), again to the video method.
  Run(screens::kScreenCOLOR,
      Join({{kKeyShiftTab, kKeyShiftTab}, Text("4"), {kKeyEnter, kKeyEsc}, Text("3"), {kKeyEnter},
            Text("5"), {kKeyEnter, kKeyEsc}, Text("2"), {kKeyEnter, kKeyF6}}));
  EXPECT_TRUE(boxes_.count(kMsgMust123)) << "video method 4";
  EXPECT_TRUE(boxes_.count(kMsgMust12)) << "colour set 5";
  EXPECT_EQ(Options()[opt::kVideoMethod], '3');
  EXPECT_EQ(Options()[opt::kColourChoice], '2');
  // One call for each accepted entry, the 3 and the 2. The refused 4 and 5 do not apply anything,
  // and neither does leaving the screen.
  EXPECT_EQ(g_apply_calls, 2);
  OptionsRecord r = OnFile();
  EXPECT_EQ(r[opt::kVideoMethod], '3');
  EXPECT_EQ(r[opt::kColourChoice], '2');
}

// ---- Printer Selection and Custom Printer Setup.

TEST_F(Setup, APrinterTypeFromTheListFillsTheStringsAndTheLaserFlag) {
  // The list opens on its first entry, so seven steps down choose the eighth. ENTER closes the
  // list and F6 leaves the screen, which stores the choice.
  const std::vector<int> hp = {kKeyF2, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyF6};
  Run(screens::kScreenPRSU, hp);
  // A reference to the one record in memory, so it also shows what the later runs store.
  OptionsRecord& o = Options();
  EXPECT_EQ(OptText(o, opt::kUnderlineOn, 15), Padded("^[&dD", 15));
  EXPECT_EQ(OptText(o, opt::kUnderlineOff, 15), Padded("^[&d@", 15));
  EXPECT_EQ(OptText(o, opt::kBoldOn, 15), Padded("^[(s3B", 15));
  EXPECT_EQ(OptText(o, opt::kBoldOff, 15), Padded("^[(s0B", 15));
  EXPECT_EQ(OptText(o, opt::kLaserCode, 4), "HP2 ");
  EXPECT_EQ(OptText(o, opt::kPrinterName, 40), Padded("HP LaserJet with 1040 forms software", 40));
  // Not part of the printer type: the flag follows from the laser code, which is not blank here.
  EXPECT_EQ(o[opt::kLaserInUse], 1);
  EXPECT_EQ(OnFile()[opt::kLaserInUse], 1);
  // The list shown on PRSU's fields: the laser code and the name.
  EXPECT_NE(console::RowText(19).find("HP LaserJet with 1040 forms software"), std::string::npos);
  // No step down, so ENTER takes the first entry even though another type was chosen before. Its
  // strings must replace the old ones with blanks, not leave them standing.
  Run(screens::kScreenPRSU, {kKeyF2, kKeyEnter, kKeyF6});
  for (int at : {opt::kUnderlineOn, opt::kUnderlineOff, opt::kBoldOn, opt::kBoldOff}) EXPECT_EQ(OptText(o, at, 15), Padded("", 15));
  EXPECT_EQ(OptText(o, opt::kLaserCode, 4), "    ");
  EXPECT_EQ(OptText(o, opt::kPrinterName, 40), Padded("Generic (no control codes)", 40));
  EXPECT_EQ(o[opt::kLaserInUse], 0);
  EXPECT_EQ(OnFile()[opt::kLaserInUse], 0);
  // ESC in the list changes nothing and writes nothing.
  ASSERT_TRUE(platform::RemoveFile(OptionsPath()).ok());
  Run(screens::kScreenPRSU, {kKeyF2, kKeyDown, kKeyDown, kKeyEsc, kKeyF6});
  EXPECT_EQ(OptText(o, opt::kPrinterName, 40), Padded("Generic (no control codes)", 40));
  // The file was removed before the run, so any write would have brought it back.
  EXPECT_FALSE(platform::FileExists(OptionsPath()));
}

TEST_F(Setup, TheTableOfPrinterTypesIsInNotationTheStringsParse) {
  for (const PrinterType& p : kPrinterTypes) {
    SCOPED_TRACE(p.name);
    for (const char* s : {p.underline_on, p.underline_off, p.bold_on, p.bold_off}) {
      std::string bytes;
      EXPECT_TRUE(console::ParseControlString(&bytes, s)) << s;
      // 15 is the width of a control string field in the record; a longer one would be cut when
      // copied. The 40 below does the same for the name.
      EXPECT_LE(std::strlen(s), 15u);
    }
    EXPECT_LE(std::strlen(p.name), 40u);
  }
  std::string bytes;
  // Checks the bytes themselves for one entry, since a successful parse alone does not show what
  // would be sent: here ESC and a quotation mark.
  ASSERT_TRUE(console::ParseControlString(&bytes, kPrinterTypes[2].bold_off));
  EXPECT_EQ(bytes, "\x1b\"");
}

TEST_F(Setup, PrinterEntriesAreCheckedAndStored) {
  // For form handling the four bytes from kFormFeed on are compared together: entry 1 sets the
  // last of them and entry 3 leaves all four 0. For underline and bold, Y and 1 both store a byte
  // 1.
  struct Case {
    const char* name;
    int screen;
    std::vector<int> keys;
    const char* refusal;  // a message box that must have come, or null
    int offset;
    std::string stored;
    std::string printer_name;
  } cases[] = {
      {"a typed control string makes the printer custom", screens::kScreenPRSU2, Join({Text("^[E"), {kKeyEnter, kKeyF6}}),
       nullptr, opt::kUnderlineOn, Padded("^[E", 15), kCustomPrinterName},
      {"an invalid control string is refused", screens::kScreenPRSU2, Join({{kKeyTab}, Text("^1"), {kKeyEnter, kKeyEsc, kKeyEsc, kKeyF6}}),
       kMsgInvalidSequence, opt::kUnderlineOff, Padded("", 15), "Generic (no control codes)"},
      {"the port takes 1, 2 or 3", screens::kScreenPRSU, Join({Text("4"), {kKeyEnter, kKeyEsc}, Text("3"), {kKeyEnter, kKeyF6}}),
       kMsgPortOrForm, opt::kPrinterPort, "3", "Generic (no control codes)"},
      {"form handling 1 pauses for each form", screens::kScreenPRSU, {kKeyDown, '1', kKeyEnter, kKeyF6}, nullptr,
       opt::kFormFeed, std::string("\x00\x00\x00\x01", 4), "Generic (no control codes)"},
      {"form handling 3 is neither", screens::kScreenPRSU, {kKeyDown, '3', kKeyEnter, kKeyF6}, nullptr, opt::kFormFeed,
       std::string("\x00\x00\x00\x00", 4), "Generic (no control codes)"},
      {"underline and bold", screens::kScreenPRSU, {kKeyDown, kKeyDown, 'Y', kKeyEnter, '1', kKeyEnter, kKeyF6}, nullptr,
       opt::kUnderlineAlt, "\x01\x01", "Generic (no control codes)"},
  };
  // Every case starts from this record, in memory and on file, so one case's custom name or port
  // cannot show up in the next.
  const OptionsRecord start = Options();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options() = start;
    PutOnFile(start);
    boxes_.clear();
    Run(c.screen, c.keys);
    if (c.refusal) {
      EXPECT_TRUE(boxes_.count(c.refusal));
    } else {
      // Holds just for this case because boxes_ was cleared before the run.
      EXPECT_TRUE(boxes_.empty());
    }
    // Read from the file, not from memory. After a refused control string nothing needs to be
    // written, and the record put there before the run is what is compared.
    const OptionsRecord r = OnFile();
    EXPECT_EQ(OptText(r, c.offset, static_cast<int>(c.stored.size())), c.stored);
    EXPECT_EQ(OptText(r, opt::kPrinterName, 40), Padded(c.printer_name, 40));
  }
}

TEST_F(Setup, LeavingWithoutAChangeWritesNothing) {
  ASSERT_TRUE(platform::RemoveFile(OptionsPath()).ok());
  const OptionsRecord before = Options();
  // The file stays missing through all three screens, so a write by any of them is seen.
  for (int screen : {screens::kScreenCOLOR, screens::kScreenPRSU, screens::kScreenPRSU2}) {
    SCOPED_TRACE(screen);
    // Moves, an edit left with ESC, a key that beeps, then the next screen.
    Run(screen, {kKeyTab, kKeyTab, 'x', kKeyEsc, console::kKeyF4, kKeyF6});
    EXPECT_EQ(Nav().current, screen + 1);
    EXPECT_FALSE(platform::FileExists(OptionsPath()));
  }
  // Compares the whole record, so a field changed in memory without a write would also be found.
  EXPECT_EQ(Options(), before);
  EXPECT_EQ(g_menu_calls, 0);
}

TEST_F(Setup, F1OpensTheMenuAndStaysWhenNothingIsChosen) {
  // F5 goes to the previous screen. Had F1 ended this one, F5 would be left in the queue and Run
  // would fail.
  Run(screens::kScreenPRSU, {console::kKeyF1, console::kKeyF5});
  EXPECT_EQ(g_menu_calls, 1);
  EXPECT_EQ(Nav().current, screens::kScreenPRSU - 1);
}

// ---- Preparer Setup.

TEST_F(Setup, PreparersAreNumberedOneThruTwentyStoredAndErased) {
  // 21 and 0 lie just outside the range on both sides; each brings the box, which ESC closes, and
  // the number can be typed again. Then come 5, the name and the id number.
  std::vector<int> keys = Join({Text("21"), {kKeyEnter, kKeyEsc}, Text("0"), {kKeyEnter, kKeyEsc}, Text("5"), {kKeyEnter},
                                Text("Ann Preparer"), {kKeyEnter}, Text("123-45-6789"), {kKeyEnter, kKeyF6}});
  // Any number but 0 serves, so that the check after the run shows the screen clearing it.
  Nav().reference = 42;
  Run(screens::kScreenPREP, keys);
  EXPECT_EQ(Nav().reference, 0) << "no return is selected on Preparer Setup";
  EXPECT_TRUE(boxes_.count(kMsgPreparerRange));
  EXPECT_EQ(Nav().current, screens::kScreenPREP + 1);
  // GetPrp answers 1 when the preparer is on file and fills Preparer(), which the next checks
  // read.
  ASSERT_EQ(GetPrp(5), 1);
  // The name takes 25 characters from 114, so the next field starts at 139. That one is 12 wide,
  // and the 11 characters typed leave one blank.
  EXPECT_EQ(std::string(Preparer().text + 114, 25), Padded("Ann Preparer", 25));
  EXPECT_EQ(std::string(Preparer().text + 139, 12), "123-45-6789 ");
  Run(screens::kScreenPREP, Join({Text("5"), {kKeyEnter, kKeyF6}}));
  EXPECT_NE(console::RowText(12).find("Ann Preparer"), std::string::npos) << "preparer 5 is shown";
  // F2 goes on to another preparer; one shown and left unchanged is not written.
  Run(screens::kScreenPREP, Join({Text("5"), {kKeyEnter, kKeyF2}, Text("6"), {kKeyEnter, kKeyTab, kKeyF6}}));
  // Preparer 6 was shown and passed with Tab but got no entry, so no record may exist for it.
  EXPECT_EQ(GetPrp(6), 0);
  EXPECT_EQ(console::RowText(12).find("Ann Preparer"), std::string::npos) << "preparer 6 is shown";
  // F3 erases: the record keeps preparer number 0, so the number is free.
  Run(screens::kScreenPREP, Join({Text("5"), {kKeyEnter, kKeyF3}, Text("YES"), {kKeyEnter, kKeyF6}}));
  // Erasing needs the typed YES. Afterwards a search for 5 finds nothing, because the record now
  // carries number 0, which cannot be entered as a preparer number.
  EXPECT_EQ(GetPrp(5), 0);
  EXPECT_EQ(Preparer().numbers[0], 0);
  EXPECT_EQ(std::string(Preparer().text + 114, 25), Padded("", 25));
  // The field editor addresses the screen buffer again.
  EXPECT_EQ(console::Fields().areas.text, ScreenBuffer().text);
}

}  // namespace
}  // namespace store

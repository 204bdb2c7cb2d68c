// The print driver: the job list (selector letters, pages queued letter by letter, Schedule E
// by three with its totals), the calculation check, the job loop of a run without a user,
// and the interactive run with its destination, file and IRS questions, over a scratch data
// directory, the headless terminal and a page table whose routines record what they print.
#include "print/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/services.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/signals.h"
#include "platform/sys.h"
#include "print/hand_off.h"
#include "print/page_templates.h"
#include "print/print_lists.h"
#include "print/print_testing.h"
#include "print/work_areas.h"
#include "screens/screen_ids.h"
#include "store/data_files.h"
#include "store/fresh.h"
#include "store/nav.h"
#include "store/options.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace print {
namespace {

using print::testing::PrintFixture;

// What each routine of the test table saw: its page, letter and IRS flag.
struct Seen {
  PageId page;
  char letter;
  bool irs;
};
// Grows by one entry each time a routine starts, so its size counts the jobs that ran, including
// those that printed nothing. Being global, it has to be cleared between tests and between the
// cases of a loop.
std::vector<Seen> g_seen;
// Pages whose routine finds nothing to print.
std::vector<PageId> g_empty_pages;
// A routine that, after its first section, starts the work section and lets a Control-Break
// arrive after its first line.
bool g_break_mid_section = false;
// The Schedule E totals the routine of each job saw.
std::vector<std::vector<int32_t>> g_totals;

// A page routine is a plain function without arguments, so it could not tell which page it stands
// for. The page number is therefore a template argument, which gives each page a function of its
// own, while the letter and the IRS flag come from the driver's running job.
template <int P>
void Record() {
  const PageId id = static_cast<PageId>(P);
  // Recorded before the check for empty pages, so that a test can tell a routine that ran and
  // found nothing from a job that never started.
  g_seen.push_back({id, JobLetter(), IrsForm()});
  const int32_t* t = ScheduleETotals();
  g_totals.emplace_back(t, t + kScheduleETotals);
  for (PageId e : g_empty_pages) {
    // Returning before PrintSection leaves the job's page_printed flag false. RunJob then sends no
    // eject and does not count the job, and a run made up of such jobs reports that no data was
    // found.
    if (e == id) return;
  }
  // The heading prints the return's name; the work text shows the page and letter.
  std::snprintf(Work().text, kWorkTextSize, "page %d letter %c", P, JobLetter());
  // snprintf ends its text with a zero byte. It is turned into a blank here so that the work area
  // holds plain text with no terminator in the middle of it.
  Work().text[std::strlen(Work().text)] = ' ';
  PrintSection(0);
  if (g_break_mid_section) {
    // The section is started by hand because PrintSection formats its lines in a loop of its own
    // and leaves no place to raise the interrupt between two lines. It may be done here because
    // PrintSection(0) has already started the page.
    StartSection(tpl::kSample, 2);
    FormatLine();
    platform::RaiseInterrupt();  // the break handler sets the stop flag
    // This loop has no check for the stop of its own. It ends because FormatLine answers false
    // once the stop flag is set, which is the behaviour the break tests depend on.
    while (FormatLine()) {
    }
    return;
  }
  PrintSection(2);
}

// Expands 0, 1, 2 and so on into Record<0>, Record<1>, Record<2>, so the position in the array
// equals the page id. SetUp relies on this when it gives page i the routine at index i.
template <size_t... I>
constexpr std::array<PageRoutine, sizeof...(I)> Routines(std::index_sequence<I...>) {
  return {Record<static_cast<int>(I)>...};
}
constexpr auto kRoutines = Routines(std::make_index_sequence<kPageCount>());

// Each test gets a fresh data directory, one selected return and a page table whose routines are
// Record. Tests feed keys to the headless terminal, run the driver, then compare what the routines
// saw, what the boxes asked and what reached the port or file. The recording globals live outside
// the class because page routines are plain function pointers and cannot reach the fixture object.
class DriverTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(platform::MakeTempDirectory("driver_test.", root_).ok());
    dir_ = root_ + "/data";
    std::string error;
    // The directory is filled and named in TXDATA before the store files are opened further down.
    // The navigation state is reset before the reference is set, as the other way round could lose
    // the 42 that the hand-off test expects as "-n42".
    ASSERT_TRUE(store::CreateFreshDataDir(dir_, &error)) << error;
    setenv("TXDATA", dir_.c_str(), 1);
    setenv("TXPRINT", root_.c_str(), 1);
    lio::lioInit();
    store::OpenFiles();
    store::Options() = store::DefaultOptions();
    store::ResetNavigation();
    store::Nav().reference = 42;
    store::ClrTp();
    SetTaxpayerText(store::tp::kName, "JOHN Q TESTER");
    SetTaxpayerText(store::tp::kTaxpayerSsn, "123-45-6789");
    // A blank status means the calculation is current, so tests get past the driver's calculation
    // check unless they set another character.
    SetTaxpayerText(store::tp::kCalcStatus, " ");
    // The driver keeps its mount question flag for the life of the program. Without this reset, a
    // hand-off run in one test would silence the question in a later one.
    ResetPrintDriver();
    for (int i = 0; i < kPageCount; ++i) {
      // Each entry starts as a copy of the program's own, so flags, selectors and ids stay real
      // and the job list rules are tested against them. Just the routine and the template are
      // replaced.
      pages_[i] = Page(static_cast<PageId>(i));
      pages_[i].routine = kRoutines[static_cast<size_t>(i)];
      pages_[i].tmpl = &tpl::kSample;
    }
    // The driver reads this array in place. A test may change an entry of pages_ afterwards and
    // the next run sees it, but the array must stay alive until TearDown puts the program's own
    // table back.
    SetPages(pages_);
    g_seen.clear();
    g_totals.clear();
    g_empty_pages.clear();
    g_break_mid_section = false;
    // Once the pushed keys are used up, each further read gets ESC (27). Message boxes and the
    // end-of-page prompt are closed that way instead of waiting for a key that never comes, so
    // tests push just the keys that matter.
    term.on_empty = [] { return 27; };
    waits_.clear();
    term.on_read = [this](const platform::HeadlessTerminal& t) {
      const std::string& w = console::Con().waiting_text;
      // A box that reads several keys under the same text gives one entry. The same question asked
      // again after a different one gives a second entry, which lets a test count how often it
      // came up.
      if (waits_.empty() || waits_.back() != w) waits_.push_back(w);
      // The 25 rows are added at each key read, so text that was on the screen at some read can
      // still be found after it has been overwritten or cleared.
      for (int row = 0; row < 25; ++row) screen_text_ += t.Line(row) + "\n";
    };
    g_execs.clear();
    SetHandOffServices(&kRecordingServices);
  }
  void TearDown() override {
    SetHandOffServices(nullptr);
    unsetenv("TXLPT1");
    unsetenv("TXLPT3");
    // The table belongs to this fixture object, which is about to be destroyed, so the driver must
    // stop using it here. The store files are likewise closed before their directory is removed.
    SetPages({});
    store::CloseFiles();
    store::Nav().reference = 0;
    unsetenv("TXDATA");
    unsetenv("TXPRINT");
    PrintFixture::TearDown();
    platform::RemoveDirectoryTree(root_);
  }

  static void SetTaxpayerText(int at, const std::string& text) {
    // Copies exactly the characters given, without padding or a terminating zero. A short text
    // written over a longer one leaves the tail of the old one in place.
    std::memcpy(store::TaxpayerBuf().text + at, text.data(), text.size());
  }
  // Stores instance letter of the form (5-character screen id) with the numeric slots given.
  static void Store(const char* id5, char letter, std::vector<std::pair<int, int32_t>> slots = {{0, 1}}) {
    char id[7];
    // The stored id has six characters, five for the form and one for the instance: "C010 " with
    // 'A' becomes "C010 A". The form must therefore be passed with its padding blank.
    std::memcpy(id, id5, 5);
    id[5] = letter;
    id[6] = 0;
    // The second buffer is used so that storing test data leaves the screen buffer alone, which
    // QueueJobs reads Schedule E instances into and PrintRun makes current.
    store::ScreenBuf& b = store::SecondBuf();
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    // A failed assertion in a helper leaves the helper but not the test that called it, so the
    // test goes on after the failure is reported.
    ASSERT_TRUE(store::PutRec(b, true));
  }
  // The jobs as "page:letter" words.
  static std::string Describe(const std::vector<PrintJob>& jobs) {
    // Page 3 with letter A becomes "3:A", and a page printed once per return ends in a blank, as
    // in "3: ". SeenText uses the same form, so the jobs queued and the jobs run can be compared
    // as strings.
    std::string s;
    for (const PrintJob& j : jobs) {
      if (!s.empty()) s += ' ';
      s += std::to_string(j.page) + ':' + j.letter;
    }
    return s;
  }
  static std::string SeenText() {
    std::string s;
    for (const Seen& j : g_seen) {
      if (!s.empty()) s += ' ';
      s += std::to_string(j.page) + ':' + j.letter;
    }
    return s;
  }
  static std::string Job(PageId p, char letter) { return std::to_string(p) + ':' + letter; }

  // Whether some box waited with exactly this text.
  bool Asked(const std::string& text) const { return std::find(waits_.begin(), waits_.end(), text) != waits_.end(); }
  // Unlike Asked, this matches a part of the text. It serves to show that a kind of question did
  // not come up at all, whatever file name it would have contained.
  bool AskedAnything(const std::string& part) const {
    for (const std::string& w : waits_) {
      if (w.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }
  static std::string ReadFile(const std::string& path) {
    std::vector<uint8_t> b;
    // A read that fails gives this marker instead of an empty string, so a test can tell a file
    // that does not exist from one that was created and left empty.
    if (!platform::ReadSmallFile(path, 1 << 20, b).ok()) return "<missing>";
    return std::string(b.begin(), b.end());
  }
  static void WriteFile(const std::string& path, const std::string& text) {
    ASSERT_TRUE(platform::WriteSmallFile(path, std::vector<uint8_t>(text.begin(), text.end()), true).ok());
  }
  static void SetOption(int at, const std::string& text) {
    std::memcpy(&store::Options()[static_cast<size_t>(at)], text.data(), text.size());
  }

  // The hand-off's system services, recorded instead of run.
  struct Exec {
    std::string path;
    std::vector<std::string> args;
    bool files_open;
    std::string values;  // the values file as the printer program would have read it
    std::filesystem::perms values_perms;
  };
  // Static because RecordExec is called through a plain function pointer and has no fixture
  // object. It therefore outlives a test and is emptied in SetUp.
  static inline std::vector<Exec> g_execs;
  static int RecordExec(const std::string& path, const std::vector<std::string>& args) {
    // Everything is captured during the call, because the hand-off opens the store files again and
    // removes the values file once the start has failed. A test that looked afterwards would find
    // neither state.
    g_execs.push_back({path, args, store::Files().ScDF >= 0, ReadFile(ValuesFilePath()),
                       std::filesystem::status(ValuesFilePath()).permissions() & std::filesystem::perms::all});
    // The answer of -1 stands for a program that could not be started, so the hand-off takes its
    // failure path and control comes back to the test.
    return -1;
  }
  static constexpr HandOffServices kRecordingServices{RecordExec, [] {}, [] {}};

  std::string root_, dir_;
  PrintPage pages_[kPageCount];
  std::vector<std::string> waits_;
  std::string screen_text_;
};

// A list over pages kept for the rest of the test program.
PrintList ListOf(const std::vector<PageId>& pages) {
  // PrintList holds a span and not the pages themselves, so a vector passed as a temporary would
  // be gone before the driver reads the list. A deque is used because adding at its end leaves the
  // earlier elements where they are.
  static std::deque<std::vector<PageId>> kept;
  kept.push_back(pages);
  return PrintList{"test", kept.back()};
}

// --- the job list ---

struct QueueCase {
  const char* what;
  std::vector<PageId> list;
  std::vector<std::pair<const char*, std::string>> stored;  // form, letters
  std::vector<std::pair<PageId, char>> expected;
};

TEST_F(DriverTest, JobsFollowTheSelectorLettersOfTheStoredInstances) {
  // In the Schedule E case A and B fall into group 0, D and E into group 1 and H into group 2 (7 /
  // 3), which gives page-1 letters A, D and G. In the case with Schedule A in the middle, that
  // page has no selector and ends the walk, so Schedule C page 2 later goes through the same
  // letters on its own.
  const QueueCase cases[] = {
      {"two businesses: both pages of A before those of B",
       {kPageScheduleCPage1, kPageScheduleCPage2},
       {{"C010 ", "AB"}},
       {{kPageScheduleCPage1, 'A'}, {kPageScheduleCPage2, 'A'}, {kPageScheduleCPage1, 'B'}, {kPageScheduleCPage2, 'B'}}},
      {"taxpayer's Form 2106 before the spouse's",
       {kPageForm2106Page1, kPageForm2106Page2},
       {{"2106A", "ST"}},
       {{kPageForm2106Page1, 'T'}, {kPageForm2106Page2, 'T'}, {kPageForm2106Page1, 'S'}, {kPageForm2106Page2, 'S'}}},
      {"a single letter stays as it is", {kPageForm2106Page1}, {{"2106A", "S"}}, {{kPageForm2106Page1, 'S'}}},
      {"\"ST\" is not reordered for a form printed per instance",
       {kPageScheduleCPage1},
       {{"C010 ", "ST"}},
       {{kPageScheduleCPage1, 'S'}, {kPageScheduleCPage1, 'T'}}},
      {"Schedule E by three properties a page",
       {kPageScheduleEPage1, kPageScheduleEPage2},
       {{"E010 ", "ABDEH"}},
       {{kPageScheduleEPage1, 'A'}, {kPageScheduleEPage1, 'D'}, {kPageScheduleEPage1, 'G'}, {kPageScheduleEPage2, ' '}}},
      {"pages of once-a-return forms once each, stored or not",
       {kPageForm1040Page1, kPageForm1040Page2},
       {},
       {{kPageForm1040Page1, ' '}, {kPageForm1040Page2, ' '}}},
      {"a form without instances has no job", {kPageScheduleCPage1, kPageScheduleCPage2, kPageScheduleA}, {},
       {{kPageScheduleA, ' '}}},
      {"the walk stops at the first page of another form",
       {kPageScheduleCPage1, kPageScheduleA, kPageScheduleCPage2},
       {{"C010 ", "AB"}},
       {{kPageScheduleCPage1, 'A'},
        {kPageScheduleCPage1, 'B'},
        {kPageScheduleA, ' '},
        {kPageScheduleCPage2, 'A'},
        {kPageScheduleCPage2, 'B'}}},
      {"two forms with instances in one list",
       {kPageScheduleCPage1, kPageScheduleCPage2, kPageScheduleA, kPageScheduleFPage1, kPageScheduleFPage2},
       {{"C010 ", "B"}, {"F010 ", "AC"}},
       {{kPageScheduleCPage1, 'B'},
        {kPageScheduleCPage2, 'B'},
        {kPageScheduleA, ' '},
        {kPageScheduleFPage1, 'A'},
        {kPageScheduleFPage2, 'A'},
        {kPageScheduleFPage1, 'C'},
        {kPageScheduleFPage2, 'C'}}},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one data directory, so instances left from the case before would add letters
    // to the lists of this one.
    store::EraScreens();
    for (const auto& [form, letters] : c.stored) {
      for (char l : letters) Store(form, l);
    }
    std::vector<PrintJob> want;
    for (auto [p, l] : c.expected) want.push_back({p, l});
    EXPECT_EQ(Describe(QueueJobs(ListOf(c.list)).jobs), Describe(want));
  }
}

TEST_F(DriverTest, PagesWithoutRoutineAreLeftOut) {
  Store("C010 ", 'A');
  // QueueJobs tests the routine before it looks at the flags, so a page left out contributes
  // neither. Schedule C page 1 is skipped before its walk begins, so it does not mark page 2 as
  // queued, and page 2 gets its letters itself.
  pages_[kPageScheduleCPage1].routine = nullptr;
  pages_[kPageScheduleCPage1].tmpl = nullptr;
  pages_[kPageForm1040Page1].routine = nullptr;
  pages_[kPageForm1040Page1].tmpl = nullptr;
  JobList jobs = QueueJobs(ListOf({kPageForm1040Page1, kPageScheduleCPage1, kPageScheduleCPage2}));
  EXPECT_EQ(Describe(jobs.jobs), Job(kPageScheduleCPage2, 'A'));
  // Form 1040 page 1 alone would have asked for the calculation and the IRS version.
  EXPECT_FALSE(jobs.needs_calc);
  EXPECT_FALSE(jobs.has_irs);
}

TEST_F(DriverTest, ScheduleETotalsSumEveryPropertyAndGoToTheLastPage1Job) {
  // Slot 3 is not one of the summed slots, so its 999 must not turn up. The sums are 100 + 1000 +
  // 1 = 1101, 20 + 200 = 220, 3 + 30 = 33, -5 + 50 = 45 and 7 + 70 + 1 = 78.
  Store("E010 ", 'A', {{1, 100}, {2, 20}, {9, 3}, {21, -5}, {22, 7}, {3, 999}});
  Store("E010 ", 'B', {{1, 1000}, {2, 200}, {9, 30}, {21, 50}, {22, 70}});
  Store("E010 ", 'E', {{1, 1}, {22, 1}});
  JobList jobs = QueueJobs(ListOf({kPageScheduleEPage1, kPageScheduleEPage2}));
  EXPECT_EQ(Describe(jobs.jobs), Job(kPageScheduleEPage1, 'A') + " " + Job(kPageScheduleEPage1, 'D') + " " +
                                     Job(kPageScheduleEPage2, ' '));
  // A and B share page A and E falls on page D, so the page-1 jobs have indexes 0 and 1. The index
  // is overwritten at each page-1 job, which leaves it at the last one.
  EXPECT_EQ(jobs.totals_job, 1);
  EXPECT_EQ(std::vector<int32_t>(jobs.schedule_e_totals, jobs.schedule_e_totals + kScheduleETotals),
            (std::vector<int32_t>{1101, 220, 33, 45, 78}));
  PrintJobs(ListOf({kPageScheduleEPage1, kPageScheduleEPage2}), false);
  ASSERT_EQ(g_totals.size(), 3u);
  // RunJob starts each job from an empty state and copies the totals in at the one matching index.
  // The jobs before and after it therefore see five zeros.
  EXPECT_EQ(g_totals[0], (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(g_totals[1], (std::vector<int32_t>{1101, 220, 33, 45, 78}));
  EXPECT_EQ(g_totals[2], (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(DriverTest, SelectorListsStopAtTwentySixLetters) {
  // Fills the list to its limit of 26, so a limit that was one too small would show as a missing
  // Z.
  for (char l = 'A'; l <= 'Z'; ++l) Store("W090 ", l);
  JobList jobs = QueueJobs(ListOf({kPageSupplementalSchedule}));
  ASSERT_EQ(jobs.jobs.size(), 26u);
  EXPECT_EQ(jobs.jobs.front().letter, 'A');
  EXPECT_EQ(jobs.jobs.back().letter, 'Z');
}

// --- the run without a user ---

TEST_F(DriverTest, PrintJobsRefusesAReturnWaitingForItsCalculation) {
  struct Case {
    std::vector<PageId> list;
    char status;
    bool refused;
  };
  const Case cases[] = {
      {{kPageForm1040Page1}, 'C', true},
      {{kPageForm1040Page1}, ' ', false},
      {{kPageOtherIncomeWorksheet}, 'C', false},  // shows no calculated amounts
      {{kPageOtherIncomeWorksheet, kPageExceptionReport}, 'C', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list) + " status '" + c.status + "'");
    bytes.clear();
    g_seen.clear();
    // Each case gets an output of its own, closed by FinishOutput at its end, because PrintJobs
    // neither starts nor finishes one.
    ToMemory();
    SetTaxpayerText(store::tp::kCalcStatus, std::string(1, c.status));
    JobsResult r = PrintJobs(ListOf(c.list), true);
    EXPECT_EQ(r.needs_calc, c.refused);
    EXPECT_EQ(r.pages, c.refused ? 0 : static_cast<int>(c.list.size()));
    EXPECT_EQ(g_seen.empty(), c.refused);
    // The refusal comes before RunJobs, so not even the bold-off and underline-off strings go out.
    // One page that needs the calculation refuses the whole list, including pages that would print
    // without it.
    EXPECT_EQ(Sent().empty(), c.refused);
    EXPECT_TRUE(FinishOutput());
  }
}

TEST_F(DriverTest, PrintJobsPrintsEachPageWithItsHeadingAndIrsVersionWhereItHasOne) {
  ToMemory();
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageOtherIncomeWorksheet}), true);
  // The list as a whole counts as having an IRS version as soon as one page has one. RunJob
  // narrows this again for each page, which is why the two routines below see different flags.
  EXPECT_EQ(r.pages, 2);
  EXPECT_FALSE(r.stopped);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_TRUE(g_seen[0].irs);
  EXPECT_FALSE(g_seen[1].irs);  // no IRS version: printed as proof
  std::string sent = Sent();
  EXPECT_NE(sent.find("JOHN Q TESTER"), std::string::npos);
  EXPECT_NE(sent.find("123-45-6789"), std::string::npos);
  // Each page ends with its eject; nothing is before the first line but the margin.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\f'), 2);
  // The five blanks are the default left margin, which PrintSection sets when it starts a page
  // outside a hand-off run.
  EXPECT_EQ(sent.substr(0, 5), "     ");
  EXPECT_TRUE(FinishOutput());
}

TEST_F(DriverTest, PrintJobsWithAllPagesEmptyPrintsNothing) {
  g_empty_pages = {kPageForm1040Page1, kPageForm1040Page2};
  ToMemory();
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageForm1040Page2}), false);
  EXPECT_EQ(r.pages, 0);
  EXPECT_EQ(g_seen.size(), 2u);  // both routines ran
  EXPECT_EQ(Sent(), "");
}

TEST_F(DriverTest, AReturnNeedingMoreThan199JobsPrintsThemAll) {
  {
    // The group lives in a block of its own, so it has ended before QueueJobs reads the instances
    // back. Within it 26 * 5 + 2 * 4 = 138 instances are stored.
    store::SaveGroup group;
    for (char l = 'A'; l <= 'Z'; ++l) {
      for (const char* form : {"C010 ", "F010 ", "4562A", "W090 ", "E010 "}) Store(form, l);
    }
    for (char l : {'S', 'T'}) {
      for (const char* form : {"S010 ", "2106A", "4137A", "8606A"}) Store(form, l);
    }
  }
  JobList jobs = QueueJobs(CompleteList());
  // 26 instances of six pages with one instance each, Schedule E by three, two people of
  // five pages, and the pages printed once.
  const size_t once = 40 - 7 - 1 - 5;
  // The sum is 182 + 9 + 10 + 27 = 228. The nine comes from grouping A to Z by three, where Z
  // falls into group 25 / 3 = 8, counted from 0.
  EXPECT_EQ(jobs.jobs.size(), 26u * 7 + 9 + 2 * 5 + once);
  ASSERT_GT(jobs.jobs.size(), 199u);
  ToMemory();
  JobsResult r = PrintJobs(CompleteList(), false);
  EXPECT_EQ(static_cast<size_t>(r.pages), jobs.jobs.size());
  std::string sent = Sent();
  EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), '\f')), jobs.jobs.size());
  EXPECT_EQ(SeenText(), Describe(jobs.jobs));
  EXPECT_TRUE(FinishOutput());
}

TEST_F(DriverTest, AFailedOutputStopsTheRun) {
  platform::MemoryPrinterPort* port = ToMemory();
  // Far fewer characters than a page holds, so the port fails within the first page. RunJob still
  // counts that job, since its routine printed and the eject was called, and the next jobs return
  // at once because the run is stopped.
  port->fail_after = 10;
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageForm1040Page2, kPageExceptionReport}), false);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.pages, 1);  // the first eject sends the page and fails; nothing after it runs
  EXPECT_FALSE(FinishOutput());
  EXPECT_NE(OutputError().find("PRINT OUTPUT FAILED"), std::string::npos);
}

TEST_F(DriverTest, ABreakInsideASectionStopsAtTheNextLineWithTheNotice) {
  platform::InstallSignalHandlers();
  // PrintJobs does not hook the break itself, as PrintRun does. The test has to do it, and to
  // unhook it before the checks so that the handler does not stay set if one of them ends the
  // test.
  console::HookBreak(StopFromBreak);
  g_break_mid_section = true;
  ToMemory();
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageForm1040Page2}), false);
  console::UnhookBreak();
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(g_seen.size(), 1u);  // the second job never started
  std::string sent = Sent();
  const std::string notice = "\r\n*** PRINTING STOPPED BY OPERATOR ***\r\n";
  size_t at = sent.find(notice);
  ASSERT_NE(at, std::string::npos) << ::testing::PrintToString(sent);
  // The first line of the work section printed before the break, none after it.
  EXPECT_EQ(sent.find("Work amounts"), std::string::npos);
  // Looks for the first form feed of the whole output, so this also shows that no page was ejected
  // before the notice. Exactly one character stands between the notice and the form feed.
  EXPECT_EQ(sent.find("\f"), at + notice.size() + 1);
}

// --- the interactive run ---

const std::vector<PageId> kOtherIncome = {kPageOtherIncomeWorksheet};  // no calculation, no IRS version

// A line feed stands for the Enter key, code 10. Other characters go through unsigned char so that
// codes above 127 do not become negative key numbers.
std::vector<int> Keys(const std::string& text) {
  std::vector<int> k;
  for (char c : text) k.push_back(c == '\n' ? 10 : static_cast<unsigned char>(c));
  return k;
}

TEST_F(DriverTest, TheFileQuestionsFollowTheChoiceAndWhetherTheFileExists) {
  struct Case {
    const char* keys;   // after the destination box
    bool exists;
    const char* question;  // "" when none
    bool printed;
    bool kept_old;  // the old contents are still at the start of the file
  };
  // "Aout.prn\nY" is A at the destination box, the file name, Enter, then Y at the question.
  // Overwriting asks when the file exists and appending asks when it does not, so the other two
  // combinations print without a question. The "@" is replaced by the full path below.
  const Case cases[] = {
      {"Aout.prn\nY", false, "CREATE FILE \"@\" (Y/N)?", true, false},
      {"Aout.prn\nN", false, "CREATE FILE \"@\" (Y/N)?", false, false},
      {"Oout.prn\nY", true, "\"@\" EXISTS, OVERWRITE (Y/N)?", true, false},
      {"Oout.prn\nn", true, "\"@\" EXISTS, OVERWRITE (Y/N)?", false, true},
      {"oout.prn\n", false, "", true, false},
      {"aout.prn\n", true, "", true, true},
      {"O\x1b", true, "", false, true},  // ESC at the file name
      {"O\n", true, "", false, true},     // an empty name
  };
  const std::string path = Path("out.prn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    platform::RemoveDirectoryTree(path);
    if (c.exists) WriteFile(path, "OLD");
    waits_.clear();
    g_seen.clear();
    term.PushKeys(Keys(c.keys));
    const PrintList list = ListOf(kOtherIncome);
    PrintRun(&list);
    std::string question = c.question;
    if (size_t at = question.find('@'); at != std::string::npos) question.replace(at, 1, path);
    if (!question.empty()) {
      EXPECT_TRUE(Asked(question)) << ::testing::PrintToString(waits_);
    }
    // Checks the opposite direction too: where no question is expected, neither wording may have
    // appeared in a box.
    EXPECT_EQ(AskedAnything("CREATE FILE") || AskedAnything("OVERWRITE"), !question.empty());
    EXPECT_EQ(g_seen.size(), c.printed ? 1u : 0u);
    const std::string file = ReadFile(path);
    EXPECT_EQ(file.find("JOHN Q TESTER") != std::string::npos, c.printed);
    // Tests whether the file begins with the old text. It does after an append, and also after a
    // refusal or ESC, since the file is not opened for printing until the questions are answered.
    EXPECT_EQ(file.rfind("OLD", 0) == 0, c.kept_old);
    if (!c.exists && !c.printed) {
      EXPECT_EQ(file, "<missing>");
    }
  }
}

TEST_F(DriverTest, APrinterPortNameTypedAsFileNameSendsToThatPort) {
  struct Case {
    const char* name;
    const char* variable;  // the port's target
  };
  // The names are tried in mixed case, and "prn" leads to the same port as "Lpt1". A recognised
  // port name skips the search path and the existence check, so neither a file nor a yes/no
  // question may result.
  const Case cases[] = {{"prn", "TXLPT1"}, {"Lpt1", "TXLPT1"}, {"LPT3", "TXLPT3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = Path(std::string(c.variable) + ".dev");
    WriteFile(target, "");
    setenv(c.variable, target.c_str(), 1);
    waits_.clear();
    term.PushKeys(Keys(std::string("O") + c.name + "\n"));
    const PrintList list = ListOf(kOtherIncome);
    PrintRun(&list);
    EXPECT_NE(ReadFile(target).find("JOHN Q TESTER"), std::string::npos);
    EXPECT_FALSE(platform::IsFile(Path(c.name)));  // no file of that name
    EXPECT_FALSE(AskedAnything("(Y/N)?"));
  }
}

TEST_F(DriverTest, TheScreenGetsThePagesAndNoPortGetsAByte) {
  // Bold strings are set so that there would be something to send to a port. The empty target at
  // the end then shows that control strings stay away from it as well as page text.
  SetOption(store::opt::kBoldOn, "^[E");
  SetOption(store::opt::kBoldOff, "^[F");
  store::Options()[store::opt::kBoldData] = 1;
  const std::string target = Path("lpt1.dev");
  WriteFile(target, "");
  setenv("TXLPT1", target.c_str(), 1);
  term.PushKeys(Keys("S"));  // then ESC at the end-of-page prompt
  const PrintList list = ListOf({kPageForm1040Page1});
  PrintRun(&list);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_FALSE(g_seen[0].irs);  // the screen shows the proof, without the IRS question
  EXPECT_FALSE(AskedAnything("I=IRS"));
  EXPECT_NE(screen_text_.find("JOHN Q TESTER"), std::string::npos);
  EXPECT_EQ(ReadFile(target), "");
}

TEST_F(DriverTest, TheIrsQuestionTakesEitherCaseAndEscEndsTheRun) {
  struct Case {
    const char* keys;
    int printed;  // -1: nothing printed
    bool irs;
    int beeps;
  };
  // In "xi" the x is not an answer: it beeps once and the question is asked again, then i is taken
  // as I. ESC leaves PrintRun before the destination is opened.
  const Case cases[] = {{"I", 1, true, 0}, {"p", 1, false, 0}, {"xi", 1, true, 1}, {"\x1b", -1, false, 0}};
  const std::string path = Path("irs.prn");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    g_seen.clear();
    platform::RemoveDirectoryTree(path);
    term.beeps = 0;
    term.PushKeys(Keys("Oirs.prn\n"));
    term.PushKeys(Keys(c.keys));
    const PrintList list = ListOf({kPageForm1040Page1});
    PrintRun(&list);
    if (c.printed < 0) {
      EXPECT_TRUE(g_seen.empty());
      EXPECT_FALSE(platform::IsFile(path));  // the file is opened only after the last question
      continue;
    }
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].irs, c.irs);
    EXPECT_EQ(term.beeps, c.beeps);
  }
}

TEST_F(DriverTest, TheRunEndsWithItsMessageWhenItCannotPrint) {
  struct Case {
    const char* what;
    char status;
    std::vector<PageId> empty;
    const char* keys;
    const char* message;
    bool destination_asked;
  };
  // The first case needs no keys because the calculation check comes before the destination box.
  // In the second, P answers the IRS question, both routines run without printing, and the message
  // comes after the jobs. In the last, "." names a directory, so the name is refused and the whole
  // run ends.
  const Case cases[] = {
      {"calculation needed", 'C', {}, "", "CALCULATION MUST BE DONE BEFORE PRINTING", false},
      {"every page empty", ' ', {kPageForm1040Page1, kPageForm1040Page2}, "Oempty.prn\nP",
       "NO DATA RECORDS FOUND TO PRINT", true},
      // Refused at its name, before the overwrite question or the IRS one.
      {"a directory as print file", ' ', {}, "O.\n\x1b", "CAN'T OPEN PRINT FILE \"@\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    waits_.clear();
    g_seen.clear();
    g_empty_pages = c.empty;
    SetTaxpayerText(store::tp::kCalcStatus, std::string(1, c.status));
    term.PushKeys(Keys(c.keys));
    const PrintList list = ListOf({kPageForm1040Page1, kPageForm1040Page2});
    PrintRun(&list);
    std::string message = c.message;
    if (size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, console::SearchPath("TXPRINT", "."));
    EXPECT_TRUE(Asked(message)) << ::testing::PrintToString(waits_);
    EXPECT_EQ(AskedAnything("Select: P=Printer"), c.destination_asked);
    EXPECT_FALSE(AskedAnything("OVERWRITE"));
  }
}

TEST_F(DriverTest, EscAtTheMountQuestionStopsTheRun) {
  // The page has no IRS version, so without this option the mount question would not be asked. ESC
  // there sets the stop before the routine is called, which is why nothing was seen.
  store::Options()[store::opt::kPauseEachForm] = 1;
  const std::string target = Path("lpt1.dev");
  WriteFile(target, "");
  setenv("TXLPT1", target.c_str(), 1);
  term.PushKeys(Keys("P\x1b"));
  const PrintList list = ListOf(kOtherIncome);
  PrintRun(&list);
  EXPECT_TRUE(Asked("MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT"));
  EXPECT_TRUE(g_seen.empty());
  EXPECT_EQ(ReadFile(target), "");
}

TEST_F(DriverTest, ControlBreakShowsTheStopNoticeAtTheNextJob) {
  platform::InstallSignalHandlers();
  g_break_mid_section = true;
  term.PushKeys(Keys("Obreak.prn\nP"));
  const PrintList list = ListOf({kPageForm1040Page1, kPageForm1040Page2});
  PrintRun(&list);
  // The break arrives during the first job, and RunJob looks for it when the second one begins.
  // The box comes before the check for the stop, otherwise the run would end without telling the
  // user.
  EXPECT_TRUE(Asked("PRINTING STOPPED WITH CONTROL-BREAK, PRESS ANY KEY (PRINTER MAY NOT STOP IMMEDIATELY)"))
      << ::testing::PrintToString(waits_);
  EXPECT_NE(screen_text_.find("PRINTING NOW IN PROGRESS, CONTROL-BREAK TO STOP PRINTING"), std::string::npos);
  EXPECT_EQ(g_seen.size(), 1u);
  EXPECT_NE(ReadFile(Path("break.prn")).find("*** PRINTING STOPPED BY OPERATOR ***"), std::string::npos);
  EXPECT_FALSE(platform::BreakHandlerSet());  // unhooked after the run
}

TEST_F(DriverTest, DotMatrixToTheScreenIsAProofWithoutHandOff) {
  term.PushKeys(Keys("S"));
  // With the usual ESC the end-of-page prompt after the first page would stop the run. A blank
  // lets it go on to the second page.
  term.on_empty = [] { return ' '; };
  PrintRun(&DotMatrixList());
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_FALSE(g_seen[0].irs);
  EXPECT_FALSE(g_seen[1].irs);
  EXPECT_TRUE(g_execs.empty());
  EXPECT_FALSE(platform::IsFile(ValuesFilePath()));
}

TEST_F(DriverTest, DotMatrixWritesTheValuesFileAndStartsTheGraphicPrinter) {
  const std::string bin = Path("bin");
  ASSERT_EQ(std::system(("mkdir -p " + bin + " && printf '#!/bin/sh\\n' > " + bin + "/graform && chmod 755 " + bin +
                         "/graform").c_str()),
            0);
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  // PATH is changed after the shell command above, which needs the normal one to find mkdir and
  // chmod, and is put back right after the run. The small script just has to be found there:
  // RecordExec takes the place of starting it.
  setenv("PATH", bin.c_str(), 1);
  SetOption(store::opt::kBoldOn, "^[E");
  store::Options()[store::opt::kBoldData] = 1;
  // Asks for a form feed before each page. RunJob ignores this for the values file, so the checks
  // below still expect the eject after each page, while the choice itself is passed on in the
  // hand-off request.
  store::Options()[store::opt::kFormFeed] = 1;
  store::Options()[store::opt::kPauseEachForm] = 0;
  store::Nav().program_path = "/opt/tax/taxdesk";
  const std::string target = Path("lpt1.dev");
  WriteFile(target, "");
  setenv("TXLPT1", target.c_str(), 1);
  term.PushKeys(Keys("Pk"));  // the printer, any key at the mount question
  PrintRun(&DotMatrixList());
  setenv("PATH", saved.c_str(), 1);
  // Both pages are IRS forms, so each would ask even with the pause option off. The first answer
  // in a hand-off run clears the driver's flag, and the second page goes without the question.
  EXPECT_EQ(std::count(waits_.begin(), waits_.end(), "MOUNT FORM IN PRINTER, THEN PRESS ANY KEY, OR ESC TO QUIT"), 1);
  EXPECT_FALSE(AskedAnything("I=IRS"));
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_TRUE(g_seen[0].irs && g_seen[1].irs);
  // Nothing went to the printer itself: the values file holds both pages, margin 0, no
  // control strings, a form feed after each page and none before.
  EXPECT_EQ(ReadFile(target), "");
  ASSERT_EQ(g_execs.size(), 1u);
  const std::string values = g_execs[0].values;
  EXPECT_EQ(ValuesFilePath(), dir_ + "/GRAFORM.TXT");
  EXPECT_EQ(g_execs[0].values_perms, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The bold string set above must not appear, because a hand-off run uses empty printer settings
  // instead of those from the options.
  EXPECT_EQ(values.find('\x1b'), std::string::npos);
  // The name stands at the very first position, which holds just when the margin is 0 and nothing
  // was sent ahead of the page.
  EXPECT_EQ(values.rfind("JOHN Q TESTER", 0), 0u) << ::testing::PrintToString(values);
  EXPECT_EQ(std::count(values.begin(), values.end(), '\f'), 2);
  EXPECT_EQ(values.substr(values.size() - 2), "\r\f");
  EXPECT_EQ(values.find("\f"), values.find("\r\f") + 1);
  ASSERT_EQ(g_execs.size(), 1u);
  EXPECT_EQ(g_execs[0].path, bin + "/graform");
  // The program path is passed on unchanged because it contains a slash; a bare name would have
  // been completed with the executable's directory. The 42 is the reference set in SetUp.
  EXPECT_EQ(g_execs[0].args, (std::vector<std::string>{"graform", "-oLPT1", "-r/opt/tax/taxdesk", "-n42", "-f10", "-sPRDOT",
                                                        "-i" + ValuesFilePath()}));
  EXPECT_FALSE(g_execs[0].files_open);
  // The printer program did not start: the files are open again, the values file is gone and
  // the user is told.
  EXPECT_GE(store::Files().ScDF, 0);
  EXPECT_FALSE(platform::FileExists(ValuesFilePath()));
  EXPECT_TRUE(Asked("CAN'T EXECUTE PROGRAM \"GRAFORM\""));
}

TEST_F(DriverTest, TheOrderBlankPrintsFromTheScreenBufferAndLeavesItAsItWas) {
  SetPages({});  // the program's own page table and routines
  store::Nav().reference = 0;
  store::ScreenBuf& b = store::ScreenBuffer();
  store::GetRec(b, "O010  ", 0);
  // The text and the number are put into the buffer without being stored, so the page can get them
  // from the buffer alone. This is the case in which a reload from disk would lose what the user
  // has typed.
  std::memcpy(b.text, "ORDERED BY JANE", 15);
  b.numeric[3] = 7;
  // The text is copied by its size and not as a C string, so that a change anywhere in the buffer
  // would be noticed, even behind a zero byte.
  const std::string text(b.text, static_cast<size_t>(b.text_size));
  const std::vector<int32_t> numbers(b.numeric, b.numeric + b.numeric_slots);
  term.PushKeys(Keys("S"));
  PrintRun(PrintListForScreen(screens::kScreenORDER));
  EXPECT_EQ(std::string(b.text, static_cast<size_t>(b.text_size)), text);
  EXPECT_EQ(std::vector<int32_t>(b.numeric, b.numeric + b.numeric_slots), numbers);
  EXPECT_EQ(&store::CurrentBuf(), &b);
}

TEST_F(DriverTest, F4ListsNameTheFormsOfTheirScreens) {
  struct Case {
    int screen;
    std::vector<PageId> pages;
  };
  const Case cases[] = {
      {screens::kScreenTPI, {kPageForm1040Page1, kPageForm1040Page2}},
      {screens::kScreenW2X, {kPageW2Worksheet}},
      {screens::kScreenA, {kPageForm1040Page1}},
      {screens::kScreenT, {kPageForm1040Page2}},
      {screens::kScreenCC, {kPageScheduleCPage1, kPageScheduleCPage2}},
      {screens::kScreen4137B, {kPageForm4137}},
      {screens::kScreenSS, {kPageSupplementalSchedule}},
      {screens::kScreenINV, {kPageClientInvoice}},
      {screens::kScreenORD2, {kPageOrderBlank}},
      {screens::kScreenCALC, {kPageExceptionReport}},
      {screens::kScreenP1040, {kPageForm1040Page1, kPageForm1040Page2}},
      // The estimated tax worksheet: its two screens print its page.
      {screens::kScreenEST, {kPageEstimatedTaxWorksheet}},
      {screens::kScreenEST2, {kPageEstimatedTaxWorksheet}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const PrintList* list = PrintListForScreen(c.screen);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::vector<PageId>(list->pages.begin(), list->pages.end()), c.pages);
  }
  EXPECT_EQ(CompleteList().pages.size(), 40u);
  EXPECT_TRUE(DotMatrixList().hand_off);
  EXPECT_FALSE(Form1040List().hand_off);
  EXPECT_NE(&DotMatrixList(), &Form1040List());
  // No list: the pages without one, and a form whose pages cannot print yet.
  for (int screen : {screens::kScreenSIGN, screens::kScreenAW, screens::kScreenEXIT}) {
    EXPECT_EQ(PrintListForScreen(screen), nullptr) << screen;
  }
  // Schedule A is the page behind this screen. With its routine gone the lookup answers null, so
  // the table is consulted at each call, while another screen's list is not affected.
  pages_[kPageScheduleA].routine = nullptr;
  EXPECT_EQ(PrintListForScreen(screens::kScreenAM), nullptr);
  EXPECT_NE(PrintListForScreen(screens::kScreenCN), nullptr);
}

}  // namespace
}  // namespace print

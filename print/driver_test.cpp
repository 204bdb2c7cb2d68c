// The print driver: the job list (selector letters, pages queued letter by letter, Schedule E
// by three with its totals), the calculation check, the job loop of a run without a user,
// and the interactive run with its destination, file and IRS questions, over a scratch data
// directory, the headless terminal and a page table whose routines record what they print.
#include "print/driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "lio/lio.h"
#include "platform/file.h"
#include "platform/signals.h"
#include "platform/sys.h"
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
std::vector<Seen> g_seen;
// Pages whose routine finds nothing to print.
std::vector<PageId> g_empty_pages;
// A routine that, after its first section, starts the work section and lets a Control-Break
// arrive after its first line.
bool g_break_mid_section = false;
// The Schedule E totals the routine of each job saw.
std::vector<std::vector<int32_t>> g_totals;

template <int P>
void Record() {
  const PageId id = static_cast<PageId>(P);
  g_seen.push_back({id, JobLetter(), IrsForm()});
  const int32_t* t = ScheduleETotals();
  g_totals.emplace_back(t, t + kScheduleETotals);
  for (PageId e : g_empty_pages) {
    if (e == id) return;
  }
  // The heading prints the return's name; the work text shows the page and letter.
  std::snprintf(Work().text, kWorkTextSize, "page %d letter %c", P, JobLetter());
  Work().text[std::strlen(Work().text)] = ' ';
  PrintSection(0);
  if (g_break_mid_section) {
    StartSection(tpl::kSample, 2);
    FormatLine();
    platform::RaiseInterrupt();  // the break handler sets the stop flag
    while (FormatLine()) {
    }
    return;
  }
  PrintSection(2);
}

template <size_t... I>
constexpr std::array<PageRoutine, sizeof...(I)> Routines(std::index_sequence<I...>) {
  return {Record<static_cast<int>(I)>...};
}
constexpr auto kRoutines = Routines(std::make_index_sequence<kPageCount>());

class DriverTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    ASSERT_TRUE(platform::MakeTempDirectory("driver_test.", root_).ok());
    dir_ = root_ + "/data";
    std::string error;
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
    SetTaxpayerText(store::tp::kCalcStatus, " ");
    ResetPrintDriver();
    for (int i = 0; i < kPageCount; ++i) {
      pages_[i] = Page(static_cast<PageId>(i));
      pages_[i].routine = kRoutines[static_cast<size_t>(i)];
      pages_[i].tmpl = &tpl::kSample;
    }
    SetPages(pages_);
    g_seen.clear();
    g_totals.clear();
    g_empty_pages.clear();
    g_break_mid_section = false;
    term.on_empty = [] { return 27; };
  }
  void TearDown() override {
    SetPages({});
    store::CloseFiles();
    store::Nav().reference = 0;
    unsetenv("TXDATA");
    unsetenv("TXPRINT");
    PrintFixture::TearDown();
    platform::RemoveDirectoryTree(root_);
  }

  static void SetTaxpayerText(int at, const std::string& text) {
    std::memcpy(store::TaxpayerBuf().text + at, text.data(), text.size());
  }
  // Stores instance letter of the form (5-character screen id) with the numeric slots given.
  static void Store(const char* id5, char letter, std::vector<std::pair<int, int32_t>> slots = {{0, 1}}) {
    char id[7];
    std::memcpy(id, id5, 5);
    id[5] = letter;
    id[6] = 0;
    store::ScreenBuf& b = store::SecondBuf();
    store::GetRec(b, id, 0);
    for (auto [slot, value] : slots) b.numeric[slot] = value;
    ASSERT_TRUE(store::PutRec(b, true));
  }
  // The jobs as "page:letter" words.
  static std::string Describe(const std::vector<PrintJob>& jobs) {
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

  std::string root_, dir_;
  PrintPage pages_[kPageCount];
};

PrintList ListOf(const std::vector<PageId>& pages) { return PrintList{"test", pages}; }

// --- the job list ---

struct QueueCase {
  const char* what;
  std::vector<PageId> list;
  std::vector<std::pair<const char*, std::string>> stored;  // form, letters
  std::vector<std::pair<PageId, char>> expected;
};

TEST_F(DriverTest, JobsFollowTheSelectorLettersOfTheStoredInstances) {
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
  Store("E010 ", 'A', {{1, 100}, {2, 20}, {9, 3}, {21, -5}, {22, 7}, {3, 999}});
  Store("E010 ", 'B', {{1, 1000}, {2, 200}, {9, 30}, {21, 50}, {22, 70}});
  Store("E010 ", 'E', {{1, 1}, {22, 1}});
  JobList jobs = QueueJobs(ListOf({kPageScheduleEPage1, kPageScheduleEPage2}));
  EXPECT_EQ(Describe(jobs.jobs), Job(kPageScheduleEPage1, 'A') + " " + Job(kPageScheduleEPage1, 'D') + " " +
                                     Job(kPageScheduleEPage2, ' '));
  EXPECT_EQ(jobs.totals_job, 1);
  EXPECT_EQ(std::vector<int32_t>(jobs.schedule_e_totals, jobs.schedule_e_totals + kScheduleETotals),
            (std::vector<int32_t>{1101, 220, 33, 45, 78}));
  PrintJobs(ListOf({kPageScheduleEPage1, kPageScheduleEPage2}), false);
  ASSERT_EQ(g_totals.size(), 3u);
  EXPECT_EQ(g_totals[0], (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(g_totals[1], (std::vector<int32_t>{1101, 220, 33, 45, 78}));
  EXPECT_EQ(g_totals[2], (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

TEST_F(DriverTest, SelectorListsStopAtTwentySixLetters) {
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
    ToMemory();
    SetTaxpayerText(store::tp::kCalcStatus, std::string(1, c.status));
    JobsResult r = PrintJobs(ListOf(c.list), true);
    EXPECT_EQ(r.needs_calc, c.refused);
    EXPECT_EQ(r.pages, c.refused ? 0 : static_cast<int>(c.list.size()));
    EXPECT_EQ(g_seen.empty(), c.refused);
    EXPECT_EQ(Sent().empty(), c.refused);
    EXPECT_TRUE(FinishOutput());
  }
}

TEST_F(DriverTest, PrintJobsPrintsEachPageWithItsHeadingAndIrsVersionWhereItHasOne) {
  ToMemory();
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageOtherIncomeWorksheet}), true);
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
  port->fail_after = 10;
  JobsResult r = PrintJobs(ListOf({kPageForm1040Page1, kPageForm1040Page2, kPageExceptionReport}), false);
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.pages, 1);  // the first eject sends the page and fails; nothing after it runs
  EXPECT_FALSE(FinishOutput());
  EXPECT_NE(OutputError().find("PRINT OUTPUT FAILED"), std::string::npos);
}

TEST_F(DriverTest, ABreakInsideASectionStopsAtTheNextLineWithTheNotice) {
  platform::InstallSignalHandlers();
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
  EXPECT_EQ(sent.find("\f"), at + notice.size() + 1);
}

}  // namespace
}  // namespace print

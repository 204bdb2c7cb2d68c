// Tests of the compiled screens: every menu line and screen id is the screen table's, every
// packed text decodes back to its source layout, and every field lies inside its screen
// and inside the buffer area it points into.
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/field_desc.h"
#include "console/packed_text.h"
#include "screens/screen_ids.h"
#include "screens/screens_expect.h"

namespace screens {
namespace {

// The screen table: index, code, kind, group, title, screen id, and the number of fields
// the screen has once its handler is built.
struct TableEntry {
  int index;
  const char* code;
  char kind;
  char group;
  const char* title;
  const char* id;
  int fields;
};

const TableEntry kTable[kScreenCount] = {
    {0, "SIGN", 'H', ' ', "Sign-on Message", "H010", 0},
    {1, "DISCL", 'H', ' ', "Disclaimer", "H012", 0},
    {2, "DIST", 'H', ' ', "Distribution of Program", "H040", 0},
    {3, "SUPP", 'H', ' ', "Product Support", "", 0},
    {4, "INSTR", 'H', ' ', "General Instructions", "H040", 0},
    {5, "INST2", 'H', ' ', "  (continued)", "H042", 0},
    {6, "COLOR", ' ', ' ', "Screen Color Setup", "", 11},
    {7, "PRSU", ' ', ' ', "Printer Selection", "xxxx", 6},
    {8, "PRSU2", ' ', ' ', "Custom Printer Setup", "xxxx", 5},
    {9, "ORDER", 'O', ' ', "Order Blank", "O010", 12},
    {10, "ORD2", 'O', ' ', "  (continued)", "O010", 12},
    {11, "PREP", ' ', ' ', "Preparer Setup", "", 8},
    {12, "TPI", 'S', 'A', "Taxpayer Information", "0010", 18},
    {13, "W2", 'S', 'W', "W-2 Forms", "W010", 22},
    {14, "W2T", 'S', 'A', "W-2 Form Totals", "W012", 39},
    {15, "W2X", 'S', 'A', "Excess SS/Medicare Tax Withheld", "W012", 27},
    {16, "OI", 'S', 'A', "Other Income", "W020", 17},
    {17, "EIC", 'S', 'A', "Sch EIC - Earned Income Credit", "W030", 5},
    {18, "EIC2", 'S', 'A', "Sch EIC - Qualifying Children", "W030", 15},
    {19, "EIC3", 'S', 'A', "Sch EIC - Basic Credit", "W030", 12},
    {20, "EIC4", 'S', 'A', "Sch EIC - Health Ins/Extra Credit", "W030", 11},
    {21, "WP", 'S', 'A', "Pension/Annuity Worksheet", "W040", 39},
    {22, "WP2", 'S', 'A', "  (continued)", "W040", 12},
    {23, "WS", 'S', 'A', "Social Security Worksheet", "W050", 20},
    {24, "WI", 'S', 'A', "IRA Worksheet Data Entry", "W060", 26},
    {25, "WI1", 'S', 'A', "IRA Worksheet 1", "W060", 16},
    {26, "WI2", 'S', 'A', "IRA Worksheet 2", "W060", 24},
    {27, "WI2N", 'S', 'A', "IRA Worksheet 2, Non-working spouse", "W060", 12},
    {28, "E", 'S', 'A', "1040 Exemptions", "1040A", 38},
    {29, "I", 'S', 'A', "1040 Income", "1040A", 25},
    {30, "A", 'S', 'A', "1040 Adjustments to Income", "1040A", 17},
    {31, "T", 'S', 'A', "1040 Tax Computation", "1040B", 30},
    {32, "C", 'S', 'A', "1040 Credits", "1040B", 14},
    {33, "O", 'S', 'A', "1040 Other Taxes", "1040B", 15},
    {34, "P", 'S', 'A', "1040 Payments & Refund/Amount Due", "1040B", 20},
    {35, "AM", 'S', 'A', "Sch A - Medical expenses", "A010", 12},
    {36, "AT", 'S', 'A', "Sch A - Taxes paid", "A010", 7},
    {37, "AI", 'S', 'A', "Sch A - Interest paid", "A010", 8},
    {38, "AC", 'S', 'A', "Sch A - Gifts to Charity", "A010", 37},
    {39, "AO", 'S', 'A', "Sch A - Other expenses", "A010", 24},
    {40, "AW", 'S', 'A', "Sch A - Worksheet", "A010", 10},
    {41, "BI", 'S', 'A', "Sch B - Interest income", "B010", 38},
    {42, "BD", 'S', 'A', "Sch B - Dividend income", "B020", 44},
    {43, "BF", 'S', 'A', "Sch B - Foreign accounts", "B030", 3},
    {44, "CN", 'S', 'C', "Sch C - Business name", "C010", 17},
    {45, "CI", 'S', 'C', "Sch C - Income", "C010", 10},
    {46, "CD", 'S', 'C', "Sch C - Deductions", "C010", 41},
    {47, "CC", 'S', 'C', "Sch C - Cost of goods", "C010", 18},
    {48, "DS", 'S', 'A', "Sch D - Short-term gain(loss)", "D010", 60},
    {49, "DS2", 'S', 'A', "Sch D - Short-term continued", "D010", 29},
    {50, "DL", 'S', 'A', "Sch D - Long-term gain(loss)", "D020", 60},
    {51, "DL2", 'S', 'A', "Sch D - Long-term continued", "D020", 31},
    {52, "DSUM", 'S', 'A', "Sch D - Summary of Parts I & II", "D030", 2},
    {53, "DT", 'S', 'A', "Sch D - Max Cap Gains Tax Rate", "D030", 10},
    {54, "DC", 'S', 'A', "Sch D - Loss carryovers", "D030", 16},
    {55, "DR", 'S', 'A', "Sch D - 1099-B reconciliation", "D030", 9},
    {56, "ER", 'S', 'E', "Sch E - Rent/royalty income", "E010", 35},
    {57, "ET", 'S', 'A', "Sch E - Totals", "E020", 3},
    {58, "EP", 'S', 'A', "Sch E - Partnerships/S Corp", "E030", 63},
    {59, "EE", 'S', 'A', "Sch E - Estates & Trusts", "E040", 25},
    {60, "ES", 'S', 'A', "Sch E - Summary", "E050", 9},
    {61, "FN", 'S', 'F', "Sch F - Farm proprietor name", "F010", 11},
    {62, "FI", 'S', 'F', "Sch F - Farm income, cash meth", "F010", 21},
    {63, "FE", 'S', 'F', "Sch F - Farm expenses", "F010", 41},
    {64, "FT", 'S', 'F', "Sch F - Farm total income(loss)", "F010", 8},
    {65, "FA", 'S', 'F', "Sch F - Farm income, accrual", "F010", 20},
    {66, "RQ", 'S', 'A', "Sch R - Questionnaire", "R010", 9},
    {67, "RC", 'S', 'A', "Sch R - Credit Computation", "R010", 17},
    {68, "RW", 'S', 'A', "Sch R - Credit Limit Worksheet", "R010", 10},
    {69, "SE", 'S', 'T', "Sch SE - Self-Employment", "S010", 12},
    {70, "ST", 'S', 'T', "Sch SE - SE Tax Computation", "S010", 21},
    {71, "SO", 'S', 'T', "Sch SE - Optional Methods", "S010", 15},
    {72, "2106", 'S', 'T', "Employee Business Expense", "2106A", 9},
    {73, "2106B", 'S', 'T', "  (continued)", "2106A", 12},
    {74, "2106C", 'S', 'T', "Vehicle Expenses", "2106A", 19},
    {75, "2106D", 'S', 'T', "  (continued)", "2106A", 22},
    {76, "2106E", 'S', 'T', "Depreciation of Vehicles", "2106A", 21},
    {77, "2119", 'S', 'A', "Sale/Exchange of Residence", "2119A", 10},
    {78, "2119B", 'S', 'A', "  (continued)", "2119A", 10},
    {79, "2119C", 'S', 'A', "  (continued)", "2119A", 12},
    {80, "2210", 'S', 'A', "Penalty - Reasons for Filing", "2210A", 4},
    {81, "2210B", 'S', 'A', "Previous Year Amts", "2210A", 17},
    {82, "2210C", 'S', 'A', "Figuring the Underpayment", "2210A", 21},
    {83, "2210D", 'S', 'A', "  (continued)", "2210A", 62},
    {84, "2210E", 'S', 'A', "Figuring the Penalty", "2210A", 21},
    {85, "2441", 'S', 'A', "Child/Dependent Care Expenses", "2441A", 24},
    {86, "2441B", 'S', 'A', "  (continued)", "2441A", 22},
    {87, "2441C", 'S', 'A', "Employer-paid Dependent Care", "2441A", 14},
    {88, "2441D", 'S', 'A', "Credit Limitation Worksheet", "2441A", 15},
    {89, "3903", 'S', 'A', "Moving Expenses", "3903A", 8},
    {90, "3903B", 'S', 'A', "  (continued)", "3903A", 5},
    {91, "3903C", 'S', 'A', "  (continued)", "3903A", 9},
    {92, "4137", 'S', 'T', "SS Tax on Unreported Tips", "4137A", 17},
    {93, "4137B", 'S', 'T', "  (continued)", "4137A", 9},
    {94, "4562", 'S', '4', "Sec 179 Property", "4562A", 21},
    {95, "4562B", 'S', '4', "MACRS Depreciation", "4562A", 54},
    {96, "4562C", 'S', '4', "Other Deprec/Summary", "4562A", 8},
    {97, "4562D", 'S', '4', "Listed Property", "4562B", 56},
    {98, "4562E", 'S', '4', "Vehicle Use", "4562C", 48},
    {99, "4562F", 'S', '4', "Amortization", "4562C", 15},
    {100, "6251", 'S', 'A', "Alternative Minimum Tax", "6251A", 18},
    {101, "6251B", 'S', 'A', "  (continued)", "6251A", 15},
    {102, "6251C", 'S', 'A', "  (continued)", "6251A", 24},
    {103, "8606", 'S', 'T', "Nondeductible IRA Contrib", "8606A", 21},
    {104, "8615", 'S', 'A', "Tax for Under Age 14 with over", "8615A", 17},
    {105, "8615B", 'S', 'A', "  $1100 investment income", "8615A", 12},
    {106, "8615C", 'S', 'A', "  (continued)", "8615A", 8},
    {107, "SS", 'S', 'S', "Supplemental Schedule", "W090", 40},
    {108, "EST", 'S', 'A', "Estimated Tax Worksheet", "W070", 23},
    {109, "EST2", 'S', 'A', "  (continued)", "W070", 16},
    {110, "INV", 'S', 'A', "Client Invoice", "W080", 15},
    {111, "CALC", 'C', ' ', "Complete Tax Return Calculation", "CALC", 0},
    {112, "P1040", 'P', ' ', "Print Form 1040", "P010", 0},
    {113, "PRDOT", 'P', ' ', "Print 1040 on Dot Matrix", "P012", 0},
    {114, "PRALL", 'P', ' ', "Print Complete Return", "P020", 0},
    {115, "EXIT", ' ', ' ', "Exit to DOS", "H090", 0},
};

std::string Padded(const std::string& s, size_t n) {
  std::string r = s;
  r.resize(n, ' ');
  return r;
}

std::string Where(int i) {
  return "screen " + std::to_string(i) + " " + kTable[i].code + " (" +
         expect::kSourceScreens[i].file + ":" + std::to_string(expect::kSourceScreens[i].line) +
         ")";
}

using Grid = std::array<std::string, console::kTextRows>;

bool DecodeGrid(int i, Grid& grid) {
  grid.fill(std::string(console::kTextColumns, ' '));
  const CompiledScreen& s = kScreens[i];
  std::vector<console::TextRun> runs;
  console::PackedResult r = console::DecodePackedRuns(s.text_block + kPackedTextOffset,
                                                      s.text_block_size - kPackedTextOffset, runs);
  EXPECT_EQ(r.status, console::PackedStatus::kEnd) << Where(i);
  // The end code lies in the last byte: nothing follows the text.
  EXPECT_EQ((r.bits_read + 7) / 8, s.text_block_size - kPackedTextOffset) << Where(i);
  for (const console::TextRun& run : runs) grid[run.row].replace(run.column, run.text.size(), run.text);
  return r.status == console::PackedStatus::kEnd;
}

TEST(Screens, TableIndexesAreInOrder) {
  for (int i = 0; i < kScreenCount; ++i) ASSERT_EQ(kTable[i].index, i);
}

TEST(Screens, MenuLinesAndScreenIdsAreTheScreenTables) {
  for (int i = 0; i < kScreenCount; ++i) {
    const TableEntry& t = kTable[i];
    const CompiledScreen& s = kScreens[i];
    std::string want = std::string(1, t.kind) + std::string(1, t.group) + Padded(t.code, 5) + t.title;
    EXPECT_EQ(std::string(s.menu_line), want) << Where(i);
    ASSERT_GE(s.text_block_size, kPackedTextOffset + 1) << Where(i);
    std::string id(reinterpret_cast<const char*>(s.text_block + kTextBlockScreenId), kScreenIdSize);
    EXPECT_EQ(id, Padded(t.id, 5) + " ") << Where(i);
    EXPECT_EQ(s.text_block[7], 0) << Where(i);
  }
}

TEST(Screens, FieldCountsAreTheTablesOnceFieldsArePlaced) {
  const int kSetUp[] = {6, 7, 8, 11};  // COLOR, PRSU, PRSU2, PREP have their fields now
  for (int i = 0; i < kScreenCount; ++i) {
    const CompiledScreen& s = kScreens[i];
    int count = s.text_block[kTextBlockFieldCount];
    bool setup = std::find(std::begin(kSetUp), std::end(kSetUp), i) != std::end(kSetUp);
    if (setup) {
      EXPECT_EQ(count, kTable[i].fields) << Where(i);
    } else {
      EXPECT_TRUE(count == 0 || count == kTable[i].fields) << Where(i) << ": " << count;
    }
    EXPECT_EQ(s.field_table != nullptr, count > 0) << Where(i);
  }
}

// Schedule F and Form 4562: every screen has all its fields.
TEST(Screens, ScheduleFAndForm4562ScreensHaveAllTheirFields) {
  const int kBuilt[] = {kScreenFN, kScreenFI, kScreenFE, kScreenFT, kScreenFA,
                        kScreen4562, kScreen4562B, kScreen4562C, kScreen4562D, kScreen4562E, kScreen4562F};
  for (int i : kBuilt) EXPECT_EQ(kScreens[i].text_block[kTextBlockFieldCount], kTable[i].fields) << Where(i);
}

// Forms 6251 and 8615: every screen has all its fields.
TEST(Screens, Form6251AndForm8615ScreensHaveAllTheirFields) {
  const int kBuilt[] = {kScreen6251, kScreen6251B, kScreen6251C, kScreen8615, kScreen8615B, kScreen8615C};
  for (int i : kBuilt) EXPECT_EQ(kScreens[i].text_block[kTextBlockFieldCount], kTable[i].fields) << Where(i);
}

TEST(Screens, EveryScreenDecodesToItsSourceLayout) {
  for (int i = 0; i < kScreenCount; ++i) {
    Grid grid;
    if (!DecodeGrid(i, grid)) continue;
    const expect::SourceScreen& src = expect::kSourceScreens[i];
    for (int row = 0; row < console::kTextRows; ++row) {
      std::string want = row < expect::kSourceRows ? src.rows[row] : "";
      EXPECT_EQ(grid[row], Padded(want, console::kTextColumns)) << Where(i) << ", row " << row;
    }
    // Row 0 holds the title and leaves the version label's columns 71..79 free; rows 1
    // and 2 are the painter's.
    EXPECT_NE(grid[0].find_first_not_of(' '), std::string::npos) << Where(i);
    EXPECT_EQ(grid[0].substr(71), std::string(9, ' ')) << Where(i);
    EXPECT_EQ(grid[1], std::string(80, ' ')) << Where(i);
    EXPECT_EQ(grid[2], std::string(80, ' ')) << Where(i);
  }
}

TEST(Screens, FieldsLieInsideTheScreenAndTheirArea) {
  for (int i = 0; i < kScreenCount; ++i) {
    Grid grid;
    if (!DecodeGrid(i, grid)) continue;
    const CompiledScreen& s = kScreens[i];
    const expect::SourceScreen& src = expect::kSourceScreens[i];
    int count = s.text_block[kTextBlockFieldCount];
    std::array<std::string, console::kTextRows> used;
    used.fill(std::string(console::kTextColumns, ' '));
    for (int n = 0; n < count; ++n) {
      console::FieldDesc d = console::DecodeFieldDesc(s.field_table + console::kFieldDescSize * n);
      std::string what = Where(i) + ", field " + std::to_string(n + 1);
      bool numeric = console::IsNumericType(d.type);
      int cells = d.width + (numeric ? 1 : 0);  // a numeric field's sign column
      EXPECT_GE(d.row, 3) << what;
      EXPECT_LE(d.row, 22) << what;
      EXPECT_GE(d.width, 1) << what;
      ASSERT_LE(d.column + cells, console::kTextColumns) << what;
      if (numeric) {
        EXPECT_LT(d.area, src.numeric_slots) << what;
      } else {
        EXPECT_GE(d.area, 1) << what;
        EXPECT_LE(d.area + d.width - 1, src.string_bytes) << what;
      }
      EXPECT_EQ(grid[d.row].substr(d.column, cells), std::string(cells, ' '))
          << what << ": the painted text covers the field";
      EXPECT_EQ(used[d.row].substr(d.column, cells), std::string(cells, ' '))
          << what << ": overlaps another field";
      used[d.row].replace(d.column, cells, std::string(cells, '#'));
    }
  }
}

// Every label ends before its field: the cell left of a field is blank, so no text (a label
// cut short, dots run up to the field) touches the value typed or shown there.
TEST(Screens, NoLabelRunsIntoItsField) {
  for (int i = 0; i < kScreenCount; ++i) {
    Grid grid;
    if (!DecodeGrid(i, grid)) continue;
    const CompiledScreen& s = kScreens[i];
    int count = s.text_block[kTextBlockFieldCount];
    for (int n = 0; n < count; ++n) {
      console::FieldDesc d = console::DecodeFieldDesc(s.field_table + console::kFieldDescSize * n);
      if (d.column == 0) continue;
      EXPECT_EQ(grid[d.row][d.column - 1], ' ')
          << Where(i) << ", field " << n + 1 << ": \"" << grid[d.row].substr(0, d.column) << "\" touches it";
    }
  }
}

// Line 6c's columns as on the 1991 Form 1040: the box for a dependent under age 1, the
// social security number from age 1.
TEST(Screens, DependentsColumnsAreThe1991Forms) {
  Grid grid;
  ASSERT_TRUE(DecodeGrid(screens::kScreenE, grid));
  std::string rows;
  for (const std::string& r : grid) rows += r + "\n";
  EXPECT_NE(rows.find("Age 1 or older"), std::string::npos) << rows;
  EXPECT_NE(rows.find("under 1 soc. sec. no."), std::string::npos) << rows;
  EXPECT_EQ(rows.find("under 2"), std::string::npos) << rows;
}

// The set-up screens' fields, as their handlers expect them.
TEST(Screens, SetUpScreensHaveTheirFields) {
  struct Want {
    int screen, field, row, column, width, area, special, type, entry_class;
  };
  const Want kWant[] = {
      // Screen Color Setup: nine colour samples, video method and colour set.
      {6, 1, 6, 50, 11, 1, 0, 0, 1},     {6, 2, 8, 50, 11, 12, 0, 0, 1},
      {6, 3, 10, 50, 11, 23, 0, 0, 1},   {6, 4, 12, 50, 11, 34, 0, 0, 1},
      {6, 5, 12, 63, 11, 45, 0, 0, 1},   {6, 6, 14, 50, 11, 56, 0, 0, 1},
      {6, 7, 14, 63, 11, 67, 0, 0, 1},   {6, 8, 16, 50, 11, 78, 0, 0, 1},
      {6, 9, 16, 63, 11, 89, 0, 0, 1},   {6, 10, 20, 77, 1, 100, 1, 0, 1},
      {6, 11, 22, 77, 1, 101, 2, 0, 1},
      // Printer Selection.
      {7, 1, 7, 64, 1, 1, 3, 0, 1},      {7, 2, 12, 64, 1, 2, 3, 0, 1},
      {7, 3, 14, 64, 1, 3, 0, 8, 1},     {7, 4, 16, 64, 1, 4, 0, 8, 1},
      {7, 5, 18, 63, 4, 161, 0, 0, 0},   {7, 6, 19, 39, 40, 179, 0, 0, 0},
      // Custom Printer Setup.
      {8, 1, 19, 23, 15, 101, 2, 0, 1},  {8, 2, 19, 63, 15, 116, 2, 0, 1},
      {8, 3, 20, 23, 15, 131, 2, 0, 1},  {8, 4, 20, 63, 15, 146, 2, 0, 1},
      {8, 5, 21, 39, 40, 179, 0, 0, 0},
      // Preparer Setup, on the preparer record.
      {11, 1, 9, 21, 3, 0, 0, 1, 1},     {11, 2, 12, 21, 25, 115, 0, 0, 1},
      {11, 3, 13, 21, 12, 140, 0, 0, 1}, {11, 4, 14, 21, 1, 1, 0, 8, 1},
      {11, 5, 17, 21, 30, 3, 0, 0, 1},   {11, 6, 18, 21, 30, 33, 0, 0, 1},
      {11, 7, 19, 21, 10, 93, 0, 0, 1},  {11, 8, 20, 21, 12, 103, 0, 0, 1},
  };
  for (const Want& w : kWant) {
    const CompiledScreen& s = kScreens[w.screen];
    ASSERT_LE(w.field, s.text_block[kTextBlockFieldCount]) << Where(w.screen);
    console::FieldDesc d =
        console::DecodeFieldDesc(s.field_table + console::kFieldDescSize * (w.field - 1));
    console::FieldDesc want{w.column, w.row, w.special, w.width, w.area, w.entry_class,
                            false,    w.type, false};
    EXPECT_EQ(d, want) << Where(w.screen) << ", field " << w.field;
  }
  EXPECT_EQ(expect::kSourceScreens[11].numeric_slots, 4);
  EXPECT_EQ(expect::kSourceScreens[11].string_bytes, 176);
}


// Schedules C and SE: each screen has exactly its table's number of fields, and every slot the
// form's lines take is on one of the form's screens, typed where the line is entered and
// shown only where the handler works it out.
TEST(Screens, ScheduleCAndSEPutEveryLineOnTheirScreens) {
  struct Form {
    std::vector<int> screens;
    std::vector<int> entered;    // numeric slots typed by the user
    std::vector<int> computed;   // numeric slots the handler works out
  };
  std::vector<int> c_entered = {5, 6, 10, 35, 36, 46, 47, 53, 56, 60, 61, 62, 63, 64, 66};
  for (int k = 15; k <= 33; ++k) c_entered.push_back(k);
  for (int k = 40; k <= 45; ++k) c_entered.push_back(k);
  const Form kForms[] = {
      {{kScreenCN, kScreenCI, kScreenCD, kScreenCC},
       c_entered,
       {7, 8, 9, 11, 34, 37, 48, 51, 52, 54, 55, 65, 68, 90, 91}},
      {{kScreenSE, kScreenST, kScreenSO},
       {22, 24, 43, 45, 80},
       {6, 7, 10, 11, 12, 13, 21, 23, 30, 31, 32, 33, 34, 35, 42, 44, 60, 61, 62, 63, 64, 65, 66, 67, 68,
        70, 71, 72, 73, 74, 75, 76, 77, 78, 79}},
  };
  for (const Form& form : kForms) {
    std::vector<int> entry_class(130, -1);
    for (int i : form.screens) {
      const CompiledScreen& s = kScreens[i];
      ASSERT_EQ(s.text_block[kTextBlockFieldCount], kTable[i].fields) << Where(i);
      for (int n = 0; n < kTable[i].fields; ++n) {
        console::FieldDesc d = console::DecodeFieldDesc(s.field_table + console::kFieldDescSize * n);
        if (console::IsNumericType(d.type)) entry_class[d.area] = d.entry_class;
      }
    }
    for (int slot : form.entered) EXPECT_EQ(entry_class[slot], 1) << "slot " << slot << " of screen " << form.screens[0];
    for (int slot : form.computed) EXPECT_EQ(entry_class[slot], 0) << "slot " << slot << " of screen " << form.screens[0];
  }
}

}  // namespace
}  // namespace screens

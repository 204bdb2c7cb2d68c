// The stored places of the shared amounts. Summary[k] is numeric slot 10 + k of the taxpayer
// record on disk, so a named index that moved would read every stored return's amount from
// another line's slot: the numbers are pinned here, and a renumbering fails.
#include "calc/summary.h"

#include <gtest/gtest.h>

#include <set>

#include "calc/framework.h"
#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

struct Pinned {
  const char* name;
  int index;   // the index as calc/summary.h names it
  int stored;  // the Summary number it must keep
};
#define PIN(name, number) \
  Pinned { #name, sum::name, number }

const Pinned kPinned[] = {
    // Form 1040's bottom lines, as the calculation screen and txutil calc show them.
    PIN(kAgi, 26),
    PIN(kTaxableIncome, 29),
    PIN(kTotalTax, 37),
    PIN(kTotalPayments, 25),
    PIN(kOwedLessRefunded, 38),
    PIN(kAppliedTo1992, 39),
    // Page 2 amounts that later forms read.
    PIN(kRecaptureTaxes, 16),
    PIN(kTaxAfterCredits, 27),
    PIN(kStandardDeduction, 28),
    PIN(kLine40, 31),
    // Shared amounts of the other forms and of the taxpayer record.
    PIN(kFilingStatus, 0),
    PIN(kOtherIncome, 15),
    PIN(kWages, 17),
    PIN(kExemptions, 20),
    PIN(kTotalIncome, 22),
    PIN(kItemizedDeductions, 44),
    PIN(kFormData, 45),
    PIN(kScheduleETotal, 65),
    PIN(kEic, 71),
    PIN(kAmt, 96),
    PIN(kExcessSsWithheld, 114),
    PIN(kRentalPropertyFirst, 234),
    // Owner pairs: the taxpayer's amount, the spouse's at the next index.
    PIN(kLine7Wages.taxpayer, 2),
    PIN(kLine7Wages.spouse, 3),
    PIN(kFederalWithheld.taxpayer, 8),
    PIN(kSeTax.taxpayer, 74),
    PIN(kSeTax.spouse, 75),
    PIN(kIraTaxable.spouse, 113),
    PIN(kScheduleCProfit.taxpayer, 122),
    PIN(kMedicareWithheld.spouse, 141),
    PIN(kUnreportedTips.taxpayer, 148),
};
#undef PIN

TEST(Summary, NamedIndexesKeepTheirStoredNumbers) {
  std::set<int> seen;
  for (const Pinned& p : kPinned) {
    EXPECT_EQ(p.index, p.stored) << p.name;
    EXPECT_TRUE(seen.insert(p.stored).second) << p.name << ": two pinned names share Summary " << p.stored;
  }
  EXPECT_EQ(sum::RentalProperty(sum::kRentalProperties - 1), 259);
}

// Each pinned amount is the taxpayer record's numeric slot 10 + its number, where it is stored.
TEST(Summary, EachAmountIsTheTaxpayerRecordsSlotTenPlusItsNumber) {
  store::ResetScreenRecords();
  int32_t* slots = store::TaxpayerBuf().numeric;
  for (const Pinned& p : kPinned) {
    Sum(p.index) = 1000 + p.stored;
    EXPECT_EQ(slots[10 + p.stored], 1000 + p.stored) << p.name;
  }
  EXPECT_EQ(store::TaxpayerBuf().numeric_slots, 10 + store::tp::kSummaryCount);
  store::ResetScreenRecords();
}

}  // namespace
}  // namespace calc

// Returns and their taxpayer records: the record of the selected return, the search keys that
// find returns, the taxpayer and instance selection windows, the selector letters on file,
// erasing a whole return, and the handler of the Taxpayer Information screen.
#pragma once

#include <cstdint>
#include <string>

#include "screens/area_0010.h"

namespace store {

// Places in the taxpayer record: text offsets count the bytes of the string area from 0
// (the TPI screen source's area indexes count them from 1: the checks below keep the two in
// step); numeric slots count from 0, as the screen's numeric elements do. Every offset of the record that a program part uses
// is named here.
namespace tp {
inline constexpr int kSearchKey = 0;      // 6 characters
inline constexpr int kFilingStatus = 8;   // "1".."5"
inline constexpr int kName = 30;          // 45 characters
inline constexpr int kTaxpayerSsn = 190;  // 11
inline constexpr int kSpouseSsn = 201;    // 11
// The calculation's status area, 100 characters from offset 412, saved with the record.
inline constexpr int kStatusArea = 412;
inline constexpr int kStatusAreaSize = 100;
inline constexpr int kCalcStatus = 412;          // "C" = calculate again, blank = calculated
inline constexpr int kStatusAtCalcStart = 413;   // filing status digit as the last calculation started
inline constexpr int kStatusLastCalc = 414;      // filing status digit of the last complete calculation
inline constexpr int kCalculatedOnce = 415;      // "1" once a complete calculation has run
inline constexpr int kIraWorksheetKind = 422;    // "0".."2"
inline constexpr int kItemizing = 425;           // "Y" itemizing, "N" standard deduction
inline constexpr int kChildCareAmtLimit = 426;   // "Y": child care credit limited by the minimum tax
inline constexpr int kSeparateLivedApart = 427;  // "D": a separate filer lived apart (1040 line 21a mark)
inline constexpr int kElderlyAmtLimit = 428;     // "Y": credit for the elderly limited by the minimum tax
inline constexpr int kLine6a = 429;              // copy of Form 1040 line 6a ("Y" = checked)
inline constexpr int kLine6b = 430;              // copy of Form 1040 line 6b
inline constexpr int kLine22Description = 481;   // 21 characters, Form 1040 line 22
inline constexpr int kLine22DescriptionWidth = 21;
inline constexpr int kPreparerSlot = 1;
inline constexpr int kSummarySlot = 10;   // Summary[0] is slot 10
inline constexpr int kSummaryCount = 300;
}  // namespace tp

namespace tp_check {
namespace tpi = screens::area_0010;
static_assert(tp::kSearchKey == tpi::kSearchKey - 1 && tpi::kSearchKeyWidth == 6);
static_assert(tp::kFilingStatus == tpi::kFilingStatus - 1 && tpi::kFilingStatusWidth == 1);
static_assert(tp::kName == tpi::kNames - 1 && tpi::kNamesWidth == 45);
static_assert(tp::kTaxpayerSsn == tpi::kTaxpayerSsn - 1 && tpi::kTaxpayerSsnWidth == 11);
static_assert(tp::kSpouseSsn == tpi::kSpouseSsn - 1 && tpi::kSpouseSsnWidth == 11);
static_assert(tp::kPreparerSlot == tpi::kPreparer);
}  // namespace tp_check

// The filing status as every form uses it: index 0..4, joint (2) and separate (3).
struct FilingStatus {
  int index = 0;
  bool joint = false;
  bool separate = false;
};
FilingStatus& Status();

// The description shown beside each letter in the instance list, set by a multi-instance
// handler on code 0: area index (string position from 1; 0 = none) and width.
struct InstanceLookup {
  int area = 0;
  int width = 0;
};
InstanceLookup& Lookup();

int32_t* Summary();  // the 300 shared amounts in the taxpayer buffer
std::string TaxpayerName();  // 45 characters

void ClrTp();
int GetTp();
// Writes the taxpayer record; false when the data file had no room for it (nothing written).
bool PutTp();
void ChkTp();
void PutSrch(const char* search_key);
void EraSrch(const char* search_key);
// Erases the current return: its screen instances, then its taxpayer record, then its
// search key.
void EraTp();
// Erases every screen instance stored under the current reference number except the
// taxpayer record, in one commit (what an interrupted erase may have left of an old return).
void EraScreens();
// The taxpayer selection window; true when a return was selected.
bool PickTp();
// The comparison the taxpayer window offers with F4 on the highlighted return (set by the
// shell: it lives above the store); none while it is null.
void SetReturnCompare(void (*compare)(int32_t from));
// The instance selection window for the current screen id; GetRec's result for the choice.
// screen_id is updated with the chosen letter.
int PickInst(char* screen_id);
// The selector letters of every instance of the screen id (first 5 characters) on file.
std::string ListSel(const char* screen_id);

// The handler of the Taxpayer Information screen.
int TaxpayerHandler(int code);

// The return line under the rule: reference number and name, "" when none is selected.
std::string ReturnLine();

}  // namespace store

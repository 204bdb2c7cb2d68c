// Returns and their taxpayer records: the record of the selected return, the search keys that
// find returns, the taxpayer and instance selection windows, the selector letters on file,
// erasing a whole return, and the handler of the Taxpayer Information screen.
#pragma once

#include <cstdint>
#include <string>

namespace store {

// Places in the taxpayer record (text offsets from 0; numeric slots).
namespace tp {
inline constexpr int kSearchKey = 0;      // 6 characters
inline constexpr int kFilingStatus = 8;   // "1".."5"
inline constexpr int kName = 30;          // 45 characters
inline constexpr int kTaxpayerSsn = 190;  // 11
inline constexpr int kSpouseSsn = 201;    // 11
inline constexpr int kStatusArea = 412;   // 100 characters of the calculation
inline constexpr int kCalcStatus = 412;   // "C" = calculate again
inline constexpr int kCalculatedOnce = 415;
inline constexpr int kPreparerSlot = 1;
inline constexpr int kSummarySlot = 10;   // Summary[0] is slot 10
inline constexpr int kSummaryCount = 300;
}  // namespace tp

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

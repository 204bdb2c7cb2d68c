// What the handlers of all forms share: the Summary amounts of the return, the filing status,
// the owner of a T/S form, the form-data flags, amounts written into text fields, and the
// remarks of the complete calculation.
#pragma once

#include <cstdint>

#include "store/screen_records.h"
#include "store/taxpayer.h"

namespace calc {

// Summary[k]: the 300 amounts through which the forms exchange results.
inline int32_t& Sum(int k) { return store::Summary()[k]; }
// The current buffer's numeric slot n and its string area.
inline int32_t& Slot(int n) { return store::CurrentBuf().numeric[n]; }
inline char* Text() { return store::CurrentBuf().text; }

// The filing status index 0..4 and the joint / separate flags.
inline const store::FilingStatus& Status() { return store::Status(); }

// Non-zero when the buffer's instance is on file or was changed since it was read.
// The handler of a form kept once per return with only the two codes of most such forms: at the
// start of a visit the erase prompt, on code 3 the computation; every code answers 1.
int SingleFormHandler(int code, const char* erase_prompt, void (*compute)());
// Runs compute on the screen buffer, recording its lines into the trail only when the instance
// is kept (on file or holding something: the calculation keeps nothing of an empty one not on
// file); answers whether it is.
bool ComputeWhereKept(void (*compute)());
bool HasData(const store::ScreenBuf& buf);
// Sets the bits in flags when the screen buffer has data, clears them otherwise.
void MarkFormData(int32_t& flags, int32_t bits);
// 1 when letter (upper-cased) is "S"; sets the spouse-on-separate-return flag when it is
// "S" on a return that is not joint, clears it otherwise.
int OwnerIsSpouse(char letter);
bool& SpouseOnSeparateReturn();
// Writes a non-zero amount through a picture as wide as the field ("#,###,###." for width 10,
// " ###,###.)" for a negative amount in width 10), without its leading blanks, right-aligned
// into the text field of the given width; an amount that does not fit fills the field with
// "*". 0 leaves the field alone.
void FormatAmountText(char* field, int width, int32_t amount);

// Remarks 1..27 of the complete calculation; index 0 holds none.
extern const char* const kRemarkTexts[28];
// A W-2 total (or a sum built on the W-2 totals) that does not fit a 32-bit amount.
inline constexpr int kRemarkW2TotalTooLarge = 2;
// An amount of a schedule or form (a sum of its entries or a rate product) that does not fit
// a 32-bit amount: it stops at the end of the range, and the remark says so.
inline constexpr int kRemarkAmountTooLarge = 4;
// Forms 6251 and 8615 (calc/form6251.cpp, calc/form8615.cpp).
inline constexpr int kRemarkFileForm6251 = 7;          // a minimum tax without a Form 6251 entered
inline constexpr int kRemarkChildNotSingle = 10;       // a Form 8615 return not filed as Single
inline constexpr int kRemarkForm6251NoScheduleA = 19;  // lines 5b to 5d zero while Schedule A has deductions
inline constexpr int kRemarkParentStatus = 22;         // Form 8615 without the parent's filing status
// Form 2210: a penalty is due but the form was never entered (it is not carried); the amount
// owed with the return has no filing date; the filing date is before today.
inline constexpr int kRemarkPenaltyWithoutForm2210 = 11;
inline constexpr int kRemarkNoFilingDate = 20;
inline constexpr int kRemarkFilingDateBeforeToday = 21;
// Retirement worksheets: IRA contributions chosen (or left) nondeductible while no Form 8606
// of either owner has data.
inline constexpr int kRemarkNeedForm8606 = 6;
// The remark list of one complete calculation: the numbers in the order raised, no number
// twice; remarks are taken only while collecting is on. The remark numbers run
// 1..kRemarkCount and each is listed once, so the list never fills.
inline constexpr int kRemarkCount = 27;
// Remarks the calculation screen has rows for (rows 3..22); the list keeps every one.
inline constexpr int kRemarkRows = 20;
// Credits (Form 2441, Schedule R, Schedule EIC): the earned income credit's tests pass but
// its two questions are unanswered; a credit limit worksheet needs Form 6251.
inline constexpr int kRemarkMayQualifyForEic = 1;
inline constexpr int kRemarkForm6251For2441 = 8;
inline constexpr int kRemarkForm6251ForScheduleR = 9;
// The remark list of one complete calculation: up to 20 numbers in the order raised, no
// number twice; remarks are taken only while collecting is on.
struct RemarkList {
  bool collecting = false;
  int count = 0;
  int numbers[kRemarkCount] = {};
};
RemarkList& Remarks();
// Adds remark n to the list (only while collecting) and hands it to the remark sink with the
// row it takes on the calculation screen: count + 2 for the first twenty; a later one is
// listed and stored too, and shown on row 22, the last remark row.
void AddRemark(int n);
// Where raised remarks are shown as they come: the calculation screen installs its painter
// while it calculates; without one (txutil calc, the tests of the forms) the list alone
// records them.
using RemarkSink = void (*)(int n, int row);
void SetRemarkSink(RemarkSink sink);
RemarkSink CurrentRemarkSink();
// A total worked out in 64 bits as the 32-bit amount of its slot: saturated at the ends of the
// range, with remark n raised when it did not fit.
int32_t FitAmount(int64_t total, int remark);

}  // namespace calc

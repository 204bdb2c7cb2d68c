// The shared parts of the handlers; see framework.h. The remark list and the flags live in the
// calculation's running state (calc/calc_state.h).
#include "calc/framework.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "calc/calc_state.h"
#include "calc/trail.h"
#include "console/handler.h"
#include "console/picture.h"
#include "console/video.h"
#include "store/nav.h"

namespace calc {

// These helpers give the form handlers one way to raise remarks, cap amounts, test for entered
// data and print figures. Remarks, their sink and the spouse flag are shared through Calc(), so
// one handler sees what another left there. FitAmount reports through AddRemark, which lists a
// remark before passing it to the sink. HasData decides both what ComputeWhereKept records and
// which bits MarkFormData sets.
void SetRemarkSink(RemarkSink sink) { Calc().remark_sink = sink; }
RemarkSink CurrentRemarkSink() { return Calc().remark_sink; }

RemarkList& Remarks() { return Calc().remarks; }

// The append needs no capacity check: numbers outside 1..27 and duplicates are turned away first,
// so at most 27 entries reach the 27-place array. Code that changes the list directly must keep
// this true.
void AddRemark(int n) {
  RemarkList& r = Calc().remarks;
  if (!r.collecting || n < 1 || n > kRemarkCount) return;
  for (int i = 0; i < r.count; ++i) {
    if (r.numbers[i] == n) return;
  }
  r.numbers[r.count++] = n;
  // The count already includes the new remark: the first gets row 3, the twentieth row 22, and the
  // twenty-first row 22 again.
  const int row = r.count <= kRemarkRows ? r.count + 2 : kRemarkRows + 2;
  if (Calc().remark_sink) Calc().remark_sink(n, row);
}

// The caller must add up in 64 bits before calling; a sum of 3,000,000,000 then comes back as
// 2,147,483,647.
int32_t FitAmount(int64_t total, int remark) {
  if (total > INT32_MAX || total < INT32_MIN) {
    AddRemark(remark);
    return total > 0 ? INT32_MAX : INT32_MIN;
  }
  return static_cast<int32_t>(total);
}

bool ComputeWhereKept(void (*compute)()) {
  // Read before compute runs, so the answer holds even if compute changes the buffer's flags.
  const bool kept = HasData(store::ScreenBuffer());
  const trail::OnlyIfKept recorded(kept);
  compute();
  return kept;
}

int SingleFormHandler(int code, const char* erase_prompt, void (*compute)()) {
  if (code == console::kVisitStart) {
    store::Nav().erase_prompt = erase_prompt;
  } else if (code == console::kRecompute) {
    compute();
  }
  return 1;
}

bool HasData(const store::ScreenBuf& buf) { return buf.exists || buf.changed; }

void MarkFormData(int32_t& flags, int32_t bits) {
  if (HasData(store::ScreenBuffer())) flags |= bits;
  else flags &= ~bits;
}

bool& SpouseOnSeparateReturn() { return Calc().spouse_on_separate; }

int OwnerIsSpouse(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  bool spouse = letter == 'S';
  // Assigned on every call, so the flag describes only the latest letter tested.
  Calc().spouse_on_separate = spouse && !store::Status().joint;
  return spouse ? 1 : 0;
}

void FormatAmountText(char* field, int width, int32_t amount) {
  if (amount == 0 || width <= 0) return;
  // The picture is as wide as the field: digits grouped by commas from the right, then "."
  // (".)" and a blank for the "(" when negative).
  const int digits = width - (amount < 0 ? 3 : 1);
  std::string picture;
  // k is the distance from the right end. Width 10 gives 9 places, with commas at k = 7 and 3.
  // Width 5 gives ",###.", so 1000 overflows.
  for (int k = digits - 1; k >= 0; --k) picture += k % 4 == 3 ? ',' : '#';
  picture = (amount < 0 ? " " : "") + picture + (amount < 0 ? ".)" : ".");
  bool overflow = digits <= 0;
  std::string s = overflow ? std::string() : console::FormatPicture(picture, amount, &overflow);
  // Clears old text on success; on overflow the stars stay as the result.
  std::memset(field, overflow ? '*' : ' ', static_cast<size_t>(width));
  if (overflow) return;
  size_t first = s.find_first_not_of(' ');
  s = first == std::string::npos ? "" : s.substr(first);
  // Copies no terminating null, so neighbouring text survives: "(1,234.)" in width 10 starts at
  // offset 2.
  std::memcpy(field + width - static_cast<int>(s.size()), s.data(), s.size());
}

// Indexed by remark number, so entries must keep their positions.
const char* const kRemarkTexts[28] = {
    "",
    "You may qualify for Earned Income Credit.  Go to screen EIC.",
    "A W-2 total is too large for the form; it stops at the largest amount.",
    "Excess FICA withheld by one employer, obtain refund from employer.",
    "An amount is too large for its form; it stops at the largest amount.",
    "No room for \"Form 2106\" description on Form 1040, line 30",
    "You must complete Form 8606.",
    "You may need to file Form 6251, Alternative Minimum Tax.",
    "You need to complete Form 6251 for Form 2441 Worksheet.",
    "You need to complete Form 6251 for Schedule R Worksheet.",
    "Filing status must be \"Single\" (1) for Form 8615",
    "You may owe a penalty, complete Form 2210 to find out.",
    "Not joint return, but \"S\" (spouse) selected on screen \"W2\"",
    "Not joint return, but \"S\" (spouse) selected on Schedule C",
    "Not joint return, but \"S\" (spouse) selected on Schedule F",
    "Not joint return, but \"S\" (spouse) selected on Schedule SE",
    "Not joint return, but \"S\" (spouse) selected on Form 2106",
    "Not joint return, but \"S\" (spouse) selected on Form 4137",
    "Not joint return, but \"S\" (spouse) selected on Form 8606",
    "Form 6251 Lines 4b, 4c & 4d set to zero since Sch A not applicable",
    "On screen 2210D, must enter date final amount due to be paid",
    "On screen 2210D, date amount due paid before today (OK if you want that)",
    "Must enter PARENT's filing status on Form 8615",
    "Form 1040: May not exempt self on line 6a if line 33b checked",
    "Schedule A, line 14 is over $500, be sure to file Form 8283",
    "Schedule A contributions reduced by AGI limitation",
    "Must answer Sch B, part III since more than $400 interest/dividends",
    "Form 1040: Neither line 6a or line 33b checked",
};

}  // namespace calc

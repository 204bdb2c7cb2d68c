// The other income handler ("W020"): eight described amounts in cents, their total in
// dollars for Form 1040 line 22, and the line's description in the taxpayer record (the one
// description when it fits, else "SCHEDULE ATTACHED").
#include <cstring>
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/summary.h"
#include "calc/trail.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_w020.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace oi = screens::area_w020;

constexpr int kRows = 8;
constexpr const char* kAttached = "SCHEDULE ATTACHED";

const int kDescription[kRows] = {oi::kDescription1, oi::kDescription2, oi::kDescription3, oi::kDescription4,
                                 oi::kDescription5, oi::kDescription6, oi::kDescription7, oi::kDescription8};
const int kAmount[kRows] = {oi::kAmount1, oi::kAmount2, oi::kAmount3, oi::kAmount4,
                            oi::kAmount5, oi::kAmount6, oi::kAmount7, oi::kAmount8};
static_assert(oi::kAmount1 == 0 && oi::kAmount8 == 7 && oi::kDescription2 == 61 && oi::kTotal == 15,
              "the other income screen keeps the places of the stored form");

// Length of a blank-padded field without its trailing blanks.
int TrimmedLength(const char* s, int width) {
  while (width > 0 && s[width - 1] == ' ') --width;
  return width;
}

}  // namespace

int OtherIncomeHandler(int code) {
  if (code != console::kRecompute) return 1;
  const char* first = Text() + kDescription[0] - 1;
  const int length = TrimmedLength(first, oi::kDescription1Width);
  bool attached = length > store::tp::kLine22DescriptionWidth;
  for (int i = 1; i < kRows && !attached; ++i) {
    attached = TrimmedLength(Text() + kDescription[i] - 1, oi::kDescription1Width) > 0 || Slot(kAmount[i]) != 0;
  }
  char* line22 = store::TaxpayerBuf().text + store::tp::kLine22Description;
  std::memset(line22, ' ', store::tp::kLine22DescriptionWidth);
  if (attached) std::memcpy(line22, kAttached, std::strlen(kAttached));
  else std::memcpy(line22, first, static_cast<size_t>(length));
  Slot(oi::kTotal) = DollarsFromCents(SumSlots(oi::kAmount1, oi::kAmount8));
  if (trail::On()) {
    std::vector<trail::Input> in;
    for (int n : kAmount) {
      if (Slot(n) != 0) in.push_back(trail::Line(n));
    }
    trail::Set(oi::kTotal, trail::Op::kDollars, in, "the other income entered, in whole dollars: {=}");
  }
  Sum(sum::kOtherIncome) = Slot(oi::kTotal);
  trail::ShareSlot(sum::kOtherIncome, oi::kTotal);
  return attached ? 1 : 0;
}

}  // namespace calc

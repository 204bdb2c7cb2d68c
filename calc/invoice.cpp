// The client invoice handler ("W080"): the preparation fee and four further charges, in
// whole dollars, and the total due.
#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/trail.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_w080.h"

namespace calc {
namespace {
namespace inv = screens::area_w080;
static_assert(inv::kFee == 20 && inv::kCharge4 == 24 && inv::kTotal == 29,
              "the invoice screen keeps the places of the stored form");
}  // namespace

int InvoiceHandler(int code) {
  if (code == console::kRecompute) {
    Slot(inv::kTotal) = SumSlots(inv::kFee, inv::kCharge4);
    trail::SumRange(inv::kTotal, inv::kFee, inv::kCharge4, "the fee and the charges: {=}");
  }
  return 1;
}

}  // namespace calc

// The supplemental schedule handler ("W090", one instance per letter): eighteen described
// amounts in cents and their total in dollars; the title and heading name the instance in
// the instance list.
#include <vector>

#include "calc/arith.h"
#include "calc/framework.h"
#include "calc/instance.h"
#include "calc/trail.h"
#include "calc/wages.h"
#include "console/handler.h"
#include "screens/area_w090.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
namespace ss = screens::area_w090;

// The instance list shows the title and the heading together.
constexpr int kLookupWidth = 55;
static_assert(ss::kTitle == 2 && ss::kHeading + ss::kHeadingWidth - 1 <= ss::kTitle + kLookupWidth - 1,
              "the lookup description covers the title and the heading");
static_assert(ss::kLine1Amount == 0 && ss::kLine18Amount == 17 && ss::kLine1Description == 63 &&
                  ss::kLine18Description == 63 + 25 * 17 && ss::kTotal == 20,
              "the supplemental schedule keeps the places of the stored form and its printout");

}  // namespace

int SupplementalHandler(int code) {
  if (code == console::kVisitStart) store::Lookup() = {ss::kTitle, kLookupWidth};
  if (code == console::kRecompute) {
    Slot(ss::kTotal) = DollarsFromCents(SumSlots(ss::kLine1Amount, ss::kLine18Amount));
    if (trail::On()) {
      std::vector<trail::Input> in;
      for (int n = ss::kLine1Amount; n <= ss::kLine18Amount; ++n) {
        if (Slot(n) != 0) in.push_back(trail::Line(n));
      }
      trail::Set(ss::kTotal, trail::Op::kDollars, in, "the amounts of the schedule, in whole dollars: {=}");
    }
    return 1;
  }
  return InstanceDefault(code, false);
}

}  // namespace calc

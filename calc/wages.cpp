// The W-2 form's handler. It asks for the instance letter, shows the letter in field 1 and
// names the employer as the instance's description in the lookup list. The wage totals that
// feed the return are computed by the calculation of the wage forms.
#include "calc/wages.h"

#include "calc/instance.h"
#include "store/nav.h"
#include "store/taxpayer.h"

namespace calc {
namespace {
// String position (from 1) and width of the employer's name on the W-2 screen.
constexpr int kEmployerNameArea = 41;
constexpr int kEmployerNameWidth = 35;
}  // namespace

int W2Handler(int code) {
  if (code == 0) {
    store::Nav().erase_prompt = "ERASE THIS W-2";
    store::Lookup() = {kEmployerNameArea, kEmployerNameWidth};
  }
  return InstanceDefault(code, false);
}

}  // namespace calc

// The handler of every screen table entry that has one; see handler_table.h. Each family of
// forms adds its entries in its own block, by table index.
#include "calc/handler_table.h"

#include "calc/calc_screen.h"
#include "calc/wages.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

struct Entry {
  int index;
  Handler handler;
};

const Entry kEntries[] = {
    // Taxpayer Information.
    {12, store::TaxpayerHandler},
    // Wages, withholding and other income.
    {13, W2Handler},
    // The complete calculation.
    {111, CalcScreenHandler},
};

}  // namespace

Handler HandlerFor(int index) {
  for (const Entry& e : kEntries) {
    if (e.index == index) return e.handler;
  }
  return nullptr;
}

}  // namespace calc

// The handler of every screen table entry that has one; see handler_table.h. Each family of
// forms adds its entries in its own block, by table index.
#include "calc/handler_table.h"

#include "calc/calc_screen.h"
#include "calc/form1040.h"
#include "calc/order_blank.h"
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
    {9, OrderBlankHandler},
    {10, OrderBlankHandler},
    {13, W2Handler},
    {14, W2TotalsHandler},
    {15, W2TotalsHandler},
    {16, OtherIncomeHandler},
    {92, Form4137Handler},
    {93, Form4137Handler},
    {107, SupplementalHandler},
    {110, InvoiceHandler},
    // Form 1040: page 1 (E, I, A) and page 2 (T, C, O, P).
    {28, Form1040Page1Handler},
    {29, Form1040Page1Handler},
    {30, Form1040Page1Handler},
    {31, Form1040Page2Handler},
    {32, Form1040Page2Handler},
    {33, Form1040Page2Handler},
    {34, Form1040Page2Handler},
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

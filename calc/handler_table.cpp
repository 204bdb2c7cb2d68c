// The table of forms; see handler_table.h. Each family of forms adds its entries in its own
// block, named by the screen's generated index.
#include "calc/handler_table.h"

#include "calc/calc_screen.h"
#include "calc/form1040.h"
#include "calc/order_blank.h"
#include "calc/wages.h"
#include "screens/screen_ids.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

using namespace screens;

const FormDef kForms[] = {
    // Taxpayer Information.
    {kScreenTPI, store::TaxpayerHandler, nullptr},
    // Wages, withholding and other income.
    {kScreenORDER, OrderBlankHandler, nullptr},
    {kScreenORD2, OrderBlankHandler, nullptr},
    {kScreenW2, W2Handler, nullptr},
    {kScreenW2T, W2TotalsHandler, nullptr},
    {kScreenW2X, W2TotalsHandler, nullptr},
    {kScreenOI, OtherIncomeHandler, nullptr},
    {kScreen4137, Form4137Handler, nullptr},
    {kScreen4137B, Form4137Handler, nullptr},
    {kScreenSS, SupplementalHandler, nullptr},
    {kScreenINV, InvoiceHandler, nullptr},
    // Form 1040: page 1 (E, I, A) and page 2 (T, C, O, P).
    {kScreenE, Form1040Page1Handler, nullptr},
    {kScreenI, Form1040Page1Handler, nullptr},
    {kScreenA, Form1040Page1Handler, nullptr},
    {kScreenT, Form1040Page2Handler, nullptr},
    {kScreenC, Form1040Page2Handler, nullptr},
    {kScreenO, Form1040Page2Handler, nullptr},
    {kScreenP, Form1040Page2Handler, nullptr},
    // The complete calculation.
    {kScreenCALC, CalcScreenHandler, nullptr},
};

std::span<const FormDef> g_forms = kForms;

}  // namespace

std::span<const FormDef> Forms() { return g_forms; }

void SetForms(std::span<const FormDef> forms) { g_forms = forms.empty() ? std::span<const FormDef>(kForms) : forms; }

const FormDef* FormFor(int index) {
  for (const FormDef& f : g_forms) {
    if (f.screen == index) return &f;
  }
  return nullptr;
}

Handler HandlerFor(int index) {
  const FormDef* f = FormFor(index);
  return f ? f->handler : nullptr;
}

}  // namespace calc

// The table of forms; see handler_table.h. Each family of forms adds its entries in its own
// block, named by the screen's generated index.
#include "calc/handler_table.h"

#include "calc/calc_screen.h"
#include "calc/form1040.h"
#include "calc/order_blank.h"
#include "calc/self_employment.h"
#include "calc/wages.h"
#include "screens/screen_ids.h"
#include "store/taxpayer.h"

namespace calc {
namespace {

using namespace screens;

const FormDef kForms[] = {
    // Taxpayer Information.
    {kScreenTPI, store::TaxpayerHandler},
    // Wages, withholding and other income.
    {kScreenORDER, OrderBlankHandler},
    {kScreenORD2, OrderBlankHandler},
    {kScreenW2, W2Handler},
    {kScreenW2T, W2TotalsHandler},
    {kScreenW2X, W2TotalsHandler},
    {kScreenOI, OtherIncomeHandler},
    {kScreen4137, Form4137Handler},
    {kScreen4137B, Form4137Handler},
    {kScreenSS, SupplementalHandler},
    {kScreenINV, InvoiceHandler},
    // Form 1040: page 1 (E, I, A) and page 2 (T, C, O, P).
    {kScreenE, Form1040Page1Handler},
    {kScreenI, Form1040Page1Handler},
    {kScreenA, Form1040Page1Handler},
    {kScreenT, Form1040Page2Handler},
    {kScreenC, Form1040Page2Handler},
    {kScreenO, Form1040Page2Handler},
    {kScreenP, Form1040Page2Handler},
    // Schedule C: business name, income, deductions, cost of goods; Schedule SE.
    {kScreenCN, ScheduleCHandler},
    {kScreenCI, ScheduleCHandler},
    {kScreenCD, ScheduleCHandler},
    {kScreenCC, ScheduleCHandler},
    {kScreenSE, ScheduleSEHandler},
    {kScreenST, ScheduleSEHandler},
    {kScreenSO, ScheduleSEHandler},
    // The complete calculation.
    {kScreenCALC, CalcScreenHandler},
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

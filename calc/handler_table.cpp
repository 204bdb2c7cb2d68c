// The table of forms; see handler_table.h. Each family of forms adds its entries in its own
// block, named by the screen's generated index.
#include "calc/handler_table.h"

#include "calc/calc_screen.h"
#include "calc/credits.h"
#include "calc/farm.h"
#include "calc/form1040.h"
#include "calc/itemized.h"
#include "calc/minimum_tax.h"
#include "calc/investment.h"
#include "calc/order_blank.h"
#include "calc/penalty.h"
#include "calc/retirement.h"
#include "calc/schedule_e.h"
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
    // Itemized deductions: Schedule A (AM .. AW), Form 2106 (2106 .. 2106E), Form 3903.
    {kScreenAM, ScheduleAHandler},
    {kScreenAT, ScheduleAHandler},
    {kScreenAI, ScheduleAHandler},
    {kScreenAC, ScheduleAHandler},
    {kScreenAO, ScheduleAHandler},
    {kScreenAW, ScheduleAHandler},
    {kScreen2106, Form2106Handler},
    {kScreen2106B, Form2106Handler},
    {kScreen2106C, Form2106Handler},
    {kScreen2106D, Form2106Handler},
    {kScreen2106E, Form2106Handler},
    {kScreen3903, Form3903Handler},
    {kScreen3903B, Form3903Handler},
    {kScreen3903C, Form3903Handler},
    // Schedule E: the properties by letter, the totals, partnerships, estates, summary.
    {kScreenER, ScheduleERentalHandler},
    {kScreenET, ScheduleETotalsHandler},
    {kScreenEP, ScheduleEPartnershipsHandler},
    {kScreenEE, ScheduleEEstatesHandler},
    {kScreenES, ScheduleESummaryHandler},
    // Schedule B, Schedule D and Form 2119.
    {kScreenBI, ScheduleBInterestHandler},
    {kScreenBD, ScheduleBDividendsHandler},
    {kScreenBF, ScheduleBForeignHandler},
    {kScreenDS, ScheduleDShortHandler},
    {kScreenDS2, ScheduleDShortHandler},
    {kScreenDL, ScheduleDLongHandler},
    {kScreenDL2, ScheduleDLongHandler},
    {kScreenDSUM, ScheduleDSummaryHandler},
    {kScreenDT, ScheduleDSummaryHandler},
    {kScreenDC, ScheduleDSummaryHandler},
    {kScreenDR, ScheduleDSummaryHandler},
    {kScreen2119, Form2119Handler},
    {kScreen2119B, Form2119Handler},
    {kScreen2119C, Form2119Handler},
    // Schedule F: FN, FI, FE, FT, FA.
    {kScreenFN, ScheduleFHandler},
    {kScreenFI, ScheduleFHandler},
    {kScreenFE, ScheduleFHandler},
    {kScreenFT, ScheduleFHandler},
    {kScreenFA, ScheduleFHandler},
    // Form 4562: page A (4562, 4562B, 4562C), page B (4562D), page C (4562E, 4562F).
    {kScreen4562, Form4562AHandler},
    {kScreen4562B, Form4562AHandler},
    {kScreen4562C, Form4562AHandler},
    {kScreen4562D, Form4562BHandler},
    {kScreen4562E, Form4562CHandler},
    {kScreen4562F, Form4562CHandler},
    // Schedule C: business name, income, deductions, cost of goods; Schedule SE.
    {kScreenCN, ScheduleCHandler},
    {kScreenCI, ScheduleCHandler},
    {kScreenCD, ScheduleCHandler},
    {kScreenCC, ScheduleCHandler},
    {kScreenSE, ScheduleSEHandler},
    {kScreenST, ScheduleSEHandler},
    {kScreenSO, ScheduleSEHandler},
    // Form 6251 (6251 .. 6251C) and Form 8615 (8615 .. 8615C).
    {kScreen6251, Form6251Handler},
    {kScreen6251B, Form6251Handler},
    {kScreen6251C, Form6251Handler},
    {kScreen8615, Form8615Handler},
    {kScreen8615B, Form8615Handler},
    {kScreen8615C, Form8615Handler},
    // Form 2210 (2210 .. 2210E) and the estimated tax worksheet (EST, EST2).
    {kScreen2210, Form2210Handler},
    {kScreen2210B, Form2210Handler},
    {kScreen2210C, Form2210Handler},
    {kScreen2210D, Form2210Handler},
    {kScreen2210E, Form2210Handler},
    {kScreenEST, EstimateWorksheetHandler},
    {kScreenEST2, EstimateWorksheetHandler},
    // Retirement worksheets: pensions (WP, WP2), social security (WS), IRA (WI .. WI2N),
    // Form 8606.
    {kScreenWP, PensionHandler},
    {kScreenWP2, PensionHandler},
    {kScreenWS, SocialSecurityHandler},
    {kScreenWI, IraHandler},
    {kScreenWI1, IraHandler},
    {kScreenWI2, IraHandler},
    {kScreenWI2N, IraHandler},
    {kScreen8606, Form8606Handler},
    // Credits: Form 2441 (2441 .. 2441D), Schedule R (RQ, RC, RW), Schedule EIC (EIC .. EIC4).
    {kScreen2441, Form2441Handler},
    {kScreen2441B, Form2441Handler},
    {kScreen2441C, Form2441Handler},
    {kScreen2441D, Form2441Handler},
    {kScreenRQ, ScheduleRHandler},
    {kScreenRC, ScheduleRHandler},
    {kScreenRW, ScheduleRHandler},
    {kScreenEIC, ScheduleEicHandler},
    {kScreenEIC2, ScheduleEicHandler},
    {kScreenEIC3, ScheduleEicHandler},
    {kScreenEIC4, ScheduleEicHandler},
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

// The print routines of the pages whose forms are built: each reads the stored instances
// its page needs, fills the work areas and asks for its template's sections. The page table
// (print/page_table.cpp) names them.
#pragma once

namespace print {

void PrintOrderBlank();
void PrintForm1040Page1();
void PrintForm1040Page2();
void PrintForm4137();
void PrintW2Worksheet();
void PrintOtherIncomeWorksheet();
void PrintSupplementalSchedule();
void PrintClientInvoice();
void PrintExceptionReport();
// Itemized deductions (print/routines_itemized.cpp).
void PrintScheduleA();
void PrintForm2106Page1();
void PrintForm2106Page2();
void PrintForm3903();
// Schedule E (print/routines_schedule_e.cpp).
void PrintScheduleEPage1();
void PrintScheduleEPage2();
// Schedule B, Schedule D pages 1 and 2, Form 2119 (print/routines_investment.cpp).
void PrintScheduleB();
void PrintScheduleDPage1();
void PrintScheduleDPage2();
void PrintForm2119();
// Schedule F pages 1 and 2, Form 4562 pages 1 and 2 (print/routines_farm.cpp).
void PrintScheduleFPage1();
void PrintScheduleFPage2();
void PrintForm4562Page1();
void PrintForm4562Page2();
// Schedule C pages 1 and 2 and Schedule SE (print/routines_business.cpp).
void PrintScheduleCPage1();
void PrintScheduleCPage2();
void PrintScheduleSE();
// Form 6251 and Form 8615 (print/routines_minimum_tax.cpp).
void PrintForm6251();
void PrintForm8615();
// Form 2210 pages 1 and 2 and the estimated tax worksheet (print/routines_penalty.cpp).
void PrintForm2210Page1();
void PrintForm2210Page2();
void PrintEstimatedTaxWorksheet();
// Credits: Schedule R pages 1 and 2, Form 2441 pages 1 and 2, Schedule EIC pages 1 and 2
// (print/routines_credits.cpp).
void PrintScheduleRPage1();
void PrintScheduleRPage2();
void PrintForm2441Page1();
void PrintForm2441Page2();
void PrintScheduleEicPage1();
void PrintScheduleEicPage2();

// Pensions, social security and IRA worksheets, Form 8606 (print/routines_retirement.cpp).
void PrintPensionsWorksheet();
void PrintSocialSecurityWorksheet();
void PrintIraWorksheet();
void PrintForm8606();
}  // namespace print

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
// Schedule C pages 1 and 2 and Schedule SE (print/routines_business.cpp).
void PrintScheduleCPage1();
void PrintScheduleCPage2();
void PrintScheduleSE();

}  // namespace print

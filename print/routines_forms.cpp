// The print routines of the order blank, Form 4137, the worksheets, the supplemental
// schedule, the client invoice and the exception report.
#include "print/driver.h"
#include "print/routines.h"

namespace print {

void PrintOrderBlank() { PrintSection(0); }
void PrintForm4137() { PrintSection(0); }
void PrintW2Worksheet() { PrintSection(0); }
void PrintOtherIncomeWorksheet() { PrintSection(0); }
void PrintSupplementalSchedule() { PrintSection(0); }
void PrintClientInvoice() { PrintSection(0); }
void PrintExceptionReport() { PrintSection(0); }

}  // namespace print

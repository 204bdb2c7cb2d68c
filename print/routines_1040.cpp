// The print routines of Form 1040 pages 1 and 2.
#include "print/driver.h"
#include "print/routines.h"

namespace print {

void PrintForm1040Page1() { PrintSection(0); }
void PrintForm1040Page2() { PrintSection(0); PrintSection(1); PrintSection(2); }

}  // namespace print

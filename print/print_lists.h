// The print lists: the pages of the three print screens (Form 1040, Form 1040 on the dot-matrix
// printer, the complete return) and the pages F4 prints on each screen of the screen table.
#pragma once

#include "print/driver.h"

namespace print {

const PrintList& Form1040List();    // "P1040": Form 1040 pages 1 and 2
const PrintList& DotMatrixList();   // "PRDOT": the same pages, handed to the graphic printer
const PrintList& CompleteList();    // "PRALL": the 40 pages of a complete return

// The pages F4 prints on screen-table entry screen_index: the pages of the form the screen
// edits, or a print screen's list. Null when the screen has none, or when no page of its
// list can print yet (its form's routines are not built): F4 then beeps.
const PrintList* PrintListForScreen(int screen_index);

}  // namespace print

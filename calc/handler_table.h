// The table of forms: the handler of every screen-table entry that the calculation library
// serves (the data-entry screens, the order blank and the complete calculation), with the
// print routine of each, and nothing else registers a handler of a form. Entries whose form
// is not built yet are not in it (the shell shows them as not yet available).
#pragma once

#include <span>

#include "console/handler.h"

namespace calc {

using console::Handler;

// Prints the pages of the screen-table entry screen_index; false when there is nothing to print.
using PrintRoutine = bool (*)(int screen_index);

struct FormDef {
  int screen;          // screen-table index (screens::kScreen...)
  Handler handler;
  PrintRoutine print;  // null until the printing code provides the form's pages
};

// Every entry of the table, in the order the families of forms list them.
std::span<const FormDef> Forms();

// Makes forms the table that Forms, FormFor and HandlerFor read, and so the complete
// calculation (tests: a test form's row beside the program's rows); an empty span restores
// the program's table. forms must outlive its use. The shell's screen table takes its
// handlers from Forms once, at its first use.
void SetForms(std::span<const FormDef> forms);

// The entry of screen-table index (0..115), or null.
const FormDef* FormFor(int index);

// The handler of screen-table index (0..115), or null.
Handler HandlerFor(int index);

}  // namespace calc

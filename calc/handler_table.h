// Which handler each entry of the screen table has, by table index: the handlers of the
// data-entry screens, the order blank and the complete calculation. Entries whose form is not
// built yet have none (the shell shows them as not yet available).
#pragma once

namespace calc {

using Handler = int (*)(int code);

// The handler of screen table entry index (0..115), or null.
Handler HandlerFor(int index);

}  // namespace calc

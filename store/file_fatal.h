// The fatal end of the program after a failed storage operation or consistency check: the
// explanation of the file checks in a help box, "File I/O error %d: " and the message in a
// message box, then the program ends with exit status 1.
#pragma once

namespace store {

[[noreturn]] void FileFatal(int number, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace store

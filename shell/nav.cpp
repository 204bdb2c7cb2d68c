// The navigation state; see nav.h.
#include "shell/nav.h"

namespace shell {
namespace {
Navigation g_nav;
}
Navigation& Nav() { return g_nav; }
void ResetNavigation() { g_nav = Navigation(); }
}  // namespace shell

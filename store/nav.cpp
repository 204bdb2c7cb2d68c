// The navigation state; see nav.h.
#include "store/nav.h"

namespace store {
namespace {
Navigation g_nav;
}
Navigation& Nav() { return g_nav; }
void ResetNavigation() { g_nav = Navigation(); }
}  // namespace store

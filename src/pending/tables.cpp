// Temporary weak stand-ins for what the table display uses before its
// owner defines it. A real definition anywhere in the engine replaces each.
#include "pending/tables.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK int32_t Depththresho = 0;
VOK_WEAK int32_t Breadthmax = 0;
VOK_WEAK void Shownodelist(int32_t p) {}

}  // namespace vok

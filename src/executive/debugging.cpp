// Limits of the full list displays (see debugging.h).
#include "executive/debugging.h"

namespace vok {

int32_t Depththresho = 0;
int32_t Breadthmax = 0;

}  // namespace vok

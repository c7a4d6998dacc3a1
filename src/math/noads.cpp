// Constant words of the math lists (see noads.h); Initialize sets them.
#include "math/noads.h"

namespace vok {

Memoryword Emptyfield = {};
Memoryword Nulldelimite = {};
Memoryword Nullcharacte = {};

}  // namespace vok

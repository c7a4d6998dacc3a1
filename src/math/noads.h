// Constant words of the math lists: the empty noad field, the empty
// delimiter and the char-info word of a missing character. The noad
// constructors join this file when math lists are built.
#pragma once
#include "foundation/memoryword.h"

namespace vok {

extern Memoryword Emptyfield;
extern Memoryword Nulldelimite;
extern Memoryword Nullcharacte;

}  // namespace vok

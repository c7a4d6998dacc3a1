// The alignment builder's state (see align.h).
#include "builders/align.h"

namespace vok {

int32_t Alignptr = 0;
int32_t Curalign = 0;
int32_t Curspan = 0;
int32_t Curloop = 0;
int32_t Curhead = 0;
int32_t Curtail = 0;

}  // namespace vok

// The hyphenation exception table (see hyphenation.h).
#include "builders/hyphenation.h"

namespace vok {

int32_t Hyphword[Hyphsize + 1] = {};
uint16_t Hyphlist[Hyphsize + 1] = {};
int32_t Hyphcount = 0;

}  // namespace vok

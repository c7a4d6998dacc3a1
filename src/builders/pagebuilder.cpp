// The page builder's state (see pagebuilder.h); Initialize gives the start
// values.
#include "builders/pagebuilder.h"

namespace vok {

int32_t Pagetail = 0;
int32_t Pagecontents = 0;
int32_t Pagemaxdepth = 0;
int32_t Pagesofar[8] = {};
int32_t Lastglue = 65535;
int32_t Lastpenalty = 0;
int32_t Lastkern = 0;
int32_t Insertpenalt = 0;
bool Outputactive = false;
int32_t Deadcycles = 0;
int32_t Curmark[5] = {};

}  // namespace vok

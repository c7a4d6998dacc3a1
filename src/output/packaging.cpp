// Box packaging's results (see packaging.h).
#include "output/packaging.h"

namespace vok {

int32_t Adjusttail = 0;
int32_t Lastbadness = 0;
int32_t Packbeginlin = 0;
int32_t Totalstretch[4] = {};
int32_t Totalshrink[4] = {};

}  // namespace vok

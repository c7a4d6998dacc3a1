// Temporary weak stand-in for what the font loader uses before its owner
// has written it: the metric-file variable. A real definition always
// replaces it.
#include "foundation/fileio.h"

namespace vok {

__attribute__((weak)) Bytefile Zolfile;

}  // namespace vok

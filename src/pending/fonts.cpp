// Temporary weak stand-ins for what the font loader uses before its owners
// have written it: the value scanners and the metric-file variable. A real
// definition always replaces these.
#include <cstdint>

#include "foundation/fileio.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK Bytefile Zolfile;
VOK_WEAK int32_t Curval = 0;
VOK_WEAK void Scanint() {}
VOK_WEAK void Scanfontiden() {}

}  // namespace vok

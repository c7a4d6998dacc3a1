// Temporary weak stand-ins for the page-builder and packaging state that the
// internal quantities read before their owners define it. A real definition
// anywhere in the engine replaces each of them.
#include <cstdint>

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK int32_t Lastglue = 65535;
VOK_WEAK int32_t Lastpenalty = 0;
VOK_WEAK int32_t Lastkern = 0;
VOK_WEAK int32_t Pagesofar[8] = {};
VOK_WEAK int32_t Pagecontents = 0;
VOK_WEAK bool Outputactive = false;
VOK_WEAK int32_t Deadcycles = 0;
VOK_WEAK int32_t Insertpenalt = 0;
VOK_WEAK int32_t Lastbadness = 0;

}  // namespace vok

// Temporary weak stand-ins for what the assignments, messages and show
// commands use before their owners define it (the full list display, the
// page builder, hyphenation). A real definition anywhere in the engine
// replaces each of them.
#include <cstdint>

#include "executive/unbuilt.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

// Hyphenation patterns and exceptions: reported as not built yet.
VOK_WEAK void Newpatterns() { Unbuiltcommand(); }
VOK_WEAK void Newhyphexcep() { Unbuiltcommand(); }

// Full list display: prints nothing.
VOK_WEAK void Showbox(int32_t) {}

// Page builder.
VOK_WEAK int32_t Pagesofar[8] = {};
VOK_WEAK int32_t Deadcycles = 0;
VOK_WEAK int32_t Insertpenalt = 0;

}  // namespace vok

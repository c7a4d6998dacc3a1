// Temporary weak stand-ins for what expansion, conditionals and the token
// list builders use before its owners define it. A real definition
// anywhere in the engine replaces each of them.
#include <cstdint>

#define VOK_WEAK __attribute__((weak))

namespace vok {

// The page builder's marks, expanded by the mark commands.
VOK_WEAK int32_t Curmark[5] = {0, 0, 0, 0, 0};

}  // namespace vok

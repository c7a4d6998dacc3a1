// Temporary weak stand-ins for what the scanner, the input stack and the
// file names use before its owners define it. A real definition anywhere
// in the engine replaces each of them.
#include <cstdint>

namespace vok {

__attribute__((weak)) int32_t Curalign = 0;
__attribute__((weak)) int32_t Formatident = 0;
__attribute__((weak)) extern const char Vokformatdef[21] = "Vokformats/morsk.fmt";

}  // namespace vok

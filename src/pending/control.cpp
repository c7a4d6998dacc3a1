// Temporary weak stand-ins for the assignment, message and show commands
// that main control dispatches to before their owners have written them.
// Each does nothing; a real definition anywhere in the engine replaces it.
#include <cstdint>

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK int32_t Aftertoken = 0;
VOK_WEAK void Prefixedcomm() {}
VOK_WEAK void Openorclosei() {}
VOK_WEAK void Issuemessage() {}
VOK_WEAK void Shiftcase() {}
VOK_WEAK void Showwhatever() {}

}  // namespace vok

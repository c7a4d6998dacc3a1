// Format files (see format.h).
#include "format/format.h"

namespace vok {

int32_t Formatident = 0;
extern const char Vokformatdef[21] = "Vokformats/morsk.fmt";

}  // namespace vok

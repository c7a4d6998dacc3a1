// The line breaker: a finished paragraph becomes lines in the enclosing
// vertical list.
#pragma once
#include <cstdint>

namespace vok {

// Break the paragraph of Curlist into lines; d is the widow penalty of
// its last line. The paragraph's list level is popped.
void Linebreak(int32_t d);

}  // namespace vok

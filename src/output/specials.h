// Whatsits at ship-out: specials and the write streams.
#pragma once
#include <cstdint>

namespace vok {

void Outwhat(int32_t p);      // perform whatsit p while its page is output
void Writeout(int32_t p);     // expand and print the text of a write node
void Specialout(int32_t p);   // the text of a special node as a special command

}  // namespace vok

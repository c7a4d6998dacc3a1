// Destroying and copying node lists, and the releases of the objects that
// several owners share by reference count (glue specifications and stored
// token lists).
#pragma once
#include <cstdint>

namespace vok {

void Deletetokenr(int32_t p);     // release a stored token list
void Deletegluere(int32_t p);     // release a glue specification
void Flushnodelis(int32_t p);     // free a node list and everything it owns
int32_t Copynodelist(int32_t p);  // an independent copy of a horizontal or vertical list

}  // namespace vok

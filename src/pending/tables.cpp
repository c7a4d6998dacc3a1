// Temporary weak stand-ins for what the tables, the hash, the primitives
// and the command printer use before its owners define it. A real
// definition anywhere in the engine replaces each of them; the types come
// from the declarations in force (the owner's header once it exists).
#include "pending/tables.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK decltype(Curval) Curval = {};
VOK_WEAK decltype(Curvallevel) Curvallevel = {};
VOK_WEAK decltype(Radix) Radix = {};
VOK_WEAK decltype(Curorder) Curorder = {};
VOK_WEAK decltype(Readopen) Readopen = {};
VOK_WEAK decltype(Condptr) Condptr = {};
VOK_WEAK decltype(Iflimit) Iflimit = {};
VOK_WEAK decltype(Curif) Curif = {};
VOK_WEAK decltype(Ifline) Ifline = {};

VOK_WEAK int32_t Depththresho = 0;
VOK_WEAK int32_t Breadthmax = 0;
VOK_WEAK void Shownodelist(int32_t p) {}

}  // namespace vok

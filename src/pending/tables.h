// Temporary: declarations of what the tables, the hash, the primitives and
// the command printer use from files whose owners have not published them
// yet. Each group gives way to the owner's header as soon as it exists.
#pragma once
#include <cstdint>

#if __has_include("input/scanning.h")
#include "input/scanning.h"
#else
namespace vok {
extern int32_t Curval;
extern int32_t Curvallevel;
extern int32_t Radix;
extern int32_t Curorder;
}  // namespace vok
#endif

#if __has_include("input/toklists.h")
#include "input/toklists.h"
#else
namespace vok {
extern int32_t Readopen[17];
}  // namespace vok
#endif

#if __has_include("input/conditionals.h")
#include "input/conditionals.h"
#else
namespace vok {
extern int32_t Condptr;
extern int32_t Iflimit;
extern int32_t Curif;
extern int32_t Ifline;
}  // namespace vok
#endif

namespace vok {
// Full display of node lists.
extern int32_t Depththresho;
extern int32_t Breadthmax;
void Shownodelist(int32_t p);
}  // namespace vok

// Temporary weak stand-ins for the builders that the end of groups calls
// before their owners have written them. Each keeps the engine's state
// consistent (a group's level, the nest and the lists are given back)
// without typesetting anything; a real definition anywhere in the engine
// replaces it.
#include <cstdint>

#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/eqtb.h"
#include "input/savestack.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

extern int32_t Adjusttail;

// A box group ends: the box is discarded, since nothing packs it yet.
VOK_WEAK void Package(int32_t c) {
  Unsave();
  Saveptr -= 3;
  Flushnodelis(Link(Head()));
  Popnest();
  Adjusttail = Nullpointer;
}

VOK_WEAK void Alignpeek() {}
VOK_WEAK void Builddiscret() {}
VOK_WEAK void Buildchoices() {}

// The finished math list of the current level, which is popped.
VOK_WEAK int32_t Finmlist(int32_t p) {
  const int32_t q = Link(Head());
  Popnest();
  return q;
}

// A vertical box around the list, without measuring it.
VOK_WEAK int32_t Vpackage(int32_t p, int32_t h, int32_t m, int32_t l) {
  const int32_t r = Newnullbox();
  Nodetype(r) = Vboxnode;
  Listptr(r) = static_cast<Halfword>(p);
  return r;
}

// The register's box is shown nowhere yet, but flushed and emptied.
VOK_WEAK void Boxerror(int32_t n) {
  Error();
  Flushnodelis(Equiv(Boxregbase + n));
  Equiv(Boxregbase + n) = Nullpointer;
}

}  // namespace vok

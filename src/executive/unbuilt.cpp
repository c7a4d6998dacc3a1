// Commands of the parts of the engine that are not built yet. Each handler
// below is a weak definition that reports its command through
// Unbuiltcommand and drops it; the few routines that are not commands do
// the least that keeps a run going. A real definition anywhere in the
// engine replaces each of them.
#include "executive/unbuilt.h"

#include "builders/hyphenation.h"
#include "builders/pagebuilder.h"
#include "builders/trie.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "input/toklists.h"
#include "output/packaging.h"

#include "executive/handlers.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/scanning.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

void Unbuiltcommand() {
  Printnl(262);
  Print(1298);  // This version of the engine cannot do this yet:
  Printcmdchr(Curcmd, Curchr);
  Help(1299);
  Error();
}

}  // namespace vok

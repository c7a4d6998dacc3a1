// Temporary stand-ins for routines of parts of the engine that are not
// built yet: format files, the page output file, the page builder's
// totals display, the full list display and the debugging dialogue.
// Each is weak, so the real routine replaces it when it lands.
#include <cstdint>

#include "builders/pagebuilder.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "format/format.h"
#include "output/dvi.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK void Maincontrol() {}  // returns at once: the run reaches the end of the job

// No format can be loaded or dumped yet.
VOK_WEAK bool Openfmtfile() { return false; }
VOK_WEAK bool Loadfmtfile() { return false; }
VOK_WEAK void Storefmtfile() {}

// No page is ever shipped yet, so the file is never opened.
VOK_WEAK void Finishdvifile() { Printnl(834); }  // "No pages were written."

VOK_WEAK void Printtotals() {}
VOK_WEAK void Shownodelist(int32_t) {}
VOK_WEAK void Showbox(int32_t) {}

void Debughelp();
VOK_WEAK void Debughelp() {}

}  // namespace vok

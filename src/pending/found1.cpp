// Temporary weak stand-ins for routines and globals that the string pool,
// printing, errors, line input and the program body use before their
// owners have written them. A real definition always replaces these.
#include <cstdint>

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK void Maincontrol() {}  // returns at once: the run reaches the end of the job

// Format files.
VOK_WEAK Wordfile Fmtfile;
VOK_WEAK bool Openfmtfile() { return false; }
VOK_WEAK bool Loadfmtfile() { return false; }
VOK_WEAK void Storefmtfile() {}
VOK_WEAK int32_t Formatident = 0;

// The page output file: no page is ever shipped yet.
VOK_WEAK int32_t Outputfilena = 0;
VOK_WEAK void Finishdvifile() { Printnl(834); }  // no pages of output

// Page builder and hyphenation exceptions.
VOK_WEAK int32_t Lastglue = 65535;
VOK_WEAK int32_t Hyphcount = 0;

// Debugging dialogue and the user's error help.
VOK_WEAK void Debughelp() {}
VOK_WEAK void Giveerrhelp() {}

}  // namespace vok

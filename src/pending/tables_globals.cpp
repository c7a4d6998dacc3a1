// Temporary weak definitions of the globals declared in tables_globals.h;
// a real definition by the owner always replaces each of them.
#include "pending/tables_globals.h"

// Gives the table start-up storage for globals of subsystems that have no owner yet. Nothing here
// runs: the values are set by static initialisation, and a strong definition elsewhere wins at
// link time, bringing its own starting value. Including the header makes the compiler reject a
// type or array size that differs from the declaration there.
#define VOK_WEAK __attribute__((weak))

namespace vok {

VOK_WEAK bool Setboxallowe = true;
VOK_WEAK int32_t Aftertoken = 0;
VOK_WEAK bool Longhelpseen = false;

VOK_WEAK int32_t Pagecontents = 0;
VOK_WEAK int32_t Pagetail = 0;
VOK_WEAK int32_t Lastglue = 65535;
VOK_WEAK int32_t Lastpenalty = 0;
VOK_WEAK int32_t Lastkern = 0;
VOK_WEAK int32_t Pagesofar[8] = {};
VOK_WEAK int32_t Pagemaxdepth = 0;
VOK_WEAK int32_t Curmark[5] = {};
VOK_WEAK bool Outputactive = false;
VOK_WEAK int32_t Insertpenalt = 0;

VOK_WEAK int32_t Totalpages = 0;
VOK_WEAK int32_t Maxv = 0;
VOK_WEAK int32_t Maxh = 0;
VOK_WEAK int32_t Maxpush = 0;
// -1 is the back pointer that the DVI format gives the first page, which has no predecessor.
VOK_WEAK int32_t Lastbop = -1;
VOK_WEAK bool Doingleaders = false;
VOK_WEAK int32_t Deadcycles = 0;
VOK_WEAK int32_t Curs = -1;
// Half of the 800 that Dvilimit starts with.
VOK_WEAK int32_t Halfbuf = 400;
VOK_WEAK int32_t Dvilimit = 800;
VOK_WEAK int32_t Dviptr = 0;
VOK_WEAK int32_t Dvioffset = 0;
VOK_WEAK int32_t Dvigone = 0;
VOK_WEAK int32_t Downptr = 0;
VOK_WEAK int32_t Rightptr = 0;

VOK_WEAK int32_t Adjusttail = 0;
VOK_WEAK int32_t Lastbadness = 0;
VOK_WEAK int32_t Packbeginlin = 0;

VOK_WEAK Memoryword Emptyfield = {};
VOK_WEAK Memoryword Nulldelimite = {};
VOK_WEAK Memoryword Nullcharacte = {};

VOK_WEAK int32_t Alignptr = 0;
VOK_WEAK int32_t Curalign = 0;
VOK_WEAK int32_t Curspan = 0;
VOK_WEAK int32_t Curloop = 0;
VOK_WEAK int32_t Curhead = 0;
VOK_WEAK int32_t Curtail = 0;

VOK_WEAK int32_t Hyphword[308] = {};
VOK_WEAK uint16_t Hyphlist[308] = {};
VOK_WEAK int32_t Hyphcount = 0;

VOK_WEAK bool Ligaturepres = false;
VOK_WEAK bool Cancelbounda = false;
VOK_WEAK bool Lfthit = false;
VOK_WEAK bool Rthit = false;
VOK_WEAK bool Insdisc = false;

VOK_WEAK int32_t Formatident = 0;

// Slot -500 is element 0, slot 0 is element 500 and slot 500 is element 1000, hence 1001 elements.
VOK_WEAK int32_t Trieophash[1001] = {};
VOK_WEAK uint8_t Trieused[256] = {};
VOK_WEAK int32_t Trieopptr = 0;
VOK_WEAK bool Trienotready = true;
// Valid indices run from 0 to 8000, here and in Triec.
VOK_WEAK uint16_t Triel[8001] = {};
VOK_WEAK uint8_t Triec[8001] = {};
VOK_WEAK int32_t Trieptr = 0;

}  // namespace vok

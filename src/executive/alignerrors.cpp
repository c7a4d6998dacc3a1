// Alignment commands out of place, and the end of a v template (see
// alignerrors.h). A tab mark or row end inside an entry whose braces are
// unbalanced by at most two gets the missing brace inserted in front of it;
// every other misplaced command is reported and dropped.
#include "executive/alignerrors.h"

#include <cstdlib>

#include "builders/align.h"
#include "executive/handlers.h"
#include "executive/paragraphs.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"

namespace vok {

namespace {
constexpr int32_t Tabmarktoken = 4 * 256 + '&';  // the usual tab character
}

void Alignerror() {
  if (std::abs(Alignstate) > 2) {  // no alignment is in progress
    Printnl(262);
    Print(1111);  // Misplaced
    Printcmdchr(Curcmd, Curchr);
    if (Curtok == Tabmarktoken)
      Help(1112, 1113, 1114, 1115, 1116, 1117);
    else
      Help(1112, 1118, 1115, 1116, 1117);
    Error();
    return;
  }
  Backinput();
  if (Alignstate < 0) {
    Printnl(262);
    Print(655);  // A left brace was missing; { inserted
    ++Alignstate;
    Curtok = Leftbracetoken;
  } else {
    Printnl(262);
    Print(1107);  // A right brace was missing; } inserted
    --Alignstate;
    Curtok = Rightbracetoken;
  }
  Help(1108, 1109, 1110);
  Inserror();
}

void Noalignerror() {
  Printnl(262);
  Print(1111);   // Misplaced
  Printesc(525); // noalign
  Help(1119, 1120);
  Error();
}

void Omiterror() {
  Printnl(262);
  Print(1111);   // Misplaced
  Printesc(528); // omit
  Help(1121, 1120);
  Error();
}

void Cserror() {
  Printnl(262);
  Print(774);    // Extra
  Printesc(503); // endcsname
  Help(1123);
  Error();
}

// The end-of-template token must come from a finished v template, with at
// most finished token lists above it; anything else means that the entry's
// text and another alignment's preamble got mixed up.
void Doendv() {
  Baseptr = Inputptr;
  Inputstack[Baseptr] = Curinput;
  while (Inputstack[Baseptr].Index != Tokvtemplate && Inputstack[Baseptr].Loc == Nullpointer &&
         Inputstack[Baseptr].State == Statetokenlist)
    --Baseptr;
  if (Inputstack[Baseptr].Index != Tokvtemplate || Inputstack[Baseptr].Loc != Nullpointer ||
      Inputstack[Baseptr].State != Statetokenlist)
    Fatalerror(593);  // interwoven alignment preambles
  if (Curgroup == Groupalign) {
    Endgraf();
    if (Fincol()) Finrow();
  } else {
    Offsave();  // a group opened in the entry is still open
  }
}

}  // namespace vok

// Table of equivalents: the table itself, the levels of its whole-word
// entries, the display of one entry, parameter names, the bracketing of
// diagnostics and the clock parameters.
#include "input/eqtb.h"

#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/hash.h"
#include "executive/debugging.h"
#include "foundation/showbox.h"
#include "platform/platform.h"

namespace vok {

Memoryword Eqtb[Eqtbsize + 1];
Xeqlevelarray Xeqlevel;
int32_t Oldsetting = 0;

void Printparam(int32_t n) {
  if (n >= 0 && n < Intparsize)
    Printesc(418 + n);
  else
    Print(473);  // "[integer parameter out of range]"
}

void Printlengthp(int32_t n) {
  if (n >= 0 && n < Dimenparsize)
    Printesc(476 + n);
  else
    Print(497);  // "[dimension parameter out of range]"
}

// Token list of a stored list's reference node r, as far as 32 characters.
static void Showstoredlist(int32_t r) {
  if (r != 0) Showtokenlis(Link(r), 0, 32);
}

void Showeqtb(int32_t n) {
  if (n <= 0 || n > Eqtbsize) {
    Printchar('?');
    return;
  }
  if (n <= Undefinedcs) {  // control sequences and font identifiers
    Sprintcs(n);
    Printchar('=');
    Printcmdchr(Eqtype(n), Equiv(n));
    if (Eqtype(n) >= Cmdcall) {
      Printchar(':');
      Showtokenlis(Link(Equiv(n)), 0, 32);
    }
  } else if (n < Skipregbase) {  // glue parameters
    Printskippar(n - Glueparbase);
    Printchar('=');
    Printspec(Equiv(n), n < loc::Parmathspaceone ? 395 : 335);  // "pt" / "mu"
  } else if (n < Muskipregbase) {
    Printesc(393);  // "skip"
    Printint(n - Skipregbase);
    Printchar('=');
    Printspec(Equiv(n), 395);
  } else if (n < loc::Parlineshape) {
    Printesc(394);  // "muskip"
    Printint(n - Muskipregbase);
    Printchar('=');
    Printspec(Equiv(n), 335);
  } else if (n == loc::Parlineshape) {
    Printesc(406);
    Printchar('=');
    if (Equiv(n) == 0)
      Printchar('0');
    else
      Printint(Info(Equiv(n)));  // the shape's line count
  } else if (n < Toksregbase) {
    Printcmdchr(Cmdassigntoks, n);
    Printchar('=');
    Showstoredlist(Equiv(n));
  } else if (n < Boxregbase) {
    Printesc(405);  // "toks"
    Printint(n - Toksregbase);
    Printchar('=');
    Showstoredlist(Equiv(n));
  } else if (n < Curfontloc) {
    Printesc(407);  // "box"
    Printint(n - Boxregbase);
    Printchar('=');
    if (Equiv(n) == 0) {
      Print(408);  // "void"
    } else {
      Depththresho = 0;
      Breadthmax = 1;
      Shownodelist(Equiv(n));
    }
  } else if (n < Catcodebase) {  // current font and family fonts
    if (n == Curfontloc) {
      Print(409);
    } else if (n < Mathfontbase + Sizescript) {
      Printesc(410);
      Printint(n - Mathfontbase);
    } else if (n < Mathfontbase + Sizescriptscript) {
      Printesc(411);
      Printint(n - Mathfontbase - Sizescript);
    } else {
      Printesc(412);
      Printint(n - Mathfontbase - Sizescriptscript);
    }
    Printchar('=');
    Printesc(Hashtext(Fontidbase + Equiv(n)));
  } else if (n < Intparbase) {  // character code tables
    int32_t base;
    if (n < Lowercasebase) {
      Printesc(413);
      base = Catcodebase;
    } else if (n < Uppercasebase) {
      Printesc(414);
      base = Lowercasebase;
    } else if (n < Spacefactorbase) {
      Printesc(415);
      base = Uppercasebase;
    } else if (n < Mathcodebase) {
      Printesc(416);
      base = Spacefactorbase;
    } else {
      Printesc(417);
      base = Mathcodebase;
    }
    Printint(n - base);
    Printchar('=');
    Printint(Equiv(n));  // unsigned: a math code of 32768 stays positive
  } else if (n < Dimenparbase) {  // integers: parameters, counts, delimiter codes
    if (n < Countregbase) {
      Printparam(n - Intparbase);
    } else if (n < Delimcodebase) {
      Printesc(474);  // "count"
      Printint(n - Countregbase);
    } else {
      Printesc(475);  // "delcode"
      Printint(n - Delimcodebase);
    }
    Printchar('=');
    Printint(Intval(Eqtb[n]));
  } else {  // dimensions
    if (n < Dimenregbase) {
      Printlengthp(n - Dimenparbase);
    } else {
      Printesc(498);  // "dimen"
      Printint(n - Dimenregbase);
    }
    Printchar('=');
    Printscaled(Intval(Eqtb[n]));
    Print(395);  // "pt"
  }
}

void Begindiagnos() {
  Oldsetting = Selector;
  if (Partraceonterminal() <= 0 && Selector == Selectortermandlog) {
    Selector = Selectorlogonly;
    if (History == Historyspotless) History = Historywarning;
  }
}

void Enddiagnosti(bool blankline) {
  Printnl(336);  // "": ends a partly written line only
  if (blankline) Println();
  Selector = Oldsetting;
}

void Fixdateandti() {
  platform::Clocktime t = platform::Now();
  Parclocktime() = 60 * t.hour + t.minute;
  Parclockday() = t.day;
  Parclockmonth() = t.month;
  Parclockyear() = t.year;
}

}  // namespace vok

// Semantic nest: pushing and popping list states, the names of the modes and
// the display of every level under construction, with the current page and
// its insertions shown at the outermost level.
#include "foundation/nest.h"

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "builders/pagebuilder.h"
#include "foundation/showbox.h"

namespace vok {

Liststate Nest[Nestsize + 1];
int32_t Nestptr = 0;
int32_t Maxneststack = 0;
Liststate Curlist;

constexpr int32_t Commonhyphsettings = 8585216;  // language 0, minima 2 and 3

void Pushnest() {
  if (Nestptr > Maxneststack) {
    Maxneststack = Nestptr;
    if (Nestptr == Nestsize) Overflow(360, Nestsize);  // names the nest
  }
  Nest[Nestptr] = Curlist;
  ++Nestptr;
  Curlist.Head = Getavail();
  Curlist.Tail = Curlist.Head;
  Curlist.Prevgraf = 0;
  Curlist.Modeline = Line;
}

void Popnest() {
  Freeavail(Curlist.Head);
  --Nestptr;
  Curlist = Nest[Nestptr];
}

void Printmode(int32_t m) {
  if (m > 0) {
    switch (m / 101) {
      case 0: Print(353); break;  // vertical
      case 1: Print(354); break;  // horizontal
      case 2: Print(355); break;  // display math
    }
  } else if (m == 0) {
    Print(356);  // no mode
  } else {
    switch ((-m) / 101) {
      case 0: Print(357); break;  // internal vertical
      case 1: Print(358); break;  // restricted horizontal
      case 2: Print(341); break;  // math
    }
  }
  Print(359);  // the word for mode
}

// The current page, its totals and goal, and the insertion classes that
// have material on it.
static void Showpagestatus() {
  if (Pagetail == Pagelisthead) return;
  Printnl(977);  // current page heading
  if (Outputactive) Print(978);  // held over for the next output
  Showbox(Link(Pagelisthead));
  if (Pagecontents <= 0) return;
  Printnl(979);  // before the page totals
  Printtotals();
  Printnl(980);  // before the page goal
  Printscaled(Pagesofar[0]);
  for (int32_t r = Link(Pageinserthead); r != Pageinserthead; r = Link(r)) {
    Println();
    Printesc(328);  // the insert command
    int32_t n = Subtype(r);
    Printint(n);
    Print(981);  // before the amount
    int32_t count = Eqtb[Countregbase + n].intval;
    int32_t t;
    if (count == 1000)
      t = Height(r);
    else
      t = static_cast<int32_t>(static_cast<int64_t>(Xovern(Height(r), 1000)) * count);
    Printscaled(t);
    if (Nodetype(r) == Pagesplitup) {
      int32_t q = Pagelisthead;
      int32_t k = 0;
      do {
        q = Link(q);
        if (Nodetype(q) == Insertnode && Subtype(q) == Subtype(r)) ++k;
      } while (q != Splitinsert(r));
      Print(982);  // before the count
      Printint(k);
      Print(983);  // after the count: the class might split
    }
  }
}

void Showactiviti() {
  Nest[Nestptr] = Curlist;
  Printnl(336);  // the empty string
  Println();
  for (int32_t p = Nestptr; p >= 0; --p) {
    const Liststate& s = Nest[p];
    int32_t m = s.Mode;
    Memoryword a = s.Aux;
    Printnl(361);  // level marker
    Printmode(m);
    Print(362);  // before the line
    Printint(s.Modeline < 0 ? -s.Modeline : s.Modeline);
    if (m == Modehorizontal && s.Prevgraf != Commonhyphsettings) {
      Print(363);  // before the language
      Printint(s.Prevgraf % 65536);
      Print(364);  // before the minima
      Printint(s.Prevgraf / 4194304);
      Printchar(',');
      Printint((s.Prevgraf / 65536) % 64);
      Printchar(')');
    }
    if (s.Modeline < 0) Print(365);  // begun in the output routine
    if (p == 0) {
      Showpagestatus();
      if (Link(Contributionhead) != 0) Printnl(366);  // recent contributions follow
    }
    Showbox(Link(s.Head));
    switch ((m < 0 ? -m : m) / 101) {
      case 0:
        Printnl(367);  // previous depth
        if (a.intval <= Ignoredepth)
          Print(368);  // the depth is ignored
        else
          Printscaled(a.intval);
        if (s.Prevgraf != 0) {
          Print(369);  // before the line count
          Printint(s.Prevgraf);
          Print(370);  // the word for line
          if (s.Prevgraf != 1) Printchar('s');
        }
        break;
      case 1:
        Printnl(371);  // space factor
        Printint(a.hh.infohalf);
        if (m > 0 && a.hh.linkhalf > 0) {
          Print(372);  // before the language
          Printint(a.hh.linkhalf);
        }
        break;
      case 2:
        if (a.intval != 0) {
          Print(373);  // the pending fraction follows
          Showbox(a.intval);
        }
        break;
    }
  }
}

}  // namespace vok

// Conditionals. Every conditional that has begun and not yet ended has an
// entry on the condition stack; the innermost one lives in the globals
// Iflimit, Curif and Ifline, and each Condnode saves the state of the one
// it encloses. Skipped text is passed unexpanded, counting only nesting.
//
// Evaluating a test may expand macros that open conditionals of their own,
// so a conditional keeps a pointer to its own node ("mine") and compares
// Condptr with it to know whether a closing command met belongs to it.
#include "input/conditionals.h"

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"

namespace vok {

int32_t Condptr = 0;
int32_t Iflimit = 0;
int32_t Curif = 0;
int32_t Ifline = 0;
int32_t Skipline = 0;

namespace {

// The next expanded token, where a control sequence that the no-expansion
// command made unexpandable counts as the active character of its code.
void Getxtokenoractive() {
  Getxtoken();
  if (Curcmd == Cmdrelax && Curchr == Relaxsuppressed) {
    Curcmd = Catactive;
    Curchr = Curtok - Cstokenbase - Activebase;
  }
}

}  // namespace

void Popcondition() {
  const int32_t p = Condptr;
  Ifline = Condline(p);
  Curif = Subtype(p);
  Iflimit = Nodetype(p);
  Condptr = Link(p);
  Freenode(p, Condnodesize);
}

void Passtext() {
  const int32_t savescanner = Scannerstatu;
  Scannerstatu = Scannerskipping;
  int32_t l = 0;
  Skipline = Line;
  for (;;) {
    Getnext();
    if (Curcmd == Cmdcondlimit) {
      if (l == 0) break;
      if (Curchr == Limitend) --l;
    } else if (Curcmd == Cmdconditional) {
      ++l;
    }
  }
  Scannerstatu = savescanner;
}

void Changeiflimi(int32_t l, int32_t p) {
  if (p == Condptr) {
    Iflimit = l;
    return;
  }
  for (int32_t q = Condptr;; q = Link(q)) {
    if (q == 0) Confusion(754);  // "if"
    if (Link(q) == p) {
      Nodetype(q) = static_cast<Quarterword>(l);
      return;
    }
  }
}

void Conditional() {
  {  // push the enclosing conditional's state
    const int32_t p = Getnode(Condnodesize);
    Link(p) = static_cast<Halfword>(Condptr);
    Nodetype(p) = static_cast<Quarterword>(Iflimit);
    Subtype(p) = static_cast<Quarterword>(Curif);
    Condline(p) = Ifline;
    Condptr = p;
    Curif = Curchr;
    Iflimit = Limitifpart;
    Ifline = Line;
  }
  const int32_t mine = Condptr;
  const int32_t thisif = Curchr;
  bool b = false;

  switch (thisif) {
    case Condsamechar:
    case Condsamecommand: {
      Getxtokenoractive();
      int32_t m, n;
      if (Curcmd > Catactive || Curchr > 255) {  // not a character
        m = Cmdrelax;
        n = 256;
      } else {
        m = Curcmd;
        n = Curchr;
      }
      Getxtokenoractive();
      if (Curcmd > Catactive || Curchr > 255) {
        Curcmd = Cmdrelax;
        Curchr = 256;
      }
      b = thisif == Condsamechar ? n == Curchr : m == Curcmd;
      break;
    }
    case Condintcompare:
    case Conddimencompare: {
      if (thisif == Condintcompare)
        Scanint();
      else
        Scandimen(false, false, false);
      const int32_t n = Curval;
      do Getxtoken();
      while (Curcmd == Cmdspace);
      int32_t r;
      if (Curtok >= Othertokenbase + '<' && Curtok <= Othertokenbase + '>') {
        r = Curtok - Othertokenbase;
      } else {
        Printnl(262);  // "! "
        Print(778);    // "Missing = inserted for "
        Printcmdchr(Cmdconditional, thisif);
        Help(779);
        Backerror();
        r = '=';
      }
      if (thisif == Condintcompare)
        Scanint();
      else
        Scandimen(false, false, false);
      b = r == '<' ? n < Curval : r == '=' ? n == Curval : n > Curval;
      break;
    }
    case Condoddint:
      Scanint();
      b = (Curval & 1) != 0;
      break;
    case Condvertmode:
      b = Mode() == Modevertical || Mode() == Modeinnervertical;
      break;
    case Condhorizmode:
      b = Mode() == Modehorizontal || Mode() == Modeinnerhorizontal;
      break;
    case Condmathmode:
      b = Mode() == Modemath || Mode() == Modeinnermath;
      break;
    case Condinnermode:
      b = Mode() < 0;
      break;
    case Condboxvoid:
    case Condboxhlist:
    case Condboxvlist: {
      Scaneightbit();
      const int32_t p = Equiv(Boxregbase + Curval);
      if (thisif == Condboxvoid)
        b = p == 0;
      else if (p == 0)
        b = false;
      else
        b = Nodetype(p) == (thisif == Condboxhlist ? Hboxnode : Vboxnode);
      break;
    }
    case Condsamemeaning: {  // compare meanings, expanding nothing
      const int32_t savescanner = Scannerstatu;
      Scannerstatu = Scannernormal;
      Getnext();
      const int32_t pcmd = Curcmd;
      const int32_t qchr = Curchr;
      Getnext();
      if (Curcmd != pcmd) {
        b = false;
      } else if (Curcmd < Cmdcall) {
        b = Curchr == qchr;
      } else {  // two macros: compare the lists after their reference nodes
        int32_t p = Link(Curchr), q = Link(qchr);
        if (p == q) {
          b = true;
        } else {
          while (p != 0 && q != 0) {
            if (Info(p) != Info(q)) {
              p = 0;
            } else {
              p = Link(p);
              q = Link(q);
            }
          }
          b = p == 0 && q == 0;
        }
      }
      Scannerstatu = savescanner;
      break;
    }
    case Condstreamend:
      Scanfourbiti();
      b = Readopen[Curval] == Readclosed;
      break;
    case Condalwaystrue:
      b = true;
      break;
    case Condalwaysfalse:
      b = false;
      break;
    case Condcaseselect: {
      Scanint();
      int32_t n = Curval;  // alternatives still to pass
      if (Parcommandtrace() > 1) {
        Begindiagnos();
        Print(780);  // "{case "
        Printint(n);
        Printchar('}');
        Enddiagnosti(false);
      }
      while (n != 0) {
        Passtext();
        if (Condptr == mine) {
          if (Curchr == Limitor) {
            if (n > 0) --n;  // a negative n never reaches 0: no alternative is read
          } else
            goto commonending;
        } else if (Curchr == Limitend) {
          Popcondition();
        }
      }
      Changeiflimi(Limitor, mine);
      return;  // read the selected alternative
    }
    default:
      break;
  }

  if (Parcommandtrace() > 1) {
    Begindiagnos();
    Print(b ? 776 : 777);  // "{true}" or "{false}"
    Enddiagnosti(false);
  }
  if (b) {
    Changeiflimi(Limitelse, mine);
    return;  // read the true part
  }
  // Skip to the else part or the end of this conditional.
  for (;;) {
    Passtext();
    if (Condptr == mine) {
      if (Curchr != Limitor) break;
      Printnl(262);  // "! "
      Print(774);    // "Extra "
      Printesc(772);
      Help(775);
      Error();
    } else if (Curchr == Limitend) {
      Popcondition();
    }
  }

commonending:
  if (Curchr == Limitend)
    Popcondition();
  else
    Iflimit = Limitend;  // read the else part, then wait for the end
}

}  // namespace vok

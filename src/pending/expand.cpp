// Temporary weak stand-ins for what expansion, conditionals and the token
// list builders use before its owners define it. A real definition
// anywhere in the engine replaces each of them. The value scanners here
// are deliberately small: decimal integers, dimensions in points and the
// registers and parameters; the real ones come with the value scanning.
#include <cstdint>

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

extern int32_t Curval;
extern int32_t Curvallevel;
void Scanint();

VOK_WEAK int32_t Curmark[5] = {0, 0, 0, 0, 0};

VOK_WEAK void Scaneightbit() {
  Scanint();
  if (Curval < 0 || Curval > 255) Curval = 0;
}

VOK_WEAK void Scanfourbiti() {
  Scanint();
  if (Curval < 0 || Curval > 15) Curval = 0;
}

VOK_WEAK void Scansomethin(int32_t level, bool negative) {
  const int32_t m = Curchr;
  switch (Curcmd) {
    case Cmdtokenregister:
    case Cmdassigntoks:
      if (Curcmd == Cmdtokenregister) {
        Scaneightbit();
        Curval = Equiv(Toksregbase + Curval);
      } else {
        Curval = Equiv(m);
      }
      Curvallevel = 5;
      break;
    case Cmdassignint:
      Curval = Intval(Eqtb[m]);
      Curvallevel = 0;
      break;
    case Cmdassigndimen:
      Curval = Intval(Eqtb[m]);
      Curvallevel = 1;
      break;
    case Cmdassignglue:
      Curval = Equiv(m);
      Curvallevel = 2;
      break;
    case Cmdregister:
      Scaneightbit();
      if (m == 0) Curval = Intval(Eqtb[Countregbase + Curval]);
      else if (m == 1) Curval = Intval(Eqtb[Dimenregbase + Curval]);
      else if (m == 2) Curval = Equiv(Skipregbase + Curval);
      else Curval = Equiv(Muskipregbase + Curval);
      Curvallevel = m;
      break;
    case Cmdlastitem:
      Curval = Line;
      Curvallevel = 0;
      break;
    default:
      Curval = 0;
      Curvallevel = 0;
      break;
  }
  while (Curvallevel > level) {
    if (Curvallevel >= 2 && Curvallevel <= 3) Curval = Width(Curval);
    --Curvallevel;
  }
  if (negative && Curvallevel <= 1) Curval = -Curval;
  if (Curvallevel == 2 || Curvallevel == 3) ++Specrefcount(Curval);
}

VOK_WEAK void Scanint() {
  bool negative = false;
  do {
    do Getxtoken();
    while (Curcmd == Cmdspace);
    if (Curtok == Othertokenbase + '-') {
      negative = !negative;
      Curtok = Othertokenbase + '+';
    }
  } while (Curtok == Othertokenbase + '+');
  if (Curcmd >= Cmdfirstinternal && Curcmd <= Cmdlastinternal) {
    Scansomethin(0, false);
  } else {
    Curval = 0;
    while (Curtok >= Othertokenbase + '0' && Curtok <= Othertokenbase + '9') {
      Curval = Curval * 10 + Curtok - Othertokenbase - '0';
      Getxtoken();
    }
    if (Curcmd != Cmdspace) Backinput();
  }
  if (negative) Curval = -Curval;
}

// Integer points: the number, then the letters "pt".
VOK_WEAK void Scandimen(bool mu, bool inf, bool shortcut) {
  bool negative = false;
  do {
    do Getxtoken();
    while (Curcmd == Cmdspace);
    if (Curtok == Othertokenbase + '-') {
      negative = !negative;
      Curtok = Othertokenbase + '+';
    }
  } while (Curtok == Othertokenbase + '+');
  if (Curcmd >= Cmdfirstinternal && Curcmd <= Cmdlastinternal) {
    Scansomethin(1, false);
    if (Curvallevel == 1) {
      if (negative) Curval = -Curval;
      return;
    }
  } else {
    Backinput();
    Scanint();
  }
  const int32_t v = Curval;
  Getxtoken();
  if (Curchr == 'p') Getxtoken();
  Getxtoken();
  if (Curcmd != Cmdspace) Backinput();
  Curval = v * 65536;
  if (negative) Curval = -Curval;
}

VOK_WEAK void Scanleftbrac() {
  do Getxtoken();
  while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
  if (Curcmd != Cmdleftbrace) {
    Curtok = Leftbracetoken;
    Curcmd = Cmdleftbrace;
    Curchr = '{';
    ++Alignstate;
  }
}

}  // namespace vok

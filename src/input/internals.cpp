// Internal quantities: fetching the value that a register, parameter, code
// table, font dimension, last item, page total or box size command names,
// at its value level, coerced down to the level asked for; and the reading
// of a font designation.
#include "input/internals.h"

#include <cstdint>

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanning.h"
#include "output/fonts.h"
#include "builders/pagebuilder.h"
#include "output/packaging.h"

namespace vok {

namespace {

// The two globals are one result and must change together: the coercion loop in Scansomethin reads
// the level to decide what Curval means.
inline void Scannedresult(int32_t v, int32_t l) {
  Curval = v;
  Curvallevel = l;
}

// The zero result after an error: an integer where a token list was asked
// for, else a dimension.
inline void Zeroresult(int32_t level) {
  Scannedresult(0, level != Valleveltoks ? Valleveldimen : Vallevelint);
}

// The last penalty, kern or glue of the current list (m = 0, 1, 2).
void Fetchlastitem(int32_t m) {
  // The default goes in first, so a tail of another type simply leaves it standing. For glue it
  // has to be Zeroglue, since the caller will treat Curval as a glue specification.
  Scannedresult(m == Vallevelglue ? Zeroglue : 0, m);
  if (Tail() < Himemmin && Mode() != Modenone) {
    const int32_t t = Tail();
    switch (m) {
      case Vallevelint:
        if (Nodetype(t) == Penaltynode) Curval = Penaltyvalue(t);
        break;
      case Valleveldimen:
        if (Nodetype(t) == Kernnode) Curval = Width(t);
        break;
      default:
        if (Nodetype(t) == Gluenode) {
          Curval = Gluespecptr(t);
          // Raising the level lets a request for ordinary glue be noticed: the coercion loop then
          // calls Muerror.
          if (Subtype(t) == Muglue) Curvallevel = Vallevelmuglue;
        }
        break;
    }
  } else if (Mode() == Modevertical && Tail() == Head()) {
    // The outer list is empty: what the page builder moved last.
    switch (m) {
      case Vallevelint: Curval = Lastpenalty; break;
      case Valleveldimen: Curval = Lastkern; break;
      default:
        // Halfwordmax in Lastglue marks that there is no glue to report, so Zeroglue stays.
        if (Lastglue != Halfwordmax) Curval = Lastglue;
        break;
    }
  }
}

}  // namespace

// Dispatches on the command in Curcmd, leaves value and level in Curval and Curvallevel, then
// lowers the level and applies the sign. The level is never raised: asked for glue, an integer
// register still yields an integer, so callers must look at Curvallevel.
void Scansomethin(int32_t level, bool negative) {
  // Saved at once, because nested scans such as Scanfontiden read more tokens and overwrite
  // Curchr.
  const int32_t m = Curchr;
  switch (Curcmd) {
    case Cmdsetcharcode: {
      Scancharnum();
      if (m == Mathcodebase) Scannedresult(Equiv(Mathcodebase + Curval), Vallevelint);
      else if (m < Mathcodebase) Scannedresult(Equiv(m + Curval), Vallevelint);
      else Scannedresult(Intval(Eqtb[m + Curval]), Vallevelint);
      break;
    }
    case Cmdtokenregister:
    case Cmdassigntoks:
    case Cmdsetfamilyfont:
    case Cmdsetfont:
    case Cmdnewfont:
      if (level != Valleveltoks) {
        Printnl(262);  // "! "
        Print(662);    // missing number
        Help(663, 664, 665);
        // The token goes back into the input, so it is read again after the message; the request
        // itself gets zero.
        Backerror();
        Scannedresult(0, Valleveldimen);
      } else if (Curcmd <= Cmdassigntoks) {
        int32_t p = m;
        if (Curcmd == Cmdtokenregister) {
          Scaneightbit();
          p = Toksregbase + Curval;
        }
        // The list is handed out as a bare pointer; unlike glue below, no reference is counted for
        // it here.
        Scannedresult(Equiv(p), Valleveltoks);
      } else {
        // Scanfontiden fetches its own first token, so the one already read has to be put back.
        Backinput();
        Scanfontiden();
        Scannedresult(Fontidbase + Curval, Vallevelident);
      }
      break;
    case Cmdassignint:
      Scannedresult(Intval(Eqtb[m]), Vallevelint);
      break;
    case Cmdassigndimen:
      Scannedresult(Intval(Eqtb[m]), Valleveldimen);
      break;
    case Cmdassignglue:
      Scannedresult(Equiv(m), Vallevelglue);
      break;
    case Cmdassignmuglue:
      Scannedresult(Equiv(m), Vallevelmuglue);
      break;
    case Cmdsetaux:
      // The sign of the mode is ignored; m is the mode in which the quantity exists.
      if ((Mode() < 0 ? -Mode() : Mode()) != m) {
        Printnl(262);  // "! "
        Print(678);    // "Improper "
        Printcmdchr(Cmdsetaux, m);
        Help(679, 680, 681, 682);
        Error();
        Zeroresult(level);
      } else if (m == Modevertical) {
        Scannedresult(Prevdepth(), Valleveldimen);
      } else {
        Scannedresult(Spacefactor(), Vallevelint);
      }
      break;
    case Cmdsetprevgraf:
      if (Mode() == Modenone) {
        Scannedresult(0, Vallevelint);  // inside a write text
      } else {
        // The current list lives in Curlist, so it is stored first for the search to see it too.
        // The loop has no bounds test and relies on a vertical entry at or below Nestptr.
        Nest[Nestptr] = Curlist;
        int32_t p = Nestptr;
        while ((Nest[p].Mode < 0 ? -Nest[p].Mode : Nest[p].Mode) != Modevertical) --p;
        Scannedresult(Nest[p].Prevgraf, Vallevelint);
      }
      break;
    case Cmdsetpageint:
      Scannedresult(m == 0 ? Deadcycles : Insertpenalt, Vallevelint);
      break;
    case Cmdsetpagedimen:
      // With an empty page and no output routine active, Pagesofar is not consulted: the goal
      // reads as Maxdimen, the other entries as 0.
      if (Pagecontents == 0 && !Outputactive) Curval = (m == Sofargoal) ? Maxdimen : 0;
      else Curval = Pagesofar[m];
      Curvallevel = Valleveldimen;
      break;
    case Cmdsetlineshape: {
      const int32_t p = Equiv(loc::Parlineshape);
      Scannedresult(p == Nullpointer ? 0 : Info(p), Vallevelint);
      break;
    }
    case Cmdsetboxdimen: {
      Scaneightbit();
      const int32_t b = Equiv(Boxregbase + Curval);
      // Here m is the offset of the wanted word within the box node; an empty register reads 0.
      Scannedresult(b == Nullpointer ? 0 : Mem[b + m].intval, Valleveldimen);
      break;
    }
    case Cmdcharshorthand:
    case Cmdmathcharshorthand:
      Scannedresult(m, Vallevelint);
      break;
    case Cmdassignfontdimen:
      Findfontdime(false);
      Fontinfo[Fmemptr].intval = 0;  // an invalid request reads 0
      Scannedresult(Fontinfo[Curval].intval, Valleveldimen);
      break;
    case Cmdassignfontint:
      Scanfontiden();
      Scannedresult(m == Fontinthyphenchar ? Hyphenchar[Curval] : Skewchar[Curval], Vallevelint);
      break;
    case Cmdregister:
      Scaneightbit();
      switch (m) {
        case Vallevelint: Curval = Intval(Eqtb[Countregbase + Curval]); break;
        case Valleveldimen: Curval = Intval(Eqtb[Dimenregbase + Curval]); break;
        case Vallevelglue: Curval = Equiv(Skipregbase + Curval); break;
        default: Curval = Equiv(Muskipregbase + Curval); break;
      }
      // The register kind in m doubles as the value level.
      Curvallevel = m;
      break;
    case Cmdlastitem:
      if (m > Lastitemglue) Scannedresult(m == Lastitemline ? Line : Lastbadness, Vallevelint);
      else Fetchlastitem(m);
      break;
    default:
      Printnl(262);  // "! "
      Print(683);    // "You can't use `"
      Printcmdchr(Curcmd, Curchr);
      Print(684);    // "' after "
      Printesc(535); // "the"
      Help(682);
      Error();
      Zeroresult(level);
      break;
  }

  // Coercion to the level asked for; the glue carries no reference yet.
  while (Curvallevel > level) {
    // Glue of width 10pt asked for as an integer becomes the dimension 655360 here, and the next
    // step lowers only its level, giving 655360.
    if (Curvallevel == Vallevelglue) Curval = Width(Curval);
    else if (Curvallevel == Vallevelmuglue) Muerror();
    --Curvallevel;
  }

  if (Curvallevel == Vallevelglue || Curvallevel == Vallevelmuglue) {
    if (negative) {
      // The register or parameter may still point to the old specification, so the negation works
      // on a new one: 3 plus 2 minus 1 becomes -3 plus -2 minus -1.
      Curval = Newspec(Curval);
      Width(Curval) = Wrappingneg(Width(Curval));
      Stretch(Curval) = Wrappingneg(Stretch(Curval));
      Shrink(Curval) = Wrappingneg(Shrink(Curval));
    } else {
      ++Specrefcount(Curval);
    }
  } else if (negative && Curvallevel <= Valleveldimen) {
    Curval = Wrappingneg(Curval);
  }
}

// Skips blanks, expands, and leaves a font number in Curval for any input, so callers can index
// font tables with it directly.
void Scanfontiden() {
  do Getxtoken();
  while (Curcmd == Cmdspace);
  int32_t f;
  if (Curcmd == Cmdnewfont) {
    f = Equiv(Curfontloc);
  } else if (Curcmd == Cmdsetfont) {
    f = Curchr;
  } else if (Curcmd == Cmdsetfamilyfont) {
    // Kept before the family number is scanned; family 3 then reads entry m + 3.
    const int32_t m = Curchr;
    Scanfourbiti();
    f = Equiv(m + Curval);
  } else {
    Printnl(262);  // "! "
    Print(814);    // missing font identifier
    Help(815, 816);
    Backerror();
    // The rejected token stays in the input, and Nullfont serves as the result.
    f = Nullfont;
  }
  Curval = f;
}

}  // namespace vok

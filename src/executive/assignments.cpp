// Assignments: Prefixedcomm collects the prefixes and performs one
// assignment of any kind; the routines after it are its parts (the name to
// be defined, register arithmetic, the quantities changed outright, fonts,
// the interaction level) and Doassignment, which runs assignments for the
// accent and alignment builders.
//
// Every change of the table of equivalents goes through the definition
// routines of the save stack: Define and Worddefine below pick the global
// form when the prefixes, after the global override, include the global bit.
// Font parameters, hyphen and skew characters, page totals, box dimensions,
// the space factor, previous depth and line count and the interaction level
// are changed outright and never restored.
#include "executive/assignments.h"

#include "builders/hyphenation.h"
#include "builders/trie.h"
#include "executive/boxes.h"
#include "executive/handlers.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/lists.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/internals.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "output/fonts.h"
#include "builders/pagebuilder.h"

namespace vok {

int32_t Aftertoken = 0;
bool Setboxallowe = true;

namespace {

constexpr int32_t Largestint = 2147483647;
constexpr int32_t Maxmagnification = 32768;
constexpr int32_t Largestfontsize = 134217728;       // 2048pt: sizes must stay below it
constexpr int32_t Defaultfontsize = 655360;          // 10pt

inline bool Isglobal(int32_t a) { return a >= Prefixglobal; }

// Define: a half-word entry, globally or locally by the prefixes.
inline void Define(int32_t a, int32_t p, int32_t t, int32_t e) {
  if (Isglobal(a))
    Geqdefine(p, t, e);
  else
    Eqdefine(p, t, e);
}

// Word-define: a whole-word entry, globally or locally by the prefixes.
inline void Worddefine(int32_t a, int32_t p, int32_t w) {
  if (Isglobal(a))
    Geqworddefin(p, w);
  else
    Eqworddefine(p, w);
}

// Expanded tokens up to the first that is neither a blank nor a do-nothing.
inline void Getnonblanknonrelax() {
  do Getxtoken();
  while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
}

// The largest value of a code table (its base is the modifier).
int32_t Codelimit(int32_t base) {
  switch (base) {
    case Catcodebase: return Cmdmaxcategory;
    case Mathcodebase: return 32768;     // the active math code
    case Lowercasebase:
    case Uppercasebase: return 255;
    case Spacefactorbase: return 32767;
    default: return 16777215;            // delimiter codes: 2^24 - 1
  }
}

// Token-list assignment to entry p: from another token register or
// parameter (sharing its list), or from a balanced text.
void Assigntoks(int32_t a) {
  int32_t q = Curcs;
  int32_t p;
  if (Curcmd == Cmdtokenregister) {
    Scaneightbit();
    p = Toksregbase + Curval;
  } else {
    p = Curchr;
  }
  Scanoptional();
  Getnonblanknonrelax();
  if (Curcmd != Cmdleftbrace) {
    if (Curcmd == Cmdtokenregister) {
      Scaneightbit();
      Curcmd = Cmdassigntoks;
      Curchr = Toksregbase + Curval;
    }
    if (Curcmd == Cmdassigntoks) {
      int32_t r = Equiv(Curchr);
      if (r == Nullpointer) {
        Define(a, p, Cmdundefined, Nullpointer);
      } else {
        ++Tokenrefcount(r);
        Define(a, p, Cmdcall, r);
      }
      return;
    }
  }
  Backinput();
  Curcs = q;
  int32_t t = Scantoks(false, false);
  if (Link(Defref) == Nullpointer) {  // an empty text: the entry reverts to undefined
    Define(a, p, Cmdundefined, Nullpointer);
    Freeavail(Defref);
    return;
  }
  if (p == loc::Paroutputroutine) {  // the output routine runs as a group
    Link(t) = static_cast<Halfword>(Getavail());
    t = Link(t);
    Info(t) = Rightbracetoken;  // "}"
    int32_t h = Getavail();
    Info(h) = Leftbracetoken;   // "{"
    Link(h) = Link(Defref);
    Link(Defref) = static_cast<Halfword>(h);
  }
  Define(a, p, Cmdcall, Defref);
}

// The paragraph shape: a count, then that many indent and width pairs.
void Setlineshape(int32_t a) {
  Scanoptional();
  Scanint();
  int32_t n = Curval;
  int32_t p = Nullpointer;
  if (n > 0) {
    // No shape of more than 65535 lines fits its count; asking memory for
    // the larger size stops the run with the memory overflow all the same.
    int32_t s = 2 * (n > Halfwordmax ? Halfwordmax + 1 : n) + 1;
    p = Getnode(s);
    Info(p) = static_cast<Halfword>(n);
    for (int32_t j = 1; j <= n; ++j) {
      Scandimen(false, false, false);
      Mem[p + 2 * j - 1].intval = Curval;  // indent
      Scandimen(false, false, false);
      Mem[p + 2 * j].intval = Curval;      // width
    }
  }
  Define(a, loc::Parlineshape, Cmdshaperef, p);
}

// An entry of one of the character code tables.
void Setcharcode(int32_t a) {
  int32_t base = Curchr;
  int32_t limit = Codelimit(base);
  Scancharnum();
  int32_t p = base + Curval;
  Scanoptional();
  Scanint();
  if (Curval > limit || (Curval < 0 && base != Delimcodebase)) {
    Printnl(262);   // "! "
    Print(1199);    // "Code value out of range ("
    Printint(Curval);
    Print(base == Delimcodebase ? 1201 : 1200);
    Printint(limit);
    Help(1202);
    Error();
    Curval = 0;
  }
  if (base == Delimcodebase)
    Worddefine(a, p, Curval);
  else
    Define(a, p, Cmddata, Curval);
}

// \let and \futurelet.
void Copymeaning(int32_t a) {
  int32_t n = Curchr;
  Getrtoken();
  int32_t p = Curcs;
  if (n == Copymeaningnext) {
    do Gettoken();
    while (Curcmd == Cmdspace);
    if (Curtok == Othertokenbase + '=') {  // an optional equals sign and one blank
      Gettoken();
      if (Curcmd == Cmdspace) Gettoken();
    }
  } else {
    // The token after next is copied; both are read again in their order.
    Gettoken();
    int32_t q = Curtok;
    Gettoken();
    Backinput();
    Curtok = q;
    Backinput();
  }
  if (Curcmd >= Cmdcall) ++Tokenrefcount(Curchr);
  Define(a, p, Curcmd, Curchr);
}

// \chardef and its relatives.
void Shorthanddef(int32_t a) {
  int32_t n = Curchr;
  Getrtoken();
  int32_t p = Curcs;
  Define(a, p, Cmdrelax, Relaxnormal);  // harmless while its value is scanned
  Scanoptional();
  switch (n) {
    case Shorthandchar:
      Scancharnum();
      Define(a, p, Cmdcharshorthand, Curval);
      break;
    case Shorthandmathchar:
      Scanfifteenb();
      Define(a, p, Cmdmathcharshorthand, Curval);
      break;
    default:
      Scaneightbit();
      switch (n) {
        case Shorthandint: Define(a, p, Cmdassignint, Countregbase + Curval); break;
        case Shorthanddimen: Define(a, p, Cmdassigndimen, Dimenregbase + Curval); break;
        case Shorthandglue: Define(a, p, Cmdassignglue, Skipregbase + Curval); break;
        case Shorthandmuglue: Define(a, p, Cmdassignmuglue, Muskipregbase + Curval); break;
        default: Define(a, p, Cmdassigntoks, Toksregbase + Curval); break;
      }
      break;
  }
}

}  // namespace

void Getrtoken() {
  for (;;) {
    do Gettoken();
    while (Curtok == Spacetoken);
    if (Curcs != 0 && Curcs <= Frozencontrolseq) return;
    Printnl(262);  // "! "
    Print(1181);   // "Missing control sequence inserted"
    Help(1182, 1183, 1184, 1185, 1186);
    if (Curcs == 0) Backinput();
    Curtok = Tokenprotection;
    Inserror();  // the protection entry comes next and becomes the name
  }
}

void Trapzeroglue() {
  if (Width(Curval) == 0 && Stretch(Curval) == 0 && Shrink(Curval) == 0) {
    ++Specrefcount(Zeroglue);
    Deletegluere(Curval);
    Curval = Zeroglue;
  }
}

void Doregisterco(int32_t a) {
  const int32_t q = Curcmd;
  int32_t l = 0;  // the entry changed
  int32_t p;      // its value level
  bool found = false;
  if (q != Cmdregister) {
    Getxtoken();
    if (Curcmd >= Cmdassignint && Curcmd <= Cmdassignmuglue) {
      l = Curchr;
      p = Curcmd - Cmdassignint;
      found = true;
    } else if (Curcmd != Cmdregister) {
      Printnl(262);  // "! "
      Print(683);    // "You can't use `"
      Printcmdchr(Curcmd, Curchr);
      Print(684);    // "' after "
      Printcmdchr(q, 0);
      Help(1207);
      Error();
      return;
    }
  }
  if (!found) {
    p = Curchr;
    Scaneightbit();
    switch (p) {
      case Vallevelint: l = Countregbase + Curval; break;
      case Valleveldimen: l = Dimenregbase + Curval; break;
      case Vallevelglue: l = Skipregbase + Curval; break;
      default: l = Muskipregbase + Curval; break;
    }
  }
  if (q == Cmdregister)
    Scanoptional();
  else
    Scankeyword(1203);  // an optional "by"
  Aritherror = false;
  if (q < Cmdmultiplyby) {
    if (p < Vallevelglue) {
      if (p == Vallevelint)
        Scanint();
      else
        Scandimen(false, false, false);
      if (q == Cmdaddto) Curval = Wrappingsum(Curval, Intval(Eqtb[l]));
    } else {
      Scanglue(p);
      if (q == Cmdaddto) {
        // The sum of two glue specifications: an amount of a higher order
        // wins over one of a lower order, equal orders add.
        int32_t r = Newspec(Curval);
        int32_t s = Equiv(l);
        Deletegluere(Curval);
        Width(r) = Wrappingsum(Width(r), Width(s));
        if (Stretch(r) == 0) Stretchorder(r) = Orderfinite;
        if (Stretchorder(r) == Stretchorder(s)) {
          Stretch(r) = Wrappingsum(Stretch(r), Stretch(s));
        } else if (Stretchorder(r) < Stretchorder(s) && Stretch(s) != 0) {
          Stretch(r) = Stretch(s);
          Stretchorder(r) = Stretchorder(s);
        }
        if (Shrink(r) == 0) Shrinkorder(r) = Orderfinite;
        if (Shrinkorder(r) == Shrinkorder(s)) {
          Shrink(r) = Wrappingsum(Shrink(r), Shrink(s));
        } else if (Shrinkorder(r) < Shrinkorder(s) && Shrink(s) != 0) {
          Shrink(r) = Shrink(s);
          Shrinkorder(r) = Shrinkorder(s);
        }
        Curval = r;
      }
    }
  } else {
    Scanint();
    const int32_t n = Curval;
    if (p < Vallevelglue) {
      if (q == Cmdmultiplyby)
        Curval = Multandadd(Intval(Eqtb[l]), n, 0, p == Vallevelint ? Largestint : Maxdimen);
      else
        Curval = Xovern(Intval(Eqtb[l]), n);
    } else {
      int32_t s = Equiv(l);
      int32_t r = Newspec(s);
      if (q == Cmdmultiplyby) {
        Width(r) = Multandadd(Width(s), n, 0, Maxdimen);
        Stretch(r) = Multandadd(Stretch(s), n, 0, Maxdimen);
        Shrink(r) = Multandadd(Shrink(s), n, 0, Maxdimen);
      } else {
        Width(r) = Xovern(Width(s), n);
        Stretch(r) = Xovern(Stretch(s), n);
        Shrink(r) = Xovern(Shrink(s), n);
      }
      Curval = r;
    }
  }
  if (Aritherror) {
    Printnl(262);  // "! "
    Print(1204);   // "Arithmetic overflow or division by zero"
    Help(1205, 1206);
    if (p >= Vallevelglue) Deletegluere(Curval);
    Error();
    return;
  }
  if (p < Vallevelglue) {
    Worddefine(a, l, Curval);
  } else {
    Trapzeroglue();
    Define(a, l, Cmdglueref, Curval);
  }
}

void Alteraux() {
  const int32_t c = Curchr;
  if (c != (Mode() < 0 ? -Mode() : Mode())) {
    Reportillega();
    return;
  }
  Scanoptional();
  if (c == Modevertical) {
    Scandimen(false, false, false);
    Prevdepth() = Curval;
  } else {
    Scanint();
    if (Curval <= 0 || Curval > 32767) {
      Printnl(262);  // "! "
      Print(1210);   // "Bad space factor"
      Help(1211);
      Interror(Curval);
    } else {
      Spacefactor() = static_cast<Halfword>(Curval);
    }
  }
}

void Alterprevgra() {
  Nest[Nestptr] = Curlist;
  int32_t p = Nestptr;
  while (Nest[p].Mode != Modevertical && Nest[p].Mode != -Modevertical) --p;
  Scanoptional();
  Scanint();
  if (Curval < 0) {
    Printnl(262);  // "! "
    Print(952);    // "Bad "
    Printesc(530); // "prevgraf"
    Help(1212);
    Interror(Curval);
  } else {
    Nest[p].Prevgraf = Curval;
    Curlist = Nest[Nestptr];
  }
}

void Alterpagesof() {
  const int32_t c = Curchr;
  Scanoptional();
  Scandimen(false, false, false);
  Pagesofar[c] = Curval;
}

void Alterinteger() {
  const int32_t c = Curchr;
  Scanoptional();
  Scanint();
  if (c == Pageintdeadcycles)
    Deadcycles = Curval;
  else
    Insertpenalt = Curval;
}

void Alterboxdime() {
  const int32_t c = Curchr;
  Scaneightbit();
  const int32_t b = Curval;
  Scanoptional();
  Scandimen(false, false, false);
  int32_t box = Equiv(Boxregbase + b);
  if (box != Nullpointer) Mem[box + c].intval = Curval;
}

void Newfont(int32_t a) {
  if (Jobname == 0) Openlogfile();
  Getrtoken();
  const int32_t u = Curcs;
  int32_t t;  // the name the font identifier shows
  if (u >= Hashbase) {
    t = Hashtext(u);
  } else if (u == Nullcs) {
    t = 1216;  // "FONT"
  } else if (u >= Singlebase) {
    t = u - Singlebase;
  } else {
    int32_t old = Selector;
    Selector = Selectornewstring;
    Print(1216);  // "FONT"
    Print(u - Activebase);
    Selector = old;
    Strroom(1);
    t = Makestring();
  }
  Define(a, u, Cmdsetfont, Nullfont);  // defined even when the loading fails
  Scanoptional();
  Scanfilename();

  // The size: at a dimension, scaled by a magnification, or the design size.
  Nameinprogre = true;  // keeps Curname from changing while the size is scanned
  int32_t s;
  if (Scankeyword(1217)) {  // "at"
    Scandimen(false, false, false);
    s = Curval;
    if (s <= 0 || s >= Largestfontsize) {
      Printnl(262);  // "! "
      Print(1219);   // "Font size out of range ("
      Printscaled(s);
      Print(1220);   // "pt); 10pt is used"
      Help(1221, 1222);
      Error();
      s = Defaultfontsize;
    }
  } else if (Scankeyword(1218)) {  // "scaled"
    Scanint();
    s = -Curval;
    if (Curval <= 0 || Curval > Maxmagnification) {
      Printnl(262);  // "! "
      Print(550);    // "Magnification out of range"
      Help(551);
      Interror(Curval);
      s = -1000;
    }
  } else {
    s = -1000;
  }
  Nameinprogre = false;

  // A font of the same file at the same size is used again. The name
  // string of this scan is dropped at the first font of that name; the
  // font's own name may then be the newest string, and must stay.
  const int32_t flushable = Strptr - 1;
  int32_t f = Nullfont;
  for (int32_t g = Nullfont + 1; g <= Fontptr; ++g) {
    if (!Streqstr(Fontname[g], Curname) || !Streqstr(Fontarea[g], Curarea)) continue;
    if (Curname == flushable) {
      Flushstring();
      Curname = Fontname[g];
    }
    if (s > 0 ? s == Fontsize[g] : Fontsize[g] == Xnoverd(Fontdsize[g], -s, 1000)) {
      f = g;
      break;
    }
  }
  if (f == Nullfont) f = Readfontinfo(u, Curname, Curarea, s);
  Equiv(u) = static_cast<Halfword>(f);
  Eqtb[Fontidbase + f] = Eqtb[u];
  Hashtext(Fontidbase + f) = static_cast<Halfword>(t);
}

void Newinteracti() {
  Println();
  Interaction = Curchr;
  Selector = Interaction == Interactionbatch ? Selectornoprint : Selectortermonly;
  if (Logopened) Selector += 2;
}

void Prefixedcomm() {
  int32_t a = 0;
  while (Curcmd == Cmdprefix) {
    if ((a / Curchr) % 2 == 0) a += Curchr;
    Getnonblanknonrelax();
    if (Curcmd < Cmdfirstassign) {
      Printnl(262);  // "! "
      Print(1176);   // "You can't use a prefix with `"
      Printcmdchr(Curcmd, Curchr);
      Printchar('\'');
      Help(1177);
      Backerror();
      return;
    }
  }
  if (Curcmd != Cmddefinemacro && a % 4 != 0) {
    Printnl(262);  // "! "
    Print(683);    // "You can't use `"
    Printesc(1168);  // "long"
    Print(1178);     // "' or `"
    Printesc(1169);  // "outer"
    Print(1179);     // "' with `"
    Printcmdchr(Curcmd, Curchr);
    Printchar('\'');
    Help(1180);
    Error();
  }
  if (Parglobaloverride() != 0) {
    if (Parglobaloverride() < 0) {
      if (Isglobal(a)) a -= Prefixglobal;
    } else if (!Isglobal(a)) {
      a += Prefixglobal;
    }
  }

  switch (Curcmd) {
    case Cmdtokenregister:
    case Cmdassigntoks:
      Assigntoks(a);
      break;
    case Cmdassignint: {
      int32_t p = Curchr;
      Scanoptional();
      Scanint();
      Worddefine(a, p, Curval);
      break;
    }
    case Cmdassigndimen: {
      int32_t p = Curchr;
      Scanoptional();
      Scandimen(false, false, false);
      Worddefine(a, p, Curval);
      break;
    }
    case Cmdassignglue:
    case Cmdassignmuglue: {
      int32_t p = Curchr;
      int32_t n = Curcmd;
      Scanoptional();
      Scanglue(n == Cmdassignmuglue ? Vallevelmuglue : Vallevelglue);
      Trapzeroglue();
      Define(a, p, Cmdglueref, Curval);
      break;
    }
    case Cmdassignfontdimen: {
      Findfontdime(true);
      int32_t k = Curval;
      Scanoptional();
      Scandimen(false, false, false);
      Fontinfo[k].intval = Curval;
      break;
    }
    case Cmdassignfontint: {
      int32_t n = Curchr;
      Scanfontiden();
      int32_t f = Curval;
      Scanoptional();
      Scanint();
      if (n == Fontinthyphenchar)
        Hyphenchar[f] = Curval;
      else
        Skewchar[f] = Curval;
      break;
    }
    case Cmdsetaux: Alteraux(); break;
    case Cmdsetprevgraf: Alterprevgra(); break;
    case Cmdsetpagedimen: Alterpagesof(); break;
    case Cmdsetpageint: Alterinteger(); break;
    case Cmdsetboxdimen: Alterboxdime(); break;
    case Cmdsetlineshape: Setlineshape(a); break;
    case Cmdsetcharcode: Setcharcode(a); break;
    case Cmdsetfamilyfont: {
      int32_t p = Curchr;
      Scanfourbiti();
      p += Curval;
      Scanoptional();
      Scanfontiden();
      Define(a, p, Cmddata, Curval);
      break;
    }
    case Cmdsetfont:
      Define(a, Curfontloc, Cmddata, Curchr);
      break;
    case Cmdnewfont:
      Newfont(a);
      break;
    case Cmdregister:
    case Cmdaddto:
    case Cmdmultiplyby:
    case Cmddivideby:
      Doregisterco(a);
      break;
    case Cmdcopymeaning:
      Copymeaning(a);
      break;
    case Cmdshorthanddef:
      Shorthanddef(a);
      break;
    case Cmdreadtomacro: {
      Scanint();
      int32_t n = Curval;
      if (!Scankeyword(839)) {  // "to"
        Printnl(262);  // "! "
        Print(1070);   // "Missing `to' inserted"
        Help(1197, 1198);
        Error();
      }
      Getrtoken();
      int32_t p = Curcs;
      Readtoks(n, p);
      Define(a, p, Cmdcall, Curval);
      break;
    }
    case Cmddefinemacro: {
      if (Curchr % 2 == Defglobalbit && !Isglobal(a) && Parglobaloverride() >= 0) a += Prefixglobal;
      bool e = Curchr >= Defexpandbit;
      Getrtoken();
      int32_t p = Curcs;
      Scantoks(true, e);
      Define(a, p, Cmdcall + a % 4, Defref);
      break;
    }
    case Cmdsetbox: {
      Scaneightbit();
      int32_t n = Isglobal(a) ? 256 + Curval : Curval;
      Scanoptional();
      if (Setboxallowe) {
        Scanbox(Boxflag + n);  // Globalboxflag + register when global
      } else {
        Printnl(262);  // "! "
        Print(678);    // "Improper "
        Printesc(534); // "setbox"
        Help(1208, 1209);
        Error();
      }
      break;
    }
    case Cmdhyphenationdata:
      if (Curchr == Hyphpatterns)
        Newpatterns();
      else
        Newhyphexcep();
      break;
    case Cmdsetinteraction:
      Newinteracti();
      break;
    default:
      Confusion(1175);  // "prefixed command"
  }

  if (Aftertoken != 0) {
    Curtok = Aftertoken;
    Backinput();
    Aftertoken = 0;
  }
}

void Doassignment() {
  for (;;) {
    Getnonblanknonrelax();
    if (Curcmd < Cmdfirstassign) return;
    Setboxallowe = false;
    Prefixedcomm();
    Setboxallowe = true;
  }
}

}  // namespace vok

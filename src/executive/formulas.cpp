// Starting and finishing formulas and displays. A formula is one math-shift
// group with one math list level; an equation number is a second such
// group and level inside the display's. Initmath fixes the display's
// geometry (where the line before it ends, its width and shift) as local
// parameters of the display's group, so Aftermath reads them, and every
// other parameter it needs, before that group is closed.
#include "executive/formulas.h"

#include <cstdlib>

#include "builders/hyphenation.h"
#include "builders/linebreak.h"
#include "builders/pagebuilder.h"
#include "executive/mathcmds.h"
#include "executive/paragraphs.h"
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
#include "input/savestack.h"
#include "input/scanner.h"
#include "math/mlist.h"
#include "math/noads.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace vok {

namespace {

inline int32_t Famfnt(int32_t k) { return Equiv(Mathfontbase + k); }

// Reports and empties the current math list when the symbol or extension
// fonts lack parameters; true then (the formula is in danger).
bool Checkmathfonts() {
  if (Fontparams[Famfnt(2 + Sizetext)] < 22 || Fontparams[Famfnt(2 + Sizescript)] < 22 ||
      Fontparams[Famfnt(2 + Sizescriptscript)] < 22) {
    Printnl(262);
    Print(1155);  // Formula deleted: the family 2 fonts lack parameters
    Help(1156, 1157, 1158);
  } else if (Fontparams[Famfnt(3 + Sizetext)] < 13 || Fontparams[Famfnt(3 + Sizescript)] < 13 ||
             Fontparams[Famfnt(3 + Sizescriptscript)] < 13) {
    Printnl(262);
    Print(1159);  // Formula deleted: the family 3 fonts lack parameters
    Help(1160, 1161, 1162);
  } else {
    return false;
  }
  Error();
  Flushmath();
  return true;
}

// The math list p converted in style s; the first node of the result.
int32_t Convert(int32_t p, int32_t s, bool penalties) {
  Curmlist = p;
  Curstyle = s;
  Mlistpenalti = penalties;
  Mlisttohlist();
  return Link(Templisthead);
}

// Where the last visible item of the line box b ends, measured from the
// left margin, plus two quads; Maxdimen when glue stretched or shrunk in
// the box's own order comes before that item, -Maxdimen when the line has
// no visible item.
Scaled Precedingwidth(int32_t b) {
  Scaled v = Wrappingsum(Shiftamount(b), Wrappingprod(2, Quad(Equiv(Curfontloc))));
  Scaled w = -Maxdimen;
  for (int32_t p = Listptr(b); p != Nullpointer; p = Link(p)) {
    Scaled d = 0;
    bool visible = false;
    if (p >= Himemmin || Nodetype(p) == Ligaturenode) {  // a ligature counts as its character
      const int32_t c = p >= Himemmin ? p : Ligchar(p);
      const int32_t f = Font(c);
      d = Charwidth(f, Charinfo(f, Character(c)));
      visible = true;
    } else {
      switch (Nodetype(p)) {
        case Hboxnode:
        case Vboxnode:
        case Rulenode:
          d = Width(p);
          visible = true;
          break;
        case Kernnode:
        case Mathnode:
          d = Width(p);
          break;
        case Gluenode: {
          const int32_t q = Gluespecptr(p);
          d = Width(q);
          if (Gluesign(b) == Signstretching) {
            if (Glueorder(b) == Stretchorder(q) && Stretch(q) != 0) v = Maxdimen;
          } else if (Gluesign(b) == Signshrinking) {
            if (Glueorder(b) == Shrinkorder(q) && Shrink(q) != 0) v = Maxdimen;
          }
          visible = Subtype(p) >= Alignedleaders;
          break;
        }
        default:  // whatsits and the rest take no room
          break;
      }
    }
    if (visible) {
      if (v >= Maxdimen) return Maxdimen;
      v = Wrappingsum(v, d);
      w = v;
    } else if (v < Maxdimen) {
      v = Wrappingsum(v, d);
    }
  }
  return w;
}

}  // namespace

void Checksecondshift() {
  Getxtoken();
  if (Curcmd != Cmdmathshift) {
    Printnl(262);
    Print(1163);  // A display must end with two math shifts
    Help(1164, 1165);
    Backerror();
  }
}

void Initmath() {
  Gettoken();  // is the math shift doubled?
  if (Curcmd != Cmdmathshift || Mode() <= 0) {
    Backinput();
    Pushmath(Groupmathshift);
    Eqworddefine(loc::Parcurfamily, -1);
    if (Parmathstarttoks() != Nullpointer) Begintokenli(Parmathstarttoks(), Tokmathstart);
    return;
  }
  Scaled w;
  if (Head() == Tail()) {  // the display starts the paragraph: no line before it
    Popnest();
    w = -Maxdimen;
  } else {
    Linebreak(Pardisplaylastlinepenalty());
    w = Precedingwidth(Justbox);
  }
  // The width and shift of the display's line, numbered Prevgraf + 2.
  // \prevgraf may be set to 2^31 - 1 just before: the number is exact.
  const int64_t line = int64_t{Prevgraf()} + 2;
  Scaled l, s;
  if (Parlineshape() == Nullpointer) {
    if (Parhangwidth() != 0 &&
        ((Parhanglines() >= 0 && line > Parhanglines()) || line - 1 < -int64_t{Parhanglines()})) {
      l = Parlinewidth() - std::abs(Parhangwidth());
      s = Parhangwidth() > 0 ? Parhangwidth() : 0;
    } else {
      l = Parlinewidth();
      s = 0;
    }
  } else {
    const int32_t n = Shapelines(Parlineshape());
    const int32_t k = line >= n ? n : static_cast<int32_t>(line);
    s = Mem[Parlineshape() + 2 * k - 1].intval;
    l = Mem[Parlineshape() + 2 * k].intval;
  }
  Pushmath(Groupmathshift);
  Mode() = Modemath;
  Eqworddefine(loc::Parcurfamily, -1);
  Eqworddefine(loc::Parprecedinglinewidth, w);
  Eqworddefine(loc::Pardisplaylinewidth, l);
  Eqworddefine(loc::Pardisplayshift, s);
  if (Pardisplaystarttoks() != Nullpointer) Begintokenli(Pardisplaystarttoks(), Tokdisplaystart);
  if (Nestptr == 1) Buildpage();
}

void Starteqno() {
  Saved(0) = Curchr;  // the side
  ++Saveptr;
  Pushmath(Groupmathshift);
  Eqworddefine(loc::Parcurfamily, -1);
  if (Parmathstarttoks() != Nullpointer) Begintokenli(Parmathstarttoks(), Tokmathstart);
}

void Aftermath() {
  bool danger = Checkmathfonts();
  int32_t m = Mode();
  int32_t p = Finmlist(Nullpointer);
  int32_t a = Nullpointer;  // the equation number's box
  bool l = false;           // is it at the left?
  if (Mode() == -m) {  // that was the equation number; the display is next
    Checksecondshift();
    a = Hpack(Convert(p, Styletext, false), 0, Specadditional);
    Unsave();
    --Saveptr;
    l = Saved(0) == Eqnoleft;
    danger = Checkmathfonts();
    m = Mode();
    p = Finmlist(Nullpointer);
  }

  if (m < 0) {  // an in-line formula
    Tailappend(Newmath(Parmathnodewidth(), Mathstart));
    Link(Tail()) = static_cast<Halfword>(Convert(p, Styletext, Mode() > 0));
    while (Link(Tail()) != Nullpointer) Tail() = Link(Tail());
    Tailappend(Newmath(Parmathnodewidth(), Mathend));
    Spacefactor() = 1000;
    Unsave();
    return;
  }

  if (a == Nullpointer) Checksecondshift();
  Adjusttail = Adjustlisthead;  // inserts, marks and adjustments follow the display
  int32_t b = Hpack(Convert(p, Styledisplay, false), 0, Specadditional);
  p = Listptr(b);
  const int32_t t = Adjusttail;
  Adjusttail = Nullpointer;
  Scaled w = Width(b);
  const Scaled z = Pardisplaylinewidth();
  const Scaled s = Pardisplayshift();
  Scaled e, q;  // the number's width, and with the quad that must separate it
  if (a == Nullpointer || danger) {
    e = 0;
    q = 0;
  } else {
    e = Width(a);
    q = Wrappingsum(e, Mathquad(Sizetext));
  }
  if (Wrappingsum(w, q) > z) {  // squeeze the display, or give the number a line of its own
    if (e != 0 && (Wrappingsum(Wrappingdiff(w, Totalshrink[0]), q) <= z || Totalshrink[1] != 0 ||
                   Totalshrink[2] != 0 || Totalshrink[3] != 0)) {
      Freenode(b, Boxnodesize);
      b = Hpack(p, Wrappingdiff(z, q), Specexactly);
    } else {
      e = 0;
      if (w > z) {
        Freenode(b, Boxnodesize);
        b = Hpack(p, z, Specexactly);
      }
    }
    w = Width(b);
  }
  // Centred; with the number too close, centred in what the number leaves,
  // or flush left when the display starts with glue.
  Scaled d = Half(Wrappingdiff(z, w));
  if (e > 0 && d < Wrappingprod(2, e)) {
    d = Half(Wrappingdiff(Wrappingdiff(z, w), e));
    if (p != Nullpointer && p < Himemmin && Nodetype(p) == Gluenode) d = 0;
  }

  Tailappend(Newpenalty(Pardisplayabovepenalty()));
  int32_t g1, g2;
  if (Wrappingsum(d, s) <= Parprecedinglinewidth() || l) {
    g1 = 3;  // \abovedisplayskip
    g2 = 4;  // \belowdisplayskip
  } else {
    g1 = 5;  // \abovedisplayshortskip
    g2 = 6;  // \belowdisplayshortskip
  }
  if (l && e == 0) {  // the number on a line of its own above
    Shiftamount(a) = s;
    Appendtovlis(a);
    Tailappend(Newpenalty(10000));
  } else {
    Tailappend(Newparamglue(g1));
  }

  if (e != 0) {  // display and number in one box
    const int32_t r = Newkern(Wrappingdiff(Wrappingdiff(Wrappingdiff(z, w), e), d));
    if (l) {
      Link(a) = static_cast<Halfword>(r);
      Link(r) = static_cast<Halfword>(b);
      b = a;
      d = 0;
    } else {
      Link(b) = static_cast<Halfword>(r);
      Link(r) = static_cast<Halfword>(a);
    }
    b = Hpack(b, 0, Specadditional);
  }
  Shiftamount(b) = Wrappingsum(s, d);
  Appendtovlis(b);

  if (a != Nullpointer && e == 0 && !l) {  // the number on a line of its own below
    Tailappend(Newpenalty(10000));
    Shiftamount(a) = Wrappingdiff(Wrappingsum(s, z), Width(a));
    Appendtovlis(a);
    g2 = 0;
  }
  if (t != Adjustlisthead) {  // the material that left the formula
    Link(Tail()) = Link(Adjustlisthead);
    Tail() = t;
  }
  Tailappend(Newpenalty(Pardisplaybelowpenalty()));
  if (g2 > 0) Tailappend(Newparamglue(g2));
  Resumeafterd();
}

void Resumeafterd() {
  if (Curgroup != Groupmathshift) Confusion(1166);  // resume after display
  Unsave();
  Prevgraf() = Wrappingsum(Prevgraf(), 3);  // a display counts as three lines
  Pushnest();
  Mode() = Modehorizontal;
  Spacefactor() = 1000;
  const int32_t lang = Parlanguagecode();
  Curlang = (lang > 0 && lang <= 255) ? lang : 0;
  Auxlanguage() = static_cast<Halfword>(Curlang);
  Prevgraf() = (Normmin(Parminlettersbeforehyphen()) * 64 + Normmin(Parminlettersafterhyphen())) *
                   65536 + Curlang;
  Getxtoken();  // one optional blank after the display
  if (Curcmd != Cmdspace) Backinput();
  if (Nestptr == 1) Buildpage();
}

}  // namespace vok

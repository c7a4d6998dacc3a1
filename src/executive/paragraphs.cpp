// Paragraphs and the ordinary items of lists. A paragraph is a nest level
// of horizontal mode whose Prevgraf holds the hyphenation settings of its
// start and whose Aux holds the space factor and the language; Endgraf
// hands it to the line breaker. The other handlers append one item each
// (penalty, mark, italic correction, discretionary, accent), open the
// groups of insertions and discretionary parts, take the last item back,
// or pour a box register's list into the current list.
#include "executive/paragraphs.h"

#include <cmath>
#include <cstdlib>

#include "builders/hyphenation.h"
#include "builders/linebreak.h"
#include "builders/pagebuilder.h"
#include "executive/assignments.h"
#include "executive/handlers.h"
#include "executive/primitives.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "math/noads.h"
#include "input/toklists.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace vok {

namespace {

// An empty horizontal list of a discretionary part, in its own group.
void Begindiscpart() {
  Newsavelevel(Groupdisc);
  Scanleftbrac();
  Pushnest();
  Mode() = Modeinnerhorizontal;
  Spacefactor() = 1000;
}

// The nearest integer to r, halves away from zero, kept inside the 32-bit
// range (a huge slant could otherwise leave it).
int32_t Roundaway(double r) {
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483647.0) return -2147483647;
  return static_cast<int32_t>(std::round(r));
}

}  // namespace

int32_t Normmin(int32_t h) {
  if (h <= 0) return 1;
  if (h >= 63) return 63;
  return h;
}

void Newgraf(bool indented) {
  Prevgraf() = 0;
  if (Mode() == Modevertical || Head() != Tail()) Tailappend(Newparamglue(2));  // \parskip
  Pushnest();
  Mode() = Modehorizontal;
  Spacefactor() = 1000;
  const int32_t l = Parlanguagecode();
  Curlang = (l > 0 && l <= 255) ? l : 0;
  Auxlanguage() = static_cast<Halfword>(Curlang);
  Prevgraf() = (Normmin(Parminlettersbeforehyphen()) * 64 + Normmin(Parminlettersafterhyphen())) *
                   65536 + Curlang;
  if (indented) {
    Tail() = Newnullbox();
    Link(Head()) = static_cast<Halfword>(Tail());
    Width(Tail()) = Parindentwidth();
  }
  if (Parparagraphstarttoks() != Nullpointer)
    Begintokenli(Parparagraphstarttoks(), Tokparagraphstart);
  if (Nestptr == 1) Buildpage();  // the glue above may let the page builder act
}

void Indentinhmod() {
  if (Curchr <= Startparunindented) return;
  const int32_t b = Newnullbox();
  Width(b) = Parindentwidth();
  if (std::abs(Mode()) == Modehorizontal) {
    Tailappend(b);
    Spacefactor() = 1000;
  } else {
    const int32_t q = Newnoad();
    Fieldkind(Nucleus(q)) = Fieldsubbox;
    Fieldptr(Nucleus(q)) = static_cast<Halfword>(b);
    Tailappend(q);
  }
}

void Headforvmode() {
  if (Mode() < 0) {
    if (Curcmd != Cmdvlistrule) {
      Offsave();
    } else {
      Printnl(262);
      Print(683);   // You can't use `
      Printesc(519);  // hrule
      Print(1079);  // ' here, except as leaders
      Help(1080, 1081);
      Error();
    }
    return;
  }
  // The paragraph ends first; the command is read again in vertical mode.
  Backinput();
  Curtok = Partoken;
  Backinput();
  Index() = Tokinserted;
}

void Endgraf() {
  if (Mode() != Modehorizontal) return;
  if (Head() == Tail())
    Popnest();  // an empty paragraph vanishes
  else
    Linebreak(Parlastlinepenalty());
  Normalparagr();
  Errorcount = 0;
}

void Begininserto() {
  if (Curcmd == Cmdadjust) {
    Curval = 255;
  } else {
    Scaneightbit();
    if (Curval == 255) {
      Printnl(262);
      Print(1082);    // You can't use
      Printesc(328);  // insert
      Printint(255);
      Help(1083);
      Error();
      Curval = 0;
    }
  }
  Saved(0) = Curval;
  ++Saveptr;
  Newsavelevel(Groupinsert);
  Scanleftbrac();
  Normalparagr();
  Pushnest();
  Mode() = Modeinnervertical;
  Prevdepth() = Ignoredepth;
}

void Makemark() {
  Scantoks(false, true);
  const int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Marknode;
  Subtype(p) = 0;
  Marklist(p) = Defref;
  Tailappend(p);
}

void Appendpenalt() {
  Scanint();
  Tailappend(Newpenalty(Curval));
  if (Mode() == Modevertical) Buildpage();
}

void Deletelast() {
  if (Mode() == Modevertical && Tail() == Head()) {
    // The last item has gone to the page already. A glue request is quiet
    // when what went last was no glue.
    if (Curchr != Gluenode || Lastglue != Halfwordmax) {
      Youcant();
      if (Curchr == Kernnode)
        Help(1068, 1085);
      else if (Curchr != Gluenode)
        Help(1068, 1086);
      else
        Help(1068, 1084);
      Error();
    }
    return;
  }
  if (Tail() >= Himemmin || Nodetype(Tail()) != Curchr) return;
  // Find the predecessor of Tail, passing over the replacement text of
  // every discretionary: a node of it cannot be removed.
  int32_t q = Head();
  int32_t p;
  do {
    p = q;
    if (q < Himemmin && Nodetype(q) == Discretionarynode) {
      for (int32_t m = Replacecount(q); m > 0; --m) p = Link(p);
      if (p == Tail()) return;
    }
    q = Link(p);
  } while (q != Tail());
  Link(p) = Nullpointer;
  Flushnodelis(Tail());
  Tail() = p;
}

void Unpackage() {
  const int32_t c = Curchr;
  Scaneightbit();
  const int32_t r = Boxregbase + Curval;
  const int32_t b = Equiv(r);
  if (b == Nullpointer) return;
  const int32_t m = std::abs(Mode());
  if (m == Modemath || (m == Modevertical && Nodetype(b) != Vboxnode) ||
      (m == Modehorizontal && Nodetype(b) != Hboxnode)) {
    Printnl(262);
    Print(1094);  // This box cannot be unpacked here
    Help(1095, 1096, 1097);
    Error();
    return;
  }
  if (c == Unpackcopy) {
    Link(Tail()) = static_cast<Halfword>(Copynodelist(Listptr(b)));
  } else {
    Link(Tail()) = Listptr(b);
    Equiv(r) = Nullpointer;  // directly, whatever the group level
    Freenode(b, Boxnodesize);
  }
  while (Link(Tail()) != Nullpointer) Tail() = Link(Tail());
}

void Appenditalic() {
  if (Tail() == Head()) return;
  int32_t p;
  if (Tail() >= Himemmin)
    p = Tail();
  else if (Nodetype(Tail()) == Ligaturenode)
    p = Ligchar(Tail());
  else
    return;
  const int32_t f = Font(p);
  Tailappend(Newkern(Charitalic(f, Charinfo(f, Character(p)))));
  Subtype(Tail()) = Kernexplicit;
}

void Appenddiscre() {
  Tailappend(Newdisc());
  if (Curchr == Dischyphen) {
    const int32_t f = Equiv(Curfontloc);
    const int32_t c = Hyphenchar[f];
    if (c >= 0 && c <= 255) Prebreaklist(Tail()) = static_cast<Halfword>(Newcharacter(f, c));
  } else {
    Saved(0) = 0;  // the part counter: pre-break text first
    ++Saveptr;
    Begindiscpart();
  }
}

// The part just ended may hold only characters, boxes, rules, kerns and
// ligatures; from the first other item on, the part is cut off. The third
// part, the replacement text, follows the discretionary node in the
// enclosing list, counted in its Replacecount.
void Builddiscret() {
  Unsave();
  int32_t q = Head();
  int32_t p = Link(q);
  int32_t n = 0;
  while (p != Nullpointer) {
    if (p < Himemmin && Nodetype(p) > Rulenode && Nodetype(p) != Kernnode &&
        Nodetype(p) != Ligaturenode) {
      Printnl(262);
      Print(1104);  // This item can't be part of a discretionary
      Help(1105);
      Error();
      Begindiagnos();
      Printnl(1106);  // Deleted from the discretionary:
      Showbox(p);
      Enddiagnosti(true);
      Flushnodelis(p);
      Link(q) = Nullpointer;
      break;
    }
    q = p;
    p = Link(q);
    ++n;
  }
  p = Link(Head());
  Popnest();
  switch (Saved(-1)) {
    case 0:
      Prebreaklist(Tail()) = static_cast<Halfword>(p);
      break;
    case 1:
      Postbreaklist(Tail()) = static_cast<Halfword>(p);
      break;
    default:  // 2: the replacement text
      if (n > 0 && std::abs(Mode()) == Modemath) {
        Printnl(262);
        Print(1098);    // Not allowed in a formula: the third part of
        Printesc(347);  // discretionary
        Help(1099, 1100);
        Flushnodelis(p);
        n = 0;
        Error();
      } else {
        Link(Tail()) = static_cast<Halfword>(p);
      }
      if (n <= 255) {
        Replacecount(Tail()) = static_cast<Quarterword>(n);
      } else {
        Printnl(262);
        Print(1101);  // The replacement text of a discretionary is too long
        Help(1102, 1103);
        Error();
      }
      if (n > 0) Tail() = q;
      --Saveptr;
      return;
  }
  ++Saved(-1);
  Begindiscpart();
}

// The accent is centred over the accentee as though both were upright
// and then shifted by the slants: the accent sits at the font's x-height,
// so a taller accentee moves it right by its extra height times the
// slant. An accent on an accentee of another height is boxed and raised.
void Makeaccent() {
  Scancharnum();
  int32_t f = Equiv(Curfontloc);
  int32_t p = Newcharacter(f, Curval);
  if (p == Nullpointer) return;
  const int32_t x = Xheight(f);
  const double s = Slant(f) / 65536.0;
  const int32_t a = Charwidth(f, Charinfo(f, Character(p)));
  Doassignment();
  int32_t q = Nullpointer;
  f = Equiv(Curfontloc);
  if (Curcmd == Cmdletter || Curcmd == Cmdotherchar || Curcmd == Cmdcharshorthand) {
    q = Newcharacter(f, Curchr);
  } else if (Curcmd == Cmdcharnum) {
    Scancharnum();
    q = Newcharacter(f, Curval);
  } else {
    Backinput();
  }
  if (q != Nullpointer) {
    const double t = Slant(f) / 65536.0;
    const Memoryword i = Charinfo(f, Character(q));
    const int32_t w = Charwidth(f, i);
    const int32_t h = Charheight(f, i);
    if (h != x) {
      p = Hpack(p, 0, Specadditional);
      Shiftamount(p) = Wrappingdiff(x, h);
    }
    const double d = static_cast<double>(static_cast<int64_t>(w) - a) / 2.0 + h * t - x * s;
    const int32_t delta = Roundaway(d);
    Tailappend(Newkern(delta));
    Subtype(Tail()) = Kernaccent;
    Link(Tail()) = static_cast<Halfword>(p);
    Tail() = p;
    Tailappend(Newkern(static_cast<int32_t>(-static_cast<int64_t>(a) - delta)));
    Subtype(Tail()) = Kernaccent;
    p = q;
  }
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
  Spacefactor() = 1000;
}

}  // namespace vok

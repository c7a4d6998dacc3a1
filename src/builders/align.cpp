// The alignment builder (see align.h).
//
// The preamble hangs from Alignhead: the glue before the first column, then
// for every column an alignment record (a box-sized node holding the
// column's u and v templates, its widest one-column entry and the span list
// of wider entries that begin in it) followed by the glue after the column.
// While the body is read, the nest holds the alignment's list, above it the
// current row and above that the current entry; every finished entry
// becomes an unset node in its row and every finished row an unset node in
// the alignment's list. Finalign packs the preamble itself to the wanted
// size, which sets the column glue, and then gives every row and entry the
// widths and glue setting of that packed preamble.
#include "builders/align.h"

#include <cmath>
#include <cstdlib>

#include "builders/pagebuilder.h"
#include "executive/assignments.h"
#include "executive/formulas.h"
#include "executive/handlers.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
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
#include "input/scanning.h"
#include "math/noads.h"
#include "output/packaging.h"

namespace vok {

int32_t Alignptr = 0;
int32_t Curalign = 0;
int32_t Curspan = 0;
int32_t Curloop = 0;
int32_t Curhead = 0;
int32_t Curtail = 0;

namespace {

constexpr int32_t Tabskipsubtype = 12;  // glue of the column-glue parameter
constexpr int32_t Preamblebrace = -1000000;  // Alignstate while a preamble is read
constexpr int32_t Entrystart = 1000000;      // Alignstate at the start of an entry

// A tab mark or row end at the preamble's own brace level.
inline bool Templateend() {
  return Curcmd >= Cmdaligntab && Curcmd <= Cmdrowend && Alignstate == Preamblebrace;
}

// A copy of the token list from p, without a reference count.
int32_t Copytemplate(int32_t p) {
  int32_t q = Holdlisthead;
  for (; p != Nullpointer; p = Link(p)) {
    Link(q) = static_cast<Halfword>(Getavail());
    q = Link(q);
    Info(q) = Info(p);
  }
  Link(q) = Nullpointer;
  return Link(Holdlisthead);
}

// A fresh alignment record: no entry measured, an empty span list.
int32_t Newrecord() {
  const int32_t p = Newnullbox();
  Spanlist(p) = static_cast<Halfword>(Endspan);
  Width(p) = Runningdim;
  return p;
}

// The single-precision product of a glue component and a glue ratio,
// rounded half away from zero. Kept in 64 bits so that absurd settings do
// not overflow.
inline int64_t Gluepart(int32_t amount, float ratio) {
  float x = static_cast<float>(amount) * ratio;
  if (!(std::fabs(x) < 9.0e18f)) x = x < 0 ? -9.0e18f : 9.0e18f;  // NaN and overflow
  return static_cast<int64_t>(std::llround(x));
}

// The glue of an unset entry r set for the total size t against its natural
// size; the entry's stretch and shrink are read before the glue fields,
// which overlay them, are written.
void Setentryglue(int32_t r, int32_t natural, int64_t t) {
  if (t == natural) {
    Gluesign(r) = Signnormal;
    Glueorder(r) = 0;
    Glueset(r) = 0.0f;
  } else if (t > natural) {
    const int32_t stretch = Unsetstretch(r);  // its order already sits in Glueorder
    Gluesign(r) = Signstretching;
    Glueset(r) = stretch == 0 ? 0.0f
                              : static_cast<float>(static_cast<double>(t - natural) / stretch);
  } else {
    const int32_t shrink = Unsetshrink(r);
    Glueorder(r) = Unsetshrinkorder(r);
    Gluesign(r) = Signshrinking;
    if (shrink == 0)
      Glueset(r) = 0.0f;
    else if (Glueorder(r) == 0 && natural - t > shrink)
      Glueset(r) = 1.0f;  // overfull: shrunk as far as it goes
    else
      Glueset(r) = static_cast<float>(static_cast<double>(natural - t) / shrink);
  }
}

}  // namespace

// ---- the stack of alignments ---------------------------------------------------

void Pushalignmen() {
  const int32_t p = Getnode(Alignstacknodesize);
  Link(p) = static_cast<Halfword>(Alignptr);
  Info(p) = static_cast<Halfword>(Curalign);
  Link(p + 1) = static_cast<Halfword>(Curspan);
  Info(p + 1) = Link(Alignhead);
  Mem[p + 2].intval = Curloop;
  Mem[p + 3].intval = Alignstate;
  Link(p + 4) = static_cast<Halfword>(Curtail);
  Info(p + 4) = static_cast<Halfword>(Curhead);
  Alignptr = p;
  Curhead = Getavail();
}

void Popalignment() {
  Freeavail(Curhead);
  const int32_t p = Alignptr;
  Curtail = Link(p + 4);
  Curhead = Info(p + 4);
  Alignstate = Mem[p + 3].intval;
  Curloop = Mem[p + 2].intval;
  Curspan = Link(p + 1);
  Link(Alignhead) = Info(p + 1);
  Curalign = Info(p);
  Alignptr = Link(p);
  Freenode(p, Alignstacknodesize);
}

// ---- the preamble ----------------------------------------------------------------

void Getpreamblet() {
  for (;;) {
    Gettoken();
    while (Curchr == Alignspan && Curcmd == Cmdaligntab) {
      Gettoken();  // the token after a span mark is expanded once
      if (Curcmd > Cmdlastnonexpandable) {
        Expand();
        Gettoken();
      }
    }
    if (Curcmd == Cmdendv) Fatalerror(593);  // interwoven alignment preambles
    if (Curcmd != Cmdassignglue || Curchr != loc::Parcolumnglue) return;
    Scanoptional();
    Scanglue(Vallevelglue);
    if (Parglobaloverride() > 0)
      Geqdefine(loc::Parcolumnglue, Cmdglueref, Curval);
    else
      Eqdefine(loc::Parcolumnglue, Cmdglueref, Curval);
  }
}

void Initalign() {
  const int32_t savecs = Curcs;  // the alignment command, for runaway messages
  Pushalignmen();
  Alignstate = Preamblebrace;
  if (Mode() == Modemath && (Tail() != Head() || Pendingfraction() != Nullpointer)) {
    Printnl(262);
    Print(678);    // Improper
    Printesc(518); // halign
    Print(891);    // in a display that has other material
    Help(892, 893, 894);
    Error();
    Flushmath();
  }
  Pushnest();
  if (Mode() == Modemath) {  // a display: rows go into the list around the paragraph
    Mode() = Modeinnervertical;
    Prevdepth() = Nest[Nestptr - 2].Aux.intval;
  } else if (Mode() > 0) {
    Mode() = -Mode();
  }
  Scanspec(Groupalign, false);

  Link(Alignhead) = Nullpointer;
  Curalign = Alignhead;
  Curloop = Nullpointer;
  Scannerstatu = Scanneraligning;
  Warningindex = savecs;
  Alignstate = Preamblebrace;
  for (;;) {
    Link(Curalign) = static_cast<Halfword>(Newparamglue(11));  // the column glue
    Curalign = Link(Curalign);
    if (Curcmd == Cmdrowend) break;  // the preamble is complete

    // The u part, up to the parameter character.
    int32_t p = Holdlisthead;
    Link(p) = Nullpointer;
    for (;;) {
      Getpreamblet();
      if (Curcmd == Cmdparamchar) break;
      if (Templateend()) {
        if (p == Holdlisthead && Curloop == Nullpointer && Curcmd == Cmdaligntab) {
          Curloop = Curalign;  // the periodic part starts here
          continue;
        }
        Printnl(262);
        Print(900);  // Missing # inserted in alignment template
        Help(901, 902, 903);
        Backerror();  // read again as the end of the v part
        break;
      }
      if (Curcmd != Cmdspace || p != Holdlisthead) {  // leading spaces are dropped
        Link(p) = static_cast<Halfword>(Getavail());
        p = Link(p);
        Info(p) = static_cast<Halfword>(Curtok);
      }
    }
    Link(Curalign) = static_cast<Halfword>(Newrecord());
    Curalign = Link(Curalign);
    Utemplate(Curalign) = Link(Holdlisthead);

    // The v part, up to the tab mark or row end.
    p = Holdlisthead;
    Link(p) = Nullpointer;
    for (;;) {
      Getpreamblet();
      if (Templateend()) break;
      if (Curcmd == Cmdparamchar) {
        Printnl(262);
        Print(904);  // Only one # is allowed per template
        Help(901, 902, 905);
        Error();
        continue;
      }
      Link(p) = static_cast<Halfword>(Getavail());
      p = Link(p);
      Info(p) = static_cast<Halfword>(Curtok);
    }
    Link(p) = static_cast<Halfword>(Getavail());
    p = Link(p);
    Info(p) = Tokenendtemplate;
    Vtemplate(Curalign) = Link(Holdlisthead);
  }
  Scannerstatu = Scannernormal;
  Newsavelevel(Groupalign);  // the group of the first entry
  if (Parafterrowtoks() != Nullpointer) Begintokenli(Parafterrowtoks(), Tokafterrow);
  Alignpeek();
}

// ---- rows and entries ------------------------------------------------------------

void Alignpeek() {
  for (;;) {
    Alignstate = Entrystart;
    do Getxtoken();
    while (Curcmd == Cmdspace);
    if (Curcmd == Cmdnoalign) {
      Scanleftbrac();
      Newsavelevel(Groupnoalign);
      if (Mode() == Modeinnervertical) Normalparagr();
    } else if (Curcmd == Cmdrightbrace) {
      Finalign();
    } else if (Curcmd == Cmdrowend && Curchr == Alignrowendonce) {
      continue;  // \crcr right after a row end
    } else {
      Initrow();
      Initcol();
    }
    return;
  }
}

void Initrow() {
  Pushnest();
  Mode() = (-Modehorizontal - Modevertical) - Mode();  // rows of -1 are -102 and back
  if (Mode() == Modeinnerhorizontal)
    Spacefactor() = 0;
  else
    Prevdepth() = 0;
  Tailappend(Newglue(Gluespecptr(Link(Alignhead))));
  Subtype(Tail()) = Tabskipsubtype;
  Curalign = Link(Link(Alignhead));
  Curtail = Curhead;
  Initspan(Curalign);
}

void Initspan(int32_t p) {
  Pushnest();
  if (Mode() == Modeinnerhorizontal) {
    Spacefactor() = 1000;
  } else {
    Prevdepth() = Ignoredepth;
    Normalparagr();
  }
  Curspan = p;
}

void Initcol() {
  Columnend(Curalign) = static_cast<Halfword>(Curcmd);
  if (Curcmd == Cmdomit) {
    Alignstate = 0;  // no u template; the scanner ends the entry with the omit template
  } else {
    Backinput();
    Begintokenli(Utemplate(Curalign), Tokutemplate);
  }
}

bool Fincol() {
  if (Curalign == Nullpointer) Confusion(906);  // column end
  const int32_t q = Link(Curalign);
  if (q == Nullpointer) Confusion(906);
  if (Alignstate < 500000) Fatalerror(593);
  int32_t p = Link(q);
  if (p == Nullpointer && Columnend(Curalign) < Alignrowend) {
    if (Curloop != Nullpointer) {
      // Lengthen the preamble by the next column of its periodic part.
      p = Newrecord();
      Link(q) = static_cast<Halfword>(p);
      Curloop = Link(Curloop);
      Utemplate(p) = Copytemplate(Utemplate(Curloop));
      Vtemplate(p) = Copytemplate(Vtemplate(Curloop));
      Curloop = Link(Curloop);
      Link(p) = static_cast<Halfword>(Newglue(Gluespecptr(Curloop)));
    } else {
      Printnl(262);
      Print(907);    // Too many entries; the extra tab is treated as
      Printesc(896); // cr
      Help(908, 909, 910);
      Columnend(Curalign) = Alignrowend;
      Error();
    }
  }
  if (Columnend(Curalign) != Alignspan) {
    Unsave();
    Newsavelevel(Groupalign);  // renewed for the next entry
    int32_t u;
    int32_t w;
    if (Mode() == Modeinnerhorizontal) {
      Adjusttail = Curtail;
      u = Hpack(Link(Head()), 0, Specadditional);
      w = Width(u);
      Curtail = Adjusttail;
      Adjusttail = Nullpointer;
    } else {
      u = Vpackage(Link(Head()), 0, Specadditional, 0);
      w = Height(u);
    }
    int32_t n = 0;  // further columns spanned
    if (Curspan != Curalign) {
      int32_t r = Curspan;
      do {
        ++n;
        r = Link(Link(r));
      } while (r != Curalign);
      if (n > 255) Confusion(911);  // span count
      // The span list of a record and the next pointer of a span node
      // share the info half of word 0, so r walks both alike.
      r = Curspan;
      while (Spancolumns(Spanlist(r)) < n) r = Spanlist(r);
      const int32_t s = Spanlist(r);
      if (Spancolumns(s) > n) {
        const int32_t v = Getnode(Spannodesize);
        Spancolumns(v) = static_cast<Halfword>(n);
        Spannext(v) = static_cast<Halfword>(s);
        Width(v) = w;
        Spanlist(r) = static_cast<Halfword>(v);
      } else if (Width(s) < w) {
        Width(s) = w;
      }
    } else if (w > Width(Curalign)) {
      Width(Curalign) = w;
    }
    Nodetype(u) = Unsetnode;
    Spancount(u) = static_cast<Quarterword>(n);
    int32_t o = 3;
    while (o > 0 && Totalstretch[o] == 0) --o;
    Unsetstretchorder(u) = static_cast<Quarterword>(o);
    Unsetstretch(u) = Totalstretch[o];
    o = 3;
    while (o > 0 && Totalshrink[o] == 0) --o;
    Unsetshrinkorder(u) = static_cast<Quarterword>(o);
    Unsetshrink(u) = Totalshrink[o];
    Popnest();
    Tailappend(u);
    Tailappend(Newglue(Gluespecptr(Link(Curalign))));
    Subtype(Tail()) = Tabskipsubtype;
    if (Columnend(Curalign) >= Alignrowend) return true;
    Initspan(p);
  }
  Alignstate = Entrystart;
  do Getxtoken();
  while (Curcmd == Cmdspace);
  Curalign = p;
  Initcol();
  return false;
}

void Finrow() {
  int32_t p;
  if (Mode() == Modeinnerhorizontal) {
    p = Hpack(Link(Head()), 0, Specadditional);
    Popnest();
    Appendtovlis(p);
    if (Curhead != Curtail) {  // material moved out of the entries
      Link(Tail()) = Link(Curhead);
      Tail() = Curtail;
    }
  } else {
    p = Vpackage(Link(Head()), 0, Specadditional, Maxdimen);
    Popnest();
    Tailappend(p);
    Spacefactor() = 1000;
  }
  Nodetype(p) = Unsetnode;
  Unsetstretch(p) = 0;
  if (Parafterrowtoks() != Nullpointer) Begintokenli(Parafterrowtoks(), Tokafterrow);
  Alignpeek();
}

// ---- the end -------------------------------------------------------------------

// Span demands of record q are carried to the next record p: an entry that
// spans c columns from q needs, from p on, its width less q's width and the
// glue after q, over c - 1 further columns. Both span lists ascend by count,
// so they are merged in one pass; s trails in p's list (the record itself
// standing in front of its first node).
static void Carryspans(int32_t q, int32_t p) {
  const int32_t t = Wrappingsum(Width(q), Width(Gluespecptr(Link(q))));
  int32_t s = p;
  int32_t r = Spanlist(q);
  while (r != Endspan) {
    const int32_t next = Spannext(r);
    const int32_t c = Spancolumns(r) - 1;
    const int32_t w = Wrappingdiff(Width(r), t);
    if (c == 0) {
      if (w > Width(p)) Width(p) = w;
      Freenode(r, Spannodesize);
    } else {
      while (Spancolumns(Spanlist(s)) < c) s = Spanlist(s);
      const int32_t x = Spanlist(s);
      if (Spancolumns(x) == c) {
        if (w > Width(x)) Width(x) = w;
        Freenode(r, Spannodesize);
      } else {
        Spancolumns(r) = static_cast<Halfword>(c);
        Width(r) = w;
        Spannext(r) = static_cast<Halfword>(x);
        Spanlist(s) = static_cast<Halfword>(r);
        s = r;
      }
    }
    r = next;
  }
}

void Finalign() {
  if (Curgroup != Groupalign) Confusion(912);  // align end 1
  Unsave();  // the entry's group
  if (Curgroup != Groupalign) Confusion(913);  // align end 2
  Unsave();  // the alignment's group
  const int32_t o = Nest[Nestptr - 1].Mode == Modemath ? Pardisplayshift() : 0;

  // The final column widths.
  int32_t q = Link(Link(Alignhead));
  do {
    Flushlist(Utemplate(q));
    Flushlist(Vtemplate(q));
    const int32_t p = Link(Link(q));
    if (Width(q) == Runningdim) {  // no one-column entry: the column vanishes
      Width(q) = 0;
      const int32_t g = Link(q);
      if (Gluespecptr(g) != Zeroglue) {
        Deletegluere(Gluespecptr(g));
        Gluespecptr(g) = Zeroglue;
        ++Specrefcount(Zeroglue);
      }
    }
    if (Spanlist(q) != Endspan) Carryspans(q, p);
    Nodetype(q) = Unsetnode;
    Spancount(q) = 0;
    Height(q) = 0;
    Depth(q) = 0;
    Unsetstretchorder(q) = 0;
    Unsetshrinkorder(q) = 0;
    Unsetstretch(q) = 0;
    Unsetshrink(q) = 0;
    q = p;
  } while (q != Nullpointer);

  // Pack the preamble to the wanted size: that sets the column glue.
  Saveptr -= 2;
  Packbeginlin = -Modeline();
  int32_t p;
  if (Mode() == Modeinnervertical) {
    const int32_t rulesave = Paroverfullmarkwidth();
    Paroverfullmarkwidth() = 0;  // no overfull rule in the preamble
    p = Hpack(Link(Alignhead), Saved(1), Saved(0));
    Paroverfullmarkwidth() = rulesave;
  } else {
    for (q = Link(Link(Alignhead)); q != Nullpointer; q = Link(Link(q))) {
      Height(q) = Width(q);
      Width(q) = 0;
    }
    p = Vpackage(Link(Alignhead), Saved(1), Saved(0), Maxdimen);
    for (q = Link(Link(Alignhead)); q != Nullpointer; q = Link(Link(q))) {
      Width(q) = Height(q);
      Height(q) = 0;
    }
  }
  Packbeginlin = 0;

  // Set every row and its entries as the packed preamble is set.
  const bool rows = Mode() == Modeinnervertical;
  int32_t s = Head();
  for (q = Link(Head()); q != Nullpointer; s = q, q = Link(q)) {
    if (q >= Himemmin) continue;
    if (Nodetype(q) == Unsetnode) {
      if (rows) {
        Nodetype(q) = Hboxnode;
        Width(q) = Width(p);
      } else {
        Nodetype(q) = Vboxnode;
        Height(q) = Height(p);
      }
      Glueorder(q) = Glueorder(p);
      Gluesign(q) = Gluesign(p);
      Glueset(q) = Glueset(p);
      Shiftamount(q) = o;
      int32_t r = Link(Listptr(q));  // the first entry, after the row's leading glue
      int32_t col = Link(Listptr(p));  // its column's record
      do {
        int32_t n = Spancount(r);
        int64_t t = Width(col);
        const int32_t w = Width(col);
        int32_t u = Holdlisthead;
        while (n > 0) {  // the glue and empty boxes of the columns covered
          --n;
          col = Link(col);
          const int32_t v = Gluespecptr(col);
          Link(u) = static_cast<Halfword>(Newglue(v));
          u = Link(u);
          Subtype(u) = Tabskipsubtype;
          t += Width(v);
          if (Gluesign(p) == Signstretching) {
            if (Stretchorder(v) == Glueorder(p)) t += Gluepart(Stretch(v), Glueset(p));
          } else if (Gluesign(p) == Signshrinking) {
            if (Shrinkorder(v) == Glueorder(p)) t -= Gluepart(Shrink(v), Glueset(p));
          }
          col = Link(col);
          Link(u) = static_cast<Halfword>(Newnullbox());
          u = Link(u);
          t += Width(col);
          if (rows) {
            Width(u) = Width(col);
          } else {
            Nodetype(u) = Vboxnode;
            Height(u) = Width(col);
          }
        }
        if (rows) {
          Height(r) = Height(q);
          Depth(r) = Depth(q);
          Setentryglue(r, Width(r), t);
          Width(r) = w;
          Nodetype(r) = Hboxnode;
        } else {
          Width(r) = Width(q);
          Setentryglue(r, Height(r), t);
          Height(r) = w;
          Nodetype(r) = Vboxnode;
        }
        Shiftamount(r) = 0;
        if (u != Holdlisthead) {  // link the covered columns in after the entry
          Link(u) = Link(r);
          Link(r) = Link(Holdlisthead);
          r = u;
        }
        r = Link(Link(r));
        col = Link(Link(col));
      } while (r != Nullpointer);
    } else if (Nodetype(q) == Rulenode) {
      // A rule between rows takes the alignment's size where it runs.
      if (Width(q) == Runningdim) Width(q) = Width(p);
      if (Height(q) == Runningdim) Height(q) = Height(p);
      if (Depth(q) == Runningdim) Depth(q) = Depth(p);
      if (o != 0) {
        const int32_t r = Link(q);
        Link(q) = Nullpointer;
        q = Hpack(q, 0, Specadditional);
        Shiftamount(q) = o;
        Link(q) = static_cast<Halfword>(r);
        Link(s) = static_cast<Halfword>(q);
        if (r == Nullpointer) Tail() = q;  // the rule was the list's last node
      }
    }
  }
  Flushnodelis(p);
  Popalignment();

  // Hand the rows to the enclosing list.
  const Memoryword auxsave = Aux();
  p = Link(Head());
  q = Tail();
  Popnest();
  if (Mode() == Modemath) {
    Doassignment();
    if (Curcmd != Cmdmathshift) {
      Printnl(262);
      Print(1167);  // Missing $$ after the display alignment
      Help(892, 893);
      Backerror();
    } else {
      Checksecondshift();
    }
    Popnest();
    Tailappend(Newpenalty(Pardisplayabovepenalty()));
    Tailappend(Newparamglue(3));  // above the display
    Link(Tail()) = static_cast<Halfword>(p);
    if (p != Nullpointer) Tail() = q;
    Tailappend(Newpenalty(Pardisplaybelowpenalty()));
    Tailappend(Newparamglue(4));  // below the display
    Prevdepth() = auxsave.intval;
    Resumeafterd();
  } else {
    Aux() = auxsave;
    Link(Tail()) = static_cast<Halfword>(p);
    if (p != Nullpointer) Tail() = q;
    if (Mode() == Modevertical) Buildpage();
  }
}

}  // namespace vok

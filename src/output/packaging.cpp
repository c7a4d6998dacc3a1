// Box packaging: Hpack and Vpackage measure a list, set its glue so that the
// box reaches the wanted size and report a badly set box; Scanspec reads the
// size specification in front of a box group; Appendtovlis appends a box to
// a vertical list with the interline glue that keeps the baselines apart.
//
// Both packers make one pass over the list, adding up the natural size and
// the stretch and shrink of the glue by order into Totalstretch and
// Totalshrink, which stay in place for callers that read them afterwards.
// The glue is set in the highest order that has any stretch (or shrink); a
// badness is computed only for finite glue in a non-empty box.
#include "output/packaging.h"

#include <cstdlib>

#include "builders/pagebuilder.h"
#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace vok {

int32_t Adjusttail = 0;
int32_t Lastbadness = 0;
int32_t Packbeginlin = 0;
int32_t Totalstretch[4] = {};
int32_t Totalshrink[4] = {};

namespace {

constexpr int32_t Overfullbadness = 1000000;  // Lastbadness of an overfull box

// What the glue setting found worth a report.
enum class Report { None, Stretched, Overfull, Tight };

inline void Cleartotals() {
  for (int32_t o = Orderfinite; o <= Orderinfinite3; ++o) {
    Totalstretch[o] = 0;
    Totalshrink[o] = 0;
  }
}

inline void Addglue(int32_t g) {
  Totalstretch[Stretchorder(g)] = Wrappingsum(Totalstretch[Stretchorder(g)], Stretch(g));
  Totalshrink[Shrinkorder(g)] = Wrappingsum(Totalshrink[Shrinkorder(g)], Shrink(g));
}

// The highest order whose total is not zero; finite when all are.
inline int32_t Highestorder(const int32_t* total) {
  if (total[Orderinfinite3] != 0) return Orderinfinite3;
  if (total[Orderinfinite2] != 0) return Orderinfinite2;
  if (total[Orderinfinite1] != 0) return Orderinfinite1;
  return Orderfinite;
}

// Sets the glue of box r for the excess e (wanted size minus natural size)
// and sets Lastbadness. bad is the badness above which a box is reported,
// fuzz the overfull amount that is tolerated; v receives the overfull amount.
Report Setglue(int32_t r, Scaled e, int32_t bad, Scaled fuzz, Scaled& v) {
  if (e == 0) {
    Gluesign(r) = Signnormal;
    Glueorder(r) = Orderfinite;
    Glueset(r) = 0.0f;
    return Report::None;
  }
  const bool listed = Listptr(r) != Nullpointer;
  if (e > 0) {
    const int32_t o = Highestorder(Totalstretch);
    Glueorder(r) = static_cast<Quarterword>(o);
    Gluesign(r) = Signstretching;
    if (Totalstretch[o] != 0) {
      Glueset(r) = static_cast<float>(static_cast<double>(e) / Totalstretch[o]);
    } else {
      Gluesign(r) = Signnormal;
      Glueset(r) = 0.0f;
    }
    if (o == Orderfinite && listed) {
      Lastbadness = Badness(e, Totalstretch[Orderfinite]);
      if (Lastbadness > bad) return Report::Stretched;
    }
    return Report::None;
  }
  const int32_t o = Highestorder(Totalshrink);
  Glueorder(r) = static_cast<Quarterword>(o);
  Gluesign(r) = Signshrinking;
  if (Totalshrink[o] != 0) {
    Glueset(r) = static_cast<float>(-static_cast<double>(e) / Totalshrink[o]);
  } else {
    Gluesign(r) = Signnormal;
    Glueset(r) = 0.0f;
  }
  if (Totalshrink[o] < Wrappingneg(e) && o == Orderfinite && listed) {
    Lastbadness = Overfullbadness;
    Glueset(r) = 1.0f;  // the glue shrinks as far as it can
    v = Wrappingdiff(Wrappingneg(e), Totalshrink[Orderfinite]);
    if (v > fuzz || bad < 100) return Report::Overfull;
  } else if (o == Orderfinite && listed) {
    Lastbadness = Badness(Wrappingneg(e), Totalshrink[Orderfinite]);
    if (Lastbadness > bad) return Report::Tight;
  }
  return Report::None;
}

// The first line of a report, from its head up to the badness or amount.
void Reporthead(Report k, Scaled v, bool horizontal) {
  Println();
  switch (k) {
    case Report::Stretched:
      Printnl(Lastbadness > 100 ? 841 : 842);  // Underfull / Loose
      Print(horizontal ? 843 : 853);           // \hbox (badness / \vbox (badness
      Printint(Lastbadness);
      break;
    case Report::Overfull:
      Printnl(horizontal ? 849 : 854);  // Overfull \hbox ( / Overfull \vbox (
      Printscaled(v);
      Print(horizontal ? 850 : 855);    // pt too wide / pt too high
      break;
    case Report::Tight:
      Printnl(horizontal ? 851 : 856);  // Tight \hbox (badness / Tight \vbox (badness
      Printint(Lastbadness);
      break;
    case Report::None:
      break;
  }
}

// The box itself, shown as a diagnostic.
void Reportbox(int32_t r) {
  Begindiagnos();
  Showbox(r);
  Enddiagnosti(true);
}

}  // namespace

void Scanspec(int32_t c, bool withcontext) {
  int32_t s = 0;
  if (withcontext) s = Saved(0);  // the context the caller left on top
  int32_t specode;
  if (Scankeyword(839)) {  // to
    specode = Specexactly;
    Scandimen(false, false, false);
  } else if (Scankeyword(840)) {  // spread
    specode = Specadditional;
    Scandimen(false, false, false);
  } else {
    specode = Specadditional;
    Curval = 0;
  }
  if (withcontext) {
    Saved(0) = s;
    ++Saveptr;
  }
  Saved(0) = specode;
  Saved(1) = Curval;
  Saveptr += 2;
  Newsavelevel(c);
  Scanleftbrac();
}

int32_t Hpack(int32_t p, Scaled w, int32_t m) {
  Lastbadness = 0;
  const int32_t r = Getnode(Boxnodesize);
  Nodetype(r) = Hboxnode;
  Subtype(r) = 0;
  Shiftamount(r) = 0;
  int32_t q = r + 5;  // the word whose link half is Listptr(r): q trails the walk
  Link(q) = static_cast<Halfword>(p);
  Scaled h = 0, d = 0, x = 0;
  Cleartotals();
  while (p != Nullpointer) {
    while (p >= Himemmin) {  // a run of characters (or a ligature's character)
      const int32_t f = Font(p);
      const Memoryword i = Charinfo(f, Character(p));
      x = Wrappingsum(x, Charwidth(f, i));
      const Scaled ch = Charheight(f, i);
      if (ch > h) h = ch;
      const Scaled cd = Chardepth(f, i);
      if (cd > d) d = cd;
      p = Link(p);
    }
    if (p == Nullpointer) break;
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
      case Rulenode:
      case Unsetnode: {
        x = Wrappingsum(x, Width(p));
        const Scaled s = Nodetype(p) >= Rulenode ? 0 : Shiftamount(p);
        if (Wrappingdiff(Height(p), s) > h) h = Wrappingdiff(Height(p), s);
        if (Wrappingsum(Depth(p), s) > d) d = Wrappingsum(Depth(p), s);
        break;
      }
      case Insertnode:
      case Marknode:
      case Adjustnode:
        if (Adjusttail != Nullpointer) {  // move the material out of the box
          while (Link(q) != p) q = Link(q);
          if (Nodetype(p) == Adjustnode) {
            Link(Adjusttail) = static_cast<Halfword>(Adjustlist(p));
            while (Link(Adjusttail) != Nullpointer) Adjusttail = Link(Adjusttail);
            p = Link(p);
            Freenode(Link(q), Smallnodesize);
          } else {
            Link(Adjusttail) = static_cast<Halfword>(p);
            Adjusttail = p;
            p = Link(p);
          }
          Link(q) = static_cast<Halfword>(p);
          continue;  // p is already the successor
        }
        break;
      case Ligaturenode:  // measured as its character, in its place
        Mem[Scratchword] = Mem[Ligchar(p)];
        Link(Scratchword) = Link(p);
        p = Scratchword;
        continue;
      case Gluenode: {
        int32_t g = Gluespecptr(p);
        x = Wrappingsum(x, Width(g));
        Addglue(g);
        if (Subtype(p) >= Alignedleaders) {
          g = Leaderbox(p);
          if (Height(g) > h) h = Height(g);
          if (Depth(g) > d) d = Depth(g);
        }
        break;
      }
      case Kernnode:
      case Mathnode:
        x = Wrappingsum(x, Width(p));
        break;
      default:
        break;
    }
    p = Link(p);
  }
  if (Adjusttail != Nullpointer) Link(Adjusttail) = Nullpointer;
  Height(r) = h;
  Depth(r) = d;
  if (m == Specadditional) w = Wrappingsum(w, x);
  Width(r) = w;
  Scaled v = 0;
  const Report k = Setglue(r, Wrappingdiff(w, x), Parhorizbadness(), Parhorizfuzz(), v);
  if (k == Report::None) return r;
  if (k == Report::Overfull && Paroverfullmarkwidth() > 0 && v > Parhorizfuzz()) {
    while (Link(q) != Nullpointer) q = Link(q);
    const int32_t mark = Newrule();
    Width(mark) = Paroverfullmarkwidth();
    Link(q) = static_cast<Halfword>(mark);
  }
  Reporthead(k, v, true);
  if (Outputactive) {
    Print(844);  // ) made while the output routine was active
  } else {
    if (Packbeginlin != 0) {
      Print(Packbeginlin > 0 ? 845 : 846);  // ) in paragraph / alignment at lines
      Printint(std::abs(Packbeginlin));
      Print(847);  // --
    } else {
      Print(848);  // ) at line
    }
    Printint(Line);
  }
  Println();
  Fontinshortd = Nullfont;
  Shortdisplay(Listptr(r));
  Println();
  Reportbox(r);
  return r;
}

int32_t Vpackage(int32_t p, Scaled h, int32_t m, Scaled l) {
  Lastbadness = 0;
  const int32_t r = Getnode(Boxnodesize);
  Nodetype(r) = Vboxnode;
  Subtype(r) = 0;
  Shiftamount(r) = 0;
  Listptr(r) = static_cast<Halfword>(p);
  Scaled w = 0, d = 0, x = 0;
  Cleartotals();
  for (; p != Nullpointer; p = Link(p)) {
    if (p >= Himemmin) Confusion(852);  // vpackage
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
      case Rulenode:
      case Unsetnode: {
        x = Wrappingsum(x, Wrappingsum(d, Height(p)));
        d = Depth(p);
        const Scaled s = Nodetype(p) >= Rulenode ? 0 : Shiftamount(p);
        if (Wrappingsum(Width(p), s) > w) w = Wrappingsum(Width(p), s);
        break;
      }
      case Gluenode: {
        x = Wrappingsum(x, d);
        d = 0;
        int32_t g = Gluespecptr(p);
        x = Wrappingsum(x, Width(g));
        Addglue(g);
        if (Subtype(p) >= Alignedleaders) {
          g = Leaderbox(p);
          if (Width(g) > w) w = Width(g);
        }
        break;
      }
      case Kernnode:
        x = Wrappingsum(x, Wrappingsum(d, Width(p)));
        d = 0;
        break;
      default:
        break;
    }
  }
  Width(r) = w;
  if (d > l) {  // the depth beyond the limit goes into the height
    x = Wrappingsum(x, Wrappingdiff(d, l));
    Depth(r) = l;
  } else {
    Depth(r) = d;
  }
  if (m == Specadditional) h = Wrappingsum(h, x);
  Height(r) = h;
  Scaled v = 0;
  const Report k = Setglue(r, Wrappingdiff(h, x), Parvertbadness(), Parvertfuzz(), v);
  if (k == Report::None) return r;
  Reporthead(k, v, false);
  if (Outputactive) {
    Print(844);  // ) made while the output routine was active
  } else {
    if (Packbeginlin != 0) {
      Print(846);  // ) in alignment at lines
      Printint(std::abs(Packbeginlin));
      Print(847);  // --
    } else {
      Print(848);  // ) at line
    }
    Printint(Line);
    Println();
  }
  Reportbox(r);
  return r;
}

void Appendtovlis(int32_t b) {
  if (Prevdepth() > Ignoredepth) {
    const Scaled d = Wrappingdiff(Wrappingdiff(Width(Parbaselineglue()), Prevdepth()), Height(b));
    int32_t p;
    if (d < Parlinegaplimit()) {
      p = Newparamglue(loc::Parlinegapglue - Glueparbase);
    } else {
      p = Newskipparam(loc::Parbaselineglue - Glueparbase);
      Width(Tempptr) = d;
    }
    Link(Tail()) = static_cast<Halfword>(p);
    Tail() = p;
  }
  Link(Tail()) = static_cast<Halfword>(b);
  Tail() = b;
  Prevdepth() = Depth(b);
}

}  // namespace vok

// The page builder. Material of the outermost vertical list (the
// contribution list at Contributionhead) moves one node at a time to the
// current page at Pagelisthead. The page keeps its goal, natural height,
// stretch by order, shrink and depth in Pagesofar; every legal break is
// weighed by the page's badness plus its penalty, and the cheapest break
// so far (the later of two equal ones) is remembered. A forced break, or
// one that makes the page overfull, fires the page: Fireup packs it up to
// the best break into box 255, moves the insertions into their boxes,
// updates the marks, puts the rest back on the contributions, and starts
// the output routine or ships the box out at once.
//
// Insertion classes present on the page each have a record on a ring at
// Pageinserthead, kept in ascending class order; the head's class 255
// ends every search. An insertion that does not fit is split by
// Vertbreak; once a class is split, its later insertions wait for the
// next page.
#include "builders/pagebuilder.h"

#include "builders/linebreak.h"
#include "builders/vsplit.h"
#include "executive/handlers.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanning.h"
#include "output/packaging.h"
#include "output/shipout.h"

namespace vok {

int32_t Pagetail = 0;
int32_t Pagecontents = 0;
int32_t Pagemaxdepth = 0;
int32_t Pagesofar[8] = {};
int32_t Lastglue = 65535;
int32_t Lastpenalty = 0;
int32_t Lastkern = 0;
int32_t Insertpenalt = 0;
int32_t Bestpagebrea = 0;
int32_t Leastpagecos = 0;
int32_t Bestsize = 0;
bool Outputactive = false;
int32_t Deadcycles = 0;
int32_t Curmark[5] = {};

namespace {

constexpr int32_t Deplorable = 100000;     // a page too bad but not overfull
constexpr int32_t Infbad = 10000;

inline Halfword& Box(int32_t n) { return Equiv(Boxregbase + n); }


// The contribution list's tail, which is Curlist's only in the outer
// vertical mode.
inline int32_t& Contribtail() { return Nestptr == 0 ? Tail() : Nest[0].Tail; }

// Height h of class n's material as it counts against the page goal.
inline int32_t Scaledbycount(int32_t h, int32_t count) {
  if (count == 1000) return h;
  return static_cast<int32_t>(static_cast<int64_t>(Xovern(h, 1000)) * count);
}

// A new record for class n, linked in after r; the class's skip and the
// material already in box n take their room from the goal.
int32_t Newpageins(int32_t r, int32_t n) {
  const int32_t q = Getnode(Pageinsertnodesize);
  Link(q) = Link(r);
  Link(r) = static_cast<Halfword>(q);
  Subtype(q) = static_cast<Quarterword>(n);
  Nodetype(q) = Pageinserting;
  Ensurevbox(n);
  const int32_t b = Box(n);
  Height(q) = b == Nullpointer ? 0 : Wrappingsum(Height(b), Depth(b));
  Bestinsert(q) = Nullpointer;
  const int32_t s = Equiv(Skipregbase + n);
  const int32_t h = Scaledbycount(Height(q), Intval(Eqtb[Countregbase + n]));
  Pagesofar[0] = Wrappingdiff(Pagesofar[0], Wrappingsum(h, Width(s)));
  Pagesofar[2 + Stretchorder(s)] = Wrappingsum(Pagesofar[2 + Stretchorder(s)], Stretch(s));
  Pagesofar[6] = Wrappingsum(Pagesofar[6], Shrink(s));
  if (Shrinkorder(s) != Orderfinite && Shrink(s) != 0) {
    Printnl(262);
    Print(995);     // Insertion glue with infinite shrink in
    Printesc(393);  // skip
    Printint(n);
    Help(996, 997, 919);
    Error();
  }
  return q;
}

// Insertion p arrives on the page: it goes on whole, is split, or waits.
void Pageinsertion(int32_t p) {
  if (Pagecontents == Pageempty) Freezepagesp(Pageinsertsonly);
  const int32_t n = Subtype(p);
  int32_t r = Pageinserthead;
  while (n >= Subtype(Link(r))) r = Link(r);
  if (Subtype(r) != n) r = Newpageins(r, n);
  if (Nodetype(r) == Pagesplitup) {
    Insertpenalt = Wrappingsum(Insertpenalt, Insertcost(p));
    return;
  }
  Lastinsert(r) = static_cast<Halfword>(p);
  const int32_t count = Intval(Eqtb[Countregbase + n]);
  const int32_t dimen = Intval(Eqtb[Dimenregbase + n]);
  const int32_t delta = Wrappingsum(Wrappingdiff(Wrappingdiff(Pagesofar[0], Pagesofar[1]), Pagesofar[7]), Pagesofar[6]);
  const int32_t h = Scaledbycount(Height(p), count);
  if ((h <= 0 || h <= delta) && Wrappingsum(Height(p), Height(r)) <= dimen) {
    Pagesofar[0] = Wrappingdiff(Pagesofar[0], h);
    Height(r) = Wrappingsum(Height(r), Height(p));
    return;
  }
  // Split: as much as fits within the goal and the class's limit.
  int32_t w;
  if (count <= 0) {
    w = Maxdimen;
  } else {
    w = Wrappingdiff(Wrappingdiff(Pagesofar[0], Pagesofar[1]), Pagesofar[7]);
    if (count != 1000) w = static_cast<int32_t>(static_cast<int64_t>(Xovern(w, count)) * 1000);
  }
  if (w > Wrappingdiff(dimen, Height(r))) w = Wrappingdiff(dimen, Height(r));
  const int32_t q = Vertbreak(Insertlist(p), w, Depth(p));
  Height(r) = Wrappingsum(Height(r), Bestheightpl);
  if (Partracepages() > 0) {
    Begindiagnos();
    Printnl(998);  // % split class
    Printint(n);
    Print(999);    // " to "
    Printscaled(w);
    Printchar(',');
    Printscaled(Bestheightpl);
    Print(928);    // " p="
    if (q == Nullpointer)
      Printint(Forcebreakpenalty);
    else if (Nodetype(q) == Penaltynode)
      Printint(Penaltyvalue(q));
    else
      Printchar('0');
    Enddiagnosti(false);
  }
  Pagesofar[0] = Wrappingdiff(Pagesofar[0], Scaledbycount(Bestheightpl, count));
  Nodetype(r) = Pagesplitup;
  Splitbreak(r) = static_cast<Halfword>(q);
  Splitinsert(r) = static_cast<Halfword>(p);
  if (q == Nullpointer)
    Insertpenalt = Wrappingsum(Insertpenalt, Forcebreakpenalty);
  else if (Nodetype(q) == Penaltynode)
    Insertpenalt = Wrappingsum(Insertpenalt, Penaltyvalue(q));
}

// The cost of breaking the page at p with penalty pi (< Nobreakpenalty),
// traced; p becomes the best break when it is at least as cheap.
int32_t Weighbreak(int32_t p, int32_t pi) {
  int32_t b;
  if (Pagesofar[1] < Pagesofar[0]) {
    if (Pagesofar[3] != 0 || Pagesofar[4] != 0 || Pagesofar[5] != 0)
      b = 0;
    else
      b = Badness(Wrappingdiff(Pagesofar[0], Pagesofar[1]), Pagesofar[2]);
  } else if (Wrappingdiff(Pagesofar[1], Pagesofar[0]) > Pagesofar[6]) {
    b = Awfulcost;
  } else {
    b = Badness(Wrappingdiff(Pagesofar[1], Pagesofar[0]), Pagesofar[6]);
  }
  int32_t c;
  if (b < Awfulcost) {
    if (pi <= Forcebreakpenalty)
      c = pi;
    else if (b < Infbad)
      c = Wrappingsum(b + pi, Insertpenalt);
    else
      c = Deplorable;
  } else {
    c = b;
  }
  if (Insertpenalt >= 10000) c = Awfulcost;
  if (Partracepages() > 0) {
    Begindiagnos();
    Printnl(37);  // %
    Print(924);   // " t="
    Printtotals();
    Print(993);   // " g="
    Printscaled(Pagesofar[0]);
    Print(927);   // " b="
    if (b == Awfulcost) Printchar('*'); else Printint(b);
    Print(928);   // " p="
    Printint(pi);
    Print(994);   // " c="
    if (c == Awfulcost) Printchar('*'); else Printint(c);
    if (c <= Leastpagecos) Printchar('#');
    Enddiagnosti(false);
  }
  if (c <= Leastpagecos) {
    Bestpagebrea = p;
    Bestsize = Pagesofar[0];
    Leastpagecos = c;
    for (int32_t r = Link(Pageinserthead); r != Pageinserthead; r = Link(r))
      Bestinsert(r) = Lastinsert(r);
  }
  return c;
}

// Glue or kern p passes onto the page: its width, stretch and shrink
// join the totals; infinite shrink is made finite.
void Addmeasures(int32_t p) {
  int32_t w;
  if (Nodetype(p) == Kernnode) {
    w = Width(p);
  } else {
    int32_t q = Gluespecptr(p);
    Pagesofar[2 + Stretchorder(q)] = Wrappingsum(Pagesofar[2 + Stretchorder(q)], Stretch(q));
    Pagesofar[6] = Wrappingsum(Pagesofar[6], Shrink(q));
    if (Shrinkorder(q) != Orderfinite && Shrink(q) != 0) {
      Printnl(262);
      Print(991);  // The current page has glue that can shrink without limit
      Help(992, 960, 961, 919);
      Error();
      const int32_t r = Newspec(q);
      Shrinkorder(r) = Orderfinite;
      Deletegluere(q);
      Gluespecptr(p) = static_cast<Halfword>(r);
      q = r;
    }
    w = Width(q);
  }
  Pagesofar[1] = Wrappingsum(Pagesofar[1], Wrappingsum(Pagesofar[7], w));
  Pagesofar[7] = 0;
}

// The held-back material at Pagelisthead goes in front of the
// contributions; the page list becomes empty.
void Pagebacktocontrib() {
  if (Link(Pagelisthead) == Nullpointer) return;
  if (Link(Contributionhead) == Nullpointer) Contribtail() = Pagetail;
  Link(Pagetail) = Link(Contributionhead);
  Link(Contributionhead) = Link(Pagelisthead);
  Link(Pagelisthead) = Nullpointer;
  Pagetail = Pagelisthead;
}

// Insertion p of class record r, met on the page before the best break
// while the page is fired: its material goes into the class's box, or it
// waits for the next page. True when it waits.
bool Fireinsertion(int32_t p, int32_t r) {
  if (Bestinsert(r) == Nullpointer) return true;
  bool wait = false;
  int32_t s = Lastinsert(r);
  Link(s) = Insertlist(p);
  if (Bestinsert(r) == p) {  // the last of the class that goes with this page
    if (Nodetype(r) == Pagesplitup && Splitinsert(r) == p && Splitbreak(r) != Nullpointer) {
      while (Link(s) != Splitbreak(r)) s = Link(s);
      Link(s) = Nullpointer;
      Parsplittopglue() = Splittopglue(p);
      Insertlist(p) = static_cast<Halfword>(Prunepagetop(Splitbreak(r)));
      if (Insertlist(p) != Nullpointer) {
        const int32_t t = Vpackage(Insertlist(p), 0, Specadditional, Maxdimen);
        Height(p) = Wrappingsum(Height(t), Depth(t));
        Freenode(t, Boxnodesize);
        wait = true;
      }
    }
    Bestinsert(r) = Nullpointer;
    const int32_t n = Subtype(r);
    const int32_t t = Listptr(Box(n));
    Freenode(Box(n), Boxnodesize);
    Box(n) = static_cast<Halfword>(Vpackage(t, 0, Specadditional, Maxdimen));
  } else {
    while (Link(s) != Nullpointer) s = Link(s);
    Lastinsert(r) = static_cast<Halfword>(s);
  }
  return wait;
}

}  // namespace

void Freezepagesp(int32_t s) {
  Pagecontents = s;
  Pagesofar[0] = Parpageheight();
  Pagemaxdepth = Parpagemaxdepth();
  for (int32_t k = 1; k <= 7; ++k) Pagesofar[k] = 0;
  Leastpagecos = Awfulcost;
  if (Partracepages() > 0) {
    Begindiagnos();
    Printnl(984);  // %% goal height=
    Printscaled(Pagesofar[0]);
    Print(985);    // , max depth=
    Printscaled(Pagemaxdepth);
    Enddiagnosti(false);
  }
}

void Printtotals() {
  Printscaled(Pagesofar[1]);
  if (Pagesofar[2] != 0) {
    Print(310);  // " plus "
    Printscaled(Pagesofar[2]);
    Print(336);  // ""
  }
  if (Pagesofar[3] != 0) {
    Print(310);
    Printscaled(Pagesofar[3]);
    Print(309);  // fil
  }
  if (Pagesofar[4] != 0) {
    Print(310);
    Printscaled(Pagesofar[4]);
    Print(975);  // fill
  }
  if (Pagesofar[5] != 0) {
    Print(310);
    Printscaled(Pagesofar[5]);
    Print(976);  // filll
  }
  if (Pagesofar[6] != 0) {
    Print(311);  // " minus "
    Printscaled(Pagesofar[6]);
  }
}

void Boxerror(int32_t n) {
  Error();
  Begindiagnos();
  Printnl(833);  // This box was deleted:
  Showbox(Box(n));
  Enddiagnosti(true);
  Flushnodelis(Box(n));
  Box(n) = Nullpointer;
}

void Ensurevbox(int32_t n) {
  const int32_t p = Box(n);
  if (p != Nullpointer && Nodetype(p) == Hboxnode) {
    Printnl(262);
    Print(986);  // An insertion class has an \hbox in its box register
    Help(987, 988, 989);
    Boxerror(n);
  }
}

void Buildpage() {
  if (Link(Contributionhead) == Nullpointer || Outputactive) return;
  do {
    const int32_t p = Link(Contributionhead);
    // The last item moved to the page, for \lastpenalty and its kin.
    if (Lastglue != Halfwordmax) Deletegluere(Lastglue);
    Lastpenalty = 0;
    Lastkern = 0;
    if (Nodetype(p) == Gluenode) {
      Lastglue = Gluespecptr(p);
      ++Specrefcount(Lastglue);
    } else {
      Lastglue = Halfwordmax;
      if (Nodetype(p) == Penaltynode)
        Lastpenalty = Penaltyvalue(p);
      else if (Nodetype(p) == Kernnode)
        Lastkern = Width(p);
    }

    bool discard = false;    // thrown away: glue, kern or penalty on a page without a box
    bool candidate = false;  // a legal break with penalty pi
    bool measure = false;    // glue or kern whose size joins the totals
    int32_t pi = 0;
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
      case Rulenode:
        if (Pagecontents < Pageboxthere) {
          // The page starts: the top glue goes in front of the first box.
          if (Pagecontents == Pageempty)
            Freezepagesp(Pageboxthere);
          else
            Pagecontents = Pageboxthere;
          const int32_t q = Newskipparam(9);  // the page-top glue
          if (Width(Tempptr) > Height(p))
            Width(Tempptr) = Wrappingdiff(Width(Tempptr), Height(p));
          else
            Width(Tempptr) = 0;
          Link(q) = static_cast<Halfword>(p);
          Link(Contributionhead) = static_cast<Halfword>(q);
          continue;  // the glue is looked at first
        }
        Pagesofar[1] = Wrappingsum(Pagesofar[1], Wrappingsum(Pagesofar[7], Height(p)));
        Pagesofar[7] = Depth(p);
        break;
      case Whatsitnode:
      case Marknode:
        break;
      case Insertnode:
        Pageinsertion(p);
        break;
      case Gluenode:
        if (Pagecontents < Pageboxthere)
          discard = true;
        else if (Nodetype(Pagetail) < Mathnode)
          candidate = true;
        else
          measure = true;
        break;
      case Kernnode:
        if (Pagecontents < Pageboxthere) {
          discard = true;
        } else if (Link(p) == Nullpointer) {
          return;  // wait: the next node decides whether this kern is a break
        } else if (Nodetype(Link(p)) == Gluenode) {
          candidate = true;
        } else {
          measure = true;
        }
        break;
      case Penaltynode:
        if (Pagecontents < Pageboxthere) {
          discard = true;
        } else {
          pi = Penaltyvalue(p);
          candidate = true;
        }
        break;
      default:
        Confusion(990);  // page builder
    }

    if (discard) {
      Link(Contributionhead) = Link(p);
      Link(p) = Nullpointer;
      Flushnodelis(p);
      continue;
    }
    if (candidate && pi < Nobreakpenalty) {
      const int32_t c = Weighbreak(p, pi);
      if (c == Awfulcost || pi <= Forcebreakpenalty) {
        Fireup(p);
        if (Outputactive) return;
        continue;  // with what the fire left on the contributions
      }
    }
    if (candidate || measure) {
      if (Nodetype(p) == Gluenode || Nodetype(p) == Kernnode) Addmeasures(p);
    }
    // p moves to the page; the depth beyond the limit counts as height.
    if (Pagesofar[7] > Pagemaxdepth) {
      Pagesofar[1] = Wrappingsum(Pagesofar[1], Wrappingdiff(Pagesofar[7], Pagemaxdepth));
      Pagesofar[7] = Pagemaxdepth;
    }
    Link(Pagetail) = static_cast<Halfword>(p);
    Pagetail = p;
    Link(Contributionhead) = Link(p);
    Link(p) = Nullpointer;
  } while (Link(Contributionhead) != Nullpointer);
  Contribtail() = Contributionhead;
}

void Fireup(int32_t c) {
  // \outputpenalty: the penalty of the break, which is then no longer one.
  if (Bestpagebrea != Nullpointer && Nodetype(Bestpagebrea) == Penaltynode) {
    Geqworddefin(loc::Parpagebreakpenalty, Penaltyvalue(Bestpagebrea));
    Penaltyvalue(Bestpagebrea) = Nobreakpenalty;
  } else {
    Geqworddefin(loc::Parpagebreakpenalty, Nobreakpenalty);
  }
  if (Curmark[2] != Nullpointer) {  // the last page's bottom mark becomes the top mark
    if (Curmark[0] != Nullpointer) Deletetokenr(Curmark[0]);
    Curmark[0] = Curmark[2];
    ++Tokenrefcount(Curmark[0]);
    if (Curmark[1] != Nullpointer) Deletetokenr(Curmark[1]);
    Curmark[1] = Nullpointer;
  }
  if (c == Bestpagebrea) Bestpagebrea = Nullpointer;  // c is not on the page yet
  if (Box(255) != Nullpointer) {
    Printnl(262);
    Print(336);
    Printesc(407);  // box
    Print(1000);    // 255 is not empty
    Help(1001, 989);
    Boxerror(255);
  }
  Insertpenalt = 0;
  const Halfword savesplittop = Parsplittopglue();
  const bool keep = Parkeepinsertions() > 0;

  // Each class that has material for this page appends to its box's list.
  if (!keep) {
    for (int32_t r = Link(Pageinserthead); r != Pageinserthead; r = Link(r)) {
      if (Bestinsert(r) == Nullpointer) continue;
      const int32_t n = Subtype(r);
      Ensurevbox(n);
      if (Box(n) == Nullpointer) Box(n) = static_cast<Halfword>(Newnullbox());
      int32_t s = Box(n) + 5;  // the list-pointer word serves as the list's head
      while (Link(s) != Nullpointer) s = Link(s);
      Lastinsert(r) = static_cast<Halfword>(s);
    }
  }

  // The page up to the best break: marks are noted, insertions leave.
  int32_t holdtail = Holdlisthead;
  Link(Holdlisthead) = Nullpointer;
  int32_t prevp = Pagelisthead;
  int32_t p = Link(prevp);
  while (p != Bestpagebrea) {
    if (Nodetype(p) == Insertnode) {
      if (!keep) {
        int32_t r = Link(Pageinserthead);
        while (Subtype(r) != Subtype(p)) r = Link(r);
        const bool wait = Fireinsertion(p, r);
        Link(prevp) = Link(p);
        Link(p) = Nullpointer;
        if (wait) {
          Link(holdtail) = static_cast<Halfword>(p);
          holdtail = p;
          ++Insertpenalt;
        } else {
          Deletegluere(Splittopglue(p));
          Freenode(p, Insertnodesize);
        }
        p = prevp;
      }
    } else if (Nodetype(p) == Marknode) {
      if (Curmark[1] == Nullpointer) {
        Curmark[1] = Marklist(p);
        ++Tokenrefcount(Curmark[1]);
      }
      if (Curmark[2] != Nullpointer) Deletetokenr(Curmark[2]);
      Curmark[2] = Marklist(p);
      ++Tokenrefcount(Curmark[2]);
    }
    prevp = p;
    p = Link(prevp);
  }
  Parsplittopglue() = savesplittop;

  // What follows the best break goes back to the contributions.
  if (Bestpagebrea != Nullpointer) {
    if (Link(Contributionhead) == Nullpointer) Contribtail() = Pagetail;
    Link(Pagetail) = Link(Contributionhead);
    Link(Contributionhead) = static_cast<Halfword>(Bestpagebrea);
    Link(prevp) = Nullpointer;
  }

  // The page box, without reports of its badness.
  const int32_t savevbadness = Parvertbadness();
  const int32_t savevfuzz = Parvertfuzz();
  Parvertbadness() = Infbad;
  Parvertfuzz() = Maxdimen;
  Box(255) = static_cast<Halfword>(Vpackage(Link(Pagelisthead), Bestsize, Specexactly, Pagemaxdepth));
  Parvertbadness() = savevbadness;
  Parvertfuzz() = savevfuzz;

  // A new page, holding the insertions that wait.
  if (Lastglue != Halfwordmax) Deletegluere(Lastglue);
  Pagecontents = Pageempty;
  Pagetail = Pagelisthead;
  Link(Pagelisthead) = Nullpointer;
  Lastglue = Halfwordmax;
  Lastpenalty = 0;
  Lastkern = 0;
  Pagesofar[7] = 0;
  Pagemaxdepth = 0;
  if (holdtail != Holdlisthead) {
    Link(Pagelisthead) = Link(Holdlisthead);
    Pagetail = holdtail;
  }
  for (int32_t r = Link(Pageinserthead); r != Pageinserthead;) {
    const int32_t q = Link(r);
    Freenode(r, Pageinsertnodesize);
    r = q;
  }
  Link(Pageinserthead) = Pageinserthead;

  if (Curmark[0] != Nullpointer && Curmark[1] == Nullpointer) {
    Curmark[1] = Curmark[0];
    ++Tokenrefcount(Curmark[0]);
  }

  if (Paroutputroutine() != Nullpointer) {
    if (Deadcycles < Parmaxdeadcycles()) {
      Outputactive = true;
      ++Deadcycles;
      Pushnest();
      Mode() = Modeinnervertical;
      Prevdepth() = Ignoredepth;
      Modeline() = -Line;
      Begintokenli(Paroutputroutine(), Tokoutputroutine);
      Newsavelevel(Groupoutput);
      Normalparagr();
      Scanleftbrac();
      return;
    }
    Printnl(262);
    Print(1002);  // The output routine ran
    Printint(Deadcycles);
    Print(1003);  // times in a row without shipping out a page
    Help(1004, 1005, 1006);
    Error();
  }

  // No output routine (or too many dead cycles): ship the page out.
  Pagebacktocontrib();
  Shipout(Box(255));
  Box(255) = Nullpointer;
}

}  // namespace vok

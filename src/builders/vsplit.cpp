// Vertical breaks and splits. Vertbreak walks a vertical list keeping the
// height, stretch by order and shrink above each legal break, and returns
// the cheapest break for a target height (the later of two equal ones);
// the page builder splits insertions with it and Vsplit splits a box
// register's list. Prunepagetop removes the discardable items at the top
// of a remainder and puts the split-top glue before its first box.
#include "builders/vsplit.h"

#include "builders/linebreak.h"
#include "builders/pagebuilder.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "output/packaging.h"

namespace vok {

int32_t Bestheightpl = 0;

namespace {

constexpr int32_t Deplorable = 100000;     // too bad but not overfull
constexpr int32_t Infbad = 10000;

inline Halfword& Box(int32_t n) { return Equiv(Boxregbase + n); }


}  // namespace

int32_t Prunepagetop(int32_t p) {
  int32_t prevp = Templisthead;
  Link(Templisthead) = static_cast<Halfword>(p);
  while (p != Nullpointer) {
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
      case Rulenode: {
        const int32_t q = Newskipparam(10);  // the split-top glue
        Link(prevp) = static_cast<Halfword>(q);
        Link(q) = static_cast<Halfword>(p);
        if (Width(Tempptr) > Height(p))
          Width(Tempptr) = Wrappingdiff(Width(Tempptr), Height(p));
        else
          Width(Tempptr) = 0;
        p = Nullpointer;
        break;
      }
      case Whatsitnode:
      case Marknode:
      case Insertnode:
        prevp = p;
        p = Link(prevp);
        break;
      case Gluenode:
      case Kernnode:
      case Penaltynode: {
        const int32_t q = p;
        p = Link(q);
        Link(q) = Nullpointer;
        Link(prevp) = static_cast<Halfword>(p);
        Flushnodelis(q);
        break;
      }
      default:
        Confusion(956);  // prune page top
    }
  }
  return Link(Templisthead);
}

// The totals above the current node live in the line breaker's
// Activewidth, free while no paragraph is broken: [1] height, [2] finite
// stretch, [3]..[5] stretch of the infinite orders, [6] shrink.
int32_t Vertbreak(int32_t p, int32_t h, int32_t d) {
  int32_t prevp = p;  // so that glue at the start is no break
  int32_t leastcost = Awfulcost;
  int32_t bestplace = Nullpointer;
  int32_t prevdp = 0;
  for (int32_t k = 1; k <= 6; ++k) Activewidth[k] = 0;
  for (;;) {
    int32_t pi = 0;
    bool candidate = false;
    bool measure = false;
    if (p == Nullpointer) {
      pi = Forcebreakpenalty;
      candidate = true;
    } else {
      switch (Nodetype(p)) {
        case Hboxnode:
        case Vboxnode:
        case Rulenode:
          Activewidth[1] = Wrappingsum(Activewidth[1], Wrappingsum(prevdp, Height(p)));
          prevdp = Depth(p);
          break;
        case Whatsitnode:
        case Marknode:
        case Insertnode:
          break;
        case Gluenode:
          if (Nodetype(prevp) < Mathnode)
            candidate = true;
          else
            measure = true;
          break;
        case Kernnode:
          if (Link(p) != Nullpointer && Nodetype(Link(p)) == Gluenode)
            candidate = true;
          else
            measure = true;
          break;
        case Penaltynode:
          pi = Penaltyvalue(p);
          candidate = true;
          break;
        default:
          Confusion(957);  // vertical break
      }
    }
    if (candidate && pi < Nobreakpenalty) {
      int32_t b;
      if (Activewidth[1] < h) {
        if (Activewidth[3] != 0 || Activewidth[4] != 0 || Activewidth[5] != 0)
          b = 0;
        else
          b = Badness(Wrappingdiff(h, Activewidth[1]), Activewidth[2]);
      } else if (Wrappingdiff(Activewidth[1], h) > Activewidth[6]) {
        b = Awfulcost;
      } else {
        b = Badness(Wrappingdiff(Activewidth[1], h), Activewidth[6]);
      }
      if (b < Awfulcost) {
        if (pi <= Forcebreakpenalty)
          b = pi;
        else if (b < Infbad)
          b = b + pi;
        else
          b = Deplorable;
      }
      if (b <= leastcost) {
        bestplace = p;
        leastcost = b;
        Bestheightpl = Wrappingsum(Activewidth[1], prevdp);
      }
      if (b == Awfulcost || pi <= Forcebreakpenalty) return bestplace;
    }
    if ((candidate || measure) && (Nodetype(p) == Gluenode || Nodetype(p) == Kernnode)) {
      int32_t w;
      if (Nodetype(p) == Kernnode) {
        w = Width(p);
      } else {
        int32_t q = Gluespecptr(p);
        Activewidth[2 + Stretchorder(q)] = Wrappingsum(Activewidth[2 + Stretchorder(q)], Stretch(q));
        Activewidth[6] = Wrappingsum(Activewidth[6], Shrink(q));
        if (Shrinkorder(q) != Orderfinite && Shrink(q) != 0) {
          Printnl(262);
          Print(958);  // A list being broken or split has glue that can shrink without limit
          Help(959, 960, 961, 919);
          Error();
          const int32_t r = Newspec(q);
          Shrinkorder(r) = Orderfinite;
          Deletegluere(q);
          Gluespecptr(p) = static_cast<Halfword>(r);
          q = r;
        }
        w = Width(q);
      }
      Activewidth[1] = Wrappingsum(Activewidth[1], Wrappingsum(prevdp, w));
      prevdp = 0;
    }
    if (prevdp > d) {
      Activewidth[1] = Wrappingsum(Activewidth[1], Wrappingdiff(prevdp, d));
      prevdp = d;
    }
    prevp = p;
    p = Link(prevp);
  }
}

int32_t Vsplit(int32_t n, int32_t h) {
  const int32_t v = Box(n);
  if (Curmark[3] != Nullpointer) {
    Deletetokenr(Curmark[3]);
    Curmark[3] = Nullpointer;
    if (Curmark[4] != Nullpointer) Deletetokenr(Curmark[4]);
    Curmark[4] = Nullpointer;
  }
  if (v == Nullpointer) return Nullpointer;
  if (Nodetype(v) != Vboxnode) {
    Printnl(262);
    Print(336);
    Printesc(962);  // vsplit
    Print(963);     // " works only on a "
    Printesc(964);  // vbox
    Help(965, 966);
    Error();
    return Nullpointer;
  }
  const int32_t q = Vertbreak(Listptr(v), h, Parsplitdepthlimit());
  // The marks above the break become the split marks; the list is cut.
  int32_t p = Listptr(v);
  if (p == q) {
    Listptr(v) = Nullpointer;
  } else {
    for (;;) {
      if (Nodetype(p) == Marknode) {
        if (Curmark[3] == Nullpointer) {
          Curmark[3] = Marklist(p);
          Curmark[4] = Curmark[3];
          Tokenrefcount(Curmark[3]) += 2;
        } else {
          Deletetokenr(Curmark[4]);
          Curmark[4] = Marklist(p);
          ++Tokenrefcount(Curmark[4]);
        }
      }
      if (Link(p) == q) {
        Link(p) = Nullpointer;
        break;
      }
      p = Link(p);
    }
  }
  const int32_t rest = Prunepagetop(q);
  p = Listptr(v);
  Freenode(v, Boxnodesize);
  Box(n) = rest == Nullpointer
               ? static_cast<Halfword>(Nullpointer)
               : static_cast<Halfword>(Vpackage(rest, 0, Specadditional, Maxdimen));
  return Vpackage(p, h, Specexactly, Parsplitdepthlimit());
}

}  // namespace vok

// Boxes: every box the document makes passes through here. A box is taken
// or copied from a register, taken from the end of the current list, split
// off a vertical box, or built from a group; Boxend then delivers it to the
// place its context names: the current list with a shift, a box register
// (locally or globally), the ship-out, or the leader of the glue that
// follows.
//
// A box group keeps its context on the save stack below the group's level,
// with the size specification that Scanspec put above it, so that nested
// box groups keep their own contexts until Package takes them off.
#include "executive/boxes.h"

#include <cstdlib>

#include "builders/pagebuilder.h"
#include "builders/vsplit.h"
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
#include "output/shipout.h"

namespace vok {

int32_t Curbox = Nullpointer;

namespace {


// The last item of the current list becomes Curbox when it is a box that
// does not belong to a discretionary's replacement text; else Curbox is void.
void Takelastbox() {
  Curbox = Nullpointer;
  if (std::abs(Mode()) == Modemath) {
    Youcant();
    Help(1067);
    Error();
    return;
  }
  if (Mode() == Modevertical && Head() == Tail()) {  // what went to the page stays there
    Youcant();
    Help(1068, 1069);
    Error();
    return;
  }
  const int32_t t = Tail();
  if (t >= Himemmin || (Nodetype(t) != Hboxnode && Nodetype(t) != Vboxnode)) return;
  int32_t q = Head(), p;
  do {  // find the predecessor p of the tail
    p = q;
    if (q < Himemmin && Nodetype(q) == Discretionarynode) {
      for (int32_t m = Replacecount(q); m > 0; --m) p = Link(p);
      if (p == t) return;  // the box is the end of a replacement text
    }
    q = Link(p);
  } while (q != t);
  Curbox = t;
  Shiftamount(Curbox) = 0;
  Tail() = p;
  Link(p) = Nullpointer;
}

// Opens the group of a box-making command (\vtop, \vbox or \hbox) whose
// box Package delivers to context c when the group ends.
void Beginboxgroup(int32_t c) {
  int32_t k = Curchr - Makeboxverticaltop;  // 0 top-aligned, 1 vertical, 102 horizontal
  Saved(0) = c;  // Scanspec counts it
  if (k == Modehorizontal) {
    if (c < Boxflag && std::abs(Mode()) == Modevertical)
      Scanspec(Groupadjustedhbox, true);  // its adjustments follow it in the vertical list
    else
      Scanspec(Grouphbox, true);
  } else {
    if (k == Modevertical) {
      Scanspec(Groupvbox, true);
    } else {
      Scanspec(Grouptopvbox, true);
      k = Modevertical;
    }
    Normalparagr();
  }
  Pushnest();
  Mode() = -k;
  if (k == Modevertical) {
    Prevdepth() = Ignoredepth;
    if (Parvboxstarttoks() != Nullpointer) Begintokenli(Parvboxstarttoks(), Tokvboxstart);
  } else {
    Spacefactor() = 1000;
    if (Parhboxstarttoks() != Nullpointer) Begintokenli(Parhboxstarttoks(), Tokhboxstart);
  }
}

}  // namespace

void Scanbox(int32_t c) {
  do Getxtoken();
  while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
  if (Curcmd == Cmdmakebox) {
    Beginbox(c);
  } else if (c >= Leaderflag && (Curcmd == Cmdhlistrule || Curcmd == Cmdvlistrule)) {
    Curbox = Scanrulespec();
    Boxend(c);
  } else {
    Printnl(262);
    Print(1073);  // A box was expected here
    Help(1074, 1075, 1076);
    Backerror();
  }
}

void Beginbox(int32_t c) {
  switch (Curchr) {
    case Makeboxtake: {
      Scaneightbit();
      const int32_t r = Boxregbase + Curval;
      Curbox = Equiv(r);
      Equiv(r) = Nullpointer;  // outright: the group's end restores nothing
      break;
    }
    case Makeboxcopy:
      Scaneightbit();
      Curbox = Copynodelist(Equiv(Boxregbase + Curval));
      break;
    case Makeboxlast:
      Takelastbox();
      break;
    case Makeboxsplit: {
      Scaneightbit();
      const int32_t n = Curval;
      if (!Scankeyword(839)) {  // to
        Printnl(262);
        Print(1070);  // Missing `to' inserted
        Help(1071, 1072);
        Error();
      }
      Scandimen(false, false, false);
      Curbox = Vsplit(n, Curval);
      break;
    }
    default:
      Beginboxgroup(c);
      return;  // Package delivers the box
  }
  Boxend(c);
}

void Boxend(int32_t c) {
  if (c < Boxflag) {
    if (Curbox == Nullpointer) return;
    Shiftamount(Curbox) = c;
    if (std::abs(Mode()) == Modevertical) {
      Appendtovlis(Curbox);
      if (Adjusttail != Nullpointer) {
        if (Adjusttail != Adjustlisthead) {  // material moved out of the box follows it
          Link(Tail()) = Link(Adjustlisthead);
          Tail() = Adjusttail;
        }
        Adjusttail = Nullpointer;
      }
      if (Mode() > 0) Buildpage();
    } else if (std::abs(Mode()) == Modehorizontal) {
      Spacefactor() = 1000;
      Tailappend(Curbox);
    } else {
      const int32_t p = Newnoad();
      Fieldkind(Nucleus(p)) = Fieldsubbox;
      Fieldptr(Nucleus(p)) = static_cast<Halfword>(Curbox);
      Tailappend(p);
    }
  } else if (c < Globalboxflag) {
    Eqdefine(Boxregbase + (c - Boxflag), Cmdboxref, Curbox);
  } else if (c < Shipoutflag) {
    Geqdefine(Boxregbase + (c - Globalboxflag), Cmdboxref, Curbox);
  } else if (Curbox != Nullpointer) {
    if (c == Shipoutflag) {
      Shipout(Curbox);
      return;
    }
    do Getxtoken();
    while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
    const bool vertical = std::abs(Mode()) == Modevertical;
    if ((Curcmd == Cmdhglue && !vertical) || (Curcmd == Cmdvglue && vertical)) {
      Appendglue();
      Subtype(Tail()) = static_cast<Quarterword>(Alignedleaders + (c - Leaderflag));
      Leaderbox(Tail()) = static_cast<Halfword>(Curbox);
    } else {
      Printnl(262);
      Print(1063);  // Leaders must be followed by glue
      Help(1064, 1065, 1066);
      Backerror();
      Flushnodelis(Curbox);
    }
  }
}

void Package(int32_t c) {
  const Scaled d = Parvboxdepthlimit();  // the value inside the group counts
  Unsave();
  Saveptr -= 3;
  const int32_t context = Saved(0), spec = Saved(1), size = Saved(2);
  if (Mode() == Modeinnerhorizontal) {
    Curbox = Hpack(Link(Head()), size, spec);
  } else {
    Curbox = Vpackage(Link(Head()), size, spec, d);
    if (c == Packagevtop) {  // the baseline of the first item becomes the box's
      Scaled h = 0;
      const int32_t p = Listptr(Curbox);
      if (p != Nullpointer && Nodetype(p) <= Rulenode) h = Height(p);
      Depth(Curbox) = Wrappingsum(Wrappingdiff(Depth(Curbox), h), Height(Curbox));
      Height(Curbox) = h;
    }
  }
  Popnest();
  Boxend(context);
}

}  // namespace vok

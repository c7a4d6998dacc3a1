// The end of groups. A right brace finishes the innermost group according
// to its code: the values the group's opener left below the group's level
// on the save stack are taken off after Unsave, and the finished material
// (a box, an insertion, a noad field) goes where the opener asked.
#include "executive/endgroups.h"

#include <cstdint>

#include "builders/align.h"
#include "executive/boxes.h"
#include "executive/handlers.h"
#include "executive/mathcmds.h"
#include "executive/paragraphs.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/commands.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "math/noads.h"
#include "builders/pagebuilder.h"
#include "output/packaging.h"

namespace vok {

namespace {


// Insertion (class below 255) or adjustment (255) material becomes a node
// of the enclosing list; the parameters inside the group count.
void Endinsertion() {
  Endgraf();
  const int32_t q = Parsplittopglue();
  ++Specrefcount(q);
  const int32_t d = Parsplitdepthlimit();
  const int32_t f = Parinsertioncost();
  Unsave();
  --Saveptr;
  const int32_t n = Saved(0);
  const int32_t p = Vpackage(Link(Head()), 0, Specadditional, Maxdimen);
  Popnest();
  if (n < 255) {
    Tailappend(Getnode(Insertnodesize));
    Nodetype(Tail()) = Insertnode;
    Subtype(Tail()) = static_cast<Quarterword>(n);
    Height(Tail()) = Wrappingsum(Height(p), Depth(p));
    Insertlist(Tail()) = Listptr(p);
    Splittopglue(Tail()) = static_cast<Halfword>(q);  // the reference taken above
    Depth(Tail()) = d;
    Insertcost(Tail()) = f;
  } else {
    Tailappend(Getnode(Smallnodesize));
    Nodetype(Tail()) = Adjustnode;
    Subtype(Tail()) = 0;
    Adjustlist(Tail()) = Listptr(p);
    Deletegluere(q);
  }
  Freenode(p, Boxnodesize);  // its list now belongs to the new node
  if (Nestptr == 0) Buildpage();
}

// The output routine's group ends: its material and the held-over
// insertions go back in front of the contributions.
void Endoutput() {
  if (Loc() != Nullpointer ||
      (State() == Statetokenlist && Index() != Tokoutputroutine && Index() != Tokbackedup)) {
    Printnl(262);
    Print(1007);  // The braces of the output routine do not balance
    Help(1008, 1009);
    Error();
    do Gettoken();
    while (Loc() != Nullpointer);
  }
  Endtokenlist();
  Endgraf();
  Unsave();
  Outputactive = false;
  Insertpenalt = 0;
  if (Equiv(Boxregbase + 255) != Nullpointer) {
    Printnl(262);
    Print(1010);  // The output routine did not empty
    Printesc(407);  // box
    Printint(255);
    Help(1011, 1012, 1013);
    Boxerror(255);
  }
  if (Tail() != Head()) {  // the routine's material follows the held-over insertions
    Link(Pagetail) = Link(Head());
    Pagetail = Tail();
  }
  if (Link(Pagelisthead) != Nullpointer) {  // and both go before the contributions
    if (Link(Contributionhead) == Nullpointer) Nest[0].Tail = Pagetail;
    Link(Pagetail) = Link(Contributionhead);
    Link(Contributionhead) = Link(Pagelisthead);
    Link(Pagelisthead) = Nullpointer;
    Pagetail = Pagelisthead;
  }
  Popnest();
  Buildpage();
}

// A vertically centred box becomes the nucleus of a new noad.
void Endvcenter() {
  Endgraf();
  Unsave();
  Saveptr -= 2;
  const int32_t p = Vpackage(Link(Head()), Saved(1), Saved(0), Maxdimen);
  Popnest();
  Tailappend(Newnoad());
  Nodetype(Tail()) = Vcenternoad;
  Fieldkind(Nucleus(Tail())) = Fieldsubbox;
  Fieldptr(Nucleus(Tail())) = static_cast<Halfword>(p);
}

// A math sub-formula fills the noad field that its opener named; a lone
// ordinary atom without scripts is unwrapped, and a lone accent noad in the
// nucleus of the last ordinary noad takes that noad's place.
void Endmathgroup() {
  Unsave();
  --Saveptr;
  const int32_t a = Saved(0);
  Fieldkind(a) = Fieldsublist;
  const int32_t p = Finmlist(Nullpointer);
  Fieldptr(a) = static_cast<Halfword>(p);
  if (p == Nullpointer || Link(p) != Nullpointer) return;
  if (Nodetype(p) == Ordnoad) {
    if (Fieldkind(Subscript(p)) == Fieldempty && Fieldkind(Superscript(p)) == Fieldempty) {
      Mem[a] = Mem[Nucleus(p)];
      Freenode(p, Noadsize);
    }
  } else if (Nodetype(p) == Accentnoad && a == Nucleus(Tail()) && Nodetype(Tail()) == Ordnoad) {
    int32_t q = Head();
    while (Link(q) != Tail()) q = Link(q);
    Link(q) = static_cast<Halfword>(p);
    Freenode(Tail(), Noadsize);
    Tail() = p;
  }
}

}  // namespace

void Handlerightb() {
  switch (Curgroup) {
    case Groupbottom:
      Printnl(262);
      Print(1041);  // A } without a matching {
      Help(1042, 1043);
      Error();
      break;
    case Groupsimple:
      Unsave();
      break;
    case Grouphbox:
      Package(0);
      break;
    case Groupadjustedhbox:
      Adjusttail = Adjustlisthead;
      Package(0);
      break;
    case Groupvbox:
      Endgraf();
      Package(0);
      break;
    case Grouptopvbox:
      Endgraf();
      Package(Packagevtop);
      break;
    case Groupalign:
      Backinput();
      Curtok = Tokenrowend;
      Printnl(262);
      Print(623);  // Missing
      Printesc(896);  // cr
      Print(624);  // inserted
      Help(1122);
      Inserror();
      break;
    case Groupnoalign:
      Endgraf();
      Unsave();
      Alignpeek();
      break;
    case Groupoutput:
      Endoutput();
      break;
    case Groupmath:
      Endmathgroup();
      break;
    case Groupdisc:
      Builddiscret();
      break;
    case Groupinsert:
      Endinsertion();
      break;
    case Groupvcenter:
      Endvcenter();
      break;
    case Groupmathchoice:
      Buildchoices();
      break;
    case Groupbeginend:
    case Groupmathshift:
    case Groupmathleft:
      Extrarightbr();
      break;
    default:
      Confusion(1044);  // right brace
  }
}

}  // namespace vok

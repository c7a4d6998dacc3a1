// Temporary weak stand-ins for the builders that the end of groups and the
// mode handlers call before their owners have written them. Each keeps the
// engine's state consistent (a group's level, the nest and the lists are
// given back) without typesetting anything; a real definition anywhere in
// the engine replaces it.
#include <cstdint>

#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "executive/handlers.h"
#include "executive/maincontrol.h"
#include "executive/unbuilt.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "output/fonts.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

extern int32_t Adjusttail;
void Package(int32_t c);
void Alignpeek();
void Builddiscret();
void Buildchoices();
int32_t Finmlist(int32_t p);
int32_t Vpackage(int32_t p, int32_t h, int32_t m, int32_t l);
void Boxerror(int32_t n);

// The cached normal space of font f.
VOK_WEAK int32_t Fontgluespec(int32_t f) {
  int32_t s = Fontglue[f];
  if (s == Nullpointer) {
    s = Newspec(Zeroglue);
    Width(s) = Fontparam(f, 2);
    Stretch(s) = Fontparam(f, 3);
    Shrink(s) = Fontparam(f, 4);
    Fontglue[f] = static_cast<uint16_t>(s);
  }
  return s;
}

// A box group ends: the box is discarded, since nothing packs it yet.
VOK_WEAK void Package(int32_t c) {
  Unsave();
  Saveptr -= 3;
  Flushnodelis(Link(Head()));
  Popnest();
  Adjusttail = Nullpointer;
}

// A paragraph ends: its material is discarded, since nothing breaks lines yet.
VOK_WEAK void Endgraf() {
  if (Mode() != Modehorizontal) return;
  Flushnodelis(Link(Head()));
  Popnest();
  Normalparagr();
  Errorcount = 0;
}

VOK_WEAK void Alignpeek() {}
VOK_WEAK void Builddiscret() {}
VOK_WEAK void Buildchoices() {}

// The finished math list of the current level, which is popped.
VOK_WEAK int32_t Finmlist(int32_t p) {
  const int32_t q = Link(Head());
  Popnest();
  return q;
}

// A vertical box around the list, without measuring it.
VOK_WEAK int32_t Vpackage(int32_t p, int32_t h, int32_t m, int32_t l) {
  const int32_t r = Newnullbox();
  Nodetype(r) = Vboxnode;
  Listptr(r) = static_cast<Halfword>(p);
  return r;
}

// Nothing builds pages yet: the contributions are discarded, so that the
// stop command finds nothing left.
VOK_WEAK void Buildpage() {
  Flushnodelis(Link(Contributionhead));
  Link(Contributionhead) = Nullpointer;
  if (Nestptr == 0)
    Tail() = Contributionhead;
  else
    Nest[0].Tail = Contributionhead;
}

VOK_WEAK void Boxerror(int32_t n) {
  Error();
  Flushnodelis(Equiv(Boxregbase + n));
  Equiv(Boxregbase + n) = Nullpointer;
}

VOK_WEAK int32_t Newnoad() {
  const int32_t p = Getnode(Noadsize);
  Nodetype(p) = Ordnoad;
  Subtype(p) = 0;
  for (int32_t f = Nucleus(p); f <= Subscript(p); ++f) {
    Fieldkind(f) = Fieldempty;
    Fieldptr(f) = Nullpointer;
  }
  return p;
}

}  // namespace vok

// Movement optimisation. Each move leaves a 3-word record (amount, file
// position of its opcode, state) on Rightptr or Downptr, newest first.
// A new move looks back along its stack for an equal amount: a record
// that already sets or reuses a register is reused with a one-byte
// command when no other value of that register was seen since; a direct
// command still in the buffer is turned in place into the register-setting
// command of the same length (opcode + 5 or + 10) and then reused. The
// states of the records passed on the way narrow accordingly, so that no
// later rewrite can change a register another move relies on.
#include "output/movement.h"

#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "output/dvi.h"

namespace vok {

void Movement(int32_t w, int32_t o) {
  int32_t q = Getnode(Movementnodesize);
  Width(q) = w;
  Mvlocation(q) = Dvioffset + Dviptr;
  if (o == Opdown1) {
    Link(q) = static_cast<Halfword>(Downptr);
    Downptr = q;
  } else {
    Link(q) = static_cast<Halfword>(Rightptr);
    Rightptr = q;
  }
  int32_t p = Link(q);
  int32_t mstate = Mvnoneseen;
  while (p != Nullpointer) {
    const int32_t key = mstate + Mvstate(p);
    if (Width(p) == w) {
      switch (key) {
        case Mvnoneseen + Mveither:
        case Mvnoneseen + Mvoneonly:
        case Mvtwoseen + Mveither:
        case Mvtwoseen + Mvoneonly:
          if (Mvlocation(p) < Dvigone) goto notfound;  // already in the file
          {
            int32_t k = Mvlocation(p) - Dvioffset;
            if (k < 0) k += Dvibufsize;
            Dvibuf[k] = static_cast<uint8_t>(Dvibuf[k] + 5);
          }
          Mvstate(p) = Mvregone;
          goto found;
        case Mvnoneseen + Mvtwoonly:
        case Mvoneseen + Mveither:
        case Mvoneseen + Mvtwoonly:
          if (Mvlocation(p) < Dvigone) goto notfound;
          {
            int32_t k = Mvlocation(p) - Dvioffset;
            if (k < 0) k += Dvibufsize;
            Dvibuf[k] = static_cast<uint8_t>(Dvibuf[k] + 10);
          }
          Mvstate(p) = Mvregtwo;
          goto found;
        case Mvnoneseen + Mvregone:
        case Mvnoneseen + Mvregtwo:
        case Mvoneseen + Mvregtwo:
        case Mvtwoseen + Mvregone:
          goto found;
        default:
          break;
      }
    } else {
      switch (key) {
        case Mvnoneseen + Mvregone: mstate = Mvoneseen; break;
        case Mvnoneseen + Mvregtwo: mstate = Mvtwoseen; break;
        case Mvoneseen + Mvregtwo:
        case Mvtwoseen + Mvregone:
          goto notfound;  // both registers now hold other amounts
        default: break;
      }
    }
    p = Link(p);
  }

notfound:
  Mvstate(q) = Mveither;
  if (w >= 0x800000 || w <= -0x800000) {
    Dviout(o + 3);
    Dvifour(w);
    return;
  }
  if (w >= 0x8000 || w <= -0x8000) {
    Dviout(o + 2);
    if (w < 0) w += 0x1000000;
    Dviout(w / 0x10000);
    w %= 0x10000;
    Dviout(w / 256);
  } else if (w >= 0x80 || w <= -0x80) {
    Dviout(o + 1);
    if (w < 0) w += 0x10000;
    Dviout(w / 256);
  } else {
    Dviout(o);
    if (w < 0) w += 0x100;
  }
  Dviout(w % 256);
  return;

found:
  // q takes over p's register; the records between them can no longer
  // take that register over themselves.
  Mvstate(q) = Mvstate(p);
  if (Mvstate(q) == Mvregone) {
    Dviout(o + 4);
    for (int32_t r = Link(q); r != p; r = Link(r)) {
      if (Mvstate(r) == Mveither)
        Mvstate(r) = Mvtwoonly;
      else if (Mvstate(r) == Mvoneonly)
        Mvstate(r) = Mvfixed;
    }
  } else {
    Dviout(o + 9);
    for (int32_t r = Link(q); r != p; r = Link(r)) {
      if (Mvstate(r) == Mveither)
        Mvstate(r) = Mvoneonly;
      else if (Mvstate(r) == Mvtwoonly)
        Mvstate(r) = Mvfixed;
    }
  }
}

void Prunemovemen(int32_t l) {
  while (Downptr != Nullpointer && Mvlocation(Downptr) >= l) {
    const int32_t p = Downptr;
    Downptr = Link(p);
    Freenode(p, Movementnodesize);
  }
  while (Rightptr != Nullpointer && Mvlocation(Rightptr) >= l) {
    const int32_t p = Rightptr;
    Rightptr = Link(p);
    Freenode(p, Movementnodesize);
  }
}

}  // namespace vok

// Ship-out: reports the page on the terminal, refuses pages too large to
// describe, opens the page output file and writes its preamble before the
// first page, frames the page and walks the box with the two list writers,
// then frees the box. The writers place every character, rule and box at
// its exact position from the packaged dimensions and glue setting; the
// file's reader (Dvih, Dviv) is moved only when something is output.
#include "output/shipout.h"

#include <cmath>

#include "builders/pagebuilder.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "output/dvi.h"
#include "output/fonts.h"
#include "output/movement.h"
#include "output/specials.h"

namespace vok {

int32_t Curh = 0;
int32_t Curv = 0;
int32_t Ruleht = 0;
int32_t Ruledp = 0;
int32_t Rulewd = 0;
int32_t G = 0;
int32_t F = 0;
int32_t C = 0;
int32_t Lq = 0;
int32_t Lr = 0;

namespace {

inline int32_t Count(int32_t k) { return Intval(Eqtb[Countregbase + k]); }

// Bring the file's reader to Curh or Curv.
inline void Synchh() {
  if (Curh != Dvih) {
    Movement(Wrappingdiff(Curh, Dvih), Opright1);
    Dvih = Curh;
  }
}
inline void Synchv() {
  if (Curv != Dviv) {
    Movement(Wrappingdiff(Curv, Dviv), Opdown1);
    Dviv = Curv;
  }
}

inline bool Isrunning(int32_t d) { return d == Runningdim; }

// The box's running glue total, scaled by its ratio, clamped and rounded
// half away from zero.
inline int32_t Roundglue(float glueset, double total) {
  double t = static_cast<double>(glueset) * total;
  if (t > Glueclamp)
    t = Glueclamp;
  else if (t < -Glueclamp)
    t = -Glueclamp;
  return static_cast<int32_t>(std::round(t));
}

// The size of glue g in a box set with sign gsign in order gorder at the
// given ratio: its width plus what the running total of the box's glue
// (curglue, rounded to curg so far) adds, so that rounding errors do not
// accumulate along the box.
inline int32_t Gluesize(int32_t g, int32_t gsign, int32_t gorder, float ratio, double& curglue,
                        int32_t& curg) {
  const int32_t size = Wrappingdiff(Width(g), curg);
  if (gsign == Signstretching) {
    if (Stretchorder(g) == gorder) {
      curglue += Stretch(g);
      curg = Roundglue(ratio, curglue);
    }
  } else if (gsign == Signshrinking && Shrinkorder(g) == gorder) {
    curglue -= Shrink(g);
    curg = Roundglue(ratio, curglue);
  }
  return Wrappingsum(size, curg);
}

// Output the box in Tempptr with the writer of its kind.
inline void Outputbox() {
  if (Nodetype(Tempptr) == Vboxnode)
    Vlistout();
  else
    Hlistout();
}

}  // namespace

// Hlistout walks a horizontal list along its baseline. The glue amounts
// come from the running total of the stretch (or shrink) of the box's glue
// order, rounded afresh after each glue, so that the rounding errors do
// not add up: the glue of the whole box gets exactly the rounded total.
void Hlistout() {
  const int32_t thisbox = Tempptr;
  const int32_t gorder = Glueorder(thisbox);
  const int32_t gsign = Gluesign(thisbox);
  int32_t p = Listptr(thisbox);
  double curglue = 0.0;   // running glue total
  int32_t curg = 0;       // its rounded amount so far
  ++Curs;
  if (Curs > 0) Dviout(Oppush);
  if (Curs > Maxpush) Maxpush = Curs;
  const int32_t saveloc = Dvioffset + Dviptr;
  const int32_t baseline = Curv;
  const int32_t leftedge = Curh;
  while (p != Nullpointer) {
  reswitch:
    if (p >= Himemmin) {
      Synchh();
      Synchv();
      do {
        F = Font(p);
        C = Character(p);
        if (F != Dvif) {
          if (!Fontused[F]) {
            Dvifontdef(F);
            Fontused[F] = true;
          }
          if (F <= 64) {
            Dviout(F - 1 + Opfntnum0);
          } else {
            Dviout(Opfnt1);
            Dviout(F - 1);
          }
          Dvif = F;
        }
        if (C >= 128) Dviout(Opset1);
        Dviout(C);
        Curh = Wrappingsum(Curh, Charwidth(F, Charinfo(F, C)));
        p = Link(p);
      } while (p >= Himemmin);
      Dvih = Curh;
      continue;
    }
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
        if (Listptr(p) == Nullpointer) {
          Curh = Wrappingsum(Curh, Width(p));
        } else {
          const int32_t saveh = Dvih, savev = Dviv;
          Curv = Wrappingsum(baseline, Shiftamount(p));
          Tempptr = p;
          const int32_t edge = Curh;
          Outputbox();
          Dvih = saveh;
          Dviv = savev;
          Curh = Wrappingsum(edge, Width(p));
          Curv = baseline;
        }
        break;
      case Rulenode:
        Ruleht = Height(p);
        Ruledp = Depth(p);
        Rulewd = Width(p);
        goto finrule;
      case Whatsitnode:
        Outwhat(p);
        break;
      case Gluenode: {
        G = Gluespecptr(p);
        Rulewd = Gluesize(G, gsign, gorder, Glueset(thisbox), curglue, curg);
        if (Subtype(p) >= Alignedleaders) {
          const int32_t leaderbox = Leaderbox(p);
          if (Nodetype(leaderbox) == Rulenode) {
            Ruleht = Height(leaderbox);
            Ruledp = Depth(leaderbox);
            goto finrule;
          }
          const int32_t leaderwd = Width(leaderbox);
          if (leaderwd > 0 && Rulewd > 0) {
            Rulewd = Wrappingsum(Rulewd, 10);  // compensate for floating-point rounding
            const int32_t edge = Wrappingsum(Curh, Rulewd);
            int32_t lx = 0;
            if (Rulewd < 0) {
              // the space wrapped round past 2^31: no copy fits
            } else if (Subtype(p) == Alignedleaders) {
              const int32_t saveh = Curh;
              Curh = Wrappingsum(leftedge, leaderwd * (Wrappingdiff(Curh, leftedge) / leaderwd));
              if (Wrappingdiff(Curh, saveh) < 0) Curh = Wrappingsum(Curh, leaderwd);
            } else {
              Lq = Rulewd / leaderwd;
              Lr = Rulewd % leaderwd;
              if (Subtype(p) == Centeredleaders) {
                Curh = Wrappingsum(Curh, Lr / 2);
              } else {
                const int64_t q = Lq;  // Lq + 1 and 2 Lr may pass 2^31
                lx = static_cast<int32_t>(Lr / (q + 1));
                Curh = Wrappingsum(Curh, static_cast<int32_t>((Lr - (q - 1) * lx) / 2));
              }
            }
            while (Wrappingdiff(edge, Curh) >= leaderwd) {  // room for one more copy
              Curv = Wrappingsum(baseline, Shiftamount(leaderbox));
              Synchv();
              const int32_t savev = Dviv;
              Synchh();
              const int32_t saveh = Dvih;
              Tempptr = leaderbox;
              const bool outerdoingleaders = Doingleaders;
              Doingleaders = true;
              Outputbox();
              Doingleaders = outerdoingleaders;
              Dviv = savev;
              Dvih = saveh;
              Curv = baseline;
              Curh = Wrappingsum(saveh, Wrappingsum(leaderwd, lx));
            }
            Curh = Wrappingdiff(edge, 10);
            break;
          }
        }
        Curh = Wrappingsum(Curh, Rulewd);
        break;
      }
      case Kernnode:
      case Mathnode:
        Curh = Wrappingsum(Curh, Width(p));
        break;
      case Ligaturenode:
        // Output the ligature's character in its place.
        Mem[Scratchword] = Mem[Ligchar(p)];
        Link(Scratchword) = Link(p);
        p = Scratchword;
        goto reswitch;
      default:
        break;
    }
    p = Link(p);
    continue;

  finrule:
    if (Isrunning(Ruleht)) Ruleht = Height(thisbox);
    if (Isrunning(Ruledp)) Ruledp = Depth(thisbox);
    Ruleht = Wrappingsum(Ruleht, Ruledp);  // the rule's whole height
    if (Ruleht > 0 && Rulewd > 0) {
      Synchh();
      Curv = Wrappingsum(baseline, Ruledp);
      Synchv();
      Dviout(Opsetrule);
      Dvifour(Ruleht);
      Dvifour(Rulewd);
      Curv = baseline;
      Dvih = Wrappingsum(Dvih, Rulewd);
    }
    Curh = Wrappingsum(Curh, Rulewd);
    p = Link(p);
  }
  Prunemovemen(saveloc);
  if (Curs > 0) Dvipop(saveloc);
  --Curs;
}

// Vlistout walks a vertical list from the box's top edge down; a rule is
// placed by its bottom edge.
void Vlistout() {
  const int32_t thisbox = Tempptr;
  const int32_t gorder = Glueorder(thisbox);
  const int32_t gsign = Gluesign(thisbox);
  int32_t p = Listptr(thisbox);
  double curglue = 0.0;
  int32_t curg = 0;
  ++Curs;
  if (Curs > 0) Dviout(Oppush);
  if (Curs > Maxpush) Maxpush = Curs;
  const int32_t saveloc = Dvioffset + Dviptr;
  const int32_t leftedge = Curh;
  Curv = Wrappingdiff(Curv, Height(thisbox));
  const int32_t topedge = Curv;
  while (p != Nullpointer) {
    if (p >= Himemmin) Confusion(825);  // "vlistout"
    switch (Nodetype(p)) {
      case Hboxnode:
      case Vboxnode:
        if (Listptr(p) == Nullpointer) {
          Curv = Wrappingsum(Curv, Wrappingsum(Height(p), Depth(p)));
        } else {
          Curv = Wrappingsum(Curv, Height(p));
          Synchv();
          const int32_t saveh = Dvih, savev = Dviv;
          Curh = Wrappingsum(leftedge, Shiftamount(p));
          Tempptr = p;
          Outputbox();
          Dvih = saveh;
          Dviv = savev;
          Curv = Wrappingsum(savev, Depth(p));
          Curh = leftedge;
        }
        break;
      case Rulenode:
        Ruleht = Height(p);
        Ruledp = Depth(p);
        Rulewd = Width(p);
        goto finrule;
      case Whatsitnode:
        Outwhat(p);
        break;
      case Gluenode: {
        G = Gluespecptr(p);
        Ruleht = Gluesize(G, gsign, gorder, Glueset(thisbox), curglue, curg);
        if (Subtype(p) >= Alignedleaders) {
          const int32_t leaderbox = Leaderbox(p);
          if (Nodetype(leaderbox) == Rulenode) {
            Rulewd = Width(leaderbox);
            Ruledp = 0;
            goto finrule;
          }
          const int32_t leaderht = Wrappingsum(Height(leaderbox), Depth(leaderbox));
          if (leaderht > 0 && Ruleht > 0) {
            Ruleht = Wrappingsum(Ruleht, 10);  // compensate for floating-point rounding
            const int32_t edge = Wrappingsum(Curv, Ruleht);
            int32_t lx = 0;
            if (Ruleht < 0) {
              // the space wrapped round past 2^31: no copy fits
            } else if (Subtype(p) == Alignedleaders) {
              const int32_t savev = Curv;
              Curv = Wrappingsum(topedge, leaderht * (Wrappingdiff(Curv, topedge) / leaderht));
              if (Wrappingdiff(Curv, savev) < 0) Curv = Wrappingsum(Curv, leaderht);
            } else {
              Lq = Ruleht / leaderht;
              Lr = Ruleht % leaderht;
              if (Subtype(p) == Centeredleaders) {
                Curv = Wrappingsum(Curv, Lr / 2);
              } else {
                const int64_t q = Lq;  // Lq + 1 and 2 Lr may pass 2^31
                lx = static_cast<int32_t>(Lr / (q + 1));
                Curv = Wrappingsum(Curv, static_cast<int32_t>((Lr - (q - 1) * lx) / 2));
              }
            }
            while (Wrappingdiff(edge, Curv) >= leaderht) {  // room for one more copy
              Curh = Wrappingsum(leftedge, Shiftamount(leaderbox));
              Synchh();
              const int32_t saveh = Dvih;
              Curv = Wrappingsum(Curv, Height(leaderbox));
              Synchv();
              const int32_t savev = Dviv;
              Tempptr = leaderbox;
              const bool outerdoingleaders = Doingleaders;
              Doingleaders = true;
              Outputbox();
              Doingleaders = outerdoingleaders;
              Dvih = saveh;
              Dviv = savev;
              Curh = leftedge;
              Curv = Wrappingsum(Wrappingdiff(savev, Height(leaderbox)), Wrappingsum(leaderht, lx));
            }
            Curv = Wrappingdiff(edge, 10);
            break;
          }
        }
        Curv = Wrappingsum(Curv, Ruleht);
        break;
      }
      case Kernnode:
        Curv = Wrappingsum(Curv, Width(p));
        break;
      default:
        break;
    }
    p = Link(p);
    continue;

  finrule:
    if (Isrunning(Rulewd)) Rulewd = Width(thisbox);
    Ruleht = Wrappingsum(Ruleht, Ruledp);  // the rule's whole height
    Curv = Wrappingsum(Curv, Ruleht);
    if (Ruleht > 0 && Rulewd > 0) {
      Synchh();
      Synchv();
      Dviout(Opputrule);
      Dvifour(Ruleht);
      Dvifour(Rulewd);
    }
    p = Link(p);
  }
  Prunemovemen(saveloc);
  if (Curs > 0) Dvipop(saveloc);
  --Curs;
}

void Shipout(int32_t p) {
  if (Partraceshipout() > 0) {
    Printnl(Emptystring);
    Println();
    Print(826);  // "Box being shipped out as a page"
  }
  if (Termoffset > 70)
    Println();
  else if (Termoffset > 0 || Fileoffset > 0)
    Printchar(' ');
  Printchar('[');
  int32_t j = 9;
  while (Count(j) == 0 && j > 0) --j;
  for (int32_t k = 0; k <= j; ++k) {
    Printint(Count(k));
    if (k < j) Printchar('.');
  }
  if (Partraceshipout() > 0) {
    Printchar(']');
    Begindiagnos();
    Showbox(p);
    Enddiagnosti(true);
  }

  const int64_t ht = Height(p), dp = Depth(p), wd = Width(p);
  if (ht > Maxdimen || dp > Maxdimen || ht + dp + Parpagevoffset() > Maxdimen ||
      wd + Parpagehoffset() > Maxdimen) {
    Printnl(262);  // "! "
    Print(830);    // "Page too large to be shipped out"
    Help(831, 832);
    Error();
    if (Partraceshipout() <= 0) {
      Begindiagnos();
      Printnl(833);  // "This box was deleted:"
      Showbox(p);
      Enddiagnosti(true);
    }
  } else {
    if (ht + dp + Parpagevoffset() > Maxv) Maxv = static_cast<int32_t>(ht + dp + Parpagevoffset());
    if (wd + Parpagehoffset() > Maxh) Maxh = static_cast<int32_t>(wd + Parpagehoffset());
    Dvih = 0;
    Dviv = 0;
    Curh = Parpagehoffset();
    Dvif = 0;
    if (Outputfilena == 0) {
      if (Jobname == 0) Openlogfile();
      Packjobname(791);  // ".dvi"
      while (!Uopenout(Dvifile)) Promptfilena(792, 791);
      Outputfilena = Makenamestri();
    }
    if (Totalpages == 0) Writepreamble();
    const int32_t pageloc = Dvioffset + Dviptr;
    Dviout(Opbop);
    for (int32_t k = 0; k <= 9; ++k) Dvifour(Count(k));
    Dvifour(Lastbop);
    Lastbop = pageloc;
    Curv = Wrappingsum(Height(p), Parpagevoffset());
    Tempptr = p;
    Outputbox();
    Dviout(Opeop);
    ++Totalpages;
    Curs = -1;
  }

  if (Partraceshipout() <= 0) Printchar(']');
  Deadcycles = 0;
  if (Parmemorystats() > 1) {
    Printnl(827);  // "Memory in use before: "
    Printint(Varused);
    Printchar('&');
    Printint(Dynused);
    Printchar(';');
  }
  Flushnodelis(p);
  if (Parmemorystats() > 1) {
    Print(828);  // " after: "
    Printint(Varused);
    Printchar('&');
    Printint(Dynused);
    Print(829);  // "; gap left: "
    Printint(Himemmin - Lomemmax - 1);
    Println();
  }
}

}  // namespace vok

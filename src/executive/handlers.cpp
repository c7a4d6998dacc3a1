// The small mode handlers: spaces under a space factor, misplaced commands
// and their recovery, the stop command's end-of-job test, glue and kern
// commands, wrongly closed groups, and the paragraph-shape reset.
#include "executive/handlers.h"

#include "executive/maincontrol.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"
#include "builders/pagebuilder.h"

namespace vok {

namespace {

constexpr int32_t Mathshifttoken = 3 * 256 + '$';  // 804
constexpr int32_t Forcingpenalty = -1073741824;

}  // namespace

void Appspace() {
  const int32_t sf = Spacefactor();
  int32_t q;
  if (sf >= 2000 && Parextraspaceglue() != Zeroglue) {
    q = Newparamglue(13);  // the extra-space glue parameter
  } else {
    const int32_t f = Equiv(Curfontloc);
    const int32_t s = Parinterwordglue() != Zeroglue ? Parinterwordglue() : Fontgluespec(f);
    const int32_t c = Newspec(s);  // scale a private copy, never the parameter or the cache
    if (sf >= 2000) Width(c) = Wrappingsum(Width(c), Fontparam(f, 7));
    Stretch(c) = Xnoverd(Stretch(c), sf, 1000);
    Shrink(c) = Xnoverd(Shrink(c), 1000, sf);
    q = Newglue(c);
    Specrefcount(c) = Nullpointer;  // Newglue counted a second owner; the node is the only one
  }
  Tailappend(q);
}

void Insertdollar() {
  Backinput();
  Curtok = Mathshifttoken;
  Printnl(262);
  Print(1014);  // Missing $ inserted
  Help(1015, 1016);
  Inserror();
}

void Youcant() {
  Printnl(262);
  Print(683);  // You can't use `
  Printcmdchr(Curcmd, Curchr);
  Print(1017);  // ' in
  Printmode(Mode());
}

void Reportillega() {
  Youcant();
  Help(1018, 1019, 1020, 1021);
  Error();
}

bool Privileged() {
  if (Mode() > 0) return true;
  Reportillega();
  return false;
}

bool Itsallover() {
  if (!Privileged()) return false;
  if (Pagetail == Pagelisthead && Head() == Tail() && Deadcycles == 0) return true;
  // Force the last page out: an empty line-wide box, fill glue and a
  // forcing penalty; the stop command is read again afterwards.
  Backinput();
  Tailappend(Newnullbox());
  Width(Tail()) = Parlinewidth();
  Tailappend(Newglue(Gluestretchorder2));
  Tailappend(Newpenalty(Forcingpenalty));
  Buildpage();
  return false;
}

void Appendglue() {
  const int32_t s = Curchr;
  int32_t g = Zeroglue;
  switch (s) {
    case Skipstretch1: g = Gluestretchorder1; break;
    case Skipstretch2: g = Gluestretchorder2; break;
    case Skipstretchshrink1: g = Gluestretchshrink1; break;
    case Skipnegstretch1: g = Gluenegstretch1; break;
    case Skipscanned: Scanglue(Vallevelglue); g = Curval; break;
    case Skipscannedmu: Scanglue(Vallevelmuglue); g = Curval; break;
    default: break;
  }
  Tailappend(Newglue(g));
  if (s >= Skipscanned) {
    --Specrefcount(g);  // the scanner's reference passes to the node
    if (s == Skipscannedmu) Subtype(Tail()) = Muglue;
  }
}

void Appendkern() {
  const int32_t s = Curchr;
  Scandimen(s == Mukern, false, false);
  Tailappend(Newkern(Curval));
  Subtype(Tail()) = static_cast<Quarterword>(s);
}

void Offsave() {
  if (Curgroup == Groupbottom) {
    Printnl(262);
    Print(774);  // Extra
    Printcmdchr(Curcmd, Curchr);
    Help(1040);
    Error();
    return;
  }
  Backinput();
  int32_t p = Getavail();
  Link(Templisthead) = static_cast<Halfword>(p);
  Printnl(262);
  Print(623);  // Missing
  switch (Curgroup) {
    case Groupbeginend:
      Info(p) = Tokenendgroup;
      Printesc(514);  // endgroup
      break;
    case Groupmathshift:
      Info(p) = Mathshifttoken;
      Printchar('$');
      break;
    case Groupmathleft:
      Info(p) = Tokenright;
      Link(p) = static_cast<Halfword>(Getavail());
      p = Link(p);
      Info(p) = Othertokenbase + '.';
      Printesc(1039);  // right.
      break;
    default:
      Info(p) = Rightbracetoken;
      Printchar('}');
      break;
  }
  Print(624);  // inserted
  Begintokenli(Link(Templisthead), Tokinserted);
  Help(1034, 1035, 1036, 1037, 1038);
  Error();
}

void Extrarightbr() {
  Printnl(262);
  Print(1045);  // Extra }, or missing
  switch (Curgroup) {
    case Groupbeginend: Printesc(514); break;   // endgroup
    case Groupmathshift: Printchar('$'); break;
    case Groupmathleft: Printesc(874); break;   // right
    default: break;
  }
  Help(1046, 1047, 1048, 1049, 1050);
  Error();
  ++Alignstate;  // the dropped brace had lowered the alignment balance
}

void Normalparagr() {
  if (Parlinecountdelta() != 0) Eqworddefine(loc::Parlinecountdelta, 0);
  if (Parhangwidth() != 0) Eqworddefine(loc::Parhangwidth, 0);
  if (Parhanglines() != 1) Eqworddefine(loc::Parhanglines, 1);
  if (Parlineshape() != Nullpointer) Eqdefine(loc::Parlineshape, Cmdshaperef, Nullpointer);
}

}  // namespace vok

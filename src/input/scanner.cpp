// The token scanner. Getnext reads the current input level: from a line
// it turns characters into tokens by their category codes, with the
// three-state line automaton, the superscript-pair notation and the
// multi-letter name scan; from a token list it takes the next stored
// token. Used-up levels are left for the next line, file or list.
//
// The three line states are 1, 17 and 33, sixteen apart, so State plus
// the category code (0..15) selects the action in one switch.
#include "input/scanner.h"

#include "executive/primitives.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "builders/align.h"

namespace vok {

int32_t Alignstate = 1000000;
int32_t Scannerstatu = Scannernormal;
int32_t Warningindex = 0;
bool Forceeof = false;

namespace {

inline int32_t Catcode(int32_t c) { return Equiv(Catcodebase + c); }

// Lower-case hexadecimal digits only: upper-case letters do not count.
inline bool Ishex(int32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
inline int32_t Hexvalue(int32_t c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

inline bool Linetermactive() { return Parlinetermchar() >= 0 && Parlinetermchar() <= 255; }

// Inside a control-sequence name, a superscript pair standing at k - 1
// (Curchr = Buffer[k - 1], of category cat) is folded into one character
// at k - 1 and the rest of the line moved down. True when it was.
bool Reducepair(int32_t k, int32_t cat) {
  if (cat != Catsuper || Buffer[k] != Curchr || k >= Curinput.Limit) return false;
  const int32_t c = Buffer[k + 1];
  if (c >= 128) return false;
  int32_t d = 2;
  if (Ishex(c) && k + 2 <= Curinput.Limit && Ishex(Buffer[k + 2])) d = 3;
  if (d > 2) Buffer[k - 1] = 16 * Hexvalue(c) + Hexvalue(Buffer[k + 2]);
  else Buffer[k - 1] = c < 64 ? c + 64 : c - 64;
  Curinput.Limit = static_cast<uint16_t>(Curinput.Limit - d);
  First -= d;
  for (; k <= Curinput.Limit; ++k) Buffer[k] = Buffer[k + d];
  return true;
}

// The name that follows an escape character at Loc: sets Curcs.
void Scancontrolsequence() {
  if (Curinput.Loc > Curinput.Limit) {  // escape at the end of the line
    Curcs = Nullcs;
    return;
  }
  for (;;) {  // start again after a folded superscript pair
    int32_t k = Curinput.Loc;
    Curchr = Buffer[k];
    int32_t cat = Catcode(Curchr);
    ++k;
    Curinput.State = (cat == Catletter || cat == Catspace) ? Stateskipblanks : Statemidline;
    if (cat == Catletter && k <= Curinput.Limit) {
      do {
        Curchr = Buffer[k];
        cat = Catcode(Curchr);
        ++k;
      } while (cat == Catletter && k <= Curinput.Limit);
      if (Reducepair(k, cat)) continue;
      if (cat != Catletter) --k;  // k is the first non-letter
      if (k > Curinput.Loc + 1) {  // two letters or more
        Curcs = Idlookup(Curinput.Loc, k - Curinput.Loc);
        Curinput.Loc = static_cast<uint16_t>(k);
        return;
      }
    } else if (Reducepair(k, cat)) {
      continue;
    }
    Curcs = Singlebase + Buffer[Curinput.Loc];
    ++Curinput.Loc;
    return;
  }
}

// The current line is used up: move on to the next line (of the file or
// the terminal), or end the level. True when a new line is ready in the
// current level; false when Getnext must restart (the level changed) or
// return (a read-stream line ended; Curcmd and Curchr are 0).
enum class Lineend { ready, restart, finished };

Lineend Nextline() {
  Curinput.State = Statenewline;
  if (Curinput.Name > 17) {  // a file
    ++Line;
    First = Curinput.Start;
    if (!Forceeof) {
      if (Inputln(Inputfile[Curinput.Index], true)) Firmupthelin();
      else Forceeof = true;
    }
    if (Forceeof) {
      Printchar(')');
      --Openparens;
      Forceeof = false;
      Endfilereadi();
      Checkouterva();
      return Lineend::restart;
    }
  } else if (Curinput.Name != 0) {  // a read-stream line ends here
    Curcmd = 0;
    Curchr = 0;
    return Lineend::finished;
  } else if (Inputptr > 0) {  // a terminal line inserted above other input
    Endfilereadi();
    return Lineend::restart;
  } else {  // the terminal at the bottom
    if (Selector < Selectorlogonly) Openlogfile();
    if (Interaction <= Interactionnonstop) Fatalerror(615);  // no terminal to ask
    if (!Linetermactive()) ++Curinput.Limit;
    if (Curinput.Limit == Curinput.Start) Printnl(614);  // the previous line was empty
    Printnl(Emptystring);
    First = Curinput.Start;
    Print('*');
    Terminput();
    Curinput.Limit = static_cast<uint16_t>(Last);
  }
  if (Linetermactive()) Buffer[Curinput.Limit] = Parlinetermchar();
  else --Curinput.Limit;
  First = Curinput.Limit + 1;
  Curinput.Loc = Curinput.Start;
  return Lineend::ready;
}

// The character Curchr just read from a line: act by state and category.
// True when a token is delivered, false to read on in the line, and the
// restart flag set when the whole scan must start again.
bool Linecharacter(bool& restart) {
  for (;;) {  // reswitch: Curchr has changed, its category decides again
    Curcmd = Catcode(Curchr);
    switch (Curinput.State + Curcmd) {
      case Statemidline + Catignored:
      case Stateskipblanks + Catignored:
      case Statenewline + Catignored:
      case Stateskipblanks + Catspace:
      case Statenewline + Catspace:
        return false;
      case Statemidline + Catescape:
      case Stateskipblanks + Catescape:
      case Statenewline + Catescape:
        Scancontrolsequence();
        Curcmd = Eqtype(Curcs);
        Curchr = Equiv(Curcs);
        if (Curcmd >= Cmdoutercall) Checkouterva();
        return true;
      case Statemidline + Catactive:
      case Stateskipblanks + Catactive:
      case Statenewline + Catactive:
        Curcs = Activebase + Curchr;
        Curcmd = Eqtype(Curcs);
        Curchr = Equiv(Curcs);
        Curinput.State = Statemidline;
        if (Curcmd >= Cmdoutercall) Checkouterva();
        return true;
      case Statemidline + Catsuper:
      case Stateskipblanks + Catsuper:
      case Statenewline + Catsuper: {
        const int32_t loc = Curinput.Loc;
        if (Curchr == Buffer[loc] && loc < Curinput.Limit && Buffer[loc + 1] < 128) {
          const int32_t c = Buffer[loc + 1];
          Curinput.Loc = static_cast<uint16_t>(loc + 2);
          if (Ishex(c) && Curinput.Loc <= Curinput.Limit && Ishex(Buffer[Curinput.Loc])) {
            Curchr = 16 * Hexvalue(c) + Hexvalue(Buffer[Curinput.Loc]);
            ++Curinput.Loc;
          } else {
            Curchr = c < 64 ? c + 64 : c - 64;
          }
          continue;
        }
        Curinput.State = Statemidline;
        return true;
      }
      case Statemidline + Catinvalid:
      case Stateskipblanks + Catinvalid:
      case Statenewline + Catinvalid:
        Printnl(262);  // "! "
        Print(611);
        Help(612, 613);
        Deletionsall = false;
        Error();
        Deletionsall = true;
        restart = true;
        return false;
      case Statemidline + Catspace:
        Curinput.State = Stateskipblanks;
        Curchr = ' ';
        return true;
      case Statemidline + Catendline:
        Curinput.Loc = static_cast<uint16_t>(Curinput.Limit + 1);
        Curcmd = Cmdspace;
        Curchr = ' ';
        return true;
      case Statemidline + Catcomment:
      case Stateskipblanks + Catcomment:
      case Statenewline + Catcomment:
      case Stateskipblanks + Catendline:
        Curinput.Loc = static_cast<uint16_t>(Curinput.Limit + 1);
        return false;
      case Statenewline + Catendline:  // an empty line ends the paragraph
        Curinput.Loc = static_cast<uint16_t>(Curinput.Limit + 1);
        Curcs = Parloc;
        Curcmd = Eqtype(Curcs);
        Curchr = Equiv(Curcs);
        if (Curcmd >= Cmdoutercall) Checkouterva();
        return true;
      case Statemidline + Catleftbrace:
        ++Alignstate;
        return true;
      case Stateskipblanks + Catleftbrace:
      case Statenewline + Catleftbrace:
        Curinput.State = Statemidline;
        ++Alignstate;
        return true;
      case Statemidline + Catrightbrace:
        --Alignstate;
        return true;
      case Stateskipblanks + Catrightbrace:
      case Statenewline + Catrightbrace:
        Curinput.State = Statemidline;
        --Alignstate;
        return true;
      case Stateskipblanks + Catmathshift:
      case Stateskipblanks + Cattab:
      case Stateskipblanks + Catparam:
      case Stateskipblanks + Catsub:
      case Stateskipblanks + Catletter:
      case Stateskipblanks + Catother:
      case Statenewline + Catmathshift:
      case Statenewline + Cattab:
      case Statenewline + Catparam:
      case Statenewline + Catsub:
      case Statenewline + Catletter:
      case Statenewline + Catother:
        Curinput.State = Statemidline;
        return true;
      default:  // mid line: math shift, tab, parameter, subscript, letter, other
        return true;
    }
  }
}

}  // namespace

void Getnext() {
restart:
  Curcs = 0;
  if (Curinput.State != Statetokenlist) {
    for (;;) {
      if (Curinput.Loc <= Curinput.Limit) {
        Curchr = Buffer[Curinput.Loc];
        ++Curinput.Loc;
        bool again = false;
        if (Linecharacter(again)) break;
        if (again) goto restart;
      } else {
        switch (Nextline()) {
          case Lineend::ready: break;
          case Lineend::restart: goto restart;
          case Lineend::finished: return;
        }
      }
    }
  } else {
    if (Curinput.Loc == 0) {  // the list is used up
      Endtokenlist();
      goto restart;
    }
    const int32_t t = Info(Curinput.Loc);
    Curinput.Loc = Link(Curinput.Loc);
    if (t >= Cstokenbase) {
      Curcs = t - Cstokenbase;
      Curcmd = Eqtype(Curcs);
      Curchr = Equiv(Curcs);
      if (Curcmd >= Cmdoutercall) {
        if (Curcmd == Cmdnoexpandmarker) {  // the next token is not expanded
          Curcs = Info(Curinput.Loc) - Cstokenbase;
          Curinput.Loc = 0;
          Curcmd = Eqtype(Curcs);
          Curchr = Equiv(Curcs);
          if (Curcmd > Cmdlastnonexpandable) {
            Curcmd = Cmdrelax;
            Curchr = Relaxsuppressed;
          }
        } else {
          Checkouterva();
        }
      }
    } else {
      Curcmd = t / 256;
      Curchr = t % 256;
      switch (Curcmd) {
        case Cmdleftbrace: ++Alignstate; break;
        case Cmdrightbrace: --Alignstate; break;
        case Cmdparamref:
          Begintokenli(Paramstack[Curinput.Limit + Curchr - 1], Tokparameter);
          goto restart;
        default: break;
      }
    }
  }
  // A tab or row end at brace level 0 ends the alignment entry: the
  // column's v template is read instead.
  if (Curcmd <= Cmdrowend && Curcmd >= Cmdaligntab && Alignstate == 0) {
    if (Scannerstatu == Scanneraligning || Curalign == 0) Fatalerror(593);
    Curcmd = Columnend(Curalign);
    Columnend(Curalign) = static_cast<Halfword>(Curchr);
    if (Curcmd == Cmdomit) Begintokenli(Omittemplate, Tokvtemplate);
    else Begintokenli(Vtemplate(Curalign), Tokvtemplate);
    Alignstate = 1000000;
    goto restart;
  }
}

void Gettoken() {
  Nonewcontrol = false;
  Getnext();
  Nonewcontrol = true;
  if (Curcs == 0) Curtok = Curcmd * 256 + Curchr;
  else Curtok = Cstokenbase + Curcs;
}

void Checkouterva() {
  if (Scannerstatu == Scannernormal) return;
  Deletionsall = false;
  if (Curcs != 0) {  // an outer macro: put it back, the caller sees a space
    if (Curinput.State == Statetokenlist || Curinput.Name < 1 || Curinput.Name > 17) {
      const int32_t p = Getavail();
      Info(p) = static_cast<Halfword>(Cstokenbase + Curcs);
      Begintokenli(p, Tokbackedup);
    }
    Curcmd = Cmdspace;
    Curchr = ' ';
  }
  if (Scannerstatu > Scannerskipping) {
    Runaway();
    Printnl(262);  // "! "
    if (Curcs == 0) {
      Print(602);  // the file ended
    } else {
      Curcs = 0;
      Print(603);  // forbidden control sequence
    }
    Print(604);
    // The closing tokens that let the absorbing routine finish.
    int32_t p = Getavail();
    switch (Scannerstatu) {
      case Scannerdefining:
        Print(568);
        Info(p) = Rightbracetoken;
        break;
      case Scannermatching:
        Print(610);
        Info(p) = static_cast<Halfword>(Partoken);
        Longstate = Cmdoutercall;
        break;
      case Scanneraligning: {
        Print(570);
        Info(p) = Rightbracetoken;
        const int32_t q = p;
        p = Getavail();
        Link(p) = static_cast<Halfword>(q);
        Info(p) = Tokenrowend;
        Alignstate = -1000000;
        break;
      }
      default:  // absorbing
        Print(571);
        Info(p) = Rightbracetoken;
        break;
    }
    Begintokenli(p, Tokinserted);
    Print(605);
    Sprintcs(Warningindex);
    Help(606, 607, 608, 609);
    Error();
  } else {  // skipping conditional text
    Printnl(262);  // "! "
    Print(596);
    Printcmdchr(Cmdconditional, Curif);
    Print(597);
    Printint(Skipline);
    Help(Curcs == 0 ? 601 : 598, 599, 600);
    Curcs = 0;
    Curtok = Tokencondend;
    Inserror();
  }
  Deletionsall = true;
}

void Firmupthelin() {
  Curinput.Limit = static_cast<uint16_t>(Last);
  if (Parpauseperline() > 0 && Interaction > Interactionnonstop) {
    Println();
    for (int32_t k = Curinput.Start; k < Curinput.Limit; ++k) Print(Buffer[k]);
    First = Curinput.Limit;
    Print(616);  // the pause prompt
    Terminput();
    if (Last > First) {  // the typed line replaces the file's
      for (int32_t k = First; k < Last; ++k) Buffer[k + Curinput.Start - First] = Buffer[k];
      Curinput.Limit = static_cast<uint16_t>(Curinput.Start + Last - First);
    }
  }
}

}  // namespace vok

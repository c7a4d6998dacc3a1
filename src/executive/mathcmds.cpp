// Math-mode commands: the handlers that build math lists. A math list is a
// list level of mode -203 (or 203 for a display) whose Aux word is the
// pending fraction waiting for its denominator. Sub-formulas, choices and
// left...right pairs open their own levels in groups that the end of
// groups closes again through Finmlist and Buildchoices; the save-stack
// word below such a group says where its list goes (a field's address, or
// the number of the choice list being built).
#include "executive/mathcmds.h"

#include "executive/handlers.h"
#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanning.h"
#include "math/noads.h"

namespace vok {

namespace {

constexpr int32_t Mathcodeactive = 0x8000;    // the character acts as its active character
constexpr int32_t Mathcodevariable = 0x7000;  // classes from here on take the current family

// The family of math code c: the current family for a variable code when
// that family is a real one, else the code's own.
inline int32_t Mathfamily(int32_t c) {
  if (c >= Mathcodevariable && Parcurfamily() >= 0 && Parcurfamily() < 16) return Parcurfamily();
  return (c / 256) % 16;
}

// The field f becomes math character c.
inline void Setfield(int32_t f, int32_t c) {
  Fieldkind(f) = Fieldmathchar;
  Character(f) = static_cast<Quarterword>(c % 256);
  Family(f) = static_cast<Quarterword>(Mathfamily(c));
}

// The current character is read again as its active character.
void Backactive() {
  Curcs = Curchr + Activebase;
  Curcmd = Eqtype(Curcs);
  Curchr = Equiv(Curcs);
  Xtoken();
  Backinput();
}

// A noad of type t and size s with empty nucleus and scripts, appended.
int32_t Appendnoad(int32_t t, int32_t s) {
  const int32_t p = Getnode(s);
  Nodetype(p) = static_cast<Quarterword>(t);
  Subtype(p) = 0;
  Mem[Nucleus(p)] = Emptyfield;
  Mem[Subscript(p)] = Emptyfield;
  Mem[Superscript(p)] = Emptyfield;
  Tailappend(p);
  return p;
}

// Is the list's last item a noad that can take scripts (not a left or
// right noad, nor another kind of node)? Math lists hold no characters.
inline bool Scriptsallowed() {
  return Tail() != Head() && Nodetype(Tail()) >= Ordnoad && Nodetype(Tail()) < Leftnoad;
}

}  // namespace

void Pushmath(int32_t c) {
  Pushnest();
  Mode() = Modeinnermath;
  Pendingfraction() = Nullpointer;
  Newsavelevel(c);
}

void Scanmath(int32_t p) {
  int32_t c;
restart:
  do Getxtoken();
  while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
reswitch:
  switch (Curcmd) {
    case Cmdletter:
    case Cmdotherchar:
    case Cmdcharshorthand:
      c = Equiv(Mathcodebase + Curchr);
      if (c == Mathcodeactive) {
        Backactive();
        goto restart;
      }
      break;
    case Cmdcharnum:
      Scancharnum();
      Curchr = Curval;
      Curcmd = Cmdcharshorthand;
      goto reswitch;
    case Cmdmathcharnum:
      Scanfifteenb();
      c = Curval;
      break;
    case Cmdmathcharshorthand:
      c = Curchr;
      break;
    case Cmddelimnum:
      Scantwentyse();
      c = Curval / 4096;
      break;
    default:  // a sub-formula in braces
      Backinput();
      Scanleftbrac();
      Saved(0) = p;
      ++Saveptr;
      Pushmath(Groupmath);
      return;
  }
  Setfield(p, c);
}

void Setmathchar(int32_t c) {
  if (c >= Mathcodeactive) {
    Backactive();
    return;
  }
  const int32_t p = Newnoad();
  Fieldkind(Nucleus(p)) = Fieldmathchar;
  Character(Nucleus(p)) = static_cast<Quarterword>(c % 256);
  Family(Nucleus(p)) = static_cast<Quarterword>((c / 256) % 16);
  if (c >= Mathcodevariable) {
    Family(Nucleus(p)) = static_cast<Quarterword>(Mathfamily(c));
    Nodetype(p) = Ordnoad;
  } else {
    Nodetype(p) = static_cast<Quarterword>(Ordnoad + c / 4096);
  }
  Tailappend(p);
}

void Mathlimitswi() {
  if (Head() != Tail() && Nodetype(Tail()) == Opnoad) {
    Subtype(Tail()) = static_cast<Quarterword>(Curchr);
    return;
  }
  Printnl(262);
  Print(1127);  // A limits switch must follow a math operator
  Help(1128);
  Error();
}

void Scandelimite(int32_t p, bool r) {
  if (r) {
    Scantwentyse();
  } else {
    do Getxtoken();
    while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
    switch (Curcmd) {
      case Cmdletter:
      case Cmdotherchar:
        Curval = Intval(Eqtb[Delimcodebase + Curchr]);
        break;
      case Cmddelimnum:
        Scantwentyse();
        break;
      default:
        Curval = -1;
    }
  }
  if (Curval < 0) {
    Printnl(262);
    Print(1129);  // Missing delimiter; the null delimiter is used
    Help(1130, 1131, 1132, 1133, 1134, 1135);
    Backerror();
    Curval = 0;
  }
  Smallfamily(p) = static_cast<Quarterword>((Curval / 0x100000) % 16);
  Smallchar(p) = static_cast<Quarterword>((Curval / 4096) % 256);
  Largefamily(p) = static_cast<Quarterword>((Curval / 256) % 16);
  Largechar(p) = static_cast<Quarterword>(Curval % 256);
}

void Mathradical() {
  const int32_t p = Appendnoad(Radicalnoad, Radicalnoadsize);
  Scandelimite(Leftdelimiter(p), true);
  Scanmath(Nucleus(p));
}

void Mathac() {
  if (Curcmd == Cmdaccent) {
    Printnl(262);
    Print(1136);  // Use
    Printesc(521);  // mathaccent
    Print(1137);  //  for accents in math mode
    Help(1138, 1139);
    Error();
  }
  const int32_t p = Appendnoad(Accentnoad, Accentnoadsize);
  Scanfifteenb();
  Setfield(Accentchar(p), Curval);
  Scanmath(Nucleus(p));
}

void Appendchoice() {
  Tailappend(Newchoice());
  Saved(0) = 0;  // the display list comes first
  ++Saveptr;
  Pushmath(Groupmathchoice);
  Scanleftbrac();
}

void Buildchoices() {
  Unsave();
  const int32_t p = Finmlist(Nullpointer);
  switch (Saved(-1)) {
    case 0:
      Choicedisplay(Tail()) = static_cast<Halfword>(p);
      break;
    case 1:
      Choicetext(Tail()) = static_cast<Halfword>(p);
      break;
    case 2:
      Choicescript(Tail()) = static_cast<Halfword>(p);
      break;
    default:  // the fourth list ends the choice
      Choicescriptscript(Tail()) = static_cast<Halfword>(p);
      --Saveptr;
      return;
  }
  ++Saved(-1);
  Pushmath(Groupmathchoice);
  Scanleftbrac();
}

void Subsup() {
  int32_t t = Fieldempty;
  int32_t p = Nullpointer;
  if (Scriptsallowed()) {
    p = Superscript(Tail()) + Curcmd - Cmdsuperscript;  // the subscript word follows
    t = Fieldkind(p);
  }
  if (p == Nullpointer || t != Fieldempty) {
    Tailappend(Newnoad());
    p = Superscript(Tail()) + Curcmd - Cmdsuperscript;
    if (t != Fieldempty) {
      Printnl(262);
      if (Curcmd == Cmdsuperscript) {
        Print(1140);  // Double superscript
        Help(1141);
      } else {
        Print(1142);  // Double subscript
        Help(1143);
      }
      Error();
    }
  }
  Scanmath(p);
}

void Mathfraction() {
  const int32_t c = Curchr;
  if (Pendingfraction() != Nullpointer) {  // read the arguments and drop them
    if (c >= Fractiondelimited) {
      Scandelimite(Scratchword, false);
      Scandelimite(Scratchword, false);
    }
    if (c % Fractiondelimited == Fractionscanrule) Scandimen(false, false, false);
    Printnl(262);
    Print(1150);  // Two fractions in one group; braces must separate them
    Help(1151, 1152, 1153);
    Error();
    return;
  }
  const int32_t f = Getnode(Fractionnoadsize);
  Pendingfraction() = f;
  Nodetype(f) = Fractionnoad;
  Subtype(f) = 0;
  Fieldkind(Numerator(f)) = Fieldsublist;
  Fieldptr(Numerator(f)) = Link(Head());
  Mem[Denominator(f)] = Emptyfield;
  Mem[Leftdelimiter(f)] = Nulldelimite;
  Mem[Rightdelimiter(f)] = Nulldelimite;
  Link(Head()) = Nullpointer;
  Tail() = Head();
  if (c >= Fractiondelimited) {
    Scandelimite(Leftdelimiter(f), false);
    Scandelimite(Rightdelimiter(f), false);
  }
  switch (c % Fractiondelimited) {
    case Fractionscanrule:
      Scandimen(false, false, false);
      Thickness(f) = Curval;
      break;
    case Fractiondefaultrule:
      Thickness(f) = Defaultthickness;
      break;
    default:
      Thickness(f) = 0;
  }
}

void Mathleftrigh() {
  const int32_t t = Curchr;
  if (t == Rightnoad && Curgroup != Groupmathleft) {
    if (Curgroup == Groupmathshift) {
      Scandelimite(Scratchword, false);
      Printnl(262);
      Print(774);  // Extra
      Printesc(874);  // right
      Help(1154);
      Error();
    } else {
      Offsave();
    }
    return;
  }
  int32_t p = Newnoad();
  Nodetype(p) = static_cast<Quarterword>(t);
  Scandelimite(Delimiter(p), false);
  if (t == Leftnoad) {
    Pushmath(Groupmathleft);
    Link(Head()) = static_cast<Halfword>(p);
    Tail() = p;
    return;
  }
  p = Finmlist(p);
  Unsave();  // the left...right group
  Tailappend(Newnoad());
  Nodetype(Tail()) = Innernoad;
  Fieldkind(Nucleus(Tail())) = Fieldsublist;
  Fieldptr(Nucleus(Tail())) = static_cast<Halfword>(p);
}

// With a pending fraction the list so far is its denominator; when a
// right noad p closes the list, the left noad at the head of the numerator
// and p stay outside the fraction, so the result is left, fraction, right.
int32_t Finmlist(int32_t p) {
  int32_t q;
  const int32_t f = Pendingfraction();
  if (f != Nullpointer) {
    Fieldkind(Denominator(f)) = Fieldsublist;
    Fieldptr(Denominator(f)) = Link(Head());
    if (p == Nullpointer) {
      q = f;
    } else {
      q = Fieldptr(Numerator(f));
      if (q == Nullpointer || Nodetype(q) != Leftnoad) Confusion(874);  // right
      Fieldptr(Numerator(f)) = Link(q);
      Link(q) = static_cast<Halfword>(f);
      Link(f) = static_cast<Halfword>(p);
    }
  } else {
    Link(Tail()) = static_cast<Halfword>(p);
    q = Link(Head());
  }
  Popnest();
  return q;
}

}  // namespace vok

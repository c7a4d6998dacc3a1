// Main control. Maincontrol takes one expanded token after another and
// performs the command it stands for in the way the current mode dictates:
// the dispatch index is |mode| + command code, so that vertical (1),
// horizontal (102) and math (203) modes each have a row of 101 entries and
// inner and outer modes share one row. A character in horizontal mode does
// not go through a handler: it enters the main character loop, which stays
// inside this routine so that a word is processed without a call per
// character.
//
// The main character loop keeps a cursor pair (Curl, Curr) over the word:
// Curl is the left character, whose char-info word is Maini, and Curr the
// character after it (256 for the right boundary or for none). Ligstack
// holds what still lies to the right: the look-ahead character node, or a
// chain of ligature items made by ligature steps. Characters are appended
// to the list as they are passed; a pending ligature (Ligaturepres) is
// packed at wrap-up from all character nodes after Curq. Every word ends
// through wrap-up and move with Ligstack empty, at the dispatch point with
// the token that ended it.
#include "executive/maincontrol.h"

#include <cstdlib>

#include "builders/align.h"
#include "builders/pagebuilder.h"
#include "executive/alignerrors.h"
#include "executive/assignments.h"
#include "executive/boxes.h"
#include "executive/endgroups.h"
#include "executive/extensions.h"
#include "executive/formulas.h"
#include "executive/handlers.h"
#include "executive/mathcmds.h"
#include "executive/messages.h"
#include "executive/paragraphs.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "math/noads.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace vok {

int32_t Mainf = 0;
Memoryword Maini = {};
Memoryword Mainj = {};
int32_t Maink = 0;
int32_t Mainp = 0;
int32_t Mains = 0;
int32_t Bchar = Nonchar;
int32_t Falsebchar = Nonchar;
int32_t Curl = Nonchar;
int32_t Curr = Nonchar;
int32_t Curq = Nullpointer;
int32_t Ligstack = Nullpointer;
bool Ligaturepres = false;
bool Lfthit = false;
bool Rthit = false;
bool Insdisc = false;
bool Cancelbounda = false;

int32_t Fontgluespec(int32_t f) {
  int32_t s = Fontglue[f];
  if (s == Nullpointer) {
    s = Newspec(Zeroglue);  // its one owner is the cache
    Width(s) = Space(f);
    Stretch(s) = Spacestretch(f);
    Shrink(s) = Spaceshrink(f);
    Fontglue[f] = static_cast<uint16_t>(s);
  }
  return s;
}

namespace {

// Rows of the dispatch table.
constexpr int32_t V = Modevertical;
constexpr int32_t H = Modehorizontal;
constexpr int32_t M = Modemath;

// The space factor rule, for every character that enters the loop: codes
// above 1000 raise the factor only from 1000 on, code 0 leaves it alone.
inline void Adjustspacefactor(int32_t c) {
  Mains = Equiv(Spacefactorbase + c);
  if (Mains == 1000) {
    Spacefactor() = 1000;
  } else if (Mains < 1000) {
    if (Mains > 0) Spacefactor() = static_cast<Halfword>(Mains);
  } else if (Spacefactor() < 1000) {
    Spacefactor() = 1000;
  } else {
    Spacefactor() = static_cast<Halfword>(Mains);
  }
}

// Wrap-up step 1: finish the character Curl. The pending ligature is made
// from the character nodes after Curq; rightboundary (the first form)
// lets the right boundary count for its subtype once Ligstack is empty.
inline void Wrapup(bool rightboundary) {
  if (Curl >= Nonchar) return;
  if (Link(Curq) != Nullpointer && Character(Tail()) == Hyphenchar[Mainf]) Insdisc = true;
  if (Ligaturepres) {
    Mainp = Newligature(Mainf, Curl, Link(Curq));
    if (Lfthit) {
      Subtype(Mainp) = Ligboundaryleft;
      Lfthit = false;
    }
    if (rightboundary && Ligstack == Nullpointer) {
      ++Subtype(Mainp);
      Rthit = false;
    }
    Link(Curq) = static_cast<Halfword>(Mainp);
    Tail() = Mainp;
    Ligaturepres = false;
  }
  if (Insdisc) {
    Insdisc = false;
    if (Mode() > 0) Tailappend(Newdisc());  // none inside a box
  }
}

// The normal interword space: the interword glue parameter when it is set,
// else the current font's cached space, shared by reference.
void Appendnormalspace() {
  int32_t p;
  if (Parinterwordglue() == Zeroglue)
    p = Newglue(Fontgluespec(Equiv(Curfontloc)));
  else
    p = Newparamglue(12);  // the interword glue parameter
  Tailappend(p);
}

// A command that starts a paragraph in vertical mode: it is read again in
// the horizontal mode that Newgraf enters.
void Startparagraph() {
  Backinput();
  Newgraf(true);
}

// A rule of the kind the command gives.
void Appendrule() {
  Tailappend(Scanrulespec());
  const int32_t m = std::abs(Mode());
  if (m == V)
    Prevdepth() = Ignoredepth;
  else if (m == H)
    Spacefactor() = 1000;
}

// A box moved by the amount that follows the command (negated for the
// left and up forms).
void Shiftedbox() {
  const int32_t t = Curchr;
  Scandimen(false, false, false);
  Scanbox(t == Shiftasgiven ? Curval : -Curval);
}

// A vertically centred box in math mode: an inner vertical list in a
// group that the end of groups finishes.
void Vcenterbox() {
  Scanspec(Groupvcenter, false);
  Normalparagr();
  Pushnest();
  Mode() = Modeinnervertical;
  Prevdepth() = Ignoredepth;
  if (Parvboxstarttoks() != Nullpointer) Begintokenli(Parvboxstarttoks(), Tokvboxstart);
}

inline bool Ischaracter(int32_t cmd) {
  return cmd == Cmdletter || cmd == Cmdotherchar || cmd == Cmdcharshorthand;
}

}  // namespace

void Maincontrol() {
  if (Parjobstarttoks() != Nullpointer) Begintokenli(Parjobstarttoks(), Tokjobstart);

fetch:
  Getxtoken();

dispatch:
  if (Panicking) Checkmem(false);
  if (Parcommandtrace() > 0) Showcurcmdch();
  switch (std::abs(Mode()) + Curcmd) {
    // ---- the same in every mode ----
    case V + Cmdrelax:
    case H + Cmdrelax:
    case M + Cmdrelax:
      break;
    case V + Cmdrightbrace:
    case H + Cmdrightbrace:
    case M + Cmdrightbrace:
      Handlerightb();
      break;
    case V + Cmdaligntab:
    case H + Cmdaligntab:
    case M + Cmdaligntab:
    case V + Cmdrowend:
    case H + Cmdrowend:
    case M + Cmdrowend:
      Alignerror();
      break;
    case V + Cmdparamchar:
    case H + Cmdparamchar:
    case M + Cmdparamchar:
    case V + Cmdlastitem:
    case H + Cmdlastitem:
    case M + Cmdlastitem:
      Reportillega();
      break;
    case V + Cmdmark:
    case H + Cmdmark:
    case M + Cmdmark:
      Makemark();
      break;
    case V + Cmdshowwhatever:
    case H + Cmdshowwhatever:
    case M + Cmdshowwhatever:
      Showwhatever();
      break;
    case V + Cmdmakebox:
    case H + Cmdmakebox:
    case M + Cmdmakebox:
      Beginbox(0);
      break;
    case V + Cmddeletelast:
    case H + Cmddeletelast:
    case M + Cmddeletelast:
      Deletelast();
      break;
    case V + Cmdkern:
    case H + Cmdkern:
    case M + Cmdkern:
      Appendkern();
      break;
    case V + Cmdshipoutorleaders:
    case H + Cmdshipoutorleaders:
    case M + Cmdshipoutorleaders:
      Scanbox(Boxflag + 413 + Curchr);  // 99 ships out, 100..102 are leaders
      break;
    case V + Cmdnoalign:
    case H + Cmdnoalign:
    case M + Cmdnoalign:
      Noalignerror();
      break;
    case V + Cmdinsert:
    case H + Cmdinsert:
    case M + Cmdinsert:
      Begininserto();
      break;
    case V + Cmdskipspaces:
    case H + Cmdskipspaces:
    case M + Cmdskipspaces:
      do Getxtoken();
      while (Curcmd == Cmdspace);
      goto dispatch;
    case V + Cmdafterassign:
    case H + Cmdafterassign:
    case M + Cmdafterassign:
      Gettoken();
      Aftertoken = Curtok;
      break;
    case V + Cmdaftergroup:
    case H + Cmdaftergroup:
    case M + Cmdaftergroup:
      Gettoken();
      Saveforafter(Curtok);
      break;
    case V + Cmdpenalty:
    case H + Cmdpenalty:
    case M + Cmdpenalty:
      Appendpenalt();
      break;
    case V + Cmdcaseshift:
    case H + Cmdcaseshift:
    case M + Cmdcaseshift:
      Shiftcase();
      break;
    case V + Cmdmessage:
    case H + Cmdmessage:
    case M + Cmdmessage:
      Issuemessage();
      break;
    case V + Cmdextension:
    case H + Cmdextension:
    case M + Cmdextension:
      Doextension();
      break;
    case V + Cmdopenorclosein:
    case H + Cmdopenorclosein:
    case M + Cmdopenorclosein:
      Openorclosei();
      break;
    case V + Cmdbegingroup:
    case H + Cmdbegingroup:
    case M + Cmdbegingroup:
      Newsavelevel(Groupbeginend);
      break;
    case V + Cmdendgroup:
    case H + Cmdendgroup:
    case M + Cmdendgroup:
      if (Curgroup == Groupbeginend)
        Unsave();
      else
        Offsave();
      break;
    case V + Cmdomit:
    case H + Cmdomit:
    case M + Cmdomit:
      Omiterror();
      break;
    case V + Cmdbuildcsnameend:
    case H + Cmdbuildcsnameend:
    case M + Cmdbuildcsnameend:
      Cserror();
      break;

    // ---- vertical modes ----
    case V + Cmdleftbrace:
      Newsavelevel(Groupsimple);
      break;
    case V + Cmdmathshift:
    case V + Cmdletter:
    case V + Cmdotherchar:
    case V + Cmdcharshorthand:
    case V + Cmdcharnum:
    case V + Cmdunpackh:
    case V + Cmdhglue:
    case V + Cmdaligncolumns:
    case V + Cmdhlistrule:
    case V + Cmdaccent:
    case V + Cmddiscretionary:
    case V + Cmdexplicitspace:
    case V + Cmdcancelboundary:
      Startparagraph();
      break;
    case V + Cmdsuperscript:
    case V + Cmdsubscript:
    case V + Cmddelimnum:
    case V + Cmdmathcharnum:
    case V + Cmdmuglue:
    case V + Cmdmukern:
    case V + Cmdmathaccent:
    case V + Cmdleftright:
    case V + Cmdnoadkind:
    case V + Cmdlimitswitch:
    case V + Cmdfraction:
    case V + Cmdmathstyle:
    case V + Cmdmathchoice:
    case V + Cmdcondmathglue:
    case V + Cmdvcenter:
    case V + Cmdradical:
    case V + Cmdmathcharshorthand:
      Insertdollar();
      break;
    case V + Cmdendv:
      Doendv();
      break;
    case V + Cmdspace:
      break;
    case V + Cmdparend:
      Normalparagr();
      if (Mode() > 0) Buildpage();
      break;
    case V + Cmdendjob:
      if (Itsallover()) return;
      break;
    case V + Cmdshiftsideways:
      Shiftedbox();
      break;
    case V + Cmdshiftupdown:
    case V + Cmdadjust:
    case V + Cmditalic:
    case V + Cmdeqno:
      Reportillega();
      break;
    case V + Cmdunpackv:
      Unpackage();
      break;
    case V + Cmdvglue:
      Appendglue();
      break;
    case V + Cmdalignrows:
      Initalign();
      break;
    case V + Cmdvlistrule:
      Appendrule();
      break;
    case V + Cmdstartpar:
      Newgraf(Curchr > 0);
      break;

    // ---- horizontal modes ----
    case H + Cmdleftbrace:
      Newsavelevel(Groupsimple);
      break;
    case H + Cmdmathshift:
      Initmath();
      break;
    case H + Cmdsuperscript:
    case H + Cmdsubscript:
    case H + Cmddelimnum:
    case H + Cmdmathcharnum:
    case H + Cmdmuglue:
    case H + Cmdmukern:
    case H + Cmdmathaccent:
    case H + Cmdleftright:
    case H + Cmdnoadkind:
    case H + Cmdlimitswitch:
    case H + Cmdfraction:
    case H + Cmdmathstyle:
    case H + Cmdmathchoice:
    case H + Cmdcondmathglue:
    case H + Cmdvcenter:
    case H + Cmdradical:
    case H + Cmdmathcharshorthand:
      Insertdollar();
      break;
    case H + Cmdendv:
      Doendv();
      break;
    case H + Cmdspace:
      if (Spacefactor() == 1000)
        Appendnormalspace();
      else
        Appspace();
      break;
    case H + Cmdexplicitspace:
      Appendnormalspace();
      break;
    case H + Cmdletter:
    case H + Cmdotherchar:
    case H + Cmdcharshorthand:
      goto mainloop;
    case H + Cmdcharnum:
      Scancharnum();
      Curchr = Curval;
      goto mainloop;
    case H + Cmdcancelboundary:
      Getxtoken();
      if (Ischaracter(Curcmd) || Curcmd == Cmdcharnum) Cancelbounda = true;
      goto dispatch;
    case H + Cmdparend:
      if (Alignstate < 0) Offsave();  // an entry of an alignment is still open
      Endgraf();
      if (Mode() == Modevertical) Buildpage();
      break;
    case H + Cmdendjob:
    case H + Cmdunpackv:
    case H + Cmdvglue:
    case H + Cmdalignrows:
    case H + Cmdvlistrule:
      Headforvmode();
      break;
    case H + Cmdshiftsideways:
    case H + Cmdeqno:
      Reportillega();
      break;
    case H + Cmdshiftupdown:
      Shiftedbox();
      break;
    case H + Cmdunpackh:
      Unpackage();
      break;
    case H + Cmdhglue:
      Appendglue();
      break;
    case H + Cmdaligncolumns:
      Initalign();
      break;
    case H + Cmdhlistrule:
      Appendrule();
      break;
    case H + Cmdadjust:
      Begininserto();
      break;
    case H + Cmdstartpar:
      Indentinhmod();
      break;
    case H + Cmditalic:
      Appenditalic();
      break;
    case H + Cmdaccent:
      Makeaccent();
      break;
    case H + Cmddiscretionary:
      Appenddiscre();
      break;

    // ---- math modes ----
    case M + Cmdleftbrace:
      Tailappend(Newnoad());
      Backinput();
      Scanmath(Nucleus(Tail()));
      break;
    case M + Cmdmathshift:
      if (Curgroup == Groupmathshift)
        Aftermath();
      else
        Offsave();
      break;
    case M + Cmdsuperscript:
    case M + Cmdsubscript:
      Subsup();
      break;
    case M + Cmdendv:
    case M + Cmdparend:
    case M + Cmdendjob:
    case M + Cmdunpackv:
    case M + Cmdvglue:
    case M + Cmdaligncolumns:
    case M + Cmdvlistrule:
      Insertdollar();
      break;
    case M + Cmdspace:
    case M + Cmdcancelboundary:
      break;
    case M + Cmdletter:
    case M + Cmdotherchar:
    case M + Cmdcharshorthand:
      Setmathchar(Equiv(Mathcodebase + Curchr));
      break;
    case M + Cmdcharnum:
      Scancharnum();
      Curchr = Curval;
      Setmathchar(Equiv(Mathcodebase + Curchr));
      break;
    case M + Cmddelimnum:
      Scantwentyse();
      Setmathchar(Curval / 4096);
      break;
    case M + Cmdmathcharnum:
      Scanfifteenb();
      Setmathchar(Curval);
      break;
    case M + Cmdmathcharshorthand:
      Setmathchar(Curchr);
      break;
    case M + Cmdshiftsideways:
      Reportillega();
      break;
    case M + Cmdshiftupdown:
      Shiftedbox();
      break;
    case M + Cmdunpackh:
      Unpackage();
      break;
    case M + Cmdhglue:
    case M + Cmdmuglue:
      Appendglue();
      break;
    case M + Cmdmukern:
      Appendkern();
      break;
    case M + Cmdalignrows:
      if (Privileged()) {
        if (Curgroup == Groupmathshift)
          Initalign();  // an alignment in a display
        else
          Offsave();
      }
      break;
    case M + Cmdhlistrule:
      Appendrule();
      break;
    case M + Cmdadjust:
      Begininserto();
      break;
    case M + Cmdstartpar:
      Indentinhmod();
      break;
    case M + Cmditalic:
      Tailappend(Newkern(0));
      break;
    case M + Cmdaccent:
    case M + Cmdmathaccent:
      Mathac();
      break;
    case M + Cmddiscretionary:
      Appenddiscre();
      break;
    case M + Cmdeqno:
      if (Privileged()) {
        if (Curgroup == Groupmathshift)
          Starteqno();
        else
          Offsave();
      }
      break;
    case M + Cmdleftright:
      Mathleftrigh();
      break;
    case M + Cmdnoadkind:
      Tailappend(Newnoad());
      Nodetype(Tail()) = static_cast<Quarterword>(Curchr);
      Scanmath(Nucleus(Tail()));
      break;
    case M + Cmdlimitswitch:
      Mathlimitswi();
      break;
    case M + Cmdfraction:
      Mathfraction();
      break;
    case M + Cmdmathstyle:
      Tailappend(Newstyle(Curchr));
      break;
    case M + Cmdmathchoice:
      Appendchoice();
      break;
    case M + Cmdcondmathglue:
      Tailappend(Newglue(Zeroglue));
      Subtype(Tail()) = Gluecondmath;
      break;
    case M + Cmdvcenter:
      Vcenterbox();
      break;
    case M + Cmdexplicitspace:
      Appendnormalspace();
      break;
    case M + Cmdradical:
      Mathradical();
      break;

    // ---- assignments, in every mode ----
    default:  // codes 71..100; |mode| + Curcmd never exceeds 303
      if (Curcmd >= Cmdfirstassign && Curcmd <= Cmdlastnonexpandable) Prefixedcomm();
      break;
  }
  goto fetch;

mainloop:
  // Entry: the character in Curchr starts a word.
  Adjustspacefactor(Curchr);
  Mainf = Equiv(Curfontloc);
  Bchar = Fontbchar[Mainf];
  Falsebchar = Fontfalsebch[Mainf];
  if (Mode() > 0 && Parlanguagecode() != Auxlanguage()) Fixlanguage();
  Ligstack = Fastgetavail();
  Font(Ligstack) = static_cast<Quarterword>(Mainf);
  Curl = Curchr;
  Character(Ligstack) = static_cast<Quarterword>(Curl);
  Curq = Tail();
  if (Cancelbounda) {
    Cancelbounda = false;
    Maink = 0;
  } else {
    Maink = Bcharlabel[Mainf];
  }
  if (Maink == 0) goto movecharacter;
  Curr = Curl;  // the word starts at the left boundary
  Curl = Nonchar;
  goto ligfetch;

wrapup:
  Wrapup(Rthit);

move:
  if (Ligstack == Nullpointer) goto dispatch;  // the token that ended the word
  Curq = Tail();
  Curl = Character(Ligstack);

movestack:
  if (Ligstack < Himemmin) goto moveligature;

movecharacter:
  if (Curchr < Fontbc[Mainf] || Curchr > Fontec[Mainf]) {
    Charwarning(Mainf, Curchr);
    Freeavail(Ligstack);
    goto fetch;
  }
  Maini = Fontinfo[Charbase[Mainf] + Curl];
  if (!Charexists(Maini)) {
    Charwarning(Mainf, Curchr);
    Freeavail(Ligstack);
    goto fetch;
  }
  Tailappend(Ligstack);

lookahead:
  Getnext();
  if (Ischaracter(Curcmd)) goto lookaheadcharacter;
  Xtoken();
  if (Ischaracter(Curcmd)) goto lookaheadcharacter;
  if (Curcmd == Cmdcharnum) {
    Scancharnum();
    Curchr = Curval;
    goto lookaheadcharacter;
  }
  if (Curcmd == Cmdcancelboundary) Bchar = Nonchar;
  Curr = Bchar;
  Ligstack = Nullpointer;
  goto ligloop;

lookaheadcharacter:
  Adjustspacefactor(Curchr);
  Ligstack = Fastgetavail();
  Font(Ligstack) = static_cast<Quarterword>(Mainf);
  Curr = Curchr;
  Character(Ligstack) = static_cast<Quarterword>(Curr);
  if (Curr == Falsebchar) Curr = Nonchar;

ligloop:
  // The pair (Curl, Curr): find Curr in the program of Curl.
  if (Chartag(Maini) != Tagligkern || Curr == Nonchar) goto wrapup;
  Maink = Ligkernstart(Mainf, Maini);
  Mainj = Fontinfo[Maink];
  if (Skipbyte(Mainj) <= Stopflag) goto ligexamine;
  Maink = Ligkernrestart(Mainf, Mainj);  // the program starts elsewhere

ligfetch:
  Mainj = Fontinfo[Maink];

ligexamine:
  if (Nextchar(Mainj) == Curr && Skipbyte(Mainj) <= Stopflag) {
    if (Opbyte(Mainj) >= Kernflag) {
      Wrapup(Rthit);
      Tailappend(Newkern(Charkern(Mainf, Mainj)));
      goto move;
    }
    if (Curl == Nonchar)
      Lfthit = true;
    else if (Ligstack == Nullpointer)
      Rthit = true;
    switch (Opbyte(Mainj)) {
      case 1:
      case 5:  // the left character is replaced
        Curl = Rembyte(Mainj);
        Maini = Fontinfo[Charbase[Mainf] + Curl];
        Ligaturepres = true;
        break;
      case 2:
      case 6:  // the right character is replaced
        Curr = Rembyte(Mainj);
        if (Ligstack == Nullpointer) {  // the right boundary is consumed
          Ligstack = Newligitem(Curr);
          Bchar = Nonchar;
        } else if (Ligstack >= Himemmin) {
          Mainp = Ligstack;
          Ligstack = Newligitem(Curr);
          Ligoriginal(Ligstack) = static_cast<Halfword>(Mainp);
        } else {
          Character(Ligstack) = static_cast<Quarterword>(Curr);
        }
        break;
      case 3:  // a character is inserted between them
        Curr = Rembyte(Mainj);
        Mainp = Ligstack;
        Ligstack = Newligitem(Curr);
        Link(Ligstack) = static_cast<Halfword>(Mainp);
        break;
      case 7:
      case 11:  // the left character is finished, a new one follows
        Wrapup(false);
        Curq = Tail();
        Curl = Rembyte(Mainj);
        Maini = Fontinfo[Charbase[Mainf] + Curl];
        Ligaturepres = true;
        break;
      default:  // both are replaced by one
        Curl = Rembyte(Mainj);
        Ligaturepres = true;
        if (Ligstack == Nullpointer) goto wrapup;
        goto movestack;
    }
    if (Opbyte(Mainj) > 4 && Opbyte(Mainj) != 7) goto wrapup;  // the result is not examined again
    if (Curl < Nonchar) goto ligloop;
    Maink = Bcharlabel[Mainf];  // the left boundary is still the left character
    goto ligfetch;
  }
  if (Skipbyte(Mainj) == 0) {
    ++Maink;
  } else {
    if (Skipbyte(Mainj) >= Stopflag) goto wrapup;  // the program is exhausted
    Maink += Skipbyte(Mainj) + 1;
  }
  goto ligfetch;

moveligature:
  // The top of Ligstack is a ligature item: its original character (if
  // any) joins the list, and its character becomes the left one.
  Mainp = Ligoriginal(Ligstack);
  if (Mainp != Nullpointer) Tailappend(Mainp);
  {
    const int32_t t = Ligstack;
    Ligstack = Link(t);
    Freenode(t, Ligitemsize);
  }
  Maini = Fontinfo[Charbase[Mainf] + Curl];
  Ligaturepres = true;
  if (Ligstack == Nullpointer) {
    if (Mainp != Nullpointer) goto lookahead;
    Curr = Bchar;
  } else {
    Curr = Character(Ligstack);
  }
  goto ligloop;
}

}  // namespace vok

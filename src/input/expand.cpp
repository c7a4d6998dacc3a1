// Expansion. Getxtoken is the source of tokens for everything that wants
// expanded input: it reads with Getnext and expands macros and expandable
// primitives until a token arrives that main control or a scanner can use.
// Expand performs one expansion step; Macrocall matches a macro's parameter
// text against the input, collects its arguments and starts its body.
//
// A macro's stored list is: reference node, parameter text (match tokens
// Matchtokenbase + c and delimiter tokens), Endmatchtoken, body. Each match
// token is one parameter; the tokens up to the next match token or the end
// are its delimiter (none: the parameter is undelimited).
#include "input/expand.h"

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
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"

namespace vok {

int32_t Longstate = Cmdcall;
uint16_t Pstack[Pstacksize];

namespace {

// Expansions in progress, one inside another: a name being built, a number
// being read or a condition being tested may meet a macro that starts the
// same again, and each such level holds call frames of the engine while
// the input stack need not grow at all (a macro's last token pops its
// level first). The nesting is bounded well below what the machine's own
// stack holds, and beyond it the run stops with a capacity report.
constexpr int32_t Expanddepthcapacity = 5000;
int32_t Expanddepth = 0;

// A match token or the end of the parameter text: a delimiter is complete.
inline bool Ismatchorend(int32_t t) { return t >= Matchtokenbase && t <= Endmatchtoken; }

// Append token t to the list whose last node is p.
inline void Storetoken(int32_t& p, int32_t t) {
  const int32_t q = Fastgetavail();
  Link(p) = static_cast<Halfword>(q);
  Info(q) = static_cast<Halfword>(t);
  p = q;
}

}  // namespace

void Getxtoken() {
  for (;;) {
    Getnext();
    if (Curcmd <= Cmdlastnonexpandable) break;
    if (Curcmd >= Cmdcall) {
      if (Curcmd < Cmdendtemplate) {
        Macrocall();
      } else {  // end of an alignment template; Curchr is already Nulllist
        Curcs = Frozenendv;
        Curcmd = Cmdendv;
        break;
      }
    } else {
      Expand();
    }
  }
  Curtok = Curcs == 0 ? Curcmd * 256 + Curchr : Cstokenbase + Curcs;
}

void Xtoken() {
  while (Curcmd > Cmdlastnonexpandable) {
    Expand();
    Getnext();
  }
  Curtok = Curcs == 0 ? Curcmd * 256 + Curchr : Cstokenbase + Curcs;
}

void Insertrelax() {
  Curtok = Cstokenbase + Curcs;
  Backinput();
  Curtok = Tokenrelax;
  Backinput();
  Index() = Tokinserted;
}

void Buildcsname() {
  // The characters go into a list of their own: the expansions met on
  // the way may use the temporary list head themselves.
  const int32_t r = Getavail();
  int32_t p = r;
  do {
    Getxtoken();
    if (Curcs == 0) Storetoken(p, Curtok);
  } while (Curcs == 0);
  if (Curcmd != Cmdbuildcsnameend) {
    Printnl(262);  // "! "
    Print(623);    // "Missing "
    Printesc(503);
    Print(624);    // " inserted"
    Help(625, 626);
    Backerror();
  }
  int32_t j = First;
  for (p = Link(r); p != 0; p = Link(p)) {
    if (j >= Maxbufstack) {
      Maxbufstack = j + 1;
      // First may be 1000 already (after a full terminal line)
      if (Maxbufstack >= Buffercapacity) Overflow(256, Buffercapacity);  // buffer size
    }
    Buffer[j] = Info(p) % 256;
    ++j;
  }
  if (j > First + 1) {
    Nonewcontrol = false;
    Curcs = Idlookup(First, j - First);
    Nonewcontrol = true;
  } else if (j == First) {
    Curcs = Nullcs;
  } else {
    Curcs = Singlebase + Buffer[First];
  }
  Flushlist(r);
  if (Eqtype(Curcs) == Cmdundefined) Eqdefine(Curcs, Cmdrelax, Relaxnormal);
  Curtok = Cstokenbase + Curcs;
  Backinput();
}

void Expand() {
  const int32_t cvbackup = Curval;
  const int32_t cvlbackup = Curvallevel;
  const int32_t radixbackup = Radix;
  const int32_t cobackup = Curorder;
  const int32_t backupbackup = Link(Keywordbackuphead);
  if (++Expanddepth > Expanddepthcapacity) Overflow(1300, Expanddepthcapacity);  // expansion depth

  if (Curcmd < Cmdcall) {
    if (Parcommandtrace() > 1) Showcurcmdch();
    switch (Curcmd) {
      case Cmdmarkvalue:
        if (Curmark[Curchr] != 0) Begintokenli(Curmark[Curchr], Tokmarktext);
        break;
      case Cmdexpandsecond: {  // expand the token after the next one, once
        Gettoken();
        const int32_t t = Curtok;
        Gettoken();
        if (Curcmd > Cmdlastnonexpandable)
          Expand();
        else
          Backinput();
        Curtok = t;
        Backinput();
        break;
      }
      case Cmdsuppressexpand: {
        const int32_t savescanner = Scannerstatu;
        Scannerstatu = Scannernormal;
        Gettoken();
        Scannerstatu = savescanner;
        const int32_t t = Curtok;
        Backinput();  // Start and Loc now point at t
        if (t >= Cstokenbase) {
          const int32_t p = Getavail();
          Info(p) = Tokennoexpandmarker;
          Link(p) = Loc();
          Start() = static_cast<uint16_t>(p);
          Loc() = static_cast<uint16_t>(p);
        }
        break;
      }
      case Cmdbuildcsname:
        Buildcsname();
        break;
      case Cmdconvert:
        Convtoks();
        break;
      case Cmdthe:
        Insthetoks();
        break;
      case Cmdconditional:
        Conditional();
        break;
      case Cmdcondlimit:
        if (Curchr > Iflimit) {
          if (Iflimit == Limitifpart) {
            Insertrelax();  // the test is not finished yet
          } else {
            Printnl(262);  // "! "
            Print(774);    // "Extra "
            Printcmdchr(Cmdcondlimit, Curchr);
            Help(775);
            Error();
          }
        } else {
          while (Curchr != Limitend) Passtext();
          Popcondition();
        }
        break;
      case Cmdinput:
        if (Curchr > 0)
          Forceeof = true;
        else if (Nameinprogre)
          Insertrelax();
        else
          Startinput();
        break;
      default:  // an undefined control sequence
        Printnl(262);  // "! "
        Print(617);    // "Undefined control sequence"
        Help(618, 619, 620, 621, 622);
        Error();
        break;
    }
  } else if (Curcmd < Cmdendtemplate) {
    Macrocall();
  } else {
    Curtok = Tokenendv;
    Backinput();
  }

  --Expanddepth;
  Curval = cvbackup;
  Curvallevel = cvlbackup;
  Radix = radixbackup;
  Curorder = cobackup;
  Link(Keywordbackuphead) = static_cast<Halfword>(backupbackup);
}

// Matching proceeds parameter by parameter. For a delimited parameter, r
// walks the delimiter as its tokens are matched and s marks its start;
// a mismatch after a partial match gives the first matched token to the
// argument and resumes with the longest suffix of the matched tokens that
// is again a prefix of the delimiter.
void Macrocall() {
  const int32_t savescanner = Scannerstatu;
  const int32_t savewarning = Warningindex;
  Warningindex = Curcs;
  const int32_t ref = Curchr;
  int32_t r = Link(ref);
  int32_t n = 0;
  if (Partracemacros() > 0) {
    Begindiagnos();
    Println();
    Printcs(Warningindex);
    Tokenshow(ref);
    Enddiagnosti(false);
  }
  if (Info(r) != Endmatchtoken) {
    Scannerstatu = Scannermatching;
    int32_t unbalance = 0;
    Longstate = Eqtype(Curcs);
    if (Longstate >= Cmdoutercall) Longstate -= 2;
    int32_t s = 0, p = Templisthead, m = 0, rbraceptr = 0, matchchr = 0;
    do {
      Link(Templisthead) = 0;
      if (Info(r) > Matchtokenbase + 255 || Info(r) < Matchtokenbase) {
        s = 0;  // a delimiter demanded before any parameter
      } else {
        matchchr = Info(r) - Matchtokenbase;
        s = Link(r);
        r = s;
        p = Templisthead;
        m = 0;
      }
      bool found = false;
      while (!found) {
        Gettoken();
        if (Curtok == Info(r)) {  // the delimiter goes on matching
          r = Link(r);
          if (Ismatchorend(Info(r))) {
            if (Curtok < Leftbracelimit) --Alignstate;
            found = true;
          }
          continue;
        }
        if (s != r) {
          if (s == 0) {  // the text demands a token that is not there
            Printnl(262);  // "! "
            Print(648);    // "Use of "
            Sprintcs(Warningindex);
            Print(649);    // " doesn't match its definition"
            Help(650, 651, 652, 653);
            Error();
            goto leave;
          }
          // Give back the tokens matched so far, one at a time, until a
          // shorter match is again in force.
          bool resumed = false;
          int32_t t = s;
          do {
            Storetoken(p, Info(t));
            ++m;
            int32_t u = Link(t), v = s;
            for (;;) {
              if (u == r) {
                if (Curtok == Info(v)) {
                  r = Link(v);
                  resumed = true;
                }
                break;
              }
              if (Info(u) != Info(v)) break;
              u = Link(u);
              v = Link(v);
            }
            if (resumed) break;
            t = Link(t);
          } while (t != r);
          if (resumed) continue;
          r = s;
        }
        if (Curtok == Partoken && Longstate != Cmdlongcall) goto runaway;
        if (Curtok < Rightbracelimit) {
          if (Curtok < Leftbracelimit) {  // a whole group goes into the argument
            unbalance = 1;
            for (;;) {
              Storetoken(p, Curtok);
              Gettoken();
              if (Curtok == Partoken && Longstate != Cmdlongcall) goto runaway;
              if (Curtok < Rightbracelimit) {
                if (Curtok < Leftbracelimit) {
                  ++unbalance;
                } else if (--unbalance == 0) {
                  break;
                }
              }
            }
            rbraceptr = p;
            Storetoken(p, Curtok);
          } else {  // an extra right brace: end the argument as a runaway
            Backinput();
            Printnl(262);  // "! "
            Print(635);    // "Argument of "
            Sprintcs(Warningindex);
            Print(636);    // " has an extra }"
            Help(637, 638, 639, 640, 641, 642);
            ++Alignstate;
            Longstate = Cmdcall;
            Curtok = Partoken;
            Inserror();
            continue;
          }
        } else {
          // Spaces before an undelimited argument are skipped.
          if (Curtok == Spacetoken && Info(r) <= Endmatchtoken && Info(r) >= Matchtokenbase) continue;
          Storetoken(p, Curtok);
        }
        ++m;
        if (Ismatchorend(Info(r))) found = true;
      }
      // The argument is complete.
      if (s != 0) {
        if (m == 1 && Info(p) < Rightbracelimit && p != Templisthead) {  // one braced group
          Link(rbraceptr) = 0;
          Freeavail(p);
          p = Link(Templisthead);
          Pstack[n] = Link(p);
          Freeavail(p);
        } else {
          Pstack[n] = Link(Templisthead);
        }
        ++n;
        if (Partracemacros() > 0) {
          Begindiagnos();
          Printnl(matchchr);
          Printint(n);
          Print(654);  // "<-"
          Showtokenlis(Pstack[n - 1], 0, 1000);
          Enddiagnosti(false);
        }
      }
    } while (Info(r) != Endmatchtoken);
    goto feed;

  runaway:  // a paragraph end in the argument of a macro that is not long
    if (Longstate == Cmdcall) {
      Runaway();
      Printnl(262);  // "! "
      Print(643);    // "Paragraph ended before "
      Sprintcs(Warningindex);
      Print(644);    // " was complete"
      Help(645, 646, 647);
      Backerror();
    }
    Pstack[n] = Link(Templisthead);
    Alignstate -= unbalance;
    for (int32_t k = 0; k <= n; ++k) Flushlist(Pstack[k]);
    goto leave;
  }

feed:
  // Finished lists go first, so that tail calls do not deepen the stack.
  while (State() == Statetokenlist && Loc() == 0 && Index() != Tokvtemplate) Endtokenlist();
  Begintokenli(ref, Tokmacro);
  Name() = static_cast<uint16_t>(Warningindex);
  Loc() = Link(r);
  if (n > 0) {
    if (Paramptr + n > Maxparamstac) {
      Maxparamstac = Paramptr + n;
      if (Maxparamstac > Paramstackcapacity) Overflow(634, Paramstackcapacity);  // parameter stack size
    }
    for (int32_t k = 0; k < n; ++k) Paramstack[Paramptr + k] = Pstack[k];
    Paramptr += n;
  }

leave:
  Scannerstatu = savescanner;
  Warningindex = savewarning;
}

}  // namespace vok

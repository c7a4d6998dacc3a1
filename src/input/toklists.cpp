// Building token lists: the parameter text and body of a definition, the
// balanced text of a mark, message, write or special (expanded or not), the
// lines of a read stream or the terminal, the printed value of an internal
// quantity and the text of a conversion command.
//
// Stored lists start with a reference node (Defref while being built);
// temporary lists hang after Templisthead. The builders return the tail,
// so that the caller may append more.
#include "input/toklists.h"

#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/internals.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace vok {

int32_t Defref = 0;
int32_t Readopen[17];
Charfile Readfile[16];

namespace {

constexpr int32_t Zerotoken = Othertokenbase + '0';   // the other-character digit 0
constexpr int32_t Paramreftoken = Cmdparamref * 256;  // reference to parameter 0
constexpr int32_t Terminalstream = 16;

inline void Storetoken(int32_t& p, int32_t t) {
  const int32_t q = Fastgetavail();
  Link(p) = static_cast<Halfword>(q);
  Info(q) = static_cast<Halfword>(t);
  p = q;
}

inline bool Linetermactive() { return Parlinetermchar() >= 0 && Parlinetermchar() <= 255; }

}  // namespace

int32_t Strtoks(int32_t b) {
  Strroom(1);
  int32_t p = Templisthead;
  Link(p) = 0;
  for (int32_t k = b; k < Poolptr; ++k) {
    const int32_t c = Strpool[k];
    Storetoken(p, c == ' ' ? Spacetoken : Othertokenbase + c);
  }
  Poolptr = b;
  return p;
}

int32_t Thetoks() {
  Getxtoken();
  Scansomethin(Valleveltoks, false);
  if (Curvallevel >= Vallevelident) {  // a copy of the identifier or the list
    int32_t p = Templisthead;
    Link(p) = 0;
    if (Curvallevel == Vallevelident) {
      Storetoken(p, Cstokenbase + Curval);
    } else if (Curval != 0) {
      for (int32_t r = Link(Curval); r != 0; r = Link(r)) Storetoken(p, Info(r));
    }
    return p;
  }
  const int32_t oldsetting = Selector;
  Selector = Selectornewstring;
  const int32_t b = Poolptr;
  switch (Curvallevel) {
    case Vallevelint:
      Printint(Curval);
      break;
    case Valleveldimen:
      Printscaled(Curval);
      Print(395);  // "pt"
      break;
    case Vallevelglue:
      Printspec(Curval, 395);  // "pt"
      Deletegluere(Curval);
      break;
    default:  // math-unit glue
      Printspec(Curval, 335);  // "mu"
      Deletegluere(Curval);
      break;
  }
  Selector = oldsetting;
  return Strtoks(b);
}

void Insthetoks() {
  Link(Scratchword) = static_cast<Halfword>(Thetoks());
  Begintokenli(Link(Templisthead), Tokinserted);
}

void Convtoks() {
  const int32_t c = Curchr;
  switch (c) {  // the argument
    case Convnumber:
    case Convroman:
      Scanint();
      break;
    case Convtokentext:
    case Convmeaning: {
      const int32_t savescanner = Scannerstatu;
      Scannerstatu = Scannernormal;
      Gettoken();
      Scannerstatu = savescanner;
      break;
    }
    case Convfontname:
      Scanfontiden();
      break;
    default:  // the job name
      if (Jobname == 0) Openlogfile();
      break;
  }
  const int32_t oldsetting = Selector;
  Selector = Selectornewstring;
  const int32_t b = Poolptr;
  switch (c) {
    case Convnumber:
      Printint(Curval);
      break;
    case Convroman:
      Printromanin(Curval);
      break;
    case Convtokentext:
      if (Curcs != 0)
        Sprintcs(Curcs);
      else
        Printchar(Curchr);
      break;
    case Convmeaning:
      Printmeaning();
      break;
    case Convfontname:
      Print(Fontname[Curval]);
      if (Fontsize[Curval] != Fontdsize[Curval]) {
        Print(739);  // " at "
        Printscaled(Fontsize[Curval]);
        Print(395);  // "pt"
      }
      break;
    default:
      Print(Jobname);
      break;
  }
  Selector = oldsetting;
  Link(Scratchword) = static_cast<Halfword>(Strtoks(b));
  Begintokenli(Link(Templisthead), Tokinserted);
}

int32_t Scantoks(bool macrodef, bool xpand) {
  Scannerstatu = macrodef ? Scannerdefining : Scannerabsorbing;
  Warningindex = Curcs;
  Defref = Getavail();
  Tokenrefcount(Defref) = 0;
  int32_t p = Defref;
  int32_t hashbrace = 0;
  int32_t t = Zerotoken;  // the last parameter number used

  if (macrodef) {
    // The parameter text, unexpanded, up to the brace that opens the body.
    bool bodynext = false;
    for (;;) {
      Gettoken();
      if (Curtok < Rightbracelimit) break;
      if (Curcmd == Cmdparamchar) {
        const int32_t s = Matchtokenbase + Curchr;
        Gettoken();
        if (Curtok < Leftbracelimit) {  // "#{": the brace ends the text and the body
          hashbrace = Curtok;
          Storetoken(p, Curtok);
          Storetoken(p, Endmatchtoken);
          bodynext = true;
          break;
        }
        if (t == Zerotoken + 9) {
          Printnl(262);  // "! "
          Print(742);    // "You already have nine parameters"
          Help(743);
          Error();
        } else {
          ++t;
          if (Curtok != t) {
            Printnl(262);  // "! "
            Print(744);    // "Parameters must be numbered consecutively"
            Help(745, 746);
            Backerror();
          }
          Curtok = s;
        }
      }
      Storetoken(p, Curtok);
    }
    if (!bodynext) {
      Storetoken(p, Endmatchtoken);
      if (Curcmd == Cmdrightbrace) {  // the body's left brace is missing
        Printnl(262);  // "! "
        Print(655);    // "Missing { inserted"
        ++Alignstate;
        Help(740, 741);
        Error();
        Scannerstatu = Scannernormal;
        return p;
      }
    }
  } else {
    Scanleftbrac();
  }

  // The body, up to the matching right brace.
  int32_t unbalance = 1;
  for (;;) {
    if (xpand) {
      for (;;) {
        Getnext();
        if (Curcmd <= Cmdlastnonexpandable) break;
        if (Curcmd != Cmdthe) {
          Expand();
        } else {  // the value goes in as it is, not expanded again
          const int32_t q = Thetoks();
          if (Link(Templisthead) != 0) {
            Link(p) = Link(Templisthead);
            p = q;
          }
        }
      }
      Xtoken();
    } else {
      Gettoken();
    }
    if (Curtok < Rightbracelimit) {
      if (Curcmd < Cmdrightbrace) {
        ++unbalance;
      } else if (--unbalance == 0) {
        break;
      }
    } else if (Curcmd == Cmdparamchar && macrodef) {
      const int32_t s = Curtok;
      if (xpand)
        Getxtoken();
      else
        Gettoken();
      if (Curcmd != Cmdparamchar) {
        if (Curtok <= Zerotoken || Curtok > t) {
          Printnl(262);  // "! "
          Print(747);    // "Illegal parameter number in definition of "
          Sprintcs(Warningindex);
          Help(748, 749, 750);
          Backerror();
          Curtok = s;
        } else {
          Curtok = Paramreftoken - '0' + Curchr;
        }
      }
    }
    Storetoken(p, Curtok);
  }
  Scannerstatu = Scannernormal;
  if (hashbrace != 0) Storetoken(p, hashbrace);
  return p;
}

void Readtoks(int32_t n, int32_t r) {
  Scannerstatu = Scannerdefining;
  Warningindex = r;
  Defref = Getavail();
  Tokenrefcount(Defref) = 0;
  int32_t p = Defref;
  Storetoken(p, Endmatchtoken);
  const int32_t m = (n < 0 || n > 15) ? Terminalstream : n;
  const int32_t s = Alignstate;
  Alignstate = 1000000;  // tabs and row ends are not special here
  do {
    // One line of the stream (or the terminal) as a new line level.
    Beginfilerea();
    Name() = static_cast<uint16_t>(m + 1);
    if (Readopen[m] == Readclosed) {
      if (Interaction > Interactionnonstop) {
        if (n < 0) {
          Print(336);  // ""
          Terminput();
        } else {
          Println();
          Sprintcs(r);
          Print('=');
          Terminput();
          n = -1;  // continuation lines get the empty prompt
        }
      } else {
        Fatalerror(751);  // "*** (cannot \read from terminal in nonstop modes)"
      }
    } else if (Readopen[m] == Readjustopened) {
      if (Inputln(Readfile[m], false)) {
        Readopen[m] = Readnormal;
      } else {
        Aclose(Readfile[m]);
        Readopen[m] = Readclosed;
      }
    } else if (!Inputln(Readfile[m], true)) {
      Aclose(Readfile[m]);
      Readopen[m] = Readclosed;
      if (Alignstate != 1000000) {
        Runaway();
        Printnl(262);  // "! "
        Print(752);    // "File ended within "
        Printesc(532);
        Help(753);
        Alignstate = 1000000;
        Error();
      }
    }
    Limit() = static_cast<uint16_t>(Last);
    if (Linetermactive())
      Buffer[Limit()] = Parlinetermchar();
    else
      Limit() = static_cast<uint16_t>(Limit() - 1);
    First = Limit() + 1;
    Loc() = Start();
    State() = Statenewline;
    for (;;) {
      Gettoken();
      if (Curtok == 0) break;  // the scanner's mark of the line end
      if (Alignstate < 1000000) {  // an unmatched right brace drops the rest
        do Gettoken();
        while (Curtok != 0);
        Alignstate = 1000000;
        break;
      }
      Storetoken(p, Curtok);
    }
    Endfilereadi();
  } while (Alignstate != 1000000);
  Curval = Defref;
  Scannerstatu = Scannernormal;
  Alignstate = s;
}

}  // namespace vok

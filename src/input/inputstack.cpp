// The input stack: the levels the scanner reads from, their pushing and
// popping, tokens put back into the input, and the context display that
// shows, for every relevant level, what has been read and what comes next.
#include "input/inputstack.h"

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
#include "input/scanner.h"

namespace vok {

Instate Inputstack[Inputstackcapacity + 1];
Instate Curinput;
int32_t Inputptr = 0;
int32_t Maxinstack = 0;
Charfile Inputfile[Inopencapacity + 1];
int32_t Linestack[Inopencapacity + 1];
int32_t Inopen = 0;
int32_t Line = 0;
uint16_t Paramstack[Paramstackcapacity + 1];
int32_t Paramptr = 0;
int32_t Maxparamstac = 0;
int32_t Baseptr = 0;

namespace {

// Widths of a context line: the whole line, the part before the split.
constexpr int32_t Halferrorline = 42;
constexpr int32_t Errorline = 72;   // also the size of Trickbuf's ring (Contextwidth)

inline void Pushinput() {
  if (Inputptr > Maxinstack) {
    Maxinstack = Inputptr;
    if (Inputptr == Inputstackcapacity) Overflow(591, Inputstackcapacity);  // input stack size
  }
  Inputstack[Inputptr] = Curinput;
  ++Inputptr;
}

inline void Popinput() {
  --Inputptr;
  Curinput = Inputstack[Inputptr];
}

// The split point of a context line: what follows is still to be read.
inline void Settrickcount() {
  Firstcount = Tally;
  Trickcount = Tally + 1 + Errorline - Halferrorline;
  if (Trickcount < Errorline) Trickcount = Errorline;
}

// The label of the level in Curinput, printed normally.
void Printlabel() {
  if (Curinput.State != Statetokenlist) {
    if (Curinput.Name <= 17) {
      if (Curinput.Name == 0) {
        Printnl(Baseptr == 0 ? 572 : 573);  // terminal: bottom or inserted
      } else {
        Printnl(574);  // a read stream
        if (Curinput.Name == 17) Printchar('*');
        else Printint(Curinput.Name - 1);
        Printchar('>');
      }
    } else {
      Printnl(575);  // a file and its line
      Printint(Line);
    }
    Printchar(' ');
    return;
  }
  switch (Curinput.Index) {
    case Tokparameter: Printnl(576); break;
    case Tokutemplate:
    case Tokvtemplate: Printnl(577); break;
    case Tokbackedup: Printnl(Curinput.Loc == 0 ? 578 : 579); break;
    case Tokinserted: Printnl(580); break;
    case Tokmacro:
      Println();
      Printcs(Curinput.Name);
      break;
    default:
      if (Curinput.Index <= Tokwritetext) Printnl(575 + Curinput.Index);  // 581..590
      else Printnl('?');
      break;
  }
}

// Two lines for the level in Curinput: the label and what was read, then,
// indented to the end of the first, what comes next.
void Showlevel() {
  Tally = 0;
  const int32_t oldsetting = Selector;
  Printlabel();
  const int32_t l = Tally;  // the label's length
  Tally = 0;
  Selector = Selectortrickbuf;
  Trickcount = 1000000;
  if (Curinput.State != Statetokenlist) {
    int32_t j = Curinput.Limit + 1;
    if (Buffer[Curinput.Limit] == Parlinetermchar()) j = Curinput.Limit;  // the appended end of line is not shown
    for (int32_t i = Curinput.Start; i < j; ++i) {
      if (i == Curinput.Loc) Settrickcount();
      Print(Buffer[i]);
    }
  } else if (Curinput.Index < Tokmacro) {
    Showtokenlis(Curinput.Start, Curinput.Loc, 100000);
  } else {
    Showtokenlis(Link(Curinput.Start), Curinput.Loc, 100000);
  }
  Selector = oldsetting;
  if (Trickcount == 1000000) Settrickcount();  // the whole level was read
  const int32_t m = (Tally < Trickcount ? Tally : Trickcount) - Firstcount;
  int32_t p, n;
  if (l + Firstcount <= Halferrorline) {
    p = 0;
    n = l + Firstcount;
  } else {
    Print(275);  // "..."
    p = l + Firstcount - Halferrorline + 3;
    n = Halferrorline;
  }
  for (int32_t q = p; q < Firstcount; ++q) Printchar(Trickbuf[q % Errorline]);
  Println();
  for (int32_t q = 0; q < n; ++q) Printchar(' ');
  if (m + n <= Errorline) p = Firstcount + m;
  else p = Firstcount + (Errorline - n - 3);
  for (int32_t q = Firstcount; q < p; ++q) Printchar(Trickbuf[q % Errorline]);
  if (m + n > Errorline) Print(275);  // "..."
}

}  // namespace

void Begintokenli(int32_t p, int32_t t) {
  Pushinput();
  Curinput.State = Statetokenlist;
  Curinput.Start = static_cast<uint16_t>(p);
  Curinput.Index = static_cast<uint8_t>(t);
  if (t < Tokmacro) {
    Curinput.Loc = static_cast<uint16_t>(p);  // no reference node
    return;
  }
  ++Tokenrefcount(p);
  if (t == Tokmacro) {
    Curinput.Limit = static_cast<uint16_t>(Paramptr);
    return;
  }
  Curinput.Loc = Link(p);
  if (Partracemacros() > 1) {
    Begindiagnos();
    Printnl(Emptystring);
    switch (t) {
      case Tokmarktext: Printesc(349); break;
      case Tokwritetext: Printesc(592); break;
      default: Printcmdchr(Cmdassigntoks, Toksparbase - Tokoutputroutine + t); break;
    }
    Print(554);  // "->"
    Tokenshow(p);
    Enddiagnosti(false);
  }
}

void Endtokenlist() {
  const int32_t t = Curinput.Index;
  if (t >= Tokbackedup) {
    if (t <= Tokinserted) {
      Flushlist(Curinput.Start);
    } else {
      Deletetokenr(Curinput.Start);
      if (t == Tokmacro) {
        while (Paramptr > Curinput.Limit) {  // the macro's arguments
          --Paramptr;
          Flushlist(Paramstack[Paramptr]);
        }
      }
    }
  } else if (t == Tokutemplate) {
    if (Alignstate > 500000) Alignstate = 0;
    else Fatalerror(593);  // interwoven alignment preambles
  }
  Popinput();
}

void Backinput() {
  // Finished lists go first, so the stack does not grow with empty levels;
  // a finished v template stays, the alignment still needs it.
  while (Curinput.State == Statetokenlist && Curinput.Loc == 0 &&
         Curinput.Index != Tokvtemplate)
    Endtokenlist();
  const int32_t p = Getavail();
  Info(p) = static_cast<Halfword>(Curtok);
  if (Curtok < Rightbracelimit) {  // undo the count made when the brace was read
    if (Curtok < Leftbracelimit) --Alignstate;
    else ++Alignstate;
  }
  Pushinput();
  Curinput.State = Statetokenlist;
  Curinput.Start = static_cast<uint16_t>(p);
  Curinput.Index = Tokbackedup;
  Curinput.Loc = static_cast<uint16_t>(p);
}

void Backerror() {
  Oktointerrup = false;
  Backinput();
  Oktointerrup = true;
  Error();
}

void Inserror() {
  Oktointerrup = false;
  Backinput();
  Curinput.Index = Tokinserted;
  Oktointerrup = true;
  Error();
}

void Beginfilerea() {
  if (Inopen == Inopencapacity) Overflow(594, Inopencapacity);  // text input levels
  if (First == Buffercapacity) Overflow(256, Buffercapacity);  // buffer size
  ++Inopen;
  Pushinput();
  Curinput.Index = static_cast<uint8_t>(Inopen);
  Linestack[Inopen] = Line;
  Curinput.Start = static_cast<uint16_t>(First);
  Curinput.State = Statemidline;
  Curinput.Name = 0;
}

void Endfilereadi() {
  First = Curinput.Start;  // the line's buffer space is given back
  Line = Linestack[Curinput.Index];
  if (Curinput.Name > 17) Aclose(Inputfile[Curinput.Index]);
  Popinput();
  --Inopen;
}

void Clearforerro() {
  while (Curinput.State != Statetokenlist && Curinput.Name == 0 && Inputptr > 0 &&
         Curinput.Loc > Curinput.Limit)
    Endfilereadi();
  Println();
}

void Showcontext() {
  Baseptr = Inputptr;
  Inputstack[Baseptr] = Curinput;  // the current level is treated like the others
  int32_t nn = -1;
  bool bottom = false;
  for (;;) {
    Curinput = Inputstack[Baseptr];
    if (Curinput.State != Statetokenlist && (Curinput.Name > 17 || Baseptr == 0)) bottom = true;
    else if (Baseptr == 0) break;  // start-up: no input level is set up yet, nothing to show
    if (Baseptr == Inputptr || bottom || nn < Parerrorcontextlevels()) {
      // A fully read backed-up list is shown only when it is the innermost level.
      if (Baseptr == Inputptr || Curinput.State != Statetokenlist ||
          Curinput.Index != Tokbackedup || Curinput.Loc != 0) {
        Showlevel();
        ++nn;
      }
    } else if (nn == Parerrorcontextlevels()) {
      Printnl(275);  // "..." for the levels left out
      ++nn;
    }
    if (bottom) break;
    --Baseptr;
  }
  Curinput = Inputstack[Inputptr];
}

}  // namespace vok

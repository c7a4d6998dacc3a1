// Error reporting: Error with the interactive dialogue and the error count,
// and the fatal stops (Fatalerror, Overflow, Confusion), which share one
// ending and leave every active routine through Jumpout.
#include "foundation/errors.h"

#include "foundation/fileio.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/filenames.h"
#include "executive/debugging.h"
#include "executive/messages.h"
#include "input/inputstack.h"
#include "input/scanner.h"

namespace vok {

int32_t Interaction = Interactionerrorstop;
int32_t History = Historyfatal;
int32_t Helpline[6];
int32_t Helpptr = 0;
bool Useerrhelp = false;
int32_t Errorcount = 0;
bool Deletionsall = true;
bool Oktointerrup = true;
int32_t Editfilename = 0;
int32_t Editline = 0;
int32_t Buginterrupt = 0;

void Jumpout() { throw Jumpoutsignal{}; }

namespace {

// Digit answers: throw away the next one or two-digit number of tokens.
void Deletetokens(int32_t c) {
  int32_t s1 = Curtok, s2 = Curcmd, s3 = Curchr, s4 = Alignstate;
  Alignstate = 1000000;
  Oktointerrup = false;
  if (Last > First + 1 && Buffer[First + 1] >= '0' && Buffer[First + 1] <= '9')
    c = c * 10 + Buffer[First + 1] - 11 * '0';
  else
    c = c - '0';
  while (c > 0) {
    Gettoken();  // an error in here holds its own dialogue
    --c;
  }
  Curtok = s1;
  Curcmd = s2;
  Curchr = s3;
  Alignstate = s4;
  Oktointerrup = true;
  Help(277, 278);
  Showcontext();
}

void Givehelp() {
  if (Useerrhelp) {
    Giveerrhelp();
    Useerrhelp = false;
  } else {
    if (Helpptr == 0) Help(279, 280);  // the error came without help
    do {
      --Helpptr;
      Print(Helpline[Helpptr]);
      Println();
    } while (Helpptr != 0);
  }
  Help(281, 280, 282, 283);  // for a second request
}

// The I answer: the rest of the answer line, or a line typed at the
// prompt, becomes a terminal input level read next.
void Inserttext() {
  Beginfilerea();
  if (Last > First + 1) {
    Loc() = static_cast<uint16_t>(First + 1);
    Buffer[First] = ' ';
  } else {
    Print(276);  // insert prompt
    Terminput();
    Loc() = static_cast<uint16_t>(First);
  }
  First = Last;
  Limit() = static_cast<uint16_t>(Last - 1);  // no end-of-line character
}

// A dialogue nested in a deletion may already have switched to batch
// interaction, which took the terminal out of the selector: the terminal is
// taken out only when it is in, and put back when batch interaction ends, so
// that the log keeps everything printed after the switch.
void Changeinteraction(int32_t c) {
  const bool wasbatch = Interaction == Interactionbatch;
  Errorcount = 0;
  Interaction = Interactionbatch + c - 'Q';
  if (wasbatch && c != 'Q') ++Selector;
  Print(271);
  if (c == 'Q') {
    Printesc(272);  // batch
    if (!wasbatch) --Selector;
  } else if (c == 'R') {
    Printesc(273);  // nonstop
  } else {
    Printesc(274);  // scroll
  }
  Print(275);
  Println();
}

void Showmenu() {
  Print(265);
  Printnl(266);
  Printnl(267);
  if (Baseptr > 0) Print(268);  // edit answer
  if (Deletionsall) Printnl(269);
  Printnl(270);
}

// Returns when the user proceeds; the quit answers leave through Jumpout.
void Dialogue() {
  for (;;) {
    Clearforerro();
    Print(264);
    Terminput();
    if (Last == First) return;
    int32_t c = Buffer[First];
    if (c > 96) c -= 32;  // lower-case answers act like capitals
    switch (c) {
      case '0': case '1': case '2': case '3': case '4':
      case '5': case '6': case '7': case '8': case '9':
        if (Deletionsall) {
          Deletetokens(c);
          continue;
        }
        break;
      case 'D':
        Debughelp();
        continue;
      case 'E':
        if (Baseptr > 0) {
          Editfilename = Inputstack[Baseptr].Name;
          Editline = Line;
          Interaction = Interactionscroll;
          Jumpout();
        }
        break;
      case 'H':
        Givehelp();
        continue;
      case 'I':
        Inserttext();
        return;
      case 'Q': case 'R': case 'S':
        Changeinteraction(c);
        return;
      case 'X':
        Interaction = Interactionscroll;
        Jumpout();
      default:
        break;
    }
    Showmenu();
  }
}

}  // namespace

void Error() {
  if (History < Historyerror) History = Historyerror;
  Printchar('.');
  Showcontext();
  if (Interaction == Interactionerrorstop) {
    Dialogue();
    return;
  }
  ++Errorcount;
  if (Errorcount == 100) {
    Printnl(263);  // that makes 100 errors
    History = Historyfatal;
    Jumpout();
  }
  // The help goes to the log only.
  if (Interaction > Interactionbatch) --Selector;
  if (Useerrhelp) {
    Println();
    Giveerrhelp();
  } else {
    while (Helpptr > 0) {
      --Helpptr;
      Printnl(Helpline[Helpptr]);
    }
  }
  Println();
  if (Interaction > Interactionbatch) ++Selector;
  Println();
}

void Interror(int32_t n) {
  Print(284);
  Printint(n);
  Printchar(')');
  Error();
}

void Normalizesel() {
  Selector = Logopened ? Selectortermandlog : Selectortermonly;
  if (Jobname == 0) Openlogfile();
  if (Interaction == Interactionbatch) --Selector;
}

void Succumb() {
  if (Interaction == Interactionerrorstop) Interaction = Interactionscroll;
  if (Logopened) Error();
  if (Interaction > Interactionbatch) Debughelp();
  History = Historyfatal;
  Jumpout();
}

void Fatalerror(int32_t s) {
  Normalizesel();
  Printnl(262);
  Print(285);
  Help(s);
  Succumb();
}

void Overflow(int32_t s, int32_t n) {
  Normalizesel();
  Printnl(262);
  Print(286);  // capacity exceeded
  Print(s);
  Printchar('=');
  Printint(n);
  Printchar(']');
  Help(287, 288);
  Succumb();
}

void Confusion(int32_t s) {
  Normalizesel();
  if (History < Historyerror) {
    Printnl(262);
    Print(289);
    Print(s);
    Printchar(')');
    Help(290);
  } else {  // probably a consequence of the earlier errors
    Printnl(262);
    Print(291);
    Help(292, 293);
  }
  Succumb();
}

void Setinterrupt() { Buginterrupt = 1; }

void Pauseforinst() {
  if (Oktointerrup) {
    Interaction = Interactionerrorstop;
    if (Selector == Selectorlogonly || Selector == Selectornoprint) ++Selector;
    Printnl(262);
    Print(294);
    Help(295, 296, 297);
    Deletionsall = false;
    Error();
    Deletionsall = true;
    Buginterrupt = 0;
  }
}

// The recorded file name and line stay unused: running an editor would
// mean running a command built from the document's input.
void Starteditor() {}

}  // namespace vok

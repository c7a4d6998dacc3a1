// Five small commands of every mode: opening and closing read streams,
// messages and document error messages, case change, and the show
// commands, which end like an error so that the user may look at the
// display; also the document's own error help shown by the error dialogue.
#include "executive/messages.h"

#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "foundation/showbox.h"

namespace vok {

bool Longhelpseen = false;

namespace {

constexpr int32_t Inputextension = 788;   // ".vok", the default extension of input files
constexpr int32_t Messageroom = 77;       // a message longer than the rest of the line starts a new one

}  // namespace

void Openorclosei() {
  const int32_t c = Curchr;
  Scanfourbiti();
  const int32_t n = Curval;
  if (Readopen[n] != Readclosed) {
    Aclose(Readfile[n]);
    Readopen[n] = Readclosed;
  }
  if (c != Readstreamclose) {
    Scanoptional();
    Scanfilename();
    if (Curext == Emptystring) Curext = Inputextension;
    Packfilename(Curname, Curarea, Curext);
    if (Aopenin(Readfile[n])) Readopen[n] = Readjustopened;  // a failure leaves it closed, silently
  }
}

void Issuemessage() {
  const int32_t c = Curchr;
  Scantoks(false, true);
  const int32_t old = Selector;
  Selector = Selectornewstring;
  Tokenshow(Defref);
  Selector = old;
  Flushlist(Defref);
  Strroom(1);
  const int32_t s = Makestring();
  if (c == Messageinfo) {
    if (Termoffset + Length(s) > Messageroom)
      Println();
    else if (Termoffset > 0 || Fileoffset > 0)
      Printchar(' ');
    Slowprint(s);
  } else {
    Printnl(262);  // "! "
    Print(Emptystring);
    Slowprint(s);
    if (Parerrorhelp() != Nullpointer) {
      Useerrhelp = true;  // the document's own text is the help
    } else if (Longhelpseen) {
      Help(1229);
    } else {
      if (Interaction < Interactionerrorstop) Longhelpseen = true;
      Help(1230, 1231, 1232, 1233);
    }
    Error();
    Useerrhelp = false;
  }
  // Names entered while the dialogue deleted tokens are newer than s and
  // must keep their strings; s then stays in the pool.
  if (s == Strptr - 1) Flushstring();
}

void Shiftcase() {
  const int32_t b = Curchr;
  Scantoks(false, false);
  for (int32_t p = Link(Defref); p != Nullpointer; p = Link(p)) {
    const int32_t t = Info(p);
    if (t < Cstokenbase + Singlebase) {  // a character, or an active character's name
      const int32_t c = t % 256;
      if (Equiv(b + c) != 0) Info(p) = static_cast<Halfword>(t - c + Equiv(b + c));
    }
  }
  Begintokenli(Link(Defref), Tokbackedup);
  Freeavail(Defref);
}

void Showwhatever() {
  switch (Curchr) {
    case Showboxregister: {
      Scaneightbit();
      const int32_t p = Equiv(Boxregbase + Curval);
      Begindiagnos();
      Printnl(1251);  // "> \box"
      Printint(Curval);
      Printchar('=');
      if (p == Nullpointer)
        Print(408);  // "void"
      else
        Showbox(p);
      break;
    }
    case Showopenlists:
      Begindiagnos();
      Showactiviti();
      break;
    case Showmeaning:
      Gettoken();
      Printnl(1245);  // "> "
      if (Curcs != 0) {
        Sprintcs(Curcs);
        Printchar('=');
      }
      Printmeaning();
      goto commonending;
    default:
      Thetoks();
      Printnl(1245);  // "> "
      Tokenshow(Templisthead);
      Flushlist(Link(Templisthead));
      goto commonending;
  }
  // A box or the lists: the display is a diagnostic, the stop is an error.
  Enddiagnosti(true);
  Printnl(262);  // "! "
  Print(1252);   // "OK"
  if (Selector == Selectortermandlog && Partraceonterminal() <= 0) {
    Selector = Selectortermonly;
    Print(1253);  // " (details in the log file)"
    Selector = Selectortermandlog;
  }
commonending:
  if (Interaction < Interactionerrorstop) {
    Help();
    --Errorcount;  // a show is not counted towards the hundred errors
  } else if (Partraceonterminal() > 0) {
    Help(1240, 1241, 1242);
  } else {
    Help(1240, 1241, 1242, 1243, 1244);
  }
  Error();
}

void Giveerrhelp() { Tokenshow(Parerrorhelp()); }

}  // namespace vok

// The program body: builds the tables, obtains the first line, loads a
// format when the line asks for one, runs the main control loop, and ends
// the job. Every fatal stop comes back here through Jumpoutsignal.
#include "executive/programbody.h"

#include "executive/primitives.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/initialize.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "output/fonts.h"
#include "platform/platform.h"
#include "builders/pagebuilder.h"
#include "builders/hyphenation.h"
#include "format/format.h"
#include "output/dvi.h"
#include "executive/maincontrol.h"

namespace vok {

int32_t Magicoffset = 0;

namespace {

// Start-up up to the main loop; false for the early failures, which go
// straight to the final exit.
bool Startup() {
  if (!Buildtables()) return false;
  Resetoutput();
  platform::Writetext(platform::Terminalout(), "This is Vok-Lum");  // not counted in Termoffset
  Slowprint(Formatident);
  Println();
  Resetjob();
  Resetinput();

  if (!Initterminal()) return false;
  Limit() = static_cast<uint16_t>(Last);
  First = Last + 1;

  if (Buffer[Loc()] == '&') {  // the line names a format to load first
    Initialize();
    if (!Openfmtfile()) return false;
    if (!Loadfmtfile()) {
      Wclose(Fmtfile);
      return false;
    }
    Wclose(Fmtfile);
    while (Loc() < Limit() && Buffer[Loc()] == ' ') ++Loc();
  }

  Endfirstline();
  Fixdateandti();
  Magicoffset = Strstart[889] - 144;  // the inter-atom spacing table
  Selector = Interaction == Interactionbatch ? Selectornoprint : Selectortermonly;
  if (Loc() < Limit() && Equiv(Catcodebase + Buffer[Loc()]) != Catescape) Startinput();
  return true;
}

void Writestatistics() {
  platform::File& f = Logfile;
  auto text = [&f](const char* s) { platform::Writetext(f, s); };
  auto num = [&f](int64_t n) { platform::Writeinteger(f, n); };
  text(" ");
  platform::Writelineend(f);
  text("Here is how much of Vok's memory");
  text(" you used:");
  platform::Writelineend(f);
  text(" ");
  num(Strptr - Initstrptr);
  text(" string");
  if (Strptr != Initstrptr + 1) text("s");
  text(" out of ");
  num(Stringcapacity - Initstrptr);
  platform::Writelineend(f);
  text(" ");
  num(Poolptr - Initpoolptr);
  text(" string characters out of ");
  num(Poolcapacity - Initpoolptr);
  platform::Writelineend(f);
  text(" ");
  num(Lomemmax + Memend - Himemmin + 2);
  text(" words of memory out of ");
  num(Memend + 1);
  platform::Writelineend(f);
  text(" ");
  num(Cscount);
  text(" multiletter control sequences out of ");
  num(6500);
  platform::Writelineend(f);
  text(" ");
  num(Fmemptr);
  text(" words of font info for ");
  num(Fontptr);
  text(" font");
  if (Fontptr != 1) text("s");
  text(", out of ");
  num(30000);
  text(" for ");
  num(75);
  platform::Writelineend(f);
  text(" ");
  num(Hyphcount);
  text(" hyphenation exception");
  if (Hyphcount != 1) text("s");
  text(" out of ");
  num(307);
  platform::Writelineend(f);
  text(" ");
  num(Maxinstack);
  text("i,");
  num(Maxneststack);
  text("n,");
  num(Maxparamstac);
  text("p,");
  num(Maxbufstack + 1);
  text("b,");
  num(Maxsavestack + 6);
  text("s stack positions out of ");
  num(200);
  text("i,");
  num(40);
  text("n,");
  num(60);
  text("p,");
  num(1000);
  text("b,");
  num(600);
  text("s");
  platform::Writelineend(f);
}

}  // namespace

bool Buildtables() {
  History = Historyfatal;  // every failure before the job proper ends with status 3
  Initialize();
  if (!Getstringsst()) return false;
  Initprim();
  Keepprimitives();  // the meanings a loaded format may carry
  Initstrptr = Strptr;  // everything made so far is permanent
  Initpoolptr = Poolptr;
  Fixdateandti();
  return true;
}

void Resetoutput() {
  Selector = Selectortermonly;
  Tally = 0;
  Termoffset = 0;
  Fileoffset = 0;
}

void Resetjob() {
  Jobname = 0;
  Nameinprogre = false;
  Logopened = false;
  Outputfilena = 0;
  Inputptr = 0;
  Maxinstack = 0;
  Inopen = 0;
  Openparens = 0;
  Maxbufstack = 0;
  Paramptr = 0;
  Maxparamstac = 0;
}

void Resetinput() {
  for (int32_t k = Buffercapacity; k >= 1; --k) Buffer[k] = 0;  // Buffer[0] keeps its value
  Scannerstatu = Scannernormal;
  Warningindex = 0;
  First = 1;
  State() = Statenewline;
  Index() = 0;
  Start() = 1;
  Name() = 0;  // the terminal
  Line = 0;
  Forceeof = false;
  Alignstate = 1000000;
}

void Endfirstline() {
  int32_t e = Parlinetermchar();
  if (e >= 0 && e <= 255)
    Buffer[Limit()] = e;
  else
    --Limit();  // the line ends with its last typed character
}

void Finalcleanup() {
  int32_t c = Curchr;  // the stop command's modifier; the steps below change Curchr
  if (Jobname == 0) Openlogfile();
  while (Inputptr > 0) {
    if (State() == Statetokenlist)
      Endtokenlist();
    else
      Endfilereadi();
  }
  while (Openparens > 0) {
    Print(1273);  // ")"
    --Openparens;
  }
  if (Curlevel > Levelone) {  // one report for all open groups
    Printnl(40);  // "("
    Printesc(1274);
    Print(1275);
    Printint(Curlevel - Levelone);
    Printchar(')');
  }
  while (Condptr != Nullpointer) {  // open conditionals, innermost first
    Printnl(40);  // "("
    Printesc(1274);
    Print(1276);
    Printcmdchr(Cmdconditional, Curif);
    if (Ifline != 0) {
      Print(1277);
      Printint(Ifline);
    }
    Print(1278);
    Ifline = Condline(Condptr);
    Curif = Subtype(Condptr);
    int32_t p = Condptr;
    Condptr = Link(Condptr);
    Freenode(p, Condnodesize);
  }
  if (History != Historyspotless &&
      (History == Historywarning || Interaction < Interactionerrorstop) &&
      Selector == Selectortermandlog) {
    Selector = Selectortermonly;  // the note to look in the log reaches the terminal only
    Printnl(1279);
    Selector = Selectortermandlog;
  }
  if (c == Endjobdump) {
    for (int32_t k = 0; k <= 4; ++k)
      if (Curmark[k] != Nullpointer) Deletetokenr(Curmark[k]);
    if (Lastglue != Halfwordmax) Deletegluere(Lastglue);
    Storefmtfile();
  }
}

void Closefilesan() {
  for (int32_t k = 0; k <= 15; ++k)
    if (Writeopen[k]) Aclose(Writefile[k]);
  if (Parmemorystats() > 0 && Logopened) Writestatistics();
  Finishdvifile();
  if (Logopened) {
    platform::Writelineend(Logfile);
    Aclose(Logfile);
    Selector -= 2;
    if (Selector == Selectortermonly) {
      Printnl(1272);  // transcript written on
      Slowprint(Logname);
      Printchar('.');
    }
  }
  if (Termoffset > 0) platform::Writelineend(platform::Terminalout());
}

void Programbody() {
  bool started = false;
  try {
    started = Startup();
    if (started) {
      History = Historyspotless;
      Maincontrol();
      Finalcleanup();
    }
  } catch (const Jumpoutsignal&) {
    started = true;  // a fatal stop: the end of the job still runs
  }
  // The end of the job. A fatal stop inside it comes back here, as it
  // would from anywhere else.
  while (started) {
    try {
      Closefilesan();
      break;
    } catch (const Jumpoutsignal&) {
    }
  }
  if (Editfilename > 0) Starteditor();
  platform::Exitprocess(History);
}

}  // namespace vok

// File names and the files opened by name: splitting a name into area,
// base name and extension while it is scanned, packing names into
// Nameoffile, asking the user for another name, the job name, the log
// file with its head line, and input files as new input levels.
#include "input/filenames.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "platform/platform.h"
#include "format/format.h"

namespace vok {

int32_t Areadelimite = 0;
int32_t Extdelimiter = 0;
int32_t Curname = 0;
int32_t Curarea = 0;
int32_t Curext = 0;
bool Nameinprogre = false;
int32_t Jobname = 0;
int32_t Logname = 0;
bool Logopened = false;
int32_t Openparens = 0;

namespace {

// Packing into Nameoffile: characters beyond the 40th are dropped.
inline void Appendtoname(int32_t& k, int32_t c) {
  ++k;
  if (k <= Filenamecapacity) Nameoffile[k] = Xchr[c];
}

inline void Finishname(int32_t k) {
  Namelength = k <= Filenamecapacity ? k : Filenamecapacity;
  for (int32_t j = Namelength + 1; j <= Filenamecapacity; ++j) Nameoffile[j] = ' ';
}

inline void Appendstring(int32_t& k, int32_t s) {
  for (int32_t j = Strstart[s]; j < Strstart[s + 1]; ++j) Appendtoname(k, Strpool[j]);
}

}  // namespace

void Beginname() {
  Areadelimite = 0;
  Extdelimiter = 0;
}

bool Morename(int32_t c) {
  if (c == ' ') return false;
  Strroom(1);
  Appendchar(c);
  if (c == '/') {
    Areadelimite = Curlength();
    Extdelimiter = 0;
  } else if (c == '.' && Extdelimiter == 0) {
    Extdelimiter = Curlength();
  }
  return true;
}

void Endname() {
  if (Strptr + 3 > Stringcapacity) Overflow(258, Stringcapacity - Initstrptr);  // number of strings
  if (Areadelimite == 0) {
    Curarea = Emptystring;
  } else {
    Curarea = Strptr;
    Strstart[Strptr + 1] = Strstart[Strptr] + Areadelimite;
    ++Strptr;
  }
  if (Extdelimiter == 0) {
    Curext = Emptystring;
    Curname = Makestring();
  } else {
    Curname = Strptr;
    Strstart[Strptr + 1] = Strstart[Strptr] + Extdelimiter - Areadelimite - 1;
    ++Strptr;
    Curext = Makestring();
  }
}

void Packfilename(int32_t n, int32_t a, int32_t e) {
  int32_t k = 0;
  Appendstring(k, a);
  Appendstring(k, n);
  Appendstring(k, e);
  Finishname(k);
}

void Packbuffered(int32_t n, int32_t a, int32_t b) {
  constexpr int32_t defaultlength = 20;  // "Vokformats/morsk.fmt"
  constexpr int32_t extlength = 4;       // ".fmt"
  if (n + b - a + 1 + extlength > Filenamecapacity) b = a + Filenamecapacity - n - 1 - extlength;
  int32_t k = 0;
  for (int32_t j = 0; j < n; ++j) Appendtoname(k, Xord[static_cast<uint8_t>(Vokformatdef[j])]);
  for (int32_t j = a; j <= b; ++j) Appendtoname(k, Buffer[j]);
  for (int32_t j = defaultlength - extlength; j < defaultlength; ++j)
    Appendtoname(k, Xord[static_cast<uint8_t>(Vokformatdef[j])]);
  Finishname(k);
}

int32_t Makenamestri() {
  if (Poolptr + Namelength > Poolcapacity || Strptr == Stringcapacity || Curlength() > 0)
    return '?';
  for (int32_t k = 1; k <= Namelength; ++k) Appendchar(Xord[Nameoffile[k]]);
  return Makestring();
}

int32_t Amakenamestr(Charfile&) { return Makenamestri(); }
int32_t Bmakenamestr(Bytefile&) { return Makenamestri(); }
int32_t Wmakenamestr(Wordfile&) { return Makenamestri(); }

void Scanfilename() {
  Nameinprogre = true;
  Beginname();
  do Getxtoken();
  while (Curcmd == Cmdspace);
  for (;;) {
    if (Curcmd > Cmdmaxchar || Curchr > 255) {  // not a character
      Backinput();
      break;
    }
    if (!Morename(Curchr)) break;  // a blank ends the name and is used up
    Getxtoken();
  }
  Endname();
  Nameinprogre = false;
}

void Packjobname(int32_t s) {
  Curarea = Emptystring;
  Curext = s;
  Curname = Jobname;
  Packfilename(Curname, Curarea, Curext);
}

void Promptfilena(int32_t s, int32_t e) {
  Printnl(262);  // "! "
  Print(s == 784 ? 785 : 786);  // can't find / can't write
  Printfilenam(Curname, Curarea, Curext);
  Print(787);
  if (e == 788) Showcontext();  // an input file: show where it was asked for
  Printnl(789);
  Print(s);
  if (Interaction < Interactionscroll) Fatalerror(790);  // nobody to ask
  Print(566);
  Terminput();
  Beginname();
  int32_t k = First;
  while (Buffer[k] == ' ' && k < Last) ++k;
  while (k < Last && Morename(Buffer[k])) ++k;
  Endname();
  if (Curext == Emptystring) Curext = e;
  Packfilename(Curname, Curarea, Curext);
}

void Openlogfile() {
  static const char months[] = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  const int32_t oldsetting = Selector;
  if (Jobname == 0) Jobname = 793;
  Packjobname(794);
  while (!Aopenout(Logfile)) {
    Selector = Selectortermonly;
    Promptfilena(796, 794);
  }
  Logname = Amakenamestr(Logfile);
  Selector = Selectorlogonly;
  Logopened = true;
  // The head line. The banner and the month letters go straight to the
  // file and do not count towards the log's line length.
  platform::Writetext(Logfile, "This is Vok-Lum");
  Slowprint(Formatident);
  Print(797);
  Printint(Parclockday());
  Printchar(' ');
  const int32_t m = Parclockmonth();
  if (m >= 1 && m <= 12)
    for (int32_t k = 3 * m - 3; k < 3 * m; ++k) platform::Writebyte(Logfile, months[k]);
  Printchar(' ');
  Printint(Parclockyear());
  Printchar(' ');
  Printtwo(Parclocktime() / 60);
  Printchar(':');
  Printtwo(Parclocktime() % 60);
  // The first line, without its end-of-line character.
  Inputstack[Inputptr] = Curinput;  // level 0 is up to date
  Printnl(795);
  int32_t l = Inputstack[0].Limit;
  if (Buffer[l] == Parlinetermchar()) --l;
  for (int32_t k = 1; k <= l; ++k) Print(Buffer[k]);
  Println();
  Selector = oldsetting + 2;  // the log joins the destinations
}

void Startinput() {
  Scanfilename();
  if (Curext == Emptystring) Curext = 788;
  Packfilename(Curname, Curarea, Curext);
  for (;;) {
    Beginfilerea();
    if (Aopenin(Inputfile[Curinput.Index])) break;
    if (Curarea == Emptystring) {  // try the default area
      Packfilename(Curname, 781, Curext);
      if (Aopenin(Inputfile[Curinput.Index])) break;
    }
    Endfilereadi();
    Promptfilena(784, 788);
  }
  Curinput.Name = static_cast<uint16_t>(Amakenamestr(Inputfile[Curinput.Index]));
  if (Jobname == 0) {
    Jobname = Curname;
    Openlogfile();
  }
  if (Termoffset + Length(Curinput.Name) >= Outputlinelength - 1) Println();
  else if (Termoffset > 0 || Fileoffset > 0) Printchar(' ');
  Printchar('(');
  ++Openparens;
  Slowprint(Curinput.Name);
  Curinput.State = Statenewline;
  Line = 1;
  Inputln(Inputfile[Curinput.Index], false);  // an empty file gives an empty first line
  Firmupthelin();
  if (Parlinetermchar() < 0 || Parlinetermchar() > 255) --Curinput.Limit;
  else Buffer[Curinput.Limit] = Parlinetermchar();
  First = Curinput.Limit + 1;
  Curinput.Loc = Curinput.Start;
}

}  // namespace vok

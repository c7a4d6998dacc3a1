// Printing of commands by name: every command code with its modifier maps
// to the pool string of the primitive that carries it (the same string the
// primitive table enters it under), plus the meaning display and the
// command trace.
#include "input/commands.h"

#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/scanning.h"
#include "output/fonts.h"
#include "builders/pagebuilder.h"

namespace vok {

// Maps a command code and its modifier to fixed pool string numbers, which go to Printesc for
// command names and to Print for labels and plain text. Printcmdchr works from its arguments,
// while Printmeaning and Showcurcmdch feed it Curcmd and Curchr, so both globals must describe the
// wanted token before either is called. The string numbers are positions in the pool file, so a
// line added or moved there shifts the names printed here. The globals are shared with the
// token-reading code; Conditional, for one, overwrites Curcmd and Curchr while it evaluates a
// test.
int32_t Curcmd = 0;
int32_t Curchr = 0;
int32_t Curcs = 0;
int32_t Curtok = 0;
// Remembered between trace lines so that Showcurcmdch can leave out a mode it has already named.
int32_t Shownmode = 0;

// Escaped name: a when chr = v, else b.
static void Choose(int32_t chr, int32_t v, int32_t a, int32_t b) { Printesc(chr == v ? a : b); }

// Takes the pair as arguments so that a caller can name a command other than the current token:
// Conditional passes Cmdconditional and its saved code after scanning has moved Curcmd on. In most
// families the last else or default serves the remaining valid modifier and also catches
// unexpected values, so a newly added modifier silently prints that name until it gets a branch.
void Printcmdchr(int32_t cmd, int32_t chr) {
  // Codes 5, 13 and 14 are read here as Cmdrowend, Cmdparend and Cmdendjob. Their token-list
  // meanings (Cmdparamref, Cmdmatch, Cmdendmatch) share the same numbers, so they cannot have
  // cases of their own.
  switch (cmd) {
    // Character commands: a label, then the character itself.
    case Cmdleftbrace: Print(555); Print(chr); break;
    // The character code doubles as the string number, because strings 0..255 are the printable
    // forms of the codes.
    case Cmdrightbrace: Print(556); Print(chr); break;
    case Cmdmathshift: Print(557); Print(chr); break;
    case Cmdparamchar: Print(558); Print(chr); break;
    case Cmdsuperscript: Print(559); Print(chr); break;
    case Cmdsubscript: Print(560); Print(chr); break;
    case Cmdendv: Print(561); break;
    case Cmdspace: Print(562); Print(chr); break;
    case Cmdletter: Print(563); Print(chr); break;
    case Cmdotherchar: Print(564); Print(chr); break;
    case Cmdaligntab:
      // Alignspan is 256, one above the largest character code, so it cannot be confused with a
      // real tab character in chr.
      if (chr == Alignspan) {
        Printesc(895);
      } else {
        Print(899);
        Print(chr);
      }
      break;

    // Commands of one form.
    case Cmdrelax: Printesc(533); break;
    case Cmdparend: Printesc(595); break;
    case Cmddelimnum: Printesc(512); break;
    case Cmdcharnum: Printesc(511); break;
    case Cmdmathcharnum: Printesc(522); break;
    case Cmdmark: Printesc(349); break;
    case Cmdmuglue: Printesc(334); break;
    case Cmdkern: Printesc(338); break;
    case Cmdmukern: Printesc(340); break;
    case Cmdalignrows: Printesc(518); break;
    case Cmdaligncolumns: Printesc(536); break;
    case Cmdnoalign: Printesc(525); break;
    case Cmdhlistrule: Printesc(538); break;
    case Cmdvlistrule: Printesc(519); break;
    case Cmdinsert: Printesc(328); break;
    case Cmdadjust: Printesc(350); break;
    case Cmdskipspaces: Printesc(520); break;
    case Cmdafterassign: Printesc(508); break;
    case Cmdaftergroup: Printesc(509); break;
    case Cmdpenalty: Printesc(529); break;
    // A number below 256 names a command of a single character: string 47 is "/". The 32 and 45
    // used further down are the space and "-" in the same way.
    case Cmditalic: Printesc(47); break;
    case Cmdaccent: Printesc(506); break;
    case Cmdmathaccent: Printesc(521); break;
    case Cmdmathchoice: Printesc(523); break;
    case Cmdcondmathglue: Printesc(333); break;
    case Cmdvcenter: Printesc(537); break;
    case Cmdbegingroup: Printesc(510); break;
    case Cmdendgroup: Printesc(514); break;
    case Cmdomit: Printesc(528); break;
    case Cmdexplicitspace: Printesc(32); break;
    case Cmdcancelboundary: Printesc(526); break;
    case Cmdradical: Printesc(531); break;
    case Cmdbuildcsnameend: Printesc(503); break;
    case Cmdtokenregister: Printesc(405); break;
    case Cmdassignfontdimen: Printesc(517); break;
    case Cmdsetprevgraf: Printesc(530); break;
    case Cmdsetlineshape: Printesc(406); break;
    case Cmdnewfont: Printesc(516); break;
    case Cmdaddto: Printesc(507); break;
    case Cmdmultiplyby: Printesc(524); break;
    case Cmddivideby: Printesc(513); break;
    case Cmdreadtomacro: Printesc(532); break;
    case Cmdsetbox: Printesc(534); break;
    case Cmdexpandsecond: Printesc(515); break;
    case Cmdsuppressexpand: Printesc(527); break;
    case Cmdbuildcsname: Printesc(502); break;
    case Cmdthe: Printesc(535); break;

    // Families selected by the modifier.
    case Cmdrowend: Choose(chr, Alignrowend, 896, 897); break;
    case Cmdendjob: Choose(chr, Endjobdump, 1023, 1022); break;
    case Cmdshowwhatever:
      switch (chr) {
        case Showboxregister: Printesc(1237); break;
        case Showvalue: Printesc(1238); break;
        case Showopenlists: Printesc(1239); break;
        default: Printesc(1236); break;
      }
      break;
    case Cmdmakebox:
      switch (chr) {
        case Makeboxtake: Printesc(407); break;
        case Makeboxcopy: Printesc(1055); break;
        case Makeboxlast: Printesc(1056); break;
        case Makeboxsplit: Printesc(962); break;
        case Makeboxverticaltop: Printesc(1057); break;
        case Makeboxvertical: Printesc(964); break;
        // Makeboxhorizontal is 106 and does not continue the run 0..5, so it is reached through
        // the default.
        default: Printesc(1058); break;
      }
      break;
    case Cmdshiftsideways: Choose(chr, Shiftnegated, 1051, 1052); break;
    case Cmdshiftupdown: Choose(chr, Shiftnegated, 1053, 1054); break;
    case Cmdunpackh: Choose(chr, Unpackcopy, 1091, 1090); break;
    case Cmdunpackv: Choose(chr, Unpackcopy, 1093, 1092); break;
    case Cmddeletelast:
      if (chr == Gluenode)
        Printesc(1089);
      else if (chr == Kernnode)
        Printesc(1088);
      else
        Printesc(1087);
      break;
    case Cmdhglue:
      switch (chr) {
        case Skipstretch1: Printesc(1025); break;
        case Skipstretch2: Printesc(1026); break;
        case Skipstretchshrink1: Printesc(1027); break;
        case Skipscanned: Printesc(1024); break;
        // Here the default stands for Skipnegstretch1 (3). The vertical family below uses the same
        // layout five strings higher, for example 1024 against 1029 for Skipscanned.
        default: Printesc(1028); break;
      }
      break;
    case Cmdvglue:
      switch (chr) {
        case Skipstretch1: Printesc(1030); break;
        case Skipstretch2: Printesc(1031); break;
        case Skipstretchshrink1: Printesc(1032); break;
        case Skipscanned: Printesc(1029); break;
        default: Printesc(1033); break;
      }
      break;
    case Cmdshipoutorleaders:
      // The leader names are consecutive pool strings, so the distance from Alignedleaders selects
      // one: the modifier just after it gives 1061.
      if (chr >= Alignedleaders && chr <= Expandedleaders)
        Printesc(1060 + chr - Alignedleaders);
      else
        Printesc(1059);
      break;
    case Cmdstartpar: Choose(chr, Startparunindented, 1078, 1077); break;
    case Cmddiscretionary: Choose(chr, Dischyphen, 45, 347); break;
    case Cmdeqno: Choose(chr, Eqnoleft, 1125, 1124); break;
    case Cmdleftright: Choose(chr, Leftnoad, 873, 874); break;
    case Cmdnoadkind:
      if (chr >= Ordnoad && chr <= Innernoad)
        Printesc(863 + chr - Ordnoad);
      else if (chr == Undernoad)
        Printesc(872);
      else
        Printesc(871);
      break;
    case Cmdlimitswitch:
      if (chr == Oplimits)
        Printesc(875);
      else if (chr == Opnolimits)
        Printesc(876);
      else
        Printesc(1126);
      break;
    case Cmdfraction:
      // Fractiondelimited is 3, so adding it to a rule code 0..2 gives 3..5; a chr of 3 + 2 = 5
      // prints string 1149.
      if (chr >= 1 && chr <= 5)
        Printesc(1144 + chr);
      else
        Printesc(1144);
      break;
    case Cmdmathstyle: Printstyle(chr); break;
    case Cmdcaseshift: Choose(chr, Lowercasebase, 1234, 1235); break;
    case Cmdmessage: Choose(chr, Messageinfo, 1227, 1228); break;
    case Cmdextension:
      if (chr == Extopen)
        Printesc(1282);
      else if (chr == Extwrite)
        Printesc(592);
      else if (chr >= Extclose && chr <= Extsetlanguage)
        Printesc(1281 + chr);
      else
        Print(1287);
      break;
    case Cmdopenorclosein: Choose(chr, Readstreamclose, 1226, 1225); break;
    case Cmdcharshorthand:
      // Shows the shorthand as the command it abbreviates: 511 is also the name printed for
      // Cmdcharnum, followed by the code in hexadecimal. The next case does the same with the name
      // of Cmdmathcharnum.
      Printesc(511);
      Printhex(chr);
      break;
    case Cmdmathcharshorthand:
      Printesc(522);
      Printhex(chr);
      break;
    case Cmdlastitem:
      if (chr >= Lastitempenalty && chr <= Lastitemline)
        Printesc(673 + chr);
      else
        Printesc(677);
      break;
    case Cmdassigntoks:
      // The modifier is a table position. From Toksregbase upward it is a numbered register,
      // printed as the register name and its offset; below that it is a named parameter whose
      // offset from Toksparbase selects the string.
      if (chr >= Toksregbase) {
        Printesc(405);
        Printint(chr - Toksregbase);
      } else {
        Printesc(396 + chr - Toksparbase);
      }
      break;
    case Cmdassignint:
      if (chr < Countregbase) {
        Printparam(chr - Intparbase);
      } else {
        Printesc(474);
        Printint(chr - Countregbase);
      }
      break;
    case Cmdassigndimen:
      if (chr < Dimenregbase) {
        Printlengthp(chr - Dimenparbase);
      } else {
        Printesc(498);
        Printint(chr - Dimenregbase);
      }
      break;
    case Cmdassignglue:
    case Cmdassignmuglue:
      // Position alone decides the name, which is why both glue commands share this case. The
      // bounds must be tested in ascending order, since a position below Skipregbase is also below
      // Muskipregbase.
      if (chr < Skipregbase) {
        Printskippar(chr - Glueparbase);
      } else if (chr < Muskipregbase) {
        Printesc(393);
        Printint(chr - Skipregbase);
      } else {
        Printesc(394);
        Printint(chr - Muskipregbase);
      }
      break;
    case Cmdassignfontint: Choose(chr, Fontinthyphenchar, 1214, 1215); break;
    case Cmdsetaux: Choose(chr, Modevertical, 667, 666); break;  // previous depth
    case Cmdsetpagedimen:
      // Indices 0..6 give strings 967..973, so stretch of order 1 (2 + 1 = 3) prints 970;
      // Sofardepth (7) takes the else.
      if (chr >= 0 && chr <= 6)
        Printesc(967 + chr);
      else
        Printesc(974);
      break;
    case Cmdsetpageint: Choose(chr, Pageintdeadcycles, 668, 669); break;
    case Cmdsetboxdimen:
      // Compared one by one because the strings run width, height, depth while the modifiers are
      // 1, 3, 2; an offset would swap the last two names.
      if (chr == Boxdimenwidth)
        Printesc(670);
      else if (chr == Boxdimenheight)
        Printesc(671);
      else
        Printesc(672);
      break;
    case Cmdsetcharcode:
      switch (chr) {
        case Catcodebase: Printesc(413); break;
        case Lowercasebase: Printesc(414); break;
        case Uppercasebase: Printesc(415); break;
        case Spacefactorbase: Printesc(416); break;
        case Mathcodebase: Printesc(417); break;
        default: Printesc(475); break;
      }
      break;
    case Cmdsetfamilyfont: Printsize(chr - Mathfontbase); break;
    case Cmdsetfont:
      // chr indexes the font arrays directly, so it must be a valid font number. The size is added
      // only when it differs from the Fontdsize entry.
      Print(1223);  // "select font "
      Slowprint(Fontname[chr]);
      if (Fontsize[chr] != Fontdsize[chr]) {
        Print(739);  // " at "
        Printscaled(Fontsize[chr]);
        Print(395);  // "pt"
      }
      break;
    case Cmdregister:
      switch (chr) {
        case Vallevelint: Printesc(474); break;
        case Valleveldimen: Printesc(498); break;
        case Vallevelglue: Printesc(393); break;
        default: Printesc(394); break;
      }
      break;
    case Cmdprefix:
      // Prefix modifiers are the separate bits 1, 2 and 4, not a run. Computing 1167 + chr would
      // turn Prefixglobal into 1171, the first macro-definition name.
      if (chr == Prefixlong)
        Printesc(1168);
      else if (chr == Prefixouter)
        Printesc(1169);
      else
        Printesc(1170);
      break;
    case Cmdcopymeaning: Choose(chr, Copymeaningnext, 1188, 1189); break;
    case Cmdshorthanddef:
      if (chr >= Shorthandchar && chr <= Shorthandmuglue)
        Printesc(1190 + chr);
      else
        Printesc(1196);
      break;
    case Cmddefinemacro:
      // The modifier combines Defglobalbit (1) and Defexpandbit (2), giving four names for 0..3;
      // both bits set make 3, which prints 1174.
      if (chr >= 0 && chr <= 2)
        Printesc(1171 + chr);
      else
        Printesc(1174);
      break;
    case Cmdhyphenationdata: Choose(chr, Hyphpatterns, 950, 938); break;
    case Cmdsetinteraction:
      if (chr >= Interactionbatch && chr <= Interactionscroll)
        Printesc(272 + chr);
      else
        Printesc(1224);
      break;
    case Cmdundefined: Print(1246); break;
    case Cmdinput: Choose(chr, Inputstartfile, 627, 628); break;
    case Cmdconditional:
      // Condition codes 1..16 give strings 755..770, directly before the 771..773 of Cmdcondlimit;
      // code 0 is 754, "if".
      if (chr >= 1 && chr <= 16)
        Printesc(754 + chr);
      else
        Printesc(754);
      break;
    case Cmdcondlimit:
      if (chr == Limitend)
        Printesc(771);
      else if (chr == Limitor)
        Printesc(772);
      else
        Printesc(773);
      break;
    case Cmdconvert:
      if (chr >= Convnumber && chr <= Convfontname)
        Printesc(733 + chr);
      else
        Printesc(738);
      break;
    case Cmdmarkvalue:
      if (chr >= Curmarkpagefirst && chr <= Curmarksplitlast)
        Printesc(629 + chr);
      else
        Printesc(629);
      break;

    // Macros and the end of a template.
    case Cmdcall: Print(1247); break;
    case Cmdlongcall: Printesc(1248); break;
    case Cmdoutercall: Printesc(1249); break;
    case Cmdlongoutercall:
      // Two names are printed in a row: the Prefixlong name, then the one used for Cmdoutercall.
      Printesc(1168);
      Printesc(1249);
      break;
    case Cmdendtemplate: Printesc(1250); break;
    // Cmdnoexpandmarker (116) has no case either and ends here.
    default: Print(565); break;  // eq types only and unknown codes
  }
}

// For codes from Cmdcall up, Curchr is handed to Tokenshow as a token list. Cmdmarkvalue is 110,
// just below that range, and its Curchr is only an index 0..4 into Curmark, so it needs its own
// branch to fetch the list first.
void Printmeaning() {
  Printcmdchr(Curcmd, Curchr);
  if (Curcmd >= Cmdcall) {
    Printchar(':');
    Println();
    Tokenshow(Curchr);
  } else if (Curcmd == Cmdmarkvalue) {
    Printchar(':');
    Println();
    Tokenshow(Curmark[Curchr]);
  }
}

// Prints without consulting Parcommandtrace, so the decision to trace rests with the caller.
// Output must stay between Begindiagnos and Enddiagnosti.
void Showcurcmdch() {
  Begindiagnos();
  Printnl(123);  // "{"
  // The mode is named only when it has changed since the last trace line: two commands traced in
  // the same mode show it once. Shownmode must be updated here, or every later line would repeat
  // the mode.
  if (Mode() != Shownmode) {
    Printmode(Mode());
    Print(566);  // ": "
    Shownmode = Mode();
  }
  Printcmdchr(Curcmd, Curchr);
  Printchar('}');
  Enddiagnosti(false);
}

}  // namespace vok

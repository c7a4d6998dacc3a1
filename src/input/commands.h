// Command codes and their modifiers: the numbering on which the scanner,
// main control, expansion and the table of equivalents all rest. Also the
// current token, and the printing of a command by name (Printcmdchr), of
// the current meaning (Printmeaning) and the command trace (Showcurcmdch).
#pragma once
#include <cstdint>

namespace vok {

// Command codes 0..15 double as category codes.
constexpr int32_t Cmdrelax = 0;
constexpr int32_t Cmdleftbrace = 1;
constexpr int32_t Cmdrightbrace = 2;
constexpr int32_t Cmdmathshift = 3;
constexpr int32_t Cmdaligntab = 4;
constexpr int32_t Cmdrowend = 5;
constexpr int32_t Cmdparamchar = 6;
constexpr int32_t Cmdsuperscript = 7;
constexpr int32_t Cmdsubscript = 8;
constexpr int32_t Cmdendv = 9;
constexpr int32_t Cmdspace = 10;
constexpr int32_t Cmdletter = 11;
constexpr int32_t Cmdotherchar = 12;
constexpr int32_t Cmdparend = 13;
constexpr int32_t Cmdendjob = 14;
constexpr int32_t Cmddelimnum = 15;
constexpr int32_t Cmdcharnum = 16;
constexpr int32_t Cmdmathcharnum = 17;
constexpr int32_t Cmdmark = 18;
constexpr int32_t Cmdshowwhatever = 19;
constexpr int32_t Cmdmakebox = 20;
constexpr int32_t Cmdshiftsideways = 21;
constexpr int32_t Cmdshiftupdown = 22;
constexpr int32_t Cmdunpackh = 23;
constexpr int32_t Cmdunpackv = 24;
constexpr int32_t Cmddeletelast = 25;
constexpr int32_t Cmdhglue = 26;
constexpr int32_t Cmdvglue = 27;
constexpr int32_t Cmdmuglue = 28;
constexpr int32_t Cmdkern = 29;
constexpr int32_t Cmdmukern = 30;
constexpr int32_t Cmdshipoutorleaders = 31;
constexpr int32_t Cmdalignrows = 32;
constexpr int32_t Cmdaligncolumns = 33;
constexpr int32_t Cmdnoalign = 34;
constexpr int32_t Cmdhlistrule = 35;
constexpr int32_t Cmdvlistrule = 36;
constexpr int32_t Cmdinsert = 37;
constexpr int32_t Cmdadjust = 38;
constexpr int32_t Cmdskipspaces = 39;
constexpr int32_t Cmdafterassign = 40;
constexpr int32_t Cmdaftergroup = 41;
constexpr int32_t Cmdpenalty = 42;
constexpr int32_t Cmdstartpar = 43;
constexpr int32_t Cmditalic = 44;
constexpr int32_t Cmdaccent = 45;
constexpr int32_t Cmdmathaccent = 46;
constexpr int32_t Cmddiscretionary = 47;
constexpr int32_t Cmdeqno = 48;
constexpr int32_t Cmdleftright = 49;
constexpr int32_t Cmdnoadkind = 50;
constexpr int32_t Cmdlimitswitch = 51;
constexpr int32_t Cmdfraction = 52;
constexpr int32_t Cmdmathstyle = 53;
constexpr int32_t Cmdmathchoice = 54;
constexpr int32_t Cmdcondmathglue = 55;
constexpr int32_t Cmdvcenter = 56;
constexpr int32_t Cmdcaseshift = 57;
constexpr int32_t Cmdmessage = 58;
constexpr int32_t Cmdextension = 59;
constexpr int32_t Cmdopenorclosein = 60;
constexpr int32_t Cmdbegingroup = 61;
constexpr int32_t Cmdendgroup = 62;
constexpr int32_t Cmdomit = 63;
constexpr int32_t Cmdexplicitspace = 64;
constexpr int32_t Cmdcancelboundary = 65;
constexpr int32_t Cmdradical = 66;
constexpr int32_t Cmdbuildcsnameend = 67;
constexpr int32_t Cmdcharshorthand = 68;
constexpr int32_t Cmdmathcharshorthand = 69;
constexpr int32_t Cmdlastitem = 70;
constexpr int32_t Cmdtokenregister = 71;
constexpr int32_t Cmdassigntoks = 72;
constexpr int32_t Cmdassignint = 73;
constexpr int32_t Cmdassigndimen = 74;
constexpr int32_t Cmdassignglue = 75;
constexpr int32_t Cmdassignmuglue = 76;
constexpr int32_t Cmdassignfontdimen = 77;
constexpr int32_t Cmdassignfontint = 78;
constexpr int32_t Cmdsetaux = 79;
constexpr int32_t Cmdsetprevgraf = 80;
constexpr int32_t Cmdsetpagedimen = 81;
constexpr int32_t Cmdsetpageint = 82;
constexpr int32_t Cmdsetboxdimen = 83;
constexpr int32_t Cmdsetlineshape = 84;
constexpr int32_t Cmdsetcharcode = 85;
constexpr int32_t Cmdsetfamilyfont = 86;
constexpr int32_t Cmdsetfont = 87;
constexpr int32_t Cmdnewfont = 88;
constexpr int32_t Cmdregister = 89;
constexpr int32_t Cmdaddto = 90;
constexpr int32_t Cmdmultiplyby = 91;
constexpr int32_t Cmddivideby = 92;
constexpr int32_t Cmdprefix = 93;
constexpr int32_t Cmdcopymeaning = 94;
constexpr int32_t Cmdshorthanddef = 95;
constexpr int32_t Cmdreadtomacro = 96;
constexpr int32_t Cmddefinemacro = 97;
constexpr int32_t Cmdsetbox = 98;
constexpr int32_t Cmdhyphenationdata = 99;
constexpr int32_t Cmdsetinteraction = 100;
constexpr int32_t Cmdundefined = 101;
constexpr int32_t Cmdexpandsecond = 102;
constexpr int32_t Cmdsuppressexpand = 103;
constexpr int32_t Cmdinput = 104;
constexpr int32_t Cmdconditional = 105;
constexpr int32_t Cmdcondlimit = 106;
constexpr int32_t Cmdbuildcsname = 107;
constexpr int32_t Cmdconvert = 108;
constexpr int32_t Cmdthe = 109;
constexpr int32_t Cmdmarkvalue = 110;
constexpr int32_t Cmdcall = 111;
constexpr int32_t Cmdlongcall = 112;
constexpr int32_t Cmdoutercall = 113;
constexpr int32_t Cmdlongoutercall = 114;
constexpr int32_t Cmdendtemplate = 115;
constexpr int32_t Cmdnoexpandmarker = 116;
constexpr int32_t Cmdglueref = 117;   // eq types only from here on
constexpr int32_t Cmdshaperef = 118;
constexpr int32_t Cmdboxref = 119;
constexpr int32_t Cmddata = 120;

// Inside token lists these codes carry other meanings.
constexpr int32_t Cmdparamref = 5;    // reference to a macro parameter
constexpr int32_t Cmdmatch = 13;      // a parameter to be matched
constexpr int32_t Cmdendmatch = 14;   // end of a parameter text

// Range limits.
constexpr int32_t Cmdmaxcategory = 15;
constexpr int32_t Cmdmaxchar = 12;
constexpr int32_t Cmdlastnonexpandable = 100;
constexpr int32_t Cmdfirstinternal = 68;
constexpr int32_t Cmdlastinternal = 89;
constexpr int32_t Cmdfirstassign = 71;
constexpr int32_t Cmdfirstcall = 111;
constexpr int32_t Cmdlastcall = 114;
constexpr int32_t Cmdfirstouter = 113;
constexpr int32_t Cmdlastprinted = 115;
constexpr int32_t Cmdmaxeqtype = 120;

// Modifiers. Families whose values are defined with their own data live
// with it: node types and subtypes (foundation/nodes.h), modes
// (foundation/nest.h), interaction levels (foundation/errors.h), value
// levels (input/scanning.h), condition codes and limits
// (input/conditionals.h), code-table bases (input/eqtb.h).
constexpr int32_t Relaxnormal = 256;          // Cmdrelax
constexpr int32_t Relaxsuppressed = 257;
constexpr int32_t Alignspan = 256;            // Cmdaligntab
constexpr int32_t Alignrowend = 257;          // Cmdrowend
constexpr int32_t Alignrowendonce = 258;
constexpr int32_t Endjobnodump = 0;           // Cmdendjob
constexpr int32_t Endjobdump = 1;
constexpr int32_t Showmeaning = 0;            // Cmdshowwhatever
constexpr int32_t Showboxregister = 1;
constexpr int32_t Showvalue = 2;
constexpr int32_t Showopenlists = 3;
constexpr int32_t Makeboxtake = 0;            // Cmdmakebox
constexpr int32_t Makeboxcopy = 1;
constexpr int32_t Makeboxlast = 2;
constexpr int32_t Makeboxsplit = 3;
constexpr int32_t Makeboxverticaltop = 4;
constexpr int32_t Makeboxvertical = 5;
constexpr int32_t Makeboxhorizontal = 106;
constexpr int32_t Shiftasgiven = 0;           // Cmdshiftsideways, Cmdshiftupdown
constexpr int32_t Shiftnegated = 1;
constexpr int32_t Unpacktake = 0;             // Cmdunpackh, Cmdunpackv
constexpr int32_t Unpackcopy = 1;
constexpr int32_t Skipstretch1 = 0;           // Cmdhglue, Cmdvglue
constexpr int32_t Skipstretch2 = 1;
constexpr int32_t Skipstretchshrink1 = 2;
constexpr int32_t Skipnegstretch1 = 3;
constexpr int32_t Skipscanned = 4;
constexpr int32_t Skipscannedmu = 5;          // Cmdmuglue
constexpr int32_t Shipoutmodifier = 99;       // Cmdshipoutorleaders: ship out
constexpr int32_t Startparunindented = 0;     // Cmdstartpar
constexpr int32_t Startparindented = 1;
constexpr int32_t Discgeneral = 0;            // Cmddiscretionary
constexpr int32_t Dischyphen = 1;
constexpr int32_t Eqnoright = 0;              // Cmdeqno
constexpr int32_t Eqnoleft = 1;
constexpr int32_t Fractionscanrule = 0;       // Cmdfraction
constexpr int32_t Fractiondefaultrule = 1;
constexpr int32_t Fractionnorule = 2;
constexpr int32_t Fractiondelimited = 3;
constexpr int32_t Styledisplay = 0;           // Cmdmathstyle
constexpr int32_t Styletext = 2;
constexpr int32_t Stylescript = 4;
constexpr int32_t Stylescriptscript = 6;
constexpr int32_t Messageinfo = 0;            // Cmdmessage
constexpr int32_t Messageerror = 1;
constexpr int32_t Extopen = 0;                // Cmdextension
constexpr int32_t Extwrite = 1;
constexpr int32_t Extclose = 2;
constexpr int32_t Extspecial = 3;
constexpr int32_t Extimmediate = 4;
constexpr int32_t Extsetlanguage = 5;
constexpr int32_t Readstreamclose = 0;        // Cmdopenorclosein
constexpr int32_t Readstreamopen = 1;
constexpr int32_t Lastitempenalty = 0;        // Cmdlastitem
constexpr int32_t Lastitemkern = 1;
constexpr int32_t Lastitemglue = 2;
constexpr int32_t Lastitemline = 3;
constexpr int32_t Lastitembadness = 4;
constexpr int32_t Fontinthyphenchar = 0;      // Cmdassignfontint
constexpr int32_t Fontintskewchar = 1;
constexpr int32_t Sofargoal = 0;              // Cmdsetpagedimen, Pagesofar indices
constexpr int32_t Sofartotal = 1;
constexpr int32_t Sofarstretch = 2;           // + order 0..3
constexpr int32_t Sofarshrink = 6;
constexpr int32_t Sofardepth = 7;
constexpr int32_t Pageintdeadcycles = 0;      // Cmdsetpageint
constexpr int32_t Pageintinsertpenalties = 1;
constexpr int32_t Boxdimenwidth = 1;          // Cmdsetboxdimen
constexpr int32_t Boxdimendepth = 2;
constexpr int32_t Boxdimenheight = 3;
constexpr int32_t Prefixlong = 1;             // Cmdprefix
constexpr int32_t Prefixouter = 2;
constexpr int32_t Prefixglobal = 4;
constexpr int32_t Copymeaningnext = 0;        // Cmdcopymeaning
constexpr int32_t Copymeaningpeek = 1;
constexpr int32_t Shorthandchar = 0;          // Cmdshorthanddef
constexpr int32_t Shorthandmathchar = 1;
constexpr int32_t Shorthandint = 2;
constexpr int32_t Shorthanddimen = 3;
constexpr int32_t Shorthandglue = 4;
constexpr int32_t Shorthandmuglue = 5;
constexpr int32_t Shorthandtoks = 6;
constexpr int32_t Defglobalbit = 1;           // Cmddefinemacro
constexpr int32_t Defexpandbit = 2;
constexpr int32_t Hyphexceptions = 0;         // Cmdhyphenationdata
constexpr int32_t Hyphpatterns = 1;
constexpr int32_t Inputstartfile = 0;         // Cmdinput
constexpr int32_t Inputstopfile = 1;
constexpr int32_t Convnumber = 0;             // Cmdconvert
constexpr int32_t Convroman = 1;
constexpr int32_t Convtokentext = 2;
constexpr int32_t Convmeaning = 3;
constexpr int32_t Convfontname = 4;
constexpr int32_t Convjobname = 5;
constexpr int32_t Curmarkpagetop = 0;         // Cmdmarkvalue, Curmark indices
constexpr int32_t Curmarkpagefirst = 1;
constexpr int32_t Curmarkpagelast = 2;
constexpr int32_t Curmarksplitfirst = 3;
constexpr int32_t Curmarksplitlast = 4;

// The current token.
extern int32_t Curcmd;   // command code 0..120
extern int32_t Curchr;   // its modifier (16 bits)
extern int32_t Curcs;    // table index of its control sequence, 0 for a character
extern int32_t Curtok;   // the token as one number
// The mode named by the last command trace.
extern int32_t Shownmode;

// Prints the name of command cmd with modifier chr.
void Printcmdchr(int32_t cmd, int32_t chr);
// Prints the meaning of (Curcmd, Curchr), with the token list of a macro or mark.
void Printmeaning();
// One trace line for the current command.
void Showcurcmdch();

}  // namespace vok

// Table of equivalents: the current meaning of every control sequence and
// the value of every parameter, register, code table entry and the current
// fonts, each at a fixed index (the indices are part of the format layout).
// Also the printing of parameter names, the display of one entry, the
// bracketing of diagnostics and the clock parameters.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// Regions, in index order. Entries below Intparbase are halfword entries
// (Equiv, Eqtype, Eqlevel); from Intparbase on each entry is a whole word.
constexpr int32_t Activebase = 1;            // active character c: 1 + c
constexpr int32_t Activesize = 256;
constexpr int32_t Singlebase = 257;          // one-character name c: 257 + c
constexpr int32_t Singlesize = 256;
constexpr int32_t Nullcs = 513;              // the empty name
constexpr int32_t Hashbase = 514;            // names placed by the hash table
constexpr int32_t Hashsize = 6500;           // entries Hashbase..Hashbase+6499
constexpr int32_t Frozencontrolseq = 7014;   // first frozen entry
constexpr int32_t Frozensize = 10;
constexpr int32_t Frozenprotection = 7014;
constexpr int32_t Frozenrowend = 7015;
constexpr int32_t Frozenendgroup = 7016;
constexpr int32_t Frozenright = 7017;
constexpr int32_t Frozencondend = 7018;
constexpr int32_t Frozenendtemplate = 7019;
constexpr int32_t Frozenendv = 7020;
constexpr int32_t Frozenrelax = 7021;
constexpr int32_t Frozenendwrite = 7022;
constexpr int32_t Frozennoexpandmarker = 7023;
constexpr int32_t Fontidbase = 7024;         // identifier of internal font f: 7024 + f
constexpr int32_t Fontidsize = 257;
constexpr int32_t Undefinedcs = 7281;        // the undefined meaning itself
constexpr int32_t Glueparbase = 7282;        // glue parameters 0..17
constexpr int32_t Glueparsize = 18;
constexpr int32_t Skipregbase = 7300;        // glue registers
constexpr int32_t Skipregsize = 256;
constexpr int32_t Muskipregbase = 7556;      // math-unit glue registers
constexpr int32_t Muskipregsize = 256;
constexpr int32_t Toksparbase = 7813;        // token-list parameters 0..8
constexpr int32_t Toksparsize = 9;
constexpr int32_t Toksregbase = 7822;        // token-list registers
constexpr int32_t Toksregsize = 256;
constexpr int32_t Boxregbase = 8078;         // box registers
constexpr int32_t Boxregsize = 256;
constexpr int32_t Curfontloc = 8334;         // the current font
constexpr int32_t Mathfontbase = 8335;       // family f in size s: 8335 + s + f
constexpr int32_t Mathfontsize = 48;
constexpr int32_t Catcodebase = 8383;
constexpr int32_t Lowercasebase = 8639;
constexpr int32_t Uppercasebase = 8895;
constexpr int32_t Spacefactorbase = 9151;
constexpr int32_t Mathcodebase = 9407;
constexpr int32_t Codetablesize = 256;       // each of the character code tables
constexpr int32_t Intparbase = 9663;         // integer parameters 0..54
constexpr int32_t Intparsize = 55;
constexpr int32_t Countregbase = 9718;
constexpr int32_t Countregsize = 256;
constexpr int32_t Delimcodebase = 9974;
constexpr int32_t Delimcodesize = 256;
constexpr int32_t Dimenparbase = 10230;      // dimension parameters 0..20
constexpr int32_t Dimenparsize = 21;
constexpr int32_t Dimenregbase = 10251;
constexpr int32_t Dimenregsize = 256;
constexpr int32_t Eqtbsize = 10506;          // last entry

// Math family sizes (added to Mathfontbase).
constexpr int32_t Sizetext = 0;
constexpr int32_t Sizescript = 16;
constexpr int32_t Sizescriptscript = 32;

// Group levels.
constexpr int32_t Levelzero = 0;             // never defined
constexpr int32_t Levelone = 1;              // outermost level, global definitions

constexpr int32_t Delimcodenone = -1;        // the character is no delimiter

// The table. Entry 0 exists only as storage.
extern Memoryword Eqtb[Eqtbsize + 1];

inline Halfword& Equiv(int32_t p) { return Linkhalf(Eqtb[p]); }
inline Quarterword& Eqtype(int32_t p) { return Typebyte(Eqtb[p]); }
inline Quarterword& Eqlevel(int32_t p) { return Subtypebyte(Eqtb[p]); }

// Levels of the whole-word entries, indexed by the entry itself:
// Xeqlevel[p] for p = Intparbase..Eqtbsize (844 bytes; not in the format).
struct Xeqlevelarray {
  uint8_t level[Eqtbsize + 1 - Intparbase];
  uint8_t& operator[](int32_t p) { return level[p - Intparbase]; }
};
extern Xeqlevelarray Xeqlevel;

extern int32_t Oldsetting;   // Selector saved by Begindiagnos

// Fixed indices of the parameters.
namespace loc {
// Glue parameters.
constexpr int32_t Parlinegapglue = 7282;
constexpr int32_t Parbaselineglue = 7283;
constexpr int32_t Parparagraphglue = 7284;
constexpr int32_t Pardisplayaboveglue = 7285;
constexpr int32_t Pardisplaybelowglue = 7286;
constexpr int32_t Pardisplayaboveshortglue = 7287;
constexpr int32_t Pardisplaybelowshortglue = 7288;
constexpr int32_t Parleftedgeglue = 7289;
constexpr int32_t Parrightedgeglue = 7290;
constexpr int32_t Parpagetopglue = 7291;
constexpr int32_t Parsplittopglue = 7292;
constexpr int32_t Parcolumnglue = 7293;
constexpr int32_t Parinterwordglue = 7294;
constexpr int32_t Parextraspaceglue = 7295;
constexpr int32_t Parfinalfillglue = 7296;
constexpr int32_t Parmathspaceone = 7297;
constexpr int32_t Parmathspacetwo = 7298;
constexpr int32_t Parmathspacethree = 7299;
// The paragraph shape.
constexpr int32_t Parlineshape = 7812;
// Token-list parameters.
constexpr int32_t Paroutputroutine = 7813;
constexpr int32_t Parparagraphstarttoks = 7814;
constexpr int32_t Parmathstarttoks = 7815;
constexpr int32_t Pardisplaystarttoks = 7816;
constexpr int32_t Parhboxstarttoks = 7817;
constexpr int32_t Parvboxstarttoks = 7818;
constexpr int32_t Parjobstarttoks = 7819;
constexpr int32_t Parafterrowtoks = 7820;
constexpr int32_t Parerrorhelp = 7821;
// Integer parameters.
constexpr int32_t Parfirstpassthreshold = 9663;
constexpr int32_t Parsecondpassthreshold = 9664;
constexpr int32_t Parperlinecost = 9665;
constexpr int32_t Pardiscbreakpenalty = 9666;
constexpr int32_t Paremptydiscpenalty = 9667;
constexpr int32_t Parfirstlinepenalty = 9668;
constexpr int32_t Parlastlinepenalty = 9669;
constexpr int32_t Pardisplaylastlinepenalty = 9670;
constexpr int32_t Pardiscendedlinepenalty = 9671;
constexpr int32_t Parbinarypenalty = 9672;
constexpr int32_t Parrelationpenalty = 9673;
constexpr int32_t Pardisplayabovepenalty = 9674;
constexpr int32_t Pardisplaybelowpenalty = 9675;
constexpr int32_t Parbetweenlinespenalty = 9676;
constexpr int32_t Partwohyphensdemerits = 9677;
constexpr int32_t Parhyphenlastdemerits = 9678;
constexpr int32_t Parfitnessjumpdemerits = 9679;
constexpr int32_t Parmagnification = 9680;
constexpr int32_t Pardelimiterratio = 9681;
constexpr int32_t Parlinecountdelta = 9682;
constexpr int32_t Parclocktime = 9683;
constexpr int32_t Parclockday = 9684;
constexpr int32_t Parclockmonth = 9685;
constexpr int32_t Parclockyear = 9686;
constexpr int32_t Parboxbreadthlimit = 9687;
constexpr int32_t Parboxdepthlimit = 9688;
constexpr int32_t Parhorizbadness = 9689;
constexpr int32_t Parvertbadness = 9690;
constexpr int32_t Parpauseperline = 9691;
constexpr int32_t Partraceonterminal = 9692;
constexpr int32_t Partracemacros = 9693;
constexpr int32_t Parmemorystats = 9694;
constexpr int32_t Partraceparagraphs = 9695;
constexpr int32_t Partracepages = 9696;
constexpr int32_t Partraceshipout = 9697;
constexpr int32_t Parlostchartrace = 9698;
constexpr int32_t Parcommandtrace = 9699;
constexpr int32_t Partracerestores = 9700;
constexpr int32_t Parhyphenatecapitals = 9701;
constexpr int32_t Parpagebreakpenalty = 9702;
constexpr int32_t Parmaxdeadcycles = 9703;
constexpr int32_t Parhanglines = 9704;
constexpr int32_t Parinsertioncost = 9705;
constexpr int32_t Parglobaloverride = 9706;
constexpr int32_t Parcurfamily = 9707;
constexpr int32_t Parescapeprintchar = 9708;
constexpr int32_t Parnewfonthyphenchar = 9709;
constexpr int32_t Parnewfontskewchar = 9710;
constexpr int32_t Parlinetermchar = 9711;
constexpr int32_t Parprintlinebreakchar = 9712;
constexpr int32_t Parlanguagecode = 9713;
constexpr int32_t Parminlettersbeforehyphen = 9714;
constexpr int32_t Parminlettersafterhyphen = 9715;
constexpr int32_t Parkeepinsertions = 9716;
constexpr int32_t Parerrorcontextlevels = 9717;
// Dimension parameters.
constexpr int32_t Parindentwidth = 10230;
constexpr int32_t Parmathnodewidth = 10231;
constexpr int32_t Parlinegaplimit = 10232;
constexpr int32_t Parlinewidth = 10233;
constexpr int32_t Parpageheight = 10234;
constexpr int32_t Parpagemaxdepth = 10235;
constexpr int32_t Parsplitdepthlimit = 10236;
constexpr int32_t Parvboxdepthlimit = 10237;
constexpr int32_t Parhorizfuzz = 10238;
constexpr int32_t Parvertfuzz = 10239;
constexpr int32_t Pardelimiterslack = 10240;
constexpr int32_t Parnulldelimiterwidth = 10241;
constexpr int32_t Parscriptgap = 10242;
constexpr int32_t Parprecedinglinewidth = 10243;
constexpr int32_t Pardisplaylinewidth = 10244;
constexpr int32_t Pardisplayshift = 10245;
constexpr int32_t Paroverfullmarkwidth = 10246;
constexpr int32_t Parhangwidth = 10247;
constexpr int32_t Parpagehoffset = 10248;
constexpr int32_t Parpagevoffset = 10249;
constexpr int32_t Parextrastretch = 10250;
}  // namespace loc

// Values of the parameters: glue, shape and token-list parameters are the
// entry's Equiv (a pointer), integer and dimension parameters its whole word.
#define VOK_HALFPAR(name) \
  inline Halfword& name() { return Equiv(loc::name); }
#define VOK_WORDPAR(name) \
  inline int32_t& name() { return Intval(Eqtb[loc::name]); }

VOK_HALFPAR(Parlinegapglue)
VOK_HALFPAR(Parbaselineglue)
VOK_HALFPAR(Parparagraphglue)
VOK_HALFPAR(Pardisplayaboveglue)
VOK_HALFPAR(Pardisplaybelowglue)
VOK_HALFPAR(Pardisplayaboveshortglue)
VOK_HALFPAR(Pardisplaybelowshortglue)
VOK_HALFPAR(Parleftedgeglue)
VOK_HALFPAR(Parrightedgeglue)
VOK_HALFPAR(Parpagetopglue)
VOK_HALFPAR(Parsplittopglue)
VOK_HALFPAR(Parcolumnglue)
VOK_HALFPAR(Parinterwordglue)
VOK_HALFPAR(Parextraspaceglue)
VOK_HALFPAR(Parfinalfillglue)
VOK_HALFPAR(Parmathspaceone)
VOK_HALFPAR(Parmathspacetwo)
VOK_HALFPAR(Parmathspacethree)
VOK_HALFPAR(Parlineshape)
VOK_HALFPAR(Paroutputroutine)
VOK_HALFPAR(Parparagraphstarttoks)
VOK_HALFPAR(Parmathstarttoks)
VOK_HALFPAR(Pardisplaystarttoks)
VOK_HALFPAR(Parhboxstarttoks)
VOK_HALFPAR(Parvboxstarttoks)
VOK_HALFPAR(Parjobstarttoks)
VOK_HALFPAR(Parafterrowtoks)
VOK_HALFPAR(Parerrorhelp)

VOK_WORDPAR(Parfirstpassthreshold)
VOK_WORDPAR(Parsecondpassthreshold)
VOK_WORDPAR(Parperlinecost)
VOK_WORDPAR(Pardiscbreakpenalty)
VOK_WORDPAR(Paremptydiscpenalty)
VOK_WORDPAR(Parfirstlinepenalty)
VOK_WORDPAR(Parlastlinepenalty)
VOK_WORDPAR(Pardisplaylastlinepenalty)
VOK_WORDPAR(Pardiscendedlinepenalty)
VOK_WORDPAR(Parbinarypenalty)
VOK_WORDPAR(Parrelationpenalty)
VOK_WORDPAR(Pardisplayabovepenalty)
VOK_WORDPAR(Pardisplaybelowpenalty)
VOK_WORDPAR(Parbetweenlinespenalty)
VOK_WORDPAR(Partwohyphensdemerits)
VOK_WORDPAR(Parhyphenlastdemerits)
VOK_WORDPAR(Parfitnessjumpdemerits)
VOK_WORDPAR(Parmagnification)
VOK_WORDPAR(Pardelimiterratio)
VOK_WORDPAR(Parlinecountdelta)
VOK_WORDPAR(Parclocktime)
VOK_WORDPAR(Parclockday)
VOK_WORDPAR(Parclockmonth)
VOK_WORDPAR(Parclockyear)
VOK_WORDPAR(Parboxbreadthlimit)
VOK_WORDPAR(Parboxdepthlimit)
VOK_WORDPAR(Parhorizbadness)
VOK_WORDPAR(Parvertbadness)
VOK_WORDPAR(Parpauseperline)
VOK_WORDPAR(Partraceonterminal)
VOK_WORDPAR(Partracemacros)
VOK_WORDPAR(Parmemorystats)
VOK_WORDPAR(Partraceparagraphs)
VOK_WORDPAR(Partracepages)
VOK_WORDPAR(Partraceshipout)
VOK_WORDPAR(Parlostchartrace)
VOK_WORDPAR(Parcommandtrace)
VOK_WORDPAR(Partracerestores)
VOK_WORDPAR(Parhyphenatecapitals)
VOK_WORDPAR(Parpagebreakpenalty)
VOK_WORDPAR(Parmaxdeadcycles)
VOK_WORDPAR(Parhanglines)
VOK_WORDPAR(Parinsertioncost)
VOK_WORDPAR(Parglobaloverride)
VOK_WORDPAR(Parcurfamily)
VOK_WORDPAR(Parescapeprintchar)
VOK_WORDPAR(Parnewfonthyphenchar)
VOK_WORDPAR(Parnewfontskewchar)
VOK_WORDPAR(Parlinetermchar)
VOK_WORDPAR(Parprintlinebreakchar)
VOK_WORDPAR(Parlanguagecode)
VOK_WORDPAR(Parminlettersbeforehyphen)
VOK_WORDPAR(Parminlettersafterhyphen)
VOK_WORDPAR(Parkeepinsertions)
VOK_WORDPAR(Parerrorcontextlevels)

VOK_WORDPAR(Parindentwidth)
VOK_WORDPAR(Parmathnodewidth)
VOK_WORDPAR(Parlinegaplimit)
VOK_WORDPAR(Parlinewidth)
VOK_WORDPAR(Parpageheight)
VOK_WORDPAR(Parpagemaxdepth)
VOK_WORDPAR(Parsplitdepthlimit)
VOK_WORDPAR(Parvboxdepthlimit)
VOK_WORDPAR(Parhorizfuzz)
VOK_WORDPAR(Parvertfuzz)
VOK_WORDPAR(Pardelimiterslack)
VOK_WORDPAR(Parnulldelimiterwidth)
VOK_WORDPAR(Parscriptgap)
VOK_WORDPAR(Parprecedinglinewidth)
VOK_WORDPAR(Pardisplaylinewidth)
VOK_WORDPAR(Pardisplayshift)
VOK_WORDPAR(Paroverfullmarkwidth)
VOK_WORDPAR(Parhangwidth)
VOK_WORDPAR(Parpagehoffset)
VOK_WORDPAR(Parpagevoffset)
VOK_WORDPAR(Parextrastretch)

#undef VOK_HALFPAR
#undef VOK_WORDPAR

// Prints the escaped name of integer parameter n (0..54), else a fall-back.
void Printparam(int32_t n);
// Prints the escaped name of dimension parameter n (0..20), else a fall-back.
void Printlengthp(int32_t n);
// Shows entry n as name=value on the current line (restore tracing).
void Showeqtb(int32_t n);
// Starts a diagnostic: may send output to the log only.
void Begindiagnos();
// Ends a diagnostic, optionally with an empty line, and restores Selector.
void Enddiagnosti(bool blankline);
// Sets the four clock parameters from the platform clock.
void Fixdateandti();

}  // namespace vok

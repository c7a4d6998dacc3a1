// The primitive table. Every built-in command is a pool string (its name),
// a command code and a modifier, entered in a fixed order: the order fixes
// the hash entry, and so the table index, of every multi-letter primitive,
// which the format file relies on. Frozen copies of a few primitives are
// made right after them.
#include "executive/primitives.h"

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/conditionals.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/scanning.h"

namespace vok {

// All three stay 0 until Initprim stores the table index that Primitive leaves in Curval.
// Headforvmode puts Partoken back into the input to end a paragraph, so it must be set before any
// document text is read.
int32_t Parloc = 0;
int32_t Partoken = 0;
int32_t Writeloc = 0;

namespace {

// The entry just made by Primitive becomes the frozen entry f as well:
// the same name and the same equivalents word.
void Freeze(int32_t f) {
  // Curval is overwritten by the next Primitive call, so Freeze must directly follow the entry it
  // copies; after a Family it would copy the last member only.
  Hashtext(f) = Hashtext(Curval);
  Eqtb[f] = Eqtb[Curval];
}

// Pool strings first..first+n-1 get command c with modifiers m, m+1, ...
void Family(int32_t first, int32_t n, int32_t c, int32_t m) {
  // Strings and modifiers advance together: Family(1171, 4, Cmddefinemacro, 0) gives string 1171
  // modifier 0 and string 1174 modifier 3. Use it only where the modifier constants are
  // consecutive and in string order.
  for (int32_t k = 0; k < n; ++k) Primitive(first + k, c, m + k);
}

// A single primitive and its command; its modifier is 0 unless given.
struct Single {
  // The fields are narrow, but the tables are constexpr and brace-initialized, so a value that
  // does not fit is a compile error rather than a silent truncation.
  int16_t s;
  uint8_t c;
  int16_t o;
};

// Entries are made in array order, so sorting or regrouping the rows would move hash entries. The
// loop in Initprim recognizes 514, 533 and 595 by string number; renumbering one of them means
// changing its test too.
constexpr Single Singles[] = {
    {32, Cmdexplicitspace, 0},   {47, Cmditalic, 0},           {506, Cmdaccent, 0},
    {507, Cmdaddto, 0},          {508, Cmdafterassign, 0},     {509, Cmdaftergroup, 0},
    {510, Cmdbegingroup, 0},     {511, Cmdcharnum, 0},         {502, Cmdbuildcsname, 0},
    {512, Cmddelimnum, 0},       {513, Cmddivideby, 0},        {503, Cmdbuildcsnameend, 0},
    {514, Cmdendgroup, 0},       {515, Cmdexpandsecond, 0},    {516, Cmdnewfont, 0},
    {517, Cmdassignfontdimen, 0}, {518, Cmdalignrows, 0},      {519, Cmdvlistrule, 0},
    {520, Cmdskipspaces, 0},     {328, Cmdinsert, 0},          {349, Cmdmark, 0},
    {521, Cmdmathaccent, 0},     {522, Cmdmathcharnum, 0},     {523, Cmdmathchoice, 0},
    {524, Cmdmultiplyby, 0},     {525, Cmdnoalign, 0},         {526, Cmdcancelboundary, 0},
    {527, Cmdsuppressexpand, 0}, {333, Cmdcondmathglue, 0},    {528, Cmdomit, 0},
    {406, Cmdsetlineshape, 0},   {529, Cmdpenalty, 0},         {530, Cmdsetprevgraf, 0},
    {531, Cmdradical, 0},        {532, Cmdreadtomacro, 0},     {533, Cmdrelax, Relaxnormal},
    {534, Cmdsetbox, 0},         {535, Cmdthe, 0},             {405, Cmdtokenregister, 0},
    {350, Cmdadjust, 0},         {536, Cmdaligncolumns, 0},    {537, Cmdvcenter, 0},
    {538, Cmdhlistrule, 0},      {595, Cmdparend, 256},
};

// Primitives of a family whose strings or modifiers do not run in step.
constexpr Single Scattered[] = {
    {474, Cmdregister, Vallevelint},    {498, Cmdregister, Valleveldimen},
    {393, Cmdregister, Vallevelglue},   {394, Cmdregister, Vallevelmuglue},
    {666, Cmdsetaux, Modehorizontal}, {667, Cmdsetaux, Modevertical},
};

}  // namespace

// Buildtables calls this after the string pool is loaded, because names are given as pool string
// numbers, and before Keepprimitives records the meanings.
void Initprim() {
  Nonewcontrol = false;

  // Parameters: the names that also name them in displays.
  Family(374, 15, Cmdassignglue, Glueparbase);
  Family(389, 3, Cmdassignmuglue, loc::Parmathspaceone);
  Family(396, 9, Cmdassigntoks, Toksparbase);
  // The count is the size of the parameter region itself, so the pool must hold one name per
  // parameter, in slot order, from string 418 on.
  Family(418, Intparsize, Cmdassignint, Intparbase);
  Family(476, Dimenparsize, Cmdassigndimen, Dimenparbase);

  // The special cases are handled inside the loop because Curval still points at the entry just
  // made; after the next pass it would be lost.
  for (const Single& p : Singles) {
    Primitive(p.s, p.c, p.o);
    if (p.s == 514) Freeze(Frozenendgroup);
    if (p.s == 533) Freeze(Frozenrelax);
    if (p.s == 595) {
      Parloc = Curval;
      Partoken = Cstokenbase + Parloc;
    }
  }

  Family(627, 2, Cmdinput, Inputstartfile);
  Family(629, 5, Cmdmarkvalue, Curmarkpagetop);
  for (const Single& p : Scattered) Primitive(p.s, p.c, p.o);
  Family(668, 2, Cmdsetpageint, Pageintdeadcycles);
  // Single calls tie each name to its own dimension constant, so nothing depends on how those
  // constants are numbered.
  Primitive(670, Cmdsetboxdimen, Boxdimenwidth);
  Primitive(671, Cmdsetboxdimen, Boxdimenheight);
  Primitive(672, Cmdsetboxdimen, Boxdimendepth);
  Family(673, 5, Cmdlastitem, Lastitempenalty);
  Family(733, 6, Cmdconvert, Convnumber);
  Family(754, 17, Cmdconditional, Condsamechar);   // the condition codes 0..16
  Primitive(771, Cmdcondlimit, Limitend);
  Freeze(Frozencondend);
  Primitive(772, Cmdcondlimit, Limitor);
  Primitive(773, Cmdcondlimit, Limitelse);
  Primitive(798, Cmdsetfont, 0);        // the null font
  // Font 0 thereby gets its identifier entry, the first one of the font identifier region.
  Freeze(Fontidbase);
  Primitive(895, Cmdaligntab, Alignspan);
  Primitive(896, Cmdrowend, Alignrowend);
  // Copies string 896 with Alignrowend; one line lower it would freeze Alignrowendonce instead.
  Freeze(Frozenrowend);
  Primitive(897, Cmdrowend, Alignrowendonce);
  // The end of an alignment entry's v template, and of the template itself.
  Hashtext(Frozenendv) = 898;
  // This entry is filled by hand instead of through Primitive, so string 898 is not entered as a
  // name that a lookup could find.
  Eqtype(Frozenendv) = Cmdendv;
  Equiv(Frozenendv) = Nulllist;
  Eqlevel(Frozenendv) = Levelone;
  // Copies command, equivalent and level in one word; only the command is then replaced, so
  // Nulllist and Levelone carry over.
  Eqtb[Frozenendtemplate] = Eqtb[Frozenendv];
  Hashtext(Frozenendtemplate) = 898;
  Eqtype(Frozenendtemplate) = Cmdendtemplate;
  Family(967, 8, Cmdsetpagedimen, Sofargoal);
  // String 1023 gets the second modifier. Finalcleanup saves the stop command's modifier first and
  // stores a format when it is Endjobdump.
  Family(1022, 2, Cmdendjob, Endjobnodump);
  Primitive(1024, Cmdhglue, Skipscanned);
  Family(1025, 4, Cmdhglue, Skipstretch1);
  Primitive(1029, Cmdvglue, Skipscanned);
  Family(1030, 4, Cmdvglue, Skipstretch1);
  Primitive(334, Cmdmuglue, Skipscannedmu);
  // The modifier is also a kern node subtype, the one Appenditalic gives to its kern.
  Primitive(338, Cmdkern, Kernexplicit);
  Primitive(340, Cmdmukern, Mukern);
  Primitive(1051, Cmdshiftsideways, Shiftnegated);
  Primitive(1052, Cmdshiftsideways, Shiftasgiven);
  Primitive(1053, Cmdshiftupdown, Shiftnegated);
  Primitive(1054, Cmdshiftupdown, Shiftasgiven);
  Primitive(407, Cmdmakebox, Makeboxtake);
  Primitive(1055, Cmdmakebox, Makeboxcopy);
  Primitive(1056, Cmdmakebox, Makeboxlast);
  Primitive(962, Cmdmakebox, Makeboxsplit);
  Primitive(1057, Cmdmakebox, Makeboxverticaltop);
  Primitive(964, Cmdmakebox, Makeboxvertical);
  Primitive(1058, Cmdmakebox, Makeboxhorizontal);
  Primitive(1059, Cmdshipoutorleaders, Shipoutmodifier);
  Family(1060, 3, Cmdshipoutorleaders, Alignedleaders);
  // Indentinhmod returns at once for modifiers up to Startparunindented, so Startparindented has
  // to be the larger of the two.
  Primitive(1077, Cmdstartpar, Startparindented);
  Primitive(1078, Cmdstartpar, Startparunindented);
  // These modifiers are node types: Deletelast compares Curchr directly with the type of the tail
  // node and removes it only on a match.
  Primitive(1087, Cmddeletelast, Penaltynode);
  Primitive(1088, Cmddeletelast, Kernnode);
  Primitive(1089, Cmddeletelast, Gluenode);
  // Both unpack commands share the modifiers. Unpackage copies the list for Unpackcopy; otherwise
  // it moves the list and empties the register.
  Family(1090, 2, Cmdunpackh, Unpacktake);
  Family(1092, 2, Cmdunpackv, Unpacktake);
  Primitive(45, Cmddiscretionary, Dischyphen);
  Primitive(347, Cmddiscretionary, Discgeneral);
  Family(1124, 2, Cmdeqno, Eqnoright);
  Family(863, 8, Cmdnoadkind, Ordnoad);
  // String 872 is entered before 871; the order of the calls matters for hash placement, so do not
  // sort them.
  Primitive(872, Cmdnoadkind, Undernoad);
  Primitive(871, Cmdnoadkind, Overnoad);
  Primitive(1126, Cmdlimitswitch, Opdefaultlimits);
  Primitive(875, Cmdlimitswitch, Oplimits);
  Primitive(876, Cmdlimitswitch, Opnolimits);
  Primitive(858, Cmdmathstyle, Styledisplay);
  Primitive(859, Cmdmathstyle, Styletext);
  Primitive(860, Cmdmathstyle, Stylescript);
  Primitive(861, Cmdmathstyle, Stylescriptscript);
  Family(1144, 6, Cmdfraction, Fractionscanrule);
  Primitive(873, Cmdleftright, Leftnoad);
  Primitive(874, Cmdleftright, Rightnoad);
  // Must follow the Rightnoad entry directly, since that is the one to be copied.
  Freeze(Frozenright);
  Primitive(1168, Cmdprefix, Prefixlong);
  Primitive(1169, Cmdprefix, Prefixouter);
  Primitive(1170, Cmdprefix, Prefixglobal);
  Family(1171, 4, Cmddefinemacro, 0);
  Family(1188, 2, Cmdcopymeaning, Copymeaningnext);
  Family(1190, 7, Cmdshorthanddef, Shorthandchar);
  // Here the modifier is the base of a table in the equivalents, to which a character code can be
  // added to reach that character's entry.
  Primitive(413, Cmdsetcharcode, Catcodebase);
  Primitive(417, Cmdsetcharcode, Mathcodebase);
  Primitive(414, Cmdsetcharcode, Lowercasebase);
  Primitive(415, Cmdsetcharcode, Uppercasebase);
  Primitive(416, Cmdsetcharcode, Spacefactorbase);
  Primitive(475, Cmdsetcharcode, Delimcodebase);
  Primitive(410, Cmdsetfamilyfont, Mathfontbase + Sizetext);
  Primitive(411, Cmdsetfamilyfont, Mathfontbase + Sizescript);
  Primitive(412, Cmdsetfamilyfont, Mathfontbase + Sizescriptscript);
  Primitive(938, Cmdhyphenationdata, Hyphexceptions);
  Primitive(950, Cmdhyphenationdata, Hyphpatterns);
  Family(1214, 2, Cmdassignfontint, Fontinthyphenchar);
  // Strings 272 to 274 take the first three interaction levels; the last level has its name
  // elsewhere in the pool and needs its own call.
  Family(272, 3, Cmdsetinteraction, Interactionbatch);
  Primitive(1224, Cmdsetinteraction, Interactionerrorstop);
  Primitive(1225, Cmdopenorclosein, Readstreamopen);
  Primitive(1226, Cmdopenorclosein, Readstreamclose);
  // Issuemessage prints plainly for Messageinfo and reports an error for the other modifier.
  Family(1227, 2, Cmdmessage, Messageinfo);
  // Shiftcase uses the modifier as a table base: character c is replaced by Equiv(base + c), or
  // kept when that is 0.
  Primitive(1234, Cmdcaseshift, Lowercasebase);
  Primitive(1235, Cmdcaseshift, Uppercasebase);
  Family(1236, 4, Cmdshowwhatever, Showmeaning);
  Primitive(1282, Cmdextension, Extopen);
  Primitive(592, Cmdextension, Extwrite);
  // Has to be read before the Family call below, which moves Curval on to its own entries.
  Writeloc = Curval;
  Family(1283, 4, Cmdextension, Extclose);

  // Ends the phase opened by clearing this flag at the top; entries for new primitives belong
  // between the two assignments.
  Nonewcontrol = true;
}

}  // namespace vok

// Node kinds: the type code, size and field layout of every node and record
// kept in Mem, the token encoding, the reference-count conventions of glue
// specifications and stored token lists, and the small node constructors.
#pragma once
#include <cstdint>

#include "foundation/memory.h"

namespace vok {

// ---------------------------------------------------------------------------
// Node types of lists (Nodetype, 0..31).
constexpr int32_t Hboxnode = 0;
constexpr int32_t Vboxnode = 1;
constexpr int32_t Rulenode = 2;
constexpr int32_t Insertnode = 3;
constexpr int32_t Marknode = 4;
constexpr int32_t Adjustnode = 5;
constexpr int32_t Ligaturenode = 6;
constexpr int32_t Discretionarynode = 7;
constexpr int32_t Whatsitnode = 8;
constexpr int32_t Mathnode = 9;
constexpr int32_t Gluenode = 10;
constexpr int32_t Kernnode = 11;
constexpr int32_t Penaltynode = 12;
constexpr int32_t Unsetnode = 13;
constexpr int32_t Stylenode = 14;
constexpr int32_t Choicenode = 15;
constexpr int32_t Ordnoad = 16;
constexpr int32_t Opnoad = 17;
constexpr int32_t Binarynoad = 18;
constexpr int32_t Relationnoad = 19;
constexpr int32_t Openingnoad = 20;
constexpr int32_t Closingnoad = 21;
constexpr int32_t Punctuationnoad = 22;
constexpr int32_t Innernoad = 23;
constexpr int32_t Radicalnoad = 24;
constexpr int32_t Fractionnoad = 25;
constexpr int32_t Undernoad = 26;
constexpr int32_t Overnoad = 27;
constexpr int32_t Accentnoad = 28;
constexpr int32_t Vcenternoad = 29;
constexpr int32_t Leftnoad = 30;
constexpr int32_t Rightnoad = 31;

// Node sizes in words (not stored in the nodes; whoever frees passes them).
constexpr int32_t Smallnodesize = 2;     // ligature, disc, math, glue, kern, penalty, mark, adjust
constexpr int32_t Boxnodesize = 7;       // hbox, vbox, unset, alignment record
constexpr int32_t Rulenodesize = 4;
constexpr int32_t Insertnodesize = 5;
constexpr int32_t Opennodesize = 3;      // whatsit of subtype Opennode
constexpr int32_t Writenodesize = 2;     // the other whatsits
constexpr int32_t Stylenodesize = 3;     // style and choice nodes
constexpr int32_t Noadsize = 4;
constexpr int32_t Accentnoadsize = 5;
constexpr int32_t Radicalnoadsize = 5;
constexpr int32_t Fractionnoadsize = 6;
constexpr int32_t Gluespecsize = 4;
constexpr int32_t Ligitemsize = 2;
constexpr int32_t Activenodesize = 3;
constexpr int32_t Deltanodesize = 7;
constexpr int32_t Passivenodesize = 2;
constexpr int32_t Spannodesize = 2;
constexpr int32_t Alignstacknodesize = 5;
constexpr int32_t Pageinsertnodesize = 4;
constexpr int32_t Condnodesize = 2;
constexpr int32_t Movementnodesize = 3;

// Dimensions.
constexpr int32_t Runningdim = -1073741824;       // a rule dimension taken from its box
constexpr int32_t Defaultthickness = 1073741824;  // fraction rule of the font's default

// ---------------------------------------------------------------------------
// Fields shared by many kinds: Width, Depth, Height are the whole words 1..3.
inline int32_t& Width(int32_t p) { return Mem[p + 1].intval; }
inline int32_t& Depth(int32_t p) { return Mem[p + 2].intval; }
inline int32_t& Height(int32_t p) { return Mem[p + 3].intval; }

// One-word character node (and the character word of a ligature or ligature item).
inline Quarterword& Font(int32_t p) { return Mem[p].qqqq.q2; }
inline Quarterword& Character(int32_t p) { return Mem[p].qqqq.q3; }

// Box fields (Hboxnode, Vboxnode).
inline int32_t& Shiftamount(int32_t p) { return Mem[p + 4].intval; }
inline Halfword& Listptr(int32_t p) { return Mem[p + 5].hh.linkhalf; }
inline Quarterword& Gluesign(int32_t p) { return Mem[p + 5].qqqq.q2; }
inline Quarterword& Glueorder(int32_t p) { return Mem[p + 5].qqqq.q3; }
inline float& Glueset(int32_t p) { return Mem[p + 6].ratioval; }

// Glue signs.
constexpr int32_t Signnormal = 0;
constexpr int32_t Signstretching = 1;
constexpr int32_t Signshrinking = 2;

// Insertion.
inline int32_t& Insertcost(int32_t p) { return Mem[p + 1].intval; }
inline Halfword& Splittopglue(int32_t p) { return Mem[p + 4].hh.linkhalf; }
inline Halfword& Insertlist(int32_t p) { return Mem[p + 4].hh.infohalf; }

// Mark and adjustment: whole-word pointers.
inline int32_t& Marklist(int32_t p) { return Mem[p + 1].intval; }
inline int32_t& Adjustlist(int32_t p) { return Mem[p + 1].intval; }

// Ligature: word 1 is a character word whose link half is the original list.
inline int32_t Ligchar(int32_t p) { return p + 1; }
inline Halfword& Ligoriginal(int32_t p) { return Mem[p + 1].hh.linkhalf; }
constexpr int32_t Ligboundaryleft = 2;    // Subtype bit: formed with the left boundary
constexpr int32_t Ligboundaryright = 1;   // Subtype bit: formed with the right boundary

// Discretionary.
inline Quarterword& Replacecount(int32_t p) { return Mem[p].qqqq.q3; }
inline Halfword& Postbreaklist(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Prebreaklist(int32_t p) { return Mem[p + 1].hh.infohalf; }

// Math node subtypes.
constexpr int32_t Mathstart = 0;
constexpr int32_t Mathend = 1;

// Glue node.
inline Halfword& Leaderbox(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Gluespecptr(int32_t p) { return Mem[p + 1].hh.infohalf; }
constexpr int32_t Gluenormal = 0;        // 1..18: glue parameter n-1
constexpr int32_t Gluecondmath = 98;
constexpr int32_t Muglue = 99;
constexpr int32_t Alignedleaders = 100;
constexpr int32_t Centeredleaders = 101;
constexpr int32_t Expandedleaders = 102;

// Kern subtypes.
constexpr int32_t Kernnormal = 0;
constexpr int32_t Kernexplicit = 1;
constexpr int32_t Kernaccent = 2;
constexpr int32_t Mukern = 99;

// Penalty.
inline int32_t& Penaltyvalue(int32_t p) { return Mem[p + 1].intval; }

// Unset node (the subtype counts extra columns spanned).
inline Quarterword& Spancount(int32_t p) { return Mem[p].qqqq.q3; }
inline int32_t& Unsetshrink(int32_t p) { return Mem[p + 4].intval; }
inline Quarterword& Unsetshrinkorder(int32_t p) { return Mem[p + 5].qqqq.q2; }
inline Quarterword& Unsetstretchorder(int32_t p) { return Mem[p + 5].qqqq.q3; }
inline int32_t& Unsetstretch(int32_t p) { return Mem[p + 6].intval; }

// Choice node: the four math lists.
inline Halfword& Choicetext(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Choicedisplay(int32_t p) { return Mem[p + 1].hh.infohalf; }
inline Halfword& Choicescriptscript(int32_t p) { return Mem[p + 2].hh.linkhalf; }
inline Halfword& Choicescript(int32_t p) { return Mem[p + 2].hh.infohalf; }

// Noads: the field words, given as addresses of a Mathfield or Delimiterfield.
inline int32_t Nucleus(int32_t p) { return p + 1; }
inline int32_t Superscript(int32_t p) { return p + 2; }
inline int32_t Subscript(int32_t p) { return p + 3; }
inline int32_t Numerator(int32_t p) { return p + 2; }
inline int32_t Denominator(int32_t p) { return p + 3; }
inline int32_t Leftdelimiter(int32_t p) { return p + 4; }
inline int32_t Rightdelimiter(int32_t p) { return p + 5; }
inline int32_t Delimiter(int32_t p) { return p + 1; }
inline int32_t Accentchar(int32_t p) { return p + 4; }
inline int32_t& Thickness(int32_t p) { return Mem[p + 1].intval; }
inline int32_t& Noadresult(int32_t p) { return Mem[p + 1].intval; }
constexpr int32_t Opdefaultlimits = 0;
constexpr int32_t Oplimits = 1;
constexpr int32_t Opnolimits = 2;

// Mathfield (one word of a noad).
inline Halfword& Fieldkind(int32_t f) { return Mem[f].hh.linkhalf; }
inline Quarterword& Family(int32_t f) { return Mem[f].qqqq.q2; }
inline Halfword& Fieldptr(int32_t f) { return Mem[f].hh.infohalf; }
constexpr int32_t Fieldempty = 0;
constexpr int32_t Fieldmathchar = 1;
constexpr int32_t Fieldsubbox = 2;
constexpr int32_t Fieldsublist = 3;
constexpr int32_t Fieldtextchar = 4;

// Delimiterfield (one word).
inline Quarterword& Smallfamily(int32_t q) { return Mem[q].qqqq.q0; }
inline Quarterword& Smallchar(int32_t q) { return Mem[q].qqqq.q1; }
inline Quarterword& Largefamily(int32_t q) { return Mem[q].qqqq.q2; }
inline Quarterword& Largechar(int32_t q) { return Mem[q].qqqq.q3; }

// Whatsit subtypes and fields.
constexpr int32_t Opennode = 0;
constexpr int32_t Writenode = 1;
constexpr int32_t Closenode = 2;
constexpr int32_t Specialnode = 3;
constexpr int32_t Languagenode = 4;
inline Halfword& Openname(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Writestream(int32_t p) { return Mem[p + 1].hh.infohalf; }
inline Halfword& Openext(int32_t p) { return Mem[p + 2].hh.linkhalf; }
inline Halfword& Openarea(int32_t p) { return Mem[p + 2].hh.infohalf; }
inline Halfword& Writetokens(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Langnumber(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Quarterword& Langleftmin(int32_t p) { return Mem[p + 1].qqqq.q2; }
inline Quarterword& Langrightmin(int32_t p) { return Mem[p + 1].qqqq.q3; }

// Glue specification (4 words, not a list node).
inline Halfword& Specrefcount(int32_t p) { return Mem[p].hh.linkhalf; }
inline Quarterword& Stretchorder(int32_t p) { return Mem[p].qqqq.q2; }
inline Quarterword& Shrinkorder(int32_t p) { return Mem[p].qqqq.q3; }
inline int32_t& Stretch(int32_t p) { return Mem[p + 2].intval; }
inline int32_t& Shrink(int32_t p) { return Mem[p + 3].intval; }
constexpr int32_t Orderfinite = 0;
constexpr int32_t Orderinfinite1 = 1;
constexpr int32_t Orderinfinite2 = 2;
constexpr int32_t Orderinfinite3 = 3;

// Stored token lists: the reference node's Info counts extra owners.
inline Halfword& Tokenrefcount(int32_t p) { return Mem[p].hh.infohalf; }

// Line breaker: active, delta and passive nodes.
inline Quarterword& Breaktype(int32_t p) { return Mem[p].qqqq.q2; }
inline Quarterword& Fitnessclass(int32_t p) { return Mem[p].qqqq.q3; }
inline Halfword& Breakpassive(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Linenumber(int32_t p) { return Mem[p + 1].hh.infohalf; }
inline int32_t& Totaldemerits(int32_t p) { return Mem[p + 2].intval; }
constexpr int32_t Breakordinary = 0;
constexpr int32_t Breakhyphen = 1;
inline Halfword& Serialnumber(int32_t p) { return Mem[p].hh.infohalf; }
inline Halfword& Breakat(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Previousbreak(int32_t p) { return Mem[p + 1].hh.infohalf; }

// Alignment records and span nodes.
inline Halfword& Spanlist(int32_t p) { return Mem[p].hh.infohalf; }
inline int32_t& Vtemplate(int32_t p) { return Mem[p + 2].intval; }
inline int32_t& Utemplate(int32_t p) { return Mem[p + 3].intval; }
inline Halfword& Columnend(int32_t p) { return Mem[p + 5].hh.infohalf; }
inline Halfword& Spancolumns(int32_t p) { return Mem[p].hh.linkhalf; }
inline Halfword& Spannext(int32_t p) { return Mem[p].hh.infohalf; }

// Page insertion records on the ring at Pageinserthead.
constexpr int32_t Pageinserting = 0;
constexpr int32_t Pagesplitup = 1;
inline Halfword& Splitbreak(int32_t p) { return Mem[p + 1].hh.linkhalf; }
inline Halfword& Splitinsert(int32_t p) { return Mem[p + 1].hh.infohalf; }
inline Halfword& Lastinsert(int32_t p) { return Mem[p + 2].hh.linkhalf; }
inline Halfword& Bestinsert(int32_t p) { return Mem[p + 2].hh.infohalf; }

// Condition stack, movement records, paragraph shapes.
inline int32_t& Condline(int32_t p) { return Mem[p + 1].intval; }
inline Halfword& Mvstate(int32_t p) { return Mem[p].hh.infohalf; }
inline int32_t& Mvlocation(int32_t p) { return Mem[p + 2].intval; }
inline Halfword& Shapelines(int32_t p) { return Mem[p].hh.infohalf; }

// ---------------------------------------------------------------------------
// Tokens: command*256 + character, or Cstokenbase + equivalents-table index.
constexpr int32_t Cstokenbase = 4095;
constexpr int32_t Leftbracelimit = 512;
constexpr int32_t Rightbracelimit = 768;
constexpr int32_t Leftbracetoken = 379;
constexpr int32_t Rightbracetoken = 637;
constexpr int32_t Spacetoken = 2592;
constexpr int32_t Othertokenbase = 3072;
constexpr int32_t Matchtokenbase = 3328;
constexpr int32_t Endmatchtoken = 3584;
// Tokens of the frozen control sequences.
constexpr int32_t Tokenprotection = 11109;
constexpr int32_t Tokenrowend = 11110;
constexpr int32_t Tokenendgroup = 11111;
constexpr int32_t Tokenright = 11112;
constexpr int32_t Tokencondend = 11113;
constexpr int32_t Tokenendtemplate = 11114;
constexpr int32_t Tokenendv = 11115;
constexpr int32_t Tokenrelax = 11116;
constexpr int32_t Tokenendwrite = 11117;
constexpr int32_t Tokennoexpandmarker = 11118;

// ---------------------------------------------------------------------------
// Constructors: each takes a node from Getnode and returns it with Link 0.
extern int32_t Tempptr;  // scratch pointer; Newskipparam leaves its new spec here
int32_t Newnullbox();
int32_t Newrule();
int32_t Newligature(int32_t f, int32_t c, int32_t q);
int32_t Newligitem(int32_t c);
int32_t Newdisc();
int32_t Newmath(int32_t w, int32_t s);
int32_t Newspec(int32_t p);
int32_t Newparamglue(int32_t n);
int32_t Newglue(int32_t q);
int32_t Newskipparam(int32_t n);
int32_t Newkern(int32_t w);
int32_t Newpenalty(int32_t m);

}  // namespace vok

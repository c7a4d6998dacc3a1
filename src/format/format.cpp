// Format files: a run that ends with the dump command writes its whole
// state (string pool, memory, equivalents, hash, fonts, exceptions, the
// packed trie, the interaction level and an identifier) into a file of
// 32-bit big-endian words; a later run whose first line starts with "&"
// reads it back over freshly initialised tables.
//
// Writer and reader walk the same items in the same order. The file is
// outside input: the reader tests every count, pointer and index against
// this build's capacities before it stores or uses it, and stops at the
// first item that fails, so that no file can make it read or write outside
// a table. Once every item has passed, the loaded state as a whole is
// checked (Checkloaded): every value later code takes as an index without a
// test of its own must lie where a correct dump puts it. A word of the file
// may hold any 32-bit value: a test adds or subtracts such words only in 64
// bits or once their ranges are known, so that none can overflow a sum.
#include "format/format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "builders/hyphenation.h"
#include "builders/trie.h"
#include "executive/primitives.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "platform/platform.h"
#include "poolcheck.h"

namespace vok {

int32_t Formatident = 0;
extern const char Vokformatdef[21] = "Vokformats/morsk.fmt";

namespace {

constexpr int32_t Formatarealength = 11;    // "Vokformats/"
constexpr int32_t Formatdefaultbase = 16;   // "Vokformats/morsk"

// The literal messages go straight to standard output, one line each.
void Literalline(const char* a, const char* b = "") {
  platform::File& t = platform::Terminalout();
  platform::Writetext(t, a);
  platform::Writetext(t, b);
  platform::Writelineend(t);
}

// ---- writing ------------------------------------------------------------------

inline void Dumpint(int32_t w) { platform::Writeword(Fmtfile, w); }
inline void Dumpword(Memoryword w) { platform::Writeword(Fmtfile, w.intval); }
inline int32_t Hashword(int32_t p) {  // Hashtext in bytes 0..1, Hashnext in 2..3
  return static_cast<int32_t>((static_cast<uint32_t>(Hashtext(p)) << 16) | Hashnext(p));
}

// One pass of the run-length code over entries k..last: runs of entries
// written verbatim, each followed by the count of entries equal to its
// last one that are left out.
void Dumpeqtbrange(int32_t k, int32_t last) {
  while (k <= last) {
    int32_t j = k;
    while (j < last && Eqtb[j].intval != Eqtb[j + 1].intval) ++j;
    int32_t l = j;  // end of the repeat part
    while (l < last && Eqtb[l + 1].intval == Eqtb[l].intval) ++l;
    Dumpint(j + 1 - k);
    for (int32_t i = k; i <= j; ++i) Dumpword(Eqtb[i]);
    Dumpint(l - j);
    k = l + 1;
  }
}

void Dumpfont(int32_t k) {
  Dumpword(Fontcheck[k]);
  Dumpint(Fontsize[k]);
  Dumpint(Fontdsize[k]);
  Dumpint(Fontparams[k]);
  Dumpint(Hyphenchar[k]);
  Dumpint(Skewchar[k]);
  Dumpint(Fontname[k]);
  Dumpint(Fontarea[k]);
  Dumpint(Fontbc[k]);
  Dumpint(Fontec[k]);
  Dumpint(Charbase[k]);
  Dumpint(Widthbase[k]);
  Dumpint(Heightbase[k]);
  Dumpint(Depthbase[k]);
  Dumpint(Italicbase[k]);
  Dumpint(Ligkernbase[k]);
  Dumpint(Kernbase[k]);
  Dumpint(Extenbase[k]);
  Dumpint(Parambase[k]);
  Dumpint(Fontglue[k]);
  Dumpint(Bcharlabel[k]);
  Dumpint(Fontbchar[k]);
  Dumpint(Fontfalsebch[k]);
}

// ---- reading --------------------------------------------------------------------

// The next word; false at the end of the file.
inline bool Undump(int32_t& w) { return platform::Readword(Fmtfile, w); }
inline bool Undumpword(Memoryword& w) { return Undump(w.intval); }
// The next word, which must lie in lo..hi.
inline bool Undumpin(int32_t& w, int32_t lo, int32_t hi) { return Undump(w) && w >= lo && w <= hi; }
// The next word must equal v.
inline bool Undumpis(int32_t v) {
  int32_t w;
  return Undump(w) && w == v;
}
// A size of this build: above hi the capacity line comes first.
bool Undumpsize(int32_t& w, int32_t lo, int32_t hi, const char* what) {
  if (!Undump(w) || w < lo) return false;
  if (w > hi) {
    Literalline("---! Must increase the ", what);
    return false;
  }
  return true;
}
// A string number of the loaded pool (Strptr is the next string, not one).
inline bool Undumpstring(int32_t& w) { return Undumpin(w, 0, Strptr - 1); }

// A hash entry: its name a string of the pool, its chain link an entry.
bool Undumphash(int32_t p) {
  int32_t w;
  if (!Undump(w)) return false;
  const uint32_t u = static_cast<uint32_t>(w);
  const int32_t text = static_cast<int32_t>(u >> 16);
  const int32_t next = static_cast<int32_t>(u & 0xffff);
  if (text >= Strptr) return false;
  if (next != 0 && (next < Hashbase || next > Hashtop)) return false;
  Hashtext(p) = static_cast<Halfword>(text);
  Hashnext(p) = static_cast<Halfword>(next);
  return true;
}

bool Undumpfont(int32_t k) {
  int32_t x;
  if (!Undumpword(Fontcheck[k])) return false;
  if (!Undump(Fontsize[k]) || !Undump(Fontdsize[k])) return false;
  if (!Undumpin(Fontparams[k], 0, Halfwordmax)) return false;
  if (!Undump(Hyphenchar[k]) || !Undump(Skewchar[k])) return false;
  if (!Undumpstring(Fontname[k]) || !Undumpstring(Fontarea[k])) return false;
  if (!Undumpin(x, 0, 255)) return false;
  Fontbc[k] = static_cast<uint8_t>(x);
  if (!Undumpin(x, 0, 255)) return false;
  Fontec[k] = static_cast<uint8_t>(x);
  if (!Undump(Charbase[k]) || !Undump(Widthbase[k]) || !Undump(Heightbase[k]) ||
      !Undump(Depthbase[k]) || !Undump(Italicbase[k]) || !Undump(Ligkernbase[k]) ||
      !Undump(Kernbase[k]) || !Undump(Extenbase[k]) || !Undump(Parambase[k]))
    return false;
  if (!Undumpin(x, 0, Lomemmax)) return false;
  Fontglue[k] = static_cast<uint16_t>(x);
  if (!Undumpin(Bcharlabel[k], 0, Fmemptr - 1)) return false;
  if (!Undumpin(Fontbchar[k], 0, Nonchar) || !Undumpin(Fontfalsebch[k], 0, Nonchar)) return false;
  return true;
}

// ---- checking the loaded state -----------------------------------------------
//
// The tests above bound every count and index the file gives directly. The
// loaded tables hold further values that later code uses as indices without
// a test of its own: pointers in the equivalents and in memory, font
// numbers, character codes, the bases of each font's tables and the words
// inside them, the ops of the trie. Once the whole file has been read, the
// checks below make sure that every such value lies where a correct dump
// puts it, so that no later use can leave its table. They accept every
// state a dump can write: each bound is the one that the code that made the
// value keeps.
//
// Memory has no type tag per word, so the checks start from the roots a
// loaded run reads before it writes them (the equivalents, the fixed list
// heads, the exception lists, the fonts' cached glue) and walk what those
// reach: every node's kind and size, every pointer in it, every token of a
// token list. The walks mark what they visit: node lists and token lists
// are never shared in a correct memory (shared things are the glue
// specifications and the reference-counted token lists, which are checked
// once), so a node reached twice is a cycle or a forged share.

// The meanings the primitive table gives, as (command, modifier) keys,
// sorted (Keepprimitives); an entry of the loaded table that is no
// definition of the document's kinds must be one of them.
constexpr int32_t Primitivemax = Undefinedcs;
constexpr int32_t Kernbaseoffset = 32768;  // as the metric loader places the kerns
uint32_t Primmeaning[Primitivemax];
int32_t Primcount = 0;

inline uint32_t Meaningkey(int32_t cmd, int32_t chr) {
  return (static_cast<uint32_t>(cmd) << 16) | static_cast<uint32_t>(chr);
}

bool Isprimmeaning(int32_t cmd, int32_t chr) {
  return std::binary_search(Primmeaning, Primmeaning + Primcount, Meaningkey(cmd, chr));
}

// What the walks found at each word of Mem: 0 not reached, and else
enum : uint8_t {
  Seennode = 1,      // a word of a node of a list
  Seentoks = 2,      // the reference node of a token list
  Seenmacro = 3,     // ... of a macro
  Seenfree = 4,      // a word of a free block or of the free list
  Seenglue = 5,      // the first word of a glue specification
  Seengluerest = 6,  // its other words
};
uint8_t Seen[Memcapacity];
uint16_t Refs[Memcapacity];  // references met to each glue specification and stored token list
int32_t Budget = 0;          // node steps left for the walks

// The words p+1..p+s-1 of a node whose first word the walk has claimed:
// a word that belongs to something else makes two things share memory,
// and freeing one would free part of the other.
bool Claim(int32_t p, int32_t s) {
  for (int32_t k = p + 1; k < p + s; ++k) {
    if (Seen[k]) return false;
    Seen[k] = Seennode;
  }
  return true;
}

// A one-word node of the high region: the fixed list heads at the top
// (Himemstatmin and above) are never part of a list.
inline bool Inhigh(int32_t p) { return p >= Himemmin && p < Himemstatmin; }
// A node of s words in the busy low region (the fixed glue specifications
// lie below Firstfreeblock; nodes of lists lie above them).
inline bool Inlow(int32_t p, int32_t s) { return p >= Firstfreeblock && p + s - 1 <= Lomemmax; }

// Character c of font f lies in the font's character range, whose
// char-info words have been checked.
inline bool Fontchar(int32_t f, int32_t c) { return f <= Fontptr && c >= Fontbc[f] && c <= Fontec[f]; }

// A glue specification: its four words in the low region (the fixed ones
// at 0..19 included) and its orders, which index the glue totals.
bool Checkglue(int32_t p) {
  if (p < 0 || p + Gluespecsize - 1 > Lomemmax || Stretchorder(p) > 3 || Shrinkorder(p) > 3) return false;
  if (Refs[p] < Halfwordmax) ++Refs[p];
  if (p < Firstfreeblock) return p % Gluespecsize == 0;  // one of the fixed ones
  if (Seen[p] == Seenglue) return true;  // shared by reference
  for (int32_t k = p; k < p + Gluespecsize; ++k)
    if (Seen[k]) return false;
  Seen[p] = Seenglue;
  for (int32_t k = p + 1; k < p + Gluespecsize; ++k) Seen[k] = Seengluerest;
  return true;
}

// A token: a character token of a category that makes tokens, a control
// sequence of the table, and in a macro the parameter tokens its place
// allows (part 0: a list that is no macro, 1: a parameter text, 2: a body
// with params parameters).
bool Checktoken(int32_t t, int32_t part, int32_t& params) {
  if (t >= Cstokenbase) return t > Cstokenbase && t - Cstokenbase <= Undefinedcs;
  const int32_t cmd = t / 256;
  const int32_t chr = t % 256;
  switch (cmd) {
    case Cmdleftbrace: case Cmdrightbrace: case Cmdmathshift: case Cmdaligntab: case Cmdparamchar:
    case Cmdsuperscript: case Cmdsubscript: case Cmdspace: case Cmdletter: case Cmdotherchar:
      return true;
    case Cmdmatch:  // a parameter of the parameter text
      return part == 1 && ++params <= 9;
    case Cmdparamref:  // #n in a body
      return part == 2 && chr >= 1 && chr <= params;
    default:
      return false;
  }
}

// A stored token list: the reference node in the high region, then its
// tokens. A macro's list is a parameter text up to its end-match token and
// then the body.
bool Checktoklist(int32_t r, bool macro) {
  if (!Inhigh(r)) return false;
  if (Refs[r] < Halfwordmax) ++Refs[r];
  if (Seen[r]) return Seen[r] == (macro ? Seenmacro : Seentoks);  // a list shared by reference
  Seen[r] = macro ? Seenmacro : Seentoks;
  int32_t part = macro ? 1 : 0;
  int32_t params = 0;
  for (int32_t p = Link(r); p != Nullpointer; p = Link(p)) {
    if (!Inhigh(p) || Seen[p] || --Budget < 0) return false;
    Seen[p] = Seennode;
    const int32_t t = Info(p);
    if (part == 1 && t / 256 == Cmdendmatch && t < Cstokenbase) {
      part = 2;
      continue;
    }
    if (!Checktoken(t, part, params)) return false;
  }
  return part != 1;  // a macro has its end-match token
}

bool Checklist(int32_t p, int32_t depth);

// One node of a list in the low region, by its kind; rest is the number of
// nodes after it in its list.
bool Checknode(int32_t p, int32_t rest, int32_t depth) {
  switch (Nodetype(p)) {
    case Hboxnode:
    case Vboxnode:
      if (!(Inlow(p, Boxnodesize) && Claim(p, Boxnodesize)) || Gluesign(p) > Signshrinking || Glueorder(p) > 3 ||
          !std::isfinite(Glueset(p)))
        return false;
      return Checklist(Listptr(p), depth + 1);
    case Rulenode: return Inlow(p, Rulenodesize) && Claim(p, Rulenodesize);
    case Insertnode:
      return Inlow(p, Insertnodesize) && Claim(p, Insertnodesize) && Checkglue(Splittopglue(p)) && Checklist(Insertlist(p), depth + 1);
    case Marknode:
      return Inlow(p, Smallnodesize) && Claim(p, Smallnodesize) && Checktoklist(Marklist(p), false);
    case Adjustnode:
      return Inlow(p, Smallnodesize) && Claim(p, Smallnodesize) && Checklist(Adjustlist(p), depth + 1);
    case Ligaturenode: {
      if (!(Inlow(p, Smallnodesize) && Claim(p, Smallnodesize)) || !Fontchar(Font(Ligchar(p)), Character(Ligchar(p))))
        return false;
      for (int32_t q = Ligoriginal(p); q != Nullpointer; q = Link(q)) {  // the original characters
        if (!Inhigh(q) || Seen[q] || --Budget < 0 || !Fontchar(Font(q), Character(q))) return false;
        Seen[q] = Seennode;
      }
      return true;
    }
    case Discretionarynode:
      return Inlow(p, Smallnodesize) && Claim(p, Smallnodesize) && Replacecount(p) <= rest && Checklist(Prebreaklist(p), depth + 1) &&
             Checklist(Postbreaklist(p), depth + 1);
    case Whatsitnode:
      switch (Subtype(p)) {
        case Opennode:
          return Inlow(p, Opennodesize) && Claim(p, Opennodesize) && Writestream(p) <= 15 && Openname(p) < Strptr &&
                 Openarea(p) < Strptr && Openext(p) < Strptr;
        case Writenode:
          return Inlow(p, Writenodesize) && Claim(p, Writenodesize) && Writestream(p) <= 17 && Checktoklist(Writetokens(p), false);
        case Closenode: return Inlow(p, Writenodesize) && Claim(p, Writenodesize) && Writestream(p) <= 17;
        case Specialnode: return Inlow(p, Writenodesize) && Claim(p, Writenodesize) && Checktoklist(Writetokens(p), false);
        case Languagenode:
          return Inlow(p, Writenodesize) && Claim(p, Writenodesize) && Langnumber(p) <= 255 && Langleftmin(p) >= 1 &&
                 Langleftmin(p) <= Maxhyphletters && Langrightmin(p) >= 1 && Langrightmin(p) <= Maxhyphletters;
        default: return false;
      }
    case Mathnode: return Inlow(p, Smallnodesize) && Claim(p, Smallnodesize) && Subtype(p) <= Mathend;
    case Gluenode: {
      const int32_t s = Subtype(p);
      if (!(Inlow(p, Smallnodesize) && Claim(p, Smallnodesize)) ||
          (s > Glueparsize && (s < Gluecondmath || s > Expandedleaders)))
        return false;
      if (!Checkglue(Gluespecptr(p))) return false;
      if (s < Alignedleaders) return Leaderbox(p) == Nullpointer;  // plain glue owns no box
      {
        const int32_t b = Leaderbox(p);  // leaders: one box or rule, as the box commands make it
        return b != Nullpointer && b < Himemmin && Inlow(b, Smallnodesize) && Link(b) == Nullpointer &&
               (Nodetype(b) == Rulenode || Nodetype(b) <= Vboxnode) && Checklist(b, depth + 1);
      }
    }
    case Kernnode:
    case Penaltynode: return Inlow(p, Smallnodesize) && Claim(p, Smallnodesize);
    default: return false;  // no other kind lives in a finished box
  }
}

// A node list as boxes hold it: character nodes of loaded fonts in the
// high region, the other nodes in the low region. The first pass makes sure
// the list ends and shares no node; the second checks each node.
bool Checklist(int32_t p, int32_t depth) {
  int32_t n = 0;
  for (int32_t q = p; q != Nullpointer; q = Link(q)) {
    if ((q >= Himemmin ? !Inhigh(q) : !Inlow(q, 1)) || Seen[q] || --Budget < 0) return false;
    Seen[q] = Seennode;
    ++n;
  }
  for (int32_t q = p; q != Nullpointer; q = Link(q)) {
    --n;
    if (q >= Himemmin) {
      if (!Fontchar(Font(q), Character(q))) return false;
    } else if (!Checknode(q, n, depth)) {
      return false;
    }
  }
  return true;
}

// The words of one font as the metric loader lays them out: char-info
// words, widths, heights, depths, italic corrections, the ligature/kerning
// program, kerns, extensible recipes, parameters, each table right after
// the one before, all inside the used part of Fontinfo; and inside them
// every index a char-info word, an instruction or a recipe holds, with the
// same tests the metric loader applies to a file.
bool Checkfont(int32_t f) {
  // The bases are words of the file, anywhere in 32 bits: their sums and
  // differences are taken in 64 bits. Once the tests have passed, every
  // table starts in -255..Fmemptr (the kerns at Kernbase + 32768) and every
  // length lies in 0..Fmemptr.
  const int32_t bc = Fontbc[f];
  const int32_t ec = Fontec[f];
  const int64_t charbase = Charbase[f];
  const int64_t parambase = Parambase[f];
  if (Fontparams[f] < 7 || parambase + 1 < 0 || parambase + Fontparams[f] > Fmemptr - 1) return false;
  if (Fontglue[f] != Nullpointer && !Checkglue(Fontglue[f])) return false;
  if (bc > ec) {  // no characters: only the dimensions of the null character are read, the first
                  // word of each of their tables (the null font has all four at 0)
    for (const int32_t base : {Widthbase[f], Heightbase[f], Depthbase[f], Italicbase[f]})
      if (base < 0 || base >= Fmemptr) return false;
    return Bcharlabel[f] == 0;
  }
  const int64_t kerns = int64_t{Kernbase[f]} + Kernbaseoffset;  // where the kerns start
  const int64_t lw = int64_t{Heightbase[f]} - Widthbase[f];
  const int64_t lh = int64_t{Depthbase[f]} - Heightbase[f];
  const int64_t ld = int64_t{Italicbase[f]} - Depthbase[f];
  const int64_t li = int64_t{Ligkernbase[f]} - Italicbase[f];
  const int64_t ll = kerns - Ligkernbase[f];
  const int64_t lk = Extenbase[f] - kerns;
  const int64_t le = parambase + 1 - Extenbase[f];
  if (charbase + bc < 0 || Widthbase[f] != charbase + ec + 1 || lw < 1 || lh < 1 || ld < 1 ||
      li < 1 || ll < 0 || lk < 0 || le < 0)
    return false;
  const int32_t nw = static_cast<int32_t>(lw);
  const int32_t nh = static_cast<int32_t>(lh);
  const int32_t nd = static_cast<int32_t>(ld);
  const int32_t ni = static_cast<int32_t>(li);
  const int32_t nl = static_cast<int32_t>(ll);
  const int32_t nk = static_cast<int32_t>(lk);
  const int32_t ne = static_cast<int32_t>(le);
  auto exists = [&](int32_t c) { return c >= bc && c <= ec && Charexists(Charinfo(f, c)); };
  for (int32_t c = bc; c <= ec; ++c) {
    const Memoryword i = Charinfo(f, c);
    if (i.qqqq.q0 >= nw || i.qqqq.q1 / 16 >= nh || i.qqqq.q1 % 16 >= nd || i.qqqq.q2 / 4 >= ni) return false;
    switch (Chartag(i)) {
      case Tagligkern:
        if (Rembyte(i) >= nl) return false;
        break;
      case Tagextensible:
        if (Rembyte(i) >= ne) return false;
        break;
      case Taglist: {  // the chain of larger variants stays in the font and ends
        int32_t d = c;
        for (int32_t steps = 0; Chartag(Charinfo(f, d)) == Taglist; ++steps) {
          d = Rembyte(Charinfo(f, d));
          if (d < bc || d > ec || steps > ec - bc) return false;
        }
        break;
      }
      default:
        break;
    }
  }
  for (int32_t k = 0; k < nl; ++k) {
    const Memoryword w = Fontinfo[Ligkernbase[f] + k];
    if (Skipbyte(w) > Stopflag) {
      if (256 * Opbyte(w) + Rembyte(w) >= nl) return false;
      continue;
    }
    if (Nextchar(w) != Fontbchar[f] && !exists(Nextchar(w))) return false;
    if (Opbyte(w) < Kernflag) {
      if (!exists(Rembyte(w))) return false;
    } else if (256 * (Opbyte(w) - Kernflag) + Rembyte(w) >= nk) {
      return false;
    }
    if (Skipbyte(w) < Stopflag && k + Skipbyte(w) + 1 >= nl) return false;
  }
  if (Bcharlabel[f] != 0 && (Bcharlabel[f] < Ligkernbase[f] || Bcharlabel[f] >= Ligkernbase[f] + nl))
    return false;
  for (int32_t k = 0; k < ne; ++k) {
    const Memoryword r = Fontinfo[Extenbase[f] + k];
    if ((Exttop(r) != 0 && !exists(Exttop(r))) || (Extmid(r) != 0 && !exists(Extmid(r))) ||
        (Extbot(r) != 0 && !exists(Extbot(r))) || !exists(Extrep(r)))
      return false;
  }
  return true;
}

// One entry of the table of equivalents below the whole-word entries: its
// command and value as the definitions of its region make them.
bool Checkentry(int32_t p) {
  const int32_t t = Eqtype(p);
  const int32_t e = Equiv(p);
  if (t > Cmdmaxeqtype || Eqlevel(p) > Levelone) return false;  // a dump is made outside every group
  if (p <= Undefinedcs) {  // a control sequence
    if ((t == Cmdundefined && e == 0) || Isprimmeaning(t, e)) return true;  // a primitive, or a copy
    switch (t) {
      case Cmdcall: case Cmdlongcall: case Cmdoutercall: case Cmdlongoutercall:
        return Checktoklist(e, true);
      case Cmdsetfont: return e <= Fontptr;
      case Cmdcharshorthand: return e <= 255;
      case Cmdmathcharshorthand: return e <= 32767;
      case Cmdassignint: return e >= Countregbase && e < Countregbase + Countregsize;
      case Cmdassigndimen: return e >= Dimenregbase && e < Dimenregbase + Dimenregsize;
      case Cmdassignglue: return e >= Skipregbase && e < Skipregbase + Skipregsize;
      case Cmdassignmuglue: return e >= Muskipregbase && e < Muskipregbase + Muskipregsize;
      case Cmdassigntoks: return e >= Toksregbase && e < Toksregbase + Toksregsize;
      case Cmdrelax: return e == Relaxsuppressed;  // a suppressed expandable command, let
      case Cmdleftbrace: case Cmdrightbrace: case Cmdmathshift: case Cmdaligntab: case Cmdparamchar:
      case Cmdsuperscript: case Cmdsubscript: case Cmdspace: case Cmdletter: case Cmdotherchar:
        return e <= 255;  // let to a character token
      default: return false;
    }
  }
  if (p < loc::Parlineshape) return t == Cmdglueref && Checkglue(e);
  if (p == loc::Parlineshape)
    return t == Cmdshaperef && (e == Nullpointer || (Inlow(e, 1) && Info(e) >= 1 && e + 2 * Info(e) <= Lomemmax &&
                                                      !Seen[e] && (Seen[e] = Seennode) && Claim(e, 2 * Info(e) + 1)));
  if (p < Boxregbase)
    return (t == Cmdundefined && e == Nullpointer) || (t == Cmdcall && Checktoklist(e, false));
  if (p < Curfontloc)  // void, or one box
    return t == Cmdboxref && (e == Nullpointer || (Inlow(e, Boxnodesize) && Nodetype(e) <= Vboxnode &&
                                                    Link(e) == Nullpointer && Checklist(e, 0)));
  if (t != Cmddata) return false;
  if (p < Catcodebase) return e <= Fontptr;  // the current font and the family fonts
  if (p < Lowercasebase) return e <= Cmdmaxcategory;
  if (p < Spacefactorbase) return e <= 255;  // lower- and upper-case codes
  if (p < Mathcodebase) return e <= 32767;
  return e <= 32768;
}

// The trie as hyphenation walks it: from the root of each language that
// has one, every slot that a word can reach. An op of a slot is a number of
// the language's own ops; its chain of further ops runs down to 0; and a
// distance never reaches before the word's first position: a slot at depth
// t (its letters matched) takes distances up to t, or up to t - 1 when its
// path starts at the word's left boundary (character 0), which only the
// first position matches.
uint8_t Trieseen[2][Triesize + 1];
int32_t Triequeue[2 * (Triesize + 1)];
int32_t Triedepth[2][Triesize + 1];
int32_t Opreach[Trieopsize + 1];  // the largest distance on the chain of each op

bool Checktrie() {
  for (int32_t l = 0; l <= 255; ++l) {
    for (int32_t u = 1; u <= Trieused[l]; ++u) {  // ops come after their successors
      const int32_t k = Opstart[l] + u;
      if (Hyfnext[k] >= u) return false;
      Opreach[k] = std::max(Hyfdistance[k], Hyfnext[k] == 0 ? 0 : Opreach[Opstart[l] + Hyfnext[k]]);
    }
  }
  for (int32_t l = 0; l <= 255; ++l) {
    if (Slotchar(l + 1) != l) continue;  // no patterns for this language
    std::memset(Trieseen, 0, sizeof Trieseen);
    int32_t head = 0, tail = 0;
    const int32_t root = Slotlink(l + 1);
    for (int32_t c = 0; c <= 255; ++c) {
      const int32_t z = root + c;
      if (Slotchar(z) != c) continue;
      const int32_t b = c == 0 ? 1 : 0;
      Trieseen[b][z] = 1;
      Triedepth[b][z] = 1;
      Triequeue[tail++] = b * (Triesize + 1) + z;
    }
    while (head < tail) {  // breadth first: every state is met first at its least depth
      const int32_t b = Triequeue[head] / (Triesize + 1);
      const int32_t z = Triequeue[head++] % (Triesize + 1);
      const int32_t t = Triedepth[b][z];
      const int32_t o = Slotop(z);
      if (o != 0 && (o > Trieused[l] || Opreach[Opstart[l] + o] > t - b)) return false;
      if (t > Maxhyphletters + 2) continue;  // no word reaches further
      for (int32_t c = 0; c <= 255; ++c) {
        const int32_t y = Slotlink(z) + c;
        if (Slotchar(y) != c || Trieseen[b][y]) continue;
        Trieseen[b][y] = 1;
        Triedepth[b][y] = t + 1;
        Triequeue[tail++] = b * (Triesize + 1) + y;
      }
    }
  }
  return true;
}

// The chains of the hash table end: a name is looked up by following one.
uint8_t Chainstate[Hashtop + 1];  // 1 on the walk now, 2 known to end

bool Checkchains() {
  std::memset(Chainstate, 0, sizeof Chainstate);
  for (int32_t p = Hashbase; p <= Hashtop; ++p) {
    int32_t q = p;
    while (q != 0 && Chainstate[q] == 0) {
      Chainstate[q] = 1;
      q = Hashnext(q);
    }
    if (q != 0 && Chainstate[q] == 1) return false;  // back onto this walk: a cycle
    for (q = p; q != 0 && Chainstate[q] == 1; q = Hashnext(q)) Chainstate[q] = 2;
  }
  return true;
}

// Every check of the loaded state; false at the first value out of place.
bool Checkloaded() {
  for (int32_t s = 1; s <= Strptr; ++s)  // strings follow each other in the pool
    if (Strstart[s] < Strstart[s - 1]) return false;
  if (!Checkchains()) return false;
  std::memset(Seen, 0, sizeof Seen);
  std::memset(Refs, 0, sizeof Refs);
  Budget = 4 * Memcapacity;
  // The one-word region: every word is a one-word node, whose link is a
  // pointer; the free list runs through it and ends.
  for (int32_t p = Himemmin; p <= Memend; ++p)
    if (Link(p) > Memend) return false;
  for (int32_t p = Avail; p != Nullpointer; p = Link(p)) {  // it ends, and holds each word once
    if (!Inhigh(p) || Seen[p]) return false;
    Seen[p] = Seenfree;
  }
  // The free ring: blocks of two words or more, marked free, linked both
  // ways, apart from each other; the word after a block is no free-block
  // head unless it is the next block, since allocation merges a block with
  // the free block that follows it.
  {
    int32_t q = Rover;
    do {
      const int32_t s = Blocksize(q);
      const int32_t next = Ringnext(q);
      if (Link(q) != Freemark || s < 2 || q + s > Lomemmax || Ringprev(next) != q) return false;
      if (next != Rover && next < q + s) return false;
      if (Link(q + s) == Freemark && q + s != next) return false;
      for (int32_t k = q; k < q + s; ++k) Seen[k] = Seenfree;
      q = next;
    } while (q != Rover);
  }
  // The fixed heads that a run reads before it writes them: the empty
  // contribution list and page, the empty ring of page insertions, the
  // empty token list, the template of an omitted entry.
  if (Link(Contributionhead) != Nullpointer || Link(Pagelisthead) != Nullpointer ||
      Link(Pageinserthead) != Pageinserthead || Link(Nulllist) != Nullpointer ||
      Link(Omittemplate) != Nullpointer || Info(Omittemplate) != Tokenendtemplate)
    return false;
  // The fixed words that stand for sentinels: the end of the span list
  // (more columns than any span), the last active node of the line breaker
  // (a line number above all), the head of the page-insertion ring (a class
  // above all), the page head (a glue node).
  if (Link(Endspan) != 256 || Info(Endspan) != 0 || Nodetype(Activehead) != 1 || Subtype(Activehead) != 0 ||
      Linenumber(Activehead) != Halfwordmax || Nodetype(Pageinserthead) != 1 || Subtype(Pageinserthead) != 255 ||
      Nodetype(Pagelisthead) != Gluenode || Subtype(Pagelisthead) != 0)
    return false;
  for (int32_t p = Zeroglue; p < Firstfreeblock; p += Gluespecsize)  // the fixed glue that code names
    if (!Checkglue(p)) return false;
  for (int32_t f = Nullfont; f <= Fontptr; ++f)
    if (!Checkfont(f)) return false;
  for (int32_t p = Activebase; p < Intparbase; ++p)
    if (!Checkentry(p)) return false;
  // A shared thing is freed when its count of extra owners runs out: it
  // must count at least the owners the walks met, or a release would free
  // it while another owner still points to it.
  for (int32_t p = 0; p <= Memend; ++p) {
    if (Refs[p] == 0) continue;
    const int32_t extra = Seen[p] == Seenglue || p < Firstfreeblock ? Specrefcount(p) : Tokenrefcount(p);
    if (Refs[p] > extra + 1) return false;
  }
  for (int32_t p = Delimcodebase; p < Delimcodebase + Delimcodesize; ++p)
    if (Eqtb[p].intval > 0xffffff) return false;  // its fields are taken by division
  for (int32_t k = 0; k <= Hyphsize; ++k) {  // each exception's list of break positions
    if (Hyphword[k] == 0) continue;
    for (int32_t q = Hyphlist[k]; q != Nullpointer; q = Link(q)) {
      if (!Inhigh(q) || Seen[q] || --Budget < 0 || Info(q) > Maxhyphletters) return false;
      Seen[q] = Seennode;
    }
  }
  return Checktrie();
}

// Every item of the layout in order; false at the first failed test.
bool Readformat() {
  int32_t x;
  // Items 1..6: the build's constants.
  if (!Undumpis(Poolchecksum) || !Undumpis(0) || !Undumpis(Memtopword) || !Undumpis(Eqtbsize) ||
      !Undumpis(Hashprime) || !Undumpis(Hyphsize))
    return false;

  // Items 7..10: the string pool.
  if (!Undumpsize(x, 0, Poolcapacity, "string pool size")) return false;
  Poolptr = x;
  if (!Undumpsize(x, 0, Stringcapacity, "max strings")) return false;
  Strptr = x;
  for (int32_t k = 0; k <= Strptr; ++k)
    if (!Undumpin(Strstart[k], 0, Poolptr)) return false;
  {
    int32_t k = 0;
    for (; k + 4 < Poolptr; k += 4) {
      if (!Undump(x)) return false;
      const uint32_t u = static_cast<uint32_t>(x);
      Strpool[k] = static_cast<uint8_t>(u >> 24);
      Strpool[k + 1] = static_cast<uint8_t>(u >> 16);
      Strpool[k + 2] = static_cast<uint8_t>(u >> 8);
      Strpool[k + 3] = static_cast<uint8_t>(u);
    }
    if (!Undump(x)) return false;  // the last four characters, which may repeat some
    const uint32_t u = static_cast<uint32_t>(x);
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t c = Poolptr - 4 + i;
      if (c >= 0) Strpool[c] = static_cast<uint8_t>(u >> (24 - 8 * i));  // none below 0 in a short pool
    }
  }
  Initstrptr = Strptr;  // every restored string is permanent
  Initpoolptr = Poolptr;

  // Items 11..19: memory.
  if (!Undumpin(Lomemmax, Initlomemmax - 1, Keywordbackuphead - 1)) return false;
  if (!Undumpin(Rover, Firstfreeblock, Lomemmax)) return false;
  int32_t p = 0;
  int32_t q = Rover;
  do {
    for (int32_t k = p; k <= q + 1; ++k)
      if (!Undumpword(Mem[k])) return false;
    p = q + Blocksize(q);
    if (p > Lomemmax) return false;
    const int32_t next = Ringnext(q);
    // The ring rises by address and closes at Rover, inside the low region.
    if (next != Rover && (next <= q || next > Lomemmax)) return false;
    q = next;
  } while (q != Rover);
  for (int32_t k = p; k <= Lomemmax; ++k)
    if (!Undumpword(Mem[k])) return false;
  if (!Undumpin(Himemmin, Lomemmax + 1, Himemstatmin)) return false;
  if (!Undumpin(Avail, 0, Memtopword)) return false;
  Memend = Memtopword;
  for (int32_t k = Himemmin; k <= Memend; ++k)
    if (!Undumpword(Mem[k])) return false;
  // The counters of memory in use, which allocation and release move, lie
  // where the dump's count of them puts them: never near the ends of 32 bits.
  if (!Undumpin(Varused, 0, Lomemmax + 1) || !Undumpin(Dynused, 0, Memcapacity - Himemmin)) return false;

  // Item 20: the table of equivalents, run-length coded.
  for (int32_t k = Activebase; k <= Eqtbsize;) {
    int32_t n, m;
    if (!Undump(n) || n < 1 || n > Eqtbsize + 1 - k) return false;
    for (int32_t i = k; i < k + n; ++i)
      if (!Undumpword(Eqtb[i])) return false;
    k += n;
    if (!Undump(m) || m < 0 || m > Eqtbsize + 1 - k) return false;
    for (int32_t i = k; i < k + m; ++i) Eqtb[i] = Eqtb[k - 1];
    k += m;
  }

  // Items 21..26: the hash table.
  if (!Undumpin(Parloc, Hashbase, Frozencontrolseq)) return false;
  Partoken = Cstokenbase + Parloc;
  if (!Undumpin(Writeloc, Hashbase, Frozencontrolseq)) return false;
  if (!Undumpin(Hashused, Hashbase, Frozencontrolseq)) return false;
  p = Hashbase - 1;
  do {
    if (!Undumpin(x, p + 1, Hashused)) return false;
    p = x;
    if (!Undumphash(p)) return false;
  } while (p != Hashused);
  for (p = Hashused + 1; p <= Hashtop; ++p)
    if (!Undumphash(p)) return false;
  if (!Undumpin(Cscount, 0, Frozencontrolseq - Hashbase)) return false;  // so is the count of names

  // Items 27..30: the fonts.
  if (!Undumpsize(x, 7, Fontmemsize, "font mem size")) return false;
  Fmemptr = x;
  for (int32_t k = 0; k < Fmemptr; ++k)
    if (!Undumpword(Fontinfo[k])) return false;
  if (!Undumpsize(x, Nullfont, Fontmax, "font max")) return false;
  Fontptr = x;
  for (int32_t k = Nullfont; k <= Fontptr; ++k)
    if (!Undumpfont(k)) return false;

  // Items 31..32: the hyphenation exceptions.
  if (!Undumpin(x, 0, Hyphsize)) return false;
  Hyphcount = x;
  for (int32_t i = 1; i <= Hyphcount; ++i) {
    int32_t k, w, l;
    if (!Undumpin(k, 0, Hyphsize) || !Undumpstring(w) || !Undumpin(l, 0, Memtopword)) return false;
    Hyphword[k] = w;
    Hyphlist[k] = static_cast<uint16_t>(l);
  }

  // Items 33..37: the packed trie and its ops in per-language order.
  if (!Undumpsize(x, 0, Triesize, "trie size")) return false;
  Triemax = x;
  for (int32_t k = 0; k <= Triemax; ++k) {
    if (!Undumpword(Trie[k])) return false;
    if (Slotlink(k) + 256 > Triemax) return false;  // every child slot of a base lies in the trie
  }
  for (int32_t k = Triemax + 1; k <= Triesize; ++k) Trie[k].intval = 0;  // a root may lie above: empty
  if (!Undumpsize(x, 0, Trieopsize, "trie op size")) return false;
  Trieopptr = x;
  for (int32_t k = 1; k <= Trieopptr; ++k) {
    if (!Undumpin(Hyfdistance[k], 0, 63) || !Undumpin(Hyfnum[k], 0, 63) || !Undumpin(x, 0, 255))
      return false;
    Hyfnext[k] = static_cast<uint8_t>(x);
  }
  for (int32_t l = 0; l <= 255; ++l) Trieused[l] = 0;
  int32_t remaining = Trieopptr;
  int32_t previous = 256;
  while (remaining > 0) {
    int32_t l, c;
    if (!Undumpin(l, 0, previous - 1)) return false;
    if (!Undumpin(c, 1, remaining) || c > Langopsize) return false;
    Trieused[l] = static_cast<uint8_t>(c);
    remaining -= c;
    Opstart[l] = remaining;
    previous = l;
  }
  Trienotready = false;  // the loaded trie is packed: no more patterns

  // Items 38..40.
  if (!Undumpin(x, Interactionbatch, Interactionerrorstop)) return false;
  Interaction = x;
  if (!Undumpstring(x)) return false;
  Formatident = x;
  return Undumpis(Formattrailer);
}

}  // namespace

bool Openfmtfile() {
  int32_t j = Loc();
  if (Buffer[Loc()] == '&') {
    ++Loc();
    j = Loc();
    Buffer[Last] = ' ';  // the sentinel ends the name
    while (Buffer[j] != ' ') ++j;
    Packbuffered(0, Loc(), j - 1);  // as typed
    if (Wopenin(Fmtfile)) {
      Loc() = static_cast<uint16_t>(j);
      return true;
    }
    Packbuffered(Formatarealength, Loc(), j - 1);  // in the format area
    if (Wopenin(Fmtfile)) {
      Loc() = static_cast<uint16_t>(j);
      return true;
    }
    Literalline("Sorry, I can't find that format;", " will try FLORN.");
  }
  Packbuffered(Formatdefaultbase, 1, 0);  // the default format
  if (!Wopenin(Fmtfile)) {
    Literalline("I can't find the FLORN format file!");
    return false;
  }
  Loc() = static_cast<uint16_t>(j);
  return true;
}

void Keepprimitives() {
  Primcount = 0;
  for (int32_t p = Activebase; p <= Undefinedcs; ++p)
    if (Eqtype(p) != Cmdundefined || Equiv(p) != 0) Primmeaning[Primcount++] = Meaningkey(Eqtype(p), Equiv(p));
  std::sort(Primmeaning, Primmeaning + Primcount);
}

bool Loadfmtfile() {
  if (Readformat() && Checkloaded()) return true;
  Literalline("(Fatal format file error; I'm stymied)");
  return false;
}

void Storefmtfile() {
  if (Saveptr != 0) {  // refused inside a group; the selector stays as it is
    Printnl(262);  // "! "
    Print(1255);
    Help(1256);
    Succumb();
  }

  // The identifier: the job name and the date.
  Selector = Selectornewstring;
  Print(1269);  // " (format="
  Print(Jobname);
  Printchar(' ');
  Printint(Parclockyear());
  Printchar('.');
  Printint(Parclockmonth());
  Printchar('.');
  Printint(Parclockday());
  Printchar(')');
  Selector = Interaction == Interactionbatch ? Selectorlogonly : Selectortermandlog;
  Strroom(1);
  Formatident = Makestring();

  Packjobname(783);  // ".fmt"
  while (!Wopenout(Fmtfile)) Promptfilena(1270, 783);
  Printnl(1271);
  const int32_t s = Wmakenamestr(Fmtfile);
  Slowprint(s);
  if (s == Strptr - 1) Flushstring();
  Printnl(Emptystring);
  Slowprint(Formatident);

  // Items 1..10: the constants and the string pool.
  Dumpint(Poolchecksum);
  Dumpint(0);
  Dumpint(Memtopword);
  Dumpint(Eqtbsize);
  Dumpint(Hashprime);
  Dumpint(Hyphsize);
  Dumpint(Poolptr);
  Dumpint(Strptr);
  for (int32_t k = 0; k <= Strptr; ++k) Dumpint(Strstart[k]);
  {
    auto pack = [](int32_t k) {
      return static_cast<int32_t>((uint32_t(Strpool[k]) << 24) | (uint32_t(Strpool[k + 1]) << 16) |
                                  (uint32_t(Strpool[k + 2]) << 8) | uint32_t(Strpool[k + 3]));
    };
    int32_t k = 0;
    for (; k + 4 < Poolptr; k += 4) Dumpint(pack(k));
    Dumpint(pack(Poolptr - 4));  // the last four, which may repeat some
  }
  Println();
  Printint(Strptr);
  Print(1257);
  Printint(Poolptr);

  // Items 11..19: the busy stretches of the low region between the free
  // blocks of the sorted ring (with each block's two header words), the
  // rest of it, then the high region.
  Sortavail();
  Varused = 0;
  int32_t words = 0;
  Dumpint(Lomemmax);
  Dumpint(Rover);
  int32_t p = 0;
  int32_t q = Rover;
  do {
    for (int32_t k = p; k <= q + 1; ++k) Dumpword(Mem[k]);
    words += q + 2 - p;
    Varused += q - p;
    p = q + Blocksize(q);
    q = Ringnext(q);
  } while (q != Rover);
  Varused += Lomemmax - p;
  Dynused = Memcapacity - Himemmin;
  for (int32_t k = p; k <= Lomemmax; ++k) Dumpword(Mem[k]);
  words += Lomemmax + 1 - p;
  Dumpint(Himemmin);
  Dumpint(Avail);
  for (int32_t k = Himemmin; k <= Memtopword; ++k) Dumpword(Mem[k]);
  words += Memcapacity - Himemmin;
  for (int32_t r = Avail; r != Nullpointer; r = Link(r)) --Dynused;
  Dumpint(Varused);
  Dumpint(Dynused);
  Println();
  Printint(words);
  Print(1258);
  Printint(Varused);
  Printchar('&');
  Printint(Dynused);

  // Items 20..26: the equivalents, then the hash table.
  Dumpeqtbrange(Activebase, Intparbase - 1);
  Dumpeqtbrange(Intparbase, Eqtbsize);
  Dumpint(Parloc);
  Dumpint(Writeloc);
  Dumpint(Hashused);
  Cscount = Frozencontrolseq - 1 - Hashused;
  for (p = Hashbase; p <= Hashused; ++p)
    if (Hashtext(p) != 0) {
      Dumpint(p);
      Dumpint(Hashword(p));
      ++Cscount;
    }
  for (p = Hashused + 1; p <= Hashtop; ++p) Dumpint(Hashword(p));
  Dumpint(Cscount);
  Println();
  Printint(Cscount);
  Print(1259);

  // Items 27..30: the fonts.
  Dumpint(Fmemptr);
  for (int32_t k = 0; k < Fmemptr; ++k) Dumpword(Fontinfo[k]);
  Dumpint(Fontptr);
  for (int32_t k = Nullfont; k <= Fontptr; ++k) {
    Dumpfont(k);
    Printnl(1262);  // "\font"
    Printesc(Hashtext(Fontidbase + k));
    Printchar('=');
    Printfilenam(Fontname[k], Fontarea[k], Emptystring);
    if (Fontsize[k] != Fontdsize[k]) {
      Print(739);  // " at "
      Printscaled(Fontsize[k]);
      Print(395);  // "pt"
    }
  }
  Println();
  Printint(Fmemptr - 7);
  Print(1260);
  Printint(Fontptr);
  Print(1261);
  if (Fontptr != 1) Printchar('s');

  // Items 31..32: the hyphenation exceptions.
  Dumpint(Hyphcount);
  for (int32_t k = 0; k <= Hyphsize; ++k)
    if (Hyphword[k] != 0) {
      Dumpint(k);
      Dumpint(Hyphword[k]);
      Dumpint(Hyphlist[k]);
    }
  Println();
  Printint(Hyphcount);
  Print(1263);
  if (Hyphcount != 1) Printchar('s');

  // Items 33..37: the trie, packed now if no paragraph did it.
  if (Trienotready) Inittrie();
  Dumpint(Triemax);
  for (int32_t k = 0; k <= Triemax; ++k) Dumpword(Trie[k]);
  Dumpint(Trieopptr);
  for (int32_t k = 1; k <= Trieopptr; ++k) {
    Dumpint(Hyfdistance[k]);
    Dumpint(Hyfnum[k]);
    Dumpint(Hyfnext[k]);
  }
  Printnl(1264);
  Printint(Triemax);
  Print(1265);
  Printint(Trieopptr);
  Print(1266);
  if (Trieopptr != 1) Printchar('s');
  Print(1267);
  Printint(Trieopsize);
  for (int32_t l = 255; l >= 0; --l)
    if (Trieused[l] > 0) {
      Printnl(797);
      Printint(Trieused[l]);
      Print(1268);
      Printint(l);
      Dumpint(l);
      Dumpint(Trieused[l]);
    }

  // Items 38..40.
  Dumpint(Interaction);
  Dumpint(Formatident);
  Dumpint(Formattrailer);
  Parmemorystats() = 0;  // the end of the job writes no statistics
  Wclose(Fmtfile);
}

}  // namespace vok

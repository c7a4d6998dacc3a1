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
// a table. Values that only index Mem or Fontinfo later (most memory words,
// the font bases) are taken as they come.
#include "format/format.h"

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
  if (!Undump(Varused) || !Undump(Dynused)) return false;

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
  if (!Undump(Cscount)) return false;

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

bool Loadfmtfile() {
  if (Readformat()) return true;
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

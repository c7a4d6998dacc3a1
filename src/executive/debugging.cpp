// The debugging dialogue, an inspector of the engine's tables entered from
// the error dialogue and from the fatal stops, and the limits of the full
// list displays (see debugging.h).
//
// The dialogue reads pairs of whole numbers straight from standard input, a
// request and its argument, and answers through the print routines. Every
// request that reads a table at a number it was given checks that number
// against the table first and answers "?" when it lies outside: a typing
// slip must not read beyond an array.
#include "executive/debugging.h"

#include "foundation/display.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/showbox.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace vok {

int32_t Depththresho = 0;
int32_t Breadthmax = 0;

namespace {

constexpr int32_t Debugbreadth = 10000;   // nodes per list in a request for a bare list
constexpr int32_t Debugtokens = 1000;     // characters of a token list shown

// The next number of standard input; false when the input has ended (or
// holds no number), which ends the dialogue.
bool Readdebugnum(int32_t& n) {
  platform::File& in = platform::Terminalin();
  if (platform::Atend(in)) return false;
  return platform::Readinteger(in, n);
}

inline bool Inside(int32_t n, int32_t lo, int32_t hi) { return n >= lo && n <= hi; }

// What a request that cannot be carried out prints.
inline void Refuse() { Print(63); }  // "?"

// A command name, unless printing it would read a font table beyond its end.
void Showcommand(int32_t cmd, int32_t chr) {
  if (!Inside(cmd, 0, 255) || !Inside(chr, 0, 65535) || (cmd == Cmdsetfont && chr > Fontmax)) {
    Refuse();
    return;
  }
  Printcmdchr(cmd, chr);
}

// Does the short display of the list at p come to an end? It follows the
// links, and the lists of ligatures and discretionaries, as the display
// does; a list that runs in a circle (the insertion list head at the top of
// memory is one, and so may be any word that is not a list at all) or nests
// without end uses up the budget of visits.
bool Shortdisplayends(int32_t p, int32_t depth, int32_t& budget) {
  if (depth > 100) return false;
  while (p > Nullpointer) {
    if (--budget < 0) return false;
    if (p >= Himemmin) {
      if (p > Memend) return true;  // the display stops there
    } else if (Nodetype(p) == Ligaturenode) {
      if (!Shortdisplayends(Ligoriginal(p), depth + 1, budget)) return false;
    } else if (Nodetype(p) == Discretionarynode) {
      if (!Shortdisplayends(Prebreaklist(p), depth + 1, budget)) return false;
      if (!Shortdisplayends(Postbreaklist(p), depth + 1, budget)) return false;
      for (int32_t n = Replacecount(p); n > 0 && Link(p) != Nullpointer && Link(p) <= Memend; --n) {
        p = Link(p);
        if (--budget < 0) return false;
      }
    }
    p = Link(p);
  }
  return true;
}

}  // namespace

void Debughelp() {
  for (;;) {
    Printnl(1281);  // "debug # (-1 to exit):"
    int32_t m = 0;
    if (!Readdebugnum(m) || m < 0) return;
    if (m == 0) continue;
    int32_t n = 0;
    if (!Readdebugnum(n)) return;
    const bool inmem = Inside(n, 0, Memtopword);
    switch (m) {
      case 1:
        if (inmem) Printword(Mem[n]); else Refuse();
        break;
      case 2:
        if (inmem) Printint(Infohalf(Mem[n])); else Refuse();
        break;
      case 3:
        if (inmem) Printint(Linkhalf(Mem[n])); else Refuse();
        break;
      case 4:
        if (Inside(n, 1, Eqtbsize)) Printword(Eqtb[n]); else Refuse();
        break;
      case 5:
        if (Inside(n, 0, Fontmemsize)) Printword(Fontinfo[n]); else Refuse();
        break;
      case 6:
        if (Inside(n, 0, Savecapacity)) Printword(Savestack[n]); else Refuse();
        break;
      case 7:
        if (inmem) Showbox(n); else Refuse();
        break;
      case 8:
        if (inmem) {
          Breadthmax = Debugbreadth;
          Depththresho = Poolcapacity - Poolptr - 10;  // the history must fit in the pool
          Shownodelist(n);
        } else {
          Refuse();
        }
        break;
      case 9:
        if (inmem) Showtokenlis(n, 0, Debugtokens); else Refuse();
        break;
      case 10:
        if (Inside(n, 0, Strptr - 1)) Slowprint(n); else Refuse();
        break;
      case 11:
        Checkmem(n > 0);
        break;
      case 12:
        Searchmem(n);
        break;
      case 13: {
        int32_t l = 0;
        if (!Readdebugnum(l)) return;
        Showcommand(n, l);
        break;
      }
      case 14:
        if (n > Buffercapacity) {
          Refuse();
        } else {
          for (int32_t k = 0; k <= n; ++k) Print(Buffer[k]);
        }
        break;
      case 15:
        if (int32_t budget = Memtopword + 1; inmem && Shortdisplayends(n, 0, budget)) {
          Fontinshortd = 0;
          Shortdisplay(n);
        } else {
          Refuse();
        }
        break;
      case 16:
        Panicking = !Panicking;
        break;
      default:
        Print(63);  // "?": no such request
        break;
    }
  }
}

}  // namespace vok

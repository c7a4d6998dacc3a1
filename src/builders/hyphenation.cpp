// Hyphenation of words (see hyphenation.h).
//
// Hyphenate finds the permitted breaks of the word that the line breaker
// gathered into Hc/Hu: from the exception table when the word is one,
// otherwise from the packed pattern trie, where every gap keeps the largest
// value of all matching patterns and an odd value permits a break. It then
// cuts the word out of the list and rebuilds it piece by piece with
// Reconstitute, which replays the font's ligature/kerning program the way
// the main character loop does. Each piece ends where the text can be cut;
// a piece that crossed a permitted break (a ligature or kern joined the
// letters around it, or the letter before it with the hyphen character)
// becomes a discretionary whose pre-break text is rebuilt up to the hyphen,
// whose post-break text is rebuilt from the letter after the break, and
// whose unbroken text is developed until both branches end at the same
// letter.
#include "builders/hyphenation.h"

#include "builders/linebreak.h"
#include "builders/trie.h"
#include "executive/maincontrol.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace vok {

int32_t Hyphword[Hyphsize + 1] = {};
uint16_t Hyphlist[Hyphsize + 1] = {};
int32_t Hyphcount = 0;

int32_t Curlang = 0;
int32_t Lhyf = 0;
int32_t Rhyf = 0;
int32_t Initcurlang = 0;
int32_t Initlhyf = 0;
int32_t Initrhyf = 0;

int32_t Hn = 0;
int32_t Hc[66] = {};
int32_t Hu[64] = {};
int32_t Hyf[65] = {};
int32_t Ha = 0;
int32_t Hb = 0;
int32_t Hf = 0;
int32_t Hyfchar = 0;
int32_t Hyfbchar = 256;

int32_t Hyphenpassed = 0;
int32_t Initlist = 0;
bool Initlig = false;
bool Initlft = false;

// ---- the exception table ------------------------------------------------------

namespace {

inline bool Odd(int32_t x) { return (x & 1) != 0; }

// Store the word Hc[1..n] (n > 1), followed by Curlang, with the
// position list p: the order of the probe paths is kept by carrying the
// smaller of the stored word and the word in hand further down the path.
void Enterexception(int32_t n, int32_t p) {
  ++n;
  Hc[n] = Curlang;
  Strroom(n);
  int32_t h = 0;
  for (int32_t j = 1; j <= n; ++j) {
    h = (h + h + Hc[j]) % Hyphsize;
    Appendchar(Hc[j]);
  }
  int32_t s = Makestring();
  if (Hyphcount == Hyphsize) Overflow(945, Hyphsize);  // "hyphenation exceptions"
  ++Hyphcount;
  while (Hyphword[h] != 0) {
    const int32_t k = Hyphword[h];
    bool exchange;
    if (Length(k) != Length(s)) {
      exchange = Length(k) < Length(s);
    } else {
      exchange = true;   // equal words too: the newer copy stands first
      for (int32_t u = Strstart[k], v = Strstart[s]; u < Strstart[k + 1]; ++u, ++v) {
        if (Strpool[u] != Strpool[v]) {
          exchange = Strpool[u] < Strpool[v];
          break;
        }
      }
    }
    if (exchange) {
      const int32_t q = Hyphlist[h];
      Hyphlist[h] = static_cast<uint16_t>(p);
      p = q;
      Hyphword[h] = s;
      s = k;
    }
    h = h > 0 ? h - 1 : Hyphsize;
  }
  Hyphword[h] = s;
  Hyphlist[h] = static_cast<uint16_t>(p);
}

// The position list of the word Hc[1..Hn] followed by Hc[Hn+1] (the
// language), or -1 when it is no exception.
int32_t Findexception() {
  const int32_t n = Hn + 1;
  int32_t h = 0;
  for (int32_t j = 1; j <= n; ++j) h = (h + h + Hc[j]) % Hyphsize;
  for (;;) {
    const int32_t k = Hyphword[h];
    if (k == 0) return -1;
    if (Length(k) < n) return -1;
    if (Length(k) == n) {
      int32_t j = 1;
      int32_t u = Strstart[k];
      for (; j <= n; ++j, ++u) {
        if (Strpool[u] < Hc[j]) return -1;
        if (Strpool[u] > Hc[j]) break;   // probe on
      }
      if (j > n) return Hyphlist[h];
    }
    h = h > 0 ? h - 1 : Hyphsize;
  }
}

}  // namespace

void Newhyphexcep() {
  Scanleftbrac();
  const int32_t lang = Parlanguagecode();
  Curlang = lang > 0 && lang <= 255 ? lang : 0;
  int32_t n = 0;
  int32_t p = Nullpointer;
  for (;;) {
    Getxtoken();
  reswitch:
    switch (Curcmd) {
      case Cmdletter:
      case Cmdotherchar:
      case Cmdcharshorthand:
        if (Curchr == '-') {
          if (n < Maxhyphletters) {   // a mark after the 63rd letter is dropped
            const int32_t q = Getavail();
            Link(q) = static_cast<Halfword>(p);
            Info(q) = static_cast<Halfword>(n);
            p = q;
          }
        } else if (Equiv(Lowercasebase + Curchr) == 0) {
          Printnl(262);  // "! "
          Print(942);    // "This character has no lower-case code"
          Help(943, 944);
          Error();
        } else if (n < Maxhyphletters) {
          ++n;
          Hc[n] = Equiv(Lowercasebase + Curchr);
        }
        break;
      case Cmdcharnum:
        Scancharnum();
        Curchr = Curval;
        Curcmd = Cmdcharshorthand;
        goto reswitch;
      case Cmdspace:
      case Cmdrightbrace:
        if (n > 1) Enterexception(n, p);
        else Flushlist(p);   // too short: dropped with its marks
        if (Curcmd == Cmdrightbrace) return;
        n = 0;
        p = Nullpointer;
        break;
      default:
        Printnl(262);    // "! "
        Print(678);      // "Improper "
        Printesc(938);   // "hyphenation"
        Print(939);      // " item; it will be skipped"
        Help(940, 941);
        Error();
        break;
    }
  }
}

// ---- reconstitution ------------------------------------------------------------------

// The list after Holdlisthead is built with t as its last node. Curl is the
// left character of the current lig/kern step, Curr the right one (256 for
// none), tr the trial hyphen: at a permitted break the left character is
// first looked up with the hyphen character, and a match marks the break as
// passed. Ligstack holds the characters that ligature steps inserted.
int32_t Reconstitute(int32_t j, int32_t n, int32_t rb, int32_t th) {
  int32_t t = Holdlisthead;
  int32_t tr = Nonchar;
  int32_t k = 0;
  int32_t tc = 0;
  Memoryword q;
  Scaled w = 0;

  auto append = [&](int32_t c) {
    const int32_t p = Fastgetavail();
    Font(p) = static_cast<Quarterword>(Hf);
    Character(p) = static_cast<Quarterword>(c);
    Link(t) = static_cast<Halfword>(p);
    t = p;
  };
  auto setcurr = [&]() {
    Curr = j < n ? Hu[j + 1] : rb;
    tr = Odd(Hyf[j]) ? th : Nonchar;
  };
  auto wrap = [&](bool withright) {
    if (!Ligaturepres) return;
    const int32_t p = Newligature(Hf, Curl, Link(Curq));
    if (Lfthit) {
      Subtype(p) = 2;
      Lfthit = false;
    }
    if (withright && Rthit && Ligstack == Nullpointer) {
      ++Subtype(p);
      Rthit = false;
    }
    Link(Curq) = static_cast<Halfword>(p);
    t = p;
    Ligaturepres = false;
  };
  auto pop = [&]() {
    const int32_t p = Ligoriginal(Ligstack);
    if (p != Nullpointer) {
      Link(t) = static_cast<Halfword>(p);
      t = p;
      ++j;
    }
    const int32_t s = Ligstack;
    Ligstack = Link(s);
    Freenode(s, Ligitemsize);
    if (Ligstack == Nullpointer) setcurr();
    else Curr = Character(Ligstack);
  };

  Hyphenpassed = 0;
  Link(Holdlisthead) = Nullpointer;
  Curl = Hu[j];
  Curq = t;
  if (j == 0) {
    Ligaturepres = Initlig;
    if (Ligaturepres) Lfthit = Initlft;
    for (int32_t p = Initlist; p != Nullpointer; p = Link(p)) append(Character(p));
  } else if (Curl < Nonchar) {
    append(Curl);
  }
  Ligstack = Nullpointer;
  setcurr();

continuepoint:
  if (Curl == Nonchar) {
    k = Bcharlabel[Hf];
    if (k == 0) goto done;
  } else {
    const Memoryword i = Charinfo(Hf, Curl);
    if (Chartag(i) != Tagligkern) goto done;
    k = Ligkernstart(Hf, i);
    q = Fontinfo[k];
    if (Skipbyte(q) > Stopflag) k = Ligkernrestart(Hf, q);
  }
  tc = tr < Nonchar ? tr : Curr;
  for (;;) {
    q = Fontinfo[k];
    if (Nextchar(q) == tc && Skipbyte(q) <= Stopflag) {
      if (tr < Nonchar) {   // the hyphen joins the left character: the break is passed
        Hyphenpassed = j;
        th = Nonchar;
        tr = Nonchar;
        goto continuepoint;
      }
      if (th < Nonchar && Odd(Hyf[j])) {
        Hyphenpassed = j;
        th = Nonchar;
      }
      if (Opbyte(q) >= Kernflag) {
        w = Charkern(Hf, q);
        goto done;
      }
      if (Curl == Nonchar) Lfthit = true;
      if (j == n && Ligstack == Nullpointer) Rthit = true;
      switch (Opbyte(q)) {
        case 1:
        case 5:
          Curl = Rembyte(q);
          Ligaturepres = true;
          break;
        case 2:
        case 6:
          Curr = Rembyte(q);
          if (Ligstack != Nullpointer) {
            Character(Ligstack) = static_cast<Quarterword>(Curr);
          } else {
            Ligstack = Newligitem(Curr);
            if (j == n) {
              rb = Nonchar;
            } else {
              const int32_t p = Getavail();
              Ligoriginal(Ligstack) = static_cast<Halfword>(p);
              Character(p) = static_cast<Quarterword>(Hu[j + 1]);
              Font(p) = static_cast<Quarterword>(Hf);
            }
          }
          break;
        case 3: {
          Curr = Rembyte(q);
          const int32_t p = Ligstack;
          Ligstack = Newligitem(Curr);
          Link(Ligstack) = static_cast<Halfword>(p);
          break;
        }
        case 7:
        case 11:
          wrap(false);
          Curq = t;
          Curl = Rembyte(q);
          Ligaturepres = true;
          break;
        default:   // both characters become one
          Curl = Rembyte(q);
          Ligaturepres = true;
          if (Ligstack != Nullpointer) {
            pop();
          } else if (j == n) {
            goto done;
          } else {
            append(Curr);
            ++j;
            setcurr();
          }
          break;
      }
      if (Opbyte(q) > 4 && Opbyte(q) != 7) goto done;
      goto continuepoint;
    }
    if (Skipbyte(q) >= Stopflag) {   // the program ends
      if (tr == Nonchar) goto done;
      tr = Nonchar;
      goto continuepoint;
    }
    k += Skipbyte(q) + 1;
  }

done:
  wrap(true);
  if (w != 0) {
    const int32_t p = Newkern(w);
    Link(t) = static_cast<Halfword>(p);
    t = p;
    w = 0;
  }
  if (Ligstack != Nullpointer) {
    Curq = t;
    Curl = Character(Ligstack);
    Ligaturepres = true;
    pop();
    goto continuepoint;
  }
  return j;
}

// ---- hyphenating a word ------------------------------------------------------------------

namespace {

// The last node of the list from p on (p itself when it is the last).
inline int32_t Lastnode(int32_t p) {
  while (Link(p) != Nullpointer) p = Link(p);
  return p;
}

// Sets Hyf from the exception table or the patterns; false when the
// word's language has no patterns and it is no exception.
bool Findbreaks() {
  for (int32_t j = 0; j <= Hn; ++j) Hyf[j] = 0;
  Hc[Hn + 1] = Curlang;
  const int32_t e = Findexception();
  if (e >= 0) {
    for (int32_t s = e; s != Nullpointer; s = Link(s)) Hyf[Info(s)] = 1;
    return true;
  }
  if (Slotchar(Curlang + 1) != Curlang) return false;   // no patterns for this language
  Hc[0] = 0;
  Hc[Hn + 1] = 0;
  Hc[Hn + 2] = 256;   // matches no slot
  const int32_t root = Slotlink(Curlang + 1);
  const int32_t base = Opstart[Curlang];
  for (int32_t j = 0; j <= Hn - Rhyf + 1; ++j) {
    int32_t z = root + Hc[j];
    int32_t l = j;
    while (Hc[l] == Slotchar(z)) {
      int32_t v = Slotop(z);
      while (v != 0) {
        v += base;
        const int32_t i = l - Hyfdistance[v];
        if (Hyfnum[v] > Hyf[i]) Hyf[i] = Hyfnum[v];
        v = Hyfnext[v];
      }
      ++l;
      z = Slotlink(z) + Hc[l];
    }
  }
  return true;
}

// Turns the permitted break after Hyphenpassed into a discretionary after s,
// with the hold list as the start of its unbroken text; l is the first
// position not yet rebuilt in the broken branch, j the first position after
// the unbroken text. Returns the new s.
int32_t Makediscretionary(int32_t s, int32_t& l, int32_t& j) {
  const int32_t r = Getnode(Smallnodesize);
  Link(r) = Link(Holdlisthead);
  Nodetype(r) = Discretionarynode;
  Replacecount(r) = 0;
  int32_t u = r;   // end of the unbroken text
  int32_t m = 0;   // its nodes
  while (Link(u) != Nullpointer) {
    u = Link(u);
    ++m;
  }
  int32_t i = Hyphenpassed;
  Hyf[i] = 0;

  // Pre-break text: the letters up to the break, then the hyphen character
  // when the font has it, with the font's right boundary after it.
  Prebreaklist(r) = Nullpointer;
  int32_t minortail = Nullpointer;
  auto appendminor = [&](bool pre) {
    const int32_t h = Link(Holdlisthead);
    if (h == Nullpointer) return;
    if (minortail == Nullpointer) {
      if (pre) Prebreaklist(r) = static_cast<Halfword>(h);
      else Postbreaklist(r) = static_cast<Halfword>(h);
    } else {
      Link(minortail) = static_cast<Halfword>(h);
    }
    minortail = Lastnode(h);
  };
  int32_t c = 0;
  const int32_t hyfnode = Newcharacter(Hf, Hyfchar);
  if (hyfnode != Nullpointer) {
    ++i;
    c = Hu[i];
    Hu[i] = Hyfchar;
    Freeavail(hyfnode);   // it only tested that the font has the hyphen
  }
  while (l <= i) {
    l = Reconstitute(l, i, Fontbchar[Hf], Nonchar) + 1;
    appendminor(true);
  }
  if (hyfnode != Nullpointer) {
    Hu[i] = c;
    l = i;
  }

  // Post-break text, from the left boundary when the font has a program
  // for it; the unbroken branch is developed alongside until both end at
  // the same position.
  Postbreaklist(r) = Nullpointer;
  minortail = Nullpointer;
  int32_t x = 0;
  if (Bcharlabel[Hf] != 0) {
    --l;
    c = Hu[l];
    x = l;
    Hu[l] = Nonchar;
  }
  while (l < j) {
    do {
      l = Reconstitute(l, Hn, Hyfbchar, Nonchar) + 1;
      if (x > 0) {
        Hu[x] = c;
        x = 0;
      }
      appendminor(false);
    } while (l < j);
    while (l > j) {
      j = Reconstitute(j, Hn, Hyfbchar, Nonchar) + 1;
      Link(u) = Link(Holdlisthead);
      while (Link(u) != Nullpointer) {
        u = Link(u);
        ++m;
      }
    }
  }

  if (m > 127) {   // too long an unbroken text: keep it, drop the discretionary
    Link(s) = Link(r);
    Link(r) = Nullpointer;
    Flushnodelis(r);
  } else {
    Link(s) = static_cast<Halfword>(r);
    Replacecount(r) = static_cast<Quarterword>(m);
  }
  Hyphenpassed = j - 1;
  Link(Holdlisthead) = Nullpointer;
  return u;
}

}  // namespace

void Hyphenate() {
  if (!Findbreaks()) return;
  for (int32_t j = 0; j <= Lhyf - 1; ++j) Hyf[j] = 0;           // the minima apply
  for (int32_t j = Hn - Rhyf + 1; j <= Hn; ++j) Hyf[j] = 0;     // to exceptions too
  bool any = false;
  for (int32_t j = Lhyf; j <= Hn - Rhyf; ++j)
    if (Odd(Hyf[j])) any = true;
  if (!any) return;

  // Cut the word out of the list.
  const int32_t q = Link(Hb);
  Link(Hb) = Nullpointer;
  int32_t r = Link(Ha);
  Link(Ha) = Nullpointer;

  // Where the rebuilt text goes: after s, from position j. A character or
  // ligature of the word's font just before the word is rebuilt with it; a
  // word that starts with a ligature of the left boundary is rebuilt from
  // the boundary.
  int32_t s = Ha;
  int32_t j = 0;
  bool withprevious = false;
  bool fromboundary = false;
  if (Ha >= Himemmin) {
    if (Font(Ha) == Hf) {
      Initlist = Ha;
      Initlig = false;
      Hu[0] = Character(Ha);
      withprevious = true;
    } else {
      fromboundary = true;
    }
  } else if (Nodetype(Ha) == Ligaturenode) {
    if (Font(Ligchar(Ha)) == Hf) {
      Initlist = Ligoriginal(Ha);
      Initlig = true;
      Initlft = Subtype(Ha) > 1;
      Hu[0] = Character(Ligchar(Ha));
      if (Initlist == Nullpointer && Initlft) {
        Hu[0] = Nonchar;
        Initlig = false;
      }
      Freenode(Ha, Smallnodesize);
      withprevious = true;
    } else {
      fromboundary = true;
    }
  } else if (r < Himemmin && Nodetype(r) == Ligaturenode && Subtype(r) > 1) {
    fromboundary = true;
  } else {
    j = 1;
    Initlist = Nullpointer;
  }
  if (withprevious) {
    s = Curp;
    while (Link(s) != Ha) s = Link(s);
  } else if (fromboundary) {
    Hu[0] = Nonchar;
    Initlig = false;
    Initlist = Nullpointer;
  }
  Flushnodelis(r);

  // Rebuild piece by piece; each piece that crossed a permitted break
  // becomes a discretionary, and so does each further permitted break
  // right at its end.
  do {
    int32_t l = j;
    j = Reconstitute(j, Hn, Hyfbchar, Hyfchar) + 1;
    if (Hyphenpassed == 0) {
      Link(s) = Link(Holdlisthead);
      s = Lastnode(s);
      if (Odd(Hyf[j - 1])) {
        l = j;
        Hyphenpassed = j - 1;
        Link(Holdlisthead) = Nullpointer;
      }
    }
    if (Hyphenpassed > 0) {
      do {
        s = Makediscretionary(s, l, j);
      } while (Odd(Hyf[j - 1]));
    }
  } while (j <= Hn);
  Link(s) = static_cast<Halfword>(q);
  Flushlist(Initlist);
}

}  // namespace vok

// The line breaker (see linebreak.h). Linebreak scans a finished paragraph
// once per pass and calls Trybreak at every legal breakpoint; Trybreak keeps
// the active list, on which every node is a break after which a line may
// still start, and records for each fitness class the cheapest way of
// reaching the current break. Postlinebrea then cuts the list at the best
// chain of breaks and packs the lines.
//
// The active list holds its widths as differences: a delta node between two
// active nodes holds the widths from the first to the second, and
// Activewidth those from the first active node to the scan position, so
// that a call of Trybreak walks only the active list. A delta node never
// stands first, last, or next to another one.
#include "builders/linebreak.h"

#include <cstdlib>

#include "builders/hyphenation.h"
#include "builders/trie.h"
#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "output/fonts.h"
#include "output/packaging.h"

namespace vok {

int32_t Background[7] = {};
int32_t Activewidth[7] = {};
int32_t Curactivewid[7] = {};
int32_t Breakwidth[7] = {};

int32_t Minimaldemer[4] = {};
int32_t Minimumdemer = 0;
int32_t Bestplace[4] = {};
int32_t Bestplline[4] = {};

int32_t Passive = 0;
int32_t Passnumber = 0;
int32_t Printednode = 0;
int32_t Curp = 0;
int32_t Discwidth = 0;
int32_t Threshold = 0;
bool Secondpass = false;
bool Finalpass = false;

int32_t Easyline = 0;
int32_t Lastspeciall = 0;
int32_t Firstwidth = 0;
int32_t Secondwidth = 0;
int32_t Firstindent = 0;
int32_t Secondindent = 0;

int32_t Bestbet = 0;
int32_t Bestline = 0;
int32_t Fewestdemeri = 0;
int32_t Actualloosen = 0;
int32_t Linediff = 0;

bool Noshrinkerro = false;
int32_t Justbox = 0;

namespace {

bool Traceopen = false;  // the paragraph trace's diagnostic is open


// Component i of the delta node p.
inline int32_t& Deltaw(int32_t p, int32_t i) { return Mem[p + i].intval; }

// Line numbers live in 16-bit fields.
inline int32_t Line16(int32_t l) { return l & 0xffff; }

inline int32_t Charnodewidth(int32_t p) {
  const int32_t f = Font(p);
  return Charwidth(f, Charinfo(f, Character(p)));
}

// Natural width of a node of a discretionary's texts; s names the
// internal error for any other kind.
int32_t Discnodewidth(int32_t p, int32_t s) {
  if (p >= Himemmin) return Charnodewidth(p);
  switch (Nodetype(p)) {
    case Ligaturenode:
      return Charnodewidth(Ligchar(p));
    case Hboxnode:
    case Vboxnode:
    case Rulenode:
    case Kernnode:
      return Width(p);
    default:
      Confusion(s);
  }
}

inline int32_t Lccode(int32_t c) { return Equiv(Lowercasebase + c); }

// Width and indentation of line l (16-bit). Line 0 comes only from a line
// count that wrapped round past 65535: it lies beyond every special line.
inline int32_t Linewidth(int32_t l) {
  if (l > Lastspeciall || l == 0) return Secondwidth;
  if (Parlineshape() == Nullpointer) return Firstwidth;
  return Mem[Parlineshape() + 2 * l].intval;
}
inline int32_t Lineindent(int32_t l) {
  if (l > Lastspeciall || l == 0) return Secondindent;
  if (Parlineshape() == Nullpointer) return Firstindent;
  return Mem[Parlineshape() + 2 * l - 1].intval;
}

// Computes Breakwidth for a break at Curp: the widths as if a line started
// right after the break, with the break's discardable material (and for a
// discretionary its replaced text) taken away and its post-break text added.
void Computebreakwidth(int32_t breaktype) {
  for (int32_t i = 1; i <= 6; ++i) Breakwidth[i] = Background[i];
  int32_t s = Curp;
  if (breaktype > Breakordinary && Curp != Nullpointer) {
    int32_t t = Replacecount(Curp);
    int32_t v = Curp;
    while (t > 0) {
      --t;
      v = Link(v);
      Breakwidth[1] = Wrappingdiff(Breakwidth[1], Discnodewidth(v, 920));  // "break width 1"
    }
    for (s = Postbreaklist(Curp); s != Nullpointer; s = Link(s))
      Breakwidth[1] = Wrappingsum(Breakwidth[1], Discnodewidth(s, 921));  // "break width 2"
    Breakwidth[1] = Wrappingsum(Breakwidth[1], Discwidth);
    s = Postbreaklist(Curp) == Nullpointer ? Link(v) : Nullpointer;  // nothing goes after a post-break text
  }
  for (; s != Nullpointer; s = Link(s)) {
    if (s >= Himemmin) return;
    switch (Nodetype(s)) {
      case Gluenode: {
        const int32_t g = Gluespecptr(s);
        Breakwidth[1] = Wrappingdiff(Breakwidth[1], Width(g));
        Breakwidth[2 + Stretchorder(g)] = Wrappingdiff(Breakwidth[2 + Stretchorder(g)], Stretch(g));
        Breakwidth[6] = Wrappingdiff(Breakwidth[6], Shrink(g));
        break;
      }
      case Penaltynode:
        break;
      case Mathnode:
        Breakwidth[1] = Wrappingdiff(Breakwidth[1], Width(s));
        break;
      case Kernnode:
        if (Subtype(s) != Kernexplicit) return;
        Breakwidth[1] = Wrappingdiff(Breakwidth[1], Width(s));
        break;
      default:
        return;
    }
  }
}

// The paragraph's nodes after Printednode up to Curp, on a line of their own.
void Printupto() {
  Printnl(336);  // ""
  if (Curp == Nullpointer) {
    Shortdisplay(Link(Printednode));
  } else {
    const int32_t savelink = Link(Curp);
    Link(Curp) = Nullpointer;
    Shortdisplay(Link(Printednode));
    Link(Curp) = static_cast<Halfword>(savelink);
  }
  Printednode = Curp;
}

// Frees the active list and the passive chain of a pass.
void Freerecords() {
  int32_t q = Link(Activehead);
  while (q != Activehead) {
    const int32_t next = Link(q);
    Freenode(q, Nodetype(q) == Deltanode ? Deltanodesize : Activenodesize);
    q = next;
  }
  q = Passive;
  while (q != Nullpointer) {
    const int32_t next = Link(q);
    Freenode(q, Passivenodesize);
    q = next;
  }
}

inline void Setlanguage(int32_t p) {
  Curlang = Langnumber(p);
  Lhyf = Langleftmin(p);
  Rhyf = Langrightmin(p);
}

// Gathers the word that follows the glue at Curp into the word buffers and
// hands it to Hyphenate when it is one that may be hyphenated.
void Gatherword() {
  int32_t prevs = Curp;
  int32_t s = Link(prevs);
  int32_t c = 0;
  // The first letter: characters without a lower-case code, ordinary kerns,
  // empty ligatures and whatsits before it are passed over.
  for (;;) {
    if (s == Nullpointer) return;
    if (s >= Himemmin) {
      c = Character(s);
      Hf = Font(s);
    } else if (Nodetype(s) == Ligaturenode) {
      const int32_t q = Ligoriginal(s);
      if (q == Nullpointer) goto next;
      c = Character(q);
      Hf = Font(q);
    } else if (Nodetype(s) == Kernnode && Subtype(s) == Kernnormal) {
      goto next;
    } else if (Nodetype(s) == Whatsitnode) {
      if (Subtype(s) == Languagenode) Setlanguage(s);
      goto next;
    } else {
      return;
    }
    if (Lccode(c) != 0) {
      if (Lccode(c) == c || Parhyphenatecapitals() > 0) break;
      return;
    }
  next:
    prevs = s;
    s = Link(prevs);
  }
  Hyfchar = Hyphenchar[Hf];
  if (Hyfchar < 0 || Hyfchar > 255) return;
  Ha = prevs;
  if (Lhyf + Rhyf > Maxhyphletters) return;
  // The letters, all of font Hf.
  Hn = 0;
  for (;; s = Link(s)) {
    if (s >= Himemmin) {
      if (Font(s) != Hf) break;
      Hyfbchar = Character(s);
      c = Hyfbchar;
      if (Lccode(c) == 0 || Hn == Maxhyphletters) break;
      Hb = s;
      ++Hn;
      Hu[Hn] = c;
      Hc[Hn] = Lccode(c);
      Hyfbchar = 256;
    } else if (Nodetype(s) == Ligaturenode) {
      if (Font(Ligchar(s)) != Hf) break;
      int32_t j = Hn;
      int32_t q = Ligoriginal(s);
      if (q != Nullpointer) Hyfbchar = Character(q);
      for (; q != Nullpointer; q = Link(q)) {
        c = Character(q);
        if (Lccode(c) == 0 || j == Maxhyphletters) goto done3;  // none of its letters count
        ++j;
        Hu[j] = c;
        Hc[j] = Lccode(c);
      }
      Hb = s;
      Hn = j;
      Hyfbchar = (Subtype(s) & 1) ? Fontbchar[Hf] : 256;
    } else if (Nodetype(s) == Kernnode && Subtype(s) == Kernnormal) {
      Hb = s;
      Hyfbchar = Fontbchar[Hf];
    } else {
      break;
    }
  }
done3:
  if (Hn < Lhyf + Rhyf) return;
  // What follows the word must permit hyphenation.
  for (;; s = Link(s)) {
    if (s == Nullpointer) return;
    if (s >= Himemmin) continue;
    switch (Nodetype(s)) {
      case Ligaturenode:
        break;
      case Kernnode:
        if (Subtype(s) != Kernnormal) goto done4;
        break;
      case Whatsitnode:
      case Gluenode:
      case Penaltynode:
      case Insertnode:
      case Adjustnode:
      case Marknode:
        goto done4;
      default:
        return;
    }
  }
done4:
  Hyphenate();
}

}  // namespace

// ---------------------------------------------------------------------------

int32_t Finiteshrink(int32_t p) {
  if (Noshrinkerro) {
    Noshrinkerro = false;
    // The error must not go where the paragraph trace goes.
    if (Traceopen) Enddiagnosti(true);
    Printnl(262);  // "! "
    Print(914);    // "A paragraph has glue that can shrink without limit"
    Help(915, 916, 917, 918, 919);
    Error();
    if (Traceopen) Begindiagnos();
  }
  const int32_t q = Newspec(p);
  Shrinkorder(q) = Orderfinite;
  Deletegluere(p);
  return q;
}

// Trybreak examines every active node r in order. The nodes of one line
// number form a class; when a class has been passed (or the list ends) the
// best candidates found for the current break become new active nodes
// inserted before r. A line from r that is overfull, or any line at a forced
// break, deactivates r.
void Trybreak(int32_t pi, int32_t breaktype) {
  bool nobreakyet = true;
  int32_t prevr = Activehead;
  int32_t prevprevr = Nullpointer;
  int32_t oldl = 0;
  int32_t linewidth = 0;
  int32_t r;
  if (std::abs(static_cast<int64_t>(pi)) >= Nobreakpenalty) {
    if (pi > 0) goto exit;
    pi = Forcebreakpenalty;
  }
  for (int32_t i = 1; i <= 6; ++i) Curactivewid[i] = Activewidth[i];
  for (;;) {
    r = Link(prevr);
    if (Nodetype(r) == Deltanode) {
      for (int32_t i = 1; i <= 6; ++i) Curactivewid[i] = Wrappingsum(Curactivewid[i], Deltaw(r, i));
      prevprevr = prevr;
      prevr = r;
      continue;
    }
    {
      const int32_t l = Linenumber(r);
      if (l > oldl) {
        if (Minimumdemer < Awfulcost && (oldl != Easyline || r == Activehead)) {
          // New active nodes for the best breaks of the class just passed.
          if (nobreakyet) {
            nobreakyet = false;
            Computebreakwidth(breaktype);
          }
          if (Nodetype(prevr) == Deltanode) {
            for (int32_t i = 1; i <= 6; ++i)
              Deltaw(prevr, i) = Wrappingsum(Wrappingdiff(Deltaw(prevr, i), Curactivewid[i]), Breakwidth[i]);
          } else if (prevr == Activehead) {
            for (int32_t i = 1; i <= 6; ++i) Activewidth[i] = Breakwidth[i];
          } else {
            const int32_t q = Getnode(Deltanodesize);
            Link(q) = static_cast<Halfword>(r);
            Nodetype(q) = Deltanode;
            Subtype(q) = 0;
            for (int32_t i = 1; i <= 6; ++i) Deltaw(q, i) = Wrappingdiff(Breakwidth[i], Curactivewid[i]);
            Link(prevr) = static_cast<Halfword>(q);
            prevprevr = prevr;
            prevr = q;
          }
          // Every class within the fitness-jump margin of the best survives.
          const int64_t margin = std::abs(static_cast<int64_t>(Parfitnessjumpdemerits()));
          if (margin >= static_cast<int64_t>(Awfulcost) - Minimumdemer)
            Minimumdemer = Awfulcost - 1;
          else
            Minimumdemer += static_cast<int32_t>(margin);
          for (int32_t fit = Fitveryloose; fit <= Fittight; ++fit) {
            if (Minimaldemer[fit] <= Minimumdemer) {
              int32_t q = Getnode(Passivenodesize);
              Link(q) = static_cast<Halfword>(Passive);
              Passive = q;
              Breakat(q) = static_cast<Halfword>(Curp);
              Passnumber = Line16(Passnumber + 1);
              Serialnumber(q) = static_cast<Halfword>(Passnumber);
              Previousbreak(q) = static_cast<Halfword>(Bestplace[fit]);
              q = Getnode(Activenodesize);
              Breakpassive(q) = static_cast<Halfword>(Passive);
              Linenumber(q) = static_cast<Halfword>(Bestplline[fit] + 1);
              Fitnessclass(q) = static_cast<Quarterword>(fit);
              Breaktype(q) = static_cast<Quarterword>(breaktype);
              Totaldemerits(q) = Minimaldemer[fit];
              Link(q) = static_cast<Halfword>(r);
              Link(prevr) = static_cast<Halfword>(q);
              prevr = q;
              if (Partraceparagraphs() > 0) {
                Printnl(922);  // "@@"
                Printint(Serialnumber(Passive));
                Print(923);  // ": line "
                Printint(Linenumber(q) - 1);
                Printchar('.');
                Printint(fit);
                if (breaktype == Breakhyphen) Printchar('-');
                Print(924);  // " t="
                Printint(Totaldemerits(q));
                Print(925);  // " -> @@"
                if (Previousbreak(Passive) == Nullpointer)
                  Printchar('0');
                else
                  Printint(Serialnumber(Previousbreak(Passive)));
              }
            }
            Minimaldemer[fit] = Awfulcost;
          }
          Minimumdemer = Awfulcost;
          if (r != Activehead) {
            const int32_t q = Getnode(Deltanodesize);
            Link(q) = static_cast<Halfword>(r);
            Nodetype(q) = Deltanode;
            Subtype(q) = 0;
            for (int32_t i = 1; i <= 6; ++i) Deltaw(q, i) = Wrappingdiff(Curactivewid[i], Breakwidth[i]);
            Link(prevr) = static_cast<Halfword>(q);
            prevprevr = prevr;
            prevr = q;
          }
        }
        if (r == Activehead) goto exit;
        // The width of lines that start after r.
        if (l > Easyline) {
          linewidth = Secondwidth;
          oldl = Halfwordmax - 1;  // all further nodes form one class
        } else {
          oldl = l;
          linewidth = Linewidth(l);
        }
      }

      // Badness and fitness class of the line from r to this break.
      int32_t b;
      int32_t fit;
      const int32_t shortfall = Wrappingdiff(linewidth, Curactivewid[1]);
      if (shortfall > 0) {
        if (Curactivewid[3] != 0 || Curactivewid[4] != 0 || Curactivewid[5] != 0) {
          b = 0;
          fit = Fitnormal;
        } else {
          if (shortfall > 7230584 && Curactivewid[2] <= 1663496) {
            b = Maxbadness;  // known without computing it
            fit = Fitveryloose;
          } else {
            b = Badness(shortfall, Curactivewid[2]);
            fit = b > 99 ? Fitveryloose : b > 12 ? Fitloose : Fitnormal;
          }
        }
      } else {
        if (Wrappingneg(shortfall) > Curactivewid[6])
          b = Overfullbadness;
        else
          b = Badness(Wrappingneg(shortfall), Curactivewid[6]);
        fit = b > 12 ? Fittight : Fitnormal;
      }

      // Feasibility.
      bool artificial = false;
      bool staysactive;
      if (b > Maxbadness || pi == Forcebreakpenalty) {
        // No line from r reaches beyond this break. In the final pass the
        // last active node is kept breakable whatever its line is like.
        if (Finalpass && Minimumdemer == Awfulcost && Link(r) == Activehead && prevr == Activehead)
          artificial = true;
        else if (b > Threshold)
          goto deactivate;
        staysactive = false;
      } else {
        prevr = r;
        if (b > Threshold) continue;
        staysactive = true;
      }

      // Demerits of the line.
      int32_t d;
      if (artificial) {
        d = 0;
      } else {
        d = Wrappingsum(Parperlinecost(), b);
        if (std::abs(static_cast<int64_t>(d)) >= 10000)
          d = 100000000;
        else
          d = d * d;
        if (pi != 0) {
          if (pi > 0)
            d = Wrappingsum(d, pi * pi);
          else if (pi > Forcebreakpenalty)
            d = Wrappingdiff(d, pi * pi);
        }
        if (breaktype == Breakhyphen && Breaktype(r) == Breakhyphen) {
          if (Curp != Nullpointer)
            d = Wrappingsum(d, Partwohyphensdemerits());
          else
            d = Wrappingsum(d, Parhyphenlastdemerits());
        }
        if (std::abs(fit - static_cast<int32_t>(Fitnessclass(r))) > 1) d = Wrappingsum(d, Parfitnessjumpdemerits());
      }

      if (Partraceparagraphs() > 0) {
        if (Printednode != Curp) Printupto();
        Printnl(64);  // "@"
        if (Curp == Nullpointer) {
          Printesc(595);  // "par"
        } else if (Nodetype(Curp) != Gluenode) {
          if (Nodetype(Curp) == Penaltynode)
            Printesc(529);  // "penalty"
          else if (Nodetype(Curp) == Discretionarynode)
            Printesc(347);  // "discretionary"
          else if (Nodetype(Curp) == Kernnode)
            Printesc(338);  // "kern"
          else
            Printesc(341);  // "math"
        }
        Print(926);  // " via @@"
        if (Breakpassive(r) == Nullpointer)
          Printchar('0');
        else
          Printint(Serialnumber(Breakpassive(r)));
        Print(927);  // " b="
        if (b > Maxbadness)
          Printchar('*');
        else
          Printint(b);
        Print(928);  // " p="
        Printint(pi);
        Print(929);  // " d="
        if (artificial)
          Printchar('*');
        else
          Printint(d);
      }

      // Record the candidate; a later one of equal demerits wins.
      d = Wrappingsum(d, Totaldemerits(r));
      if (d <= Minimaldemer[fit]) {
        Minimaldemer[fit] = d;
        Bestplace[fit] = Breakpassive(r);
        Bestplline[fit] = l;
        if (d < Minimumdemer) Minimumdemer = d;
      }
      if (staysactive) continue;
    }

  deactivate:
    // r leaves the list; the delta nodes around the gap are merged.
    Link(prevr) = Link(r);
    Freenode(r, Activenodesize);
    if (prevr == Activehead) {
      r = Link(Activehead);
      if (Nodetype(r) == Deltanode) {
        for (int32_t i = 1; i <= 6; ++i) Activewidth[i] = Wrappingsum(Activewidth[i], Deltaw(r, i));
        for (int32_t i = 1; i <= 6; ++i) Curactivewid[i] = Activewidth[i];
        Link(Activehead) = Link(r);
        Freenode(r, Deltanodesize);
      }
    } else if (Nodetype(prevr) == Deltanode) {
      r = Link(prevr);
      if (r == Activehead) {
        for (int32_t i = 1; i <= 6; ++i) Curactivewid[i] = Wrappingdiff(Curactivewid[i], Deltaw(prevr, i));
        Link(prevprevr) = static_cast<Halfword>(Activehead);
        Freenode(prevr, Deltanodesize);
        prevr = prevprevr;
      } else if (Nodetype(r) == Deltanode) {
        for (int32_t i = 1; i <= 6; ++i) Curactivewid[i] = Wrappingsum(Curactivewid[i], Deltaw(r, i));
        for (int32_t i = 1; i <= 6; ++i) Deltaw(prevr, i) = Wrappingsum(Deltaw(prevr, i), Deltaw(r, i));
        Link(prevr) = Link(r);
        Freenode(r, Deltanodesize);
      }
    }
  }

exit:
  // The trace does not show the nodes that a discretionary replaces.
  if (Curp == Printednode && Curp != Nullpointer && Curp < Himemmin && Nodetype(Curp) == Discretionarynode) {
    for (int32_t t = Replacecount(Curp); t > 0; --t) Printednode = Link(Printednode);
  }
}

// ---------------------------------------------------------------------------

void Postlinebrea(int32_t d, int32_t finalpenalty) {
  // Reverse the chain of breaks: Previousbreak now leads to the next break.
  {
    int32_t q = Breakpassive(Bestbet);
    Curp = Nullpointer;
    do {
      const int32_t r = q;
      q = Previousbreak(q);
      Previousbreak(r) = static_cast<Halfword>(Curp);
      Curp = r;
    } while (q != Nullpointer);
  }
  const int32_t firstline = Line16(Wrappingsum(Prevgraf(), 1));
  int32_t curline = firstline;
  do {
    // The end of the line: q becomes its last node.
    bool discbreak = false;
    bool postdiscbreak = false;
    int32_t q = Breakat(Curp);
    int32_t r;
    if (q != Nullpointer && Nodetype(q) == Gluenode) {
      // The glue at the break becomes the right-edge glue.
      Deletegluere(Gluespecptr(q));
      Gluespecptr(q) = Parrightedgeglue();
      Subtype(q) = static_cast<Quarterword>(8 + 1);
      ++Specrefcount(Parrightedgeglue());
    } else {
      if (q == Nullpointer) {
        q = Templisthead;
        while (Link(q) != Nullpointer) q = Link(q);
      } else if (Nodetype(q) == Discretionarynode) {
        // The break is taken: the replaced nodes go, the pre-break text
        // ends this line and the post-break text starts the next.
        int32_t t = Replacecount(q);
        if (t == 0) {
          r = Link(q);
        } else {
          r = q;
          while (t > 1) {
            r = Link(r);
            --t;
          }
          const int32_t s = Link(r);
          r = Link(s);
          Link(s) = Nullpointer;
          Flushnodelis(Link(q));
          Replacecount(q) = 0;
        }
        if (Postbreaklist(q) != Nullpointer) {
          int32_t s = Postbreaklist(q);
          while (Link(s) != Nullpointer) s = Link(s);
          Link(s) = static_cast<Halfword>(r);
          r = Postbreaklist(q);
          Postbreaklist(q) = Nullpointer;
          postdiscbreak = true;
        }
        if (Prebreaklist(q) != Nullpointer) {
          int32_t s = Prebreaklist(q);
          Link(q) = static_cast<Halfword>(s);
          while (Link(s) != Nullpointer) s = Link(s);
          Prebreaklist(q) = Nullpointer;
          q = s;
        }
        Link(q) = static_cast<Halfword>(r);
        discbreak = true;
      } else if (Nodetype(q) == Mathnode || Nodetype(q) == Kernnode) {
        Width(q) = 0;
      }
      r = Newparamglue(8);  // the right-edge glue
      Link(r) = Link(q);
      Link(q) = static_cast<Halfword>(r);
      q = r;
    }

    // Detach the line, with the left-edge glue in front.
    r = Link(q);
    Link(q) = Nullpointer;
    q = Link(Templisthead);
    Link(Templisthead) = static_cast<Halfword>(r);
    if (Parleftedgeglue() != Zeroglue) {
      r = Newparamglue(7);
      Link(r) = static_cast<Halfword>(q);
      q = r;
    }

    // Pack it and append it with what packing moved out.
    Adjusttail = Adjustlisthead;
    Justbox = Hpack(q, Linewidth(curline), Specexactly);
    Shiftamount(Justbox) = Lineindent(curline);
    Appendtovlis(Justbox);
    if (Adjusttail != Adjustlisthead) {
      Link(Tail()) = Link(Adjustlisthead);
      Tail() = Adjusttail;
    }
    Adjusttail = Nullpointer;

    // The penalty between this line and the next.
    if (Line16(curline + 1) != Bestline) {
      int32_t pen = Parbetweenlinespenalty();
      if (curline == firstline) pen = Wrappingsum(pen, Parfirstlinepenalty());
      if (Line16(curline + 2) == Bestline) pen = Wrappingsum(pen, d);
      if (discbreak) pen = Wrappingsum(pen, Pardiscendedlinepenalty());
      if (pen != 0) {
        r = Newpenalty(pen);
        Link(Tail()) = static_cast<Halfword>(r);
        Tail() = r;
      }
    }

    curline = Line16(curline + 1);
    Curp = Previousbreak(Curp);
    if (Curp != Nullpointer && !postdiscbreak) {
      // Discard glue, penalties, math nodes and explicit kerns at the start
      // of the next line, up to its break; the paragraph's final penalty and
      // what follows it stay.
      r = Templisthead;
      for (;;) {
        q = Link(r);
        if (q == Breakat(Curp) || q >= Himemmin) break;
        if (Nodetype(q) < Mathnode || q == finalpenalty) break;
        if (Nodetype(q) == Kernnode && Subtype(q) != Kernexplicit) break;
        r = q;
      }
      if (r != Templisthead) {
        Link(r) = Nullpointer;
        Flushnodelis(Link(Templisthead));
        Link(Templisthead) = static_cast<Halfword>(q);
      }
    }
  } while (Curp != Nullpointer);
  if (curline != Bestline || Link(Templisthead) != Nullpointer) Confusion(936);  // "line output"
  Prevgraf() = Bestline - 1;
}

// ---------------------------------------------------------------------------

void Linebreak(int32_t d) {
  // The paragraph ends in a penalty that forbids a break, then the fill glue.
  Packbeginlin = Modeline();
  Link(Templisthead) = Link(Head());
  if (Tail() >= Himemmin || Nodetype(Tail()) != Gluenode) {
    const int32_t p = Newpenalty(Nobreakpenalty);
    Link(Tail()) = static_cast<Halfword>(p);
    Tail() = p;
  } else {
    const int32_t spec = Gluespecptr(Tail());
    const int32_t leaders = Leaderbox(Tail());
    Deletegluere(spec);
    Flushnodelis(leaders);
    Nodetype(Tail()) = Penaltynode;
    Penaltyvalue(Tail()) = Nobreakpenalty;
  }
  const int32_t finalpenalty = Tail();
  Link(Tail()) = static_cast<Halfword>(Newparamglue(14));  // the final fill glue

  // Hyphenation settings of the paragraph.
  Initcurlang = Prevgraf() % 65536;
  Initlhyf = Prevgraf() / 4194304;
  Initrhyf = (Prevgraf() / 65536) % 64;
  Popnest();

  Noshrinkerro = true;
  Traceopen = false;
  if (Shrinkorder(Parleftedgeglue()) != Orderfinite && Shrink(Parleftedgeglue()) != 0)
    Parleftedgeglue() = static_cast<Halfword>(Finiteshrink(Parleftedgeglue()));
  if (Shrinkorder(Parrightedgeglue()) != Orderfinite && Shrink(Parrightedgeglue()) != 0)
    Parrightedgeglue() = static_cast<Halfword>(Finiteshrink(Parrightedgeglue()));
  {
    const int32_t q = Parleftedgeglue();
    const int32_t r = Parrightedgeglue();
    for (int32_t i = 1; i <= 6; ++i) Background[i] = 0;
    Background[1] = Wrappingsum(Width(q), Width(r));
    Background[2 + Stretchorder(q)] = Wrappingsum(Background[2 + Stretchorder(q)], Stretch(q));
    Background[2 + Stretchorder(r)] = Wrappingsum(Background[2 + Stretchorder(r)], Stretch(r));
    Background[6] = Wrappingsum(Shrink(q), Shrink(r));
  }
  for (int32_t i = 0; i < 4; ++i) Minimaldemer[i] = Awfulcost;
  Minimumdemer = Awfulcost;

  // Line widths.
  if (Parlineshape() == Nullpointer) {
    if (Parhangwidth() == 0) {
      Lastspeciall = 0;
      Secondwidth = Parlinewidth();
      Secondindent = 0;
    } else {
      const int32_t hang = Parhangwidth();
      const int32_t hangsize = hang < 0 ? Wrappingneg(hang) : hang;
      Lastspeciall = Line16(Parhanglines() < 0 ? Wrappingneg(Parhanglines()) : Parhanglines());
      if (Parhanglines() < 0) {
        Firstwidth = Wrappingdiff(Parlinewidth(), hangsize);
        Firstindent = hang > 0 ? hang : 0;
        Secondwidth = Parlinewidth();
        Secondindent = 0;
      } else {
        Firstwidth = Parlinewidth();
        Firstindent = 0;
        Secondwidth = Wrappingdiff(Parlinewidth(), hangsize);
        Secondindent = hang > 0 ? hang : 0;
      }
    }
  } else {
    const int32_t n = Shapelines(Parlineshape());
    Lastspeciall = n - 1;
    Secondwidth = Mem[Parlineshape() + 2 * n].intval;
    Secondindent = Mem[Parlineshape() + 2 * n - 1].intval;
  }
  Easyline = Parlinecountdelta() == 0 ? Lastspeciall : Halfwordmax;

  // The passes: without hyphenation, with it, and with the extra stretch.
  Threshold = Parfirstpassthreshold();
  if (Threshold >= 0) {
    if (Partraceparagraphs() > 0) {
      Begindiagnos();
      Traceopen = true;
      Printnl(930);  // "@firstpass"
    }
    Secondpass = false;
    Finalpass = false;
  } else {
    Threshold = Parsecondpassthreshold();
    Secondpass = true;
    Finalpass = Parextrastretch() <= 0;
    if (Partraceparagraphs() > 0) {
      Begindiagnos();
      Traceopen = true;
    }
  }
  for (;;) {
    if (Threshold > Maxbadness) Threshold = Maxbadness;
    if (Secondpass) {
      if (Trienotready) Inittrie();
      Curlang = Initcurlang;
      Lhyf = Initlhyf;
      Rhyf = Initrhyf;
    }
    {
      const int32_t q = Getnode(Activenodesize);
      Breaktype(q) = Breakordinary;
      Fitnessclass(q) = Fitnormal;
      Link(q) = static_cast<Halfword>(Activehead);
      Breakpassive(q) = Nullpointer;
      Linenumber(q) = static_cast<Halfword>(Wrappingsum(Prevgraf(), 1));
      Totaldemerits(q) = 0;
      Link(Activehead) = static_cast<Halfword>(q);
    }
    for (int32_t i = 1; i <= 6; ++i) Activewidth[i] = Background[i];
    Passive = Nullpointer;
    Printednode = Templisthead;
    Passnumber = 0;
    Fontinshortd = 0;

    // The scan.
    Curp = Link(Templisthead);
    bool autobreaking = true;
    int32_t prevp = Curp;
    while (Curp != Nullpointer && Link(Activehead) != Activehead) {
      if (Curp >= Himemmin) {
        prevp = Curp;
        do {
          Activewidth[1] = Wrappingsum(Activewidth[1], Charnodewidth(Curp));
          Curp = Link(Curp);
        } while (Curp >= Himemmin);
        if (Curp == Nullpointer) break;
      }
      switch (Nodetype(Curp)) {
        case Hboxnode:
        case Vboxnode:
        case Rulenode:
          Activewidth[1] = Wrappingsum(Activewidth[1], Width(Curp));
          break;
        case Whatsitnode:
          if (Subtype(Curp) == Languagenode) Setlanguage(Curp);
          break;
        case Gluenode: {
          if (autobreaking) {
            if (prevp >= Himemmin || Nodetype(prevp) < Mathnode ||
                (Nodetype(prevp) == Kernnode && Subtype(prevp) != Kernexplicit))
              Trybreak(0, Breakordinary);
          }
          int32_t g = Gluespecptr(Curp);
          if (Shrinkorder(g) != Orderfinite && Shrink(g) != 0) {
            Gluespecptr(Curp) = static_cast<Halfword>(Finiteshrink(g));
            g = Gluespecptr(Curp);
          }
          Activewidth[1] = Wrappingsum(Activewidth[1], Width(g));
          Activewidth[2 + Stretchorder(g)] = Wrappingsum(Activewidth[2 + Stretchorder(g)], Stretch(g));
          Activewidth[6] = Wrappingsum(Activewidth[6], Shrink(g));
          if (Secondpass && autobreaking) Gatherword();
          break;
        }
        case Mathnode:
        case Kernnode:
          // A break at a formula's edge or at an explicit kern, when glue follows.
          if (Nodetype(Curp) == Mathnode) autobreaking = Subtype(Curp) == Mathend;
          if ((Nodetype(Curp) == Mathnode || Subtype(Curp) == Kernexplicit) && Link(Curp) < Himemmin &&
              autobreaking && Nodetype(Link(Curp)) == Gluenode)
            Trybreak(0, Breakordinary);
          Activewidth[1] = Wrappingsum(Activewidth[1], Width(Curp));
          break;
        case Ligaturenode:
          Activewidth[1] = Wrappingsum(Activewidth[1], Charnodewidth(Ligchar(Curp)));
          break;
        case Discretionarynode: {
          int32_t s = Prebreaklist(Curp);
          Discwidth = 0;
          if (s == Nullpointer) {
            Trybreak(Paremptydiscpenalty(), Breakhyphen);
          } else {
            for (; s != Nullpointer; s = Link(s)) Discwidth = Wrappingsum(Discwidth, Discnodewidth(s, 934));  // "prebreak width"
            Activewidth[1] = Wrappingsum(Activewidth[1], Discwidth);
            Trybreak(Pardiscbreakpenalty(), Breakhyphen);
            Activewidth[1] = Wrappingdiff(Activewidth[1], Discwidth);
          }
          s = Link(Curp);
          for (int32_t r = Replacecount(Curp); r > 0; --r) {
            Activewidth[1] = Wrappingsum(Activewidth[1], Discnodewidth(s, 935));  // "replaced width"
            s = Link(s);
          }
          prevp = Curp;
          Curp = s;
          continue;
        }
        case Penaltynode:
          Trybreak(Penaltyvalue(Curp), Breakordinary);
          break;
        case Marknode:
        case Insertnode:
        case Adjustnode:
          break;
        default:
          Confusion(933);  // "line break scan"
      }
      prevp = Curp;
      Curp = Link(Curp);
    }

    if (Curp == Nullpointer) {
      // The end of the paragraph; then the best of the active nodes.
      Trybreak(Forcebreakpenalty, Breakhyphen);
      if (Link(Activehead) != Activehead) {
        Fewestdemeri = Awfulcost;
        for (int32_t r = Link(Activehead); r != Activehead; r = Link(r)) {
          if (Nodetype(r) != Deltanode && Totaldemerits(r) < Fewestdemeri) {
            Fewestdemeri = Totaldemerits(r);
            Bestbet = r;
          }
        }
        Bestline = Linenumber(Bestbet);
        if (Parlinecountdelta() == 0) break;
        // The solution nearest to the wanted change of the line count.
        Actualloosen = 0;
        for (int32_t r = Link(Activehead); r != Activehead; r = Link(r)) {
          if (Nodetype(r) == Deltanode) continue;
          Linediff = Linenumber(r) - Bestline;
          if ((Linediff < Actualloosen && Parlinecountdelta() <= Linediff) ||
              (Linediff > Actualloosen && Parlinecountdelta() >= Linediff)) {
            Bestbet = r;
            Actualloosen = Linediff;
            Fewestdemeri = Totaldemerits(r);
          } else if (Linediff == Actualloosen && Totaldemerits(r) < Fewestdemeri) {
            Bestbet = r;
            Fewestdemeri = Totaldemerits(r);
          }
        }
        Bestline = Linenumber(Bestbet);
        if (Actualloosen == Parlinecountdelta() || Finalpass) break;
      }
    }

    // No choice in this pass: the next one.
    Freerecords();
    if (!Secondpass) {
      if (Partraceparagraphs() > 0) Printnl(931);  // "@secondpass"
      Threshold = Parsecondpassthreshold();
      Secondpass = true;
      Finalpass = Parextrastretch() <= 0;
    } else {
      if (Partraceparagraphs() > 0) Printnl(932);  // "@emergencypass"
      Background[2] = Wrappingsum(Background[2], Parextrastretch());
      Finalpass = true;
    }
  }
  if (Partraceparagraphs() > 0) {
    Enddiagnosti(true);
    Normalizesel();
  }
  Traceopen = false;

  Postlinebrea(d, finalpenalty);
  Freerecords();
  Packbeginlin = 0;
}

}  // namespace vok

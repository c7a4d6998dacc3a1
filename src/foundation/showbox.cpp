// Full display of node lists. Shownodelist prints one node per line with
// its fields and recurses into the lists a node owns; Printsubsidi does the
// same for one field of a noad; Showbox takes the limits from the box depth
// and breadth parameters.
//
// The nesting history needs no storage of its own: it is the unfinished
// string at the end of the pool, one marker character per level, printed
// at the start of every line. Entering a sub-list appends its marker
// without a room check (Showbox caps the depth by the room left in the
// pool) and leaving removes it again. A list is cut off when the depth
// exceeds Depththresho, a noad field already when it reaches it, so that a
// field counts as a level of its own.
#include "foundation/showbox.h"

#include <cmath>

#include "executive/debugging.h"
#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"

namespace vok {

namespace {

constexpr int32_t Defaultbreadth = 5;     // nodes per list when the parameter is not positive
constexpr int32_t Largestratio = 20000;   // glue ratios beyond it show as bounds

// The list from p, one level deeper under marker c.
void Showsublist(int32_t p, int32_t c) {
  Appendchar(c);
  Shownodelist(p);
  --Poolptr;
}

// ", glue set" and the ratio of box p, when the box has its glue set.
void Printglueset(int32_t p) {
  const float ratio = Glueset(p);
  if (ratio == 0.0f || Gluesign(p) == Signnormal) return;
  Print(323);  // ", glue set "
  if (Gluesign(p) == Signshrinking) Print(324);  // "- "
  const int32_t bits = Mem[p + 6].intval;
  const double g = ratio;
  if ((bits > -1048576 && bits < 1048576) || g != g) {
    Print(325);  // "?.?": too small, or not a number
  } else if (std::fabs(g) > Largestratio) {
    if (g > 0.0)
      Printchar('>');
    else
      Print(326);  // "< -"
    Printglue(Largestratio * 65536, Glueorder(p), 0);
  } else {
    Printglue(static_cast<int32_t>(std::round(65536.0 * g)), Glueorder(p), 0);
  }
}

void Showboxnode(int32_t p) {
  const int32_t t = Nodetype(p);
  if (t == Hboxnode)
    Printesc('h');
  else if (t == Vboxnode)
    Printesc('v');
  else
    Printesc(316);  // "unset"
  Print(317);  // "box("
  Printscaled(Height(p));
  Printchar('+');
  Printscaled(Depth(p));
  Print(318);  // ")x"
  Printscaled(Width(p));
  if (t == Unsetnode) {
    if (Spancount(p) != 0) {
      Print(284);  // " ("
      Printint(Spancount(p) + 1);
      Print(320);  // " columns)"
    }
    if (Unsetstretch(p) != 0) {
      Print(321);  // ", stretch "
      Printglue(Unsetstretch(p), Unsetstretchorder(p), 0);
    }
    if (Unsetshrink(p) != 0) {
      Print(322);  // ", shrink "
      Printglue(Unsetshrink(p), Unsetshrinkorder(p), 0);
    }
  } else {
    Printglueset(p);
    if (Shiftamount(p) != 0) {
      Print(319);  // ", shifted "
      Printscaled(Shiftamount(p));
    }
  }
  Showsublist(Listptr(p), '.');
}

void Showwhatsit(int32_t p) {
  switch (Subtype(p)) {
    case Opennode:
      Printwritewh(1282, p);  // "openout"
      Printchar('=');
      Printfilenam(Openname(p), Openarea(p), Openext(p));
      break;
    case Writenode:
      Printwritewh(592, p);  // "write"
      Printmark(Writetokens(p));
      break;
    case Closenode:
      Printwritewh(1283, p);  // "closeout"
      break;
    case Specialnode:
      Printesc(1284);  // "special"
      Printmark(Writetokens(p));
      break;
    case Languagenode:
      Printesc(1286);  // "setlanguage"
      Printint(Langnumber(p));
      Print(1289);  // " (hyphenation minima "
      Printint(Langleftmin(p));
      Printchar(',');
      Printint(Langrightmin(p));
      Printchar(')');
      break;
    default:
      Print(1290);  // "[unknown whatsit]"
      break;
  }
}

void Showgluenode(int32_t p) {
  const int32_t s = Subtype(p);
  if (s >= Alignedleaders) {
    Printesc(336);  // the escape character alone
    if (s == Centeredleaders)
      Printchar('c');
    else if (s == Expandedleaders)
      Printchar('x');
    Print(337);  // "leaders "
    Printspec(Gluespecptr(p), 0);
    Showsublist(Leaderbox(p), '.');
    return;
  }
  Printesc(332);  // "glue"
  if (s != Gluenormal) {
    Printchar('(');
    if (s < Gluecondmath)
      Printskippar(s - 1);
    else if (s == Gluecondmath)
      Printesc(333);  // "nonscript"
    else
      Printesc(334);  // "mskip"
    Printchar(')');
  }
  if (s != Gluecondmath) {
    Printchar(' ');
    if (s < Gluecondmath)
      Printspec(Gluespecptr(p), 0);
    else
      Printspec(Gluespecptr(p), 335);  // "mu"
  }
}

void Showkernnode(int32_t p) {
  if (Subtype(p) != Mukern) {
    Printesc(338);  // "kern"
    if (Subtype(p) != Kernnormal) Printchar(' ');
    Printscaled(Width(p));
    if (Subtype(p) == Kernaccent) Print(339);  // " (for accent)"
  } else {
    Printesc(340);  // "mkern"
    Printscaled(Width(p));
    Print(335);  // "mu"
  }
}

// Is any of the four bytes of the delimiter field q set?
bool Delimiterset(int32_t q) {
  return Smallfamily(q) != 0 || Smallchar(q) != 0 || Largefamily(q) != 0 || Largechar(q) != 0;
}

void Shownoad(int32_t p) {
  const int32_t t = Nodetype(p);
  switch (t) {
    case Ordnoad: Printesc(863); break;          // "mathord"
    case Opnoad: Printesc(864); break;           // "mathop"
    case Binarynoad: Printesc(865); break;       // "mathbin"
    case Relationnoad: Printesc(866); break;     // "mathrel"
    case Openingnoad: Printesc(867); break;      // "mathopen"
    case Closingnoad: Printesc(868); break;      // "mathclose"
    case Punctuationnoad: Printesc(869); break;  // "mathpunct"
    case Innernoad: Printesc(870); break;        // "mathinner"
    case Overnoad: Printesc(871); break;         // "overline"
    case Undernoad: Printesc(872); break;        // "underline"
    case Vcenternoad: Printesc(537); break;      // "vcenter"
    case Radicalnoad:
      Printesc(531);  // "radical"
      Printdelimit(Leftdelimiter(p));
      break;
    case Accentnoad:
      Printesc(506);  // "accent"
      Printfamandc(Accentchar(p));
      break;
    case Leftnoad:
      Printesc(873);  // "left"
      Printdelimit(Delimiter(p));
      break;
    case Rightnoad:
      Printesc(874);  // "right"
      Printdelimit(Delimiter(p));
      break;
    default:
      break;
  }
  if (Subtype(p) != 0) {
    if (Subtype(p) == Oplimits)
      Printesc(875);  // "limits"
    else
      Printesc(876);  // "nolimits"
  }
  if (t < Leftnoad) Printsubsidi(Nucleus(p), '.');
  Printsubsidi(Superscript(p), '^');
  Printsubsidi(Subscript(p), '_');
}

void Showfractionnoad(int32_t p) {
  Printesc(877);  // "fraction, thickness "
  if (Thickness(p) == Defaultthickness)
    Print(878);  // "default"
  else
    Printscaled(Thickness(p));
  if (Delimiterset(Leftdelimiter(p))) {
    Print(879);  // ", left-delimiter "
    Printdelimit(Leftdelimiter(p));
  }
  if (Delimiterset(Rightdelimiter(p))) {
    Print(880);  // ", right-delimiter "
    Printdelimit(Rightdelimiter(p));
  }
  Printsubsidi(Numerator(p), '\\');
  Printsubsidi(Denominator(p), '/');
}

// The fields of node p (not a character) after the history.
void Shownode(int32_t p) {
  switch (Nodetype(p)) {
    case Hboxnode: case Vboxnode: case Unsetnode:
      Showboxnode(p);
      break;
    case Rulenode:
      Printesc(327);  // "rule("
      Printruledim(Height(p));
      Printchar('+');
      Printruledim(Depth(p));
      Print(318);  // ")x"
      Printruledim(Width(p));
      break;
    case Insertnode:
      Printesc(328);  // "insert"
      Printint(Subtype(p));
      Print(329);  // ", natural size "
      Printscaled(Height(p));
      Print(330);  // "; split("
      Printspec(Splittopglue(p), 0);
      Printchar(',');
      Printscaled(Depth(p));
      Print(331);  // "); float cost "
      Printint(Insertcost(p));
      Showsublist(Insertlist(p), '.');
      break;
    case Marknode:
      Printesc(349);  // "mark"
      Printmark(Marklist(p));
      break;
    case Adjustnode:
      Printesc(350);  // "vadjust"
      Showsublist(Adjustlist(p), '.');
      break;
    case Ligaturenode:
      Printfontand(Ligchar(p));
      Print(345);  // " (ligature "
      if (Subtype(p) > 1) Printchar('|');
      Fontinshortd = Font(Ligchar(p));
      Shortdisplay(Ligoriginal(p));
      if (Subtype(p) & 1) Printchar('|');
      Printchar(')');
      break;
    case Discretionarynode:
      Printesc(347);  // "discretionary"
      if (Replacecount(p) > 0) {
        Print(348);  // " replacing "
        Printint(Replacecount(p));
      }
      Showsublist(Prebreaklist(p), '.');
      Showsublist(Postbreaklist(p), '|');
      break;
    case Whatsitnode:
      Showwhatsit(p);
      break;
    case Mathnode:
      Printesc(341);  // "math"
      if (Subtype(p) == Mathstart)
        Print(342);  // "on"
      else
        Print(343);  // "off"
      if (Width(p) != 0) {
        Print(344);  // ", surrounded "
        Printscaled(Width(p));
      }
      break;
    case Gluenode:
      Showgluenode(p);
      break;
    case Kernnode:
      Showkernnode(p);
      break;
    case Penaltynode:
      Printesc(346);  // "penalty "
      Printint(Penaltyvalue(p));
      break;
    case Stylenode:
      Printstyle(Subtype(p));
      break;
    case Choicenode:
      Printesc(523);  // "mathchoice"
      Showsublist(Choicedisplay(p), 'D');
      Showsublist(Choicetext(p), 'T');
      Showsublist(Choicescript(p), 'S');
      Showsublist(Choicescriptscript(p), 's');
      break;
    case Ordnoad: case Opnoad: case Binarynoad: case Relationnoad:
    case Openingnoad: case Closingnoad: case Punctuationnoad: case Innernoad:
    case Radicalnoad: case Overnoad: case Undernoad: case Vcenternoad:
    case Accentnoad: case Leftnoad: case Rightnoad:
      Shownoad(p);
      break;
    case Fractionnoad:
      Showfractionnoad(p);
      break;
    default:
      Print(315);  // "Unknown node type!"
      break;
  }
}

}  // namespace

void Shownodelist(int32_t p) {
  if (Curlength() > Depththresho) {
    if (p > Nullpointer) Print(312);  // " []": something left out
    return;
  }
  int32_t n = 0;
  while (p > Nullpointer) {
    Println();
    Printcurrent();
    if (p > Memend) {
      Print(313);  // bad link
      return;
    }
    if (++n > Breadthmax) {
      Print(314);  // "etc."
      return;
    }
    if (p >= Himemmin)
      Printfontand(p);
    else
      Shownode(p);
    p = Link(p);
  }
}

void Printsubsidi(int32_t p, int32_t c) {
  if (Curlength() >= Depththresho) {
    if (Fieldkind(p) != Fieldempty) Print(312);  // " []"
    return;
  }
  Appendchar(c);
  Tempptr = p;
  switch (Fieldkind(p)) {
    case Fieldmathchar:
      Println();
      Printcurrent();
      Printfamandc(p);
      break;
    case Fieldsubbox:
      Shownodelist(Fieldptr(Tempptr));
      break;
    case Fieldsublist:
      if (Fieldptr(p) == Nullpointer) {
        Println();
        Printcurrent();
        Print(857);  // "{}": an empty list
      } else {
        Shownodelist(Fieldptr(Tempptr));
      }
      break;
    default:  // empty fields and text characters show nothing
      break;
  }
  --Poolptr;
}

void Showbox(int32_t p) {
  Depththresho = Parboxdepthlimit();
  Breadthmax = Parboxbreadthlimit();
  if (Breadthmax <= 0) Breadthmax = Defaultbreadth;
  // The history must fit into the pool: at most Depththresho + 1 markers.
  if (static_cast<int64_t>(Poolptr) + Depththresho >= Poolcapacity)
    Depththresho = Poolcapacity - 1 - Poolptr;
  Shownodelist(p);
  Println();
}

}  // namespace vok

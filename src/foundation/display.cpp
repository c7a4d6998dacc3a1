// Displays of tokens, short lists and node fields. Everything prints through
// the print routines to the current Selector; damaged pointers print a mark
// and end that display instead of stopping the run.
#include "foundation/display.h"

#include <cmath>

#include "foundation/arith.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/scanner.h"
#include "input/toklists.h"
#include "output/fonts.h"

namespace vok {

namespace {
constexpr int32_t Runawaylimit = 62;     // characters of a runaway text shown
constexpr int32_t Marklimit = 69;        // characters of a mark text shown
constexpr int32_t Contextsplit = 31;     // Trickcount beyond the split mark
}  // namespace

int32_t Fontinshortd = 0;

void Printword(Memoryword w) {
  Printint(Intval(w));
  Printchar(' ');
  Printscaled(Intval(w));
  Printchar(' ');
  // The ratio view of an arbitrary word may be any float: keep the
  // conversion inside the integer range.
  float g = Ratioval(w) * 65536.0f;
  int32_t r = 0;
  if (g == g) {
    if (g >= 2147483520.0f)
      r = 2147483647;
    else if (g <= -2147483520.0f)
      r = -2147483647;
    else
      r = static_cast<int32_t>(std::round(g));
  }
  Printscaled(r);
  Println();
  Printint(Infohalf(w));
  Printchar('=');
  Printint(Typebyte(w));
  Printchar(':');
  Printint(Subtypebyte(w));
  Printchar(';');
  Printint(Linkhalf(w));
  Printchar(' ');
  Printint(Quarter0(w));
  Printchar(':');
  Printint(Quarter1(w));
  Printchar(':');
  Printint(Quarter2(w));
  Printchar(':');
  Printint(Quarter3(w));
}

// Parameter references print with the parameter character of the parameter
// text (the one after the last match token), so that a list shows as it
// was typed; the match tokens are numbered as they come.
void Showtokenlis(int32_t p, int32_t q, int32_t l) {
  int32_t matchchr = '#';
  int32_t n = '0';
  Tally = 0;
  while (p != Nullpointer && Tally < l) {
    if (p == q) {  // where the context line splits
      Firstcount = Tally;
      Trickcount = Tally + Contextsplit;
      if (Trickcount < Contextwidth) Trickcount = Contextwidth;
    }
    if (p < Himemmin || p > Memend) {
      Printesc(307);  // damaged pointer
      return;
    }
    const int32_t t = Info(p);
    if (t >= Cstokenbase) {
      Printcs(t - Cstokenbase);
    } else {
      const int32_t m = t / 256;
      const int32_t c = t % 256;
      switch (m) {
        case 1: case 2: case 3: case 4: case 7: case 8: case 10: case 11: case 12:
          Print(c);
          break;
        case 6:  // a doubled parameter character of a body
          Print(c);
          Print(c);
          break;
        case 5:  // reference to argument c
          Print(matchchr);
          if (c <= 9) {
            Printchar(c + '0');
          } else {
            Printchar('!');
            return;
          }
          break;
        case 13:  // a parameter of a parameter text
          matchchr = c;
          Print(c);
          ++n;
          Printchar(n);
          if (n > '9') return;
          break;
        case 14:  // end of the parameter text
          Print(554);  // between parameter text and body
          break;
        default:
          Printesc(553);  // a token that cannot occur in a list
          break;
      }
    }
    p = Link(p);
  }
  if (p != Nullpointer) Printesc(552);  // list cut off by its limit
}

void Tokenshow(int32_t p) {
  if (p != Nullpointer) Showtokenlis(Link(p), Nullpointer, 10000000);
}

void Runaway() {
  if (Scannerstatu <= Scannerskipping) return;
  Printnl(567);  // runaway heading
  int32_t p = Nullpointer;
  switch (Scannerstatu) {
    case Scannerdefining:
      Print(568);  // a definition ran away
      p = Defref;
      break;
    case Scannermatching:
      Print(569);  // an argument ran away
      p = Templisthead;
      break;
    case Scanneraligning:
      Print(570);  // a preamble ran away
      p = Holdlisthead;
      break;
    default:
      Print(571);  // an absorbed text ran away
      p = Defref;
      break;
  }
  Printchar('?');
  Println();
  Showtokenlis(Link(p), Nullpointer, Runawaylimit);
}

void Printfontid(int32_t f) {
  if (f < 0 || f > Fontmax)
    Printchar('*');
  else
    Printesc(Hashtext(Fontidbase + f));
}

void Shortdisplay(int32_t p) {
  while (p > Nullpointer) {
    if (p >= Himemmin) {
      if (p > Memend) return;  // a damaged link: nothing beyond the memory is read
      if (Font(p) != Fontinshortd) {
        Printfontid(Font(p));
        Printchar(' ');
        Fontinshortd = Font(p);
      }
      Print(Character(p));
    } else {
      switch (Nodetype(p)) {
        case Hboxnode: case Vboxnode: case Insertnode: case Marknode:
        case Adjustnode: case Whatsitnode: case Unsetnode:
          Print(306);  // an item not shown
          break;
        case Rulenode:
          Printchar('|');
          break;
        case Gluenode:
          if (Gluespecptr(p) != Zeroglue) Printchar(' ');
          break;
        case Mathnode:
          Printchar('$');
          break;
        case Ligaturenode:
          Shortdisplay(Ligoriginal(p));
          break;
        case Discretionarynode: {
          Shortdisplay(Prebreaklist(p));
          Shortdisplay(Postbreaklist(p));
          int32_t n = Replacecount(p);
          while (n > 0 && Link(p) != Nullpointer && Link(p) <= Memend) {
            p = Link(p);
            --n;
          }
          break;
        }
        default:
          break;
      }
    }
    p = Link(p);
  }
}

void Printfontand(int32_t p) {
  if (p > Memend) {
    Printesc(307);  // damaged pointer
    return;
  }
  Printfontid(Font(p));
  Printchar(' ');
  Print(Character(p));
}

void Printmark(int32_t p) {
  Printchar('{');
  if (p < Himemmin || p > Memend)
    Printesc(307);  // damaged pointer
  else
    Showtokenlis(Link(p), Nullpointer, Marklimit);
  Printchar('}');
}

void Printruledim(Scaled d) {
  if (d == Runningdim)
    Printchar('*');
  else
    Printscaled(d);
}

void Printglue(Scaled d, int32_t order, int32_t s) {
  Printscaled(d);
  if (order < Orderfinite || order > Orderinfinite3) {
    Print(308);  // invalid glue order
  } else if (order > Orderfinite) {
    Print(309);  // first infinite order
    while (order > Orderinfinite1) {
      Printchar('l');
      --order;
    }
  } else if (s != 0) {
    Print(s);
  }
}

void Printspec(int32_t p, int32_t s) {
  if (p < 0 || p >= Lomemmax) {
    Printchar('*');
    return;
  }
  Printscaled(Width(p));
  if (s != 0) Print(s);
  if (Stretch(p) != 0) {
    Print(310);  // before the stretch
    Printglue(Stretch(p), Stretchorder(p), s);
  }
  if (Shrink(p) != 0) {
    Print(311);  // before the shrink
    Printglue(Shrink(p), Shrinkorder(p), s);
  }
}

void Printfamandc(int32_t p) {
  Printesc(462);  // family prefix
  Printint(Family(p));
  Printchar(' ');
  Print(Character(p));
}

void Printdelimit(int32_t p) {
  int32_t a = Smallfamily(p) * 256 + Smallchar(p);
  a = a * 0x1000 + Largefamily(p) * 256 + Largechar(p);
  Printhex(a);
}

void Printstyle(int32_t c) {
  const int32_t k = c / 2;
  if (k >= 0 && k <= 3)
    Printesc(858 + k);  // display, text, script, script-script
  else
    Print(862);  // a style outside 0..7
}

void Printskippar(int32_t n) {
  if (n >= 0 && n <= 17)
    Printesc(374 + n);  // the glue parameter's name
  else
    Print(392);  // a number outside 0..17
}

}  // namespace vok

// Scanning of values: integers, dimensions, glue, rule sizes, keywords, the
// optional equals sign and the left brace, read from the expanded input.
// Every malformed argument is reported and repaired so that reading goes on.
#include "input/scanning.h"

#include <cstdint>

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/internals.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "output/fonts.h"

namespace vok {

int32_t Curval = 0;
int32_t Curvallevel = Vallevelint;
int32_t Radix = 0;
int32_t Curorder = Orderfinite;

namespace {

// Tokens the scanners test: other characters unless noted.
constexpr int32_t Plustoken = Othertokenbase + '+';           // 3115
constexpr int32_t Minustoken = Othertokenbase + '-';          // 3117
constexpr int32_t Continentalpointtoken = Othertokenbase + ',';  // 3116
constexpr int32_t Pointtoken = Othertokenbase + '.';          // 3118
constexpr int32_t Equaltoken = Othertokenbase + '=';          // 3133
constexpr int32_t Alphatoken = Othertokenbase + '`';          // 3168
constexpr int32_t Octaltoken = Othertokenbase + '\'';         // 3111
constexpr int32_t Hextoken = Othertokenbase + '"';            // 3106
constexpr int32_t Zerotoken = Othertokenbase + '0';           // 3120
constexpr int32_t OtherAtoken = Othertokenbase + 'A';         // 3137
constexpr int32_t Letteratoken = Cmdletter * 256 + 'A';       // 2881
constexpr int32_t Activetokenbase = Cstokenbase + Activebase; // 4096
constexpr int32_t Singletokenbase = Cstokenbase + Singlebase; // 4352

constexpr int32_t Infinity = 2147483647;   // the largest integer
constexpr int32_t Maxfractiondigits = 17;  // later digits cannot change the result
constexpr int32_t Unity = 65536;

// Pool strings of the keywords.
constexpr int32_t Kwfil = 309;
constexpr int32_t Kwl = 108;
constexpr int32_t Kwmu = 335;
constexpr int32_t Kwpt = 395;
constexpr int32_t Kwtrue = 702;
constexpr int32_t Kwem = 706;
constexpr int32_t Kwex = 707;
constexpr int32_t Kwsp = 720;
constexpr int32_t Kwplus = 728;
constexpr int32_t Kwminus = 729;
constexpr int32_t Kwwidth = 730;
constexpr int32_t Kwheight = 731;
constexpr int32_t Kwdepth = 732;

inline bool Isinternal(int32_t cmd) { return cmd >= Cmdfirstinternal && cmd <= Cmdlastinternal; }

// The next non-blank token that is not a sign; returns whether an odd
// number of minus signs came before it.
bool Scansigns() {
  bool negative = false;
  do {
    do Getxtoken();
    while (Curcmd == Cmdspace);
    if (Curtok == Minustoken) {
      negative = !negative;
      Curtok = Plustoken;
    }
  } while (Curtok == Plustoken);
  return negative;
}

// One optional blank after a value or a unit.
inline void Scanoptionalspace() {
  Getxtoken();
  if (Curcmd != Cmdspace) Backinput();
}

// A range check shared by the small-integer scanners.
void Scanranged(int32_t max, int32_t message, int32_t help1, int32_t help2) {
  Scanint();
  if (Curval < 0 || Curval > max) {
    Printnl(262);  // "! "
    Print(message);
    Help(help1, help2);
    Interror(Curval);
    Curval = 0;
  }
}

// A glue value from Scansomethin reduced to its width; the reference that
// Scansomethin handed over is given back.
void Coercegluetowidth() {
  if (Curvallevel >= Vallevelglue) {
    const int32_t v = Width(Curval);
    Deletegluere(Curval);
    Curval = v;
  }
}

}  // namespace

void Scanleftbrac() {
  do Getxtoken();
  while (Curcmd == Cmdspace || Curcmd == Cmdrelax);
  if (Curcmd != Cmdleftbrace) {
    Printnl(262);  // "! "
    Print(655);    // a left brace was missing
    Help(656, 657, 658, 659);
    Backerror();
    Curtok = Leftbracetoken;
    Curcmd = Cmdleftbrace;
    Curchr = '{';
    ++Alignstate;
  }
}

void Scanoptional() {
  do Getxtoken();
  while (Curcmd == Cmdspace);
  if (Curtok != Equaltoken) Backinput();
}

// The matched tokens are kept after Keywordbackuphead, so that a partial
// match can be given back in the order it was read.
bool Scankeyword(int32_t s) {
  int32_t p = Keywordbackuphead;
  Link(p) = 0;
  int32_t k = Strstart[s];
  const int32_t end = Strstart[s + 1];
  while (k < end) {
    Getxtoken();
    const int32_t c = Strpool[k];
    if (Curcs == 0 && (Curchr == c || (c >= 32 && Curchr == c - 32))) {
      const int32_t q = Getavail();
      Link(p) = static_cast<Halfword>(q);
      Info(q) = static_cast<Halfword>(Curtok);
      p = q;
      ++k;
    } else if (Curcmd != Cmdspace || p != Keywordbackuphead) {
      Backinput();
      if (p != Keywordbackuphead) Begintokenli(Link(Keywordbackuphead), Tokbackedup);
      return false;
    }
  }
  Flushlist(Link(Keywordbackuphead));
  return true;
}

void Muerror() {
  Printnl(262);  // "! "
  Print(660);    // math units mixed with other units
  Help(661);
  Error();
}

void Scanint() {
  Radix = 0;
  bool oksofar = true;
  const bool negative = Scansigns();
  if (Curtok == Alphatoken) {
    // A character constant: the next token unexpanded.
    Gettoken();
    if (Curtok < Cstokenbase) {
      Curval = Curchr;
      if (Curcmd == Cmdrightbrace) ++Alignstate;
      else if (Curcmd == Cmdleftbrace) --Alignstate;
    } else if (Curtok < Singletokenbase) {
      Curval = Curtok - Activetokenbase;
    } else {
      Curval = Curtok - Singletokenbase;
    }
    if (Curval > 255) {
      Printnl(262);  // "! "
      Print(696);    // bad character constant
      Help(697, 698);
      Curval = '0';
      Backerror();
    } else {
      Scanoptionalspace();
    }
  } else if (Isinternal(Curcmd)) {
    Scansomethin(Vallevelint, false);
  } else {
    // A constant: m is the largest value that may still take a digit.
    Radix = 10;
    int32_t m = 214748364;
    if (Curtok == Octaltoken) {
      Radix = 8;
      m = 268435456;
      Getxtoken();
    } else if (Curtok == Hextoken) {
      Radix = 16;
      m = 134217728;
      Getxtoken();
    }
    bool vacuous = true;
    Curval = 0;
    for (;;) {
      int32_t d;
      if (Curtok < Zerotoken + Radix && Curtok >= Zerotoken && Curtok <= Zerotoken + 9) {
        d = Curtok - Zerotoken;
      } else if (Radix == 16) {
        if (Curtok <= OtherAtoken + 5 && Curtok >= OtherAtoken) d = Curtok - OtherAtoken + 10;
        else if (Curtok <= Letteratoken + 5 && Curtok >= Letteratoken) d = Curtok - Letteratoken + 10;
        else break;
      } else {
        break;
      }
      vacuous = false;
      if (Curval >= m && (Curval > m || d > 7 || Radix != 10)) {
        if (oksofar) {
          Printnl(262);  // "! "
          Print(699);    // number too large
          Help(700, 701);
          Error();
          Curval = Infinity;
          oksofar = false;
        }
      } else {
        Curval = Curval * Radix + d;
      }
      Getxtoken();
    }
    if (vacuous) {
      Printnl(262);  // "! "
      Print(662);    // missing number
      Help(663, 664, 665);
      Backerror();
    } else if (Curcmd != Cmdspace) {
      Backinput();
    }
  }
  if (negative) Curval = Wrappingneg(Curval);
}

void Scaneightbit() { Scanranged(255, 685, 686, 687); }
void Scancharnum() { Scanranged(255, 688, 689, 687); }
void Scanfourbiti() { Scanranged(15, 690, 691, 687); }
void Scanfifteenb() { Scanranged(32767, 692, 693, 687); }
void Scantwentyse() { Scanranged(134217727, 694, 695, 687); }

// The value is built as an integer part in Curval and a fraction f of 16
// bits; a unit converts both, and the fraction is attached at the end. The
// three exits: attach the fraction (then an optional space), only the
// optional space (scaled points), or straight to the sign (a value that
// came complete from an internal quantity or a unit quantity).
void Scandimen(bool mu, bool inf, bool shortcut) {
  int32_t f = 0;
  Aritherror = false;
  Curorder = Orderfinite;
  bool negative = false;
  if (!shortcut) {
    negative = Scansigns();
    if (Isinternal(Curcmd)) {
      if (mu) {
        Scansomethin(Vallevelmuglue, false);
        Coercegluetowidth();
        if (Curvallevel == Vallevelmuglue) goto attachsign;
        if (Curvallevel != Vallevelint) Muerror();
      } else {
        Scansomethin(Valleveldimen, false);
        if (Curvallevel == Valleveldimen) goto attachsign;
      }
    } else {
      Backinput();
      if (Curtok == Continentalpointtoken) Curtok = Pointtoken;
      if (Curtok != Pointtoken) {
        Scanint();
      } else {
        Radix = 10;
        Curval = 0;
      }
      if (Curtok == Continentalpointtoken) Curtok = Pointtoken;
      if (Radix == 10 && Curtok == Pointtoken) {
        // The decimal fraction. Its digits stay in a local array while
        // reading, because expansion may print and so overwrite Dig.
        int32_t digits[Maxfractiondigits];
        int32_t k = 0;
        Gettoken();  // the point again
        for (;;) {
          Getxtoken();
          if (Curtok > Zerotoken + 9 || Curtok < Zerotoken) break;
          if (k < Maxfractiondigits) digits[k++] = Curtok - Zerotoken;
        }
        for (int32_t kk = 0; kk < k; ++kk) Dig[kk] = digits[kk];
        f = Rounddecimal(k);
        if (Curcmd != Cmdspace) Backinput();
      }
    }
  }
  if (Curval < 0) {  // then f = 0
    negative = !negative;
    // -2^31 (a wrapped sum in a register) has no positive twin: the largest
    // integer stands for it, which every unit but a zero one makes too large.
    Curval = Curval == -Infinity - 1 ? Infinity : -Curval;
  }

  if (inf && Scankeyword(Kwfil)) {
    Curorder = Orderinfinite1;
    while (Scankeyword(Kwl)) {
      if (Curorder == Orderinfinite3) {
        Printnl(262);  // "! "
        Print(703);    // illegal unit of measure (
        Print(704);    // filll is the highest order)
        Help(705);
        Error();
      } else {
        ++Curorder;
      }
    }
    goto attachfraction;
  }

  {
    // A unit given by an internal quantity, or by the current font.
    const int32_t save = Curval;
    int32_t v;
    do Getxtoken();
    while (Curcmd == Cmdspace);
    if (Isinternal(Curcmd)) {
      if (mu) {
        Scansomethin(Vallevelmuglue, false);
        Coercegluetowidth();
        if (Curvallevel != Vallevelmuglue) Muerror();
      } else {
        Scansomethin(Valleveldimen, false);
      }
      v = Curval;
    } else {
      Backinput();
      if (mu) goto mathunits;
      if (Scankeyword(Kwem)) v = Quad(Equiv(Curfontloc));
      else if (Scankeyword(Kwex)) v = Xheight(Equiv(Curfontloc));
      else goto physicalunits;
      Scanoptionalspace();
    }
    Curval = Multandadd(save, v, Xnoverd(v, f, Unity), Maxdimen);
    goto attachsign;
  }

mathunits:
  if (!Scankeyword(Kwmu)) {
    Printnl(262);  // "! "
    Print(703);    // illegal unit of measure (
    Print(708);    // mu assumed)
    Help(709, 710, 711, 712);
    Error();
  }
  goto attachfraction;

physicalunits:
  if (Scankeyword(Kwtrue)) {
    Preparemag();
    const int32_t mag = Parmagnification();
    if (mag != 1000) {
      Curval = Xnoverd(Curval, 1000, mag);
      // 64 bits: 65536 * Remainder alone may pass 2^31 for a large magnification.
      f = static_cast<int32_t>((1000 * static_cast<int64_t>(f) + Unity * static_cast<int64_t>(Remainder)) / mag);
      Curval = Curval + f / Unity;
      f = f % Unity;
    }
  }
  if (Scankeyword(Kwpt)) goto attachfraction;
  {
    // Scaled points per unit are 65536 * num / denom.
    static constexpr int32_t Units[7][2] = {
        {7227, 100},   // in
        {12, 1},       // pc
        {7227, 254},   // cm
        {7227, 2540},  // mm
        {7227, 7200},  // bp
        {1238, 1157},  // dd
        {14856, 1157}  // cc
    };
    for (int32_t u = 0; u < 7; ++u) {
      if (Scankeyword(713 + u)) {
        const int32_t num = Units[u][0];
        const int32_t denom = Units[u][1];
        Curval = Xnoverd(Curval, num, denom);
        f = static_cast<int32_t>((num * static_cast<int64_t>(f) + Unity * static_cast<int64_t>(Remainder)) / denom);
        Curval = Curval + f / Unity;
        f = f % Unity;
        goto attachfraction;
      }
    }
    if (Scankeyword(Kwsp)) goto optionalspace;
    Printnl(262);  // "! "
    Print(703);    // illegal unit of measure (
    Print(721);    // pt assumed)
    Help(722, 723, 724, 710, 711, 712);
    Error();
  }

attachfraction:
  if (Curval >= 16384) Aritherror = true;
  else Curval = Curval * Unity + f;
optionalspace:
  Scanoptionalspace();
attachsign:
  if (Aritherror || Curval >= 1073741824 || Curval <= -1073741824) {
    Printnl(262);  // "! "
    Print(725);    // dimension too large
    Help(726, 727);
    Error();
    Curval = Maxdimen;
    Aritherror = false;
  }
  if (negative) Curval = -Curval;
}

void Scanglue(int32_t level) {
  const bool mu = (level == Vallevelmuglue);
  const bool negative = Scansigns();
  if (Isinternal(Curcmd)) {
    Scansomethin(level, negative);
    if (Curvallevel >= Vallevelglue) {
      if (Curvallevel != level) Muerror();
      return;
    }
    if (Curvallevel == Vallevelint) Scandimen(mu, false, true);
    else if (level == Vallevelmuglue) Muerror();
  } else {
    Backinput();
    Scandimen(mu, false, false);
    if (negative) Curval = -Curval;
  }
  const int32_t q = Newspec(Zeroglue);
  Width(q) = Curval;
  if (Scankeyword(Kwplus)) {
    Scandimen(mu, true, false);
    Stretch(q) = Curval;
    Stretchorder(q) = static_cast<Quarterword>(Curorder);
  }
  if (Scankeyword(Kwminus)) {
    Scandimen(mu, true, false);
    Shrink(q) = Curval;
    Shrinkorder(q) = static_cast<Quarterword>(Curorder);
  }
  Curval = q;
}

int32_t Scanrulespec() {
  constexpr int32_t Defaultrule = 26214;  // 0.4pt
  const int32_t q = Newrule();
  if (Curcmd == Cmdhlistrule) {
    Width(q) = Defaultrule;
  } else {
    Height(q) = Defaultrule;
    Depth(q) = 0;
  }
  for (;;) {
    if (Scankeyword(Kwwidth)) {
      Scandimen(false, false, false);
      Width(q) = Curval;
    } else if (Scankeyword(Kwheight)) {
      Scandimen(false, false, false);
      Height(q) = Curval;
    } else if (Scankeyword(Kwdepth)) {
      Scandimen(false, false, false);
      Depth(q) = Curval;
    } else {
      break;
    }
  }
  return q;
}

}  // namespace vok

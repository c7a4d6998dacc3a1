// Shared fixture of the math tests: the three fixture math fonts loaded
// and set as families 1 (letters), 2 (symbols) and 3 (extension) in all
// three sizes, the symbol and extension fonts at half size in the script
// sizes; noads built by hand; and a compact description of a converted
// list. Every fixture dimension is a whole number of 1/16 points at the
// text size (see tests/fonts/math*.zpl), so expected values are exact.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "executive/programbody.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "math/mlist.h"
#include "math/noads.h"
#include "output/fonts.h"
#include "harness.h"

namespace mathtest {

// Points as scaled points; every value used is a multiple of 1/16 pt.
constexpr int32_t Pt(double x) { return static_cast<int32_t>(x * 65536.0); }

// A dimension as the description shows it: points when a multiple of
// 1/16 pt, else scaled points with "sp".
inline std::string Dim(int32_t x) {
  char b[32];
  if (x % 4096 == 0)
    std::snprintf(b, sizeof b, "%g", x / 65536.0);
  else
    std::snprintf(b, sizeof b, "%dsp", x);
  return b;
}

// The list from p on, one token per node: a character as itself, "k" and
// the width for a kern, "g" subtype ":" width for glue, "p" and the value
// for a penalty, "H" or "V" [width,height,depth] for a box with "^" and
// the shift when it is shifted, "R" for a rule, "?" type for anything else.
inline std::string Describe(int32_t p) {
  using namespace vok;
  std::string s;
  for (; p != Nullpointer; p = Link(p)) {
    if (!s.empty()) s += ' ';
    if (p >= Himemmin) {
      s += static_cast<char>(Character(p));
      continue;
    }
    switch (Nodetype(p)) {
      case Kernnode:
        s += 'k';
        s += Dim(Width(p));
        break;
      case Gluenode:
        s += 'g';
        s += std::to_string(Subtype(p));
        s += ':';
        s += Dim(Width(Gluespecptr(p)));
        break;
      case Penaltynode:
        s += 'p';
        s += std::to_string(Penaltyvalue(p));
        break;
      case Hboxnode:
      case Vboxnode:
        s += Nodetype(p) == Hboxnode ? 'H' : 'V';
        s += '[';
        s += Dim(Width(p));
        s += ',';
        s += Dim(Height(p));
        s += ',';
        s += Dim(Depth(p));
        s += ']';
        if (Shiftamount(p) != 0) {
          s += '^';
          s += Dim(Shiftamount(p));
        }
        break;
      case Rulenode:
        s += 'R';
        break;
      default:
        s += '?';
        s += std::to_string(Nodetype(p));
    }
  }
  return s;
}

class Mathtest : public vokharness::Enginetest {
 protected:
  int32_t it = 0, sy = 0, syscript = 0, ex = 0, exscript = 0;

  void SetUp() override {
    using namespace vok;
    vokharness::Enginetest::SetUp();
    Magicoffset = Strstart[889] - 144;  // as the program body sets it
    Interaction = Interactionscroll;   // errors go on without a dialogue
    History = Historyspotless;
    std::filesystem::create_directory("Vokfonts");
    for (const char* n : {"mathit", "mathsy", "mathex"})
      std::filesystem::copy_file(std::string(VOK_FONT_DIR) + "/" + n + ".zol",
                                 std::string("Vokfonts/") + n + ".zol");
    it = Load("mathit", -1000);
    sy = Load("mathsy", -1000);
    syscript = Load("mathsy", -500);
    ex = Load("mathex", -1000);
    exscript = Load("mathex", -500);
    ASSERT_EQ(exscript, 5) << "the fixture fonts did not load";
    for (int32_t z : {Sizetext, Sizescript, Sizescriptscript}) {
      Equiv(Mathfontbase + 1 + z) = static_cast<Halfword>(it);
      Equiv(Mathfontbase + 2 + z) = static_cast<Halfword>(z == Sizetext ? sy : syscript);
      Equiv(Mathfontbase + 3 + z) = static_cast<Halfword>(z == Sizetext ? ex : exscript);
    }
    Parnulldelimiterwidth() = Pt(1.25);
    Parscriptgap() = Pt(0.5);
  }

  int32_t Load(const std::string& name, int32_t s) {
    using namespace vok;
    return Readfontinfo(Singlebase + 'F', vokharness::Makestr(name), Emptystring, s);
  }

  // Sets field f to math character c of family fam.
  static void Setchar(int32_t f, int32_t fam, int32_t c) {
    using namespace vok;
    Fieldkind(f) = Fieldmathchar;
    Family(f) = static_cast<vok::Quarterword>(fam);
    Character(f) = static_cast<vok::Quarterword>(c);
  }
  // A noad of this type (from Newnoad) whose nucleus is character c of
  // family fam, or empty when c is 0.
  static int32_t Atom(int32_t type, int32_t fam = 0, int32_t c = 0) {
    using namespace vok;
    const int32_t q = Newnoad();
    Nodetype(q) = static_cast<vok::Quarterword>(type);
    if (c != 0) Setchar(Nucleus(q), fam, c);
    return q;
  }
  // Sets delimiter field d.
  static void Setdelim(int32_t d, int32_t sf, int32_t sc, int32_t lf, int32_t lc) {
    using namespace vok;
    Smallfamily(d) = static_cast<vok::Quarterword>(sf);
    Smallchar(d) = static_cast<vok::Quarterword>(sc);
    Largefamily(d) = static_cast<vok::Quarterword>(lf);
    Largechar(d) = static_cast<vok::Quarterword>(lc);
  }
  // Converts the list in style s; the hlist.
  static int32_t Convert(int32_t list, int32_t s, bool penalties = false) {
    using namespace vok;
    Curmlist = list;
    Curstyle = s;
    Mlistpenalti = penalties;
    Mlisttohlist();
    return Link(Templisthead);
  }
};

}  // namespace mathtest

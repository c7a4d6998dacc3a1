// Value scanning: signs, integer constants in every radix, character
// constants, the small-range scanners, dimensions in every unit (true units
// under magnification, font-relative and math units, infinite orders),
// keywords and their backup, glue, rule sizes, the left brace and the
// optional equals sign, with the repair of every malformed argument.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"

#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/inputstack.h"
#include "input/savestack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "output/fonts.h"

namespace {

using namespace vok;
using namespace vokharness;

// What one scan did: the value, the errors it reported and what it left.
struct Outcome {
  int32_t value;
  int32_t errors;
  std::string rest;
  std::string terminal;
};

class Scanningtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    Equiv(Catcodebase + '{') = Catleftbrace;
    Equiv(Catcodebase + '}') = Catrightbrace;
    Equiv(Catcodebase + '~') = Catactive;
    Interaction = Interactionscroll;  // errors do not wait for an answer
    History = Historyspotless;
    Openlog();                        // the help lines go to the log
  }

  // Feed text, run the scan, and collect what happened.
  Outcome Run(const std::string& text, const std::function<void()>& scan) {
    Errorcount = 0;
    Clearterminal();
    Alignstate = 1000000;
    Pushline(text);
    scan();
    Outcome o{Curval, Errorcount, Rest(), Terminaltext()};
    while (Curinput.State == Statetokenlist) Endtokenlist();
    Endfilereadi();
    EXPECT_EQ(Inputptr, 0) << text;
    return o;
  }

  // A font whose quad and x-height are given; returns its number. It is
  // reachable as the one-character name \F.
  int32_t Makefont(int32_t quad, int32_t xheight) {
    const int32_t f = vokharness::Makefont('F');
    Quad(f) = quad;
    Xheight(f) = xheight;
    return f;
  }

};

bool Reported(const Outcome& o, int32_t message) {
  return o.terminal.find(Pooltext(262) + Pooltext(message)) != std::string::npos;
}

// ---------------------------------------------------------------------------
// Integers.

struct Intcase {
  const char* text;
  int32_t value;
  int32_t radix;
  int32_t message;   // 0: no error expected
  const char* rest;
};

TEST_F(Scanningtest, IntegersInEveryRadixWithTheirLimits) {
  Equiv(Catcodebase + 'B') = Catother;  // an other-character hexadecimal digit
  const std::vector<Intcase> cases = {
      {"5", 5, 10, 0, ""},
      {"007", 7, 10, 0, ""},
      {"12 x", 12, 10, 0, "x "},       // one blank after the number is absorbed
      {"12x", 12, 10, 0, "x "},
      // Signs: blanks between them, '+' neutral, each '-' flips.
      {"--5", 5, 10, 0, ""},
      {"- -+5", 5, 10, 0, ""},
      {"--+-5", -5, 10, 0, ""},
      {" + - + 12", -12, 10, 0, ""},
      // The decimal limit is 2^31 - 1 exactly; later digits are read silently.
      {"2147483647", 2147483647, 10, 0, ""},
      {"-2147483647", -2147483647, 10, 0, ""},
      {"2147483648", 2147483647, 10, 699, ""},
      {"214748364799 x", 2147483647, 10, 699, "x "},
      {"-2147483648", -2147483647, 10, 699, ""},
      // Octal: 8 and 9 end the constant; it must stay below 2^31.
      {"'777", 511, 8, 0, ""},
      {"'78", 7, 8, 0, "8 "},
      {"'17777777777", 2147483647, 8, 0, ""},
      {"'20000000000", 2147483647, 8, 699, ""},
      // Hexadecimal: upper-case letters of category letter or other.
      {"\"FF", 255, 16, 0, ""},
      {"\"1B", 27, 16, 0, ""},
      {"\"7FFFFFFF", 2147483647, 16, 0, ""},
      {"\"80000000", 2147483647, 16, 699, ""},
      {"\"Af", 10, 16, 0, "f "},       // lower case is no digit
      {"\"1G", 1, 16, 0, "G "},
      {"-\"10", -16, 16, 0, ""},
      // Nothing numeric: 0, the token is read again.
      {"x", 0, 10, 662, "x "},
      {"'x", 0, 8, 662, "x "},
      {"-", 0, 10, 662, ""},
  };
  for (const Intcase& c : cases) {
    const Outcome o = Run(c.text, [] { Scanint(); });
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(Radix, c.radix) << c.text;
    EXPECT_EQ(o.errors, c.message == 0 ? 0 : 1) << c.text;
    if (c.message != 0) {
      EXPECT_TRUE(Reported(o, c.message)) << c.text << "\n" << o.terminal;
    }
    EXPECT_EQ(o.rest, c.rest) << c.text;
  }
}

TEST_F(Scanningtest, CharacterConstants) {
  const std::vector<Intcase> cases = {
      {"`A", 65, 0, 0, ""},
      {"`A x", 65, 0, 0, "x "},       // one optional blank
      {"`Ax", 65, 0, 0, "x "},
      {"`\\A x", 65, 0, 0, "x "},     // a one-character name
      {"`\\%", 37, 0, 0, ""},
      {"`~", 126, 0, 0, ""},          // an active character
      {"` x", 32, 0, 0, "x "},
      {"-`a", -97, 0, 0, ""},
      {"`{", 123, 0, 0, ""},
      {"`}", 125, 0, 0, ""},
      // A multi-letter name gives the code of the character 0.
      {"`\\relax x", 48, 0, 696, "\\relax x "},
  };
  for (const Intcase& c : cases) {
    const Outcome o = Run(c.text, [] { Scanint(); });
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(Radix, 0) << c.text;
    EXPECT_EQ(o.errors, c.message == 0 ? 0 : 1) << c.text;
    if (c.message != 0) {
      EXPECT_TRUE(Reported(o, c.message)) << c.text;
    }
    EXPECT_EQ(o.rest, c.rest) << c.text;
    // A brace read as a constant leaves the alignment balance as it was.
    EXPECT_EQ(Alignstate, 1000000) << c.text;
  }
}

TEST_F(Scanningtest, TheErrorsCarryTheirHelp) {
  Run("2147483648", [] { Scanint(); });
  Run("x", [] { Scanint(); });
  const std::string log = Logtext();
  for (int32_t s : {700, 701, 663, 664, 665}) {
    EXPECT_NE(log.find(Pooltext(s)), std::string::npos) << s << "\n" << log;
  }
}

struct Rangecase {
  void (*scan)();
  const char* text;
  int32_t value;
  int32_t message;
};

TEST_F(Scanningtest, RangeScannersRepairToZero) {
  const std::vector<Rangecase> cases = {
      {Scaneightbit, "0", 0, 0},
      {Scaneightbit, "255", 255, 0},
      {Scaneightbit, "256", 0, 685},
      {Scaneightbit, "-1", 0, 685},
      {Scancharnum, "255", 255, 0},
      {Scancharnum, "256", 0, 688},
      {Scanfourbiti, "15", 15, 0},
      {Scanfourbiti, "16", 0, 690},
      {Scanfourbiti, "-3", 0, 690},
      {Scanfifteenb, "32767", 32767, 0},
      {Scanfifteenb, "32768", 0, 692},
      {Scantwentyse, "134217727", 134217727, 0},
      {Scantwentyse, "134217728", 0, 694},
  };
  for (const Rangecase& c : cases) {
    const Outcome o = Run(c.text, [&] { c.scan(); });
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.message == 0 ? 0 : 1) << c.text;
    if (c.message != 0) {
      EXPECT_TRUE(Reported(o, c.message)) << c.text << "\n" << o.terminal;
      // The offending value is shown in parentheses.
      EXPECT_NE(o.terminal.find(Pooltext(284) + std::string(c.text) + ")"), std::string::npos)
          << o.terminal;
    }
  }
}

// ---------------------------------------------------------------------------
// Dimensions.

struct Dimencase {
  const char* text;
  int32_t value;
  int32_t errors;
  const char* rest;
};

void Normaldimen() { Scandimen(false, false, false); }

TEST_F(Scanningtest, DimensionsInEveryUnit) {
  // Scaled points per unit: 65536 * num / denom, the integer part and the
  // fraction converted apart (see the unit table of the scanner).
  const std::vector<Dimencase> cases = {
      {"1pt", 65536, 0, ""},
      {"1PT", 65536, 0, ""},
      {"1 pt", 65536, 0, ""},
      {"1pt x", 65536, 0, "x "},      // one blank after the unit is absorbed
      {"1ptx", 65536, 0, "x "},
      {"1.5pt", 98304, 0, ""},
      {"1,5pt", 98304, 0, ""},        // a comma is a decimal point
      {"-.5pt", -32768, 0, ""},
      {"- ,25pt", -16384, 0, ""},
      {"--1.5pt", 98304, 0, ""},
      {"0.00002pt", 1, 0, ""},        // 0.00002 * 65536 = 1.31, rounded
      {"0.00001pt", 1, 0, ""},        // 0.655 rounds up
      {"0.000007pt", 0, 0, ""},       // 0.459 rounds down
      // 72 + 27/100: 72pt and 65536 * 27 / 100 = 17694 scaled points.
      {"1in", 4736286, 0, ""},
      {"1pc", 786432, 0, ""},
      // 28 + 115/254: 65536 * 115 / 254 = 29671.
      {"1cm", 1864679, 0, ""},
      // 2 + 2147/2540: 55395.
      {"1mm", 186467, 0, ""},
      // 1 + 27/7200: 245.
      {"1bp", 65781, 0, ""},
      // 1 + 81/1157: 4588.
      {"1dd", 70124, 0, ""},
      // 12 + 972/1157: 55057.
      {"1cc", 841489, 0, ""},
      // 2.5cm: 2 * 7227 / 254 = 56 rem 230; (7227 * 32768 + 65536 * 230) / 254
      // = 991683 = 15 * 65536 + 8643, so 71pt + 8643sp.
      {"2.5cm", 4661699, 0, ""},
      {"-1in", -4736286, 0, ""},
      // Scaled points take the integer only.
      {"3sp", 3, 0, ""},
      {"1.5sp", 1, 0, ""},
      {"1073741823sp", 1073741823, 0, ""},
      // A missing unit: points, after an error; the token is read again.
      {"3 x", 196608, 1, "x "},
      {"3", 196608, 1, ""},   // the unit scan meets the end of the line
  };
  for (const Dimencase& c : cases) {
    const Outcome o = Run(c.text, Normaldimen);
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    EXPECT_EQ(o.rest, c.rest) << c.text;
  }
  const Outcome o = Run("3 x", Normaldimen);
  EXPECT_TRUE(Reported(o, 703)) << o.terminal;
  EXPECT_NE(o.terminal.find(Pooltext(703) + Pooltext(721)), std::string::npos) << o.terminal;
}

TEST_F(Scanningtest, FractionDigitsRoundToTheNearestScaledPoint) {
  // 16383.99999pt: the five nines give 65535 (0.99999 * 65536 = 65535.3), so
  // the largest dimension is reached exactly and accepted.
  EXPECT_EQ(Run("16383.99999pt", Normaldimen).value, 1073741823);
  EXPECT_EQ(Run("16383.99999pt", Normaldimen).errors, 0);
  // 1/131072 has exactly 17 decimals and lies half way: it rounds up to 1sp.
  EXPECT_EQ(Run("0.00000762939453125pt", Normaldimen).value, 1);
  // Just below half way (within 17 digits) it rounds down.
  EXPECT_EQ(Run("0.00000762939453124pt", Normaldimen).value, 0);
  // Digits beyond the seventeenth are read and dropped.
  const Outcome many = Run("0.5000000000000000000000000000009pt x", Normaldimen);
  EXPECT_EQ(many.value, 32768);
  EXPECT_EQ(many.errors, 0);
  EXPECT_EQ(many.rest, "x ");
  const Outcome nines = Run("0.99999999999999999999999999pt", Normaldimen);
  EXPECT_EQ(nines.value, 65536);
  // After an octal or hexadecimal integer no fraction is read: the point
  // is no unit, so points are assumed and the point stays in the input.
  const Outcome octal = Run("'7.5pt", Normaldimen);
  EXPECT_EQ(octal.value, 7 * 65536);
  EXPECT_EQ(octal.errors, 1);
  EXPECT_EQ(octal.rest, ".5pt ");
  const Outcome hex = Run("\"A.5pt", Normaldimen);
  EXPECT_EQ(hex.value, 10 * 65536);
  EXPECT_EQ(hex.rest, ".5pt ");
}

TEST_F(Scanningtest, TooLargeDimensionsBecomeTheLargest) {
  const std::vector<Dimencase> cases = {
      {"16384pt", 1073741823, 1, ""},
      {"-16384pt", -1073741823, 1, ""},
      {"16383.999999999pt", 1073741823, 1, ""},   // the fraction rounds to 65536
      {"1073741824sp", 1073741823, 1, ""},
      {"20000in", 1073741823, 1, ""},
      {"228in", 1073741823, 1, ""},   // 228 * 72.27 = 16477.56pt
      {"226in", 1070400798, 0, ""},  // 16333pt + 65536 * 2 / 100 sp
      // An overlarge integer part: two errors, the integer's and the dimension's.
      {"99999999999pt", 1073741823, 2, ""},
  };
  for (const Dimencase& c : cases) {
    const Outcome o = Run(c.text, Normaldimen);
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    if (c.errors > 0) {
      EXPECT_TRUE(Reported(o, 725)) << c.text;
    }
    EXPECT_FALSE(Aritherror) << c.text;
  }
}

TEST_F(Scanningtest, TrueUnitsAreDividedByTheMagnification) {
  Parmagnification() = 2000;
  const std::vector<Dimencase> cases = {
      // 3pt / 2: Xnoverd(3, 1000, 2000) = 1 rem 1000, fraction 32768.
      {"3truept", 98304, 0, ""},
      {"3 TRUE pt", 98304, 0, ""},
      // Half of 1in: 0 rem 1000 gives the fraction 32768, which the inch
      // turns into 7227 * 32768 / 100 = 2368143 = 36pt + 8847sp.
      {"1truein", 2368143, 0, ""},
      {"2truecm", 1864679, 0, ""},
      {"3truesp", 1, 0, ""},          // 3 / 2: scaled points take the integer part only
      {"1pt", 65536, 0, ""},          // without true the magnification plays no part
      {"-1.5truept", -49152, 0, ""},
  };
  for (const Dimencase& c : cases) {
    const Outcome o = Run(c.text, Normaldimen);
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
  }
  // The first true unit fixed the magnification: a changed value is an
  // error, and the fixed one is used again.
  EXPECT_EQ(Magset, 2000);
  Parmagnification() = 1000;
  const Outcome o = Run("4truept", Normaldimen);
  EXPECT_EQ(o.value, 131072);
  EXPECT_EQ(o.errors, 1);
  EXPECT_EQ(Parmagnification(), 2000);
}

TEST_F(Scanningtest, FontUnitsComeFromTheCurrentFont) {
  // Without a font loaded the null font's parameters are 0.
  EXPECT_EQ(Run("2em", Normaldimen).value, 0);
  const int32_t f = Makefont(655360, 281805);  // 10pt quad, 4.3pt x-height
  Equiv(Curfontloc) = static_cast<Halfword>(f);
  const std::vector<Dimencase> cases = {
      {"2em", 1310720, 0, ""},
      {"2 EM x", 1310720, 0, "x "},
      {"1ex", 281805, 0, ""},
      // 1.5ex: 281805 + 281805 * 32768 / 65536 (140902.5, truncated).
      {"1.5ex", 422707, 0, ""},
      {"-.5em", -327680, 0, ""},
      // A partial match is given back whole before the next unit is tried.
      {"2ez", 131072, 1, "ez "},
      {"2pq", 131072, 1, "pq "},
      {"2tru x", 131072, 1, "tru x "},
  };
  for (const Dimencase& c : cases) {
    const Outcome o = Run(c.text, Normaldimen);
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    EXPECT_EQ(o.rest, c.rest) << c.text;
  }
}

TEST_F(Scanningtest, InternalQuantitiesAsDimensionsAndUnits) {
  Intval(Eqtb[Countregbase + 5]) = 3;
  Intval(Eqtb[Dimenregbase + 2]) = 98304;  // 1.5pt
  const int32_t g = Makespec(131072, 65536, 1, 0, 0);
  Equiv(Skipregbase + 3) = static_cast<Halfword>(g);
  const std::vector<Dimencase> cases = {
      {"\\count5 pt", 196608, 0, ""},      // an integer register takes a unit
      {"\\count5 in", 3 * 4736286 + 2, 0, ""},
      {"\\dimen2", 98304, 0, ""},          // a dimension is complete
      {"\\dimen2 pt", 98304, 0, "pt "},
      {"-\\dimen2", -98304, 0, ""},
      {"\\skip3", 131072, 0, ""},          // glue gives its width
      {"2\\dimen2", 196608, 0, ""},        // a unit given by a quantity
      {"-.5\\dimen2", -49152, 0, ""},
      {"0.5\\skip3 x", 65536, 0, "x "},
      {"3\\count5", 9, 0, ""},             // an integer as unit: scaled points
  };
  for (const Dimencase& c : cases) {
    const Outcome o = Run(c.text, Normaldimen);
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    EXPECT_EQ(o.rest, c.rest) << c.text;
  }
  // Reading the glue as a dimension took no reference.
  EXPECT_EQ(Specrefcount(g), 0);
  // An integer scan of a dimension or glue gives its scaled points.
  EXPECT_EQ(Run("\\dimen2", [] { Scanint(); }).value, 98304);
  EXPECT_EQ(Run("-\\skip3", [] { Scanint(); }).value, -131072);
  EXPECT_EQ(Specrefcount(g), 0);
}

TEST_F(Scanningtest, MathUnits) {
  auto mudimen = [] { Scandimen(true, false, false); };
  const int32_t g = Makespec(5 * 65536, 0, 0, 0, 0);
  Equiv(Muskipregbase + 1) = static_cast<Halfword>(g);
  Intval(Eqtb[Dimenregbase + 2]) = 98304;
  EXPECT_EQ(Run("3mu", mudimen).value, 196608);
  EXPECT_EQ(Run("3MU", mudimen).errors, 0);
  EXPECT_EQ(Run("1.5mu", mudimen).value, 98304);
  // Another unit: mu assumed, the unit left in the input.
  const Outcome pt = Run("3pt", mudimen);
  EXPECT_EQ(pt.value, 196608);
  EXPECT_EQ(pt.errors, 1);
  EXPECT_NE(pt.terminal.find(Pooltext(703) + Pooltext(708)), std::string::npos) << pt.terminal;
  EXPECT_EQ(pt.rest, "pt ");
  // Font units do not exist in math units.
  EXPECT_EQ(Run("3em", mudimen).errors, 1);
  // Math glue gives its width and is complete; its reference is returned.
  const Outcome mg = Run("\\muskip1", mudimen);
  EXPECT_EQ(mg.value, 5 * 65536);
  EXPECT_EQ(mg.errors, 0);
  EXPECT_EQ(Specrefcount(g), 0);
  // Math glue as a unit.
  EXPECT_EQ(Run("2\\muskip1", mudimen).value, 10 * 65536);
  // A dimension as a unit of math units is mixing: reported, then used.
  const Outcome mix = Run("2\\dimen2", mudimen);
  EXPECT_EQ(mix.value, 196608);
  EXPECT_EQ(mix.errors, 1);
  EXPECT_TRUE(Reported(mix, 660)) << mix.terminal;
}

TEST_F(Scanningtest, InfiniteOrders) {
  struct Infcase {
    const char* text;
    int32_t value;
    int32_t order;
    int32_t errors;
    const char* rest;
  };
  const std::vector<Infcase> cases = {
      {"2fil", 131072, 1, 0, ""},
      {"1fill", 65536, 2, 0, ""},
      {"1filll", 65536, 3, 0, ""},
      {"1 FiLl", 65536, 2, 0, ""},
      {"1fil l", 65536, 2, 0, ""},     // blanks before each keyword are skipped
      {"1f il", 65536, 0, 1, "f il "},  // but not inside one
      {"-1.5fil", -98304, 1, 0, ""},
      {"1fil x", 65536, 1, 0, "x "},
      // A fourth l is read, reported and ignored.
      {"1fillll", 65536, 3, 1, ""},
      {"1filllll", 65536, 3, 2, ""},
      // Finite units still work; a partial "fi" is given back.
      {"3pt", 196608, 0, 0, ""},
      {"1fi x", 65536, 0, 1, "fi x "},
  };
  for (const Infcase& c : cases) {
    const Outcome o = Run(c.text, [] { Scandimen(false, true, false); });
    EXPECT_EQ(o.value, c.value) << c.text;
    EXPECT_EQ(Curorder, c.order) << c.text;
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    EXPECT_EQ(o.rest, c.rest) << c.text;
  }
  const Outcome o = Run("1fillll", [] { Scandimen(false, true, false); });
  EXPECT_NE(o.terminal.find(Pooltext(703) + Pooltext(704)), std::string::npos) << o.terminal;
  // Without infinity allowed, fil is no unit.
  const Outcome finite = Run("1fil", Normaldimen);
  EXPECT_EQ(finite.errors, 1);
  EXPECT_EQ(finite.rest, "fil ");
}

// ---------------------------------------------------------------------------
// Keywords.

TEST_F(Scanningtest, KeywordsMatchOrGiveBackWhatTheyRead) {
  struct Kwcase {
    const char* text;
    int32_t keyword;
    bool match;
    const char* rest;
  };
  const std::vector<Kwcase> cases = {
      {"plus x", 728, true, " x "},
      {"PlUs", 728, true, " "},
      {"   plus", 728, true, " "},       // blanks before the first letter are skipped
      {"plusx", 728, true, "x "},
      {"plu x", 728, false, "plu x "},  // the matched part comes back in order
      {"  plx", 728, false, "plx "},    // the blanks before it do not
      {"p lus", 728, false, "p lus "},  // no blank inside a keyword
      {"minus", 728, false, "minus "},
      {"\\relax plus", 728, false, "\\relax plus "},
      {"x", 108, false, "x "},
      {"L", 108, true, " "},
  };
  for (const Kwcase& c : cases) {
    bool got = false;
    const int32_t used = Dynused;
    const Outcome o = Run(c.text, [&] { got = Scankeyword(c.keyword); });
    EXPECT_EQ(got, c.match) << c.text;
    EXPECT_EQ(o.rest, c.rest) << c.text;
    EXPECT_EQ(o.errors, 0) << c.text;
    // The backup list is released whether the keyword matched or not.
    EXPECT_EQ(Dynused, used) << c.text;
  }
  // Any category counts.
  Equiv(Catcodebase + 'l') = Catother;
  bool fil = false;
  EXPECT_EQ(Run("fil x", [&] { fil = Scankeyword(309); }).rest, " x ");
  EXPECT_TRUE(fil);
  // A name is no character even when its name is the letter.
  Eqtype(Singlebase + 'p') = Cmdrelax;
  bool got = true;
  const Outcome o = Run("\\p", [&] { got = Scankeyword(728); });
  EXPECT_FALSE(got);
  EXPECT_EQ(o.rest, "\\p ");
}

// ---------------------------------------------------------------------------
// Glue.

struct Gluevalue {
  int32_t width, stretch, stretchorder, shrink, shrinkorder;
  bool operator==(const Gluevalue&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Gluevalue& g) {
  return o << "(" << g.width << " plus " << g.stretch << "/" << g.stretchorder << " minus " << g.shrink << "/"
           << g.shrinkorder << ")";
}

Gluevalue Glueof(int32_t p) { return {Width(p), Stretch(p), Stretchorder(p), Shrink(p), Shrinkorder(p)}; }

TEST_F(Scanningtest, GlueWithStretchAndShrink) {
  Intval(Eqtb[Countregbase + 5]) = 3;
  Intval(Eqtb[Dimenregbase + 2]) = 98304;
  struct Gluecase {
    const char* text;
    Gluevalue glue;
    int32_t errors;
    const char* rest;
  };
  const std::vector<Gluecase> cases = {
      {"1pt", {65536, 0, 0, 0, 0}, 0, ""},
      {"1pt plus 2fil minus 3fill", {65536, 131072, 1, 196608, 2}, 0, ""},
      {"1pt minus 2pt", {65536, 0, 0, 131072, 0}, 0, ""},
      {"1pt minus 2pt plus 1pt", {65536, 0, 0, 131072, 0}, 0, "plus 1pt "},
      {"-1pt plus-1filll", {-65536, -65536, 3, 0, 0}, 0, ""},
      {"1pt plus 1fillll", {65536, 65536, 3, 0, 0}, 1, ""},
      {"\\count5 pt plus 1pt", {196608, 65536, 0, 0, 0}, 0, ""},
      {"-\\count5 pt", {-196608, 0, 0, 0, 0}, 0, ""},
      {"\\dimen2 plus 1fil", {98304, 65536, 1, 0, 0}, 0, ""},
      {"-\\dimen2", {-98304, 0, 0, 0, 0}, 0, ""},
      {"1pt plu x", {65536, 0, 0, 0, 0}, 0, "plu x "},
  };
  for (const Gluecase& c : cases) {
    const Outcome o = Run(c.text, [] { Scanglue(Vallevelglue); });
    EXPECT_EQ(Glueof(o.value), c.glue) << c.text;
    EXPECT_EQ(Specrefcount(o.value), 0) << c.text;   // a fresh specification, one owner
    EXPECT_EQ(o.errors, c.errors) << c.text << "\n" << o.terminal;
    EXPECT_EQ(o.rest, c.rest) << c.text;
    Deletegluere(o.value);
  }
}

TEST_F(Scanningtest, GlueRegistersAreSharedOrNegatedCopies) {
  const int32_t g = Makespec(131072, 65536, 1, 32768, 0);
  Equiv(Skipregbase + 3) = static_cast<Halfword>(g);
  // The register's own specification, with one more reference.
  Outcome o = Run("\\skip3", [] { Scanglue(Vallevelglue); });
  EXPECT_EQ(o.value, g);
  EXPECT_EQ(Specrefcount(g), 1);
  Deletegluere(g);
  // Negated: a fresh specification; the register's stays as it was.
  o = Run("-\\skip3", [] { Scanglue(Vallevelglue); });
  EXPECT_NE(o.value, g);
  EXPECT_EQ(Glueof(o.value), (Gluevalue{-131072, -65536, 1, -32768, 0}));
  EXPECT_EQ(Specrefcount(o.value), 0);
  EXPECT_EQ(Glueof(g), (Gluevalue{131072, 65536, 1, 32768, 0}));
  EXPECT_EQ(Specrefcount(g), 0);
  Deletegluere(o.value);
  // No keywords are read after a glue quantity.
  o = Run("\\skip3 plus 1pt", [] { Scanglue(Vallevelglue); });
  EXPECT_EQ(o.value, g);
  EXPECT_EQ(o.rest, "plus 1pt ");
  Deletegluere(g);
  // Math glue where glue is wanted: reported and used.
  const int32_t mg = Makespec(65536, 0, 0, 0, 0);
  Equiv(Muskipregbase + 1) = static_cast<Halfword>(mg);
  o = Run("\\muskip1", [] { Scanglue(Vallevelglue); });
  EXPECT_EQ(o.value, mg);
  EXPECT_EQ(o.errors, 1);
  EXPECT_TRUE(Reported(o, 660));
  Deletegluere(mg);
  o = Run("\\skip3", [] { Scanglue(Vallevelmuglue); });
  EXPECT_EQ(o.value, g);
  EXPECT_EQ(o.errors, 1);
  Deletegluere(g);
}

TEST_F(Scanningtest, MathGlue) {
  const Outcome o = Run("1mu plus 2fill minus 1.5mu", [] { Scanglue(Vallevelmuglue); });
  EXPECT_EQ(Glueof(o.value), (Gluevalue{65536, 131072, 2, 98304, 0}));
  EXPECT_EQ(o.errors, 0);
  Intval(Eqtb[Dimenregbase + 2]) = 98304;
  // A dimension quantity in math glue: mixing, reported and used.
  const Outcome mix = Run("\\dimen2", [] { Scanglue(Vallevelmuglue); });
  EXPECT_EQ(Width(mix.value), 98304);
  EXPECT_EQ(mix.errors, 1);
}

// ---------------------------------------------------------------------------
// Rules, braces and the equals sign.

TEST_F(Scanningtest, RuleSpecifications) {
  Outcome o = Run("height 2pt depth 1pt x", [] { Curcmd = Cmdhlistrule; Curval = Scanrulespec(); });
  EXPECT_EQ(Nodetype(o.value), Rulenode);
  EXPECT_EQ(Width(o.value), 26214);
  EXPECT_EQ(Height(o.value), 131072);
  EXPECT_EQ(Depth(o.value), 65536);
  EXPECT_EQ(o.rest, "x ");
  o = Run("x", [] { Curcmd = Cmdvlistrule; Curval = Scanrulespec(); });
  EXPECT_EQ(Width(o.value), Runningdim);
  EXPECT_EQ(Height(o.value), 26214);
  EXPECT_EQ(Depth(o.value), 0);
  EXPECT_EQ(o.rest, "x ");
  // Any order, repetitions allowed, the last value wins.
  o = Run("depth 1pt width 3pt depth 2pt WIDTH 4pt", [] { Curcmd = Cmdvlistrule; Curval = Scanrulespec(); });
  EXPECT_EQ(Width(o.value), 262144);
  EXPECT_EQ(Height(o.value), 26214);
  EXPECT_EQ(Depth(o.value), 131072);
  EXPECT_EQ(o.rest, "");
}

TEST_F(Scanningtest, LeftBraceIsRequired) {
  Outcome o = Run("  \\relax {x", [] { Scanleftbrac(); EXPECT_EQ(Curcmd, Cmdleftbrace); });
  EXPECT_EQ(o.errors, 0);
  EXPECT_EQ(o.rest, "x ");
  EXPECT_EQ(Alignstate, 1000001);   // the brace the scanner read
  o = Run("x}", [] {
    Scanleftbrac();
    EXPECT_EQ(Curcmd, Cmdleftbrace);
    EXPECT_EQ(Curtok, Leftbracetoken);
    EXPECT_EQ(Curchr, '{');
  });
  EXPECT_EQ(o.errors, 1);
  EXPECT_TRUE(Reported(o, 655));
  EXPECT_EQ(o.rest, "x} ");
  // The assumed brace counts like a read one: the } closes it.
  EXPECT_EQ(Alignstate, 1000000);
  const std::string log = Logtext();
  for (int32_t s : {656, 657, 658, 659}) EXPECT_NE(log.find(Pooltext(s)), std::string::npos) << s;
}

TEST_F(Scanningtest, OptionalEqualsSign) {
  EXPECT_EQ(Run(" = 5", [] { Scanoptional(); }).rest, " 5 ");
  EXPECT_EQ(Run("=5", [] { Scanoptional(); }).rest, "5 ");
  EXPECT_EQ(Run("  5", [] { Scanoptional(); }).rest, "5 ");
  EXPECT_EQ(Run("==", [] { Scanoptional(); }).rest, "= ");
}

}  // namespace

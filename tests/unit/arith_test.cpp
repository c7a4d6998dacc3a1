// Scaled arithmetic: halving, decimal rounding and printing, multiply-and-add,
// the two divisions and badness, against values worked out from the rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arith.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "harness.h"

namespace {

using namespace vok;

// The arithmetic routines report through globals: Aritherror for failure and Remainder for what a
// division leaves over. The fixture gives each test a cleared error flag and wraps printing and
// digit input so that tests can work with strings.
class Arithtest : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    Enginetest::SetUp();
    // The routines set this flag but leave it set on later successes, so without the reset a
    // failure provoked by one test would show up in the next test's EXPECT_FALSE.
    Aritherror = false;
  }
  // What Printscaled(s) prints, captured in the string pool (no line breaks).
  static std::string Scaledtext(int32_t s) {
    return vokharness::Capture([s] { Printscaled(s); });
  }
  static int32_t Rounddigits(const std::string& digits) {
    // Dig takes digit values 0 to 9, not characters, with the digit after the decimal point first.
    // The string must hold decimal digits only.
    for (size_t j = 0; j < digits.size(); ++j) Dig[j] = digits[j] - '0';
    return Rounddecimal(static_cast<int32_t>(digits.size()));
  }
};

TEST_F(Arithtest, HalfRoundsOddValuesUpBeforeTruncatingTowardZero) {
  // An odd x gets 1 added before the division: 3 gives 4 / 2 = 2, while -3 gives -2 / 2 = -1. For
  // 2147483647 a plain x + 1 would overflow 32 bits, yet 2^30 is expected.
  struct { int32_t x, half; } cases[] = {
      {0, 0}, {1, 1}, {-1, 0}, {2, 1}, {-2, -1}, {3, 2}, {-3, -1}, {-5, -2},
      {2147483647, 1073741824}, {-2147483647, -1073741823}, {-2147483647 - 1, -1073741824},
  };
  for (auto c : cases) EXPECT_EQ(Half(c.x), c.half) << c.x;
}

TEST_F(Arithtest, RounddecimalRoundsToNearestUnit) {
  EXPECT_EQ(Rounddigits(""), 0);
  EXPECT_EQ(Rounddigits("5"), 32768);
  EXPECT_EQ(Rounddigits("25"), 16384);
  EXPECT_EQ(Rounddigits("33333"), 21845);   // 0.33333 * 65536 = 21845.11
  // 0.999999 * 65536 = 65535.93, so the result can be 65536 itself and is not confined to the
  // fraction part.
  EXPECT_EQ(Rounddigits("999999"), 65536);  // rounds up to a whole unit
  EXPECT_EQ(Rounddigits("00001"), 1);       // 0.65536 rounds to 1
  EXPECT_EQ(Rounddigits("000007"), 0);      // 0.0459 rounds to 0
  EXPECT_EQ(Rounddigits("00000763"), 1);    // 0.50004 rounds up
  EXPECT_EQ(Rounddigits("0000076"), 0);     // 0.49807 rounds down
}

TEST_F(Arithtest, PrintscaledUsesFewestDigitsThatReadBack) {
  // 6553 and 6554 show the rule: 0.1 * 65536 = 6553.6 rounds to 6554, so "0.1" belongs to 6554 and
  // 6553 needs the longer 0.09999.
  struct { int32_t s; const char* text; } cases[] = {
      {0, "0.0"},          {1, "0.00002"},      {65535, "0.99998"},
      {65536, "1.0"},      {98304, "1.5"},      {-32768, "-0.5"},
      {6553, "0.09999"},   {6554, "0.1"},       {0x3fffffff, "16383.99998"},
      {-3 * 65536, "-3.0"}, {-1, "-0.00002"},   {655360 + 16384, "10.25"},
  };
  for (auto c : cases) EXPECT_EQ(Scaledtext(c.s), c.text) << c.s;
}

TEST_F(Arithtest, PrintedFractionsReadBackThroughRounddecimal) {
  for (int32_t f = 0; f < 65536; ++f) {
    for (int32_t whole : {0, 7}) {
      int32_t s = whole * 65536 + f;
      std::string t = Scaledtext(s);
      size_t dot = t.find('.');
      ASSERT_NE(dot, std::string::npos);
      ASSERT_EQ(std::stoi(t.substr(0, dot)), whole) << t;
      std::string digits = t.substr(dot + 1);
      ASSERT_GE(digits.size(), 1u);
      // Five digits suffice because steps of 0.00001 are finer than 1/65536, about 0.000015.
      ASSERT_LE(digits.size(), 5u);
      ASSERT_EQ(Rounddigits(digits), f) << t;
    }
  }
}

TEST_F(Arithtest, MultandaddStaysWithinItsBound) {
  // The bound applies to the final sum, not the product: 65536 * 16384 = 2^30 exceeds 0x3fffffff,
  // but adding -1 brings it back in range. A sum out of range gives 0 and sets Aritherror.
  struct { int32_t n, x, y, max, result; bool error; } cases[] = {
      {3, 100, 7, 0x3fffffff, 307, false},
      {-3, 100, 7, 0x3fffffff, -293, false},
      {-3, -100, 7, 0x3fffffff, 307, false},
      {0, 12345, 0x7fffffff, 0x3fffffff, 0x7fffffff, false},  // n = 0 gives y unchecked
      {2, 0x20000000, 0, 0x3fffffff, 0, true},
      {2, 0x20000000, 0, 0x7fffffff, 0x40000000, false},
      {1, 0x3fffffff, 0, 0x3fffffff, 0x3fffffff, false},
      {1, 0x3fffffff, 1, 0x3fffffff, 0, true},
      {1, -0x3fffffff, 0, 0x3fffffff, -0x3fffffff, false},
      {1, -0x3fffffff, -1, 0x3fffffff, 0, true},
      {65536, 16384, -1, 0x3fffffff, 0x3fffffff, false},
      {-1, -2147483647 - 1, 0, 0x7fffffff, 0, true},
  };
  for (auto c : cases) {
    // An error row leaves the flag set, which would fail the next row that expects false.
    Aritherror = false;
    EXPECT_EQ(Multandadd(c.n, c.x, c.y, c.max), c.result) << c.n << " " << c.x << " " << c.y;
    EXPECT_EQ(Aritherror, c.error) << c.n << " " << c.x << " " << c.y;
  }
}

TEST_F(Arithtest, AritherrorIsNeverClearedByTheRoutines) {
  Aritherror = true;
  EXPECT_EQ(Multandadd(2, 3, 4, 0x3fffffff), 10);
  EXPECT_EQ(Xovern(9, 2), 4);
  EXPECT_EQ(Xnoverd(9, 2, 3), 6);
  EXPECT_TRUE(Aritherror);
}

TEST_F(Arithtest, XovernTruncatesTowardZeroWithRemainderOfTheSignOfX) {
  struct { int32_t x, n, q, r; } cases[] = {
      {7, 2, 3, 1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {-7, 2, -3, -1},
      {6, 3, 2, 0}, {-6, 3, -2, 0}, {0, -5, 0, 0}, {1, 65536, 0, 1},
      {-65536 * 5 - 3, 65536, -5, -3},
  };
  for (auto c : cases) {
    EXPECT_EQ(Xovern(c.x, c.n), c.q) << c.x << "/" << c.n;
    // Each division overwrites Remainder, so it has to be read before the next call.
    EXPECT_EQ(Remainder, c.r) << c.x << "/" << c.n;
  }
  EXPECT_FALSE(Aritherror);
}

TEST_F(Arithtest, XovernByZeroSetsErrorAndKeepsX) {
  EXPECT_EQ(Xovern(12345, 0), 0);
  EXPECT_TRUE(Aritherror);
  // Keeping x preserves x = q * n + r even here: 0 * 0 + 12345.
  EXPECT_EQ(Remainder, 12345);
}

TEST_F(Arithtest, XnoverdIsExactAndTruncatesTowardZero) {
  struct { int32_t x, n, d, q, r; } cases[] = {
      {655360, 7, 3, 1529173, 1},            // 4587520 = 3 * 1529173 + 1
      {-655360, 7, 3, -1529173, -1},         // toward zero, not -1529174
      {0x3fffffff, 65535, 65536, 1073725439, 1},  // product beyond 2^46
      {-0x3fffffff, 65535, 65536, -1073725439, -1},
      {65536000, 1000, 1000, 65536000, 0},
      {12345678, 1, 65536, 188, 24910},
      {-1, 1, 2, 0, -1},
      {0, 500, 7, 0, 0},
  };
  for (auto c : cases) {
    EXPECT_EQ(Xnoverd(c.x, c.n, c.d), c.q) << c.x << "*" << c.n << "/" << c.d;
    EXPECT_EQ(Remainder, c.r) << c.x << "*" << c.n << "/" << c.d;
  }
  EXPECT_FALSE(Aritherror);
  // Sweep: the quotient and remainder always rebuild x * n exactly.
  for (int32_t x = -0x3fffffff; x < 0x3fffff00; x += 0x1234567) {
    for (int32_t n : {1, 3, 999, 65535}) {
      for (int32_t d : {1000, 65536, 7227}) {
        // Widening comes before the multiplication, since x * n can need about 46 bits.
        int64_t exact = static_cast<int64_t>(x) * n;
        // Quotients of 2^30 or more in size are skipped: they would set Aritherror and stop the
        // sweep at the assertion below.
        if (exact / d >= (int64_t(1) << 30) || exact / d <= -(int64_t(1) << 30)) continue;
        int32_t q = Xnoverd(x, n, d);
        ASSERT_FALSE(Aritherror);
        ASSERT_EQ(q, exact / d) << x << "*" << n << "/" << d;
        ASSERT_EQ(Remainder, exact % d) << x << "*" << n << "/" << d;
      }
    }
  }
}

TEST_F(Arithtest, XnoverdReportsAQuotientBeyondItsRange) {
  Xnoverd(0x3fffffff, 3, 1);
  EXPECT_TRUE(Aritherror);
  // Without this reset the second check would pass on the flag left by the first call.
  Aritherror = false;
  Xnoverd(-0x3fffffff, 2, 1);  // the quotient needs 31 bits
  EXPECT_TRUE(Aritherror);
}

TEST_F(Arithtest, BadnessAtItsBendsAndCap) {
  // Badness is about 100 * (t / s)^3, computed from r, roughly 297 * t / s, as r^3 / 2^18 rounded.
  // For t = 131072 and s = 65536, r = 594 and the result is 800. The cap of 10000 starts at r =
  // 1291, whose cube no longer fits in 31 bits. The first form multiplies t by 297, which fits up
  // to t = 7230584; beyond that, the second form divides t by s div 297.
  struct { int32_t t, s, b; } cases[] = {
      {0, 100, 0},   {0, 0, 0},       {0, -5, 0},       // nothing to stretch
      {1, 0, 10000}, {5, -1, 10000},                    // no stretchability
      {65536, 65536, 100}, {65536, 131072, 12}, {131072, 65536, 800},
      {10, 1, 10000},                                   // r = 2970
      {1290, 297, 8189},                                // r = 1290, the last finite value
      {1291, 297, 10000},                               // r = 1291
      {7230584, 7230584, 100},                          // largest t of the first form
      {7230585, 7230585, 100},                          // second form, r = 297
      {8000000, 2000000, 6396},                         // second form, r = 1188
      {7230585, 1663497, 8189},                         // second form at s div 297 = 5601
      {7230585, 1663496, 10000},                        // third form: r = t
      {8000000, 1000000, 10000},
      // An amount that wrapped round past 2^31 reads negative: far beyond any glue.
      {-1, 65536, 10000}, {-2146807696, 297, 10000}, {INT32_MIN, 1, 10000}, {-7, 1663497, 10000},
  };
  // The order of the checks matters: t = 0 gives 0 even when s is zero or negative, and a negative
  // t has to be caught before the formula, where t = -1 with s = 65536 would give r = 0 and
  // badness 0.
  for (auto c : cases) EXPECT_EQ(Badness(c.t, c.s), c.b) << c.t << " " << c.s;
}

}  // namespace

// Scaled arithmetic: every dimension is a signed 32-bit value with 16
// fraction bits, and every computation on them is done in integers with
// explicit rounding and overflow rules, so that all machines agree.
// Intermediate values are formed in 64 bits only where the 32-bit form
// would overflow; the results are those of the 32-bit rules.
#include "foundation/arith.h"

#include "foundation/print.h"

namespace vok {

bool Aritherror = false;
int32_t Remainder = 0;

// x / 2, rounding odd values up before truncating toward zero.
int32_t Half(int32_t x) {
  if (x & 1) return static_cast<int32_t>((static_cast<int64_t>(x) + 1) / 2);
  return x / 2;
}

// The fraction 0.Dig[0]Dig[1]...Dig[k-1] to the nearest multiple of 2^-16:
// the digits are accumulated from the last one with one extra bit, which
// the final halving rounds away.
int32_t Rounddecimal(int32_t k) {
  int32_t a = 0;
  while (k > 0) {
    --k;
    a = (a + Dig[k] * 131072) / 10;
  }
  return (a + 1) / 2;
}

// Prints s with the fewest fraction digits that read back to s: digits are
// produced while the error they leave (s) exceeds the precision still
// needed (delta); the last digit is rounded once delta passes one unit.
void Printscaled(int32_t s) {
  int64_t v = s;
  if (v < 0) {
    Printchar('-');
    v = -v;  // formed in 64 bits: the most negative value has no 32-bit negation
  }
  Printint(static_cast<int32_t>(v / 65536));
  Printchar('.');
  int32_t r = 10 * static_cast<int32_t>(v % 65536) + 5;
  int32_t delta = 10;
  do {
    if (delta > 65536) r = r + 32768 - 50000;  // round the last digit
    Printchar('0' + r / 65536);
    r = 10 * (r % 65536);
    delta *= 10;
  } while (r > delta);
}

// n * x + y, or 0 with Aritherror when the result leaves -maxanswer..maxanswer.
int32_t Multandadd(int32_t n, int32_t x, int32_t y, int32_t maxanswer) {
  int64_t nn = n, xx = x, yy = y, m = maxanswer;
  if (nn < 0) {
    xx = -xx;
    nn = -nn;
  }
  if (nn == 0) return y;
  if (xx <= (m - yy) / nn && -xx <= (m + yy) / nn) return static_cast<int32_t>(nn * xx + yy);
  Aritherror = true;
  return 0;
}

// x / n truncated toward zero; Remainder has the sign of x.
int32_t Xovern(int32_t x, int32_t n) {
  if (n == 0) {
    Aritherror = true;
    Remainder = x;
    return 0;
  }
  int64_t q = static_cast<int64_t>(x) / n;
  Remainder = static_cast<int32_t>(static_cast<int64_t>(x) - q * n);
  return static_cast<int32_t>(q);
}

// x * n / d truncated toward zero, exact for |x| < 2^30 and n < 2^16 without
// a product wider than 31 bits: |x| is split at 2^15 and the two partial
// products are divided in turn.
int32_t Xnoverd(int32_t x, int32_t n, int32_t d) {
  const bool positive = x >= 0;
  int64_t ax = positive ? static_cast<int64_t>(x) : -static_cast<int64_t>(x);
  int64_t t = (ax % 32768) * n;
  int64_t u = (ax / 32768) * n + (t / 32768);
  int64_t v = (u % d) * 32768 + (t % 32768);
  if (u / d >= 32768)
    Aritherror = true;  // u stays as it is: the result is only a marker
  else
    u = 32768 * (u / d) + (v / d);
  if (positive) {
    Remainder = static_cast<int32_t>(v % d);
    return static_cast<int32_t>(u);
  }
  Remainder = -static_cast<int32_t>(v % d);
  return static_cast<int32_t>(-u);  // negated before narrowing: the marker may be 2^31
}

// About 100 (t/s)^3, capped at 10000: r approximates 297 t / s (297^3 is
// close to 100 * 2^18), taking care that 297 t does not overflow. The
// amount t is never negative but may come from a sum that wrapped round
// past 2^31 and so reads negative: it is then far beyond any glue.
int32_t Badness(int32_t t, int32_t s) {
  if (t == 0) return 0;
  if (s <= 0 || t < 0) return Maxbadness;
  int32_t r;
  if (t <= 7230584)
    r = (t * 297) / s;
  else if (s > 1663496)
    r = t / (s / 297);
  else
    r = t;
  if (r > 1290) return Maxbadness;  // 1290^3 < 2^31 < 1291^3
  return (r * r * r + 0x20000) / 0x40000;
}

}  // namespace vok

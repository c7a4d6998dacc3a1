// Scaled arithmetic: halving, decimal conversion in both directions, the
// multiply-and-add and the divisions with overflow detection, and badness.
// Integers only, so that every machine computes the same dimensions.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Maxdimen = 1073741823;    // largest dimension (0x3fffffff)
constexpr int32_t Maxbadness = 10000;       // badness of an infinitely bad setting

extern bool Aritherror;     // set on overflow or division by 0; never cleared here
extern int32_t Remainder;   // remainder of the last Xovern or Xnoverd

int32_t Half(int32_t x);
int32_t Rounddecimal(int32_t k);   // from Dig[0..k-1] (owned by the printer)
void Printscaled(int32_t s);
int32_t Multandadd(int32_t n, int32_t x, int32_t y, int32_t maxanswer);
int32_t Xovern(int32_t x, int32_t n);
int32_t Xnoverd(int32_t x, int32_t n, int32_t d);
int32_t Badness(int32_t t, int32_t s);

// -x in 32-bit two's complement. Sums of registers wrap round, so a value
// may be -2^31, whose negation wraps to itself.
inline int32_t Wrappingneg(int32_t x) { return static_cast<int32_t>(0u - static_cast<uint32_t>(x)); }
// x + y and x - y in 32-bit two's complement: sums of dimensions, penalties
// and demerits wrap round instead of overflowing.
inline int32_t Wrappingsum(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}
inline int32_t Wrappingdiff(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y));
}
// n * x in 32-bit two's complement: a dimension times an integer wraps
// round like the sums it takes part in.
inline int32_t Wrappingprod(int32_t n, int32_t x) {
  return static_cast<int32_t>(static_cast<uint32_t>(n) * static_cast<uint32_t>(x));
}

}  // namespace vok

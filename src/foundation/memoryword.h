// The memory word: 32 bits read through overlapping views whose positions
// are those of a big-endian reading (Linkhalf bytes 0..1, Infohalf bytes
// 2..3, Typebyte 2, Subtypebyte 3, Quarter0..Quarter3 bytes 0..3). It is
// one native word; on this little-endian host the views are laid out so
// that each reads exactly the bits the big-endian reading gives.
#pragma once
#include <bit>
#include <cstdint>

namespace vok {

static_assert(std::endian::native == std::endian::little,
              "the memory word layout assumes a little-endian host");

using Halfword = std::uint16_t;
using Quarterword = std::uint8_t;
using Pointer = std::int32_t;   // variables holding a Mem index (0..65000, 65535)
using Scaled = std::int32_t;    // 16 fraction bits

struct Memoryword {
  union {
    std::int32_t intval;
    float ratioval;
    struct {
      Halfword infohalf;   // low 16 bits: bytes 2..3
      Halfword linkhalf;   // high 16 bits: bytes 0..1
    } hh;
    struct {
      Quarterword q3, q2, q1, q0;
    } qqqq;
  };
};
static_assert(sizeof(Memoryword) == 4);

inline std::int32_t& Intval(Memoryword& w) { return w.intval; }
inline float& Ratioval(Memoryword& w) { return w.ratioval; }
inline Halfword& Linkhalf(Memoryword& w) { return w.hh.linkhalf; }
inline Halfword& Infohalf(Memoryword& w) { return w.hh.infohalf; }
inline Quarterword& Typebyte(Memoryword& w) { return w.qqqq.q2; }
inline Quarterword& Subtypebyte(Memoryword& w) { return w.qqqq.q3; }
inline Quarterword& Quarter0(Memoryword& w) { return w.qqqq.q0; }
inline Quarterword& Quarter1(Memoryword& w) { return w.qqqq.q1; }
inline Quarterword& Quarter2(Memoryword& w) { return w.qqqq.q2; }
inline Quarterword& Quarter3(Memoryword& w) { return w.qqqq.q3; }

}  // namespace vok

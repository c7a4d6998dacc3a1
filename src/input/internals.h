// Internal quantities: the registers, parameters, code tables, font
// dimensions, last items, page totals and box sizes that a document may name
// where a value is expected; fetched into Curval at their level, coerced
// down to the level the caller can use, and font designations.
#pragma once
#include <cstdint>

namespace vok {

// The quantity named by the current command (Curcmd, Curchr) into Curval at
// level Curvallevel <= level (token lists and font identifiers only when
// level is 5); negated when negative. Glue at level 2 or 3 comes with a
// reference the caller owns.
void Scansomethin(int32_t level, bool negative);
// Skip blanks and read a font designation; Curval := the internal font number.
void Scanfontiden();

}  // namespace vok

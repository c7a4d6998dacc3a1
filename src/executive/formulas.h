// Starting and finishing formulas and displays: the math shift in
// horizontal mode opens an in-line formula or, doubled in a paragraph, a
// display (measuring the line before it); \eqno and \leqno open an
// equation number; the closing math shift converts the math list and puts
// the formula between two math nodes into the paragraph, or sets the
// display with its number, penalties and glue in the enclosing vertical
// list and resumes the paragraph.
#pragma once
#include <cstdint>

namespace vok {

// A math shift in horizontal mode.
void Initmath();
// \eqno (Curchr 0) or \leqno (1) inside a display.
void Starteqno();
// The closing math shift of a formula, display or equation number.
void Aftermath();
// Back to the paragraph after a display (also after a display alignment).
void Resumeafterd();
// The second math shift that ends a display, its equation number or a
// display alignment; "A display must end with two math shifts" if not.
void Checksecondshift();

}  // namespace vok

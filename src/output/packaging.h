// Box packaging: the packers of horizontal and vertical lists, the box size
// specification, the appending of a box to a vertical list, and the
// packers' results: where material moved out of a box goes, the glue totals
// and badness of the box packed last and the line where its paragraph began.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Adjusttail;      // tail of the material moved out, 0 to keep it
extern int32_t Lastbadness;     // badness of the box packed last
extern int32_t Packbeginlin;    // line of the paragraph being packed, negated in alignments
extern int32_t Totalstretch[4]; // stretch of the list packed last, by glue order
extern int32_t Totalshrink[4];  // shrink of the list packed last, by glue order

// Box size specification codes.
constexpr int32_t Specexactly = 0;     // the size given is the box's size
constexpr int32_t Specadditional = 1;  // the box's size is its natural size plus the size given

// Read a box size specification, push it (after the context when
// withcontext) and open a group of code c.
void Scanspec(int32_t c, bool withcontext);
// Pack a horizontal list into an hbox of width w (spec code m).
int32_t Hpack(int32_t p, int32_t w, int32_t m);
// Pack a vertical list into a vbox of height h (spec code m), depth at most l.
int32_t Vpackage(int32_t p, int32_t h, int32_t m, int32_t l);
// Append box b to the current vertical list with the interline glue.
void Appendtovlis(int32_t b);

}  // namespace vok

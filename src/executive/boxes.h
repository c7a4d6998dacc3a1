// Boxes: obtaining a box (from a register, from the end of the current list,
// by splitting a vertical box, or by building one in a group) and
// delivering it where its box context says.
#pragma once
#include <cstdint>

namespace vok {

// Box contexts: below Boxflag a shift for appending to the current list,
// Boxflag + n and Globalboxflag + n a box register, Shipoutflag the
// ship-out, Leaderflag + 0..2 the leader of the next glue.
constexpr int32_t Boxflag = 1073741824;
constexpr int32_t Globalboxflag = Boxflag + 256;
constexpr int32_t Shipoutflag = Boxflag + 512;
constexpr int32_t Leaderflag = Boxflag + 513;

extern int32_t Curbox;  // the box being delivered; 0 for a void box

void Scanbox(int32_t c);   // read a box (or, for leaders, a rule) for context c
void Beginbox(int32_t c);  // perform the box-making command in Curchr for context c
void Boxend(int32_t c);    // deliver Curbox according to context c
// Finish the box of the box group that ends (the context and the size
// specification lie below the group's level); c = Packagevtop makes a top-aligned vertical box.
constexpr int32_t Packagevtop = 4;  // Package: the height comes from the first item (\vtop)
void Package(int32_t c);

}  // namespace vok

// Box packaging's results: where material moved out of a box goes, the
// badness of the box packed last and the line where its paragraph began.
// The packaging routines join this file when they are built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Adjusttail;      // tail of the material moved out, 0 to keep it
extern int32_t Lastbadness;     // badness of the box packed last
extern int32_t Packbeginlin;    // line of the paragraph being packed, negated in alignments

}  // namespace vok

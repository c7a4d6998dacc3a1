// Assignments: the prefixes (long, outer, global) and every command that
// changes a meaning or a value: macro and shorthand definitions, copies of
// meanings, parameters, registers and their arithmetic, code tables, fonts,
// the paragraph shape, box dimensions, page totals and the interaction level.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Aftertoken;   // token read again after the next assignment; 0 none
extern bool Setboxallowe;    // false while Doassignment runs: no box assignments then

// The current token is a prefix or an assignment: collect the prefixes and
// perform the assignment, then put back the after-assignment token.
void Prefixedcomm();
// Perform assignments until the first token that is none; that token stays
// in Curcmd/Curchr/Curcs and is not put back.
void Doassignment();
// Read the control sequence to be defined into Curcs/Curtok; a stand-in
// name is inserted (after an error) when none that can be defined comes.
void Getrtoken();
// An all-zero glue specification in Curval becomes the shared Zeroglue.
void Trapzeroglue();
// Register and parameter arithmetic (assignment, advance, multiply, divide)
// with the prefixes a.
void Doregisterco(int32_t a);
// The quantities changed outright, never restored at the end of a group.
void Alteraux();
void Alterprevgra();
void Alterpagesof();
void Alterinteger();
void Alterboxdime();
// Font definition: identifier, file name and size, with the prefixes a.
void Newfont(int32_t a);
// The interaction level of the current command, with the matching selector.
void Newinteracti();

}  // namespace vok

// Building token lists: definitions' parameter texts and bodies, balanced
// texts (optionally expanded), lines of read streams or the terminal, the
// printed values of internal quantities and the texts of the conversions;
// also the state of the sixteen read streams.
#pragma once
#include <cstdint>

#include "foundation/fileio.h"

namespace vok {

// Read-stream states (Readopen; entry 16 stands for the terminal).
constexpr int32_t Readnormal = 0;
constexpr int32_t Readjustopened = 1;
constexpr int32_t Readclosed = 2;

extern int32_t Defref;            // reference node of the stored list being built
extern int32_t Readopen[17];      // state of read streams 0..15 (16: the terminal)
extern Charfile Readfile[16];     // the read streams' files

// Tokens of the characters Strpool[b .. Poolptr-1], which leave the pool,
// as a temporary list after Templisthead; returns its tail.
int32_t Strtoks(int32_t b);
// The value of the internal quantity that follows, as a temporary list;
// returns its tail.
int32_t Thetoks();
// Insert the Thetoks list into the input.
void Insthetoks();
// Expand the conversion command Curchr and insert its text.
void Convtoks();
// Absorb a balanced text (a definition when macrodef, expanded when xpand)
// into a new stored list at Defref; returns its tail.
int32_t Scantoks(bool macrodef, bool xpand);
// Read lines of stream n (the terminal for n outside 0..15) until braces
// balance, for the control sequence r; Curval := the new stored list.
void Readtoks(int32_t n, int32_t r);

}  // namespace vok

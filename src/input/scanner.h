// The token scanner: Getnext turns the characters of the current line, or
// the tokens of the current list, into (Curcmd, Curchr, Curcs); it keeps
// the alignment brace balance and watches for outer macros and file ends
// inside absorbed text.
#pragma once
#include <cstdint>

namespace vok {

// Category codes.
constexpr std::int32_t Catescape = 0;
constexpr std::int32_t Catleftbrace = 1;
constexpr std::int32_t Catrightbrace = 2;
constexpr std::int32_t Catmathshift = 3;
constexpr std::int32_t Cattab = 4;
constexpr std::int32_t Catendline = 5;
constexpr std::int32_t Catparam = 6;
constexpr std::int32_t Catsuper = 7;
constexpr std::int32_t Catsub = 8;
constexpr std::int32_t Catignored = 9;
constexpr std::int32_t Catspace = 10;
constexpr std::int32_t Catletter = 11;
constexpr std::int32_t Catother = 12;
constexpr std::int32_t Catactive = 13;
constexpr std::int32_t Catcomment = 14;
constexpr std::int32_t Catinvalid = 15;

// Values of Scannerstatu: what the caller is absorbing.
constexpr std::int32_t Scannernormal = 0;
constexpr std::int32_t Scannerskipping = 1;
constexpr std::int32_t Scannerdefining = 2;
constexpr std::int32_t Scannermatching = 3;
constexpr std::int32_t Scanneraligning = 4;
constexpr std::int32_t Scannerabsorbing = 5;

extern std::int32_t Alignstate;     // brace balance for alignment entries
extern std::int32_t Scannerstatu;
extern std::int32_t Warningindex;   // control sequence named in a runaway message
extern bool Forceeof;               // end the current file at its next line end

void Getnext();       // next token into Curcmd, Curchr, Curcs (Curtok not set)
void Gettoken();      // Getnext entering new names, then Curtok
void Checkouterva();  // outer macro or file end inside absorbed text
void Firmupthelin();  // finish a line read from a file (pausing)

}  // namespace vok

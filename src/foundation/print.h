// Printing: every engine text goes through Printchar and its relatives to
// the destination chosen by Selector (nowhere, terminal, log, both, a write
// stream, the context buffer or the string pool). Terminal and log lines
// break at 79 columns.
#pragma once
#include <cstdint>

namespace vok {

// Selector values; 0..15 are the write streams.
constexpr int32_t Selectornoprint = 16;
constexpr int32_t Selectortermonly = 17;
constexpr int32_t Selectorlogonly = 18;
constexpr int32_t Selectortermandlog = 19;
constexpr int32_t Selectortrickbuf = 20;
constexpr int32_t Selectornewstring = 21;

constexpr int32_t Outputlinelength = 79;  // a terminal or log line ends at this column
constexpr int32_t Contextwidth = 72;      // pseudo-printing wraps around Trickbuf at this size

extern int32_t Selector;
extern int32_t Termoffset;   // characters on the current terminal line
extern int32_t Fileoffset;   // characters on the current log line
extern int32_t Tally;        // characters printed since the caller's last reset
extern int32_t Trickbuf[Contextwidth + 1];  // pseudo-printed characters, entry Tally mod 72
extern int32_t Trickcount;   // pseudo-printing stores only while Tally < Trickcount
extern int32_t Firstcount;   // where the second half of a context line starts
extern int32_t Dig[23];      // digits for Printthedigs; Dig[0] least significant

void Println();
void Printchar(int32_t c);
void Print(int32_t s);
void Slowprint(int32_t s);
void Printnl(int32_t s);
void Printesc(int32_t s);
void Printthedigs(int32_t k);
void Printint(int32_t n);
void Printtwo(int32_t n);
void Printhex(int32_t n);
void Printromanin(int32_t n);
void Printcurrent();
void Printcs(int32_t p);
void Sprintcs(int32_t p);
void Printfilenam(int32_t n, int32_t a, int32_t e);
void Printsize(int32_t s);
void Printwritewh(int32_t s, int32_t p);

}  // namespace vok

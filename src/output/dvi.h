// The page output file: its 800-byte buffer, written to the file one half
// at a time so that the newest bytes can still be changed; the appending
// of bytes, 4-byte numbers and font definitions; the page counters and
// extents; the movement stacks; and the postamble at the end of the job.
#pragma once
#include <cstdint>

#include "foundation/memoryword.h"

namespace vok {

// Opcodes of the page output file that the engine writes.
constexpr int32_t Opset1 = 128;       // typeset a character 128..255
constexpr int32_t Opsetrule = 132;    // rule, then move right
constexpr int32_t Opputrule = 137;    // rule without movement
constexpr int32_t Opbop = 139;        // page start: ten counts, previous page
constexpr int32_t Opeop = 140;        // page end
constexpr int32_t Oppush = 141;
constexpr int32_t Oppop = 142;
constexpr int32_t Opright1 = 143;     // 143..146: move right, 1..4 bytes
constexpr int32_t Opw0 = 147;         // 148..151 set w and move
constexpr int32_t Opx0 = 152;         // 153..156 set x and move
constexpr int32_t Opdown1 = 157;      // 157..160: move down, 1..4 bytes
constexpr int32_t Opy0 = 161;         // 162..165 set y and move
constexpr int32_t Opz0 = 166;         // 167..170 set z and move
constexpr int32_t Opfntnum0 = 171;    // 171..234: select output font 0..63
constexpr int32_t Opfnt1 = 235;       // select a font, 1-byte number
constexpr int32_t Opxxx1 = 239;       // special, 1-byte length
constexpr int32_t Opxxx4 = 242;       // special, 4-byte length
constexpr int32_t Opfntdef1 = 243;    // font definition
constexpr int32_t Oppre = 247;        // preamble
constexpr int32_t Oppost = 248;       // postamble
constexpr int32_t Oppostpost = 249;   // trailer
constexpr int32_t Dviformatbyte = 2;
constexpr int32_t Dvinumerator = 25400000;
constexpr int32_t Dvidenominator = 473628672;
constexpr int32_t Dvipadbyte = 223;
constexpr int32_t Dvibufsize = 800;

extern uint8_t Dvibuf[Dvibufsize + 1];
extern int32_t Halfbuf;         // half the output buffer
extern int32_t Dvilimit;        // end of the half being filled
extern int32_t Dviptr;          // next free byte of the buffer
extern int32_t Dvioffset;       // file position of buffer index 0 in this cycle
extern int32_t Dvigone;         // bytes written out of the buffer
extern int32_t Totalpages;      // pages shipped so far
extern int32_t Maxv;            // greatest page height plus depth
extern int32_t Maxh;            // greatest page width
extern int32_t Maxpush;         // deepest box nesting on a page
extern int32_t Lastbop;         // position of the last page start, -1 none
extern bool Doingleaders;       // leader boxes are being output
extern int32_t Curs;            // box nesting depth of the page being output
extern int32_t Dvih;            // where the file's reader is
extern int32_t Dviv;
extern int32_t Dvif;            // font selected in the file, 0 for none
extern int32_t Downptr;         // vertical movements of the current level
extern int32_t Rightptr;        // horizontal movements of the current level
extern int32_t Outputfilena;    // name of the page output file, 0 until opened

// Writes buffer indices a..b to the file in one block.
void Writedvi(int32_t a, int32_t b);
// Writes out the half just filled and switches halves; runs exactly when
// Dviptr has reached Dvilimit.
void Dviswap();

// Appends one byte.
inline void Dviout(int32_t b) {
  Dvibuf[Dviptr] = static_cast<uint8_t>(b);
  if (++Dviptr == Dvilimit) Dviswap();
}

// Appends x as four bytes, most significant first, two's complement.
void Dvifour(int32_t x);
// Ends a box opened by a push at file position l - 1: the push itself is
// taken back when nothing followed it, else a pop is appended.
void Dvipop(int32_t l);
// Appends the definition of internal font f.
void Dvifontdef(int32_t f);
// Appends the preamble (the magnification made consistent first).
void Writepreamble();

// Finishes the page output file at the end of the job, or reports that no
// page was written.
void Finishdvifile();

}  // namespace vok

// Files and line input: the file-name buffer and the openers, the character
// translation tables, the shared line buffer with Inputln and Terminput,
// the first line of input, and the text-file variables of the log, the
// pool file and the write streams.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace vok {

// The three file kinds are platform files; the name tells how they are read.
using Charfile = platform::File;   // text lines of bytes
using Bytefile = platform::File;   // 8-bit bytes
using Wordfile = platform::File;   // 32-bit big-endian words

constexpr int32_t Filenamecapacity = 40;
constexpr int32_t Buffercapacity = 1000;
constexpr int32_t Argumentcapacity = 255;  // characters kept of each argument
constexpr int32_t Invalidcode = 127;

extern uint8_t Nameoffile[Filenamecapacity + 1];  // positions 1..40, blank padded
extern int32_t Namelength;                        // significant characters of Nameoffile
extern int32_t Xord[256];   // external byte -> internal code
extern uint8_t Xchr[256];   // internal code -> external byte

extern int32_t Buffer[Buffercapacity + 1];  // lines of every input level
extern int32_t First;        // first free position of Buffer
extern int32_t Last;         // one past the last character of the line just read
extern int32_t Maxbufstack;  // one more than the highest position ever filled

extern Charfile Poolfile;
extern Charfile Logfile;
extern Charfile Writefile[16];  // write streams 0..15
extern bool Writeopen[18];      // stream k is open (16 and 17 never are)
extern Bytefile Zolfile;        // the font metric file being read
extern Bytefile Dvifile;        // the page output file
extern Wordfile Fmtfile;        // the format file

// Openers take the name in Nameoffile (trailing blanks dropped) and report
// success; they print nothing.
bool Aopenin(Charfile& f);
bool Aopenout(Charfile& f);
bool Bopenin(Bytefile& f);
bool Uopenout(Bytefile& f);
bool Wopenin(Wordfile& f);
bool Wopenout(Wordfile& f);
void Aclose(Charfile& f);
void Bclose(Bytefile& f);
void Wclose(Wordfile& f);

// Read one line of f into Buffer[First..Last); false at the end of f. The
// second argument has no effect.
bool Inputln(Charfile& f, bool bypasseoln = true);
// Read one terminal line and echo it to the log; end of input is fatal.
void Terminput();
// The command-line arguments, joined by blanks, as one line in Buffer.
void Inputcommand();
// Obtain the first line (arguments or the "**" prompt); false at the end
// of the terminal input.
bool Initterminal();

}  // namespace vok

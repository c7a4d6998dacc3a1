// File names (area through the last "/", base name, extension from the
// first "." after it), the 40-character name packing, the prompt for a
// new name, the job name, the log file with its head line, and opening
// input files as new input levels.
#pragma once
#include <cstdint>

#include "foundation/fileio.h"
#include "foundation/strings.h"   // Emptystring

namespace vok {

extern std::int32_t Areadelimite;   // length of the area part, "/" included; 0 none
extern std::int32_t Extdelimiter;   // position of the extension's "."; 0 none
extern std::int32_t Curname;        // parts of the name scanned last
extern std::int32_t Curarea;
extern std::int32_t Curext;
extern bool Nameinprogre;           // a file name is being scanned
extern std::int32_t Jobname;        // 0 until the first input file or the log
extern std::int32_t Logname;        // the log's full name as opened
extern bool Logopened;
extern std::int32_t Openparens;     // input files shown with "(" not yet closed

void Beginname();
bool Morename(std::int32_t c);      // false for a blank: the name ends
void Endname();
void Packfilename(std::int32_t n, std::int32_t a, std::int32_t e);
void Packbuffered(std::int32_t n, std::int32_t a, std::int32_t b);
std::int32_t Makenamestri();        // string of Nameoffile, or 63 ("?") without room
std::int32_t Amakenamestr(Charfile& f);
std::int32_t Bmakenamestr(Bytefile& f);
std::int32_t Wmakenamestr(Wordfile& f);
void Scanfilename();
void Packjobname(std::int32_t s);
void Promptfilena(std::int32_t s, std::int32_t e);
void Openlogfile();
void Startinput();

}  // namespace vok

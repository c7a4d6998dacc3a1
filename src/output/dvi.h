// The page output file's state: the output buffer and its halves, the
// page counters and extents, the movement stacks and the file's name.
// The writer's routines join this file when it is built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Halfbuf;         // half the output buffer
extern int32_t Dvilimit;        // end of the half being filled
extern int32_t Dviptr;          // next free byte of the buffer
extern int32_t Dvioffset;       // bytes already written before the buffer
extern int32_t Dvigone;         // bytes written out of the buffer
extern int32_t Totalpages;      // pages shipped so far
extern int32_t Maxv;            // greatest page height plus depth
extern int32_t Maxh;            // greatest page width
extern int32_t Maxpush;         // deepest box nesting on a page
extern int32_t Lastbop;         // position of the last page start, -1 none
extern bool Doingleaders;       // leader boxes are being output
extern int32_t Curs;            // box nesting depth of the page being output
extern int32_t Downptr;         // vertical movements of the current level
extern int32_t Rightptr;        // horizontal movements of the current level
extern int32_t Outputfilena;    // name of the page output file, 0 until opened

// Finishes the page output file at the end of the job, or reports that no
// page was written.
void Finishdvifile();

}  // namespace vok

// The page output file's state (see dvi.h); Initialize and the program
// body give the start values.
#include "output/dvi.h"

namespace vok {

int32_t Halfbuf = 400;
int32_t Dvilimit = 800;
int32_t Dviptr = 0;
int32_t Dvioffset = 0;
int32_t Dvigone = 0;
int32_t Totalpages = 0;
int32_t Maxv = 0;
int32_t Maxh = 0;
int32_t Maxpush = 0;
int32_t Lastbop = -1;
bool Doingleaders = false;
int32_t Curs = -1;
int32_t Downptr = 0;
int32_t Rightptr = 0;
int32_t Outputfilena = 0;

}  // namespace vok

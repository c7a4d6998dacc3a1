// The hyphenation exception table (see hyphenation.h).
#include "builders/hyphenation.h"

namespace vok {

int32_t Hyphword[Hyphsize + 1] = {};
uint16_t Hyphlist[Hyphsize + 1] = {};
int32_t Hyphcount = 0;

int32_t Curlang = 0;
int32_t Lhyf = 0;
int32_t Rhyf = 0;
int32_t Initcurlang = 0;
int32_t Initlhyf = 0;
int32_t Initrhyf = 0;

int32_t Hn = 0;
int32_t Hc[66] = {};
int32_t Hu[64] = {};
int32_t Hyf[65] = {};
int32_t Ha = 0;
int32_t Hb = 0;
int32_t Hf = 0;
int32_t Hyfchar = 0;
int32_t Hyfbchar = 256;

}  // namespace vok

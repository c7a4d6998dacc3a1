// The string pool and its loading from the pool file at start-up: the
// printable forms of the 256 character codes, then one string per pool
// file line, checked against the build's check constant.
#include "foundation/strings.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "platform/platform.h"
#include "poolcheck.h"

namespace vok {

const char Poolfilepath[41] = "Vokformats/vok.pool                     ";

uint8_t Strpool[Poolcapacity];
int32_t Strstart[Stringcapacity + 1];
int32_t Strptr = 0;
int32_t Poolptr = 0;
int32_t Initstrptr = 0;
int32_t Initpoolptr = 0;

int32_t Makestring() {
  if (Strptr == Stringcapacity) Overflow(258, Stringcapacity - Initstrptr);  // number of strings
  ++Strptr;
  Strstart[Strptr] = Poolptr;
  return Strptr - 1;
}

bool Streqbuf(int32_t s, int32_t k) {
  for (int32_t j = Strstart[s], e = Strstart[s + 1]; j < e; ++j, ++k)
    if (Strpool[j] != Buffer[k]) return false;
  return true;
}

bool Streqstr(int32_t s, int32_t t) {
  if (Length(s) != Length(t)) return false;
  for (int32_t j = Strstart[s], k = Strstart[t], e = Strstart[s + 1]; j < e; ++j, ++k)
    if (Strpool[j] != Strpool[k]) return false;
  return true;
}

namespace {

// Pool-file failures are whole lines written straight to standard output;
// they do not pass the selectors.
bool Poolfailure(const char* message) {
  platform::File& out = platform::Terminalout();
  platform::Writetext(out, message);
  platform::Writelineend(out);
  Aclose(Poolfile);
  return false;
}

inline bool Ateoln(platform::File& f) {
  int b = platform::Peekbyte(f);
  return b == '\n' || b == platform::Endoffile;
}

// The next byte of the line, or a blank at its end (which is not consumed).
inline int Readlinechar(platform::File& f) {
  if (Ateoln(f)) return ' ';
  return platform::Readbyte(f);
}

inline void Skiprestofline(platform::File& f) {
  int b;
  do b = platform::Readbyte(f);
  while (b != '\n' && b != platform::Endoffile);
}

inline bool Isdigit(int32_t c) { return c >= '0' && c <= '9'; }

}  // namespace

bool Getstringsst() {
  Poolptr = 0;
  Strptr = 0;
  Strstart[0] = 0;
  for (int32_t k = 0; k < 256; ++k) {
    if (k < 32 || k > 126) {  // "^^" and a character, or two hex digits
      Appendchar('^');
      Appendchar('^');
      if (k < 64) {
        Appendchar(k + 64);
      } else if (k < 128) {
        Appendchar(k - 64);
      } else {
        int32_t hi = k / 16, lo = k % 16;
        Appendchar(hi < 10 ? hi + '0' : hi - 10 + 'a');
        Appendchar(lo < 10 ? lo + '0' : lo - 10 + 'a');
      }
    } else {
      Appendchar(k);
    }
    Makestring();
  }

  for (int32_t k = 1; k <= Filenamecapacity; ++k) Nameoffile[k] = static_cast<uint8_t>(Poolfilepath[k - 1]);
  Namelength = Filenamecapacity;
  if (!Aopenin(Poolfile)) return Poolfailure("! I can't read VOK.POOL.");

  for (;;) {
    if (platform::Atend(Poolfile)) return Poolfailure("! VOK.POOL has no check sum.");
    int m = Readlinechar(Poolfile);
    int n = Readlinechar(Poolfile);
    if (m == '*') {  // the check line: nine digits
      int32_t a = 0;
      for (int32_t k = 1; k <= 9; ++k) {
        if (!Isdigit(Xord[n])) return Poolfailure("! VOK.POOL check sum doesn't have nine digits.");
        a = 10 * a + Xord[n] - '0';
        if (k < 9) n = Readlinechar(Poolfile);
      }
      if (a != Poolchecksum) return Poolfailure("! VOK.POOL doesn't match; SPRONG me again.");
      break;
    }
    if (!Isdigit(Xord[m]) || !Isdigit(Xord[n]))
      return Poolfailure("! VOK.POOL line doesn't begin with two digits.");
    int32_t l = 10 * Xord[m] + Xord[n] - 11 * '0';
    if (Poolptr + l + Poolreserve > Poolcapacity) return Poolfailure("! You have to increase POOLSIZE.");
    for (int32_t k = 1; k <= l; ++k) Appendchar(Xord[Readlinechar(Poolfile)]);
    Skiprestofline(Poolfile);
    Makestring();
  }
  Aclose(Poolfile);
  return true;
}

}  // namespace vok

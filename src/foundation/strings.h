// The string pool: every text the engine prints or compares is a numbered
// string of one character pool. Strings 0..255 are the printable forms of
// the character codes, 256 onward the lines of the pool file, then the
// strings made during the run.
#pragma once
#include <cstdint>

#include "foundation/errors.h"

namespace vok {

constexpr int32_t Poolcapacity = 65000;    // characters in Strpool
constexpr int32_t Stringcapacity = 6000;   // string numbers
constexpr int32_t Poolreserve = 8000;      // characters the pool file must leave free
constexpr int32_t Emptystring = 336;       // pool string 336 is ""

// "Vokformats/vok.pool" padded with blanks to the 40 characters of the
// file-name buffer.
extern const char Poolfilepath[41];

extern uint8_t Strpool[Poolcapacity];        // characters of all strings back to back
extern int32_t Strstart[Stringcapacity + 1]; // string s is Strpool[Strstart[s] .. Strstart[s+1]-1]
extern int32_t Strptr;       // number of the next string
extern int32_t Poolptr;      // first free pool position
extern int32_t Initstrptr;   // Strptr at the end of start-up (strings below are permanent)
extern int32_t Initpoolptr;  // Poolptr at the end of start-up

// Length of string s.
inline int32_t Length(int32_t s) { return Strstart[s + 1] - Strstart[s]; }
// Length of the string under construction.
inline int32_t Curlength() { return Poolptr - Strstart[Strptr]; }

// The room check: make sure n more characters can be appended to the pool,
// else stop the run with the pool overflow.
inline void Strroom(int32_t n) {
  if (Poolptr + n > Poolcapacity) Overflow(257, Poolcapacity - Initpoolptr);  // pool size
}
// Append character c to the string under construction (after Strroom).
inline void Appendchar(int32_t c) { Strpool[Poolptr++] = static_cast<uint8_t>(c); }
// Drop the newest string (one no longer needed).
inline void Flushstring() {
  --Strptr;
  Poolptr = Strstart[Strptr];
}

// Close the string under construction; its number.
int32_t Makestring();
// Do the characters of s equal Buffer[k], Buffer[k+1], ... for s's length?
bool Streqbuf(int32_t s, int32_t k);
// Same length and same characters?
bool Streqstr(int32_t s, int32_t t);
// Build strings 0..255 and load the pool file; false after printing one of
// the literal pool-file failure messages.
bool Getstringsst();

}  // namespace vok

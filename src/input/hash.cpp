// Hash table of multi-letter names. A name's home entry is Hashbase plus
// its hash; names that collide are chained through entries handed out from
// the top of the lookup area downward (Hashused), so chains may run into
// one another and names are always told apart by their characters.
#include "input/hash.h"

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/strings.h"
#include "input/scanning.h"

namespace vok {

Hashentry Hash[Hashentries];
int32_t Hashused = Frozencontrolseq;
bool Nonewcontrol = true;
int32_t Cscount = 0;

int32_t Idlookup(int32_t j, int32_t l) {
  int32_t h = Buffer[j];
  for (int32_t k = j + 1; k < j + l; ++k) {
    h = h + h + Buffer[k];
    while (h >= Hashprime) h -= Hashprime;
  }
  int32_t p = Hashbase + h;
  for (;;) {
    int32_t t = Hashtext(p);
    if (t > 0 && Length(t) == l && Streqbuf(t, j)) return p;
    if (Hashnext(p) == 0) break;
    p = Hashnext(p);
  }
  if (Nonewcontrol) return Undefinedcs;

  if (Hashtext(p) > 0) {  // the chain's last entry is taken: link a free one
    do {
      if (Hashused == Hashbase) Overflow(501, Hashcapacity);  // hash size
      --Hashused;
    } while (Hashtext(Hashused) != 0);
    Hashnext(p) = static_cast<Halfword>(Hashused);
    p = Hashused;
  }
  if (Poolptr + l > Poolcapacity) Overflow(257, Poolcapacity - Initpoolptr);  // pool size

  // A string may be under construction: move it up past the new name, so
  // that it continues intact after the name has been made a string.
  int32_t d = Curlength();
  while (Poolptr > Strstart[Strptr]) {
    --Poolptr;
    Strpool[Poolptr + l] = Strpool[Poolptr];
  }
  for (int32_t k = j; k < j + l; ++k) Appendchar(Buffer[k]);
  Hashtext(p) = static_cast<Halfword>(Makestring());
  Poolptr += d;
  ++Cscount;
  return p;
}

void Primitive(int32_t s, int32_t c, int32_t o) {
  if (s < 256) {
    Curval = Singlebase + s;
  } else {
    int32_t k = Strstart[s];
    int32_t l = Strstart[s + 1] - k;
    for (int32_t i = 0; i < l; ++i) Buffer[i] = Strpool[k + i];
    int32_t before = Strptr;
    Curval = Idlookup(0, l);
    if (Strptr > before) Flushstring();  // the name is the pool string s itself
    Hashtext(Curval) = static_cast<Halfword>(s);
  }
  Eqlevel(Curval) = Levelone;
  Eqtype(Curval) = static_cast<Quarterword>(c);
  Equiv(Curval) = static_cast<Halfword>(o);
}

}  // namespace vok

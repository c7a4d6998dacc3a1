// Save stack and grouping: opening and closing groups, the local and global
// definition routines, restoring saved values (with their tracing), tokens
// kept for after a group, and the check of the magnification.
//
// A local definition at a level deeper than the entry's own first pushes the
// entry's old value (a typed entry, with the whole old word just below it for
// an entry that was defined); a global definition pushes nothing. Unsave
// pops back to the innermost boundary, giving back every saved value unless
// the entry was made global inside the group, and releasing whatever the
// discarded value owned, so that every glue specification, token list, shape
// and box held by an equivalent has exactly one owner per reference.
#include "input/savestack.h"

#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/inputstack.h"

namespace vok {

Memoryword Savestack[Savecapacity + 1];
int32_t Saveptr = 0;
int32_t Maxsavestack = 0;
int32_t Curlevel = Levelone;
int32_t Curgroup = Groupbottom;
int32_t Curboundary = 0;
int32_t Magset = 0;

// Made once before every push of Newsavelevel, Eqsave and Saveforafter; the
// six words above the limit are room for the second word of Eqsave and for
// the words that group openers push without a check.
static inline void Checkfullsav() {
  if (Saveptr > Maxsavestack) {
    Maxsavestack = Saveptr;
    if (Maxsavestack > Savecheckroom) Overflow(539, Savecapacity);  // the save stack
  }
}

void Newsavelevel(int32_t c) {
  Checkfullsav();
  Savetype(Saveptr) = Savelevelboundary;
  Savelevel(Saveptr) = static_cast<Quarterword>(Curgroup);
  Saveindex(Saveptr) = static_cast<Halfword>(Curboundary);
  if (Curlevel == Levelmax) Overflow(540, Levelmax);  // group levels
  Curboundary = Saveptr;
  ++Curlevel;
  ++Saveptr;
  Curgroup = c;
}

void Eqdestroy(Memoryword w) {
  const int32_t q = Linkhalf(w);
  switch (Typebyte(w)) {
    case Cmdcall:
    case Cmdlongcall:
    case Cmdoutercall:
    case Cmdlongoutercall:
      Deletetokenr(q);
      break;
    case Cmdglueref:
      Deletegluere(q);
      break;
    case Cmdshaperef:
      if (q != Nullpointer) Freenode(q, Info(q) + Info(q) + 1);
      break;
    case Cmdboxref:
      Flushnodelis(q);
      break;
    default:
      break;
  }
}

void Eqsave(int32_t p, int32_t l) {
  Checkfullsav();
  if (l == Levelzero) {
    Savetype(Saveptr) = Saverestoreundefined;
  } else {
    Savestack[Saveptr] = Eqtb[p];
    ++Saveptr;
    Savetype(Saveptr) = Saverestoreold;
  }
  Savelevel(Saveptr) = static_cast<Quarterword>(l);
  Saveindex(Saveptr) = static_cast<Halfword>(p);
  ++Saveptr;
}

void Eqdefine(int32_t p, int32_t t, int32_t e) {
  if (Eqlevel(p) == Curlevel)
    Eqdestroy(Eqtb[p]);  // redefined at the same level: the old value goes
  else if (Curlevel > Levelone)
    Eqsave(p, Eqlevel(p));
  Eqlevel(p) = static_cast<Quarterword>(Curlevel);
  Eqtype(p) = static_cast<Quarterword>(t);
  Equiv(p) = static_cast<Halfword>(e);
}

void Eqworddefine(int32_t p, int32_t w) {
  if (Xeqlevel[p] != Curlevel) {  // at level one every Xeqlevel is one
    Eqsave(p, Xeqlevel[p]);
    Xeqlevel[p] = static_cast<uint8_t>(Curlevel);
  }
  Intval(Eqtb[p]) = w;
}

void Geqdefine(int32_t p, int32_t t, int32_t e) {
  Eqdestroy(Eqtb[p]);
  Eqlevel(p) = Levelone;
  Eqtype(p) = static_cast<Quarterword>(t);
  Equiv(p) = static_cast<Halfword>(e);
}

void Geqworddefin(int32_t p, int32_t w) {
  Intval(Eqtb[p]) = w;
  Xeqlevel[p] = Levelone;
}

void Saveforafter(int32_t t) {
  if (Curlevel > Levelone) {
    Checkfullsav();
    Savetype(Saveptr) = Saveinserttoken;
    Savelevel(Saveptr) = Levelzero;
    Saveindex(Saveptr) = static_cast<Halfword>(t);
    ++Saveptr;
  }
}

void Restoretrace(int32_t p, int32_t s) {
  Begindiagnos();
  Printchar('{');
  Print(s);
  Printchar(' ');
  Showeqtb(p);
  Printchar('}');
  Enddiagnosti(false);
}

void Unsave() {
  if (Curlevel <= Levelone) Confusion(541);  // no group to close
  --Curlevel;
  for (;;) {
    --Saveptr;
    if (Savetype(Saveptr) == Savelevelboundary) break;
    const int32_t p = Saveindex(Saveptr);
    if (Savetype(Saveptr) == Saveinserttoken) {
      // Popped from the top and pushed in front of the input, so the
      // tokens come back in the order they were saved.
      const int32_t t = Curtok;
      Curtok = p;
      Backinput();
      Curtok = t;
      continue;
    }
    int32_t l = Levelzero;
    if (Savetype(Saveptr) == Saverestoreold) {
      l = Savelevel(Saveptr);
      --Saveptr;  // the saved word
    } else {
      Savestack[Saveptr] = Eqtb[Undefinedcs];
    }
    if (p < Intparbase) {
      if (Eqlevel(p) == Levelone) {  // made global inside the group: keep it
        Eqdestroy(Savestack[Saveptr]);
        if (Partracerestores() > 0) Restoretrace(p, 542);  // kept global
      } else {
        Eqdestroy(Eqtb[p]);
        Eqtb[p] = Savestack[Saveptr];
        if (Partracerestores() > 0) Restoretrace(p, 543);  // restored
      }
    } else if (Xeqlevel[p] != Levelone) {
      Eqtb[p] = Savestack[Saveptr];
      Xeqlevel[p] = static_cast<uint8_t>(l);
      if (Partracerestores() > 0) Restoretrace(p, 543);  // restored
    } else {
      if (Partracerestores() > 0) Restoretrace(p, 542);  // kept global
    }
  }
  Curgroup = Savelevel(Saveptr);
  Curboundary = Saveindex(Saveptr);
}

void Preparemag() {
  if (Magset > 0 && Parmagnification() != Magset) {
    Printnl(262);  // start of an error line
    Print(545);    // the magnification changed
    Printint(Parmagnification());
    Print(546);
    Printnl(547);
    Help(548, 549);
    Interror(Magset);
    Geqworddefin(loc::Parmagnification, Magset);
  }
  if (Parmagnification() <= 0 || Parmagnification() > 32768) {
    Printnl(262);  // start of an error line
    Print(550);    // the magnification is out of range
    Help(551);
    Interror(Parmagnification());
    Geqworddefin(loc::Parmagnification, 1000);
  }
  Magset = Parmagnification();
}

}  // namespace vok

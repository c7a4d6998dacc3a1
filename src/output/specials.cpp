// Whatsits at ship-out. List output hands every whatsit it meets to
// Outwhat, so that the write streams are opened, written and closed in page
// order and specials land at their place on the page. A write's text is
// expanded only now, with the meanings current at ship-out; a special's
// text was expanded when the command was read and is copied as it stands.
#include "output/specials.h"

#include "executive/primitives.h"
#include "foundation/arith.h"
#include "foundation/display.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/toklists.h"
#include "output/dvi.h"
#include "output/movement.h"
#include "output/shipout.h"

namespace vok {

void Outwhat(int32_t p) {
  switch (Subtype(p)) {
    case Opennode:
    case Writenode:
    case Closenode: {
      if (Doingleaders) break;  // a leader box repeats no stream operation
      const int32_t j = Writestream(p);
      if (Subtype(p) == Writenode) {
        Writeout(p);
        break;
      }
      if (Writeopen[j]) Aclose(Writefile[j]);
      if (Subtype(p) == Closenode) {
        Writeopen[j] = false;
      } else if (j < 16) {
        Curname = Openname(p);
        Curarea = Openarea(p);
        Curext = Openext(p);
        if (Curext == Emptystring) Curext = 788;  // ".vok"
        Packfilename(Curname, Curarea, Curext);
        while (!Aopenout(Writefile[j])) Promptfilena(1297, 788);  // "write-stream file name"
        Writeopen[j] = true;
      }
      break;
    }
    case Specialnode:
      Specialout(p);  // also once for every copy of a leader box
      break;
    case Languagenode:
      break;
    default:
      Confusion(1296);  // "out whatsit"
  }
}

// The text is read back through the scanner between an inserted left brace
// and an inserted right brace followed by the frozen \endwrite, so that
// Scantoks expands it as a balanced text and an unbalanced one shows up:
// too many left braces make \endwrite a runaway, too many right ones end
// the text early and leave tokens before \endwrite.
void Writeout(int32_t p) {
  int32_t q = Getavail();
  Info(q) = Rightbracetoken;
  const int32_t r = Getavail();
  Link(q) = static_cast<Halfword>(r);
  Info(r) = Tokenendwrite;
  Begintokenli(q, Tokinserted);
  Begintokenli(Writetokens(p), Tokwritetext);
  q = Getavail();
  Info(q) = Leftbracetoken;
  Begintokenli(q, Tokinserted);

  const int32_t oldmode = Mode();
  Mode() = 0;  // macros see no list being built
  Curcs = Writeloc;
  Scantoks(false, true);
  Gettoken();
  if (Curtok != Tokenendwrite) {
    Printnl(262);  // "! "
    Print(1294);   // "The braces of a write text do not balance"
    Help(1295, 1009);
    Error();
    do Gettoken(); while (Curtok != Tokenendwrite);
  }
  Mode() = oldmode;
  Endtokenlist();  // the inserted level, used up

  const int32_t oldsetting = Selector;
  const int32_t j = Writestream(p);
  if (Writeopen[j]) {
    Selector = j;
  } else {  // where messages go: a new line of the terminal and the log
    if (j == 17 && Selector == Selectortermandlog) Selector = Selectorlogonly;
    Printnl(Emptystring);
  }
  Tokenshow(Defref);
  Println();
  Flushlist(Defref);
  Selector = oldsetting;
}

void Specialout(int32_t p) {
  if (Curh != Dvih) {
    Movement(Wrappingdiff(Curh, Dvih), Opright1);
    Dvih = Curh;
  }
  if (Curv != Dviv) {
    Movement(Wrappingdiff(Curv, Dviv), Opdown1);
    Dviv = Curv;
  }
  // The text goes into the pool as an unfinished string, then into the file.
  const int32_t oldsetting = Selector;
  Selector = Selectornewstring;
  Showtokenlis(Link(Writetokens(p)), Nullpointer, Poolcapacity - Poolptr);
  Selector = oldsetting;
  Strroom(1);
  const int32_t n = Curlength();
  if (n < 256) {
    Dviout(Opxxx1);
    Dviout(n);
  } else {
    Dviout(Opxxx4);
    Dvifour(n);
  }
  for (int32_t k = Strstart[Strptr]; k < Poolptr; ++k) Dviout(Strpool[k]);
  Poolptr = Strstart[Strptr];  // the string is not kept
}

}  // namespace vok

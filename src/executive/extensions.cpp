// The extension command in every mode. Open, write, close and special leave
// a whatsit in the current list that ship-out performs in page order; the
// immediate prefix builds the node, performs it at once and takes it out
// again. Language whatsits mark a change of the hyphenation language and
// minima inside a paragraph, for the line breaker.
#include "executive/extensions.h"

#include <cstdlib>

#include "executive/handlers.h"
#include "executive/paragraphs.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/expand.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/scanning.h"
#include "input/toklists.h"
#include "output/specials.h"

namespace vok {

namespace {

// A language number as recorded: 1..255 stands, anything else is 0.
inline int32_t Languagenum(int32_t l) { return l <= 0 || l > 255 ? 0 : l; }

// Language l and the current hyphenation minima into the language
// whatsit at the tail.
void Setlanguage(int32_t l) {
  Langnumber(Tail()) = static_cast<Halfword>(l);
  Langleftmin(Tail()) = static_cast<Quarterword>(Normmin(Parminlettersbeforehyphen()));
  Langrightmin(Tail()) = static_cast<Quarterword>(Normmin(Parminlettersafterhyphen()));
}

}  // namespace

void Newwhatsit(int32_t s, int32_t w) {
  const int32_t p = Getnode(w);
  Nodetype(p) = Whatsitnode;
  Subtype(p) = static_cast<Quarterword>(s);
  Link(Tail()) = static_cast<Halfword>(p);
  Tail() = p;
}

void Newwritewhat(int32_t w) {
  Newwhatsit(Curchr, w);
  if (w != Writenodesize) {
    Scanfourbiti();
  } else {
    Scanint();
    if (Curval < 0)
      Curval = 17;  // the log only, when both would get it
    else if (Curval > 15)
      Curval = 16;  // the terminal and the log
  }
  Writestream(Tail()) = static_cast<Halfword>(Curval);
}

void Doextension() {
  switch (Curchr) {
    case Extopen:
      Newwritewhat(Opennodesize);
      Scanoptional();
      Scanfilename();
      Openname(Tail()) = static_cast<Halfword>(Curname);
      Openarea(Tail()) = static_cast<Halfword>(Curarea);
      Openext(Tail()) = static_cast<Halfword>(Curext);
      break;
    case Extwrite: {
      const int32_t k = Curcs;  // the text is read under the write's name
      Newwritewhat(Writenodesize);
      Curcs = k;
      Scantoks(false, false);  // expanded only at ship-out
      Writetokens(Tail()) = static_cast<Halfword>(Defref);
      break;
    }
    case Extclose:
      Newwritewhat(Writenodesize);
      Writetokens(Tail()) = Nullpointer;
      break;
    case Extspecial:
      Newwhatsit(Specialnode, Writenodesize);
      Writestream(Tail()) = 0;
      Scantoks(false, true);  // expanded now
      Writetokens(Tail()) = static_cast<Halfword>(Defref);
      break;
    case Extimmediate:
      Getxtoken();
      if (Curcmd == Cmdextension && Curchr <= Extclose) {
        const int32_t p = Tail();
        Doextension();  // appends the node
        Outwhat(Tail());
        Flushnodelis(Tail());
        Tail() = p;
        Link(p) = Nullpointer;
      } else {
        Backinput();  // the prefix means nothing before anything else
      }
      break;
    case Extsetlanguage:
      if (std::abs(Mode()) != Modehorizontal) {
        Reportillega();
      } else {
        Newwhatsit(Languagenode, Writenodesize);
        Scanint();
        Auxlanguage() = static_cast<Halfword>(Languagenum(Curval));
        Setlanguage(Auxlanguage());
      }
      break;
    default:
      Confusion(1288);  // "extension"
  }
}

void Fixlanguage() {
  const int32_t l = Languagenum(Parlanguagecode());
  if (l == Auxlanguage()) return;
  Newwhatsit(Languagenode, Writenodesize);
  Setlanguage(l);
  Auxlanguage() = static_cast<Halfword>(l);
}

}  // namespace vok

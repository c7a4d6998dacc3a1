// Commands of the parts of the engine that are not built yet. Each handler
// below is a weak definition that reports its command through
// Unbuiltcommand and drops it; the few routines that are not commands do
// the least that keeps a run going. A real definition anywhere in the
// engine replaces each of them.
#include "executive/unbuilt.h"

#include "builders/hyphenation.h"
#include "builders/linebreak.h"
#include "builders/pagebuilder.h"
#include "builders/trie.h"
#include "builders/vsplit.h"
#include "executive/debugging.h"
#include "format/format.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "input/toklists.h"
#include "output/packaging.h"
#include "output/specials.h"

#include "executive/handlers.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nest.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "input/commands.h"
#include "input/expand.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "input/scanning.h"

#define VOK_WEAK __attribute__((weak))

namespace vok {

void Unbuiltcommand() {
  Printnl(262);
  Print(1298);  // This version of the engine cannot do this yet:
  Printcmdchr(Curcmd, Curchr);
  Help(1299);
  Error();
}

// Paragraphs and list items. A character (or another command that starts a
// paragraph) was put back to be read again in the paragraph; since none
// can start, it is taken back first so that it is dropped as well.
VOK_WEAK void Newgraf(bool) {
  if (Curcmd != Cmdstartpar) Gettoken();
  Unbuiltcommand();
}
VOK_WEAK void Indentinhmod() { Unbuiltcommand(); }
VOK_WEAK void Headforvmode() { Unbuiltcommand(); }
// No lines can be broken yet: a paragraph's material is discarded.
VOK_WEAK void Endgraf() {
  if (Mode() != Modehorizontal) return;
  Flushnodelis(Link(Head()));
  Popnest();
  Normalparagr();
  Errorcount = 0;
}
VOK_WEAK void Begininserto() { Unbuiltcommand(); }
VOK_WEAK void Makemark() { Unbuiltcommand(); }
VOK_WEAK void Appendpenalt() { Unbuiltcommand(); }
VOK_WEAK void Deletelast() { Unbuiltcommand(); }
VOK_WEAK void Unpackage() { Unbuiltcommand(); }
VOK_WEAK void Appenditalic() { Unbuiltcommand(); }
VOK_WEAK void Appenddiscre() { Unbuiltcommand(); }
VOK_WEAK void Makeaccent() { Unbuiltcommand(); }

// Math-mode commands.
VOK_WEAK void Scanmath(int32_t) { Unbuiltcommand(); }
VOK_WEAK void Setmathchar(int32_t) { Unbuiltcommand(); }
VOK_WEAK void Subsup() { Unbuiltcommand(); }
VOK_WEAK void Mathfraction() { Unbuiltcommand(); }
VOK_WEAK void Mathleftrigh() { Unbuiltcommand(); }
VOK_WEAK void Mathlimitswi() { Unbuiltcommand(); }
VOK_WEAK void Mathradical() { Unbuiltcommand(); }
VOK_WEAK void Mathac() { Unbuiltcommand(); }
VOK_WEAK void Appendchoice() { Unbuiltcommand(); }

// Starting and finishing formulas.
VOK_WEAK void Initmath() { Unbuiltcommand(); }
VOK_WEAK void Starteqno() { Unbuiltcommand(); }
VOK_WEAK void Aftermath() { Unbuiltcommand(); }
// Nothing starts a display yet.
VOK_WEAK void Resumeafterd() {}

// Extensions. Language changes are not recorded yet.
VOK_WEAK void Doextension() { Unbuiltcommand(); }
VOK_WEAK void Fixlanguage() {}

// Nothing builds pages yet: the contributions are discarded as if shipped
// out (so no dead cycles remain), and the stop command finds nothing left.
VOK_WEAK void Buildpage() {
  if (Link(Contributionhead) == Nullpointer) return;
  Deadcycles = 0;  // the discarded material stands for a page shipped out
  Flushnodelis(Link(Contributionhead));
  Link(Contributionhead) = Nullpointer;
  if (Nestptr == 0)
    Tail() = Contributionhead;
  else
    Nest[0].Tail = Contributionhead;
}

// Math nodes: valid empty nodes, so that the lists stay sound.
VOK_WEAK int32_t Newnoad() {
  const int32_t p = Getnode(Noadsize);
  Nodetype(p) = Ordnoad;
  Subtype(p) = 0;
  for (int32_t f = Nucleus(p); f <= Subscript(p); ++f) Mem[f].intval = 0;  // empty fields
  return p;
}
VOK_WEAK int32_t Newstyle(int32_t s) {
  const int32_t p = Getnode(Stylenodesize);
  Nodetype(p) = Stylenode;
  Subtype(p) = static_cast<Quarterword>(s);
  Width(p) = 0;
  Depth(p) = 0;
  return p;
}

// The current math list and its pending fraction are discarded.
VOK_WEAK void Flushmath() {
  Flushnodelis(Link(Head()));
  Flushnodelis(Pendingfraction());
  Link(Head()) = Nullpointer;
  Tail() = Head();
  Pendingfraction() = Nullpointer;
}

// Whatsits do nothing at ship-out yet.
VOK_WEAK void Outwhat(int32_t) {}
VOK_WEAK void Writeout(int32_t) {}
VOK_WEAK void Specialout(int32_t) {}

// Line breaking: the paragraph's material is discarded.
VOK_WEAK void Linebreak(int32_t) {
  Flushnodelis(Link(Head()));
  Popnest();
}

// Vertical splits: nothing is split off and nothing is pruned.
VOK_WEAK int32_t Prunepagetop(int32_t p) { return p; }
VOK_WEAK int32_t Vertbreak(int32_t, int32_t, int32_t) { return Nullpointer; }
VOK_WEAK int32_t Vsplit(int32_t, int32_t) { return Nullpointer; }

// Hyphenation: no word is hyphenated and the trie stays unpacked.
VOK_WEAK void Hyphenate() {}
VOK_WEAK void Inittrie() {}

// The register's box cannot be shown yet, but it is flushed and emptied.
VOK_WEAK void Boxerror(int32_t n) {
  Error();
  Flushnodelis(Equiv(Boxregbase + n));
  Equiv(Boxregbase + n) = Nullpointer;
}

VOK_WEAK void Builddiscret() {}
VOK_WEAK void Buildchoices() {}
// The finished math list of the current level, which is popped.
VOK_WEAK int32_t Finmlist(int32_t) {
  const int32_t q = Link(Head());
  Popnest();
  return q;
}

// Hyphenation patterns and exceptions: reported, and their braced text is
// read and dropped so that it does not become document text.
VOK_WEAK void Newpatterns() {
  Unbuiltcommand();
  Scantoks(false, false);
  Flushlist(Defref);
}
VOK_WEAK void Newhyphexcep() {
  Unbuiltcommand();
  Scantoks(false, false);
  Flushlist(Defref);
}

// Format files: none can be loaded or dumped yet.
VOK_WEAK bool Openfmtfile() { return false; }
VOK_WEAK bool Loadfmtfile() { return false; }
VOK_WEAK void Storefmtfile() {}

// Display of the page totals: nothing is shown yet.
VOK_WEAK void Printtotals() {}

// The debugging dialogue: the D answer of the error dialogue does nothing.
VOK_WEAK void Debughelp() {}

}  // namespace vok

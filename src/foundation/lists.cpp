// Destroying and copying node lists. Both walk a list iteratively and
// recurse only into the lists a node owns, so the recursion depth is the
// nesting depth of boxes. Shared glue specifications and stored token lists
// are never copied or freed outright: they gain or lose one reference.
#include "foundation/lists.h"

#include "foundation/errors.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"

namespace vok {

// The count is one less than the number of owners. With three owners it is 2: two calls lower it
// to 0 and the third frees the list. The caller gives up its own reference and must not use p
// through it afterwards.
void Deletetokenr(int32_t p) {
  if (Tokenrefcount(p) == 0)
    Flushlist(p);
  else
    --Tokenrefcount(p);
}

// Counts like Deletetokenr, but the object is a single block of fixed size. The caller must really
// hold a reference, since one release too many would free a specification others still use.
void Deletegluere(int32_t p) {
  if (Specrefcount(p) == 0)
    Freenode(p, Gluespecsize);
  else
    --Specrefcount(p);
}

// Fields of a noad that may own a list.
static void Flushfield(int32_t f) {
  // Only these two kinds make the pointer part own a list; for any other kind it must not be
  // followed.
  if (Fieldkind(f) == Fieldsubbox || Fieldkind(f) == Fieldsublist) Flushnodelis(Fieldptr(f));
}

// Takes over the whole list and everything its nodes own, so no pointer into it may be used
// afterwards. An empty list, p = 0, is accepted and does nothing, which lets the cases below pass
// optional sublists without a test.
void Flushnodelis(int32_t p) {
  while (p != 0) {
    // The successor is saved first because freeing the node hands its link field back to the
    // allocator.
    int32_t q = Link(p);
    // Words from Himemmin up are one-word nodes without a type field, so this test has to come
    // before the switch looks at the type.
    if (p >= Himemmin) {
      Freeavail(p);
    } else {
      switch (Nodetype(p)) {
        case Hboxnode:
        case Vboxnode:
        case Unsetnode:
          // Owned lists go before the node itself, since the pointer to them lies inside the node.
          // Freenode must be given the same size the node was allocated with.
          Flushnodelis(Listptr(p));
          Freenode(p, Boxnodesize);
          break;
        case Rulenode:
          Freenode(p, Rulenodesize);
          break;
        case Insertnode:
          Flushnodelis(Insertlist(p));
          // The list inside an insertion belongs to it alone, but the glue specification may be
          // shared and only loses one reference.
          Deletegluere(Splittopglue(p));
          Freenode(p, Insertnodesize);
          break;
        case Marknode:
          Deletetokenr(Marklist(p));
          Freenode(p, Smallnodesize);
          break;
        case Adjustnode:
          Flushnodelis(Adjustlist(p));
          Freenode(p, Smallnodesize);
          break;
        case Ligaturenode:
          Flushnodelis(Ligoriginal(p));
          Freenode(p, Smallnodesize);
          break;
        case Discretionarynode:
          Flushnodelis(Prebreaklist(p));
          Flushnodelis(Postbreaklist(p));
          Freenode(p, Smallnodesize);
          break;
        case Whatsitnode:
          switch (Subtype(p)) {
            case Opennode:
              Freenode(p, Opennodesize);
              break;
            case Writenode:
            case Specialnode:
              Deletetokenr(Writetokens(p));
              Freenode(p, Writenodesize);
              break;
            case Closenode:
            case Languagenode:
              Freenode(p, Writenodesize);
              break;
            default:
              // Confusion does not return, so control cannot run on into the next case.
              Confusion(1292);  // whatsit while flushing
          }
          break;
        case Mathnode:
        case Kernnode:
        case Penaltynode:
          Freenode(p, Smallnodesize);
          break;
        case Gluenode:
          Deletegluere(Gluespecptr(p));
          if (Leaderbox(p) != 0) Flushnodelis(Leaderbox(p));
          Freenode(p, Smallnodesize);
          break;
        case Stylenode:
          Freenode(p, Stylenodesize);
          break;
        // All four alternatives are owned and freed, whichever style would have been chosen. The
        // node has the same size as a style node.
        case Choicenode:
          Flushnodelis(Choicedisplay(p));
          Flushnodelis(Choicetext(p));
          Flushnodelis(Choicescript(p));
          Flushnodelis(Choicescriptscript(p));
          Freenode(p, Stylenodesize);
          break;
        case Ordnoad:
        case Opnoad:
        case Binarynoad:
        case Relationnoad:
        case Openingnoad:
        case Closingnoad:
        case Punctuationnoad:
        case Innernoad:
        case Radicalnoad:
        case Undernoad:
        case Overnoad:
        case Accentnoad:
        case Vcenternoad:
          Flushfield(Nucleus(p));
          Flushfield(Superscript(p));
          Flushfield(Subscript(p));
          // The three fields are common to all these noads, but radicals and accents have sizes of
          // their own, and the block must go back with the right one.
          if (Nodetype(p) == Radicalnoad)
            Freenode(p, Radicalnoadsize);
          else if (Nodetype(p) == Accentnoad)
            Freenode(p, Accentnoadsize);
          else
            Freenode(p, Noadsize);
          break;
        case Fractionnoad:
          // Numerator and denominator are followed without a look at their kind, so their pointer
          // must be a list or 0.
          Flushnodelis(Fieldptr(Numerator(p)));
          Flushnodelis(Fieldptr(Denominator(p)));
          Freenode(p, Fractionnoadsize);
          break;
        // These noads own no lists, so only the block itself is released.
        case Leftnoad:
        case Rightnoad:
          Freenode(p, Noadsize);
          break;
        default:
          Confusion(351);  // names the flushing
      }
    }
    p = q;
  }
}

// The copy is built behind a temporary head word. For each node, the words
// from w-1 down to 0 are copied verbatim after the fields that need care;
// copying word 0 brings the type and subtype, and the link is set when the
// next node is attached.
int32_t Copynodelist(int32_t p) {
  // With this head word the first node is attached by the same statement as all later ones.
  int32_t h = Getavail();
  int32_t q = h;
  while (p != 0) {
    int32_t r;
    // Unless a case raises it, only word 0 is copied verbatim. That is a whole one-word node, and
    // for the cases that keep 1 the remaining words are filled by hand.
    int32_t w = 1;
    if (p >= Himemmin) {
      r = Getavail();
    } else {
      switch (Nodetype(p)) {
        case Hboxnode:
        case Vboxnode:
        case Unsetnode:
          r = Getnode(Boxnodesize);
          Mem[r + 6] = Mem[p + 6];
          Mem[r + 5] = Mem[p + 5];
          Listptr(r) = static_cast<Halfword>(Copynodelist(Listptr(p)));
          // Words 4 down to 0 are left to the loop. Words 5 and 6 are already done, and copying
          // word 5 again would put the original's list pointer back over the new one.
          w = 5;
          break;
        case Rulenode:
          r = Getnode(Rulenodesize);
          w = Rulenodesize;
          break;
        case Insertnode:
          r = Getnode(Insertnodesize);
          // Copied whole to bring over the glue pointer; the list pointer is replaced below by one
          // to a fresh copy, and w then stops short of this word.
          Mem[r + 4] = Mem[p + 4];
          ++Specrefcount(Splittopglue(p));
          Insertlist(r) = static_cast<Halfword>(Copynodelist(Insertlist(p)));
          w = Insertnodesize - 1;
          break;
        case Marknode:
          r = Getnode(Smallnodesize);
          // Both marks now point to the same token list, so it gains the reference that
          // Deletetokenr will take away when one of them is flushed.
          ++Tokenrefcount(Marklist(p));
          w = Smallnodesize;
          break;
        case Adjustnode:
          r = Getnode(Smallnodesize);
          Adjustlist(r) = Copynodelist(Adjustlist(p));
          break;
        case Ligaturenode:
          r = Getnode(Smallnodesize);
          Mem[Ligchar(r)] = Mem[Ligchar(p)];
          // Set after the character word is copied, so that the new node keeps its own list of
          // original characters and shares none with the old one.
          Ligoriginal(r) = static_cast<Halfword>(Copynodelist(Ligoriginal(p)));
          break;
        case Discretionarynode:
          r = Getnode(Smallnodesize);
          Prebreaklist(r) = static_cast<Halfword>(Copynodelist(Prebreaklist(p)));
          Postbreaklist(r) = static_cast<Halfword>(Copynodelist(Postbreaklist(p)));
          break;
        case Whatsitnode:
          switch (Subtype(p)) {
            case Opennode:
              r = Getnode(Opennodesize);
              w = Opennodesize;
              break;
            case Writenode:
            case Specialnode:
              r = Getnode(Writenodesize);
              ++Tokenrefcount(Writetokens(p));
              w = Writenodesize;
              break;
            case Closenode:
            case Languagenode:
              r = Getnode(Writenodesize);
              w = Writenodesize;
              break;
            default:
              Confusion(1291);  // whatsit while copying
          }
          break;
        case Mathnode:
        case Kernnode:
        case Penaltynode:
          r = Getnode(Smallnodesize);
          w = Smallnodesize;
          break;
        case Gluenode:
          r = Getnode(Smallnodesize);
          // The specification is shared and the leader box duplicated. For glue without leaders
          // the recursive call gets 0 and returns 0.
          ++Specrefcount(Gluespecptr(p));
          Gluespecptr(r) = Gluespecptr(p);
          Leaderbox(r) = static_cast<Halfword>(Copynodelist(Leaderbox(p)));
          break;
        // Style, choice and noad nodes have no case here, although Flushnodelis handles them. A
        // list passed for copying must therefore hold no such nodes, or the run ends in Confusion.
        default:
          Confusion(352);  // names the copying
      }
    }
    while (w > 0) {
      --w;
      Mem[r + w] = Mem[p + w];
    }
    // Word 0 brought along the link of the original, which still points into the old list; it is
    // replaced when the next node is attached here.
    Link(q) = static_cast<Halfword>(r);
    q = r;
    p = Link(p);
  }
  // Closes the copy. When p was 0 from the start, q is still the head word, and this makes the
  // result 0.
  Link(q) = 0;
  // The result has to be read before the head word is given back, as its link no longer belongs to
  // this routine after that.
  q = Link(h);
  Freeavail(h);
  return q;
}

}  // namespace vok

// Destroying and copying node lists: copies share no node with their
// original, shared glue specifications and token lists gain and lose
// exactly one reference, and flushing returns every word it should.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/strings.h"
#include "harness.h"

namespace {

using namespace vok;
using namespace vokharness;

// Buildrichlist leaves a list and the numbers of its shared objects in the fields; Expectsamelist
// compares it with a copy node by node, while Collect gathers both into sets that must not
// overlap. A reference count here holds the owners beyond the first, so 0 means one owner and the
// next release frees the object.
class Liststest : public vokharness::Enginetest {
 protected:
  // A stored token list: reference node (count 0) and n tokens.
  static int32_t Tokenlist(int32_t n) {
    std::vector<int32_t> tokens;
    for (int32_t k = 0; k < n; ++k) tokens.push_back(Othertokenbase + 'a' + k);
    // Takes n + 1 words of dynamic memory, the tokens and their reference node, which is why
    // releasing a list of four lowers Dynused by 5.
    return vokharness::Stored(vokharness::Makelist(tokens));
  }
  static int32_t Whatsit(int32_t subtype, int32_t size) {
    int32_t p = Getnode(size);
    Nodetype(p) = Whatsitnode;
    Subtype(p) = static_cast<Quarterword>(subtype);
    return p;
  }

  // Every node reachable from list p, including the lists it owns.
  static void Collect(int32_t p, std::set<int32_t>& nodes) {
    // Shared glue specifications and token lists are not entered in the set. They are common to
    // original and copy by design and would otherwise count as shared nodes.
    for (; p != 0; p = Link(p)) {
      nodes.insert(p);
      // Character nodes lie at or above Himemmin and are a single word, so they have no type to
      // switch on and no list of their own.
      if (p >= Himemmin) continue;
      switch (Nodetype(p)) {
        case Hboxnode: case Vboxnode: case Unsetnode: Collect(Listptr(p), nodes); break;
        case Insertnode: Collect(Insertlist(p), nodes); break;
        case Adjustnode: Collect(Adjustlist(p), nodes); break;
        case Ligaturenode: Collect(Ligoriginal(p), nodes); break;
        case Discretionarynode: Collect(Prebreaklist(p), nodes); Collect(Postbreaklist(p), nodes); break;
        // Plain glue has a null leader box, and the recursive call then ends at once.
        case Gluenode: Collect(Leaderbox(p), nodes); break;
      }
    }
  }

  // A list with every kind a horizontal or vertical list may hold.
  void Buildrichlist() {
    glue = Newspec(Gluestretchshrink1);
    Width(glue) = 7 * 65536;
    // A separate specification with the values of Zeroglue. It adds nothing to the count of
    // Zeroglue, which the copy test checks exactly.
    split = Newspec(Zeroglue);
    mark = Tokenlist(3);
    write = Tokenlist(2);
    special = Tokenlist(1);

    kern = Newkern(100);
    int32_t inner = Chain({Charnode(1, 'a'), Newglue(glue), kern});
    // Newglue has counted its node as a further reference. Without this reset the count would
    // claim two owners, and flushing the list would leave the specification allocated.
    Specrefcount(glue) = 0;  // the glue node above is its only owner
    box = Newnullbox();
    Listptr(box) = static_cast<Halfword>(inner);
    Width(box) = 3 * 65536;

    int32_t mk = Getnode(2);
    Nodetype(mk) = Marknode;
    Subtype(mk) = 0;
    Marklist(mk) = mark;

    int32_t lig = Newligature(1, 'f', Chain({Charnode(1, 'f'), Charnode(1, 'i')}));
    int32_t disc = Newdisc();
    Prebreaklist(disc) = static_cast<Halfword>(Charnode(1, '-'));
    Postbreaklist(disc) = static_cast<Halfword>(Charnode(1, 'x'));

    int32_t ins = Getnode(5);
    Nodetype(ins) = Insertnode;
    Subtype(ins) = 100;
    Insertcost(ins) = 500;
    Depth(ins) = 1;
    Height(ins) = 2;
    Splittopglue(ins) = static_cast<Halfword>(split);
    Insertlist(ins) = static_cast<Halfword>(Newrule());

    int32_t adj = Getnode(2);
    Nodetype(adj) = Adjustnode;
    Subtype(adj) = 0;
    Adjustlist(adj) = Newpenalty(50);

    int32_t open = Whatsit(Opennode, 3);
    Openname(open) = 300;
    Writestream(open) = 4;
    Openext(open) = 301;
    Openarea(open) = 302;
    int32_t wr = Whatsit(Writenode, 2);
    Writetokens(wr) = static_cast<Halfword>(write);
    Writestream(wr) = 3;
    int32_t cl = Whatsit(Closenode, 2);
    // Expectsamenode compares the second word of this node too, so it gets a known value.
    Mem[cl + 1].intval = 5;
    int32_t sp = Whatsit(Specialnode, 2);
    Writetokens(sp) = static_cast<Halfword>(special);
    Writestream(sp) = 0;
    int32_t lang = Whatsit(Languagenode, 2);
    Langnumber(lang) = 7;
    Langleftmin(lang) = 2;
    Langrightmin(lang) = 3;

    // Adds one reference to Zeroglue. Copying the list adds another, hence the zero0 + 2 in the
    // copy test.
    int32_t leaders = Newglue(Zeroglue);
    Subtype(leaders) = Alignedleaders;
    Leaderbox(leaders) = static_cast<Halfword>(Newrule());

    int32_t unset = Newnullbox();
    Nodetype(unset) = Unsetnode;
    Spancount(unset) = 2;
    Unsetstretch(unset) = 9;
    Listptr(unset) = static_cast<Halfword>(Newkern(1));

    int32_t vbox = Newnullbox();
    Nodetype(vbox) = Vboxnode;

    // The copy test reaches the box as the second node here and the kern as the third node inside
    // the box, so a change of either order must be carried over there.
    list = Chain({Charnode(2, 'z'), box, mk, lig, disc, ins, adj, open, wr, cl, sp, lang,
                  Newmath(5, Mathstart), Newpenalty(-20), leaders, unset, vbox});
  }

  // The words of node p that the copy must reproduce (the link excepted).
  static void Expectsamenode(int32_t p, int32_t q) {
    if (p >= Himemmin) {
      EXPECT_GE(q, Himemmin);
      EXPECT_EQ(Info(p), Info(q));
      return;
    }
    ASSERT_LT(q, Himemmin);
    EXPECT_EQ(Nodetype(p), Nodetype(q));
    EXPECT_EQ(Subtype(p), Subtype(q));
    // The first word that the loop at the end leaves out. Words holding pointers to owned lists
    // stay outside it, since those pointers must differ between original and copy; with size 1 the
    // loop compares nothing.
    int32_t size = 0;
    switch (Nodetype(p)) {
      case Hboxnode: case Vboxnode: case Unsetnode:
        EXPECT_EQ(Mem[p + 6].intval, Mem[q + 6].intval);
        // The other half of this word is the list pointer, which differs in a copy, so just the
        // info half is compared.
        EXPECT_EQ(Mem[p + 5].hh.infohalf, Mem[q + 5].hh.infohalf);
        size = 5;
        break;
      case Rulenode: size = 4; break;
      case Insertnode:
        // Equal pointers are right here: the specification is shared, and its count records the
        // second owner.
        EXPECT_EQ(Splittopglue(p), Splittopglue(q));
        size = 4;
        break;
      // The second word holds the token list pointer, so comparing it whole also checks that the
      // copy refers to the same token list.
      case Marknode: size = 2; break;
      case Whatsitnode: size = Subtype(p) == Opennode ? 3 : 2; break;
      case Mathnode: case Kernnode: case Penaltynode: size = 2; break;
      case Ligaturenode:
        EXPECT_EQ(Font(Ligchar(p)), Font(Ligchar(q)));
        EXPECT_EQ(Character(Ligchar(p)), Character(Ligchar(q)));
        size = 1;
        break;
      case Gluenode:
        EXPECT_EQ(Gluespecptr(p), Gluespecptr(q));
        size = 1;
        break;
      default: size = 1;
    }
    for (int32_t k = 1; k < size; ++k) EXPECT_EQ(Mem[p + k].intval, Mem[q + k].intval) << k;
  }

  static void Expectsamelist(int32_t p, int32_t q) {
    for (; p != 0; p = Link(p), q = Link(q)) {
      // Leaves this call when the copy is too short, before the loop would read fields of the null
      // node.
      ASSERT_NE(q, 0);
      Expectsamenode(p, q);
      if (p >= Himemmin) continue;
      switch (Nodetype(p)) {
        case Hboxnode: case Vboxnode: case Unsetnode: Expectsamelist(Listptr(p), Listptr(q)); break;
        case Insertnode: Expectsamelist(Insertlist(p), Insertlist(q)); break;
        case Adjustnode: Expectsamelist(Adjustlist(p), Adjustlist(q)); break;
        case Ligaturenode: Expectsamelist(Ligoriginal(p), Ligoriginal(q)); break;
        case Discretionarynode:
          Expectsamelist(Prebreaklist(p), Prebreaklist(q));
          Expectsamelist(Postbreaklist(p), Postbreaklist(q));
          break;
        case Gluenode: Expectsamelist(Leaderbox(p), Leaderbox(q)); break;
      }
    }
    // The original has ended, so a node left over here means that the copy is too long.
    EXPECT_EQ(q, 0);
  }

  void Expectmemoryhealthy() {
    // Checkmem reports trouble by printing, so output from earlier steps has to go first for the
    // empty text to mean that nothing was found.
    Clearterminal();
    Checkmem(false);
    EXPECT_EQ(Terminaltext(), "");
  }

  // Set by Buildrichlist and valid until the list is flushed; after that the numbers refer to
  // freed memory.
  int32_t glue = 0, split = 0, mark = 0, write = 0, special = 0;
  int32_t kern = 0, box = 0, list = 0;
};

TEST_F(Liststest, EmptyListsCostNothing) {
  int32_t var = Varused, dyn = Dynused;
  Flushnodelis(0);
  EXPECT_EQ(Copynodelist(0), 0);
  EXPECT_EQ(Varused, var);
  EXPECT_EQ(Dynused, dyn);
}

TEST_F(Liststest, ReleasesCountDownThenFree) {
  int32_t spec = Newspec(Zeroglue);
  // Two stands for three owners: the releases below take the count to 1 and to 0 without freeing,
  // and the third returns the four words.
  Specrefcount(spec) = 2;
  int32_t var = Varused;
  Deletegluere(spec);
  Deletegluere(spec);
  EXPECT_EQ(Specrefcount(spec), 0);
  EXPECT_EQ(Varused, var);
  Deletegluere(spec);
  EXPECT_EQ(Varused, var - 4);

  int32_t toks = Tokenlist(4);
  Tokenrefcount(toks) = 1;
  int32_t dyn = Dynused;
  Deletetokenr(toks);
  EXPECT_EQ(Tokenrefcount(toks), 0);
  EXPECT_EQ(Dynused, dyn);
  Deletetokenr(toks);  // reference node and four tokens
  EXPECT_EQ(Dynused, dyn - 5);
  // The freed words go to the front of the free list with the reference node first.
  EXPECT_EQ(Avail, toks);
  Expectmemoryhealthy();
}

TEST_F(Liststest, ACopySharesNoNodeButCountsTheSharedObjects) {
  // The first pair of readings is the level to reach once the original is flushed, the second
  // pair, taken after building, the level once the copy is gone.
  int32_t var0 = Varused, dyn0 = Dynused;
  int32_t zero0 = Specrefcount(Zeroglue);
  Buildrichlist();
  int32_t var1 = Varused, dyn1 = Dynused;

  int32_t copy = Copynodelist(list);
  Expectsamelist(list, copy);
  std::set<int32_t> a, b;
  Collect(list, a);
  Collect(copy, b);
  for (int32_t p : b) EXPECT_FALSE(a.count(p)) << "node " << p << " is shared";
  // Disjoint sets alone would also pass if the copy lacked some nodes, so the sizes must agree as
  // well.
  EXPECT_EQ(a.size(), b.size());

  EXPECT_EQ(Specrefcount(glue), 1);
  EXPECT_EQ(Specrefcount(split), 1);
  EXPECT_EQ(Tokenrefcount(mark), 1);
  EXPECT_EQ(Tokenrefcount(write), 1);
  EXPECT_EQ(Tokenrefcount(special), 1);
  EXPECT_EQ(Specrefcount(Zeroglue), zero0 + 2);  // the leaders glue, twice now
  Expectmemoryhealthy();

  // Changing the copy leaves the original alone.
  int32_t copiedbox = Link(copy);
  ASSERT_EQ(Nodetype(copiedbox), Hboxnode);
  int32_t copiedkern = Link(Link(Listptr(copiedbox)));
  ASSERT_EQ(Nodetype(copiedkern), Kernnode);
  Width(copiedkern) = 999;
  EXPECT_EQ(Width(kern), 100);

  Flushnodelis(copy);
  EXPECT_EQ(Varused, var1);
  EXPECT_EQ(Dynused, dyn1);
  // Back to one owner, the original, whose objects must survive the flushing of the copy.
  EXPECT_EQ(Specrefcount(glue), 0);
  EXPECT_EQ(Specrefcount(split), 0);
  EXPECT_EQ(Tokenrefcount(mark), 0);
  EXPECT_EQ(Tokenrefcount(write), 0);
  EXPECT_EQ(Tokenrefcount(special), 0);
  Expectmemoryhealthy();

  // The original is the last owner: its shared objects go with it.
  Flushnodelis(list);
  EXPECT_EQ(Varused, var0);
  EXPECT_EQ(Dynused, dyn0);
  EXPECT_EQ(Specrefcount(Zeroglue), zero0);
  Expectmemoryhealthy();
}

TEST_F(Liststest, MathListsAreFlushedWithTheirFields) {
  int32_t var0 = Varused, dyn0 = Dynused;
  int32_t ord = Noad(Ordnoad, 4);
  Fieldkind(Nucleus(ord)) = Fieldmathchar;  // owns nothing, though its half reads as 0x0141
  Family(Nucleus(ord)) = 1;
  Character(Nucleus(ord)) = 0x41;
  Fieldkind(Superscript(ord)) = Fieldsublist;
  // A sub-list or sub-box field owns what it points to, so flushing the noad must free this kern
  // and the box below, or Varused stays too high.
  Fieldptr(Superscript(ord)) = static_cast<Halfword>(Newkern(3));
  Fieldkind(Subscript(ord)) = Fieldsubbox;
  Fieldptr(Subscript(ord)) = static_cast<Halfword>(Newnullbox());

  int32_t frac = Noad(Fractionnoad, 6);
  Thickness(frac) = Defaultthickness;
  Fieldkind(Numerator(frac)) = Fieldsublist;
  Fieldptr(Numerator(frac)) = static_cast<Halfword>(Noad(Opnoad, 4));
  Fieldkind(Denominator(frac)) = Fieldsublist;
  Fieldptr(Denominator(frac)) = 0;  // an empty sub-list
  Mem[Leftdelimiter(frac)].intval = 0x01020304;  // delimiters own nothing

  int32_t rad = Noad(Radicalnoad, 5);
  Mem[Leftdelimiter(rad)].intval = 0x7fffffff;
  int32_t acc = Noad(Accentnoad, 5);
  Fieldkind(Accentchar(acc)) = Fieldmathchar;
  // The same half as a pointer would use, but the kind makes it family 1, character 2, and
  // flushing must not follow it.
  Fieldptr(Accentchar(acc)) = 0x0102;
  int32_t left = Noad(Leftnoad, 4);
  Mem[Delimiter(left)].intval = 0x11111111;
  int32_t right = Noad(Rightnoad, 4);

  int32_t style = Getnode(3);
  Nodetype(style) = Stylenode;
  Subtype(style) = 5;
  int32_t choice = Getnode(3);
  Nodetype(choice) = Choicenode;
  Subtype(choice) = 0;
  Choicedisplay(choice) = static_cast<Halfword>(Noad(Ordnoad, 4));
  // A character comes from dynamic memory, unlike the noad and the penalty in the other branches,
  // so a missed branch shows in one of the two counters.
  Choicetext(choice) = static_cast<Halfword>(Charnode(0, 'c'));
  Choicescript(choice) = 0;
  Choicescriptscript(choice) = static_cast<Halfword>(Newpenalty(1));

  // This local hides the fixture's field of the same name. The sizes given to Noad above must
  // match what flushing returns for each type, or Varused will not come back to var0.
  int32_t list = Chain({ord, frac, rad, acc, left, right, style, choice, Noad(Vcenternoad, 4)});
  Flushnodelis(list);
  EXPECT_EQ(Varused, var0);
  EXPECT_EQ(Dynused, dyn0);
  Expectmemoryhealthy();
}

class Listsfatal : public Liststest {
 protected:
  void SetUp() override {
    Liststest::SetUp();
    History = Historyspotless;  // as in a run: the stop names the failed check
    Interaction = Interactionbatch;
    // Expectconfusion looks for the message in the log, which must be open before the stop.
    Openlog();
  }
  // Takes the string number of the failed check's name, which the message shows between string 289
  // and a closing parenthesis.
  void Expectconfusion(int32_t s) {
    EXPECT_EQ(History, Historyfatal);
    EXPECT_NE(Logtext().find(Pooltext(289) + Pooltext(s) + ")"), std::string::npos) << Logtext();
  }
};

TEST_F(Listsfatal, CopyingAMathNodeIsAFatalStop) {
  // The kern can be copied, so the stop comes in mid-list. The partial copy is not released, and
  // these tests make no check of memory afterwards.
  int32_t list = Chain({Newkern(1), Noad(Ordnoad, 4)});
  EXPECT_THROW(Copynodelist(list), Jumpoutsignal);
  Expectconfusion(352);
}

TEST_F(Listsfatal, CopyingAStyleNodeIsAFatalStop) {
  int32_t style = Getnode(3);
  Nodetype(style) = Stylenode;
  Subtype(style) = 0;
  EXPECT_THROW(Copynodelist(style), Jumpoutsignal);
  // A style node is no noad, yet it ends at the same check as one.
  Expectconfusion(352);
}

TEST_F(Listsfatal, CopyingAnUnknownWhatsitIsAFatalStop) {
  EXPECT_THROW(Copynodelist(Whatsit(5, 2)), Jumpoutsignal);
  // Copying and flushing name different checks for an unknown whatsit, 1291 here and 1292 below,
  // so the log tells which of them met it.
  Expectconfusion(1291);
}

TEST_F(Listsfatal, FlushingAnUnknownWhatsitIsAFatalStop) {
  EXPECT_THROW(Flushnodelis(Whatsit(9, 2)), Jumpoutsignal);
  Expectconfusion(1292);
}

TEST_F(Listsfatal, FlushingAnUnknownNodeTypeIsAFatalStop) {
  int32_t p = Getnode(2);
  // Unlike the whatsits above, here the node type itself is unknown, and flushing stops at a check
  // of its own, 351.
  Nodetype(p) = 40;
  EXPECT_THROW(Flushnodelis(p), Jumpoutsignal);
  Expectconfusion(351);
}

}  // namespace

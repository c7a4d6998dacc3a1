// Node kinds and constructors: field positions within the memory word, the
// sizes the constructors take, their field values, and the reference counts
// of shared glue specifications.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "input/eqtb.h"
#include "harness.h"

namespace vok {
// Newskipparam leaves the address of its copied specification here, and the last test reads it to
// find that copy.
extern int32_t Tempptr;
}

namespace {

using namespace vok;

class Nodestest : public vokharness::Enginetest {};

TEST_F(Nodestest, FieldsSitWhereTheWordLayoutPutsThem) {
  int32_t p = Getnode(7);
  // Cleared first so that the check of Link below shows that writing the info half leaves the link
  // half alone.
  Mem[p].intval = 0;
  Info(p) = 0x0a0b;  // type is the high byte of the info half, subtype the low
  EXPECT_EQ(Nodetype(p), 0x0a);
  EXPECT_EQ(Subtype(p), 0x0b);
  EXPECT_EQ(Link(p), 0);
  // The link is the high half, so the whole word becomes 0x1234 * 65536 + 0x0a0b, with type and
  // subtype kept.
  Link(p) = 0x1234;
  EXPECT_EQ(Mem[p].intval, 0x12340a0b);

  // A math field: kind in the link half, family and character in the info half.
  int32_t f = p + 1;
  Mem[f].intval = 0;
  Fieldkind(f) = Fieldmathchar;
  // 0x0341 is 3 * 256 + 0x41: the high byte reads back as the family, the low byte as the
  // character.
  Fieldptr(f) = 0x0341;
  EXPECT_EQ(Family(f), 3);
  EXPECT_EQ(Character(f), 0x41);

  // A delimiter field: the four bytes in big-endian order.
  Mem[p + 2].intval = 0x12345678;
  EXPECT_EQ(Smallfamily(p + 2), 0x12);
  EXPECT_EQ(Smallchar(p + 2), 0x34);
  EXPECT_EQ(Largefamily(p + 2), 0x56);
  EXPECT_EQ(Largechar(p + 2), 0x78);

  // Box word 5: list pointer in the link half, sign and order in the info half.
  Mem[p + 5].intval = 0;
  Listptr(p) = 500;
  Gluesign(p) = Signshrinking;
  Glueorder(p) = 3;
  // The sum is 32768000 + 512 + 3 = 32768515, so the sign sits in the byte above the order, as the
  // type does above the subtype.
  EXPECT_EQ(Mem[p + 5].intval, (500 << 16) | (2 << 8) | 3);
  Freenode(p, 7);
}

// Sizes are measured as the growth of Varused. The test frees none of its nodes, so the counter is
// read again before each constructor; a stale reading would add the earlier nodes' words to the
// next size.
TEST_F(Nodestest, ConstructorsTakeTheirKindsSizeAndSetEveryField) {
  int32_t used = Varused;
  int32_t b = Newnullbox();
  EXPECT_EQ(Varused - used, 7);
  EXPECT_EQ(Link(b), 0);
  EXPECT_EQ(Nodetype(b), Hboxnode);
  EXPECT_EQ(Subtype(b), 0);
  EXPECT_EQ(Width(b), 0);
  EXPECT_EQ(Depth(b), 0);
  EXPECT_EQ(Height(b), 0);
  EXPECT_EQ(Shiftamount(b), 0);
  EXPECT_EQ(Listptr(b), 0);
  EXPECT_EQ(Gluesign(b), Signnormal);
  EXPECT_EQ(Glueorder(b), Orderfinite);
  EXPECT_EQ(Glueset(b), 0.0f);

  used = Varused;
  int32_t r = Newrule();
  EXPECT_EQ(Varused - used, 4);
  EXPECT_EQ(Nodetype(r), Rulenode);
  EXPECT_EQ(Subtype(r), 0);
  EXPECT_EQ(Width(r), Runningdim);
  EXPECT_EQ(Depth(r), Runningdim);
  EXPECT_EQ(Height(r), Runningdim);
  EXPECT_EQ(Runningdim, -1073741824);

  used = Varused;
  // 1234 stands in for a list pointer. It is only compared and never followed, because this test
  // does not flush the node.
  int32_t l = Newligature(5, 'f', 1234);
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(l), Ligaturenode);
  EXPECT_EQ(Subtype(l), 0);
  EXPECT_EQ(Font(Ligchar(l)), 5);
  EXPECT_EQ(Character(Ligchar(l)), 'f');
  EXPECT_EQ(Ligoriginal(l), 1234);

  used = Varused;
  int32_t i = Newligitem('q');
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Link(i), 0);
  EXPECT_EQ(Character(i), 'q');
  EXPECT_EQ(Ligoriginal(i), 0);

  used = Varused;
  int32_t d = Newdisc();
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(d), Discretionarynode);
  EXPECT_EQ(Replacecount(d), 0);
  EXPECT_EQ(Prebreaklist(d), 0);
  EXPECT_EQ(Postbreaklist(d), 0);

  used = Varused;
  int32_t m = Newmath(-65536, Mathend);
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(m), Mathnode);
  EXPECT_EQ(Subtype(m), Mathend);
  EXPECT_EQ(Width(m), -65536);

  used = Varused;
  int32_t k = Newkern(-300);
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(k), Kernnode);
  EXPECT_EQ(Subtype(k), Kernnormal);
  EXPECT_EQ(Width(k), -300);

  used = Varused;
  int32_t n = Newpenalty(-10000);
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(n), Penaltynode);
  EXPECT_EQ(Subtype(n), 0);
  EXPECT_EQ(Penaltyvalue(n), -10000);

  for (int32_t q : {b, r, l, i, d, m, k, n}) EXPECT_EQ(Link(q), 0);
}

TEST_F(Nodestest, NewspecCopiesEverythingButTheCount) {
  // A private specification to alter; writing to Zeroglue itself would change the glue of all its
  // other owners.
  int32_t p = Newspec(Zeroglue);
  // A count other than 0 is needed here: had Newspec copied it, q would show 5 instead of 0.
  Specrefcount(p) = 5;
  Stretchorder(p) = Orderinfinite2;
  Shrinkorder(p) = Orderinfinite1;
  Width(p) = 10;
  Stretch(p) = -20;
  Shrink(p) = 30;
  int32_t used = Varused;
  int32_t q = Newspec(p);
  EXPECT_EQ(Varused - used, 4);
  EXPECT_NE(q, p);
  EXPECT_EQ(Specrefcount(q), 0);
  EXPECT_EQ(Stretchorder(q), Orderinfinite2);
  EXPECT_EQ(Shrinkorder(q), Orderinfinite1);
  EXPECT_EQ(Width(q), 10);
  EXPECT_EQ(Stretch(q), -20);
  EXPECT_EQ(Shrink(q), 30);
  EXPECT_EQ(Specrefcount(p), 5);
}

TEST_F(Nodestest, NewglueOfTheZeroGlueSharesItAndCountsAnOwner) {
  // Zeroglue may already have other owners, so the count is compared with this starting value and
  // not with a fixed number.
  int32_t count = Specrefcount(Zeroglue);
  int32_t g = Newglue(Zeroglue);
  EXPECT_EQ(Nodetype(g), Gluenode);
  EXPECT_EQ(Subtype(g), Gluenormal);
  EXPECT_EQ(Leaderbox(g), 0);
  EXPECT_EQ(Gluespecptr(g), Zeroglue);
  EXPECT_EQ(Specrefcount(Zeroglue), count + 1);
  Flushnodelis(g);
  EXPECT_EQ(Specrefcount(Zeroglue), count);
}

TEST_F(Nodestest, ParameterGlueSharesTheParametersSpec) {
  const int32_t n = 3;
  int32_t spec = Newspec(Gluestretchshrink1);
  Width(spec) = 65536 * 4;
  Equiv(Glueparbase + n) = static_cast<Halfword>(spec);  // the parameter owns it: count 0
  int32_t used = Varused;
  int32_t g = Newparamglue(n);
  // Two words are the glue node alone; a copied specification would have made it six.
  EXPECT_EQ(Varused - used, 2);
  EXPECT_EQ(Nodetype(g), Gluenode);
  // The subtype records the parameter number plus one, here 3 + 1 = 4.
  EXPECT_EQ(Subtype(g), n + 1);
  EXPECT_EQ(Leaderbox(g), 0);
  EXPECT_EQ(Gluespecptr(g), spec);
  // The count is the number of owners beyond the first: the parameter is the first, the glue node
  // adds one.
  EXPECT_EQ(Specrefcount(spec), 1);
  Flushnodelis(g);
  EXPECT_EQ(Specrefcount(spec), 0);  // the parameter's spec stays as it was
  // Only the node's two words come back. The count was 1, so flushing lowers it to 0 and keeps the
  // specification, which the parameter still uses.
  EXPECT_EQ(Varused, used);
  EXPECT_EQ(Width(spec), 65536 * 4);
}

TEST_F(Nodestest, SkipParameterGlueGetsAPrivateCopy) {
  const int32_t n = 9;
  int32_t spec = Newspec(Gluestretchorder2);
  Width(spec) = 123456;
  // With a count of 2, a shared or wrongly copied count would show up in the checks below.
  Specrefcount(spec) = 2;
  Equiv(Glueparbase + n) = static_cast<Halfword>(spec);
  // Read after the parameter's specification was made, so the difference covers only what
  // Newskipparam takes: two words for the node and four for the copy.
  int32_t used = Varused;
  int32_t g = Newskipparam(n);
  EXPECT_EQ(Varused - used, 2 + 4);
  EXPECT_EQ(Nodetype(g), Gluenode);
  EXPECT_EQ(Subtype(g), n + 1);
  EXPECT_EQ(Gluespecptr(g), Tempptr);
  EXPECT_NE(Tempptr, spec);
  EXPECT_EQ(Specrefcount(Tempptr), 0);  // the glue node is its only owner
  EXPECT_EQ(Specrefcount(spec), 2);     // the parameter's count is untouched
  EXPECT_EQ(Width(Tempptr), 123456);
  // Only the width was changed above, so stretch and order come from Gluestretchorder2 through two
  // copies in a row.
  EXPECT_EQ(Stretch(Tempptr), 65536);
  EXPECT_EQ(Stretchorder(Tempptr), Orderinfinite2);
  Flushnodelis(g);  // frees the copy with the node
  // All six words are back: a count of 0 means that the flushed node was the last owner, so the
  // copy goes too.
  EXPECT_EQ(Varused, used);
  EXPECT_EQ(Specrefcount(spec), 2);
}

}  // namespace

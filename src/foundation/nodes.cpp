// Node constructors: each takes a node of its kind's size from the low
// region and fills every field in one step; none checks its arguments.
#include "foundation/nodes.h"

#include "input/eqtb.h"

namespace vok {

// The copied spec left by Newskipparam; owned by the list output.
int32_t Tempptr = 0;

int32_t Newnullbox() {
  int32_t p = Getnode(Boxnodesize);
  Nodetype(p) = Hboxnode;
  Subtype(p) = 0;
  Width(p) = 0;
  Depth(p) = 0;
  Height(p) = 0;
  Shiftamount(p) = 0;
  Listptr(p) = 0;
  Gluesign(p) = Signnormal;
  Glueorder(p) = Orderfinite;
  Glueset(p) = 0.0f;
  return p;
}

int32_t Newrule() {
  int32_t p = Getnode(Rulenodesize);
  Nodetype(p) = Rulenode;
  Subtype(p) = 0;
  Width(p) = Runningdim;
  Depth(p) = Runningdim;
  Height(p) = Runningdim;
  return p;
}

int32_t Newligature(int32_t f, int32_t c, int32_t q) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Ligaturenode;
  Subtype(p) = 0;
  Font(Ligchar(p)) = static_cast<Quarterword>(f);
  Character(Ligchar(p)) = static_cast<Quarterword>(c);
  Ligoriginal(p) = static_cast<Halfword>(q);
  return p;
}

int32_t Newligitem(int32_t c) {
  int32_t p = Getnode(Ligitemsize);
  Character(p) = static_cast<Quarterword>(c);
  Ligoriginal(p) = 0;
  return p;
}

int32_t Newdisc() {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Discretionarynode;
  Replacecount(p) = 0;
  Prebreaklist(p) = 0;
  Postbreaklist(p) = 0;
  return p;
}

int32_t Newmath(int32_t w, int32_t s) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Mathnode;
  Subtype(p) = static_cast<Quarterword>(s);
  Width(p) = w;
  return p;
}

int32_t Newspec(int32_t p) {
  int32_t q = Getnode(Gluespecsize);
  Mem[q] = Mem[p];  // both orders
  Specrefcount(q) = 0;
  Width(q) = Width(p);
  Stretch(q) = Stretch(p);
  Shrink(q) = Shrink(p);
  return q;
}

int32_t Newparamglue(int32_t n) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Gluenode;
  Subtype(p) = static_cast<Quarterword>(n + 1);
  Leaderbox(p) = 0;
  int32_t q = Equiv(Glueparbase + n);
  Gluespecptr(p) = static_cast<Halfword>(q);
  ++Specrefcount(q);
  return p;
}

int32_t Newglue(int32_t q) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Gluenode;
  Subtype(p) = Gluenormal;
  Leaderbox(p) = 0;
  Gluespecptr(p) = static_cast<Halfword>(q);
  ++Specrefcount(q);
  return p;
}

// A glue node of parameter n whose spec is a private copy, left in Tempptr
// so that the caller can change its width.
int32_t Newskipparam(int32_t n) {
  Tempptr = Newspec(Equiv(Glueparbase + n));
  int32_t p = Newglue(Tempptr);
  Specrefcount(Tempptr) = 0;
  Subtype(p) = static_cast<Quarterword>(n + 1);
  return p;
}

int32_t Newkern(int32_t w) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Kernnode;
  Subtype(p) = Kernnormal;
  Width(p) = w;
  return p;
}

int32_t Newpenalty(int32_t m) {
  int32_t p = Getnode(Smallnodesize);
  Nodetype(p) = Penaltynode;
  Subtype(p) = 0;
  Penaltyvalue(p) = m;
  return p;
}

}  // namespace vok

// Math list conversion (see mlist.h).
//
// Mlisttohlist makes two passes over a math list. The first prepares every
// noad with the builder of its kind, turns its nucleus into a horizontal
// list (Noadresult, which overlays the nucleus word), attaches the scripts
// and keeps the largest height and depth of the items, which the second
// pass needs to size left and right delimiters. The second pass links the
// translated lists together with the inter-atom glue of the spacing table
// and the penalties after binary and relation atoms, and frees the noads.
// Sub-formulas are converted by recursion (Cleanbox and sub-list nuclei);
// each level keeps its own entry style, maxima and penalty flag in locals.
#include "math/mlist.h"


#include "executive/programbody.h"
#include "foundation/arith.h"
#include "foundation/errors.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "math/noads.h"
#include "output/packaging.h"

namespace vok {

// The list that Mlisttohlist is to convert. It is an argument, copied to a local on entry, because
// nested conversions overwrite it and nobody restores it.
int32_t Curmlist = 0;
// Half of the value (0 to 3) selects display, text, script or scriptscript, and odd values are the
// cramped forms. Whoever changes it must call Setcursize, since Cursize and Curmu are derived from
// it.
int32_t Curstyle = 0;
int32_t Cursize = 0;
Scaled Curmu = 0;
// An argument of Mlisttohlist like Curmlist. It is cleared before each nested conversion here, so
// penalties are not placed inside sub-formulas.
bool Mlistpenalti = false;
// Curf, Curc and Curi are the results of Fetch. Another Fetch replaces them, also one deep inside
// Cleanbox, so a value needed across such a call must be copied first.
int32_t Curf = 0;
int32_t Curc = 0;
Memoryword Curi = {};

// Serves as "no penalty" in pass 2: a value of 10000 or more produces no penalty node.
constexpr int32_t Infpenalty = 10000;

// Brings the size and the math unit in line with Curstyle. One math unit is an eighteenth of the
// quad, so a quad of 18pt gives 1pt.
void Setcursize() {
  Cursize = Stylesize(Curstyle);
  Curmu = Xovern(Mathquad(Cursize), 18);
}

// Makes a field hold a finished box. Builders use it to replace the nucleus, which
// Translatenucleus then hands on unchanged.
static inline void Setsubbox(int32_t field, int32_t b) {
  Fieldkind(field) = Fieldsubbox;
  Fieldptr(field) = static_cast<Halfword>(b);
}

static inline bool Isempty(int32_t field) { return Fieldkind(field) == Fieldempty; }

// |x| div d, the absolute value taken without overflow (also of -2^31).
static inline Scaled Absdiv(int32_t x, int32_t d) {
  // Negating in unsigned arithmetic keeps -2^31 representable: with d = 4 it gives 2^29. The
  // quotient drops the fraction, so x = -10 and d = 4 give 2.
  const uint32_t a = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
  return static_cast<Scaled>(a / static_cast<uint32_t>(d));
}

// Sums, differences and multiples of dimensions below wrap round in 32
// bits, as everywhere in the engine.

// ---------------------------------------------------------------------------
// Fields to boxes.

void Fetch(int32_t a) {
  Curc = Character(a);
  // The family and the size together select the font, so one family can name a different font in
  // each size. Cursize must therefore be current.
  Curf = Equiv(Mathfontbase + Family(a) + Cursize);
  if (Curf == Nullfont) {
    Printnl(262);  // "! "
    Printsize(Cursize);
    Printchar(' ');
    Printint(Family(a));
    Print(881);  // " is not defined (character "
    Print(Curc);
    Printchar(')');
    Help(882, 883, 884, 885);
    Error();
    // A null character makes the callers' Charexists test fail, and the emptied field lets later
    // steps go on as if there were no character.
    Curi = Nullcharacte;
    Fieldkind(a) = Fieldempty;
    return;
  }
  // The range test comes first because Charinfo indexes the font's table by the character code.
  Curi = Curc >= Fontbc[Curf] && Curc <= Fontec[Curf] ? Charinfo(Curf, Curc) : Nullcharacte;
  if (!Charexists(Curi)) {
    Charwarning(Curf, Curc);
    Fieldkind(a) = Fieldempty;
  }
}

// Returns a box holding field p set in style s. The style and size are restored afterwards, but
// Curmlist, Mlistpenalti and the results of Fetch are not.
int32_t Cleanbox(int32_t p, int32_t s) {
  int32_t q;
  switch (Fieldkind(p)) {
    case Fieldmathchar:
      // A lone character is wrapped in a temporary noad so that it takes the full conversion. Pass
      // 2 of that conversion frees the noad.
      Curmlist = Newnoad();
      Mem[Nucleus(Curmlist)] = Mem[p];
      break;
    case Fieldsubbox:
      q = Fieldptr(p);
      goto found;
    case Fieldsublist:
      Curmlist = Fieldptr(p);
      break;
    default:
      q = Newnullbox();
      goto found;
  }
  {
    const int32_t savestyle = Curstyle;
    Curstyle = s;
    Mlistpenalti = false;
    Mlisttohlist();
    // The result hangs after Templisthead, which the next conversion reuses, so it is picked up at
    // once.
    q = Link(Templisthead);
    Curstyle = savestyle;
    Setcursize();
  }
found:
  int32_t x;
  // Character nodes lie at or above Himemmin and have no type or shift fields, so they and the
  // null list are sorted out before those fields are read.
  if (q >= Himemmin || q == Nullpointer) {
    x = Hpack(q, 0, Specadditional);
  } else if (Link(q) == Nullpointer && Nodetype(q) <= Vboxnode && Shiftamount(q) == 0) {
    x = q;  // already a clean box
  } else {
    x = Hpack(q, 0, Specadditional);
  }
  // A lone character keeps its italic correction in the width, not as a kern.
  q = Listptr(x);
  // The kern is taken out after packing, so the box width stays as it was: a character 5 wide with
  // a kern of 1 leaves a box 6 wide.
  if (q >= Himemmin) {
    const int32_t r = Link(q);
    if (r != Nullpointer && r < Himemmin && Link(r) == Nullpointer && Nodetype(r) == Kernnode) {
      Freenode(r, Smallnodesize);
      Link(q) = Nullpointer;
    }
  }
  return x;
}

// ---------------------------------------------------------------------------
// Builders of ordinary atoms, bars, centred boxes, radicals and accents.

// Kerns and ligatures between q and a following character of its family,
// taken from q's lig/kern program.
void Makeord(int32_t q) {
restart:
  // A script on q would stand between the two characters, so pairing applies to bare characters. A
  // nucleus already marked Fieldtextchar also stops here.
  if (!Isempty(Subscript(q)) || !Isempty(Superscript(q)) || Fieldkind(Nucleus(q)) != Fieldmathchar) return;
  int32_t p = Link(q);
  if (p == Nullpointer || Nodetype(p) < Ordnoad || Nodetype(p) > Punctuationnoad) return;
  if (Fieldkind(Nucleus(p)) != Fieldmathchar || Family(Nucleus(p)) != Family(Nucleus(q))) return;
  // Marks q as part of a run of text. Translatenucleus later drops the italic correction of such a
  // character if its font has a nonzero interword space.
  Fieldkind(Nucleus(q)) = Fieldtextchar;
  Fetch(Nucleus(q));
  if (Chartag(Curi) != Tagligkern) return;
  int32_t a = Ligkernstart(Curf, Curi);
  Curc = Character(Nucleus(p));
  Curi = Fontinfo[a];
  // A skip byte above Stopflag in the first instruction means that the program proper starts
  // elsewhere, at the place this instruction encodes.
  if (Skipbyte(Curi) > Stopflag) {
    a = Ligkernrestart(Curf, Curi);
    Curi = Fontinfo[a];
  }
  for (;;) {
    if (Nextchar(Curi) == Curc && Skipbyte(Curi) <= Stopflag) {
      if (Opbyte(Curi) >= Kernflag) {
        // The kern goes between q and p. Pass 1 meets it next as an ordinary kern node and then
        // reaches p.
        const int32_t k = Newkern(Charkern(Curf, Curi));
        Link(k) = Link(q);
        Link(q) = static_cast<Halfword>(k);
        return;
      }
      // Codes 1 and 5 replace q's character, 2 and 6 replace p's, 3, 7 and 11 put a new character
      // between them, and the rest merge both into q.
      const int32_t op = Opbyte(Curi);
      switch (op) {
        case 1:
        case 5:
          Character(Nucleus(q)) = static_cast<Quarterword>(Rembyte(Curi));
          break;
        case 2:
        case 6:
          Character(Nucleus(p)) = static_cast<Quarterword>(Rembyte(Curi));
          break;
        case 3:
        case 7:
        case 11: {
          const int32_t r = Newnoad();
          Character(Nucleus(r)) = static_cast<Quarterword>(Rembyte(Curi));
          Family(Nucleus(r)) = Family(Nucleus(q));
          Link(q) = static_cast<Halfword>(r);
          Link(r) = static_cast<Halfword>(p);
          // With code 11 the new character is marked as text at once, so Makeord returns
          // immediately when pass 1 reaches it and starts no pairing from it.
          Fieldkind(Nucleus(r)) = op < 11 ? Fieldmathchar : Fieldtextchar;
          break;
        }
        default:  // q and p merge
          // q had no scripts, as tested at the top, so p's can be moved over whole. After the copy
          // they belong to q, and just the node p is freed.
          Link(q) = Link(p);
          Character(Nucleus(q)) = static_cast<Quarterword>(Rembyte(Curi));
          Mem[Subscript(q)] = Mem[Subscript(p)];
          Mem[Superscript(q)] = Mem[Superscript(p)];
          Freenode(p, Noadsize);
          break;
      }
      // Codes above 3 end the matching at q. For the others q must become a math character again,
      // or the test at restart would return at once.
      if (op > 3) return;
      Fieldkind(Nucleus(q)) = Fieldmathchar;
      goto restart;
    }
    if (Skipbyte(Curi) >= Stopflag) return;
    // The skip byte counts the instructions to pass over: 0 goes to the next one, and 2 goes from
    // a to a + 3.
    a += Skipbyte(Curi) + 1;
    Curi = Fontinfo[a];
  }
}

// The nucleus is set cramped, with a clearance of three rule thicknesses under a bar of thickness
// t.
void Makeover(int32_t q) {
  const int32_t x = Cleanbox(Nucleus(q), Crampedstyle(Curstyle));
  const Scaled t = Mathrulethickness();
  Setsubbox(Nucleus(q), Overbar(x, Wrappingprod(3, t), t));
}

void Makeunder(int32_t q) {
  const int32_t x = Cleanbox(Nucleus(q), Curstyle);
  const Scaled t = Mathrulethickness();
  const int32_t p = Newkern(Wrappingprod(3, t));
  Link(x) = static_cast<Halfword>(p);
  Link(p) = static_cast<Halfword>(Fractionrule(t));
  const int32_t y = Vpackage(x, 0, Specadditional, Maxdimen);
  // An extra t is added as white space below the rule, and the height is set back to that of x so
  // that the baseline stays. With height 7, depth 2 and t = 1 the total is 14, which gives height
  // 7 and depth 7.
  const Scaled delta = Wrappingsum(Wrappingsum(Height(y), Depth(y)), t);
  Height(y) = Height(x);
  Depth(y) = Wrappingdiff(delta, Height(y));
  Setsubbox(Nucleus(q), y);
}

void Makevcenter(int32_t q) {
  const int32_t v = Fieldptr(Nucleus(q));
  if (Nodetype(v) != Vboxnode) Confusion(537);  // "vcenter"
  // The total extent is split evenly about the axis: an extent of 10 with the axis at 2 gives
  // height 7 and depth 3. Taking the depth as the remainder keeps the total exact when the half is
  // rounded.
  const Scaled delta = Wrappingsum(Height(v), Depth(v));
  Height(v) = Wrappingsum(Mathaxis(Cursize), Half(delta));
  Depth(v) = Wrappingdiff(delta, Height(v));
}

void Makeradical(int32_t q) {
  const int32_t x = Cleanbox(Nucleus(q), Crampedstyle(Curstyle));
  const Scaled t = Mathrulethickness();
  // The clearance under the bar starts as t plus a quarter of the x-height in display styles, and
  // as t plus a quarter of t in the others.
  Scaled clr = Wrappingsum(t, Curstyle < Styletext ? Absdiv(Mathxheight(Cursize), 4) : Absdiv(t, 4));
  const Scaled total = Wrappingsum(Wrappingsum(Height(x), Depth(x)), clr);
  const int32_t y = Vardelimiter(Leftdelimiter(q), Cursize, Wrappingsum(total, t));
  // The sign may come out deeper than asked. With total = 10, a depth of 14 and a clearance of 2,
  // half the excess of 4 raises the clearance to 4.
  const Scaled delta = Wrappingdiff(Depth(y), total);
  if (delta > 0) clr = Wrappingsum(clr, Half(delta));  // half the excess goes into the clearance
  // The sign is lifted until its baseline meets the underside of the bar. The bar takes the sign's
  // height as its thickness, so their tops agree.
  Shiftamount(y) = Wrappingneg(Wrappingsum(Height(x), clr));
  Link(y) = static_cast<Halfword>(Overbar(x, clr, Height(y)));
  Setsubbox(Nucleus(q), Hpack(y, 0, Specadditional));
}

void Makemathacce(int32_t q) {
  Fetch(Accentchar(q));
  // Without an accent character the nucleus stays untouched and is later set plain.
  if (!Charexists(Curi)) return;
  // The accent's data are saved because the Fetch for the skew and the Cleanbox calls below
  // overwrite the globals.
  Memoryword i = Curi;
  int32_t c = Curc;
  const int32_t f = Curf;
  // The skew: the kern between the nucleus character and the skew character.
  Scaled s = 0;
  if (Fieldkind(Nucleus(q)) == Fieldmathchar) {
    Fetch(Nucleus(q));
    if (Chartag(Curi) == Tagligkern) {
      int32_t a = Ligkernstart(Curf, Curi);
      Curi = Fontinfo[a];
      if (Skipbyte(Curi) > Stopflag) {
        a = Ligkernrestart(Curf, Curi);
        Curi = Fontinfo[a];
      }
      for (;;) {
        // The first instruction for the skew character settles the matter. If it is a ligature
        // rather than a kern, s stays 0.
        if (Nextchar(Curi) == Skewchar[Curf]) {
          if (Opbyte(Curi) >= Kernflag && Skipbyte(Curi) <= Stopflag) s = Charkern(Curf, Curi);
          break;
        }
        if (Skipbyte(Curi) >= Stopflag) break;
        a += Skipbyte(Curi) + 1;
        Curi = Fontinfo[a];
      }
    }
  }
  int32_t x = Cleanbox(Nucleus(q), Crampedstyle(Curstyle));
  const Scaled w = Width(x);
  Scaled h = Height(x);
  // The widest successor of the accent that is no wider than the accentee.
  while (Chartag(i) == Taglist) {
    const int32_t y = Rembyte(i);
    const Memoryword j = Charinfo(f, y);
    // With successors 5, 8 and 11 wide over a nucleus 9 wide, the accent of width 8 is chosen. The
    // first accent is kept even if it is too wide.
    if (!Charexists(j) || Charwidth(f, j) > w) break;
    c = y;
    i = j;
  }
  // The accent is moved down by this much onto the nucleus, but by no more than the x-height of
  // its font or the height of the nucleus.
  Scaled delta = h < Xheight(f) ? h : Xheight(f);
  if ((!Isempty(Superscript(q)) || !Isempty(Subscript(q))) && Fieldkind(Nucleus(q)) == Fieldmathchar) {
    // The scripts go on the accented character, not on the accent.
    Flushnodelis(x);
    x = Newnoad();
    Mem[Nucleus(x)] = Mem[Nucleus(q)];
    Mem[Superscript(x)] = Mem[Superscript(q)];
    Mem[Subscript(x)] = Mem[Subscript(q)];
    // The script words now belong to x. If they stayed in q as well, Mlisttohlist would attach the
    // same scripts a second time.
    Mem[Superscript(q)] = Emptyfield;
    Mem[Subscript(q)] = Emptyfield;
    Fieldkind(Nucleus(q)) = Fieldsublist;
    Fieldptr(Nucleus(q)) = static_cast<Halfword>(x);
    x = Cleanbox(Nucleus(q), Curstyle);
    // Scripts may make the box taller, and delta grows equally so that the accent stays at its
    // place over the character: delta 4 and a height going from 6 to 9 give 7.
    delta = Wrappingdiff(Wrappingsum(delta, Height(x)), h);
    h = Height(x);
  }
  int32_t y = Charbox(f, c);
  // Centres the accent over the nucleus width and adds the skew: w = 10, an accent 6 wide and s =
  // 1 shift it by 3.
  Shiftamount(y) = Wrappingsum(s, Half(Wrappingdiff(w, Width(y))));
  // With zero width the accent cannot widen the stack, whose final width is taken from x.
  Width(y) = 0;
  const int32_t p = Newkern(Wrappingneg(delta));
  Link(p) = static_cast<Halfword>(x);
  Link(y) = static_cast<Halfword>(p);
  y = Vpackage(y, 0, Specadditional, Maxdimen);
  Width(y) = Width(x);
  // A low accent must not make the result shorter than the nucleus, so the missing height is added
  // as a kern on top.
  if (Height(y) < h) {
    const int32_t k = Newkern(Wrappingdiff(h, Height(y)));
    Link(k) = Listptr(y);
    Listptr(y) = static_cast<Halfword>(k);
    Height(y) = h;
  }
  Setsubbox(Nucleus(q), y);
}

// ---------------------------------------------------------------------------
// Builders of fractions, operators, scripts and delimiters.

void Makefraction(int32_t q) {
  const Scaled t = Mathrulethickness();
  if (Thickness(q) == Defaultthickness) Thickness(q) = t;
  const Scaled th = Thickness(q);
  const bool display = Curstyle < Styletext;
  int32_t x = Cleanbox(Numerator(q), Numstyle(Curstyle));
  int32_t z = Cleanbox(Denominator(q), Denomstyle(Curstyle));
  // The narrower part is reset to the width of the wider one, so both have equal width in the
  // stack.
  if (Width(x) < Width(z)) {
    x = Rebox(x, Width(z));
  } else {
    z = Rebox(z, Width(x));
  }
  Scaled shiftup, shiftdown;
  if (display) {
    shiftup = Fracnumup1(Cursize);
    shiftdown = Fracdenomdown1(Cursize);
  } else {
    shiftdown = Fracdenomdown2(Cursize);
    shiftup = th != 0 ? Fracnumup2(Cursize) : Fracnumup3(Cursize);
  }
  const Scaled axis = Mathaxis(Cursize);
  Scaled delta;
  if (th == 0) {
    const Scaled clr = Wrappingprod(display ? 7 : 3, t);
    // Without a rule, the gap is measured from the bottom of the numerator to the top of the
    // denominator, and a shortage is shared by both. A required 7 against an actual 3 moves each
    // part by 2.
    delta = Half(Wrappingdiff(clr, Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingdiff(Height(z), shiftdown))));
    if (delta > 0) {
      shiftup = Wrappingsum(shiftup, delta);
      shiftdown = Wrappingsum(shiftdown, delta);
    }
  } else {
    const Scaled clr = display ? Wrappingprod(3, th) : th;
    delta = Half(th);
    // With a rule, the gaps above and below it are checked separately, so one part can move while
    // the other stays. The rule reaches delta above and below the axis.
    const Scaled delta1 = Wrappingdiff(clr, Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingsum(axis, delta)));
    const Scaled delta2 = Wrappingdiff(clr, Wrappingdiff(Wrappingdiff(axis, delta), Wrappingdiff(Height(z), shiftdown)));
    if (delta1 > 0) shiftup = Wrappingsum(shiftup, delta1);
    if (delta2 > 0) shiftdown = Wrappingsum(shiftdown, delta2);
  }
  // The vertical box is put together by hand because its height and depth must be measured from
  // the formula's baseline, as the two shifts define it.
  const int32_t v = Newnullbox();
  Nodetype(v) = Vboxnode;
  Height(v) = Wrappingsum(shiftup, Height(x));
  Depth(v) = Wrappingsum(Depth(z), shiftdown);
  Width(v) = Width(x);
  int32_t p;
  if (th == 0) {
    p = Newkern(Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingdiff(Height(z), shiftdown)));
    Link(p) = static_cast<Halfword>(z);
  } else {
    const int32_t y = Fractionrule(th);  // centred on the axis
    p = Newkern(Wrappingdiff(Wrappingdiff(axis, delta), Wrappingdiff(Height(z), shiftdown)));
    Link(y) = static_cast<Halfword>(p);
    Link(p) = static_cast<Halfword>(z);
    p = Newkern(Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingsum(axis, delta)));
    Link(p) = static_cast<Halfword>(y);
  }
  Link(x) = static_cast<Halfword>(p);
  Listptr(v) = static_cast<Halfword>(x);
  delta = display ? Delimsize1(Cursize) : Delimsize2(Cursize);
  x = Vardelimiter(Leftdelimiter(q), Cursize, delta);
  Link(x) = static_cast<Halfword>(v);
  z = Vardelimiter(Rightdelimiter(q), Cursize, delta);
  Link(v) = static_cast<Halfword>(z);
  // This overwrites the nucleus word. Pass 1 therefore goes straight to the dimension check after
  // a fraction and does not call Translatenucleus.
  Noadresult(q) = Hpack(x, 0, Specadditional);
}

// Returns the italic correction of a single-character operator, or 0. With limits the complete
// stack is already in Noadresult and pass 1 skips the scripts; otherwise the value goes on to
// Makescripts.
Scaled Makeop(int32_t q) {
  if (Subtype(q) == Opdefaultlimits && Curstyle < Styletext) Subtype(q) = Oplimits;
  Scaled delta = 0;
  if (Fieldkind(Nucleus(q)) == Fieldmathchar) {
    Fetch(Nucleus(q));
    if (Curstyle < Styletext && Chartag(Curi) == Taglist) {  // the larger display form
      const int32_t c = Rembyte(Curi);
      const Memoryword i = Charinfo(Curf, c);
      if (Charexists(i)) {
        Curc = c;
        Curi = i;
        // The larger character is stored in the noad because Cleanbox fetches it again from there.
        Character(Nucleus(q)) = static_cast<Quarterword>(c);
      }
    }
    delta = Charitalic(Curf, Curi);
    const int32_t x = Cleanbox(Nucleus(q), Curstyle);
    // A subscript beside the operator tucks in under the slant, so the correction leaves the
    // width. Makescripts gives it back to a superscript as a shift.
    if (!Isempty(Subscript(q)) && Subtype(q) != Oplimits) Width(x) = Wrappingdiff(Width(x), delta);
    // Centres the operator on the axis: height 8, depth 2 and axis 2 give a shift down of 1,
    // leaving 7 above the baseline and 3 below.
    Shiftamount(x) = Wrappingdiff(Half(Wrappingdiff(Height(x), Depth(x))), Mathaxis(Cursize));
    Setsubbox(Nucleus(q), x);
  }
  if (Subtype(q) == Oplimits) {
    int32_t x = Cleanbox(Superscript(q), Supstyle(Curstyle));
    int32_t y = Cleanbox(Nucleus(q), Curstyle);
    int32_t z = Cleanbox(Subscript(q), Substyle(Curstyle));
    const int32_t v = Newnullbox();
    Nodetype(v) = Vboxnode;
    Width(v) = Width(y);
    if (Width(x) > Width(v)) Width(v) = Width(x);
    if (Width(z) > Width(v)) Width(v) = Width(z);
    x = Rebox(x, Width(v));
    y = Rebox(y, Width(v));
    z = Rebox(z, Width(v));
    // The limits follow the slant: the upper one moves right by half the correction, the lower one
    // left by the same amount.
    Shiftamount(x) = Half(delta);
    Shiftamount(z) = -Shiftamount(x);
    Height(v) = Height(y);
    Depth(v) = Depth(y);
    if (Isempty(Superscript(q))) {
      // An empty field gave an empty box, so freeing the box node alone is enough.
      Freenode(x, Boxnodesize);
      Listptr(v) = static_cast<Halfword>(y);
    } else {
      // The gap shrinks as the limit gets deeper, down to a minimum. With a rise of 10 and a
      // minimum of 5, depth 3 gives 7, while depth 7 would give 3 and is raised to 5.
      Scaled shiftup = Wrappingdiff(Limitriseabove(), Depth(x));
      if (shiftup < Limitgapabove()) shiftup = Limitgapabove();
      int32_t p = Newkern(shiftup);
      Link(p) = static_cast<Halfword>(y);
      Link(x) = static_cast<Halfword>(p);
      p = Newkern(Limitpadding());
      Link(p) = static_cast<Halfword>(x);
      Listptr(v) = static_cast<Halfword>(p);
      Height(v) = Wrappingsum(Wrappingsum(Wrappingsum(Height(v), Limitpadding()), Wrappingsum(Height(x), Depth(x))),
                              shiftup);
    }
    if (Isempty(Subscript(q))) {
      Freenode(z, Boxnodesize);
    } else {
      Scaled shiftdown = Wrappingdiff(Limitdropbelow(), Height(z));
      if (shiftdown < Limitgapbelow()) shiftdown = Limitgapbelow();
      int32_t p = Newkern(shiftdown);
      Link(y) = static_cast<Halfword>(p);
      Link(p) = static_cast<Halfword>(z);
      p = Newkern(Limitpadding());
      Link(z) = static_cast<Halfword>(p);
      Depth(v) = Wrappingsum(Wrappingsum(Wrappingsum(Depth(v), Limitpadding()), Wrappingsum(Height(z), Depth(z))),
                             shiftdown);
    }
    Noadresult(q) = v;
  }
  return delta;
}

// Attaches the scripts after the translated nucleus. At least one script must be present, since an
// empty superscript is taken to mean that there is a subscript.
void Makescripts(int32_t q, Scaled delta) {
  int32_t p = Noadresult(q);
  Scaled shiftup, shiftdown;
  if (p >= Himemmin) {
    shiftup = 0;
    shiftdown = 0;
  } else {
    // This box serves to measure the nucleus. Freeing its node leaves the list p intact for use
    // below.
    const int32_t z = Hpack(p, 0, Specadditional);
    const int32_t t = Curstyle < Stylescript ? Sizescript : Sizescriptscript;
    shiftup = Wrappingdiff(Height(z), Supdropamount(t));
    shiftdown = Wrappingsum(Depth(z), Subdropamount(t));
    Freenode(z, Boxnodesize);
  }
  int32_t x;
  if (Isempty(Superscript(q))) {
    x = Cleanbox(Subscript(q), Substyle(Curstyle));
    Width(x) = Wrappingsum(Width(x), Parscriptgap());
    if (shiftdown < Subdown1(Cursize)) shiftdown = Subdown1(Cursize);
    // Keeps the top of a lone subscript from rising above four fifths of the x-height.
    const Scaled clr = Wrappingdiff(Height(x), Absdiv(Wrappingprod(4, Mathxheight(Cursize)), 5));
    if (shiftdown < clr) shiftdown = clr;
    Shiftamount(x) = shiftdown;
  } else {
    x = Cleanbox(Superscript(q), Supstyle(Curstyle));
    Width(x) = Wrappingsum(Width(x), Parscriptgap());
    Scaled clr;
    if (Curstyle % 2 == 1) {
      clr = Supup3(Cursize);
    } else if (Curstyle < Styletext) {
      clr = Supup1(Cursize);
    } else {
      clr = Supup2(Cursize);
    }
    if (shiftup < clr) shiftup = clr;
    // Keeps the bottom of the superscript at least a quarter of the x-height above the baseline.
    clr = Wrappingsum(Depth(x), Absdiv(Mathxheight(Cursize), 4));
    if (shiftup < clr) shiftup = clr;
    if (Isempty(Subscript(q))) {
      Shiftamount(x) = -shiftup;
    } else {
      const int32_t y = Cleanbox(Subscript(q), Substyle(Curstyle));
      Width(y) = Wrappingsum(Width(y), Parscriptgap());
      if (shiftdown < Subdown2(Cursize)) shiftdown = Subdown2(Cursize);
      // The scripts must be at least four rule thicknesses apart, and the subscript moves down
      // first to reach this.
      clr = Wrappingdiff(Wrappingprod(4, Mathrulethickness()),
                         Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingdiff(Height(y), shiftdown)));
      if (clr > 0) {
        shiftdown = Wrappingsum(shiftdown, clr);
        // If the superscript's bottom is still below four fifths of the x-height, both scripts
        // move up together, which keeps the gap just made. A bottom at 2 against a required 4
        // raises both by 2.
        clr = Wrappingdiff(Absdiv(Wrappingprod(4, Mathxheight(Cursize)), 5), Wrappingdiff(shiftup, Depth(x)));
        if (clr > 0) {
          shiftup = Wrappingsum(shiftup, clr);
          shiftdown = Wrappingdiff(shiftdown, clr);
        }
      }
      Shiftamount(x) = delta;  // the superscript sits delta right of the subscript
      p = Newkern(Wrappingdiff(Wrappingdiff(shiftup, Depth(x)), Wrappingdiff(Height(y), shiftdown)));
      Link(x) = static_cast<Halfword>(p);
      Link(p) = static_cast<Halfword>(y);
      x = Vpackage(x, 0, Specadditional, Maxdimen);
      // The packed box has its baseline at the subscript, its last item, so shifting by shiftdown
      // puts both scripts in place.
      Shiftamount(x) = shiftdown;
    }
  }
  if (Noadresult(q) == Nullpointer) {
    Noadresult(q) = x;
  } else {
    p = Noadresult(q);
    while (Link(p) != Nullpointer) p = Link(p);
    Link(p) = static_cast<Halfword>(x);
  }
}

int32_t Makeleftrigh(int32_t q, int32_t style, Scaled maxd, Scaled maxh) {
  // Uses the style at the start of the list, so that the left and right delimiters agree even if
  // the style changed between them.
  Cursize = Stylesize(style);
  // With maxh 10, maxd 4 and the axis at 2, the formula reaches 6 below the axis and 8 above it,
  // so 8 decides the size.
  Scaled delta2 = Wrappingsum(maxd, Mathaxis(Cursize));
  Scaled delta1 = Wrappingdiff(Wrappingsum(maxh, maxd), delta2);
  if (delta2 > delta1) delta1 = delta2;  // the larger extent from the axis
  // The delimiter covers a share of the formula or falls short by a fixed slack, whichever gives
  // more. An extent of 500000 with ratio 901 gives 901000, against 672320 for a slack of 327680.
  Scaled delta = Wrappingprod(delta1 / 500, Pardelimiterratio());
  delta2 = Wrappingdiff(Wrappingsum(delta1, delta1), Pardelimiterslack());
  if (delta < delta2) delta = delta2;
  Noadresult(q) = Vardelimiter(Delimiter(q), Cursize, delta);
  // Maps Leftnoad to Openingnoad and Rightnoad to the type equally far beyond it, for the spacing
  // table. This relies on the numeric order of the noad types.
  return Nodetype(q) - (Leftnoad - Openingnoad);
}

// ---------------------------------------------------------------------------
// The conversion.

// The nucleus of q as a horizontal list; delta is the italic correction
// still to place before the scripts.
static int32_t Translatenucleus(int32_t q, Scaled& delta) {
  int32_t p = Nullpointer;
  switch (Fieldkind(Nucleus(q))) {
    case Fieldmathchar:
    case Fieldtextchar:
      Fetch(Nucleus(q));
      if (Charexists(Curi)) {
        delta = Charitalic(Curf, Curi);
        p = Newcharacter(Curf, Curc);
        if (Fieldkind(Nucleus(q)) == Fieldtextchar && Space(Curf) != 0) delta = 0;  // no correction inside a word
        // Without a subscript the correction becomes a kern here and is cleared so that it is not
        // applied twice. With one, delta is left for Makescripts to shift the superscript.
        if (Isempty(Subscript(q)) && delta != 0) {
          Link(p) = static_cast<Halfword>(Newkern(delta));
          delta = 0;
        }
      }
      break;
    case Fieldempty:
      break;
    case Fieldsubbox:
      p = Fieldptr(Nucleus(q));
      break;
    case Fieldsublist: {
      Curmlist = Fieldptr(Nucleus(q));
      const int32_t savestyle = Curstyle;
      Mlistpenalti = false;
      Mlisttohlist();
      // A style change inside the sub-list must not leak out, so the style and the sizes derived
      // from it are set back.
      Curstyle = savestyle;
      Setcursize();
      p = Hpack(Link(Templisthead), 0, Specadditional);
      break;
    }
    default:
      Confusion(887);  // "mlist field"
  }
  return p;
}

// The glue parameter (15, 16 or 17) that the spacing table puts between
// atoms of classes l and r in Curstyle, or 0.
static int32_t Spacingglue(int32_t l, int32_t r) {
  // The table is a pool string of digits, eight to a row, with the left class choosing the row.
  // Digits 1, 3 and 4 give no glue in script styles, while 2 applies in all styles.
  switch (Strpool[Magicoffset + 8 * l + r]) {
    case '0':
      return 0;
    case '1':
      return Curstyle < Stylescript ? 15 : 0;
    case '2':
      return 15;
    case '3':
      return Curstyle < Stylescript ? 16 : 0;
    case '4':
      return Curstyle < Stylescript ? 17 : 0;
    default:
      Confusion(890);  // "math spacing"
  }
}

void Mlisttohlist() {
  // The arguments are copied first, because nested conversions change the globals while this list
  // is still being worked on.
  const int32_t mlist = Curmlist;
  const bool penalties = Mlistpenalti;
  const int32_t style = Curstyle;
  int32_t q = mlist;
  int32_t r = Nullpointer;
  // Starting as if after an operator turns a binary atom at the head of the list into an ordinary
  // one.
  int32_t rtype = Opnoad;
  Scaled maxh = 0;
  Scaled maxd = 0;
  Curstyle = style;
  Setcursize();

  // Pass 1: translate every noad.
  while (q != Nullpointer) {
    Scaled delta = 0;
  reswitch:
    switch (Nodetype(q)) {
      case Binarynoad:
        switch (rtype) {
          case Binarynoad:
          case Opnoad:
          case Relationnoad:
          case Openingnoad:
          case Punctuationnoad:
          case Leftnoad:
            // After these types a binary atom has no left operand, so it becomes ordinary. The
            // switch is taken again so that Makeord sees it.
            Nodetype(q) = Ordnoad;
            goto reswitch;
          default:
            break;
        }
        break;
      case Relationnoad:
      case Closingnoad:
      case Punctuationnoad:
      case Rightnoad:
        // A binary atom directly before one of these has no right operand and is made ordinary
        // after the fact.
        if (rtype == Binarynoad) Nodetype(r) = Ordnoad;
        if (Nodetype(q) == Rightnoad) goto donewithnoad;
        break;
      case Openingnoad:
      case Innernoad:
        break;
      case Leftnoad:
        // Delimiters need the final maxima, so they are sized in pass 2.
        goto donewithnoad;
      case Ordnoad:
        Makeord(q);
        break;
      case Opnoad:
        delta = Makeop(q);
        if (Subtype(q) == Oplimits) goto checkdimensions;
        break;
      case Radicalnoad:
        Makeradical(q);
        break;
      case Undernoad:
        Makeunder(q);
        break;
      case Overnoad:
        Makeover(q);
        break;
      case Accentnoad:
        Makemathacce(q);
        break;
      case Vcenternoad:
        Makevcenter(q);
        break;
      case Fractionnoad:
        Makefraction(q);
        goto checkdimensions;
      case Stylenode:
        Curstyle = Subtype(q);
        Setcursize();
        goto donewithnode;
      case Choicenode: {
        int32_t p;
        // The list for the current style is detached before the four fields are flushed, so it
        // survives while the others are freed.
        switch (Curstyle / 2) {
          case 0:
            p = Choicedisplay(q);
            Choicedisplay(q) = Nullpointer;
            break;
          case 1:
            p = Choicetext(q);
            Choicetext(q) = Nullpointer;
            break;
          case 2:
            p = Choicescript(q);
            Choicescript(q) = Nullpointer;
            break;
          default:
            p = Choicescriptscript(q);
            Choicescriptscript(q) = Nullpointer;
            break;
        }
        Flushnodelis(Choicedisplay(q));
        Flushnodelis(Choicetext(q));
        Flushnodelis(Choicescript(q));
        Flushnodelis(Choicescriptscript(q));
        // The node turns into a style node in place and the chosen list is spliced in after it, so
        // the loop goes on into that list.
        Nodetype(q) = Stylenode;
        Subtype(q) = static_cast<Quarterword>(Curstyle);
        Width(q) = 0;
        Depth(q) = 0;
        if (p != Nullpointer) {
          const int32_t z = Link(q);
          Link(q) = static_cast<Halfword>(p);
          while (Link(p) != Nullpointer) p = Link(p);
          Link(p) = static_cast<Halfword>(z);
        }
        goto donewithnode;
      }
      case Insertnode:
      case Marknode:
      case Adjustnode:
      case Whatsitnode:
      case Penaltynode:
      case Discretionarynode:
        goto donewithnode;
      case Rulenode:
        if (Height(q) > maxh) maxh = Height(q);
        if (Depth(q) > maxd) maxd = Depth(q);
        goto donewithnode;
      case Gluenode:
        if (Subtype(q) == Muglue) {
          const int32_t x = Gluespecptr(q);
          // The glue is converted now, while Curmu matches the style at this point, and the
          // reference to the old specification is given up.
          const int32_t y = Mathglue(x, Curmu);
          Deletegluere(x);
          Gluespecptr(q) = static_cast<Halfword>(y);
          Subtype(q) = Gluenormal;
        } else if (Cursize != Sizetext && Subtype(q) == Gluecondmath) {
          // In script sizes this glue cancels a glue or kern right after it. That node is unlinked
          // completely before flushing, or the rest of the list would be freed with it.
          const int32_t p = Link(q);
          if (p != Nullpointer && p < Himemmin && (Nodetype(p) == Gluenode || Nodetype(p) == Kernnode)) {
            Link(q) = Link(p);
            Link(p) = Nullpointer;
            Flushnodelis(p);
          }
        }
        goto donewithnode;
      case Kernnode:
        Mathkern(q, Curmu);
        goto donewithnode;
      default:
        Confusion(886);  // "mlist pass 1"
    }
    {
      const int32_t p = Translatenucleus(q, delta);
      // From here on the nucleus word holds the translated list, so the nucleus can no longer be
      // read as a field.
      Noadresult(q) = p;
      if (!Isempty(Subscript(q)) || !Isempty(Superscript(q))) Makescripts(q, delta);
    }
  checkdimensions: {
    // Packed just to learn the height and depth. The list stays with the noad, and the box node is
    // freed.
    const int32_t z = Hpack(Noadresult(q), 0, Specadditional);
    if (Height(z) > maxh) maxh = Height(z);
    if (Depth(z) > maxd) maxd = Depth(z);
    Freenode(z, Boxnodesize);
  }
  donewithnoad:
    // Noads alone get here. Glue, penalties and style nodes skip this step, so the neighbour rules
    // for binary atoms look through them.
    r = q;
    rtype = Nodetype(r);
  donewithnode:
    q = Link(q);
  }
  // A binary atom at the end of the list has no right operand either.
  if (rtype == Binarynoad) Nodetype(r) = Ordnoad;

  // Pass 2: link the translations with spacing and penalties; free the noads.
  int32_t p = Templisthead;
  Link(p) = Nullpointer;
  q = mlist;
  // Zero means that no atom has been output yet, so no spacing goes before the first.
  rtype = 0;
  // Pass 2 starts again in the entry style and follows the style nodes a second time, so the
  // spacing uses the style valid at each atom.
  Curstyle = style;
  Setcursize();
  while (q != Nullpointer) {
    int32_t t = Ordnoad;
    int32_t s = Noadsize;
    int32_t pen = Infpenalty;
    switch (Nodetype(q)) {
      case Opnoad:
      case Openingnoad:
      case Closingnoad:
      case Punctuationnoad:
      case Innernoad:
        t = Nodetype(q);
        break;
      case Binarynoad:
        t = Binarynoad;
        pen = Parbinarypenalty();
        break;
      case Relationnoad:
        t = Relationnoad;
        pen = Parrelationpenalty();
        break;
      case Ordnoad:
      case Vcenternoad:
      case Overnoad:
      case Undernoad:
        break;
      case Radicalnoad:
        s = Radicalnoadsize;
        break;
      case Accentnoad:
        s = Accentnoadsize;
        break;
      case Fractionnoad:
        t = Innernoad;
        s = Fractionnoadsize;
        break;
      case Leftnoad:
      case Rightnoad:
        t = Makeleftrigh(q, style, maxd, maxh);
        break;
      case Stylenode:
        Curstyle = Subtype(q);
        s = Stylenodesize;
        Setcursize();
        goto deleteq;
      case Whatsitnode:
      case Penaltynode:
      case Rulenode:
      case Discretionarynode:
      case Adjustnode:
      case Insertnode:
      case Marknode:
      case Gluenode:
      case Kernnode:
        // Such a node moves to the output as it is. q advances before the link is cut, and rtype
        // stays, so the next atom is still spaced against the previous one.
        Link(p) = static_cast<Halfword>(q);
        p = q;
        q = Link(q);
        Link(p) = Nullpointer;
        continue;
      default:
        Confusion(888);  // "mlist pass 2"
    }
    if (rtype > 0) {
      const int32_t x = Spacingglue(rtype, t);
      if (x != 0) {
        const int32_t y = Mathglue(Equiv(Glueparbase + x), Curmu);
        const int32_t z = Newglue(y);
        Specrefcount(y) = 0;  // z is its only owner
        Link(p) = static_cast<Halfword>(z);
        p = z;
        // Records in the node which glue parameter it came from, offset by one.
        Subtype(z) = static_cast<Quarterword>(x + 1);
      }
    }
    if (Noadresult(q) != Nullpointer) {
      Link(p) = static_cast<Halfword>(Noadresult(q));
      // A translation can be several nodes long, so p runs on to its last node before anything is
      // appended.
      do p = Link(p); while (Link(p) != Nullpointer);
    }
    // No penalty follows the last item, and none is added before an explicit penalty or a
    // relation.
    if (penalties && Link(q) != Nullpointer && pen < Infpenalty) {
      const int32_t next = Nodetype(Link(q));
      if (next != Penaltynode && next != Relationnoad) {
        const int32_t z = Newpenalty(pen);
        Link(p) = static_cast<Halfword>(z);
        p = z;
      }
    }
    rtype = t;
  deleteq:
    // The link is read before the noad is freed, with the size chosen for its type above. Its
    // translation has already moved to the output.
    r = q;
    q = Link(q);
    Freenode(r, s);
  }
}

}  // namespace vok

// Displays of tokens, short lists and node fields: token lists with every
// kind of token, the limit and the split mark, the runaway report, the
// one-line display of a list with font changes, and the field printers.
#include <initializer_list>
#include <string>
#include <vector>

#include "harness.h"

#include "foundation/display.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/scanner.h"
#include "input/toklists.h"

using namespace vok;
using namespace vokharness;

namespace {

const std::string Esc = "\\";  // the escape character parameter starts at 92

// Token t of command m and character c.
constexpr int32_t Tok(int32_t m, int32_t c) { return m * 256 + c; }

// How text printed from column 0 of a fresh terminal line appears: a line
// ends after the 79th character.
std::string Terminalform(const std::string& text) {
  // The break goes in directly after the 79th character, even when the text ends there, so 80
  // characters become 79, a newline and one more. A newline in the text restarts the count.
  std::string out;
  int32_t col = 0;
  for (char c : text) {
    out += c;
    if (c == '\n') { col = 0; continue; }
    if (++col == Outputlinelength) { out += '\n'; col = 0; }
  }
  return out;
}

class Displaytest : public vokharness::Enginetest {
 protected:
  // What f prints on the terminal from a fresh line.
  template <typename F>
  std::string Printed(F f) {
    // Println has to come before Clearterminal: it brings the column back to 0, and the newline it
    // may print is then dropped from the captured text. In the other order that newline would
    // stand at the front of every result.
    Println();
    Clearterminal();
    f();
    return Terminaltext();
  }
};

// An unused hashed entry named `name`.
int32_t Hashedname(const std::string& name) {
  // The entry is found by walking up from Hashbase, not by hashing the name, and the walk has no
  // upper bound, so a free entry must exist.
  int32_t p = Hashbase;
  while (Hashtext(p) != 0) ++p;
  // A nonzero text marks the entry as taken, so the next call moves on to another one.
  Hashtext(p) = static_cast<Halfword>(Makestr(name));
  return p;
}

TEST_F(Displaytest, TokenListsShowEveryKindOfToken) {
  const int32_t foo = Hashedname("foo");
  struct Case {
    const char* what;
    std::vector<int32_t> toks;
    std::string expected;
  };
  // In the first case the two tokens of command 13 are numbered as they come, giving #1#2, and
  // command 14 prints string 554. The body then gives a, #2, ## for the doubled character and #1,
  // which run together as a#2###1. In the third case character 1 shows as ^^A (1 + 64 = 65) and
  // 200 as ^^c8, its hexadecimal form. In the last, names made of letters get a space after them,
  // while \1 and the active ~ do not.
  const std::vector<Case> cases = {
      {"a parameter text, its body and a doubled parameter character",
       {Tok(13, '#'), Tok(13, '#'), Tok(14, 0), Tok(11, 'a'), Tok(5, 2), Tok(6, '#'), Tok(5, 1)},
       "#1#2" + Pooltext(554) + "a#2###1"},
      {"the parameter character is the one of the parameter text",
       {Tok(13, '!'), Tok(14, 0), Tok(5, 1)},
       "!1" + Pooltext(554) + "!1"},
      {"characters of every category that a list can hold",
       {Tok(1, '{'), Tok(2, '}'), Tok(3, '$'), Tok(4, '&'), Tok(7, '^'), Tok(8, '_'),
        Tok(10, ' '), Tok(11, 'Z'), Tok(12, '7'), Tok(12, 1), Tok(11, 200)},
       "{}$&^_ Z7^^A^^c8"},
      {"commands that cannot occur in a list",
       {Tok(0, 'a'), Tok(9, 'b'), Tok(15, 'c')},
       Esc + Pooltext(553) + Esc + Pooltext(553) + Esc + Pooltext(553)},
      {"control sequences of every region",
       {Cstokenbase + foo, Cstokenbase + Singlebase + 'q', Cstokenbase + Singlebase + '1',
        Cstokenbase + Activebase + '~', Cstokenbase + Nullcs, Cstokenbase + Singlebase + 'q'},
       Esc + "foo " + Esc + "q " + Esc + "1" + "~" + Esc + Pooltext(502) + Esc + Pooltext(503) +
           Esc + "q "},
  };
  for (const Case& c : cases) {
    int32_t p = Makelist(c.toks);
    // The second argument is the node to split at; 0 matches no node, and the limit of 1000 is far
    // above the length of these lists.
    EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 1000); }), Terminalform(c.expected)) << c.what;
  }
}

TEST_F(Displaytest, TheDisplayStopsAtATenthParameterOrABadReference) {
  std::vector<int32_t> ten(10, Tok(13, '#'));
  ten.push_back(Tok(14, 0));
  ten.push_back(Tok(11, 'b'));
  int32_t p = Makelist(ten);
  // The character after "9" is ":"; nothing follows, not even the cut mark.
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 1000); }), "#1#2#3#4#5#6#7#8#9#:");

  // Reference 10 is past the last possible digit, so it prints as #! and ends the display before
  // b. With no parameter text in the list, the parameter character is # by default.
  p = Makelist({Tok(11, 'a'), Tok(5, 10), Tok(11, 'b')});
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 1000); }), "a#!");
}

TEST_F(Displaytest, TheLimitCutsTheListAfterTheTokenThatReachesIt) {
  std::vector<int32_t> xs(100, Tok(11, 'x'));
  int32_t p = Makelist(xs);
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 62); }),
            Terminalform(std::string(62, 'x') + Esc + Pooltext(552)));

  // Exactly as long as the limit: nothing is cut.
  p = Makelist(std::vector<int32_t>(62, Tok(11, 'y')));
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 62); }), std::string(62, 'y'));

  // A control sequence is printed whole, then the list is cut.
  const int32_t foo = Hashedname("foo");
  // The limit is tested before each token. After ab the count is 2, below 3, so the name goes out
  // in full with its space; the count is then 7 and c gives way to the cut mark.
  p = Makelist({Tok(11, 'a'), Tok(11, 'b'), Cstokenbase + foo, Tok(11, 'c')});
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 3); }), "ab" + Esc + "foo " + Esc + Pooltext(552));
}

TEST_F(Displaytest, TheSplitMarkSetsTheContextCounts) {
  int32_t p = Makelist(std::vector<int32_t>(60, Tok(12, '.')));
  Selector = Selectornoprint;  // Tally still counts
  const struct {
    int32_t at;
    int32_t trick;
  } cases[] = {{0, 72}, {10, 72}, {41, 72}, {42, 73}, {50, 81}};
  // Each token prints one character, so the count on reaching the split node equals its index from
  // 0. The expected Trickcount is the larger of 72 and that count plus 31: 41 gives 72, 42 gives
  // 73 and 50 gives 81.
  for (const auto& c : cases) {
    // No count can be -1, so a value left over from the previous round cannot pass for a fresh
    // one.
    Firstcount = -1;
    Trickcount = -1;
    Showtokenlis(p, Nth(p, c.at), 1000);
    EXPECT_EQ(Firstcount, c.at);
    EXPECT_EQ(Trickcount, c.trick) << "split at " << c.at;
  }
  // A split node that is never reached leaves both alone.
  Firstcount = -1;
  Trickcount = -1;
  // The limit of 20 ends the display well before node 40.
  Showtokenlis(p, Nth(p, 40), 20);
  EXPECT_EQ(Firstcount, -1);
  EXPECT_EQ(Trickcount, -1);
}

TEST_F(Displaytest, ADamagedPointerEndsTheDisplay) {
  int32_t p = Makelist({Tok(11, 'a'), Tok(11, 'b')});
  Link(Nth(p, 1)) = 100;  // into the low region
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 1000); }), "ab" + Esc + Pooltext(307));
  // This is the other bound, one past the last word of memory. The bad link is reported in place
  // of a next token and is not followed.
  Link(Nth(p, 1)) = static_cast<Halfword>(Memend + 1);
  EXPECT_EQ(Printed([&] { Showtokenlis(p, 0, 1000); }), "ab" + Esc + Pooltext(307));
}

TEST_F(Displaytest, TokenshowAndPrintmark) {
  // Tokenshow and Printmark take the stored form of a list, whereas Showtokenlis is given the
  // first token itself.
  int32_t r = Stored(Makelist({Tok(11, 'h'), Tok(12, '!')}));
  EXPECT_EQ(Printed([&] { Tokenshow(r); }), "h!");
  EXPECT_EQ(Printed([&] { Tokenshow(0); }), "");
  EXPECT_EQ(Printed([&] { Printmark(r); }), "{h!}");
  // A mark shows at most 69 characters' worth.
  int32_t longmark = Stored(Makelist(std::vector<int32_t>(80, Tok(11, 'm'))));
  EXPECT_EQ(Printed([&] { Printmark(longmark); }),
            Terminalform("{" + std::string(69, 'm') + Esc + Pooltext(552) + "}"));
  // Location 50 cannot hold a token list, yet both braces are still printed around the report.
  EXPECT_EQ(Printed([&] { Printmark(50); }), "{" + Esc + Pooltext(307) + "}");
}

TEST_F(Displaytest, RunawayNamesWhatWasBeingAbsorbed) {
  // The three lists hold different characters, so the output tells which one was read. Defref
  // serves both defining and absorbing and holds a stored list; matching and aligning read the
  // plain lists linked from the two list heads.
  int32_t defining = Stored(Makelist({Tok(11, 'd'), Tok(11, 'e')}));
  Link(Templisthead) = static_cast<Halfword>(Makelist({Tok(11, 'a'), Tok(11, 'r')}));
  Link(Holdlisthead) = static_cast<Halfword>(Makelist({Tok(4, '&')}));
  Defref = defining;
  const struct {
    int32_t status;
    int32_t what;
    std::string tokens;
  } cases[] = {{Scannerdefining, 568, "de"},
               {Scannermatching, 569, "ar"},
               {Scanneraligning, 570, "&"},
               {Scannerabsorbing, 571, "de"}};
  for (const auto& c : cases) {
    Scannerstatu = c.status;
    EXPECT_EQ(Printed([] { Runaway(); }),
              Terminalform(Pooltext(567) + Pooltext(c.what) + "?\n" + c.tokens))
        << "status " << c.status;
  }
  for (int32_t quiet : {Scannernormal, Scannerskipping}) {
    Scannerstatu = quiet;
    EXPECT_EQ(Printed([] { Runaway(); }), "");
  }
  // At most 62 characters of the runaway text.
  Defref = Stored(Makelist(std::vector<int32_t>(70, Tok(11, 'w'))));
  Scannerstatu = Scannerdefining;
  EXPECT_EQ(Printed([] { Runaway(); }),
            Terminalform(Pooltext(567) + Pooltext(568) + "?\n" + std::string(62, 'w') + Esc +
                         Pooltext(552)));
  // The status is global engine state set by hand, so it is put back before the test ends.
  Scannerstatu = Scannernormal;
}

// Gives fonts 1 and 2 the names fa and fb without loading any font, since the displays here need
// no more than the identifier text. The name of font 0 is read from the table instead of being
// spelled out.
class Shortdisplaytest : public Displaytest {
 protected:
  void SetUp() override {
    // The base fixture goes first because the next lines write to the engine's strings and hash
    // table.
    Displaytest::SetUp();
    Hashtext(Fontidbase + 1) = static_cast<Halfword>(Makestr("fa"));
    Hashtext(Fontidbase + 2) = static_cast<Halfword>(Makestr("fb"));
    nullfont_ = Esc + Pooltext(Hashtext(Fontidbase));
  }
  std::string nullfont_;
};

TEST_F(Shortdisplaytest, ShowsCharactersWithEachFontChangeAndMarksTheRest) {
  int32_t spec = Newspec(Zeroglue);
  Width(spec) = 65536;
  int32_t disc = Newdisc();
  Prebreaklist(disc) = static_cast<Halfword>(Charnode(2, 'x'));
  Postbreaklist(disc) = static_cast<Halfword>(Charnode(2, 'y'));
  // One node after the discretionary counts as replaced, so D is skipped and the output runs xyE.
  Replacecount(disc) = 1;
  // The display shows the components f and i, not the ligature character Q.
  int32_t lig = Newligature(1, 'Q', Chain({Charnode(1, 'f'), Charnode(1, 'i')}));
  // Glue with the new spec shows as a space and glue with Zeroglue as nothing; the kern and the
  // penalty leave no trace either. The rule gives |, the math node $ and the box string 306. A
  // font name appears just where the font differs from the last one shown, so x, y and E need none
  // after C.
  int32_t list = Chain({Charnode(1, 'A'), Charnode(1, 'B'), Newglue(spec), Charnode(2, 'C'),
                        Newglue(Zeroglue), Newkern(65536), Newpenalty(10), Newrule(),
                        Newmath(0, Mathstart), Newnullbox(), disc, Charnode(2, 'D'),
                        Charnode(2, 'E'), lig, Charnode(0, 'z'), Charnode(1, 'w')});
  // Starting from font 0 makes the first character, in font 1, announce its font.
  Fontinshortd = 0;
  EXPECT_EQ(Printed([&] { Shortdisplay(list); }),
            Terminalform(Esc + "fa AB " + Esc + "fb C|$" + Pooltext(306) + "xyE" + Esc + "fa fi" +
                         nullfont_ + " z" + Esc + "fa w"));
  EXPECT_EQ(Fontinshortd, 1);

  // The display goes on from the font last shown.
  int32_t more = Chain({Charnode(1, 'v'), Charnode(2, 'u')});
  EXPECT_EQ(Printed([&] { Shortdisplay(more); }), "v" + Esc + "fb u");
}

TEST_F(Shortdisplaytest, ItemsThatAreNotShownAndADiscretionaryAtTheEnd) {
  // For the nodes up to the whatsit only the type is filled in, since it alone selects the mark.
  // The six items before the discretionary give six marks; its own empty lists add nothing.
  int32_t ins = Getnode(Insertnodesize);
  Nodetype(ins) = Insertnode;
  int32_t mark = Getnode(Smallnodesize);
  Nodetype(mark) = Marknode;
  int32_t adj = Getnode(Smallnodesize);
  Nodetype(adj) = Adjustnode;
  int32_t what = Getnode(Smallnodesize);
  Nodetype(what) = Whatsitnode;
  int32_t unset = Newnullbox();
  Nodetype(unset) = Unsetnode;
  int32_t vbox = Newnullbox();
  Nodetype(vbox) = Vboxnode;
  int32_t disc = Newdisc();
  // The single node after it, S, falls within the skip and so is not printed.
  Replacecount(disc) = 5;  // more than follow: the skip stops at the end
  int32_t list = Chain({ins, mark, adj, what, unset, vbox, disc, Charnode(1, 'S')});
  const std::string hidden = Pooltext(306);
  Fontinshortd = 1;
  EXPECT_EQ(Printed([&] { Shortdisplay(list); }),
            Terminalform(hidden + hidden + hidden + hidden + hidden + hidden));
}

TEST_F(Shortdisplaytest, FontIdentifiersAndTheirCharacters) {
  int32_t lig = Newligature(2, 'Q', 0);
  EXPECT_EQ(Printed([&] { Printfontand(Ligchar(lig)); }), Esc + "fb Q");  // a low-region word
  EXPECT_EQ(Printed([&] { Printfontand(Charnode(0, 'n')); }), nullfont_ + " n");
  EXPECT_EQ(Printed([&] { Printfontand(Charnode(80, 'n')); }), "* n");  // beyond the fonts
  EXPECT_EQ(Printed([&] { Printfontand(Memend + 1); }), Esc + Pooltext(307));
  Fontinshortd = 0;
  EXPECT_EQ(Printed([&] { Shortdisplay(Charnode(76, 'k')); }), "* k");
}

TEST_F(Displaytest, GlueAmountsAndSpecifications) {
  const std::string pt = Pooltext(395);
  const std::string fil = Pooltext(309);
  // The unit is a string number, 0 for none, and counts only at order 0. Orders 1 to 3 print fil
  // with one more l per step instead; an order outside 0 to 3 prints string 308 after the amount.
  // Amounts are in 65536ths, so -98304 is -1.5.
  const struct {
    int32_t d, order, unit;
    std::string expected;
  } glue[] = {{65536, 0, 395, "1.0" + pt},   {65536, 0, 0, "1.0"},
              {65536, 1, 395, "1.0" + fil},  {-98304, 2, 395, "-1.5" + fil + "l"},
              {65536, 3, 0, "1.0" + fil + "ll"}, {65536, 4, 395, "1.0" + Pooltext(308)},
              {65536, -1, 395, "1.0" + Pooltext(308)}};
  for (const auto& c : glue)
    EXPECT_EQ(Printed([&] { Printglue(c.d, c.order, c.unit); }), c.expected)
        << "order " << c.order;

  int32_t spec = Newspec(Zeroglue);
  Width(spec) = 163840;  // 2.5
  EXPECT_EQ(Printed([&] { Printspec(spec, 395); }), "2.5" + pt);
  Stretch(spec) = 65536;
  Stretchorder(spec) = Orderinfinite1;
  Shrink(spec) = 196608;
  Shrinkorder(spec) = Orderfinite;
  EXPECT_EQ(Printed([&] { Printspec(spec, 395); }),
            "2.5" + pt + Pooltext(310) + "1.0" + fil + Pooltext(311) + "3.0" + pt);
  // A zero stretch is left out altogether, although its order is still infinite.
  Stretch(spec) = 0;
  Shrinkorder(spec) = Orderinfinite3;
  EXPECT_EQ(Printed([&] { Printspec(spec, 0); }), "2.5" + Pooltext(311) + "3.0" + fil + "ll");
  // Lomemmax itself is already refused as a specification, as is a negative pointer.
  EXPECT_EQ(Printed([&] { Printspec(Lomemmax, 395); }), "*");
  EXPECT_EQ(Printed([&] { Printspec(-1, 395); }), "*");
}

TEST_F(Displaytest, SmallFieldPrinters) {
  EXPECT_EQ(Printed([] { Printruledim(Runningdim); }), "*");
  EXPECT_EQ(Printed([] { Printruledim(-65536); }), "-1.0");

  // Styles go in pairs that share a name: 4 and 5 both print string 860. Style 8, the first past
  // the range, prints string 862 with no escape character.
  for (int32_t c = 0; c <= 7; ++c)
    EXPECT_EQ(Printed([&] { Printstyle(c); }), Esc + Pooltext(858 + c / 2)) << "style " << c;
  EXPECT_EQ(Printed([] { Printstyle(8); }), Pooltext(862));

  // Parameter n prints string 374 + n, so 17, the last valid one, gives 391. Numbers on either
  // side of the range give string 392 without the escape character.
  EXPECT_EQ(Printed([] { Printskippar(0); }), Esc + Pooltext(374));
  EXPECT_EQ(Printed([] { Printskippar(17); }), Esc + Pooltext(391));
  EXPECT_EQ(Printed([] { Printskippar(18); }), Pooltext(392));
  EXPECT_EQ(Printed([] { Printskippar(-1); }), Pooltext(392));

  int32_t noad = Getnode(Noadsize);
  Family(Nucleus(noad)) = 3;
  Character(Nucleus(noad)) = 'A';
  EXPECT_EQ(Printed([&] { Printfamandc(Nucleus(noad)); }), Esc + Pooltext(462) + "3 A");

  // The nucleus word now serves as a delimiter, so all four of its parts are set before printing.
  int32_t d = Nucleus(noad);
  Smallfamily(d) = 1;
  Smallchar(d) = 0x41;
  Largefamily(d) = 2;
  Largechar(d) = 0x42;
  // 1 * 2^20 + 0x41 * 2^12 + 2 * 2^8 + 0x42
  EXPECT_EQ(Printed([&] { Printdelimit(d); }), "\"141242");
  // Every part at its largest fills exactly six hexadecimal digits.
  Smallfamily(d) = 15;
  Smallchar(d) = 255;
  Largefamily(d) = 15;
  Largechar(d) = 255;
  EXPECT_EQ(Printed([&] { Printdelimit(d); }), "\"FFFFFF");
}

TEST_F(Displaytest, PrintwordShowsEveryView) {
  Memoryword w;
  // One word is shown as an integer, as that integer over 65536, as a ratio, then as halves and
  // bytes. Here 0x3FC00000 is 1069547520, or 16320.0 when scaled; the upper half 0x3FC0 is 16320
  // and its bytes are 63 and 192.
  Ratioval(w) = 1.5f;  // bits 0x3FC00000
  EXPECT_EQ(Printed([&] { Printword(w); }), "1069547520 16320.0 1.5\n0=0:0;16320 63:192:0:0");
  // The lower half 0x0203 is 515, shown again as its bytes 2:3, and the upper half is 1.
  Intval(w) = 0x00010203;  // the ratio view is a tiny number
  EXPECT_EQ(Printed([&] { Printword(w); }), "66051 1.00786 0.0\n515=2:3;1 0:1:2:3");
}

}  // namespace

// Printing through the selectors: line breaking at 79 columns, the
// line-break character, the number printers and the names of control
// sequences.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {


class Printing : public vokharness::Enginetest {
 protected:
  // Sends the text character by character through Printchar, so no pool string is made. The cast
  // keeps codes above 127 from turning negative where char is signed.
  void Printtext(const std::string& t) {
    for (char c : t) Printchar(static_cast<unsigned char>(c));
  }
};

// The line ends as soon as column 79 is filled, without waiting for another character, which is
// why Termoffset is already 0 before the "b".
TEST_F(Printing, TerminalLineEndsAfterTheSeventyNinthCharacter) {
  Printtext(Repeat('a', 79));
  EXPECT_EQ(Termoffset, 0);
  Printtext("b");
  EXPECT_EQ(Terminaltext(), Repeat('a', 79) + "\nb");
  EXPECT_EQ(Termoffset, 1);
  EXPECT_EQ(Tally, 80);  // a line end made by breaking is no printed character
}

TEST_F(Printing, TerminalAndLogBreakIndependently) {
  Openlog();
  ASSERT_EQ(Selector, Selectortermandlog);
  Printtext("12345");
  Selector = Selectorlogonly;
  Printtext("678");  // the log is now 3 columns ahead
  Selector = Selectortermandlog;
  // The terminal stands at column 5 and the log at 8, so the same 80 characters break after 74 on
  // one and after 71 on the other, leaving 6 and 9.
  Printtext(Repeat('x', 80));
  EXPECT_EQ(Terminaltext(), "12345" + Repeat('x', 74) + "\n" + Repeat('x', 6));
  EXPECT_EQ(Logtext(), "12345678" + Repeat('x', 71) + "\n" + Repeat('x', 9));
  EXPECT_EQ(Termoffset, 6);
  EXPECT_EQ(Fileoffset, 9);
}

TEST_F(Printing, PrintlnByDestination) {
  Openlog();
  Printtext("ab");
  // With the terminal alone selected, the line end resets Termoffset and leaves the log's line
  // open at column 2.
  Selector = Selectortermonly;
  Println();
  EXPECT_EQ(Termoffset, 0);
  EXPECT_EQ(Fileoffset, 2);
  Selector = Selectornoprint;
  Println();
  Printtext("zz");  // nowhere, but counted
  // Two characters from "ab" and two from "zz"; the line ends add nothing.
  EXPECT_EQ(Tally, 4);
  EXPECT_EQ(Terminaltext(), "ab\n");
  EXPECT_EQ(Logtext(), "ab");
}

TEST_F(Printing, PrintnlStartsALineOnlyWhereOneIsOpen) {
  Openlog();
  Selector = Selectorlogonly;
  Printtext("log");
  Selector = Selectortermonly;
  Printnl('A');  // terminal column 0; the open log line does not count for selector 17
  Printnl('B');
  Selector = Selectornoprint;
  // The terminal line holding "B" is really still open, so both offsets are cleared by hand to
  // present a state with no open line.
  Termoffset = 0;
  Fileoffset = 0;
  Printnl('C');  // nothing open: no line end anywhere
  Selector = Selectorlogonly;
  // Puts back the log's true column after "log", so that the next call finds an open line and ends
  // it before the "D".
  Fileoffset = 3;
  Printnl('D');
  EXPECT_EQ(Terminaltext(), "A\nB");
  EXPECT_EQ(Logtext(), "log\nD");
}

TEST_F(Printing, LineBreakCharacter) {
  // Any character can be made the line-break character; a visible one shows whether a code was
  // printed or turned into a line end.
  Parprintlinebreakchar() = 'x';
  int32_t s = Makestr("axb");
  Print('x');             // the code itself
  Print(s);               // inside a made string
  Print(13);              // another code's printable form never breaks
  Parprintlinebreakchar() = 'M';
  Print(13);              // "^^M" even when "M" breaks lines
  Parprintlinebreakchar() = '^';
  Print(1);
  EXPECT_EQ(Terminaltext(), "\na\nb^^M^^M^^A");
  // Into a string or the context buffer the code is stored, not broken.
  Parprintlinebreakchar() = 'x';
  EXPECT_EQ(Capture([] { Print('x'); Printchar('x'); }), "xx");
  Selector = Selectortrickbuf;
  Tally = 0;
  // Set far above Tally, because the context buffer stores a character only while Tally is below
  // Trickcount.
  Trickcount = 1000000;
  Print('x');
  EXPECT_EQ(Trickbuf[0], 'x');
  EXPECT_EQ(Tally, 1);
  Selector = Selectortermonly;
  // Back to code 0, the value the parameter starts with.
  Parprintlinebreakchar() = 0;
}

// The buffer is circular: a character goes to entry Tally modulo 72, so 70 and 71 keep their
// places and 72 wraps to 0. The dropped fourth character still raises Tally to 74.
TEST_F(Printing, PseudoPrintingStoresWhileTallyIsBelowTrickcount) {
  Selector = Selectortrickbuf;
  Tally = 70;
  Trickcount = 73;
  Printchar('a');  // 70
  Printchar('b');  // 71
  Printchar('c');  // 72 -> entry 0
  Printchar('d');  // 73: beyond Trickcount, dropped
  EXPECT_EQ(Trickbuf[70], 'a');
  EXPECT_EQ(Trickbuf[71], 'b');
  EXPECT_EQ(Trickbuf[0], 'c');
  EXPECT_EQ(Tally, 74);
}

TEST_F(Printing, StringSelectorDropsCharactersWhenThePoolIsFull) {
  Selector = Selectornewstring;
  int32_t save = Poolptr;
  // Leaves room for exactly one character: the "y" fills the last place, and the "z" is dropped
  // but still counted.
  Poolptr = Poolcapacity - 1;
  Printchar('y');
  Printchar('z');
  EXPECT_EQ(Poolptr, Poolcapacity);
  EXPECT_EQ(Strpool[Poolcapacity - 1], 'y');
  EXPECT_EQ(Tally, 2);
  // The real end of the pool must come back, or later strings would find no room.
  Poolptr = save;
  Selector = Selectortermonly;
}

TEST_F(Printing, InvalidStringNumbersPrintString259) {
  std::string bad = Pooltext(259);
  EXPECT_EQ(Capture([] { Print(-1); }), bad);
  // Strptr is the first number not yet given to a finished string, so this tests the upper limit
  // itself; Strptr + 5 lies beyond it.
  EXPECT_EQ(Capture([] { Print(Strptr); }), bad);
  EXPECT_EQ(Capture([] { Slowprint(Strptr + 5); }), bad);
}

TEST_F(Printing, SlowprintShowsUnprintableCharactersOfAMadeString) {
  // Code 1 has the printable form ^^A and code 255 the form ^^ff, so both kinds of replacement are
  // covered.
  int32_t s = Makestr("a\x01\xff");
  Slowprint(s);
  Println();
  Print(s);  // the raw codes leave as blanks
  EXPECT_EQ(Terminaltext(), "a^^A^^ff\na  ");
  // Into a string every code goes raw.
  EXPECT_EQ(Capture([&] { Slowprint(s); }), "a\x01\xff");
}

TEST_F(Printing, Printint) {
  // INT_MIN has no positive counterpart in int32_t, so simply negating the number would overflow.
  // The other large negative values check the digits around that special treatment.
  struct Case {
    int32_t n;
    const char* text;
  } cases[] = {{0, "0"},
               {7, "7"},
               {-1, "-1"},
               {INT_MAX, "2147483647"},
               {INT_MIN, "-2147483648"},
               {-99999999, "-99999999"},
               {-100000000, "-100000000"},
               {-100000009, "-100000009"},
               {-1999999999, "-1999999999"},
               {-2147483639, "-2147483639"},  // the split's last digit is 9 + 1
               {1000000000, "1000000000"}};
  for (const Case& c : cases) EXPECT_EQ(Capture([&] { Printint(c.n); }), c.text) << c.n;
}

// Printtwo drops the sign and keeps the last two digits, padded with a zero: 2147483648 gives 48.
// Printhex puts a double quote first and uses capitals without leading zeros.
TEST_F(Printing, PrinttwoAndPrinthex) {
  EXPECT_EQ(Capture([] { Printtwo(-7); }), "07");
  EXPECT_EQ(Capture([] { Printtwo(123); }), "23");
  EXPECT_EQ(Capture([] { Printtwo(0); }), "00");
  EXPECT_EQ(Capture([] { Printtwo(INT_MIN); }), "48");
  EXPECT_EQ(Capture([] { Printhex(0); }), "\"0");
  EXPECT_EQ(Capture([] { Printhex(255); }), "\"FF");
  EXPECT_EQ(Capture([] { Printhex(0x7A0B); }), "\"7A0B");
  EXPECT_EQ(Capture([] { Printhex(INT_MAX); }), "\"7FFFFFFF");
}

TEST_F(Printing, Printromanin) {
  // The letters come from pool string 260: for 1000, 500, 100, 50, 10, 5, 1.
  std::string t = Pooltext(260);
  ASSERT_EQ(t.size(), 13u);
  auto roman = [&](const std::string& pattern) {  // pattern in M D C L X V I
    std::string r;
    const std::string letters = "MDCLXVI";
    // The letters stand at the even positions of the pool string, with the ratios between them.
    // For "X", find gives 4 and the letter is t[8], so the test follows whatever letters the pool
    // holds.
    for (char c : pattern) r += t[2 * letters.find(c)];
    return r;
  };
  struct Case {
    int32_t n;
    const char* pattern;
  } cases[] = {{1984, "MCMLXXXIV"}, {4, "IV"},     {9, "IX"},         {8, "VIII"},
               {49, "XLIX"},       {444, "CDXLIV"}, {3999, "MMMCMXCIX"}, {1990, "MCMXC"},
               {2000, "MM"},       {1, "I"},        {0, ""},            {-5, ""}};
  // Zero and negative numbers have no roman form and must print nothing.
  for (const Case& c : cases) EXPECT_EQ(Capture([&] { Printromanin(c.n); }), roman(c.pattern)) << c.n;
}

TEST_F(Printing, EscapeCharacterOnlyWithinTheCharacterRange) {
  int32_t s = Makestr("foo");
  Parescapeprintchar() = '\\';
  EXPECT_EQ(Capture([&] { Printesc(s); }), "\\foo");
  Parescapeprintchar() = -1;
  EXPECT_EQ(Capture([&] { Printesc(s); }), "foo");
  Parescapeprintchar() = 256;
  EXPECT_EQ(Capture([&] { Printesc(s); }), "foo");
  Parescapeprintchar() = 1;  // printed in its printable form
  // Goes to the terminal instead of through Capture, because a string would receive the raw code 1
  // and not ^^A.
  Printesc(s);
  EXPECT_EQ(Terminaltext(), "^^Afoo");
}

TEST_F(Printing, NamesOfControlSequences) {
  Parescapeprintchar() = '\\';
  // Category 11 makes "a" a letter and 12 makes "1" a non-letter. Printcs adds a space after a
  // one-character name only in the first case.
  Equiv(Catcodebase + 'a') = 11;
  Equiv(Catcodebase + '1') = 12;
  std::string esc502 = Escaped(502), esc503 = Escaped(503), esc504 = Escaped(504);
  EXPECT_EQ(Capture([] { Printcs(Activebase + 'A'); }), "A");
  EXPECT_EQ(Capture([] { Printcs(Singlebase + 'a'); }), "\\a ");
  EXPECT_EQ(Capture([] { Printcs(Singlebase + '1'); }), "\\1");
  EXPECT_EQ(Capture([] { Printcs(Nullcs); }), esc502 + esc503);
  EXPECT_EQ(Capture([] { Printcs(0); }), esc504);
  EXPECT_EQ(Capture([] { Printcs(-3); }), esc504);
  EXPECT_EQ(Capture([] { Printcs(Undefinedcs); }), esc504);

  int32_t name = Makestr("hello");
  int32_t p = Hashbase + 17;
  // Borrows a hash entry for the test; its old text is kept and put back below.
  Halfword keep = Hashtext(p);
  Hashtext(p) = static_cast<Halfword>(name);
  EXPECT_EQ(Capture([&] { Printcs(p); }), "\\hello ");
  // Sprintcs prints the same name without the space that Printcs adds.
  EXPECT_EQ(Capture([&] { Sprintcs(p); }), "\\hello");
  // A number beyond the last string stands for a name that no longer exists, which prints as
  // string 505.
  Hashtext(p) = static_cast<Halfword>(Strptr + 10);
  EXPECT_EQ(Capture([&] { Printcs(p); }), Escaped(505));
  Hashtext(p) = keep;

  EXPECT_EQ(Capture([] { Sprintcs(Singlebase + 'a'); }), "\\a");
  EXPECT_EQ(Capture([] { Sprintcs(Activebase + 'A'); }), "A");
  EXPECT_EQ(Capture([] { Sprintcs(Nullcs); }), esc502 + esc503);
}

TEST_F(Printing, FileNamesAndSizes) {
  int32_t n = Makestr("story"), a = Makestr("dir/"), e = Makestr(".vok");
  // The arguments come as name, area, extension, but the area is printed first.
  EXPECT_EQ(Capture([&] { Printfilenam(n, a, e); }), "dir/story.vok");
  Parescapeprintchar() = '\\';
  EXPECT_EQ(Capture([] { Printsize(0); }), Escaped(410));
  EXPECT_EQ(Capture([] { Printsize(16); }), Escaped(411));
  EXPECT_EQ(Capture([] { Printsize(32); }), Escaped(412));
}

TEST_F(Printing, OutputPassesTheCharacterTranslation) {
  Openlog();
  Selector = Selectorlogonly;
  Printchar(200);
  Printchar(9);
  Printchar(12);
  Printchar(127);
  Printchar(1);
  Printchar(0);  // the line-break character starts as code 0
  // Codes 200, 127 and 1 become blanks, tab and form feed pass unchanged, and code 0 ends the
  // line.
  EXPECT_EQ(Logtext(), " \t\f  \n");
}

TEST_F(Printing, WriteStreamsNeitherBreakNorCount) {
  ASSERT_TRUE(platform::Openwrite(Writefile[3], "stream3.txt"));
  // Selector values this low are stream numbers, so output goes to Writefile[3].
  Selector = 3;
  Printtext(Repeat('w', 100));
  Println();
  Printchar(200);
  EXPECT_EQ(Termoffset, 0);
  EXPECT_EQ(Fileoffset, 0);
  // Tally does count here: 100 letters and code 200. Only the column offsets stay untouched, so no
  // line is broken at 79.
  EXPECT_EQ(Tally, 101);
  Selector = Selectortermonly;
  // Closed before it is read back, so that buffered output has reached the file.
  platform::Close(Writefile[3]);
  EXPECT_EQ(Getfile("stream3.txt"), Repeat('w', 100) + "\n ");
}

TEST_F(Printing, PrintcurrentShowsTheUnfinishedString) {
  Appendchar('.');
  Appendchar('.');
  Appendchar(1);
  Printcurrent();
  // Discards the unfinished string by moving the pool's end back to where that string began.
  Poolptr = Strstart[Strptr];
  EXPECT_EQ(Terminaltext(), ".. ");  // the raw code 1 goes out as a blank
}

}  // namespace

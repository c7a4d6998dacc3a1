// Line input and the first line: Inputln on files, the buffer limit, the
// command line, the "**" prompt, Terminput's echo, and the openers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "executive/programbody.h"
#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/inputstack.h"
#include "harness.h"
#include "platform/platform.h"

using namespace vok;
using namespace vokharness;

namespace {

// Fixture for the line reading tests. A line that has been read lies in Buffer from First up to
// but not including Last, so First equal to Last means an empty line.
class Lineinput : public vokharness::Enginetest {
 protected:
  void TearDown() override {
    // The platform was given pointers into argstore_, which goes away with the fixture, so they
    // are withdrawn first.
    platform::Setarguments(0, nullptr);
    vokharness::Enginetest::TearDown();
  }
  std::string Line() {
    std::string t;
    for (int32_t k = First; k < Last; ++k) t += static_cast<char>(Buffer[k]);
    return t;
  }
  void Opentext(Charfile& f, const std::string& name, const std::string& contents) {
    Putfile(name, contents);
    Setfilename(name);
    // A failed assertion here leaves only this helper; the calling test goes on with a file that
    // is not open.
    ASSERT_TRUE(Aopenin(f));
  }
  // Arguments for Inputcommand; kept alive for the test.
  void Setargs(const std::vector<std::string>& args) {
    // The strings are copied before their addresses are taken, because argv_ points into argstore_
    // and a later change to it would leave the pointers dangling. The closing null pointer is not
    // part of the count.
    argstore_ = args;
    argv_.clear();
    for (std::string& a : argstore_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    platform::Setarguments(static_cast<int>(argstore_.size()), argv_.data());
  }

 private:
  std::vector<std::string> argstore_;
  std::vector<char*> argv_;
};

TEST_F(Lineinput, LinesKeepTrailingBlanksAndTheLastLineNeedsNoLineEnd) {
  Charfile f;
  Opentext(f, "lines.txt", "abc   \n\nlast");
  First = 1;
  ASSERT_TRUE(Inputln(f, true));
  EXPECT_EQ(Last - First, 6);
  ASSERT_TRUE(Inputln(f, true));
  EXPECT_EQ(Last, First);  // an empty line
  ASSERT_TRUE(Inputln(f, true));
  EXPECT_EQ(Line(), "last");
  EXPECT_FALSE(Inputln(f, true));
  // The end of the file leaves the same empty range as an empty line; only the return value tells
  // them apart.
  EXPECT_EQ(Last, First);
  Aclose(f);
}

TEST_F(Lineinput, BytesPassTheTranslation) {
  Charfile f;
  Opentext(f, "codes.txt", std::string("a\tb\x01\xc8\f~\r\n"));
  First = 1;
  ASSERT_TRUE(Inputln(f, true));
  std::vector<int32_t> got(Buffer + First, Buffer + Last);
  // Codes 1 and 200 and the carriage return become 127, while tab and form feed keep their codes 9
  // and 12. The newline ends the line and is not stored.
  EXPECT_EQ(got, (std::vector<int32_t>{'a', 9, 'b', 127, 127, 12, '~', 127}));
  Aclose(f);
}

TEST_F(Lineinput, NineHundredNinetyEightCharactersFitAtFirstOne) {
  Openlog();
  Interaction = Interactionbatch;
  Selector = Selectorlogonly;
  Charfile f;
  // Read at position 1, 998 characters fill 1 to 998 and leave Last at 999. The second line is one
  // character longer, which is one too many for the buffer size of 1000 in the message.
  Opentext(f, "long.txt", Repeat('x', 998) + "\n" + Repeat('y', 999) + "\nnext\n");
  First = 1;
  ASSERT_TRUE(Inputln(f, true));
  EXPECT_EQ(Last, 999);
  EXPECT_EQ(Maxbufstack, 999);
  Beginfilerea();  // a level whose loc and limit the overflow sets
  EXPECT_THROW(Inputln(f, true), Jumpoutsignal);
  EXPECT_EQ(Loc(), 1);
  EXPECT_EQ(Limit(), 998);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_NE(Logtext().find(Pooltext(286) + Pooltext(256) + "=1000]"), std::string::npos) << Logtext();
  // The rest of the long line was skipped.
  Aclose(f);
}

TEST_F(Lineinput, OpenersReportFailureAndDropTrailingBlanks) {
  Charfile f;
  Setfilename("missing.txt");
  EXPECT_FALSE(Aopenin(f));
  EXPECT_FALSE(Bopenin(f));
  EXPECT_FALSE(Wopenin(f));
  Setfilename("out.bin");
  ASSERT_TRUE(Uopenout(f));
  platform::Writebyte(f, 'Z');
  Bclose(f);
  EXPECT_EQ(Getfile("out.bin"), "Z");  // no blanks in the name
  Setfilename("words.fmt");
  ASSERT_TRUE(Wopenout(f));
  platform::Writeword(f, 0x01020304);
  Wclose(f);
  // The name set for writing is still in place, so this opens the file just written.
  ASSERT_TRUE(Wopenin(f));
  int32_t w = 0;
  ASSERT_TRUE(platform::Readword(f, w));
  EXPECT_EQ(w, 0x01020304);
  Wclose(f);
  Setfilename("nodir/x.txt");
  EXPECT_FALSE(Aopenout(f));
}

TEST_F(Lineinput, ArgumentsMakeTheFirstLine) {
  First = 1;
  Setargs({"vok", "a", "b c"});
  Inputcommand();
  // The first argument, the program's name, is not part of the line.
  EXPECT_EQ(Line(), "a b c");
  Setargs({"vok"});
  Inputcommand();
  EXPECT_EQ(Last, First);
  Setargs({"vok", Repeat('q', 300), "r"});  // each argument is cut to 255 characters
  Inputcommand();
  EXPECT_EQ(Line(), Repeat('q', 255) + " r");
  Setargs({"vok", "", "z"});
  Inputcommand();
  // An empty argument still gets its separating blank.
  EXPECT_EQ(Line(), " z");
}

TEST_F(Lineinput, ArgumentsBeyondTheBufferOverflow) {
  Openlog();
  Interaction = Interactionbatch;
  Selector = Selectorlogonly;
  First = 1;
  // 3 arguments of 255 and one of 230, joined by 3 blanks: 998 characters fit.
  Setargs({"vok", Repeat('a', 255), Repeat('b', 255), Repeat('c', 255), Repeat('d', 230)});
  Inputcommand();
  EXPECT_EQ(Last, 999);
  // One character more than above: 3 * 255 + 231 + 3 blanks = 999.
  Setargs({"vok", Repeat('a', 255), Repeat('b', 255), Repeat('c', 255), Repeat('d', 231)});
  EXPECT_THROW(Inputcommand(), Jumpoutsignal);
  EXPECT_EQ(Loc(), 1);
  EXPECT_EQ(Limit(), 998);  // the 998 characters stored
}

TEST_F(Lineinput, PromptAtTheTerminal) {
  First = 1;
  Setargs({"vok"});
  // The empty first answer brings the request for a name and a second prompt; the two blanks are
  // then accepted.
  Feedterminal({"", "  "});
  ASSERT_TRUE(Initterminal());
  EXPECT_EQ(Line(), "  ");  // blanks count as a line
  EXPECT_EQ(Loc(), First);
  EXPECT_EQ(Terminaltext(), "**Please type the name of your input file.\n**");
  EXPECT_EQ(Termoffset, 0);  // the literal texts do not count
}

TEST_F(Lineinput, EndOfInputAtThePrompt) {
  First = 1;
  Setargs({"vok"});
  Feedterminal({});
  EXPECT_FALSE(Initterminal());
  EXPECT_EQ(Terminaltext(), "**\n! End of file on the terminal... why?\n");
}

TEST_F(Lineinput, ArgumentsNeedNoPrompt) {
  First = 1;
  Setargs({"vok", "x"});
  ASSERT_TRUE(Initterminal());
  EXPECT_EQ(Line(), "x");
  EXPECT_EQ(Terminaltext(), "");
}

TEST_F(Lineinput, TheFirstLineEndsWithTheEndOfLineCharacterOnlyInTheCharacterRange) {
  struct Case {
    int32_t e;
    int32_t limit;  // for the line "ab" read at 1
    int32_t last;   // the character at Limit
  } cases[] = {{13, 3, 13}, {0, 3, 0}, {255, 3, 255}, {-1, 2, 'b'}, {256, 2, 'b'}};
  for (const Case& c : cases) {
    // The previous round left First at 4, so it is set back for the line to start at 1 again.
    First = 1;
    Setargs({"vok", "ab"});
    ASSERT_TRUE(Initterminal());
    Limit() = static_cast<uint16_t>(Last);
    First = Last + 1;
    Parlinetermchar() = c.e;
    Endfirstline();
    EXPECT_EQ(Limit(), c.limit) << c.e;
    EXPECT_EQ(Buffer[Limit()], c.last) << c.e;
    EXPECT_EQ(First, 4) << c.e;  // the next line goes behind the typed characters either way
  }
}

TEST_F(Lineinput, TerminputEchoesToTheLogOnly) {
  Openlog();
  Selector = Selectortermandlog;
  Termoffset = 5;  // the prompt
  First = 10;
  Feedterminal({"typed\x01"});
  Terminput();
  // Code 1 is stored as 127, which the log shows as ^^?.
  EXPECT_EQ(Line(), "typed\x7f");
  EXPECT_EQ(Termoffset, 0);
  EXPECT_EQ(Selector, Selectortermandlog);
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_EQ(Logtext(), "typed^^?\n");
}

TEST_F(Lineinput, EndOfInputInTerminputIsFatal) {
  Openlog();
  Selector = Selectortermandlog;
  Interaction = Interactionscroll;
  First = 1;
  Feedterminal({});
  EXPECT_THROW(Terminput(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  std::string log = Logtext();
  EXPECT_NE(log.find(Pooltext(262) + Pooltext(285)), std::string::npos) << log;
  EXPECT_NE(log.find(Pooltext(261)), std::string::npos) << log;  // the help line, in the log
}

}  // namespace

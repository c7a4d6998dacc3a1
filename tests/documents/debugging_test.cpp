// The debugging dialogue in whole runs: reached by the D answer of the error
// dialogue, after which the error dialogue goes on, and by a fatal stop above
// batch interaction, but not in batch interaction.
#include <gtest/gtest.h>

#include <string>

#include "docrunner.h"

using namespace vokdoc;

namespace {

const std::string Prompt = "debug # (-1 to exit):";

// \count1 is equivalents entry 9718 + 1; 3 * 65536 is 196608, 3.0 as a
// scaled value; its ratio view is a tiny denormal, 0.0; its halves are 3
// and 0, its bytes 0, 3, 0, 0.
const std::string Countone = "196608 3.0 0.0\n0=0:0;3 0:3:0:0";

TEST(Debugging, TheDebugAnswerShowsAWordAndTheErrorDialogueGoesOn) {
  // After the -1 the rest of its line, empty, answers the error dialogue
  // when it asks again: proceed.
  Docresult r = Rundoc(Codes + "\\count1=196608 \\undefinedname \\message{after}\\end\n",
                       "D\n4 9719\n10 -7\n-1\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  const std::string dialogue = "? " + Prompt + Countone + "\n" + Prompt + "?\n" + Prompt + "\n? after";
  EXPECT_TRUE(Has(r.terminal, dialogue)) << r.terminal;
  // The log gets the dialogue's answers and the typed D, not the numbers.
  EXPECT_TRUE(Has(r.log, "? D\n" + Prompt + Countone + "\n" + Prompt + "?\n" + Prompt + "\n? \nafter"))
      << r.log;
}

TEST(Debugging, AFatalStopAboveBatchRunsTheDialogue) {
  // An expansion that feeds itself ends in the expansion-depth overflow.
  const std::string doc = Codes + "\\count1=196608 \\def\\a{\\number\\a}\\a\\end\n";
  Docresult r = Rundoc(doc, "4 9719\n-1\n");
  EXPECT_EQ(r.status, 3) << r.terminal;
  const std::size_t overflow = r.terminal.find("! " + Poolstring(286) + Poolstring(1300));
  ASSERT_NE(overflow, std::string::npos) << r.terminal;
  EXPECT_NE(r.terminal.find(Prompt + Countone + "\n" + Prompt + "\n", overflow), std::string::npos)
      << r.terminal;
  EXPECT_TRUE(Has(r.log, Prompt + Countone + "\n" + Prompt + "\n")) << r.log;

  // The same stop when the input has ended: only the prompt.
  r = Rundoc(doc, "");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(Count(r.terminal, Prompt), 1u) << r.terminal;

  // In batch interaction there is no dialogue.
  r = Rundoc(Codes + "\\batchmode" + doc, "4 9719\n-1\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(Has(r.log, Poolstring(286) + Poolstring(1300))) << r.log;
  EXPECT_FALSE(Has(r.log, Prompt)) << r.log;
  EXPECT_FALSE(Has(r.terminal, Prompt)) << r.terminal;
}

// The insertion list head at the top of memory (65000) links to itself: its
// short display would never end, so the request is refused with "?". The
// word below it, read as a list, ends at once.
TEST(Debugging, AShortDisplayThatRunsInACircleIsRefused) {
  Docresult r = Rundoc(Codes + "\\undefinedname \\message{after}\\end\n", "D\n15 65000\n15 64999\n-1\n");
  EXPECT_EQ(r.status, 2) << r.terminal;
  EXPECT_TRUE(Has(r.terminal, "? " + Prompt + "?\n" + Prompt + "\n" + Prompt + "\n? after")) << r.terminal;
}

}  // namespace

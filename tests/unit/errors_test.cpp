// Error reporting: where the help lines go at each interaction level, the
// error count and its hundredth-error stop, every answer of the error
// dialogue, and the fatal stops.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/commands.h"
#include "input/eqtb.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "input/scanner.h"
#include "harness.h"

using namespace vok;
using namespace vokharness;

namespace {

bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }


// The string numbers made in SetUp stand in for message and help text: Help, Print, Fatalerror,
// Overflow and Confusion take such numbers, not C strings. The escape character is set to a
// backslash here, and the tests that call Startengine again and compare printed menus or names set
// it once more.
class Errors : public vokharness::Enginetest {
 protected:
  void SetUp() override {
    vokharness::Enginetest::SetUp();
    Parescapeprintchar() = '\\';
    help1_ = Makestr("first help line");
    help2_ = Makestr("second help line");
    message_ = Makestr("Something is wrong");
  }
  // An error with two help lines, as a reporting site makes it.
  void Report() {
    // The order matters. The message is printed first and the help stored next, because Error ends
    // the message with a period and then uses the stored help lines, whether in the log or in the
    // dialogue.
    Printnl(262);
    Print(message_);
    Help(help1_, help2_);
    Error();
  }
  // An answer and what follows it, ending with an empty line (proceed).
  void Answers(std::initializer_list<const char*> lines) {
    // Answers({"H", "h"}) feeds "H", "h" and "". Without the closing empty line the dialogue would
    // ask again and run out of input, which is a fatal stop.
    std::vector<std::string> all;
    for (const char* l : lines) all.emplace_back(l);
    all.emplace_back();
    Feedterminal(all);
  }
  int32_t help1_ = 0, help2_ = 0, message_ = 0;
};

TEST_F(Errors, HelpStoresLinesInTheOrderShown) {
  // The lines are stored backwards: the first argument lands at index Helpptr - 1 and the last at
  // 0, so showing them in order means counting down. Here 10 goes to index 2 and 12 to index 0.
  Help(10, 11, 12);
  EXPECT_EQ(Helpptr, 3);
  EXPECT_EQ(Helpline[2], 10);
  EXPECT_EQ(Helpline[1], 11);
  EXPECT_EQ(Helpline[0], 12);
  // Each call replaces the count instead of adding to it, so Help() with no arguments leaves no
  // help at all.
  Help(7);
  EXPECT_EQ(Helpptr, 1);
  EXPECT_EQ(Helpline[0], 7);
  Help();
  EXPECT_EQ(Helpptr, 0);
}

TEST_F(Errors, ScrollShowsTheHelpInTheLogOnly) {
  Openlog();
  Interaction = Interactionscroll;
  History = Historyspotless;
  Report();
  EXPECT_EQ(History, Historyerror);
  EXPECT_EQ(Errorcount, 1);
  // The help is used up by the error, and the selector must be back on terminal and log once the
  // help has gone to the log alone.
  EXPECT_EQ(Helpptr, 0);
  EXPECT_EQ(Selector, Selectortermandlog);
  std::string term = Terminaltext(), log = Logtext();
  EXPECT_TRUE(Has(term, Pooltext(262) + "Something is wrong."));
  EXPECT_FALSE(Has(term, "help line"));
  EXPECT_TRUE(Has(log, "Something is wrong."));
  EXPECT_TRUE(Has(log, "\nfirst help line\nsecond help line\n\n")) << log;
}

TEST_F(Errors, NonstopWithoutALogShowsTheHelpNowhere) {
  Interaction = Interactionnonstop;
  Jobname = 256;  // no log is to be opened
  Report();
  EXPECT_FALSE(Has(Terminaltext(), "help line"));
  EXPECT_EQ(Selector, Selectortermonly);
  EXPECT_EQ(Helpptr, 0);
}

TEST_F(Errors, BatchDoesNotLowerTheSelectorAgain) {
  Openlog();
  Interaction = Interactionbatch;
  // The terminal is already off here. Taking it off a second time for the help would lose the log
  // as well, so the help must appear there and the selector must stay as it is.
  Selector = Selectorlogonly;
  Report();
  EXPECT_EQ(Terminaltext(), "");
  EXPECT_TRUE(Has(Logtext(), "\nfirst help line\nsecond help line\n"));
  EXPECT_EQ(Selector, Selectorlogonly);
}

TEST_F(Errors, TheHundredthErrorStopsTheRun) {
  Openlog();
  Interaction = Interactionscroll;
  // Starting at 98, Report raises the count to 99 and returns; the next Error makes it 100 and
  // throws.
  Errorcount = 98;
  Report();  // the 99th goes on
  EXPECT_EQ(Errorcount, 99);
  Printnl(262);
  Print(message_);
  Help(help1_, help2_);
  EXPECT_THROW(Error(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  std::string log = Logtext();
  // Both errors print the same message, and the 99th also logged its help. Searching from the last
  // occurrence keeps that help out of the check.
  std::size_t last = log.rfind("Something is wrong.");
  ASSERT_NE(last, std::string::npos);
  EXPECT_TRUE(Has(log.substr(last), Pooltext(263)));
  EXPECT_FALSE(Has(log.substr(last), "help line"));  // no help for the hundredth
}

TEST_F(Errors, ErrorStopErrorsAreNotCounted) {
  // If this error were counted it would be the hundredth and would throw. At error stop the user
  // is asked instead, and the empty answer goes on.
  Errorcount = 99;
  History = Historyspotless;
  Feedterminal({""});
  Report();
  EXPECT_EQ(Errorcount, 99);
  EXPECT_EQ(History, Historyerror);
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(264)));  // the prompt
}

TEST_F(Errors, InteractionAnswers) {
  struct Case {
    const char* answer;
    int32_t interaction;
    int32_t name;
  } cases[] = {{"Q", Interactionbatch, 272}, {"q", Interactionbatch, 272}, {"R", Interactionnonstop, 273},
               {"r", Interactionnonstop, 273}, {"S", Interactionscroll, 274}, {"s", Interactionscroll, 274}};
  for (const Case& c : cases) {
    // The previous answer has lowered the interaction level, so without a fresh engine the next
    // Report would not open the dialogue.
    Startengine();
    Parescapeprintchar() = '\\';
    Openlog();
    Clearterminal();
    // A nonzero start makes the reset to 0 by these answers visible.
    Errorcount = 5;
    Feedterminal({c.answer});
    Report();
    EXPECT_EQ(Interaction, c.interaction) << c.answer;
    EXPECT_EQ(Errorcount, 0) << c.answer;
    std::string term = Terminaltext();
    EXPECT_TRUE(Has(term, Pooltext(271) + Escaped(c.name))) << c.answer;
    if (c.interaction == Interactionbatch) {
      // The terminal leaves the selector at once: the rest goes to the log.
      EXPECT_EQ(Selector, Selectorlogonly);
      EXPECT_FALSE(Has(term, Pooltext(271) + Escaped(c.name) + Pooltext(275))) << term;
      EXPECT_TRUE(Has(Logtext(), Pooltext(271) + Escaped(c.name) + Pooltext(275) + "\n"));
    } else {
      EXPECT_EQ(Selector, Selectortermandlog);
      EXPECT_TRUE(Has(term, Pooltext(271) + Escaped(c.name) + Pooltext(275) + "\n")) << term;
    }
    Aclose(Logfile);
  }
}

TEST_F(Errors, QuitAnswerEndsTheJobWithAnError) {
  for (const char* answer : {"X", "x"}) {
    Startengine();
    History = Historyspotless;
    Feedterminal({answer});
    EXPECT_THROW(Report(), Jumpoutsignal) << answer;
    // Quitting throws the same signal as a fatal stop, but the history stays at the error level
    // and does not become fatal.
    EXPECT_EQ(Interaction, Interactionscroll);
    EXPECT_EQ(History, Historyerror);
  }
}

TEST_F(Errors, HelpAnswer) {
  Answers({"H", "h"});
  Report();
  std::string term = Terminaltext();
  // The help itself, then the help about help for a second request.
  std::size_t first = term.find("first help line\nsecond help line\n");
  ASSERT_NE(first, std::string::npos) << term;
  // The first request shows the two stored lines and then puts four others in their place; the
  // second request shows those four.
  std::string again = Pooltext(281) + "\n" + Pooltext(280) + "\n" + Pooltext(282) + "\n" + Pooltext(283) + "\n";
  EXPECT_TRUE(Has(term.substr(first), again)) << term;
  // The four lines are still stored after the second request, and the empty answer that ends the
  // dialogue does not clear them.
  EXPECT_EQ(Helpptr, 4);
}

TEST_F(Errors, HelpAnswerWithoutHelpLines) {
  Answers({"H"});
  Printnl(262);
  Print(message_);
  Help();
  Error();
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(279) + "\n" + Pooltext(280) + "\n"));
}

TEST_F(Errors, MenuForUnknownAnswers) {
  // "E" without an input file behaves like an unknown answer; the menu
  // then lacks the edit line.
  for (const char* answer : {"?", "E", "zz"}) {
    Startengine();
    Parescapeprintchar() = '\\';
    Clearterminal();
    Answers({answer});
    Report();
    std::string term = Terminaltext();
    // String 268, the edit line, would follow 267 without a line break, so a break straight after
    // 267 already shows that it is absent.
    std::string menu = Pooltext(265) + "\n" + Pooltext(266) + "\n" + Pooltext(267) + "\n" + Pooltext(269) + "\n" +
                       Pooltext(270);
    EXPECT_TRUE(Has(term, menu)) << answer << "\n" << term;
    EXPECT_FALSE(Has(term, Pooltext(268))) << answer;
  }
}

TEST_F(Errors, DigitsWhileDeletionsAreForbiddenShowTheMenu) {
  // With deletions off, a digit counts as an unknown answer, and the menu also drops string 269,
  // which it shows when deletions are allowed.
  Deletionsall = false;
  Setterminalline("abc");
  Answers({"2"});
  Report();
  std::string term = Terminaltext();
  EXPECT_TRUE(Has(term, Pooltext(265) + "\n" + Pooltext(266) + "\n" + Pooltext(267) + "\n" + Pooltext(270)));
  EXPECT_FALSE(Has(term, Pooltext(269)));
  Gettoken();
  EXPECT_EQ(Curchr, 'a');  // nothing was deleted
}

TEST_F(Errors, DigitsDeleteTokens) {
  struct Case {
    const char* answer;
    // At most two digits count and anything after them is ignored: "12" removes a to l, so m comes
    // next, and "123" does the same. "1x" and "01" both remove one token, "0" none.
    int32_t next;  // the character read after the deletion
  } cases[] = {{"1", 'b'}, {"3", 'd'}, {"1x", 'b'}, {"12", 'm'}, {"123", 'm'}, {"01", 'b'}, {"0", 'a'}};
  for (const Case& c : cases) {
    Startengine();
    Parescapeprintchar() = '\\';
    Setterminalline("abcdefghijklmnopqrstuvwxyz");
    Clearterminal();
    // Deleting reads tokens through these same globals. The odd values show that Error puts them
    // back, so the caller still sees the token it was working on.
    Curtok = 1234;
    Curcmd = 12;
    Curchr = 77;
    Alignstate = 55;
    Answers({c.answer});
    Report();
    EXPECT_EQ(Curtok, 1234) << c.answer;
    EXPECT_EQ(Curcmd, 12) << c.answer;
    EXPECT_EQ(Curchr, 77) << c.answer;
    EXPECT_EQ(Alignstate, 55) << c.answer;
    EXPECT_TRUE(Oktointerrup);
    Gettoken();
    EXPECT_EQ(Curchr, c.next) << c.answer;
    // The help now speaks of the deletion.
    EXPECT_EQ(Helpptr, 2) << c.answer;
    EXPECT_EQ(Helpline[1], 277) << c.answer;
    EXPECT_EQ(Helpline[0], 278) << c.answer;
  }
}

TEST_F(Errors, InsertTheRestOfTheAnswerLine) {
  Setterminalline("zzz");
  Feedterminal({"Iabc"});
  Report();
  // The inserted text becomes a new input level above the "zzz" line, which is read again
  // afterwards.
  EXPECT_EQ(Inputptr, 1);
  EXPECT_EQ(Limit(), First - 1);  // no end-of-line character
  EXPECT_EQ(Buffer[Start()], ' ');
  Gettoken();
  EXPECT_EQ(Curchr, 'a');
  EXPECT_EQ(Curcmd, Catletter);
}

TEST_F(Errors, InsertWithAPrompt) {
  Setterminalline("zzz");
  // A lone "i" has no text to insert, so a prompt appears and the next terminal line supplies it.
  Feedterminal({"i", "uvw"});
  Report();
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(276)));
  EXPECT_EQ(Inputptr, 1);
  Gettoken();
  EXPECT_EQ(Curchr, 'u');
}

TEST_F(Errors, EditAnswerRecordsTheFileShownAndQuits) {
  int32_t file = Makestr("story.vok");
  Setterminalline("zzz");
  Beginfilerea();  // a line of an input file
  // Name() belongs to the current input level, so it can be set only after Beginfilerea has
  // started the new one.
  Name() = static_cast<uint16_t>(file);
  Setterminalline("text of the file");
  Line = 42;
  History = Historyspotless;
  Feedterminal({"e"});
  EXPECT_THROW(Report(), Jumpoutsignal);
  EXPECT_EQ(Editfilename, file);
  EXPECT_EQ(Editline, 42);
  EXPECT_EQ(Interaction, Interactionscroll);
  EXPECT_EQ(History, Historyerror);
}

TEST_F(Errors, MenuOffersTheEditAnswerWhenAFileIsShown) {
  int32_t file = Makestr("story.vok");
  Setterminalline("zzz");
  Beginfilerea();
  Name() = static_cast<uint16_t>(file);
  Setterminalline("text");
  Answers({"?"});
  Report();
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(267) + Pooltext(268) + "\n" + Pooltext(269)));
}

TEST_F(Errors, EndOfInputDuringTheDialogueIsFatal) {
  Openlog();
  // No line is fed, not even an empty one, so the first prompt already fails to read an answer.
  Feedterminal({});
  EXPECT_THROW(Report(), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_EQ(Interaction, Interactionscroll);
  EXPECT_TRUE(Has(Logtext(), Pooltext(262) + Pooltext(285)));
}

TEST_F(Errors, InterrorShowsTheValue) {
  Interaction = Interactionscroll;
  Jobname = 256;
  Printnl(262);
  Print(message_);
  Help(help1_);
  Interror(-5);
  // The value and closing parenthesis come from Interror, the final period from the ordinary error
  // ending.
  EXPECT_TRUE(Has(Terminaltext(), "Something is wrong" + Pooltext(284) + "-5)."));
}

TEST_F(Errors, NormalizeselByLogAndInteraction) {
  struct Case {
    bool log;
    int32_t interaction;
    int32_t selector;
  } cases[] = {{true, Interactionerrorstop, Selectortermandlog},
               {true, Interactionscroll, Selectortermandlog},
               {true, Interactionbatch, Selectorlogonly},
               {false, Interactionnonstop, Selectortermonly},
               {false, Interactionbatch, Selectornoprint}};
  for (const Case& c : cases) {
    Logopened = c.log;
    Jobname = 256;
    Interaction = c.interaction;
    // An arbitrary start value shows that the result depends only on the log flag and the
    // interaction level.
    Selector = 3;
    Normalizesel();
    EXPECT_EQ(Selector, c.selector) << c.log << " " << c.interaction;
  }
  // The flag was set without opening a file, so it must not stay set after the loop.
  Logopened = false;
}

TEST_F(Errors, FatalerrorStopsDialogueAndShowsItsHelpInTheLog) {
  Openlog();
  Selector = 5;  // wherever it was
  EXPECT_THROW(Fatalerror(help1_), Jumpoutsignal);
  EXPECT_EQ(History, Historyfatal);
  EXPECT_EQ(Interaction, Interactionscroll);
  std::string log = Logtext();
  EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(285) + "."));
  EXPECT_TRUE(Has(log, "\nfirst help line\n"));
  // Error stop is lowered to scroll before the error is reported, so there is no dialogue and the
  // help goes to the log alone.
  EXPECT_FALSE(Has(Terminaltext(), "first help line"));
}

TEST_F(Errors, OverflowNamesTheResourceAndCapacity) {
  Openlog();
  Interaction = Interactionnonstop;
  EXPECT_THROW(Overflow(help2_, 1234), Jumpoutsignal);
  EXPECT_EQ(Interaction, Interactionnonstop);  // only error-stop is lowered
  std::string log = Logtext();
  EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(286) + "second help line=1234]."));
  EXPECT_TRUE(Has(log, "\n" + Pooltext(287) + "\n" + Pooltext(288) + "\n"));
}

TEST_F(Errors, ConfusionBeforeAndAfterAnEarlierError) {
  Openlog();
  Interaction = Interactionscroll;
  History = Historyspotless;
  EXPECT_THROW(Confusion(help1_), Jumpoutsignal);
  std::string log = Logtext();
  EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(289) + "first help line)."));
  EXPECT_TRUE(Has(log, "\n" + Pooltext(290) + "\n"));

  Startengine();
  Openlog();
  Interaction = Interactionscroll;
  // With an earlier error on record the message changes to string 291, and the string passed to
  // Confusion is not printed.
  History = Historyerror;
  EXPECT_THROW(Confusion(help1_), Jumpoutsignal);
  log = Logtext();
  EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(291) + "."));
  EXPECT_FALSE(Has(log, "first help line"));
  EXPECT_TRUE(Has(log, "\n" + Pooltext(292) + "\n" + Pooltext(293) + "\n"));
}

TEST_F(Errors, FatalStopBeforeTheLogIsOpenOpensIt) {
  Interaction = Interactionbatch;
  Setterminalline("\\relax");
  // A job name of zero lets the fatal stop open the log itself; other tests set a nonzero one to
  // prevent that.
  ASSERT_EQ(Jobname, 0);
  EXPECT_THROW(Fatalerror(help1_), Jumpoutsignal);
  ASSERT_TRUE(Logopened);
  EXPECT_EQ(Terminaltext(), "");  // batch: the log only
  EXPECT_EQ(Selector, Selectorlogonly);
  // The log is read back by name while still open, so buffered output has to reach the file first.
  std::fflush(static_cast<std::FILE*>(Logfile.handle));
  std::string log = Getfile(Pooltext(Logname));
  EXPECT_TRUE(Has(log, Pooltext(262) + Pooltext(285) + "."));
  EXPECT_TRUE(Has(log, "\nfirst help line\n"));
}

TEST_F(Errors, InterruptServiceRunsTheDialogue) {
  Interaction = Interactionnonstop;
  Jobname = 256;
  // Printing starts switched off, so the message can reach the terminal only if the service raises
  // the interaction level and the selector before it reports.
  Selector = Selectornoprint;
  Buginterrupt = 1;
  Feedterminal({""});
  Pauseforinst();
  EXPECT_EQ(Interaction, Interactionerrorstop);
  EXPECT_EQ(Selector, Selectortermonly);
  EXPECT_TRUE(Deletionsall);
  EXPECT_EQ(Buginterrupt, 0);
  EXPECT_TRUE(Has(Terminaltext(), Pooltext(262) + Pooltext(294)));
}

}  // namespace

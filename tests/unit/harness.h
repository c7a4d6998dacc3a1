// Test fixture for unit tests: runs the start-up the program body runs
// (tables, the real string pool, primitives, clock, selector, input state)
// inside a fresh temporary directory, and lets a test feed terminal input
// lines and read back what was printed to the terminal and to the log.
//
//   class Mytest : public vokharness::Enginetest {};
//   TEST_F(Mytest, Something) {
//     Feedterminal({"first answer", "second answer"});  // read by Terminput
//     Openlog();                          // Logfile -> a temporary file, Selector 19
//     vok::Print(...);
//     EXPECT_EQ(Terminaltext(), "...");   // everything written to standard output
//     EXPECT_EQ(Logtext(), "...");        // everything written to the log
//   }
//
// The engine's terminal is pointed at temporary files (the test program's
// own standard output stays as it is). Fatal stops throw vok::Jumpoutsignal, so EXPECT_THROW(..., vok::Jumpoutsignal)
// checks them. Each test starts in its own temporary directory (the
// current directory while it runs), which holds Vokformats/vok.pool.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vokharness {

// The start-up of the program body up to the first line, without the banner:
// the program body's own steps (Buildtables, Resetoutput, Resetjob,
// Resetinput), then an empty line at First (Last 1, Loc 1, Limit 0). Fails
// the test when the pool cannot be loaded.
void Startengine();

// Put a line into Buffer as the first line is put there by the program body:
// at First, Loc at its start, First behind it, and Limit at its end-of-line
// character as Endfirstline leaves it.
void Setterminalline(const std::string& text);

// The characters of pool string s, as stored (internal codes as bytes).
std::string Pooltext(int32_t s);
// Pool string s after the escape character 92, as Printesc shows it.
std::string Escaped(int32_t s);
// A row of n copies of c.
std::string Repeat(char c, int n);
// Text as the terminal or log shows it from column 0: a line end after
// every 79 characters.
std::string Wrap79(const std::string& text);

class Enginetest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The free functions above, for use inside a test body.
  void Setterminalline(const std::string& text) { vokharness::Setterminalline(text); }
  void Startengine() { vokharness::Startengine(); }

  // Replace standard input by these lines (each ended by a line end).
  // `final_lineend` false leaves the last line without one.
  void Feedterminal(const std::vector<std::string>& lines, bool final_lineend = true);
  // Everything written to standard output since SetUp (or Clearterminal).
  std::string Terminaltext();
  void Clearterminal();

  // Open Logfile (closing it first when open) on a fresh temporary file as the engine's log: Logopened true,
  // Jobname set (so that no fatal stop tries to open another log),
  // Selector raised by 2 as opening the log does.
  void Openlog();
  // Everything written to the log so far.
  std::string Logtext();

  // Write or read a file of the test's directory (relative name).
  void Putfile(const std::string& name, const std::string& contents);
  std::string Getfile(const std::string& name);
  std::string Directory() const { return dir_; }

 private:
  std::string dir_;
  std::string olddir_;
  std::string outpath_;
  void* savedout_ = nullptr;   // the engine's terminal streams before the test
  void* savedin_ = nullptr;
  void* out_ = nullptr;
  void* in_ = nullptr;
  long outstart_ = 0;
};

}  // namespace vokharness

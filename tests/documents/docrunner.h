// Document-test runner: runs the built engine (VOK_BINARY) as a user would,
// in a fresh temporary directory holding a copy of Vokformats/ and the
// test's files, with the given arguments and standard input, and returns
// what came out.
//
//   vokdoc::Docoptions o;
//   o.args = {"story"};                        // the command line
//   o.files["story.vok"] = "...";              // files put into the directory
//   o.input = "";                              // standard input (empty: at its end at once)
//   vokdoc::Docresult r = vokdoc::Rundocument(o);
//   EXPECT_EQ(r.status, 0);
//   r.terminal  // all of standard output; r.log: the .log file's text
//   r.files["story.dvi"]  // every file the directory holds afterwards
//
// Rundoc is the short form for the usual case (one document doc.vok), and
// the text helpers below (pool strings, lines, Has, Count) are shared by the
// document tests, which bring them in with `using namespace vokdoc;`.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vokdoc {

struct Docoptions {
  std::vector<std::string> args;               // arguments after the program name
  std::string input;                           // standard input of the run
  std::map<std::string, std::string> files;    // relative name -> contents, written before the run
  std::vector<std::string> copies;             // absolute paths copied in under their base names
                                               //   (e.g. VOK_FONT_DIR "/ten.zol")
  bool usepool = true;                         // copy the real Vokformats/ of the source tree
  std::string pool;                            // when not empty: the text of Vokformats/vok.pool
                                               //   instead of the real one
  int timeoutseconds = 30;                     // the run is killed after this
  bool checkdvi = true;                        // a page output file the decoder rejects fails the test
  std::map<std::string, std::string> env;      // environment variables set for the run (an empty
                                               //   value removes the variable)
};

struct Docresult {
  int status = -1;        // exit status; 128 + signal when killed by one; -1 on timeout
  std::string terminal;   // standard output
  std::string errors;     // standard error (the engine writes nothing there)
  std::string log;        // the text of the one .log file the run left (empty when none)
  std::string dvicheck;   // the decoder's complaint about a page output file (empty: sound or none)
  std::map<std::string, std::string> files;  // every regular file in the directory after the
                                             //   run (Vokformats/ excluded), by relative name
};

Docresult Rundocument(const Docoptions& options);

// The real pool file of the source tree, for building broken variants.
std::string Realpool();
// The bytes of a file (empty when it cannot be read), e.g. a compiled fixture font.
std::string Readfile(const std::string& path);

// Runs the document name.vok holding text in a fresh directory, with this
// standard input and these further files (relative name -> contents).
Docresult Rundoc(const std::string& text, const std::string& input = "",
                 const std::map<std::string, std::string>& files = {}, const std::string& name = "doc");

// Runs the document name.vok holding text as a user's document starting
// from the project's format: the first line is "&morsk name", and the
// directory holds the format and the fonts that the build left in its run
// directory (VOK_RUN_DIR). Further files and options as for Rundocument.
Docresult Runmorsk(const std::string& text, const std::string& input = "",
                   const std::map<std::string, std::string>& files = {}, const std::string& name = "doc");
// Options for such a run, for tests that change more before running it.
Docoptions Morskoptions(const std::string& text, const std::string& name = "doc");

// Category codes a test document without a format sets first: braces and
// the parameter character.
inline const std::string Codes = "\\catcode`\\{=1 \\catcode`\\}=2 \\catcode`\\#=6 ";

// The boxes that \showbox put into the log: the lines of each, from the
// line after "> \box" up to the "! OK." that ends it.
std::vector<std::vector<std::string>> Shownboxes(const std::string& log);

// The lines of the real pool file: string 256 first, the check line last.
std::vector<std::string> Poollines();
// The text of pool string n (n >= 256) of the real pool file ("" when there is none).
std::string Poolstring(int n);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// Does part occur in text?
bool Has(const std::string& text, const std::string& part);
// How often part occurs in text (occurrences may overlap).
std::size_t Count(const std::string& text, const std::string& part);
// Does s end with tail?
bool Endswith(const std::string& s, const std::string& tail);

}  // namespace vokdoc

// The unit-test fixture: start-up as the program body does it, in a fresh
// temporary directory, with the engine's terminal and log on files.
#include "harness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "executive/programbody.h"
#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/filenames.h"
#include "input/inputstack.h"
#include "platform/platform.h"

namespace vokharness {

namespace {

std::string Readwhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Writewhole(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

std::string Pooltext(int32_t s) {
  std::string t;
  for (int32_t j = vok::Strstart[s]; j < vok::Strstart[s + 1]; ++j) t += static_cast<char>(vok::Strpool[j]);
  return t;
}

std::string Escaped(int32_t s) {
  std::string e(1, '\\');
  return e.append(Pooltext(s));
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::string Wrap79(const std::string& text) {
  std::string out;
  int col = 0;
  for (char c : text) {
    out += c;
    if (++col == 79) {
      out += '\n';
      col = 0;
    }
  }
  return out;
}

void Startengine() {
  using namespace vok;
  ASSERT_TRUE(Buildtables()) << "the string pool did not load";
  Resetoutput();
  Resetjob();
  Resetinput();
  // No first line yet: an empty one at First, so that the scanner asks
  // for more before it reads anything.
  Last = 1;
  Loc() = 1;
  Limit() = 0;
}

void Setterminalline(const std::string& text) {
  using namespace vok;
  Last = First;
  for (unsigned char c : text) Buffer[Last++] = Xord[c];
  Loc() = static_cast<uint16_t>(First);
  Limit() = static_cast<uint16_t>(Last);
  First = Last + 1;
  Endfirstline();
}

void Enginetest::SetUp() {
  char templ[] = "/tmp/vokunitXXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  dir_ = templ;
  olddir_ = std::filesystem::current_path().string();
  std::filesystem::create_directory(dir_ + "/Vokformats");
  std::filesystem::copy_file(std::string(VOK_SOURCE_DIR) + "/Vokformats/vok.pool",
                             dir_ + "/Vokformats/vok.pool");
  std::filesystem::current_path(dir_);

  outpath_ = dir_ + "/terminal.out";
  out_ = std::fopen(outpath_.c_str(), "w+b");
  ASSERT_NE(out_, nullptr);
  savedout_ = vok::platform::Terminalout().handle;
  savedin_ = vok::platform::Terminalin().handle;
  vok::platform::Terminalout().handle = out_;
  Feedterminal({}, false);
  outstart_ = 0;
  Startengine();
}

void Enginetest::TearDown() {
  vok::platform::Terminalout().handle = savedout_;
  vok::platform::Terminalin().handle = savedin_;
  if (out_ != nullptr) std::fclose(static_cast<std::FILE*>(out_));
  if (in_ != nullptr) std::fclose(static_cast<std::FILE*>(in_));
  out_ = in_ = nullptr;
  if (vok::Logfile.handle != nullptr) vok::platform::Close(vok::Logfile);
  vok::Logopened = false;
  std::filesystem::current_path(olddir_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void Enginetest::Feedterminal(const std::vector<std::string>& lines, bool final_lineend) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || final_lineend) text += '\n';
  }
  std::string path = dir_ + "/terminal.in";
  Writewhole(path, text);
  if (in_ != nullptr) std::fclose(static_cast<std::FILE*>(in_));
  in_ = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in_, nullptr);
  vok::platform::Terminalin().handle = in_;
}

std::string Enginetest::Terminaltext() {
  std::fflush(static_cast<std::FILE*>(out_));
  return Readwhole(outpath_).substr(static_cast<std::size_t>(outstart_));
}

void Enginetest::Clearterminal() {
  std::fflush(static_cast<std::FILE*>(out_));
  outstart_ = static_cast<long>(Readwhole(outpath_).size());
}

void Enginetest::Openlog() {
  using namespace vok;
  if (Logfile.handle != nullptr) platform::Close(Logfile);
  ASSERT_TRUE(platform::Openwrite(Logfile, (dir_ + "/harness.log").c_str()));
  Logopened = true;
  Jobname = 256;  // any string: a fatal stop must not open another log
  Logname = 256;
  Selector += 2;
}

std::string Enginetest::Logtext() {
  if (vok::Logfile.handle != nullptr) std::fflush(static_cast<std::FILE*>(vok::Logfile.handle));
  return Readwhole(dir_ + "/harness.log");
}

void Enginetest::Putfile(const std::string& name, const std::string& contents) {
  Writewhole(dir_ + "/" + name, contents);
}

std::string Enginetest::Getfile(const std::string& name) { return Readwhole(dir_ + "/" + name); }

}  // namespace vokharness

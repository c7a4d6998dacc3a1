// The thin layer over the operating system: files opened by name (text,
// byte and word files), the terminal, the command line, the clock and
// process exit. Nothing else in the engine includes system headers for I/O.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vok::platform {

// An open file, or none. Text and byte files share the representation;
// the engine's file kinds wrap it.
struct File {
  void* handle = nullptr;
  bool isterminal = false;
};

constexpr int Endoffile = -1;

// Opening reports success; a failed open leaves the file closed.
bool Openread(File& f, const char* name);
bool Openwrite(File& f, const char* name);
void Close(File& f);
inline bool Isopen(const File& f) { return f.handle != nullptr; }

// Reading bytes: the next byte, or Endoffile. Reading the terminal first
// makes all terminal output visible.
int Readbyte(File& f);
int Peekbyte(File& f);
bool Atend(File& f);
// A whole number in decimal: blanks, tabs and line ends are skipped, then
// an optional sign and digits (a value beyond 32 bits saturates). False,
// with nothing stored, when the file ends first or no number stands there;
// the character that ends the number is left unread.
bool Readinteger(File& f, std::int32_t& n);

void Writebyte(File& f, int b);
void Writebytes(File& f, const std::uint8_t* p, std::size_t n);
void Writetext(File& f, const char* s);
void Writeinteger(File& f, std::int64_t n);   // decimal, no padding
void Writelineend(File& f);

// 32-bit words, big-endian on disk whatever the host.
bool Readword(File& f, std::int32_t& w);
void Writeword(File& f, std::int32_t w);

// Standard input and output of the process.
File& Terminalin();
File& Terminalout();
// Tests may point the terminal at files; null keeps the current stream.
bool Redirectterminal(const char* inpath, const char* outpath);
void Flushterminal();

// Command line, as handed over by the process entry.
void Setarguments(int argc, char** argv);
int Argumentcount();                 // including the program name
const char* Argument(int i);

struct Clocktime {
  int year, month, day, hour, minute;
};
// The local time; or, when SOURCE_DATE_EPOCH holds a whole number of seconds
// since 1970-01-01 00:00 UTC, that moment in UTC, so that runs repeat byte
// for byte. A value that is not one (empty, a sign, a fraction, past the
// year 9999) is refused with one line on standard output, once per run.
Clocktime Now();

[[noreturn]] void Exitprocess(int status);

}  // namespace vok::platform

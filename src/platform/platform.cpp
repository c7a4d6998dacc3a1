// The operating-system layer, over C stdio. Terminal output is flushed
// before every terminal read, so prompts are visible; nothing else flushes.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace vok::platform {

namespace {
File terminalin;
File terminalout;
bool terminalready = false;
int argcount = 0;
char** argvalues = nullptr;

inline std::FILE* Fp(const File& f) { return static_cast<std::FILE*>(f.handle); }

void Setupterminal() {
  if (terminalready) return;
  terminalready = true;
  terminalin.handle = stdin;
  terminalin.isterminal = true;
  terminalout.handle = stdout;
  terminalout.isterminal = true;
}
}  // namespace

bool Openread(File& f, const char* name) {
  errno = 0;
  f.isterminal = false;
  f.handle = std::fopen(name, "rb");
  return f.handle != nullptr;
}

bool Openwrite(File& f, const char* name) {
  errno = 0;
  f.isterminal = false;
  f.handle = std::fopen(name, "wb");
  return f.handle != nullptr;
}

void Close(File& f) {
  if (f.handle != nullptr && !f.isterminal) std::fclose(Fp(f));
  if (!f.isterminal) f.handle = nullptr;
}

int Readbyte(File& f) {
  if (f.isterminal) std::fflush(Fp(Terminalout()));
  int c = getc_unlocked(Fp(f));
  return c == EOF ? Endoffile : c;
}

int Peekbyte(File& f) {
  if (f.isterminal) std::fflush(Fp(Terminalout()));
  int c = getc_unlocked(Fp(f));
  if (c == EOF) return Endoffile;
  ungetc(c, Fp(f));
  return c;
}

bool Atend(File& f) { return Peekbyte(f) == Endoffile; }

bool Readinteger(File& f, std::int32_t& n) {
  if (f.isterminal) std::fflush(Fp(Terminalout()));
  std::FILE* fp = Fp(f);
  int c = getc_unlocked(fp);
  while (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') c = getc_unlocked(fp);
  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = getc_unlocked(fp);
  }
  if (c < '0' || c > '9') {
    if (c != EOF) ungetc(c, fp);
    return false;
  }
  std::int64_t v = 0;
  for (; c >= '0' && c <= '9'; c = getc_unlocked(fp))
    if (v <= INT32_MAX) v = v * 10 + (c - '0');  // stays far inside 64 bits
  if (c != EOF) ungetc(c, fp);
  if (v > INT32_MAX) v = INT32_MAX;
  n = static_cast<std::int32_t>(negative ? -v : v);
  return true;
}

void Writebyte(File& f, int b) { putc_unlocked(b, Fp(f)); }

void Writebytes(File& f, const std::uint8_t* p, std::size_t n) {
  std::fwrite(p, 1, n, Fp(f));
}

void Writetext(File& f, const char* s) { std::fputs(s, Fp(f)); }

void Writeinteger(File& f, std::int64_t n) {
  std::fprintf(Fp(f), "%lld", static_cast<long long>(n));
}

void Writelineend(File& f) { putc_unlocked('\n', Fp(f)); }

bool Readword(File& f, std::int32_t& w) {
  std::uint8_t b[4];
  if (std::fread(b, 1, 4, Fp(f)) != 4) return false;
  w = static_cast<std::int32_t>((std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]));
  return true;
}

void Writeword(File& f, std::int32_t w) {
  std::uint32_t u = static_cast<std::uint32_t>(w);
  std::uint8_t b[4] = {std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8),
                       std::uint8_t(u)};
  std::fwrite(b, 1, 4, Fp(f));
}

File& Terminalin() {
  Setupterminal();
  return terminalin;
}

File& Terminalout() {
  Setupterminal();
  return terminalout;
}

bool Redirectterminal(const char* inpath, const char* outpath) {
  Setupterminal();
  if (inpath != nullptr && std::freopen(inpath, "rb", stdin) == nullptr) return false;
  if (outpath != nullptr && std::freopen(outpath, "wb", stdout) == nullptr) return false;
  return true;
}

void Flushterminal() { std::fflush(Fp(Terminalout())); }

void Setarguments(int argc, char** argv) {
  argcount = argc;
  argvalues = argv;
}

int Argumentcount() { return argcount; }

const char* Argument(int i) { return (i >= 0 && i < argcount) ? argvalues[i] : ""; }

// The moment SOURCE_DATE_EPOCH names, in UTC, so that a run can be repeated
// byte for byte. Only a row of decimal digits counts: no blanks, no sign,
// no fraction, nothing beyond the platform's time type or past the last
// second of the year 9999 (the years printed are four digits wide).
// Anything else is refused with one line on the terminal, said once per
// run, however often the clock is read.
namespace {
constexpr std::int64_t Lastepochsecond = 253402300799;  // 9999-12-31 23:59:59 UTC
bool epochwarned = false;

bool Epochmoment(const char* text, std::time_t& t) {
  if (*text == '\0') return false;
  std::int64_t v = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + (*p - '0');
    if (v > Lastepochsecond) return false;  // also keeps v far inside 64 bits
  }
  if (static_cast<std::int64_t>(static_cast<std::time_t>(v)) != v) return false;  // narrow time_t
  t = static_cast<std::time_t>(v);
  return true;
}
}  // namespace

Clocktime Now() {
  std::tm tmv{};
  std::time_t t;
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && Epochmoment(epoch, t) && gmtime_r(&t, &tmv) != nullptr)
    return Clocktime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min};
  if (epoch != nullptr && !epochwarned) {
    epochwarned = true;
    Writetext(Terminalout(),
              "SOURCE_DATE_EPOCH is not a whole number of seconds up to the year 9999;"
              " using the current time.");
    Writelineend(Terminalout());
  }
  t = std::time(nullptr);
  tmv = std::tm{};
  localtime_r(&t, &tmv);
  return Clocktime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min};
}

[[noreturn]] void Exitprocess(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace vok::platform

// File opening by name through the 40-character name buffer, character
// translation, line input into the shared buffer, and the first line of
// input from the command line or the "**" prompt.
#include "foundation/fileio.h"

#include "foundation/errors.h"
#include "foundation/print.h"
#include "input/inputstack.h"
#include "platform/platform.h"

namespace vok {

uint8_t Nameoffile[Filenamecapacity + 1];
int32_t Namelength = 0;
int32_t Xord[256];
uint8_t Xchr[256];

int32_t Buffer[Buffercapacity + 1];
int32_t First = 0;
int32_t Last = 0;
int32_t Maxbufstack = 0;

Charfile Poolfile;
Charfile Logfile;
Charfile Writefile[16];
bool Writeopen[18];
Bytefile Zolfile;
Bytefile Dvifile;
Wordfile Fmtfile;

namespace {

// Nameoffile[1..40] without its trailing blanks, as a C string.
struct Externalname {
  char text[Filenamecapacity + 1];
  Externalname() {
    int32_t n = Filenamecapacity;
    while (n > 0 && Nameoffile[n] == ' ') --n;
    for (int32_t k = 1; k <= n; ++k) text[k - 1] = static_cast<char>(Nameoffile[k]);
    text[n] = '\0';
  }
};

bool Openin(platform::File& f) { return platform::Openread(f, Externalname().text); }
bool Openout(platform::File& f) { return platform::Openwrite(f, Externalname().text); }

}  // namespace

bool Aopenin(Charfile& f) { return Openin(f); }
bool Aopenout(Charfile& f) { return Openout(f); }
bool Bopenin(Bytefile& f) { return Openin(f); }
bool Uopenout(Bytefile& f) { return Openout(f); }
bool Wopenin(Wordfile& f) { return Openin(f); }
bool Wopenout(Wordfile& f) { return Openout(f); }
void Aclose(Charfile& f) { platform::Close(f); }
void Bclose(Bytefile& f) { platform::Close(f); }
void Wclose(Wordfile& f) { platform::Close(f); }

bool Inputln(Charfile& f, bool) {
  Last = First;
  if (platform::Atend(f)) return false;
  for (;;) {
    int b = platform::Readbyte(f);
    if (b == '\n' || b == platform::Endoffile) break;
    if (Last >= Maxbufstack) {
      Maxbufstack = Last + 1;
      // A line read at First = 1000 (an answer after a full terminal line)
      // starts beyond the last free position: the test is not for equality.
      if (Maxbufstack >= Buffercapacity) {  // the line does not fit: skip the rest and stop
        do b = platform::Readbyte(f);
        while (b != '\n' && b != platform::Endoffile);
        Loc() = static_cast<uint16_t>(First);
        Limit() = static_cast<uint16_t>(Last - 1);
        Overflow(256, Buffercapacity);  // buffer size
      }
    }
    Buffer[Last] = Xord[b];
    ++Last;
  }
  return true;
}

void Terminput() {
  if (!Inputln(platform::Terminalin(), true)) Fatalerror(261);  // the terminal ended
  Termoffset = 0;  // the user's line end ended the terminal line
  --Selector;      // echo to the log only
  for (int32_t k = First; k < Last; ++k) Print(Buffer[k]);
  Println();
  ++Selector;
}

void Inputcommand() {
  Last = First;
  int count = platform::Argumentcount();
  auto store = [](int32_t c) {
    if (Last + 1 >= Buffercapacity) {
      Loc() = static_cast<uint16_t>(First);
      Limit() = static_cast<uint16_t>(Last - 1);
      Overflow(256, Buffercapacity);
    }
    Buffer[Last] = c;
    ++Last;
  };
  for (int i = 1; i < count; ++i) {
    const char* a = platform::Argument(i);
    for (int32_t j = 0; j < Argumentcapacity && a[j] != '\0'; ++j) store(Xord[static_cast<uint8_t>(a[j])]);
    if (i < count - 1) store(Xord[' ']);
  }
}

bool Initterminal() {
  Inputcommand();
  platform::File& out = platform::Terminalout();
  while (First == Last) {
    platform::Writetext(out, "**");
    if (!Inputln(platform::Terminalin(), true)) {
      platform::Writelineend(out);
      platform::Writetext(out, "! End of file on the terminal... why?");
      platform::Writelineend(out);
      return false;
    }
    if (First == Last) {
      platform::Writetext(out, "Please type the name of your input file.");
      platform::Writelineend(out);
    }
  }
  Loc() = static_cast<uint16_t>(First);
  return true;
}

}  // namespace vok

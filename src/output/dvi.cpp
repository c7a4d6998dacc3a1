// The page output file writer. Every byte passes through Dvibuf, whose two
// halves of Halfbuf bytes go to the file alternately: when the second half
// fills up the first is written and refilled, and the other way round, so
// that the newest 400 to 800 bytes are still in memory and can be changed
// (a cancelled push, a movement turned into a register form).
#include "output/dvi.h"

#include "foundation/fileio.h"
#include "foundation/print.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/savestack.h"
#include "output/fonts.h"
#include "platform/platform.h"

namespace vok {

uint8_t Dvibuf[Dvibufsize + 1];
int32_t Halfbuf = 400;
int32_t Dvilimit = 800;
int32_t Dviptr = 0;
int32_t Dvioffset = 0;
int32_t Dvigone = 0;
int32_t Totalpages = 0;
int32_t Maxv = 0;
int32_t Maxh = 0;
int32_t Maxpush = 0;
int32_t Lastbop = -1;
bool Doingleaders = false;
int32_t Curs = -1;
int32_t Dvih = 0;
int32_t Dviv = 0;
int32_t Dvif = 0;
int32_t Downptr = 0;
int32_t Rightptr = 0;
int32_t Outputfilena = 0;

void Writedvi(int32_t a, int32_t b) {
  platform::Writebytes(Dvifile, Dvibuf + a, static_cast<std::size_t>(b - a + 1));
}

void Dviswap() {
  if (Dvilimit == Dvibufsize) {
    Writedvi(0, Halfbuf - 1);
    Dvilimit = Halfbuf;
    Dvioffset += Dvibufsize;
    Dviptr = 0;
  } else {
    Writedvi(Halfbuf, Dvibufsize - 1);
    Dvilimit = Dvibufsize;
  }
  Dvigone += Halfbuf;
}

void Dvifour(int32_t x) {
  const uint32_t u = static_cast<uint32_t>(x);
  Dviout(static_cast<int32_t>(u >> 24));
  Dviout(static_cast<int32_t>((u >> 16) & 255));
  Dviout(static_cast<int32_t>((u >> 8) & 255));
  Dviout(static_cast<int32_t>(u & 255));
}

void Dvipop(int32_t l) {
  if (l == Dvioffset + Dviptr && Dviptr > 0)
    --Dviptr;  // nothing since the push, which is still at the previous index
  else
    Dviout(Oppop);
}

void Dvifontdef(int32_t f) {
  Dviout(Opfntdef1);
  Dviout(f - 1);
  Dviout(Fontcheck[f].qqqq.q0);
  Dviout(Fontcheck[f].qqqq.q1);
  Dviout(Fontcheck[f].qqqq.q2);
  Dviout(Fontcheck[f].qqqq.q3);
  Dvifour(Fontsize[f]);
  Dvifour(Fontdsize[f]);
  Dviout(Length(Fontarea[f]));
  Dviout(Length(Fontname[f]));
  for (int32_t k = Strstart[Fontarea[f]]; k < Strstart[Fontarea[f] + 1]; ++k) Dviout(Strpool[k]);
  for (int32_t k = Strstart[Fontname[f]]; k < Strstart[Fontname[f] + 1]; ++k) Dviout(Strpool[k]);
}

void Writepreamble() {
  Dviout(Oppre);
  Dviout(Dviformatbyte);
  Dvifour(Dvinumerator);
  Dvifour(Dvidenominator);
  Preparemag();
  Dvifour(Parmagnification());
  // The comment is printed into the pool as an unfinished string, copied
  // and taken out again.
  const int32_t oldsetting = Selector;
  Selector = Selectornewstring;
  Print(824);  // " Vok-Lum output "
  Printint(Parclockyear());
  Printchar('.');
  Printtwo(Parclockmonth());
  Printchar('.');
  Printtwo(Parclockday());
  Printchar(':');
  Printtwo(Parclocktime() / 60);
  Printtwo(Parclocktime() % 60);
  Selector = oldsetting;
  Dviout(Curlength() % 256);
  for (int32_t s = Strstart[Strptr]; s < Poolptr; ++s) Dviout(Strpool[s]);
  Poolptr = Strstart[Strptr];
}

void Finishdvifile() {
  while (Curs > -1) {  // the levels of a page cut short by a fatal stop
    if (Curs > 0) {
      Dviout(Oppop);
    } else {
      Dviout(Opeop);
      ++Totalpages;
    }
    --Curs;
  }
  if (Totalpages == 0) {
    Printnl(834);  // "No pages were written."
    return;
  }
  // The magnification is settled before the first byte of the postamble,
  // so that an error it reports cannot leave half a postamble behind.
  Preparemag();
  Dviout(Oppost);
  Dvifour(Lastbop);
  Lastbop = Dvioffset + Dviptr - 5;  // where Oppost went
  Dvifour(Dvinumerator);
  Dvifour(Dvidenominator);
  Dvifour(Parmagnification());
  Dvifour(Maxv);
  Dvifour(Maxh);
  Dviout(Maxpush / 256);
  Dviout(Maxpush % 256);
  Dviout((Totalpages / 256) % 256);
  Dviout(Totalpages % 256);
  while (Fontptr > 0) {  // the used fonts, highest number first
    if (Fontused[Fontptr]) Dvifontdef(Fontptr);
    --Fontptr;
  }
  Dviout(Oppostpost);
  Dvifour(Lastbop);
  Dviout(Dviformatbyte);
  for (int32_t k = 4 + ((Dvibufsize - Dviptr) % 4); k > 0; --k) Dviout(Dvipadbyte);
  if (Dvilimit == Halfbuf) Writedvi(Halfbuf, Dvibufsize - 1);
  if (Dviptr > 0) Writedvi(0, Dviptr - 1);
  Printnl(835);  // "Pages written to "
  Slowprint(Outputfilena);
  Print(284);  // " ("
  Printint(Totalpages);
  Print(836);  // " page"
  if (Totalpages != 1) Printchar('s');
  Print(837);  // ", "
  Printint(Dvioffset + Dviptr);
  Print(838);  // " bytes)."
  Bclose(Dvifile);
}

}  // namespace vok

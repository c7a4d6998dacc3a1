// Printing through the output selectors: the column counters and the
// 79-column line breaking of the terminal and the log, the pseudo-printing
// buffer, and the printers of numbers, roman numerals and names.
#include "foundation/print.h"

#include "foundation/fileio.h"
#include "foundation/memory.h"
#include "foundation/nodes.h"
#include "foundation/strings.h"
#include "input/eqtb.h"
#include "input/hash.h"
#include "input/scanner.h"
#include "platform/platform.h"

namespace vok {

// Sends text one character at a time to the sink chosen by the shared Selector. The string and
// number printers all end in Printchar, which breaks full lines and counts in Tally. Print takes a
// pool string number, those below 256 being single characters in printable form, so the pool must
// be loaded first. Number printers fill Dig from the lowest digit up and Printthedigs reads it
// backwards.
int32_t Selector = Selectortermonly;
int32_t Termoffset = 0;
int32_t Fileoffset = 0;
int32_t Tally = 0;
int32_t Trickbuf[Contextwidth + 1];
int32_t Trickcount = 0;
int32_t Firstcount = 0;
int32_t Dig[23];

void Println() {
  switch (Selector) {
    case Selectortermandlog:
      platform::Writelineend(platform::Terminalout());
      platform::Writelineend(Logfile);
      Termoffset = 0;
      Fileoffset = 0;
      break;
    case Selectorlogonly:
      platform::Writelineend(Logfile);
      Fileoffset = 0;
      break;
    case Selectortermonly:
      platform::Writelineend(platform::Terminalout());
      Termoffset = 0;
      break;
    case Selectornoprint:
    case Selectortrickbuf:
    case Selectornewstring:
      break;
    default:
      platform::Writelineend(Writefile[Selector]);
      break;
  }
}

void Printchar(int32_t c) {
  // The line-break character ends the line and leaves Tally unchanged; the context buffer and the
  // string pool take it like any other code.
  if (c == Parprintlinebreakchar() && Selector < Selectortrickbuf) {
    Println();
    return;
  }
  switch (Selector) {
    case Selectortermandlog:
      platform::Writebyte(platform::Terminalout(), Xchr[c]);
      platform::Writebyte(Logfile, Xchr[c]);
      ++Termoffset;
      ++Fileoffset;
      if (Termoffset == Outputlinelength) {  // the two lines break independently
        platform::Writelineend(platform::Terminalout());
        Termoffset = 0;
      }
      if (Fileoffset == Outputlinelength) {
        platform::Writelineend(Logfile);
        Fileoffset = 0;
      }
      break;
    case Selectorlogonly:
      platform::Writebyte(Logfile, Xchr[c]);
      if (++Fileoffset == Outputlinelength) Println();
      break;
    case Selectortermonly:
      platform::Writebyte(platform::Terminalout(), Xchr[c]);
      if (++Termoffset == Outputlinelength) Println();
      break;
    case Selectornoprint:
      break;
    case Selectortrickbuf:
      // Tally rises even when nothing is stored, and the modulo overwrites the oldest entry, so
      // the latest 72 characters before Trickcount survive.
      if (Tally < Trickcount) Trickbuf[Tally % Contextwidth] = c;
      break;
    case Selectornewstring:
      if (Poolptr < Poolcapacity) Appendchar(c);  // a full pool drops it
      break;
    default:
      platform::Writebyte(Writefile[Selector], Xchr[c]);
      break;
  }
  ++Tally;
}

void Print(int32_t s) {
  if (s >= Strptr || s < 0) {
    s = 259;  // invalid string number
  } else if (s < 256) {
    if (Selector == Selectornewstring) {
      Printchar(s);
      return;
    }
    if (s == Parprintlinebreakchar() && Selector < Selectortrickbuf) {
      Println();
      return;
    }
    // The printable form never breaks the line, whatever code breaks it.
    int32_t nl = Parprintlinebreakchar();
    // Code 10 prints as ^^J, for instance; with -1 no character can match, even if the parameter
    // is '^' or 'J'.
    Parprintlinebreakchar() = -1;
    for (int32_t j = Strstart[s]; j < Strstart[s + 1]; ++j) Printchar(Strpool[j]);
    Parprintlinebreakchar() = nl;
    return;
  }
  for (int32_t j = Strstart[s]; j < Strstart[s + 1]; ++j) Printchar(Strpool[j]);
}

// Sends each character through Print, so unprintable ones inside a longer string show in their ^^
// form, which Print alone leaves raw.
void Slowprint(int32_t s) {
  if (s >= Strptr || s < 256) {
    Print(s);
    return;
  }
  for (int32_t j = Strstart[s]; j < Strstart[s + 1]; ++j) Print(Strpool[j]);
}

void Printnl(int32_t s) {
  // Of selectors 17 to 19, the odd ones include the terminal and those from 18 up the log; an
  // empty current line is not ended again.
  if ((Termoffset > 0 && (Selector & 1) != 0) || (Fileoffset > 0 && Selector >= Selectorlogonly))
    Println();
  Print(s);
}

void Printesc(int32_t s) {
  int32_t c = Parescapeprintchar();
  if (c >= 0 && c < 256) Print(c);
  Slowprint(s);
}

void Printthedigs(int32_t k) {
  while (k > 0) {
    --k;
    if (Dig[k] < 10)
      Printchar('0' + Dig[k]);
    else
      Printchar(55 + Dig[k]);  // "A".."F"
  }
}

void Printint(int32_t n) {
  int32_t k = 0;
  if (n < 0) {
    Printchar('-');
    if (n >= -99999999) {
      n = -n;
    } else {  // negating could overflow: take off the last digit first
      // For -2147483648, m is 2147483647, n becomes 214748364 and Dig[0] is 8. For -100000000, the
      // last digit comes to 10, so Dig[0] is 0 and the carry lifts n from 9999999 to 10000000.
      int32_t m = -1 - n;
      n = m / 10;
      m = (m % 10) + 1;
      k = 1;
      if (m < 10) {
        Dig[0] = m;
      } else {
        Dig[0] = 0;
        ++n;
      }
    }
  }
  do {
    Dig[k] = n % 10;
    n = n / 10;
    ++k;
  } while (n != 0);
  Printthedigs(k);
}

void Printtwo(int32_t n) {
  // Widening first lets even the smallest int32_t be negated; 7 prints as 07 and -123 as 23.
  int64_t v = n < 0 ? -static_cast<int64_t>(n) : n;
  int32_t r = static_cast<int32_t>(v % 100);
  Printchar('0' + r / 10);
  Printchar('0' + r % 10);
}

void Printhex(int32_t n) {
  int32_t k = 0;
  Printchar('"');
  do {
    Dig[k] = n % 16;
    n = n / 16;
    ++k;
  } while (n != 0);
  Printthedigs(k);
}

// Pool string 260 holds the letters from the one for 1000 down to the one
// for 1, each but the last followed by the ratio (2 or 5) of its value to
// the next letter's.
void Printromanin(int32_t n) {
  int32_t j = Strstart[260];
  int32_t v = 1000;
  for (;;) {
    while (n >= v) {
      Printchar(Strpool[j]);
      n -= v;
    }
    // At v = 1 the loop above uses up n, so the walk ends here before passing the last letter.
    if (n <= 0) return;
    int32_t k = j + 2;
    int32_t u = v / (Strpool[k - 1] - '0');
    if (Strpool[k - 1] == '2') {  // the subtractive letter is two places down
      k += 2;
      u = u / (Strpool[k - 1] - '0');
    }
    // With n = 9 and v = 10, u is 5, then 1; 9 + 1 reaches 10, so the letter for 1 is printed and
    // the next pass prints the one for 10.
    if (n + u >= v) {
      Printchar(Strpool[k]);
      n += u;
    } else {
      j += 2;
      v = v / (Strpool[j - 1] - '0');
    }
  }
}

void Printcurrent() {
  for (int32_t j = Strstart[Strptr]; j < Poolptr; ++j) Printchar(Strpool[j]);
}

void Printcs(int32_t p) {
  if (p <= 0) {
    Printesc(504);  // impossible control sequence
  } else if (p < Singlebase) {
    Print(p - Activebase);
  } else if (p < Nullcs) {
    Printesc(p - Singlebase);
    // After a letter, as after the longer names below, the blank keeps following letters from
    // seeming part of the name.
    if (Equiv(Catcodebase + p - Singlebase) == Catletter) Printchar(' ');
  } else if (p == Nullcs) {
    Printesc(502);
    Printesc(503);
  } else if (p < Undefinedcs) {
    if (Hashtext(p) < Strptr) {
      Printesc(Hashtext(p));
      Printchar(' ');
    } else {
      Printesc(505);  // nonexistent name
    }
  } else {
    Printesc(504);
  }
}

// Unlike Printcs, adds no blank and does no validity checks, so p must be a valid location.
void Sprintcs(int32_t p) {
  if (p < Singlebase) {
    Print(p - Activebase);
  } else if (p < Nullcs) {
    Printesc(p - Singlebase);
  } else if (p == Nullcs) {
    Printesc(502);
    Printesc(503);
  } else {
    Printesc(Hashtext(p));
  }
}

// The area a is printed before the name n, unlike the parameter order.
void Printfilenam(int32_t n, int32_t a, int32_t e) {
  Slowprint(a);
  Slowprint(n);
  Slowprint(e);
}

void Printsize(int32_t s) {
  if (s == 0)
    Printesc(410);  // text size
  else if (s == 16)
    Printesc(411);  // script size
  else
    Printesc(412);  // script-script size
}

void Printwritewh(int32_t s, int32_t p) {
  Printesc(s);
  if (Writestream(p) < 16)
    Printint(Writestream(p));
  else if (Writestream(p) == 16)
    Printchar('*');
  else
    Printchar('-');
}

}  // namespace vok

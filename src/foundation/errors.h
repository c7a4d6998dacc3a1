// Error reporting: interaction levels, History, help lines, the error count,
// the interactive error dialogue and the fatal stops, which leave every
// active routine through Jumpout and resume the program body at its end.
#pragma once
#include <cstdint>

namespace vok {

constexpr int32_t Interactionbatch = 0;
constexpr int32_t Interactionnonstop = 1;
constexpr int32_t Interactionscroll = 2;
constexpr int32_t Interactionerrorstop = 3;

constexpr int32_t Historyspotless = 0;
constexpr int32_t Historywarning = 1;
constexpr int32_t Historyerror = 2;
constexpr int32_t Historyfatal = 3;

extern int32_t Interaction;
extern int32_t History;        // also the process exit status
extern int32_t Helpline[6];    // shown from Helpline[Helpptr-1] down to Helpline[0]
extern int32_t Helpptr;
extern bool Useerrhelp;        // the next help shows the user's error-help tokens
extern int32_t Errorcount;     // errors since the last reset; the run stops at 100
extern bool Deletionsall;      // digit answers may delete tokens
extern bool Oktointerrup;
extern int32_t Editfilename;   // edit request of the E answer (0 = none)
extern int32_t Editline;
extern int32_t Buginterrupt;   // interrupt request; nothing sets it

// The signal thrown by Jumpout; only the program body catches it.
struct Jumpoutsignal {};

// Store help lines in the order they are shown: Help(a, b, c) puts a in
// Helpline[2], b in Helpline[1], c in Helpline[0]; Help() clears them.
template <typename... Lines>
inline void Help(Lines... lines) {
  static_assert(sizeof...(lines) <= 6, "at most six help lines");
  const int32_t l[] = {0, static_cast<int32_t>(lines)...};
  Helpptr = static_cast<int32_t>(sizeof...(lines));
  for (int32_t i = 0; i < Helpptr; ++i) Helpline[Helpptr - 1 - i] = l[i + 1];
}

// After the message was printed: show the context, count the error and, in
// error-stop interaction, hold the dialogue.
void Error();
// Print "(value)" after the message, then Error.
void Interror(int32_t n);
// Selector back to terminal (and log, opening it when no job name exists),
// without the terminal in batch interaction.
void Normalizesel();
// Leave every active routine; the program body resumes at its end of job.
[[noreturn]] void Jumpout();
// The common end of the fatal stops: no more dialogue, show the error if
// the log is open, the debugging dialogue above batch, History 3, Jumpout.
[[noreturn]] void Succumb();
[[noreturn]] void Fatalerror(int32_t s);
[[noreturn]] void Overflow(int32_t s, int32_t n);
[[noreturn]] void Confusion(int32_t s);
// The user interrupt (never set in this system) and its service.
void Setinterrupt();
void Pauseforinst();
// Called at the final exit when the E answer recorded a file; it does nothing.
void Starteditor();

}  // namespace vok

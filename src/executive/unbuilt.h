// Commands of the parts of the engine that are not built yet: one routine
// reports such a command as an error and drops it, and this header
// declares every handler and builder that main control calls from those
// parts, with the signatures that their own headers will carry. Each has a
// temporary weak definition in unbuilt.cpp that the real one replaces.
#pragma once
#include <cstdint>

namespace vok {

// "! This version of the engine cannot do this yet: <command>", with one
// help line, for the command in Curcmd/Curchr; the command is dropped.
void Unbuiltcommand();


// ---- math-mode commands -----------------------------------------------------
void Scanmath(int32_t p);    // fill the noad field p
void Setmathchar(int32_t c); // append a noad for math code c
void Subsup();
void Mathfraction();
void Mathleftrigh();
void Mathlimitswi();
void Mathradical();
void Mathac();
void Appendchoice();

// ---- starting and finishing formulas ----------------------------------------
void Initmath();
void Starteqno();
void Aftermath();
void Resumeafterd();         // back to the paragraph after a display

// ---- math choices and lists -----------------------------------------------------
void Buildchoices();
int32_t Finmlist(int32_t p); // the finished math list of the current level


}  // namespace vok

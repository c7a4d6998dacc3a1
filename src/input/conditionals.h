// Conditionals: the condition stack of every conditional that has begun and
// not ended, the evaluation of the seventeen tests, skipping text at the
// right nesting level, and the limit of which closing command may come next.
#pragma once
#include <cstdint>

namespace vok {

// Condition codes: the modifier of Cmdconditional, kept in Curif.
constexpr int32_t Condsamechar = 0;
constexpr int32_t Condsamecommand = 1;
constexpr int32_t Condintcompare = 2;
constexpr int32_t Conddimencompare = 3;
constexpr int32_t Condoddint = 4;
constexpr int32_t Condvertmode = 5;
constexpr int32_t Condhorizmode = 6;
constexpr int32_t Condmathmode = 7;
constexpr int32_t Condinnermode = 8;
constexpr int32_t Condboxvoid = 9;
constexpr int32_t Condboxhlist = 10;
constexpr int32_t Condboxvlist = 11;
constexpr int32_t Condsamemeaning = 12;
constexpr int32_t Condstreamend = 13;
constexpr int32_t Condalwaystrue = 14;
constexpr int32_t Condalwaysfalse = 15;
constexpr int32_t Condcaseselect = 16;

// Limits (Iflimit) and the modifiers of Cmdcondlimit; 0: no conditional open.
constexpr int32_t Limitifpart = 1;   // the condition is still being evaluated
constexpr int32_t Limitend = 2;      // only the end may come
constexpr int32_t Limitelse = 3;     // the else part or the end
constexpr int32_t Limitor = 4;       // a case separator, the else part or the end

extern int32_t Condptr;    // top of the condition stack (a Condnode; 0 = empty)
extern int32_t Iflimit;    // limit of the innermost conditional
extern int32_t Curif;      // code of the innermost conditional
extern int32_t Ifline;     // line where the innermost conditional began
extern int32_t Skipline;   // line where the current skipping began

// Evaluate the conditional of code Curchr and keep or skip its first part.
void Conditional();
// Skip tokens, unexpanded, up to a closing command at nesting level 0;
// Curchr is then its modifier.
void Passtext();
// Set the limit of the conditional whose node is p to l.
void Changeiflimi(int32_t l, int32_t p);
// Pop the innermost conditional off the condition stack.
void Popcondition();

}  // namespace vok

// The small mode handlers that main control and the other handlers share:
// spaces with a scaled space factor, commands misplaced for the mode, the
// stop command's end-of-job test, glue and kerns, groups closed by the
// wrong command, and the reset of the paragraph shape.
#pragma once
#include <cstdint>

namespace vok {

// Append inter-word glue scaled by a space factor other than 1000.
void Appspace();
// A math-only command outside math: a math shift is inserted before it.
void Insertdollar();
// The first line of "You can't use X in Y mode" (no help, no Error).
void Youcant();
// Report the current command as not allowed in the current mode; it is dropped.
void Reportillega();
// True in an outer mode; otherwise the command is reported and false.
bool Privileged();
// The stop command in vertical mode: true when the job may end now; else
// the last page is forced out first and the command is read again.
bool Itsallover();
// Append glue given by the modifier: one of the fixed kinds or scanned.
void Appendglue();
// Append an explicit kern (or a math kern for the math-unit form).
void Appendkern();
// A command tried to close a group it does not belong to: insert the
// closer that the open group needs and read the command again.
void Offsave();
// A right brace closed a group that needs another closer: it is dropped.
void Extrarightbr();
// Reset the line-count delta, hanging indentation and line shape locally.
void Normalparagr();

}  // namespace vok

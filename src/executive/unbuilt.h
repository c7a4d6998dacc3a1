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

}  // namespace vok

// Format files: the identifier shown after the banner, the built-in path
// of the default format, the dump of the whole state at the end of a job
// and its loading at the start of a later one.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Formatident;             // pool string shown after the banner
extern const char Vokformatdef[21];     // "Vokformats/morsk.fmt"; its first 11 and
                                        // last 4 characters are the format's area and extension

constexpr int32_t Formattrailer = 69069;   // the last word of every format file

// Keeps the meanings of the fresh primitive table, which the loader
// accepts in a format's table of equivalents; called once the primitives
// are in place, before any format is loaded.
void Keepprimitives();
// Opens the format named after the ampersand at Loc (or the default one);
// true when Fmtfile is open for reading, with Loc just after the name.
bool Openfmtfile();
// Reads the open Fmtfile over freshly initialised tables; false, after the
// fatal line, at the first item that fails its test. The file stays open.
bool Loadfmtfile();
// Dumps the whole state into Jobname.fmt; a dump inside a group is a fatal stop.
void Storefmtfile();

}  // namespace vok

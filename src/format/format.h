// Format files: the identifier shown after the banner and the built-in
// path of the default format. Dumping and loading join this file when
// they are built.
#pragma once
#include <cstdint>

namespace vok {

extern int32_t Formatident;             // pool string shown after the banner
extern const char Vokformatdef[21];     // "Vokformats/morsk.fmt"; its first 11 and
                                        // last 4 characters are the format's area and extension

bool Openfmtfile();     // opens the format named after the ampersand of the first line
bool Loadfmtfile();     // replaces the tables with the format's; false when it is unusable
void Storefmtfile();    // dumps the whole state into a format file

}  // namespace vok

// Alignment commands that reach main control out of place, and the end of
// an alignment entry's v template, which finishes the entry and its row.
#pragma once

namespace vok {

void Alignerror();    // a tab mark or row end outside an entry, or in unbalanced braces
void Noalignerror();  // \noalign out of place
void Omiterror();     // \omit out of place
void Doendv();        // the end of an entry's v template
void Cserror();       // \endcsname without \csname

}  // namespace vok

// Read streams opened and closed by the document, messages and error
// messages, case change of a token list, the show commands (meaning,
// value, box register, open lists) and the document's own error help.
#pragma once
#include <cstdint>

namespace vok {

extern bool Longhelpseen;   // the long help of a document error message was shown once

// Open (modifier Readstreamopen) or close (Readstreamclose) a read stream.
void Openorclosei();
// Print an expanded text as a message (Messageinfo) or report it as an
// error (Messageerror), with the error-help parameter as its help.
void Issuemessage();
// Replace the characters of a text through the lower- or upper-case table
// (the modifier is the table's base) and read the result next.
void Shiftcase();
// Show a meaning, a value, a box register or the open lists, and stop as
// an error does.
void Showwhatever();
// The help of a document error message: the error-help parameter's tokens.
void Giveerrhelp();

}  // namespace vok

// The extension command: whatsit nodes that open, write to and close the
// sixteen write streams or place specials when their page is shipped out
// (or at once, for the immediate forms), and the language changes that the
// line breaker reads in a paragraph.
#pragma once
#include <cstdint>

namespace vok {

// Append a whatsit of subtype s and w words to the current list.
void Newwhatsit(int32_t s, int32_t w);
// Newwhatsit(Curchr, w), then the stream number into its Writestream: for an
// open (w 3) a stream 0..15; for a write or close (w 2) any integer, a value
// above 15 becoming 16 and a negative one 17.
void Newwritewhat(int32_t w);
// \openout, \write, \closeout, \special, \immediate, \setlanguage.
void Doextension();
// A character in a paragraph whose \language differs from the list's own:
// record the change before it.
void Fixlanguage();

}  // namespace vok

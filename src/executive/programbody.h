// The program body: start-up, the main loop, the end of the job, and the
// two resume points (the end of job that every fatal stop reaches through
// Jumpout, and the final exit of the early failures).
#pragma once
#include <cstdint>

namespace vok {

// Position in Strpool of pool string 889 (the inter-atom spacing table)
// less 144: the spacing code for atoms of noad types l and r (16..23) is
// Strpool[Magicoffset + 8 * l + r].
extern int32_t Magicoffset;

// Runs the whole job and ends the process with History as its status.
[[noreturn]] void Programbody();
// Report what is still open after the stop command; dump a format for the
// dump form of the stop command.
void Finalcleanup();
// Close the write streams, write the memory statistics, finish the page
// output file and close the log.
void Closefilesan();

}  // namespace vok

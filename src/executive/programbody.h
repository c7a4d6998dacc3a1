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

// The steps of the start-up, in the order the program body runs them
// (the unit-test fixture runs the same ones):
// History 3; the start values of every table, the string pool, the
// primitives; Initstrptr and Initpoolptr; the clock. False when the pool
// file could not be loaded (its message is already written).
bool Buildtables();
// Selector to the terminal only; Tally and both column counters 0.
void Resetoutput();
// No job name, no log, no page output file name; the input, parameter
// and buffer statistics and the counts of open files 0.
void Resetjob();
// An empty buffer and the terminal as the only input level (state new
// line, start 1), First 1, Line 0, Alignstate 1000000.
void Resetinput();
// End the first line (Buffer[First..Limit]) with the end-of-line
// character when Parlinetermchar lies in 0..255; otherwise Limit moves
// back to its last typed character.
void Endfirstline();
// Report what is still open after the stop command; dump a format for the
// dump form of the stop command.
void Finalcleanup();
// Close the write streams, write the memory statistics, finish the page
// output file and close the log.
void Closefilesan();

}  // namespace vok

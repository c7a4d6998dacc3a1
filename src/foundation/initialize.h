// Start values of every table and variable of the engine, set at the start
// of every run and again before a format file is loaded.
#pragma once

namespace vok {

// Gives every global table its start value; cannot fail. The string pool,
// the selector, the input stack and the job and log names are not touched.
void Initialize();

}  // namespace vok

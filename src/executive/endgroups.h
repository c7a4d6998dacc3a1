// The end of groups: what a right brace does, by the kind of group that it
// closes (simple groups, boxes, insertions, the output routine, the parts
// of discretionaries and math choices, math sub-formulas, centred boxes).
#pragma once

namespace vok {

// A right brace, in any mode: finish the innermost group (Curgroup).
void Handlerightb();

}  // namespace vok

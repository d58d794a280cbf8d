// A controller constant read from a file is indexed by its stored numbers everywhere the state
// machines run: the check that every index lies inside the array it names (or is one of the
// codes the runtime knows: none, 0xFFFFFFFF, and entry or exit nodes from 30000), that every
// blend-tree child comes after its parent, and that every parameter points into the typed part
// of the default values.
#pragma once

#include <cstdint>

namespace Kinetra
{
struct ControllerConstant;

// Why the constant cannot be played, null when it can; clipCount bounds the leaves' clips.
const char* FindControllerConstantFault(const ControllerConstant& constant, uint32_t clipCount);
}

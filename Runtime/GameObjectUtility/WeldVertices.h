// Merging vertices of exactly equal positions before a mesh is cooked for collision.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// remap receives, per vertex, the index it is kept under. When vertices merged, positions
// shrinks to the kept ones (in first-seen order), every index is rewritten through remap and
// the answer is true; otherwise positions and indices stay as they are. More than 65536
// vertices or an index beyond the vertex count is refused with an error and false, changing
// nothing.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);

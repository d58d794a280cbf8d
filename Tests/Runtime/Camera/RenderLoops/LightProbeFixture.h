// Light-probe data made in code: five probes, two inner cells sharing the face x + y + z = 1
// (cell 0 below it at the origin corner, cell 1 above it) and one outer cell extruding cell 0's
// bottom face (z = 0) straight down. Probe i carries baked SH whose every coefficient is 10·(i + 1).
#pragma once

#include "Runtime/Camera/Cameras/Probes/LightProbes.h"

namespace probetest
{
enum : int32_t
{
    kCellBelow = 0,
    kCellAbove = 1,
    kCellOuter = 2,
};

// An inner cell whose matrix maps p - corner 3 to the first three barycentric weights.
Tetrahedron MakeInnerCell(const LightProbeData& data, int32_t a, int32_t b, int32_t c, int32_t d, const int32_t (&neighbours)[4]);
void MakeFixture(LightProbes& probes);
// The weighted sum of the fixture's baked constant terms (probe i: 10·(i + 1)).
float BlendedConstant(const int32_t* indices, const Vector4f& weights, int32_t count);
} // namespace probetest

// The skybox's two shapes: the 36-vertex box of six two-triangle faces (face i drawn with pass i
// of a six-pass shader) and the sphere made from an octahedron by uniform subdivision and two
// passes of refinement near the horizon, where the sky changes fastest.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// Position, white colour, uv: 24 bytes.
struct SkyboxCubeVertex
{
    Vector3f position;
    uint32_t color;
    Vector2f uv;
};
static_assert(sizeof(SkyboxCubeVertex) == 24, "skybox box vertices are 24 bytes");

// Position, white colour, a 3D texture coordinate equal to the unit position: 28 bytes.
struct SkyboxSphereVertex
{
    Vector3f position;
    uint32_t color;
    Vector3f uvw;
};
static_assert(sizeof(SkyboxSphereVertex) == 28, "skybox sphere vertices are 28 bytes");

struct SkyboxTriangle
{
    Vector3f corners[3];
};

enum : int32_t
{
    kSkyboxFaceCount = 6,
    kSkyboxFaceVertices = 6,
    kSkyboxCubeVertexCount = kSkyboxFaceCount * kSkyboxFaceVertices,
};

// Face i occupies vertices 6i .. 6i + 5.
const SkyboxCubeVertex* GetSkyboxCubeVertices();

// The eight octahedron triangles (apex, then two corners) of unit axis vectors.
dynamic_array<SkyboxTriangle> MakeSkyboxOctahedron();
// Each triangle (a, b, c) becomes (a, ab, ac), (ab, b, bc), (bc, ac, ab), (c, ac, bc) with xy the
// normalised midpoint.
dynamic_array<SkyboxTriangle> SubdivideSkyboxTriangles(const dynamic_array<SkyboxTriangle>& triangles);
// Triangles reaching above |y| = threshold stay; the others split their two long edges into three
// triangles, the quad along its shorter diagonal.
dynamic_array<SkyboxTriangle> RefineSkyboxHorizon(const dynamic_array<SkyboxTriangle>& triangles, float threshold);
// Three uniform passes, then refinement at 0.5 and 0.25, as sphere vertices.
dynamic_array<SkyboxSphereVertex> MakeSkyboxSphereVertices();

VertexChannelLayout GetSkyboxCubeLayout();
VertexChannelLayout GetSkyboxSphereLayout();

// Points on a mesh for the mesh emission shapes: the triangle table (one record per triangle of
// the participating sub-meshes, largest first, for area-weighted picks) and the vertex, edge
// and triangle samplers over strided channels, skinned through a CPU skin record when given.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
struct XorShift128;
struct SkinMeshInfo;

struct MeshTriangleRecord
{
    ColorRGBA32 color;
    float area;
    uint16_t index[3];
};

// The sub-meshes that take part and the colour each gives its triangles.
struct ShapeTriangleSource
{
    // -1: every sub-mesh; else only that one.
    int32_t onlySubMesh = -1;
    // The colour of a sub-mesh's triangles (white when null).
    ColorRGBA32 (*subMeshColor)(const void* context, uint32_t subMesh) = nullptr;
    const void* context = nullptr;
};

// Fills the table from the mesh's own positions; false (table empty, area 0) when a taking
// part sub-mesh is neither a triangle list nor a strip or its 16-bit indices are unavailable.
bool BuildMeshTriangleTable(const Mesh& mesh, const ShapeTriangleSource& source, dynamic_array<MeshTriangleRecord>& table,
                            float& totalArea);

// A strided channel; stride 0 repeats its one value.
struct ShapeMeshChannel
{
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
};

struct ShapeMeshChannels
{
    ShapeMeshChannel position;
    ShapeMeshChannel normal;
    // Stride 0: the samplers take the triangle record's colour.
    ShapeMeshChannel color;
    uint32_t vertexCount = 0;
};

struct ShapeMeshSample
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};

// One vertex's position, normal and colour (white when the channel repeats); an index beyond
// the channels reads as the origin.
ShapeMeshSample FetchMeshVertex(const ShapeMeshChannels& channels, uint32_t vertex, const SkinMeshInfo* skin);

// A triangle corner, chosen in proportion to how many triangle corners use each vertex.
ShapeMeshSample SampleMeshVertex(const ShapeMeshChannels& channels, const MeshTriangleRecord* table, uint32_t count, float normalOffset,
                                 XorShift128& random, const SkinMeshInfo* skin);
// A point inside a triangle chosen by area, or on one of its edges.
ShapeMeshSample SampleMeshTriangle(const ShapeMeshChannels& channels, const MeshTriangleRecord* table, uint32_t count, float totalArea,
                                   float normalOffset, XorShift128& random, bool edge, const SkinMeshInfo* skin);

// The collision mesh of a mesh: its positions and one 16-bit triangle list from every sub-mesh,
// with equal positions welded into one vertex. Read from a CollisionMeshSource, the plain view
// of a mesh's vertices and sub-meshes that the mesh hands over; the cooking and the cloth glue
// share it.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

enum CollisionTopology : int32_t
{
    kCollisionTriangles = 0,
    kCollisionTriangleStrip = 1,
    kCollisionQuads = 2,
    kCollisionLines = 3,
    kCollisionLineStrip = 4,
    kCollisionPoints = 5,
};

struct CollisionSubMeshSource
{
    int32_t topology = kCollisionTriangles;
    // Null when the sub-mesh has no index data.
    const uint32_t* indices = nullptr;
    uint32_t indexCount = 0;
};

struct CollisionMeshSource
{
    const Vector3f* vertices = nullptr;
    uint32_t vertexCount = 0;
    const CollisionSubMeshSource* subMeshes = nullptr;
    uint32_t subMeshCount = 0;
    // Whether the mesh data is on the CPU.
    bool accessible = true;
    // The mesh's name and instance ID, for its messages.
    const char* name = "";
    int32_t instanceID = 0;
};

// "Triangles", "TriangleStrip", "Quads", "Lines", "LineStrip", "Points", else "Unknown type".
const char* GetCollisionTopologyName(int32_t topology);
// The triangles of a strip, degenerate ones (two equal corners) not counted.
uint32_t CountTrianglesInStrip(const uint32_t* strip, uint32_t count);
// Appends the strip's triangles, every second one turned so that all face the same way, and
// skips the degenerate ones.
void StripToTriangleList(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);
// The text every extraction error ends with: the owner's hierarchy path (none at run time),
// ", ", the asset path part and the mesh name.
core::string GetCollisionMeshDescription(const CollisionMeshSource& mesh);

// The welded positions, the triangles over them and, for each source vertex, its welded index.
// False without vertices (no message) and, after an error with the mesh as context, for mesh
// data off the CPU, a non-finite position, a sub-mesh without indices or of another topology
// than triangles or strips, an index beyond the vertices, or more welded vertices than 16-bit
// indices can name.
bool ExtractCollisionMesh(const CollisionMeshSource& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& triangles,
                          dynamic_array<uint16_t>& remap);

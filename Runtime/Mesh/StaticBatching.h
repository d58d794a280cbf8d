// Merging many meshes into one: the vertices of the valid pieces concatenated (optionally
// transformed), and their sub-mesh indices offset into one sub-mesh or one per piece. Used by
// Mesh::CombineMeshes and the static batching of a scene's renderers; main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Object.h"
#include "Runtime/Mesh/MeshCombineInstance.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

class StaticBatching
{
public:
    // Combined meshes use 16-bit indices, so more vertices than this cannot be addressed.
    static constexpr uint32_t kMaxCombinedVertices = 65535;

    // Replaces the target's vertex data by the valid instances' vertices. A total above
    // kMaxCombinedVertices logs one error, leaves the target unchanged and returns false.
    static bool CombineVertices(const MeshCombineInstance* instances, uint32_t count, const char* name, Mesh& target,
                                bool useTransforms);
    // Writes the target's sub-meshes: all indices in sub-mesh 0 when merging, else sub-mesh j
    // for instance j. Stored offsets take each instance's vertex offset instead of the running
    // one. Only valid instances contribute (their vertices are the ones combined). The bounds of
    // the mesh and of its sub-meshes are computed once, at the end.
    static void CombineIndices(const MeshCombineInstance* instances, uint32_t count, Mesh& target, bool mergeSubMeshes,
                               bool useStoredOffsets);
    // The instance's sub-mesh triangles offset into out (reversed under a mirroring transform),
    // at most capacity entries; returns the count written.
    static uint32_t AppendInstanceIndices(dynamic_array<int32_t>& scratch, const MeshCombineInstance& instance,
                                          bool useStoredOffset, uint32_t& runningOffset, uint16_t* out,
                                          uint32_t capacity);
    // A new empty mesh for a static batch: produced, reset and awakened with the mode.
    static Mesh* CreateCombinedMesh(AwakeFromLoadMode mode, MemoryLabel label);
    // The triangle-list indices the sub-mesh's triangles give (strips and quads converted).
    static uint32_t GetTriangleIndexCapacity(const Mesh& mesh, uint32_t subMesh);
};

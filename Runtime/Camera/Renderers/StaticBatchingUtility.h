// Static batching of mesh renderers: their meshes merged, in the root's space, into one new
// mesh of one sub-mesh per material slot; each renderer then draws its own sub-meshes of it
// (subset indices) with the root's transform. Main thread only.
#pragma once

#include <cstdint>

class Mesh;
class MeshRenderer;
class Transform;

// Renderers without a mesh, or whose mesh scripts cannot read, stay as they are. Returns the
// combined mesh (null when no renderer was batched or the vertices exceed 16-bit indices). The
// combined mesh is woken, which uploads it and drops its CPU copy; forStoring leaves it asleep
// with its data, for a content build that stores it (it wakes when loaded).
Mesh* StaticBatchMeshRenderers(MeshRenderer* const* renderers, uint32_t count, Transform* root, const char* name,
                               bool forStoring = false);

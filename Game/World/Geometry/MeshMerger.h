// MeshMerger: merges placed meshes into one new mesh with a single sub-mesh. Every channel is
// concatenated in input order; positions go through each input's placement, normals and
// tangents through its inverse transpose (renormalised); indices are renumbered, either as one
// triangle list or as one strip whose pieces are joined with repeated indices (3 entries after
// an odd length, 2 after an even one, so the winding stays). An input without a mesh adds
// nothing; a sub-mesh without indices switches the strip form off for the whole merge.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace VornaEngine
{
class Mesh;
}

struct MeshInstance
{
    Managed::Ref<VornaEngine::Mesh> mesh;
    int32_t subMesh;
    VornaEngine::Matrix4x4 placement;
};
VORNA_DECLARE_VALUE_TYPE(MeshInstance)

class MeshMerger : public System::Object
{
    VORNA_CLASS(MeshMerger, System::Object)
public:
    // A null array raises NullReferenceException.
    static Managed::Ref<VornaEngine::Mesh> Merge(System::Array* instances, bool strips);

    // The per-channel copies: each writes the source's values from the offset and advances it
    // by the source mesh's vertex count (a shorter array leaves zeros; a longer one raises).
    static void CopyPoints(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset,
                           const VornaEngine::Matrix4x4& placement);
    static void CopyNormals(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset,
                            const VornaEngine::Matrix4x4& placement);
    static void CopyTangents(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset,
                             const VornaEngine::Matrix4x4& placement);
    static void CopyUvs(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset);
    static void CopyColors(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset);
};

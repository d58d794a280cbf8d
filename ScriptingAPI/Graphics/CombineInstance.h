// VornaEngine.CombineInstance: one piece for Mesh.CombineMeshes, a mesh (kept by instance ID),
// one of its sub-meshes and the matrix that places it in the combined mesh. The engine reads
// arrays of these records in exactly this layout.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace VornaEngine
{
class Mesh;

struct CombineInstance
{
    int32_t m_MeshInstanceID;
    int32_t m_SubMeshIndex;
    Matrix4x4 m_Transform;

    // Null (or a destroyed mesh) stores 0.
    void SetMesh(Mesh* mesh);
    void SetSubMeshIndex(int32_t index) { m_SubMeshIndex = index; }
    void SetTransform(const Matrix4x4& transform) { m_Transform = transform; }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::CombineInstance)

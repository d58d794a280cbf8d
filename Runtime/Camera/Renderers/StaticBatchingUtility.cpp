/*
 * Merges the meshes of the renderers that pass the checks into one new mesh with vertices in the
 * root's space, then points each of those renderers at its own run of sub-meshes. The first pass
 * fills two parallel arrays, and their shared order fixes the vertex offsets and sub-mesh numbers
 * used afterwards. Renderers are changed only in the last loop, after the combining, so the early
 * returns leave them as they were.
 */
#include "Runtime/Camera/Renderers/StaticBatchingUtility.h"

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/StaticBatching.h"
#include "Runtime/Transform/Transform.h"

namespace staticbatchingutility
{
Matrix4x4f RendererToRoot(MeshRenderer& renderer, const Matrix4x4f& worldToRoot)
{
    GameObject* gameObject = renderer.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    Matrix4x4f matrix = worldToRoot;
    if (transform != nullptr)
        matrix.Multiply(transform->GetLocalToWorldMatrix());
    return matrix;
}
} // namespace staticbatchingutility

Mesh* StaticBatchMeshRenderers(MeshRenderer* const* renderers, uint32_t count, Transform* root, const char* name, bool forStoring)
{
    using namespace staticbatchingutility;
    const Matrix4x4f worldToRoot = root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f();
    dynamic_array<MeshRenderer*> batched(kMemTempAlloc);
    dynamic_array<MeshCombineInstance> meshes(kMemTempAlloc);
    for (uint32_t i = 0; i < count; ++i)
    {
        MeshRenderer* renderer = renderers[i];
        Mesh* mesh = renderer != nullptr ? PPtr<Mesh>(renderer->GetSharedMeshID()).Get() : nullptr;
        // An already batched renderer has a combined mesh as its shared mesh, so taking it again
        // would merge in other renderers' geometry. One without materials would get no sub-mesh at
        // all.
        if (mesh == nullptr || !mesh->CanAccess() || renderer->IsStaticBatched() || renderer->GetMaterialCount() == 0)
            continue;
        MeshCombineInstance instance;
        instance.mesh = mesh;
        instance.additionalStreams = renderer->GetAdditionalVertexStreams();
        instance.transform = RendererToRoot(*renderer, worldToRoot);
        if (!instance.IsValid())
            continue;
        batched.push_back(renderer);
        meshes.push_back(instance);
    }
    if (batched.empty())
        return nullptr;
    Mesh* combined = StaticBatching::CreateCombinedMesh(kAwakeFromLoadDefault, kMemBaseObject);
    if (combined == nullptr)
        return nullptr;
    if (!StaticBatching::CombineVertices(meshes.data(), uint32_t(meshes.size()), name, *combined, true))
    {
        DestroySingleObject(combined);
        return nullptr;
    }
    // One sub-mesh per material slot (slots past the mesh's last sub-mesh draw the last one).
    dynamic_array<MeshCombineInstance> subMeshes(kMemTempAlloc);
    dynamic_array<uint32_t> firstSubMesh(kMemTempAlloc);
    int32_t vertexOffset = 0;
    for (size_t r = 0; r < batched.size(); ++r)
    {
        // With 2, 3 and 1 materials the first sub-meshes are 0, 2 and 5.
        firstSubMesh.push_back(uint32_t(subMeshes.size()));
        const int32_t slots = batched[r]->GetMaterialCount();
        const int32_t lastSubMesh = int32_t(meshes[r].mesh->GetSubMeshCount()) - 1;
        for (int32_t slot = 0; slot < slots; ++slot)
        {
            MeshCombineInstance instance = meshes[r];
            // A mesh of 2 sub-meshes drawn with 4 materials has lastSubMesh 1, so its slots use 0,
            // 1, 1, 1.
            instance.subMeshIndex = slot < lastSubMesh ? slot : lastSubMesh;
            instance.vertexOffset = vertexOffset;
            subMeshes.push_back(instance);
        }
        // Must follow the order CombineVertices was given: meshes of 24 and 100 vertices start at
        // 0 and 24, and a third at 124. It steps once per renderer, not per slot, because a
        // renderer's slots share one copy of its vertices.
        vertexOffset += int32_t(meshes[r].mesh->GetVertexCount());
    }
    StaticBatching::CombineIndices(subMeshes.data(), uint32_t(subMeshes.size()), *combined, false, true);
    combined->SetIsReadable(false);
    combined->SetKeepIndices(true);
    if (!forStoring)
        combined->AwakeFromLoad(kAwakeFromLoadDefault);
    const int32_t rootID = root != nullptr ? root->GetInstanceID() : 0;
    dynamic_array<uint32_t> subset(kMemTempAlloc);
    for (size_t r = 0; r < batched.size(); ++r)
    {
        // The material count has to be the same as when the sub-meshes were laid out; a first
        // sub-mesh of 2 with 3 materials gives the subset 2, 3, 4.
        const uint32_t slots = uint32_t(batched[r]->GetMaterialCount());
        subset.clear();
        for (uint32_t slot = 0; slot < slots; ++slot)
            subset.push_back(firstSubMesh[r] + slot);
        // The filter is pointed at the batch too, so that it does not hand the old mesh back.
        GameObject* gameObject = batched[r]->GetGameObjectPtr();
        Vorna::Component* filter = gameObject != nullptr ? gameObject->QueryComponentByClassID(MeshFilter::kClassID) : nullptr;
        if (filter != nullptr)
            static_cast<MeshFilter*>(filter)->SetSharedMesh(combined->GetInstanceID());
        batched[r]->SetSharedMesh(combined->GetInstanceID());
        batched[r]->SetSubsetIndices(subset.data(), subset.size());
        batched[r]->SetStaticBatchRoot(rootID);
    }
    return combined;
}

/*
 * Static batching runs here in two passes over one array: CombineObjects sorts it in place by
 * cached keys, then walks it and gathers the eligible meshes into a Batch. MakeBatch runs when the
 * next mesh would reach the vertex limit and once more after the last object. It hands the records
 * to StaticBatchingUtility, vertices before indices, then points the objects' filters and
 * renderers at the combined mesh. The lists subMeshes and subMeshObjects are filled in step, and a
 * record's position in them becomes its sub-mesh index in the combined mesh.
 */
#include "ScriptingAPI/Graphics/StaticBatchCombiner.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace
{
using namespace VornaEngine;

int32_t CompareInts(int32_t a, int32_t b)
{
    // Compares instead of subtracting because a difference can overflow: -2000000000 minus
    // 2000000000 does not fit in 32 bits, yet the answer here is -1.
    return a < b ? -1 : a > b ? 1 : 0;
}

bool AnyBatchingDisabled(System::Array* materials)
{
    // A null array counts as empty, and a null entry does not disable batching, so neither keeps
    // an object out.
    const int32_t count = materials != nullptr ? materials->GetLength() : 0;
    for (int32_t i = 0; i < count; ++i)
        if (StaticBatchCombiner::IsBatchingDisabled(static_cast<Material*>(materials->GetRef(i))))
            return true;
    return false;
}

// The renderer keeps its first `count` materials.
void TruncateMaterials(Renderer& renderer, System::Array& materials, int32_t count)
{
    // `count` must not exceed the length of `materials`. The new array takes the element class of
    // the old one, so it keeps the same managed array type.
    Managed::Ref<System::Array> kept = System::Array::New(materials.GetElementClass(), count);
    for (int32_t i = 0; i < count; ++i)
        kept->SetRef(i, materials.GetRef(i));
    renderer.SetSharedMaterials(kept.Get());
}

template<class Record>
Managed::Ref<System::Array> RecordArray(const std::vector<Record>& records)
{
    // The records are copied by value into a managed array of the same element type, in the same
    // order; MakeBatch relies on that order when it maps sub-meshes by index.
    Managed::Ref<System::Array> array = System::Array::NewOf<Record>(int64_t(records.size()));
    for (size_t i = 0; i < records.size(); ++i)
        array->At<Record>(int32_t(i)) = records[i];
    return array;
}

std::string BatchName(Transform* staticBatchRoot, int32_t batchIndex)
{
    std::string name = "Static batch [";
    // The temporary UTF-8 string lives until the end of this statement, so its characters are
    // appended before it is destroyed. Keeping the c_str() pointer in a variable would leave it
    // dangling.
    name += staticBatchRoot != nullptr ? System::String::ToUTF8(staticBatchRoot->GetName().Get()).c_str() : "scene";
    name += "]";
    if (batchIndex > 0)
        name += " " + std::to_string(batchIndex + 1);
    return name;
}
} // namespace

namespace VornaEngine
{
void StaticBatchCombiner::Batch::Clear()
{
    // All three lists are emptied together, since subMeshObjects[i] has to remain the object of
    // subMeshes[i].
    meshes.clear();
    subMeshes.clear();
    subMeshObjects.clear();
}

bool StaticBatchCombiner::IsBatchingDisabled(Material* material)
{
    if (!VornaEngine::Object::OperatorBool(material))
        return false;
    Managed::Ref<Shader> shader = material->GetShader();
    return VornaEngine::Object::OperatorBool(shader.Get()) && shader->GetDisableBatching();
}

Managed::Ref<Renderer> StaticBatchCombiner::GetRenderer(GameObject* gameObject)
{
    if (gameObject == nullptr)
        return nullptr;
    // The renderer is reached through the mesh filter, so an object that has a renderer but no
    // filter gives null and sorts as if it had none.
    Managed::Ref<MeshFilter> filter = gameObject->GetComponent<MeshFilter>();
    if (!VornaEngine::Object::OperatorBool(filter.Get()))
        return nullptr;
    return filter->GetComponent<Renderer>();
}

int32_t StaticBatchCombiner::GetMaterialId(Renderer* renderer)
{
    // 0 stands for no renderer or no material, so such objects sort between negative and positive
    // instance IDs.
    if (!VornaEngine::Object::OperatorBool(renderer))
        return 0;
    Managed::Ref<Material> material = renderer->GetSharedMaterial();
    return VornaEngine::Object::OperatorBool(material.Get()) ? material->ReadInstanceId() : 0;
}

int32_t StaticBatchCombiner::GetLightmapIndex(Renderer* renderer)
{
    return VornaEngine::Object::OperatorBool(renderer) ? renderer->GetLightmapIndex() : -1;
}

StaticBatchCombiner::SortKey StaticBatchCombiner::GetSortKey(GameObject* gameObject)
{
    Managed::Ref<Renderer> renderer = GetRenderer(gameObject);
    // A null object, or one without a renderer, gets the key {0, -1}.
    return SortKey{GetMaterialId(renderer.Get()), GetLightmapIndex(renderer.Get())};
}

int32_t StaticBatchCombiner::CompareSortKeys(const SortKey& a, const SortKey& b)
{
    // The lightmap index decides only between equal materials: {5, 9} comes before {7, 0}, and {5,
    // 1} before {5, 9}.
    const int32_t byMaterial = CompareInts(a.materialId, b.materialId);
    return byMaterial != 0 ? byMaterial : CompareInts(a.lightmapIndex, b.lightmapIndex);
}

int32_t StaticBatchCombiner::CompareGameObjects(GameObject* a, GameObject* b)
{
    // The same pointer twice, or two nulls, is equal without any component lookup. CombineObjects
    // sorts by CompareSortKeys on cached keys, which gives the same order as this method.
    return a == b ? 0 : CompareSortKeys(GetSortKey(a), GetSortKey(b));
}

void StaticBatchCombiner::CombineObjects(System::Array* gameObjects, GameObject* staticBatchRoot, bool isEditorPostprocessScene)
{
    // Without a root the matrix stays the identity, which leaves the combined vertices in world
    // space.
    Matrix4x4 inverse = Matrix4x4::GetIdentity();
    Managed::Ref<Transform> rootTransform;
    if (VornaEngine::Object::OperatorBool(staticBatchRoot))
    {
        rootTransform = staticBatchRoot->GetTransform();
        inverse = rootTransform->GetWorldToLocalMatrix();
    }
    if (gameObjects == nullptr)
        Managed::ThrowArgumentNull("array");
    // Each object's key is looked up once rather than at every comparison; a permutation of the
    // slots keeps every reference count as it is.
    struct Keyed
    {
        SortKey key;
        System::Object* gameObject;
    };
    const int32_t length = gameObjects->GetLength();
    std::vector<Keyed> keyed(static_cast<size_t>(length));
    System::Object** slots = gameObjects->GetReferenceSlot(0);
    for (int32_t i = 0; i < length; ++i)
        keyed[size_t(i)] = Keyed{GetSortKey(static_cast<GameObject*>(slots[i])), slots[i]};
    // std::sort does not keep the order of equal keys, so objects that share material and lightmap
    // may change places.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return CompareSortKeys(a.key, b.key) < 0; });
    for (int32_t i = 0; i < length; ++i)
        slots[i] = keyed[size_t(i)].gameObject;

    Batch batch;
    int32_t sum = 0;
    int32_t batchIndex = 0;
    for (int32_t i = 0; i < gameObjects->GetLength(); ++i)
    {
        auto* gameObject = static_cast<GameObject*>(gameObjects->GetRef(i));
        // A null entry passes the sort but ends the walk here with an exception; batches made
        // before it stay made.
        if (gameObject == nullptr)
            Managed::ThrowNullReference();
        Managed::Ref<MeshFilter> filter = gameObject->GetComponent<MeshFilter>();
        if (!VornaEngine::Object::OperatorBool(filter.Get()))
            continue;
        Managed::Ref<Mesh> mesh = filter->GetSharedMesh();
        if (!VornaEngine::Object::OperatorBool(mesh.Get()) || (!isEditorPostprocessScene && !mesh->GetCanAccess()))
            continue;
        Managed::Ref<Renderer> renderer = filter->GetComponent<Renderer>();
        // A static batch index other than 0 means the renderer already draws from a combined mesh,
        // so a repeated call does not merge it again.
        if (!VornaEngine::Object::OperatorBool(renderer.Get()) || !renderer->GetEnabled() || renderer->GetStaticBatchIndex() != 0)
            continue;
        Managed::Ref<System::Array> materials = renderer->GetSharedMaterials();
        if (AnyBatchingDisabled(materials.Get()))
            continue;
        const int32_t vertexCount = mesh->GetVertexCount();
        if (vertexCount == 0)
            continue;
        Managed::Ref<Mesh> streams;
        if (auto* meshRenderer = Managed::As<MeshRenderer>(renderer.Get()))
        {
            // Additional streams hold data per vertex of this mesh, so an object whose streams
            // have another vertex count is skipped.
            streams = meshRenderer->GetAdditionalVertexStreams();
            if (VornaEngine::Object::OperatorBool(streams.Get()) && streams->GetVertexCount() != vertexCount)
                continue;
        }
        // With 60000 vertices gathered, a mesh of 4000 still fits (64000), while one of 4001
        // reaches 64001 and starts a new batch. A mesh of 70000 always starts its own, and the
        // next one cuts again, so it stays alone and is not combined. The test follows all the
        // skips, so a skipped object never cuts a batch.
        if (vertexCount + sum >= kBatchVertexLimit)
        {
            MakeBatch(batch, rootTransform.Get(), batchIndex);
            batch.Clear();
            ++batchIndex;
            // Vertex offsets are relative to one combined mesh, so they restart at 0 with each
            // batch.
            sum = 0;
        }
        MeshSubsetCombineUtility::MeshInstance record{};
        record.meshInstanceID = mesh->ReadInstanceId();
        record.rendererInstanceID = renderer->ReadInstanceId();
        record.additionalVertexStreamsMeshInstanceID = VornaEngine::Object::OperatorBool(streams.Get()) ? streams->ReadInstanceId() : 0;
        // Takes a vertex from the object's space to world space and then into the root's. With an
        // unrotated, unscaled root at x = 10, an object at x = 12 lands at x = 2.
        record.transform = inverse * filter->GetTransform()->GetLocalToWorldMatrix();
        record.lightmapScaleOffset = renderer->GetLightmapScaleOffset();
        record.realtimeLightmapScaleOffset = renderer->GetRealtimeLightmapScaleOffset();
        batch.meshes.push_back(record);

        const int32_t subMeshCount = mesh->GetSubMeshCount();
        int32_t materialCount = materials.Get() != nullptr ? materials->GetLength() : 0;
        if (subMeshCount < materialCount)
        {
            const std::string warning = "The mesh " + System::String::ToUTF8(mesh->GetName().Get()) + " has " +
                                        std::to_string(materialCount) + " materials but only " + std::to_string(subMeshCount) +
                                        " sub-meshes; static batching drops the extra materials.";
            Debug::LogWarningMessageWithContext(System::String::New(warning.c_str()).Get(), renderer.Get());
            TruncateMaterials(*renderer, *materials, subMeshCount);
            materialCount = subMeshCount;
        }
        // With 3 sub-meshes and 2 materials only two records are made. A renderer without
        // materials adds its vertices but no record, so MakeBatch leaves its filter unchanged.
        for (int32_t k = 0; k < std::min(materialCount, subMeshCount); ++k)
        {
            MeshSubsetCombineUtility::SubMeshInstance subMesh{};
            subMesh.meshInstanceID = record.meshInstanceID;
            // `sum` still excludes this mesh: after a first mesh of 100 vertices at offset 0, the
            // second starts at 100.
            subMesh.vertexOffset = sum;
            subMesh.gameObjectInstanceID = gameObject->ReadInstanceId();
            subMesh.subMeshIndex = k;
            subMesh.transform = record.transform;
            batch.subMeshes.push_back(subMesh);
            batch.subMeshObjects.emplace_back(gameObject);
        }
        sum += vertexCount;
    }
    MakeBatch(batch, rootTransform.Get(), batchIndex);
}

void StaticBatchCombiner::MakeBatch(const Batch& batch, Transform* staticBatchRoot, int32_t batchIndex)
{
    // A single mesh gains nothing from merging, so its object keeps its own mesh and renderer
    // state.
    if (batch.meshes.size() < 2)
        return;
    Managed::Ref<System::Array> meshes = RecordArray(batch.meshes);
    Managed::Ref<System::Array> subMeshes = RecordArray(batch.subMeshes);
    Managed::Ref<Mesh> combined = StaticBatchingUtility::InternalCombineVertices(
        meshes.Get(), System::String::New(BatchName(staticBatchRoot, batchIndex).c_str()).Get());
    // The vertices must already be in the combined mesh, because this call also makes it
    // unreadable.
    StaticBatchingUtility::InternalCombineIndices(subMeshes.Get(), combined.Get());
    for (size_t i = 0; i < batch.subMeshes.size(); ++i)
    {
        GameObject& gameObject = *batch.subMeshObjects[i];
        Managed::Ref<MeshFilter> filter = gameObject.GetComponent<MeshFilter>();
        if (filter.Get() == nullptr)
            Managed::ThrowNullReference();
        filter->SetSharedMesh(combined.Get());
        Managed::Ref<Renderer> renderer = filter->GetComponent<Renderer>();
        if (renderer.Get() == nullptr)
            Managed::ThrowNullReference();
        // Maps the renderer's own sub-mesh to the combined one. If the first object has two
        // sub-meshes and the second has one, the second's sub-mesh 0 becomes index 2.
        renderer->SetSubsetIndex(batch.subMeshes[i].subMeshIndex, int32_t(i));
        renderer->SetStaticBatchRootTransform(staticBatchRoot);
        // The renderer ends up enabled, as it had to be to enter the batch.
        renderer->SetEnabled(false);
        renderer->SetEnabled(true);
        // The streams can go only now, after InternalCombineVertices has received their instance
        // ID in the mesh records.
        if (auto* meshRenderer = Managed::As<MeshRenderer>(renderer.Get()))
            meshRenderer->SetAdditionalVertexStreams(nullptr);
    }
}
}

VORNA_CLASS_BEGIN(VornaEngine::StaticBatchCombiner, "VornaEngine", "StaticBatchCombiner", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_METHOD(CombineObjects);
    VORNA_METHOD(IsBatchingDisabled);
    VORNA_METHOD(CompareGameObjects);
    VORNA_METHOD(GetRenderer);
    VORNA_METHOD(GetMaterialId);
    VORNA_METHOD(GetLightmapIndex);
VORNA_CLASS_END

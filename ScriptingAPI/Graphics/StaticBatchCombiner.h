// VornaEngine.StaticBatchCombiner: the managed half of static batching. It picks the game
// objects whose meshes may be merged, orders them by material and lightmap so that neighbours
// share draw state, cuts them into batches below the 16-bit vertex limit and has the engine
// build one combined mesh per batch of two or more meshes; every batched renderer then draws its
// sub-meshes of that mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Graphics/MeshSubsetCombineUtility.h"

namespace VornaEngine
{
class GameObject;
class Material;
class Renderer;
class Transform;

class StaticBatchCombiner : public System::Object
{
    VORNA_CLASS(StaticBatchCombiner, System::Object)
public:
    // A batch takes a mesh only while its vertices and the batch's stay below this.
    static constexpr int32_t kBatchVertexLimit = 64001;

    // Sorts the array in place. Objects that are not drawn by an enabled, unbatched renderer
    // through a readable mesh (any mesh when isEditorPostprocessScene), or whose materials
    // disable batching, are left alone.
    static void CombineObjects(System::Array* gameObjects, GameObject* staticBatchRoot, bool isEditorPostprocessScene);
    // False for a null material or shader.
    static bool IsBatchingDisabled(Material* material);
    // By the renderers' material IDs, then their lightmap indices.
    static int32_t CompareGameObjects(GameObject* a, GameObject* b);
    struct SortKey
    {
        int32_t materialId;
        int32_t lightmapIndex;
    };
    static SortKey GetSortKey(GameObject* gameObject);
    static int32_t CompareSortKeys(const SortKey& a, const SortKey& b);
    // The renderer beside the object's mesh filter; null without one.
    static Managed::Ref<Renderer> GetRenderer(GameObject* gameObject);
    static int32_t GetMaterialId(Renderer* renderer);
    static int32_t GetLightmapIndex(Renderer* renderer);

    struct Batch
    {
        std::vector<MeshSubsetCombineUtility::MeshInstance> meshes;
        std::vector<MeshSubsetCombineUtility::SubMeshInstance> subMeshes;
        // The object of each sub-mesh record.
        std::vector<Managed::Ref<GameObject>> subMeshObjects;
        void Clear();
    };
    // Needs two meshes or more; the name is "Static batch [root name]" with " 2", " 3" … after
    // the first batch.
    static void MakeBatch(const Batch& batch, Transform* staticBatchRoot, int32_t batchIndex);
};
}

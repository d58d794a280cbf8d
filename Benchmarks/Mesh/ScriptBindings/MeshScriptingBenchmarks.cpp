// Scripts building and batching meshes against the engine doing the same work directly:
// 65,000 positions through Mesh.vertices against Mesh::SetVertices, and StaticBatchingUtility
// over 1,000 boxes against the same batching in native code: each object's sort key (material,
// lightmap) and checks (filter, readable mesh, enabled unbatched renderer, batching materials),
// its records from its transform, one CombineVertices and CombineIndices, then the combined mesh
// given to every filter with the renderers' subsets, root and re-enabling (it once combined
// records made beforehand and handed the result to no object). Both sides put the boxes back
// for the next round.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/MeshCombineInstance.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/StaticBatching.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/StaticBatchingUtility.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// The engine classes and the managed runtime, once for the whole run.
void StartMeshScripting()
{
    // Classes are registered before the host starts, and the host is kept for the rest of the run.
    // Both benchmarks call this first, because producing meshes, managed arrays and wrappers
    // depends on it.
    static ScriptHostForTests* s_Host = [] {
        RegisterScriptHostClassesForTests();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        auto* host = new ScriptHostForTests();
        host->Start("MeshScriptingBenchmarks", {});
        return host;
    }();
    (void)s_Host;
}

// Produces a mesh and awakens it as one created by code. The caller owns the result and ends it
// with DestroySingleObject.
Mesh* NewMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return mesh;
}

static void BM_ScriptSetVertices65000(benchmark::State& state)
{
    StartMeshScripting();
    constexpr int32_t kCount = 65000;
    Mesh* native = NewMesh();
    // The wrapper stands for the native mesh made above, so the script path and the direct path
    // write to the same object.
    Managed::Ref<VornaEngine::Mesh> mesh(static_cast<VornaEngine::Mesh*>(GetOrCreateScriptingWrapper(native)));
    Managed::Ref<System::Array> positions = System::Array::NewOf<VornaEngine::Vector3>(kCount);
    std::vector<Vector3f> plain(kCount);
    for (int32_t i = 0; i < kCount; ++i)
    {
        // Both arrays get the same values: position 300 is (44, 1, 1), as 300 is one full row of
        // 256 and 44 more.
        positions->At<VornaEngine::Vector3>(i) = VornaEngine::Vector3{float(i % 256), float(i / 256), 1.0f};
        plain[size_t(i)] = Vector3f(float(i % 256), float(i / 256), 1.0f);
    }
    for (auto _ : state)
        mesh->SetVertices(positions.Get());
    state.SetItemsProcessed(state.iterations() * kCount);
    // The managed call is the measured side and the direct native call its baseline, so the
    // counter shows what going through the script property costs.
    ReportSpeedup(state, [&] { mesh->SetVertices(positions.Get()); }, [&] { native->SetVertices(plain.data(), kCount); }, 200);
    DestroySingleObject(native);
}
BENCHMARK(BM_ScriptSetVertices65000);

// 1,000 unit boxes of one mesh in a 10 x 100 grid, each with a filter and a one-slot renderer.
struct BoxYard
{
    static constexpr int32_t kBoxes = 1000;
    Mesh* box = NewMesh();
    std::vector<GameObject*> objects;
    Managed::Ref<System::Array> managedObjects = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(kBoxes);
    std::vector<MeshCombineInstance> meshRecords;
    std::vector<MeshCombineInstance> subMeshRecords;

    BoxYard()
    {
        // The bits of i choose the corner: 5 is binary 101, which gives (1, 0, 1).
        Vector3f corners[8];
        for (int32_t i = 0; i < 8; ++i)
            corners[i] = Vector3f(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
        box->SetVertices(corners, 8);
        // Twelve triangles, two for each face, over the eight shared corners.
        const int32_t triangles[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        box->SetTrianglesChecked(triangles, 36, 0, kPrimitiveTriangles, true);
        for (int32_t i = 0; i < kBoxes; ++i)
        {
            GameObject* gameObject = CreateGameObject("box");
            // Spaced two units apart so the unit boxes do not touch: box 237 stands at (14, 0,
            // 46).
            gameObject->GetTransform<Transform>()->SetPosition(Vector3f(float(i % 10) * 2.0f, 0.0f, float(i / 10) * 2.0f));
            static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID))->SetSharedMesh(box->GetInstanceID());
            // One slot matches the box's one sub-mesh, so a batched renderer ends up with exactly
            // one subset, as AllBatched expects.
            static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID))->SetMaterialCount(1);
            managedObjects->SetRef(i, static_cast<System::Object*>(GetOrCreateScriptingWrapper(gameObject)));
            objects.push_back(gameObject);

            MeshCombineInstance record;
            record.mesh = box;
            // Read after the position is set, so the matrix includes it.
            record.transform = gameObject->GetTransform<Transform>()->GetLocalToWorldMatrix();
            meshRecords.push_back(record);
            record.vertexOffset = i * 8;
            subMeshRecords.push_back(record);
        }
    }
    // The objects go first, then the renderer scene's dirty pass, and the box mesh last, since the
    // filters refer to it until then.
    ~BoxYard()
    {
        for (GameObject* gameObject : objects)
            DestroyObjectHighLevel(gameObject);
        RendererScene::ForEachDirty(true);
        DestroySingleObject(box);
    }
    // The boxes back on their own mesh, unbatched; the combined mesh goes.
    void Restore()
    {
        // Taken before the loop, which puts the first filter back on the box and would lose the
        // combined mesh.
        Mesh* combined = objects[0]->QueryComponent<MeshFilter>()->GetSharedMesh();
        for (GameObject* gameObject : objects)
        {
            gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(box->GetInstanceID());
            gameObject->QueryComponent<MeshRenderer>()->ClearSubsetIndices();
        }
        // If no batching took place the first filter still has the box itself, which must survive
        // for the next round.
        if (combined != box)
            DestroySingleObject(combined);
    }
    // Restoring is part of the timed work, just as in EngineBatchAndRestore, so both sides carry
    // the same extra cost.
    void ScriptBatch()
    {
        VornaEngine::StaticBatchingUtility::CombineGameObjects(managedObjects.Get(), nullptr);
        Restore();
    }
    // Runs both paths in turn and inspects the boxes before each Restore, as restoring removes
    // what is being checked. The boxes are unbatched again on return, whatever the result.
    bool BothBatchAlike()
    {
        VornaEngine::StaticBatchingUtility::CombineGameObjects(managedObjects.Get(), nullptr);
        const bool script = AllBatched();
        Restore();
        EngineBatch();
        const bool native = AllBatched();
        Restore();
        return script && native;
    }
    void EngineBatch()
    {
        // The lists are cleared but keep their storage, so repeated rounds do not grow them again.
        keyed.clear();
        for (GameObject* gameObject : objects)
        {
            const MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
            // An object without a renderer or material sorts under material 0, and without a
            // renderer under lightmap -1. It still gets an entry here; the checks in the second
            // loop decide whether it is left out.
            keyed.push_back({renderer != nullptr && renderer->GetMaterialCount() > 0 ? renderer->GetMaterialID(0) : 0,
                             renderer != nullptr ? renderer->GetLightmapIndexAt(0) : -1, gameObject});
        }
        // Orders by material first and lightmap second, so objects that share both end up next to
        // each other. Equal keys may come out in any order, which AllBatched does not depend on.
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.materialID != b.materialID ? a.materialID < b.materialID : a.lightmapIndex < b.lightmapIndex;
        });
        meshRecords.clear();
        subMeshRecords.clear();
        batched.clear();
        // First vertex of the next mesh in the combined buffer. Skipped objects do not advance it,
        // so the offsets have no gaps.
        int32_t sum = 0;
        for (const Keyed& entry : keyed)
        {
            GameObject& gameObject = *entry.gameObject;
            MeshFilter* filter = gameObject.QueryComponent<MeshFilter>();
            Mesh* mesh = filter != nullptr ? filter->GetSharedMesh() : nullptr;
            MeshRenderer* renderer = gameObject.QueryComponent<MeshRenderer>();
            // A non-zero batch info means the renderer is already part of a batch, so it is left
            // alone.
            if (mesh == nullptr || !mesh->CanAccess() || renderer == nullptr || !renderer->GetEnabled() || renderer->GetStaticBatchInfo() != 0)
                continue;
            bool batchingDisabled = false;
            for (int32_t m = 0; m < renderer->GetMaterialCount(); ++m)
            {
                const Material* material = PPtr<Material>(renderer->GetMaterialID(m)).Get();
                const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
                // One material whose shader disables batching is enough to leave out the whole
                // object; an absent material or shader does not count against it.
                batchingDisabled = batchingDisabled || (shader != nullptr && shader->GetDisableBatchingMode() != 0);
            }
            const int32_t vertexCount = int32_t(mesh->GetVertexCount());
            Mesh* streams = renderer->GetAdditionalVertexStreams();
            // Additional streams must have one entry per vertex of the mesh; having none at all is
            // fine.
            if (batchingDisabled || vertexCount == 0 || (streams != nullptr && int32_t(streams->GetVertexCount()) != vertexCount))
                continue;
            MeshCombineInstance record;
            record.mesh = mesh;
            record.additionalStreams = streams;
            record.transform = gameObject.GetTransform<Transform>()->GetLocalToWorldMatrix();
            record.lightmapScaleOffset = renderer->m_RenderData.lightmapScaleOffset;
            record.realtimeLightmapScaleOffset = renderer->m_RenderData.realtimeLightmapScaleOffset;
            meshRecords.push_back(record);
            // A slot without a sub-mesh, or a sub-mesh without a slot, gets no record.
            const int32_t slots = std::min(renderer->GetMaterialCount(), int32_t(mesh->GetSubMeshCount()));
            for (int32_t k = 0; k < slots; ++k)
            {
                // One mesh record but one sub-mesh record per slot: a mesh of 24 vertices with two
                // slots adds two records at the same offset, and the offset then rises by 24 once.
                record.vertexOffset = sum;
                record.subMeshIndex = k;
                subMeshRecords.push_back(record);
                // Kept in step with subMeshRecords, so entry i of both describes the same object.
                batched.push_back(&gameObject);
            }
            sum += vertexCount;
        }
        Mesh* combined = StaticBatching::CreateCombinedMesh(kAwakeFromLoadDefault, kMemBaseObject);
        // Vertices are combined before the indices that refer to them by offset. The readable and
        // keep-indices settings follow, so they are in place when AwakeFromLoad runs.
        StaticBatching::CombineVertices(meshRecords.data(), uint32_t(meshRecords.size()), "Static batch [scene]", *combined, true);
        StaticBatching::CombineIndices(subMeshRecords.data(), uint32_t(subMeshRecords.size()), *combined, false, true);
        combined->SetIsReadable(false);
        combined->SetKeepIndices(true);
        combined->AwakeFromLoad(kAwakeFromLoadDefault);
        for (size_t i = 0; i < subMeshRecords.size(); ++i)
        {
            batched[i]->QueryComponent<MeshFilter>()->SetSharedMesh(combined->GetInstanceID());
            MeshRenderer* renderer = batched[i]->QueryComponent<MeshRenderer>();
            if (subMeshRecords[i].subMeshIndex >= renderer->GetMaterialCount())
                renderer->SetMaterialCount(subMeshRecords[i].subMeshIndex + 1);
            // Record i became sub-mesh i of the combined mesh, so the renderer's slot is pointed
            // at that number.
            renderer->SetSubsetIndex(subMeshRecords[i].subMeshIndex, int32_t(i));
            renderer->SetStaticBatchRoot(0);
            renderer->SetEnabled(false);
            renderer->SetEnabled(true);
            // The records already carried the additional streams into the combine, so the renderer
            // lets go of them.
            renderer->SetAdditionalVertexStreamsObject(nullptr);
        }
    }
    void EngineBatchAndRestore()
    {
        EngineBatch();
        Restore();
    }
    // Every box drawn from one combined mesh of all their vertices and sub-meshes, each renderer
    // with one subset.
    bool AllBatched() const
    {
        const Mesh* combined = objects[0]->QueryComponent<MeshFilter>()->GetSharedMesh();
        // Expects 8,000 vertices and 1,000 sub-meshes. A filter still on the box means that
        // nothing was batched.
        if (combined == box || combined->GetVertexCount() != uint32_t(8 * kBoxes) || combined->GetSubMeshCount() != uint32_t(kBoxes))
            return false;
        for (GameObject* gameObject : objects)
            if (gameObject->QueryComponent<MeshFilter>()->GetSharedMesh() != combined ||
                gameObject->QueryComponent<MeshRenderer>()->GetSubsetIndices().size() != 1)
                return false;
        return true;
    }
    // Carries the sort key beside its object, so comparisons read two integers and query no
    // components.
    struct Keyed
    {
        int32_t materialID;
        int32_t lightmapIndex;
        GameObject* gameObject;
    };
    std::vector<Keyed> keyed;
    std::vector<GameObject*> batched;
};

static void BM_CombineGameObjects1000Boxes(benchmark::State& state)
{
    StartMeshScripting();
    BoxYard yard;
    for (auto _ : state)
        yard.ScriptBatch();
    state.SetItemsProcessed(state.iterations() * BoxYard::kBoxes);
    // Runs after the timed loop and leaves the boxes restored, so the speedup measurement starts
    // from an unbatched yard.
    if (!yard.BothBatchAlike())
    {
        state.SkipWithError("the native batching leaves other meshes or subsets");
        return;
    }
    ReportSpeedup(state, [&] { yard.ScriptBatch(); }, [&] { yard.EngineBatchAndRestore(); }, 10);
}
BENCHMARK(BM_CombineGameObjects1000Boxes);
} // namespace

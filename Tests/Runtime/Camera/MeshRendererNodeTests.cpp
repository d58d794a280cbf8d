// Mesh renderers through the render node queue: the type's writers are registered, renderers
// whose mesh (or additional-streams mesh) has pending uploads or whose transform is dirty are
// deferred from the jobs to the main thread (so their nodes follow the job-written ones and
// their meshes are uploaded), shadow-caster queues skip renderers that cast none, and the
// queue's end releases every snapshot reference.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/Mesh.h"
#include "Tests/JobsAndDeviceForTests.h"
#include "Tests/Runtime/Camera/VisibleRendererList.h"

namespace
{
// MakeMesh and Add build the objects, and Fill and IDs turn the visible list into a node order
// that a test can compare. A test makes its edits after Add, because MakeMesh uploads and Add
// refreshes, so whatever is pending or dirty when Fill runs comes from the test itself.
class MeshRendererNodeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Uploads need a device to clear a mesh's pending changes.
        m_Context.Start(m_Device);
    }
    void TearDown() override
    {
        // Meshes sit at the front of the list, so they are destroyed before the game objects whose
        // renderers name them.
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        // This runs after the renderers are destroyed and while the context is still started.
        RendererScene::ForEachDirty(true);
        m_Context.Stop();
    }

    // A triangle mesh, uploaded, with no pending changes.
    Mesh& MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 3);
        const int32_t triangle[] = {0, 1, 2};
        mesh->SetTrianglesChecked(triangle, 3, 0, 0, true);
        // Setting vertices and triangles leaves uploads pending. Without this call each renderer
        // of the mesh would be deferred to the main thread, and the tests could not tell an edited
        // mesh from an untouched one.
        mesh->UpdateDeviceBuffers();
        // Front insertion keeps meshes ahead of game objects, whatever order a test creates them
        // in.
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }

    // A renderer of the mesh (or none), its transform refreshed, listed as visible.
    MeshRenderer& Add(Mesh* mesh)
    {
        GameObject* gameObject = CreateGameObject("node writer");
        m_Objects.push_back(gameObject);
        auto& renderer = *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
        // Instance ID 0 stands for no mesh.
        renderer.SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
        AABB bounds;
        // The bounds are thrown away. Asking for them brings the transform data up to date; a
        // renderer that is still dirty would take the main-thread path.
        renderer.GetWorldAABB(bounds);
        m_List.Add(&renderer);
        return renderer;
    }

    void Fill(RenderNodeQueue& queue, uint32_t flags = kRenderNodeQueueForCamera) { m_List.Fill(queue, flags); }

    // The IDs come in node order, so a comparison checks the order of the nodes as well as which
    // renderers wrote one.
    static std::vector<int32_t> IDs(const RenderNodeQueue& queue)
    {
        std::vector<int32_t> ids;
        for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
            ids.push_back(queue.GetNode(i).instanceID);
        return ids;
    }

    JobsAndDeviceForTests m_Context;
    GfxDeviceNull m_Device;
    std::vector<Object*> m_Objects;
    VisibleRendererList m_List;
};
}

TEST_F(MeshRendererNodeTest, TheMeshTypeRegistersBothWriters)
{
    const RendererTypeCallbacks& callbacks = GetRendererTypeCallbacks(kRendererTypeMesh);
    EXPECT_EQ(&MeshRenderer::WriteRenderNodesMainThread, callbacks.mainThreadWriter);
    EXPECT_EQ(&MeshRenderer::WriteRenderNodesOnJob, callbacks.jobWriter);
    // The job writer works without per-job data, so this callback stays null.
    EXPECT_EQ(nullptr, callbacks.createPerJobData);
}

TEST_F(MeshRendererNodeTest, RenderersNeedingTheMainThreadAreWrittenAfterTheJobNodes)
{
    Mesh& shared = MakeMesh();
    Mesh& edited = MakeMesh();
    Mesh& extraEdited = MakeMesh();
    MeshRenderer& first = Add(&shared);
    MeshRenderer& meshEdited = Add(&edited);
    // A renderer without a mesh writes no node: six renderers are added here and five nodes are
    // expected.
    Add(nullptr);
    MeshRenderer& second = Add(&shared);
    MeshRenderer& moved = Add(&shared);
    MeshRenderer& extra = Add(&shared);
    extra.SetAdditionalVertexStreamsObject(&extraEdited);
    AABB bounds;
    // Refreshed again after the streams are assigned, so that the pending upload of extraEdited is
    // what defers this renderer.
    extra.GetWorldAABB(bounds);
    const Vector3f positions[] = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
    // These edits come after every Add, so the two meshes have pending uploads and one transform
    // is dirty when the queue is filled.
    edited.SetVertices(positions, 3);
    extraEdited.SetVertices(positions, 3);
    moved.SetTransformDirty();
    // Taken before the queue exists, as the baseline for both reference checks below.
    const int32_t sharedReferences = shared.GetSharedMeshData().GetRefCount();
    {
        // The inner scope ends the queue before the last check, which needs its snapshots
        // released.
        RenderNodeQueue queue(kMemRenderer);
        Fill(queue);
        // The renderers were added as first, meshEdited, none, second, moved, extra. The jobs
        // write first and second; the deferred three follow in the order they were added.
        EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID(), second.GetInstanceID(), meshEdited.GetInstanceID(),
                                        moved.GetInstanceID(), extra.GetInstanceID()}),
                  IDs(queue));
        // The main-thread writer uploaded what the jobs could not.
        EXPECT_FALSE(edited.HasPendingUploads());
        EXPECT_FALSE(extraEdited.HasPendingUploads());
        for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        {
            const RenderNode& node = queue.GetNode(i);
            EXPECT_EQ(&DrawMeshRendererNode, node.draw) << i;
            EXPECT_EQ(&ReleaseMeshRendererNode, node.cleanup) << i;
            EXPECT_EQ(nullptr, node.drawWithPreviousPose) << i;
            EXPECT_EQ(3u, node.perTypeFlags) << i;
            ASSERT_NE(nullptr, node.rendererData) << i;
            // The snapshot carries its own copy of the renderer's ID, which must match the node
            // that points to it.
            EXPECT_EQ(node.instanceID, static_cast<const MeshRenderingSnapshot*>(node.rendererData)->rendererInstanceID);
        }
        // Node 4 is extra, the last of the deferred renderers; node 0 is first, which has no
        // additional streams.
        const auto* withExtra = static_cast<const MeshRenderingSnapshot*>(queue.GetNode(4).rendererData);
        EXPECT_EQ(&extraEdited.GetSharedMeshData(), withExtra->additionalMeshData);
        EXPECT_EQ(nullptr, static_cast<const MeshRenderingSnapshot*>(queue.GetNode(0).rendererData)->additionalMeshData);
        // One reference for each node that draws the shared mesh: first, second, moved and extra.
        // The node of meshEdited holds the edited mesh instead.
        EXPECT_EQ(sharedReferences + 4, shared.GetSharedMeshData().GetRefCount());
    }
    EXPECT_EQ(sharedReferences, shared.GetSharedMeshData().GetRefCount());
}

TEST_F(MeshRendererNodeTest, ShadowCasterQueuesSkipRenderersThatCastNone)
{
    Mesh& mesh = MakeMesh();
    MeshRenderer& caster = Add(&mesh);
    MeshRenderer& silent = Add(&mesh);
    silent.SetShadowCastingMode(0);
    MeshRenderer& editedSilent = Add(&mesh);
    editedSilent.SetShadowCastingMode(0);
    // The dirty transform sends this renderer to the main thread while silent stays on the job
    // path, so both writers have to apply the shadow filter.
    editedSilent.SetTransformDirty();
    RenderNodeQueue queue(kMemRenderer);
    Fill(queue, kRenderNodeQueueShadowCastersOnly);
    EXPECT_EQ((std::vector<int32_t>{caster.GetInstanceID()}), IDs(queue));
}

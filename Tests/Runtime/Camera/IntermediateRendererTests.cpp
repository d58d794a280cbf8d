// Intermediate renderers on the null device: what Initialize fixes (layer, shadow flags, matrix,
// bounds, visibility), where DrawMeshIntermediate lists a renderer and how it clamps the
// sub-mesh, the node a mesh renderer of this kind writes (through the scene's group of the node
// queue), a mesh deleted under it, the property block copy, the lists deleting their renderers
// and the canvas kind: its node copies of buffers and sheets, and a canvas letting go of it.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Renderers/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/JobsAndDeviceForTests.h"

namespace
{
// Each object made by the helpers is kept as a pointer and its instance ID, in two vectors that
// grow in step, so TearDown can tell the objects still alive from those a test has destroyed
// itself.
class IntermediateRendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Context.Start(m_Device);
    }
    void TearDown() override
    {
        // The scene's list is shared by the tests, so it is emptied here: renderers go before the
        // meshes they refer to, and the next test's counts start from zero.
        GetSceneIntermediateRenderers().Clear();
        // The stored pointer is compared with what the ID finds before anything uses it. A test
        // that destroys a mesh itself therefore doesn't get it destroyed a second time.
        for (size_t i = 0; i < m_Objects.size(); ++i)
            if (Object::IDToPointer(m_IDs[i]) == m_Objects[i])
                DestroyObjectHighLevel(m_Objects[i]);
        m_Context.Stop();
    }

    // A mesh of two triangle sub-meshes around the origin, uploaded.
    Mesh& MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        // The four points span -1 to 1 in x and y and 0 to 1 in z, so the mesh's bounds have
        // center (0, 0, 0.5) and extent (1, 1, 0.5). The bounds checks below rest on these
        // numbers.
        const Vector3f positions[] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}, {0, 0, 1}};
        mesh->SetVertices(positions, 4);
        // Two sub-meshes make 0 and 1 the valid indices, which the test of out-of-range sub-meshes
        // relies on.
        mesh->SetSubMeshCount(2);
        const int32_t first[] = {0, 1, 2};
        const int32_t second[] = {0, 2, 3};
        mesh->SetTrianglesChecked(first, 3, 0, 0, true);
        mesh->SetTrianglesChecked(second, 3, 1, 0, true);
        mesh->RecalculateBounds();
        mesh->UpdateDeviceBuffers();
        Keep(*mesh);
        return *mesh;
    }
    Camera& MakeCamera()
    {
        GameObject* gameObject = CreateGameObject("intermediate camera");
        // Only the game object is kept, since the camera is its component and goes with it.
        Keep(*gameObject);
        return *static_cast<Camera*>(AddComponentByClassID(*gameObject, Camera::kClassID));
    }
    void Keep(Object& object)
    {
        m_Objects.push_back(&object);
        m_IDs.push_back(object.GetInstanceID());
    }
    static Matrix4x4f Translation(float x)
    {
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(x, 0.0f, 0.0f));
        return matrix;
    }
    // Every renderer of the list through the node queue as the list's culling group.
    static void WriteNodes(const IntermediateRendererList& list, RenderNodeQueue& queue)
    {
        // Every index of the list is passed as visible. Nothing is culled on the way, so a node
        // that fails to appear was held back by its renderer.
        std::vector<int32_t> visible;
        for (size_t i = 0; i < list.GetCount(); ++i)
            visible.push_back(int32_t(i));
        ScenePartList groups[kScenePartCount];
        VisibleNodeList lists[kScenePartCount];
        // Both entries only point at data: into the renderer list and into the local vector.
        // Neither may change or go away before the queue is complete.
        groups[kScenePartSecondary] = ScenePartList{list.GetBounds(), list.GetNodes(), uint32_t(list.GetCount())};
        lists[kScenePartSecondary] = VisibleNodeList{visible.data(), uint32_t(visible.size())};
        // Prepare and Complete run in one statement, so the nodes can be read as soon as this
        // helper returns and the local arrays outlive the work that reads them.
        CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, groups, lists, kRenderNodeQueueForCamera));
    }

    // The device is declared after the context and is therefore destroyed first, which is why
    // TearDown stops the context instead of leaving that to destructors.
    JobsAndDeviceForTests m_Context;
    GfxDeviceNull m_Device;
    std::vector<Object*> m_Objects;
    std::vector<int32_t> m_IDs;
};
}

TEST_F(IntermediateRendererTest, InitializeFixesLayerShadowsMatrixBoundsAndVisibility)
{
    struct Case
    {
        int32_t layer;
        uint32_t expectedLayer;
        uint32_t shadowMode;
        bool receive;
    };
    // Layers 7 and 31 are kept, 31 being the last bit of a 32-bit mask, while 32 and -3 lie
    // outside and become layer 0. The cases also go through shadow modes 0 to 3 once each.
    for (const Case& c : {Case{7, 7, 1, true}, Case{31, 31, 0, false}, Case{32, 0, 2, true}, Case{-3, 0, 3, false}})
    {
        // With a null camera the renderer goes into the scene's list, where the four are counted
        // after the loop.
        MeshIntermediateRenderer& renderer = DrawMeshIntermediate(Translation(2.0f), &MakeMesh(), 1234, c.layer, c.shadowMode, c.receive, 0, nullptr);
        EXPECT_EQ(c.expectedLayer, renderer.GetLayer()) << c.layer;
        EXPECT_EQ(1u << c.expectedLayer, renderer.GetLayerMask()) << c.layer;
        const uint32_t flags = renderer.m_RenderData.GetFlags();
        EXPECT_EQ(c.shadowMode, (flags & kRendererShadowCastingMask) >> kRendererShadowCastingShift) << c.layer;
        EXPECT_EQ(c.receive, (flags & kRendererReceiveShadows) != 0) << c.layer;
        EXPECT_EQ(0u, flags & (kRendererMotionVectors | kRendererPerTypeBit | kRendererLightProbeUsageMask)) << c.layer;
        EXPECT_TRUE(renderer.IsVisible());
        EXPECT_EQ(kRendererTypeIntermediate, renderer.GetRendererType());
        EXPECT_EQ(1, renderer.GetMaterialCount());
        EXPECT_EQ(1234, renderer.GetMaterialID(0));
        // The index isn't checked against the material count of 1: index 3 gives the same single
        // material as index 0.
        EXPECT_EQ(1234, renderer.GetMaterialID(3));
        AABB world;
        renderer.GetWorldAABB(world);
        // Moving the mesh's center (0, 0, 0.5) by 2 along x gives (2, 0, 0.5). A pure translation
        // leaves the extent as it was.
        EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.5f), world.m_Center) << c.layer;
        EXPECT_EQ(Vector3f(1.0f, 1.0f, 0.5f), world.m_Extent) << c.layer;
    }
    // The scene's list holds them with their layers and bounds, for culling.
    const IntermediateRendererList& list = GetSceneIntermediateRenderers();
    ASSERT_EQ(4u, list.GetCount());
    // Entry 2 is the case that asked for layer 32, so the culling node carries the corrected layer
    // and not the one asked for.
    EXPECT_EQ(0u, list.GetNodes()[2].layer);
    EXPECT_EQ(-1, list.GetNodes()[2].occlusionIndex);
    EXPECT_EQ(uint8_t(kRendererTypeIntermediate), list.GetNodes()[2].rendererType);
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 0.5f), list.GetBounds()[3].m_Center);
}

TEST_F(IntermediateRendererTest, ACameraGetsItsOwnDrawsAndSubMeshesOutOfRangeBecomeZero)
{
    Mesh& mesh = MakeMesh();
    Camera& camera = MakeCamera();
    struct Case
    {
        int32_t asked;
        int32_t kept;
    };
    // Sub-mesh 1 exists and stays. Index 2 is the first one past the end, and like 5 and -1 it
    // becomes 0.
    for (const Case& c : {Case{1, 1}, Case{5, 0}, Case{2, 0}, Case{-1, 0}})
        EXPECT_EQ(c.kept, DrawMeshIntermediate(Matrix4x4f::identity, &mesh, 0, 0, 1, true, c.asked, &camera).GetSubsetIndex(0)) << c.asked;
    EXPECT_EQ(4u, camera.GetIntermediateRenderers().GetCount());
    EXPECT_EQ(0u, GetSceneIntermediateRenderers().GetCount());
    // Without a mesh: zero bounds, no sub-mesh.
    MeshIntermediateRenderer& empty = DrawMeshIntermediate(Translation(1.0f), nullptr, 0, 0, 1, true, 3, nullptr);
    AABB bounds;
    empty.GetLocalAABB(bounds);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), bounds.m_Extent);
    // Sub-mesh 3 was asked for, but without a mesh there is no range to hold it, so 0 is kept.
    EXPECT_EQ(0, empty.GetSubsetIndex(0));
    // TearDown empties only the scene's list, so the camera's own draws are cleared here.
    camera.ClearIntermediateRenderers();
    EXPECT_EQ(0u, camera.GetIntermediateRenderers().GetCount());
}

TEST_F(IntermediateRendererTest, NodesAreMeshNodesAndADeletedMeshWritesNone)
{
    Mesh& kept = MakeMesh();
    Mesh& deleted = MakeMesh();
    DrawMeshIntermediate(Translation(1.0f), &kept, 0, 3, 1, true, 1, nullptr);
    MeshIntermediateRenderer& orphan = DrawMeshIntermediate(Translation(2.0f), &deleted, 0, 3, 1, true, 0, nullptr);
    // The mesh goes while a renderer still points at it. The renderer stays in the scene's list
    // with a null mesh, so WriteNodes below still offers it to the queue.
    DestroyObjectHighLevel(&deleted);
    EXPECT_EQ(nullptr, orphan.GetMesh());
    // The count is taken after the draws and before the queue exists, so a rise seen inside the
    // block comes from the node.
    const int32_t references = kept.GetSharedMeshData().GetRefCount();
    {
        // The queue has a block of its own so that its destructor has run before the count is
        // compared again.
        RenderNodeQueue queue(kMemRenderer);
        WriteNodes(GetSceneIntermediateRenderers(), queue);
        // Two renderers were passed as visible, and the one whose mesh is gone wrote no node.
        ASSERT_EQ(1u, queue.GetNodeCount());
        const RenderNode& node = queue.GetNode(0);
        EXPECT_EQ(kept.GetMeshHandle(), node.meshHandle);
        EXPECT_EQ(3u, node.perTypeFlags);
        EXPECT_EQ(3u, node.layer);
        EXPECT_EQ(0, node.instanceID);
        ASSERT_EQ(1, node.materialCount);
        EXPECT_EQ(1u, node.subMeshIndices[0]);
        EXPECT_NE(nullptr, node.draw);
        EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), node.localToWorld.GetPosition());
        // The node's snapshot holds the mesh data until the queue goes.
        EXPECT_GT(kept.GetSharedMeshData().GetRefCount(), references);
    }
    EXPECT_EQ(references, kept.GetSharedMeshData().GetRefCount());
    // A renderer deleted before its mesh leaves the mesh's user list.
    GetSceneIntermediateRenderers().Clear();
    // With the renderer already gone, destroying the mesh must not reach back to it. TearDown then
    // skips this mesh, as its ID no longer finds it.
    DestroyObjectHighLevel(&kept);
}

TEST_F(IntermediateRendererTest, APropertyBlockIsCopiedOnceIntoTheRenderersOwnSheet)
{
    const ShaderPropertyName tint("_Tint");
    ShaderPropertySheet block(kMemShader);
    block.SetVector(tint.id, Vector4f(1.0f, 0.5f, 0.25f, 1.0f));
    // The hash is refreshed by hand after each SetVector, because the checks below compare the
    // block with the renderer's sheet by hash.
    block.UpdateHash();
    MeshIntermediateRenderer& renderer = DrawMeshIntermediate(Matrix4x4f::identity, &MakeMesh(), 0, 0, 1, true, 0, nullptr);
    renderer.SetPropertyBlock(block);
    const ShaderPropertySheet* own = renderer.GetOwnProperties();
    ASSERT_NE(nullptr, own);
    // The base's custom properties point at the very same sheet and not at a second copy, so new
    // values written into it show through both pointers.
    EXPECT_EQ(own, renderer.m_RenderData.customProperties);
    // One reference for the renderer's own pointer, one for the base's custom properties.
    EXPECT_EQ(2, own->GetRefCount());
    EXPECT_EQ(block.GetHash(), own->GetHash());
    // The same values again: nothing is copied.
    renderer.SetPropertyBlock(block);
    EXPECT_EQ(own, renderer.GetOwnProperties());
    // Other values go into the same sheet.
    block.SetVector(tint.id, Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    block.UpdateHash();
    renderer.SetPropertyBlock(block);
    EXPECT_EQ(block.GetHash(), renderer.GetOwnProperties()->GetHash());
    // Overwriting the values leaves the count at 2: the sheet is neither taken a second time nor
    // let go.
    EXPECT_EQ(2, renderer.GetOwnProperties()->GetRefCount());
}

TEST_F(IntermediateRendererTest, CanvasBatchNodesCopyTheirSubBatchesAndAReleasedCanvasWritesNone)
{
    // Device-less buffer holders: only their references matter here.
    SharedGfxBuffer* vertices = VORNA_NEW(SharedGfxBuffer, kMemGeometry)(nullptr);
    SharedGfxBuffer* indices = VORNA_NEW(SharedGfxBuffer, kMemGeometry)(nullptr);
    // The test holds one reference of its own to the sheet and to each buffer. The counts below
    // include it, and the Release calls at the end give it back.
    auto* sheet = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    // This list stands in for the canvas: the renderers link themselves into it, and it is the
    // handle by which they are told that their buffers go away.
    IntermediateUserList users;
    MakeEmptyList(users);
    Camera& camera = MakeCamera();
    const AABB bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 0.0f));
    // The value reappears as the node's perTypeValue, so the 2 checked below shows that the node
    // came from the second renderer.
    auto make = [&](uint16_t value) -> CanvasBatchIntermediateRenderer& {
        return CanvasBatchIntermediateRenderer::Create(&users, vertices, nullptr, 60, indices, Matrix4x4f::identity, value, bounds, 0,
                                                       5, 0, false, &camera);
    };
    CanvasBatchIntermediateRenderer& empty = make(1);
    CanvasBatchIntermediateRenderer& shared = make(2);
    DrawBuffersRange range = {};
    range.indexCount = 6;
    shared.AddSubBatch(range, sheet);
    shared.AddSubBatch(range, sheet);
    shared.AddSubBatch(range, nullptr);
    // One reference is the test's and two belong to the sub-batches with a sheet; the sub-batch
    // with a null sheet adds none. The vertex buffer also stands at 3: the test and the two
    // renderers.
    EXPECT_EQ(3, sheet->GetRefCount());
    EXPECT_EQ(3, vertices->GetRefCount());
    {
        RenderNodeQueue queue(kMemRenderer);
        WriteNodes(camera.GetIntermediateRenderers(), queue);
        // No sub-batches, no node; the other's node holds its own references.
        ASSERT_EQ(1u, queue.GetNodeCount());
        EXPECT_EQ(2, queue.GetNode(0).perTypeValue);
        EXPECT_EQ(5u, queue.GetNode(0).layer);
        // The node takes a reference for each of the two sub-batches with a sheet, 3 + 2 = 5, but
        // holds the vertex buffer just once, 3 + 1 = 4.
        EXPECT_EQ(5, sheet->GetRefCount());
        EXPECT_EQ(4, vertices->GetRefCount());
        // The canvas goes: the renderers let go, the node still holds its copies.
        NotifyIntermediateRenderersResourceDeleted(users);
        EXPECT_TRUE(IsListEmpty(users));
        EXPECT_EQ(0u, shared.GetSubBatchCount());
        // The renderers' two references are gone, leaving the test's and the node's two. For the
        // vertices 4 - 2 leaves the test's and the node's one.
        EXPECT_EQ(3, sheet->GetRefCount());
        EXPECT_EQ(2, vertices->GetRefCount());
    }
    EXPECT_EQ(1, sheet->GetRefCount());
    EXPECT_EQ(1, vertices->GetRefCount());
    EXPECT_EQ(0u, empty.GetSubBatchCount());
    {
        RenderNodeQueue queue(kMemRenderer);
        // Both renderers are still in the camera's list after the canvas has gone. They write
        // nothing because their sub-batches were dropped.
        WriteNodes(camera.GetIntermediateRenderers(), queue);
        EXPECT_EQ(0u, queue.GetNodeCount());
    }
    camera.ClearIntermediateRenderers();
    sheet->Release(kMemShader);
    vertices->Release(kMemGeometry);
    indices->Release(kMemGeometry);
}

// The renderer component over the mesh renderer: the constructor's flags, the remap cases,
// sorting keys and the invalid-layer error, scene membership through the sync lists (refused
// while the scene is locked and retried later), the stored form with its masked one-byte flags,
// the mesh filter's link, local bounds with the remap, and the node a mesh renderer writes.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Checks the renderer component through a mesh renderer: its packed flags and sort key, the remap
// from material slots to sub-meshes, its place in the global renderer scene, its stored form, and
// the render node it writes. The fixture creates game objects and meshes and records them in one
// list, which TearDown destroys from the front. Enabling a renderer merely queues it, so tests
// that need it in the scene call RendererScene::ForEachDirty first. That scene and its lists are
// shared by all the tests, which is why TearDown ends with a sync of its own.
std::vector<uint32_t> Remap(const Renderer& renderer)
{
    return std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end());
}

class RendererTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // MakeMesh puts its meshes at the front of the list, so they are destroyed before the
        // renderers that may still use them. A test that destroys an object itself has to take it
        // out of the list, or it would be destroyed twice here.
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
        // The flag also takes up the deferred list, so that no entry from this test waits for the
        // next one.
        RendererScene::ForEachDirty(true);
    }

    // Creates the renderer on its own game object, which the fixture then owns. The renderer is
    // not in the scene yet; that takes a sync.
    MeshRenderer& MakeRenderer(const char* name, GameObject** outObject = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_Objects.push_back(gameObject);
        if (outObject != nullptr)
            *outObject = gameObject;
        return *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    }

    // A mesh with four sub-meshes whose bounds lie at x = 10 * index.
    Mesh& MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->SetVertices(positions, 3);
        mesh->SetSubMeshCount(4);
        const int32_t triangle[] = {0, 1, 2};
        for (uint32_t s = 0; s < 4; ++s)
            mesh->SetTrianglesChecked(triangle, 3, s, 0, true);
        // The four sub-meshes share one triangle, so their real bounds would be alike. Writing
        // distinct boxes after the triangles are set lets a test tell from the centre which
        // sub-meshes were used: sub-mesh 3 lies at x = 30.
        for (uint32_t s = 0; s < 4; ++s)
            const_cast<SubMesh&>(mesh->GetSubMesh(s)).localAABB = AABB(Vector3f(10.0f * float(s), 0, 0), Vector3f(1, 2, 3));
        // This box is deliberately not the union of the sub-mesh boxes, so a result of (5, 5, 5)
        // can only mean that the whole mesh's bounds were taken.
        mesh->SetLocalAABB(AABB(Vector3f(5, 5, 5), Vector3f(4, 4, 4)));
        // The newest mesh is therefore element 0, which the test that deletes its mesh relies on.
        m_Objects.insert(m_Objects.begin(), mesh);
        return *mesh;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(RendererTest, ConstructionAdjustsTheBaseFlags)
{
    MeshRenderer& renderer = MakeRenderer("flags");
    const uint32_t flags = renderer.m_RenderData.GetFlags();
    EXPECT_EQ(kRendererTypeMesh, flags & kRendererTypeMask);
    EXPECT_NE(0u, flags & kRendererMotionVectors);
    EXPECT_EQ(1u, (flags & kRendererReflectionProbeUsageMask) >> kRendererReflectionProbeUsageShift);
    EXPECT_EQ(1u, (flags & kRendererLightProbeUsageMask) >> kRendererLightProbeUsageShift);
    EXPECT_EQ(0u, flags & (kRendererVisible | kRendererProbeDataFromHint));
    // Added at run time: one material slot.
    EXPECT_EQ(1, renderer.GetMaterialCount());
}

TEST_F(RendererTest, RemapFollowsTheMaterialCount)
{
    MeshRenderer& renderer = MakeRenderer("remap");
    renderer.SetMaterialCount(2);
    const uint32_t batched[] = {5, 6};
    renderer.SetSubsetIndices(batched, 2);
    renderer.SetMaterialCount(3);
    // Growing from two slots to three keeps the existing entries and gives the new slot its own
    // index, 2.
    EXPECT_EQ((std::vector<uint32_t>{5, 6, 2}), Remap(renderer));
    EXPECT_EQ(6, renderer.GetSubsetIndex(1));

    struct Case
    {
        int32_t slot;
        std::vector<uint32_t> expected;
    };
    // Setting one entry of an empty remap first fills it with the identity for all three slots,
    // then replaces the entry: slot 1 gives {0, 7, 2}. Slots 3 and -1 are out of range, so the 7
    // is dropped, but the identity is still filled in.
    for (const Case& c : {Case{1, {0, 7, 2}}, Case{3, {0, 1, 2}}, Case{-1, {0, 1, 2}}})
    {
        renderer.ClearSubsetIndices();
        renderer.SetSubsetIndex(c.slot, 7);
        EXPECT_EQ(c.expected, Remap(renderer)) << c.slot;
    }
    renderer.ClearSubsetIndices();
    // With no remap stored, a slot maps to itself.
    EXPECT_EQ(2, renderer.GetSubsetIndex(2));
}

TEST_F(RendererTest, SortingKeysAndInvalidLayers)
{
    MeshRenderer& renderer = MakeRenderer("sorting");
    // The low half of the key holds the sorting order plus 0x8000, so that negative orders compare
    // below positive ones as unsigned numbers. Order 0 gives 0x8000 and order -1 gives 0x7FFF.
    EXPECT_EQ(0x80008000u, renderer.m_RenderData.sortKey);
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(0x80007FFFu, renderer.m_RenderData.sortKey);
    // Setting the same order again must leave the key as it is, not shift it a second time.
    renderer.SetSortingOrder(-1);
    EXPECT_EQ(0x80007FFFu, renderer.m_RenderData.sortKey);
    renderer.SetSortingOrder(70000);
    // The order is kept in 16 bits, so 70000 wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(int16_t(70000), renderer.GetSortingOrder());

    LogCapture log;
    renderer.SetSortingLayerID(12345);
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).",
              log.messages[0]);
    // After the error the renderer is on layer 0; the unknown id is not kept.
    EXPECT_EQ(0, renderer.GetSortingLayerID());
}

TEST_F(RendererTest, SceneMembershipFollowsEnabledAndActiveAtTheNextSync)
{
    GameObject* gameObject = nullptr;
    MeshRenderer& renderer = MakeRenderer("member", &gameObject);
    RendererScene::ForEachDirty(true);
    ASSERT_TRUE(renderer.IsInScene());
    RendererScene& scene = GetRendererScene();
    EXPECT_EQ(static_cast<BaseRenderer*>(&renderer), scene.GetNode(renderer.GetSceneHandle()).renderer);

    renderer.SetEnabled(false);
    // Leaving the scene takes effect at once, while entering it waits for the next sync, as the
    // checks after SetEnabled(true) show.
    EXPECT_FALSE(renderer.IsInScene());
    renderer.SetEnabled(true);
    EXPECT_FALSE(renderer.IsInScene());
    // A sync without the flag is enough here, because the renderer was queued in the normal way
    // and not deferred by a locked scene.
    RendererScene::ForEachDirty(false);
    EXPECT_TRUE(renderer.IsInScene());

    gameObject->SetActive(false);
    EXPECT_FALSE(renderer.IsInScene());
    gameObject->SetActive(true);
    RendererScene::ForEachDirty(true);
    EXPECT_TRUE(renderer.IsInScene());

    // Erasing a visible renderer tells it first.
    renderer.SendBecameVisible();
    renderer.SetEnabled(false);
    EXPECT_EQ(0u, renderer.m_RenderData.GetFlags() & kRendererVisible);
}

TEST_F(RendererTest, EnablingWhileTheSceneIsLockedIsRefusedAndRetried)
{
    MeshRenderer& renderer = MakeRenderer("late");
    RendererScene& scene = GetRendererScene();
    // The lock has to come before the first sync: MakeRenderer has only queued the renderer, and
    // it is the sync that tries to add it and is refused.
    scene.LockForRendering(true);
    {
        LogCapture log;
        RendererScene::ForEachDirty(true);
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("Enabling or adding a Renderer during rendering; this is not allowed. Renderer 'late' will not be added.",
                  log.messages[0]);
    }
    scene.LockForRendering(false);
    EXPECT_FALSE(renderer.IsInScene());
    // The renderer waits in the deferred list, which only a sync with the flag takes up.
    RendererScene::ForEachDirty(false);
    EXPECT_FALSE(renderer.IsInScene());
    RendererScene::ForEachDirty(true);
    EXPECT_TRUE(renderer.IsInScene());
}

TEST_F(RendererTest, DestroyingARendererInTheSceneRenumbersTheOthers)
{
    MeshRenderer& first = MakeRenderer("first");
    MeshRenderer& second = MakeRenderer("second");
    RendererScene::ForEachDirty(true);
    const int32_t firstHandle = first.GetSceneHandle();
    // The two handles must be neighbours, with the second renderer in the last node, for the
    // removal below to move it into the first one's place.
    ASSERT_EQ(firstHandle + 1, second.GetSceneHandle());
    DestroyObjectHighLevel(m_Objects[0]);
    // The object is already destroyed, so its pointer must leave the list before TearDown walks
    // it.
    m_Objects.erase(m_Objects.begin());
    // Removal fills the hole with the last node, and the moved renderer must learn its new handle.
    // A stale handle would later address the wrong node or none.
    EXPECT_EQ(firstHandle, second.GetSceneHandle());
    EXPECT_EQ(static_cast<BaseRenderer*>(&second), GetRendererScene().GetNode(firstHandle).renderer);
}

TEST_F(RendererTest, StoredFormKeepsTheFieldsAndMasksOneByteFlags)
{
    MeshRenderer& renderer = MakeRenderer("stored");
    renderer.SetShadowCastingMode(2);
    renderer.SetReceiveShadows(false);
    renderer.SetLightmapIndex(0, 7);
    renderer.m_RenderData.lightmapScaleOffset = Vector4f(0.5f, 0.25f, 0.1f, 0.2f);
    renderer.SetMaterialCount(2);
    const uint32_t batched[] = {4, 9};
    renderer.SetSubsetIndices(batched, 2);
    renderer.SetSortingOrder(-3);
    std::vector<uint8_t> bytes = WriteObject(renderer);

    MeshRenderer& read = MakeRenderer("read");
    // The target is a second renderer still at its defaults, so matching values must have come
    // from the bytes.
    ReadObject(read, bytes);
    EXPECT_EQ(2u, read.GetShadowCastingMode());
    EXPECT_FALSE(read.GetReceiveShadows());
    EXPECT_EQ(7, read.GetLightmapIndexAt(0));
    EXPECT_EQ(0.25f, read.m_RenderData.lightmapScaleOffset.y);
    EXPECT_EQ(2, read.GetMaterialCount());
    EXPECT_EQ((std::vector<uint32_t>{4, 9}), Remap(read));
    EXPECT_EQ(-3, read.GetSortingOrder());

    // m_CastShadows follows m_GameObject (12 bytes) and m_Enabled: 0xFF reads back as mode 3,
    // and the neighbouring bits keep their values.
    ASSERT_GT(bytes.size(), 14u);
    // Byte 13 follows the 12 bytes of m_GameObject and the one byte of m_Enabled. Finding the mode
    // 2 written above confirms the offset before the byte is overwritten.
    ASSERT_EQ(2, bytes[13]);
    bytes[13] = 0xFF;
    ReadObject(read, bytes);
    EXPECT_EQ(3u, read.GetShadowCastingMode());
    EXPECT_FALSE(read.GetReceiveShadows());
    EXPECT_EQ(kRendererTypeMesh, read.GetRendererType());

    const TypeTree tree = BuildTypeTree(renderer);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    // The order matters as much as the names, since it is the order in which the fields lie in the
    // stored bytes. The byte offset used above depends on it too.
    EXPECT_EQ((std::vector<std::string>{"m_GameObject", "m_Enabled", "m_CastShadows", "m_ReceiveShadows", "m_MotionVectors",
                                        "m_LightProbeUsage", "m_ReflectionProbeUsage", "m_LightmapIndex",
                                        "m_LightmapIndexDynamic", "m_LightmapTilingOffset", "m_LightmapTilingOffsetDynamic",
                                        "m_Materials", "m_SubsetIndices", "m_StaticBatchRoot", "m_ProbeAnchor",
                                        "m_LightProbeVolumeOverride", "m_SortingLayerID", "m_SortingOrder",
                                        "m_AdditionalVertexStreams"}),
              names);
    std::vector<uint8_t> reversed;
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), WriteObject(renderer), reversed));
}

TEST_F(RendererTest, ARendererAddedAfterTheFilterDrawsItsMesh)
{
    Mesh& mesh = MakeMesh();
    GameObject* gameObject = CreateGameObject("filtered");
    m_Objects.push_back(gameObject);
    auto* filter = static_cast<MeshFilter*>(AddComponentByClassID(*gameObject, MeshFilter::kClassID));
    filter->SetSharedMesh(mesh.GetInstanceID());
    // Nothing calls SetSharedMesh on the renderer; it has to pick up the mesh from the filter that
    // is already on the game object.
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    EXPECT_EQ(&mesh, renderer->GetCachedMesh());
    AABB bounds;
    renderer->GetLocalAABB(bounds);
    // Without a remap the bounds are those of the whole mesh, and the static batch info stays 0.
    EXPECT_EQ(Vector3f(5, 5, 5), bounds.m_Center);
    EXPECT_EQ(0, renderer->GetStaticBatchInfo());
}

TEST_F(RendererTest, LocalBoundsFollowTheRemap)
{
    Mesh& mesh = MakeMesh();
    MeshRenderer& renderer = MakeRenderer("bounds");
    renderer.SetSharedMesh(mesh.GetInstanceID());
    const uint32_t one[] = {3};
    renderer.SetSubsetIndices(one, 1);
    AABB bounds;
    renderer.GetLocalAABB(bounds);
    // The single slot draws sub-mesh 3, so its box at x = 30 is the result, and with a remap
    // present the batch info names the mesh.
    EXPECT_EQ(Vector3f(30, 0, 0), bounds.m_Center);
    EXPECT_EQ(mesh.GetInstanceID(), renderer.GetStaticBatchInfo());

    // Slots 0 and 2 enclose x from -1 to 21; a slot naming sub-mesh 9 is skipped.
    renderer.SetMaterialCount(3);
    const uint32_t three[] = {0, 2, 9};
    renderer.SetSubsetIndices(three, 3);
    renderer.GetLocalAABB(bounds);
    // Sub-mesh 0 spans -1 to 1 and sub-mesh 2 spans 19 to 21, so the centre is 10 and the half
    // width 11. Both boxes are centred on zero in y and z, so those extents stay 2 and 3.
    EXPECT_EQ(Vector3f(10, 0, 0), bounds.m_Center);
    EXPECT_EQ(Vector3f(11, 2, 3), bounds.m_Extent);

    // The same mesh again keeps the remap; another mesh clears it.
    renderer.SetSharedMesh(mesh.GetInstanceID());
    EXPECT_EQ(3u, renderer.GetSubsetIndices().size());
    Mesh& other = MakeMesh();
    renderer.SetSharedMesh(other.GetInstanceID());
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(RendererTest, DeletingTheMeshClearsTheCachedMesh)
{
    Mesh& mesh = MakeMesh();
    MeshRenderer& renderer = MakeRenderer("deleted");
    renderer.SetSharedMesh(mesh.GetInstanceID());
    // Taken out before the mesh is destroyed, since TearDown would otherwise destroy it again.
    m_Objects.erase(m_Objects.begin());
    DestroySingleObject(&mesh);
    EXPECT_EQ(nullptr, renderer.GetCachedMesh());
}

TEST_F(RendererTest, TheNodeCarriesTheMeshAndASnapshot)
{
    // The linear allocator takes its pages from this one, so it is declared second and thus
    // destroyed first.
    PageAllocator pages{kMemTempJobAlloc, "renderer tests"};
    PagedLinearAllocator allocator;
    allocator.Init(pages);
    RenderNode nodes[2];
    MeshRenderer& renderer = MakeRenderer("node");
    // Without a mesh there is nothing to draw, and -1 reports that no node was written.
    EXPECT_EQ(-1, renderer.WriteRenderNode(nodes, {&renderer, 1.0f, 0, &allocator}));

    Mesh& mesh = MakeMesh();
    renderer.SetSharedMesh(mesh.GetInstanceID());
    const int32_t before = mesh.GetSharedMeshData().GetRefCount();
    // The third argument is the index to write to, and the same index is returned on success.
    // Using 1 shows that the node does not simply go to the start of the array.
    ASSERT_EQ(1, renderer.WriteRenderNode(nodes, {&renderer, 1.0f, 1, &allocator}));
    const RenderNode& node = nodes[1];
    EXPECT_EQ(mesh.GetMeshHandle(), node.meshHandle);
    EXPECT_EQ(0, node.staticBatchMesh);
    EXPECT_EQ(3u, node.perTypeFlags);
    EXPECT_EQ(renderer.GetInstanceID(), node.instanceID);
    auto* snapshot = static_cast<MeshRenderingSnapshot*>(node.rendererData);
    ASSERT_NE(nullptr, snapshot);
    EXPECT_EQ(renderer.GetInstanceID(), snapshot->rendererInstanceID);
    // The node holds a reference of its own to the shared mesh data, so the data outlives a change
    // to the mesh until the node's cleanup gives the reference back.
    EXPECT_EQ(before + 1, mesh.GetSharedMeshData().GetRefCount());
    ASSERT_NE(nullptr, node.cleanup);
    node.cleanup(nodes, 1);
    EXPECT_EQ(before, mesh.GetSharedMeshData().GetRefCount());
    // The cleanup call is followed by releasing the references to material data and custom
    // properties by hand. Either pointer may be null.
    for (int32_t i = 0; i < node.materialCount; ++i)
        if (node.materials[i].sharedData != nullptr)
            node.materials[i].sharedData->Release(kMemMaterial);
    if (node.customProperties != nullptr)
        node.customProperties->Release(kMemShader);
}
}

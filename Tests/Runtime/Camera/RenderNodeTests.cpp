// Render nodes: the base flags and sort keys, the common write (refresh, copy, no-probe lighting,
// materials on the main thread and on a job), probe clearing, lightmap indices, the per-type
// visible-renderer report and the renderer-type table.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// A renderer with fixed, recognisable answers. The material list can be set freely, and updates
// counts the refreshes, which shows when the base class found its cached transform out of date.
class TestRenderer : public BaseRenderer
{
public:
    explicit TestRenderer(uint32_t type) : BaseRenderer(type) {}
    uint32_t GetLayer() const override { return 7; }
    int32_t GetMaterialCount() const override { return int32_t(materials.size()); }
    int32_t GetMaterialID(int32_t index) const override { return materials[size_t(index)]; }
    // Offset by 10 so that a sub-mesh index cannot be mistaken for the slot number in a node.
    int32_t GetSubsetIndex(int32_t index) const override { return index + 10; }
    // Writes the matrix and world bounds into the render data, where the base class reads them
    // when it fills a node.
    void UpdateTransformInfo() override
    {
        ++updates;
        m_RenderData.localToWorld.SetTranslate(Vector3f(1, 2, 3));
        m_RenderData.worldAABB = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    }
    void SetInstanceID(int32_t id) { m_RendererInstanceID = id; }

    std::vector<int32_t> materials;
    int updates = 0;
};

class RenderNodeTest : public testing::Test
{
protected:
    // The allocator takes its pages from m_Pages, which is declared before it and so is destroyed
    // after it.
    void SetUp() override { m_Allocator.Init(m_Pages); }
    // Each request asks for a fade of 0.25 and the given node index; its material records come
    // from the fixture's one allocator, so memory use adds up within a test.
    RenderNodeWriteRequest Request(BaseRenderer& renderer, uint32_t index) { return {&renderer, 0.25f, index, &m_Allocator}; }

    PageAllocator m_Pages{kMemTempJobAlloc, "render node tests"};
    PagedLinearAllocator m_Allocator;
    RenderNode m_Nodes[4];
};

TEST(RenderNodeFlags, BaseFlagsAndSortKeys)
{
    for (uint32_t type : {0u, 1u, 5u, 9u})
    {
        TestRenderer renderer(type);
        // The type sits in the low bits above a common base: type 5 gives 0x545.
        EXPECT_EQ(0x540u + type, renderer.m_RenderData.GetFlags()) << type;
        EXPECT_EQ(type, renderer.GetRendererType());
        // The default key is that of layer 0, order 0, as the first case below shows.
        EXPECT_EQ(0x80008000u, renderer.m_RenderData.sortKey);
        EXPECT_EQ(-1, renderer.GetLightmapIndexAt(0));
        EXPECT_EQ(-1, renderer.GetLightmapIndexAt(1));
    }
    struct Case
    {
        int32_t layer, order;
        uint32_t key;
    };
    // Layer and order each get 0x8000 added and fill the upper and lower 16 bits. Layer -1, order
    // 1 gives 0x7FFF and 0x8001, so 0x7FFF8001. Negative values thus sort before positive ones in
    // an unsigned comparison, and layer outweighs order.
    for (const Case c : {Case{0, 0, 0x80008000u}, Case{0, -1, 0x80007FFFu}, Case{-1, 1, 0x7FFF8001u}, Case{2, 32767, 0x8002FFFFu}})
        EXPECT_EQ(c.key, MakeRendererSortKey(c.layer, c.order)) << c.layer << " " << c.order;

    TestRenderer renderer(1);
    renderer.m_RenderData.lightmapIndex = 3;
    // Index 1 reads this field, index 0 the one above. 0xFFFE comes back as 65534, not as a
    // negative number; only the untouched default was read as -1.
    renderer.m_RenderData.realtimeLightmapIndex = 0xFFFE;
    EXPECT_EQ(3, renderer.GetLightmapIndexAt(0));
    EXPECT_EQ(0xFFFE, renderer.GetLightmapIndexAt(1));

    renderer.RendererBecameVisible();
    EXPECT_TRUE(renderer.IsVisible());
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(RenderNodeTest, TheCommonWriteRefreshesCopiesAndClearsTheTypeFields)
{
    TestRenderer renderer(1);
    renderer.SetInstanceID(321);
    renderer.m_RenderData.sortKey = MakeRendererSortKey(3, -2);
    RenderNode& node = m_Nodes[2];
    // Stale values in the fields that belong to particular renderer types. The common write must
    // clear them, or a node could keep the draw callback of whatever used the slot before. The
    // address 0x1 is never called.
    node.draw = reinterpret_cast<RenderNodeDrawCallback>(0x1);
    node.perTypeFlags = 99;
    node.meshHandle = 5;
    // The result is the node index from the request, and the node is written at that index of the
    // array.
    EXPECT_EQ(2, renderer.WriteRenderNode(m_Nodes, Request(renderer, 2)));
    // A new renderer starts out dirty, so the first write refreshes it exactly once.
    EXPECT_EQ(1, renderer.updates);
    EXPECT_EQ(Vector3f(1, 2, 3), node.localToWorld.GetPosition());
    EXPECT_EQ(renderer.m_RenderData.sortKey, node.sortKey);
    EXPECT_EQ(renderer.m_RenderData.GetFlags(), node.GetFlags());
    EXPECT_EQ(7u, node.layer);
    EXPECT_EQ(0.25f, node.lodFade);
    EXPECT_EQ(321, node.instanceID);
    EXPECT_EQ(&renderer, node.renderer);
    EXPECT_EQ(nullptr, node.draw);
    EXPECT_EQ(0u, node.perTypeFlags);
    EXPECT_EQ(0u, node.meshHandle);
    EXPECT_EQ(0u, node.propertyHash);
    // No materials: no records.
    EXPECT_EQ(0, node.materialCount);
    EXPECT_EQ(nullptr, node.materials);
    EXPECT_EQ(nullptr, node.subMeshIndices);
    // The dirty flags were cleared with the refresh.
    AABB bounds;
    // The bounds are still current after the write, so asking for them causes no second refresh.
    // After SetTransformDirty the next query, here for the local bounds, must refresh again.
    renderer.GetWorldAABB(bounds);
    EXPECT_EQ(1, renderer.updates);
    renderer.SetTransformDirty();
    renderer.GetLocalAABB(bounds);
    EXPECT_EQ(2, renderer.updates);

    // Immediate-draw renderers store no instance ID.
    TestRenderer immediate(kRendererTypeIntermediate);
    immediate.SetInstanceID(55);
    immediate.WriteRenderNode(m_Nodes, Request(immediate, 0));
    EXPECT_EQ(0, m_Nodes[0].instanceID);
}

TEST_F(RenderNodeTest, WithoutProbesNodesGetTheNoProbeValues)
{
    TestRenderer renderer(1);
    renderer.m_RenderData.SetLightProbeUsage(2);
    // A hint left from an earlier lookup. With no probes to search, the write sets it back to -1
    // in the renderer as well as giving the node -1.
    renderer.m_RenderData.lightProbeHint = 12;
    RenderNode& node = m_Nodes[0];
    renderer.WriteRenderNode(m_Nodes, Request(renderer, 0));
    // Usage 2 without a proxy volume is written as 1; the renderer keeps 2.
    EXPECT_EQ(1u, node.GetLightProbeUsage());
    EXPECT_EQ(2u, renderer.m_RenderData.GetLightProbeUsage());
    EXPECT_EQ(kNoLightProbeVolume, node.lightProbeVolumeIndex);
    EXPECT_EQ(-1, node.lightProbeTetrahedron);
    EXPECT_EQ(-1, renderer.m_RenderData.lightProbeHint);
    EXPECT_EQ(-1, node.reflectionProbeAnchorA);
    EXPECT_EQ(renderer.m_RenderData.worldAABB, node.reflectionProbeBounds);

    // Probe data from the hint: the hint is kept as the tetrahedron.
    renderer.m_RenderData.lightProbeHint = 4;
    // This flag makes the write trust the hint instead of replacing it: 4 goes to the node as its
    // tetrahedron, while the first weight stays 0.
    renderer.m_RenderData.SetFlags(renderer.m_RenderData.GetFlags() | kRendererProbeDataFromHint);
    renderer.WriteRenderNode(m_Nodes, Request(renderer, 1));
    EXPECT_EQ(4, m_Nodes[1].lightProbeTetrahedron);
    EXPECT_EQ(0.0f, m_Nodes[1].lightProbeWeights.x);

    // Clears the usage bits of both light and reflection probes and resets the volume index and
    // anchor, on a node that has just been filled with probe data.
    m_Nodes[1].ClearProbeData();
    EXPECT_EQ(0u, m_Nodes[1].GetFlags() & (kRendererLightProbeUsageMask | kRendererReflectionProbeUsageMask));
    EXPECT_EQ(kNoLightProbeVolume, m_Nodes[1].lightProbeVolumeIndex);
    EXPECT_EQ(-1, m_Nodes[1].reflectionProbeAnchorA);
}

TEST_F(RenderNodeTest, MaterialSlotsOnTheMainThreadAndOnAJob)
{
    TestRenderer renderer(1);
    // Slot 0 names no material; slot 1 a material that is not loaded.
    renderer.materials = {0, 987654};
    RenderNode& node = m_Nodes[0];
    renderer.WriteRenderNode(m_Nodes, Request(renderer, 0));
    ASSERT_EQ(2, node.materialCount);
    ASSERT_NE(nullptr, node.materials);
    ASSERT_NE(nullptr, node.subMeshIndices);
    for (int i = 0; i < 2; ++i)
    {
        // Neither slot yields a material, yet both keep a record, with a custom queue of -1. The
        // record count therefore still matches the renderer's slots.
        EXPECT_EQ(-1, node.materials[i].customRenderQueue) << i;
        // The values are GetSubsetIndex's 10 and 11, not the slot numbers 0 and 1.
        EXPECT_EQ(uint32_t(10 + i), node.subMeshIndices[i]);
    }
    // Records then the sub-mesh indices, rounded to 8 bytes, from the thread's allocator.
    EXPECT_EQ(2 * sizeof(RenderNodeMaterial) + 8, m_Allocator.m_Used);

    // On a job a zero slot is fine; an unloaded material sends the renderer to the main thread.
    renderer.materials = {0};
    // Called directly on the node that was filled above, so the count of 1 shows that the earlier
    // two slots were replaced.
    EXPECT_TRUE(renderer.FillNodeMaterialsOnJob(node, m_Allocator));
    EXPECT_EQ(1, node.materialCount);
    renderer.materials = {0, 987654};
    // The unloaded slot comes second, so one good slot before it is not enough. After false the
    // node's materials are not to be relied on, and none are checked.
    EXPECT_FALSE(renderer.FillNodeMaterialsOnJob(node, m_Allocator));
}

TEST_F(RenderNodeTest, ANewPageIsStartedWhenTheCurrentOneIsFull)
{
    TestRenderer renderer(1);
    // Enough slots to outgrow an ordinary page: 3000 records plus 3000 indices of 4 bytes, which
    // is 12000 bytes and already a multiple of 8.
    renderer.materials.assign(3000, 0);
    renderer.WriteRenderNode(m_Nodes, Request(renderer, 0));
    ASSERT_EQ(3000, m_Nodes[0].materialCount);
    // The new page is made exactly as large as this one block. The records and indices are one
    // allocation, so they cannot be split between two pages.
    EXPECT_EQ(3000u * sizeof(RenderNodeMaterial) + 12000u, m_Allocator.m_Capacity);
    EXPECT_EQ(2, m_Pages.GetPageCount());
}

int s_VisibleCalls = 0;
BaseRenderer* s_VisibleRenderer = nullptr;
// Keeps the renderer only when the call reports exactly one, so a call with several would fail the
// pointer check in the test. A renderer reporting itself passes no camera and an identity matrix.
void RecordVisibleRenderer(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& matrix)
{
    ++s_VisibleCalls;
    s_VisibleRenderer = count == 1 ? renderers[0] : nullptr;
    EXPECT_EQ(nullptr, camera);
    EXPECT_EQ(Matrix4x4f::identity.Get(0, 0), matrix.Get(0, 0));
}

TEST(RenderNodeCallbacks, ARendererReportsItselfToItsTypesArray)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // Only the line type's array gets the callback. The trail renderer reports first and must
    // leave the count at 0, which shows that the arrays are separate for each type.
    registry.rendererTypeVisible[kRendererTypeLine].Register(&RecordVisibleRenderer);
    s_VisibleCalls = 0;
    TestRenderer line(kRendererTypeLine);
    TestRenderer trail(kRendererTypeTrail);
    trail.InvokeRendererTypeCallbacks();
    EXPECT_EQ(0, s_VisibleCalls);
    line.InvokeRendererTypeCallbacks();
    EXPECT_EQ(1, s_VisibleCalls);
    EXPECT_EQ(&line, s_VisibleRenderer);
    // The registry outlives the test, so the callback has to be removed here.
    registry.rendererTypeVisible[kRendererTypeLine].Unregister(&RecordVisibleRenderer);
}

// Does nothing; the test below compares only its address.
void TestNodeWriter(RenderNodeQueueChunk&) {}

// Only the mesh and sprite renderers' classes register writers.
TEST(RenderNodeCallbacks, TheTypeTableIsEmptyUntilATypeRegisters)
{
    // Reads the shared table before changing it, so it depends on other tests restoring the
    // entries they borrow.
    for (uint32_t type = 0; type < kRendererTypeCount; ++type)
        EXPECT_EQ(type == kRendererTypeMesh || type == kRendererTypeSprite, GetRendererTypeCallbacks(type).jobWriter != nullptr) << type;
    RegisterRendererTypeCallbacks(12, &TestNodeWriter, &TestNodeWriter, nullptr, nullptr);
    EXPECT_EQ(&TestNodeWriter, GetRendererTypeCallbacks(12).mainThreadWriter);
    EXPECT_EQ(&TestNodeWriter, GetRendererTypeCallbacks(12).jobWriter);
    // Entry 12 is emptied again before type 40 is registered. The last check then shows that
    // registering 40 does not end up in entry 12.
    RegisterRendererTypeCallbacks(12, nullptr, nullptr, nullptr, nullptr);
    RegisterRendererTypeCallbacks(40, &TestNodeWriter, &TestNodeWriter, nullptr, nullptr);
    EXPECT_EQ(nullptr, GetRendererTypeCallbacks(12).jobWriter);
}
}

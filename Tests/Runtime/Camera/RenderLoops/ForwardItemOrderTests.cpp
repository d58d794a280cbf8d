// The forward loop's pass filter, item orders and job split, on records and nodes made in code.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ForwardItemOrder.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"

namespace
{
using namespace Lumisyn;

TEST(ForwardPassFilter, PassesByPathLightmapAndAdditionalLights)
{
    struct Case
    {
        bool vertexLit;
        bool lightmapped;
        bool rgbm;
        bool additional;
        int32_t lightMode;
        bool usable;
    };
    const Case cases[] = {
        // Vertex-lit: VERTEX only without a lightmap, VERTEXLM only with one and no RGBM.
        {true, false, false, false, kLightModeVertex, true},
        {true, true, false, false, kLightModeVertex, false},
        {true, true, false, false, kLightModeVertexLM, true},
        {true, false, false, false, kLightModeVertexLM, false},
        {true, true, true, false, kLightModeVertexLM, false},
        {true, true, true, false, kLightModeVertexLMRGBM, true},
        {true, true, false, false, kLightModeVertexLMRGBM, false},
        {true, false, false, false, kLightModeAlways, true},
        {true, false, false, false, kLightModeForwardBase, false},
        // Forward: additional-light passes only with additional pixel lights.
        {false, false, false, false, kLightModeForwardBase, true},
        {false, false, false, false, kLightModeForwardAdd, false},
        {false, false, false, true, kLightModeForwardAdd, true},
        {false, false, false, false, kLightModeAlways, true},
        {false, false, false, false, kLightModeVertex, false},
        {false, false, false, false, kLightModeShadowCaster, false},
        {false, false, false, false, kLightModeDeferred, false},
    };
    for (const Case& c : cases)
    {
        const ForwardPassFilter filter{true, c.lightmapped, c.rgbm, c.vertexLit, c.additional};
        EXPECT_EQ(c.usable, ForwardShaderRenderLoop::IsPassUsable(filter, 0, c.lightMode))
            << GetLightModeName(c.lightMode) << " vertex-lit " << c.vertexLit << " lightmapped " << c.lightmapped;
    }
    // A soft-vegetation pass is refused while the quality level has it off, whatever its mode.
    const ForwardPassFilter hard{false, false, false, false, true};
    EXPECT_FALSE(ForwardShaderRenderLoop::IsPassUsable(hard, kPassFlagSoftVegetation, kLightModeForwardBase));
    EXPECT_TRUE(ForwardShaderRenderLoop::IsPassUsable(hard, kPassFlagOnlyDirectional, kLightModeForwardBase));
    const ForwardPassFilter soft{true, false, false, false, true};
    EXPECT_TRUE(ForwardShaderRenderLoop::IsPassUsable(soft, kPassFlagSoftVegetation, kLightModeForwardBase));
}

TEST(ForwardJobSplit, AtLeast128ItemsPerJob)
{
    EXPECT_EQ(128u, ForwardShaderRenderLoop::ItemsPerJob(0, 1));
    EXPECT_EQ(128u, ForwardShaderRenderLoop::ItemsPerJob(100, 4));
    EXPECT_EQ(1001u, ForwardShaderRenderLoop::ItemsPerJob(1000, 1));
    EXPECT_EQ(251u, ForwardShaderRenderLoop::ItemsPerJob(1000, 4));
}

// Records over one node each; items built per record in the given pass layout.
class ForwardOrderTest : public testing::Test
{
protected:
    uint32_t AddRecord(int16_t queue, float distance, int32_t material, uint16_t materialIndex = 0)
    {
        RenderNode node;
        m_Nodes.push_back(node);
        RenderSortRecord record{};
        record.nodeIndex = uint32_t(m_Nodes.size() - 1);
        record.renderQueue = queue;
        record.sortDistance = distance;
        record.materialInstanceID = material;
        record.materialIndex = materialIndex;
        record.subShaderIndex = 0;
        m_Records.push_back(record);
        return uint32_t(m_Records.size() - 1);
    }
    void AddItem(uint32_t record, int32_t passIndex, bool firstPass)
    {
        const uint32_t flags = uint32_t(passIndex) | (firstPass ? kForwardItemFirstPass : 0u);
        m_Items.push_back(ForwardPassItem{nullptr, record, flags, uint32_t(m_Items.size())});
    }
    // Record index and pass index of each item after the sort.
    std::vector<std::pair<uint32_t, int32_t>> Sorted(bool opaque, bool distanceSort = false)
    {
        std::vector<ForwardPassItem> items = m_Items;
        const ForwardItemOrderState state{m_Records.data(), m_Nodes.data(), distanceSort};
        SortForwardItems(items.data(), items.size(), state, opaque);
        std::vector<std::pair<uint32_t, int32_t>> out;
        for (const ForwardPassItem& item : items)
            out.emplace_back(item.recordIndex, item.GetPassIndex());
        return out;
    }
    using Order = std::vector<std::pair<uint32_t, int32_t>>;

    std::vector<RenderNode> m_Nodes;
    std::vector<RenderSortRecord> m_Records;
    std::vector<ForwardPassItem> m_Items;
};

TEST_F(ForwardOrderTest, OpaqueBasePassesOfAQueueComeBeforeItsAdditionalPasses)
{
    for (int32_t material : {3, 1, 2})
    {
        const uint32_t r = AddRecord(2000, -float(material), material);
        AddItem(r, 0, true);
        AddItem(r, 1, false);
    }
    const uint32_t later = AddRecord(2450, -1.0f, 0);
    AddItem(later, 0, true);
    // Materials 1, 2, 3 by id in each group; queue 2450 after all of queue 2000.
    EXPECT_EQ((Order{{1, 0}, {2, 0}, {0, 0}, {1, 1}, {2, 1}, {0, 1}, {3, 0}}), Sorted(true));
}

TEST_F(ForwardOrderTest, OpaqueObjectsKeepMaterialOrderUnlessDistanceSorted)
{
    // Material 2 is nearer (a larger key), material 1 farther by more than a binary exponent.
    AddItem(AddRecord(2000, -100.0f, 2), 0, true);
    AddItem(AddRecord(2000, -1.0f, 1), 0, true);
    AddItem(AddRecord(2000, -1.5f, 3), 0, true);
    EXPECT_EQ((Order{{1, 0}, {0, 0}, {2, 0}}), Sorted(true));
    // The top bits of a negative key grow with its magnitude: near buckets first.
    EXPECT_EQ((Order{{1, 0}, {2, 0}, {0, 0}}), Sorted(true, true));
}

TEST_F(ForwardOrderTest, TransparentObjectsDrawFarthestFirstThenMaterialSlotThenBasePass)
{
    AddItem(AddRecord(3000, -4.0f, 7), 0, true);
    AddItem(AddRecord(3000, -9.0f, 5), 0, true);
    // Equal distance: the lower material slot first, when materials and slots differ.
    AddItem(AddRecord(3000, -1.0f, 8, 1), 0, true);
    const uint32_t slotZero = AddRecord(3000, -1.0f, 9, 0);
    AddItem(slotZero, 1, false);
    AddItem(slotZero, 0, true);
    AddItem(AddRecord(2990, -0.5f, 1), 0, true);
    EXPECT_EQ((Order{{4, 0}, {1, 0}, {0, 0}, {3, 0}, {3, 1}, {2, 0}}), Sorted(false));
}

TEST_F(ForwardOrderTest, EqualItemsKeepTheirListOrder)
{
    // Many identical records: only the position separates them, so every sort gives one order.
    for (int32_t i = 0; i < 300; ++i)
        AddItem(AddRecord(2000, -1.0f, 4), 0, true);
    for (bool opaque : {true, false})
    {
        const Order sorted = Sorted(opaque);
        for (uint32_t i = 0; i < sorted.size(); ++i)
            ASSERT_EQ(i, sorted[i].first) << opaque;
    }
}

TEST_F(ForwardOrderTest, TheNodeSortKeyComesFirst)
{
    AddItem(AddRecord(2000, -1.0f, 1), 0, true);
    AddItem(AddRecord(1000, -1.0f, 2), 0, true);
    m_Nodes[0].sortKey = MakeRendererSortKey(-1, 0);
    for (bool opaque : {true, false})
        EXPECT_EQ((Order{{0, 0}, {1, 0}}), Sorted(opaque)) << opaque;
}

TEST_F(ForwardOrderTest, OpaqueTiesFallToEachLaterRuleInTurn)
{
    // The second of two otherwise equal records differs in one field and must come first,
    // ahead of the list position; a rule read from the wrong field leaves the list order.
    struct Case
    {
        const char* what;
        void (*change)(RenderNode& node, RenderSortRecord& record);
    };
    const Case cases[] = {
        {"lower lightmap", [](RenderNode& node, RenderSortRecord&) { node.lightmapIndex = 1; }},
        {"lower realtime lightmap", [](RenderNode& node, RenderSortRecord&) { node.realtimeLightmapIndex = 1; }},
        {"higher static batch", [](RenderNode& node, RenderSortRecord&) { node.staticBatchMesh = 5; }},
        {"lower material", [](RenderNode&, RenderSortRecord& record) { record.materialInstanceID = 3; }},
        {"higher batch key", [](RenderNode&, RenderSortRecord& record) { record.batchKey = 9; }},
        {"nearer", [](RenderNode&, RenderSortRecord& record) { record.sortDistance = -0.5f; }},
        // Values across zero order as numbers, not as their bits.
        {"lower, negative queue", [](RenderNode&, RenderSortRecord& record) { record.renderQueue = -100; }},
        {"lower, negative material", [](RenderNode&, RenderSortRecord& record) { record.materialInstanceID = -3; }},
        {"nearer, past zero", [](RenderNode&, RenderSortRecord& record) { record.sortDistance = 2.0f; }},
        {"higher static batch than a negative one",
         [](RenderNode& node, RenderSortRecord&) { node.staticBatchMesh = 0; }},
    };
    for (const Case& c : cases)
    {
        m_Nodes.clear();
        m_Records.clear();
        m_Items.clear();
        AddItem(AddRecord(2000, -1.0f, 4), 0, true);
        AddItem(AddRecord(2000, -1.0f, 4), 0, true);
        m_Nodes[0].staticBatchMesh = m_Nodes[1].staticBatchMesh = -1;
        c.change(m_Nodes[1], m_Records[1]);
        EXPECT_EQ((Order{{1, 0}, {0, 0}}), Sorted(true)) << c.what;
    }
    // Distances -0 and 0 are equal: the list order decides.
    m_Nodes.clear();
    m_Records.clear();
    m_Items.clear();
    AddItem(AddRecord(2000, 0.0f, 4), 0, true);
    AddItem(AddRecord(2000, -0.0f, 4), 0, true);
    EXPECT_EQ((Order{{0, 0}, {1, 0}}), Sorted(true));
}
} // namespace

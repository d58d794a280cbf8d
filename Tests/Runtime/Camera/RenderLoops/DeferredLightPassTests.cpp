// The deferred paths' stencil bookkeeping and light decisions: layer bits, the bits a light
// leaves out, bake classes, quads and marks, the volume meshes, the states of each draw and the
// world-to-light matrices; and the order the paths draw their objects in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Probes/ReflectionProbe.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Camera/RenderLoops/DeferredStencil.h"
#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// A light of the type with the flags the camera's light culling gives it.
struct TestLight
{
    // The type goes into both the shared data and the active light, so a function reading either
    // one sees the same light. The plane flags exist only in the active light, and both default to
    // a volume clear of the camera's planes.
    explicit TestLight(int32_t type, bool nearPlane = false, bool farPlane = false)
    {
        data = VORNA_NEW(SharedLightData, kMemLightData)();
        data->m_Type = type;
        active.light = data;
        active.lightType = type;
        active.intersectsNearPlane = nearPlane;
        active.intersectsFarPlane = farPlane;
    }
    // Gives the data back under the same memory label it was allocated with.
    ~TestLight() { data->Release(kMemLightData); }
    // A copy would hold the same data pointer, and both destructors would release it.
    TestLight(const TestLight&) = delete;
    TestLight& operator=(const TestLight&) = delete;
    // Baked index -1: realtime only; else mixed or baked.
    void SetBake(int32_t bakedIndex, int32_t lightmapping)
    {
        data->m_BakedIndex = bakedIndex;
        data->m_Lightmapping = lightmapping;
    }

    // Also referenced by active.light, so the active light must not be used after this object is
    // gone.
    SharedLightData* data;
    ActiveLight active;
};

// Bits are handed out in ascending layer order, counting down from bit 3. A fifth excluded layer
// still counts in the table but gets -1, the same as a layer that is not excluded at all.
TEST(DeferredStencilTest, TheFirstFourExcludedLayersGetBitsThreeToZeroAndLightsTestOnlyThose)
{
    LayerStencilTable table;
    // Five excluded layers: 2, 5, 9, 17 and 30.
    const uint32_t mask = (1u << 2) | (1u << 5) | (1u << 9) | (1u << 17) | (1u << 30);
    BuildLayerStencilTable(table, mask);
    EXPECT_EQ(mask, table.mask);
    EXPECT_EQ(5, table.count);
    struct LayerCase
    {
        int32_t layer;
        int32_t bit;
    };
    for (const LayerCase& c : {LayerCase{2, 3}, LayerCase{5, 2}, LayerCase{9, 1}, LayerCase{17, 0}, LayerCase{30, -1}, LayerCase{0, -1}})
    {
        EXPECT_EQ(c.bit, table.layerBits[c.layer]) << c.layer;
        // The expected value handles -1 apart, since shifting by a negative amount is undefined. A
        // layer without a bit must give an empty mask.
        EXPECT_EQ(c.bit < 0 ? 0u : 1u << c.bit, GetLayerStencilBit(table, c.layer)) << c.layer;
    }
    struct LightCase
    {
        uint32_t cullingMask;
        uint32_t bits;
    };
    // A cleared bit in a culling mask is a layer the light leaves out. Leaving out layers 5 and 17
    // gives their bits 2 and 0, so 0x04 | 0x01 = 0x05.
    const LightCase lights[] = {
        // Every layer: nothing excluded, whatever the table holds.
        {0xFFFFFFFFu, 0u},
        // Only layer 30 left out: it has no bit, so its objects are lit anyway.
        {~(1u << 30), 0u},
        {~(1u << 2), 1u << 3},
        {~((1u << 5) | (1u << 17)), (1u << 2) | 1u},
        // A layer no light excludes has no bit either.
        {~((1u << 9) | (1u << 11)), 1u << 1},
    };
    for (const LightCase& c : lights)
        EXPECT_EQ(c.bits, GetLightExcludedStencilBits(c.cullingMask, table)) << std::hex << c.cullingMask;
}

TEST(DeferredStencilTest, AnObjectsBitsSayDrawnUnlightmappedBeyondTheShadowsAndItsLayer)
{
    LayerStencilTable table;
    // Layer 4 is the only excluded layer, so it takes the first bit, 3, which is the 0x08 expected
    // below.
    BuildLayerStencilTable(table, 1u << 4);
    LightingInputs inputs;
    RenderNode node;
    node.layer = 4;
    // 0x80 marks the pixel as drawn, 0x40 as not lightmapped and 0x08 is the layer. 0x20 joins
    // them only when the object lies beyond the shadow distance.
    EXPECT_EQ(0x80u | 0x40u | 0x08u, GetDeferredObjectStencil(node, true, inputs, table));
    EXPECT_EQ(0x80u | 0x40u | 0x20u | 0x08u, GetDeferredObjectStencil(node, false, inputs, table));
    node.layer = 3;
    node.lightmapIndex = 2;
    // Layer 3 is not in the table and the object now has a lightmap, so both 0x08 and 0x40 drop
    // out and only the drawn bit is left.
    EXPECT_EQ(0x80u, GetDeferredObjectStencil(node, true, inputs, table));
    // Temporary lightmap indices count as none.
    node.lightmapIndex = kNoLightmapTemporary;
    EXPECT_EQ(0xC0u, GetDeferredObjectStencil(node, true, inputs, table));
}

TEST(DeferredStencilTest, ABoxStraddlingTheShadowDistanceCountsAsWithin)
{
    RenderNode node;
    // Centre and half extents. The depth under test is set in the record for each case; the box
    // matters through its extent of 2 along z.
    node.worldAABB = AABB(Vector3f(0, 0, 10), Vector3f(1, 1, 2));
    RenderSortRecord record{};
    const Vector3f forward(0, 0, 1);
    struct Case
    {
        float viewDepth;
        float shadowDistance;
        bool within;
    };
    // The box reaches 2 nearer than its centre along the view.
    for (const Case& c : {Case{10, 20, true}, Case{10, 8.5f, true}, Case{10, 8.0f, true}, Case{10, 7.9f, false}, Case{3, 0, false}})
    {
        record.viewDepth = c.viewDepth;
        EXPECT_EQ(c.within, IsWithinShadowDistance(record, node, forward, c.shadowDistance)) << c.viewDepth << " " << c.shadowDistance;
    }
}

// Bounds that no receiver has grown keep their inverted infinities, which is how they stay
// recognisable as empty. Grown bounds get a margin of 0.01 on each side.
TEST(DeferredStencilTest, OnlyAGrownReceiverBoxIsWidened)
{
    MinMaxAABB untouched;
    WidenReceiverBounds(untouched);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), untouched.min.x);
    EXPECT_EQ(-std::numeric_limits<float>::infinity(), untouched.max.z);
    RenderNode node;
    node.worldAABB = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    MinMaxAABB grown;
    GrowReceiverBounds(grown, node);
    WidenReceiverBounds(grown);
    // The box spans 1 - 1 = 0 to 2 in x and 2 to 3 + 1 = 4 in z, before the margin is added.
    EXPECT_FLOAT_EQ(-0.01f, grown.min.x);
    EXPECT_FLOAT_EQ(4.01f, grown.max.z);
}

TEST(DeferredLightTest, BakeClassesQuadsMarksAndVolumes)
{
    struct Case
    {
        int32_t type;
        bool nearPlane, farPlane;
        int32_t bakedIndex, lightmapping;
        // 0 is realtime, 1 mixed and 2 baked only. An area light lands in class 2 even with baked
        // index -1.
        int32_t bakeClass;
        bool quad, mark;
    };
    // A quad replaces the volume for directional and area lights, and for a point light whose
    // volume crosses both the near and the far plane. The mark needs a realtime light drawn as a
    // volume that crosses neither plane: the mixed spot fails on its class, the realtime spot on
    // the far plane.
    const Case cases[] = {
        {kLightPoint, false, false, -1, kLightmappingRealtime, 0, false, true},
        // The camera inside the volume: drawn from behind, never marked.
        {kLightPoint, true, false, -1, kLightmappingRealtime, 0, false, false},
        {kLightPoint, true, true, -1, kLightmappingRealtime, 0, true, false},
        {kLightSpot, false, false, 3, kLightmappingMixed, 1, false, false},
        {kLightSpot, false, true, -1, kLightmappingRealtime, 0, false, false},
        {kLightSpot, false, false, 3, kLightmappingBaked, 2, false, false},
        {kLightDirectional, false, false, -1, kLightmappingRealtime, 0, true, false},
        {kLightArea, false, false, -1, kLightmappingRealtime, 2, true, false},
    };
    for (const Case& c : cases)
    {
        TestLight light(c.type, c.nearPlane, c.farPlane);
        light.SetBake(c.bakedIndex, c.lightmapping);
        EXPECT_EQ(c.bakeClass, GetDeferredLightBakeClass(light.active)) << c.type << " " << c.bakedIndex;
        EXPECT_EQ(c.quad, IsDeferredLightQuad(light.active)) << c.type << " " << c.nearPlane << c.farPlane;
        EXPECT_EQ(c.mark, UsesDeferredLightMark(light.active)) << c.type << " " << c.nearPlane << c.farPlane;
    }
    TestLight point(kLightPoint);
    // The width stays at 0.3 and only the height changes. 0.25 still takes the coarser mesh, so
    // the limit is inclusive, and 0.2501 is just past it.
    for (const float height : {0.1f, 0.25f})
    {
        point.active.screenRects[0] = Rectf(0.0f, 0.0f, 0.3f, height);
        EXPECT_STREQ("icosahedron.fbx", ChooseDeferredPointVolume(point.active)) << height;
    }
    point.active.screenRects[0] = Rectf(0.0f, 0.0f, 0.3f, 0.2501f);
    EXPECT_STREQ("icosphere.fbx", ChooseDeferredPointVolume(point.active));
}

TEST(DeferredLightTest, VolumesFeedPositionsAndNormalsToTheFixedOrTheGenericSlots)
{
    for (const bool generic : {false, true})
    {
        DeviceCapabilities caps;
        caps.usesGenericVertexAttributes = generic;
        const VertexInputBindings inputs = GetDeferredLightVolumeInputs(caps);
        // The slots depend on the device: 12 and 13 with generic attributes, otherwise 0 and 2.
        // The input mask is built from slots and therefore changes, while the channel mask names
        // the mesh's channels and is the same for both.
        const int32_t position = generic ? 12 : 0;
        const int32_t normal = generic ? 13 : 2;
        EXPECT_EQ((1u << position) | (1u << normal), inputs.inputMask) << generic;
        EXPECT_EQ(kVertexChannelPosition, inputs.channels[position]) << generic;
        EXPECT_EQ(kVertexChannelNormal, inputs.channels[normal]) << generic;
        EXPECT_EQ((1u << kVertexChannelPosition) | (1u << kVertexChannelNormal), inputs.channelMask) << generic;
    }
}

TEST(DeferredLightTest, EachDrawTestsTheBitsOfItsBakeClassLayersAndMark)
{
    struct Case
    {
        int32_t bakedIndex, lightmapping;
        bool nearPlane;
        uint32_t excluded;
        bool marked;
        int32_t pass;
        // One compare and one op per case, because the draw uses the same ones for front and back
        // faces.
        uint8_t readMask, writeMask, compare, op;
        int32_t reference;
        GfxCullMode cull;
        uint8_t depthFunc;
    };
    // The read mask joins the class bits, the excluded layers and the mark, while the reference
    // leaves the layers out, so a pixel carrying an excluded layer's bit fails the equal test. In
    // the marked case 0x80 | 0x10 | 0x05 = 0x95 is read and 0x90 expected: drawn, marked and in
    // neither excluded layer.
    const Case cases[] = {
        {-1, kLightmappingRealtime, false, 0, false, 0, 0x80, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, 0x80, GfxCullMode::Back,
         kDeferredCompareLessEqual},
        // The mark narrows the test and is zeroed by the draw.
        {-1, kLightmappingRealtime, false, 0x05, true, 0, 0x95, 0x10, kDeferredCompareEqual, kDeferredStencilZero, 0x90, GfxCullMode::Back,
         kDeferredCompareLessEqual},
        // Mixed: bits 7 and 6 both set.
        {2, kLightmappingMixed, false, 0, false, 0, 0xC0, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, 0xC0, GfxCullMode::Back,
         kDeferredCompareLessEqual},
        // Baked only: the two fade splits.
        {2, kLightmappingBaked, false, 0, false, 0, 0x80, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, 0xC0, GfxCullMode::Back,
         kDeferredCompareLessEqual},
        {2, kLightmappingBaked, false, 0, false, 1, 0x80, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, 0x80, GfxCullMode::Back,
         kDeferredCompareLessEqual},
        // The camera inside the volume: its back faces behind the scene.
        {-1, kLightmappingRealtime, true, 0x08, false, 0, 0x88, 0xFF, kDeferredCompareEqual, kDeferredStencilKeep, 0x80, GfxCullMode::Front,
         kDeferredCompareGreater},
    };
    for (const Case& c : cases)
    {
        TestLight light(kLightPoint, c.nearPlane, false);
        light.SetBake(c.bakedIndex, c.lightmapping);
        const DeferredLightDrawState state = MakeDeferredLightShadingState(light.active, c.excluded, c.marked, c.pass);
        const std::string what = std::to_string(c.bakedIndex) + " " + std::to_string(c.lightmapping) + " pass " + std::to_string(c.pass);
        EXPECT_EQ(1, state.stencil.enabled) << what;
        EXPECT_EQ(c.readMask, state.stencil.readMask) << what;
        EXPECT_EQ(c.writeMask, state.stencil.writeMask) << what;
        EXPECT_EQ(c.compare, state.stencil.frontCompare) << what;
        EXPECT_EQ(c.compare, state.stencil.backCompare) << what;
        // All six ops must agree. With the zero op the mark is then cleared whether the stencil or
        // the depth test passes or fails, and the write mask of 0x10 keeps the other bits as they
        // were.
        for (const uint8_t op : {state.stencil.frontPass, state.stencil.frontFail, state.stencil.frontZFail, state.stencil.backPass,
                                 state.stencil.backFail, state.stencil.backZFail})
            EXPECT_EQ(c.op, op) << what;
        EXPECT_EQ(c.reference, state.reference) << what;
        EXPECT_EQ(c.cull, state.cull) << what;
        EXPECT_EQ(c.depthFunc, state.depthFunc) << what;
    }
    // The state of the draw that sets the mark ahead of the shading draw, once without excluded
    // layers and once with two of them.
    for (const uint32_t excluded : {0u, 0x06u})
    {
        const DeferredLightDrawState mark = MakeDeferredLightMarkState(excluded);
        // With no layer left out there is nothing to test, so the compare accepts every pixel.
        EXPECT_EQ(excluded != 0 ? kDeferredCompareNotEqual : kDeferredCompareAlways, mark.stencil.frontCompare);
        EXPECT_EQ(0x10, mark.stencil.writeMask);
        // For a surface inside the volume the back face lies behind it and fails the depth test,
        // which flips the bit, while the front face passes and keeps it. The pixel ends up marked.
        // This needs both faces drawn, hence culling off below.
        EXPECT_EQ(kDeferredStencilInvert, mark.stencil.backZFail);
        EXPECT_EQ(kDeferredStencilKeep, mark.stencil.frontPass);
        // Excluding 0x06 gives 0x06 | 0xC0 = 0xC6.
        EXPECT_EQ(int32_t(excluded | 0xC0u), mark.reference);
        EXPECT_EQ(GfxCullMode::Off, mark.cull);
        EXPECT_EQ(kDeferredCompareLessEqual, mark.depthFunc);
    }
}

// A fresh map is kept only while forward objects receive shadows, and a directional light's only
// when the tier cascades; a baked-only light's two passes split the fade between them.
TEST(DeferredLightTest, FreshShadowMapsAreKeptForForwardReceiversAndBakedLightsSplitTheFade)
{
    struct KeepCase
    {
        int32_t type;
        bool cascades, receivers, keep;
    };
    // The cascade flag counts for directional lights alone: the spot's map is kept without
    // cascades, and the point's is dropped with them because nothing receives shadows.
    for (const KeepCase& c : {KeepCase{kLightDirectional, false, true, false}, KeepCase{kLightDirectional, true, true, true},
                              KeepCase{kLightDirectional, true, false, false}, KeepCase{kLightSpot, false, true, true},
                              KeepCase{kLightPoint, true, false, false}})
        EXPECT_EQ(c.keep, KeepsDeferredShadowMap(c.type, c.cascades, c.receivers)) << c.type << c.cascades << c.receivers;

    const Vector4f fade(0.1f, 0.2f, 0.3f, 0.4f);
    struct FadeCase
    {
        int32_t bakeClass, pass;
        Vector4f lightmapFade, shadowData;
    };
    // The first component of the shadow data is one minus the strength, 1 - 0.75 = 0.25, and the
    // second is the fade's own in every row. The last two components go to the shadow data, except
    // in the second pass of a baked-only light, where they move to the lightmap fade and leave
    // zeros behind.
    const FadeCase cases[] = {
        {0, 0, Vector4f(0.1f, 0.2f, 0, 0), Vector4f(0.25f, 0.2f, 0.3f, 0.4f)},
        {1, 0, Vector4f(0.1f, 0.2f, 0, 0), Vector4f(0.25f, 0.2f, 0.3f, 0.4f)},
        {2, 0, Vector4f(0.1f, 0.2f, 0, 0), Vector4f(0.25f, 0.2f, 0.3f, 0.4f)},
        {2, 1, Vector4f(0.1f, 0.2f, 0.3f, 0.4f), Vector4f(0.25f, 0.2f, 0, 0)},
    };
    for (const FadeCase& c : cases)
    {
        const DeferredLightFades fades = GetDeferredLightPassFades(fade, 0.75f, c.bakeClass, c.pass);
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(c.lightmapFade[i], fades.lightmapFade[i]) << c.bakeClass << " pass " << c.pass << " " << i;
            EXPECT_FLOAT_EQ(c.shadowData[i], fades.shadowData[i]) << c.bakeClass << " pass " << c.pass << " " << i;
        }
    }
}

TEST(DeferredLightTest, TheWorldToLightMatrixMapsTheLightsFootprintIntoTextureSpace)
{
    TestLight directional(kLightDirectional);
    directional.data->m_CookieSize = 4.0f;
    directional.data->worldToLight.SetIdentity();
    // The cookie repeats over its size and is centred on the light: x is 2 / 4 + 0.5 = 1 and y is
    // -2 / 4 + 0.5 = 0. Depth is flattened, so the 7 has no effect.
    const Vector3f cookie = CalculateDeferredWorldToLight(directional.active).MultiplyPoint3(Vector3f(2, -2, 7));
    EXPECT_FLOAT_EQ(1.0f, cookie.x);
    EXPECT_FLOAT_EQ(0.0f, cookie.y);
    EXPECT_FLOAT_EQ(0.0f, cookie.z);

    TestLight spot(kLightSpot);
    spot.data->m_Range = 10.0f;
    // A cotangent of 1 is a half angle of 45 degrees, which puts the cone's edges at x = ±z.
    spot.data->spotCotangent = 1.0f;
    spot.data->worldToLight.SetIdentity();
    const Matrix4x4f matrix = CalculateDeferredWorldToLight(spot.active);
    // The cone's axis lands in the middle of the cookie, its edges (x = ±z) on the borders.
    for (const float z : {1.0f, 5.0f})
    {
        const float* m = matrix.GetPtr();
        // Projects the point (x, 0, z) by hand. The matrix is stored by columns, so indices 0, 8
        // and 12 belong to the x row and 3, 11 and 15 to the w row; the y column is skipped
        // because y is 0. Dividing by w makes the result the same at both depths.
        auto project = [&](float x) {
            const float px = m[0] * x + m[8] * z + m[12];
            const float pw = m[3] * x + m[11] * z + m[15];
            return px / pw;
        };
        EXPECT_NEAR(0.5f, project(0.0f), 1e-5f) << z;
        // Checks only the distance from the middle, so the cookie may be mirrored. The next check
        // then makes sure the two edges lie on opposite sides.
        EXPECT_NEAR(0.5f, std::fabs(project(z) - 0.5f), 1e-5f) << z;
        EXPECT_NEAR(1.0f, project(z) + project(-z), 1e-5f) << z;
    }
}

TEST(DeferredObjectOrderTest, RecordsSortByTheEightKeysAndTheDrawOrderBreaksTheLastTie)
{
    std::vector<RenderNode> nodes(6);
    dynamic_array<RenderSortRecord> records(kMemTempAlloc);
    // Fields not set here stay zero. Node 1 keeps its defaults and is used by three records, which
    // therefore differ only in their own queue, material and batch key.
    auto add = [&](uint32_t node, int16_t queue, int32_t material, uint32_t batch, float distance) {
        RenderSortRecord record{};
        record.nodeIndex = node;
        record.renderQueue = queue;
        record.materialInstanceID = material;
        record.batchKey = batch;
        record.sortDistance = distance;
        records.push_back(record);
    };
    nodes[0].sortKey = 0x80018000u;
    nodes[2].staticBatchMesh = 7;
    nodes[4].lightmapIndex = 0;
    nodes[5].drawOrderIndex = 3;
    add(0, 2000, 1, 0, -1.0f);   // later sorting layer: last
    add(1, 2450, 1, 0, -1.0f);   // later queue
    add(2, 2000, 5, 0, -1.0f);   // larger static batch before smaller ones
    add(3, 2000, 5, 0, -4.0f);   // same as 5 but farther
    add(4, 2000, 9, 0, -1.0f);   // lightmap 0 sorts before none
    add(5, 2000, 5, 0, -4.0f);   // larger draw order first
    add(1, 2000, 3, 9, -2.0f);   // larger batch key first among material 3
    add(1, 2000, 3, 2, -2.0f);
    // Sorts in place, without front-to-back grouping and with the draw order as tie break.
    SortDeferredRecords(records.data(), records.size(), nodes.data(), false, true);
    struct Expected
    {
        uint32_t node;
        int32_t material;
        uint32_t batch;
    };
    // The later sorting layer and the later queue go last. Among the rest, lightmap 0 comes first,
    // then static batch 7, then materials in ascending order. Nodes 5 and 3 share queue, material,
    // batch key and distance, so the larger draw order puts 5 ahead.
    const Expected order[] = {{4, 9, 0}, {2, 5, 0}, {1, 3, 9}, {1, 3, 2}, {5, 5, 0}, {3, 5, 0}, {1, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(std::size(order), records.size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The node alone can't identify a record, as three of them share node 1, so material and
        // batch key are compared too.
        EXPECT_EQ(order[i].node, records[i].nodeIndex) << i;
        EXPECT_EQ(order[i].material, records[i].materialInstanceID) << i;
        EXPECT_EQ(order[i].batch, records[i].batchKey) << i;
    }
    // Front to back, the distance's exponent groups come before lightmaps.
    RenderSortRecord nearRecord{};
    // Distances are stored negated: the farther object has the smaller value.
    nearRecord.sortDistance = -1.0f;
    RenderSortRecord farRecord = nearRecord;
    farRecord.sortDistance = -100.0f;
    for (const bool frontToBack : {false, true})
    {
        // The two keys pull in opposite ways. The far record uses node 4, whose lightmap 0 would
        // put it first, so the near one wins only when the distance group is compared ahead of the
        // lightmap.
        const DeferredObjectKey near = MakeDeferredObjectKey(nearRecord, nodes[1], 0, frontToBack, false);
        const DeferredObjectKey far = MakeDeferredObjectKey(farRecord, nodes[4], 1, frontToBack, false);
        EXPECT_EQ(frontToBack, DeferredObjectLess(near, far));
    }
    // Node 5 has draw order 3, yet the key holds 0 when the tie break is switched off, so the
    // index can't influence such a comparison.
    EXPECT_EQ(0u, MakeDeferredObjectKey(records[5], nodes[5], 0, false, false).drawOrderIndex);
}
// Lower importance sorts first, and among equal importance the larger box does.
TEST(DeferredObjectOrderTest, ReflectionProbesBlendByImportanceThenLargerBoxesFirst)
{
    ReflectionProbe probes[4];
    probes[0].m_Importance = 2;
    probes[0].m_BoxSize = Vector3f(1, 1, 1);
    probes[1].m_Importance = 1;
    probes[1].m_BoxSize = Vector3f(2, 2, 2);
    // A negative size counts by its magnitude.
    probes[2].m_Importance = 1;
    probes[2].m_BoxSize = Vector3f(-8, 1, 1);
    probes[3].m_Importance = 2;
    probes[3].m_BoxSize = Vector3f(3, 3, 3);
    // A null entry has to compare consistently with real probes, or std::sort would have no valid
    // order to work with. It lands after the probes of importance 1 and before those of importance
    // 2.
    std::vector<const ReflectionProbe*> order = {&probes[0], &probes[1], nullptr, &probes[2], &probes[3]};
    std::sort(order.begin(), order.end(), &CompareReflectionProbesForDeferred);
    // Probes 2 and 1 both have a box volume of 8, so the product of the sides could not separate
    // them; the long side of 8 puts probe 2 first.
    const std::vector<const ReflectionProbe*> expected = {&probes[2], &probes[1], nullptr, &probes[3], &probes[0]};
    EXPECT_EQ(expected, order);
}
} // namespace

// Without the draw-order tie break the sort compares packed words; its order is the key order,
// with negative and equal values, both zero signs and both sort directions among the records.
TEST(DeferredObjectOrderTest, ThePackedSortGivesTheKeyOrder)
{
    std::vector<RenderNode> nodes(16);
    // A fixed seed makes each run use the same records, so a failing index can be reproduced. The
    // unsigned arithmetic wraps by design.
    uint32_t seed = 99;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    // Each field takes few different values, so many records tie on the early keys and the later
    // ones get to decide.
    for (RenderNode& node : nodes)
    {
        node.sortKey = 0x80008000u + next() % 2;
        node.lightmapIndex = next() % 2 == 0 ? uint16_t(next() % 3) : uint16_t(kNoLightmap);
        node.staticBatchMesh = int32_t(next() % 5) - 2;
    }
    // The two zeros compare equal as floats but differ in their bits, which matters to a sort on
    // packed words.
    const float distances[] = {-0.0f, 0.0f, -1.5f, 2.5f, -100.0f, -1.5f};
    for (const bool frontToBack : {false, true})
    {
        dynamic_array<RenderSortRecord> records(kMemTempAlloc);
        for (uint32_t i = 0; i < 600; ++i)
        {
            RenderSortRecord record{};
            record.nodeIndex = next() % 16;
            // The cast to signed comes before the subtraction, so the queues are -1000, 0 and
            // 1000. Negative queues and materials must still sort below zero once packed as
            // unsigned words.
            record.renderQueue = int16_t(int32_t(next() % 3) * 1000 - 1000);
            record.materialInstanceID = int32_t(next() % 7) - 3;
            // The largest unsigned value is mixed with 0 to 2, which would expose a batch key
            // treated as signed.
            record.batchKey = next() % 3 == 0 ? 0xFFFFFFFFu : next() % 3;
            record.sortDistance = distances[next() % std::size(distances)];
            records.push_back(record);
        }
        std::vector<DeferredObjectKey> keys;
        // Each key stores the index of its record, so after sorting, the key at i leads back to
        // the record expected at i.
        for (uint32_t i = 0; i < records.size(); ++i)
            keys.push_back(MakeDeferredObjectKey(records[i], nodes[records[i].nodeIndex], i, frontToBack, false));
        std::sort(keys.begin(), keys.end(), &DeferredObjectLess);
        // Copied before the sort, which reorders the records in place; the positions in the keys
        // refer to this original order.
        const dynamic_array<RenderSortRecord> original(records);
        SortDeferredRecords(records.data(), records.size(), nodes.data(), frontToBack, false);
        for (size_t i = 0; i < records.size(); ++i)
        {
            const RenderSortRecord& expected = original[keys[i].position];
            ASSERT_EQ(expected.nodeIndex, records[i].nodeIndex) << i << " " << frontToBack;
            ASSERT_EQ(expected.renderQueue, records[i].renderQueue) << i;
            ASSERT_EQ(expected.materialInstanceID, records[i].materialInstanceID) << i;
            ASSERT_EQ(expected.batchKey, records[i].batchKey) << i;
            // The comparison of the distances below accepts -0 for +0, so the sign is checked on
            // its own.
            ASSERT_EQ(std::signbit(expected.sortDistance), std::signbit(records[i].sortDistance)) << i;
            ASSERT_EQ(expected.sortDistance, records[i].sortDistance) << i;
        }
    }
}

// The classification after the sort: records without a deferred sub-shader are left over, so are
// lightmapped ones while the main light is mixed (flagged as drawn forward); the shadow distance
// is measured along the view direction with the box's extent; receivers grow the bounds, and the
// result tells whether a leftover receives shadows.
TEST(DeferredClassifyTest, RecordsAreFlaggedAndLeftOverByTheirPassesLightmapsAndDistance)
{
    std::vector<RenderNode> nodes(4);
    for (RenderNode& node : nodes)
        node.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    nodes[0].SetFlags(kRendererReceiveShadows);
    nodes[1].lightmapIndex = 0;
    nodes[2].SetFlags(kRendererReceiveShadows);
    // The box sits at depth 50, but the classification takes the depth from the record, so this
    // node can be within the shadow distance in one record and beyond it in another.
    nodes[2].worldAABB = AABB(Vector3f(0, 0, 50), Vector3f(2, 2, 2));
    nodes[3].SetFlags(kRendererReceiveShadows);
    dynamic_array<RenderSortRecord> records(kMemTempAlloc);
    auto add = [&](uint32_t node, int16_t subShader, float viewDepth) {
        RenderSortRecord record{};
        record.nodeIndex = node;
        record.subShaderIndex = subShader;
        record.viewDepth = viewDepth;
        records.push_back(record);
    };
    add(0, 0, 5.0f);    // deferred, within, receiver
    add(1, 0, 5.0f);    // lightmapped
    add(2, 0, 11.5f);   // depth 11.5 with extent 2 reaches 9.5: within 10
    // 12.5 - 2 = 10.5, just past the distance of 10.
    add(2, 0, 12.5f);   // beyond
    add(3, -1, 5.0f);   // no deferred pass: left over, receives shadows
    LightingInputs lighting;
    // Shared by both rounds, so each call has to set the size afresh instead of appending; the
    // size check below relies on that. Leftovers and bounds start empty in every round.
    dynamic_array<uint8_t> flags(kMemTempAlloc);
    for (const bool mixed : {false, true})
    {
        dynamic_array<RenderSortRecord> leftovers(kMemTempAlloc);
        MinMaxAABB bounds;
        const DeferredClassifyInputs inputs{&lighting, Vector3f(0, 0, 1), 10.0f, mixed};
        // True in both rounds, because node 3 is left over and receives shadows whatever the main
        // light is.
        EXPECT_TRUE(ClassifyDeferredRecords(records.data(), records.size(), nodes.data(), inputs, flags, leftovers, bounds));
        ASSERT_EQ(records.size(), flags.size());
        const uint8_t within = kDeferredItemWithinShadowDistance;
        // The distance flag is set even for the record without a deferred sub-shader. Node 1 stays
        // in the flags as drawn forward while it is also among the leftovers.
        const uint8_t expected[] = {within, uint8_t(within | (mixed ? kDeferredItemDrawnForward : 0)), within, 0, within};
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(expected[i], flags[i]) << i << " " << mixed;
        // The size is asserted first because the first and last elements are read next. Leftovers
        // keep the order of the records, so node 1 comes before node 3.
        ASSERT_EQ(mixed ? 2u : 1u, leftovers.size());
        EXPECT_EQ(mixed ? 1u : 3u, leftovers[0].nodeIndex);
        EXPECT_EQ(3u, leftovers.back().nodeIndex);
        // Nodes 0, 2 (within) and 3 receive: the box spans them, not node 2's far copy only.
        EXPECT_FLOAT_EQ(-2.0f, bounds.min.x);
        // The near end comes from the unit boxes at the origin, 0 - 1 = -1. Node 2 supplies the
        // other two limits: 0 - 2 = -2 in x and 50 + 2 = 52 in z.
        EXPECT_FLOAT_EQ(-1.0f, bounds.min.z);
        EXPECT_FLOAT_EQ(52.0f, bounds.max.z);
    }
    // Without a receiver among the leftovers the result is false.
    nodes[3].SetFlags(0);
    dynamic_array<RenderSortRecord> leftovers(kMemTempAlloc);
    MinMaxAABB bounds;
    const DeferredClassifyInputs inputs{&lighting, Vector3f(0, 0, 1), 10.0f, false};
    EXPECT_FALSE(ClassifyDeferredRecords(records.data(), records.size(), nodes.data(), inputs, flags, leftovers, bounds));
}

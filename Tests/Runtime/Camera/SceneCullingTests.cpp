// Scene culling: the node, plane, distance and shadow-caster tests as case tables, the range jobs
// (two ranges for 257 nodes, survivors joined in ascending node order without gaps, a custom
// callback shrinking a range), and a camera culling a scene of renderers: which are culled, what
// the renderers hear, and the recursion refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
class CullTestRenderer : public BaseRenderer
{
public:
    CullTestRenderer(uint32_t layer, const AABB& bounds) : BaseRenderer(0), m_Layer(layer)
    {
        m_RenderData.worldAABB = bounds;
        m_RenderData.localAABB = bounds;
        m_RenderData.localToWorld.SetIdentity();
    }
    uint32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override {}
    void RendererBecameVisible() override { ++becameVisible; }
    void RendererBecameInvisible() override { ++becameInvisible; }
    // Replaces the shadow casting bits and leaves the renderer's other flags as they were. The
    // mode is not masked, so a value wider than the field would spill into neighbouring flags; the
    // tables pass 0, 1 and 3.
    void SetCastShadows(uint32_t mode)
    {
        m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererShadowCastingMask)) | mode << kRendererShadowCastingShift);
    }

    uint32_t m_Layer;
    int becameVisible = 0;
    int becameInvisible = 0;
};

// The second vector holds half sizes, so the box reaches 0.5 to each side of its centre: at z =
// 100.4 it spans 99.9 to 100.9 and still touches a far plane at 100.
AABB UnitBoxAt(float x, float y, float z)
{
    return AABB(Vector3f(x, y, z), Vector3f(0.5f, 0.5f, 0.5f));
}

// A camera-like frustum at the origin looking down +z, near 1, far 100.
void FillTestParameters(SceneCullingParameters& parameters)
{
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 100.0f);
    Matrix4x4f view;
    // The projection looks down -z, so the view negates z to bring boxes at positive z in front of
    // the camera.
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // Projection times view, in this order, so that a world point passes through the view first
    // and the extracted planes are in world space.
    Matrix4x4f clip = projection;
    clip.Multiply(view);
    ExtractFrustumPlanes(clip, parameters.cullingPlanes);
    parameters.cullingPlaneCount = 6;
    parameters.position = Vector3f(0, 0, 0);
    // The layer plane faces back towards the camera. With a layer distance of 20 a point's signed
    // distance is 20 - z, which turns negative past z = 20.
    parameters.layerFarPlaneNormal = Vector3f(0, 0, -1);
}
}

TEST(SceneCullingTest, NodeTestsKeepWhatTheTableSays)
{
    struct Case
    {
        const char* what;
        uint32_t layer;
        uint32_t cullingMask;
        int32_t lodMask;
        uint8_t skip;
        bool hasRenderer;
        AABB bounds;
        int32_t mode;
        float layerDistance;
        bool kept;
    };
    // The first row passes every test and later rows change just the fields that one test looks
    // at. For the distance rows at d = 20: a planar box at z = 20.5 starts at 20 and stays, while
    // a spherical centre at (5, 0, 19.5) has squared length 405.25, above 400, and goes although
    // its depth is below 20. A centre at exactly 20 is not beyond.
    const Case cases[] = {
        {"in view", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, true},
        {"layer 31 with mask bit 31", 31, 0x80000000u, 0, 0, true, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, true},
        {"layer outside the mask", 4, ~(1u << 4), 0, 0, true, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, false},
        {"no renderer", 0, 0xFFFFFFFFu, 0, 0, false, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, false},
        {"skip byte set", 0, 0xFFFFFFFFu, 0, 1, true, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, false},
        {"LOD mask with no LOD data", 0, 0xFFFFFFFFu, 1, 0, true, UnitBoxAt(0, 0, 10), kLayerCullNone, 0, false},
        {"behind the camera", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, -10), kLayerCullNone, 0, false},
        {"beyond the far plane", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 102), kLayerCullNone, 0, false},
        {"reaching over the far plane", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 100.4f), kLayerCullNone, 0, true},
        {"far left", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(-50, 0, 10), kLayerCullNone, 0, false},
        {"distance 0 never culls, planar", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 90), kLayerCullPlanar, 0, true},
        {"distance 0 never culls, spherical", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 90), kLayerCullSpherical, 0, true},
        {"planar: beyond the layer plane", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 30), kLayerCullPlanar, 20, false},
        {"planar: box reaching the layer plane", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 20.5f), kLayerCullPlanar, 20, true},
        {"planar ignores the side offset", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(5, 0, 19), kLayerCullPlanar, 20, true},
        {"spherical: centre exactly at d", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 20), kLayerCullSpherical, 20, true},
        {"spherical: off-axis beyond d", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(5, 0, 19.5f), kLayerCullSpherical, 20, false},
        {"no mode: distances ignored", 0, 0xFFFFFFFFu, 0, 0, true, UnitBoxAt(0, 0, 30), kLayerCullNone, 20, true},
    };
    // One renderer serves all rows, since the tests take the box from the list and need the
    // renderer only to be present or null.
    CullTestRenderer renderer(0, AABB::zero);
    for (const Case& c : cases)
    {
        // Built anew for each row, so a mask or layer distance from one row cannot leak into the
        // next.
        SceneCullingParameters parameters;
        FillTestParameters(parameters);
        parameters.cullingMask = c.cullingMask;
        parameters.layerCullMode = c.mode;
        parameters.layerCullDistances[c.layer] = c.layerDistance;
        RendererSceneNode node;
        node.renderer = c.hasRenderer ? &renderer : nullptr;
        node.layer = c.layer;
        node.lodMask = c.lodMask;
        node.pendingRemoval = c.skip;
        ScenePartList list{&c.bounds, &node, 1};
        // The first pass writes the surviving node index here. The two later passes read it and
        // compact in place, each taking the count the one before returned, so the order of the
        // three calls matters.
        int32_t index = -1;
        int32_t count = CullNodesByLayerAndLOD(list, 0, 1, parameters, &index);
        count = CullNodesByPlanes(list.bounds, &index, count, parameters.cullingPlanes, parameters.cullingPlaneCount);
        count = CullNodesByLayerDistance(list, &index, count, parameters);
        // A row is kept only if it survives all three passes, so the expectation covers the chain
        // and not which pass dropped the node.
        EXPECT_EQ(c.kept ? 1 : 0, count) << c.what;
    }
}

TEST(SceneCullingTest, LODMaskMustShareABitWithTheGroupsActiveMask)
{
    const uint16_t groupMasks[] = {0x1, 0x6};
    const float fades[] = {0.0f, 0.0f};
    const LODSelection managers[] = {{groupMasks, fades, 2}};
    SceneCullingParameters parameters;
    parameters.lodSelections = managers;
    parameters.lodManagerCount = 1;
    CullTestRenderer renderer(0, AABB::zero);
    RendererSceneNode node;
    node.renderer = &renderer;
    // Group 1 has mask 0x6. Node mask 0x2 shares a bit with it but not with group 0's 0x1, so the
    // first check also proves that the group index picks the entry. Node mask 0x1 gives the
    // reverse result.
    node.lodGroupIndex = 1;
    node.lodMask = 0x2;
    EXPECT_TRUE(IsNodeCullingCandidate(node, parameters));
    node.lodMask = 0x1;
    EXPECT_FALSE(IsNodeCullingCandidate(node, parameters));
    // Only one manager exists, so index 1 is out of range. The node is rejected even though its
    // mask 0x2 passed under manager 0.
    node.lodManager = 1;
    node.lodMask = 0x2;
    EXPECT_FALSE(IsNodeCullingCandidate(node, parameters));
}

TEST(SceneCullingTest, ShadowCasterTestsKeepWhatTheTableSays)
{
    struct Case
    {
        const char* what;
        uint32_t castShadows;
        uint16_t lightmapIndex;
        uint16_t realtimeLightmapIndex;
        bool exclude;
        uint32_t lightMask;
        float distance;
        bool spherical;
        AABB bounds;
        bool caster;
    };
    // A distance of 0 switches the layer test off: the rows at z = 10 would otherwise fail against
    // the plane offset of 2. Lightmap index 0 is a real lightmap, and only kNoLightmap means none.
    // The exclusion looks at the baked index alone, so a realtime lightmap does not remove a
    // caster.
    const Case cases[] = {
        {"casting", 1, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), true},
        {"shadows only", 3, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), true},
        {"casting off", 0, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), false},
        {"excluded with lightmap 0", 1, 0, kNoLightmap, true, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), false},
        {"lightmap without the exclusion", 1, 0, kNoLightmap, false, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), true},
        {"excluded, realtime lightmap only", 1, kNoLightmap, 0, true, 0xFFFFFFFFu, 0, false, UnitBoxAt(0, 0, 10), true},
        {"outside the light's mask", 1, kNoLightmap, kNoLightmap, false, ~1u, 0, false, UnitBoxAt(0, 0, 10), false},
        {"spherical: within", 1, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 10, true, UnitBoxAt(0, 0, 10), true},
        {"spherical: beyond", 1, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 10, true, UnitBoxAt(0, 0, 11), false},
        // Plane (0, 0, -1) at offset 10 + 2: reaches z = 12.
        {"planar: within", 1, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 10, false, UnitBoxAt(0, 0, 12.4f), true},
        {"planar: beyond", 1, kNoLightmap, kNoLightmap, false, 0xFFFFFFFFu, 10, false, UnitBoxAt(0, 0, 13), false},
    };
    for (const Case& c : cases)
    {
        CullTestRenderer renderer(0, c.bounds);
        renderer.SetCastShadows(c.castShadows);
        renderer.m_RenderData.lightmapIndex = c.lightmapIndex;
        renderer.m_RenderData.realtimeLightmapIndex = c.realtimeLightmapIndex;
        ShadowCasterCullingRecord record;
        record.excludeLightmappedCasters = c.exclude;
        record.lightCullingMask = c.lightMask;
        // Slot 0 matches the layer of the node, which keeps its default layer here.
        record.layerShadowCullDistances[0] = c.distance;
        record.layerCullSpherical = c.spherical;
        record.layerPlaneNormal = Vector3f(0, 0, -1);
        record.layerPlaneOffset = 2.0f;
        RendererSceneNode node;
        node.renderer = &renderer;
        EXPECT_EQ(c.caster, IsShadowCasterCandidate(node, c.bounds, record)) << c.what;
        ScenePartList list{&c.bounds, &node, 1};
        // The caster filter reads its candidates from the index array, so it starts with node 0
        // listed. The single-node test and the list filter must give the same answer for a row.
        int32_t index = 0;
        EXPECT_EQ(c.caster ? 1 : 0, CullShadowCasters(list, &index, 1, record)) << c.what;
    }
}

TEST(SceneCullingTest, LightTypeCasterFiltersAndRanges)
{
    CullTestRenderer near(0, UnitBoxAt(0, 0, 5)), far(0, UnitBoxAt(0, 0, 50));
    near.SetCastShadows(1);
    far.SetCastShadows(1);
    RendererSceneNode nodes[2];
    nodes[0].renderer = &near;
    nodes[1].renderer = &far;
    // Bounds and nodes are parallel arrays: entry i of one belongs to entry i of the other.
    const AABB bounds[2] = {near.m_RenderData.worldAABB, far.m_RenderData.worldAABB};
    ScenePartList list{bounds, nodes, 2};
    ShadowCasterCullingRecord record;
    record.lightSphere = Sphere(Vector3f(0, 0, 0), 10.0f);
    int32_t indices[2] = {0, 1};
    EXPECT_EQ(1, CullPointLightShadowCasters(list, indices, 2, record));
    // Survivors are moved to the front of the index array. The near box at z = 5 lies inside the
    // sphere of radius 10, the one at z = 50 does not.
    EXPECT_EQ(0, indices[0]);

    // A spot light at the origin looking down +z with range 20: the far box is outside.
    SceneCullingParameters spot;
    FillTestParameters(spot);
    // Both frustums have the same 60 degree angle, so the side planes fit the spot light already
    // and only the far plane has to move, from 100 to 20.
    spot.cullingPlanes[kFrustumPlaneFar].distance = 20.0f;
    for (int i = 0; i < 6; ++i)
        record.lightFrustumPlanes[i] = spot.cullingPlanes[i];
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 1.0f, 20.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // The clip matrix is built with the same range of 20 as the planes, so both parts of the
    // record describe the same light.
    record.lightClipMatrix = projection;
    record.lightClipMatrix.Multiply(view);
    // A fresh index list, because the point light filter has already compacted the first one in
    // place.
    int32_t spotIndices[2] = {0, 1};
    EXPECT_EQ(1, CullSpotLightShadowCasters(list, spotIndices, 2, record));
    EXPECT_EQ(0, spotIndices[0]);

    ShadowRangeData range;
    range.useSphere = true;
    range.sphereCenter = Vector3f(0, 0, 0);
    range.sphereRadius = 2.0f;
    // The squared radius is a separate field and has to be set to match the radius: 2 and 4.
    range.sphereRadiusSquared = 4.0f;
    // Centre far outside the sphere, but the box overlaps it.
    EXPECT_TRUE(IsWithinShadowRange(range, AABB(Vector3f(20, 0, 0), Vector3f(19, 1, 1))));
    // The nearest face of this box is at x = 19.5, well past the radius of 2. The wide box above
    // reaches in to x = 1 and so overlaps.
    EXPECT_FALSE(IsWithinShadowRange(range, UnitBoxAt(20, 0, 0)));
    range.useSphere = false;
    // Signed distance is 10 - z. A box at z = 11 starts at 10.5, giving -0.5 at its nearest face,
    // so it is out; one at z = 10 straddles the plane.
    range.rangePlane = Plane(0, 0, -1, 10);
    EXPECT_TRUE(IsWithinShadowRange(range, UnitBoxAt(0, 0, 10)));
    EXPECT_FALSE(IsWithinShadowRange(range, UnitBoxAt(0, 0, 11)));

    const Sphere spheres[3] = {Sphere(Vector3f(0, 0, 10), 1), Sphere(Vector3f(0, 0, -10), 1), Sphere(Vector3f(0, 0, -10), 1)};
    // The second and third spheres are the same and both start with bit 0x4 set, so the last
    // argument of the two calls alone decides how they differ. A visible sphere gains the bit, a
    // culled one loses it when the argument is true and keeps it when false.
    uint8_t states[3] = {0, 0x4, 0x4};
    CullSpheresByPlanes(spheres, 2, spot.cullingPlanes, 6, states, 0x4, true);
    CullSpheresByPlanes(spheres + 2, 1, spot.cullingPlanes, 6, states + 2, 0x4, false);
    EXPECT_EQ(0x4, states[0]);
    EXPECT_EQ(0, states[1]);
    EXPECT_EQ(0x4, states[2]);
}

namespace
{
// Runs the scheduled jobs over arrays owned by the fixture. Fill must come before Run, and it
// stores raw pointers into the vectors, so a test may change their elements afterwards but must
// not resize them.
class SceneCullingJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Jobs.Acquire();
    }
    void TearDown() override
    {
        m_Jobs.Release();
    }
    // count nodes along +z; every third one behind the camera.
    void Fill(uint32_t count)
    {
        // All nodes share one renderer, as the jobs take each node's box from m_Bounds.
        m_Renderer = std::make_unique<CullTestRenderer>(0, AABB::zero);
        m_Nodes.resize(count);
        m_Bounds.resize(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            m_Nodes[i].renderer = m_Renderer.get();
            m_Bounds[i] = UnitBoxAt(0, 0, i % 3 == 2 ? -10.0f : 10.0f);
        }
        FillTestParameters(m_Parameters);
        m_Parameters.parts[kScenePartDynamic] = ScenePartList{m_Bounds.data(), m_Nodes.data(), count};
        // One slot per node, since every node may survive. The -1 fill is no valid node index, so
        // a slot that was never written would show up in the result.
        m_Indices.assign(count, -1);
        m_Output.parts[kScenePartDynamic].indices = m_Indices.data();
        // A marker value on a part without nodes, which shows whether scheduling touches the
        // count.
        m_Output.parts[kScenePartSecondary].count = 77;
    }
    std::vector<int32_t> Run()
    {
        JobFenceList fence;
        ScheduleSceneCullingJobs(fence, m_Output, m_Parameters);
        // The index list and its count are final only once the fence is synced, so they are read
        // after this.
        JobFenceList::Sync(fence);
        const VisibleNodeList& list = m_Output.parts[kScenePartDynamic];
        return std::vector<int32_t>(list.indices, list.indices + list.count);
    }

    MainJobSystemForTests m_Jobs;
    std::unique_ptr<CullTestRenderer> m_Renderer;
    std::vector<RendererSceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
    std::vector<int32_t> m_Indices;
    SceneCullingParameters m_Parameters;
    SceneCullingOutput m_Output;
};

struct RangeRecorder
{
    // Range callbacks may run on several job threads at once, so the lock covers the recorded
    // calls.
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> calls;
    // Drops every index of the range that starts at this node.
    int32_t emptyRangeStartingAt = -1;
};

// Called once per range with that range's indices. The count is passed by reference, so setting it
// to 0 drops the whole range.
void RecordAndFilterRange(const RendererSceneNode*, const AABB*, int32_t* indices, int32_t& count, void* userData)
{
    RangeRecorder& recorder = *static_cast<RangeRecorder*>(userData);
    std::lock_guard<std::mutex> lock(recorder.mutex);
    // An empty range is recorded as -1 instead of reading an index that is not there.
    recorder.calls.emplace_back(count > 0 ? indices[0] : -1, count);
    if (count > 0 && indices[0] == recorder.emptyRangeStartingAt)
        count = 0;
}
}

TEST_F(SceneCullingJobTest, SurvivorsAreJoinedInAscendingOrder)
{
    Fill(1000);
    const std::vector<int32_t> visible = Run();
    std::vector<int32_t> expected;
    // Every index with i % 3 == 2 lies behind the camera: 333 of the 1000, leaving 667 in
    // ascending order.
    for (int32_t i = 0; i < 1000; ++i)
        if (i % 3 != 2)
            expected.push_back(i);
    EXPECT_EQ(expected, visible);
    // A part with no nodes gets no job and keeps its count.
    EXPECT_EQ(77u, m_Output.parts[kScenePartSecondary].count);
}

TEST_F(SceneCullingJobTest, TwoRangesFor257NodesAndACallbackEmptyingOneLeavesNoGap)
{
    Fill(257);
    // Puts all nodes in view, so each range hands the callback its full length. The boxes are
    // overwritten in place, and the pointers stored by Fill stay valid.
    for (AABB& bounds : m_Bounds)
        bounds = UnitBoxAt(0, 0, 10);
    RangeRecorder recorder;
    recorder.emptyRangeStartingAt = 0;
    m_Parameters.customCull = &RecordAndFilterRange;
    m_Parameters.customCullUserData = &recorder;
    const std::vector<int32_t> visible = Run();
    // The jobs may finish in either order, so the calls are sorted by first index before they are
    // compared. Run has synced by now, so no lock is needed.
    std::sort(recorder.calls.begin(), recorder.calls.end());
    ASSERT_EQ(2u, recorder.calls.size());
    // 257 nodes split into 129 and 128, the first range taking the extra one.
    EXPECT_EQ(std::make_pair(0, 129), recorder.calls[0]);
    EXPECT_EQ(std::make_pair(129, 128), recorder.calls[1]);
    // With the first range emptied, the second one's indices must move down to the front:
    // visible[0] is 129 and visible[127] is 256.
    ASSERT_EQ(128u, visible.size());
    for (int32_t i = 0; i < 128; ++i)
        EXPECT_EQ(129 + i, visible[size_t(i)]);
}

TEST(SceneCullingTest, SceneSettingsAreAbsent)
{
    // With no settings object in this test the getter has to answer null.
    EXPECT_EQ(nullptr, GetSceneSettings());
}

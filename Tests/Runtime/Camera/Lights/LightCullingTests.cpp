// Light selection: relevance, the main light, a camera's active lights in their groups (on- and
// off-screen with fades, drops, mixed and far lights), and the per-node light lists with their
// importances, filters and off-screen bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Precalc runs last because it derives values from the fields set before it. A test that changes
// such a field afterwards has to call it again if it relies on the derived values.
SharedLightData MakeLight(int32_t type, float intensity = 1.0f, int32_t shadows = 0, int32_t renderMode = 0)
{
    SharedLightData light;
    light.Reset();
    light.m_Type = type;
    light.m_Intensity = intensity;
    light.m_Shadows.m_Type = shadows;
    light.m_RenderMode = renderMode;
    light.Precalc();
    return light;
}

TEST(LightRelevance, Table)
{
    // Each case starts from a relevant point light and changes one aspect, so a failure names the
    // rule that broke. The mask is the set of layers the caller draws.
    struct Case
    {
        const char* what;
        void (*set)(SharedLightData&);
        uint32_t mask;
        bool relevant;
    };
    // The baked cases set the baked index together with the lightmapping mode. With the same
    // index, a fully baked light is left out while a mixed one stays relevant. In the layer case
    // the light's mask 2 and the drawn mask 1 share no bit.
    const Case cases[] = {
        {"point", [](SharedLightData&) {}, 1u, true},
        {"area", [](SharedLightData& l) { l.m_Type = kLightArea; }, 1u, false},
        {"baked", [](SharedLightData& l) { l.m_BakedIndex = 0; l.m_Lightmapping = kLightmappingBaked; }, 1u, false},
        {"baked mixed", [](SharedLightData& l) { l.m_BakedIndex = 0; l.m_Lightmapping = kLightmappingMixed; }, 1u, true},
        {"other layers", [](SharedLightData& l) { l.m_CullingMask.m_Bits = 2u; }, 1u, false},
        {"dim", [](SharedLightData& l) { l.m_Intensity = 0.0009f; }, 1u, false},
        {"no range", [](SharedLightData& l) { l.m_Range = 0.0f; }, 1u, false},
    };
    for (const Case& c : cases)
    {
        // A fresh light for each case keeps one case's change from leaking into the next.
        SharedLightData light = MakeLight(kLightPoint);
        c.set(light);
        EXPECT_EQ(c.relevant, IsLightRelevant(light, c.mask)) << c.what;
    }
}

TEST(LightMainLight, FirstOfTheHighestScoresAndNeverNotImportant)
{
    // Equal lights, tried in both orders below. Index 0 wins each time, so a later light must
    // score strictly higher to take over.
    const SharedLightData a = MakeLight(kLightDirectional, 1.0f), b = MakeLight(kLightDirectional, 1.0f);
    const SharedLightData shadowed = MakeLight(kLightDirectional, 0.1f, 1);
    // Has the highest intensity of all, yet loses to a plain light and gives -1 when it stands
    // alone. Its render mode rules it out instead of lowering its score.
    const SharedLightData bright = MakeLight(kLightDirectional, 8.0f, 0, kLightRenderModeNotImportant);
    struct Case
    {
        std::vector<const SharedLightData*> lights;
        int32_t main;
    };
    const Case cases[] = {
        {{&a, &b}, 0},
        {{&b, &a}, 0},
        // 0.1 × 16 beats 1.
        {{&a, &shadowed}, 1},
        {{&bright, &a}, 1},
        {{&bright}, -1},
        {{}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.main, FindMainLightIndex(c.lights.data(), int32_t(c.lights.size())));
}

TEST(LightFalloff, Curve)
{
    EXPECT_EQ(1.0f, LightAttenuationFalloff(0.0f));
    // Up to 0.64 the curve is 1 / (1 + 25x), and 25 x 0.64 = 16 gives 1/17.
    EXPECT_FLOAT_EQ(1.0f / 17.0f, LightAttenuationFalloff(0.64f));
    // Past 0.64 the curve is also multiplied by a ramp that falls from 1 at 0.64 to 0 at 1, so
    // that the light ends at its range without a step. At 0.8 the base is 1/21 and the ramp 1 -
    // 0.16/0.36 = 0.556, about 0.026 together.
    EXPECT_FLOAT_EQ(1.0f / (1.0f + 25.0f * 0.8f) * (1.0f - (0.8f - 0.64f) / 0.36f), LightAttenuationFalloff(0.8f));
    // Exactly 0 from the end of the range on. Without the cut, 1 / (1 + 25x) would still be 1/26
    // here.
    EXPECT_EQ(0.0f, LightAttenuationFalloff(1.0f));
    EXPECT_EQ(0.0f, LightAttenuationFalloff(3.0f));
    // The bias is added to a light's importance. At 1000 either way it outweighs ordinary
    // importances, so render mode decides the order first and brightness only within a mode.
    EXPECT_EQ(0.0f, GetRenderModeImportanceBias(0));
    EXPECT_EQ(1000.0f, GetRenderModeImportanceBias(1));
    EXPECT_EQ(-1000.0f, GetRenderModeImportanceBias(2));
}

// A camera at the origin looking down -z (60°, square, 0.3 to 1000) and lights on game objects.
class LightCullingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
        // With the camera at the origin and unrotated, the view matrix is the identity and the
        // projection alone maps world to clip space.
        m_Inputs.worldToClip = projection;
        m_Inputs.cameraForward = Vector3f(0.0f, 0.0f, -1.0f);
        m_Inputs.projectionNear = 0.3f;
        m_Inputs.nearClip = 0.3f;
        m_Inputs.farClip = 1000.0f;
        m_Inputs.shadowDistance = 150.0f;
        // The planes come from the same projection as worldToClip. If a test changed one without
        // the other, the plane tests and the screen rectangles would describe different cameras.
        ExtractFrustumPlanes(projection, m_Inputs.frustumPlanes);
        // Lights other tests left behind would join this camera's lights.
        ASSERT_TRUE(GetLightManager()->IsEmpty());
    }
    void TearDown() override
    {
        // The entries hold references to the lights' records, so they are released before the game
        // objects that own the lights are destroyed.
        m_Lights.Clear();
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
    }

    // The object is kept in m_Objects for TearDown. The refresh comes after the light has been
    // placed, so the shared record describes the new position and range before a test culls.
    Light& AddLight(int32_t type, const Vector3f& position, float range = 2.0f)
    {
        Light& light = AddLightObject(m_Objects, type, position, range);
        light.RefreshLightData();
        return light;
    }
    // A point at depth 10 on the right frustum plane, pushed outside by the distance.
    Vector3f OutsideRightPlane(float distance) const
    {
        // Half the view's width at depth 10 is 10 x tan(30°) = 5.77, which puts the point (5.77,
        // 0, -10) on the right plane. The plane's normal points into the view, so subtracting it
        // moves the point outwards.
        const Vector3f onPlane(10.0f * std::tan(30.0f * 3.14159265f / 180.0f), 0.0f, -10.0f);
        return onPlane - m_Inputs.frustumPlanes[kFrustumPlaneRight].normal * distance;
    }
    // Compares the addresses of records, not their contents. Once a light has moved on to a new
    // record, its old entry is no longer found until the next cull.
    const ActiveLight* Find(const Light& light) const
    {
        for (const ActiveLight& entry : m_Lights.lights)
            if (entry.light == &light.GetLightData())
                return &entry;
        return nullptr;
    }

    LightCullingInputs m_Inputs;
    ActiveLights m_Lights;
    std::vector<GameObject*> m_Objects;
};

TEST_F(LightCullingTest, NoLightsNothingScheduled)
{
    // The flags are set beforehand to show that the call resets them even when there is no light
    // to schedule and it returns null.
    m_Lights.hasMainLight = true;
    m_Lights.hasDirectionalShadows = true;
    EXPECT_EQ(nullptr, BeginLightCulling(m_Inputs, m_Lights));
    EXPECT_FALSE(m_Lights.hasMainLight);
    EXPECT_FALSE(m_Lights.hasDirectionalShadows);
    EXPECT_TRUE(m_Lights.lights.empty());
}

TEST_F(LightCullingTest, GroupsInTheirFixedOrder)
{
    // The lights are added out of order on purpose. The result must be grouped as directional,
    // spot and point lights, then the off-screen ones, with the main light first among the
    // directional lights.
    Light& pointOn = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    Light& dirA = AddLight(kLightDirectional, Vector3f::zero);
    Light& spotOn = AddLight(kLightSpot, Vector3f(0.0f, 0.0f, -5.0f), 3.0f);
    Light& dirB = AddLight(kLightDirectional, Vector3f::zero);
    dirB.GetWritableLightData().m_Shadows.m_Type = 1;
    dirB.SetIntensity(0.5f);
    // Distances from the right plane for lights of range 2. At 3 the sphere misses the view by 1,
    // half its range, and the light fades to 1 - 1/2 = 0.5. At 5 it misses by 3, more than its
    // range, and the light is dropped.
    Light& fading = AddLight(kLightPoint, OutsideRightPlane(3.0f), 2.0f);
    Light& dropped = AddLight(kLightPoint, OutsideRightPlane(5.0f), 2.0f);
    Light& area = AddLight(kLightArea, Vector3f(0.0f, 0.0f, -10.0f));

    CullLights(m_Inputs, m_Lights);
    // Seven lights were added. The dropped point light and the area light get no entry.
    ASSERT_EQ(5u, m_Lights.lights.size());
    EXPECT_EQ(2u, m_Lights.numDirLights);
    EXPECT_EQ(1u, m_Lights.numSpotLights);
    EXPECT_EQ(1u, m_Lights.numPointLights);
    EXPECT_EQ(0u, m_Lights.numOffScreenSpotLights);
    EXPECT_EQ(1u, m_Lights.numOffScreenPointLights);
    EXPECT_TRUE(m_Lights.hasMainLight);
    EXPECT_TRUE(m_Lights.hasDirectionalShadows);
    // 0.5 × 16 beats 1: the shadowed light is the main light and comes first.
    EXPECT_EQ(&dirB.GetLightData(), m_Lights.lights[0].light);
    EXPECT_EQ(&dirA.GetLightData(), m_Lights.lights[1].light);
    EXPECT_EQ(&spotOn.GetLightData(), m_Lights.lights[2].light);
    EXPECT_EQ(&pointOn.GetLightData(), m_Lights.lights[3].light);
    EXPECT_EQ(&fading.GetLightData(), m_Lights.lights[4].light);
    EXPECT_EQ(nullptr, Find(dropped));
    EXPECT_EQ(nullptr, Find(area));
    // One sphere for each local light that was tested: the spot and the three point lights,
    // including the one dropped afterwards. The count may therefore exceed the number of local
    // entries.
    EXPECT_EQ(4u, m_Lights.localLightSpheres.size());

    // A directional light reaches everywhere, so it gets the full-screen rectangle and an infinite
    // box instead of computed bounds.
    const ActiveLight& directional = m_Lights.lights[1];
    EXPECT_TRUE(directional.isVisible);
    EXPECT_EQ(Rectf(0, 0, 1, 1), directional.screenRects[0]);
    EXPECT_TRUE(std::isinf(directional.boundingBox.m_Extent.x));
    const ActiveLight& point = m_Lights.lights[3];
    EXPECT_TRUE(point.isVisible);
    EXPECT_FALSE(point.isOffscreen);
    EXPECT_EQ(1.0f, point.fadeFactor);
    EXPECT_GT(point.screenRects[0].width, 0.0f);
    // The box of a point light reaches its range of 2 along each axis.
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), point.boundingBox.m_Extent);
    EXPECT_TRUE(point.insideShadowRange);
    const ActiveLight& off = m_Lights.lights[4];
    EXPECT_TRUE(off.isOffscreen);
    EXPECT_FALSE(off.isVisible);
    // The tolerance allows for the rounding in the tangent and the plane normal used to place the
    // light.
    EXPECT_NEAR(0.5f, off.fadeFactor, 1e-4f);
    EXPECT_EQ(Rectf(), off.screenRects[0]);
    // Every entry holds its record.
    EXPECT_EQ(2, pointOn.GetLightData().GetRefCount());
}

TEST_F(LightCullingTest, HeldRecordsOutliveALightsChange)
{
    Light& light = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    CullLights(m_Inputs, m_Lights);
    ASSERT_EQ(1u, m_Lights.lights.size());
    const SharedLightData* held = m_Lights.lights[0].light;
    // The entry still shares the record, so the light takes a new record for the change instead of
    // writing into the shared one. The entry keeps the white record and is then its only holder,
    // which is why its count falls to 1.
    light.SetColor(ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(held, &light.GetLightData());
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), held->m_Color);
    EXPECT_EQ(1, held->GetRefCount());
}

TEST_F(LightCullingTest, ALightBehindTheClipPlaneIsAddedOffScreenWithFullFade)
{
    // Inside the sphere test (the side planes are near) but wholly behind the view.
    AddLight(kLightPoint, Vector3f(0.0f, 0.0f, 2.7f), 2.0f);
    CullLights(m_Inputs, m_Lights);
    ASSERT_EQ(1u, m_Lights.lights.size());
    EXPECT_EQ(1u, m_Lights.numOffScreenPointLights);
    // The near plane lies at z = -0.3, 3 away from the light. If that distance counted like one to
    // a side plane, the fade would be 1 - (3 - 2)/2 = 0.5. The expected 1 shows that being behind
    // the view does not dim the light.
    EXPECT_EQ(1.0f, m_Lights.lights[0].fadeFactor);
    EXPECT_TRUE(m_Lights.lights[0].isOffscreen);
}

TEST_F(LightCullingTest, MixedLightsOnlyForRealtimeShadowsAndFarSpotsAreHidden)
{
    Light& mixed = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    // The same baked index with two different modes: the mixed light must get an entry, the fully
    // baked one must not.
    mixed.GetWritableLightData().m_BakedIndex = 0;
    mixed.GetWritableLightData().m_Lightmapping = kLightmappingMixed;
    Light& baked = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    baked.GetWritableLightData().m_BakedIndex = 0;
    baked.GetWritableLightData().m_Lightmapping = kLightmappingBaked;
    // Beyond the far plane and pointing away from the camera.
    Light& far = AddLight(kLightSpot, Vector3f(0.0f, 0.0f, -1010.0f), 100.0f);
    // The quaternion (0, 1, 0, 0) is a half turn about y. It takes the light's forward axis from
    // +z to -z, the way the camera looks, so the cone opens away from the view. The sphere of
    // radius 100 around z = -1010 still crosses the far plane at -1000.
    far.GetGameObject().GetTransform<Transform>()->SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));

    // With no shadow distance the mixed light has no realtime shadows to give. It keeps its entry
    // but is not visible.
    m_Inputs.shadowDistance = 0.0f;
    CullLights(m_Inputs, m_Lights);
    EXPECT_EQ(nullptr, Find(baked));
    ASSERT_NE(nullptr, Find(mixed));
    EXPECT_EQ(kLightBakeMixed, Find(mixed)->lightmapBakeType);
    EXPECT_FALSE(Find(mixed)->isVisible);
    ASSERT_NE(nullptr, Find(far));
    // A far spot is hidden without being moved to the off-screen group, so isVisible and
    // isOffscreen are separate answers and a light can have neither.
    EXPECT_FALSE(Find(far)->isOffscreen);
    EXPECT_FALSE(Find(far)->isVisible);
    EXPECT_TRUE(Find(far)->intersectsFarPlane);

    // Only the shadow distance changes before the second cull into the same m_Lights, so the mixed
    // light's visibility must come from that.
    m_Inputs.shadowDistance = 150.0f;
    CullLights(m_Inputs, m_Lights);
    EXPECT_TRUE(Find(mixed)->isVisible);
    EXPECT_TRUE(Find(mixed)->insideShadowRange);
}

TEST_F(LightCullingTest, ShadowRangeByThePlaneOrTheCullSphere)
{
    Light& light = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -40.0f), 2.0f);
    // The light spans z = -42 to -38. A plane distance of 30 ends the range at -30, short of the
    // light, and 50 includes it. The cull sphere's centre is 30 away from the light: radius 5 plus
    // the light's 2 does not reach, 30 plus 2 does.
    struct Case
    {
        float planeDistance;
        bool useCullSphere;
        float cullSphereRadius;
        bool inside;
    };
    // The plane keeps z >= -distance; the cull sphere sits at z = -10.
    for (const Case& c : {Case{30.0f, false, 0.0f, false}, Case{50.0f, false, 0.0f, true}, Case{30.0f, true, 5.0f, false},
                          Case{30.0f, true, 30.0f, true}})
    {
        m_Inputs.shadowRangePlane = Plane(0.0f, 0.0f, 1.0f, c.planeDistance);
        // When the sphere is used it replaces the plane test. The last case is inside although its
        // plane distance of 30 would keep the light out.
        m_Inputs.useCullSphere = c.useCullSphere;
        m_Inputs.cullSphereCenter = Vector3f(0.0f, 0.0f, -10.0f);
        m_Inputs.cullSphereRadius = c.cullSphereRadius;
        CullLights(m_Inputs, m_Lights);
        ASSERT_NE(nullptr, Find(light));
        EXPECT_EQ(c.inside, Find(light)->insideShadowRange) << c.planeDistance << " " << c.useCullSphere << " " << c.cullSphereRadius;
    }
    // This shadow distance ends before the near plane at 0.3, so nothing can be in range. The
    // inputs still hold the last case's cull sphere, which would accept the light, so the short
    // distance has to win over it.
    m_Inputs.shadowDistance = 0.2f;
    CullLights(m_Inputs, m_Lights);
    EXPECT_FALSE(Find(light)->insideShadowRange);
}

TEST_F(LightCullingTest, WithoutAJobSystemTheTestsRunOnTheCaller)
{
    AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    AddLight(kLightPoint, OutsideRightPlane(3.0f), 2.0f);
    // The job system is shared by all tests in the process. It is taken down only for this one
    // cull and created again before any expectation runs.
    const bool hadJobs = IsMainJobSystemCreated();
    if (hadJobs)
        DestroyMainJobSystem();
    CullLights(m_Inputs, m_Lights);
    if (hadJobs)
        CreateMainJobSystem();
    // The same split as with jobs: one light on screen, and one at half fade off screen.
    EXPECT_EQ(1u, m_Lights.numPointLights);
    EXPECT_EQ(1u, m_Lights.numOffScreenPointLights);
}

TEST_F(LightCullingTest, UnsupportedTypesAreReported)
{
    Light& odd = AddLight(kLightPoint, Vector3f(0.0f, 0.0f, -10.0f));
    // Written straight into the record after the light was set up as a point, so culling is the
    // first to meet the type.
    odd.GetWritableLightData().m_Type = 6;
    // Has to exist before the cull, as it collects the messages logged from here on.
    LogCapture log;
    CullLights(m_Inputs, m_Lights);
    EXPECT_TRUE(m_Lights.lights.empty());
    ASSERT_FALSE(log.messages.empty());
    EXPECT_EQ("Unsupported light type", log.messages[0]);
}

// Light lists over hand-made nodes and active lights.
class NodeLightListTest : public testing::Test
{
protected:
    void TearDown() override { m_Active.Clear(); }

    // The reference points into m_Nodes and is good only until the next AddNode, which may move
    // the nodes. Set any further fields at once.
    RenderNode& AddNode(const Vector3f& center, float extent = 0.5f)
    {
        RenderNode& node = m_Nodes.emplace_back();
        node.localToWorld.SetTranslate(center);
        node.localAABB = AABB(Vector3f::zero, Vector3f(extent, extent, extent));
        // The world box is the local box moved by the node's translation. The two must agree, as a
        // list build may read either.
        node.worldAABB = AABB(center, Vector3f(extent, extent, extent));
        return node;
    }
    // Copies the record's fields into the entry, so set range, mask and mode before the call. The
    // group counters are left alone: the test sets them itself, and must add the lights in group
    // order because the counters divide the array.
    ActiveLight& AddActive(SharedLightData& light)
    {
        ActiveLight& entry = m_Active.lights.emplace_back();
        light.AddRef();
        entry.light = &light;
        entry.cullingMask = light.m_CullingMask.m_Bits;
        entry.importance = CalculateLightImportance(light);
        entry.renderMode = light.m_RenderMode;
        entry.lightType = light.m_Type;
        entry.lightmapBakeType = GetLightmapBakeType(light);
        const float r = light.m_Range;
        // A cube around the light that reaches its range on each side.
        entry.boundingBox = AABB(light.GetWorldPosition(), Vector3f(r, r, r));
        return entry;
    }
    // Copies the node's range out of the shared entry array, so the result stays good when the
    // lists are built again.
    std::vector<LightImportanceEntry> ListOf(uint32_t node) const
    {
        uint32_t count = 0;
        const LightImportanceEntry* entries = m_Lists.GetNodeLights(node, count);
        return std::vector<LightImportanceEntry>(entries, entries + count);
    }
    void Build(int32_t path = 1, uint32_t probeFlags = 0)
    {
        ScheduleNodeLightLists(path, m_Nodes.data(), uint32_t(m_Nodes.size()), m_Active, probeFlags, m_Lists);
        // Scheduling may leave the work to jobs that read the nodes and active lights. The lists
        // can be read, and the inputs changed, only after this wait.
        m_Lists.Sync();
    }

    std::vector<RenderNode> m_Nodes;
    ActiveLights m_Active;
    NodeLightLists m_Lists;
};

TEST_F(NodeLightListTest, NothingToDoLeavesTheOutputAlone)
{
    // A marker in the output. A build with neither lights nor nodes, and then one with a light but
    // no nodes, must both leave it in place instead of clearing the array.
    m_Lists.offsets.push_back(7u);
    Build();
    EXPECT_EQ(1u, m_Lists.offsets.size());
    SharedLightData light = MakeLight(kLightDirectional);
    AddActive(light);
    m_Active.numDirLights = 1;
    m_Nodes.clear();
    Build();
    EXPECT_EQ(1u, m_Lists.offsets.size());
}

TEST_F(NodeLightListTest, ImportancesAndFilters)
{
    SharedLightData shadowed = MakeLight(kLightDirectional, 0.5f, 1);
    SharedLightData plain = MakeLight(kLightDirectional, 0.5f);
    SharedLightData important = MakeLight(kLightDirectional, 0.5f, 0, kLightRenderModeImportant);
    SharedLightData unimportant = MakeLight(kLightDirectional, 0.5f, 0, kLightRenderModeNotImportant);
    SharedLightData layer2 = MakeLight(kLightDirectional, 0.5f);
    // Lights layer 2 only, where none of the nodes below is, so this light must appear in no list.
    layer2.m_CullingMask.m_Bits = 1u << 2;
    SharedLightData mixed = MakeLight(kLightDirectional, 0.5f);
    mixed.m_BakedIndex = 0;
    mixed.m_Lightmapping = kLightmappingMixed;
    // These five light every layer except 3. The layer 2 light does not reach layer 3 either,
    // which leaves the third node without lights.
    for (SharedLightData* light : {&shadowed, &plain, &important, &unimportant, &mixed})
        light->m_CullingMask.m_Bits = ~(1u << 3);
    for (SharedLightData* light : {&shadowed, &plain, &important, &unimportant, &layer2, &mixed})
        AddActive(*light);
    // All six entries are directional, so this one counter covers the array and position and range
    // play no part in the filters tested here.
    m_Active.numDirLights = 6;

    AddNode(Vector3f::zero);
    RenderNode& lightmapped = AddNode(Vector3f(5.0f, 0.0f, 0.0f));
    // An index of 0 or more marks the node as lightmapped. Mixed lights are then left out, as
    // their baked part is already in its lightmap.
    lightmapped.lightmapIndex = 0;
    RenderNode& otherLayer = AddNode(Vector3f(9.0f, 0.0f, 0.0f));
    otherLayer.layer = 3;
    Build();

    std::vector<LightImportanceEntry> list = ListOf(0);
    // Six lights less the one for layer 2.
    ASSERT_EQ(5u, list.size());
    // Sorted highest first; equal importances in any order.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_GE(list[i - 1].importance, list[i].importance);
    auto importanceOf = [&](int32_t index) {
        for (const LightImportanceEntry& e : list)
            if (e.lightIndex == index)
                return e.importance;
        // Stands for "not in the list". It lies far below the lowest real importance, about -1000.
        return -1e9f;
    };
    const float base = CalculateLightImportance(plain);
    // Shadows multiply the importance by 16, while the render mode adds or takes off 1000. The
    // plain light with the same intensity serves as the base for both.
    EXPECT_FLOAT_EQ(base * 16.0f, importanceOf(0));
    EXPECT_FLOAT_EQ(base, importanceOf(1));
    EXPECT_FLOAT_EQ(1000.0f + base, importanceOf(2));
    EXPECT_FLOAT_EQ(-1000.0f + base, importanceOf(3));
    EXPECT_EQ(-1e9f, importanceOf(4));
    // A lightmapped node never lists the mixed light.
    std::vector<LightImportanceEntry> mapped = ListOf(1);
    EXPECT_EQ(4u, mapped.size());
    EXPECT_TRUE(std::none_of(mapped.begin(), mapped.end(), [](const LightImportanceEntry& e) { return e.lightIndex == 5; }));
    // A layer no light lights: an empty range.
    EXPECT_TRUE(ListOf(2).empty());
    // Node i owns the entries from offsets[i] up to offsets[i + 1], so there is one offset more
    // than there are nodes and the last one is the total: 5 + 4 + 0 = 9.
    EXPECT_EQ(m_Lists.entries.size(), size_t(m_Lists.offsets[3]));
}

TEST_F(NodeLightListTest, ImportanceFiguresInTheRenderModeBiasAfterDistance)
{
    SharedLightData light = MakeLight(kLightPoint, 1.0f, 0, kLightRenderModeImportant);
    // Red counts 0.3 towards a light's brightness, so this colour gives 0.5. The node sits at the
    // light, where distance takes nothing off, and the important mode adds 1000, which makes
    // 1000.5.
    light.m_Color = ColorRGBAf(0.5f / 0.3f, 0.0f, 0.0f, 1.0f);
    light.m_Range = 100.0f;
    AddActive(light);
    m_Active.numPointLights = 1;
    AddNode(Vector3f::zero);
    Build();
    std::vector<LightImportanceEntry> list = ListOf(0);
    ASSERT_EQ(1u, list.size());
    EXPECT_FLOAT_EQ(1000.5f, list[0].importance);
}

TEST_F(NodeLightListTest, GeometryTestsAndTheOffscreenBit)
{
    SharedLightData near = MakeLight(kLightPoint);
    near.lightToWorld.SetTranslate(Vector3f(0.0f, 0.0f, 1.0f));
    near.m_Range = 2.0f;
    SharedLightData offscreen = MakeLight(kLightPoint);
    offscreen.lightToWorld.SetTranslate(Vector3f(20.0f, 0.0f, 0.0f));
    offscreen.m_Range = 2.0f;
    SharedLightData spot = MakeLight(kLightSpot);
    // Pointing along +z from z = -5, reach 10: the node at the origin is inside the cone.
    spot.lightToWorld.SetTranslate(Vector3f(0.0f, 0.0f, -5.0f));
    // Writes the inverse into worldToLight. The matrix was changed by hand, so both directions
    // have to be brought in line before the cone is tested in the light's space.
    spot.lightToWorld.Invert(spot.worldToLight);
    spot.m_Range = 10.0f;
    spot.Precalc();
    // Added in the order of the groups: spot, point, off-screen point. With the counters below,
    // index 2 is the off-screen light, and nothing else tells the build so.
    AddActive(spot);
    AddActive(near);
    AddActive(offscreen);
    m_Active.numSpotLights = 1;
    m_Active.numPointLights = 1;
    m_Active.numOffScreenPointLights = 1;

    // The first node is 5 along the spot's axis of 10 and 1 from the near point light, so it gets
    // both. The second is 1 from the off-screen light and out of reach of the others. The third is
    // out of reach of all three.
    AddNode(Vector3f::zero);
    AddNode(Vector3f(20.0f, 0.0f, 1.0f));
    AddNode(Vector3f(-50.0f, 0.0f, 0.0f));
    Build();
    std::vector<LightImportanceEntry> first = ListOf(0);
    ASSERT_EQ(2u, first.size());
    // The bit belongs to the node, not the camera: it is set only where the node's own list holds
    // an off-screen light.
    EXPECT_FALSE(m_Lists.HasOffscreenLights(0));
    std::vector<LightImportanceEntry> second = ListOf(1);
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(2, second[0].lightIndex);
    EXPECT_TRUE(m_Lists.HasOffscreenLights(1));
    EXPECT_TRUE(ListOf(2).empty());
    // The total of the three lists: 2 + 1 + 0.
    EXPECT_EQ(3u, m_Lists.offsets[3]);
}

TEST_F(NodeLightListTest, ManyNodesSplitIntoJobsJoinInNodeOrder)
{
    SharedLightData light = MakeLight(kLightDirectional);
    AddActive(light);
    m_Active.numDirLights = 1;
    // Enough nodes to be split over several jobs. The layers alternate between 0 and 1, so a list
    // that landed at the wrong node would show up as a wrong count.
    for (int32_t i = 0; i < 3000; ++i)
        AddNode(Vector3f(float(i), 0.0f, 0.0f)).layer = uint32_t(i % 2);
    // Changed on the entry alone, while the record keeps its own mask. The lists must follow the
    // entry, which then lights only the even nodes.
    m_Active.lights[0].cullingMask = 1u;
    Build();
    ASSERT_EQ(3001u, m_Lists.offsets.size());
    for (uint32_t i = 0; i < 3000; ++i)
        EXPECT_EQ(i % 2 == 0 ? 1u : 0u, uint32_t(ListOf(i).size())) << i;
    // Half of the 3000 nodes list the one light. A job that started from a wrong base offset would
    // spoil this sum.
    EXPECT_EQ(1500u, m_Lists.offsets[3000]);

    // One job on the calling thread builds the same lists, and so does scheduling without a job
    // system.
    NodeLightLists unscheduled;
    const bool hadJobs = IsMainJobSystemCreated();
    if (hadJobs)
        DestroyMainJobSystem();
    // No Sync follows: without a job system the lists are complete when the call returns.
    ScheduleNodeLightLists(1, m_Nodes.data(), uint32_t(m_Nodes.size()), m_Active, 0, unscheduled);
    if (hadJobs)
        CreateMainJobSystem();
    EXPECT_EQ(1500u, unscheduled.offsets[3000]);
    NodeLightLists single;
    BuildNodeLightListsOnCallingThread(1, m_Nodes.data(), uint32_t(m_Nodes.size()), m_Active, 0, single);
    ASSERT_EQ(m_Lists.offsets.size(), single.offsets.size());
    // Comparing every offset, not just the total, shows that each node's range is the same however
    // the work was divided.
    for (size_t i = 0; i < single.offsets.size(); ++i)
        EXPECT_EQ(m_Lists.offsets[i], single.offsets[i]) << i;
}
}

namespace
{
// A camera's culling pass lists the lights that reach it.
class CameraLightCullingTest : public CameraTest
{
};

TEST_F(CameraLightCullingTest, TheCullingResultListsTheCamerasLights)
{
    Camera& camera = MakeCamera("Main");
    GameObject* lamp = CreateGameObject("Lamp");
    m_Objects.push_back(lamp);
    // The camera looks down its transform's forward axis, +z.
    lamp->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, 10.0f));
    Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    GameObject* behind = CreateGameObject("Behind");
    m_Objects.push_back(behind);
    // Far behind the camera. It must get no entry at all, not even an off-screen one, which the
    // count of 1 below confirms.
    behind->GetTransform<Transform>()->SetPosition(Vector3f(0.0f, 0.0f, -100.0f));
    AddComponentByClassID(*behind, Light::kClassID);

    ASSERT_TRUE(camera.Cull());
    // Refers into the camera's last culling result, so it describes the Cull call just above.
    const ActiveLights& lights = camera.GetLastCullingResult()->activeLights;
    ASSERT_EQ(1u, lights.lights.size());
    EXPECT_EQ(&light.GetLightData(), lights.lights[0].light);
    EXPECT_EQ(1u, lights.numPointLights);
    EXPECT_TRUE(lights.lights[0].isVisible);
}
}

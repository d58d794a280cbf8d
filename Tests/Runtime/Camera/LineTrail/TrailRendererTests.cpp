// The trail renderer as a component: construction and reset, its stored form, the per-frame
// update (ageing from the old end, the distance test, the ring growing by one when full, bounds
// that never shrink, self-destruction of an emptied trail), and per camera the ribbon from the
// object's current position back through the points, newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
TrailRenderer& ProduceTrail()
{
    return *static_cast<TrailRenderer*>(Object::Produce(TrailRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

const ColorRGBA32 kWhite(255, 255, 255, 255);
const ColorRGBA32 kClearWhite(255, 255, 255, 0);

class TrailRendererTest : public LineTrailTest
{
protected:
    // One frame: the clock moves by 0.1 s, the object to x (z = 5), the trail updates.
    void Frame(TrailRenderer& trail, float x)
    {
        AdvanceTime(0.1);
        MoveTo(trail, Vector3f(x, 0, 5));
        UpdateTrail(trail);
    }
    static size_t RingSize(const TrailRenderer& trail) { return trail.GetPointList().GetPoints().size(); }
};
}

TEST(TrailRendererClass, ConstructionAndResetDefaults)
{
    TrailRenderer& trail = ProduceTrail();
    EXPECT_EQ(kRendererTypeTrail, trail.GetRendererType());
    EXPECT_EQ(0.0f, trail.GetTime());
    EXPECT_EQ(1.0f, trail.GetStartWidth());
    EXPECT_EQ(1.0f, trail.GetEndWidth());
    EXPECT_EQ(0.0f, trail.GetMinVertexDistance());
    EXPECT_FALSE(trail.GetAutodestruct());
    EXPECT_EQ(0, trail.GetLivePointCount());
    EXPECT_EQ(0u, trail.m_RenderData.GetFlags() & (kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
    trail.SetStartWidth(3.0f);
    trail.Reset();
    EXPECT_EQ(5.0f, trail.GetTime());
    EXPECT_FLOAT_EQ(0.1f, trail.GetMinVertexDistance());
    EXPECT_EQ(3.0f, trail.GetStartWidth());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kWhite, trail.GetColors().keys[i]) << i;
    EXPECT_EQ(kClearWhite, trail.GetColors().keys[4]);
    Object::DeleteLocked(&trail);
}

TEST(TrailRendererClass, TheStoredFormKeepsTheFiveKeysAsAGradient)
{
    TrailRenderer& source = ProduceTrail();
    source.Reset();
    source.SetTime(2.5f);
    source.SetEndWidth(0.25f);
    // Palindromic keys, as a reversal by type tree would turn a colour a swapped file keeps.
    source.SetColorKey(2, ColorRGBA32(4, 2, 2, 4));
    source.SetColorKey(4, ColorRGBA32(0, 9, 9, 0));
    source.SetAutodestruct(true);
    const std::vector<uint8_t> bytes = WriteObject(source);
    TrailRenderer& copy = ProduceTrail();
    ReadObject(copy, bytes);
    EXPECT_EQ(bytes, WriteObject(copy));
    EXPECT_EQ(ColorRGBA32(4, 2, 2, 4), copy.GetColors().keys[2]);
    EXPECT_TRUE(copy.GetAutodestruct());

    const TypeTree tree = BuildTypeTree(source);
    std::vector<uint8_t> reversed;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    TrailRenderer& swapped = ProduceTrail();
    ReadObjectSwapped(swapped, reversed);
    EXPECT_EQ(bytes, WriteObject(swapped));

    std::string colors;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        if (std::string(child.GetName()) != "m_Colors")
            continue;
        colors = std::string(child.GetTypeName()) + ":" + std::to_string(child.GetNode().m_MetaFlag & 0x800u);
        for (TypeTreeIterator key = child.FirstChild(); !key.IsNull(); key = key.NextSibling())
            colors += std::string(" ") + key.GetName() + ":" + key.GetTypeName() + ":" + key.FirstChild().GetName();
    }
    EXPECT_EQ("Gradient:2048 m_Color[0]:ColorRGBA:rgba m_Color[1]:ColorRGBA:rgba m_Color[2]:ColorRGBA:rgba m_Color[3]:ColorRGBA:rgba "
              "m_Color[4]:ColorRGBA:rgba",
              colors);
    for (TrailRenderer* trail : {&source, &copy, &swapped})
        Object::DeleteLocked(trail);
}

TEST_F(TrailRendererTest, PointsAgeOneByOneFromTheOldEndAndAFullRingGrowsByOne)
{
    TrailRenderer& trail = MakeTrail("ageing", Vector3f(0, 0, 5));
    trail.SetTime(0.25f);
    trail.SetMinVertexDistance(0.0f);
    // Moving every frame, then standing still from frame 6 on: a point lives 2.5 frames.
    // A still object sends no transform change, so no point is checked.
    const struct
    {
        float x;
        bool moved;
        int32_t live;
        size_t ring;
    } frames[] = {
        {0, true, 1, 1}, {1, true, 2, 2}, {2, true, 3, 3}, {3, true, 3, 3}, {4, true, 3, 3}, {4, false, 2, 3}, {4, false, 1, 3}, {4, false, 0, 3},
    };
    for (size_t f = 0; f < std::size(frames); ++f)
    {
        if (frames[f].moved)
            Frame(trail, frames[f].x);
        else
        {
            AdvanceTime(0.1);
            trail.SyncSceneMembership();
        }
        EXPECT_EQ(frames[f].live, trail.GetLivePointCount()) << "frame " << f;
        EXPECT_EQ(frames[f].ring, RingSize(trail)) << "frame " << f;
    }
    // The newest point is where the object stopped; the box kept every point seen.
    EXPECT_EQ(Vector3f(4, 0, 5), trail.GetPointList().GetPoints()[size_t(trail.GetNewestIndex())].position);
    EXPECT_EQ(Vector3f(-0.5f, -0.5f, 4.5f), trail.GetGrownBounds().min);
    EXPECT_EQ(Vector3f(4.5f, 0.5f, 5.5f), trail.GetGrownBounds().max);
    AABB box;
    trail.GetWorldAABB(box);
    EXPECT_EQ(Vector3f(2, 0, 5), box.m_Center);
}

TEST_F(TrailRendererTest, WithLifetimeZeroAPointLivesOnlyForItsFrame)
{
    TrailRenderer& trail = MakeTrail("flash", Vector3f(0, 0, 5));
    trail.SetTime(0.0f);
    trail.SetMinVertexDistance(0.0f);
    for (const float x : {0.0f, 1.0f, 2.0f})
    {
        Frame(trail, x);
        EXPECT_EQ(1, trail.GetLivePointCount()) << x;
        EXPECT_EQ(Vector3f(x, 0, 5), trail.GetLivePoint(0).position);
    }
    // No transform change, no point check: the last point ages out.
    AdvanceTime(0.1);
    trail.SyncSceneMembership();
    EXPECT_EQ(0, trail.GetLivePointCount());
    // Moving the transform requests the check through its change message.
    AdvanceTime(0.1);
    MoveTo(trail, Vector3f(9, 0, 5));
    trail.SyncSceneMembership();
    ASSERT_EQ(1, trail.GetLivePointCount());
    EXPECT_EQ(Vector3f(9, 0, 5), trail.GetLivePoint(0).position);
}

TEST_F(TrailRendererTest, ANewPointNeedsMoreThanTheMinimumDistanceFromTheNewest)
{
    TrailRenderer& trail = MakeTrail("spaced", Vector3f(0, 0, 5));
    trail.SetTime(100.0f);
    trail.SetMinVertexDistance(0.5f);
    const struct
    {
        float x;
        int32_t live;
    } frames[] = {{0.0f, 1}, {0.5f, 1}, {0.75f, 2}, {1.0f, 2}, {1.25f, 2}, {1.5f, 3}};
    for (const auto& f : frames)
    {
        Frame(trail, f.x);
        EXPECT_EQ(f.live, trail.GetLivePointCount()) << f.x;
    }
    EXPECT_EQ(Vector3f(1.5f, 0, 5), trail.GetLivePoint(2).position);
    EXPECT_EQ(Vector3f(0.75f, 0, 5), trail.GetLivePoint(1).position);
}

TEST_F(TrailRendererTest, AnEmptiedTrailWithAutodestructDestroysItsObjectOnlyAfterShowingPoints)
{
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::Produce(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    GetManagerContext().managers[kDelayedCallManagerSlot] = calls;
    TrailRenderer& shown = MakeTrail("shown", Vector3f(0, 0, 5));
    TrailRenderer& single = MakeTrail("single", Vector3f(0, 0, 5));
    for (TrailRenderer* trail : {&shown, &single})
    {
        trail->SetTime(0.15f);
        trail->SetMinVertexDistance(0.0f);
        trail->SetAutodestruct(true);
    }
    GameObject* shownObject = &shown.GetGameObject();
    const int32_t shownID = shownObject->GetInstanceID();
    const int32_t singleID = single.GetGameObject().GetInstanceID();
    // Frame by frame: where the shown trail's object goes (no move: no point check), and what
    // both trails then hold. The single trail only ever has its first point.
    const struct
    {
        bool moveShown;
        float x;
        int32_t shownLive, singleLive;
        bool shownAlive;
    } frames[] = {
        {true, 0, 1, 1, true},
        {true, 1, 2, 1, true},
        {false, 1, 1, 0, true},
        {false, 1, 0, 0, false},
    };
    bool first = true;
    for (const auto& f : frames)
    {
        AdvanceTime(0.1);
        if (f.moveShown)
        {
            MoveTo(shown, Vector3f(f.x, 0, 5));
            shown.OnTrailTransformChanged();
        }
        if (first)
            single.OnTrailTransformChanged();
        first = false;
        shown.SyncSceneMembership();
        single.SyncSceneMembership();
        EXPECT_EQ(f.shownLive, shown.GetLivePointCount());
        EXPECT_EQ(f.singleLive, single.GetLivePointCount());
        // The destruction waits for the delayed-call pass.
        EXPECT_NE(nullptr, Object::IDToPointer(shownID));
        calls->Update(kRunDynamicFrameRate);
        EXPECT_EQ(f.shownAlive, Object::IDToPointer(shownID) != nullptr);
        EXPECT_NE(nullptr, Object::IDToPointer(singleID));
        if (f.shownAlive)
        {
            EXPECT_EQ(f.x != 0.0f, shown.HasShownPoints());
        }
    }
    EXPECT_FALSE(single.HasShownPoints());
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), shownObject));
    calls->CleanupBeforeDestroy();
    Object::DeleteLocked(calls);
    GetManagerContext().managers[kDelayedCallManagerSlot] = nullptr;
}

TEST_F(TrailRendererTest, TheRibbonRunsFromTheObjectBackThroughThePointsNewestFirst)
{
    RecordingGfxDevice& device = UseRecordingDevice();
    Camera& camera = MakeViewCamera(Vector3f(0, 0, 0));
    TrailRenderer& trail = MakeTrail("ribbon", Vector3f(0, 0, 5));
    trail.SetTime(100.0f);
    trail.SetMinVertexDistance(1.0f);
    trail.SetStartWidth(2.0f);
    trail.SetEndWidth(0.0f);
    trail.SetColorKey(0, ColorRGBA32(255, 0, 0, 255));
    for (const float x : {0.0f, 2.0f, 4.0f})
        Frame(trail, x);
    // Too close to the newest point for a new one: only the head moves.
    Frame(trail, 4.5f);
    ASSERT_EQ(3, trail.GetLivePointCount());
    PrepareTrails(camera, {&trail});
    const LineTrailGeometryCache& cache = trail.GetGeometryCache();
    ASSERT_TRUE(device.GetDynamicVBO().IsChunkValid(cache.chunk));
    const LineVertex* ribbon = VerticesOf(cache);
    ASSERT_NE(nullptr, ribbon);
    const float expectedX[4] = {4.5f, 4.0f, 2.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        const LineVertex& lower = ribbon[2 * i];
        const LineVertex& upper = ribbon[2 * i + 1];
        EXPECT_NEAR(expectedX[i], 0.5f * (lower.position.x + upper.position.x), 1e-4f) << i;
        // Half widths 1, 2/3, 1/3, 0 across the segments (±y).
        EXPECT_NEAR(2.0f * (1.0f - float(i) / 3.0f), std::fabs(upper.position.y - lower.position.y), 1e-4f) << i;
        EXPECT_NEAR(float(i) / 3.0f, lower.u, 1e-6f) << i;
    }
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), ribbon[0].color);
    // The old end: key 3 blended 255/256 towards the transparent key 4.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 0), ribbon[7].color);

    RenderNodeQueue queue(kMemRenderer);
    FillQueue(queue, {&trail});
    ASSERT_EQ(1u, queue.GetNodeCount());
    const auto* data = static_cast<const LineTrailNodeData*>(queue.GetNode(0).rendererData);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(8u, data->vertexCount);
    EXPECT_EQ(cache.chunk.id, data->geometry.chunk.id);
    EXPECT_EQ(1u, queue.GetNode(0).perTypeFlags);
}

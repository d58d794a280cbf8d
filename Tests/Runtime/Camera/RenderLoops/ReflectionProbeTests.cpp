// The probe manager's culling data (the default pair, cube and card records, fallbacks to black)
// and the per-draw selection: overlap ranking, blend weights by usage and containment, forced
// anchors and box projection growing only the draw's copy.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbeSelection.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"

namespace probetest
{
namespace
{
using ReflectionProbeTest = ProbeGLESTest;

// Asks for an infinity on all three axes. isinf takes either sign, so a negative infinity would
// pass as well.
bool IsInfinite(const Vector3f& v)
{
    return std::isinf(v.x) && std::isinf(v.y) && std::isinf(v.z);
}

// Runs the default through three states: unresolved, a real cubemap, then unresolved again. No
// probe is added, so the cube and card lists must be empty while the default pair is still filled
// in.
TEST_F(ReflectionProbeTest, TheDefaultPairWithoutProbes)
{
    m_Manager.SetDefaultReflection(0, 1.0f);
    // This is a reference, not a copy. The checks after the second SetDefaultReflection read
    // through it without another GetCullingData call, so they also show that the default is
    // updated in place.
    const ReflectionProbeCullingData& data = m_Manager.GetCullingData();
    EXPECT_TRUE(data.cubeBounds.empty() && data.cubeProbes.empty() && data.cardFrames.empty() && data.cardProbes.empty());
    for (const ReflectionProbeSlot& slot : data.defaultProbes.probes)
    {
        EXPECT_TRUE(IsInfinite(slot.boxExtents));
        EXPECT_EQ(Vector3f(0, 0, 0), slot.boxCentre);
        EXPECT_EQ(GetBlackCubeTextureID(), slot.texture) << "an unresolved default shows the black cube";
        EXPECT_EQ(0.0f, slot.position.w);
    }
    EXPECT_EQ(0.0f, data.defaultProbes.blend);
    // Keeps the texture comparison in the loop meaningful: if the black cube had ID 0, a slot that
    // was never filled could match it.
    EXPECT_NE(0u, GetBlackCubeTextureID());

    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    cube->Reset();
    cube->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    // Both slots must take the cube's texture. The intensity of 0.5 is checked through the decode
    // values, which have to equal those computed directly for the same cube and intensity.
    m_Manager.SetDefaultReflection(cube->GetInstanceID(), 0.5f);
    EXPECT_EQ(cube->GetTextureID(), data.defaultProbes.probes[0].texture);
    EXPECT_EQ(cube->GetTextureID(), data.defaultProbes.probes[1].texture);
    EXPECT_EQ(GetReflectionProbeDecodeValues(cube, 0.5f), data.defaultProbes.probes[0].hdrDecode);
    // The default goes back to 0 before the cube is destroyed, so the manager is not left naming a
    // dead object when the test ends.
    m_Manager.SetDefaultReflection(0, 1.0f);
    DestroySingleObject(cube);
}

// Adds one probe of each kind the manager tells apart, builds the culling data once, and checks
// which list each probe lands in and how its fields are turned into a record.
TEST_F(ReflectionProbeTest, CubeAndCardRecords)
{
    // The x size is negative on purpose: the extent is half the absolute size, so (-4, 2, 6)
    // becomes (2, 1, 3).
    ReflectionProbe& cube = m_Records->Add(Vector3f(1, 2, 3), Vector3f(-4, 2, 6), 7);
    // The offset moves the box but not the recorded position: the bounds are centred on (1, 2, 3)
    // + (0, 1, 0) = (1, 3, 3), while the record keeps (1, 2, 3).
    cube.m_BoxOffset = Vector3f(0, 1, 0);
    cube.m_BoxProjection = true;
    cube.m_Mode = kReflectionProbeRealtime;
    ReflectionProbe& card = m_Records->Add(Vector3f(0, 0, 5), Vector3f(1, 1, 1));
    card.m_Type = kReflectionProbeCard;
    // The card's axes are divided by the scale. x is raised from 0.001 to 0.01, giving 1 / 0.01 =
    // 100 for the right axis, and y gives 1 / 2 = 0.5 for the up axis.
    card.m_GameObject->QueryComponent<Transform>()->SetLocalScale(Vector3f(0.001f, 2.0f, 1.0f));
    ReflectionProbe& other = m_Records->Add(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    other.m_Type = 5;
    // Every field above has to be set before this call, because the records checked below are
    // built here.
    m_Manager.UpdateCullingData();
    const ReflectionProbeCullingData& data = m_Manager.GetCullingData();

    ASSERT_EQ(1u, data.cubeBounds.size());
    EXPECT_EQ(0, cube.cullingIndex);
    EXPECT_EQ(Vector3f(1, 3, 3), data.cubeBounds[0].m_Center);
    EXPECT_EQ(Vector3f(2, 1, 3), data.cubeBounds[0].m_Extent) << "|size| / 2";
    EXPECT_EQ(GetBlackCubeTextureID(), data.cubeProbes[0].texture) << "a realtime probe never refreshed shows black";
    EXPECT_EQ(Vector3f(1, 2, 3), data.cubeProbes[0].position);
    EXPECT_EQ(1.0f, data.cubeProbes[0].boxProjection);
    EXPECT_EQ(7, data.cubeProbes[0].importance);

    ASSERT_EQ(1u, data.cardFrames.size());
    // The index counts within the probe's own list, so the first cube and the first card both hold
    // 0. It cannot be read without knowing the probe's type.
    EXPECT_EQ(0, card.cullingIndex);
    EXPECT_EQ(Vector3f(0, 0, 5), data.cardFrames[0].position);
    EXPECT_EQ(Vector3f(0, 0, 1), data.cardFrames[0].forward);
    EXPECT_EQ(Vector3f(100, 0, 0), data.cardProbes[0].right) << "a scale below 0.01 counts as 0.01";
    EXPECT_EQ(Vector3f(0, 0.5f, 0), data.cardProbes[0].up);
    EXPECT_EQ(GetBlackTextureID(), data.cardProbes[0].texture) << "cards fall back to the black 2D texture";

    EXPECT_EQ(0, other.cullingIndex) << "another type gets index 0 and no record";

    // Started only after the culling data is built, so the single expected entry can come only
    // from the GetTextureForMode call below.
    LogRecorderForTests log;
    // A mode outside the known ones yields texture 0 and one logged error. It is set this late so
    // that the records above are built from the realtime mode.
    cube.m_Mode = 9;
    EXPECT_EQ(0, cube.GetTextureForMode());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Unknown probe mode: 9", log.entries[0].message);
    EXPECT_EQ(kLogTypeError, log.entries[0].type);
}

// Cube records made straight into culling data: one per (centre, extents, importance).
struct ProbeBox
{
    Vector3f centre;
    Vector3f extents;
    int32_t importance;
    // The default lets the three-value entries in the tables below leave this out.
    bool boxProjection = false;
};

// Textures are numbered from 1 in list order, so probe index i shows texture i + 1 and a test can
// tell from the texture alone which probe was chosen.
ReflectionProbeCullingData MakeData(std::initializer_list<ProbeBox> boxes)
{
    ReflectionProbeCullingData data;
    const float infinity = std::numeric_limits<float>::infinity();
    // 99 lies above any texture number the lists here reach, so a default slot cannot be mistaken
    // for a probe.
    data.defaultProbes.probes[0].texture = data.defaultProbes.probes[1].texture = 99;
    data.defaultProbes.probes[0].boxExtents = data.defaultProbes.probes[1].boxExtents = Vector3f(infinity, infinity, infinity);
    TextureID texture = 1;
    for (const ProbeBox& box : boxes)
    {
        data.cubeBounds.push_back(AABB(box.centre, box.extents));
        ReflectionProbeCubeRecord record;
        record.texture = texture++;
        record.position = box.centre;
        record.importance = box.importance;
        record.boxProjection = box.boxProjection ? 1.0f : 0.0f;
        data.cubeProbes.push_back(record);
    }
    return data;
}

// Each case gives the expected textures of both slots and the weight of the first one. A slot with
// no probe to fill it takes the default texture 99.
TEST(ReflectionProbeSelection, WhichTwoProbesAndTheirWeight)
{
    struct Case
    {
        const char* what;
        ReflectionProbeCullingData data;
        AABB bounds;
        uint32_t usage;
        int32_t forced;
        TextureID first;
        TextureID second;
        float blend;
    };
    // Volume 1. Where the probes enclose this box their overlaps tie at 1, so importance or centre
    // distance has to decide the order.
    const AABB unit(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    // Spans x from 1.5 to 2.5. The usage 2 probe starts at x = 2 and covers 0.5 of this box's
    // volume of 1, hence the weight 0.5; the usage 1 case is also only half covered but still
    // weighs 1.
    const AABB halfIn(Vector3f(2, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    // In the larger-overlap case the bounds span x from -0.5 to 1.5 with volume 2. The small box
    // covers 1.5 and the big one 2, so texture 2 comes first and the weight is 1 - 1.5 / 2 = 0.25.
    // In the simple-usage case the second box lies inside the first and covers the object fully,
    // where that same rule would give 0; usage 3 gives 1 instead.
    const Case cases[] = {
        {"no probes: the default pair", MakeData({}), unit, 1, -1, 99, 99, 0.0f},
        {"touching no probe: the default pair", MakeData({{{10, 0, 0}, {1, 1, 1}, 1}}), unit, 1, -1, 99, 99, 0.0f},
        {"one probe, usage 1: weight 1, default second", MakeData({{{2, 0, 0}, {0.5f, 4, 4}, 1}}), halfIn, 1, -1, 1, 99, 1.0f},
        {"one probe, usage 2: the covered fraction", MakeData({{{2.5f, 0, 0}, {0.5f, 4, 4}, 1}}), halfIn, 2, -1, 1, 99, 0.5f},
        {"three overlapping: the two most important", MakeData({{{0, 0, 0}, {5, 5, 5}, 1}, {{0, 0, 0}, {4, 4, 4}, 3}, {{0, 0, 0}, {3, 3, 3}, 2}}),
         unit, 1, -1, 2, 3, 1.0f},
        {"equal importance and overlap: the nearer box centre first",
         MakeData({{{3, 0, 0}, {5, 5, 5}, 1}, {{-1, 0, 0}, {5, 5, 5}, 1}}), unit, 1, -1, 2, 1, 0.5f},
        {"equal importance, the larger overlap first; the second box inside the first: 1 - e / V",
         MakeData({{{0, 0, 0}, {1, 1, 1}, 1}, {{0, 0, 0}, {3, 3, 3}, 1}}), AABB(Vector3f(0.5f, 0, 0), Vector3f(1, 0.5f, 0.5f)), 1, -1, 2, 1,
         0.25f},
        {"a forced anchor probe wins with weight 1", MakeData({{{0, 0, 0}, {5, 5, 5}, 9}, {{0, 0, 0}, {4, 4, 4}, 1}}), unit, 2, 1, 2, 99, 1.0f},
        {"simple usage: weight 1", MakeData({{{0, 0, 0}, {5, 5, 5}, 1}, {{0.5f, 0, 0}, {4, 4, 4}, 1}}), unit, 3, -1, 1, 2, 1.0f},
    };
    for (const Case& c : cases)
    {
        ReflectionProbeBlend out;
        // A forced index of -1 means no anchor probe and is paired with importance -1. In the
        // forced case index 1 wins over a probe of importance 9, although the importance passed
        // along is only 4.
        SelectReflectionProbes(c.data, c.bounds, c.forced, c.forced != -1 ? 4 : -1, c.usage, out);
        EXPECT_EQ(c.first, out.probes[0].texture) << c.what;
        EXPECT_EQ(c.second, out.probes[1].texture) << c.what;
        EXPECT_NEAR(c.blend, out.blend, 1e-5f) << c.what;
    }
}

// Checks the two helpers behind the selection on their own: first the overlap volume with its
// special results, then the weight for each relation between two probes.
TEST(ReflectionProbeSelection, OverlapAndWeightRules)
{
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // Separate boxes return -1 rather than 0, which keeps "no contact" distinct from the tiny
    // positive result of a flat object.
    EXPECT_EQ(-1.0f, ReflectionProbeOverlapVolume(box, AABB(Vector3f(5, 0, 0), Vector3f(1, 1, 1))));
    // The boxes share x from 0.5 to 1 and all of y and z: 0.5 * 2 * 2 = 2.
    EXPECT_FLOAT_EQ(2.0f, ReflectionProbeOverlapVolume(box, AABB(Vector3f(1.5f, 0, 0), Vector3f(1, 1, 1))));
    // With no height its volume is 0, so a plain product would give no overlap and a covered
    // fraction would divide by zero.
    const AABB flat(Vector3f(0, 0, 0), Vector3f(0.5f, 0, 0.5f));
    EXPECT_FLOAT_EQ(0.00001f, ReflectionProbeOverlapVolume(flat, box)) << "a flat object still overlaps";
    EXPECT_FLOAT_EQ(1.0f, ReflectionProbeBlendWeight(1, box, -1, AABB::zero, flat, 2, 0.00001f, 0.0f))
        << "a flat object inside a box counts as covered";

    // Of the boxes used here, big contains box, while side and box only touch at x = 1 and neither
    // contains the other. These are the containment relations the cases need.
    const AABB big(Vector3f(0, 0, 0), Vector3f(3, 3, 3));
    const AABB side(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        const char* what;
        int32_t importance0, importance1;
        AABB box0, box1;
        float d, e;
        float weight;
    };
    const AABB bounds(Vector3f(0, 0, 0), Vector3f(1, 1, 1));  // volume 8
    const Case cases[] = {
        {"second less important: d / V", 2, 1, box, big, 4, 8, 0.5f},
        {"second more important: 1 - e / V", 1, 2, big, box, 8, 2, 0.75f},
        {"equal, 0 inside 1: d / V", 1, 1, box, big, 6, 8, 0.75f},
        {"equal, 1 inside 0: 1 - e / V", 1, 1, big, box, 8, 6, 0.25f},
        {"equal, neither inside: d / (d + e)", 1, 1, side, box, 3, 1, 0.75f},
    };
    // With V = 8 the cases give 4 / 8, 1 - 2 / 8, 6 / 8, 1 - 6 / 8 and 3 / (3 + 1). Importance is
    // compared first; containment matters only when it is equal.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.weight, ReflectionProbeBlendWeight(c.importance0, c.box0, c.importance1, c.box1, bounds, 1, c.d, c.e)) << c.what;
    // Importance -1 with a zero box stands for a missing second probe. The plain fraction would be
    // 80 / 8 = 10.
    EXPECT_FLOAT_EQ(1.0f, ReflectionProbeBlendWeight(1, box, -1, AABB::zero, bounds, 2, 80, 0)) << "usage 2 clamps to 1";
    EXPECT_FLOAT_EQ(1.0f, ReflectionProbeBlendWeight(1, box, -1, AABB::zero, bounds, 1, 2, 0)) << "usage 1: one probe weighs 1";
}

TEST(ReflectionProbeSelection, BoxProjectionGrowsOnlyTheDrawsCopy)
{
    // The boxes have equal importance and differ in size, and only the first uses box projection.
    // The object reaches x = 2.5, outside both of them.
    const ReflectionProbeCullingData data = MakeData({{{0, 0, 0}, {1, 1, 1}, 1, true}, {{0, 0, 0}, {2, 2, 2}, 1, false}});
    const AABB bounds(Vector3f(1.5f, 0, 0), Vector3f(1, 0.5f, 0.5f));
    ReflectionProbeBlend out;
    SelectReflectionProbes(data, bounds, -1, -1, 1, out);
    // The slot is found by its w flag and not by position, because the order follows overlap: the
    // larger box covers more of the object (1.5 against 0.5) and so takes the first slot.
    const ReflectionProbeSlot& projected = out.probes[0].position.w > 0 ? out.probes[0] : out.probes[1];
    const AABB grown(projected.boxCentre, projected.boxExtents);
    // The slot's box is the union of the probe's box and the object's bounds. Only the maximum x
    // moves, from 1 to 2.5, since the object stays within the box on the other sides.
    EXPECT_EQ(Vector3f(-1, -1, -1), grown.GetMin());
    EXPECT_EQ(Vector3f(2.5f, 1, 1), grown.GetMax());
    EXPECT_EQ(Vector3f(1, 1, 1), data.cubeBounds[0].m_Extent) << "the culling data keeps its box";

    RenderNode node;
    node.reflectionProbeBounds = bounds;
    ReflectionProbeBlend defaults;
    defaults.blend = 0.125f;
    // The output still holds the previous selection, so the blend must really be overwritten.
    // These bounds overlap both probes, so 0.125 can only come from the defaults.
    GetReflectionProbeBlendData(data, node, defaults, out);
    EXPECT_EQ(0.125f, out.blend) << "usage 0 takes the given default blend";
}

TEST(ReflectionProbeSelection, AnAnchorOnlyMovesTheBounds)
{
    const AABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    AABB out;
    // Both start at 7 so that the checks for -1 fail if the function leaves them untouched. With
    // no anchor the bounds pass through unchanged and no probe is forced.
    int32_t index = 7, importance = 7;
    EXPECT_EQ(nullptr, ResolveReflectionProbeAnchor(nullptr, bounds, out, index, importance));
    EXPECT_EQ(bounds, out);
    EXPECT_EQ(-1, index);
    EXPECT_EQ(-1, importance);
}
} // namespace
} // namespace probetest

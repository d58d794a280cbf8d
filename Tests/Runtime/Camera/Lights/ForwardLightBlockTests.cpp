// The forward light block: which lights of a node's list become the main light, pixel lights,
// vertex lights or SH, the boundary fades, the vertex-lit pass, off-screen lights and the SH
// start value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/Camera/Lights/LightBlockTestSupport.h"

namespace
{
using Spec = LightBlockFixture::LightSpec;

// Turns the light pointers of a block into light indices, so a test can compare contents and order
// with a plain list. A light's index is its place in the order of the fixture's Add calls.
std::vector<int32_t> Indices(const ActiveLight* const* lights, int32_t count)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i)
        out.push_back(lights[i]->lightIndex);
    return out;
}

// Each coefficient gets its own non-zero value (0.01, 0.02, 0.03 and so on), so a swapped or
// dropped coefficient shows, and a start from the ambient cannot be mistaken for a start from
// zero.
LightingInputs MakeAmbient()
{
    LightingInputs inputs;
    for (int32_t i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        inputs.ambientSH.sh[i] = 0.01f * float(i + 1);
    return inputs;
}

// The ambient of MakeAmbient with light-probe data present but empty: every probe query answers
// zero.
const LightingInputs& WithProbeData()
{
    // Both objects are static because the inputs keep a pointer to the probe data and the settings
    // keep a pointer to the inputs. Temporaries would leave those pointers dangling.
    static const LightProbeData s_Tetrahedra;
    static const LightingInputs s_Inputs = [] {
        LightingInputs inputs = MakeAmbient();
        inputs.tetrahedra = &s_Tetrahedra;
        return inputs;
    }();
    return s_Inputs;
}

// The tolerance is absolute and applies per coefficient; it absorbs rounding differences from
// adding lights in another order.
bool SameSH(const SphericalHarmonicsL2& a, const SphericalHarmonicsL2& b)
{
    for (int32_t i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        if (std::fabs(a.sh[i] - b.sh[i]) > 1e-6f)
            return false;
    return true;
}

TEST(ForwardLightBlock, WalkTable)
{
    // Expected lights are given by index in the order of the Add calls, and a main of -1 stands
    // for no main light. A fade of 1 means the last light of that list is at full strength.
    struct Case
    {
        const char* what;
        std::function<void(LightBlockFixture&, ForwardLightsSettings&)> setUp;
        int32_t main;
        std::vector<int32_t> add;
        std::vector<int32_t> vertex;
        float lastAddFade;
        float lastVertexFade;
    };
    // The fade is (last - next) / (previous - next + 0.001), using the importances around the
    // boundary. For 5, 3, 1 that is 2 / 4.001, about 0.5. The 0.001 keeps the division defined
    // when the neighbours are equally important.
    const float t531 = (3.0f - 1.0f) / (5.0f - 1.0f + 0.001f);
    const Case cases[] = {
        {"pixel count 2, importances 5 3 1: the second pixel light is also the first vertex light",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // Light 1 takes the second and last pixel slot, with light 2 behind it. It appears in
             // both lists, so the vertex version can make up for what the pixel version loses
             // while fading.
             s.pixelLightCount = 2;
             f.Add({kLightPoint, 5}), f.Add({kLightPoint, 3}), f.Add({kLightPoint, 1});
         },
         -1, {0, 1}, {1, 2}, t531, 1.0f},
        {"the same on a lightmapped node: no vertex lights",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             s.pixelLightCount = 2;
             s.flags = kForwardLightsLightmapped;
             f.Add({kLightPoint, 5}), f.Add({kLightPoint, 3}), f.Add({kLightPoint, 1});
         },
         -1, {0, 1}, {}, t531, 1.0f},
        {"five vertex candidates: four vertex lights, the last one faded",
         [](LightBlockFixture& f, ForwardLightsSettings&) {
             // Light 3 is the last that fits and light 4 is the next one: (2 - 1) / (3 - 1 +
             // 0.001), just under 0.5. Where light 4 ends up is checked in the SH test.
             for (float importance : {5.0f, 4.0f, 3.0f, 2.0f, 1.0f})
                 f.Add({kLightPoint, importance});
         },
         -1, {}, {0, 1, 2, 3}, 1.0f, (2.0f - 1.0f) / (3.0f - 1.0f + 0.001f)},
        {"four vertex lights already: the inserted pixel light pushes the last one off",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // Lights 2 to 5 fill the four vertex slots first. Putting boundary light 1 in front
             // pushes light 5 out, so light 4 becomes the last one and its fade is measured
             // against light 5.
             s.pixelLightCount = 2;
             for (float importance : {7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f})
                 f.Add({kLightPoint, importance});
         },
         -1, {0, 1}, {1, 2, 3, 4}, (6.0f - 5.0f) / (7.0f - 5.0f + 0.001f), (3.0f - 2.0f) / (4.0f - 2.0f + 0.001f)},
        {"important lights are always pixel lights and never the boundary; not-important never",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The important light uses up the single pixel slot, so light 1 is a vertex light
             // despite being next in line. Light 0 is not repeated among the vertex lights as an
             // ordinary boundary light would be.
             s.pixelLightCount = 1;
             f.Add({kLightPoint, 1005, kLightRenderModeImportant}), f.Add({kLightPoint, 3}), f.Add({kLightPoint, 1});
             f.Add({kLightPoint, -999, kLightRenderModeNotImportant});
         },
         -1, {0}, {1, 2, 3}, 1.0f, 1.0f},
        {"the main light of the active lights is drawn by the base pass only",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The main light takes no pixel slot: with a count of 2, both point lights are still
             // pixel lights.
             s.pixelLightCount = 2;
             f.active.hasMainLight = true;
             f.Add({kLightDirectional, 9}), f.Add({kLightPoint, 4}), f.Add({kLightPoint, 2});
         },
         0, {1, 2}, {}, 1.0f, 1.0f},
        {"a directional light found in the walk becomes the main light",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The only pixel slot is already taken when the walk reaches the directional light.
             // It still becomes the main light and does not fall through to the vertex lights.
             s.pixelLightCount = 1;
             f.Add({kLightPoint, 9}), f.Add({kLightDirectional, 4});
         },
         1, {0}, {}, 1.0f, 1.0f},
        {"a cookie directional light is never the main light: a pixel light when allowed",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             s.pixelLightCount = 1;
             f.active.hasMainLight = true;
             f.Add({kLightDirectional, 9, kLightRenderModeAuto, true});
         },
         -1, {0}, {}, 1.0f, 1.0f},
        {"a cookie main candidate is kept when another directional light becomes main",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             s.pixelLightCount = 1;
             f.active.hasMainLight = true;
             // The false keeps the light out of the entry list, so it is light 0 without being
             // walked first. Its entry is pushed by hand after light 1, which keeps the entries in
             // descending importance: 5, then 3.
             f.Add({kLightDirectional, 3, kLightRenderModeAuto, true}, false);
             f.Add({kLightDirectional, 5});
             f.entries.push_back(LightImportanceEntry{0, 3});
         },
         1, {0}, {}, 1.0f, 1.0f},
        {"realtime lights on a lightmapped node never become main in the walk",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The directional light is refused as main and takes the pixel slot instead, leaving
             // nothing for light 1 on a lightmapped node. With a single pixel slot the expected
             // fade is 1, although another light follows.
             s.pixelLightCount = 1;
             s.flags = kForwardLightsLightmapped;
             f.Add({kLightDirectional, 5, kLightRenderModeAuto, false, false, kLightBakeRealtime});
             f.Add({kLightPoint, 3});
         },
         -1, {0}, {}, 1.0f, 1.0f},
        {"mixed lights on a lightmapped node can",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // Differs from the case before in the bake type only. The directional light is now
             // main, which frees the pixel slot for the point light.
             s.pixelLightCount = 1;
             s.flags = kForwardLightsLightmapped;
             f.Add({kLightDirectional, 5, kLightRenderModeAuto, false, false, kLightBakeMixed});
             f.Add({kLightPoint, 3});
         },
         0, {1}, {}, 1.0f, 1.0f},
        {"the first light chosen as main still can be realtime on a lightmapped node",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             s.flags = kForwardLightsLightmapped;
             f.active.hasMainLight = true;
             f.Add({kLightDirectional, 5});
         },
         0, {}, {}, 1.0f, 1.0f},
        {"no companion pass: nothing else per pixel",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The pixel count of 4 has no effect without the extra pass, and even the important
             // light drops to a vertex light.
             s.pixelLightCount = 4;
             s.flags = kForwardLightsNoAddPass;
             f.Add({kLightPoint, 5, kLightRenderModeImportant}), f.Add({kLightPoint, 3});
         },
         -1, {}, {0, 1}, 1.0f, 1.0f},
        {"only the main light: the list is not walked",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The two point lights appear in neither list, although the pixel count would have
             // room for both.
             s.pixelLightCount = 4;
             s.flags = kForwardLightsMainLightOnly;
             f.active.hasMainLight = true;
             f.Add({kLightDirectional, 9}), f.Add({kLightPoint, 5}), f.Add({kLightPoint, 3});
         },
         0, {}, {}, 1.0f, 1.0f},
        {"off-screen lights are left out of other passes",
         [](LightBlockFixture& f, ForwardLightsSettings&) {
             f.Add({kLightPoint, 5}), f.Add({kLightPoint, 4, kLightRenderModeAuto, false, true}), f.Add({kLightPoint, 3});
         },
         -1, {}, {0, 2}, 1.0f, 1.0f},
    };
    const LightingInputs inputs = MakeAmbient();
    for (const Case& c : cases)
    {
        // The set-up functions change both the fixture and the settings, so each case starts with
        // new ones.
        LightBlockFixture fixture;
        ForwardLightsSettings settings;
        settings.lightingInputs = &inputs;
        c.setUp(fixture, settings);
        const ForwardLightsBlock& block = fixture.Compute(settings, true);
        EXPECT_EQ(c.main < 0 ? nullptr : fixture.Light(c.main), block.mainLight) << c.what;
        EXPECT_EQ(c.add, Indices(block.GetAddLights(), block.addLightCount)) << c.what;
        EXPECT_EQ(c.vertex, Indices(block.GetVertexLights(), block.vertexLightCount)) << c.what;
        EXPECT_FLOAT_EQ(c.lastAddFade, block.lastAddLightFade) << c.what;
        EXPECT_FLOAT_EQ(c.lastVertexFade, block.lastVertexLightFade) << c.what;
        EXPECT_EQ(1.0f, block.mainLightOcclusion) << c.what;
    }
}

TEST(ForwardLightBlock, VertexLitPassTakesEightIncludingOffscreenLights)
{
    LightBlockFixture fixture;
    // Importances fall from 10 to 1, light 0 is directional, and lights 1, 4 and 7 are off-screen.
    // All three are within the eight expected, so skipping off-screen lights here would show in
    // the indices.
    for (int32_t i = 0; i < 10; ++i)
        fixture.Add({i == 0 ? kLightDirectional : kLightPoint, float(10 - i), kLightRenderModeAuto, false, i % 3 == 1});
    fixture.active.hasMainLight = true;
    const LightingInputs inputs = MakeAmbient();
    ForwardLightsSettings settings;
    settings.flags = kForwardLightsVertexLitPass;
    settings.pixelLightCount = 4;
    settings.lightingInputs = &inputs;
    const ForwardLightsBlock& block = fixture.Compute(settings, true);
    // The directional light is an ordinary vertex light in this pass, at the head of the list,
    // even though the active lights name a main light.
    EXPECT_EQ(nullptr, block.mainLight);
    EXPECT_EQ(0, block.addLightCount);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), Indices(block.GetVertexLights(), block.vertexLightCount));
    // The SH stays at zero: the ambient is not put in, and lights 8 and 9, which found no slot,
    // are not added either.
    EXPECT_TRUE(SameSH(SphericalHarmonicsL2(), block.sh));
    EXPECT_EQ(1.0f, block.lastAddLightFade);
    // Lights are left over behind the eighth one, but this pass does not fade its last light.
    EXPECT_EQ(1.0f, block.lastVertexLightFade);
}

TEST(ForwardLightBlock, ShStartsFromAmbientOrZeroAndCollectsLights)
{
    const LightingInputs inputs = MakeAmbient();
    struct Case
    {
        const char* what;
        std::function<void(LightBlockFixture&, ForwardLightsSettings&)> setUp;
        // The lights added to the SH with their weights, on top of the start value.
        std::vector<std::pair<int32_t, float>> inSH;
        bool fromAmbient;
    };
    // The same boundary fade as in the walk table, needed here for the part of the light that goes
    // into the SH.
    const float t531 = (3.0f - 1.0f) / (5.0f - 1.0f + 0.001f);
    const Case cases[] = {
        {"the fifth vertex candidate",
         [](LightBlockFixture& f, ForwardLightsSettings&) {
             for (float importance : {5.0f, 4.0f, 3.0f, 2.0f, 1.0f})
                 f.Add({kLightPoint, importance});
         },
         {{4, 1.0f}}, true},
        {"a lightmapped node: lights that are not pixel lights add nothing",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // Light 0 takes the pixel slot. The remaining point lights and the cookie directional
             // light find no place and are dropped, leaving the ambient unchanged.
             s.flags = kForwardLightsLightmapped;
             s.pixelLightCount = 1;
             for (float importance : {5.0f, 4.0f, 3.0f, 2.0f, 1.0f})
                 f.Add({kLightPoint, importance});
             f.Add({kLightDirectional, 0.5f, kLightRenderModeAuto, true});
         },
         {}, true},
        {"a cookie directional light without a companion pass",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // The cookie rules it out as main light, and without the extra pass it cannot be a
             // pixel light, so its full weight goes into the SH.
             s.flags = kForwardLightsNoAddPass;
             f.active.hasMainLight = true;
             f.Add({kLightDirectional, 5, kLightRenderModeAuto, true});
         },
         {{0, 1.0f}}, true},
        {"a directional pixel boundary fades in through the SH",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // A directional boundary light is balanced through the SH, where a point light would
             // be repeated as a vertex light. The pixel part is t531 and the SH part 1 - t531,
             // which add up to the full light.
             s.pixelLightCount = 2;
             f.Add({kLightPoint, 5}), f.Add({kLightDirectional, 3, kLightRenderModeAuto, true}), f.Add({kLightPoint, 1});
         },
         {{1, 1.0f - t531}}, true},
        {"a probe-lit node starts from zero when the scene has probe data",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // With probe data present the block must leave the ambient out, so only the light
             // itself is expected in the SH.
             s.probesAllowed = true;
             s.lightingInputs = &WithProbeData();
             f.node.SetLightProbeUsage(1);
             f.Add({kLightDirectional, 5, kLightRenderModeNotImportant});
         },
         {{0, 1.0f}}, false},
        {"a probe-lit node without probe data starts from the ambient",
         [](LightBlockFixture& f, ForwardLightsSettings& s) {
             // Same node and light as the case before, but the inputs carry no probe data. That
             // alone switches the start value back to the ambient.
             s.probesAllowed = true;
             f.node.SetLightProbeUsage(1);
             f.Add({kLightDirectional, 5, kLightRenderModeNotImportant});
         },
         {{0, 1.0f}}, true},
    };
    for (const Case& c : cases)
    {
        LightBlockFixture fixture;
        ForwardLightsSettings settings;
        // Assigned before setUp runs, because the probe data case replaces this pointer with its
        // own inputs.
        settings.lightingInputs = &inputs;
        c.setUp(fixture, settings);
        const ForwardLightsBlock& block = fixture.Compute(settings);
        SphericalHarmonicsL2 expected;
        if (c.fromAmbient)
            expected = inputs.ambientSH;
        // The expected value is built with AddLightToSH itself, so this test checks which lights
        // are added and with what weight. The attenuation is checked separately further down.
        for (const auto& [index, weight] : c.inSH)
            AddLightToSH(weight, fixture.node.worldAABB, *fixture.Light(index)->light, expected);
        EXPECT_TRUE(SameSH(expected, block.sh)) << c.what;
        if (!c.inSH.empty())
        {
            // Makes sure the listed lights really change the SH. If their contribution were zero,
            // the comparison above would pass even with a light missing.
            EXPECT_FALSE(SameSH(c.fromAmbient ? inputs.ambientSH : SphericalHarmonicsL2(), block.sh)) << c.what;
        }
        EXPECT_EQ(1.0f, block.mainLightOcclusion) << c.what;
    }
}

TEST(ForwardLightBlock, BlocksFollowEachOtherInOneArray)
{
    LightBlockFixture fixture;
    fixture.Add({kLightPoint, 5}), fixture.Add({kLightPoint, 3});
    ForwardLightsSettings settings;
    settings.pixelLightCount = 1;
    const size_t first = ComputeForwardLightsBlock(fixture.blocks, fixture.entries.data(), 2, fixture.active, fixture.node,
                                                   false, settings);
    // A count of 1 hides the second entry, so this block has a pixel light and no vertex light,
    // while the first block has one of each. The differing contents show whether one block wrote
    // over the other.
    const size_t second = ComputeForwardLightsBlock(fixture.blocks, fixture.entries.data(), 1, fixture.active, fixture.node,
                                                    false, settings);
    // Blocks are identified by their offset, and references are taken only after both calls,
    // because adding a block can move the array's storage.
    const ForwardLightsBlock& a = GetForwardLightsBlock(fixture.blocks, first);
    EXPECT_EQ(0u, first);
    // The second block starts exactly where the first one ends, so GetSize has to include the
    // light lists and any padding. The alignment check below depends on that.
    EXPECT_EQ(a.GetSize(), second);
    EXPECT_EQ(second + GetForwardLightsBlock(fixture.blocks, second).GetSize(), fixture.blocks.size());
    EXPECT_EQ(0u, second % alignof(ForwardLightsBlock));
    EXPECT_EQ(1, a.addLightCount);
    EXPECT_EQ(1, a.vertexLightCount);
    EXPECT_EQ(1, GetForwardLightsBlock(fixture.blocks, second).addLightCount);
    EXPECT_EQ(0, GetForwardLightsBlock(fixture.blocks, second).vertexLightCount);
}

TEST(ForwardLightBlock, AddLightToShAttenuatesByDistanceAndRange)
{
    SharedLightData light;
    light.Reset();
    light.m_Type = kLightPoint;
    light.m_Range = 10.0f;
    light.Precalc();
    Matrix4x4f at;
    // The light is 4 above the centre of a box with extents of 1, which gives the squared distance
    // of 16 and squared extent of 3 used below.
    at.SetTranslate(Vector3f(0, 4, 0));
    light.lightToWorld = at;
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

    SphericalHarmonicsL2 sh, expected;
    AddLightToSH(1.0f, box, light, sh);
    // d² = 16 beats e² = 3: a = 1 / (16 · 25 / 100 + 1) = 0.2, arriving from +y.
    const ColorRGBAf& c = light.finalColor;
    expected.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(c.r * 0.2f, c.g * 0.2f, c.b * 0.2f, c.a * 0.2f));
    EXPECT_TRUE(SameSH(expected, sh));

    // A range below the box: scaled by r² / e².
    light.m_Range = 1.0f;
    // The range is changed without another Precalc, and the result is still expected to follow it.
    // Here r² = 1 is less than e² = 3, so the falloff 1 / 401 is multiplied by 1 / 3, about
    // 0.00083.
    SphericalHarmonicsL2 small, smallExpected;
    AddLightToSH(1.0f, box, light, small);
    const float a = 1.0f / (16.0f * 25.0f / 1.0f + 1.0f) * (1.0f / 3.0f);
    smallExpected.AddDirectionalLight(Vector3f(0, 1, 0), ColorRGBAf(c.r * a, c.g * a, c.b * a, c.a * a));
    EXPECT_TRUE(SameSH(smallExpected, small));

    // A light with no range at the box centre adds nothing (and no NaN).
    light.m_Range = 0.0f;
    // An identity matrix puts the light at the centre of a box without size, so distance, extent
    // and range are all zero and a plain falloff formula would divide zero by zero.
    light.lightToWorld = Matrix4x4f();
    SphericalHarmonicsL2 none;
    AddLightToSH(1.0f, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), light, none);
    // The comparison is exact, and a NaN fails it too, since NaN equals nothing.
    for (float value : none.sh)
        EXPECT_EQ(0.0f, value);

    // A directional light arrives from against its forward axis.
    SharedLightData sun;
    sun.Reset();
    sun.m_Type = kLightDirectional;
    sun.Precalc();
    SphericalHarmonicsL2 lit, litExpected;
    // The weight of 0.5 scales the colour and nothing else: the expected value has no distance or
    // range term, so the box does not matter for a directional light.
    AddLightToSH(0.5f, box, sun, lit);
    const Vector3f forward = sun.GetForward();
    const ColorRGBAf& s = sun.finalColor;
    litExpected.AddDirectionalLight(-forward, ColorRGBAf(s.r * 0.5f, s.g * 0.5f, s.b * 0.5f, s.a * 0.5f));
    EXPECT_TRUE(SameSH(litExpected, lit));
}
}

namespace
{
TEST(ForwardLightBlock, FromTheCamerasLightListsWithTheirOffscreenBit)
{
    LightBlockFixture fixture;
    // The false leaves the fixture's own entries empty, because this test supplies them through
    // the node lists.
    fixture.Add({kLightPoint, 5}, false);
    fixture.Add({kLightPoint, 4, kLightRenderModeAuto, false, true}, false);
    NodeLightLists lists;
    // Node 0 has no lights; node 1 both, with its off-screen bit.
    lists.entries.push_back(LightImportanceEntry{0, 5});
    lists.entries.push_back(LightImportanceEntry{1, 4});
    lists.offsets.push_back(0);
    // A node's entries run from its own offset to the next one: 0 to 0 for node 0, and 0 to 2 for
    // node 1. The end of node 0 is read from this value, so the flag bit has to be masked off
    // there as well, or node 0 would seem to have lights.
    lists.offsets.push_back(0 | kOffscreenLightsBit);
    lists.offsets.push_back(2);
    ForwardLightsSettings settings;
    settings.pixelLightCount = 2;
    const size_t empty = ComputeForwardLightsBlock(fixture.blocks, lists, 0, fixture.active, fixture.node, settings);
    const size_t both = ComputeForwardLightsBlock(fixture.blocks, lists, 1, fixture.active, fixture.node, settings);
    EXPECT_EQ(0, GetForwardLightsBlock(fixture.blocks, empty).addLightCount);
    const ForwardLightsBlock& block = GetForwardLightsBlock(fixture.blocks, both);
    // Light 1 is off-screen and is left out, although the pixel count of 2 still has a free slot.
    EXPECT_EQ(std::vector<int32_t>{0}, Indices(block.GetAddLights(), block.addLightCount));
    EXPECT_EQ(0, block.vertexLightCount);
}

TEST(ForwardLightBlock, OnlyTheLastPixelLightFades)
{
    // The block is filled by hand, since the getter needs just the count and the stored fade. With
    // three lights, index 2 is the last and returns 0.25; the ones before it return 1.
    ForwardLightsBlock block{};
    block.addLightCount = 3;
    block.lastAddLightFade = 0.25f;
    EXPECT_EQ(1.0f, block.GetAddLightFade(0));
    EXPECT_EQ(1.0f, block.GetAddLightFade(1));
    EXPECT_EQ(0.25f, block.GetAddLightFade(2));
}
}

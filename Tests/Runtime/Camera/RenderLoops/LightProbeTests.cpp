// The tetrahedral walk over light-probe cells (inner weights, outer cells with their side test
// and extrusion, oscillation and bad neighbours), probe sets by hash, the realtime-coefficient
// hand-over, and the lighting inputs blending four probes in an inner cell and three outside.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Cameras/Probes/LightProbeProxyVolumeManager.h"
#include "Runtime/Camera/Cameras/Probes/LightProbes.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Camera/RenderLoops/LightProbeFixture.h"

namespace probetest
{
namespace
{
// Walks from x through the fourth float, so it relies on Vector4f keeping x, y, z and w next to
// each other. The text names the failing row when a test loops over a table.
void ExpectWeights(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_NEAR((&expected.x)[k], (&actual.x)[k], 1e-5f) << what << ", weight " << k;
}

// gtest builds a new fixture object for each test, so a test may rewrite neighbours, probe sets or
// coefficients in m_Probes without affecting the next one.
class LightProbeTest : public testing::Test
{
protected:
    void SetUp() override { MakeFixture(m_Probes); }
    LightProbes m_Probes;
};

TEST_F(LightProbeTest, TheWalkFindsTheCellAndItsWeights)
{
    struct Case
    {
        const char* what;
        Vector3f position;
        int32_t hint;
        int32_t cell;
        Vector4f weights;
    };
    // Lower-cell weights are (1 - x - y - z, x, y, z): (0.1, 0.2, 0.3) gives 0.4, 0.1, 0.2, 0.3.
    // In the upper cell probe 4 weighs (x + y + z - 1) / 2, so (0.5, 0.5, 0.5) gives 0.25 for each
    // corner. A point on the shared face has weight 0 there in both cells; zero counts as inside,
    // so the walk stays in the cell it came from.
    const Case cases[] = {
        {"inside the lower cell", {0.1f, 0.2f, 0.3f}, 0, kCellBelow, {0.4f, 0.1f, 0.2f, 0.3f}},
        {"a hint of -5 starts at cell 0", {0.1f, 0.2f, 0.3f}, -5, kCellBelow, {0.4f, 0.1f, 0.2f, 0.3f}},
        {"a hint of n starts at cell 0", {0.1f, 0.2f, 0.3f}, 3, kCellBelow, {0.4f, 0.1f, 0.2f, 0.3f}},
        {"from the upper cell across the shared face", {0.1f, 0.2f, 0.3f}, kCellAbove, kCellBelow, {0.4f, 0.1f, 0.2f, 0.3f}},
        {"into the upper cell", {0.5f, 0.5f, 0.5f}, 0, kCellAbove, {0.25f, 0.25f, 0.25f, 0.25f}},
        {"on the shared face, reached from below", {0.25f, 0.25f, 0.5f}, kCellBelow, kCellBelow, {0, 0.25f, 0.25f, 0.5f}},
        {"on the shared face, reached from above", {0.25f, 0.25f, 0.5f}, kCellAbove, kCellAbove, {0, 0.25f, 0.25f, 0.5f}},
        {"below the hull: the outer cell's face weights, w3 = 0", {0.2f, 0.2f, -0.5f}, 0, kCellOuter, {0.6f, 0.2f, 0.2f, 0}},
        {"starting in the outer cell on its inner side walks back in", {0.1f, 0.2f, 0.3f}, kCellOuter, kCellBelow, {0.4f, 0.1f, 0.2f, 0.3f}},
    };
    for (const Case& c : cases)
    {
        // The hint goes in as the starting cell and comes back as the cell found, so each row
        // needs a copy it can overwrite.
        int32_t hint = c.hint;
        Vector4f weights;
        float t = 0.0f;
        m_Probes.m_Data.FindTetrahedron(c.position, hint, weights, t);
        EXPECT_EQ(c.cell, hint) << c.what;
        ExpectWeights(c.weights, weights, c.what);
    }
}

TEST_F(LightProbeTest, OuterCellsSideTestAndExtrusion)
{
    const Tetrahedron& outer = m_Probes.m_Data.m_Tetrahedra[kCellOuter];
    Vector4f weights;
    float t = 0.0f;
    // The fixture's outer cell lies below z = 0. At z = 0.5 the point is on the hull's side, so no
    // extrusion is solved: w = -1 marks it as outside the cell and t carries the signed distance.
    m_Probes.m_Data.SolveOuterCell(outer, Vector3f(0.2f, 0.2f, 0.5f), weights, t);
    ExpectWeights(Vector4f(0, 0, 0, -1), weights, "inner side");
    EXPECT_FLOAT_EQ(-0.5f, t) << "t is the side value there";

    // A cubic t³ + u t² + v t + w = 0 from the offsets alone (matrix zero): t must be a root.
    struct Cubic
    {
        const char* what;
        float u, v, w;
        float root;
    };
    const Cubic cubics[] = {
        {"one real root (disc >= 0): t³ - 8", 0, 0, -8, 2.0f},
        {"three real roots (disc < 0): (t - 1)(t - 2)(t - 3)", -6, 11, -6, NAN},
        {"t³ + 1, a negative cube root", 0, 0, 1, -1.0f},
        {"all zero: t = 0, not 0 / 0", 0, 0, 0, 0.0f},
    };
    // The -1 in the last index selects the cubic. The other three must still name real probes,
    // because the face weights are computed from their positions.
    Tetrahedron cubic = {};
    cubic.indices[0] = 0, cubic.indices[1] = 1, cubic.indices[2] = 2, cubic.indices[3] = -1;
    for (const Cubic& c : cubics)
    {
        cubic.offsets[0] = c.u, cubic.offsets[1] = c.v, cubic.offsets[2] = c.w;
        // With a zero matrix the position adds nothing to u, v and w. It only has to lie below the
        // face, here at z = -0.5, so that the side test lets the solve run.
        m_Probes.m_Data.SolveOuterCell(cubic, Vector3f(0.2f, 0.2f, -0.5f), weights, t);
        // Putting t back into the polynomial accepts whichever real root was chosen: for (t - 1)(t
        // - 2)(t - 3), t = 3 gives 27 - 54 + 33 - 6 = 0.
        EXPECT_NEAR(0.0, double(t) * t * t + c.u * double(t) * t + c.v * double(t) + c.w, 1e-4) << c.what;
        // NAN in the table means that the row doesn't fix which root is returned; comparing with
        // it would always fail.
        if (!std::isnan(c.root))
        {
            EXPECT_NEAR(c.root, t, 1e-5f) << c.what;
        }
        EXPECT_EQ(0.0f, weights.w) << c.what;
        EXPECT_FALSE(std::isnan(weights.x)) << c.what;
    }

    // Quadratics: a vanishing u falls back to the linear root, a negative discriminant to 0.
    Tetrahedron quadratic = cubic;
    // Both -3 here and the fixture's -2 take the quadratic u t² + v t + w. The corners are kept
    // from the cubic cell, and the loop overwrites the offsets.
    quadratic.indices[3] = -3;
    const Cubic quadratics[] = {
        {"linear: t = -w / v", 0, 2, -1, 0.5f},
        {"u and v vanish: 0", 0, 0, 5, 0.0f},
        {"t² - 4 = 0: the positive root", 1, 0, -4, 2.0f},
        {"no real root: 0", 1, 0, 4, 0.0f},
    };
    for (const Cubic& c : quadratics)
    {
        quadratic.offsets[0] = c.u, quadratic.offsets[1] = c.v, quadratic.offsets[2] = c.w;
        m_Probes.m_Data.SolveOuterCell(quadratic, Vector3f(0.2f, 0.2f, -0.5f), weights, t);
        EXPECT_NEAR(c.root, t, 1e-5f) << c.what;
    }
}

TEST_F(LightProbeTest, TheWalkStopsOnOscillationAndOnBadNeighbours)
{
    LightProbeData& data = m_Probes.m_Data;
    // Far outside the +x side: the cells point at each other and never contain it.
    const Vector3f far(5.0f, 0.1f, 0.1f);
    // The upper cell's neighbours already all lead to the lower one, so after this change the walk
    // can only go 0, 1, 0, whichever face it leaves through.
    for (int32_t& n : data.m_Tetrahedra[kCellBelow].neighbours)
        n = kCellAbove;
    Vector4f weights;
    float t = 0.0f;
    int32_t hint = kCellBelow;
    data.FindTetrahedron(far, hint, weights, t);
    EXPECT_EQ(kCellBelow, hint) << "the walk revisits the cell of two steps before and stops there";
    // Neither cell contains the point: the lower one gives probe 0 a weight of 1 - 5.2 = -4.2, the
    // upper one gives probes 2 and 3 a weight of -2 each.
    EXPECT_LT(std::min(std::min(weights.x, weights.y), std::min(weights.z, weights.w)), 0.0f);

    // One negative index, one equal to the cell count (the first past the end) and one far beyond
    // it. The walk must stay where it is and not index the array with them.
    for (int32_t bad : {-7, 3, 1000})
    {
        for (int32_t& n : data.m_Tetrahedra[kCellBelow].neighbours)
            n = bad;
        hint = kCellBelow;
        data.FindTetrahedron(far, hint, weights, t);
        EXPECT_EQ(kCellBelow, hint) << "neighbour " << bad;
        ExpectWeights(Vector4f(1 - 5.2f, 5.0f, 0.1f, 0.1f), weights, "the current cell's weights");
    }

    LightProbeData empty;
    // Without cells even a hint that is out of range has to come back as 0.
    hint = 4;
    empty.FindTetrahedron(far, hint, weights, t);
    EXPECT_EQ(0, hint);
}

TEST_F(LightProbeTest, ProbeSetsByHash)
{
    const Hash128 low(5, 1), middle(5, 9), high(40, 0);
    // Added out of order on purpose, and before the index is rebuilt, as the lookup must not
    // depend on the order of insertion.
    m_Probes.m_Data.m_ProbeSets.push_back(ProbeSetInfo{high, 3, 2});
    m_Probes.m_Data.m_ProbeSets.push_back(ProbeSetInfo{low, 0, 1});
    m_Probes.m_Data.m_ProbeSets.push_back(ProbeSetInfo{middle, 1, 2});
    m_Probes.RebuildProbeSetIndex();
    struct Case
    {
        Hash128 hash;
        int32_t first;
    };
    // The misses lie below all sets, above all sets and in both gaps. (5, 5) shares its first
    // number with two sets and (6, 0) has a smaller second number than the set before it, so both
    // halves of the hash have to be compared in order.
    const Case cases[] = {{low, 0}, {middle, 1}, {high, 3}, {Hash128(1, 0), -1}, {Hash128(90, 0), -1}, {Hash128(5, 5), -1}, {Hash128(6, 0), -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.first, m_Probes.FindProbeSet(c.hash)) << c.hash.u64[0] << " " << c.hash.u64[1];
}

// Static because the registered callback is a plain function with no argument to carry a counter.
int32_t s_Updates = 0;
void CountUpdate()
{
    ++s_Updates;
}

TEST_F(LightProbeTest, RealtimeCoefficientsOnlyOfTheProbeCount)
{
    CallbackArray<>& updated = GetEngineCallbackRegistry().lightProbesUpdated;
    // The registry is global and outlives the test, so the callback has to be taken out again at
    // the end.
    updated.Register(&CountUpdate);
    s_Updates = 0;
    SphericalHarmonicsL2 five[5];
    SphericalHarmonicsL2 four[4];
    m_Probes.SetRealtimeCoefficients(four, 4);
    EXPECT_EQ(nullptr, m_Probes.GetRealtimeCoefficients());
    m_Probes.SetRealtimeCoefficients(nullptr, 0);
    EXPECT_EQ(0, s_Updates) << "a wrong size (or none for five probes) calls nobody";
    m_Probes.SetRealtimeCoefficients(five, 5);
    // The same address comes back: the probes keep the caller's array, not a copy, so it must stay
    // alive for as long as they are read.
    EXPECT_EQ(five, m_Probes.GetRealtimeCoefficients());
    EXPECT_EQ(1, s_Updates);
    m_Probes.SetRealtimeCoefficients(four, 4);
    EXPECT_EQ(five, m_Probes.GetRealtimeCoefficients()) << "the old array stays";

    LightProbes none;
    none.SetRealtimeCoefficients(nullptr, 0);
    // Zero matches a probe count of zero, so this call notifies. A total of 2 also shows that the
    // refused array of four before it notified nobody.
    EXPECT_EQ(2, s_Updates) << "no probes and no array is accepted";
    updated.Unregister(&CountUpdate);
}

TEST_F(LightProbeTest, RealtimeCoefficientsDirtyAutomaticVolumes)
{
    ASSERT_NE(nullptr, GetLightProbeProxyVolumeManager());
    LightProbeProxyVolume automatic, onRequest;
    onRequest.m_RefreshMode = 2;
    // Cleared by hand so that a set flag at the end can only have come from a later step.
    automatic.m_Dirty = onRequest.m_Dirty = false;
    GetLightProbeProxyVolumeManager()->Register(automatic);
    GetLightProbeProxyVolumeManager()->Register(onRequest);
    SphericalHarmonicsL2 five[5];
    m_Probes.SetRealtimeCoefficients(five, 5);
    EXPECT_TRUE(automatic.m_Dirty);
    EXPECT_FALSE(onRequest.m_Dirty);
    // The volumes are locals, so they must leave the manager before the test returns.
    GetLightProbeProxyVolumeManager()->Unregister(automatic);
    GetLightProbeProxyVolumeManager()->Unregister(onRequest);
}

TEST_F(LightProbeTest, LightingInputsBlendTheCellsProbes)
{
    LightmapSettings settings(kMemBaseObject, kCreateObjectDefault);
    settings.GetGISettings().m_IndirectOutputScale = 2.0f;
    LightingInputs inputs;
    inputs.Init(&settings, nullptr);
    LightProbeSample sample;
    // With no probes attached the call fails and leaves -1 as the cell, which must not be used as
    // an index.
    EXPECT_FALSE(InterpolateLightProbes(inputs, Vector3f(0.1f, 0.2f, 0.3f), 0, sample));
    EXPECT_EQ(-1, sample.tetrahedronIndex);
    EXPECT_EQ(0, inputs.flags);

    settings.SetLightProbes(&m_Probes);
    EXPECT_TRUE(settings.HasLightProbes());
    // The inputs are initialised again after each change to the probes that a later check relies
    // on.
    inputs.Init(&settings, nullptr);
    EXPECT_EQ(3, inputs.flags);
    struct Case
    {
        const char* what;
        Vector3f position;
        int32_t probes;
    };
    const Case cases[] = {
        {"an inner cell blends four probes", {0.1f, 0.2f, 0.3f}, 4},
        {"the upper inner cell", {0.5f, 0.5f, 0.6f}, 4},
        {"an outer cell blends three", {0.3f, 0.1f, -2.0f}, 3},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(InterpolateLightProbes(inputs, c.position, 0, sample)) << c.what;
        const int32_t* indices = m_Probes.m_Data.m_Tetrahedra[sample.tetrahedronIndex].indices;
        SphericalHarmonicsL2 sh;
        ComputeProbeSH(inputs, sample, sh);
        // Uses the sample's own cell and weights, so it checks the blend and not the walk. The
        // first case gives 0.4·10 + 0.1·20 + 0.2·30 + 0.3·40 = 24. For the outer cell the count of
        // 3 keeps the sum away from the fourth index, which is -2 and no probe.
        const float expected = BlendedConstant(indices, sample.weights, c.probes);
        EXPECT_NEAR(expected, sh.sh[0], 1e-4f) << c.what;
        // 26 is the last of the 27 coefficients. A fixture probe has the same value in all of
        // them, so the first and last must blend alike.
        EXPECT_NEAR(expected, sh.sh[26], 1e-4f) << c.what;
    }

    // Realtime SH adds at the lightmap settings' indirect scale.
    SphericalHarmonicsL2 realtime[5];
    realtime[1].sh[0] = 1.0f;
    m_Probes.SetRealtimeCoefficients(realtime, 5);
    inputs.Init(&settings, nullptr);
    SphericalHarmonicsL2 one;
    GetProbeSH(inputs, 1, one);
    // Probe 1 has 20 baked, plus 1 realtime times the scale of 2 set above.
    EXPECT_FLOAT_EQ(20.0f + 2.0f, one.sh[0]);
    GetProbeSH(inputs, 9, one);
    EXPECT_EQ(0.0f, one.sh[0]) << "an index past the probes gives zero";

    // Occlusion: probes occluded from baked light 4 by 0.5.
    for (int32_t i = 0; i < 5; ++i)
        m_Probes.m_BakedLightOcclusion.push_back(ProbeOcclusion{4, 0.5f});
    inputs.Init(&settings, nullptr);
    SharedLightData light;
    light.m_BakedIndex = 4;
    InterpolateLightProbes(inputs, Vector3f(0.1f, 0.2f, 0.3f), 0, sample);
    // All five probes hold the same 0.5 and the weights sum to 1, so the blend is 0.5 at any point
    // inside.
    EXPECT_NEAR(0.5f, ComputeProbeOcclusion(inputs, sample, &light), 1e-5f);
    light.m_BakedIndex = 3;
    // No probe has an entry for baked light 3, so it counts as not occluded.
    EXPECT_NEAR(1.0f, ComputeProbeOcclusion(inputs, sample, &light), 1e-5f);
    settings.SetLightProbes(nullptr);
}
} // namespace
} // namespace probetest

// The shadow state the light passes set: keywords, the shadow data and cascade constants, soft
// shadows, and the rules of the shadow-map jobs (their split, the caster keys, the normal bias).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Table-driven cases feed one set of inputs at a time to the shadow functions and compare what
// comes back, or what lands in shared state. Results arrive by three routes: returned values,
// keyword bits in m_Context, and builtin vectors and matrices on the recording device, which
// stands in as the current device for the length of a test. The keywords and the device outlive a
// single call, so a loop either sets them afresh for each case or relies on the last call's
// result.
class ShadowShaderStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The previous device has to be read before the install replaces it, as TearDown puts this
        // pointer back. TearDown runs before the fixture's members are destroyed, so the current
        // device never points at a dead m_Device.
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
    }
    void TearDown() override { InstallGfxDevice(m_Previous); }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    ShaderPassContext m_Context{kMemTempAlloc};
};

TEST_F(ShadowShaderStateTest, ShadowKeywordsFollowTypeShadowsProjectionAndScreenSpace)
{
    struct Case
    {
        int32_t lightType;
        int32_t shadowType;
        int32_t projection;
        bool screenSpace;
        bool softAllowed;
        // Keyword bits 5 to 10 expected on.
        uint32_t bits;
    };
    constexpr uint32_t depth = 1u << kKeywordShadowsDepth, screen = 1u << kKeywordShadowsScreen, cube = 1u << kKeywordShadowsCube,
                       soft = 1u << kKeywordShadowsSoft, spheres = 1u << kKeywordShadowsSplitSpheres;
    // Screen space takes the place of the depth or cube keyword, whatever the light type. Without
    // it a point light gets cube and the others depth. A directional light adds the split spheres
    // in the row with shadows on and projection 1, but not in the row with shadow type 0. Soft
    // needs shadow type 2 and softAllowed: the third row differs from the second only in
    // softAllowed and loses the bit.
    const Case cases[] = {
        {kLightSpot, 1, 0, false, true, depth},
        {kLightSpot, 2, 1, false, true, depth | soft},
        {kLightSpot, 2, 1, false, false, depth},
        {kLightPoint, 1, 1, false, true, cube},
        {kLightDirectional, 1, 1, false, true, depth | spheres},
        {kLightDirectional, 0, 1, false, true, depth},
        {kLightDirectional, 2, 0, true, true, screen | soft},
        {kLightPoint, 2, 1, true, true, screen | soft},
    };
    // Starting with the bits switched on proves that the call also clears what a light does not
    // use; from a clean context a missing disable would go unnoticed.
    for (const Case& c : cases)
    {
        // Whatever the previous light left.
        for (int32_t bit = kKeywordShadowsDepth; bit <= kKeywordShadowsSplitSpheres; ++bit)
            m_Context.keywords.Enable(bit);
        SetShadowKeywords(m_Context, c.lightType, c.shadowType, c.projection, c.screenSpace, c.softAllowed);
        uint32_t on = 0;
        // Reads one keyword further than the loop above enables, so a single-cascade bit switched
        // on by the call would show up as an extra bit.
        for (int32_t bit = kKeywordShadowsDepth; bit <= kKeywordShadowsSingleCascade; ++bit)
            on |= m_Context.keywords.IsEnabled(bit) ? 1u << bit : 0u;
        EXPECT_EQ(c.bits, on) << c.lightType << " " << c.shadowType << " " << c.projection << " " << c.screenSpace;
    }
    // Bits 4 and 11 lie just outside the shadow range and belong to other state. They are switched
    // on here to show that the reset clears its own range and leaves its neighbours alone.
    m_Context.keywords.Enable(4);
    m_Context.keywords.Enable(11);
    m_Context.keywords.Enable(kKeywordShadowsSingleCascade);
    ResetShadowKeywords(m_Context);
    for (int32_t bit = kKeywordShadowsDepth; bit <= kKeywordShadowsSingleCascade; ++bit)
        EXPECT_FALSE(m_Context.keywords.IsEnabled(bit)) << bit;
    EXPECT_TRUE(m_Context.keywords.IsEnabled(4));
    EXPECT_TRUE(m_Context.keywords.IsEnabled(11));
}

TEST_F(ShadowShaderStateTest, SoftShadowsNeedBothBuildFlagsTheQualityAndTheDevice)
{
    struct Case
    {
        bool build;
        bool soft;
        int32_t shadows;
        float distance;
        bool deviceRulesOut;
        bool enabled;
    };
    // The first row meets each condition and the other five break one apiece, so a failing row
    // names the condition that was ignored.
    const Case cases[] = {
        {true, true, 2, 40.0f, false, true},  {false, true, 2, 40.0f, false, false}, {true, false, 2, 40.0f, false, false},
        {true, true, 1, 40.0f, false, false}, {true, true, 2, 0.0f, false, false},   {true, true, 2, 40.0f, true, false},
    };
    for (const Case& c : cases)
    {
        // The function takes no device argument; this limit reaches it through the current device,
        // which is why the fixture's device must be installed.
        m_Device.MutableCaps().noSoftShadows = c.deviceRulesOut;
        EXPECT_EQ(c.enabled, AreSoftShadowsEnabled(c.build, c.soft, c.shadows, c.distance))
            << c.build << c.soft << c.shadows << c.distance << c.deviceRulesOut;
    }
}

TEST_F(ShadowShaderStateTest, LightShadowDataFadesOverTheLastFifthBeforeTheFadeDistance)
{
    struct Case
    {
        float strength, distance, fade;
        Vector4f expected;
    };
    const float infinity = std::numeric_limits<float>::infinity();
    // A far clip of 100.
    const Case cases[] = {
        {1.0f, 50.0f, 50.0f, Vector4f(0.0f, 2.0f, 0.1f, -4.0f)},
        {0.75f, 40.0f, 30.0f, Vector4f(0.25f, 2.5f, 0.125f, -2.75f)},
        {0.5f, 40.0f, 0.0f, Vector4f(0.5f, infinity, 0.0f, 1.0f)},
    };
    for (const Case& c : cases)
    {
        const Vector4f data = CalculateLightShadowData(100.0f, c.strength, c.distance, c.fade);
        EXPECT_FLOAT_EQ(c.expected.x, data.x) << c.fade;
        // The float comparison accepts two equal infinities, which the last row needs.
        EXPECT_FLOAT_EQ(c.expected.y, data.y) << c.fade;
        EXPECT_NEAR(c.expected.z, data.z, 1e-6f) << c.fade;
        EXPECT_NEAR(c.expected.w, data.w, 1e-5f) << c.fade;
    }
}

TEST_F(ShadowShaderStateTest, CascadeConstantsCarrySplitsSpheresScalesAndTheSingleCascadeKeyword)
{
    Matrix4x4f matrices[4];
    for (int32_t i = 0; i < 4; ++i)
        matrices[i].SetScale(Vector3f(0.5f, 0.5f, 0.5f)).Translate(Vector3f(float(i), 0.0f, 0.0f));
    const float splits[5] = {0.3f, 3.0f, 8.0f, 20.0f, 40.0f};
    const Vector4f spheres[4] = {Vector4f(0, 0, -2, 4), Vector4f(0, 0, -5, 16), Vector4f(0, 0, -14, 81), Vector4f(0, 0, -30, 400)};
    // The order matters twice: the call with 2 has to switch off the keyword that the call with 1
    // switched on, and the call with 4 comes last because the checks below read the constants it
    // leaves on the device.
    for (int32_t count : {1, 2, 4})
    {
        SetCascadeShadowConstants(matrices, count, splits, spheres, m_Context);
        EXPECT_EQ(count < 2, m_Context.keywords.IsEnabled(kKeywordShadowsSingleCascade)) << count;
    }
    const BuiltinShaderParamValues& values = m_Device.GetBuiltinParamValues();
    const BuiltinVector4& near = values.vectors[kShaderVecLightSplitsNear];
    const BuiltinVector4& far = values.vectors[kShaderVecLightSplitsFar];
    // Five split distances make four ranges: near takes entries 0 to 3 and far takes entries 1 to
    // 4, so each cascade's far is the next one's near.
    EXPECT_EQ((std::vector<float>{0.3f, 3.0f, 8.0f, 20.0f}), (std::vector<float>{near.x, near.y, near.z, near.w}));
    EXPECT_EQ((std::vector<float>{3.0f, 8.0f, 20.0f, 40.0f}), (std::vector<float>{far.x, far.y, far.z, far.w}));
    // The w of each sphere is already a squared radius, gathered here into one vector: 81 stands
    // for a radius of 9.
    const BuiltinVector4& radii = values.vectors[kShaderVecShadowSplitSqRadii];
    EXPECT_EQ((std::vector<float>{4.0f, 16.0f, 81.0f, 400.0f}), (std::vector<float>{radii.x, radii.y, radii.z, radii.w}));
    EXPECT_EQ(-14.0f, values.vectors[kShaderVecShadowSplitSpheres0 + 2].z);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_TRUE(CompareApproximatelyMatrix(matrices[i], values.matrices[kShaderMatWorldToShadow0 + i], 0.0f)) << i;
    // Equal scales give ones; a cascade of twice the texel density halves its scale.
    const BuiltinVector4& scales = values.vectors[kShaderVecShadowCascadeScales];
    EXPECT_FLOAT_EQ(1.0f, scales.x);
    EXPECT_FLOAT_EQ(1.0f, scales.y);
    EXPECT_FLOAT_EQ(1.0f, scales.w);
    // The scale is the first cascade's over this one's: 0.5 / 1.0 = 0.5. The other matrices stay
    // as they were, and the call is needed again to write the new constants.
    matrices[2].SetScale(Vector3f(1.0f, 1.0f, 1.0f));
    SetCascadeShadowConstants(matrices, 4, splits, spheres, m_Context);
    EXPECT_NEAR(0.5f, values.vectors[kShaderVecShadowCascadeScales].z, 1e-5f);
}

TEST_F(ShadowShaderStateTest, JobCountsSplitPointLightsByFacesAndOthersByCasters)
{
    struct Case
    {
        const char* what;
        int32_t type;
        int32_t workers;
        int32_t casters;
        int32_t jobs;
        int32_t perJob;
    };
    // perJob counts cube faces for a point light and casters for the rest, so jobs times perJob
    // gives 6 faces (2 * 3, 6 * 1, 3 * 2) or the caster count (8 * 125 = 1000). More workers do
    // not force a split: 256 casters stay in one job with 8 workers, while 300 make two jobs with
    // 4.
    const Case cases[] = {
        {"point, 300 casters, 4 workers: faces 0-2 and 3-5", kLightPoint, 4, 300, 2, 3},
        {"point, 800 casters, 6 workers: a face each", kLightPoint, 6, 800, 6, 1},
        {"point, 400 casters, 3 workers: two faces each", kLightPoint, 3, 400, 3, 2},
        {"point, 256 casters", kLightPoint, 8, 256, 1, 6},
        {"point, one worker", kLightPoint, 1, 1000, 1, 6},
        {"directional, 1000 casters, 8 workers", kLightDirectional, 8, 1000, 8, 125},
        {"spot, 100 casters, 8 workers", kLightSpot, 8, 100, 1, 100},
        {"one job without parallel render jobs", kLightDirectional, 1, 1000, 1, 1000},
    };
    for (const Case& c : cases)
    {
        const ShadowMapJobSplit split = CalculateShadowMapJobSplit(c.type, c.workers, c.casters);
        EXPECT_EQ(c.jobs, split.jobCount) << c.what;
        EXPECT_EQ(c.perJob, split.perJob) << c.what;
    }
}

TEST_F(ShadowShaderStateTest, CasterKeysOrderMaterialThenMeshThenSubMeshThenDepth)
{
    SharedMaterialData material;
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    ShadowCaster caster{&box, 0.0f, 0, 1u, 0, 1};
    // Clip z/w = 0.5 at the box centre.
    Matrix4x4f toClip;
    toClip.Get(2, 3) = 0.5f;
    struct Case
    {
        const char* what;
        uint32_t subMesh;
        uint32_t meshHandle;
        int32_t staticBatchMesh;
        int32_t materialID;
        uint32_t castingMode;
        uint64_t key;
    };
    // The cast truncates 8191.5 to 8191. The largest depth, 16383, fills 14 bits and so cannot
    // spill into the sub-mesh field that starts at bit 15.
    const uint64_t depth = uint64_t(0.5f * 16383.0f);
    // Each row sets one field above the depth, and oversized values show that a field is cut to
    // its width instead of running into the next: 0x1FF keeps 0xFF, 0x12345 keeps 0x2345, and
    // 0x1C00001 keeps bits 22 and 0, which is 0x400001. Higher bits weigh more in a comparison, so
    // two-sided casters separate first, then materials, then meshes.
    const Case cases[] = {
        {"depth only", 0, 0, 0, 0, 1, depth},
        {"sub-mesh in bits 15-22 (low 8 bits)", 0x1FF, 0, 0, 0, 1, depth | uint64_t(0xFF) << 15},
        {"mesh key in bits 23-38 (low 16 bits)", 0, 0x12345, 0, 0, 1, depth | uint64_t(0x2345) << 23},
        {"a second mesh in bit 39", 0, 0, 7, 0, 1, depth | uint64_t(1) << 39},
        {"material in bits 40-62 (low 23 bits)", 0, 0, 0, 0x1C00001, 1, depth | uint64_t(0x400001) << 40},
        {"two-sided in bit 63", 0, 0, 0, 0, 2, depth | uint64_t(1) << 63},
    };
    for (const Case& c : cases)
    {
        // The part points at this shared material, so the ID has to be set before the key is made.
        material.material = c.materialID;
        ShadowCasterPart part{c.subMesh, 0, nullptr, &material};
        RenderNode node;
        node.meshHandle = c.meshHandle;
        node.staticBatchMesh = c.staticBatchMesh;
        node.SetFlags(c.castingMode << kRendererShadowCastingShift);
        EXPECT_EQ(c.key, MakeShadowCasterKey(caster, part, node, toClip)) << c.what;
    }
}

TEST_F(ShadowShaderStateTest, OnlyAnOddNegativeScaleAloneDrawsWithoutNormalBias)
{
    struct Case
    {
        uint32_t transformType;
        bool withoutNormalBias;
    };
    // Bits 0 and 1 are the scale kinds, 2 the odd negative scale.
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{4, true}, Case{5, true}, Case{6, true}, Case{12, false}})
        EXPECT_EQ(c.withoutNormalBias, CasterDrawsWithoutNormalBias(c.transformType)) << c.transformType;
}

TEST_F(ShadowShaderStateTest, SoftShadowsWithTheWideFilterScaleTheNormalBiasBy2Point5)
{
    ShadowCullData cull;
    SharedLightData* light = VORNA_NEW(SharedLightData, kMemLightData)();
    ShadowMapJobHeader* header = VORNA_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(cull, *light, MinMaxAABB());
    DeviceCapabilities caps;
    // Puts back the state in which the wide filter applies. Cases change the same header and caps,
    // so without this a change such as shadowType = 1 would carry over and hide what the next case
    // tests.
    auto reset = [&] {
        header->shadowType = 2;
        header->cascadesEnabledForTier = header->buildHasShadows = header->buildHasSoftShadows = true;
        header->qualityShadows = 2;
        header->qualityShadowDistance = 40.0f;
        caps.shaderLevel = 30;
        caps.noShadowPCF5x5 = false;
    };
    struct Case
    {
        const char* what;
        void (*change)(ShadowMapJobHeader&, DeviceCapabilities&);
        float scale;
    };
    // Each change breaks one condition, and any single one drops the scale from 2.5 to 1. The
    // lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    const Case cases[] = {
        {"soft with everything", [](ShadowMapJobHeader&, DeviceCapabilities&) {}, 2.5f},
        {"hard shadows", [](ShadowMapJobHeader& h, DeviceCapabilities&) { h.shadowType = 1; }, 1.0f},
        {"shader level 20", [](ShadowMapJobHeader&, DeviceCapabilities& c) { c.shaderLevel = 20; }, 1.0f},
        {"no cascades for the tier", [](ShadowMapJobHeader& h, DeviceCapabilities&) { h.cascadesEnabledForTier = false; }, 1.0f},
        {"no soft build", [](ShadowMapJobHeader& h, DeviceCapabilities&) { h.buildHasSoftShadows = false; }, 1.0f},
        {"device forbids the filter", [](ShadowMapJobHeader&, DeviceCapabilities& c) { c.noShadowPCF5x5 = true; }, 1.0f},
        {"quality hard only", [](ShadowMapJobHeader& h, DeviceCapabilities&) { h.qualityShadows = 1; }, 1.0f},
        {"no shadow distance", [](ShadowMapJobHeader& h, DeviceCapabilities&) { h.qualityShadowDistance = 0.0f; }, 1.0f},
    };
    for (const Case& c : cases)
    {
        reset();
        c.change(*header, caps);
        EXPECT_EQ(c.scale, CalculateShadowNormalBiasScale(*header, caps)) << c.what;
    }
    // The header was built on the light, so it goes first. Each release names the memory label its
    // object was allocated with.
    header->Release(kMemTempJobAlloc);
    light->Release(kMemLightData);
}
} // namespace

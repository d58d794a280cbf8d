// The per-draw trackers write only when a draw needs another value (each write first draws the
// holder's pending batch), SH packing, level-of-detail fade vectors and keywords, proxy-volume
// defaults and the empty reflection-probe blend.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Shaders/DefaultTextureTables.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Counts the batch flushes: one before every write of a tracker.
class CountingHolder : public DynamicPropertyHolder
{
public:
    // The base class keeps the device it is given, so Apply on this holder ends in the device's
    // ApplyPropertySheetCopy.
    explicit CountingHolder(GfxDevice& device) : DynamicPropertyHolder(device) {}
    // Only counts and draws nothing, because these tests queue no batches. Tests set the count
    // back to 0 after Init, so that the writes Init makes are not mixed with those of Apply.
    void FlushPendingDraws() override { ++flushes; }
    int32_t flushes = 0;
};

// Remembers how many properties the last applied sheet held.
class CountingDevice : public RecordingGfxDevice
{
public:
    // Runs when the holder applies its sheet. Only the size is kept; the values themselves are
    // read back from the device's builtin parameters.
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override { lastCount = sheet.GetPropertyCount(); }
    int32_t lastCount = 0;
};

class PerObjectStateTest : public testing::Test
{
protected:
    // Must stay declared before the holder: members are built in declaration order and the holder
    // is constructed with this device.
    CountingDevice m_Device;
    CountingHolder m_Holder{m_Device};

    // Reads a builtin vector as it stands on the device now, so a test sees a tracker's write
    // without applying the sheet first.
    Vector4f Vec(int32_t index) const
    {
        const BuiltinVector4& v = m_Device.GetBuiltinParamValues().vectors[index];
        return Vector4f(v.x, v.y, v.z, v.w);
    }
    // Properties queued on the sheet since the last look (applied to see them).
    int32_t TakeSheetCount()
    {
        // Cleared first, so that an earlier count cannot be returned when no sheet reaches the
        // device.
        m_Device.lastCount = 0;
        m_Holder.Apply();
        return m_Device.lastCount;
    }
};

// Compares component by component, so a failure names the one that differs; the infinite bounds of
// the proxy volume also compare equal this way.
void ExpectTrackerVector(const Vector4f& expected, const Vector4f& actual, const char* what)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x) << what;
    EXPECT_FLOAT_EQ(expected.y, actual.y) << what;
    EXPECT_FLOAT_EQ(expected.z, actual.z) << what;
    EXPECT_FLOAT_EQ(expected.w, actual.w) << what;
}

// Positive fades are compared by sixteenths: 0.50 and 0.52 give 8.0 and 8.32, both step 8, while
// 0.57 gives 9.12, step 9. Negative ones are compared nearly exactly: -0.3 and -0.31 both lie in
// step 4 yet need two writes. Zero stands apart from step 0, so 0.0 then 0.01 writes twice.
TEST_F(PerObjectStateTest, LODFadeWritesOnlyWhenTheStepChanges)
{
    struct Case
    {
        std::vector<float> fades;
        int32_t writes;
    };
    // Each row needs at least two fades, because the failure message prints the first two.
    const Case cases[] = {
        {{0.50f, 0.52f}, 1},      {{0.50f, 0.57f}, 2},   {{-0.3f, -0.3000005f}, 1}, {{-0.3f, -0.31f}, 2},
        {{0.5f, -0.5f}, 2},       {{0.0f, -0.0f}, 1},    {{0.0f, 0.01f}, 2},        {{0.97f, 0.99f, 0.97f}, 1},
    };
    for (const Case& c : cases)
    {
        LODFadeState state;
        state.Init(m_Holder);
        // Drops what Init counted. The first Apply then always writes, even for a fade of 0, so no
        // row expects fewer than one.
        m_Holder.flushes = 0;
        for (float fade : c.fades)
            state.Apply(fade);
        EXPECT_EQ(c.writes, m_Holder.flushes) << c.fades[0] << " then " << c.fades[1];
        // Writes without a draw between them share one sheet entry.
        EXPECT_EQ(1, TakeSheetCount()) << c.fades[0];
    }
}

TEST(PerObjectState, LODFadeVectorAndKeywords)
{
    struct Case
    {
        float fade;
        Vector4f vector;
        int32_t keyword;
    };
    // The first component is the size of the fade, the second that size rounded down to a
    // sixteenth: 0.3 * 16 = 4.8, so 4 / 16 = 0.25. A full fade of 1.0 stays at 15 / 16 = 0.9375
    // rather than reaching 1. Positive fades keep keyword 25, negative ones 24, and zero neither.
    const Case cases[] = {
        {0.97f, Vector4f(0.97f, 0.9375f, 0, 0), 25}, {1.0f, Vector4f(1.0f, 0.9375f, 0, 0), 25},
        {0.5f, Vector4f(0.5f, 0.5f, 0, 0), 25},      {-0.3f, Vector4f(0.3f, 0.25f, 0, 0), 24},
        {0.0f, Vector4f(0, 0, 0, 0), -1},
    };
    RecordingGfxDevice device;
    ShaderPassContext context(kMemShader);
    for (const Case& c : cases)
    {
        // Both keywords start enabled, so each row also proves that SetLODFade turns off the one
        // it does not want, and both of them for a fade of 0.
        context.keywords.Enable(24);
        context.keywords.Enable(25);
        SetLODFade(device, context, c.fade);
        const BuiltinVector4& v = device.GetBuiltinParamValues().vectors[kShaderVecLODFade];
        ExpectTrackerVector(c.vector, Vector4f(v.x, v.y, v.z, v.w), "fade vector");
        EXPECT_EQ(c.keyword == 24, context.keywords.IsEnabled(24)) << c.fade;
        EXPECT_EQ(c.keyword == 25, context.keywords.IsEnabled(25)) << c.fade;
    }
}

TEST_F(PerObjectStateTest, LightmapScaleOffsetIdentityOncePerRun)
{
    RenderNode none;
    RenderNode temporary;
    // This index also means no lightmap, so the node is expected to behave like one with default
    // values.
    temporary.lightmapIndex = kNoLightmapTemporary;
    RenderNode lit;
    lit.lightmapIndex = 2;
    lit.lightmapScaleOffset = Vector4f(0.5f, 0.5f, 0.25f, 0);
    lit.realtimeLightmapScaleOffset = Vector4f(0.25f, 0.25f, 0, 0.5f);
    RenderNode combined = lit;
    // Still lightmapped, but with a static batch mesh: the identity is expected in place of the
    // node's own scale-offsets.
    combined.staticBatchMesh = 7;
    RenderNode realtimeOnly;
    // Index 0 is a real lightmap, so a realtime lightmap alone is enough to make the tracker
    // write.
    realtimeOnly.realtimeLightmapIndex = 0;
    realtimeOnly.realtimeLightmapScaleOffset = Vector4f(2, 2, 0, 0);

    struct Step
    {
        const RenderNode* node;
        int32_t writes;
        Vector4f st;
        Vector4f dynamicST;
    };
    const Vector4f identity(1, 1, 0, 0);
    // The order matters, because each row starts from what the previous one left. A lightmapped
    // node writes even when it repeats, while a node without lightmaps writes only if the identity
    // is not there yet. After the combined node it already is, so the next row expects 0.
    const Step steps[] = {
        {&none, 0, identity, identity},
        {&temporary, 0, identity, identity},
        {&lit, 1, lit.lightmapScaleOffset, lit.realtimeLightmapScaleOffset},
        {&lit, 1, lit.lightmapScaleOffset, lit.realtimeLightmapScaleOffset},
        {&combined, 1, identity, identity},
        {&none, 0, identity, identity},
        {&realtimeOnly, 1, realtimeOnly.lightmapScaleOffset, realtimeOnly.realtimeLightmapScaleOffset},
    };
    // A value no row uses, so the identity found afterwards can only come from Init.
    m_Device.GetBuiltinParamValues().vectors[kShaderVecLightmapST] = BuiltinVector4{9, 9, 9, 9};
    LightmapSTState state;
    state.Init(m_Holder);
    ExpectTrackerVector(identity, Vec(kShaderVecLightmapST), "Init writes the identity");
    EXPECT_EQ(2, TakeSheetCount());
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        m_Holder.flushes = 0;
        state.Apply(*steps[i].node);
        EXPECT_EQ(steps[i].writes, m_Holder.flushes) << i;
        // One write sets both scale-offsets behind a single flush, hence two properties for each
        // write and none for a step that writes nothing.
        EXPECT_EQ(2 * steps[i].writes, TakeSheetCount()) << i;
        ExpectTrackerVector(steps[i].st, Vec(kShaderVecLightmapST), "scale-offset");
        ExpectTrackerVector(steps[i].dynamicST, Vec(kShaderVecDynamicLightmapST), "dynamic scale-offset");
    }
}

TEST_F(PerObjectStateTest, SHPackingAndWritesOnChange)
{
    SphericalHarmonicsL2 sh;
    // Each coefficient equals its own index, so the packed numbers show directly which coefficient
    // went where.
    for (int32_t i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
        sh.sh[i] = float(i);
    Vector4f packed[7];
    PackSHVectors(sh, packed);
    // Red 0-8, green 9-17, blue 18-26.
    ExpectTrackerVector(Vector4f(3, 1, 2, 0 - 6), packed[0], "SHAr");
    // Green starts at 9, so its linear terms are 9 + 3, 9 + 1 and 9 + 2, and the last component is
    // coefficient 9 less coefficient 15, which is -6.
    ExpectTrackerVector(Vector4f(12, 10, 11, 9 - 15), packed[1], "SHAg");
    ExpectTrackerVector(Vector4f(21, 19, 20, 18 - 24), packed[2], "SHAb");
    // The third component is three times coefficient 6, 3 * 6 = 18; green and blue follow with 3 *
    // 15 = 45 and 3 * 24 = 72.
    ExpectTrackerVector(Vector4f(4, 5, 18, 7), packed[3], "SHBr");
    ExpectTrackerVector(Vector4f(13, 14, 45, 16), packed[4], "SHBg");
    ExpectTrackerVector(Vector4f(22, 23, 72, 25), packed[5], "SHBb");
    // The last coefficient of each colour shares one vector, whose fourth component is a constant
    // 1. That is why zero SH below still ends in 1.
    ExpectTrackerVector(Vector4f(8, 17, 26, 1), packed[6], "SHC");

    SHState state;
    m_Device.GetBuiltinParamValues().vectors[kShaderVecSHC] = BuiltinVector4{9, 9, 9, 9};
    state.Init(m_Holder);
    ExpectTrackerVector(Vector4f(0, 0, 0, 1), Vec(kShaderVecSHC), "Init writes zero SH");
    EXPECT_EQ(7, TakeSheetCount());
    m_Holder.flushes = 0;
    // Init already left zero SH on the device, so applying the same values again must not break
    // the batch.
    state.Apply(SHState::GetZero());
    EXPECT_EQ(0, m_Holder.flushes);
    state.Apply(sh);
    state.Apply(sh);
    EXPECT_EQ(1, m_Holder.flushes);
    EXPECT_EQ(7, TakeSheetCount());
    // Relies on the seven vector indices following one another from kShaderVecSHAr in the order
    // PackSHVectors fills them.
    for (int32_t i = 0; i < 7; ++i)
        ExpectTrackerVector(packed[i], Vec(kShaderVecSHAr + i), "written");
}

TEST_F(PerObjectStateTest, ProbeVolumeDefaultsWithoutAVolumeManager)
{
    ProbeVolumeRecord record;
    record.SetDefaults();
    EXPECT_EQ(GetBuiltinTextureIdByIndex(kTexDim3D), record.texture);
    EXPECT_EQ(1.0f, record.value);
    EXPECT_TRUE(std::isinf(record.extents.x) && std::isinf(record.extents.y) && std::isinf(record.extents.z));
    EXPECT_TRUE(record.flag);

    ProbeVolumeState state;
    state.Init(m_Holder);
    // Infinite extents put the lower corner at minus infinity on each axis.
    const float infinity = std::numeric_limits<float>::infinity();
    ExpectTrackerVector(Vector4f(-infinity, -infinity, -infinity, 0), Vec(kShaderVecProbeVolumeMin), "min");
    ExpectTrackerVector(Vector4f(1, 1, 1, 0), Vec(kShaderVecProbeVolumeSizeInv), "no volume: unit size");
    ExpectTrackerVector(Vector4f(0, 1, 1, 0), Vec(kShaderVecProbeVolumeParams), "params");
    EXPECT_EQ(record.texture, m_Device.GetBuiltinParamValues().textures[kShaderTexProbeVolumeSH].textureID);
    EXPECT_EQ(kTexDim3D, m_Device.GetBuiltinParamValues().textures[kShaderTexProbeVolumeSH].dimension);
    EXPECT_EQ(5, TakeSheetCount());

    RenderNode node;
    m_Holder.flushes = 0;
    // A default node names no volume, which is the state Init wrote, so nothing is flushed.
    state.ApplyForNode(node);
    EXPECT_EQ(0, m_Holder.flushes);
    // Without a manager the index finds no volume and the default record is used, but it now
    // counts as in use. The first parameter goes from 0 to 1, which costs one write; the repeat
    // costs none.
    node.lightProbeVolumeIndex = 3;
    state.ApplyForNode(node);
    state.ApplyForNode(node);
    EXPECT_EQ(1, m_Holder.flushes);
    ExpectTrackerVector(Vector4f(1, 1, 1, 0), Vec(kShaderVecProbeVolumeParams), "a volume in use");
    // With a volume in use the size is worked out from the extents, and 0.5 divided by infinity is
    // 0.
    ExpectTrackerVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecProbeVolumeSizeInv), "infinite extents");

    ProbeVolumeRecord sized = record;
    // Extents are half sizes, so the inverse size is 0.5 / extent: 0.5 / 1 = 0.5, 0.5 / 2 = 0.25
    // and 0.5 / 4 = 0.125.
    sized.extents = Vector3f(1, 2, 4);
    state.Apply(sized, true);
    ExpectTrackerVector(Vector4f(0.5f, 0.25f, 0.125f, 0), Vec(kShaderVecProbeVolumeSizeInv), "0.5 / extents");
    // Dividing by zero extents would give infinity, so the unit size is expected instead.
    sized.extents = Vector3f(0, 0, 0);
    state.Apply(sized, true);
    ExpectTrackerVector(Vector4f(1, 1, 1, 0), Vec(kShaderVecProbeVolumeSizeInv), "zero extents: unit size");
}

TEST_F(PerObjectStateTest, ReflectionProbesStayTheEmptyBlend)
{
    ReflectionProbeState state;
    state.Init(m_Holder);
    const TextureID blackCube = GetBlackCubeTextureID();
    EXPECT_EQ(blackCube, m_Device.GetBuiltinParamValues().textures[kShaderTexSpecCube0].textureID);
    EXPECT_EQ(kTexDimCUBE, m_Device.GetBuiltinParamValues().textures[kShaderTexSpecCube1].dimension);
    // The box vectors are addressed by their distance from the HDR vector of the same probe: one
    // on for the maximum, two on for the minimum.
    ExpectTrackerVector(Vector4f(0, 0, 0, 1), Vec(kShaderVecSpecCube0HDR + 1), "box max");
    ExpectTrackerVector(Vector4f(0, 0, 0, 0), Vec(kShaderVecSpecCube0HDR + 2), "box min, blend 0");
    // The fourth component of the minimum holds the blend only for probe 0; for probe 1 it is a
    // constant 1.
    ExpectTrackerVector(Vector4f(0, 0, 0, 1), Vec(kShaderVecSpecCube1HDR + 2), "probe 1 box min");
    EXPECT_EQ(10, TakeSheetCount());

    m_Holder.flushes = 0;
    state.Apply(ReflectionProbeBlend::MakeEmpty());
    EXPECT_EQ(0, m_Holder.flushes);
    ReflectionProbeBlend blend = ReflectionProbeBlend::MakeEmpty();
    // Centre plus and minus extents gives the corners: (1, 2, 3) with extents of 1 runs from (0,
    // 1, 2) to (2, 3, 4).
    blend.probes[0].boxCentre = Vector3f(1, 2, 3);
    blend.probes[0].boxExtents = Vector3f(1, 1, 1);
    blend.blend = 0.25f;
    state.Apply(blend);
    state.Apply(blend);
    EXPECT_EQ(1, m_Holder.flushes);
    ExpectTrackerVector(Vector4f(2, 3, 4, 1), Vec(kShaderVecSpecCube0HDR + 1), "box max");
    ExpectTrackerVector(Vector4f(0, 1, 2, 0.25f), Vec(kShaderVecSpecCube0HDR + 2), "box min carries the blend");
}
}

namespace
{
TEST_F(PerObjectStateTest, TrackersOfAJobWriteWhatEachNodeChanges)
{
    PerObjectLightingTrackers trackers;
    trackers.Init(m_Holder);
    // The count is not looked at; the call only clears out what Init queued.
    TakeSheetCount();
    RenderNode plain;
    plain.lodFade = 0.5f;
    RenderNode sameStep = plain;
    // 0.5 and 0.52 share step 8 of 16, so moving between these two nodes writes nothing.
    sameStep.lodFade = 0.52f;
    RenderNode lit = plain;
    lit.lightmapIndex = 0;
    struct Step
    {
        const RenderNode* node;
        int32_t writes;
    };
    // The first fade always writes; a lightmapped node writes both scale-offsets every time.
    for (const Step& step : {Step{&plain, 1}, Step{&sameStep, 0}, Step{&lit, 1}, Step{&lit, 1}, Step{&plain, 1}})
    {
        // Counted afresh for each node. The trackers flush separately, so a 1 means that just one
        // of them wrote; going from the lightmapped node back to the plain one, it is the
        // scale-offsets returning to the identity.
        m_Holder.flushes = 0;
        trackers.ApplyNode(*step.node);
        EXPECT_EQ(step.writes, m_Holder.flushes);
    }
}
}

// The per-draw holder: values reach the device's built-in block at once and the sheet until it
// is applied; applying merges, hands the sheet to the device and empties it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Remembers what each applied sheet held.
class SheetRecordingDevice : public RecordingGfxDevice
{
public:
    // Copies what the checks need while the call runs, because the holder empties the sheet once
    // it has been applied and nothing could be read from it later.
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override
    {
        Applied applied;
        applied.pending = sheet.HasPendingProperties();
        for (int32_t i = 0; i < sheet.GetPropertyCount(); ++i)
            applied.ids.push_back(sheet.GetIds()[size_t(i)]);
        // The kinds lie in the order vector, matrix, texture, buffer, so the start of one kind is
        // also the end of the kind before it, and the difference of two neighbouring starts is a
        // count.
        applied.vectorStart = sheet.GetRangeStart(kShaderPropVector);
        applied.vectorEnd = sheet.GetRangeStart(kShaderPropMatrix);
        applied.matrixEnd = sheet.GetRangeStart(kShaderPropTexture);
        applied.textureEnd = sheet.GetRangeStart(kShaderPropBuffer);
        // With no vectors in the sheet the start index names no vector, so firstVector keeps its
        // default.
        if (applied.vectorEnd > applied.vectorStart)
            applied.firstVector = sheet.GetVector(applied.vectorStart);
        applies.push_back(applied);
    }
    struct Applied
    {
        bool pending = false;
        std::vector<int32_t> ids;
        int32_t vectorStart = 0, vectorEnd = 0, matrixEnd = 0, textureEnd = 0;
        Vector4f firstVector;
    };
    // One entry for each apply, in call order, so applies[1] is the second apply of a test.
    std::vector<Applied> applies;
};

int32_t VectorId(int32_t index)
{
    // The id under which the sheet keeps a built-in vector: the flag bit ORed with the index. The
    // OR is done unsigned and cast back to the signed type the sheet's ids have.
    return int32_t(kShaderPropBuiltinVectorBit | uint32_t(index));
}

TEST(DynamicPropertyHolder, AddedValuesReachTheDeviceAndOneApply)
{
    SheetRecordingDevice device;
    DynamicPropertyHolder holder(device);
    EXPECT_FALSE(holder.GetSheet().HasPendingProperties());

    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.5f, 0.5f, 0.0f, 0.0f));
    EXPECT_TRUE(holder.GetSheet().HasPendingProperties());
    // Read before any Apply, so these values can have reached the device through the Add call
    // alone.
    const BuiltinVector4& fade = device.GetBuiltinParamValues().vectors[kShaderVecLODFade];
    EXPECT_EQ(0.5f, fade.x);
    EXPECT_EQ(0.5f, fade.y);
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(1, 2, 3));
    holder.AddBuiltinMatrix(kShaderMatProbeVolumeWorldToObject, matrix);
    // Get(2, 3) is row 2, column 3, where a translation keeps its z: the 3 of (1, 2, 3).
    EXPECT_EQ(3.0f, device.GetBuiltinParamValues().matrices[kShaderMatProbeVolumeWorldToObject].Get(2, 3));
    holder.AddBuiltinTexture(kShaderTexProbeVolumeSH, 7, kTexDim3D);
    EXPECT_EQ(7u, device.GetBuiltinParamValues().textures[kShaderTexProbeVolumeSH].textureID);

    holder.Apply();
    // Has to be an ASSERT: applies[0] is read next, and an EXPECT would carry on into an empty
    // vector.
    ASSERT_EQ(1u, device.applies.size());
    // Refers into the applies vector, which may reallocate when the next Apply appends to it, so
    // it must not be used after that call.
    const SheetRecordingDevice::Applied& applied = device.applies[0];
    // Merged before the device saw it: one vector, one matrix, one texture in their ranges.
    EXPECT_FALSE(applied.pending);
    ASSERT_EQ(3u, applied.ids.size());
    EXPECT_EQ(1, applied.vectorEnd - applied.vectorStart);
    EXPECT_EQ(1, applied.matrixEnd - applied.vectorEnd);
    EXPECT_EQ(1, applied.textureEnd - applied.matrixEnd);
    EXPECT_EQ(VectorId(kShaderVecLODFade), applied.ids[size_t(applied.vectorStart)]);
    EXPECT_EQ(0.5f, applied.firstVector.x);
    // Emptied for the next draw; the device keeps its values.
    EXPECT_FALSE(holder.GetSheet().HasPendingProperties());
    EXPECT_EQ(0, holder.GetSheet().GetPropertyCount());
    EXPECT_EQ(0.5f, device.GetBuiltinParamValues().vectors[kShaderVecLODFade].x);

    // The second round must carry what was added since the first Apply and no more: one id, not
    // the three from before plus one.
    holder.AddBuiltinVector(kShaderVecSHC, Vector4f(1, 2, 3, 1));
    holder.Apply();
    ASSERT_EQ(2u, device.applies.size());
    ASSERT_EQ(1u, device.applies[1].ids.size());
    EXPECT_EQ(VectorId(kShaderVecSHC), device.applies[1].ids[0]);
}

TEST(DynamicPropertyHolder, ALaterValueOfOneBuiltinReplacesTheEarlierBeforeApply)
{
    SheetRecordingDevice device;
    DynamicPropertyHolder holder(device);
    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.25f, 0, 0, 0));
    holder.AddBuiltinVector(kShaderVecSHC, Vector4f(1, 1, 1, 1));
    // The second LODFade arrives while the first is still pending, with SHC added in between, so
    // the replaced entry is not simply the last one.
    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.75f, 0, 0, 0));
    Matrix4x4f first, second;
    first.SetTranslate(Vector3f(1, 0, 0));
    second.SetTranslate(Vector3f(2, 0, 0));
    holder.AddBuiltinMatrix(kShaderMatWorldToLight, first);
    holder.AddBuiltinMatrix(kShaderMatWorldToLight, second);
    holder.Apply();
    ASSERT_EQ(1u, device.applies.size());
    const SheetRecordingDevice::Applied& applied = device.applies[0];
    // Three vector calls give two entries and two matrix calls give one.
    EXPECT_EQ(2, applied.vectorEnd - applied.vectorStart);
    EXPECT_EQ(1, applied.matrixEnd - applied.vectorEnd);
    // A replaced entry keeps its place. LODFade was added first, so the first vector is 0.75, not
    // SHC's 1 and not the earlier 0.25.
    EXPECT_EQ(0.75f, applied.firstVector.x);

    // After an apply the same built-in starts a new entry.
    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.5f, 0, 0, 0));
    holder.Apply();
    ASSERT_EQ(2u, device.applies.size());
    EXPECT_EQ(0.5f, device.applies[1].firstVector.x);
    // A sheet emptied directly (as a batch discards its values) keeps no stale entries: later
    // values of built-ins added before the emptying start entries of their own.
    holder.AddBuiltinVector(kShaderVecSHC, Vector4f(9, 9, 9, 9));
    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.1f, 0, 0, 0));
    // These calls go to the sheet itself and not through the holder's Apply, so whatever the
    // holder knows about the places of pending entries is out of date from here on.
    holder.GetSheet().FlushPendingProperties();
    holder.GetSheet().Clear(true);
    // The order is swapped on purpose: SHC came before LODFade in the discarded round and comes
    // after it now. A place remembered from that round would lose a value or put it under the
    // wrong id.
    holder.AddBuiltinVector(kShaderVecLODFade, Vector4f(0.2f, 0, 0, 0));
    holder.AddBuiltinVector(kShaderVecSHC, Vector4f(3, 3, 3, 3));
    holder.Apply();
    ASSERT_EQ(3u, device.applies.size());
    // Exactly two ids: neither the 9s nor the 0.1 from before the emptying may show up again.
    ASSERT_EQ(2u, device.applies[2].ids.size());
    EXPECT_EQ(VectorId(kShaderVecLODFade), device.applies[2].ids[0]);
    EXPECT_EQ(0.2f, device.applies[2].firstVector.x);
    EXPECT_EQ(VectorId(kShaderVecSHC), device.applies[2].ids[1]);
}

TEST(DynamicPropertyHolder, OrdinaryPropertiesApplyUnchanged)
{
    SheetRecordingDevice device;
    DynamicPropertyHolder holder(device);
    const int32_t color = ShaderPropertyName::Find("_HolderColor");
    holder.GetSheet().SetVector(color, Vector4f(0.25f, 0.5f, 0.75f, 1.0f));
    // A value set straight on the sheet takes its place at once and leaves nothing pending, unlike
    // a built-in added through the holder; Apply must cope with having nothing to merge.
    EXPECT_FALSE(holder.GetSheet().HasPendingProperties());
    holder.Apply();
    ASSERT_EQ(1u, device.applies.size());
    ASSERT_EQ(1u, device.applies[0].ids.size());
    EXPECT_EQ(color, device.applies[0].ids[0]);
    EXPECT_EQ(0.75f, device.applies[0].firstVector.z);
}

TEST(DynamicPropertyHolder, IndicesOutOfRangeAreRefused)
{
    SheetRecordingDevice device;
    DynamicPropertyHolder holder(device);
    LogCapture log;
    // Each count is one past the last valid index of its kind, and -1 is just below the first, so
    // for vectors both ends of the range are tried.
    holder.AddBuiltinVector(kShaderVecCount, Vector4f(1, 1, 1, 1));
    holder.AddBuiltinVector(-1, Vector4f(1, 1, 1, 1));
    holder.AddBuiltinMatrix(kShaderMatCount, Matrix4x4f());
    holder.AddBuiltinTexture(kShaderTexEnvCount, 1, kTexDim2D);
    // One message for each of the four refused calls. None of them may leave an entry behind,
    // pending or merged.
    EXPECT_EQ(4u, log.messages.size());
    EXPECT_FALSE(holder.GetSheet().HasPendingProperties());
    EXPECT_EQ(0, holder.GetSheet().GetPropertyCount());
}

// The indices the render loops write by number name the built-ins the shaders read.
TEST(BuiltinLightingParams, IndicesMatchTheirNames)
{
    // Rows written as a constant plus an offset check that neighbouring built-ins have consecutive
    // indices. For example kShaderVecSHAr + 1 must be vorna_SHAg; inserting an index between the
    // two would break code that steps from the first.
    const std::pair<int32_t, const char*> vectors[] = {
        {kShaderVecLightColor0, "vorna_LightColor0"},
        {kShaderVecLightPositionArray0, "vorna_LightPosition0"},
        {kShaderVecSpotDirection0, "vorna_SpotDirection0"},
        {kShaderVecLightAtten0, "vorna_LightAtten0"},
        {kShaderVecVertexLightParams, "vorna_VertexLightParams"},
        {kShaderVecWorldSpaceLightPos0, "_WorldSpaceLightPos0"},
        {kShaderVecForwardLightColor0, "_LightColor0"},
        {kShaderVecLODFade, "vorna_LODFade"},
        {kShaderVecLightmapST, "vorna_LightmapST"},
        {kShaderVecDynamicLightmapST, "vorna_DynamicLightmapST"},
        {kShaderVecSHAr, "vorna_SHAr"},
        {kShaderVecSHAr + 1, "vorna_SHAg"},
        {kShaderVecSHAr + 2, "vorna_SHAb"},
        {kShaderVecSHBr, "vorna_SHBr"},
        {kShaderVecSHBr + 2, "vorna_SHBb"},
        {kShaderVecSHC, "vorna_SHC"},
        {kShaderVec4LightPosX0, "vorna_4LightPosX0"},
        {kShaderVec4LightPosX0 + 1, "vorna_4LightPosY0"},
        {kShaderVec4LightPosX0 + 2, "vorna_4LightPosZ0"},
        {kShaderVec4LightAtten0, "vorna_4LightAtten0"},
        {kShaderVecSpecCube0HDR, "vorna_SpecCube0_HDR"},
        {kShaderVecSpecCube0HDR + 1, "vorna_SpecCube0_BoxMax"},
        {kShaderVecSpecCube0HDR + 2, "vorna_SpecCube0_BoxMin"},
        {kShaderVecSpecCube0HDR + 3, "vorna_SpecCube0_ProbePosition"},
        {kShaderVecSpecCube1HDR, "vorna_SpecCube1_HDR"},
        {kShaderVecSpecCube1HDR + 3, "vorna_SpecCube1_ProbePosition"},
        {kShaderVecProbeVolumeMin, "vorna_ProbeVolumeMin"},
        {kShaderVecProbeVolumeSizeInv, "vorna_ProbeVolumeSizeInv"},
        {kShaderVecProbeVolumeParams, "vorna_ProbeVolumeParams"},
    };
    // The index is streamed into the message so that a failure tells which row is wrong.
    for (const auto& [index, name] : vectors)
        EXPECT_STREQ(name, GetBuiltinVectorParamName(index)) << index;
    // Matrices and textures are numbered apart from vectors, so each kind is looked up through its
    // own name function.
    EXPECT_STREQ("vorna_WorldToLight", GetBuiltinMatrixParamName(kShaderMatWorldToLight));
    EXPECT_STREQ("vorna_ProbeVolumeWorldToObject", GetBuiltinMatrixParamName(kShaderMatProbeVolumeWorldToObject));
    EXPECT_STREQ("vorna_SpecCube0", GetBuiltinDefaultTextureName(kShaderTexSpecCube0));
    EXPECT_STREQ("vorna_SpecCube1", GetBuiltinDefaultTextureName(kShaderTexSpecCube1));
    EXPECT_STREQ("vorna_ProbeVolumeSH", GetBuiltinDefaultTextureName(kShaderTexProbeVolumeSH));
}
}

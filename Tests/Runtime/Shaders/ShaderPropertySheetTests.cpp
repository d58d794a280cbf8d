// Property sheets: the colour-space rule, ranges and companions, arrays with their caps, scale and
// offset snapping, copying texture properties, merging pending properties, hashes and the
// command-stream form with its checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// A plain function, since the query is set as a function pointer; 1 stands for linear.
int32_t LinearColorSpace() { return 1; }

// Linear colour space for one test; gamma again afterwards.
struct LinearColorSpaceScope
{
    LinearColorSpaceScope() { SetShaderColorSpaceQuery(LinearColorSpace); }
    // Resets to the default instead of the query that was set before, so these scopes must not be
    // nested.
    ~LinearColorSpaceScope() { SetShaderColorSpaceQuery(nullptr); }
};

int32_t Id(const char* name) { return ShaderPropertyName::Find(name); }

// Reads the stored bytes without any colour conversion, unlike GetVector, so tests can tell the
// stored value from the one handed back. A missing property fails the test and gives a default
// vector instead of reading at a negative offset.
Vector4f VectorOf(const ShaderPropertySheet& sheet, const char* name)
{
    Vector4f value;
    const int32_t offset = sheet.FindVectorOffset(Id(name));
    EXPECT_GE(offset, 0) << name;
    if (offset >= 0)
        std::memcpy(&value, sheet.GetValueBytes(uint32_t(offset)), sizeof(value));
    return value;
}

// Compares two sheets array by array and then by hash. The hashes are those the sheets hold, so
// both must be up to date before the call.
void ExpectSameContent(const ShaderPropertySheet& a, const ShaderPropertySheet& b)
{
    // Runs one past the last type because the final entry is the end of the last range.
    for (int32_t t = 0; t <= kShaderPropTypeCount; ++t)
        EXPECT_EQ(a.GetRangeStart(t), b.GetRangeStart(t)) << t;
    // Fatal, since the memcmp calls below read both sheets with the size of the first.
    ASSERT_EQ(a.GetIds().size(), b.GetIds().size());
    EXPECT_EQ(0, std::memcmp(a.GetIds().data(), b.GetIds().data(), a.GetIds().size() * 4));
    EXPECT_EQ(0, std::memcmp(a.GetDescriptors().data(), b.GetDescriptors().data(), a.GetDescriptors().size() * 4));
    ASSERT_EQ(a.GetValues().size(), b.GetValues().size());
    EXPECT_EQ(0, std::memcmp(a.GetValues().data(), b.GetValues().data(), a.GetValues().size()));
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_EQ(a.GetLayoutHash(), b.GetLayoutHash());
}

TEST(ShaderColorSpace, CurvesAtTheirSegmentBounds)
{
    struct Case
    {
        float in;
        float linear;
    };
    // One value for each piece of the curve: 0.04045 still belongs to the straight part, 0.5 to
    // the 2.4 power, 1 stays exactly 1, and 2 lies above it, where a plain 2.2 power gives about
    // 4.595.
    const Case cases[] = {
        {0.04045f, 0.04045f / 12.92f},
        {0.5f, std::pow((0.5f + 0.055f) / 1.055f, 2.4f)},
        {1.0f, 1.0f},
        {2.0f, std::pow(2.0f, 2.2f)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.linear, ShaderGammaToLinear(c.in)) << c.in;
    // A literal result, so the straight part is not checked against its own formula alone.
    EXPECT_NEAR(0.00313f, ShaderGammaToLinear(0.04045f), 1e-5f);
    // Negative input is clamped to 0 on the way back to gamma.
    EXPECT_EQ(0.0f, ShaderLinearToGamma(-1.0f));
    EXPECT_EQ(1.0f, ShaderLinearToGamma(1.0f));
    EXPECT_NEAR(0.5f, ShaderLinearToGamma(ShaderGammaToLinear(0.5f)), 1e-6f);
}

TEST(ShaderPropertySheet, GammaColoursAreStoredLinearInLinearSpaceOnly)
{
    const int32_t color = Id("_Color");
    {
        ShaderPropertySheet sheet(kMemShader);
        // No query is set yet, so the space is gamma and the flagged colour is stored as given.
        sheet.SetVector(color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), kShaderSetSRGB);
        EXPECT_EQ(Vector4f(0.5f, 0.5f, 0.5f, 0.5f), VectorOf(sheet, "_Color"));
    }
    // Linear from here to the end of the test, so the sheet below converts on writing.
    LinearColorSpaceScope linear;
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetVector(color, Vector4f(0.5f, 0.5f, 0.5f, 0.5f), kShaderSetSRGB);
    sheet.SetFloat(Id("_Glossiness"), 0.5f, kShaderSetSRGB);
    sheet.SetFloat(Id("_Plain"), 0.5f);
    const Vector4f stored = VectorOf(sheet, "_Color");
    // 0.5 in gamma is about 0.214 in linear. The fourth component is alpha and stays at 0.5.
    EXPECT_NEAR(0.214f, stored.x, 1e-3f);
    EXPECT_NEAR(0.214f, stored.z, 1e-3f);
    EXPECT_EQ(0.5f, stored.w);
    // GetVector converts back, so the caller reads the 0.5 it wrote although 0.214 is stored.
    const Vector4f read = sheet.GetVector(sheet.FindIndex(kShaderPropVector, color));
    EXPECT_NEAR(0.5f, read.x, 1e-6f);
    EXPECT_EQ(0.5f, read.w);
    EXPECT_NEAR(0.5f, sheet.GetFloat(sheet.FindIndex(kShaderPropFloat, Id("_Glossiness"))), 1e-6f);
    EXPECT_EQ(0.5f, sheet.GetFloat(sheet.FindIndex(kShaderPropFloat, Id("_Plain"))));
    // A later write without the flag keeps the flag: the colour stays a colour.
    sheet.SetVector(color, Vector4f(1.0f, 2.0f, 0.04045f, 3.0f));
    // Each component takes another path: 1 is unchanged, 2 uses the 2.2 power, 0.04045 the
    // straight part, and alpha 3 is not converted.
    const Vector4f edges = VectorOf(sheet, "_Color");
    EXPECT_EQ(1.0f, edges.x);
    EXPECT_EQ(std::pow(2.0f, 2.2f), edges.y);
    EXPECT_EQ(0.04045f / 12.92f, edges.z);
    EXPECT_EQ(3.0f, edges.w);
    // SetFloatElement converts whichever component it writes, alpha included.
    sheet.SetFloatElement(color, 3, Vector4f(), 0, 0.5f);
    EXPECT_NEAR(0.214f, VectorOf(sheet, "_Color").w, 1e-3f);
}

TEST(ShaderPropertySheet, TypesAreGroupedAndTextureCompanionsSurviveLaterFloats)
{
    ShaderPropertySheet sheet(kMemMaterial);
    const int32_t mainTex = Id("_MainTex");
    const int32_t cutoff = Id("_Cutoff");
    sheet.SetTextureIdWithSize(mainTex, 17, 256, 128, 1.0f / 256, 1.0f / 128);
    // One texture and the three vectors that come with it: scale and offset, texel size and decode
    // values.
    EXPECT_EQ(4, sheet.GetPropertyCount());
    EXPECT_EQ(3, sheet.GetRangeStart(kShaderPropTexture) - sheet.GetRangeStart(kShaderPropVector));
    for (int32_t i = sheet.GetRangeStart(kShaderPropVector); i < sheet.GetRangeStart(kShaderPropMatrix); ++i)
        EXPECT_NE(0u, sheet.GetDescriptors()[size_t(i)] & kShaderPropCompanionFlag);
    EXPECT_EQ(Vector4f(1, 1, 0, 0), VectorOf(sheet, "_MainTex_ST"));
    // The order is one over the width, one over the height, then the width and the height.
    EXPECT_EQ(Vector4f(1.0f / 256, 1.0f / 128, 256, 128), VectorOf(sheet, "_MainTex_TexelSize"));
    EXPECT_EQ(GetTextureDecodeValues(0, false), VectorOf(sheet, "_MainTex_HDR"));

    // A float added after the texture moves every later range by one; companions stay right.
    sheet.SetFloat(cutoff, 0.25f);
    // The same name may be a float and a vector at once. They are two properties with separate
    // values, as the offsets below show.
    sheet.SetVector(cutoff, Vector4f(1, 2, 3, 4));
    EXPECT_EQ(1, sheet.GetRangeStart(kShaderPropVector));
    EXPECT_NE(sheet.FindFloatOffset(cutoff), sheet.FindVectorOffset(cutoff));
    // The texture's companions have moved since they were added, so a write through an old index
    // would hit another vector.
    sheet.SetTextureScaleOffset(mainTex, 2, 3, 0.5f, 0.25f);
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0.25f), VectorOf(sheet, "_MainTex_ST"));
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0.25f), sheet.GetTextureScaleOffset(mainTex));
    const TextureProperty* record = sheet.GetTextureAtOffset(sheet.FindPropertyOffset(mainTex));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(17, record->textureID);
    EXPECT_EQ(kTexDim2D, record->dimension);
    EXPECT_TRUE(sheet.HasProperty(cutoff));
    EXPECT_FALSE(sheet.HasProperty(Id("_Absent")));
    // A texture the sheet lacks answers with scale 1 and offset 0.
    EXPECT_EQ(Vector4f(1, 1, 0, 0), sheet.GetTextureScaleOffset(Id("_Absent")));
}

TEST(ShaderPropertySheet, ScaleAndOffsetSnapToIdentityOnlyWhenBothAreClose)
{
    struct Case
    {
        Vector4f in;
        Vector4f stored;
    };
    // Scale and offset are judged as two separate pairs. In the second case x is almost 1 but y is
    // 2, so x keeps its small difference; in the third both offsets are close to 0 and snap, while
    // the scale of 3 stays.
    const Case cases[] = {
        {Vector4f(1.0000005f, 1, 0, 0), Vector4f(1, 1, 0, 0)},
        {Vector4f(1.0000005f, 2, 0, 0), Vector4f(1.0000005f, 2, 0, 0)},
        {Vector4f(3, 3, 0.0000005f, -0.0000005f), Vector4f(3, 3, 0, 0)},
        {Vector4f(3, 3, 0.0000005f, 0.5f), Vector4f(3, 3, 0.0000005f, 0.5f)},
    };
    for (const Case& c : cases)
    {
        ShaderPropertySheet sheet(kMemShader);
        sheet.SetTextureScaleOffset(Id("_BumpMap"), c.in.x, c.in.y, c.in.z, c.in.w);
        EXPECT_EQ(c.stored, sheet.GetTextureScaleOffset(Id("_BumpMap")));
    }
    ShaderPropertySheet sheet(kMemShader);
    // The sheet has no such texture yet, so the other three components come from the identity, 1,
    // 1 and 0.
    sheet.SetTextureScaleOffsetComponent(Id("_BumpMap"), 2, 0.75f);
    EXPECT_EQ(Vector4f(1, 1, 0.75f, 0), sheet.GetTextureScaleOffset(Id("_BumpMap")));
}

TEST(ShaderPropertySheet, ArraysAreCappedAtCreationAndNeverGrow)
{
    LogCapture log;
    ShaderPropertySheet sheet(kMemShader);
    const int32_t id = Id("_Weights");
    std::vector<float> data(2000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = float(i);
    // An array of no elements is refused and leaves no property behind.
    EXPECT_EQ(-1, sheet.SetArray(id, kShaderPropFloat, data.data(), 4, 0));
    EXPECT_EQ(0, sheet.GetPropertyCount());

    const int32_t index = sheet.SetArray(id, kShaderPropFloat, data.data(), 4, 2000);
    ASSERT_GE(index, 0);
    // The size is kept in a field of the descriptor, and 1023 is the most an array gets. The 2000
    // floats are cut to that, which takes 4092 bytes.
    EXPECT_EQ(1023u, (sheet.GetDescriptors()[size_t(index)] >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask);
    EXPECT_EQ(4u * 1023u, sheet.GetValues().size());
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Property (_Weights) exceeds maximum allowed array size (2000). Cap to (1023).", log.messages[0]);

    std::vector<float> second(1500, -1.0f);
    // A second write keeps the index and the room of the first, so 1500 elements are cut to the
    // 1023 there already.
    EXPECT_EQ(index, sheet.SetArray(id, kShaderPropFloat, second.data(), 4, 1500));
    ASSERT_EQ(2u, log.messages.size());
    EXPECT_EQ("Property (_Weights) exceeds previous array size (1500 vs 1023). Cap to previous size.", log.messages[1]);
    EXPECT_EQ(4u * 1023u, sheet.GetValues().size());

    std::vector<float> third(10, 7.0f);
    // A shorter write is allowed without a message and replaces just the front: element 9 becomes
    // 7, while element 10 onwards keeps -1 and the array keeps its size.
    sheet.SetArray(id, kShaderPropFloat, third.data(), 4, 10);
    const float* values = reinterpret_cast<const float*>(sheet.GetValueBytes(0));
    EXPECT_EQ(7.0f, values[9]);
    EXPECT_EQ(-1.0f, values[10]);
    EXPECT_EQ(-1.0f, values[1022]);
    EXPECT_EQ(2u, log.messages.size());
}

TEST(ShaderPropertySheet, PropertiesEndingPastTheOffsetRangeAreRefused)
{
    LogCapture log;
    ShaderPropertySheet sheet(kMemShader);
    std::vector<Matrix4x4f> matrices(1023);
    int32_t added = 0;
    for (int32_t i = 0; i < 20; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "_BigArray%d", i);
        // SetArray gives a negative index for a refused property, so the sum counts those that
        // fitted.
        added += sheet.SetArray(Id(name), kShaderPropMatrix, matrices.data(), 64, 1023) >= 0 ? 1 : 0;
    }
    // Each array takes 1023 times 64, or 65472 bytes. Sixteen make 1047552 and still fit, a
    // seventeenth would end at 1113024, and the remaining four are refused with one message each.
    EXPECT_EQ(16, added);
    EXPECT_LT(sheet.GetValues().size(), size_t(kShaderPropMaxValueBytes));
    EXPECT_EQ(4u, log.messages.size());
}

TEST(ShaderPropertySheet, CopyTexturePropertyBringsCompanionsAndTheirFlags)
{
    ShaderPropertySheet source(kMemShader);
    const int32_t grab = Id("_GrabTexture");
    source.SetTextureIdWithSize(grab, 5, 64, 32, 1.0f / 64, 1.0f / 32);
    source.SetTextureScaleOffset(grab, 2, 2, 0, 0);
    ShaderPropertySheet target(kMemShader);
    // A property in front gives the target other indices than the source, so companion indices
    // taken over unchanged would point at the wrong entries.
    target.SetFloat(Id("_First"), 1.0f);
    target.CopyTexturePropertyFrom(grab, source);
    const TextureProperty* record = target.GetTextureAtOffset(target.FindPropertyOffset(grab));
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(5, record->textureID);
    EXPECT_EQ(kTexDim2D, record->dimension);
    EXPECT_EQ(Vector4f(2, 2, 0, 0), VectorOf(target, "_GrabTexture_ST"));
    EXPECT_EQ(Vector4f(1.0f / 64, 1.0f / 32, 64, 32), VectorOf(target, "_GrabTexture_TexelSize"));
    const int32_t st = target.FindIndex(kShaderPropVector, Id("_GrabTexture_ST"));
    EXPECT_NE(0u, target.GetDescriptors()[size_t(st)] & kShaderPropCompanionFlag);
    // The companion index is found again by name on the next write.
    target.SetTextureScaleOffset(grab, 4, 4, 0, 0);
    EXPECT_EQ(Vector4f(4, 4, 0, 0), VectorOf(target, "_GrabTexture_ST"));
    // One float, the texture and its three companions: the second write reused the vector it found
    // and added none.
    EXPECT_EQ(5, target.GetPropertyCount());
}

TEST(ShaderPropertySheet, DimensionMismatchIsAssignedAndLogged)
{
    LogCapture log;
    ShaderPropertySheet sheet(kMemShader);
    TexturePropertyDescription description;
    description.dimension = kTexDimCUBE;
    description.defaultTextureName = "white";
    const int32_t cube = Id("_Cube");
    const int32_t offset = sheet.AddTexture(cube, &description);
    // The default texture is kept as the id of its name, not as text.
    EXPECT_EQ(Id("white"), sheet.GetTextureAtOffset(offset)->defaultTextureName);
    // The mismatch is reported but does not stop the assignment, so the property still ends up
    // with texture 9.
    sheet.SetTextureId(cube, 9, kTexDim2D);
    EXPECT_EQ(9, sheet.GetTextureAtOffset(offset)->textureID);
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Error assigning 2D texture to Cube texture property '_Cube': Dimensions must match", log.messages[0]);
    // Setting texture 0 with dimension 0 on the cube property is no mismatch and adds no message.
    sheet.SetTextureId(cube, 0, 0);
    EXPECT_EQ(1u, log.messages.size());
}

TEST(DynamicPropertySheet, FlushingGivesTheSheetOfOneByOneAdds)
{
    struct Input
    {
        ShaderPropertyType type;
        const char* name;
        float value;
    };
    // The types are mixed on purpose: the flush must group them and still keep the order within a
    // type, for example _F0, _F1, _F2.
    const Input inputs[] = {
        {kShaderPropVector, "_V0", 1}, {kShaderPropFloat, "_F0", 2}, {kShaderPropMatrix, "_M0", 3},
        {kShaderPropFloat, "_F1", 4},  {kShaderPropVector, "_V1", 5}, {kShaderPropFloat, "_F2", 6},
    };
    // Indexed by property type, so the inputs above may use just float, vector and matrix.
    const uint32_t bytes[] = {4, 16, 64};
    DynamicPropertySheet dynamic(kMemShader);
    ShaderPropertySheet plain(kMemShader);
    // Both start from the same existing properties of several types.
    for (ShaderPropertySheet* sheet : {static_cast<ShaderPropertySheet*>(&dynamic), &plain})
    {
        sheet->SetFloat(Id("_Existing"), 1.0f);
        sheet->SetVector(Id("_ExistingV"), Vector4f(1, 2, 3, 4));
        sheet->SetTextureId(Id("_ExistingT"), 3, 2);
        sheet->SetBuffer(Id("_ExistingB"), 8);
    }
    for (const Input& input : inputs)
    {
        std::vector<float> value(bytes[input.type] / 4, input.value);
        uint8_t* pending = dynamic.AddPendingProperty(input.type, Id(input.name), 0, 0);
        ASSERT_NE(nullptr, pending);
        std::memcpy(pending, value.data(), bytes[input.type]);
        // The offset is used at once, because a later add can move the values.
        uint32_t offset;
        plain.AddProperty(input.type, Id(input.name), bytes[input.type], 0, 0, &offset);
        std::memcpy(const_cast<uint8_t*>(plain.GetValueBytes(offset)), value.data(), bytes[input.type]);
    }
    EXPECT_TRUE(dynamic.HasPendingProperties());
    dynamic.FlushPendingProperties();
    EXPECT_FALSE(dynamic.HasPendingProperties());
    // Both hashes are brought up to date first, since the comparison includes them.
    dynamic.UpdateHash();
    plain.UpdateHash();
    ExpectSameContent(plain, dynamic);
}

TEST(ShaderPropertySheet, HashesFollowContentAndOrder)
{
    ShaderPropertySheet empty(kMemShader);
    EXPECT_EQ(0u, empty.UpdateHash());
    ShaderPropertySheet a(kMemShader), b(kMemShader), c(kMemShader);
    a.SetFloat(Id("_A"), 1);
    a.SetFloat(Id("_B"), 2);
    b.SetFloat(Id("_A"), 1);
    b.SetFloat(Id("_B"), 2);
    c.SetFloat(Id("_B"), 2);
    c.SetFloat(Id("_A"), 1);
    EXPECT_EQ(a.UpdateHash(), b.UpdateHash());
    // The same two values added in the other order give another hash, so the order of properties
    // counts.
    EXPECT_NE(a.GetHash(), c.UpdateHash());
    b.SetFloat(Id("_B"), 3);
    EXPECT_NE(a.GetHash(), b.UpdateHash());
    // Changing _B from 2 to 3 changes the content hash but not the layout hash, which leaves
    // values out.
    EXPECT_EQ(a.GetLayoutHash(), b.GetLayoutHash());
    a.Clear(true);
    EXPECT_EQ(0u, a.GetHash());
    EXPECT_EQ(0, a.GetPropertyCount());
}

TEST(ShaderPropertySheet, CommandStreamRoundTripReadsInPlace)
{
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(Id("_F"), 0.5f);
    sheet.SetVector(Id("_V"), Vector4f(1, 2, 3, 4));
    sheet.SetMatrix(Id("_M"), Matrix4x4f());
    sheet.SetTextureIdWithSize(Id("_T"), 4, 8, 8, 0.125f, 0.125f);
    sheet.SetBuffer(Id("_B"), 12);
    sheet.UpdateHash();
    const size_t n = size_t(sheet.GetPropertyCount());
    // Each property costs 8 bytes, an id and a descriptor, on top of 32 fixed bytes and the
    // values. There are 8 properties here, as the texture brings three vectors.
    ASSERT_EQ(32 + 8 * n + sheet.GetValues().size(), sheet.GetSerializedSize());
    std::vector<uint32_t> storage((sheet.GetSerializedSize() + 3) / 4);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(storage.data());
    sheet.WriteToCommandStream(bytes);
    ShaderPropertySheet read(kMemShader);
    ASSERT_TRUE(read.ReadFromCommandStream(bytes, sheet.GetSerializedSize()));
    ExpectSameContent(sheet, read);
    // The values are used where they lie in the stream, so the storage must outlive the sheet that
    // reads it. They start after 24 fixed bytes and the 8 per property; the other 8 fixed bytes
    // follow them.
    EXPECT_EQ(bytes + 24 + 8 * n, read.GetValues().data());
    EXPECT_EQ(sheet.UpdateHash(), read.UpdateHash());
}

TEST(ShaderPropertySheet, MalformedCommandStreamsGiveAnEmptySheetAndAnError)
{
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(Id("_F"), 0.5f);
    sheet.SetVector(Id("_V"), Vector4f(1, 2, 3, 4));
    const size_t size = sheet.GetSerializedSize();
    // A float and a vector need 32 + 16 + 20 = 68 bytes, which is 17 whole words, so no rounding
    // is needed.
    std::vector<uint32_t> good(size / 4);
    sheet.WriteToCommandStream(reinterpret_cast<uint8_t*>(good.data()));

    struct Case
    {
        const char* what;
        size_t length;
        // The index of the word to overwrite, or -1 to leave the words alone and shorten the
        // length instead.
        int32_t startIndex;
        int32_t startValue;
    };
    // The second case gives 40 bytes where two properties need 48. The last gives 56, enough for
    // the ids and descriptors, but leaves 8 bytes for 20 bytes of values.
    const Case cases[] = {
        {"shorter than the fixed part", 16, -1, 0},
        {"shorter than the property count needs", 32 + 8, -1, 0},
        {"range starts do not ascend", size, 2, 0},
        {"property count beyond the bytes", size, 5, 1000000},
        {"value past the value block", size - 12, -1, 0},
    };
    for (const Case& c : cases)
    {
        std::vector<uint32_t> bytes = good;
        if (c.startIndex >= 0)
            bytes[size_t(c.startIndex)] = uint32_t(c.startValue);
        LogCapture log;
        ShaderPropertySheet read(kMemShader);
        // An older property shows that a failed read empties the sheet instead of leaving the
        // former content.
        read.SetFloat(Id("_Old"), 1.0f);
        EXPECT_FALSE(read.ReadFromCommandStream(reinterpret_cast<const uint8_t*>(bytes.data()), c.length)) << c.what;
        EXPECT_EQ(0, read.GetPropertyCount()) << c.what;
        EXPECT_EQ(1u, log.messages.size()) << c.what;
    }
}

TEST(ShaderPassContext, GlobalContextAndCopy)
{
    // Another test may have created the global context already, so this one destroys it at the end
    // just when it was absent before.
    const bool existed = GetGlobalShaderPassContext() != nullptr;
    ShaderPropertySheet::CreateShared();
    ShaderPassContext* global = GetGlobalShaderPassContext();
    ASSERT_NE(nullptr, global);
    EXPECT_EQ(kMemShader, global->properties.GetMemoryLabel());
    EXPECT_TRUE(global->stencilFromContext);
    EXPECT_FALSE(global->renderLoopFlag);
    ShaderPassContext source(kMemShader);
    source.keywords.Enable(200);
    source.properties.SetFloat(Id("_GlobalF"), 3.0f);
    source.renderLoopFlag = true;
    // The copy has a memory label of its own, and copying must bring over the content without
    // replacing that label.
    ShaderPassContext copy(kMemTempAlloc);
    CopyShaderPassContext(copy, source);
    EXPECT_TRUE(copy.keywords.IsEnabled(200));
    EXPECT_TRUE(copy.renderLoopFlag);
    EXPECT_GE(copy.properties.FindFloatOffset(Id("_GlobalF")), 0);
    EXPECT_EQ(kMemTempAlloc, copy.properties.GetMemoryLabel());
    if (!existed)
    {
        DestroyGlobalShaderProperties();
        EXPECT_EQ(nullptr, GetGlobalShaderPassContext());
    }
}

TEST(TextureDecodeValues, ByUsageAndIntensity)
{
    struct Case
    {
        int32_t usage;
        bool linear;
        Vector4f expected;
    };
    // In linear space the multiplier is raised to the power 2.2: 2 becomes about 4.5948 and 5
    // about 34.4932. Usage 9 gets the same values as usage 0.
    const Case cases[] = {
        {1, false, Vector4f(2, 0.01f, 0, 0)},         {7, true, Vector4f(4.594794f, 0.01f, 0, 0)},
        {2, false, Vector4f(5, 1, 0, 0)},             {5, true, Vector4f(34.493244f, 2.2f, 0, 0)},
        {4, true, Vector4f(2, 0.01f, -1, 0)},         {0, true, Vector4f(1, 0.01f, 0, 0)},
        {9, false, Vector4f(1, 0.01f, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, GetTextureDecodeValues(c.usage, c.linear)) << c.usage << c.linear;
    // The intensity is converted to linear before it scales the multiplier, so 0.5 gives about
    // 0.21404. An intensity of 1 leaves the values as they are.
    EXPECT_NEAR(0.21404f, GetTextureDecodeValuesForUsage(0, true, 0.5f).x, 1e-5f);
    EXPECT_EQ(Vector4f(5, 1, 0, 0), GetTextureDecodeValuesForUsage(2, false, 1.0f));
}
}

// Parameter sets: records and grouping, the parameter buffer's byte layout with clamping and
// zero fill, built-ins, patches, overrides, the GLES cache and the texture-section reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// A sheet of values by property id, in insertion order.
class TableSheet : public ShaderPropertyReader
{
public:
    // Values are filed under name and kind together, so one name can hold a float and a vector
    // side by side. Setting the same pair again replaces the entry.
    void SetValues(const char* name, ShaderValueKind kind, std::vector<float> values)
    {
        const int32_t id = InternShaderPropertyName(name);
        m_Values[{id, kind}] = Entry{std::move(values), int32_t(m_Values.size())};
    }
    void SetTexture(const char* name, TextureID texture, int32_t dimension)
    {
        // Texture positions start at 100 and buffers report 7, so they are easily told apart from
        // value positions, which count from 0.
        m_Textures[InternShaderPropertyName(name)] = {texture, dimension, int32_t(m_Textures.size()) + 100};
    }
    void SetBuffer(const char* name, int32_t handle) { m_Buffers[InternShaderPropertyName(name)] = handle; }

    // The pointer handed out belongs to the sheet and lasts until that entry is set again. On a
    // miss the outputs are left untouched.
    bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count, int32_t* position) const override
    {
        auto it = m_Values.find({nameId, kind});
        if (it == m_Values.end())
            return false;
        // The count is in elements and not in floats: four floats stored as a vector are 1
        // element, while three stored as floats are 3.
        const int32_t floats = kind == kShaderValueFloat ? 1 : (kind == kShaderValueVector ? 4 : 16);
        *values = it->second.values.data();
        *count = int32_t(it->second.values.size()) / floats;
        *position = it->second.position;
        return true;
    }
    bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t* position) const override
    {
        auto it = m_Textures.find(nameId);
        if (it == m_Textures.end())
            return false;
        *texture = it->second.texture;
        *dimension = it->second.dimension;
        *position = it->second.position;
        return true;
    }
    bool FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const override
    {
        auto it = m_Buffers.find(nameId);
        if (it == m_Buffers.end())
            return false;
        *handle = it->second;
        *position = 7;
        return true;
    }

private:
    struct Entry
    {
        std::vector<float> values;
        int32_t position;
    };
    struct TextureEntry
    {
        TextureID texture;
        int32_t dimension;
        int32_t position;
    };
    // Keyed by property id and value kind.
    std::map<std::pair<int32_t, int32_t>, Entry> m_Values;
    std::map<int32_t, TextureEntry> m_Textures;
    std::map<int32_t, int32_t> m_Buffers;
};

// Views the output as 32-bit words so that a test can spell out the whole layout. Up to three
// bytes past the last full word would be dropped.
std::vector<uint32_t> Words(const dynamic_array<uint8_t>& bytes)
{
    std::vector<uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

// The bit pattern of a float, for comparing it with the words in the buffer.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The smallest output has three parts: 0xffff closes the values, 0 is the number of textures and
// 0xffffffff closes the buffers, 12 bytes in all.
TEST(ProgramParameterSet, AnEmptyProgramWritesTheEndMarkers)
{
    ProgramParameterSet set;
    set.MakeReady();
    EXPECT_EQ(12u, set.GetBufferSize());
    BuiltinShaderParamValues builtins;
    dynamic_array<uint8_t> out(kMemTempAlloc);
    // Both sheets, the patch lists and the missing flag may be null.
    ApplyGpuProgramParameters(set, nullptr, nullptr, builtins, out, 0, nullptr, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0xffff, 0, 0xffffffff}), Words(out));

    ProgramParameterSet withBuffers;
    withBuffers.AddConstantBuffer("Globals", 0, false);
    // A constant buffer added with true is skipped but still writes its own 0xffff, so a reader
    // can step through the blocks by position. The globals and the two buffers make three markers.
    withBuffers.AddConstantBuffer("Unused", 1, true);
    withBuffers.MakeReady();
    dynamic_array<uint8_t> out2(kMemTempAlloc);
    ApplyGpuProgramParameters(withBuffers, nullptr, nullptr, builtins, out2, 0, nullptr, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0xffff, 0xffff, 0xffff, 0, 0xffffffff}), Words(out2));
}

// Array sizes come from shader files: one past any device's limit is left out with an error, and
// the set stays as small as the parameters it kept (a damaged count asked for gigabytes).
TEST(ProgramParameterSet, AnArrayPastTheLimitIsLeftOutWithAnError)
{
    ProgramParameterSet set;
    // In place before the first parameter is added, so it catches both errors.
    LogRecorderForTests log;
    set.AddValueParam("_Huge", 0, 1 << 24, kShaderParamFloat, 4, -1, nullptr);
    // One element over the limit of 4096, which the next parameter just meets.
    set.AddMatrixParam("_HugeMatrices", 0, 4097, kShaderParamFloat, 4, 4, -1, nullptr);
    set.AddValueParam("_Kept", 0, 4096, kShaderParamFloat, 1, -1, nullptr);
    set.MakeReady();
    EXPECT_EQ(log.Messages().size(), 2u);
    // An entry word, 4096 floats, the end of the values, and 8 bytes for the texture count and the
    // final marker. The two rejected arrays add nothing.
    EXPECT_EQ(4u + 4u * 4096u + 4u + 8u, set.GetBufferSize());
}

TEST(ProgramParameterSet, ArraysAreClampedToTheirSizeAndZeroFilled)
{
    struct Case
    {
        // How many values the sheet holds for an array of three. The expected entry word has the
        // element count in its upper half and the location, here 0, in the lower. Five values are
        // cut to three, and two are followed by a zero.
        int32_t held;
        std::vector<uint32_t> expected;
    };
    for (const Case& c : {Case{5, {3u << 16, Bits(1), Bits(2), Bits(3), 0xffff}},
                          Case{2, {3u << 16, Bits(1), Bits(2), 0, 0xffff}},
                          Case{0, {3u << 16, 0, 0, 0, 0xffff}}})
    {
        ProgramParameterSet set;
        set.AddValueParam("_Weights", 0, 3, kShaderParamFloat, 1, -1, nullptr);
        set.MakeReady();
        TableSheet sheet;
        // With 0 the name is left out of the sheet altogether, so the zeros stand for a value
        // found nowhere.
        if (c.held > 0)
        {
            std::vector<float> values;
            for (int32_t i = 0; i < c.held; ++i)
                values.push_back(float(i + 1));
            sheet.SetValues("_Weights", kShaderValueFloat, values);
        }
        BuiltinShaderParamValues builtins;
        dynamic_array<uint8_t> out(kMemTempAlloc);
        ApplyGpuProgramParameters(set, &sheet, nullptr, builtins, out, 0, nullptr, nullptr);
        std::vector<uint32_t> expected = c.expected;
        // The empty texture list and the final marker, the same for all cases.
        expected.push_back(0);
        expected.push_back(0xffffffff);
        EXPECT_EQ(expected, Words(out)) << c.held;
        // GetBufferSize is an upper bound for what gets written, not the exact length.
        EXPECT_LE(out.size(), set.GetBufferSize());
    }
}

// Without MakeReady the set has no room figure: the writer grows the output as it goes, and what
// the output already held stays in front.
TEST(ProgramParameterSet, ASetNotMadeReadyGrowsTheOutputAfterWhatItHeld)
{
    ProgramParameterSet set;
    // An array size of 0 is a plain value. It is written as one element, so the entry word is 1 <<
    // 16 with location 0.
    set.AddMatrixParam("_Unready", 0, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    TableSheet sheet;
    std::vector<float> matrix;
    // The added half keeps each element apart from a zero or a whole-number word such as a marker
    // or a count.
    for (int32_t i = 0; i < 16; ++i)
        matrix.push_back(float(i) + 0.5f);
    sheet.SetValues("_Unready", kShaderValueMatrix, matrix);
    BuiltinShaderParamValues builtins;
    dynamic_array<uint8_t> out(kMemTempAlloc);
    const uint32_t held = 0x12345678u;
    out.resize_uninitialized(4);
    std::memcpy(out.data(), &held, 4);
    ApplyGpuProgramParameters(set, &sheet, nullptr, builtins, out, 0, nullptr, nullptr);
    std::vector<uint32_t> expected{held, 1u << 16};
    for (float f : matrix)
        expected.push_back(Bits(f));
    for (uint32_t word : {0xffffu, 0u, 0xffffffffu})
        expected.push_back(word);
    EXPECT_EQ(expected, Words(out));
}

// A set grown after MakeReady writes what it holds now: the value added last gets its entry and
// its value, in front of the block's end, and the written size follows.
TEST(ProgramParameterSet, AParameterAddedAfterMakeReadyIsWritten)
{
    ProgramParameterSet set;
    set.AddValueParam("_Before", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.MakeReady();
    // Comes after MakeReady on purpose, at location 1, so its entry word is (1 << 16) | 1.
    set.AddMatrixParam("_After", 1, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    TableSheet sheet;
    sheet.SetValues("_Before", kShaderValueVector, {1, 2, 3, 4});
    std::vector<float> matrix;
    for (int32_t i = 0; i < 16; ++i)
        matrix.push_back(float(i) - 0.25f);
    sheet.SetValues("_After", kShaderValueMatrix, matrix);
    BuiltinShaderParamValues builtins;
    dynamic_array<uint8_t> out(kMemTempAlloc);
    ApplyGpuProgramParameters(set, &sheet, nullptr, builtins, out, 0, nullptr, nullptr);
    std::vector<uint32_t> expected{1u << 16, Bits(1), Bits(2), Bits(3), Bits(4), (1u << 16) | 1u};
    for (float f : matrix)
        expected.push_back(Bits(f));
    for (uint32_t word : {0xffffu, 0u, 0xffffffffu})
        expected.push_back(word);
    EXPECT_EQ(expected, Words(out));
    // 25 words: 1 + 4 for the vector, 1 + 16 for the matrix and 3 for the ends. The written size
    // has to count the late matrix too.
    EXPECT_EQ(out.size(), set.GetWrittenSize());
}

// Writing into fixed memory (a command stream's): the room the set says it writes is exactly
// what the array form writes, made ready or not, and the same bytes land there; a room too small
// gives 0 and nothing is written past it.
TEST(ProgramParameterSet, FixedMemoryTakesExactlyTheWrittenSizeAndARoomTooSmallIsRefused)
{
    // This set mixes what affects the size: an array longer than the sheet's data, a matrix, a
    // texture, a buffer that no sheet holds, and a skipped and a kept constant buffer.
    ProgramParameterSet ready;
    ready.AddValueParam("_Scale", 0, 3, kShaderParamFloat, 1, -1, nullptr);
    ready.AddMatrixParam("_Frame", 1, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    ready.AddTextureParam("_MainTex", 0, 1, kTexDim2D, nullptr);
    ready.AddBufferParam("_Data", 0, nullptr, 0, 0);
    const int32_t skipped = ready.AddConstantBuffer("Skipped", 0, true);
    ready.AddValueParam("_Hidden", 0, 0, kShaderParamFloat, 4, skipped, nullptr);
    const int32_t kept = ready.AddConstantBuffer("Kept", 1, false);
    ready.AddValueParam("_Tint", 0, 2, kShaderParamFloat, 4, kept, nullptr);
    ready.MakeReady();
    ProgramParameterSet unready;
    unready.AddMatrixParam("_Unready", 0, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    TableSheet sheet;
    sheet.SetValues("_Scale", kShaderValueFloat, {1, 2});
    sheet.SetValues("_Tint", kShaderValueVector, {1, 2, 3, 4});
    sheet.SetTexture("_MainTex", 55, kTexDim2D);
    BuiltinShaderParamValues builtins;
    for (const ProgramParameterSet* set : {&ready, &unready})
    {
        dynamic_array<uint8_t> expected(kMemTempAlloc);
        ApplyGpuProgramParameters(*set, &sheet, nullptr, builtins, expected, 0, nullptr, nullptr);
        // The caller reserves this many bytes before writing, so a figure that is even one entry
        // off would break the fixed-memory form.
        ASSERT_EQ(expected.size(), set->GetWrittenSize());
        // Four spare bytes filled with 0xAB lie behind the stated room.
        std::vector<uint8_t> memory(expected.size() + 4, 0xAB);
        EXPECT_EQ(expected.size(), ApplyGpuProgramParameters(*set, &sheet, nullptr, builtins, memory.data(),
                                                             uint32_t(expected.size()), 0, nullptr, nullptr));
        // Compares everything but the spare bytes with the output of the array form.
        EXPECT_EQ(std::vector<uint8_t>(expected.begin(), expected.end()),
                  std::vector<uint8_t>(memory.begin(), memory.end() - 4));
        // The memory has the full size, but the call is told that it is 8 bytes shorter. An
        // overrun would therefore land in bytes the test owns and can check.
        std::vector<uint8_t> small(expected.size(), 0xAB);
        const uint32_t room = uint32_t(expected.size()) - 8;
        EXPECT_EQ(0u, ApplyGpuProgramParameters(*set, &sheet, nullptr, builtins, small.data(), room, 0, nullptr, nullptr));
        // Only the bytes past the stated room are checked; those in front may have been written
        // before the refusal.
        EXPECT_EQ(std::vector<uint8_t>(8, 0xAB), std::vector<uint8_t>(small.begin() + room, small.end()));
    }
}

TEST(ProgramParameterSet, PerObjectMatricesGoToTheirEntriesAndListsAreGrouped)
{
    ProgramParameterSet set;
    UsedShaderPropertyNames used(kMemTempAlloc);
    // The per-object matrices are recognised by name and kept as locations in their own table.
    // They appear in neither the globals nor the list of used names.
    set.AddMatrixParam("_Object2World", 12, 0, kShaderParamFloat, 4, 4, -1, &used);
    set.AddMatrixParam("vorna_WorldToObject", 16, 0, kShaderParamFloat, 4, 4, -1, &used);
    set.AddMatrixParam("_Custom", 20, 0, kShaderParamFloat, 4, 4, -1, &used);
    set.AddValueParam("_Color", 1, 0, kShaderParamFloat, 4, -1, &used);
    set.AddValueParam("_Cutoff", 2, 0, kShaderParamFloat, 1, -1, &used);
    set.AddValueParam("_Time", 3, 0, kShaderParamFloat, 4, -1, &used);
    // The same name at a second location: both stay as parameters, while the used names list it
    // once.
    set.AddValueParam("_Color", 4, 0, kShaderParamFloat, 4, -1, &used);
    set.AddTextureParam("_MainTex", 0, 0, kTexDim2D, &used);
    set.AddBufferParam("_Data", 3, &used, 8, 9);
    const int32_t cb = set.AddConstantBuffer("PerDraw", 2, false);
    // Although it is added to a constant buffer, this matrix also moves to the per-object table,
    // which leaves the buffer's value list empty.
    set.AddMatrixParam("glstate_matrix_mvp", 64, 0, kShaderParamFloat, 4, 4, cb, &used);
    set.MakeReady();

    EXPECT_EQ(12, set.GetInstanceMatrix(kShaderInstanceMatObjectToWorld).location);
    EXPECT_EQ(4, set.GetInstanceMatrix(2).rows);
    // A matrix outside a constant buffer has key 0.
    EXPECT_EQ(0, set.GetInstanceMatrix(2).constantBufferKey);
    EXPECT_EQ(16, set.GetInstanceMatrix(3).location);
    EXPECT_EQ(64, set.GetInstanceMatrix(0).location);
    const int32_t perDraw = InternShaderPropertyName("PerDraw");
    // The key joins the buffer's name id with its bind index, here 2, shifted up by 16 bits.
    EXPECT_EQ(int32_t(uint32_t(perDraw) | (2u << 16)), set.GetInstanceMatrix(0).constantBufferKey);
    // A location of -1 marks a per-object matrix that the program does not use.
    EXPECT_EQ(-1, set.GetInstanceMatrix(1).location);

    const ShaderValueParameterList& globals = set.GetGlobals();
    // What remains is _Custom, _Cutoff, _Time and _Color twice. They are grouped as scalars,
    // vectors and matrices, so _Cutoff comes first and _Custom last whatever the order of adding.
    ASSERT_EQ(5u, globals.params.size());
    EXPECT_EQ(1, globals.scalarCount);
    EXPECT_EQ(3, globals.vectorCount);
    EXPECT_EQ(1, globals.matrixCount);
    EXPECT_EQ(InternShaderPropertyName("_Cutoff"), globals.params[0].nameId);
    EXPECT_EQ(InternShaderPropertyName("_Custom"), globals.params[4].nameId);
    EXPECT_EQ(0u, set.GetConstantBuffers()[0].values.params.size());
    // 8 + 3 x 20 + 68 + 4, the empty constant buffer's 4, a texture's 12, a buffer's 20, and 8.
    EXPECT_EQ(140u + 4u + 12u + 20u + 8u, set.GetBufferSize());

    // Ordinary names once each, sorted; built-ins (_Time) are not listed.
    std::vector<int32_t> expected = {InternShaderPropertyName("_Custom"), InternShaderPropertyName("_Color"),
                                     InternShaderPropertyName("_Cutoff"), InternShaderPropertyName("_MainTex"),
                                     InternShaderPropertyName("_Data"), perDraw};
    // The constant buffer's name is not among the used names, so it is taken out again.
    expected.erase(std::remove(expected.begin(), expected.end(), perDraw), expected.end());
    // The order is by id and not by spelling.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, std::vector<int32_t>(used.begin(), used.end()));
}

TEST(ProgramParameterSet, TheBufferReadsSheetsThenBuiltinsAndRecordsPatches)
{
    ProgramParameterSet set;
    set.AddValueParam("_Scale", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    set.AddValueParam("_Tint", 1, 0, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("vorna_LightPosition", 2, 2, kShaderParamFloat, 4, -1, nullptr);
    set.AddMatrixParam("vorna_MatrixV", 3, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    set.AddTextureParam("_MainTex", 0, 1, kTexDim2D, nullptr);
    set.AddTextureParam("_Missing", 1, -1, kTexDim2D, nullptr);
    set.AddTextureParam("white", 2, -1, kTexDim2D, nullptr);
    set.AddBufferParam("_Data", 0, nullptr, 0, 0);
    set.MakeReady();

    // The local sheet supplies _Scale and _MainTex and the global one _Tint and _Data; the light
    // positions, the view matrix and "white" come from the built-ins. _Missing is found nowhere.
    TableSheet local;
    local.SetValues("_Scale", kShaderValueFloat, {2.5f});
    local.SetTexture("_MainTex", 55, kTexDim2D);
    TableSheet global;
    global.SetValues("_Tint", kShaderValueVector, {1, 2, 3, 4});
    global.SetBuffer("_Data", 99);
    BuiltinShaderParamValues builtins;
    // An identity makes the first matrix element 1, which the test can look for.
    builtins.matrices[kShaderMatView].SetIdentity();
    builtins.textures[0].textureID = 77;

    dynamic_array<uint8_t> out(kMemTempAlloc);
    // Something already in the buffer stays in front.
    out.resize(4, 0);
    GpuProgramPatchLists patches;
    bool missing = false;
    ApplyGpuProgramParameters(set, &local, &global, builtins, out, 1000, &patches, &missing);
    const std::vector<uint32_t> words = Words(out);
    // Starts at 1 to step over the word that was already in the buffer.
    size_t w = 1;
    EXPECT_EQ(1u << 16 | 0, words[w++]);
    EXPECT_EQ(Bits(2.5f), words[w++]);
    EXPECT_EQ(1u << 16 | 1, words[w++]);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        EXPECT_EQ(Bits(f), words[w++]);
    EXPECT_EQ(2u << 16 | 2, words[w++]);
    // Built-in light positions: x = 1 for both elements.
    for (int e = 0; e < 2; ++e)
    {
        EXPECT_EQ(Bits(1.0f), words[w++]);
        w += 3;
    }
    EXPECT_EQ(1u << 16 | 3, words[w++]);
    EXPECT_EQ(Bits(1.0f), words[w]);
    // Only the first of the sixteen elements is checked, so the index jumps over the whole matrix.
    w += 16;
    EXPECT_EQ(0xffffu, words[w++]);
    // The texture section starts with its count, followed by three words for each texture:
    // location, sampler and texture id.
    EXPECT_EQ(3u, words[w++]);
    // _Missing keeps its place with id 0, so the count and the later textures do not shift. It
    // also sets the missing flag.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 55, 1, uint32_t(-1), 0, 2, uint32_t(-1), 77}),
              std::vector<uint32_t>(words.begin() + long(w), words.begin() + long(w) + 9));
    w += 9;
    // The buffer's slot and handle, then the final marker.
    EXPECT_EQ((std::vector<uint32_t>{0, 99, 0xffffffff}), std::vector<uint32_t>(words.begin() + long(w), words.end()));
    EXPECT_TRUE(missing);
    EXPECT_LE(out.size() - 4, set.GetBufferSize());

    // Patches for everything not from the local sheet, at offsets from the base.
    EXPECT_TRUE(patches.lists[kPatchFloats].empty());
    ASSERT_EQ(2u, patches.lists[kPatchVectors].size());
    // For a value from the global sheet the source is its position there; _Tint was the first one
    // set.
    EXPECT_EQ(0, patches.lists[kPatchVectors][0].source);
    // The offset is the base plus the place in the output, with the word held before included:
    // that word, an entry word, _Scale and _Tint's entry word make 16 bytes.
    EXPECT_EQ(1000u + 16u, patches.lists[kPatchVectors][0].byteOffset);
    // For a built-in the source is its own index and not a sheet position.
    EXPECT_EQ(8, patches.lists[kPatchVectors][1].source);
    EXPECT_EQ(2, patches.lists[kPatchVectors][1].elementCount);
    ASSERT_EQ(1u, patches.lists[kPatchMatrices].size());
    EXPECT_EQ(kShaderMatView, patches.lists[kPatchMatrices][0].source);
    ASSERT_EQ(1u, patches.lists[kPatchTextures].size());
    // The one texture patch is for "white", the built-in texture 0. _MainTex is local, and
    // _Missing has no source to patch from.
    EXPECT_EQ(int32_t(0xC0000000u), patches.lists[kPatchTextures][0].nameId);
    EXPECT_EQ(2, patches.lists[kPatchTextures][0].value1);
    ASSERT_EQ(1u, patches.lists[kPatchBuffers].size());
}

// Here a name that the sheet lacks is left out, not filled with zeros, so _A and _Buf do not
// appear. Writing them would replace values bound earlier.
TEST(ProgramParameterSet, OverridesCarryOnlyWhatTheSheetHolds)
{
    ProgramParameterSet set;
    set.AddValueParam("_A", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    set.AddValueParam("_B", 1, 2, kShaderParamFloat, 1, -1, nullptr);
    set.AddTextureParam("_Tex2D", 0, -1, kTexDim2D, nullptr);
    set.AddTextureParam("_TexCube", 1, -1, kTexDimCUBE, nullptr);
    set.AddTextureParam("_TexAny", 2, -1, kTexDimAny, nullptr);
    set.AddBufferParam("_Buf", 0, nullptr, 0, 0);
    const int32_t cb = set.AddConstantBuffer("Skipped", 0, true);
    set.AddValueParam("_C", 0, 0, kShaderParamFloat, 1, cb, nullptr);
    set.MakeReady();
    TableSheet sheet;
    // Three values for an array of two, so the 7 is cut off.
    sheet.SetValues("_B", kShaderValueFloat, {5, 6, 7});
    sheet.SetTexture("_Tex2D", 3, kTexDim2D);
    // A 2D texture does not fit the cube parameter and is left out, whereas the parameter of any
    // dimension below takes a 3D one.
    sheet.SetTexture("_TexCube", 4, kTexDim2D);
    sheet.SetTexture("_TexAny", 5, kTexDim3D);
    dynamic_array<uint8_t> out(kMemTempAlloc);
    set.PrepareOverrides(sheet, out);
    // The second 0xffff closes the skipped constant buffer. Only two textures are counted, at
    // locations 0 and 2.
    EXPECT_EQ((std::vector<uint32_t>{2u << 16 | 1, Bits(5), Bits(6), 0xffff, 0xffff, 2, 0, uint32_t(-1), 3, 2, uint32_t(-1), 5,
                                     0xffffffff}),
              Words(out));
}

// The per-draw built-ins a render loop puts on the sheet after the pass was bound (a renderer's
// lightmap scale-offset) go into the overrides like any named value; a built-in the program does
// not read stays out.
TEST(ProgramParameterSet, OverridesCarryTheBuiltInsTheSheetHolds)
{
    ProgramParameterSet set;
    set.AddValueParam("vorna_LightmapST", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.MakeReady();
    // Guards the point of the test: if the name were an ordinary one, the checks below would pass
    // without touching a built-in.
    ASSERT_TRUE(IsBuiltinShaderPropertyId(set.GetGlobals().params[0].nameId));
    TableSheet sheet;
    sheet.SetValues("vorna_LightmapST", kShaderValueVector, {0.5f, 0.25f, 0.125f, 2.0f});
    // The sheet holds this one too, but the set never declared it, so it must not show up in the
    // output.
    sheet.SetValues("vorna_SHAr", kShaderValueVector, {9, 9, 9, 9});
    dynamic_array<uint8_t> out(kMemTempAlloc);
    set.PrepareOverrides(sheet, out);
    EXPECT_EQ((std::vector<uint32_t>{1u << 16 | 0, Bits(0.5f), Bits(0.25f), Bits(0.125f), Bits(2.0f), 0xffff, 0, 0xffffffff}),
              Words(out));
}

TEST(ProgramParameterSet, TheGlesCacheStartsAsNaNAtRunningOffsets)
{
    ProgramParameterSet set;
    set.AddValueParam("_V", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("_S", 1, 3, kShaderParamFloat, 1, -1, nullptr);
    set.AddMatrixParam("_M", 2, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    set.MakeReady();
    GlesUniformCache cache;
    set.MakeReadyForGLES(cache);
    // Offsets count floats and follow the grouped order, not the order of adding: three scalars at
    // 0, the vector at 3 and the matrix at 7, which ends at 23.
    EXPECT_EQ((std::vector<uint32_t>{0, 3, 7}), std::vector<uint32_t>(cache.offsets.begin(), cache.offsets.end()));
    ASSERT_EQ(23u, cache.values.size());
    // NaN compares unequal to everything, itself included, so no first value can look as if it
    // were already in the cache.
    for (float f : cache.values)
        EXPECT_TRUE(std::isnan(f));
}

TEST(ProgramParameterSet, TheTextureSectionReaderBindsAndSkipsTheSection)
{
    // A count of 2 and two groups of three words make 7 words. The last word lies behind the
    // section and must be neither read as a texture nor skipped.
    const uint32_t section[] = {2, 0, 1, 55, 3, uint32_t(-1), 77, 0xdeadbeef};
    RecordingGfxDevice device;
    const uint8_t* next = ProgramParameterSet::BindTexture(reinterpret_cast<const uint8_t*>(section), device, 1);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(section + 7), next);
    EXPECT_EQ(std::vector<std::string>{"BindTexture 1 0/1/55 3/-1/77"}, device.calls);
    // A count of 0 binds nothing, and the reader still moves past the count word.
    const uint32_t empty[] = {0};
    device.ClearCalls();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(empty + 1),
              ProgramParameterSet::BindTexture(reinterpret_cast<const uint8_t*>(empty), device, 0));
    EXPECT_TRUE(device.calls.empty());
}

TEST(ShaderPropertyNameInterning, ParameterSetsUseThePropertyNameTable)
{
    // Built-in names have fixed ids, with a group in the top bits and an index below. As int32_t
    // the groups from 0x80000000 up are negative, so a failed lookup has to be tested as -1 and
    // not as any value below zero.
    EXPECT_EQ(int32_t(0x40000000u | 70u), InternShaderPropertyName("_Time"));
    EXPECT_EQ(int32_t(0x80000000u | 6u), InternShaderPropertyName("_World2Shadow"));
    EXPECT_EQ(int32_t(0xC0000000u | 4u), InternShaderPropertyName("grey"));
    // Interning comes first, as it enters an ordinary name in the table that Find and GetName then
    // read.
    const int32_t id = InternShaderPropertyName("_SomeOrdinaryName");
    EXPECT_EQ(ShaderPropertyName::Find("_SomeOrdinaryName"), id);
    EXPECT_STREQ("_SomeOrdinaryName", ShaderPropertyName::GetName(id));
    // An empty or null name gives -1 and no id.
    EXPECT_EQ(-1, InternShaderPropertyName(""));
    EXPECT_EQ(-1, InternShaderPropertyName(nullptr));
}
}

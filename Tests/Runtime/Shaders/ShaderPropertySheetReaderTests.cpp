// A sheet's reader copies a run of program values in one call: the bytes and patches it gives
// must be the same as the value-by-value lookup through FindValue gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"

namespace
{
// The same sheet answered one value at a time (the reader interface's own CopyValues).
class OneByOneReader : public ShaderPropertyReader
{
public:
    // CopyValues is deliberately not overridden: the inherited one has to go through FindValue
    // below, which gives the reference result for the run copy.
    explicit OneByOneReader(const ShaderPropertySheet& sheet) : m_Reader(sheet) {}
    bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                   int32_t* position) const override
    {
        return m_Reader.FindValue(nameId, kind, values, count, position);
    }
    bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t* position) const override
    {
        return m_Reader.FindTexture(nameId, texture, dimension, position);
    }
    bool FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const override
    {
        return m_Reader.FindBuffer(nameId, handle, position);
    }

private:
    ShaderPropertySheetReader m_Reader;
};

// Flattens the patch lists into plain rows that gtest can compare and print. The list number is
// the first column, so a patch filed under the wrong kind shows up, and so does a different order
// within a list.
std::vector<std::vector<uint32_t>> PatchRows(const GpuProgramPatchLists& patches)
{
    std::vector<std::vector<uint32_t>> rows;
    for (int32_t kind = 0; kind < kPatchKindCount; ++kind)
        for (const GpuProgramParameterPatch& p : patches.lists[kind])
            rows.push_back({uint32_t(kind), uint32_t(p.source), uint32_t(p.nameId), p.byteOffset, uint32_t(p.elementCount)});
    return rows;
}

int32_t Id(const std::string& name) { return ShaderPropertyName::Find(name.c_str()); }

TEST(ShaderPropertySheetReader, CopiesValueRunsAsTheLookupOneByOneDoes)
{
    // Scalars, vectors and matrices; arrays the sheet holds shorter and longer than the program
    // takes; values only the global sheet holds; built-in names the local sheet also holds (the
    // built-in wins); absent values; and more values than one run takes.
    ProgramParameterSet set;
    set.AddValueParam("_RdFloat", 0, 0, kShaderParamFloat, 1, -1, nullptr);
    set.AddValueParam("_RdFloats", 0, 4, kShaderParamFloat, 1, -1, nullptr);
    set.AddValueParam("_RdVector", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    // The program takes 5 vectors and the sheet below holds 3, so the copy must stop at the
    // sheet's end; the next array is the reverse case, 2 taken of 4 held.
    set.AddValueParam("_RdShortArray", 0, 5, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("_RdLongArray", 0, 2, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("_RdGlobalOnly", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("_RdAbsent", 0, 0, kShaderParamFloat, 4, -1, nullptr);
    set.AddValueParam("vorna_LightPosition", 0, 2, kShaderParamFloat, 4, -1, nullptr);
    set.AddMatrixParam("_RdMatrix", 0, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    set.AddMatrixParam("vorna_MatrixV", 0, 0, kShaderParamFloat, 4, 4, -1, nullptr);
    const int32_t buffer = set.AddConstantBuffer("_RdBlock", 1, false);
    // These 70 values go into the constant buffer, while the parameters above pass -1 and belong
    // to none.
    for (int32_t i = 0; i < 70; ++i)
        set.AddValueParam(("_RdMany" + std::to_string(i)).c_str(), 0, 0, kShaderParamFloat, 4, buffer, nullptr);
    set.MakeReady();

    ShaderPropertySheet local(kMemShader), global(kMemShader);
    local.SetFloat(Id("_RdFloat"), 1.5f);
    const float floats[2] = {2, 3};
    // The stride is 4 bytes for floats and 16 for the vector arrays below, so the elements are
    // tightly packed.
    local.SetArray(Id("_RdFloats"), kShaderPropFloat, floats, 4, 2);
    local.SetVector(Id("_RdVector"), Vector4f(4, 5, 6, 7));
    const Vector4f shortArray[3] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}};
    local.SetArray(Id("_RdShortArray"), kShaderPropVector, shortArray, 16, 3);
    const Vector4f longArray[4] = {{5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}, {8, 8, 8, 8}};
    local.SetArray(Id("_RdLongArray"), kShaderPropVector, longArray, 16, 4);
    global.SetVector(Id("_RdGlobalOnly"), Vector4f(9, 9, 9, 9));
    // The -1 values differ from every built-in vector set below, so if one path let the sheet win
    // over the built-in, the bytes would differ.
    local.SetVector(Id("vorna_LightPosition"), Vector4f(-1, -1, -1, -1));
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // One element off the diagonal makes the matrix asymmetric, so a transposed copy in one of the
    // two paths cannot pass unnoticed.
    matrix.m_Data[3] = 42.0f;
    local.SetMatrix(Id("_RdMatrix"), matrix);
    // The vector of that name is not the program's matrix.
    local.SetVector(Id("_RdMatrix"), Vector4f(0, 1, 0, 1));
    // Mixes all three outcomes inside the long run: 0 is in the local sheet, 3 in the global one,
    // 1 and 2 in neither. Of the 70 values 12 are local, 12 global and 46 absent.
    for (int32_t i = 0; i < 70; i += 3)
        (i % 2 == 0 ? local : global).SetVector(Id("_RdMany" + std::to_string(i)), Vector4f(float(i), 0, 0, 1));

    BuiltinShaderParamValues builtins;
    // The first component is the index, so taking the wrong built-in vector changes the bytes.
    for (int32_t i = 0; i < kShaderVecCount; ++i)
        builtins.vectors[i] = {float(i), 1, 2, 3};
    builtins.matrices[kShaderMatView].SetIdentity();

    const ShaderPropertySheetReader localReader(local), globalReader(global);
    const OneByOneReader localOneByOne(local), globalOneByOne(global);
    // The bytes are compared with and without patch lists, since asking for patches must not
    // change what is copied.
    for (const bool withPatches : {false, true})
    {
        dynamic_array<uint8_t> runs(kMemTempAlloc), oneByOne(kMemTempAlloc);
        GpuProgramPatchLists runPatches, oneByOnePatches;
        ApplyGpuProgramParameters(set, &localReader, &globalReader, builtins, runs, 8, withPatches ? &runPatches : nullptr,
                                  nullptr);
        ApplyGpuProgramParameters(set, &localOneByOne, &globalOneByOne, builtins, oneByOne, 8,
                                  withPatches ? &oneByOnePatches : nullptr, nullptr);
        // Fatal on a mismatch, because the fixed-memory check below takes its size and its
        // expected bytes from this result.
        ASSERT_EQ(std::vector<uint8_t>(oneByOne.begin(), oneByOne.end()), std::vector<uint8_t>(runs.begin(), runs.end()));
        EXPECT_EQ(PatchRows(oneByOnePatches), PatchRows(runPatches));
        if (withPatches)
        {
            // Without this, two empty patch lists would compare equal above and prove nothing.
            EXPECT_FALSE(PatchRows(runPatches).empty());
        }

        // Into fixed memory, and without a local sheet, the same.
        std::vector<uint8_t> fixed(runs.size());
        // The buffer is exactly as large as the grown result, and the return value must be that
        // size. This call passes 0 where the growing ones pass 8, and the bytes are still expected
        // to be the same.
        EXPECT_EQ(uint32_t(runs.size()), ApplyGpuProgramParameters(set, &localReader, &globalReader, builtins,
                                                                   fixed.data(), uint32_t(fixed.size()), 0, nullptr,
                                                                   nullptr));
        EXPECT_EQ(std::vector<uint8_t>(runs.begin(), runs.end()), fixed);
        dynamic_array<uint8_t> globalsOnly(kMemTempAlloc), globalsOneByOne(kMemTempAlloc);
        // With a null local reader the values can come from the global sheet and the built-ins
        // alone.
        ApplyGpuProgramParameters(set, nullptr, &globalReader, builtins, globalsOnly, 0, nullptr, nullptr);
        ApplyGpuProgramParameters(set, nullptr, &globalOneByOne, builtins, globalsOneByOne, 0, nullptr, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(globalsOneByOne.begin(), globalsOneByOne.end()),
                  std::vector<uint8_t>(globalsOnly.begin(), globalsOnly.end()));
    }
}
// A reader keeps where a keyed run's values were found for the sheet's layout as it stood: after
// each change of the sheet the same key must copy what a fresh search (no key) copies.
TEST(ShaderPropertySheetReader, KeyedRunsFollowEveryChangeOfTheSheet)
{
    // Single values of each kind, arrays held shorter than taken and of several pieces, an absent
    // value; then the same with more values than a kept run holds.
    std::vector<ShaderValueRequest> runs[2];
    // A request is the name id, the byte offset in the output, the element count and the kind.
    // Offsets are packed: the array of 3 vectors at 20 takes 48 bytes, so the absent vector starts
    // at 68, and the matrix at 84 ends at 148.
    runs[0] = {{Id("_RkFloat"), 0, 1, kShaderValueFloat},      {Id("_RkVector"), 4, 1, kShaderValueVector},
               {Id("_RkArray"), 20, 3, kShaderValueVector},    {Id("_RkAbsent"), 68, 1, kShaderValueVector},
               {Id("_RkMatrix"), 84, 1, kShaderValueMatrix},   {Id("_RkFloats"), 148, 5, kShaderValueFloat},
               {Id("_RkVectors"), 168, 5, kShaderValueVector}};
    runs[1] = runs[0];
    for (uint32_t i = 0; i < 40; ++i)
        runs[1].push_back({Id("_RkMany" + std::to_string(i)), 248 + 4 * i, 1, kShaderValueFloat});
    // The seven shared requests end at 248 and the 40 single floats add 160 bytes, which gives
    // 408. The shorter run uses the same buffer and leaves its tail untouched.
    constexpr size_t kOutBytes = 408;
    // Writes the base into every property, so sheets filled with different bases differ in each
    // value and a copy from an old place is noticed. The array gets 2 vectors although the runs
    // ask for 3.
    auto fill = [](ShaderPropertySheet& sheet, float base) {
        sheet.SetFloat(Id("_RkFloat"), base);
        sheet.SetVector(Id("_RkVector"), Vector4f(base, 1, 2, 3));
        const Vector4f array[2] = {{base, 0, 0, 0}, {0, base, 0, 0}};
        sheet.SetArray(Id("_RkArray"), kShaderPropVector, array, 16, 2);
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.m_Data[5] = base;
        sheet.SetMatrix(Id("_RkMatrix"), matrix);
        const float floats[5] = {base, 1, 2, 3, 4};
        sheet.SetArray(Id("_RkFloats"), kShaderPropFloat, floats, 4, 5);
        const Vector4f vectors[5] = {{base, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}};
        sheet.SetArray(Id("_RkVectors"), kShaderPropVector, vectors, 16, 5);
        for (int32_t i = 0; i < 40; ++i)
            sheet.SetFloat(Id("_RkMany" + std::to_string(i)), base + float(i));
    };
    // The sheet read from a command stream points into it.
    std::vector<uint32_t> stream;
    struct Change
    {
        const char* what;
        std::function<void(DynamicPropertySheet&)> apply;
    };
    // Each change is applied to a new sheet filled with base 10, so the cases do not build on one
    // another.
    const Change changes[] = {
        {"a value set in place", [](DynamicPropertySheet& sheet) { sheet.SetVector(Id("_RkVector"), Vector4f(7, 7, 7, 7)); }},
        {"the absent value added", [](DynamicPropertySheet& sheet) { sheet.SetVector(Id("_RkAbsent"), Vector4f(5, 5, 5, 5)); }},
        {"values added before the others",
         [](DynamicPropertySheet& sheet) {
             // Floats lie before vectors and vectors before matrices, so these two additions move
             // the ranges behind them while the requested values stay the same.
             sheet.SetFloat(Id("_RkOther"), 3);
             sheet.SetVector(Id("_RkOtherVector"), Vector4f(3, 3, 3, 3));
         }},
        {"cleared and refilled in another order",
         [&](DynamicPropertySheet& sheet) {
             sheet.Clear(true);
             // These two go in ahead of the refill, so the requested names end up at other places
             // than before the clear.
             sheet.SetMatrix(Id("_RkOtherMatrix"), Matrix4x4f());
             sheet.SetVector(Id("_RkAbsent"), Vector4f(6, 6, 6, 6));
             fill(sheet, 20);
         }},
        {"cleared", [](DynamicPropertySheet& sheet) { sheet.Clear(false); }},
        {"copied from a sheet of another layout",
         [&](DynamicPropertySheet& sheet) {
             // This source sheet is gone when the change returns, so the later copies also show
             // that the target does not depend on it.
             ShaderPropertySheet other(kMemShader);
             other.SetVector(Id("_RkOtherVector"), Vector4f(8, 8, 8, 8));
             fill(other, 30);
             sheet.CopyFrom(other);
         }},
        {"read from a command stream",
         [&](DynamicPropertySheet& sheet) {
             ShaderPropertySheet other(kMemShader);
             other.SetFloat(Id("_RkOther"), 4);
             fill(other, 40);
             // Rounds the byte size up to whole words, 5 bytes giving 2 words, and the word type
             // keeps the data aligned to 4 bytes. The vector lives outside the change because the
             // sheet goes on pointing into it.
             stream.assign((other.GetSerializedSize() + 3) / 4, 0);
             other.WriteToCommandStream(reinterpret_cast<uint8_t*>(stream.data()));
             ASSERT_TRUE(sheet.ReadFromCommandStream(reinterpret_cast<const uint8_t*>(stream.data()),
                                                     other.GetSerializedSize()));
         }},
        {"pending values merged",
         [](DynamicPropertySheet& sheet) {
             const Vector4f value(9, 9, 9, 9);
             // The returned bytes have to be filled before the flush, which merges the value into
             // the sheet.
             uint8_t* bytes = sheet.AddPendingProperty(kShaderPropVector, Id("_RkAbsent"), 0, 0);
             ASSERT_NE(nullptr, bytes);
             std::memcpy(bytes, &value, sizeof(value));
             sheet.FlushPendingProperties();
         }},
    };
    uint64_t key = 0x5eed0000;
    for (const Change& change : changes)
    {
        for (const std::vector<ShaderValueRequest>& requests : runs)
        {
            SCOPED_TRACE(std::string(change.what) + (&requests == &runs[0] ? ", a kept run" : ", a run too long to keep"));
            DynamicPropertySheet sheet(kMemShader);
            fill(sheet, 10);
            const ShaderPropertySheetReader reader(sheet);
            // A new key for each round keeps anything held for an earlier sheet out of this one.
            // It must not be 0, which means a copy without a key.
            ++key;
            // The 0xEE fill makes bytes that CopyValues leaves alone visible, so both paths must
            // skip the same places as well as write the same values.
            auto copy = [&](uint64_t runKey, uint64_t* held) {
                std::vector<uint8_t> out(kOutBytes, 0xEE);
                *held = reader.CopyValues(requests.data(), requests.size(), out.data(), runKey);
                return out;
            };
            uint64_t heldBefore = 0, searchedBefore = 0;
            // The keyed copy here also makes the reader remember the old layout; without it the
            // change below would have nothing stale to test.
            EXPECT_EQ(copy(0, &searchedBefore), copy(key, &heldBefore));
            EXPECT_EQ(searchedBefore, heldBefore);
            change.apply(sheet);
            uint64_t held = 0, searched = 0, again = 0;
            const std::vector<uint8_t> expected = copy(0, &searched);
            // The first keyed copy after the change meets the places remembered from before it.
            // The second one below uses whatever the first left behind, so it catches a refresh
            // that gives the right bytes once but keeps the wrong places.
            EXPECT_EQ(expected, copy(key, &held));
            EXPECT_EQ(searched, held);
            EXPECT_EQ(expected, copy(key, &again));
            EXPECT_EQ(searched, again);
        }
    }
}
} // namespace

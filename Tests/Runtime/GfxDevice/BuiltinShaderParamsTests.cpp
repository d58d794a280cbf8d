// The built-in parameter tables: names, aliases and array names resolve to their indices,
// array sizes sit at the start index, names compare case-sensitively.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"

namespace
{
// Builds the lookup tables before each test, since the find functions resolve names only after
// initialization.
class BuiltinShaderParamsTest : public testing::Test
{
protected:
    void SetUp() override { BuiltinShaderParams::Initialize(); }
};

// Runs one table of names against four separate lookups. A name belongs to its own table:
// _Object2World is instance matrix 2 but is unknown among the plain matrices.
TEST_F(BuiltinShaderParamsTest, NamesAliasesAndArrayNamesResolve)
{
    // Selects which of the four find functions a case goes to.
    enum Table
    {
        kInstance,
        kVector,
        kMatrix,
        kTexture
    };
    struct Case
    {
        Table table;
        const char* name;
        int32_t index;
    };
    // An array name gives the index of its first element and numbered names count on from there:
    // vorna_LightPosition is 8 and glstate_light2_position is 8 + 2 = 10. Colours end at element
    // 7, so vorna_LightColor8 is unknown. The two spellings gray and grey are different textures,
    // 3 and 4.
    const Case cases[] = {
        {kInstance, "glstate_matrix_mvp", 0},     {kInstance, "vorna_ObjectToWorld", 2}, {kInstance, "_Object2World", 2},
        {kInstance, "_World2Object", 3},          {kInstance, "glstate_matrix_invtrans_modelview0", 5},
        {kVector, "vorna_LightColor0", 0},        {kVector, "glstate_light2_position", 10}, {kVector, "vorna_LightPosition", 8},
        {kVector, "_ProjectionParams", 38},       {kVector, "vorna_StereoEyeIndex", 122}, {kVector, "_ShadowOffsets", 45},
        {kVector, "glstate_light3_spotDirection", 19}, {kVector, "vorna_CameraWorldClipPlanes", 88},
        {kMatrix, "glstate_matrix_projection", 0}, {kMatrix, "vorna_World2Shadow", 6}, {kMatrix, "_World2Shadow", 6},
        {kMatrix, "_World2Shadow3", 9},           {kMatrix, "_LightMatrix0", 15},  {kMatrix, "vorna_WorldToShadow", 6},
        {kMatrix, "vorna_ProbeVolumeWorldToObject", 18},
        {kTexture, "white", 0},                   {kTexture, "grey", 4},           {kTexture, "gray", 3},
        {kTexture, "vorna_ProbeVolumeSH", 24},    {kTexture, "White", -1},         {kVector, "vorna_lightcolor0", -1},
        {kVector, "vorna_LightColor8", -1},       {kMatrix, "_Object2World", -1},  {kInstance, "vorna_MatrixV", -1},
        {kVector, "", -1},
    };
    for (const Case& c : cases)
    {
        // Starts at -1, the same value the find functions return for an unknown name.
        int32_t found = -1;
        switch (c.table)
        {
            case kInstance: found = BuiltinShaderParams::FindInstanceMatrixByName(c.name); break;
            case kVector: found = BuiltinShaderParams::FindByName(c.name); break;
            case kMatrix: found = BuiltinShaderParams::FindMatrixByName(c.name); break;
            case kTexture: found = BuiltinShaderParams::FindTextureByName(c.name); break;
        }
        EXPECT_EQ(c.index, found) << c.name;
    }
}

// The size is stored at an array's first index alone. Index 0 gives 8, while index 1, inside that
// same array, gives 1 like any single value.
TEST_F(BuiltinShaderParamsTest, ArraySizesSitAtTheStartIndex)
{
    struct Case
    {
        int32_t index;
        uint16_t size;
    };
    for (const Case& c : {Case{0, 8}, Case{1, 1}, Case{8, 8}, Case{16, 8}, Case{24, 8}, Case{45, 4}, Case{53, 4},
                          Case{88, 6}, Case{60, 1}, Case{122, 1}, Case{123, 1}})
        EXPECT_EQ(c.size, BuiltinShaderParams::GetVectorArraySize(c.index)) << c.index;
    EXPECT_EQ(4, BuiltinShaderParams::GetMatrixArraySize(6));
    EXPECT_EQ(1, BuiltinShaderParams::GetMatrixArraySize(7));
    // Chains the two lookups as a caller would: the array name gives index 8, and index 8 gives 8
    // elements.
    EXPECT_EQ(8, BuiltinShaderParams::GetVectorArraySize(BuiltinShaderParams::FindByName("vorna_LightPosition")));
    EXPECT_EQ(1, BuiltinShaderParams::GetVectorArraySize(BuiltinShaderParams::FindByName("vorna_LODFade")));
}

// Checks each name table at its last valid index and one past it, such as 122 and 123 for vectors,
// then walks all the names back to their indices.
TEST(BuiltinShaderParamNames, IndexToNameGivesTheCanonicalNameOrNoninit)
{
    EXPECT_STREQ("vorna_LightColor0", GetBuiltinVectorParamName(0));
    EXPECT_STREQ("vorna_StereoEyeIndex", GetBuiltinVectorParamName(122));
    EXPECT_STREQ("<noninit>", GetBuiltinVectorParamName(123));
    EXPECT_STREQ("<noninit>", GetBuiltinVectorParamName(-1));
    // Several names lead to index 6, but the way back gives this one, so going from an alias to
    // its index and back may change the name.
    EXPECT_STREQ("vorna_WorldToShadow0", GetBuiltinMatrixParamName(6));
    EXPECT_STREQ("<noninit>", GetBuiltinMatrixParamName(19));
    EXPECT_STREQ("glstate_matrix_invtrans_modelview0", GetBuiltinInstanceMatrixParamName(5));
    EXPECT_STREQ("<noninit>", GetBuiltinInstanceMatrixParamName(6));
    EXPECT_STREQ("vorna_ProbeVolumeSH", GetBuiltinDefaultTextureName(24));
    EXPECT_STREQ("<noninit>", GetBuiltinDefaultTextureName(25));
    // Every canonical name finds its own index.
    BuiltinShaderParams::Initialize();
    // The round trip also catches duplicates: if two indices shared a name, one of them would find
    // the other's index.
    for (int32_t i = 0; i < kShaderVecCount; ++i)
        EXPECT_EQ(i, BuiltinShaderParams::FindByName(GetBuiltinVectorParamName(i))) << i;
    for (int32_t i = 0; i < kShaderMatCount; ++i)
        EXPECT_EQ(i, BuiltinShaderParams::FindMatrixByName(GetBuiltinMatrixParamName(i))) << i;
    for (int32_t i = 0; i < kShaderTexEnvCount; ++i)
        EXPECT_EQ(i, BuiltinShaderParams::FindTextureByName(GetBuiltinDefaultTextureName(i))) << i;
}

// Checks that the tables can be emptied and built again, and that lookups after a cleanup report
// an unknown name.
TEST(BuiltinShaderParamTables, CleanupAndInitializeAgain)
{
    BuiltinShaderParams::Initialize();
    BuiltinShaderParams::Cleanup();
    EXPECT_FALSE(BuiltinShaderParams::IsInitialized());
    EXPECT_EQ(-1, BuiltinShaderParams::FindByName("_Time"));
    BuiltinShaderParams::Initialize();
    // A second initialization on top of the first must leave the indices as they were.
    BuiltinShaderParams::Initialize();
    EXPECT_EQ(70, BuiltinShaderParams::FindByName("_Time"));
}
}

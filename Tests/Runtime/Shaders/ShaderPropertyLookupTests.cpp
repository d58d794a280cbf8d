// Two-sheet lookups: first sheet before second, built-ins by id, array sizes, buffers that count
// only with a handle, and textures falling back through their default-texture name.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/Shaders/ShaderPropertyLookup.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Looks up shader values through two property sheets and the built-in values, and checks both the
// value found and the place it came from. Each test fills the sheets, asks by id and reads the
// source out of a location that the lookup writes. A lookup that finds nothing still returns a
// pointer that can be read, so the tests tell a real value from a default by the source and not by
// a null check.
int32_t Id(const char* name) { return ShaderPropertyName::Find(name); }

TEST(ShaderPropertyLookup, FirstSheetThenSecondThenBuiltinsThenDefaults)
{
    BuiltinShaderParamValues builtins;
    // The lookup of _Time as a float reads the first component of this vector, 1.
    builtins.vectors[70] = {1, 2, 3, 4};
    ShaderPropertySheet first(kMemShader), second(kMemShader);
    first.SetFloat(Id("_Both"), 1.0f);
    second.SetFloat(Id("_Both"), 2.0f);
    second.SetFloat(Id("_SecondOnly"), 3.0f);
    const float values[3] = {5, 6, 7};
    first.SetArray(Id("_Array"), kShaderPropFloat, values, 4, 3);

    struct Case
    {
        const char* name;
        float value;
        int32_t arraySize;
        ShaderPropertySource source;
    };
    // The array size also differs by source: a single value in a sheet reports 0, an array its
    // length, and built-ins and missing names 1.
    const Case cases[] = {
        {"_Both", 1.0f, 0, kShaderPropSourceFirstSheet},   {"_SecondOnly", 3.0f, 0, kShaderPropSourceSecondSheet},
        {"_Array", 5.0f, 3, kShaderPropSourceFirstSheet},  {"_Time", 1.0f, 1, kShaderPropSourceBuiltin},
        {"_Nowhere", 0.0f, 1, kShaderPropSourceNotFound},
    };
    for (const Case& c : cases)
    {
        // No case expects -5, so a lookup that left the size unwritten would fail, even for a
        // missing name.
        int32_t arraySize = -5;
        ShaderPropertyLocation location;
        const float* value = FindShaderFloat(&first, &second, builtins, Id(c.name), &arraySize, &location);
        EXPECT_EQ(c.value, *value) << c.name;
        EXPECT_EQ(c.arraySize, arraySize) << c.name;
        EXPECT_EQ(c.source, location.source) << c.name;
    }
    int32_t arraySize;
    ShaderPropertyLocation location;
    // An id of -1 has its own source, distinct from a valid id that is not found, and the matrix
    // returned has 1 as its first element.
    EXPECT_EQ(1.0f, FindShaderMatrix(&first, &second, builtins, -1, &arraySize, &location)[0]);
    EXPECT_EQ(kShaderPropSourceNoId, location.source);
    EXPECT_EQ(-1, location.index);
}

TEST(ShaderPropertyLookup, BuffersNeedAHandle)
{
    ShaderPropertySheet first(kMemShader), second(kMemShader);
    // Handle 0 counts as not set, so this entry does not hide the second sheet's 9.
    first.SetBuffer(Id("_Data"), 0);
    second.SetBuffer(Id("_Data"), 9);
    ShaderPropertyLocation location;
    EXPECT_EQ(9, *FindShaderBuffer(&first, &second, Id("_Data"), &location));
    EXPECT_EQ(kShaderPropSourceSecondSheet, location.source);
    // The second sheet may be null; with just the zero handle left, the result is 0 and not found.
    EXPECT_EQ(0, *FindShaderBuffer(&first, nullptr, Id("_Data"), &location));
    EXPECT_EQ(kShaderPropSourceNotFound, location.source);
}

TEST(ShaderPropertyLookup, TextureOfTheWrongDimensionFallsBackToItsDefaultName)
{
    BuiltinShaderParamValues builtins;
    const int32_t white = Id("white");
    // The low 30 bits of the id are the index into the built-in table; an id of 0x40000005, say,
    // would give 5.
    const int32_t whiteIndex = int32_t(uint32_t(white) & 0x3FFFFFFFu);
    builtins.textures[whiteIndex].textureID = 44;
    builtins.textures[whiteIndex].dimension = kTexDim2D;
    ShaderPropertySheet sheet(kMemShader);
    TexturePropertyDescription description;
    description.defaultTextureName = "white";
    sheet.AddTexture(Id("_Detail"), &description);
    sheet.SetTextureId(Id("_Detail"), 12, kTexDimCUBE);
    ShaderPropertyLocation location;
    // The sheet holds cube texture 12 but a 2D one is asked for, so the lookup goes on to the
    // default name "white" and finds built-in texture 44.
    const TextureProperty* found = FindShaderTexture(&sheet, nullptr, builtins, Id("_Detail"), kTexDim2D, &location);
    EXPECT_EQ(44u, found->textureID);
    EXPECT_EQ(kShaderPropSourceBuiltin, location.source);
    EXPECT_EQ(whiteIndex, location.index);
    // With any dimension allowed, the sheet's own texture is taken.
    found = FindShaderTexture(&sheet, nullptr, builtins, Id("_Detail"), kTexDimAny, &location);
    EXPECT_EQ(12u, found->textureID);
    EXPECT_EQ(kShaderPropSourceFirstSheet, location.source);
    found = FindShaderTexture(&sheet, nullptr, builtins, Id("_Missing"), kTexDim3D, &location);
    // Compares addresses: a missing texture gives the shared slot for the requested dimension, not
    // a copy of it.
    EXPECT_EQ(&GetBuiltinShaderParamSlot(kTexDim3D), found);
    EXPECT_EQ(kShaderPropSourceNotFound, location.source);
}
}

/*
 * Maps the names of built-in shader inputs to indices and back. The fixed name arrays define the
 * indices: a name's position is its index, and the name getters read these arrays directly.
 * Initialize copies the name pointers into four lookup tables, adds aliases and array names that
 * lead to the same indices, and sorts each table so that the Find functions can search it by
 * halves. All four tables hang on one static pointer, which is null before Initialize and after
 * Cleanup; in that state lookups give -1 and array sizes 1.
 */
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The order must match the cases of ComputeBuiltinInstanceMatrix, which computes the matrix for
// the same index.
const char* const kBuiltinInstanceMatrixNames[kShaderInstanceMatCount] = {
    "glstate_matrix_mvp", "glstate_matrix_modelview0", "vorna_ObjectToWorld", "vorna_WorldToObject",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"};

// Inserting or moving a name shifts the indices after it, so the enumerators, the alias and array
// tables below and the count must change with it. A list shorter than the count would still
// compile, but leave null names at the end that the sort would pass to strcmp.
const char* const kBuiltinVectorNames[kShaderVecCount] = {
    "vorna_LightColor0", "vorna_LightColor1", "vorna_LightColor2", "vorna_LightColor3", "vorna_LightColor4",
    "vorna_LightColor5", "vorna_LightColor6", "vorna_LightColor7", "vorna_LightPosition0", "vorna_LightPosition1",
    "vorna_LightPosition2", "vorna_LightPosition3", "vorna_LightPosition4", "vorna_LightPosition5",
    "vorna_LightPosition6", "vorna_LightPosition7", "vorna_SpotDirection0", "vorna_SpotDirection1",
    "vorna_SpotDirection2", "vorna_SpotDirection3", "vorna_SpotDirection4", "vorna_SpotDirection5",
    "vorna_SpotDirection6", "vorna_SpotDirection7", "vorna_LightAtten0", "vorna_LightAtten1", "vorna_LightAtten2",
    "vorna_LightAtten3", "vorna_LightAtten4", "vorna_LightAtten5", "vorna_LightAtten6", "vorna_LightAtten7",
    "vorna_VertexLightParams", "glstate_lightmodel_ambient", "_WorldSpaceLightPos0", "_LightColor0",
    "_WorldSpaceCameraPos", "vorna_WorldTransformParams", "_ProjectionParams", "_ScreenParams", "_ZBufferParams",
    "vorna_OrthoParams", "_LightPositionRange", "vorna_Ambient", "vorna_LightmapFade", "_ShadowOffsets0",
    "_ShadowOffsets1", "_ShadowOffsets2", "_ShadowOffsets3", "_LightShadowData", "vorna_LightShadowBias",
    "_LightSplitsNear", "_LightSplitsFar", "vorna_ShadowSplitSpheres0", "vorna_ShadowSplitSpheres1",
    "vorna_ShadowSplitSpheres2", "vorna_ShadowSplitSpheres3", "vorna_ShadowSplitSqRadii",
    "vorna_ShadowCascadeScales", "vorna_ShadowFadeCenterAndType", "vorna_LODFade", "vorna_LightmapST",
    "vorna_DynamicLightmapST", "vorna_SHAr", "vorna_SHAg", "vorna_SHAb", "vorna_SHBr", "vorna_SHBg", "vorna_SHBb",
    "vorna_SHC", "_Time", "_SinTime", "_CosTime", "_PiTime", "vorna_DeltaTime", "vorna_4LightPosX0",
    "vorna_4LightPosY0", "vorna_4LightPosZ0", "vorna_4LightAtten0", "vorna_FogStart", "vorna_FogEnd",
    "vorna_FogDensity", "vorna_FogColor", "vorna_FogParams", "vorna_ColorSpaceGrey", "vorna_ColorSpaceDouble",
    "vorna_ColorSpaceLuminance", "vorna_NPOTScale", "vorna_CameraWorldClipPlanes0", "vorna_CameraWorldClipPlanes1",
    "vorna_CameraWorldClipPlanes2", "vorna_CameraWorldClipPlanes3", "vorna_CameraWorldClipPlanes4",
    "vorna_CameraWorldClipPlanes5", "vorna_AmbientSky", "vorna_AmbientEquator", "vorna_AmbientGround",
    "vorna_ColorSpaceDielectricSpec", "_PlanarReflection0", "_PlanarReflection1", "_PlanarReflection2",
    "_PlanarReflectionTangent0", "_PlanarReflectionTangent1", "_PlanarReflectionTangent2",
    "_PlanarReflectionBiTangent0", "_PlanarReflectionBiTangent1", "_PlanarReflectionBiTangent2",
    "vorna_IndirectSpecColor", "vorna_SpecCube0_HDR", "vorna_SpecCube0_BoxMax", "vorna_SpecCube0_BoxMin",
    "vorna_SpecCube0_ProbePosition", "vorna_SpecCube1_HDR", "vorna_SpecCube1_BoxMax", "vorna_SpecCube1_BoxMin",
    "vorna_SpecCube1_ProbePosition", "vorna_BillboardNormal", "vorna_BillboardTangent",
    "vorna_BillboardCameraParams", "vorna_ProbeVolumeMin", "vorna_ProbeVolumeSizeInv", "vorna_ProbeVolumeParams",
    "vorna_StereoEyeIndex"};

const char* const kBuiltinMatrixNames[kShaderMatCount] = {
    "glstate_matrix_projection", "vorna_MatrixV", "vorna_MatrixInvV", "vorna_MatrixVP", "vorna_WorldToCamera",
    "vorna_CameraToWorld", "vorna_WorldToShadow0", "vorna_WorldToShadow1", "vorna_WorldToShadow2",
    "vorna_WorldToShadow3", "vorna_LightmapMatrix", "vorna_Projector", "vorna_ProjectorDistance",
    "vorna_ProjectorClip", "vorna_GUIClipTextureMatrix", "vorna_WorldToLight", "vorna_CameraProjection",
    "vorna_CameraInvProjection", "vorna_ProbeVolumeWorldToObject"};

// Both spellings of gray and of the ramp are entries of their own, not aliases: "gray" is 3 and
// "grey" is 4, so each has its own texture value.
const char* const kBuiltinTextureNames[kShaderTexEnvCount] = {
    "white", "black", "red", "gray", "grey", "grayscaleRamp", "greyscaleRamp", "bump", "blackCube", "lightmap",
    "vorna_Lightmap", "vorna_LightmapInd", "vorna_DynamicLightmap", "vorna_DynamicDirectionality",
    "vorna_DynamicNormal", "_DitherMaskLOD", "_DitherMaskLOD2D", "vorna_RandomRotation16", "vorna_NHxRoughness",
    "vorna_SpecCube0", "vorna_SpecCube1", "_PlanarReflectionTex0", "_PlanarReflectionTex1", "_PlanarReflectionTex2",
    "vorna_ProbeVolumeSH"};

// Holds only the pointer to the name, which is enough because the names are string literals that
// live as long as the program.
struct BuiltinNameEntry
{
    const char* name;
    int32_t index;
};

// Further names for indices that already have a canonical one. A lookup of "_Object2World" gives
// 2, and the name getter turns 2 into "vorna_ObjectToWorld", so an alias does not survive the
// round trip.
const BuiltinNameEntry kInstanceMatrixAliases[] = {{"_Object2World", 2}, {"_World2Object", 3}};

const BuiltinNameEntry kVectorAliases[] = {
    {"glstate_light0_diffuse", 0},       {"glstate_light1_diffuse", 1},       {"glstate_light2_diffuse", 2},
    {"glstate_light3_diffuse", 3},       {"glstate_light0_position", 8},      {"glstate_light1_position", 9},
    {"glstate_light2_position", 10},     {"glstate_light3_position", 11},     {"glstate_light0_attenuation", 24},
    {"glstate_light1_attenuation", 25},  {"glstate_light2_attenuation", 26},  {"glstate_light3_attenuation", 27},
    {"glstate_light0_spotDirection", 16}, {"glstate_light1_spotDirection", 17}, {"glstate_light2_spotDirection", 18},
    {"glstate_light3_spotDirection", 19}};

// The shadow names without a digit share index 6 with the names ending in 0, so they also reach
// the first of the four consecutive matrices.
const BuiltinNameEntry kMatrixAliases[] = {
    {"_World2Shadow", 6},       {"_World2Shadow0", 6},      {"_World2Shadow1", 7},      {"_World2Shadow2", 8},
    {"_World2Shadow3", 9},      {"vorna_World2Shadow", 6},  {"vorna_World2Shadow0", 6}, {"vorna_World2Shadow1", 7},
    {"vorna_World2Shadow2", 8}, {"vorna_World2Shadow3", 9}, {"_WorldToCamera", 4},      {"_CameraToWorld", 5},
    {"_GUIClipTextureMatrix", 14}, {"_LightMatrix0", 15},   {"_Projector", 11},         {"_ProjectorDistance", 12},
    {"_ProjectorClip", 13}};

// Names a run of consecutive entries as one array: the bare name leads to the first element, and
// the count belongs to that element's index.
struct BuiltinArrayName
{
    const char* name;
    int32_t start;
    uint16_t count;
};

// Each start and count must cover exactly the numbered names above. For example,
// "vorna_CameraWorldClipPlanes" starts at 88 and has 6 elements, which are the names at 88 to 93.
const BuiltinArrayName kVectorArrays[] = {
    {"vorna_LightColor", 0, 8},          {"vorna_LightPosition", 8, 8}, {"vorna_SpotDirection", 16, 8},
    {"vorna_LightAtten", 24, 8},         {"_ShadowOffsets", 45, 4},     {"vorna_ShadowSplitSpheres", 53, 4},
    {"vorna_CameraWorldClipPlanes", 88, 6}};

const BuiltinArrayName kMatrixArrays[] = {{"vorna_WorldToShadow", 6, 4}};

// One sorted table of names and, for vectors and matrices, the element count by index.
struct BuiltinLookupTable
{
    // Must be sorted after the last addition, because Find assumes strcmp order.
    dynamic_array<BuiltinNameEntry> entries{kMemShader};
    // Stays empty for instance matrices and textures, which have no arrays.
    dynamic_array<uint16_t> sizes{kMemShader};

    void AddNames(const char* const* names, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            entries.push_back(BuiltinNameEntry{names[i], i});
    }
    template<size_t N>
    void AddAliases(const BuiltinNameEntry (&aliases)[N])
    {
        for (const BuiltinNameEntry& alias : aliases)
            entries.push_back(alias);
    }
    template<size_t N>
    void AddArrays(const BuiltinArrayName (&arrays)[N])
    {
        for (const BuiltinArrayName& array : arrays)
        {
            entries.push_back(BuiltinNameEntry{array.name, array.start});
            // Writes by index, so sizes must already have been resized. As the count is kept per
            // index and not per name, "vorna_LightColor0" reports 8 elements just as
            // "vorna_LightColor" does, while "vorna_LightColor1" reports 1.
            sizes[array.start] = array.count;
        }
    }
    void Sort()
    {
        // Must use the same order as the search in Find. Names have to be unique within a table:
        // std::sort does not keep the order of equal entries, so a duplicate could resolve to
        // either index.
        std::sort(entries.begin(), entries.end(),
                  [](const BuiltinNameEntry& a, const BuiltinNameEntry& b) { return std::strcmp(a.name, b.name) < 0; });
    }
    int32_t Find(const char* name) const
    {
        // lower_bound gives the first entry not less than the name, which may be a different one.
        // "vorna_Light" lands on a longer name that begins the same way, so the comparison below
        // is needed to reject it.
        const BuiltinNameEntry* found =
            std::lower_bound(entries.begin(), entries.end(), name,
                             [](const BuiltinNameEntry& e, const char* key) { return std::strcmp(e.name, key) < 0; });
        if (found == entries.end() || std::strcmp(found->name, name) != 0)
            return -1;
        return found->index;
    }
    uint16_t SizeAt(int32_t index) const
    {
        return index >= 0 && size_t(index) < sizes.size() ? sizes[size_t(index)] : uint16_t(1);
    }
};

struct BuiltinShaderParamTables
{
    BuiltinLookupTable instanceMatrices;
    BuiltinLookupTable vectors;
    BuiltinLookupTable matrices;
    BuiltinLookupTable textures;
};

BuiltinShaderParamTables* s_BuiltinTables = nullptr;

const char* BuiltinNameAt(const char* const* names, int32_t count, int32_t index)
{
    return index >= 0 && index < count ? names[index] : "<noninit>";
}

// The member pointer selects the table, so the four public lookups share one check for missing
// tables and null names.
int32_t FindInBuiltinTable(BuiltinLookupTable BuiltinShaderParamTables::*table, const char* name)
{
    return s_BuiltinTables != nullptr && name != nullptr ? (s_BuiltinTables->*table).Find(name) : -1;
}
}

namespace BuiltinShaderParams
{
void Initialize()
{
    // Building again would lose the pointer to the existing tables.
    if (s_BuiltinTables != nullptr)
        return;
    s_BuiltinTables = VORNA_NEW(BuiltinShaderParamTables, kMemShader)();
    BuiltinLookupTable& instance = s_BuiltinTables->instanceMatrices;
    instance.AddNames(kBuiltinInstanceMatrixNames, kShaderInstanceMatCount);
    instance.AddAliases(kInstanceMatrixAliases);
    instance.Sort();

    BuiltinLookupTable& vectors = s_BuiltinTables->vectors;
    vectors.AddNames(kBuiltinVectorNames, kShaderVecCount);
    // Every element starts with a count of 1. This has to come before AddArrays, which overwrites
    // the counts at the array starts.
    vectors.sizes.resize(kShaderVecCount, uint16_t(1));
    vectors.AddAliases(kVectorAliases);
    vectors.AddArrays(kVectorArrays);
    vectors.Sort();

    BuiltinLookupTable& matrices = s_BuiltinTables->matrices;
    matrices.AddNames(kBuiltinMatrixNames, kShaderMatCount);
    matrices.sizes.resize(kShaderMatCount, uint16_t(1));
    matrices.AddAliases(kMatrixAliases);
    matrices.AddArrays(kMatrixArrays);
    matrices.Sort();

    BuiltinLookupTable& textures = s_BuiltinTables->textures;
    textures.AddNames(kBuiltinTextureNames, kShaderTexEnvCount);
    textures.Sort();
}

void Cleanup()
{
    VORNA_DELETE(s_BuiltinTables, kMemShader);
    // Clearing the pointer makes later lookups fail with -1 and lets Initialize build the tables
    // again.
    s_BuiltinTables = nullptr;
}

bool IsInitialized()
{
    return s_BuiltinTables != nullptr;
}

int32_t FindInstanceMatrixByName(const char* name)
{
    return FindInBuiltinTable(&BuiltinShaderParamTables::instanceMatrices, name);
}

// Returns the bare index, without the property id bits, so a result means something only together
// with its table: 11 is "vorna_LightPosition3" here, "vorna_Projector" among the matrices and
// "vorna_LightmapInd" among the textures.
int32_t FindByName(const char* name)
{
    return FindInBuiltinTable(&BuiltinShaderParamTables::vectors, name);
}

int32_t FindMatrixByName(const char* name)
{
    return FindInBuiltinTable(&BuiltinShaderParamTables::matrices, name);
}

int32_t FindTextureByName(const char* name)
{
    return FindInBuiltinTable(&BuiltinShaderParamTables::textures, name);
}

// The answer depends on the tables: index 0 gives 8 after Initialize but 1 before it. An index
// inside an array, such as 3, gives 1 and not the elements left.
uint16_t GetVectorArraySize(int32_t index)
{
    return s_BuiltinTables != nullptr ? s_BuiltinTables->vectors.SizeAt(index) : uint16_t(1);
}

uint16_t GetMatrixArraySize(int32_t index)
{
    return s_BuiltinTables != nullptr ? s_BuiltinTables->matrices.SizeAt(index) : uint16_t(1);
}
}

const char* GetBuiltinInstanceMatrixParamName(int32_t index)
{
    return BuiltinNameAt(kBuiltinInstanceMatrixNames, kShaderInstanceMatCount, index);
}

// An array start comes back with its digit: "vorna_LightColor" is found at 0, and 0 is named
// "vorna_LightColor0".
const char* GetBuiltinVectorParamName(int32_t index)
{
    return BuiltinNameAt(kBuiltinVectorNames, kShaderVecCount, index);
}

const char* GetBuiltinMatrixParamName(int32_t index)
{
    return BuiltinNameAt(kBuiltinMatrixNames, kShaderMatCount, index);
}

const char* GetBuiltinDefaultTextureName(int32_t index)
{
    return BuiltinNameAt(kBuiltinTextureNames, kShaderTexEnvCount, index);
}

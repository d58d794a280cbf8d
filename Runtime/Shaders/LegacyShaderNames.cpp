// Shader names of earlier releases and the names the same shaders carry now.
#include <cstring>

#include "Runtime/Shaders/ScriptMapper.h"

namespace legacyshadernames
{
// Renamed under "Legacy Shaders/" with the same name.
const char* const kMovedNames[] = {
    "Diffuse", "Bumped Specular", "Bumped Diffuse", "VertexLit", "Parallax Specular", "Parallax Diffuse", "Specular",
    "Diffuse Detail", "Decal", "Reflective/Bumped Diffuse", "Reflective/VertexLit", "Reflective/Parallax Specular",
    "Reflective/Parallax Diffuse", "Reflective/Specular", "Reflective/Diffuse", "Reflective/Bumped VertexLit",
    "Reflective/Bumped Specular", "Reflective/Bumped Unlit", "Self-Illumin/Bumped Diffuse",
    "Self-Illumin/Parallax Specular", "Self-Illumin/Parallax Diffuse", "Self-Illumin/Specular", "Self-Illumin/Diffuse",
    "Self-Illumin/Bumped Specular", "Self-Illumin/VertexLit", "Transparent/Bumped Diffuse", "Transparent/VertexLit",
    "Transparent/Parallax Specular", "Transparent/Parallax Diffuse", "Transparent/Specular", "Transparent/Diffuse",
    "Transparent/Bumped Specular", "Transparent/Cutout/VertexLit", "Transparent/Cutout/Soft Edge Unlit",
    "Transparent/Cutout/Specular", "Transparent/Cutout/Diffuse", "Transparent/Cutout/Bumped Specular",
    "Transparent/Cutout/Bumped Diffuse", "Lightmapped/VertexLit", "Lightmapped/Diffuse", "Lightmapped/Specular",
    "Lightmapped/Bumped Diffuse", "Lightmapped/Bumped Specular", "Diffuse Fast",
};

// A row for a shader whose current name is not simply "Legacy Shaders/" plus the old one. Both
// members point to string literals, so a lookup can return currentName without copying it or
// handing over ownership.
struct Renamed
{
    const char* oldName;
    const char* currentName;
};
// A leading blank is part of the old name.
const Renamed kRenamed[] = {
    {"RenderFX/Skybox Cubed", "Skybox/Cubemap"},
    {"RenderFX/Skybox", "Skybox/6 Sided"},
    {" VertexLit", "Legacy Shaders/VertexLit"},
    {" Diffuse", "Legacy Shaders/Diffuse"},
    {" Glossy", "Legacy Shaders/Specular"},
    {" Bumped", "Legacy Shaders/Bumped Diffuse"},
    {" BumpedSpecular", "Legacy Shaders/Bumped Specular"},
    {"ParallaxBump/Diffuse", "Legacy Shaders/Parallax Diffuse"},
    {"ParallaxBump/Specular", "Legacy Shaders/Parallax Specular"},
    {"Alpha/VertexLit", "Legacy Shaders/Transparent/VertexLit"},
    {"Alpha/Diffuse", "Legacy Shaders/Transparent/Diffuse"},
    {"Alpha/Glossy", "Legacy Shaders/Transparent/Specular"},
    {"Alpha/Bumped", "Legacy Shaders/Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Legacy Shaders/Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Legacy Shaders/Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Legacy Shaders/Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Legacy Shaders/Reflective/Specular"},
    {"Reflective/Bumped", "Legacy Shaders/Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Legacy Shaders/Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Legacy Shaders/Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Legacy Shaders/Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Self-Illumin/Glossy", "Legacy Shaders/Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Legacy Shaders/Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Legacy Shaders/Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Legacy Shaders/Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Legacy Shaders/Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Legacy Shaders/Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Legacy Shaders/Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Hidden/TerrainEngine/Splatmap/Diffuse-AddPass"},
};
// The tables hold 44 and 34 rows. Adding or removing a row in either one must change this number
// too, or the build stops here.
static_assert(sizeof(kMovedNames) / sizeof(kMovedNames[0]) + sizeof(kRenamed) / sizeof(kRenamed[0]) == 78,
              "the legacy table has 78 rows");
}

// Searches the moved names first and the renamed ones second, comparing the whole name exactly,
// with case and leading blanks. The result points to static storage, so the caller must not free
// it. Current names are not keys: "Legacy Shaders/Diffuse" gives null.
const char* FindLegacyShaderName(const core::string& name)
{
    using namespace legacyshadernames;
    // The current names of moved shaders, built once.
    static const std::vector<core::string> s_MovedCurrent = [] {
        std::vector<core::string> names;
        // Keeps the order of kMovedNames, because the lookup below uses one index for both lists.
        for (const char* moved : kMovedNames)
            names.push_back(core::string("Legacy Shaders/") + moved);
        // The finished vector is const, so its strings never move and the pointers handed out from
        // it stay good between calls.
        return names;
    }();
    // "Diffuse Detail" matches at index 7, and entry 7 of the built list is "Legacy
    // Shaders/Diffuse Detail".
    for (size_t i = 0; i < sizeof(kMovedNames) / sizeof(kMovedNames[0]); ++i)
    {
        if (name == kMovedNames[i])
            return s_MovedCurrent[i].c_str();
    }
    // " Diffuse" with its leading blank differs from "Diffuse" above, so it gets here and is
    // mapped to "Legacy Shaders/Diffuse" as well. No old name stands in both tables, so the order
    // of the two searches does not change a result.
    for (const Renamed& renamed : kRenamed)
    {
        if (name == renamed.oldName)
            return renamed.currentName;
    }
    // Null tells the caller that the name has no legacy row; it is not an error.
    return nullptr;
}

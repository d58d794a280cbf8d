// The shaders of the build: the error, clear and coloured shaders in the built-in resources at
// their local identifiers, and the unlit and lit texture shaders in the global managers' assets,
// listed in the script mapper, with the particle, trail and sprite shaders, the blits' copy, the
// sample image effect's tint, the light halos' and the scenery's sky and veil (SceneryShaderContent); the toolkit's
// draw-call shaders there too, always included by the graphics settings with the lit texture
// shader the courses use.
#pragma once

#include <cstdint>
#include <vector>

struct ShaderTemplate;
struct ShaderTemplatePass;
class ContentBuild;

constexpr const char* kBuiltinResourcesFile = "vorna default resources";
constexpr const char* kShaderAssetsFile = "globalgamemanagers.assets";

struct ContentShader
{
    const char* file;
    // 0: the next free path ID of the file.
    int64_t pathID;
    // Listed in the script mapper.
    bool mapped;
    const ShaderTemplate& (*shaderTemplate)();
};

const std::vector<ContentShader>& GetContentShaders();
// The graphics settings' light-halo shader: the global halo falloff times the vertex colour, added.
const ShaderTemplate& LightHaloShaderTemplate();

namespace shadercontent
{
// A full-screen pass of the blits: _MainTex (scaled and offset) at vs_TEXCOORD0 into the
// fragment lines given.
ShaderTemplatePass ImagePass(const char* fragmentBody);
// The texture shaders' vertex stage: `world`, vs_TEXCOORD0, vs_WORLD, vs_NORMAL and vs_FOG.
extern const char* const kTexturedVertex;
// A pass of the texture shaders' inputs, uniforms, `_MainTex` and the varyings kTexturedVertex fills.
ShaderTemplatePass TexturedPass(const char* state, std::vector<std::vector<const char*>> variants);
}

// After the global managers: the script mapper lists the mapped shaders.
bool AddShaderAssets(ContentBuild& build);

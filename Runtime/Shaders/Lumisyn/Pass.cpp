/*
 * Works out what a pass is for and whether the device can run it. Tag ids on the pass are turned
 * back into names, matched against one table of light modes and reduced to a light mode and two
 * flags. The support check looks at the kind, then the stage programs, then the render state. The
 * tags have to be set before the light mode is resolved. Passes are shared by counting references,
 * and the last release deletes the pass.
 */
#include "Runtime/Shaders/Lumisyn/Pass.h"

#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace shaderpass
{
struct LightModeInfo
{
    const char* name;
    int32_t group;
};
// The index is the LightMode value, so the rows must keep the enum's order. Group -1 marks a mode
// outside the rendering-path groups.
const LightModeInfo kLightModes[Lumisyn::kLightModeCount] = {
    {"ALWAYS", -1},       {"VERTEX", 0},         {"VERTEXLM", 1},     {"VERTEXLMRGBM", 1},    {"FORWARDBASE", 2},
    {"FORWARDADD", 2},    {"PREPASSBASE", 3},    {"PREPASSFINAL", 3}, {"SHADOWCASTER", -1},   {"SHADOWCOLLECTOR", -1},
    {"DEFERRED", 4},      {"META", -1},          {"MOTIONVECTORS", 5},
};

// Only text is put in upper case, so word must be given in upper case. This is a substring search:
// "SoftVegetation" matches inside a longer value too.
bool UpperCaseContains(const char* text, const char* word)
{
    core::string upper(text);
    for (char& c : upper)
        c = ToUpperAscii(c);
    return upper.find(word) != core::string::npos;
}
}

const char* Lumisyn::GetLightModeName(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? shaderpass::kLightModes[lightMode].name : "";
}

int32_t Lumisyn::GetLightModeRenderingPathGroup(int32_t lightMode)
{
    return lightMode >= 0 && lightMode < kLightModeCount ? shaderpass::kLightModes[lightMode].group : -1;
}

void Lumisyn::PrintShaderUnsupported(const char* format, const char* detail)
{
    PrintConsole("WARNING: Shader ");
    PrintConsole(format, GetCurrentShaderName().c_str(), detail);
}

Lumisyn::Pass::Pass(int32_t kind) : kind(kind)
{
}

void Lumisyn::Pass::Release()
{
    // The count starts at 1 for the creator. Once it reaches 0 the pass is deleted, so no member
    // may be touched after that.
    if (--m_RefCount == 0)
    {
        Pass* self = this;
        VORNA_DELETE(self, kMemShader);
    }
}

int32_t Lumisyn::Pass::GetTag(int32_t tagId) const
{
    const TagMap::const_iterator found = tags.find(tagId);
    return found != tags.end() ? found->second : -1;
}

void Lumisyn::Pass::ResolveLightMode()
{
    // Light mode and flags are reset first, so a second call after a tag change keeps nothing of
    // the earlier result. "ForwardBase" matches row 4, kLightModeForwardBase; an unknown name
    // stays at kLightModeAlways.
    state.lightMode = kLightModeAlways;
    const int32_t lightModeValue = GetTag(kShaderTagLightMode);
    if (lightModeValue != -1)
    {
        const char* text = ShaderTagMap::GetTagName(lightModeValue);
        int32_t found = -1;
        for (int32_t mode = 0; mode < kLightModeCount && found == -1; ++mode)
        {
            if (CompareStringsIgnoreCase(text, shaderpass::kLightModes[mode].name) == 0)
                found = mode;
        }
        if (found == -1)
            ErrorString((core::string("Invalid lightMode: ") + text).c_str());
        else
            state.lightMode = found;
    }
    flags = 0;
    const int32_t options = GetTag(kShaderTagRequireOptions);
    if (options != -1 && shaderpass::UpperCaseContains(ShaderTagMap::GetTagName(options), "SOFTVEGETATION"))
        flags |= kPassFlagSoftVegetation;
    const int32_t passFlags = GetTag(kShaderTagPassFlags);
    if (passFlags != -1 && shaderpass::UpperCaseContains(ShaderTagMap::GetTagName(passFlags), "ONLYDIRECTIONAL"))
        flags |= kPassFlagOnlyDirectional;
}

bool Lumisyn::Pass::IsSupported() const
{
    if (kind == kPassUsePass)
        return false;
    if (kind == kPassGrab)
    {
        const DeviceCapabilities& caps = GetDeviceCapabilities();
        return caps.supportsRenderTextures && caps.npotRenderTextureSupport > 0;
    }
    // The vertex stage is checked first, so a pass lacking both programs prints just the vertex
    // line.
    if (state.GetProgram(kProgramStageVertex) == nullptr)
    {
        PrintShaderUnsupported("Unsupported: '%s' - Pass '%s' has no vertex shader\n", name.c_str());
        return false;
    }
    if (state.GetProgram(kProgramStageFragment) == nullptr)
    {
        PrintShaderUnsupported("Unsupported: '%s' - Pass '%s' has no fragment shader\n", name.c_str());
        return false;
    }
    return state.IsRenderStateSupported();
}

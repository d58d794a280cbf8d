// The toolkit's draw-call shaders: "Vorna/UI Colored" (vertex colour × main texture, alpha
// blended, no depth writes, both faces) and its clip variants, which the draw calls pick by name:
// "Hidden/Vorna/UI Colored 1" to " 3" fade alpha out over the soft edges of one to three nested
// clip regions, "Hidden/Vorna/UI Colored (TextureClip)" multiplies alpha by a mask texture.
// All five, and the font shader's clipped versions below, are listed in the script mapper and
// always included by the graphics settings.
#pragma once

#include <cstdint>

#include "Tools/ContentBuilder/Assets/FontContent.h"

struct ShaderTemplate;
class Shader;

constexpr const char* kUIColoredShaderName = "Vorna/UI Colored";
constexpr const char* kUIColoredTextureClipShaderName = "Hidden/Vorna/UI Colored (TextureClip)";
constexpr int32_t kUIColoredClipLevels = 3;

const ShaderTemplate& UIColoredShaderTemplate();
// levels 1 to kUIColoredClipLevels.
const ShaderTemplate& UIColoredClipShaderTemplateFor(int32_t levels);
template<int32_t Levels>
const ShaderTemplate& UIColoredClipShaderTemplate()
{
    return UIColoredClipShaderTemplateFor(Levels);
}
const ShaderTemplate& UIColoredTextureClipShaderTemplate();

// The colored shader without blending, for pictures that are opaque in every texel and drawn
// with an opaque tint (the title's area pictures): the same pixels for less work.
constexpr const char* kUIOpaqueShaderName = "Vorna/UI Opaque";
const ShaderTemplate& UIOpaqueShaderTemplate();

// The garage palette's picture: the colored shader with its texture's colours turned about the
// grey axis by _HueShift (a fraction of a whole turn) and faded to their grey by _Grey.
constexpr const char* kUIPaletteShaderName = "Vorna/UI Palette";
const ShaderTemplate& UIPaletteShaderTemplate();

// The clipped versions of the dynamic fonts' shader (FontShaderTemplate, vertex colour with the
// font texture's alpha), for labels in clipped panels: "Hidden/GUI/Text Shader 1" to " 3" and
// "Hidden/GUI/Text Shader (TextureClip)", clipping as the colored ones do.
constexpr const char* kUITextTextureClipShaderName = "Hidden/GUI/Text Shader (TextureClip)";
const ShaderTemplate& UITextClipShaderTemplateFor(int32_t levels);
template<int32_t Levels>
const ShaderTemplate& UITextClipShaderTemplate()
{
    return UITextClipShaderTemplateFor(Levels);
}
const ShaderTemplate& UITextTextureClipShaderTemplate();

// True for the toolkit's shaders, which the graphics settings always include.
bool IsUIToolkitShader(const char* name);
// Lists the shader among the graphics settings' always-included shaders; false (logged) without
// graphics settings.
bool AlwaysIncludeShader(Shader& shader);

// The built-in default font in the built-in resources: the text shader "Font.shader", the
// dynamic font "Arial.ttf" made from DejaVu Sans bytes (family "DejaVu Sans", size 16), its
// Alpha8 texture and its material, at their local identifiers.
#pragma once

#include <cstdint>

struct ShaderTemplate;
class ContentBuild;
namespace TextRenderingPrivate
{
class Font;
}

constexpr int64_t kDefaultFontMaterialPathID = 10100;
constexpr int64_t kFontShaderPathID = 10101;
constexpr int64_t kDefaultFontPathID = 10102;
constexpr int64_t kDefaultFontTexturePathID = 10103;
constexpr const char* kDefaultFontName = "Arial.ttf";
constexpr const char* kDefaultFontFamily = "DejaVu Sans";
constexpr int32_t kDefaultFontSize = 16;
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Alpha blending, no depth write, no culling: vertex colour x _Color, alpha x _MainTex.a.
constexpr const char* kFontShaderName = "GUI/Text Shader";
const ShaderTemplate& FontShaderTemplate();

// After the shaders: the font, its texture and its material; the font, or null on failure.
TextRenderingPrivate::Font* AddDefaultFont(ContentBuild& build);

// The immediate-mode GUI's content: the GUI texture shader of screen-rectangle drawing, the
// three GUI shaders (clip, blit, clip-text), and the default skin at its built-in path: a
// GUISkin script object with its twenty styles over 26 drawn images (flat rounded rectangles),
// default settings and the built-in font.
#pragma once

#include <cstdint>

struct ShaderTemplate;
class ContentBuild;
namespace TextRenderingPrivate
{
class Font;
}

constexpr int64_t kDefaultGUISkinPathID = 11000;
// The skin images take the identifiers that follow the skin's.
constexpr int64_t kFirstGUISkinImagePathID = 11001;
constexpr int32_t kGUISkinImageCount = 26;
// The GUI shaders live with the built-in resources and are listed in the script mapper by name.
constexpr int64_t kGUITexturePathID = 10300;
constexpr int64_t kGUITextureClipPathID = 10301;
constexpr int64_t kGUITextureBlitPathID = 10302;
constexpr int64_t kGUITextureClipTextPathID = 10303;

const ShaderTemplate& GUITextureShaderTemplate();
const ShaderTemplate& GUITextureClipShaderTemplate();
const ShaderTemplate& GUITextureBlitShaderTemplate();
const ShaderTemplate& GUITextureClipTextShaderTemplate();

// The skin's images and the skin itself in the built-in resources, its script asset with the
// other scripts.
bool AddDefaultGUISkin(ContentBuild& build, TextRenderingPrivate::Font& font);

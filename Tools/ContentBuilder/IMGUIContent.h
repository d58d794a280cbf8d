// The immediate-mode GUI's content: the GUI texture shader of screen-rectangle drawing, the
// three GUI shaders (clip, blit, clip-text), and the default skin object at its built-in path.
#pragma once

#include <cstdint>

struct ShaderTemplate;
class ContentBuild;

constexpr int64_t kDefaultGUISkinPathID = 11000;
// The GUI shaders live with the built-in resources and are listed in the script mapper by name.
constexpr int64_t kGUITexturePathID = 10300;
constexpr int64_t kGUITextureClipPathID = 10301;
constexpr int64_t kGUITextureBlitPathID = 10302;
constexpr int64_t kGUITextureClipTextPathID = 10303;

const ShaderTemplate& GUITextureShaderTemplate();
const ShaderTemplate& GUITextureClipShaderTemplate();
const ShaderTemplate& GUITextureBlitShaderTemplate();
const ShaderTemplate& GUITextureClipTextShaderTemplate();

// An empty skin object (the managed skin class fills real skins in).
bool AddDefaultGUISkin(ContentBuild& build);

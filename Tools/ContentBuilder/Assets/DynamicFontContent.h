// Dynamic fonts made from a font file: the font holding the file's bytes, with its 256 x 256 Alpha8
// texture and its material on the font shader ("GUI/Text Shader", FontContent.h).
#pragma once

#include <cstdint>

class Material;
class Texture2D;
namespace TextRenderingPrivate
{
class Font;
}

// The three objects, named alike and not yet placed in any file.
struct DynamicFontObjects
{
    TextRenderingPrivate::Font* font = nullptr;
    Texture2D* texture = nullptr;
    Material* material = nullptr;
};
// After the shaders; every member null after a logged error (no font shader, unreadable file).
DynamicFontObjects MakeDynamicFont(const char* name, const char* fontFile, const char* family, int32_t size);

// The rich-text format stack and one markup tag. Layout and the glyph cache walk a text's tags
// through it: an opening tag pushes a changed copy of the top entry, a closing tag pops it.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Utilities/dynamic_array.h"

enum : uint32_t
{
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatQuad = 0x20,
    kFormatClosing = 0x8000,
};

struct FormatChange
{
    // Index of the tag's "<" and the characters the tag covers.
    int32_t start = 0;
    int32_t length = 0;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;
    int32_t material = 0;
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
    uint32_t flags = kFormatClosing;
};

struct TextFormat
{
    int32_t style = 0;
    // -1 for none.
    int32_t color = -1;
    // 0 for the font default.
    int32_t size = 0;
    int32_t material = 0;
    // Values no format change alters.
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 1.0f;
    float quadHeight = 1.0f;
};

class TextFormatStack
{
public:
    TextFormatStack(int32_t style, int32_t color, int32_t size);

    // Pops on a closing change (never the first entry), else pushes the edited top entry.
    void Apply(const FormatChange& change);
    const TextFormat& Top() const { return m_Entries.back(); }
    size_t Depth() const { return m_Entries.size(); }

private:
    dynamic_array<TextFormat> m_Entries;
};

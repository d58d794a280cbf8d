// One glyph record of a font: where it lies in the font texture, its box around the pen, its
// advance, and the key it was made for (index, size, style, scale).
#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"

struct CharacterInfo
{
    static constexpr int32_t kSerializedVersion = 2;

    // Character code minus the font's start offset; all bits set in a new record.
    uint32_t index = 0xFFFFFFFFu;
    // In texture-size units; height negative for glyphs packed at run time.
    Rectf uv;
    // Relative to the pen; y is the top, height negative.
    Rectf vert;
    float advance = 0.0f;
    int32_t size = 0;
    // The requested style, without the font's default style.
    int32_t style = 0;
    float scale = 1.0f;
    int32_t lastUsedInFrame = 0;
    // Stored reflected about the anti-diagonal (a glyph wider than tall).
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kSerializedVersion);
        transfer.Transfer(index, "index");
        transfer.Transfer(uv, "uv");
        transfer.Transfer(vert, "vert");
        transfer.Transfer(advance, "advance");
        transfer.Transfer(flipped, "flipped");
        transfer.Align();
        // Before version 2 the advance was the box width.
        if (!transfer.IsCurrentVersion())
            advance = vert.width;
    }
};

// The glyph cache's order: index ascending, size ascending, style descending, scale ascending.
inline bool CharacterInfoKeyLess(const CharacterInfo& a, const CharacterInfo& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    if (a.style != b.style)
        return uint32_t(a.style) > uint32_t(b.style);
    return a.scale < b.scale;
}

// The same order as a function object, so searches and sorts inline it instead of calling it.
struct CharacterInfoKeyLessInline
{
    bool operator()(const CharacterInfo& a, const CharacterInfo& b) const { return CharacterInfoKeyLess(a, b); }
};

inline bool CharacterInfoKeyEqual(const CharacterInfo& a, const CharacterInfo& b)
{
    return a.index == b.index && a.size == b.size && a.style == b.style && a.scale == b.scale;
}

// BitmapGlyph and BitmapFont: the glyphs of a bitmap font cut from one texture (rectangles in
// texture pixels counted from the top row), with pen offsets, advances, the colour channel of a
// packed font and kerning pairs, and a lookup by code point built on the first query. Stored data
// that cannot be a glyph (a missing entry, a negative size, an odd kerning list) is reported once
// when the lookup is built and left out of it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
class String;
}

class BitmapGlyph : public System::Object
{
    VORNA_CLASS(BitmapGlyph, System::Object)
public:
    using KerningList = System::Collections::Generic::List<int32_t>;

    // 0 for previous 0, without a list, or when no pair names previous.
    int32_t GetKerning(int32_t previous);
    // One pair per previous character: an existing pair's amount is replaced.
    void SetKerning(int32_t previous, int32_t amount);
    // Cuts the rectangle to the bounds; what is cut on the left and top moves the offsets.
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    int32_t index = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t advance = 0;
    int32_t channel = 0;
    // Pairs (previous code point, amount); absent until the first pair is set.
    Managed::Ref<KerningList> kerning;
};

class BitmapFont : public System::Object
{
    VORNA_CLASS(BitmapFont, System::Object)
public:
    using GlyphList = System::Collections::Generic::List<Managed::Ref<BitmapGlyph>>;

    void Construct();

    bool IsValid() const { return glyphs && glyphs->GetCount() > 0; }
    int32_t GlyphCount() const { return IsValid() ? glyphs->GetCount() : 0; }
    // Null without creation when the font has no such glyph; with creation a new glyph is added.
    BitmapGlyph* FindGlyph(int32_t code, bool createIfMissing);
    Managed::Ref<BitmapGlyph> GetGlyph(int32_t code, bool createIfMissing) { return FindGlyph(code, createIfMissing); }
    Managed::Ref<BitmapGlyph> GetGlyphOnly(int32_t code) { return FindGlyph(code, false); }
    void Clear();
    void Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax);

    int32_t glyphSize = 16;
    int32_t baselineOffset = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    Managed::Ref<System::String> spriteName;
    Managed::Ref<GlyphList> glyphs;
    // Open addressing over (code point, position in glyphs) pairs; null until the first query.
    Managed::Ref<System::Array> lookup;
    int32_t lookupCount = 0;

private:
    void BuildLookup();
    void EnterIntoLookup(int32_t code, int32_t position);
    bool UsableGlyph(BitmapGlyph* glyph, int32_t position);
};

/*
 * Maps character codes to glyph records through an open-addressing table that holds positions in
 * the glyph list, not the glyphs themselves. FindGlyph builds the table on its first call, probes
 * it and may append a glyph; BuildLookup fills it through UsableGlyph and EnterIntoLookup. List
 * and table have to change together, so Clear drops the table and growth rebuilds it from the
 * list. Trimming changes rectangles and offsets but no codes or positions, so the table stays
 * usable.
 */
#include "UIToolkit/Internal/BitmapFont.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

namespace
{
void BitmapFontReport(const char* problem, int32_t position)
{
    const std::string text = std::string(XeloToolkitTexts::kBadGlyphData) + std::to_string(position) + ": " + problem;
    VornaEngine::Debug::LogErrorMessage(System::String::New(text.c_str()).Get());
}

int32_t BitmapFontSaturate(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The factor is odd, so under a power-of-two mask neighbouring codes land in different slots. With
// 16 slots only its low four bits (value 1) count: code 65 starts at slot 1, and so does 81, which
// moves on to slot 2 if 65 is there.
uint32_t BitmapFontHash(int32_t code)
{
    return static_cast<uint32_t>(code) * 2654435761u;
}
}

// --- BitmapGlyph ---

int32_t BitmapGlyph::GetKerning(int32_t previous)
{
    if (previous == 0 || !kerning)
        return 0;
    KerningList& pairs = *kerning;
    // Pairs lie flat as previous, amount, so the step is 2; testing i + 1 keeps an odd last
    // element from being read as a pair.
    for (int32_t i = 0; i + 1 < pairs.GetCount(); i += 2)
        if (pairs[i] == previous)
            return pairs[i + 1];
    return 0;
}

void BitmapGlyph::SetKerning(int32_t previous, int32_t amount)
{
    if (!kerning)
        kerning = Managed::New<KerningList>();
    KerningList& pairs = *kerning;
    for (int32_t i = 0; i + 1 < pairs.GetCount(); i += 2)
    {
        if (pairs[i] == previous)
        {
            pairs[i + 1] = amount;
            return;
        }
    }
    pairs.Add(previous);
    pairs.Add(amount);
}

void BitmapGlyph::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    // In 64 bits: stored rectangles and bounds may lie anywhere in the 32-bit range, and what
    // they give is held at its ends.
    const int64_t x0 = x, y0 = y, w0 = width, h0 = height;
    // Worked on x: 10 with width 20, cut to 15..25, loses 5 on the left (x 15, offsetX up by 5)
    // and 5 on the right, leaving width 10. The right edge comes from the old x0 + w0 = 30, so the
    // two cuts do not affect each other.
    int64_t w = w0, h = h0, ox = offsetX, oy = offsetY;
    if (x0 < xMin)
    {
        w -= xMin - x0;
        ox += xMin - x0;
        x = xMin;
    }
    if (y0 < yMin)
    {
        h -= yMin - y0;
        oy += yMin - y0;
        y = yMin;
    }
    if (x0 + w0 > xMax)
        w -= x0 + w0 - xMax;
    if (y0 + h0 > yMax)
        h -= y0 + h0 - yMax;
    width = BitmapFontSaturate(w);
    height = BitmapFontSaturate(h);
    offsetX = BitmapFontSaturate(ox);
    offsetY = BitmapFontSaturate(oy);
}

// --- BitmapFont ---

void BitmapFont::Construct()
{
    glyphs = Managed::New<GlyphList>();
}

bool BitmapFont::UsableGlyph(BitmapGlyph* glyph, int32_t position)
{
    // The null test comes first because the other tests read the glyph; only the first problem
    // found is reported.
    if (glyph == nullptr)
        BitmapFontReport("missing entry", position);
    else if (glyph->width < 0 || glyph->height < 0)
        BitmapFontReport("negative size", position);
    else if (glyph->kerning && glyph->kerning->GetCount() % 2 != 0)
        BitmapFontReport("kerning list of odd length", position);
    else
        return true;
    return false;
}

void BitmapFont::EnterIntoLookup(int32_t code, int32_t position)
{
    const int32_t slots = lookup->GetLength() / 2;
    // The mask stands in for a modulo and wraps the probe, so slots must be a power of two. The
    // loop ends only at a free slot or at the same code, hence the table is kept at most half
    // full.
    for (uint32_t slot = BitmapFontHash(code) & uint32_t(slots - 1);; slot = (slot + 1) & uint32_t(slots - 1))
    {
        int32_t* pair = &lookup->At<int32_t>(int32_t(slot) * 2);
        if (pair[1] < 0)
        {
            pair[0] = code;
            pair[1] = position;
            ++lookupCount;
            return;
        }
        if (pair[0] == code)
        {
            // A later glyph with the same code replaces an earlier one.
            pair[1] = position;
            return;
        }
    }
}

void BitmapFont::BuildLookup()
{
    const int32_t count = glyphs ? glyphs->GetCount() : 0;
    // Nine glyphs need 18, so 16 doubles to 32 slots and the array holds 64 integers.
    int32_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    lookup = System::Array::NewOf<int32_t>(slots * 2);
    // A negative position marks a free slot; 0 cannot, since it is the first glyph's position.
    for (int32_t i = 0; i < slots; ++i)
        lookup->At<int32_t>(i * 2 + 1) = -1;
    lookupCount = 0;
    for (int32_t i = 0; i < count; ++i)
        if (UsableGlyph((*glyphs)[i].Get(), i))
            EnterIntoLookup((*glyphs)[i]->index, i);
}

BitmapGlyph* BitmapFont::FindGlyph(int32_t code, bool createIfMissing)
{
    if (!lookup)
        BuildLookup();
    const int32_t slots = lookup->GetLength() / 2;
    for (uint32_t slot = BitmapFontHash(code) & uint32_t(slots - 1);; slot = (slot + 1) & uint32_t(slots - 1))
    {
        const int32_t* pair = &lookup->At<int32_t>(int32_t(slot) * 2);
        if (pair[1] < 0)
            break;
        if (pair[0] == code)
            // The list may have been replaced since the lookup was built.
            return glyphs && pair[1] < glyphs->GetCount() ? (*glyphs)[pair[1]].Get() : nullptr;
    }
    if (!createIfMissing)
        return nullptr;
    if (!glyphs)
        glyphs = Managed::New<GlyphList>();
    Managed::Ref<BitmapGlyph> glyph = Managed::New<BitmapGlyph>();
    glyph->index = code;
    glyphs->Add(glyph);
    // The glyph is already in the list, so a rebuild picks it up too. With 16 slots the eighth
    // code gives 8 * 2 = 16 and is entered directly; the ninth gives 18 and rebuilds.
    if ((lookupCount + 1) * 2 > slots)
        BuildLookup();
    else
        EnterIntoLookup(code, glyphs->GetCount() - 1);
    return glyph.Get();
}

void BitmapFont::Clear()
{
    // The old positions would point into an emptied list, so the next FindGlyph has to build a new
    // table.
    lookup = nullptr;
    lookupCount = 0;
    if (glyphs)
        glyphs->Clear();
}

void BitmapFont::Trim(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
{
    for (int32_t i = 0; i < GlyphCount(); ++i)
        if (BitmapGlyph* glyph = (*glyphs)[i].Get())
            glyph->Trim(xMin, yMin, xMax, yMax);
}

VORNA_CLASS_BEGIN(BitmapGlyph, "", "BitmapGlyph", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(index).Public();
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(width).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(offsetX).Public();
    VORNA_FIELD(offsetY).Public();
    VORNA_FIELD(advance).Public();
    VORNA_FIELD(channel).Public();
    VORNA_FIELD(kerning).Public();
    VORNA_METHOD(GetKerning);
    VORNA_METHOD(SetKerning);
    VORNA_METHOD(Trim);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(BitmapFont, "", "BitmapFont", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(glyphSize);
    VORNA_FIELD(baselineOffset);
    VORNA_FIELD(textureWidth);
    VORNA_FIELD(textureHeight);
    VORNA_FIELD(spriteName);
    VORNA_FIELD(glyphs);
    VORNA_FIELD(lookup).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(lookupCount).Flags(Managed::kFieldNotSerialized);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_isValid", IsValid);
    VORNA_NAMED_METHOD("get_glyphCount", GlyphCount);
    VORNA_NAMED_METHOD("GetGlyph", GetGlyph);
    VORNA_NAMED_METHOD("GetGlyph", GetGlyphOnly);
    VORNA_METHOD(Clear);
    VORNA_METHOD(Trim);
VORNA_CLASS_END

// A toolkit bitmap font's stored data as the font's managed fields hold it once read: glyph
// records (code point, rectangle, offsets, advance, channel and kerning pairs, or a missing
// entry), looked up by code point as labels draw (BitmapFont::FindGlyph builds the lookup on the
// first query and reports unusable entries), cut to the bounds of the atlas sprite as UIFont::Trim
// does, and asked for kerning. The input is the sprite's bounds (four little-endian 32-bit
// words) and then the records: nine words and a byte of kerning words (0xFF for no list, 0xFE
// for a missing entry) followed by those words. Every input reads; the digest holds the answers.
#include <cstring>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "UIToolkit/Internal/BitmapFont.h"

namespace
{
struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool Has(size_t bytes) const { return size - at >= bytes; }
    int32_t Word()
    {
        int32_t value = 0;
        if (Has(4))
            std::memcpy(&value, data + at, 4);
        at = Has(4) ? at + 4 : size;
        return value;
    }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

Managed::Ref<BitmapFont> ReadFont(Input& in)
{
    Managed::Ref<BitmapFont> font = Managed::New<BitmapFont>();
    font->Construct();
    while (in.Has(37))
    {
        Managed::Ref<BitmapGlyph> glyph = Managed::New<BitmapGlyph>();
        for (int32_t* field : {&glyph->index, &glyph->x, &glyph->y, &glyph->width, &glyph->height, &glyph->offsetX,
                               &glyph->offsetY, &glyph->advance, &glyph->channel})
            *field = in.Word();
        const uint8_t pairs = in.Byte();
        if (pairs == 0xFE)
        {
            font->glyphs->Add(Managed::Ref<BitmapGlyph>());
            continue;
        }
        if (pairs != 0xFF)
        {
            glyph->kerning = Managed::New<BitmapGlyph::KerningList>();
            for (uint8_t i = 0; i < pairs && in.Has(4); ++i)
                glyph->kerning->Add(in.Word());
        }
        font->glyphs->Add(glyph);
    }
    return font;
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Bindings = (RegisterDebugLogHandlerBindings(), true);
    (void)s_Bindings;
    Input in{data, size};
    int32_t bounds[4];
    for (int32_t& bound : bounds)
        bound = in.Word();
    Managed::Ref<BitmapFont> font = ReadFont(in);
    const int32_t count = font->glyphs->GetCount();
    int32_t previous = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const BitmapGlyph* stored = (*font->glyphs)[i].Get();
        BitmapGlyph* found = font->FindGlyph(stored != nullptr ? stored->index : i, false);
        AppendToDigest(digest, found != nullptr);
        if (found == nullptr)
            continue;
        AppendToDigest(digest, found->GetKerning(previous));
        previous = found->index;
    }
    font->Trim(bounds[0], bounds[1], bounds[2], bounds[3]);
    for (int32_t i = 0; i < count; ++i)
        if (const BitmapGlyph* glyph = (*font->glyphs)[i].Get())
            for (int32_t value : {glyph->x, glyph->y, glyph->width, glyph->height, glyph->offsetX, glyph->offsetY})
                AppendToDigest(digest, value);
    // A character the font lacks is made on request, as the font editor's import does.
    AppendToDigest(digest, font->FindGlyph(0x10FFFF, true) != nullptr);
    AppendToDigest(digest, font->GlyphCount());
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)

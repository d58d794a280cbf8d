// A font file as a dynamic font holds it: the bytes of a font object read through FreeType
// (Font::SetupDynamicFont, which a loaded dynamic font runs when it awakes, with its face
// metrics), then a few characters in each style rasterised as the font texture asks for them
// (Font::GetCharacterBitmap). A file FreeType refuses is logged; the digest holds the family
// name, the metrics and the bitmaps.
#include <cstring>

#include "Runtime/Core/Object.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
void RegisterFont()
{
    Font::StaticRegisterClassID();
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&RegisterFont), true);
    (void)s_Classes;
    // No bytes is no embedded file: such a font draws with the installed faces of its names.
    if (size == 0)
        return true;
    Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemFont, kCreateObjectDefault));
    font->m_ConvertCase = Font::kDynamicConvertCase;
    font->m_FontSize = 16;
    font->m_FontData.assign(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    font->SetupDynamicFont();
    const bool read = !font->GetFaceCache().empty();
    if (read)
    {
        digest += font->m_FontNames.empty() ? core::string() : font->m_FontNames.front();
        AppendToDigest(digest, font->m_Ascent);
        AppendToDigest(digest, font->m_LineSpacing);
        for (const int32_t style : {TextRenderingPrivate::kFontStyleNormal, TextRenderingPrivate::kFontStyleBold,
                                    TextRenderingPrivate::kFontStyleItalic})
            for (const int32_t code : {int32_t('A'), int32_t('g'), int32_t('0'), int32_t(' '), 0xE9, 0x263A})
            {
                TextRenderingPrivate::GlyphBitmap bitmap;
                const bool drawn = font->GetCharacterBitmap(code, 0, 1.0f, style, bitmap);
                AppendToDigest(digest, drawn);
                if (!drawn)
                    continue;
                AppendToDigest(digest, bitmap.width);
                AppendToDigest(digest, bitmap.rows);
                AppendToDigest(digest, bitmap.advance);
                for (int32_t row = 0; row < bitmap.rows; ++row)
                    digest.append(reinterpret_cast<const char*>(bitmap.bytes) + ptrdiff_t(row) * bitmap.pitch,
                                  size_t(bitmap.width));
            }
    }
    DestroySingleObject(font);
    return read;
}
} // namespace

VORNA_FUZZ_READ(Read)

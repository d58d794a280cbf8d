// One character of a dynamic font into an 8-bit coverage bitmap.
#include <cmath>

#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/FreeTypeLibrary.h"

#include FT_BITMAP_H
#include "Runtime/Utilities/Logging.h"

namespace fontrasterizer
{
// When set, the hook replaces face lookup and FreeType rendering altogether. It receives the size
// with 0 already replaced by the font's own.
GlyphRasterizerHook s_Hook = nullptr;

FT_Int32 GetFreeTypeLoadFlags(int32_t renderingMode)
{
    switch (renderingMode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            // Besides the hinting, this flag carries the one-bit render mode that
            // GetCharacterBitmap extracts for FT_Render_Glyph.
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

// The font's names, then the built-in default font's.
FT_Face FindFaceForCharacter(Font& font, int32_t style, uint16_t code)
{
    if (FT_Face face = FindFontFaceForNames(font, font.m_FontNames, style, code))
        return face;
    Font* builtin = GetBuiltinDefaultFont();
    // The built-in font is skipped when it is the one just searched.
    return builtin != nullptr && builtin != &font ? FindFontFaceForNames(*builtin, builtin->m_FontNames, style, code)
                                                   : nullptr;
}
}

void SetGlyphRasterizerHook(GlyphRasterizerHook hook)
{
    fontrasterizer::s_Hook = hook;
}

namespace TextRenderingPrivate
{
bool Font::GetCharacterBitmap(int32_t code, int32_t size, float scale, int32_t style, GlyphBitmap& bitmap)
{
    // Cleared first so that a failure leaves no stale pixels or sizes for AddCharacterToTexture.
    bitmap = GlyphBitmap();
    if (size == 0)
        size = m_FontSize;
    if (fontrasterizer::s_Hook != nullptr)
        return fontrasterizer::s_Hook(*this, code, size, scale, style, bitmap);

    FT_Face face = fontrasterizer::FindFaceForCharacter(*this, style, uint16_t(code));
    if (face == nullptr)
        return false;
    const int32_t faceStyle = FontStyleFromFreeType(face->style_flags);
    FT_Matrix transform;
    // Styles are imitated only when the face lacks them. In 16.16 fixed point 81920 is 1.25, a
    // horizontal stretch for bold, and 16384 below is a slant of 0.25 for italic.
    transform.xx = (style & kFontStyleBold) != 0 && (faceStyle & kFontStyleBold) == 0 ? 81920 : 65536;
    transform.xy = (style & kFontStyleItalic) != 0 && (faceStyle & kFontStyleItalic) == 0 ? 16384 : 0;
    transform.yx = 0;
    transform.yy = 65536;
    // Set even when it is the identity, since the shared face keeps the transform of the previous
    // glyph.
    FT_Set_Transform(face, &transform, nullptr);
    // The size is in 64ths of a point, and at 72 dpi a point is one pixel: size 16 at scale 2
    // passes 2048, or 32 pixels.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(float(size) * scale * 64.0f), 72, 72);

    const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(uint16_t(code)));
    if (glyph == 0)
        return false;
    const FT_Int32 loadFlags = fontrasterizer::GetFreeTypeLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyph, loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // The render mode sits in bits 16 to 19 of the load flags; the unhinted and default flags give
    // 0, the normal grey mode.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_Render_Mode((loadFlags >> 16) & 15)) != 0)
        return false;

    const FT_Bitmap* source = &slot->bitmap;
    if (source->pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        FT_Bitmap& converted = GetFontConversionBitmap();
        // Rows are aligned to 4 bytes, so the pitch can exceed the width; AddCharacterToTexture
        // removes the gaps.
        if (FT_Bitmap_Convert(GetFontFreeTypeLibrary(), source, &converted, 4) != 0)
            return false;
        if (converted.num_grays < 256 && converted.num_grays > 1)
        {
            // Stretches the grey levels to the full range: a one-bit glyph has two levels, so 1
            // becomes 255.
            const float factor = 255.0f / float(converted.num_grays - 1);
            const size_t count = size_t(converted.rows) * size_t(std::abs(converted.pitch));
            for (size_t i = 0; i < count; ++i)
                converted.buffer[i] = uint8_t(int32_t(factor * float(converted.buffer[i])));
        }
        source = &converted;
    }

    bitmap.width = int32_t(source->width);
    bitmap.rows = int32_t(source->rows);
    bitmap.pitch = source->pitch;
    // Dividing by the scale returns the box to unscaled text units, although the bitmap holds
    // scaled pixels.
    bitmap.vert = Rectf(float(slot->bitmap_left) / scale, float(slot->bitmap_top) / scale, float(bitmap.width) / scale,
                        -(float(bitmap.rows) / scale));
    bitmap.advance = std::floor(float(slot->advance.x) / 64.0f / scale + 0.5f);
    // Points into the glyph slot or the shared conversion bitmap, so it must be used before the
    // next glyph is loaded. A blank glyph such as a space returns false but still has its advance.
    bitmap.bytes = bitmap.width * bitmap.rows != 0 ? source->buffer : nullptr;
    return bitmap.bytes != nullptr;
}
}

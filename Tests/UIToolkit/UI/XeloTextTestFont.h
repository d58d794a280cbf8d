// A small bitmap font made in code for the text engine's tests: a 256 × 256 atlas whose sprite
// "font" (0, 0, 128, 128) holds the glyphs and whose sprite "smile" (128, 0, 16, 16) is the
// emoticon ":)". Every glyph is 8 × 10 pixels drawn 1 right and 2 down of the pen; the advances
// are fixed: "a", "b", "_", "-" and U+4E00 10, " " 5, "." 4, "W" 30, "p" 10 in the red channel.
// One kerning pair: "b" after "a" moves 2 pixels left.
#pragma once

#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UIFont.h"

class XeloTextScene : public UISpriteScene
{
protected:
    static constexpr int32_t kGlyphWidth = 8;
    static constexpr int32_t kGlyphHeight = 10;

    void SetUp() override
    {
        UISpriteScene::SetUp();
        XeloText::ResetSettings();
    }
    void TearDown() override
    {
        XeloText::ResetSettings();
        UISpriteScene::TearDown();
    }

    static void AddTestGlyph(BitmapFont& data, int32_t code, int32_t x, int32_t advance, int32_t width = kGlyphWidth, int32_t channel = 0)
    {
        BitmapGlyph* glyph = data.FindGlyph(code, true);
        glyph->x = x;
        glyph->y = 0;
        glyph->width = width;
        glyph->height = kGlyphHeight;
        glyph->offsetX = 1;
        glyph->offsetY = 2;
        glyph->advance = advance;
        glyph->channel = channel;
    }

    Managed::Ref<UIFont> MakeBitmapFont(bool withSymbol = true)
    {
        m_Atlas = MakeAtlas(256, 256);
        AddSprite(*m_Atlas, "font", 0, 0, 128, 128);
        AddSprite(*m_Atlas, "smile", 128, 0, 16, 16);
        Managed::Ref<UIFont> font = MakeObject("font")->AddComponentOfType<UIFont>();
        BitmapFont& data = *font->fontData;
        data.glyphSize = 16;
        data.textureWidth = 128;
        data.textureHeight = 128;
        data.spriteName = System::String::New("font");
        AddTestGlyph(data, 'a', 0, 10);
        AddTestGlyph(data, 'b', 10, 10);
        AddTestGlyph(data, ' ', 20, 5, 0);
        AddTestGlyph(data, '.', 30, 4, 2);
        AddTestGlyph(data, '_', 40, 10);
        AddTestGlyph(data, '-', 50, 10);
        AddTestGlyph(data, 'W', 60, 30, 28);
        AddTestGlyph(data, 'p', 90, 10, kGlyphWidth, 4);
        AddTestGlyph(data, 0x4E00, 100, 10);
        data.FindGlyph('b', false)->SetKerning('a', -2);
        if (withSymbol)
            font->AddSymbol(System::String::New(":)").Get(), System::String::New("smile").Get());
        font->SetAtlas(m_Atlas.Get());
        return font;
    }

    // The font as the text engine's bitmap font, with the settings refreshed.
    void UseFont(UIFont* font)
    {
        XeloText::settings.bitmapFont = font;
        XeloText::RefreshMetrics(true);
    }

    static Managed::Ref<System::String> Str(const char16_t* text) { return System::String::New(text, int32_t(std::char_traits<char16_t>::length(text))); }
    static std::u16string Units(System::String* text) { return text == nullptr ? u"(null)" : std::u16string(text->GetChars(), size_t(text->GetLength())); }

    Managed::Ref<UIAtlas> m_Atlas;
};

// The font asset: the replacement chain and its setter (pairs broken, longer loops refused, loops
// in stored data ended), the sprite lookup with the font's own name as fallback, texture
// coordinates and trimming from the atlas sprite, symbols, the sprite prefix test, the shader
// caches, and the atlas's refresh of its fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

namespace
{
using UIFontTest = XeloTextScene;

Managed::Ref<System::String> FontText(const char* text)
{
    return System::String::New(text);
}
}

TEST_F(UIFontTest, AReplacedFontAnswersWithTheLastFontOfItsChain)
{
    Managed::Ref<UIFont> a = MakeObject("a")->AddComponentOfType<UIFont>();
    Managed::Ref<UIFont> b = MakeBitmapFont();
    b->SetDefaultSize(40);
    b->fontData->glyphSize = 24;
    a->SetReplacement(b.Get());
    EXPECT_EQ(24, a->GetDefaultSize());
    EXPECT_EQ(b->GetMaterial().Get(), a->GetMaterial().Get());
    EXPECT_EQ(b->symbols.Get(), a->GetSymbols().Get());
    EXPECT_TRUE(a->GetHasSymbols());
    EXPECT_FALSE(a->GetIsDynamic());
    EXPECT_EQ(128, a->GetTextureWidth());
    // A replaced font holds nothing of its own.
    EXPECT_EQ(nullptr, a->fontData.Get());
    EXPECT_FALSE(a->GetIsValid());
    EXPECT_TRUE(b->GetIsValid());
    EXPECT_TRUE(a->RefersTo(b.Get()));
    EXPECT_FALSE(b->RefersTo(a.Get()));
    EXPECT_FALSE(a->RefersTo(nullptr));
    EXPECT_TRUE(UIFont::SharesSource(b.Get(), a.Get()));
    EXPECT_FALSE(UIFont::SharesSource(a.Get(), nullptr));

    // Without glyph data the texture size is 1 and the default size the dynamic one.
    Managed::Ref<UIFont> bare = MakeObject("bare")->AddComponentOfType<UIFont>();
    bare->fontData = nullptr;
    EXPECT_EQ(1, bare->GetTextureWidth());
    EXPECT_EQ(1, bare->GetTextureHeight());
    EXPECT_EQ(16, bare->GetDefaultSize());
}

TEST_F(UIFontTest, TheReplacementSetterBreaksPairsAndRefusesLongerLoops)
{
    Managed::Ref<UIFont> a = MakeObject("a")->AddComponentOfType<UIFont>();
    Managed::Ref<UIFont> b = MakeObject("b")->AddComponentOfType<UIFont>();
    Managed::Ref<UIFont> c = MakeObject("c")->AddComponentOfType<UIFont>();
    a->SetReplacement(a.Get());
    EXPECT_EQ(nullptr, a->replacement.Get());

    a->SetReplacement(b.Get());
    b->SetReplacement(a.Get());
    EXPECT_EQ(a.Get(), b->replacement.Get());
    EXPECT_EQ(nullptr, a->replacement.Get());

    // b → a, a → c; c → b would close a loop of three.
    a->SetReplacement(c.Get());
    LogCapture log;
    c->SetReplacement(b.Get());
    EXPECT_EQ(nullptr, c->replacement.Get());
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kReplacementLoop)));
    EXPECT_EQ(c.Get(), &b->Final());

    // A loop that arrives in stored data ends every walk at its first repeat.
    c->replacement = b;
    c->fontData = Managed::New<BitmapFont>();
    c->fontData->glyphSize = 33;
    b->fontData = nullptr;
    a->fontData = nullptr;
    EXPECT_EQ(c.Get(), &b->Final());
    EXPECT_EQ(33, b->GetDefaultSize());
    EXPECT_TRUE(a->RefersTo(b.Get()));
    EXPECT_FALSE(UIFont::SharesSource(a.Get(), MakeObject("other")->AddComponentOfType<UIFont>().Get()));
    b->MarkAsChanged();
    c->replacement = nullptr;
}

TEST_F(UIFontTest, TheSpriteIsLookedUpByNameThenByTheFontsNameAndGivesTheTextureCoordinates)
{
    Managed::Ref<UIFont> font = MakeBitmapFont();
    ASSERT_NE(nullptr, font->GetSprite().Get());
    // (0, 0, 128, 128) of a 256 × 256 texture, rows counted from the top.
    VornaEngine::Rect uv = font->GetUVRect();
    EXPECT_FLOAT_EQ(0.0f, uv.x);
    EXPECT_FLOAT_EQ(0.5f, uv.y);
    EXPECT_FLOAT_EQ(0.5f, uv.width);
    EXPECT_FLOAT_EQ(0.5f, uv.height);
    // Setting the coordinates while the sprite resolves has no effect.
    font->SetUVRect(VornaEngine::Rect{0.1f, 0.1f, 0.1f, 0.1f});
    EXPECT_FLOAT_EQ(0.5f, font->GetUVRect().width);

    // An unknown name falls back to the font object's own name; neither clears the name.
    font->GetGameObject()->SetName(FontText("smile").Get());
    font->SetSpriteName(FontText("missing").Get());
    ASSERT_NE(nullptr, font->GetSprite().Get());
    EXPECT_EQ("smile", System::String::ToUTF8(font->GetSprite()->name.Get()));
    font->GetGameObject()->SetName(FontText("nothing").Get());
    font->SetSpriteName(FontText("missing").Get());
    font->MarkAsChanged();
    EXPECT_EQ(nullptr, font->GetSprite().Get());
    EXPECT_EQ(nullptr, font->GetSpriteName().Get());
    uv = font->GetUVRect();
    EXPECT_FLOAT_EQ(1.0f, uv.width);
    EXPECT_FLOAT_EQ(0.0f, uv.y);
}

TEST_F(UIFontTest, ATrimmedSpriteGrowsTheCoordinatesByItsPaddingsAndTrimsTheGlyphs)
{
    Managed::Ref<UIFont> font = MakeBitmapFont();
    // The packer cut 4 pixels on the left and 2 on top: the glyphs lie 4 and 2 pixels further in.
    UISpriteInfo& sprite = *m_Atlas->FindSprite(FontText("font").Get());
    sprite.SetArea(4, 2, 60, 60);
    sprite.SetTrim(4, 0, 0, 2);
    font->fontData->FindGlyph('a', false)->x = 0;
    font->MarkAsChanged();
    ASSERT_NE(nullptr, font->GetSprite().Get());
    const VornaEngine::Rect uv = font->GetUVRect();
    EXPECT_FLOAT_EQ(0.0f, uv.x);
    EXPECT_FLOAT_EQ(64.0f / 256.0f, uv.width);
    EXPECT_FLOAT_EQ(62.0f / 256.0f, uv.height);
    // Glyph "a" at x 0 lay in the cut margin: 4 pixels are trimmed and its offset moves by 4.
    const BitmapGlyph& a = *font->fontData->FindGlyph('a', false);
    EXPECT_EQ(4, a.x);
    EXPECT_EQ(kGlyphWidth - 4, a.width);
    EXPECT_EQ(5, a.offsetX);
    EXPECT_EQ(2, a.y);
    EXPECT_EQ(4, a.offsetY);
}

TEST_F(UIFontTest, SymbolsMatchInListOrderAndTheSpriteTestIsAPrefixTest)
{
    Managed::Ref<UIFont> font = MakeBitmapFont(false);
    font->AddSymbol(FontText(":").Get(), FontText("smile").Get());
    font->AddSymbol(FontText(":)").Get(), FontText("smile").Get());
    const std::u16string text = u":)x";
    BitmapSymbol* match = font->MatchSymbol(text.data(), 0, 3);
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(1, match->GetLength());
    EXPECT_EQ(16, match->advance);

    // A symbol whose sprite is missing is skipped and tried again next time.
    font->GetSymbol(FontText(":").Get(), false)->spriteName = FontText("later");
    font->MarkAsChanged();
    match = font->MatchSymbol(text.data(), 0, 3);
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(2, match->GetLength());
    EXPECT_FALSE(font->GetSymbol(FontText(":").Get(), false)->validated);
    AddSprite(*m_Atlas, "later", 200, 0, 12, 12);
    match = font->MatchSymbol(text.data(), 0, 3);
    ASSERT_NE(nullptr, match);
    EXPECT_EQ(12, match->width);

    font->RenameSymbol(FontText(":").Get(), FontText(";").Get());
    EXPECT_NE(nullptr, font->GetSymbol(FontText(";").Get(), false).Get());
    font->RemoveSymbol(FontText(";").Get());
    EXPECT_EQ(1, font->symbols->GetCount());
    EXPECT_EQ(nullptr, font->MatchSymbol(text.data(), 1, 3));

    EXPECT_TRUE(font->UsesSprite(FontText("smile-big").Get()));
    EXPECT_TRUE(font->UsesSprite(FontText("font2").Get()));
    EXPECT_FALSE(font->UsesSprite(FontText("smil").Get()));
    EXPECT_FALSE(font->UsesSprite(FontText("").Get()));
    EXPECT_FALSE(font->UsesSprite(nullptr));
}

TEST_F(UIFontTest, ShaderTraitsAreReadFromMarkerWordsAndCached)
{
    Managed::Ref<UIFont> font = MakeObject("font")->AddComponentOfType<UIFont>();
    font->SetMaterial(UIToolkitSpriteFixtures::MakeMaterial("Vorna/UI Packed Premultiplied", UIToolkitSpriteFixtures::MakeTexture(8, 8).Get()).Get());
    EXPECT_TRUE(font->GetPremultipliedAlphaShader());
    EXPECT_TRUE(font->GetUsesPackedShader());
    EXPECT_EQ(1, font->premultipliedCache);
    EXPECT_EQ(1, font->packedCache);
    EXPECT_EQ(8, font->GetTexture()->GetWidth());
    font->SetMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, nullptr).Get());
    EXPECT_FALSE(font->GetPremultipliedAlphaShader());
    // With an atlas the atlas decides, and a packed font never uses one.
    Managed::Ref<UIFont> bitmap = MakeBitmapFont();
    EXPECT_FALSE(bitmap->GetUsesPackedShader());
    EXPECT_EQ(m_Atlas->GetDrawMaterial().Get(), bitmap->GetMaterial().Get());
    EXPECT_FALSE(bitmap->GetPremultipliedAlphaShader());

    const std::pair<const char*, const char*> obsolete[] = {
        {"get_premultipliedAlpha", "Use UIFont.premultipliedAlphaShader instead"},
        {"get_size", "Use UIFont.defaultSize instead"},
        {"set_size", "Use UIFont.defaultSize instead"},
    };
    for (const auto& [name, text] : obsolete)
    {
        const Managed::Method* member = UIFont::StaticClass().FindMethod(name);
        ASSERT_NE(nullptr, member) << name;
        const Managed::AttributeData* attribute = Managed::FindAttributeOf(member->GetAttributes(), System::ObsoleteAttribute::StaticClass());
        ASSERT_NE(nullptr, attribute) << name;
        EXPECT_STREQ(text, attribute->arguments[0].text);
    }
}

TEST_F(UIFontTest, AnAtlasChangeMakesItsFontsResolveTheirSpritesAgain)
{
    Managed::Ref<UIFont> font = MakeBitmapFont();
    ASSERT_NE(nullptr, font->GetSprite().Get());
    Managed::Ref<UISpriteInfo> before = font->sprite;
    // The atlas is pointed at another texture: the font drops its sprite and takes the new
    // material; the next lookup finds the sprite again.
    m_Atlas->SetDrawMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, UIToolkitSpriteFixtures::MakeTexture(512, 512).Get()).Get());
    EXPECT_EQ(m_Atlas->GetDrawMaterial().Get(), font->material.Get());
    ASSERT_NE(nullptr, font->GetSprite().Get());
    EXPECT_FLOAT_EQ(0.25f, font->GetUVRect().width);
}

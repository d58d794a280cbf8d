// The atlas sprite and the engine-sprite widgets: lazy resolution, the first sprite for an empty
// name, trims in the drawn rectangle, native sizes, the obsolete centre switch, the kept aspect,
// the pending sprite and the sprite child the scene tools add.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UI2DSprite.h"

using VornaEngine::Rect;
using VornaEngine::Vector4;

namespace
{
class UISpriteWidgetTest : public UISpriteScene
{
protected:
    void SetUp() override
    {
        m_Atlas = MakeAtlas(128, 128);
        // Has to be added first: the tests for empty names expect the atlas's first entry to be
        // this one.
        AddSprite(*m_Atlas, "first", 0, 0, 16, 16);
        Managed::Ref<UISpriteInfo> trimmed = AddSprite(*m_Atlas, "trimmed", 16, 0, 30, 20);
        // Trims are given as left, bottom, right, top, the same order as insets.
        trimmed->SetTrim(2, 0, 3, 1);
        AddSprite(*m_Atlas, "bordered", 64, 0, 32, 32)->SetInsets(6, 6, 6, 6);
    }

    // A started widget without an image. The test assigns the engine sprite itself, directly or as
    // the pending one.
    Managed::Ref<UI2DSprite> Make2DSprite(int32_t w, int32_t h)
    {
        Managed::Ref<UI2DSprite> sprite = MakeObject("2d", ScenePanel().GetGameObject().Get())->AddComponentOfType<UI2DSprite>();
        sprite->SetDimensions(w, h);
        sprite->Start();
        return sprite;
    }

    // Bounds are packed as x left, y bottom, z right, w top.
    static void ExpectBounds(const Vector4& b, float left, float bottom, float right, float top)
    {
        EXPECT_NEAR(left, b.x, 1e-4f);
        EXPECT_NEAR(bottom, b.y, 1e-4f);
        EXPECT_NEAR(right, b.z, 1e-4f);
        EXPECT_NEAR(top, b.w, 1e-4f);
    }

    Managed::Ref<UIAtlas> m_Atlas;
};
}

TEST_F(UISpriteWidgetTest, AnEmptyNameTakesTheAtlasFirstSpriteAndTheSameNameChangesNothing)
{
    // Built without MakeSprite, which would set a name; here the name has to be still empty when
    // the atlas arrives.
    Managed::Ref<UISprite> sprite = MakeObject("s", ScenePanel().GetGameObject().Get())->AddComponentOfType<UISprite>();
    sprite->SetAtlas(m_Atlas.Get());
    EXPECT_EQ("first", System::String::ToUTF8(sprite->GetSpriteName().Get()));
    EXPECT_TRUE(sprite->GetHasSpriteInfo());

    sprite->SetSpriteName(System::String::New("trimmed").Get());
    // Setting a name only drops the cached sprite. The lookup happens at the next read, here in
    // GetAtlasSprite on the following line.
    EXPECT_FALSE(sprite->spriteResolved);
    EXPECT_EQ(30, sprite->GetAtlasSprite()->width);
    // Cleared by hand so that the next call is the only thing that could set it. Setting the
    // current name again must neither cause a rebuild nor drop the cached sprite.
    sprite->geometryStale = false;
    sprite->SetSpriteName(System::String::New("trimmed").Get());
    EXPECT_FALSE(sprite->geometryStale);
    EXPECT_TRUE(sprite->spriteResolved);

    // A missing name draws nothing and has no borders; there is no fallback.
    sprite->SetSpriteName(System::String::New("absent").Get());
    EXPECT_FALSE(sprite->GetHasSpriteInfo());
    EXPECT_EQ(0.0f, sprite->GetBorderInsets().x);
    SpriteGeometry g;
    FillOf(*sprite, g);
    EXPECT_EQ(0, g.Count());
}

TEST_F(UISpriteWidgetTest, EmptyNamesOnlyChangeANamedSpriteAndANewAtlasLooksTheKeptNameUp)
{
    struct Case
    {
        const char* stored;
        const char* set;
        const char* after;
        bool marked;
    };
    // Null counts as an empty name. Clearing a name marks the geometry stale only if there was one
    // to clear, and a name the atlas lacks is still stored and marked.
    const Case cases[] = {
        {"", "", "", false},
        {"", nullptr, "", false},
        {"first", "", "", true},
        {"first", nullptr, "", true},
        {"first", "first", "first", false},
        {"first", "absent", "absent", true},
    };
    for (const Case& c : cases)
    {
        Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "first", 20, 20);
        // Written to the field and not through the setter, so the case starts from exactly this
        // value, without the setter's own checks.
        sprite->spriteName = System::String::New(c.stored);
        // A named case resolves its sprite first, so the setter starts with one in the cache.
        if (*c.stored != 0)
        {
            ASSERT_TRUE(sprite->GetAtlasSprite());
        }
        // The setup may have marked the geometry already, so the flag is cleared just before the
        // one call under test.
        sprite->geometryStale = false;
        sprite->SetSpriteName(c.set == nullptr ? nullptr : System::String::New(c.set).Get());
        EXPECT_EQ(c.after, System::String::ToUTF8(sprite->GetSpriteName().Get())) << c.stored << " -> " << (c.set ? c.set : "null");
        EXPECT_EQ(c.marked, sprite->geometryStale) << c.stored << " -> " << (c.set ? c.set : "null");
    }
    // A name the atlas lacks: no sprite info, and the name stays.
    Managed::Ref<UISprite> missing = MakeSprite(m_Atlas.Get(), "absent", 20, 20);
    EXPECT_FALSE(missing->GetAtlasSprite());
    EXPECT_EQ("absent", System::String::ToUTF8(missing->GetSpriteName().Get()));

    // A new atlas keeps the name and finds that sprite in itself; an unnamed sprite takes the first.
    Managed::Ref<UIAtlas> other = MakeAtlas(64, 64);
    AddSprite(*other, "other first", 0, 0, 8, 8);
    // Same name as in the first atlas but another size, so the two can't be mistaken for each
    // other.
    Managed::Ref<UISpriteInfo> star = AddSprite(*other, "trimmed", 8, 0, 12, 12);
    Managed::Ref<UISprite> named = MakeSprite(m_Atlas.Get(), "trimmed", 20, 20);
    // Fills the cache from the first atlas. Without this read, the check after the change would
    // pass even if SetAtlas kept an old sprite.
    ASSERT_EQ(30, named->GetAtlasSprite()->width);
    named->SetAtlas(other.Get());
    EXPECT_EQ("trimmed", System::String::ToUTF8(named->GetSpriteName().Get()));
    EXPECT_EQ(star.Get(), named->GetAtlasSprite().Get());
    // The stored atlas alone changing keeps the cached sprite; only the setter drops it.
    named->atlas = m_Atlas;
    EXPECT_EQ(star.Get(), named->GetAtlasSprite().Get());
    Managed::Ref<UISprite> unnamed = MakeObject("s", ScenePanel().GetGameObject().Get())->AddComponentOfType<UISprite>();
    unnamed->SetAtlas(other.Get());
    EXPECT_EQ("other first", System::String::ToUTF8(unnamed->GetSpriteName().Get()));

    // An atlas whose first entry is missing gives no sprite info instead of failing.
    Managed::Ref<UIAtlas> holed = MakeAtlas(16, 16);
    // An empty reference as the only entry: the list is not empty, yet its first sprite is null,
    // so a lookup that tests only the list's size would not be enough.
    holed->spriteInfos->Add(Managed::Ref<UISpriteInfo>());
    Managed::Ref<UISprite> bare = MakeObject("s", ScenePanel().GetGameObject().Get())->AddComponentOfType<UISprite>();
    bare->atlas = holed;
    EXPECT_FALSE(bare->GetAtlasSprite());
}

TEST_F(UISpriteWidgetTest, TheUpdateDropsTheResolvedSpriteSoTheNextFillLooksItUpAgain)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "first", 20, 20);
    ASSERT_NE(nullptr, sprite->GetAtlasSprite().Get());
    // Set by hand so the update runs on stale geometry.
    sprite->geometryStale = true;
    sprite->OnFrame();
    // The resolved flag stays set while the sprite itself is gone. Code that reads the cache can't
    // take the flag alone as proof of a sprite; the fill below finds the pointer empty and looks
    // it up again.
    EXPECT_TRUE(sprite->spriteResolved);
    EXPECT_EQ(nullptr, sprite->resolvedInfo.Get());
    SpriteGeometry g;
    FillOf(*sprite, g);
    EXPECT_EQ(4, g.Count());
    EXPECT_NE(nullptr, sprite->resolvedInfo.Get());
}

TEST_F(UISpriteWidgetTest, TrimsShrinkTheRectangleInProportionWhenSimpleAndInPixelsWhenSliced)
{
    // A 30 × 20 sprite with trims left 2, right 3, top 1: 35 × 21 padded, both odd.
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "trimmed", 100, 60);
    // Widget units for each padded pixel. An odd padded size gives the right and top trims one
    // extra pixel, so right counts 3 + 1 = 4 and top 1 + 1 = 2, while the scale still divides by
    // the odd 35 and 21.
    const float px = 100.0f / 35.0f, py = 60.0f / 21.0f;
    ExpectBounds(sprite->GetFillBounds(), -50 + 2 * px, -30, 50 - 4 * px, 30 - 2 * py);

    // The trims change sides together with the extra pixel: the left side now loses 4 units of px
    // and the right side 2.
    sprite->SetMirror(UISpriteBase::XOnly);
    ExpectBounds(sprite->GetFillBounds(), -50 + 4 * px, -30, 50 - 2 * px, 30 - 2 * py);
    sprite->SetMirror(UISpriteBase::None);

    // Sliced trims are plain pixels with no extra one: -50 + 2 = -48, 50 - 3 = 47 and 30 - 1 = 29.
    // They scale with the atlas's pixel size instead of the widget's, so at 2 they double to 4, 6
    // and 2.
    sprite->SetSpriteType(UISpriteBase::Sliced);
    ExpectBounds(sprite->GetFillBounds(), -48, -30, 47, 29);
    m_Atlas->SetPixelSize(2.0f);
    ExpectBounds(sprite->GetFillBounds(), -46, -30, 44, 28);
}

TEST_F(UISpriteWidgetTest, NativeSizeIsThePaddedSpriteAtPixelSizeMadeEvenAndSlicedBordersKeepTheSize)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "trimmed", 100, 60);
    // Padded, the sprite is 30 + 2 + 3 = 35 by 20 + 1 = 21, raised to 36 × 22. At pixel size 2 the
    // product is 70 × 42, already even, so the size is multiplied before it is made even.
    sprite->SnapToPixels();
    EXPECT_EQ(36, sprite->GetWidth());
    EXPECT_EQ(22, sprite->GetHeight());
    m_Atlas->SetPixelSize(2.0f);
    sprite->SnapToPixels();
    EXPECT_EQ(70, sprite->GetWidth());
    EXPECT_EQ(42, sprite->GetHeight());

    // A sliced sprite with borders is meant to be stretched, so snapping leaves its size alone.
    Managed::Ref<UISprite> bordered = MakeSprite(m_Atlas.Get(), "bordered", 100, 60, UISpriteBase::Sliced);
    bordered->SnapToPixels();
    EXPECT_EQ(100, bordered->GetWidth());
    EXPECT_EQ(60, bordered->GetHeight());
}

TEST_F(UISpriteWidgetTest, TheObsoleteCentreSwitchStoresStretchedOrHiddenAndCarriesItsText)
{
    Managed::Ref<UISprite> sprite = MakeSprite(m_Atlas.Get(), "bordered", 40, 40, UISpriteBase::Sliced);
    // A repeated centre reads as visible, but the switch can only store two values: off and on
    // again turns Repeated into Stretched.
    sprite->centerType = UISpriteBase::Repeated;
    EXPECT_TRUE(sprite->GetCenterVisible());
    sprite->SetCenterVisible(false);
    EXPECT_EQ(UISpriteBase::Hidden, sprite->centerType);
    sprite->SetCenterVisible(true);
    EXPECT_EQ(UISpriteBase::Stretched, sprite->centerType);

    // Looks the getter up in the class's runtime data, so the name and the text must match
    // exactly. The assertions stop the test before a null pointer or an empty argument list is
    // read.
    const Managed::Method* getter = UISprite::StaticClass().FindMethod("get_centerVisible");
    ASSERT_NE(nullptr, getter);
    const Managed::AttributeData* obsolete = Managed::FindAttributeOf(getter->GetAttributes(), System::ObsoleteAttribute::StaticClass());
    ASSERT_NE(nullptr, obsolete);
    ASSERT_EQ(1u, obsolete->arguments.size());
    EXPECT_STREQ("Use 'centerType' instead", obsolete->arguments[0].text);
}

TEST_F(UISpriteWidgetTest, TheOldCentreSwitchConvertsOnceWhenTheSpriteRegisters)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("legacy", ScenePanel().GetGameObject().Get());
    Managed::Ref<UISprite> sprite = object->AddComponentOfType<UISprite>();
    // Set on the field, as an old saved value would be, and followed by a direct call to
    // OnRegister.
    sprite->legacyCenterVisible = false;
    sprite->OnRegister();
    // Returning to true marks the conversion as done, so it is not left pending for a later
    // registration.
    EXPECT_TRUE(sprite->legacyCenterVisible);
    EXPECT_EQ(UISpriteBase::Hidden, sprite->centerType);
}

TEST_F(UISpriteWidgetTest, AddSpriteChildMakesASlicedSpriteForABorderedSpriteAndASimpleOneOtherwise)
{
    Managed::Ref<VornaEngine::GameObject> parent = ScenePanel().GetGameObject();
    Managed::Ref<UISprite> bordered = XeloTools::AddSpriteChild(parent.Get(), m_Atlas.Get(), System::String::New("bordered").Get(), 5);
    // The child was made by AddSpriteChild and not by MakeObject, so it is added to the scene's
    // object list by hand.
    m_Objects.push_back(bordered->GetGameObject());
    EXPECT_EQ(UISpriteBase::Sliced, bordered->GetSpriteType());
    EXPECT_EQ(5, bordered->GetDepth());
    EXPECT_EQ(m_Atlas.Get(), bordered->GetAtlas().Get());
    EXPECT_EQ("bordered", System::String::ToUTF8(bordered->GetSpriteName().Get()));
    // The largest 32-bit integer is not used as a depth itself: the child lands one above its
    // sibling, 5 + 1 = 6. The first child must therefore exist before this call.
    Managed::Ref<UISprite> plain = XeloTools::AddSpriteChild(parent.Get(), m_Atlas.Get(), System::String::New("first").Get(), 2147483647);
    m_Objects.push_back(plain->GetGameObject());
    EXPECT_EQ(UISpriteBase::Simple, plain->GetSpriteType());
    EXPECT_EQ(6, plain->GetDepth());
}

TEST_F(UISpriteWidgetTest, AnEngineSpriteDrawsItsTextureRectangleCountedFromTheBottomWithoutAFlip)
{
    UIToolkitSpriteFixtures::SpriteRecord record;
    record.texture = UIToolkitSpriteFixtures::MakeTexture(100, 100);
    record.rect = Rect{0, 0, 30, 40};
    // Differs from rect in its offset, so the checks below show which of the two the coordinates
    // come from. On the 100-pixel texture it gives u 0.1 to 0.4 and v 0.2 to 0.6, with y counted
    // upwards, unlike an atlas sprite's area.
    record.textureRect = Rect{10, 20, 30, 40};
    Managed::Ref<VornaEngine::Sprite> asset = UIToolkitSpriteFixtures::MakeSprite(record);
    Managed::Ref<UI2DSprite> sprite = Make2DSprite(60, 80);
    sprite->SetSpriteAsset(asset.Get());
    // Left 5 and top 10, the others zero. The inner rectangle starts at 0.1 + 0.05 = 0.15 and ends
    // at 0.6 - 0.1 = 0.5. The right column and bottom row have no size but are still emitted,
    // hence 36 vertices.
    sprite->SetBorderInsets(Vector4{5, 0, 0, 10});
    sprite->SetSpriteType(UISpriteBase::Sliced);
    SpriteGeometry g;
    // FillOf takes a UISprite, so this widget is filled directly; the lists are new and need no
    // clearing. The texture rectangles are read only after this call.
    sprite->FillGeometry(g.verts.Get(), g.uvs.Get(), g.cols.Get());
    ASSERT_EQ(36, g.Count());
    EXPECT_NEAR(0.1f, sprite->outerTexRect.GetXMin(), 1e-6f);
    EXPECT_NEAR(0.2f, sprite->outerTexRect.GetYMin(), 1e-6f);
    EXPECT_NEAR(0.4f, sprite->outerTexRect.GetXMax(), 1e-6f);
    EXPECT_NEAR(0.6f, sprite->outerTexRect.GetYMax(), 1e-6f);
    EXPECT_NEAR(0.15f, sprite->innerTexRect.GetXMin(), 1e-6f);
    EXPECT_NEAR(0.5f, sprite->innerTexRect.GetYMax(), 1e-6f);
    EXPECT_EQ(1.0f, sprite->GetPixelSize());
    EXPECT_FALSE(sprite->GetUsesPremultipliedAlpha());
}

TEST_F(UISpriteWidgetTest, KeepingTheSpriteAspectNarrowsTheFillRegion)
{
    UIToolkitSpriteFixtures::SpriteRecord record;
    record.texture = UIToolkitSpriteFixtures::MakeTexture(256, 128);
    // Twice as wide as high, in a square widget: the full width is kept and only half of the
    // height is used. The region is in shares of the widget, so it runs from 0.25 to 0.75 upwards.
    record.rect = record.textureRect = Rect{0, 0, 200, 100};
    Managed::Ref<UI2DSprite> sprite = Make2DSprite(100, 100);
    sprite->SetSpriteAsset(UIToolkitSpriteFixtures::MakeSprite(record).Get());
    sprite->keepSpriteAspect = true;
    // The region is read after an update because setting the field alone calculates nothing.
    sprite->OnFrame();
    const Vector4 region = sprite->GetFillRegion();
    EXPECT_FLOAT_EQ(0.0f, region.x);
    EXPECT_FLOAT_EQ(0.25f, region.y);
    EXPECT_FLOAT_EQ(1.0f, region.z);
    EXPECT_FLOAT_EQ(0.75f, region.w);
}

TEST_F(UISpriteWidgetTest, TheEngineSpriteTakesItsPendingSpriteInItsOwnUpdate)
{
    UIToolkitSpriteFixtures::SpriteRecord record;
    record.texture = UIToolkitSpriteFixtures::MakeTexture(16, 16);
    record.rect = record.textureRect = Rect{0, 0, 16, 16};
    Managed::Ref<VornaEngine::Sprite> asset = UIToolkitSpriteFixtures::MakeSprite(record);
    Managed::Ref<UI2DSprite> sprite = Make2DSprite(20, 20);
    // Only stored here; the current sprite stays null until the widget's update takes the pending
    // one over and clears it, so it is not applied again.
    sprite->pendingSpriteAsset = asset;
    EXPECT_EQ(nullptr, sprite->GetSpriteAsset().Get());
    sprite->OnFrame();
    EXPECT_EQ(asset.Get(), sprite->GetSpriteAsset().Get());
    EXPECT_EQ(nullptr, sprite->pendingSpriteAsset.Get());
    // The widget was 20 wide. Snapping to the sprite's 16 shows that the sprite taken over is
    // really in use.
    sprite->SnapToPixels();
    EXPECT_EQ(16, sprite->GetWidth());
}

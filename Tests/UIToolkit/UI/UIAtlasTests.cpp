// Atlases: lookups through the name index and its fallback, substitute chains and their loops,
// the premultiplied marker, name lists, pixel size, refreshing users and the old stored records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "ScriptingAPI/Core/Random.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"

namespace
{
using UIAtlasTest = UISpriteScene;

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// A failed lookup becomes the word none, so it shows as a readable mismatch and no null name is
// read.
std::string NameOf(UISpriteInfo* sprite)
{
    return sprite == nullptr ? "none" : System::String::ToUTF8(sprite->name.Get());
}

// Puts the names into one string in list order, so a single comparison checks their number, order
// and spelling. An empty list gives an empty string.
std::string Joined(UIAtlas::NameList& names)
{
    std::string joined;
    for (int32_t i = 0; i < names.size; ++i)
        joined += (i > 0 ? "," : "") + System::String::ToUTF8(names[i].Get());
    return joined;
}
}

TEST_F(UIAtlasTest, FindSpriteGoesThroughTheIndexWithTheLinearSearchAsFallback)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(64, 64);
    Managed::Ref<UISpriteInfo> first = AddSprite(*atlas, "twin", 0, 0, 8, 8);
    // Both sprites carry the same name, so the lookup below has to be checked by object and not by
    // name.
    Managed::Ref<UISpriteInfo> second = AddSprite(*atlas, "twin", 8, 0, 8, 8);
    AddSprite(*atlas, "solo", 16, 0, 8, 8);

    // An empty name answers none before the index is built.
    EXPECT_EQ(nullptr, atlas->FindSprite(Text("").Get()).Get());
    EXPECT_EQ(nullptr, atlas->FindSprite(nullptr).Get());
    // The index is still empty after both calls, so they returned before anything was built.
    EXPECT_EQ(0, atlas->nameToIndex->GetCount());

    // The index keeps the later of two equal names.
    EXPECT_EQ(second.Get(), atlas->FindSprite(Text("twin").Get()).Get());
    // A name in neither the index nor the list also passes through the linear search and ends as
    // null.
    EXPECT_EQ(nullptr, atlas->FindSprite(Text("missing").Get()).Get());

    // A renamed sprite is absent from the index but found by the search, which rebuilds it.
    first->name = Text("renamed");
    // Under its old name this sprite was hidden behind the later twin, so it could not be found
    // before the renaming.
    EXPECT_EQ(first.Get(), atlas->FindSprite(Text("renamed").Get()).Get());
    // The new name is now a key, so the search has repaired the index and the next lookup can go
    // through it directly.
    EXPECT_NE(nullptr, atlas->nameToIndex->GetItem(Text("renamed").Get()));

    // A stale position is rebuilt and looked up again.
    atlas->nameToIndex->SetItem(Text("solo").Get(), Managed::Box(int32_t(40)).Get());
    // Position 40 lies far outside the list of three sprites, so the lookup has to check the
    // stored number before using it.
    EXPECT_EQ("solo", NameOf(atlas->FindSprite(Text("solo").Get()).Get()));
}

TEST_F(UIAtlasTest, AnAtlasWithASubstituteAnswersWithTheFinalAtlas)
{
    Managed::Ref<UIAtlas> a = MakeAtlas(64, 64);
    // The size, shader, sprites and pixel size of this atlas all differ from those of the first,
    // so each answer below shows which atlas gave it.
    Managed::Ref<UIAtlas> b = MakeAtlas(32, 32, kPremultipliedShader);
    AddSprite(*a, "zeta", 0, 0, 8, 8);
    AddSprite(*a, "alpha", 0, 0, 8, 8);
    AddSprite(*b, "only-b", 0, 0, 8, 8);
    b->SetPixelSize(2.0f);
    a->SetSubstituteAtlas(b.Get());

    // Taking a substitute drops the atlas's own material. The draw material, pixel size and
    // texture asked for below come from the substitute.
    EXPECT_EQ(nullptr, a->atlasMaterial.Get());
    EXPECT_EQ("only-b", NameOf(a->FindSprite(Text("only-b").Get()).Get()));
    // This sprite is still in the atlas's own list, but a lookup does not fall back to that list
    // while a substitute is set.
    EXPECT_EQ(nullptr, a->FindSprite(Text("alpha").Get()).Get());
    EXPECT_EQ(b->atlasMaterial.Get(), a->GetDrawMaterial().Get());
    EXPECT_EQ(2.0f, a->GetPixelSize());
    EXPECT_TRUE(a->GetUsesPremultipliedAlpha());
    EXPECT_EQ(32, a->GetAtlasTexture()->GetWidth());
    // Sorting works on the atlas's own list, which lookups through it do not use.
    a->SortByName();
    EXPECT_EQ("alpha", NameOf((*a->spriteInfos)[0].Get()));
    // The own list has two sprites, so a count of one shows that this call returns the
    // substitute's list.
    EXPECT_EQ(1, a->GetAllSprites()->GetCount());
}

TEST_F(UIAtlasTest, ChainsLinkAtlasesAndTheSetterNeverBuildsALoop)
{
    Managed::Ref<UIAtlas> a = MakeAtlas(8, 8), b = MakeAtlas(8, 8), c = MakeAtlas(8, 8);
    EXPECT_FALSE(UIAtlas::AreLinked(a.Get(), nullptr));
    EXPECT_TRUE(UIAtlas::AreLinked(a.Get(), a.Get()));
    // An atlas cannot stand in for itself: the setter stores no substitute in that case.
    a->SetSubstituteAtlas(a.Get());
    EXPECT_EQ(nullptr, a->substituteAtlas.Get());

    a->SetSubstituteAtlas(b.Get());
    b->SetSubstituteAtlas(c.Get());
    // ChainContains follows the links in their direction, from a by b to c, and so says no when
    // asked from c. AreLinked accepts a link in either direction.
    EXPECT_TRUE(a->ChainContains(c.Get()));
    EXPECT_FALSE(c->ChainContains(a.Get()));
    EXPECT_TRUE(UIAtlas::AreLinked(c.Get(), a.Get()));
    EXPECT_FALSE(a->ChainContains(nullptr));

    // Pointing back at the atlas that points here breaks the pair.
    b->SetSubstituteAtlas(a.Get());
    // The new link is kept and the opposite one is cleared. It also replaces the earlier link from
    // b to c, which is why that link is set again below.
    EXPECT_EQ(a.Get(), b->substituteAtlas.Get());
    EXPECT_EQ(nullptr, a->substituteAtlas.Get());

    // A longer loop is refused with an error and nothing changes.
    b->SetSubstituteAtlas(c.Get());
    // This is accepted because a lost its substitute when the pair was broken. The chain now runs
    // from b by c to a, and linking a to b would close a loop of three.
    c->SetSubstituteAtlas(a.Get());
    // The capture starts just before the refused call, so the message counted below belongs to
    // that call.
    LogCapture log;
    a->SetSubstituteAtlas(b.Get());
    EXPECT_EQ(nullptr, a->substituteAtlas.Get());
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(XeloToolkitTexts::kSubstituteLoop)));
}

TEST_F(UIAtlasTest, ALoopInStoredDataEndsEveryWalkAtItsFirstRepeat)
{
    Managed::Ref<UIAtlas> a = MakeAtlas(8, 8), b = MakeAtlas(8, 8), c = MakeAtlas(8, 8);
    AddSprite(*c, "in-c", 0, 0, 4, 4);
    // The fields are written directly because the setter refuses such a loop, while stored data
    // can bring one in without passing through it.
    a->substituteAtlas = b;
    b->substituteAtlas = c;
    c->substituteAtlas = a;
    // The sprite is in the last atlas before the walk from a would repeat, so the walk has to
    // cover the whole loop and then stop there.
    EXPECT_EQ("in-c", NameOf(a->FindSprite(Text("in-c").Get()).Get()));
    EXPECT_TRUE(a->ChainContains(c.Get()));
    EXPECT_FALSE(a->UpgradeLegacySprites());
    a->MarkChanged();
    a->SetPixelSize(3.0f);
    // The new size was set on the first atlas and arrives at the last one of the walk.
    EXPECT_EQ(3.0f, c->pixelSize);
    // Opens the loop again before the scene is torn down.
    c->substituteAtlas = nullptr;
}

TEST_F(UIAtlasTest, ThePremultipliedAnswerComesFromTheShaderNameAndIsTakenAgainAfterAMaterialChange)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(8, 8);
    EXPECT_FALSE(atlas->GetUsesPremultipliedAlpha());
    // A stored 0 means that the shader was looked at and the answer is no.
    EXPECT_EQ(0, atlas->premultipliedCache);
    atlas->SetDrawMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPremultipliedShader, nullptr).Get());
    // The value -1 means not yet known. Setting a material returns to it, so the next question
    // reads the new shader's name and does not repeat the old answer.
    EXPECT_EQ(-1, atlas->premultipliedCache);
    EXPECT_TRUE(atlas->GetUsesPremultipliedAlpha());

    // The first material of an atlas is looked at too (the answer is not fixed at "no").
    Managed::Ref<UIAtlas> fresh = MakeObject("fresh")->AddComponentOfType<UIAtlas>();
    fresh->SetDrawMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPremultipliedShader, nullptr).Get());
    EXPECT_TRUE(fresh->GetUsesPremultipliedAlpha());
}

TEST_F(UIAtlasTest, NameListsMatchOneNameIgnoringCaseOrEveryNameWithAllWords)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(8, 8);
    for (const char* name : {"Button Red", "button", "Red Round Button", "Round", "red"})
        AddSprite(*atlas, name, 0, 0, 4, 4);
    EXPECT_EQ("Button Red,button,Red Round Button,Round,red", Joined(*atlas->GetSpriteNames()));
    // A name that matches the whole text, apart from case, ends the search with that one entry.
    // The other two names containing the word are therefore left out.
    EXPECT_EQ("button", Joined(*atlas->GetSpriteNamesMatching(Text("BUTTON").Get())));
    // No name equals this text, so it is split into words and the extra spaces are ignored. Each
    // word must occur, in any order and case, which leaves out the names with just one of them.
    EXPECT_EQ("Button Red,Red Round Button", Joined(*atlas->GetSpriteNamesMatching(Text(" red  BUTTON").Get())));
    EXPECT_EQ("", Joined(*atlas->GetSpriteNamesMatching(Text("blue").Get())));
}

TEST_F(UIAtlasTest, PickSpriteByPrefixTakesTheExactNameOrOneStartingWithIt)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(8, 8);
    for (const char* name : {"coin", "star1", "star2", "moon"})
        AddSprite(*atlas, name, 0, 0, 4, 4);
    EXPECT_EQ("coin", System::String::ToUTF8(atlas->PickSpriteByPrefix(Text("coin").Get()).Get()));
    // With two fitting names either may be picked, so several rounds check that each pick is one
    // of the two without depending on which.
    for (int32_t i = 0; i < 8; ++i)
    {
        const std::string star = System::String::ToUTF8(atlas->PickSpriteByPrefix(Text("star").Get()).Get());
        EXPECT_TRUE(star == "star1" || star == "star2") << star;
    }
    // No fitting name gives null and not an empty text.
    EXPECT_EQ(nullptr, atlas->PickSpriteByPrefix(Text("sun").Get()).Get());
}

TEST_F(UIAtlasTest, PixelSizeIsClampedAndOnlyAChangeRefreshesTheSprites)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(8, 8);
    AddSprite(*atlas, "dot", 0, 0, 4, 4);
    Managed::Ref<UISprite> sprite = MakeSprite(atlas.Get(), "dot", 10, 10);
    // Asking for the sprite is what resolves it, and the checks below need a resolved sprite to
    // see whether a refresh clears it.
    ASSERT_NE(nullptr, sprite->GetAtlasSprite().Get());
    ASSERT_TRUE(sprite->spriteResolved);
    atlas->SetPixelSize(10.0f);
    // The value 10 is cut to the upper limit of 4. This still changes the stored size, so the
    // sprite is refreshed.
    EXPECT_EQ(4.0f, atlas->pixelSize);
    EXPECT_FALSE(sprite->spriteResolved);
    sprite->GetAtlasSprite();
    // The size is already 4, so nothing changes and the sprite that was just resolved again stays
    // resolved.
    atlas->SetPixelSize(4.0f);
    EXPECT_TRUE(sprite->spriteResolved);
    atlas->SetPixelSize(0.0f);
    // Zero is raised to the lower limit of 0.25.
    EXPECT_EQ(0.25f, atlas->pixelSize);
}

TEST_F(UIAtlasTest, MarkChangedRefreshesTheSpritesOfEveryLinkedAtlasAndNoOthers)
{
    Managed::Ref<UIAtlas> a = MakeAtlas(8, 8), b = MakeAtlas(8, 8), other = MakeAtlas(8, 8);
    for (UIAtlas* atlas : {b.Get(), other.Get()})
        AddSprite(*atlas, "dot", 0, 0, 4, 4);
    Managed::Ref<UISprite> onB = MakeSprite(b.Get(), "dot", 10, 10);
    Managed::Ref<UISprite> onOther = MakeSprite(other.Get(), "dot", 10, 10);
    a->SetSubstituteAtlas(b.Get());
    // Both sprites are resolved first, so the one that is unresolved afterwards was cleared by the
    // call on the linked atlas.
    onB->GetAtlasSprite();
    onOther->GetAtlasSprite();
    a->MarkChanged();
    EXPECT_FALSE(onB->spriteResolved);
    // The refresh drops the looked-up record but keeps the atlas and the name, which are what the
    // sprite needs to look it up again.
    EXPECT_EQ(nullptr, onB->resolvedInfo.Get());
    EXPECT_EQ(b.Get(), onB->GetAtlas().Get());
    EXPECT_EQ("dot", System::String::ToUTF8(onB->GetSpriteName().Get()));
    EXPECT_TRUE(onOther->spriteResolved);
}

TEST_F(UIAtlasTest, OldRecordsInTextureCoordinatesConvertToPixelsCountedFromTheTop)
{
    Managed::Ref<UIAtlas> atlas = MakeAtlas(1024, 512);
    Managed::Ref<UIAtlas::LegacySprite> old = Managed::New<UIAtlas::LegacySprite>();
    old->name = Text("old");
    old->wholeRect = VornaEngine::Rect{0.25f, 0.5f, 0.125f, 0.25f};
    // The inner part starts 8 pixels from the left and 4 from the bottom, and is 16 pixels
    // narrower and 12 lower than the whole, which leaves 8 at the right and 8 at the top.
    old->innerRect = VornaEngine::Rect{0.25f + 8.0f / 1024, 0.5f + 4.0f / 512, 0.125f - 16.0f / 1024, 0.25f - 12.0f / 512};
    old->trimLeft = 0.25f;
    old->trimBottom = 0.125f;
    atlas->legacySprites->Add(old);
    atlas->legacyCoordinates = UIAtlas::TexCoords;

    // The lookup itself converts the old records first, so no separate call to upgrade them is
    // needed.
    Managed::Ref<UISpriteInfo> sprite = atlas->FindSprite(Text("old").Get());
    ASSERT_NE(nullptr, sprite.Get());
    EXPECT_EQ(0, atlas->legacySprites->GetCount());
    EXPECT_EQ(256, sprite->x);
    // The old y counts from the bottom, so the top edge is (1 - 0.5 - 0.25) x 512 = 128 rows down.
    // Across, 0.25 x 1024 gives 256.
    EXPECT_EQ(128, sprite->y);
    EXPECT_EQ(128, sprite->width);
    EXPECT_EQ(128, sprite->height);
    // The trims are shares of the sprite's own size and not of the texture's: 0.25 x 128 = 32 and
    // 0.125 x 128 = 16.
    EXPECT_EQ(32, sprite->trimLeft);
    EXPECT_EQ(16, sprite->trimBottom);
    EXPECT_EQ(8, sprite->insetLeft);
    EXPECT_EQ(8, sprite->insetRight);
    // In pixels counted from the top the inner part starts 8 rows lower and ends 4 rows higher.
    EXPECT_EQ(8, sprite->insetTop);
    EXPECT_EQ(4, sprite->insetBottom);
    // The old records are used up by the first conversion, so a second call finds nothing to do
    // and adds no duplicates.
    EXPECT_FALSE(atlas->UpgradeLegacySprites());
}

TEST_F(UIAtlasTest, OldRecordsWithoutATextureConvertAgainstFiveHundredTwelvePixels)
{
    Managed::Ref<UIAtlas> atlas = MakeObject("legacy")->AddComponentOfType<UIAtlas>();
    Managed::Ref<UIAtlas::LegacySprite> old = Managed::New<UIAtlas::LegacySprite>();
    old->wholeRect = VornaEngine::Rect{0.5f, 0.5f, 0.25f, 0.25f};
    old->innerRect = old->wholeRect;
    atlas->legacySprites->Add(old);
    atlas->legacyCoordinates = UIAtlas::TexCoords;
    // Without material the records stay as they are.
    EXPECT_FALSE(atlas->UpgradeLegacySprites());
    // The material has no texture to measure, so 512 is used both ways: x is 0.5 x 512 = 256, y is
    // (1 - 0.5 - 0.25) x 512 = 128, and the width is 0.25 x 512 = 128.
    atlas->SetDrawMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, nullptr).Get());
    ASSERT_EQ(1, atlas->GetAllSprites()->GetCount());
    UISpriteInfo& sprite = *(*atlas->GetAllSprites())[0];
    // The old record was given no name, and the converted sprite gets the default one in its
    // place.
    EXPECT_EQ(UISpriteInfo::kDefaultName, System::String::ToUTF8(sprite.name.Get()));
    EXPECT_EQ(256, sprite.x);
    EXPECT_EQ(128, sprite.y);
    EXPECT_EQ(128, sprite.width);
}

// The level-select screens over the cloud-mirrored flags: the area tiles' locks and progress
// bands, the area buttons' unlock rules, texts and count-up, the tap that opens an area, the
// backdrop's page cross-fade and the pressed tile's lift.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/GameText.h"
#include "Game/Menus/LevelProgressTile.h"
#include "Game/Menus/LevelSelectScreen.h"
#include "Game/Menus/PageBackdropFader.h"
#include "Game/Menus/PressLift.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UITexture.h"

using VornaEngine::Color;
using VornaEngine::Vector3;
namespace Screens = GameNames::SelectScreens;

namespace
{
Managed::Ref<System::String> Text(const std::string& text)
{
    return System::String::New(text.c_str());
}

std::string Utf8(const System::String* text)
{
    return System::String::ToUTF8(text).c_str();
}

class LevelSelectScreensTest : public WorldTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-select-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/CloudMirror.vprefs");
        VornaEngine::CloudKeyValueStore::DeleteAll();
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        Managed::Ref<MenuColorSet> palette = Managed::New<MenuColorSet>();
        Color* colours[] = {&palette->color1, &palette->color2, &palette->color3, &palette->color4, &palette->color5,
                            &palette->color6, &palette->color7, &palette->color8, &palette->color9};
        for (int i = 0; i < 9; ++i)
            *colours[i] = Color{float(i + 1) / 10.0f, 0.0f, 0.0f, 1.0f};
        GameDataManager::s_Instance->menuColors = palette;
        GameDataManager::s_Instance->InitializeState();
        for (const auto& [term, text] : {std::pair{Screens::kAllDoneTerm, "All done"}, {Screens::kItemsLeftTerm, "{0} items left"},
                                         {Screens::kItemLeftTerm, "{0} item left"}, {Screens::kItemsNeededTerm, "{0} more needed"}})
            Localization::Set(Text("English").Get(), Text(term).Get(), Text(text).Get());
        scenehooks::Install();
        scenehooks::s_ActiveName = "level_select";
    }
    void TearDown() override
    {
        TweenKit::KillAll();
        scenehooks::Reset();
        Localization::Clear();
        GameDataManager::s_Instance = nullptr;
        WorldTest::TearDown();
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    static void SetFlag(const std::string& key, int32_t value) { VornaEngine::CloudKeyValueStore::SetInt(Text(key).Get(), value); }
    // The first `count` of an area's 120 flags set, level by level.
    static void SetAreaFlags(int32_t area, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            SetFlag(std::string(GameDataManager::LevelKey(area, i / 12 + 1).c_str()) + GameDataManager::FlagSuffix(i % 12).c_str(), 1);
    }
    VornaEngine::GameObject& MakeChild(VornaEngine::GameObject& parent, const char* name)
    {
        VornaEngine::GameObject& child = MakeObject(name);
        child.GetTransform()->SetParentWithDefaults(parent.GetTransform().Get());
        return child;
    }
    LevelProgressTile& MakeTile(int32_t level)
    {
        VornaEngine::GameObject& tile = MakeObject("Tile");
        MakeChild(tile, Screens::kTintChild).AddComponentOfType<UISprite>();
        MakeChild(tile, Screens::kLockChild).AddComponentOfType<UISprite>()->SetEnabled(false);
        MakeChild(tile, Screens::kProgressChild).AddComponentOfType<UILabel>();
        MakeChild(tile, Screens::kButtonChild).AddComponentOfType<VornaEngine::BoxCollider>();
        LevelProgressTile& component = *tile.AddComponentOfType<LevelProgressTile>();
        component.levelNumber = level;
        return component;
    }
    LevelSelectScreen& MakeAreaButton(int32_t area, int32_t required = 0, bool forced = false)
    {
        VornaEngine::GameObject& button = MakeObject("AreaButton");
        MakeChild(button, Screens::kPercentChild).AddComponentOfType<UILabel>();
        MakeChild(button, Screens::kTintChild).AddComponentOfType<UISprite>();
        MakeChild(button, Screens::kInfoChild).AddComponentOfType<UILabel>();
        MakeChild(button, Screens::kLockChild).AddComponentOfType<UISprite>()->SetEnabled(false);
        LevelSelectScreen& screen = *button.AddComponentOfType<LevelSelectScreen>();
        screen.areaNumber = area;
        screen.requiredTotal = required;
        screen.forceUnlocked = forced;
        return screen;
    }
    static Color Palette(int32_t number) { return GameDataManager::s_Instance->menuColors->GetColor(number); }

    std::string m_Folder;
    std::string m_PreviousMirror;
};

TEST_F(LevelSelectScreensTest, ATileIsLockedUnlessItsAreaFlagIsExactlyOneAndTheFirstIsNever)
{
    struct Case
    {
        int32_t level;
        int32_t flag;
        bool open;
    };
    for (const Case& c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 2, false}, Case{2, 1, true}, Case{7, 1, false}})
    {
        if (c.level >= 2 && c.level <= 6)
            SetFlag(Screens::kAreaUnlockKeys[c.level - 2], c.flag);
        LevelProgressTile& tile = MakeTile(c.level);
        RunFrames(1);
        EXPECT_EQ(tile.progressLabel->GetEnabled(), c.open) << c.level << " " << c.flag;
        EXPECT_EQ(tile.tileCollider->GetEnabled(), c.open) << c.level << " " << c.flag;
        EXPECT_EQ(tile.lockIcon->GetEnabled(), !c.open) << c.level << " " << c.flag;
        if (!c.open)
            EXPECT_EQ(tile.tintSprite->GetColor(), tile.lockedColour);
    }
}

TEST_F(LevelSelectScreensTest, ATilesProgressCountsItsAreasFlagsAndPicksTheBand)
{
    struct Case
    {
        int32_t flags;
        int32_t band;
    };
    for (const Case& c : {Case{0, 1}, Case{24, 1}, Case{25, 2}, Case{74, 3}, Case{75, 4}, Case{120, 4}})
    {
        VornaEngine::CloudKeyValueStore::DeleteAll();
        SetAreaFlags(1, c.flags);
        SetAreaFlags(2, 7);
        LevelProgressTile& tile = MakeTile(1);
        RunFrames(1);
        EXPECT_FLOAT_EQ(tile.progress, float(c.flags));
        EXPECT_EQ(Utf8(tile.progressLabel->GetText().Get()), Utf8(gametext::FloatText(tile.progress).Get()));
        const Color bands[] = {tile.bandColour1, tile.bandColour2, tile.bandColour3, tile.bandColour4};
        EXPECT_EQ(tile.tintSprite->GetColor(), bands[c.band - 1]) << c.flags;
    }
    LevelProgressTile& tile = MakeTile(1);
    RunFrames(1);
    EXPECT_EQ(tile.bandColour1, (Color{221.0f / 255.0f, 91.0f / 255.0f, 77.0f / 255.0f, 1.0f}));
    EXPECT_EQ(tile.lockedColour, (Color{140.0f / 255.0f, 140.0f / 255.0f, 140.0f / 255.0f, 1.0f}));
}

TEST_F(LevelSelectScreensTest, AreaButtonsUnlockByTheirFlagAndTellWhatIsLeftOrNeeded)
{
    SetAreaFlags(2, 30);
    LevelSelectScreen& first = MakeAreaButton(1);
    LevelSelectScreen& seventh = MakeAreaButton(7, 50);
    LevelSelectScreen& forced = MakeAreaButton(7, 50, true);
    RunFrames(1);
    EXPECT_TRUE(first.unlocked);
    EXPECT_EQ(Utf8(first.infoLabel->GetText().Get()), "120 items left");
    EXPECT_FALSE(seventh.unlocked);
    EXPECT_FALSE(seventh.percentageLabel->GetEnabled());
    EXPECT_TRUE(seventh.lockIcon->GetEnabled());
    EXPECT_EQ(seventh.tintSprite->GetColor(), Palette(8));
    EXPECT_EQ(Utf8(seventh.infoLabel->GetText().Get()), "20 more needed");
    EXPECT_FALSE(forced.unlocked);
    EXPECT_TRUE(forced.percentageLabel->GetEnabled());
    EXPECT_FALSE(forced.lockIcon->GetEnabled());

    VornaEngine::CloudKeyValueStore::DeleteAll();
    SetFlag(Screens::kAreaUnlockKeys[0], 1);
    SetAreaFlags(2, 119);
    LevelSelectScreen& almost = MakeAreaButton(2);
    RunFrames(1);
    EXPECT_TRUE(almost.unlocked);
    EXPECT_EQ(Utf8(almost.infoLabel->GetText().Get()), "1 item left");
    SetAreaFlags(2, 120);
    LevelSelectScreen& done = MakeAreaButton(2);
    RunFrames(1);
    EXPECT_EQ(Utf8(done.infoLabel->GetText().Get()), "All done");
}

TEST_F(LevelSelectScreensTest, TheCountUpShowsEveryStepToItsTargetAndAZeroTargetStaysAtZero)
{
    // 60 of 120 flags: 50 %.
    SetAreaFlags(1, 60);
    LevelSelectScreen& screen = MakeAreaButton(1);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 80; ++frame)
    {
        RunFrames(1);
        const std::string text = Utf8(screen.percentageLabel->GetText().Get());
        if (!text.empty() && (shown.empty() || shown.back() != text))
            shown.push_back(text);
    }
    std::vector<std::string> expected;
    for (int value = 0; value <= 50; ++value)
        expected.push_back(std::to_string(value));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(screen.tintSprite->GetColor(), Palette(3));

    VornaEngine::CloudKeyValueStore::DeleteAll();
    LevelSelectScreen& empty = MakeAreaButton(1);
    RunFrames(40);
    EXPECT_EQ(Utf8(empty.percentageLabel->GetText().Get()), "0");
    EXPECT_EQ(empty.tintSprite->GetColor(), Palette(4));
}

TEST_F(LevelSelectScreensTest, TappingAnOpenAreaFadesOutAndOpensItsLevelListThroughTheLoadingScene)
{
    VornaEngine::GameObject& fade = MakeObject(Screens::kFadeObject);
    fade.AddComponentOfType<UISprite>();
    LevelSelectScreen& locked = MakeAreaButton(3);
    LevelSelectScreen& open = MakeAreaButton(1);
    RunFrames(1);
    locked.OnClick();
    RunFrames(10);
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    open.OnClick();
    EXPECT_EQ(GameDataManager::s_Instance->AreaIndex, 1);
    EXPECT_EQ(Utf8(GameDataManager::s_Instance->SelectedLevel.Get()), GameNames::Scenes::kLevelList);
    Managed::Ref<TweenAlpha> tween = fade.GetComponent<TweenAlpha>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->to, 1.0f);
    EXPECT_FLOAT_EQ(tween->duration, 0.1f);
    RunFrames(6);
    EXPECT_EQ(scenehooks::s_Loads, (std::vector<std::string>{GameNames::Scenes::kLoading}));
}

TEST_F(LevelSelectScreensTest, TheBackdropCrossFadesToEachNewPagesTextureOnAlternateLayers)
{
    VornaEngine::GameObject& front = MakeObject(Screens::kBackdropFront);
    VornaEngine::GameObject& back = MakeObject(Screens::kBackdropBack);
    UITexture& frontTexture = *front.AddComponentOfType<UITexture>();
    UITexture& backTexture = *back.AddComponentOfType<UITexture>();
    SpringPanel& spring = *MakeObject(Screens::kPagesPanel).AddComponentOfType<SpringPanel>();
    spring.SetEnabled(false);
    PageBackdropFader& fader = *MakeObject("Backdrop").AddComponentOfType<PageBackdropFader>();
    std::vector<Managed::Ref<VornaEngine::Texture2D>> pages;
    for (Managed::Ref<VornaEngine::Texture>* slot : {&fader.pageTexture1, &fader.pageTexture2, &fader.pageTexture3, &fader.pageTexture4})
    {
        pages.push_back(Managed::New<VornaEngine::Texture2D>());
        pages.back()->ConstructWithFormat(2, 2, VornaEngine::Texture2D::kDefaultFormat, false);
        *slot = pages.back();
    }
    RunFrames(1);
    for (const auto& [x, page] : {std::pair{-0.5f, 1}, {-1.0f, 2}, {-559.0f, 2}, {-560.0f, 3}, {-1150.0f, 4}, {-1699.0f, 4}})
        EXPECT_EQ(fader.PageAt(x), page) << x;
    fader.currentPage = 3;
    EXPECT_EQ(fader.PageAt(-1700.0f), 3);
    fader.currentPage = 1;

    spring.target = Vector3{-1.0f, 0.0f, 0.0f};
    RunFrames(1);
    EXPECT_EQ(fader.layerState, 2);
    EXPECT_EQ(backTexture.GetMainTexture().Get(), pages[1].Get());
    Managed::Ref<TweenAlpha> tween = front.GetComponent<TweenAlpha>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->from, 1.0f);
    EXPECT_EQ(tween->to, 0.0f);
    RunFrames(3);
    EXPECT_EQ(fader.layerState, 2) << "the page did not change";
    spring.target = Vector3{-600.0f, 0.0f, 0.0f};
    RunFrames(1);
    EXPECT_EQ(fader.layerState, 1);
    EXPECT_EQ(frontTexture.GetMainTexture().Get(), pages[2].Get());
    EXPECT_EQ(tween->from, 0.0f);
    EXPECT_EQ(tween->to, 1.0f);
    EXPECT_EQ(fader.shownPage, 3);
    spring.target = Vector3{-5000.0f, 0.0f, 0.0f};
    RunFrames(1);
    EXPECT_EQ(fader.shownPage, 3);
    for (Managed::Ref<VornaEngine::Texture2D>& page : pages)
        VornaEngine::Object::DestroyImmediateDefault(page.Get());
}

TEST_F(LevelSelectScreensTest, APressedTileRisesTwentyUnitsAndSettlesWhenReleased)
{
    VornaEngine::GameObject& tile = MakeObject("Tile");
    PressLift& lift = *tile.AddComponentOfType<PressLift>();
    lift.OnPress(true);
    Managed::Ref<TweenPosition> tween = tile.GetComponent<TweenPosition>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->to, (Vector3{0.0f, 20.0f, 0.0f}));
    EXPECT_FLOAT_EQ(tween->duration, 0.2f);
    RunFrames(15);
    EXPECT_NEAR(tile.GetTransform()->GetLocalPosition().y, 20.0f, 1e-4f);
    lift.OnPress(false);
    EXPECT_EQ(tween->to, (Vector3{}));
    RunFrames(15);
    EXPECT_NEAR(tile.GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
}
}

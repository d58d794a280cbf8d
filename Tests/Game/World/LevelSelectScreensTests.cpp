// The level-select screens and the area and level buttons over the cloud-mirrored flags: the
// tiles' locks and progress bands, the area buttons' unlock rules, texts, count-up, filling bar and
// taps, the level buttons' locks and percentages, the backdrop's page cross-fade and the pressed
// tile's lift.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/GameText.h"
#include "Game/Menus/LevelLoader.h"
#include "Game/Menus/LevelProgressTile.h"
#include "Game/Menus/LevelSelectScreen.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/PageBackdropFader.h"
#include "Game/Menus/PressLift.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/TestMenuPalette.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"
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

// Keeps the flags in a file in a temporary folder and drives the screens with a hand-built manager
// and recorded scene loads. The area and level button fixtures below build on it.
class LevelSelectScreensTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-select-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        // The mirror store is shared by the whole process, so its old path is kept here for
        // TearDown to put back.
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/CloudMirror.vprefs");
        // This must come after the path switch: it then empties the temporary mirror and leaves
        // the previous file alone.
        VornaEngine::CloudKeyValueStore::DeleteAll();
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        GameDataManager::s_Instance->menuColors = MakeNumberedPalette();
        // Sixty records, ten per area, titled by their key.
        Managed::Ref<System::Array> levels = System::Array::NewOf<LevelRecord>(GameDataManager::kLevelCount);
        for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
        {
            Managed::Ref<LevelRecord> record = Managed::New<LevelRecord>();
            // Both numbers start at 1 while k starts at 0. With ten levels per area, k = 23
            // becomes area 3, level 4.
            record->areaNumber = k / GameDataManager::kLevelsPerArea + 1;
            record->levelNumber = k % GameDataManager::kLevelsPerArea + 1;
            record->title = Text(LevelKeyOf(record->areaNumber, record->levelNumber));
            levels->SetRef(k, record.Get());
        }
        GameDataManager::s_Instance->levels = levels;
        // The records and the palette are assigned before the two start-up calls, which are made
        // by hand because the manager sits on no object.
        GameDataManager::s_Instance->InitializeState();
        GameDataManager::s_Instance->Start();
        // One item and several items have separate terms, and {count} marks where the number goes:
        // 1 gives "1 item left" and 120 gives "120 items left".
        for (const auto& [term, text] : {std::pair{Screens::kAllDoneTerm, "All done"}, {Screens::kItemsLeftTerm, "{count} items left"},
                                         {Screens::kItemLeftTerm, "{count} item left"}, {Screens::kItemsNeededTerm, "{count} more needed"}})
            Localization::Set(Text("English").Get(), Text(term).Get(), Text(text).Get());
        // From here on, scene loads are recorded in s_Loads, and s_ActiveName stands for the
        // current scene. That is the name a tap later stores as the scene to return to.
        scenehooks::Install();
        scenehooks::s_ActiveName = "level_select";
    }
    void TearDown() override
    {
        // Running tweens are stopped first, while the objects they move still exist.
        TweenKit::KillAll();
        scenehooks::Reset();
        Localization::Clear();
        GameDataManager::s_Instance = nullptr;
        WorldTest::TearDown();
        // The old path returns only after the world is down, so a write made during teardown still
        // goes to the temporary folder.
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        // The error code overload does not throw, so a folder that cannot be deleted does not fail
        // the test.
        std::filesystem::remove_all(m_Folder, ignored);
    }
    static std::string LevelKeyOf(int32_t area, int32_t level) { return GameDataManager::LevelKey(area, level).c_str(); }
    static void SetFlag(const std::string& key, int32_t value) { VornaEngine::CloudKeyValueStore::SetInt(Text(key).Get(), value); }
    // The first `count` of an area's 120 flags set, level by level.
    static void SetAreaFlags(int32_t area, int32_t count)
    {
        // Each level takes twelve flags before the next begins: i = 24 is the first flag of level
        // 3. A count of 30 thus fills levels 1 and 2 and half of level 3. Flags are added, not
        // replaced, so a smaller count needs a cleared store.
        for (int32_t i = 0; i < count; ++i)
            SetFlag(std::string(GameDataManager::LevelKey(area, i / 12 + 1).c_str()) + GameDataManager::FlagSuffix(i % 12).c_str(), 1);
    }
    VornaEngine::GameObject& MakeChild(VornaEngine::GameObject& parent, const char* name)
    {
        VornaEngine::GameObject& child = MakeObject(name);
        child.GetTransform()->SetParentWithDefaults(parent.GetTransform().Get());
        return child;
    }
    // The children are in place before the component is added, because the tile is given no
    // references and has to find them itself.
    LevelProgressTile& MakeTile(int32_t level)
    {
        VornaEngine::GameObject& tile = MakeObject("Tile");
        MakeChild(tile, Screens::kTintChild).AddComponentOfType<UISprite>();
        // The lock sprite starts disabled, so seeing it enabled later proves that the script
        // turned it on.
        MakeChild(tile, Screens::kLockChild).AddComponentOfType<UISprite>()->SetEnabled(false);
        MakeChild(tile, Screens::kProgressChild).AddComponentOfType<UILabel>();
        MakeChild(tile, Screens::kButtonChild).AddComponentOfType<VornaEngine::BoxCollider>();
        LevelProgressTile& component = *tile.AddComponentOfType<LevelProgressTile>();
        // The number is set after the component was added, which is early enough as long as no
        // frame has run. Callers must create the tile first and run frames afterwards.
        component.levelNumber = level;
        return component;
    }
    // Follows the same order as the tile: children first, then the component, then its settings
    // before the first frame. By default nothing is required and nothing is forced open.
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
    // A flag of 2 keeps tile 2 locked just as 0 does, since only 1 counts. Tile 7 stays locked
    // because no unlock key is written for it.
    for (const Case& c : {Case{1, 0, true}, Case{2, 0, false}, Case{2, 2, false}, Case{2, 1, true}, Case{7, 1, false}})
    {
        // The keys begin with area 2, so tile 2 uses entry 0 and tile 6 entry 4. The guard keeps
        // tiles 1 and 7 from indexing outside that range.
        if (c.level >= 2 && c.level <= 6)
            SetFlag(Screens::kAreaUnlockKeys[c.level - 2], c.flag);
        LevelProgressTile& tile = MakeTile(c.level);
        RunFrames(1);
        EXPECT_EQ(tile.progressLabel->GetEnabled(), c.open) << c.level << " " << c.flag;
        EXPECT_EQ(tile.tileCollider->GetEnabled(), c.open) << c.level << " " << c.flag;
        EXPECT_EQ(tile.lockIcon->GetEnabled(), !c.open) << c.level << " " << c.flag;
        if (!c.open)
        {
            // An open tile takes its colour from the progress bands instead, so the locked colour
            // is checked for closed tiles alone.
            EXPECT_EQ(tile.tintSprite->GetColor(), tile.lockedColour);
        }
    }
}

TEST_F(LevelSelectScreensTest, ATilesProgressCountsItsAreasFlagsAndPicksTheBand)
{
    struct Case
    {
        int32_t flags;
        int32_t band;
    };
    // The counts sit on both sides of the limits: 24 is still in band 1 and 25 in band 2, 74 is in
    // band 3 and 75 in band 4. A full area of 120 stays in the last band.
    for (const Case& c : {Case{0, 1}, Case{24, 1}, Case{25, 2}, Case{74, 3}, Case{75, 4}, Case{120, 4}})
    {
        // Flags from the previous case would stay set, so the store is emptied before each count.
        VornaEngine::CloudKeyValueStore::DeleteAll();
        SetAreaFlags(1, c.flags);
        // Seven flags in another area must not be counted: with 24 flags in area 1 the tile has to
        // show 24, not 31.
        SetAreaFlags(2, 7);
        LevelProgressTile& tile = MakeTile(1);
        RunFrames(1);
        // Progress is the plain number of flags and not a percentage, so a full area reads 120.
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
    // These thirty flags serve two checks. Area 1 has none of its own, so all 120 are left there,
    // while area 7 needs 50 in total and is short by 20.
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
    // Forcing changes what is shown, not the state: the percentage appears and the lock goes, yet
    // unlocked stays false.
    EXPECT_FALSE(forced.unlocked);
    EXPECT_TRUE(forced.percentageLabel->GetEnabled());
    EXPECT_FALSE(forced.lockIcon->GetEnabled());

    VornaEngine::CloudKeyValueStore::DeleteAll();
    // Entry 0 is the unlock key of area 2, and 119 of its 120 flags leave exactly one, which
    // selects the singular term.
    SetFlag(Screens::kAreaUnlockKeys[0], 1);
    SetAreaFlags(2, 119);
    LevelSelectScreen& almost = MakeAreaButton(2);
    RunFrames(1);
    EXPECT_TRUE(almost.unlocked);
    EXPECT_EQ(Utf8(almost.infoLabel->GetText().Get()), "1 item left");
    // A translation with braces of its own is text, not a format.
    Localization::Set(Text("English").Get(), Text(Screens::kItemLeftTerm).Get(), Text("{0} {count} item {left").Get());
    LevelSelectScreen& braces = MakeAreaButton(2);
    RunFrames(1);
    EXPECT_EQ(Utf8(braces.infoLabel->GetText().Get()), "{0} 1 item {left");
    // The first 119 flags are set already, so this call completes the area, and the text changes
    // to one without a number.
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
        // The text is sampled once a frame. Empty text from before the count and repeats of the
        // same number are dropped, which leaves the sequence of distinct values.
        if (!text.empty() && (shown.empty() || shown.back() != text))
            shown.push_back(text);
    }
    std::vector<std::string> expected;
    // The list runs from 0 to 50 with both ends included, 51 values within the 80 frames. A
    // skipped number or one step past the target would make the lists differ.
    for (int value = 0; value <= 50; ++value)
        expected.push_back(std::to_string(value));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(screen.tintSprite->GetColor(), Palette(3));

    VornaEngine::CloudKeyValueStore::DeleteAll();
    LevelSelectScreen& empty = MakeAreaButton(1);
    // Forty frames would be ample for a count to start moving, so a 0 at the end shows that a zero
    // target ends the count at once.
    RunFrames(40);
    EXPECT_EQ(Utf8(empty.percentageLabel->GetText().Get()), "0");
    EXPECT_EQ(empty.tintSprite->GetColor(), Palette(4));
}

TEST_F(LevelSelectScreensTest, TappingAnOpenAreaFadesOutAndOpensItsLevelListThroughTheLoadingScene)
{
    VornaEngine::GameObject& fade = MakeObject(Screens::kFadeObject);
    // The fade object has a sprite but no tween, so the TweenAlpha found after the tap was added
    // by the click.
    fade.AddComponentOfType<UISprite>();
    LevelSelectScreen& locked = MakeAreaButton(3);
    LevelSelectScreen& open = MakeAreaButton(1);
    RunFrames(1);
    locked.OnClick();
    // Ten frames are more than an accepted tap needs before it loads, so an empty list means that
    // the locked button ignored the tap.
    RunFrames(10);
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    open.OnClick();
    // The area and the destination are stored during the click, before the fade has run a single
    // frame.
    EXPECT_EQ(GameDataManager::s_Instance->AreaIndex, 1);
    // SelectedLevel holds a scene name here. The level list is noted as the destination, while the
    // scene that gets loaded is the loading one.
    EXPECT_EQ(Utf8(GameDataManager::s_Instance->SelectedLevel.Get()), GameNames::Scenes::kLevelList);
    Managed::Ref<TweenAlpha> tween = fade.GetComponent<TweenAlpha>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->to, 1.0f);
    EXPECT_FLOAT_EQ(tween->duration, 0.1f);
    // Six frames are enough for the fade of 0.1 seconds to end and the load to follow it.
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
    // The fader reads the spring's target. With the spring disabled nothing moves the panel, and
    // the target changes only when the test writes it.
    spring.SetEnabled(false);
    PageBackdropFader& fader = *MakeObject("Backdrop").AddComponentOfType<PageBackdropFader>();
    std::vector<Managed::Ref<VornaEngine::Texture2D>> pages;
    // Walks over pointers to the four slots, so each slot gets a texture of its own and pages[0]
    // belongs to page 1. The textures are compared by identity, which is why 2 by 2 pixels will
    // do.
    for (Managed::Ref<VornaEngine::Texture>* slot : {&fader.pageTexture1, &fader.pageTexture2, &fader.pageTexture3, &fader.pageTexture4})
    {
        pages.push_back(Managed::New<VornaEngine::Texture2D>());
        pages.back()->ConstructWithFormat(2, 2, VornaEngine::Texture2D::kDefaultFormat, false);
        *slot = pages.back();
    }
    RunFrames(1);
    // The pages change exactly at the listed positions: -0.5 is page 1 and -1 already page 2, -559
    // is still page 2 and -560 is page 3. Page 4 holds at -1699.
    for (const auto& [x, page] : {std::pair{-0.5f, 1}, {-1.0f, 2}, {-559.0f, 2}, {-560.0f, 3}, {-1150.0f, 4}, {-1699.0f, 4}})
        EXPECT_EQ(fader.PageAt(x), page) << x;
    // From -1700 on there is no page, and PageAt returns currentPage. Setting that to 3 makes this
    // visible, and it goes back to 1 so that the cross-fades start from the first page.
    fader.currentPage = 3;
    EXPECT_EQ(fader.PageAt(-1700.0f), 3);
    fader.currentPage = 1;

    spring.target = Vector3{-1.0f, 0.0f, 0.0f};
    RunFrames(1);
    // The new page goes on the hidden back layer, and the front layer fades from 1 to 0 to reveal
    // it. State 2 says that the back layer is the one showing.
    EXPECT_EQ(fader.layerState, 2);
    EXPECT_EQ(backTexture.GetMainTexture().Get(), pages[1].Get());
    Managed::Ref<TweenAlpha> tween = front.GetComponent<TweenAlpha>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->from, 1.0f);
    EXPECT_EQ(tween->to, 0.0f);
    // If the fader reacted every frame instead of on a page change, the layers would go on
    // alternating here.
    RunFrames(3);
    EXPECT_EQ(fader.layerState, 2) << "the page did not change";
    spring.target = Vector3{-600.0f, 0.0f, 0.0f};
    RunFrames(1);
    EXPECT_EQ(fader.layerState, 1);
    // This time the front layer is the hidden one, so it receives page 3 and fades back in from 0
    // to 1. The back layer keeps page 2 beneath it.
    EXPECT_EQ(frontTexture.GetMainTexture().Get(), pages[2].Get());
    // The reference taken after the first fade is read again, so the same tween on the front
    // object is reused rather than a second one added.
    EXPECT_EQ(tween->from, 0.0f);
    EXPECT_EQ(tween->to, 1.0f);
    EXPECT_EQ(fader.shownPage, 3);
    // Far beyond the last page the current page is kept, so the shown page stays 3 and no fade to
    // a missing texture starts.
    spring.target = Vector3{-5000.0f, 0.0f, 0.0f};
    RunFrames(1);
    EXPECT_EQ(fader.shownPage, 3);
    // The test created these textures itself, so it also destroys them.
    for (Managed::Ref<VornaEngine::Texture2D>& page : pages)
        VornaEngine::Object::DestroyImmediateDefault(page.Get());
}

TEST_F(LevelSelectScreensTest, APressedTileRisesTwentyUnitsAndSettlesWhenReleased)
{
    VornaEngine::GameObject& tile = MakeObject("Tile");
    PressLift& lift = *tile.AddComponentOfType<PressLift>();
    lift.OnPress(true);
    // The tile was made without a tween, so pressing it adds one, and that happens at once without
    // a frame having run.
    Managed::Ref<TweenPosition> tween = tile.GetComponent<TweenPosition>();
    ASSERT_NE(tween.Get(), nullptr);
    EXPECT_EQ(tween->to, (Vector3{0.0f, 20.0f, 0.0f}));
    EXPECT_FLOAT_EQ(tween->duration, 0.2f);
    // Fifteen frames outlast the tween of 0.2 seconds, so the tile has reached its end position
    // when it is measured.
    RunFrames(15);
    EXPECT_NEAR(tile.GetTransform()->GetLocalPosition().y, 20.0f, 1e-4f);
    lift.OnPress(false);
    // Releasing sends the same tween to a new end. The tile began at the origin, so settling means
    // a return to zero.
    EXPECT_EQ(tween->to, (Vector3{}));
    RunFrames(15);
    EXPECT_NEAR(tile.GetTransform()->GetLocalPosition().y, 0.0f, 1e-4f);
}

class AreaButtonTest : public LevelSelectScreensTest
{
protected:
    // One child is made for each marker name, then the bar and the count label. The loader is
    // added last, and its area number must be set before the first frame.
    LevelLoader& MakeLoader(int32_t area)
    {
        VornaEngine::GameObject& button = MakeObject("AreaLoader");
        for (const char* marker : GameNames::LevelButtons::kMarkerChildren)
            MakeChild(button, marker).AddComponentOfType<UISprite>();
        MakeChild(button, GameNames::LevelButtons::kBarChild).AddComponentOfType<UIProgressBar>();
        MakeChild(button, GameNames::LevelButtons::kCountChild).AddComponentOfType<UILabel>();
        button.AddComponentOfType<VornaEngine::BoxCollider>();
        LevelLoader& loader = *button.AddComponentOfType<LevelLoader>();
        loader.areaNumber = area;
        return loader;
    }
    // Every counted flag of every level of the area.
    static void FinishArea(int32_t area)
    {
        for (int32_t level = 1; level <= GameDataManager::kLevelsPerArea; ++level)
        {
            const std::string key = LevelKeyOf(area, level);
            // One finished flag plus three kinds with three digits each make ten flags per level.
            // Over ten levels that is a hundred, which matches a full bar.
            SetFlag(key + GameNames::LevelButtons::kFinishedSuffix, 1);
            for (int digit = 1; digit <= 3; ++digit)
                for (const char* stem : {GameNames::Progress::kSecondTierStem, GameNames::Progress::kScoreTierStem,
                                         GameNames::LevelButtons::kThirdKindText})
                    SetFlag(key + stem + std::to_string(digit), 1);
        }
    }
    static std::string SpriteOf(LevelLoader& loader, int i)
    {
        // The marker array holds plain object references, so the entry is cast to a sprite first.
        // The index starts at 0, so marker 0 is the first one.
        return Utf8(Managed::Cast<UISprite>(loader.markers->GetRef(i))->GetSpriteName().Get());
    }
};

TEST_F(AreaButtonTest, AnAreaWithNothingDoneShowsAnEmptyBarAtOnceAndNoCount)
{
    LevelLoader& loader = MakeLoader(1);
    RunFrames(1);
    EXPECT_EQ(loader.levels->GetLength(), 10);
    EXPECT_EQ(loader.progressBar->GetValue(), 0.0f);
    // A hundred frames leave room for a delayed or animated count to appear, so the label must
    // still be empty after them.
    RunFrames(100);
    EXPECT_EQ(Utf8(loader.countLabel->GetText().Get()), "");
    // An area lights as many markers as its number: area 1 lights marker 0 alone, and area 3
    // further down lights 0 to 2.
    EXPECT_EQ(SpriteOf(loader, 0), GameNames::LevelButtons::kLitMarkerSprite);
    EXPECT_NE(SpriteOf(loader, 1), GameNames::LevelButtons::kLitMarkerSprite);
}

TEST_F(AreaButtonTest, AFinishedAreaFillsItsBarAndCountsToAHundredPercent)
{
    FinishArea(1);
    LevelLoader& loader = MakeLoader(1);
    RunFrames(1);
    // Forty frames land in the middle of the filling, which proves that the bar moves gradually
    // and does not jump to its end.
    RunFrames(40);
    const float early = loader.progressBar->GetValue();
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f);
    RunFrames(100);
    // The comparison is exact, so the bar has to end on 1 itself and not merely close to it.
    EXPECT_EQ(loader.progressBar->GetValue(), 1.0f);
    EXPECT_EQ(Utf8(loader.countLabel->GetText().Get()), std::string("100") + GameNames::LevelButtons::kPercentSuffix);
}

TEST_F(AreaButtonTest, ALockedAreaTakesNoTapsAndCountsWhatItStillNeeds)
{
    struct Case
    {
        int32_t completed;
        const char* suffix;
    };
    // Area 3 opens at 100 completions.
    for (const Case& c : {Case{99, GameNames::LevelButtons::kNeededSingular}, Case{100, GameNames::LevelButtons::kNeededPlural},
                          Case{10, GameNames::LevelButtons::kNeededPlural}})
    {
        VornaEngine::CloudKeyValueStore::DeleteAll();
        // The completions are spread over all six areas, so the count has to be a total. Every
        // twelve flags move on to the next area and every 72 to the next level: i = 72 is area 1,
        // level 2.
        for (int32_t i = 0; i < c.completed; ++i)
            SetFlag(LevelKeyOf(i / 12 % 6 + 1, i / 72 + 1) + GameDataManager::FlagSuffix(i % 12).c_str(), 1);
        LevelLoader& loader = MakeLoader(3);
        RunFrames(1);
        EXPECT_FALSE(loader.buttonCollider->GetEnabled());
        EXPECT_EQ(loader.countLabel->GetColor(), (Color{1.0f, 0.6666667f, 0.0f, 1.0f}));
        EXPECT_EQ(Utf8(loader.countLabel->GetText().Get()), std::to_string(100 - c.completed) + c.suffix) << c.completed;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(SpriteOf(loader, i), GameNames::LevelButtons::kLitMarkerSprite);
        EXPECT_NE(SpriteOf(loader, 3), GameNames::LevelButtons::kLitMarkerSprite);
    }
}

TEST_F(AreaButtonTest, TheSixthAreaLightsNoMarkerIsNeverLockedAndATapLeavesThroughTheLoadingScene)
{
    LevelLoader& loader = MakeLoader(6);
    RunFrames(1);
    // No flag has been set at all, yet the collider is on, so this area does not depend on any
    // unlock or completion count.
    EXPECT_TRUE(loader.buttonCollider->GetEnabled());
    for (int i = 0; i < LevelLoader::kMarkerCount; ++i)
        EXPECT_NE(SpriteOf(loader, i), GameNames::LevelButtons::kLitMarkerSprite);
    loader.OnClick();
    GameDataManager& data = *GameDataManager::s_Instance;
    EXPECT_EQ(Utf8(data.returnSceneName.Get()), "level_select");
    EXPECT_EQ(Utf8(data.SelectedLevel.Get()), GameNames::Scenes::kLevelList);
    EXPECT_EQ(data.SelectedArea, 6);
    // No frame runs after the click, so the load is requested within it, without the fade that an
    // area button plays first.
    EXPECT_EQ(scenehooks::s_Loads, (std::vector<std::string>{GameNames::Scenes::kLoading}));
}

class LevelButtonTest : public LevelSelectScreensTest
{
protected:
    MenuScreen& MakeLevelButton(int32_t area, int32_t level)
    {
        // The level key is the object's name, and neither area nor level is assigned to the
        // component. The button therefore has to work out its level from that name.
        VornaEngine::GameObject& button = MakeObject(LevelKeyOf(area, level).c_str());
        MakeChild(button, GameNames::LevelButtons::kTitleChild).AddComponentOfType<UILabel>();
        MakeChild(button, Screens::kPercentChild).AddComponentOfType<UILabel>();
        MakeChild(button, GameNames::LevelButtons::kBadgeChild).AddComponentOfType<UISprite>();
        MakeChild(button, Screens::kLockChild).AddComponentOfType<UISprite>()->SetEnabled(false);
        MakeChild(button, Screens::kButtonChild).AddComponentOfType<VornaEngine::BoxCollider>();
        return *button.AddComponentOfType<MenuScreen>();
    }
    // The first `count` of the twelve values a level button adds up.
    static void SetLevelValues(int32_t area, int32_t level, int count)
    {
        // The order matters to callers: the finished flag comes first, then two stems with four
        // digits each, then the further suffixes. A count of 1 thus sets the finished flag alone,
        // and a count above twelve would read past the list.
        std::vector<std::string> suffixes = {GameNames::LevelButtons::kFinishedSuffix};
        for (const char* stem : {GameNames::Progress::kSecondTierStem, GameNames::Progress::kScoreTierStem})
            for (int digit = 1; digit <= 4; ++digit)
                suffixes.push_back(stem + std::to_string(digit));
        for (const char* further : GameNames::LevelButtons::kFurtherSuffixes)
            suffixes.push_back(further);
        for (int i = 0; i < count; ++i)
            SetFlag(LevelKeyOf(area, level) + suffixes[i], 1);
    }
};

TEST_F(LevelButtonTest, TheFirstLevelIsNeverLockedAndTheOthersWaitForThePreviousFinishedFlag)
{
    MenuScreen& first = MakeLevelButton(2, 1);
    MenuScreen& second = MakeLevelButton(2, 2);
    RunFrames(1);
    // The title comes from the level's record, which SetUp titled with the level key.
    EXPECT_EQ(Utf8(first.titleLabel->GetText().Get()), LevelKeyOf(2, 1));
    EXPECT_TRUE(first.percentLabel->GetEnabled());
    EXPECT_FALSE(first.lockIcon->GetEnabled());
    EXPECT_FALSE(second.percentLabel->GetEnabled());
    EXPECT_FALSE(second.buttonCollider->GetEnabled());
    EXPECT_TRUE(second.lockIcon->GetEnabled());
    EXPECT_EQ(second.badge->GetColor(), second.lockedColour);
    // A single value is the finished flag of level 1 in area 2, and that alone is enough to open
    // level 2.
    SetLevelValues(2, 1, 1);
    MenuScreen& opened = MakeLevelButton(2, 2);
    RunFrames(1);
    EXPECT_TRUE(opened.percentLabel->GetEnabled());
    EXPECT_FALSE(opened.lockIcon->GetEnabled());
}

TEST_F(LevelButtonTest, ThePercentageCountsTenValuesCanPassAHundredAndPicksItsBand)
{
    struct Case
    {
        int count;
        float percent;
        int band;
    };
    // Each value is worth ten percent although twelve are added up, so all twelve give 120 and
    // nothing caps them. The colour changes between 20 and 30, and again between 70 and 80.
    for (const Case& c : {Case{0, 0.0f, 0}, Case{2, 20.0f, 0}, Case{3, 30.0f, 1}, Case{7, 70.0f, 2}, Case{8, 80.0f, 3},
                          Case{12, 120.0f, 3}})
    {
        VornaEngine::CloudKeyValueStore::DeleteAll();
        SetLevelValues(3, 1, c.count);
        MenuScreen& button = MakeLevelButton(3, 1);
        RunFrames(1);
        EXPECT_FLOAT_EQ(button.percent, c.percent) << c.count;
        EXPECT_EQ(Utf8(button.percentLabel->GetText().Get()), Utf8(gametext::FloatText(button.percent).Get()));
        // The bands are numbered from 0 here, so case band 0 is lowColour and 3 is topColour.
        const Color bands[] = {button.lowColour, button.midColour, button.highColour, button.topColour};
        EXPECT_EQ(button.badge->GetColor(), bands[c.band]) << c.count;
        // The next pass makes a button with the same name, so this one is removed immediately and
        // not left to the end of the test.
        VornaEngine::Object::DestroyImmediateDefault(button.GetGameObject().Get());
    }
}
}

// The level list and progress scenes read back from the game's own build: every object their
// scripts find by name, the ten entries in the scroll view's row with their parts, the results
// panel's parts, the detail tweens, and the progress tiles (the areas' and the special levels')
// and backdrop pages.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Game/Flow/ResultsScreen.h"
#include "Game/Flow/TitleLoader.h"
#include "Game/GameNames.h"
#include "Game/Menus/LevelLoader.h"
#include "Game/Menus/LevelMenuScreen.h"
#include "Game/Menus/LevelProgressTile.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Menus/PageBackdropFader.h"
#include "Game/Menus/SpecialLevelEntry.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scene/MarkerGroup.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UITexture.h"

namespace
{
namespace Scene = GameNames::LevelListScene;
namespace Progress = GameNames::ProgressScene;
namespace Entries = GameNames::LevelList;
namespace RunEnd = GameNames::RunEnd;

// Reads two built scenes through a cache that the tests share. Objects loads a scene the first
// time its build index is asked for and flattens its hierarchy into a map by name, Find looks a
// name up in that map, Child steps from an object to a named part directly below it, and Script
// turns an object into the managed script it carries. The maps hold bare pointers into the loaded
// scenes, so they are good only while those scenes stay loaded. Lookups that find nothing give
// null, which the tests assert on before they dereference.
class LevelListSceneContentTest : public BuiltContentTest
{
protected:
    // A repeated run builds anew: the scenes loaded from the last build went with it.
    static void SetUpTestSuite()
    {
        s_Scenes.clear();
        StartOnBuild(nullptr);
    }

    // Walks depth first and enters the parent before its children, so the map ends up holding the
    // object passed in and everything below it, whatever the depth.
    static void Collect(Transform& transform, std::map<std::string, GameObject*>& objects)
    {
        // emplace leaves an existing key alone: of several objects with one name, the first met in
        // the walk stays in the map. Parts whose names repeat in each entry or tile are therefore
        // looked up with Child, from their own parent.
        objects.emplace(transform.GetGameObject().GetName(), &transform.GetGameObject());
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            Collect(transform.GetChild(i), objects);
    }
    // The game objects of build scene i by name, the scene loaded beside the others as the player
    // loads it (only so do its scripts' references to each other resolve).
    static const std::map<std::string, GameObject*>& Objects(int32_t scene)
    {
        // The empty map goes in before the load is tried. If the load fails, later calls get that
        // empty map back without another attempt, and their lookups give null.
        auto [found, added] = s_Scenes.try_emplace(scene);
        if (!added)
            return found->second;
        // The checks in this function are EXPECT because gtest's ASSERT macros return without a
        // value, which a function with a result can't do. Execution goes on after a failure, hence
        // the null test on the record further down.
        SceneResolution files;
        EXPECT_TRUE(ResolveSceneForLoad("", scene, files)) << scene;
        SceneRecord* record =
            GetSceneManager().LoadScene(files.path, files.levelPath, files.sharedAssetsPath, nullptr, files.buildIndex, kLoadSceneAdditive);
        EXPECT_NE(nullptr, record) << scene;
        // The roots form a ring closed by the record's own list node, which owns no transform. The
        // walk starts behind that node and stops on reaching it again, so a scene without roots
        // gives no passes; a null record gives none either.
        for (TransformRootListNode* node = record != nullptr ? record->roots.next : nullptr; node != nullptr && node != &record->roots;
             node = node->next)
            Collect(*node->owner, found->second);
        return found->second;
    }
    static GameObject* Find(int32_t scene, const char* name)
    {
        const auto& objects = Objects(scene);
        const auto found = objects.find(name);
        return found != objects.end() ? found->second : nullptr;
    }
    // The object's script of the class (its managed instance), or null.
    template<class T>
    static T* Script(const GameObject* object)
    {
        // The null test sits in the loop condition, so the result of Find or Child can be passed
        // in unchecked: a missing object and a missing script both come back as null.
        for (size_t i = 0; object != nullptr && i < object->GetComponentCount(); ++i)
        {
            // Components that aren't script behaviours fail this cast and are passed over. That is
            // why the tests look for a BoxCollider with QueryComponent instead. The first script
            // that converts to T wins.
            auto* behaviour = dynamic_cast<GameBehaviour*>(&object->GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetInstance() != nullptr)
                if (T* script = Managed::As<T>(static_cast<System::Object*>(behaviour->GetInstance())))
                    return script;
        }
        return nullptr;
    }
    // Looks at direct children only, not deeper, and returns the first match. A part that had
    // moved one level down would count as missing, so these checks also fix the place of the
    // parts.
    static GameObject* Child(const GameObject& parent, const char* name)
    {
        const Transform& transform = *parent.GetTransform();
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            if (std::string(transform.GetChild(i).GetGameObject().GetName()) == name)
                return &transform.GetChild(i).GetGameObject();
        return nullptr;
    }
    // The std::string is built while the temporary that ToUTF8 returns is still alive, so the
    // result owns its characters.
    static std::string Utf8(const System::String* text) { return System::String::ToUTF8(text).c_str(); }

    // Build indices, not file names: they go to ResolveSceneForLoad as the scene number and are
    // the keys of s_Scenes.
    static constexpr int32_t kLevelList = 2;
    static constexpr int32_t kProgress = 3;
    // Static, so the tests of the suite share one load per scene. Objects hands out references
    // into it; adding the second scene leaves the first one's map where it is, as std::map doesn't
    // move its elements.
    static inline std::map<int32_t, std::map<std::string, GameObject*>> s_Scenes;
};

// Scripts wake as the builder makes their scenes: none may fail doing so.
TEST_F(LevelListSceneContentTest, TheGameBuildLogsNoScriptException)
{
    // A plain substring search over the build's whole output, so the word fails the test wherever
    // it appears. The output is printed on failure to show which script it was.
    EXPECT_EQ(std::string::npos, s_BuildOutput.find("Exception")) << s_BuildOutput;
}

TEST_F(LevelListSceneContentTest, TheLevelListHoldsEveryObjectItsScriptsFind)
{
    // EXPECT rather than ASSERT, so one run reports all the missing names instead of stopping at
    // the first.
    for (const char* name : Scene::kObjects)
        EXPECT_NE(nullptr, Find(kLevelList, name)) << name;
    // The arrays decay to pointers in this list and lose their length, so the count of four names
    // per array is written out in the inner loop.
    for (const char* const* names : {RunEnd::kScoreMedals, RunEnd::kSecondMedals, RunEnd::kChallengeSprites, RunEnd::kChallengeLabels})
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_NE(nullptr, Find(kLevelList, names[k])) << names[k];
    EXPECT_NE(nullptr, Script<ResultsScreen>(Find(kLevelList, GameNames::ResultsScreenTexts::kResultsObject)));
    EXPECT_NE(nullptr, Script<MarkerGroup>(Find(kLevelList, Entries::kMarkerGroupObject)));
    EXPECT_NE(nullptr, Script<UILabel>(Find(kLevelList, RunEnd::kTitleLabel)));
    EXPECT_NE(nullptr, Script<UIButton>(Find(kLevelList, RunEnd::kBestButton)));
    EXPECT_NE(nullptr, Script<UIWidget>(Find(kLevelList, Entries::kFaderObject)));
    const MenuPanelTweens* detail = Script<MenuPanelTweens>(Find(kLevelList, Entries::kDetailObject));
    ASSERT_NE(nullptr, detail);
    EXPECT_NE(nullptr, detail->tweenA.Get());
    EXPECT_NE(nullptr, detail->tweenB.Get());
}

TEST_F(LevelListSceneContentTest, TheTenEntriesLieInARowOfTheScrollViewEachWithItsParts)
{
    GameObject* list = Find(kLevelList, Scene::kListPanel);
    ASSERT_NE(nullptr, list);
    EXPECT_NE(nullptr, Script<UIPanel>(list));
    EXPECT_NE(nullptr, Script<UIScrollView>(list));
    for (int32_t n = 1; n <= 10; ++n)
    {
        GameObject* entry = Find(kLevelList, Scene::kEntries[n - 1]);
        ASSERT_NE(nullptr, entry) << n;
        // Being a direct child of the list is also what the position check below rests on: it adds
        // the two local positions, which leaves out any object in between.
        ASSERT_EQ(list->GetTransform(), entry->GetTransform()->GetParent()) << n;
        const LevelMenuScreen* screen = Script<LevelMenuScreen>(entry);
        ASSERT_NE(nullptr, screen) << n;
        EXPECT_EQ(n, screen->levelNumber);
        EXPECT_NE(nullptr, Script<UISprite>(entry)) << n;
        EXPECT_NE(nullptr, Script<UIButton>(entry)) << n;
        EXPECT_NE(nullptr, entry->QueryComponent<BoxCollider>()) << n;
        // In the UI root's virtual pixels: the list's place and the entry's in it.
        const Vector3f position = list->GetTransform()->GetLocalPosition() + entry->GetTransform()->GetLocalPosition();
        // Entry 1 lies at kFirstEntryX itself and entry 10 nine spacings further on, all at the
        // same height.
        EXPECT_FLOAT_EQ(float(Scene::kFirstEntryX + (n - 1) * LevelMenuScreen::kEntrySpacing), position.x) << n;
        EXPECT_FLOAT_EQ(float(Scene::kRowY), position.y) << n;
        GameObject* selection = Child(*entry, Entries::kSelectionChild);
        ASSERT_NE(nullptr, selection) << n;
        EXPECT_EQ(TagManager::kFirstUserTag, selection->GetTag()) << n << ": the marker group finds the markers by their tag";
        for (const char* sprite : {Entries::kSelectionChild, GameNames::LevelButtons::kBadgeChild, GameNames::SelectScreens::kLockChild})
            EXPECT_NE(nullptr, Script<UISprite>(Child(*entry, sprite))) << n << " " << sprite;
        for (const char* label : {GameNames::LevelButtons::kTitleChild, GameNames::SelectScreens::kPercentChild})
            EXPECT_NE(nullptr, Script<UILabel>(Child(*entry, label))) << n << " " << label;
    }
}

TEST_F(LevelListSceneContentTest, BothBackButtonsCallTheTitleLoader)
{
    for (int32_t file : {kLevelList, kProgress})
    {
        GameObject* back = Find(file, Scene::kBackButton);
        ASSERT_NE(nullptr, back) << file;
        const TitleLoader* loader = Script<TitleLoader>(back);
        UIButton* button = Script<UIButton>(back);
        ASSERT_TRUE(loader != nullptr && button != nullptr && button->clickCallbacks.Get() != nullptr) << file;
        // Exactly one callback: a second one would run on the same click as the loader.
        ASSERT_EQ(1, button->clickCallbacks->GetCount()) << file;
        const EventDelegate& call = *button->clickCallbacks->GetItem(0);
        // Compares identity, not class: the callback has to point at the loader on this very
        // button object, and a TitleLoader elsewhere in the scene would not do.
        EXPECT_EQ(static_cast<const VornaEngine::GameBehaviour*>(loader), call.GetTarget().Get()) << file;
        EXPECT_EQ(Scene::kLoadTitleMethod, Utf8(call.GetMethodName().Get())) << file;
    }
}

TEST_F(LevelListSceneContentTest, TheProgressPageHoldsTheSixTilesTheBackdropAndItsFader)
{
    for (const char* name : Progress::kObjects)
        EXPECT_NE(nullptr, Find(kProgress, name)) << name;
    for (int32_t n = 1; n <= 6; ++n)
    {
        GameObject* tile = Find(kProgress, Progress::kTiles[n - 1]);
        const LevelProgressTile* script = Script<LevelProgressTile>(tile);
        // Script gives null for a null tile too, so this one assertion covers a missing tile and a
        // missing script. The uses of *tile below depend on it.
        ASSERT_NE(nullptr, script) << n;
        EXPECT_EQ(n, script->levelNumber);
        namespace Screens = GameNames::SelectScreens;
        EXPECT_NE(nullptr, Script<UISprite>(Child(*tile, Screens::kTintChild))) << n;
        EXPECT_NE(nullptr, Script<UISprite>(Child(*tile, Screens::kLockChild))) << n;
        EXPECT_NE(nullptr, Script<UILabel>(Child(*tile, Screens::kProgressChild))) << n;
        GameObject* button = Child(*tile, Screens::kButtonChild);
        ASSERT_NE(nullptr, button) << n;
        EXPECT_NE(nullptr, button->QueryComponent<BoxCollider>()) << n;
        // The area button on it, with the markers, the bar (its fill resolved, empty) and the count
        // it finds when it starts.
        const LevelLoader* loader = Script<LevelLoader>(button);
        ASSERT_NE(nullptr, loader) << n;
        EXPECT_EQ(n, loader->areaNumber);
        for (const char* marker : GameNames::LevelButtons::kMarkerChildren)
            EXPECT_NE(nullptr, Script<UISprite>(Child(*button, marker))) << n << marker;
        const UIProgressBar* bar = Script<UIProgressBar>(Child(*button, GameNames::LevelButtons::kBarChild));
        ASSERT_NE(nullptr, bar) << n;
        EXPECT_NE(nullptr, bar->fillWidget.Get()) << n;
        EXPECT_EQ(0.0f, bar->rawValue) << n;
        EXPECT_NE(nullptr, Script<UILabel>(Child(*button, GameNames::LevelButtons::kCountChild))) << n;
        // The rows of its ten levels, each a level button named by its level's key with the parts it
        // finds.
        for (int32_t level = 1; level <= GameDataManager::kLevelsPerArea; ++level)
        {
            // The key is made from area and level, so a row filed under the wrong tile is not
            // found here. The temporary string behind c_str() lasts until the call to Child has
            // returned.
            GameObject* row = Child(*tile, GameDataManager::LevelKey(n, level).c_str());
            ASSERT_NE(nullptr, row) << n << " " << level;
            EXPECT_NE(nullptr, Script<MenuScreen>(row)) << n << " " << level;
            for (const char* label : {GameNames::LevelButtons::kTitleChild, Screens::kPercentChild})
                EXPECT_NE(nullptr, Script<UILabel>(Child(*row, label))) << level << label;
            for (const char* sprite : {GameNames::LevelButtons::kBadgeChild, Screens::kLockChild})
                EXPECT_NE(nullptr, Script<UISprite>(Child(*row, sprite))) << level << sprite;
            GameObject* rowButton = Child(*row, Screens::kButtonChild);
            ASSERT_NE(nullptr, rowButton) << level;
            EXPECT_NE(nullptr, rowButton->QueryComponent<BoxCollider>()) << level;
        }
    }
    namespace Screens = GameNames::SelectScreens;
    // Both backdrop widgets keep the first page's texture.
    for (const char* name : {Screens::kBackdropFront, Screens::kBackdropBack})
    {
        const UITexture* backdrop = Script<UITexture>(Find(kProgress, name));
        ASSERT_NE(nullptr, backdrop) << name;
        EXPECT_NE(nullptr, backdrop->texture.Get()) << name;
    }
    EXPECT_NE(nullptr, Script<SpringPanel>(Find(kProgress, Screens::kPagesPanel)));
    const PageBackdropFader* fader = Script<PageBackdropFader>(Find(kProgress, Progress::kFaderObject));
    ASSERT_NE(nullptr, fader);
    // Checks only that the four pages have a texture, not which one or whether they differ.
    for (const auto* page : {fader->pageTexture1.Get(), fader->pageTexture2.Get(), fader->pageTexture3.Get(), fader->pageTexture4.Get()})
        EXPECT_NE(nullptr, page);
}

// After the six area tiles on the same pages, the special levels' tile: an entry per special level
// of the unlock list, top to bottom, each a button named by its unlock key (the scene it plays)
// with the entry's script and the parts it finds, its title the unlock's own term and its gate the
// tenth level of the areas 2-5 in turn.
TEST_F(LevelListSceneContentTest, TheProgressPageEndsWithTheSpecialLevelsTileAnEntryForEachSpecialLevel)
{
    namespace Screens = GameNames::SelectScreens;
    GameObject* tile = Find(kProgress, Progress::kSpecialTile);
    ASSERT_NE(nullptr, tile);
    // With the same parent, the two local positions are in one space, which gives the comparison
    // of x on the next line its meaning: the special tile lies to the right of the sixth area
    // tile.
    EXPECT_EQ(Find(kProgress, Progress::kTiles[5])->GetTransform()->GetParent(), tile->GetTransform()->GetParent());
    EXPECT_LT(Find(kProgress, Progress::kTiles[5])->GetTransform()->GetLocalPosition().x, tile->GetTransform()->GetLocalPosition().x);
    for (int32_t j = 0; j < 4; ++j)
    {
        const char* key = RunEnd::kSpecialScenes[j];
        GameObject* entry = Child(*tile, key);
        ASSERT_NE(nullptr, entry) << key;
        EXPECT_NE(nullptr, Script<SpecialLevelEntry>(entry)) << key;
        EXPECT_NE(nullptr, Script<UIButton>(entry)) << key;
        EXPECT_NE(nullptr, entry->QueryComponent<BoxCollider>()) << key;
        EXPECT_NE(nullptr, Script<UIDragScrollView>(entry)) << key;
        // Measured from the first entry, so the column may start at any height. Entry 0 compares
        // with itself and gives 0; entry 3 has to lie three spacings lower, y pointing up.
        EXPECT_FLOAT_EQ(-Progress::kSpecialEntrySpacing * float(j), entry->GetTransform()->GetLocalPosition().y - Child(*tile, RunEnd::kSpecialScenes[0])->GetTransform()->GetLocalPosition().y) << key;
        for (const char* sprite : {GameNames::LevelButtons::kBadgeChild, Screens::kLockChild})
            EXPECT_NE(nullptr, Script<UISprite>(Child(*entry, sprite))) << key << " " << sprite;
        const UILabel* play = Script<UILabel>(Child(*entry, Progress::kSpecialPlayChild));
        const UILabel* gate = Script<UILabel>(Child(*entry, Progress::kSpecialGateChild));
        ASSERT_NE(nullptr, play) << key;
        ASSERT_NE(nullptr, gate) << key;
        EXPECT_EQ("Play", Utf8(play->GetText().Get()));
        // The gates begin at area 2: j = 0 expects "Challenge 4 of level 2-10" and j = 3 expects
        // "Challenge 4 of level 5-10".
        EXPECT_EQ("Challenge 4 of level " + std::to_string(j + 2) + "-10", Utf8(gate->GetText().Get()));
        // Compares two tables of the game's code with each other, not the built scene. Both
        // indices count from zero, so for j = 0 the row [1] is area 2 and the column [9] its tenth
        // level.
        EXPECT_EQ(std::string(GameNames::DataFolder::kLevelScenes[j + 1][9]), GameNames::Challenges::kSpecialGateScenes[j]);
        const LocalizedTerm* title = Script<LocalizedTerm>(Child(*entry, GameNames::LevelButtons::kTitleChild));
        ASSERT_NE(nullptr, title) << key;
        // Reads the term, not the text on display, so the check doesn't depend on a language. The
        // key that names the entry also has to appear in its title's term, which catches a title
        // swapped between entries.
        EXPECT_EQ(std::string("unlock_") + key + "_title", Utf8(title->term.Get())) << key;
    }
}
}

// The level's dressing: theme and lightmap set from the cloud flags (a flag counts at exactly 1),
// the device scaler by generation, and the variant's fade hiding its cover (with the tint only
// for a level chosen from the menus).
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/World/Level/DeviceQualityScaler.h"
#include "Game/World/Level/LevelSetup.h"
#include "Game/World/Level/LevelThemeSwitcher.h"
#include "Game/World/Level/LevelVariantSwitcher.h"
#include "Game/World/Level/ThemeFlags.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
// Each test gets a temporary folder for the cloud mirror's file and a new GameDataManager.
// TearDown undoes the process-wide state that the tests change: tweens, singleton, device
// generation, scene hooks and mirror path.
class LevelDressingTest : public WorldTest
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the X's, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-dressing-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        // The old path has to be read before the switch, because TearDown puts it back.
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/CloudMirror.vprefs");
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
    }
    void TearDown() override
    {
        TweenKit::KillAll();
        GameDataManager::s_Instance = nullptr;
        SetDeviceGenerationForTests(-1);
        scenehooks::Reset();
        // The store leaves the folder before the folder is deleted. With the error_code overload
        // below, a failed removal does not throw.
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        WorldTest::TearDown();
    }
    // Flags are numbered from 1 but the names are indexed from 0: {3, 1} writes 1 under
    // kCloudFlags[2]. Deleting everything first keeps the flags of the previous row out of this
    // one. A flag of 0 would index before the array.
    static void SetFlags(std::initializer_list<std::pair<int, int>> flags)
    {
        VornaEngine::CloudKeyValueStore::DeleteAll();
        for (const auto& [flag, value] : flags)
            VornaEngine::CloudKeyValueStore::SetInt(System::String::New(GameNames::Themes::kCloudFlags[flag - 1]).Get(), value);
    }

    std::string m_Folder;
    std::string m_PreviousMirror;
};
}

TEST_F(LevelDressingTest, TheCloudFlagsChooseTheThemeAndTheLightmapSet)
{
    struct Row
    {
        std::initializer_list<std::pair<int, int>> flags;
        int32_t theme;
        int32_t set;
    };
    // A lone flag n gives theme 7 − n, and no flag gives 1. With flags 2 and 3 both at 1, flag 2
    // wins the theme (5) and the set stays 1. In the last two rows the values 2 and −1 do not
    // count, so the later flag decides.
    const Row rows[] = {
        {{}, 1, 1},
        {{{1, 1}}, 6, 1},
        {{{2, 1}, {3, 1}}, 5, 1},
        {{{3, 1}}, 4, 4},
        {{{4, 1}}, 3, 3},
        {{{5, 1}}, 2, 2},
        {{{1, 2}, {3, 1}}, 4, 4},
        {{{2, -1}, {5, 1}}, 2, 2},
    };
    for (const Row& row : rows)
    {
        // Theme and set share one number in a failure's trace: 44 is theme 4 with set 4.
        SCOPED_TRACE(row.theme * 10 + row.set);
        SetFlags(row.flags);
        EXPECT_EQ(themeflags::ChooseTheme(), row.theme);
        EXPECT_EQ(themeflags::ChooseLightmapSet(), row.set);
    }
    // A theme outside 1…6 leaves the renderers' materials as they are.
    VornaEngine::GameObject& object = MakeObject("Jump");
    Managed::Ref<VornaEngine::MeshRenderer> renderer = object.AddComponentOfType<VornaEngine::MeshRenderer>();
    Managed::Ref<VornaEngine::Material> authored = MakeMaterial();
    renderer->SetSharedMaterial(authored.Get());
    LevelThemeSwitcher& switcher = *MakeObject("Theme").AddComponentOfType<LevelThemeSwitcher>();
    // Both slots hold the same renderer, so the one material check below covers a write through
    // either of them.
    switcher.rendererA = renderer;
    switcher.rendererB = renderer;
    // 7 is the first value above the range.
    switcher.theme = 7;
    switcher.Start();
    EXPECT_EQ(renderer->GetSharedMaterial().Get(), authored.Get());
    // The array of two is there even though the theme chose nothing to put on the renderers.
    EXPECT_EQ(switcher.themeMaterials->GetLength(), 2);
}

TEST_F(LevelDressingTest, TheThemeSwitchersSixSlotGroupsStandUnderFourInspectorHeaders)
{
    // A null header means that the field must carry none. prefabPath6 and jumpMaterialB1 stand
    // further down under a header already given, so they check that it is not repeated.
    const std::pair<const char*, const char*> headers[] = {
        {"theme", nullptr},       {"prefabPath1", "Prefabs"},        {"prefabPath6", nullptr},   {"lightObject1", "Lights"},
        {"skybox1", "Skyboxes"},  {"jumpMaterialA1", "Jump Textures"}, {"jumpMaterialB1", nullptr}};
    // EXPECT_STREQ takes null pointers: two nulls are equal, and null differs from every string,
    // so the rows without a header need no case of their own.
    for (const auto& [name, header] : headers)
        EXPECT_STREQ(header, HeaderOf(LevelThemeSwitcher::StaticClass(), name)) << name;
}

TEST_F(LevelDressingTest, TheDeviceScalerShrinksNewerDevicesAndLeavesOlderOnes)
{
    // 18 and 19 are the two sides of a boundary: 18 keeps its size and 19 shrinks to 0.7. 0
    // shrinks as well, so the rule is not a plain "19 and up", and 10003 keeps its size.
    const std::pair<int32_t, float> rows[] = {{22, 0.9f}, {19, 0.7f}, {0, 0.7f}, {18, 1.0f}, {8, 1.0f}, {10003, 1.0f}};
    for (const auto& [generation, scale] : rows)
    {
        SCOPED_TRACE(generation);
        SetDeviceGenerationForTests(generation);
        // A new object for each row starts from its own scale, so one row's shrinking cannot add
        // to the next.
        VornaEngine::GameObject& object = MakeObject("Scaled");
        object.AddComponentOfType<DeviceQualityScaler>()->Start();
        EXPECT_EQ(object.GetTransform()->GetLocalScale(), (VornaEngine::Vector3{scale, scale, scale}));
    }
}

TEST_F(LevelDressingTest, TheVariantFadeHidesItsCoverAndTintsOnlyAChosenLevel)
{
    namespace Names = GameNames::Themes;
    for (const char* level : {"", "lvl_2_3"})
    {
        SCOPED_TRACE(level);
        GameDataManager::s_Instance->SelectedLevel = System::String::New(level);
        // The test never hands the cover to the switcher. The name is their only link here, so the
        // cover has to exist before Start.
        VornaEngine::GameObject& cover = MakeObject(Names::kVariantFadeObject);
        Managed::Ref<VornaEngine::Material> material = MakeMaterial();
        material->SetFloatByName(System::String::New(Names::kVariantFadeProperty).Get(), 1.0f);
        material->SetColorByName(System::String::New(Names::kVariantTintProperty).Get(), VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        VornaEngine::GameObject& object = MakeObject("Variant");
        Managed::Ref<VornaEngine::MeshRenderer> renderer = object.AddComponentOfType<VornaEngine::MeshRenderer>();
        renderer->SetSharedMaterial(material.Get());
        LevelVariantSwitcher& variant = *object.AddComponentOfType<LevelVariantSwitcher>();
        variant.tintRenderer = renderer;
        variant.tint = VornaEngine::Color{0.5f, 0.25f, 0.0f, 1.0f};
        variant.Start();
        // The values are read from the material that the renderer uses after Start, not from the
        // one it was given.
        VornaEngine::Material& used = *renderer->GetMaterial();
        const VornaEngine::Color tint = used.GetColorByName(System::String::New(Names::kVariantTintProperty).Get());
        // Green tells the two outcomes apart: the material's own 1.0 or the variant's 0.25. Alpha
        // could not, being 1 in both colours.
        EXPECT_EQ(tint.g, level[0] == '\0' ? 1.0f : 0.25f);
        // A frame lasts 0.02 s, so the 0.8 s fade needs 40 frames. 20 frames stop halfway, and the
        // 25 after them reach 0.9 s, past its end.
        RunFrames(20);
        EXPECT_TRUE(cover.GetActiveSelf()) << "0.4 s of the 0.8 s fade";
        EXPECT_GT(used.GetFloatByName(System::String::New(Names::kVariantFadeProperty).Get()), 0.0f);
        RunFrames(25);
        EXPECT_FALSE(cover.GetActiveSelf());
        EXPECT_EQ(used.GetFloatByName(System::String::New(Names::kVariantFadeProperty).Get()), 0.0f);
    }
}

TEST_F(LevelDressingTest, TheLevelSetUpCorrectsTheTextsForItsSceneThenFadesAndLoadsTheNext)
{
    namespace Names = GameNames::Themes;
    // The hooks let the test name the active scene and read the requested loads from s_Loads.
    scenehooks::Install();
    struct Row
    {
        const char* scene;
        const char* level;
        const char* aux;
        bool keyCleared;
    };
    // The first scene changes only the selected level, the second changes the level and the
    // auxiliary text and clears the key, and a scene with another name leaves all three as they
    // were.
    const Row rows[] = {{Names::kSetupScene1, Names::kSetupLevelText, "aux", false},
                        {Names::kSetupScene2, Names::kSetupScene1, "", true},
                        {"level_other", "before", "aux", false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scene);
        scenehooks::s_ActiveName = row.scene;
        // The record carries over from row to row, and the check for exactly one load counts on an
        // empty start.
        scenehooks::s_Loads.clear();
        GameDataManager& data = *GameDataManager::s_Instance;
        data.SelectedLevel = System::String::New("before");
        data.AuxLevelText = System::String::New("aux");
        data.ActiveLevelKey = System::String::New("key");
        VornaEngine::GameObject& cover = MakeObject(Names::kSetupFadeObject);
        Managed::Ref<UIWidget> coverWidget = cover.AddComponentOfType<UIWidget>();
        coverWidget->SetAlpha(0.0f);
        LevelSetup& setup = *MakeObject("Setup").AddComponentOfType<LevelSetup>();
        // No frame has run yet, so the cover was found while the component was being added. It
        // must therefore be made before the setup.
        EXPECT_EQ(setup.fadeObject.Get(), &cover);
        RunFrames(1);
        EXPECT_TRUE(data.SelectedLevel->Equals(row.level));
        EXPECT_TRUE(data.AuxLevelText->Equals(row.aux));
        EXPECT_EQ(data.ActiveLevelKey == nullptr, row.keyCleared);
        // Three frames have now run, 0.06 s of the 0.1 s fade. The five after them bring it to
        // 0.16 s.
        RunFrames(2);
        EXPECT_TRUE(scenehooks::s_Loads.empty()) << "the fade takes 0.1 s first";
        RunFrames(5);
        EXPECT_EQ(coverWidget->GetAlpha(), 1.0f) << "faded in over 0.1 s";
        ASSERT_EQ(scenehooks::s_Loads.size(), 1u);
        EXPECT_EQ(scenehooks::s_Loads[0], Names::kSetupNextScene);
        // The next row makes its own pair under the same names, so this setup is destroyed and
        // this cover hidden before it starts.
        VornaEngine::Object::DestroyImmediateDefault(setup.GetGameObject().Get());
        cover.SetActive(false);
    }
}

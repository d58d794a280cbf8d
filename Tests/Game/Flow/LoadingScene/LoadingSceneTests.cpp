// The loading scene on real scenes: a child process writes a folder of three scenes with the
// content builder's library (the title, the loading scene with its unloader, and a level, the
// title and the level each with a marker object); the player starts on it in this process with
// the title, and the test loads the loading scene by name. With the music's fade flag set nothing
// loads until the frame after it clears; with it clear the selected level loads from the
// unloader's start; an empty selection loads the title.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Classes/Registrations/BuildRegistrationLists.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/GlobalManagersContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"

namespace Scenes = GameNames::Scenes;

namespace
{
constexpr const char kLevel[] = "level_park";
constexpr const char kTitleMarker[] = "TitleMarker";
constexpr const char kLevelMarker[] = "LevelMarker";

bool AddMarker(SceneContent& scene, const char* name)
{
    return scene.AddHierarchy(scene.CreateGameObject(name, nullptr, Vector3f(0.0f, 0.0f, 0.0f)));
}
bool AddTitleMarker(SceneContent& scene)
{
    return AddMarker(scene, kTitleMarker);
}
bool AddLevelMarker(SceneContent& scene)
{
    return AddMarker(scene, kLevelMarker);
}
const SceneContentFunction kTitleContents[] = {&AddTitleMarker};
// The game's own loading-scene content.
const SceneContentFunction kLoadingContents[] = {&AddAssetUnloader};
const SceneContentFunction kLevelContents[] = {&AddLevelMarker};
const core::string kScenePaths[] = {GameScenePath(Scenes::kTitle), GameScenePath(Scenes::kLoading), GameScenePath(kLevel)};
const BuildScene kScenes[] = {
    {kScenePaths[0].c_str(), kTitleContents, 1},
    {kScenePaths[1].c_str(), kLoadingContents, 1},
    {kScenePaths[2].c_str(), kLevelContents, 1},
};

// In a child, with the engine started as the content builder starts it: the three scenes and
// their global managers written to the folder.
bool BuildFolder(const std::string& folder)
{
    const pid_t child = fork();
    if (child == 0)
    {
        CreateFileSystem();
        const char* const managedArguments[] = {""};
        InstallBuildRegistrationLists();
        if (!InitializeScriptingRuntime("Managed", "Managed", 1, managedArguments))
            _exit(1);
        CreatePersistentManager();
        if (!InitializeEngine())
            _exit(1);
        ContentBuild build;
        const bool built = AddGlobalManagers(build, kScenes, 3) && AddBuildScenes(build, kScenes, 3) && build.WriteAll(folder.c_str());
        _exit(built ? 0 : 1);
    }
    int status = -1;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class LoadingSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-loading-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        ASSERT_TRUE(BuildFolder(m_Folder)) << "the content builder's library could not write the scenes";
        m_Player = std::make_unique<litfixture::InProcessPlayer>(m_Folder);
        ASSERT_TRUE(m_Player->IsRunning());
        ASSERT_EQ(ActiveScene(), Scenes::kTitle);
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
    }
    void TearDown() override
    {
        GameDataManager::s_Instance = nullptr;
        m_Player.reset();
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    static std::string ActiveScene()
    {
        return System::String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get()).c_str();
    }
    static bool Present(const char* name)
    {
        return VornaEngine::Object::OperatorBool(VornaEngine::GameObject::Find(System::String::New(name).Get()).Get());
    }
    // The loading scene requested by name; it replaces the title with the next frame.
    void EnterLoadingScene()
    {
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(Scenes::kLoading).Get());
        m_Player->RunFrame();
    }
    static GameDataManager& Data() { return *GameDataManager::GetInstance(); }

    std::string m_Folder;
    std::unique_ptr<litfixture::InProcessPlayer> m_Player;
};
}

TEST_F(LoadingSceneTest, WithTheFadeFlagClearTheSelectedLevelLoadsFromTheUnloadersStart)
{
    Data().SelectedLevel = System::String::New(kLevel);
    EnterLoadingScene();
    EXPECT_EQ(ActiveScene(), Scenes::kLoading);
    m_Player->RunFrame();
    EXPECT_EQ(ActiveScene(), kLevel);
    EXPECT_TRUE(Present(kLevelMarker));
    EXPECT_FALSE(Present(kTitleMarker));
}

TEST_F(LoadingSceneTest, WithTheFadeFlagSetNothingLoadsUntilTheFrameAfterItClears)
{
    Data().SelectedLevel = System::String::New(kLevel);
    Data().IsMusicFadingOut = true;
    EnterLoadingScene();
    for (int frame = 0; frame < 20; ++frame)
        m_Player->RunFrame();
    EXPECT_EQ(ActiveScene(), Scenes::kLoading);
    Data().IsMusicFadingOut = false;
    // The waiting routine sees the clear flag in this frame and asks for the level...
    m_Player->RunFrame();
    EXPECT_EQ(ActiveScene(), Scenes::kLoading);
    // ...which replaces the loading scene with the next.
    m_Player->RunFrame();
    EXPECT_EQ(ActiveScene(), kLevel);
    EXPECT_TRUE(Present(kLevelMarker));
}

TEST_F(LoadingSceneTest, AnEmptySelectedLevelLoadsTheTitle)
{
    Data().SelectedLevel = System::String::New("");
    EnterLoadingScene();
    EXPECT_EQ(ActiveScene(), Scenes::kLoading);
    EXPECT_FALSE(Present(kTitleMarker));
    m_Player->RunFrame();
    EXPECT_EQ(ActiveScene(), Scenes::kTitle);
    EXPECT_TRUE(Present(kTitleMarker));
}

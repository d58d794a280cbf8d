// The small menu and level scripts: the leaderboard and level buttons, the picture chosen by the
// area unlocks, the late enabler and its two neighbours, the velocity redirect and the grounded
// mode trigger.
#include <cstdlib>
#include <filesystem>

#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scene/GroundedModeTrigger.h"
#include "Game/Scene/LeaderboardButton.h"
#include "Game/Scene/LevelButtonLoader.h"
#include "Game/Scene/MenuHelpers.h"
#include "Game/Scene/UnlockedAssetChooser.h"
#include "Game/Scene/VelocityRedirectTrigger.h"
#include "Game/Services/GameCenterBinding.h"
#include "Game/UI/ModeButtonPanel.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Platform/GameServices/GameCenterService.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/Scene/SceneTest.h"
#include "Tests/Game/SceneCallHooks.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UITexture.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
// Gives each test a fresh GameDataManager as the singleton, with the scene hooks installed. The
// singleton, the hooks' records and the hovered object are static, so they outlive a test unless
// TearDown clears them.
class MenuScriptTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        scenehooks::Install();
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
    }
    void TearDown() override
    {
        // The scene goes down first, while the hooks and the manager its scripts may use are still
        // in place.
        SceneTest::TearDown();
        scenehooks::Reset();
        UICamera::SetHoveredObject(nullptr);
        GameDataManager::s_Instance = nullptr;
    }
    // Reads the flag from the stored preferences rather than from a component, so it shows what a
    // click really saved.
    int32_t OpenedFlag() { return VornaEngine::PlayerPrefs::GetIntOrZero(System::String::New(Names::kLevelOpenedKey).Get()); }
};
}

// Runs two keys against three platforms, six cases in all. On 8 and 31 the key "lvl_2_3" must open
// board "2_3", while on 13 no board may open.
TEST_F(MenuScriptTest, TheLeaderboardIsTheLevelKeyWithoutItsPrefixAndOnlyOnThePhonePlatforms)
{
    LeaderboardButton& button = *MakeObject("Leaderboard").AddComponentOfType<LeaderboardButton>();
    // A special level's key has no prefix and names a board of its own.
    const std::pair<const char*, const char*> keys[] = {{"lvl_2_3", "2_3"}, {"special_level1", "special_level1"}};
    for (const auto& [key, board] : keys)
        for (const int32_t platform : {8, 31, 13})
        {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(platform));
            GameDataManager::GetInstance()->ActiveLevelKey = System::String::New(key);
            // The record gathers views across calls, so without this reset the second case would
            // still hold the first case's board.
            ResetGameCenterSession();
            GameCenterBinding::SetPlatformForTests(platform);
            button.Show();
            // Comparing the whole list also proves that one Show opens one board, not two.
            EXPECT_EQ(platform == 13 ? std::vector<std::string>{} : std::vector<std::string>{board}, GetGameCenterRecord().leaderboardViews);
        }
    // The forced platform is static too and TearDown does not touch it, so the test must end the
    // override itself.
    GameCenterBinding::SetPlatformForTests(-1);
    ResetGameCenterSession();
}

TEST_F(MenuScriptTest, ALevelButtonLoadsItsLevelOrTheHoveredObjectsThroughTheLoadingScene)
{
    scenehooks::s_ActiveName = "menu";
    LevelButtonLoader& loader = *MakeObject("LevelButton").AddComponentOfType<LevelButtonLoader>();
    VornaEngine::GameObject& hovered = MakeObject("level_park");
    // The loader has no levelName yet, so the level has to come from the hovered object's name.
    UICamera::SetHoveredObject(&hovered);
    loader.OnClick();
    // The first click loads the loading scene, and the level it should lead to is left in
    // SelectedLevel.
    EXPECT_EQ(std::vector<std::string>{GameNames::Scenes::kLoading}, scenehooks::s_Loads);
    EXPECT_EQ("level_park", System::String::ToUTF8(GameDataManager::GetInstance()->SelectedLevel.Get()));
    EXPECT_EQ(1, OpenedFlag());
    // Emptied so that the next comparison sees the second click's load alone.
    scenehooks::s_Loads.clear();
    // The hovered object is still "level_park", so this click also shows that a set levelName wins
    // over the hover.
    loader.levelName = System::String::New("level_ride");
    loader.useLoadingScene = false;
    loader.OnClick();
    EXPECT_EQ(std::vector<std::string>{"level_ride"}, scenehooks::s_Loads);
    // A direct load leaves SelectedLevel alone, so the name from the first click is still there.
    EXPECT_EQ("level_park", System::String::ToUTF8(GameDataManager::GetInstance()->SelectedLevel.Get()));
    PrefFlagResetter::ResetFlag();
    EXPECT_EQ(0, OpenedFlag());
}

TEST_F(MenuScriptTest, ThePictureIsTheOneOfTheFurthestAreaOpened)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-scene-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string previousMirror = GetCloudMirrorFileStore().GetFilePath();
    // The mirror must point at the temporary folder before the first unlock is written, or the
    // test would write to the file used until now.
    GetCloudMirrorFileStore().SetFilePath((folder / "mirror").string());
    Managed::Ref<VornaEngine::Texture2D> pictures[4];
    for (Managed::Ref<VornaEngine::Texture2D>& picture : pictures)
    {
        picture = Managed::New<VornaEngine::Texture2D>();
        // The size and content do not matter, since the pictures are told apart by address.
        picture->ConstructSized(2, 2);
    }
    VornaEngine::GameObject& object = MakeObject("AreaPicture");
    // Nothing hands this widget to the chooser, which reaches it through the object they share.
    Managed::Ref<UITexture> widget = object.AddComponentOfType<UITexture>();
    UnlockedAssetChooser& chooser = *object.AddComponentOfType<UnlockedAssetChooser>();
    chooser.defaultTexture = pictures[0];
    chooser.alternative1 = pictures[1];
    chooser.alternative2 = pictures[2];
    chooser.alternative3 = pictures[3];
    namespace Progress = GameNames::Progress;
    struct Row
    {
        const char* opened;
        int picture;
    };
    // The order counts, because unlocks pile up and are not cleared between rows. By the last row
    // areas 2, 3 and 4 are all open, and picture 3 must win over 1 and 2.
    const Row rows[] = {{nullptr, 0}, {Progress::kUnlockArea2, 1}, {Progress::kUnlockArea3, 2}, {Progress::kUnlockArea4, 3}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.picture);
        // The first row opens nothing and so checks the default picture.
        if (row.opened != nullptr)
            CloudPrefs::SetInt(System::String::New(row.opened).Get(), 1);
        chooser.Apply();
        EXPECT_EQ(pictures[row.picture].Get(), widget->GetMainTexture().Get());
    }
    // The textures belong to no scene object, so the test destroys them itself. The checks above
    // are EXPECTs, which carry on after a failure, so this clean-up is still reached.
    for (Managed::Ref<VornaEngine::Texture2D>& picture : pictures)
        VornaEngine::Object::DestroyImmediateDefault(picture.Get());
    GetCloudMirrorFileStore().SetFilePath(previousMirror);
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST_F(MenuScriptTest, TheButtonIsSwitchedOnTwoFramesAfterStartAndItsStateLogged)
{
    VornaEngine::GameObject& object = MakeObject("LateButton");
    Managed::Ref<UIButton> button = object.AddComponentOfType<UIButton>();
    // Switched off before the enabler is added, so the later change to on can be put down to the
    // enabler.
    button->SetEnabled(false);
    object.AddComponentOfType<DelayedComponentEnabler>();
    ButtonStateLogger& logger = *object.AddComponentOfType<ButtonStateLogger>();
    // Checking after each single frame pins the delay from both sides: still off after one frame,
    // on after two.
    RunFrames(1);
    EXPECT_FALSE(button->GetEnabled());
    RunFrames(1);
    EXPECT_TRUE(button->GetEnabled());
    // Drops whatever the earlier frames logged. The expected text is then built from the button's
    // current state, so the test does not depend on a particular state number.
    s_Logged.clear();
    logger.LogState();
    EXPECT_EQ(std::vector<std::string>{"Button state: " + std::to_string(button->GetState())}, s_Logged);
}

TEST_F(MenuScriptTest, TheRedirectTurnsTheBikeRightAxisByTheAngleKeepingTheSpeed)
{
    // The rider object carries the bike's body.
    VornaEngine::Collider& rider = MakeCollider(Names::kBikeBodyObject, 0, true);
    VornaEngine::Rigidbody& body = *rider.GetAttachedRigidbody();
    // The trigger is given neither the body nor this pivot. Both are known by their object names,
    // so they are made before the first frame runs.
    VornaEngine::Transform& pivot = *MakeObject(Names::kTurnedObject).GetTransform();
    VelocityRedirectTrigger& trigger = *MakeObject("Redirect").AddComponentOfType<VelocityRedirectTrigger>();
    VornaEngine::Collider& stranger = MakeCollider("Stranger", 0);
    RunFrames(1);
    struct Row
    {
        const char* name;
        VornaEngine::Collider* other;
        float angle;
        Vector3 velocity;
        float yaw;
    };
    // A quarter turn about the up axis takes (3, 0, 0) to (0, 0, -3), so the length stays 3, and
    // the pivot's yaw becomes 90. The stranger's row also uses 90, since an angle of 0 would leave
    // the velocity alone whoever entered.
    const Row rows[] = {
        {"angle 0 keeps the direction", &rider, 0.0f, {3.0f, 0.0f, 0.0f}, 0.0f},
        {"another object changes nothing", &stranger, 90.0f, {3.0f, 0.0f, 0.0f}, 0.0f},
        {"a quarter turn", &rider, 90.0f, {0.0f, 0.0f, -3.0f}, 90.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Velocity and yaw are set anew for each row, so that no row starts from the turn of the
        // one before.
        body.SetVelocity(Vector3{3.0f, 0.0f, 0.0f});
        pivot.SetLocalEulerAngles(Vector3{});
        trigger.turnAngle = row.angle;
        trigger.OnTriggerEnter(row.other);
        const Vector3 v = body.GetVelocity();
        EXPECT_NEAR(row.velocity.x, v.x, 1e-5f);
        EXPECT_NEAR(row.velocity.y, v.y, 1e-5f);
        EXPECT_NEAR(row.velocity.z, v.z, 1e-5f);
        EXPECT_NEAR(row.yaw, pivot.GetLocalEulerAngles().y, 1e-3f);
    }
}

namespace
{
// Builds the rider, controls, mode panel and UI under the object names the game uses, then adds
// the trigger. The tests set the flags on these components by hand and run frames to see how the
// trigger reacts.
class GroundedModeTriggerTest : public MenuScriptTest
{
protected:
    void SetUp() override
    {
        MenuScriptTest::SetUp();
        m_Rider = MakeObject(GameNames::Rider::kRiderObject).AddComponentOfType<RiderController>().Get();
        // The rider and the controls are disabled so that their own frame updates do not overwrite
        // the flags a test sets.
        m_Rider->SetEnabled(false);
        VornaEngine::GameObject& riderObject = *m_Rider->GetGameObject();
        // Controls and collider share the rider's object, so the collider passed to OnTriggerEnter
        // leads to all of them.
        m_Controls = riderObject.AddComponentOfType<PlayerControls>().Get();
        m_Controls->SetEnabled(false);
        m_RiderCollider = riderObject.AddComponentOfType<VornaEngine::BoxCollider>().Get();
        m_Panel = MakeObject(GameNames::PlayerInput::kTutorialTarget).AddComponentOfType<ModeButtonPanel>().Get();
        m_UI = MakeObject(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>().Get();
        m_Trigger = MakeObject("GroundedZone").AddComponentOfType<GroundedModeTrigger>().Get();
        m_UI->controls = m_Controls;
        // Mode 7 marks the run button's first mode.
        m_Panel->runButton = MakeObject("RunButton").AddComponentOfType<RunMenuButton>();
        m_Panel->runButton->SetEnabled(false);
        // One frame lets the scripts start once every object they work with exists.
        RunFrames(1);
    }

    RiderController* m_Rider = nullptr;
    PlayerControls* m_Controls = nullptr;
    VornaEngine::Collider* m_RiderCollider = nullptr;
    // The state the mode panel last selected, as the UI manager's state text shows it; empty when
    // none was.
    std::string SelectedState() const { return System::String::ToUTF8(m_UI->stateText.Get()).c_str(); }
    // Slots count from 1 and the table from 0, so slot 9 reads entry 8. Slot 0 must not be passed.
    static std::string StateOfSlot(int32_t slot) { return GameNames::UIStates::kTags[slot - 1]; }
    ModeButtonPanel* m_Panel = nullptr;
    UIController* m_UI = nullptr;
    GroundedModeTrigger* m_Trigger = nullptr;
};
}

TEST_F(GroundedModeTriggerTest, ItWaitsForTheReleaseAndBothContactsThenSelectsModeSevenOnce)
{
    m_Trigger->OnTriggerEnter(&MakeCollider("Stranger", 0));
    EXPECT_FALSE(m_Trigger->armed);
    m_Rider->IsHalted = true;
    m_Trigger->OnTriggerEnter(m_RiderCollider);
    EXPECT_FALSE(m_Trigger->armed) << "a halted rider does not arm it";
    m_Rider->IsHalted = false;
    // Locked controls do not prevent arming; they hold back the selection that follows.
    m_Controls->IsLocked = true;
    m_Trigger->OnTriggerEnter(m_RiderCollider);
    EXPECT_TRUE(m_Trigger->armed);
    struct Blocker
    {
        const char* name;
        bool* flag;
        bool value;
    };
    // Each row names one flag and the value that must hold the trigger back while all the other
    // conditions are met.
    const Blocker blockers[] = {
        {"main input held", &m_Controls->IsLocked, true},     {"halted", &m_Rider->IsHalted, true},
        {"ride held", &GameDataManager::GetInstance()->IsRideHeld, true}, {"waiting to start", &m_UI->waitingToStart, true},
        {"first contact clear", &m_Rider->Contact1, false},   {"second contact clear", &m_Rider->Contact2, false},
    };
    m_Controls->IsLocked = false;
    for (const Blocker& blocker : blockers)
    {
        SCOPED_TRACE(blocker.name);
        // Both contacts are set before the blocker is applied, because the last two rows clear one
        // of them again.
        m_Rider->Contact1 = m_Rider->Contact2 = true;
        *blocker.flag = blocker.value;
        // Frames run only while a blocker is in place. The flag is flipped back after the checks
        // with no frame in between, as a frame with nothing blocking would let the trigger fire
        // early.
        RunFrames(2);
        EXPECT_EQ(SelectedState(), "");
        EXPECT_TRUE(m_Trigger->armed);
        *blocker.flag = !blocker.value;
    }
    m_Rider->Contact1 = m_Rider->Contact2 = true;
    RunFrames(1);
    // Mode 7 shows the ninth state.
    EXPECT_EQ(SelectedState(), StateOfSlot(9));
    EXPECT_FALSE(m_Trigger->armed);
    // The text is wiped so that a second selection would show up as a new state.
    m_UI->stateText = nullptr;
    RunFrames(2);
    EXPECT_EQ(SelectedState(), "") << "once";
}

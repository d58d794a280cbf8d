// The pause tests' riding scene: the rider object with a state-only rider, the player controls,
// the bike, the challenges and the level select (all switched off, so only what the pause calls
// runs); the UI object with the UI manager and the pause controller; the pause button and the two
// menu buttons (box colliders); the run menu's three tinted buttons with their tweens, the next
// label and the attempts panel; and the pause menu's panels: the pause overlay and box, the side
// panel between its two anchors, the backdrop, the options screen, the photo view, the HUD bar,
// the fade overlay and the effect host. A persistent music player plays nothing. Frames are
// kFrame through the whole player loop and its end of frame; the active scene's name is the
// case's, scene loads are recorded and the platform code is the case's.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/Game/TestPreferences.h"

class GameDataManager;
class MusicPlayer;
class PauseController;
class PlayerControls;
class RiderController;
class RunMenuButton;
class TweenTransform;
class UIButton;
class UIButtonColor;
class UIController;
class UILabel;
class UIPanel;
class UIStateTable;
class UITweenBase;
namespace VornaEngine
{
class Collider;
}

class PauseTest : public testing::Test
{
public:
    // The platform code the application reports (the phone's, 8, unless a case sets another).
    static int32_t s_Platform;

protected:
    static constexpr float kFrame = 0.1f;
    // The side panel's anchors.
    static constexpr float kHiddenX = -500.0f;
    static constexpr float kShownX = 0.0f;

    void SetUp() override;
    void TearDown() override;
    VornaEngine::GameObject& MakeObject(const char* name);
    static void RunFrames(int count);
    static void SetKeyCode(int32_t code, bool down);
    // The area and its level's key as the active one (1-based).
    void EnterLevel(int32_t area, int32_t level);
    // The rider riding (not starting, halted or held) with the UI at rest.
    void Ride();
    std::string NextLabelText() const;
    // The menu panel with the state table (a slot object each) and the start notice, and the
    // level's run button.
    void AttachMenuPanel();
    // The UI manager's state text, or "none".
    std::string State() const;
    static std::string Tag(int32_t n);
    bool SlotShown(int32_t n) const;
    float SidePanelX() const;

    TestPreferences m_Preferences;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    GameDataManager* m_Data = nullptr;
    RiderController* m_Rider = nullptr;
    PlayerControls* m_Controls = nullptr;
    UIController* m_UI = nullptr;
    PauseController* m_Pause = nullptr;
    MusicPlayer* m_Music = nullptr;
    VornaEngine::Collider* m_PauseCollider = nullptr;
    VornaEngine::Collider* m_MenuColliderA = nullptr;
    VornaEngine::Collider* m_MenuColliderB = nullptr;
    UIButtonColor* m_FirstButton = nullptr;
    UIButton* m_NextButton = nullptr;
    UIButtonColor* m_ThirdButton = nullptr;
    UITweenBase* m_ButtonTweens[3] = {};
    UILabel* m_NextLabel = nullptr;
    UIPanel* m_AttemptsPanel = nullptr;
    VornaEngine::GameObject* m_PauseBox = nullptr;
    VornaEngine::GameObject* m_PauseOverlay = nullptr;
    VornaEngine::GameObject* m_PauseExtra = nullptr;
    VornaEngine::GameObject* m_SidePanel = nullptr;
    VornaEngine::GameObject* m_OptionsRoot = nullptr;
    VornaEngine::GameObject* m_PhotoViewRoot = nullptr;
    UIStateTable* m_Table = nullptr;
    RunMenuButton* m_Button = nullptr;
};

// The controls tests' scene and clock: the named on-screen buttons (each a box collider, a UI
// button and a touch tracker; toggle button B also a label), the stick (a touch control over the
// scripted touch table), the hit area, the two panels (a sprite faded by an alpha tween) and the
// UI root, and the rider object carrying a state-only rider and the player controls. Frames are
// 1/60 s through the whole player loop and its end of frame; touches, the accelerometer, keys,
// axes and the toolkit's press messages are set between frames.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/TestPreferences.h"
#include "Tests/Game/World/TouchTestSupport.h"

class PlayerControls;
class RiderController;
class TouchControl;
class TouchTracker;
class UIController;
class UITweenBase;
class UIWidget;
namespace VornaEngine
{
class Behaviour;
class Collider;
}

class ControlsTest : public testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int32_t kBegan = 0;
    static constexpr int32_t kMoved = 1;
    static constexpr int32_t kEnded = 3;
    // The keys of the main input button and the joystick axes of the rotate and controller axes.
    static constexpr const char* kRideKey = "v";
    static constexpr int32_t kRotateJoystickAxis = 3;
    static constexpr int32_t kTrickXJoystickAxis = 4;
    static constexpr int32_t kTrickYJoystickAxis = 5;

    void SetUp() override;
    void TearDown() override;

    // A new game object (destroyed after the case).
    VornaEngine::GameObject& MakeObject(const char* name);
    // Builds the scene (the named object left out under another name); its start-up runs in the
    // first frame, which this runs.
    void MakeScene(const char* missing = nullptr);
    static void RunFrames(int count);
    // One frame with these fingers on the table.
    static void Frame(const std::vector<ScriptedFinger>& fingers);
    // The toolkit's press message to a button object.
    static void Press(TouchTracker& button, bool pressed);
    // A press and its release a frame apart, and the frame after.
    static void Tap(TouchTracker& button);
    static void SetKey(const char* name, bool down);
    static void SetKeyCode(int32_t code, bool down);
    static void SetJoystickAxis(int32_t axis, float value);
    // Wheels on the ground (both clear flags false) or in the air (both true).
    void SetContacts(bool clear1, bool clear2);
    // The stick pushed at the angle (degrees) by the fraction of its radius, by finger 9: one
    // frame to go down, one to move.
    void PushStick(float degrees, float fraction);
    void ReleaseStick();
    static float TimeNow();

    TestPreferences m_Preferences;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
    PlayerControls* m_Controls = nullptr;
    RiderController* m_Rider = nullptr;
    UIController* m_UI = nullptr;
    TouchTracker* m_Main = nullptr;
    TouchTracker* m_Rotate = nullptr;
    TouchTracker* m_ToggleA = nullptr;
    TouchTracker* m_ToggleB = nullptr;
    TouchControl* m_Stick = nullptr;
    UITweenBase* m_PanelATween = nullptr;
    UITweenBase* m_PanelBTween = nullptr;
    UIWidget* m_PanelAWidget = nullptr;
    // Hit area, main, rotate, toggle A, toggle B.
    std::vector<VornaEngine::Collider*> m_Colliders;
    std::vector<VornaEngine::Behaviour*> m_ButtonComponents;
};

/*
 * Builds the small world in which the on-screen controls are tested: virtual input axes, a
 * scripted touch screen, the progress singletons and the named objects the controls look up. SetUp
 * prepares input and singletons; a test then calls MakeScene, which makes the objects and runs one
 * frame so that their components start. From there the input helpers set fingers, keys, joystick
 * values or press messages, and RunFrames moves the clock by a fixed step and lets the player loop
 * act on them. The managers and static fields outlive a test, so SetUp and TearDown both put them
 * back.
 */
#include "Tests/Game/Controls/ControlsTestRig.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/GamePhysicsTestEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/ManagersForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// Takes the physics environment from the base class and only chooses the script assemblies,
// through the hook for starting the host.
class ControlsEnvironment : public GamePhysicsTestEnvironment
{
protected:
    void StartHost(ScriptHostForTests& host) override
    {
        host.Start("GameControlsTests", {"Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll", "GameControlsTests.dll"});
    }
};

testing::Environment* const s_ControlsEnvironment = testing::AddGlobalTestEnvironment(new ControlsEnvironment);

// A virtual axis of the type: a key's button, or a joystick axis read as it stands.
void AddAxis(const char* name, InputAxisType type, const char* key, int32_t joystickAxis)
{
    InputAxis& axis = GetInputManager().GetAxes().emplace_back(name);
    axis.m_Type = type;
    axis.m_PositiveButton = StringToKeyCode(key);
    axis.m_Axis = joystickAxis;
    axis.m_Dead = 0.0f;
    // A key's value climbs by the sensitivity per second and falls by the gravity, so 1000 takes
    // it to its end value within a single frame. A joystick is scaled by 1, and with no dead zone
    // even small values come through.
    axis.m_Sensitivity = type == kInputAxisJoystick ? 1.0f : 1000.0f;
    axis.m_Gravity = 1000.0f;
}
}

void ControlsTest::SetUp()
{
    ASSERT_TRUE(m_Preferences.Open("vorna-controls"));
    // The time manager is shared by the tests, so the time and the scale an earlier test left
    // behind are put back.
    GetTimeManager().ResetTime(true);
    GetTimeManager().SetTimeScale(1.0f);
    InstallTouchScreen();
    GetInputManager().Reset();
    // Keys and joystick axes a test left down are not part of the manager's settings.
    GetInputManager().ResetInputAxes();
    AddAxis(GameNames::PlayerInput::kMainInput, kInputAxisKeyOrMouseButton, kRideKey, 0);
    AddAxis(GameNames::PlayerInput::kRotateAxis, kInputAxisJoystick, "", kRotateJoystickAxis);
    AddAxis(GameNames::PlayerInput::kControllerAxisX, kInputAxisJoystick, "", kTrickXJoystickAxis);
    AddAxis(GameNames::PlayerInput::kControllerAxisY, kInputAxisJoystick, "", kTrickYJoystickAxis);
    // The singletons are in place before MakeScene, so components find them from their first frame
    // on.
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    AchievementService::s_Instance = Managed::New<AchievementService>();
}

void ControlsTest::TearDown()
{
    DestroyManagedGameObjects(m_Objects);
    // Drops calls that are still waiting, such as a delayed enabling, so that none of them runs in
    // the frames of the next test.
    GetDelayedCallManager().ClearAll();
    // These static fields would carry one stick's claims over to the next test. Like the
    // singletons, they are cleared before the collection below, so that they keep nothing alive.
    TouchControl::s_Claimed = nullptr;
    TouchControl::s_Names = nullptr;
    AchievementService::s_Instance = nullptr;
    GameDataManager::s_Instance = nullptr;
    RemoveTouchScreen();
    GetInputManager().Reset();
    Localization::Clear();
    Managed::CollectGarbage();
    m_Preferences.Close();
}

VornaEngine::GameObject& ControlsTest::MakeObject(const char* name)
{
    return MakeManagedGameObject(m_Objects, name);
}

// The object whose name equals missing is made as "Elsewhere" instead. It still exists with its
// components, and the rig's pointers to it are set, but a search by name does not find it. With
// null every object gets its proper name.
void ControlsTest::MakeScene(const char* missing)
{
    namespace Names = GameNames::PlayerInput;
    const auto named = [missing](const char* name) { return missing != nullptr && std::string(missing) == name ? "Elsewhere" : name; };
    MakeObject("Touch").AddComponentOfType<TouchInputManager>();
    m_UI = MakeObject(named(GameNames::Scoring::kUIObjectName)).AddComponentOfType<UIController>().Get();
    for (const char* name : {Names::kPanelA, Names::kPanelB})
    {
        VornaEngine::GameObject& panel = MakeObject(named(name));
        UIWidget* widget = panel.AddComponentOfType<UISprite>().Get();
        UITweenBase* tween = panel.AddComponentOfType<TweenAlpha>().Get();
        // The tweens start disabled, so a test can tell that a show has set them going.
        tween->SetEnabled(false);
        (name == Names::kPanelA ? m_PanelATween : m_PanelBTween) = tween;
        // This compares addresses, not text. It works because name was taken from the very same
        // constant; a copy of the text would not match.
        if (name == Names::kPanelA)
            m_PanelAWidget = widget;
    }
    VornaEngine::GameObject& hitArea = MakeObject(named(Names::kHitArea));
    // The assignment starts the list afresh with the hit area at index 0. The loop below adds the
    // main button, the rotate button, toggle A and toggle B as 1 to 4, and tests rely on these
    // positions.
    m_Colliders = {hitArea.AddComponentOfType<VornaEngine::BoxCollider>().Get()};
    m_ButtonComponents.clear();
    // Pairs each name with the member that receives its tracker, so the four buttons are built
    // alike and differ only in the label that toggle B gets.
    for (auto [name, tracker] : {std::pair {Names::kMainButton, &m_Main}, std::pair {Names::kRotateButton, &m_Rotate},
                                 std::pair {Names::kToggleButtonA, &m_ToggleA}, std::pair {Names::kToggleButtonB, &m_ToggleB}})
    {
        VornaEngine::GameObject& button = MakeObject(named(name));
        m_Colliders.push_back(button.AddComponentOfType<VornaEngine::BoxCollider>().Get());
        m_ButtonComponents.push_back(button.AddComponentOfType<UIButton>().Get());
        *tracker = button.AddComponentOfType<TouchTracker>().Get();
        if (name == Names::kToggleButtonB)
            button.AddComponentOfType<UILabel>();
    }
    VornaEngine::GameObject& knob = MakeObject("StickKnob");
    m_Stick = MakeObject(named(Names::kStick)).AddComponentOfType<TouchControl>().Get();
    m_Stick->Target = &knob;
    m_Stick->GrabAnyTouch = true;
    VornaEngine::GameObject& riderObject = MakeObject(GameNames::Rider::kRiderObject);
    m_Rider = riderObject.AddComponentOfType<RiderController>().Get();
    // The rider's own updates are off, so the flags a test sets, for instance through SetContacts,
    // stay as they are.
    m_Rider->SetEnabled(false);
    // Added last, when the panels, buttons and stick it looks up already exist. The frame below
    // runs its start, so a test gets controls that are ready.
    m_Controls = riderObject.AddComponentOfType<PlayerControls>().Get();
    RunFrames(1);
}

float ControlsTest::TimeNow()
{
    return float(GetTimeManager().GetCurTime());
}

void ControlsTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the loop reads it, so each frame lasts kFrame. It belongs to the
        // environment and runs on from test to test.
        GamePhysicsTestEnvironment::Clock() += double(kFrame);
        PlayerLoop(false);
        PlayerEndOfFrame(false);
    }
}

void ControlsTest::Frame(const std::vector<ScriptedFinger>& fingers)
{
    // The list is the complete set of fingers for the coming frame. A finger that is left out is
    // no longer on the screen.
    SetScriptedFingers(fingers);
    RunFrames(1);
}

// Any component on the button's object that has an OnPress method gets the message. No frame is
// run here, so the caller runs one if the press is to be noticed by code that looks once per
// frame.
void ControlsTest::Press(TouchTracker& button, bool pressed)
{
    // The event camera sends the message to the object under the touch.
    button.GetGameObject()->SendMessage(System::String::New("OnPress").Get(), Managed::Box<bool>(pressed).Get(),
                                        VornaEngine::kSendMessageDontRequireReceiver);
}

void ControlsTest::Tap(TouchTracker& button)
{
    // The frame between press and release is needed: without it, code that looks once per frame
    // would never see the button held.
    Press(button, true);
    RunFrames(1);
    Press(button, false);
    RunFrames(1);
}

void ControlsTest::SetKey(const char* name, bool down)
{
    // The name is turned into a code just as in AddAxis, so setting kRideKey drives the main input
    // axis. The key stays down until it is set to false or the next SetUp resets the input.
    GetInputManager().SetKeyState(StringToKeyCode(name), down);
}

void ControlsTest::SetKeyCode(int32_t code, bool down)
{
    GetInputManager().SetKeyState(code, down);
}

void ControlsTest::SetJoystickAxis(int32_t axis, float value)
{
    // Row 1 is the first joystick; row 0 combines them each frame.
    GetInputManager().SetJoystickAxis(1, axis, value);
}

void ControlsTest::SetContacts(bool clear1, bool clear2)
{
    // True means the contact is clear, so true for both puts the bike in the air.
    m_Rider->Contact1 = clear1;
    m_Rider->Contact2 = clear2;
}

// The angle is measured from the x axis toward y, and a fraction of 1 is 50 units. For example, 0
// degrees with 0.5 moves the finger from (200, 200) to (225, 200), and 90 degrees with 1 moves it
// to (200, 250).
void ControlsTest::PushStick(float degrees, float fraction)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    const float length = 50.0f * fraction;
    // The touch has to begin in one frame and move in the next, with the same finger number, to
    // count as a drag. The finger stays down until ReleaseStick.
    Frame({{9, 200.0f, 200.0f, kBegan}});
    Frame({{9, 200.0f + length * std::cos(radians), 200.0f + length * std::sin(radians), kMoved}});
}

void ControlsTest::ReleaseStick()
{
    // An empty list takes the finger off the screen, and the frame that runs with it lets the
    // stick notice.
    Frame({});
}

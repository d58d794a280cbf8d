#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "Classes/Input/GameControllers.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/ShellGameControllers.h"
#include "Platform/Shell/ShellTouch.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/ShellScreenForTests.h"

namespace
{
TEST(MotionSensors, VectorsAttitudesAndHeadingsTurnWithTheContentOrientation)
{
    // {orientation, x, y} of the platform vector (1, 2, 3).
    const float cases[][3] = {{1, 1, 2}, {2, -1, -2}, {3, -2, 1}, {4, 2, -1}, {0, 1, 2}};
    for (const auto& test : cases)
    {
        const Vector3f turned = RotateByContentOrientation(Vector3f(1.0f, 2.0f, 3.0f), int32_t(test[0]));
        EXPECT_EQ(test[1], turned.x) << test[0];
        EXPECT_EQ(test[2], turned.y) << test[0];
        EXPECT_EQ(3.0f, turned.z) << test[0];
    }
    // The identity attitude becomes the orientation's own quaternion; other codes leave it.
    const Quaternionf landscape = RotateAttitudeByContentOrientation(Quaternionf(), 3);
    EXPECT_EQ(0.70710677f, landscape.z);
    EXPECT_EQ(-0.70710677f, landscape.w);
    const Quaternionf kept = RotateAttitudeByContentOrientation(Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 1);
    EXPECT_EQ(0.5f, kept.x);
    EXPECT_EQ(0.5f, kept.w);
    EXPECT_EQ(190.0f, CorrectHeadingForContentOrientation(10.0f, 2));
    EXPECT_EQ(100.0f, CorrectHeadingForContentOrientation(10.0f, 3));
    EXPECT_EQ(280.0f, CorrectHeadingForContentOrientation(10.0f, 4));
    EXPECT_EQ(10.0f, CorrectHeadingForContentOrientation(10.0f, 1));
}

TEST(MotionSensors, TheEventListHoldsOneTouchFramesFirstHundredTwentySamples)
{
    GetTouchTable().Initialize();
    ClearAccelerationEvents();
    // A fresh frame: the first sample after start has no time delta.
    for (int i = 0; i < 121; ++i)
        AddAccelerationSample(float(i), 0.0f, -1.0f, 1000.0 + 0.01 * i);
    EXPECT_EQ(120u, GetAccelerationEventCount());
    AccelerationEvent event {};
    ASSERT_TRUE(GetAccelerationEvent(1, event));
    EXPECT_NEAR(0.01f, event.deltaTime, 1e-4f);
    ASSERT_TRUE(GetAccelerationEvent(119, event));
    EXPECT_EQ(119.0f, event.x);
    EXPECT_FALSE(GetAccelerationEvent(120, event));
    // The dropped sample still is the last acceleration.
    EXPECT_EQ(120.0f, GetAcceleration().x);

    // The next touch frame's first sample empties the list.
    InputEventQueue queue;
    GetTouchTable().UpdateTouchesForFrame(nullptr, queue, TouchScreenSize {1.0f, 1.0f});
    AddAccelerationSample(5.0f, 0.0f, 0.0f, 1002.0);
    EXPECT_EQ(1u, GetAccelerationEventCount());
    ResetInputState();
    EXPECT_EQ(0u, GetAccelerationEventCount());
    EXPECT_EQ(0.0f, GetAcceleration().x);
}

TEST(MotionSensors, TheSensorThreadRecordsSamplesTurnedByTheOrientation)
{
    StartMotionSensors(0);
    EXPECT_FALSE(IsAccelerometerRunning());
    PostAccelerometerSample(1.0f, 2.0f, 3.0f, 1.0);
    EXPECT_EQ(0u, GetAccelerationEventCount());

    InitializeInput();
    StartMotionSensors(60);
    ASSERT_TRUE(IsAccelerometerRunning());
    EXPECT_EQ(1.0f / 60.0f, GetAccelerometerUpdateInterval());
    SetMotionContentOrientation(3);
    PostAccelerometerSample(1.0f, 2.0f, 3.0f, 10.0);
    for (int wait = 0; wait < 2000 && GetAccelerationEventCount() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const Vector3f stored = GetAcceleration();
    EXPECT_EQ(-2.0f, stored.x);
    EXPECT_EQ(1.0f, stored.y);
    EXPECT_EQ(3.0f, stored.z);
    StopMotionSensors();
    EXPECT_FALSE(IsAccelerometerRunning());
    SetMotionContentOrientation(0);
    ResetInputState();
}

// A process that ends through exit with the sensors still running (Xlib's exit when a display
// breaks does) ends: the static queue's destructor stops the thread it would otherwise wait for.
// The process is this program again, running only this case in the part that exits.
TEST(MotionSensors, AProcessThatExitsWithTheSensorsRunningEnds)
{
    const char* const kChildSwitch = "VORNA_MOTION_SENSORS_EXIT_CHILD";
    if (std::getenv(kChildSwitch) != nullptr)
    {
        StartMotionSensors(60);
        std::exit(IsAccelerometerRunning() ? 0 : 2);
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    setenv(kChildSwitch, "1", 1);
    std::string output;
    const int status = RunProgram({self, "--gtest_filter=MotionSensors.AProcessThatExitsWithTheSensorsRunningEnds"}, 60000, &output);
    unsetenv(kChildSwitch);
    EXPECT_EQ(0, status) << output;
}

TEST(LocationState, CallbacksStoreTurnedHeadingsAndFailures)
{
    SetMotionContentOrientation(2);
    OnHeadingUpdated(10.0, 20.0, 1.0, 2.0, 3.0, 99.0);
    EXPECT_EQ(2, GetLocationState().headingStatus);
    EXPECT_EQ(190.0f, GetLocationState().magneticHeading);
    EXPECT_EQ(200.0f, GetLocationState().trueHeading);
    EXPECT_EQ(-1.0f, GetLocationState().rawHeadingX);
    OnLocationUpdated(5.0, 48.5, 9.25, 300.0, 10.0, 20.0);
    EXPECT_EQ(2, GetLocationState().locationStatus);
    EXPECT_EQ(48.5f, GetLocationState().latitude);
    OnLocationFailed();
    EXPECT_EQ(3, GetLocationState().locationStatus);
    EXPECT_EQ(3, GetLocationState().headingStatus);
    EXPECT_EQ(48.5f, GetLocationState().latitude);
    EXPECT_FALSE(ShouldDisplayHeadingCalibration());
    SetMotionContentOrientation(0);
    ResetLocationState();
}

// The poll over a fake controller list of scripted pads.
class GameControllerPollTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetGameControllers(); }
    void TearDown() override { ResetGameControllers(); }
    void Poll()
    {
        m_Input.NewFrame();
        SampleGameControllers(m_Input, &m_Pads);
    }
    bool Key(const char* name) const { return m_Input.GetKey(StringToKeyCode(name)); }

    InputManager m_Input {kMemManager, kCreateObjectDefault};
    ShellScriptedGameControllers m_Pads;
};

TEST_F(GameControllerPollTest, ButtonAOfPadTwoIsJoystickTwoButtonFourteen)
{
    m_Pads.SetElement(1, kShellPadButtonA, 1.0f);
    m_Pads.SetElement(1, kShellPadLeftY, 0.25f);
    m_Pads.SetElement(1, kShellPadLeftTrigger, 0.3f);
    Poll();
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_EQ(1.0f, m_Input.GetJoystickAxis(2, 14));
    // The stick's y is turned down; a trigger below half travel is not pressed but its axis is 1.
    EXPECT_EQ(-0.25f, m_Input.GetJoystickAxis(2, 1));
    EXPECT_FALSE(Key("joystick 2 button 10"));
    EXPECT_EQ(1.0f, m_Input.GetJoystickAxis(2, 10));

    m_Pads.SetElement(1, kShellPadButtonA, 0.0f);
    Poll();
    EXPECT_FALSE(Key("joystick 2 button 14"));
    EXPECT_FALSE(Key("joystick button 14"));
    EXPECT_EQ(0.0f, m_Input.GetJoystickAxis(2, 14));
}

TEST_F(GameControllerPollTest, APausePressesButtonZeroForExactlyOnePoll)
{
    m_Pads.SetElement(1, kShellPadButtonX, 0.0f);
    // The first poll gives the pads the pause handler.
    Poll();
    m_Pads.SetElement(1, kShellPadStart, 1.0f);
    Poll();
    EXPECT_TRUE(Key("joystick 2 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    EXPECT_FALSE(Key("joystick 1 button 0"));
    Poll();
    EXPECT_FALSE(Key("joystick 2 button 0"));
    EXPECT_FALSE(Key("joystick button 0"));
}

TEST_F(GameControllerPollTest, MotionAxesFollowTheButtonsAndTheBasicProfileReadsItsDpad)
{
    ShellGameController& pad = m_Pads.Get(0);
    m_Pads.SetElement(0, kShellPadButtonX, 1.0f);
    pad.hasMotion = true;
    pad.gravity[0] = -0.5f;
    pad.attitude[3] = 1.0f;
    Poll();
    // Button 15's axis is overwritten by the gravity's x.
    EXPECT_TRUE(Key("joystick 1 button 15"));
    EXPECT_EQ(-0.5f, m_Input.GetJoystickAxis(1, 15));
    EXPECT_EQ(1.0f, m_Input.GetJoystickAxis(1, 27));

    pad.profile = ShellGameController::kBasicGamepad;
    pad.hasMotion = false;
    m_Pads.SetElement(0, kShellPadUp, 1.0f);
    m_Pads.SetElement(0, kShellPadRightTrigger, 1.0f);
    Poll();
    EXPECT_EQ(-1.0f, m_Input.GetJoystickAxis(1, 1));
    EXPECT_TRUE(Key("joystick 1 button 4"));
    // The basic profile has no triggers.
    EXPECT_FALSE(Key("joystick 1 button 11"));
}
}

namespace
{
TEST(TouchInputSeam, ScriptsReadThePublishedTableAndTheAccelerationOnceInputStarts)
{
    InitializeInput();
    ShellTouch touch;
    touch.Retain();
    touch.Begin(&GetMainTouchView(), ShellTouchPoint {1.0, 1.0}, 2.0);
    touch.tapCount = 2;
    ShellTouch* one = &touch;
    ForwardTouches(&one, 1, &one, 1);
    AddAccelerationSample(0.5f, -0.25f, -1.0f, 3.0);
    // Nothing reaches scripts before the frame's update publishes it.
    EXPECT_EQ(0, GetTouchInputSource().GetTouchCount());
    InputEventQueue queue;
    GetTouchTable().UpdateTouchesForFrame(nullptr, queue, TouchScreenSize {1.0f, 1.0f});
    ASSERT_EQ(1, GetTouchInputSource().GetTouchCount());
    TouchRecord record {};
    ASSERT_TRUE(GetTouchInputSource().GetTouch(0, record));
    EXPECT_EQ(0, record.fingerId);
    EXPECT_EQ(2, record.tapCount);
    EXPECT_EQ(kShellTouchBegan, record.phase);
    EXPECT_FALSE(GetTouchInputSource().GetTouch(1, record));
    EXPECT_FALSE(GetTouchInputSource().GetTouch(-1, record));
    EXPECT_EQ(-0.25f, GetTouchInputSource().GetAcceleration().y);
    EXPECT_FALSE(GetTouchInputSource().IsPressureSupported());

    // Clean-up empties the table and gives scripts back the source without touches.
    ResetInputState();
    EXPECT_EQ(0, GetTouchInputSource().GetTouchCount());
    EXPECT_EQ(0.0f, GetTouchInputSource().GetAcceleration().y);
    touch.Release();
    EXPECT_FALSE(touch.IsHeld());
}

TEST(TouchInputSeam, TheFramesUpdateEmulatesTheMouseOnTheScreenOnlyWithAnInputManager)
{
    // Twice: the clean-up's reset leaves no emulated mouse behind (its last position and held
    // buttons once kept the next player's first touch from making any mouse event).
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        StartShellScreenManagerForTests();
        GetScreenManager().SetRequestedOrientation(kScreenPortrait);
        GetScreenManager().RequestResolution(1024, 768, -1, -1);
        SetScreenSizeAndOrientation(2048, 1536, kScreenPortrait);
        const float screenHeight = float(GetScreenManager().GetHeight());
        ASSERT_LT(0.0f, screenHeight);
        InitializeInput();
        GetMainTouchView().boundsWidth = 320.0;
        GetMainTouchView().boundsHeight = 240.0;
        ShellTouch touch;
        touch.Retain();
        touch.Begin(&GetMainTouchView(), ShellTouchPoint {80.0, 60.0}, 1.0);
        ShellTouch* one = &touch;
        ForwardTouches(&one, 1, &one, 1);

        // Without an input manager the frame still publishes and advances; no mouse event is made.
        const uint32_t frame = GetTouchTable().GetFrameCounter();
        UpdateTouchesForFrame();
        EXPECT_EQ(frame + 1, GetTouchTable().GetFrameCounter());
        EXPECT_EQ(1u, GetTouchTable().GetTouchCount());
        InputEvent event;
        while (GetInputEventQueue().PopEvent(event))
            ADD_FAILURE() << "a mouse event without an input manager";

        // With one, the mouse's events are in screen pixels with y from the screen's top.
        InputManager input {kMemManager, kCreateObjectDefault};
        SetManagerInContext(kInputManagerSlot, &input);
        touch.MoveTo(ShellTouchPoint {160.0, 120.0}, 1.5);
        touch.phase = kShellTouchMoved;
        ForwardTouches(&one, 1, &one, 1);
        UpdateTouchesForFrame();
        const TouchTableEntry& published = GetTouchTable().GetPublished(0);
        EXPECT_EQ(published.position.x, input.GetMousePosition().x);
        bool sawEvent = false;
        while (GetInputEventQueue().PopEvent(event))
            if (event.mousePosition.y != FLT_MAX)
            {
                sawEvent = true;
                EXPECT_EQ(screenHeight - published.position.y, event.mousePosition.y);
            }
        EXPECT_TRUE(sawEvent);
        SetManagerInContext(kInputManagerSlot, nullptr);

        ResetInputState();
        touch.Release();
        StopShellScreenManagerForTests();
    }
}
}

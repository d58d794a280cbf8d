/*
 * Feeds key, axis and touch states into the engine's input side and reads them back through the
 * script class Input. Keys, mouse buttons and axes come from an input manager placed in the
 * context, touches and acceleration from a scripted source registered beside it. The tests cover
 * what a press and a release within one frame look like, which codes, names and indices raise and
 * with which texts, and what is answered when the manager is gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

using VornaEngine::Input;

namespace
{
// Fills the touch list as the shell's touch table will.
class ScriptedTouches : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return int32_t(touches.size()); }
    // The index is not checked here, so it has to be within the list when the call arrives.
    // Returning false stands for a source that cannot deliver a touch although the index is good.
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        if (failCopy)
            return false;
        record = touches[size_t(index)];
        return true;
    }
    Vector3f GetAcceleration() const override { return acceleration; }
    bool IsPressureSupported() const override { return true; }
    void SetMultiTouchEnabled(bool enabled) override { multiTouch = enabled; }

    std::vector<TouchRecord> touches;
    Vector3f acceleration{0.0f, 0.0f, 0.0f};
    bool multiTouch = false;
    bool failCopy = false;
};

// The fields get different values, and y is twice x, so that a mixed-up or missing field shows
// when the whole record is compared. Fields not named here are zero.
TouchRecord MakeTouch(int32_t finger, float x)
{
    TouchRecord record{};
    record.fingerId = finger;
    record.position = Vector2f(x, 2.0f * x);
    record.deltaPosition = Vector2f(1.0f, -1.0f);
    record.tapCount = 2;
    record.phase = 1;
    record.type = 2;
    record.pressure = 0.5f;
    record.azimuthAngle = 0.25f;
    return record;
}

class InputBindings : public testing::Test
{
protected:
    // Both registrations point to members of the fixture, so TearDown has to remove them before
    // those members are destroyed.
    void SetUp() override
    {
        SetManagerInContext(kInputManagerSlot, &m_Input);
        SetTouchInputSource(&m_Touches);
    }
    void TearDown() override
    {
        SetTouchInputSource(nullptr);
        SetManagerInContext(kInputManagerSlot, nullptr);
    }
    static Managed::Ref<System::String> Text(const char* text) { return System::String::New(text); }

    InputManager m_Input{kMemManager, kCreateObjectDefault};
    ScriptedTouches m_Touches;
};

TEST_F(InputBindings, KeysAndMouseButtonsCheckTheirCodesWithTheFixedTexts)
{
    m_Input.SetKeyState(kKeyMouse0, true);
    m_Input.SetKeyState(StringToKeyCode("space"), true);
    // Code 0 is within the accepted range and simply not pressed, so it answers false instead of
    // raising.
    EXPECT_FALSE(Input::GetKeyByCode(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyByCode(kKeyMouse0));
    EXPECT_TRUE(Input::GetKeyByName(Text("space").Get()));
    EXPECT_TRUE(Input::GetKeyDownByName(Text("space").Get()));
    // The button was pressed but not released, so there is no up state to report.
    EXPECT_FALSE(Input::GetKeyUpByCode(kKeyMouse0));
    EXPECT_TRUE(Input::GetAnyKeyDown());
    // A key that is up answers false; one pressed and released within the frame still reads.
    const int32_t tab = StringToKeyCode("tab");
    EXPECT_FALSE(Input::GetKeyByCode(tab));
    // Press and release follow each other without a new frame between them. The key still counts
    // as held for this frame, so a quick tap is not lost.
    m_Input.SetKeyState(tab, true);
    m_Input.SetKeyState(tab, false);
    EXPECT_TRUE(Input::GetKeyByCode(tab));
    for (int32_t code : {570, -1})
        EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetKeyByCode(code); }), "Invalid KeyCode enum.") << code;
    for (int32_t button : {7, -1})
        EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetMouseButtonDown(button); }), "Invalid mouse button index.")
            << button;
    // The text carries the name that was asked for. With the empty name below nothing stands
    // between the two spaces.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetKeyUpByName(Text("no such key").Get()); }),
              "Input Key named: no such key is unknown");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetKeyByName(Text("").Get()); }), "Input Key named:  is unknown");
    EXPECT_FALSE(Input::GetMousePresent());
    EXPECT_TRUE(Input::GetTouchSupported());
}

// Each button in range reads its own key code's held, down and up states (a button mapped to a
// neighbour's code, or one of the ends refused, fails here); without an input manager every
// button in range answers false and the ones out of range still raise.
TEST_F(InputBindings, EachMouseButtonReadsItsOwnCodesStates)
{
    // The first two fields say what is done to the button within the frame, the other three what
    // must be read afterwards.
    struct Case
    {
        bool press;
        bool release;
        bool held;
        bool down;
        bool up;
    };
    const Case cases[] = {
        {true, false, true, true, false},
        {true, true, true, true, true},
        {false, false, false, false, false},
    };
    for (int32_t button = 0; button < kMouseButtonCount; ++button)
        for (const Case& c : cases)
        {
            // Resetting and starting a new frame clears what the previous case left behind.
            // Without it, the states of an earlier button or case could show up in the rows that
            // expect false.
            m_Input.ResetInputAxes();
            m_Input.NewFrame();
            if (c.press)
                m_Input.SetKeyState(kKeyMouse0 + button, true);
            if (c.release)
                m_Input.SetKeyState(kKeyMouse0 + button, false);
            // Asks every button and not just the pressed one: for button 1 pressed, button 1 must
            // follow the table and all others must answer false.
            for (int32_t asked = 0; asked < kMouseButtonCount; ++asked)
            {
                const bool mine = asked == button;
                EXPECT_EQ(Input::GetMouseButton(asked), mine && c.held) << button << " " << asked;
                EXPECT_EQ(Input::GetMouseButtonDown(asked), mine && c.down) << button << " " << asked;
                EXPECT_EQ(Input::GetMouseButtonUp(asked), mine && c.up) << button << " " << asked;
            }
        }
    // The button is pressed before the manager is taken away, so the false below cannot come from
    // a button that was simply up.
    m_Input.SetKeyState(kKeyMouse0, true);
    SetManagerInContext(kInputManagerSlot, nullptr);
    for (int32_t button = 0; button < kMouseButtonCount; ++button)
        EXPECT_FALSE(Input::GetMouseButton(button) || Input::GetMouseButtonDown(button) || Input::GetMouseButtonUp(button)) << button;
    // The count itself is the first index out of range, and -1 is the one just below it. The range
    // is checked even though there is no manager to ask.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([] { Input::GetMouseButtonUp(kMouseButtonCount); }), "Invalid mouse button index.");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([] { Input::GetMouseButton(-1); }), "Invalid mouse button index.");
}

TEST_F(InputBindings, AxesTakeTheLargestMagnitudeAndTheFirstWinsATie)
{
    InputManager::Axes& axes = m_Input.GetAxes();
    // Removes the axes the manager came with, so only the three named "Tilt" take part.
    axes.clear();
    const float values[] = {0.3f, -0.8f, 0.8f};
    for (float value : values)
    {
        InputAxis axis("Tilt");
        axis.m_Value = value;
        axes.push_back(axis);
    }
    // By magnitude, -0.8 beats 0.3, and the 0.8 after it is equal but not larger, so the earlier
    // value stays together with its sign. An unknown axis gives 0 and does not raise.
    EXPECT_EQ(Input::GetAxis(Text("Tilt").Get()), -0.8f);
    EXPECT_EQ(Input::GetAxis(Text("Missing").Get()), 0.0f);
}

TEST_F(InputBindings, TouchesAreCopiedWholeAndBadIndicesRaise)
{
    // Without touches the result is an array of length zero, not null.
    Managed::Ref<System::Array> none = Input::GetAllTouches();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetLength(), 0);
    m_Touches.touches = {MakeTouch(3, 10.0f), MakeTouch(7, 20.0f)};
    m_Touches.acceleration = Vector3f(0.1f, -0.2f, 0.9f);
    const VornaEngine::Touch touch = Input::GetTouch(1);
    // The byte comparison relies on the script's touch and the engine's record having the same
    // layout, and it covers all fields at once.
    EXPECT_EQ(std::memcmp(&touch, &m_Touches.touches[1], sizeof(TouchRecord)), 0);
    Managed::Ref<System::Array> all = Input::GetAllTouches();
    ASSERT_EQ(all->GetLength(), 2);
    EXPECT_EQ(all->At<VornaEngine::Touch>(0).m_FingerId, 3);
    EXPECT_EQ(Input::GetAcceleration().z, 0.9f);
    // With two touches the count, 2, is the first bad index. The scripted source does not check
    // indices itself, so the call must raise before asking it.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetTouch(Input::GetTouchCount()); }), "Index out of bounds.");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { Input::GetTouch(-1); }), "Index out of bounds.");
    // Index 0 is valid, so this error can come only from the source refusing the copy, and it has
    // its own exception type and text.
    m_Touches.failCopy = true;
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { Input::GetTouch(0); }), "Internal error.");
    Input::SetMultiTouchEnabled(true);
    EXPECT_TRUE(m_Touches.multiTouch);
    EXPECT_TRUE(Input::GetTouchPressureSupported());
}
}
